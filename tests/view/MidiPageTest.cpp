/*
 * Tests the MIDI page of the headless editor. They cover the arithmetic of its row layout and
 * which rows and captions show for each kind of control in a Mackie mode (1) and a HUI mode (3).
 * They also cover how a stored mapping reads in the boxes, and how each choice, name, lock and
 * fixed button writes or refuses to write the control's node. give() writes a mapping straight
 * into the store and select() clicks the control so the page reads it. expectNode and expectShown
 * compare the node's properties and the four box texts, and most edit tests end by validating the
 * whole mapping tree, so no edit leaves something that will not load.
 */
#include "MidiPageFixture.h"

#include "model/MappingValidator.h"

using namespace korvel;

namespace
{
// Mode numbers as stored under Tags::current: 1 makes the page show Message Type, Channel and
// Message Value, 3 shows Function, Value 1 and Value 2.
constexpr int bitwig = 1, proTools = 3;

// One control's mapping as the tests write and expect it. val1 and val2 are -1 where a case has no
// pair value, rotate is 0 and the name is empty unless a case sets them.
struct Props
{
    const char* valueType;
    const char* type;
    int chan, value, val1 = -1, val2 = -1, rotate = 0;
    const char* name = "";
};

class MidiPageTest : public test::MidiPageFixture
{
protected:
    // Gives the control exactly this mapping, outside the undo history.
    void give (int cid, const Props& p)
    {
        auto t = node (cid);
        // All eight fields are set after clearProps, so each case fully determines the node
        // whatever an earlier case left there.
        clearProps (t);
        // A null undo manager keeps these writes out of the undo history, so
        // OneChoiceIsOneUndoableStep sees only the page's own step.
        t.setProperty (Tags::valueType, p.valueType, nullptr);
        t.setProperty (Tags::type, p.type, nullptr);
        t.setProperty (Tags::chan, p.chan, nullptr);
        t.setProperty (Tags::value, p.value, nullptr);
        t.setProperty (Tags::val1, p.val1, nullptr);
        t.setProperty (Tags::val2, p.val2, nullptr);
        t.setProperty (Tags::rotate, p.rotate, nullptr);
        t.setProperty (Tags::name, p.name, nullptr);
    }

    void expectNode (int cid, const Props& p)
    {
        const auto t = node (cid);
        EXPECT_EQ (t[Tags::valueType].toString(), p.valueType);
        EXPECT_EQ (t[Tags::type].toString(), p.type);
        EXPECT_EQ ((int) t[Tags::chan], p.chan);
        EXPECT_EQ ((int) t[Tags::value], p.value);
        EXPECT_EQ ((int) t[Tags::val1], p.val1);
        EXPECT_EQ ((int) t[Tags::val2], p.val2);
        EXPECT_EQ ((int) t[Tags::rotate], p.rotate);
        EXPECT_EQ (t[Tags::name].toString(), p.name);
    }

    // The texts of the four boxes; an empty string where nothing is selected or the row is hidden.
    struct Shown
    {
        juce::String type, chan, value, rota;
    };
    void expectShown (const Shown& s)
    {
        EXPECT_EQ (page().typeBox.getText(), s.type);
        EXPECT_EQ (page().chanBox.getText(), s.chan);
        EXPECT_EQ (page().valueBox.getText(), s.value);
        EXPECT_EQ (page().rotaBox.getText(), s.rota);
    }
};

// Turns a case's one-letter code into a box. Every other letter, 'r' in the tables, gives the
// rotation box.
juce::ComboBox& boxOf (MidiPage& p, char which)
{
    switch (which)
    {
        case 't': return p.typeBox;
        case 'c': return p.chanBox;
        case 'v': return p.valueBox;
        default: return p.rotaBox;
    }
}
} // namespace

TEST (MidiPageLayout, RowsAreCaptionsAboveBoxesAtAPitchOf89_6)
{
    // W = 250: the rows are 200 wide at x 25; 33.6 + 89.6 k and 61.6 + 89.6 k, truncated.
    const int captionY[] = { 33, 123, 212, 302, 392 };
    const int boxY[] = { 61, 151, 240, 330, 420 };
    for (int k = 0; k < 5; ++k)
    {
        // For k = 2: 33.6 + 179.2 = 212.8 gives caption y 212, and 61.6 + 179.2 = 240.8 gives box
        // y 240. For W = 250, x is (250 - 200) / 2 = 25.
        const auto r = MidiPage::rowAt (250, k);
        EXPECT_EQ (r.caption, juce::Rectangle<int> (25, captionY[k], 200, 28)) << k;
        EXPECT_EQ (r.box, juce::Rectangle<int> (25, boxY[k], 200, 28)) << k;
    }
    // 0.8 W and (W - 0.8 W) / 2 are truncated separately.
    EXPECT_EQ (MidiPage::rowAt (233, 0).box, juce::Rectangle<int> (23, 61, 186, 28));
}

