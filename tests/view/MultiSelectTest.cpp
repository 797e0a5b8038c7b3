// Several controls selected at once: one edit for all of them, one undo step, in reading order.
#include "MidiPageFixture.h"

#include "model/DisplayTexts.h"

using namespace korvel;

namespace
{
// Mode numbers passed to setMode to give the slot a DAW; the tests use them as plain numbers.
constexpr int bitwig = 1, proTools = 3;

class MultiSelectTest : public test::MidiPageFixture
{
protected:
    EditorSession& session() { return main->getSession(); }
    // The undo manager of the scratch document; tests read its last description to check that a
    // group edit became one step, named by what changed.
    juce::UndoManager& undo() { return scratch->document().getUndoManager(); }

    // Clicks as the mouse does: plain, with Ctrl (Cmd on macOS) or with Shift.
    void click (int cid, juce::ModifierKeys mods = {})
    {
        main->clickControl (cid, mods);
        // Lets the updates triggered by the click finish before the next click or assertion.
        settle();
    }
    void selectAll (std::initializer_list<int> cids)
    {
        bool first = true;
        for (int cid : cids)
        {
            // The first click is plain, so it replaces any earlier selection; each later one adds
            // to it with the command modifier.
            click (cid, first ? juce::ModifierKeys() : juce::ModifierKeys (juce::ModifierKeys::commandModifier));
            first = false;
        }
        // The MIDI tab is the last of the page tabs.
        auto& tabs = main->getPageTabs();
        // The tab switch comes after the clicks, so the checks that follow read the boxes as they
        // stand for the whole selection.
        tabs.setCurrentTabIndex (tabs.getNumTabs() - 1);
        settle();
    }
    juce::String text (int cid, const juce::Identifier& id) { return node (cid)[id].toString(); }
    // Reads the property as an int, for channels and values.
    int number (int cid, const juce::Identifier& id) { return node (cid)[id]; }
};
} // namespace

TEST_F (MultiSelectTest, ClicksWithCtrlAndShiftMakeASelectionOfOneKind)
{
    setMode (bitwig);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    // Each row is one click, the whole selection expected after it in order, and the status text
    // it must produce.
    const struct
    {
        int cid;
        juce::ModifierKeys mods;
        std::vector<int> selected;
        const char* said; // in the status line after the click
    } clicks[] = {
        { 3, {}, { 3 }, "" },
        { 5, ctrl, { 3, 5 }, "2 knobs selected" },
        { 3, ctrl, { 5 }, "" },                                      // Ctrl on a selected one takes it out
        { 8, shift, { 3, 4, 5, 6, 7, 8 }, "6 knobs selected" },      // the run from the last one clicked, in the row
        { 12, ctrl, { 3, 4, 5, 6, 7, 8 },                            // a MON button is another kind: refused, and why
          "mon 3 cannot join the 6 knobs selected: a selection holds one kind of control" },
        { 101, {}, { 101 }, "" },
        { 104, shift, { 101, 102, 103, 104 }, "4 LCD buttons selected" }, // an LCD layer, in reading order
        { 119, shift, { 119 },                                       // another layer is no run: that one alone, and why
          "lcd 119 is not in the row of lcd 101: Shift+click selects a run within one row" },
        { 117, shift, { 119, 118, 117 }, "3 LCD buttons selected" }, // backwards, the first clicked first
        { 140, ctrl, { 119, 118, 117, 140 }, "4 LCD buttons selected" }, // LCD buttons of any layer go together
    };
    for (const auto& c : clicks)
    {
        click (c.cid, c.mods);
        // Compares as ordered vectors, so the order of the selection is checked as well as its
        // members; for example, 119 must come before 118 and 117.
        EXPECT_EQ (std::vector<int> (session().selection().begin(), session().selection().end()), c.selected) << "click on " << c.cid;
        const auto status = main->getStatusText();
        // An empty expectation means the status must show no selection count, refusal or Shift
        // hint.
        if (*c.said != 0)
            EXPECT_TRUE (status.contains (c.said)) << "click on " << c.cid << ": " << status;
        else
            EXPECT_FALSE (status.contains ("selected") || status.contains ("cannot") || status.contains ("Shift")) << "click on " << c.cid << ": " << status;
    }
    // Every selected control shows it; the pages show the first.
    for (int cid : { 117, 118, 119, 140 })
        EXPECT_TRUE (buttonFor (cid)->getToggleState()) << cid;
    EXPECT_FALSE (buttonFor (120)->getToggleState());
    // The selected control that the pages show is the first in the selection: 119, clicked before
    // 118 and 117.
    EXPECT_EQ (session().selectedControl(), 119);

    // Escape keeps only the first.
    main->invoke (EditorCommands::selectOne);
    settle();
    EXPECT_EQ (session().selection(), juce::Array<int> ({ 119 }));
    EXPECT_FALSE (buttonFor (140)->getToggleState());
}

