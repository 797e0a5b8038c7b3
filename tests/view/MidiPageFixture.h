#pragma once

#include "editor/MainComp.h"
#include "ports/MidiPorts.h"
#include "support/EditorSettle.h"
#include "support/TestCore.h"

#include <gtest/gtest.h>

namespace korvel::test
{
// A headless editor on its own settings, with the MIDI page driven as the user drives it: select a
// control, choose items, type a name.
class MidiPageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        midiPorts.useVirtualPorts();
        startDevice();
        scratch = std::make_unique<ScratchCore> (midiPorts);
        openEditor();
    }

    void openEditor()
    {
        main = std::make_unique<MainComp> (scratch->document(), scratch->link(), 2054);
        main->setSize (850, 720);
    }

    void TearDown() override
    {
        main.reset();
        scratch.reset();
        stopDevice();
    }

    virtual void startDevice() {}
    virtual void stopDevice() {}

    MidiPage& page() { return main->getMidiPage(); }
    CtlStore store() { return scratch->store(); }
    juce::ValueTree node (int cid) { return store().getControl (cid); }

    // The current slot's mode, as the function page sets it.
    void setMode (int mode)
    {
        store().getSlot (store().getSlotIndex()).setProperty (Tags::current, mode, nullptr);
        settle();
    }

    MappableButton* buttonFor (int cid)
    {
        auto* b = main->buttonFor (cid);
        if (b == nullptr)
            ADD_FAILURE() << "no button for control " << cid;
        return b;
    }

    // Clicks the control on the surface and waits for the pages to show it.
    void select (int cid)
    {
        auto* b = buttonFor (cid);
        ASSERT_NE (b, nullptr);
        b->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return main->getSession().selectedControl() == cid; }));
        // The MIDI tab is the last of the page tabs.
        auto& tabs = main->getPageTabs();
        tabs.setCurrentTabIndex (tabs.getNumTabs() - 1);
        settle();
    }

    // What the user's choice of an item does (the box tells at once here, later in the running editor).
    void choose (juce::ComboBox& box, int index)
    {
        box.setSelectedItemIndex (index, juce::sendNotificationSync);
        settle();
    }
    void chooseText (juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                return choose (box, i);
        ADD_FAILURE() << "no item " << text;
    }

    // Types into the name editor as the keyboard would, then leaves it (which keeps the text).
    void typeName (const juce::String& text)
    {
        auto& label = page().nameEditor;
        label.showEditor();
        auto* ed = label.getCurrentTextEditor();
        ASSERT_NE (ed, nullptr);
        ed->selectAll();
        ed->insertTextAtCaret (text);
        label.hideEditor (false);
        settle();
    }

    // The selection refreshed after an edit comes back asynchronously.
    void settle() { test::settle (*main); }

    juce::String shown (juce::ComboBox& box) { return box.getText(); }

    // The editor's ports, virtual ones selected: a device the test starts publishes its ports there.
    ports::MidiPorts midiPorts;
    std::unique_ptr<ScratchCore> scratch;
    std::unique_ptr<MainComp> main;
};
} // namespace korvel::test