TEST_F (MidiPageTest, RowsAndCaptionsFollowTheControlAndTheMode)
{
    const struct
    {
        int mode, cid;
        bool rotation, valueRows, name;
        const char *type, *chan, *value;
    } cases[] = {
        { bitwig, 1, true, true, false, "Message Type", "Channel", "Message Value" },     // knob
        { bitwig, 19, false, true, false, "Message Type", "Channel", "Message Value" },   // fader
        { bitwig, 101, false, true, true, "Message Type", "Channel", "Message Value" },   // LCD button
        { bitwig, 213, false, true, false, "Message Type", "Channel", "Message Value" },  // pedal
        { proTools, 1, false, false, false, "Function", "Value 1", "Value 2" },
        { proTools, 19, false, false, false, "Function", "Value 1", "Value 2" },
        { proTools, 10, false, true, false, "Function", "Value 1", "Value 2" },            // MON button
        { proTools, 105, false, true, true, "Function", "Value 1", "Value 2" },
    };
    // Every case selects its own control after setting the mode, so the rows reflect that mode.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("mode " + juce::String (c.mode) + ", control " + juce::String (c.cid));
        // setMode goes before select: the page lays out its rows when the control is clicked.
        setMode (c.mode);
        select (c.cid);
        auto& p = page();
        EXPECT_EQ (p.rotaBox.isVisible(), c.rotation);
        EXPECT_EQ (p.rotaLabel.isVisible(), c.rotation);
        EXPECT_EQ (p.chanBox.isVisible(), c.valueRows);
        EXPECT_EQ (p.valueLabel.isVisible(), c.valueRows);
        EXPECT_EQ (p.nameEditor.isVisible(), c.name);
        EXPECT_EQ (p.typeLabel.getText(), c.type);
        EXPECT_EQ (p.chanLabel.getText(), c.chan);
        EXPECT_EQ (p.valueLabel.getText(), c.value);
        // The name row comes after the rotation row when there is one.
        const int w = p.getWidth();
        EXPECT_GT (w, 0);
        // With a rotation row the name sits in row 4, otherwise in row 3; the value box is always
        // row 2.
        EXPECT_EQ (p.nameEditor.getBounds(), MidiPage::rowAt (w, c.rotation ? 4 : 3).box);
        EXPECT_EQ (p.valueBox.getBounds(), MidiPage::rowAt (w, 2).box);
        if (c.rotation)
        {
            EXPECT_EQ (p.rotaBox.getBounds(), MidiPage::rowAt (w, 3).box);
        }
    }
}

TEST_F (MidiPageTest, MackieFaceShowsTheMessage)
{
    const struct
    {
        Props props;
        Shown shown;
        bool valueEnabled;
    } cases[] = {
        { { "midi", "cc", 3, 7, -1, -1, 2 }, { "CC", "3", "7) Volume*(GM)", "2) Numerical" }, true },
        // The note names keep their leading blank.
        { { "midi", "note", 16, 60, -1, -1, 1 }, { "Note", "16", "60)  C4", "1) Incremental" }, true },
        { { "midi", "pitch", 1, 60 }, { "Pitch Bend", "1", "0) ---", "" }, false },
        { { "midi", "program", 2, 5 }, { "Program Change", "2", "5) ---", "" }, true },
        // Unknown texts read as a note; what is out of range selects nothing.
        { { "midi", "bogus", 0, 200, -1, -1, 7 }, { "Note", "", "", "" }, true },
    };
    // Every case reuses knob 1 in mode 1, rewriting its mapping with give before each click.
    setMode (bitwig);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.props.type) + " " + juce::String (c.props.value));
        give (1, c.props);
        select (1);
        expectShown (c.shown);
        // Pitch bend shows "0) ---" with the value box off even though 60 is stored. The box keeps
        // its 128 items for every type.
        EXPECT_EQ (page().valueBox.isEnabled(), c.valueEnabled);
        EXPECT_EQ (page().valueBox.getNumItems(), 128);
    }
}

