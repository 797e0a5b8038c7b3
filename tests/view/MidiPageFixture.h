#pragma once

#include "editor/MainComp.h"
#include "model/ModelState.h"
#include "ports/MidiPorts.h"
#include "support/TestCore.h"

#include <gtest/gtest.h>

namespace NsDorna::test
{
// A headless editor on its own settings, with the MIDI page driven as the user drives it: select a
// control, choose items, type a name.
class MidiPageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetModelState();
        ports::useVirtualPorts();
        startDevice();
        scratch = std::make_unique<ScratchCore>();
        openEditor();
    }

    void openEditor()
    {
        main = std::make_unique<MainComp> (2054);
        main->setSize (850, 720);
    }

    void TearDown() override
    {
        main.reset();
        scratch.reset();
        stopDevice();
        ports::useSystemPorts();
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
        main->stabilizeControls();
        settle();
    }

    MappableButton* buttonFor (int cid)
    {
        auto& mixer = main->getMixerSection();
        if (controlIsLcdButton (cid))
            return main->state.g_LcdMappable.at ((size_t) (cid - 101));
        if (cid >= 1 && cid <= 8)
            return &mixer.getKnobButtons()[(size_t) cid - 1];
        if (cid >= 10 && cid <= 17)
            return &mixer.getMonButtons()[(size_t) cid - 10];
        if (cid == 19)
            return &mixer.getFaderButton();
        if (cid == 213 || cid == 214)
            return &mixer.pedalBtns[(size_t) cid - 213];
        if (cid >= 207 && cid <= 212)
            return &mixer.getSideButtons()[(size_t) cid - 207];
        ADD_FAILURE() << "no button for control " << cid;
        return nullptr;
    }

    // Clicks the control on the surface and waits for the pages to show it.
    void select (int cid)
    {
        auto* b = buttonFor (cid);
        ASSERT_NE (b, nullptr);
        b->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return main->state.g_lastMappable == b; }));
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
    void settle() { pump (20); }

    juce::String shown (juce::ComboBox& box) { return box.getText(); }

    std::unique_ptr<ScratchCore> scratch;
    std::unique_ptr<MainComp> main;
};
} // namespace NsDorna::test
