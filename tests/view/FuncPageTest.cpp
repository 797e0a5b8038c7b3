/*
 * Drives the editor's function page through EditorFixture and checks what each action leaves
 * behind. The test chooses a mode and clicks LCD and function buttons, then reads the document
 * tree, the slot's changed flag, the undo description, the buttons' enabled and toggle states and,
 * in the last test, the bytes a simulated Dorna holds. grid() and buttonOf() walk the FuncLayer's
 * numBtns buttons by index. The layer is fetched from the editor on each call rather than being
 * kept.
 */
#include "model/FuncNames.h"
#include "ports/MidiPortsVirtual.h"
#include "sim/SimDorna.h"
#include "support/EditorFixture.h"

using namespace korvel;

namespace
{
class FuncPageTest : public test::EditorFixture
{
protected:
    FuncLayer& layer() { return editor->getFuncPage().getLayer(); }

    // The visible function buttons' texts, in grid order.
    juce::StringArray grid()
    {
        // Hidden buttons are skipped, so the result holds only the current mode's functions, 119
        // in mode 3.
        juce::StringArray texts;
        for (int i = 0; i < FuncLayer::numBtns; ++i)
            if (layer().getFuncButton (i).isVisible())
                texts.add (layer().getFuncButton (i).getButtonText());
        return texts;
    }


    // Matches by text whether or not the button is visible; returns the first match, or nullptr
    // when no button has that text.
    MappableButton* buttonOf (const juce::String& name)
    {
        for (int i = 0; i < FuncLayer::numBtns; ++i)
            if (layer().getFuncButton (i).getButtonText() == name)
                return &layer().getFuncButton (i);
        return nullptr;
    }
};
} // namespace

TEST_F (FuncPageTest, AModeChangeStoresTheModeRefillsTheGridAndMarksTheSlot)
{
    chooseMode (2);
    // Mode 2's grid starts with REC 1 and has Fader Group 1, so the mode 3 checks below can show
    // that none of it remains.
    click (lcd (101));
    EXPECT_EQ (grid()[0], "REC 1");
    EXPECT_TRUE (grid().contains ("Fader Group 1"));

    clearChangedFlags();
    chooseMode (3);
    // The mode is stored as slot 0's current property, and the slot is marked changed so it goes
    // to the device again.
    EXPECT_EQ ((int) store().getSlot (0).getProperty (Tags::current), 3);
    EXPECT_TRUE (link().isChanged (0));
    const auto names = grid();
    EXPECT_EQ (names[0], "Stop");
    // Placeholder names are not shown as buttons.
    EXPECT_FALSE (names.contains ("(blank)"));
    EXPECT_FALSE (names.contains ("(user define)"));
    EXPECT_EQ (names.size(), 119);
    // Nothing of the Mackie grid is left behind.
    EXPECT_FALSE (names.contains ("Fader Group 1"));

    // The same mode again: nothing stored, nothing marked; an empty selection chooses nothing.
    clearChangedFlags();
    chooseMode (3);
    // Id 0 is an empty combo box selection, which must choose no mode.
    editor->getFuncPage().getModeBox().setSelectedId (0, juce::sendNotificationSync);
    settle(); // whatever the choice posted has been handled
    EXPECT_FALSE (link().isChanged (0));
    EXPECT_EQ ((int) store().getModeOfSlot (0), 3);
    // The newest undo step is still the one named after the mode change at the start of this
    // block.
    EXPECT_EQ (document().getUndoManager().getUndoDescription(), "Mode Change");
}

TEST_F (FuncPageTest, FunctionButtonsShowOnlyForButtonKinds)
{
    chooseMode (1);
    click (knob (0));
    // A knob selected: no function buttons; an LCD button: the grid shows.
    EXPECT_TRUE (grid().isEmpty());
    click (lcd (120));
    EXPECT_FALSE (grid().isEmpty());
}

TEST_F (FuncPageTest, AssigningAFunctionToAHotkeyControl)
{
    chooseMode (1);
    auto t = node (150);
    // Control 150 is made a hotkey with ctrl set, key 4 and name A, so the test can check that a
    // function replaces all of these.
    clearProps (t);
    t.setProperty (Tags::valueType, "hotkey", nullptr);
    t.setProperty (Tags::ctrl, 1, nullptr);
    t.setProperty (Tags::key, 4, nullptr);
    t.setProperty (Tags::keyName, "A", nullptr);
    click (lcd (150));

    auto* save = freeFunction();
    ASSERT_NE (save, nullptr);
    const auto name = save->getButtonText();
    click (*save);
    // A function assignment sets the type to func, the value to the button's int value and the
    // name to its text, and zeroes ctrl and key.
    EXPECT_EQ (node (150).getProperty (Tags::valueType).toString(), "func");
    EXPECT_EQ ((int) node (150).getProperty (Tags::value), save->getIntValue());
    EXPECT_EQ (node (150).getProperty (Tags::name).toString(), name);
    EXPECT_EQ ((int) node (150).getProperty (Tags::ctrl), 0);
    EXPECT_EQ ((int) node (150).getProperty (Tags::key), 0);
    EXPECT_FALSE (save->isEnabled()) << "in use";
    EXPECT_TRUE (save->getToggleState()) << "and shown as the control's function";
    EXPECT_EQ (document().getUndoManager().getUndoDescription(), "Assign Function");

    // Another control cannot take it; the one that had it frees it again when it gets another job.
    click (lcd (151));
    // A function held by control 150 stays disabled while another control is shown.
    EXPECT_FALSE (save->isEnabled());
    click (lcd (150));
    auto* other = freeFunction (true);
    ASSERT_NE (other, nullptr);
    click (*other);
    EXPECT_EQ (node (150).getProperty (Tags::name).toString(), other->getButtonText());
    click (lcd (151));
    // Once 150 takes another function, the first one is offered again.
    EXPECT_TRUE (save->isEnabled());
}

