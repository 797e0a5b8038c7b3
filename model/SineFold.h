#pragma once

#include "PortableSine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace korvel
{
// Whose sines a digest is folded from: our own, the same bits on every platform (what Korvel writes
// and sends), or the platform's C library, which Korvel on Linux used before and whose digests old
// files still carry.
enum class Sines
{
    portable,
    platformLibrary
};

// The maker's digest of a sequence of numbers: x = sin (3 (x + sin (e))) over the elements, then the
// absolute value of 1e7 x truncated to 32 bits. The device uses it for mappings and firmware images.
template <typename Sequence>
int sineFoldDigest (const Sequence& values, Sines sines = Sines::portable)
{
    double x = 0.0;
    if (sines == Sines::platformLibrary)
        for (auto v : values)
            x = std::sin (3.0 * (x + std::sin ((double) v)));
    else
        for (auto v : values)
            x = portableSine (3.0 * (x + portableSineOfElement ((double) v)));
    return std::abs ((int32_t) (1.0e7 * x));
}
} // namespace korvel