TEST_F (MultiSelectTest, ATypeChannelAndRotationGoToEverySelectedKnobAsOneStep)
{
    setMode (bitwig);
    // A copy taken before any edit; after the two undo calls the slot must match it again, which
    // proves each group edit was exactly one undo step.
    const auto before = store().getSlot (0).createCopy();
    selectAll ({ 1, 2, 3, 4, 5, 6, 7, 8 });
    ASSERT_EQ (text (1, Tags::type), "cc");
    chooseText (page().typeBox, "Note");
    for (int cid = 1; cid <= 8; ++cid)
        EXPECT_EQ (text (cid, Tags::type), "note") << cid;
    EXPECT_EQ (undo().getUndoDescription(), "Set MIDI type on 8 knobs");
    // Item index 4 stores channel 5 on every knob.
    choose (page().chanBox, 4);
    for (int cid = 1; cid <= 8; ++cid)
        EXPECT_EQ (number (cid, Tags::chan), 5) << cid;
    EXPECT_EQ (undo().getUndoDescription(), "Set MIDI channel on 8 knobs");

    ASSERT_TRUE (undo().undo());
    ASSERT_TRUE (undo().undo());
    EXPECT_TRUE (store().getSlot (0).isEquivalentTo (before));
}

TEST_F (MultiSelectTest, ABoxWhoseValueDiffersShowsMixedAndAChoiceSetsItForAll)
{
    setMode (bitwig);
    // The order here gives the box indices used in the table below: 0 type, 1 channel, 2 value, 3
    // rotation.
    const std::array<juce::ComboBox*, 4> boxes { &page().typeBox, &page().chanBox, &page().valueBox, &page().rotaBox };
    const struct
    {
        juce::Identifier property;
        juce::var odd; // knob 5's, unlike the others'
        size_t box;
        int chosen;
    } cases[] = {
        { Tags::chan, 10, 1, 6 },
        { Tags::type, "note", 0, 1 },
        { Tags::rotate, 3, 3, 1 },
    };
    for (const auto& c : cases)
    {
        // This change goes around the undo manager (nullptr), so knob 5 alone differs before the
        // selection is made.
        node (5).setProperty (c.property, c.odd, nullptr);
        selectAll ({ 1, 2, 3, 4, 5, 6, 7, 8 });
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            // The eight knobs send eight values, so the value box differs too.
            const bool differs = i == c.box || i == 2;
            EXPECT_EQ (page().isMixed (*boxes[i]), differs) << c.property.toString() << ", box " << i;
            if (differs)
                EXPECT_EQ (boxes[i]->getTextWhenNothingSelected(), "mixed") << c.property.toString() << ", box " << i;
        }
        EXPECT_TRUE (boxes[c.box]->getTooltip().contains ("8 knobs")) << boxes[c.box]->getTooltip();

        choose (*boxes[c.box], c.chosen);
        for (int cid = 1; cid <= 8; ++cid)
            EXPECT_EQ (text (cid, c.property), text (1, c.property)) << c.property.toString() << " of knob " << cid;
        EXPECT_FALSE (page().isMixed (*boxes[c.box])) << c.property.toString();
        EXPECT_EQ (boxes[c.box]->getSelectedItemIndex(), c.chosen) << c.property.toString();
    }

    // One control selected: nothing is mixed.
    click (5);
    for (auto* box : boxes)
        EXPECT_FALSE (page().isMixed (*box));
}

TEST_F (MultiSelectTest, AValueFillsASeriesInReadingOrderAndNeverPast127)
{
    setMode (bitwig);
    // The controls are selected out of order, but the fill below follows reading order: 1, 3, 5,
    // 8.
    selectAll ({ 8, 3, 5, 1 });
    chooseText (page().typeBox, "CC");
    EXPECT_EQ (page().valueLabel.getText(), "Fill series from here");
    choose (page().valueBox, 20);
    const std::pair<int, int> expected[] = { { 1, 20 }, { 3, 21 }, { 5, 22 }, { 8, 23 } };
    for (auto [cid, value] : expected)
        EXPECT_EQ (number (cid, Tags::value), value) << cid;
    // Named by what changed: knob 8 had CC 23 already.
    EXPECT_EQ (undo().getUndoDescription(), "Fill series on 3 knobs");

    // 125, 126, 127, 128: refused whole.
    const auto before = store().getSlot (0).createCopy();
    const int messages = main->getMessageCount();
    // Starting at 125, the fourth knob would need 128. The store must stay unchanged and exactly
    // one message must be added.
    choose (page().valueBox, 125);
    EXPECT_TRUE (store().getSlot (0).isEquivalentTo (before));
    EXPECT_EQ (main->getMessageCount(), messages + 1);
    EXPECT_TRUE (main->getLastMessage().endsWith ("over 4 knobs would pass 127.")) << main->getLastMessage();

    // Notes show their names as usual.
    chooseText (page().typeBox, "Note");
    choose (page().valueBox, 60);
    // Knob 3 is second in reading order, so choosing 60 gives it note 61, and its label must be
    // the usual MIDI name for that note.
    EXPECT_EQ (buttonFor (3)->getLabelText(), getMidiName (MsgType (MsgType::note).getTypeValue(), 1, 61, {}));
}

