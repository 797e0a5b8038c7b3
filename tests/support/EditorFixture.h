#pragma once

#include "editor/MainComp.h"
#include "support/EditorSettle.h"
#include "support/TestCore.h"

#include <gtest/gtest.h>

namespace korvel::test
{
// An editor page on a core of its own, laid out at the window's size, without a window.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core = std::make_unique<ScratchCore>();
        editor = std::make_unique<MainComp> (core->document(), core->link(), 2054);
        editor->setSize (850, 720);
        settle();
    }

    void TearDown() override
    {
        editor.reset();
        core.reset();
    }

    DeviceLink& link() { return core->link(); }
    MappingDocument& document() { return core->document(); }
    EditorSession& session() { return editor->getSession(); }
    CtlStore store() { return core->store(); }

    // The current slot gets a mode through the function page's mode box, as a user chooses it.
    void chooseMode (int mode)
    {
        editor->getFuncPage().getModeBox().setSelectedId (mode, juce::sendNotificationSync);
        settle();
    }

    // A click on a button, and the selection it starts.
    void click (juce::Button& b)
    {
        b.triggerClick(); // posted, as a click is
        settle();
    }

    // A key press as the page's keyboard commands take it.
    bool press (const juce::KeyPress& key) { return editor->getCommandManager().getKeyMappings()->keyPressed (key, editor.get()); }
    // The views follow the document and the session once the message loop has run.
    void settle() { test::settle (*editor); }
    void clearChangedFlags()
    {
        for (int s = 0; s < 3; ++s)
            link().clearChanged (s);
    }
    LcdDrag& drag() { return editor->getFuncSection().getButtonSection().getDrag(); }

    // A function no control of the slot holds yet, on the FUNCTION page: the first such, or the last.
    MappableButton* freeFunction (bool last = false)
    {
        auto& layer = editor->getFuncPage().getLayer();
        MappableButton* found = nullptr;
        for (int i = 0; i < FuncLayer::numBtns; ++i)
            if (auto& b = layer.getFuncButton (i); b.isVisible() && b.isEnabled() && ! b.getToggleState())
            {
                found = &b;
                if (! last)
                    break;
            }
        return found;
    }

    MappableButton& lcd (int cid) { return *editor->buttonFor (cid); }
    MappableButton& knob (int i) { return editor->getMixerSection().getKnobButtons()[(size_t) i]; }
    juce::ValueTree node (int cid) { return store().getControl (cid); }
    int lockOf (int cid) { return node (cid).getProperty (Tags::lockBy, 0); }

    std::unique_ptr<ScratchCore> core;
    std::unique_ptr<MainComp> editor;
};
} // namespace korvel::test
