#pragma once

#include "editor/KorvelLookAndFeel.h"

#include <cstdlib>
#include <iostream>

namespace korvel::test
{
// The program's typefaces, made once by the test program and set in its default look
// (support/ViewTestMain.cpp), as the editor's application does.
inline const Typefaces& typefaces()
{
    const auto* made = defaultTypefaces();
    if (made == nullptr)
    {
        std::cerr << "the test program's default look is not the program's own" << std::endl;
        std::abort();
    }
    return *made;
}
} // namespace korvel::test
