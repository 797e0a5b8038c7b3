#pragma once

#include <cstdlib>

// Setting and clearing environment variables the same way on every platform; children started later
// see the change.
namespace korvel::test
{
inline void setEnvironment (const char* name, const char* value)
{
#ifdef _WIN32
    _putenv_s (name, value);
#else
    ::setenv (name, value, 1);
#endif
}

inline void clearEnvironment (const char* name)
{
#ifdef _WIN32
    _putenv_s (name, "");
#else
    ::unsetenv (name);
#endif
}
} // namespace korvel::test