TEST_F (FuncPageTest, AFunctionOfALockedFollowerGoesToItsOwner)
{
    chooseMode (1);
    click (lcd (103));
    // Locks with 103 selected; assigning on 135 then writes to 103, and 167 shows the name too.
    editor->doLock();
    click (lcd (135));
    auto* f = freeFunction();
    const auto name = f->getButtonText();
    click (*f);
    EXPECT_EQ (node (103).getProperty (Tags::name).toString(), name);
    EXPECT_NE (node (135).getProperty (Tags::name).toString(), name);
    EXPECT_EQ (lcd (167).getLabelText(), name);
}

TEST_F (FuncPageTest, FixedHuiButtonsTakeNoFunction)
{
    chooseMode (3);
    // In mode 3, control 112 is a fixed HUI button: clicking a function leaves its node exactly as
    // copied.
    const auto before = node (112).createCopy();
    click (lcd (112));
    click (*buttonOf ("Play"));
    EXPECT_TRUE (node (112).isEquivalentTo (before));
}

TEST_F (FuncPageTest, AnIdlePageChangesNoToggleState)
{
    chooseMode (1);
    click (lcd (101));
    // Counts buttonStateChanged calls, which fire on each change of a button's state.
    struct Count : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override {}
        void buttonStateChanged (juce::Button*) override { ++changes; }
        int changes = 0;
    } count;
    for (int i = 0; i < FuncLayer::numBtns; ++i)
        layer().getFuncButton (i).addListener (&count);
    // The first refresh may bring the buttons to their state; only the refreshes after it must
    // change nothing.
    layer().refresh();
    const int first = count.changes;
    layer().refresh();
    layer().refresh();
    EXPECT_EQ (count.changes, first) << "each update would repaint the page again";
    int on = 0;
    for (int i = 0; i < FuncLayer::numBtns; ++i)
    {
        on += layer().getFuncButton (i).getToggleState() ? 1 : 0;
        layer().getFuncButton (i).removeListener (&count);
    }
    // Exactly one button is toggled on: the function of LCD 101.
    EXPECT_EQ (on, 1) << "the selected control's function shows";
}

TEST_F (FuncPageTest, TheViewScrollsToTheRowOfTheSelectedFunction)
{
    chooseMode (1);
    click (lcd (180));
    const auto* record = freeFunction (true); // low in the grid
    click (*const_cast<MappableButton*> (record));
    auto& view = editor->getFuncPage().getView();
    // Starts at the top, then selects another control and 180 again, so the page must scroll to
    // the row of 180's function.
    view.setViewPosition (0, 0);
    click (lcd (101));
    click (lcd (180));
    EXPECT_GT (view.getViewPositionY(), 0);
    EXPECT_TRUE (view.getViewArea().contains (record->getBounds())) << view.getViewArea().toString() << " " << record->getBounds().toString();
}

TEST_F (FuncPageTest, TabsColourTheSelectedOne)
{
    auto& tabs = editor->getPageTabs();
    tabs.setCurrentTabIndex (2);
    // The selected tab is skyblue and the others cadetblue, whichever index is current.
    EXPECT_EQ (tabs.getTabBackgroundColour (2), juce::Colours::skyblue);
    EXPECT_EQ (tabs.getTabBackgroundColour (0), juce::Colours::cadetblue);
    tabs.setCurrentTabIndex (0);
    EXPECT_EQ (tabs.getTabBackgroundColour (0), juce::Colours::skyblue);
    EXPECT_EQ (tabs.getTabBackgroundColour (2), juce::Colours::cadetblue);
}

TEST_F (FuncPageTest, AFunctionMadeOnThePageReachesTheDeviceByteExact)
{
    auto& midiPorts = link().getPorts();
    // Virtual ports let the simulated Dorna receive what the link sends without any hardware.
    midiPorts.useVirtualPorts();
    auto dorna = sim::SimDorna::startOnVirtualPorts (midiPorts);
    chooseMode (6); // Reaper
    click (lcd (170));
    auto* f = freeFunction();
    const int note = f->getIntValue();
    const auto name = f->getButtonText();
    click (*f);

    auto& dl = link();
    // Each pass ticks the link and must settle; the wait ends once slot 0 has been sent, with
    // 10000 passed as pumpUntil's limit.
    ASSERT_TRUE (test::pumpUntil ([&] {
        EXPECT_TRUE (test::tickAndSettle (dl));
        return dl.getSlotState (0).phase == DeviceLink::SlotPhase::sent;
    }, 10000));
    // Waits until the simulator has handled all it received, so getSlot reads the finished slot.
    dorna->waitUntilIdle();

    // Record of LCD button 170 (aid 69): the function's Mackie note on channel 1, slot 0.
    const auto held = dorna->getSlot (0);
    // The mapping block holds 8 bytes per aid; for example, aid 69 starts at byte 552, of which
    // the first 6 are compared.
    const auto* wire = static_cast<const juce::uint8*> (held.mappingBlock.getData()) + cid2aid (170) * 8;
    EXPECT_EQ ((std::vector<juce::uint8> (wire, wire + 6)), (std::vector<juce::uint8> { 0x09, 0x09, 0x00, (juce::uint8) note, 0x7F, 0x00 }));
    EXPECT_EQ (held.mode, 6);
    // The device text holds at most the first 8 characters of the name, trimmed.
    EXPECT_TRUE (held.textAt (cid2aid (170)).contains (name.substring (0, 8).trim())) << held.textAt (cid2aid (170)) << " / " << name;
    // Stops the simulator inside the test, while the ports it was started on still exist.
    dorna.reset();
}
