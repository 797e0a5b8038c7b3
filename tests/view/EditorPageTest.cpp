/*
 * Tests the editor's pages and surface on an EditorFixture, plus two pure helpers: the CPU name
 * read from a model string and MidiEntryDialog::parse reading hex bytes. The fixture tests drive
 * the editor by clicks, key presses and direct calls, then check the store, the session, the undo
 * description and the link's changed flags. mouseAt builds left- or right-button events so a drag
 * between two MappableDragButtons can be played out by hand, with the fixture's drag state set
 * between steps. Together they fix what selecting, locking, clearing, resetting, swapping and
 * choosing layers, tracks, slots and send flags do, and that a slot without a DAW refuses every
 * edit.
 */
#include "editor/MidiEntryDialog.h"
#include "editor/ProcessorName.h"
#include "editor/surface/MappableDragButton.h"
#include "model/DisplayTexts.h"
#include "support/EditorFixture.h"

using namespace korvel;
using Fixture = test::EditorFixture;

namespace
{
// Adds nothing to the fixture; it names these tests.
class EditorPageTest : public Fixture
{
};

// A mouse event for a component at its own position (x, y).
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> local, juce::Point<int> screen, bool popup = false)
{
    // Uses the desktop's main mouse source. The screen argument is ignored: the event's position
    // and mouse-down position are both the local point, with one click and no drag.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A popup event carries the right button, any other event the left.
    const auto mods = popup ? juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier) : juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    juce::ignoreUnused (screen);
    return juce::MouseEvent (source, local.toFloat(), mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(),
                             local.toFloat(), juce::Time::getCurrentTime(), 1, false);
}
} // namespace

