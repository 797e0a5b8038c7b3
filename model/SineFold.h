#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace korvel
{
// The maker's digest of a sequence of numbers: x = sin (3 (x + sin (e))) over the elements, then the
// absolute value of 1e7 x truncated to 32 bits. The device uses it for mappings and firmware images.
template <typename Sequence>
int sineFoldDigest (const Sequence& values)
{
    double x = 0.0;
    for (auto v : values)
        x = std::sin (3.0 * (x + std::sin ((double) v)));
    return std::abs ((int32_t) (1.0e7 * x));
}
} // namespace korvel
