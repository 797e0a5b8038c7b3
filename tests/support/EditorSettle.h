#pragma once

#include "editor/MainComp.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace korvel::test
{
// The views have followed the document and the session: everything posted so far has been handled
// (a click a button posted, what the link's worker sent back), then the editor's one coalesced
// refresh, if a change still waits for it, has run.
inline void settle (MainComp& editor)
{
    EXPECT_TRUE (pumpPosted()) << "the message loop did not come round";
    editor.refreshNow();
}
} // namespace korvel::test