TEST (ProcessorName, FromTheModelText)
{
    // Each model string maps to its expected short name. A string that matches no rule, including
    // a lowercase form of a recognised one, gives an empty name.
    const struct { const char* model; const char* name; } cases[] = {
        { "Intel(R) Core(TM) i7-8700", "intel" }, { "AMD EPYC 7B13", "AMD" }, { "Apple M1", "M1" },
        { "VirtualApple @ 2.50GHz", "M1" }, { "Apple M2", "M2" }, { "Apple M3", "M3" }, { "Apple M3 Max", "Max" },
        { "Apple M1 Pro", "Pro" }, { "Apple M2 Ultra", "Ultra" }, { "Some Risc Thing", "" }, { "apple m3", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getCpuName (c.model), c.name) << c.model;
}

TEST (MidiEntry, ReadsHexPairsAfterDroppingEverythingElse)
{
    // Characters that are not hex digits, such as spaces, commas, dashes and x, are dropped before
    // the digits are paired. Three digits are refused with nullopt, while empty text gives an
    // empty byte list.
    const struct { const char* text; std::optional<std::vector<juce::uint8>> bytes; } cases[] = {
        { "f0 12 03 10 05 01 02 03 f7", std::vector<juce::uint8> { 0xF0, 0x12, 0x03, 0x10, 0x05, 0x01, 0x02, 0x03, 0xF7 } },
        { "F01", std::nullopt },
        // Not hexadecimal: dropped before the length is judged.
        { "F0 12 -- xx F7", std::vector<juce::uint8> { 0xF0, 0x12, 0xF7 } },
        { "90,3C,7F", std::vector<juce::uint8> { 0x90, 0x3C, 0x7F } },
        { "", std::vector<juce::uint8> {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (MidiEntryDialog::parse (c.text), c.bytes) << c.text;
}

TEST_F (EditorPageTest, StartsInStepWithTheStore)
{
    auto& mixer = editor->getMixerSection();
    // The mixer must hold exactly MixerSection::numChildren children.
    EXPECT_EQ (mixer.getNumChildComponents(), MixerSection::numChildren);
    EXPECT_EQ (mixer.slotBtns[0].getButtonText(), "1"); // no mode yet: the slot number
    EXPECT_TRUE (mixer.slotBtns[0].getToggleState());
    EXPECT_EQ (editor->getPageTabs().getNumTabs(), 3);
    EXPECT_TRUE (editor->getLockButton().isVisible());
    EXPECT_EQ (editor->getLockButton().getButtonText(), "LOCK");
    EXPECT_TRUE (editor->getFirmwareButton().isEnabled());
    EXPECT_FALSE (link().isStarted()) << "the application starts the link, not the page";

    // Choosing a mode renames slot 1's button after the DAW, stores mode 2 for slot 0 and marks
    // slot 0 changed.
    chooseMode (2);
    settle();
    EXPECT_EQ (mixer.slotBtns[0].getButtonText(), "Cubase");
    EXPECT_EQ ((int) store().getModeOfSlot (0), 2);
    EXPECT_TRUE (link().isChanged (0));
}

TEST_F (EditorPageTest, SelectingAControlSetsTabsAndLock)
{
    chooseMode (1);
    click (lcd (101));
    EXPECT_EQ (session().selectedControl(), 101);
    EXPECT_TRUE (lcd (101).getToggleState());
    EXPECT_EQ (editor->getPageTabs().getNumTabs(), 3);
    EXPECT_TRUE (editor->getLockButton().isVisible());

    // A knob after an LCD button: FUNCTION and MIDI only, the MIDI page staying in front;
    // Alt+3 selects no page tab.
    editor->getPageTabs().setCurrentTabIndex (2);
    click (knob (0));
    EXPECT_EQ (editor->getPageTabs().getCurrentTabName(), "MIDI");
    EXPECT_FALSE (lcd (101).getToggleState());
    EXPECT_EQ (editor->getPageTabs().getNumTabs(), 2);
    EXPECT_EQ (editor->getPageTabs().getTabNames(), juce::StringArray ({ "FUNCTION", "MIDI" }));
    EXPECT_FALSE (editor->getLockButton().isVisible());
    editor->getPageTabs().setCurrentTabIndex (1);
    // With two tabs Alt+3 finds no third one and the index stays 1. Alt+1 picks tab 0, and Ctrl+2
    // switches the outer tabs, not the page tabs, to index 1.
    press (juce::KeyPress ('3', juce::ModifierKeys::altModifier, 0));
    EXPECT_EQ (editor->getPageTabs().getCurrentTabIndex(), 1);
    press (juce::KeyPress ('1', juce::ModifierKeys::altModifier, 0));
    EXPECT_EQ (editor->getPageTabs().getCurrentTabIndex(), 0);
    press (juce::KeyPress ('2', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (editor->getOuterTabs().getCurrentTabIndex(), 1);
}

TEST_F (EditorPageTest, LockFollowsEverySelectionEvenWithoutAMode)
{
    // No mode: the selection stops early, yet LOCK shows for the LCD button and hides for a knob.
    click (knob (2));
    EXPECT_FALSE (editor->getLockButton().isVisible());
    click (lcd (120));
    EXPECT_TRUE (editor->getLockButton().isVisible());
}

TEST_F (EditorPageTest, LockingAColumnAndUnlockingIt)
{
    chooseMode (1);
    click (lcd (101));
    editor->doLock();
    settle();
    // Locking 101 gives the column 101, 117, 133, 149 and 165, ids 16 apart, the owner 101, and
    // LOCK turns into UNLOCK.
    for (int cid : { 101, 117, 133, 149, 165 })
        EXPECT_EQ (lockOf (cid), 101) << cid;
    EXPECT_EQ (editor->getLockButton().getButtonText(), "UNLOCK");
    EXPECT_EQ (document().getUndoManager().getUndoDescription(), "Lock");

    // The followers show the owner's text.
    store().getControl (101).setProperty (Tags::name, "OWNER", nullptr);
    store().getControl (101).setProperty (Tags::valueType, "func", nullptr);
    settle();
    EXPECT_EQ (lcd (133).getLabelText(), "OWNER");
    EXPECT_EQ (lcd (133).getTooltip(), "OWNER");

    // A second doLock on the owner unlocks the whole column, setting every lockBy back to 0.
    editor->doLock();
    settle();
    for (int cid : { 101, 117, 133, 149, 165 })
        EXPECT_EQ (lockOf (cid), 0) << cid;
    EXPECT_EQ (editor->getLockButton().getButtonText(), "LOCK");
}

TEST_F (EditorPageTest, LockDoesNothingForOtherControlsAndSparesTheFixedHuiButtons)
{
    chooseMode (1);
    click (knob (0));
    editor->doLock();
    // A selected knob locks nothing: every id from 101 to 180 stays at 0.
    for (int cid = 101; cid <= 180; ++cid)
        ASSERT_EQ (lockOf (cid), 0) << cid;

    // In the HUI mode 102, 111 and 112 neither lock nor follow.
    chooseMode (3);
    click (lcd (102));
    // In mode 3, locking the fixed 102 does nothing. Locking 118 sets 118 and 134 to 118, while
    // 102 keeps 0.
    editor->doLock();
    EXPECT_EQ (lockOf (102), 0);
    click (lcd (118));
    editor->doLock();
    EXPECT_EQ (lockOf (118), 118);
    EXPECT_EQ (lockOf (102), 0);
    EXPECT_EQ (lockOf (134), 118);
}

TEST_F (EditorPageTest, ClearCurrentButtonSparesFixedButtonsAndClearsTheOwnerOfAFollower)
{
    chooseMode (3);
    // The fixed 111 is left equivalent to its copy after the clear.
    const auto fixedBefore = node (111).createCopy();
    click (lcd (111));
    editor->clearCurrentButton();
    EXPECT_TRUE (node (111).isEquivalentTo (fixedBefore));

    chooseMode (1);
    click (lcd (104));
    editor->doLock();
    // With the follower 136 selected, the clear writes the owner 104: its valueType goes from func
    // to null, while 136 stays locked to 104.
    click (lcd (136)); // a follower of 104
    ASSERT_EQ (lockOf (136), 104);
    ASSERT_EQ (node (104).getProperty (Tags::valueType).toString(), "func");
    editor->clearCurrentButton();
    EXPECT_EQ (node (104).getProperty (Tags::valueType).toString(), "null") << "the owner's mapping is what is shown and sent";
    EXPECT_EQ (lockOf (136), 104) << "the lock stays";
    EXPECT_EQ (document().getUndoManager().getUndoDescription(), "Clear");
}

TEST_F (EditorPageTest, RemoveThisDawLeavesTheSlotWithoutAModeAndUnsent)
{
    chooseMode (6);
    // Flags are cleared after mode 6 is chosen, so the removal itself must mark nothing. Mode 0
    // turns the button caption back into the slot number.
    clearChangedFlags();
    editor->removeThisDaw();
    settle();
    EXPECT_EQ ((int) store().getModeOfSlot (0), 0);
    EXPECT_EQ (editor->getMixerSection().slotBtns[0].getButtonText(), "1");
    EXPECT_FALSE (link().isChanged (0));
}

TEST_F (EditorPageTest, ResetToDefaultIsOneUndoableStep)
{
    chooseMode (2);
    // factory is child 1 of slot 0 right after mode 2 is chosen. The slot is then edited and
    // copied whole as the edited state.
    const auto factory = store().getSlot (0).getChild (1).createCopy();
    store().getControl (5).setProperty (Tags::name, "Mine", nullptr);
    store().getSlot (0).setProperty (Tags::daw2, 1, nullptr);
    const auto edited = store().getSlot (0).createCopy();

    // The reset must restore child 1 and set daw2 to 0. One undo must bring back the whole edited
    // slot, so the reset is a single step.
    editor->resetToDefault();
    EXPECT_TRUE (store().getSlot (0).getChild (1).isEquivalentTo (factory));
    EXPECT_EQ ((int) store().getSlot (0).getProperty (Tags::daw2), 0);
    ASSERT_TRUE (document().getUndoManager().undo());
    EXPECT_TRUE (store().getSlot (0).isEquivalentTo (edited));
}

TEST_F (EditorPageTest, SurfaceSelectorsLayersTracksAndSendFlags)
{
    chooseMode (1);
    auto& mixer = editor->getMixerSection();

    // Layer 3: knobs 53..60, MON buttons 61..68, and the selection is refreshed.
    click (knob (1));
    click (mixer.layerBtns[2]);
    EXPECT_EQ (knob (0).getControlId(), 53);
    EXPECT_EQ (mixer.getMonButtons()[7].getControlId(), 68);
    EXPECT_EQ (session().layer(), 3);
    EXPECT_TRUE (mixer.layerBtns[2].getToggleState());
    EXPECT_FALSE (mixer.layerBtns[0].getToggleState());

    // Track "M": fader 27, key 36; "1": 19, 28.
    mixer.getTrackBox().setSelectedItemIndex (8, juce::sendNotificationSync);
    settle();
    EXPECT_EQ (mixer.getFaderButton().getControlId(), 27);
    EXPECT_EQ (mixer.getFaderKeyButton().getControlId(), 36);
    mixer.getTrackBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    settle();
    EXPECT_EQ (mixer.getFaderButton().getControlId(), 19);

    // Another slot's send flag in the current slot; the slot's own flag cannot change.
    clearChangedFlags();
    // sendBtns[n] sets daw(n+1) on the current slot. Button 2 sets daw3 to 1 and marks slot 0
    // changed; button 0 is slot 1's own flag, daw1, which stays 1 and toggled.
    click (mixer.sendBtns[2]);
    EXPECT_EQ ((int) store().getSlot (0).getProperty (Tags::daw3), 1);
    EXPECT_TRUE (mixer.sendBtns[2].getToggleState());
    EXPECT_TRUE (link().isChanged (0));
    click (mixer.sendBtns[0]);
    EXPECT_EQ ((int) store().getSlot (0).getProperty (Tags::daw1), 1);
    EXPECT_TRUE (mixer.sendBtns[0].getToggleState());

    // Slot 2 becomes current.
    click (mixer.slotBtns[1]);
    EXPECT_EQ (session().slot(), 1);
    EXPECT_EQ ((int) document().getTree().getProperty (Tags::current), 1);
    EXPECT_TRUE (mixer.slotBtns[1].getToggleState());
    EXPECT_FALSE (mixer.slotBtns[0].getToggleState());

    // The transparent area over the picture's LCD buttons opens BUTTON FUNCTIONS.
    click (mixer.getFuncLinkButton());
    EXPECT_EQ (editor->getOuterTabs().getCurrentTabIndex(), 1);
}

TEST_F (EditorPageTest, ControlTextsFollowTheirMapping)
{
    chooseMode (1);
    auto t = store().getControl (140);
    // Each set first clears every property of control 140, so no earlier mapping leaks into the
    // next case.
    const auto set = [&t] (std::initializer_list<std::pair<juce::Identifier, juce::var>> props) {
        clearProps (t);
        for (auto& [id, v] : props)
            t.setProperty (id, v, nullptr);
    };
    set ({ { Tags::valueType, "hotkey" }, { Tags::ctrl, 1 }, { Tags::keyName, "A" } });
    settle();
    // The label must equal getHotkeyText for these arguments, trimmed. A mouse mapping shows no
    // text, a CC 7 shows CC7, and a function shows its name.
    EXPECT_EQ (lcd (140).getLabelText(), getHotkeyText (true, false, false, false, "A", false, false, false, false, "",
                                                               false, false, false, false, "", "", 1).trim());
    set ({ { Tags::valueType, "mouse" }, { Tags::keyName, "wheel up" } });
    settle();
    EXPECT_EQ (lcd (140).getLabelText(), "");
    set ({ { Tags::valueType, "midi" }, { Tags::type, "cc" }, { Tags::chan, 1 }, { Tags::value, 7 } });
    settle();
    EXPECT_EQ (lcd (140).getLabelText(), "CC7");
    set ({ { Tags::valueType, "func" }, { Tags::name, "Save" } });
    settle();
    EXPECT_EQ (lcd (140).getLabelText(), "Save");
}

TEST_F (EditorPageTest, DraggingAnLcdButtonOntoAnotherSwapsTheirMappings)
{
    chooseMode (1);
    auto& a = dynamic_cast<MappableDragButton&> (lcd (101));
    auto& b = dynamic_cast<MappableDragButton&> (lcd (105));
    const auto nodeA = node (101).createCopy(), nodeB = node (105).createCopy();
    const auto home = a.getPosition();
    const juce::Point<int> release (500, 400);

    // The drag flag is set by hand between the drag and the release. The mouse-up must put a back
    // at its starting position.
    a.mouseDown (mouseAt (a, { 5, 5 }, {}));
    a.mouseDrag (mouseAt (a, { 30, 40 }, {}));
    drag().dragging = true;
    a.mouseUp (mouseAt (a, { 30, 40 }, release));
    EXPECT_EQ (a.getPosition(), home) << "the source snaps back";
    // The mouse-up's screen position is the event's; make the enter happen exactly there.
    drag().releasePosition = b.localPointToGlobal (juce::Point<int> (3, 3));
    b.mouseEnter (mouseAt (b, { 3, 3 }, {}));
    settle();

    // Each swapped node must equal the other's copy, with its own id written back and lockBy set
    // to 0.
    const auto swapped = [] (const juce::ValueTree& now, const juce::ValueTree& from, int id) {
        auto expected = from.createCopy();
        expected.setProperty (Tags::id, id, nullptr);
        expected.setProperty (Tags::lockBy, 0, nullptr);
        return now.isEquivalentTo (expected);
    };
    EXPECT_TRUE (swapped (node (101), nodeB, 101));
    EXPECT_TRUE (swapped (node (105), nodeA, 105));
    EXPECT_EQ (session().selectedControl(), 105) << "the drop target is selected";
    EXPECT_EQ (document().getUndoManager().getUndoDescription(), "Swap");
    EXPECT_TRUE (link().isChanged (0));
}

TEST_F (EditorPageTest, NoSwapOnAnotherPlaceOrWithFixedOrLockedButtons)
{
    chooseMode (3);
    const auto before = store().getSlot (0).getChild (2).createCopy();
    // Plays a drag by hand. The release position lies inside b, or at (-50, -50) for a release
    // elsewhere, and in neither case may the drag end up released.
    const auto drop = [this] (int from, int to, bool samePlace) {
        auto& a = dynamic_cast<MappableDragButton&> (lcd (from));
        auto& b = dynamic_cast<MappableDragButton&> (lcd (to));
        a.mouseDown (mouseAt (a, { 5, 5 }, {}));
        drag().dragging = true;
        a.mouseUp (mouseAt (a, { 9, 9 }, {}));
        drag().releasePosition = samePlace ? b.localPointToGlobal (juce::Point<int> (3, 3)) : juce::Point<int> (-50, -50);
        b.mouseEnter (mouseAt (b, { 3, 3 }, {}));
        settle(); // what the enter posted has been handled
        EXPECT_FALSE (drag().released);
    };
    drop (101, 102, true);  // a fixed HUI button as target
    drop (111, 103, true);  // and as source
    drop (104, 105, false); // released elsewhere
    // None of the three drops may change child 2 of slot 0.
    EXPECT_TRUE (store().getSlot (0).getChild (2).isEquivalentTo (before));
}

// A slot without a DAW has no mapping to edit: the context menu, LOCK and a drag refuse with the
// pages' reason, and mode 1's mapping stays as it was.
TEST_F (EditorPageTest, NothingIsEditedInASlotWithoutADaw)
{
    // Slot 1 has no mode here, so session().mode() is invalid.
    const auto before = store().getSlot (0).createCopy();
    click (lcd (101));
    ASSERT_FALSE (session().mode().isValid());

    juce::ApplicationCommandInfo clear (0);
    // The command manager asks the clear command's target for its info, and the isDisabled bit
    // must be set.
    editor->getCommandManager().getTargetForCommand (EditorCommands::clearButton, clear);
    EXPECT_NE (clear.flags & juce::ApplicationCommandInfo::isDisabled, 0) << "greyed in the menu";

    const std::pair<const char*, std::function<void()>> attempts[] = {
        { "Clear current button", [&] { editor->clearCurrentButton(); } },
        { "LOCK", [&] { editor->doLock(); } },
        { "a drag onto another LCD button", [&] {
             auto& a = dynamic_cast<MappableDragButton&> (lcd (101));
             auto& b = dynamic_cast<MappableDragButton&> (lcd (105));
             a.mouseDown (mouseAt (a, { 5, 5 }, {}));
             drag().dragging = true;
             a.mouseUp (mouseAt (a, { 9, 9 }, {}));
             drag().releasePosition = b.localPointToGlobal (juce::Point<int> (3, 3));
             b.mouseEnter (mouseAt (b, { 3, 3 }, {}));
         } },
    };
    // Each attempt must add exactly one message with the pages' reason and leave slot 0 equivalent
    // to its copy from before.
    for (const auto& [what, attempt] : attempts)
    {
        const int messages = editor->getMessageCount();
        attempt();
        settle();
        EXPECT_EQ (editor->getMessageCount(), messages + 1) << what;
        EXPECT_EQ (editor->getLastMessage(), "Choose the slot's DAW on the FUNCTION page") << what;
        EXPECT_TRUE (store().getSlot (0).isEquivalentTo (before)) << what;
    }
}