TEST_F (MidiPageTest, MackieEditsWriteTheMessage)
{
    const struct
    {
        const char* what;
        int cid;
        Props before;
        char box;
        int index;
        Props after;
    } cases[] = {
        // A type while no channel is chosen stores channel 1; a knob gets its pattern.
        { "CC on an empty knob", 2, { "null", "nil", 0, 0 }, 't', 1, { "midi", "cc", 1, 0, -1, -1, 1 } },
        { "pitch bend has value 0", 3, { "midi", "note", 4, 60, -1, -1, 2 }, 't', 3, { "midi", "pitch", 4, 0, -1, -1, 2 } },
        { "the rotation pattern", 4, { "midi", "cc", 2, 9, -1, -1, 1 }, 'r', 1, { "midi", "cc", 2, 9, -1, -1, 2 } },
        { "a value", 19, { "midi", "cc", 2, 9 }, 'v', 100, { "midi", "cc", 2, 100 } },
        // A function: its name goes with it once the message is whole.
        { "a function's first whole edit", 10, { "func", "note", 0, 32, -1, -1, 0, "MON 1" }, 'c', 4,
          { "midi", "note", 5, 32 } },
        // An LCD button keeps the name it shows.
        { "an LCD button's function", 120, { "func", "note", 0, 80, -1, -1, 0, "Save" }, 't', 1,
          { "midi", "cc", 1, 80, -1, -1, 0, "Save" } },
        // A value chosen first makes a whole message too: a function never changes by half a message.
        { "a value without a channel", 11, { "func", "note", 0, 33, -1, -1, 0, "MON 2" }, 'v', 7,
          { "midi", "note", 1, 7 } },
        // A pattern alone is no message: a function stays what it was.
        { "a pattern for a function", 7, { "func", "nil", 0, 40, -1, -1, 0, "Track" }, 'r', 1,
          { "func", "nil", 0, 40, -1, -1, 2, "Track" } },
    };
    // The cases edit different controls, each given its starting mapping first.
    setMode (bitwig);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        give (c.cid, c.before);
        // Called after the direct writes, as the other tests do before clicking controls given a
        // function or a lock.
        main->stabilizeControls();
        select (c.cid);
        // Box indices are item indices. Type index 1 is CC and 3 is pitch bend, rotation index 1
        // is the second pattern, and value index 100 is value 100.
        choose (boxOf (page(), c.box), c.index);
        expectNode (c.cid, c.after);
        // Each single edit must leave the whole tree valid, not only the edited node.
        EXPECT_TRUE (validateMappingTree (store().getState()).wasOk());
    }
}

TEST_F (MidiPageTest, PitchBendDisablesTheValueAndCcListsTheControllers)
{
    setMode (bitwig);
    give (5, { "midi", "note", 1, 7 });
    select (5);
    chooseText (page().typeBox, "CC");
    EXPECT_EQ (page().valueBox.getText(), "7) Volume*(GM)");
    EXPECT_TRUE (page().valueBox.isEnabled());
    chooseText (page().typeBox, "Pitch Bend");
    EXPECT_EQ (page().valueBox.getText(), "0) ---");
    EXPECT_FALSE (page().valueBox.isEnabled());
    // The button's label follows the message at once, without another click.
    EXPECT_EQ (buttonFor (5)->getLabel()->getText(), "PB1");
}

TEST_F (MidiPageTest, AFunctionLeftForAMessageIsFreeAgainOnTheFunctionPage)
{
    setMode (bitwig);
    // A function no control holds yet.
    auto& layer = main->getFuncPage().getLayer();
    // Searches the function page for the first enabled button with a text, one that no control
    // holds yet.
    MappableButton* free = nullptr;
    for (int i = 0; i < FuncLayer::numBtns && free == nullptr; ++i)
        if (layer.getFuncButton (i).isEnabled() && layer.getFuncButton (i).getButtonText().isNotEmpty())
            free = &layer.getFuncButton (i);
    ASSERT_NE (free, nullptr);
    const auto name = free->getButtonText();
    // The button's int value serves as the function's value, with channel 0 as on the function
    // page.
    give (120, { "func", "note", 0, free->getIntValue(), -1, -1, 0, name.toRawUTF8() });
    main->stabilizeControls();
    select (120);
    // Holding the function on control 120 turns its button off on the function page.
    ASSERT_FALSE (free->isEnabled());

    chooseText (page().typeBox, "CC");
    EXPECT_EQ (node (120)[Tags::valueType].toString(), "midi");
    EXPECT_EQ (node (120)[Tags::name].toString(), name);
    // After the message edit the name stays, but the function is held no more, so its button is on
    // again.
    EXPECT_TRUE (free->isEnabled()) << name;
}

