#pragma once

#include "editor/MainComp.h"
#include "support/TestCore.h"

#include <gtest/gtest.h>

namespace NsDorna::test
{
// An editor page on a core of its own, laid out at the window's size, without a window.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core = std::make_unique<ScratchCore>();
        editor = std::make_unique<MainComp> (2054);
        editor->setSize (850, 720);
        pump (20);
    }

    void TearDown() override
    {
        editor.reset();
        core.reset();
    }

    Host& host() { return core->host(); }
    CtlStore store() { return core->store(); }

    // The current slot gets a mode through the function page's mode box, as a user chooses it.
    void chooseMode (int mode)
    {
        editor->getFuncPage().getModeBox().setSelectedId (mode, juce::sendNotificationSync);
        pump (5);
    }

    // A click on a button, and the selection it starts.
    void click (juce::Button& b)
    {
        b.triggerClick();
        pump (20);
    }

    MappableButton& lcd (int cid) { return *editor->state.g_LcdMappable[(size_t) cid - 101]; }
    MappableButton& knob (int i) { return editor->getMixerSection().getKnobButtons()[(size_t) i]; }
    juce::ValueTree node (int cid) { return store().getControl (cid); }
    int lockOf (int cid) { return node (cid).getProperty (Tags::lockBy, 0); }

    std::unique_ptr<ScratchCore> core;
    std::unique_ptr<MainComp> editor;
};
} // namespace NsDorna::test
