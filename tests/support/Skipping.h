#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace korvel::test
{
// CI=true in the environment: a run where nothing may be skipped.
inline bool underCi()
{
    const char* ci = std::getenv ("CI");
    return ci != nullptr && std::strcmp (ci, "true") == 0;
}
} // namespace korvel::test

// A test that cannot run on this machine (a tool or a capability missing) is skipped with the reason;
// under CI it fails with it instead.
#define KORVEL_SKIP_UNLESS_CI(reason)                                                 \
    do                                                                                 \
    {                                                                                  \
        if (korvel::test::underCi())                                                   \
            FAIL() << reason << " (under CI nothing may be skipped)";                  \
        else                                                                           \
            GTEST_SKIP() << reason;                                                    \
    } while (false)