TEST_F (MidiPageTest, HuiFaceShowsFunctionAndPair)
{
    const struct
    {
        const char* what;
        int cid;
        Props props;
        Shown shown;
    } cases[] = {
        { "a function with its pair", 105, { "hui", "nil", 0, 1, 0x0E, 0x43, 0, "Stop" }, { "1) Stop", "0x0E", "0x43", "" } },
        // Chosen on the function page: no pair of its own, the function's pair is shown.
        { "a function without a pair", 106, { "func", "nil", 0, 80 }, { "80) SEL 1", "0x00", "0x41", "" } },
        { "a pair of the user's", 107, { "hui", "nil", 0, 120, 0x1C, 0x48, 0, "#1C48" },
          { "120) (user define)", "0x1C", "0x48", "" } },
        { "blank", 108, { "hui", "nil", 0, 0 }, { "0) (blank)", "", "", "" } },
        // A MIDI value or a hotkey is no HUI function; half a pair shows its half.
        { "a MIDI value", 109, { "midi", "cc", 1, 60, 3, -1 }, { "", "0x03", "", "" } },
        { "a hotkey", 110, { "hotkey", "nil", 0, 0 }, { "", "", "", "" } },
        { "a fader", 19, { "func", "nil", 0, 8, 32, 8 }, { "8) VolumeM", "", "", "" } },
        { "a knob beyond its table", 1, { "func", "nil", 0, 9, 64, 9 }, { "", "", "", "" } },
    };
    // Mode 3, the HUI face, for every case.
    setMode (proTools);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        give (c.cid, c.props);
        select (c.cid);
        expectShown (c.shown);
    }
    // The user-defined function is shown, but reached through the two values only.
    select (105);
    // Item IDs run one above the indices: ID 121 is the last item, the user-defined function at
    // index 120, and it is off, while ID 120 is on.
    EXPECT_EQ (page().typeBox.getNumItems(), 121);
    EXPECT_FALSE (page().typeBox.isItemEnabled (121));
    EXPECT_TRUE (page().typeBox.isItemEnabled (120));
}