TEST_F (MultiSelectTest, FixedButtonsAreLeftAndCountedAndFollowersGoToTheirOwners)
{
    setMode (proTools);
    // 104 leads its column; 120 follows it.
    main->clickControl (104, {});
    main->doLock();
    settle();
    ASSERT_EQ (number (120, Tags::lockBy), 104);

    // A copy of fixed button 102, to show that clearing leaves it exactly as it was.
    const auto fixed = node (102).createCopy();
    selectAll ({ 101, 102, 120 });
    main->clearCurrentButton();
    settle();
    EXPECT_TRUE (node (102).isEquivalentTo (fixed)) << "a fixed HUI button keeps its function";
    EXPECT_EQ (text (101, Tags::valueType), "null");
    // 120 was selected, but its owner 104 is what clear resets, while 120 itself is not checked
    // here.
    EXPECT_EQ (text (104, Tags::valueType), "null") << "the follower's owner is what is cleared";
    EXPECT_TRUE (main->getStatusText().startsWith ("1 fixed button left unchanged")) << main->getStatusText();
    // Named by what changed: 101 and 104, not the fixed 102.
    EXPECT_EQ (undo().getUndoDescription(), "Clear on 2 LCD buttons");

    // Another selection: the note goes.
    click (110);
    // A new click removes the note about fixed buttons from the status line.
    EXPECT_FALSE (main->getStatusText().contains ("fixed button"));
}

TEST_F (MultiSelectTest, CopiedControlsPasteInOrderOntoAsManyOfTheirKind)
{
    setMode (bitwig);
    // Names are set around the undo manager, so the only undo step afterwards is the paste.
    for (int i = 0; i < 3; ++i)
        node (101 + i).setProperty (Tags::name, "COPY " + juce::String (i), nullptr);
    selectAll ({ 101, 102, 103 });
    main->copySelected();

    // Selected as 150, 148, 149, yet the copies land in reading order, so 148 receives the first
    // copied control.
    selectAll ({ 150, 148, 149 });
    main->pasteOnSelected();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (text (148 + i, Tags::name), "COPY " + juce::String (i));
    EXPECT_EQ (undo().getUndoDescription(), "Paste on 3 LCD buttons");

    // Another count, or another kind: refused with the reason.
    const auto before = store().getSlot (0).createCopy();
    selectAll ({ 160, 161 });
    main->pasteOnSelected();
    // A count mismatch is refused with both counts in the message.
    EXPECT_EQ (main->getLastMessage(), "3 LCD buttons were copied: select as many to paste onto (2 are selected).");
    selectAll ({ 1, 2, 3 });
    main->pasteOnSelected();
    // The same count of a different kind (knobs instead of LCD buttons) is refused too.
    EXPECT_TRUE (main->getLastMessage().startsWith ("The copied mapping belongs to an LCD button")) << main->getLastMessage();
    // Neither refused paste may change the slot.
    EXPECT_TRUE (store().getSlot (0).isEquivalentTo (before));
}

TEST_F (MultiSelectTest, FunctionsHotkeysAndNamesStayOneControlAtATime)
{
    setMode (bitwig);
    selectAll ({ 130, 131 });
    auto& func = main->getFuncPage();
    // With two controls selected, none of the function buttons may be visible.
    for (int i = 0; i < FuncLayer::numBtns; ++i)
        EXPECT_FALSE (func.getLayer().getFuncButton (i).isVisible()) << i;
    auto& hotkey = main->getHotkeyPage();
    EXPECT_FALSE (hotkey.changeBtn.isEnabled());
    EXPECT_TRUE (hotkey.currKeyLabel.getText().contains ("one control at a time")) << hotkey.currKeyLabel.getText();
    EXPECT_FALSE (page().nameEditor.isEnabled());

    // One again: everything is there.
    click (130);
    EXPECT_TRUE (hotkey.changeBtn.isEnabled());
    EXPECT_TRUE (func.getLayer().getFuncButton (0).isVisible());
}

TEST_F (MultiSelectTest, ResetToFactoryActsOnTheSelectedControlsOnly)
{
    setMode (bitwig);
    // Copied before any name is set, so it holds what the reset should restore.
    const auto factory = store().getSlot (0).getChild (0).createCopy();
    for (int cid : { 101, 102, 103 })
        node (cid).setProperty (Tags::name, "MINE", nullptr);
    selectAll ({ 101, 102 });
    main->invoke (EditorCommands::resetControls);
    settle();
    // The child index is the control id less one, so 101 is compared with child 100.
    EXPECT_TRUE (node (101).isEquivalentTo (factory.getChild (100)));
    EXPECT_TRUE (node (102).isEquivalentTo (factory.getChild (101)));
    // 103 was renamed but not selected, so the reset must leave it alone.
    EXPECT_EQ (text (103, Tags::name), "MINE");
    EXPECT_EQ (undo().getUndoDescription(), "Reset to Factory on 2 LCD buttons");
}