TEST_F (MidiPageTest, HuiEditsFindTheFunctionOfThePair)
{
    const struct
    {
        const char* what;
        int cid;
        Props before;
        std::vector<std::pair<char, int>> choices;
        Props after;
        Shown shown;
    } cases[] = {
        { "Stop", 105, { "null", "nil", 0, 0 }, { { 't', 1 } }, { "hui", "nil", 0, 1, 0x0E, 0x43, 0, "Stop" },
          { "1) Stop", "0x0E", "0x43", "" } },
        // PtBtnV2 index 2 is 0x41, index 1 0x40, index 9 0x48.
        { "value 1 then value 2", 10, { "null", "nil", 0, 0 }, { { 'c', 0 }, { 'v', 2 } },
          { "hui", "nil", 0, 80, 0x00, 0x41, 0, "SEL 1" }, { "80) SEL 1", "0x00", "0x41", "" } },
        { "value 2 then value 1", 11, { "null", "nil", 0, 0 }, { { 'v', 1 }, { 'c', 0 } },
          { "hui", "nil", 0, 72, 0x00, 0x40, 0, "Touch 1" }, { "72) Touch 1", "0x00", "0x40", "" } },
        { "a pair no function has", 106, { "null", "nil", 0, 0 }, { { 'c', 0x1C }, { 'v', 9 } },
          { "hui", "nil", 0, 120, 0x1C, 0x48, 0, "#1C48" }, { "120) (user define)", "0x1C", "0x48", "" } },
        // A function chosen on the function page changes by one value.
        { "one value of a function", 12, { "func", "nil", 0, 1, -1, -1, 0, "Stop" }, { { 'v', 5 } },
          { "hui", "nil", 0, 2, 0x0E, 0x44, 0, "Play" }, { "2) Play", "0x0E", "0x44", "" } },
        { "half a pair", 13, { "null", "nil", 0, 0 }, { { 'c', 5 } }, { "null", "nil", 0, 0, 5, -1 },
          { "0) (blank)", "0x05", "", "" } },
        { "blank", 107, { "hui", "nil", 0, 1, 0x0E, 0x43, 0, "Stop" }, { { 't', 0 } }, { "hui", "nil", 0, 0 },
          { "0) (blank)", "", "", "" } },
        // A name of the user's own is no function's name: it stays.
        { "blank keeps a typed name", 108, { "hui", "nil", 0, 1, 0x0E, 0x43, 0, "Halt" }, { { 't', 0 } },
          { "hui", "nil", 0, 0, -1, -1, 0, "Halt" }, { "0) (blank)", "", "", "" } },
        { "user define is not chosen", 109, { "hui", "nil", 0, 1, 0x0E, 0x43, 0, "Stop" }, { { 't', 120 } },
          { "hui", "nil", 0, 1, 0x0E, 0x43, 0, "Stop" }, { "1) Stop", "0x0E", "0x43", "" } },
        // Faders and knobs keep their factory form, which goes out as their own message.
        { "VolumeM", 19, { "null", "nil", 0, 0 }, { { 't', 8 } }, { "func", "nil", 0, 8, 32, 8, 0, "VolumeM" },
          { "8) VolumeM", "", "", "" } },
        { "Pan 3", 3, { "func", "nil", 0, 0, 64, 0, 0, "Pan 1" }, { { 't', 2 } }, { "func", "nil", 0, 2, 64, 2, 0, "Pan 3" },
          { "2) Pan 3", "", "", "" } },
    };
    // Each case applies its choices in order and then checks both the node and the boxes.
    setMode (proTools);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        give (c.cid, c.before);
        select (c.cid);
        // A value-1 index equals the byte, so 0x1C chooses 0x1C. The two values complete a pair in
        // either order, and the page then looks up the function with that pair: 0x00 and 0x41 is
        // SEL 1, 0x00 and 0x40 is Touch 1.
        for (const auto& [box, index] : c.choices)
            choose (boxOf (page(), box), index);
        expectNode (c.cid, c.after);
        expectShown (c.shown);
        // Only LCD buttons show the name row, so only they are checked for the name shown.
        if (controlIsLcdButton (c.cid))
        {
            EXPECT_EQ (page().nameEditor.getText(), c.after.name);
        }
        EXPECT_TRUE (validateMappingTree (store().getState()).wasOk());
    }
}

TEST_F (MidiPageTest, HuiNameCommitKeepsTheMappingLoadable)
{
    setMode (proTools);
    give (105, { "func", "nil", 0, 1, 0x0E, 0x43, 0, "Stop" });
    select (105);
    ASSERT_TRUE (page().nameEditor.isEnabled());
    typeName ("Halt here");
    // Only the value type and the name: the function and its pair stay, nothing out of range is written.
    expectNode (105, { "hui", "nil", 0, 1, 0x0E, 0x43, 0, "Halt here" });
    EXPECT_EQ (page().typeBox.getText(), "1) Stop");
    ASSERT_TRUE (validateMappingTree (store().getState()).wasOk());

    // The next start keeps the mapping.
    main.reset();
    // Reopening reads the saved state back; wasRestored shows it loaded rather than starting
    // fresh.
    scratch->reopen();
    EXPECT_TRUE (scratch->document().wasRestored());
    EXPECT_EQ (store().getControlOfSlot (105, 0)[Tags::name].toString(), "Halt here");

    // A blank function takes a name too.
    openEditor();
    give (106, { "null", "nil", 0, 0 });
    select (106);
    typeName ("Label");
    expectNode (106, { "hui", "nil", 0, 0, -1, -1, 0, "Label" });
}

TEST_F (MidiPageTest, NameEditorTakesSixteenPrintableCharacters)
{
    setMode (bitwig);
    give (101, { "midi", "note", 1, 60 });
    select (101);
    typeName ("ABCDEFGHIJKLMNOPQ");
    // Seventeen letters are cut to the first sixteen.
    EXPECT_EQ (node (101)[Tags::name].toString(), "ABCDEFGHIJKLMNOP");
    typeName (juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x82\xac"));
    // The non-ASCII characters are dropped and the space stays: "Café €" becomes "Caf ". The
    // button shows the same text.
    EXPECT_EQ (node (101)[Tags::name].toString(), "Caf ");
    EXPECT_EQ (buttonFor (101)->getButtonText(), "Caf ");

    // A name is refused while the message is not whole: the editor is off, and a commit stores nothing.
    give (102, { "func", "note", 0, 94, -1, -1, 0, "Play" });
    select (102);
    EXPECT_FALSE (page().nameEditor.isEnabled());
    // setText with a synchronous notification commits the text even though the editor is off.
    page().nameEditor.setText ("Other", juce::sendNotificationSync);
    settle();
    EXPECT_EQ (node (102)[Tags::name].toString(), "Play");
    EXPECT_EQ (node (102)[Tags::valueType].toString(), "func");
    // The editor shows the stored name again, not the refused one.
    EXPECT_EQ (page().nameEditor.getText(), "Play");
}

TEST_F (MidiPageTest, EditsOfALockedButtonGoToItsOwner)
{
    setMode (bitwig);
    give (101, { "midi", "note", 1, 60 });
    give (133, { "hotkey", "nil", 0, 0 });
    // Controls 101, 117, 133, 149 and 165 are locked to 101, the first of them.
    for (int c = 101; c <= 180; c += 16)
        node (c).setProperty (Tags::lockBy, 101, nullptr);
    main->stabilizeControls();
    select (133);
    // A locked button shows its owner's mapping, not its own hotkey.
    EXPECT_EQ (page().typeBox.getText(), "Note"); // the owner's message

    chooseText (page().typeBox, "CC");
    chooseText (page().chanBox, "9");
    typeName ("Group");
    // Every edit made while 133 was selected went to the owner, 101; 133 keeps its own mapping and
    // its lock.
    expectNode (101, { "midi", "cc", 9, 60, -1, -1, 0, "Group" });
    EXPECT_EQ (node (133)[Tags::valueType].toString(), "hotkey");
    EXPECT_EQ ((int) node (133)[Tags::lockBy], 101);
    for (int c = 101; c <= 180; c += 16)
        EXPECT_EQ (buttonFor (c)->getButtonText(), "Group") << c;
}

TEST_F (MidiPageTest, FixedHuiButtonsTakeNoEdit)
{
    setMode (proTools);
    // A deep copy of the node, so the forced edits below can be compared against it.
    const auto before = node (111).createCopy();
    select (111);
    EXPECT_FALSE (page().nameEditor.isEnabled());
    EXPECT_FALSE (page().typeBox.isEnabled());
    // Even when forced.
    choose (page().typeBox, 2);
    choose (page().chanBox, 3);
    page().nameEditor.setText ("Mine", juce::sendNotificationSync);
    settle();
    EXPECT_TRUE (node (111).isEquivalentTo (before));
    // The name editor shows the button's fixed name, not the forced one.
    EXPECT_EQ (page().nameEditor.getText(), "Insert*");

    // In a Mackie mode the same button is free.
    setMode (bitwig);
    select (111);
    EXPECT_TRUE (page().typeBox.isEnabled());
}

TEST_F (MidiPageTest, NothingIsWrittenWithoutASelectionOrAMode)
{
    // A copy of the whole state: no node may change while no control is selected or no mode is
    // set.
    const auto before = store().getState().createCopy();
    // Before any click no control is selected, so the type box is off.
    EXPECT_FALSE (page().typeBox.isEnabled());
    choose (page().typeBox, 1);
    choose (page().chanBox, 0);
    EXPECT_TRUE (store().getState().isEquivalentTo (before));

    // A slot without a mode: its lookups fall back to mode 1, which must stay as it is.
    select (1);
    choose (page().typeBox, 1);
    // The fallback to mode 1 is for lookups only: a choice writes nothing, and the type box stays
    // off.
    EXPECT_TRUE (store().getState().isEquivalentTo (before));
    EXPECT_FALSE (page().typeBox.isEnabled());
}

TEST_F (MidiPageTest, OneChoiceIsOneUndoableStep)
{
    setMode (bitwig);
    // Given outside the undo history, so the only undoable step is the page's own.
    give (6, { "null", "nil", 0, 0 });
    const auto before = node (6).createCopy();
    select (6);
    chooseText (page().typeBox, "CC");
    ASSERT_EQ (node (6)[Tags::valueType].toString(), "midi");
    // One choice on the page is one step, named "Set MIDI Message".
    EXPECT_EQ (scratch->document().getUndoManager().getUndoDescription(), "Set MIDI Message");
    scratch->document().getUndoManager().undo();
    // A single undo restores the whole node as it was before the choice.
    EXPECT_TRUE (node (6).isEquivalentTo (before));
}
