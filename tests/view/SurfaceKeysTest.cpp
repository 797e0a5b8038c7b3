// The editor without the mouse: arrows across the surface and the LCD layers, Tab's order, Return's
// page, and every key of the commands in the shortcuts panel, the tooltips and the context menu alike.
#include "MidiPageFixture.h"

#include "editor/KeyText.h"

using namespace korvel;

namespace
{
// The mode passed to setMode by the tests whose expected ids, pages or names depend on the
// controls laid out in that mode.
constexpr int bitwig = 1;
using juce::KeyPress;

// Gives each test short access to the session, a snapshot of the selection, and press(), which
// sends one key straight to the surface key handler.
class SurfaceKeysTest : public test::MidiPageFixture
{
protected:
    EditorSession& session() { return main->getSession(); }
    // Copies the selection into a vector so that EXPECT_EQ checks both order and contents; the
    // shift test relies on the order 3, 2, 1.
    std::vector<int> selection() { return { session().selection().begin(), session().selection().end() }; }

    // A key as the page's key listener gets it when the page or a control has the focus.
    void press (int code, bool shift = false)
    {
        // The key carries no text character, and its only modifier is Shift when asked for.
        const KeyPress key (code, shift ? juce::ModifierKeys::shiftModifier : 0, 0);
        // Passing main as the origin bypasses keyboard focus. The handler must claim every plain
        // or shifted arrow, even one that moves nothing, such as right from 8.
        EXPECT_TRUE (main->getSurfaceKeys().keyPressed (key, main.get())) << keyText (key);
        // Lets asynchronous updates finish before the caller reads the selection or the status
        // text.
        settle();
    }
};

// One case: select from, press key, expect exactly to. When to equals from, the key is claimed but
// the selection stays put.
struct Move
{
    int from;
    int key;
    int to;
};

// Ids of the controls shown on outer tab 0.
const Move surfaceMoves[] = {
    { 3, KeyPress::rightKey, 4 },   // knob 3 -> knob 4
    { 3, KeyPress::leftKey, 2 },
    { 8, KeyPress::rightKey, 8 },   // the row ends: no wrap
    { 1, KeyPress::leftKey, 1 },
    { 1, KeyPress::upKey, 1 },      // nothing above the knobs
    { 3, KeyPress::downKey, 12 },   // knob 3 -> MON 3
    { 12, KeyPress::upKey, 3 },
    { 12, KeyPress::rightKey, 13 },
    { 10, KeyPress::downKey, 19 },  // MON 1 -> the fader
    { 19, KeyPress::upKey, 10 },
    { 19, KeyPress::downKey, 28 },  // the fader -> its key
    { 19, KeyPress::rightKey, 19 }, // nothing beside the fader at its height
    { 28, KeyPress::rightKey, 207 },// the fader key -> the side button in its row
    { 207, KeyPress::leftKey, 28 },
    { 207, KeyPress::rightKey, 208 },
    { 207, KeyPress::upKey, 13 },   // the nearest MON button above (MON 4 lies closer than MON 3)
    { 208, KeyPress::upKey, 13 },
    { 210, KeyPress::upKey, 208 },
    { 207, KeyPress::downKey, 209 },
    { 211, KeyPress::downKey, 213 },// the side buttons -> pedal A
    { 213, KeyPress::rightKey, 214 },
    { 213, KeyPress::upKey, 211 },
    { 214, KeyPress::downKey, 214 },
};

// Ids of the LCD buttons shown on outer tab 1. Passing the end of a screen row continues into the
// next layer in that row, as 104 to 117 shows.
const Move lcdMoves[] = {
    { 101, KeyPress::rightKey, 102 },
    { 104, KeyPress::rightKey, 117 }, // the next layer in the same screen row
    { 117, KeyPress::leftKey, 104 },
    { 101, KeyPress::downKey, 105 },
    { 113, KeyPress::downKey, 133 },  // the layer below
    { 133, KeyPress::upKey, 113 },
    { 101, KeyPress::upKey, 101 },
    { 164, KeyPress::rightKey, 164 }, // the right edge of the last row
};
} // namespace

TEST_F (SurfaceKeysTest, ArrowsMoveTheSelectionAsTheControlsLieOnScreen)
{
    setMode (bitwig);
    // Both arrays are copied into vectors so that one structured-binding loop can pair each list
    // with its tab index.
    for (const auto& [tab, moves] : { std::pair (0, std::vector<Move> (std::begin (surfaceMoves), std::end (surfaceMoves))),
                                      std::pair (1, std::vector<Move> (std::begin (lcdMoves), std::end (lcdMoves))) })
    {
        // The tab is switched and settled first, because the ids and neighbours that the handler
        // uses depend on which layout is shown.
        main->getOuterTabs().setCurrentTabIndex (tab);
        settle();
        for (const auto& m : moves)
        {
            // select replaces the whole selection, so each case starts from one control, whatever
            // the previous case left.
            session().select (m.from);
            settle();
            press (m.key);
            EXPECT_EQ (selection(), std::vector<int> { m.to }) << "from " << m.from << ", " << keyText (KeyPress (m.key));
        }
    }
}

TEST_F (SurfaceKeysTest, ArrowsWithoutASelectionStartAtTheFirstControlShown)
{
    setMode (bitwig);
    // With nothing selected, Down lands on the first control shown: 1 on the surface tab, 101 on
    // the LCD tab.
    for (const auto& [tab, first] : { std::pair (0, 1), std::pair (1, 101) })
    {
        main->getOuterTabs().setCurrentTabIndex (tab);
        session().clearSelection();
        settle();
        press (KeyPress::downKey);
        EXPECT_EQ (selection(), std::vector<int> { first });
    }
}

TEST_F (SurfaceKeysTest, ShiftArrowsExtendARunWithinTheRowAsShiftClicksDo)
{
    setMode (bitwig);
    // The run is anchored at 3 and grows or shrinks at its moving end. Shift+Left from 3 alone
    // extends the run to 3, 2 rather than moving the anchor. Shift+Down from the end at 1 leaves
    // the row and leaves only 10 selected, the control that a plain Down from 1 reaches.
    const struct
    {
        int key;
        std::vector<int> selected;
        const char* said; // in the status line, when a run cannot be made
    } steps[] = {
        { KeyPress::rightKey, { 3, 4 }, "" },
        { KeyPress::rightKey, { 3, 4, 5 }, "" },
        { KeyPress::leftKey, { 3, 4 }, "" },
        { KeyPress::leftKey, { 3 }, "" },
        { KeyPress::leftKey, { 3, 2 }, "" },
        { KeyPress::leftKey, { 3, 2, 1 }, "" },
        { KeyPress::leftKey, { 3, 2, 1 }, "" }, // the row's end
        { KeyPress::downKey, { 10 }, "is not in the row of" },
    };
    session().select (3);
    settle();
    for (const auto& s : steps)
    {
        press (s.key, true);
        EXPECT_EQ (selection(), s.selected) << "shift + " << keyText (KeyPress (s.key));
        // Steps whose said text is empty skip the status check.
        if (*s.said != 0)
            EXPECT_TRUE (main->getStatusText().contains (s.said)) << main->getStatusText();
    }
}

TEST_F (SurfaceKeysTest, KeysOtherThanPlainOrShiftedArrowsAreLeftToOthers)
{
    // No setMode here: these keys must be refused whatever controls are laid out.
    session().select (3);
    settle();
    for (const auto& key : { KeyPress (KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0),
                             KeyPress (KeyPress::leftKey, juce::ModifierKeys::altModifier, 0), KeyPress ('a') })
    {
        // Calls keyPressed directly instead of press(), because press() expects the key to be
        // claimed.
        EXPECT_FALSE (main->getSurfaceKeys().keyPressed (key, main.get())) << keyText (key);
        EXPECT_EQ (selection(), std::vector<int> { 3 });
    }
}

TEST_F (SurfaceKeysTest, TabGoesFromTheSelectedControlThroughThePageToTheBar)
{
    setMode (bitwig);
    session().select (5);
    settle();
    // The traverser is asked from main, so the walk covers the surface, the page and the bar.
    auto order = main->createKeyboardFocusTraverser();
    std::vector<juce::Component*> walked;
    // The cap of 100 ends the loop if the traverser were to cycle.
    for (auto* c = order->getNextComponent (main.get()); c != nullptr && walked.size() < 100; c = order->getNextComponent (c))
        walked.push_back (c);

    ASSERT_GE (walked.size(), 3u);
    // The whole surface is a single stop, and that stop is the selected control's button.
    EXPECT_EQ (walked.front(), main->buttonFor (5)) << "the surface is one stop, the selected control";
    size_t i = 1;
    // Skips past the run of stops that belong to the page tabs; i ends at the first stop outside
    // them.
    while (i < walked.size() && main->getPageTabs().isParentOf (walked[i]))
        ++i;
    EXPECT_GT (i, 1u) << "the page's fields come next";
    // Everything after the page's fields must equal the bar's buttons exactly, in this order.
    const std::vector<juce::Component*> bar (walked.begin() + (long) i, walked.end());
    std::vector<juce::Component*> expected { &main->getFirmwareButton(), &main->getSaveButton(), &main->getLoadButton() };
    // The help link is a stop only when it is visible, so the expected list follows its
    // visibility.
    if (main->getHelpLink().isVisible())
        expected.push_back (&main->getHelpLink());
    EXPECT_EQ (bar, expected) << "then the bar's buttons, and nothing else";

    // Backwards from the first field of the page: the surface; another control of it stands for it.
    EXPECT_EQ (order->getPreviousComponent (walked[1]), main->buttonFor (5));
    // From an unselected surface control (7), the next stop is the same first page field as from
    // the selected one.
    EXPECT_EQ (order->getNextComponent (main->buttonFor (7)), walked[1]);
    EXPECT_EQ (order->getNextComponent (walked.back()), nullptr) << "JUCE goes round from the last";
}

TEST_F (SurfaceKeysTest, ReturnOpensThePageOfWhatTheControlDoes)
{
    setMode (bitwig);
    // Gives the string form of a value type, as it is stored in a control's valueType property.
    const auto slug = [] (CtlValueType::ID type) { return CtlValueType (type).getSlug(); };
    const struct
    {
        int cid;
        juce::String valueType; // empty: as the factory mapped it
        const char* page;
    } cases[] = {
        { 3, {}, "MIDI" },
        { 19, {}, "MIDI" },
        { 101, slug (CtlValueType::func), "FUNCTION" },
        { 102, slug (CtlValueType::hotkey), "HOTKEY" },
        { 103, slug (CtlValueType::midi), "MIDI" },
    };
    for (const auto& c : cases)
    {
        // Only the LCD cases override the type. Cases 3 and 19 keep the factory mapping and must
        // open the MIDI page.
        if (c.valueType.isNotEmpty())
            node (c.cid).setProperty (Tags::valueType, c.valueType, nullptr);
        // Resetting to the first page before each case keeps a case from passing on a page left
        // open by the one before. After 101 opens FUNCTION, 102 must move it to HOTKEY.
        main->getPageTabs().setCurrentTabIndex (0);
        session().select (c.cid);
        settle();
        EXPECT_TRUE (main->invoke (EditorCommands::openPage)) << c.cid;
        EXPECT_EQ (main->getPageTabs().getCurrentTabName(), c.page) << c.cid;
    }
    // With no selection, openPage reports that it did nothing by returning false.
    session().clearSelection();
    settle();
    EXPECT_FALSE (main->invoke (EditorCommands::openPage)) << "nothing selected, nothing to open";
}

TEST_F (SurfaceKeysTest, TheShortcutsPanelListsEveryKeyOfEveryCommand)
{
    auto& commands = main->getCommandManager();
    // The static text is split once; every command with a key must have a line in it.
    const auto lines = juce::StringArray::fromLines (ShortcutsPanel::shortcutsText (commands));
    ShortcutsPanel panel (commands);
    // The panel shows exactly the text that the static function builds from the same command
    // manager.
    EXPECT_EQ (panel.getText(), ShortcutsPanel::shortcutsText (commands));

    int keys = 0;
    for (int i = 0; i < commands.getNumCommands(); ++i)
    {
        const auto* info = commands.getCommandForIndex (i);
        const auto pressed = commands.getKeyMappings()->getKeyPressesAssignedToCommand (info->commandID);
        if (pressed.isEmpty())
            continue;
        // A command's line is the one containing its short name, a colon and its description.
        const auto line = std::find_if (lines.begin(), lines.end(), [&] (const juce::String& l) {
            return l.contains (info->shortName + ": " + info->description);
        });
        ASSERT_NE (line, lines.end()) << "no line for " << info->shortName;
        for (const auto& key : pressed)
        {
            // A key must start the line or follow a comma, so the keys form a comma-separated list
            // at the front. The redo keys, written as Ctrl+Shift+Z, Ctrl+Y in the menu test, match
            // Ctrl+Y through the second branch.
            EXPECT_TRUE (line->startsWith (keyText (key)) || line->contains (", " + keyText (key))) << *line << " lacks " << keyText (key);
            ++keys;
        }
    }
    // The keys the musicians could not find before.
    for (const auto& key : { KeyPress ('1', juce::ModifierKeys::ctrlModifier, 0), KeyPress ('3', juce::ModifierKeys::altModifier, 0),
                             KeyPress ('m'), KeyPress ('i'), KeyPress (KeyPress::escapeKey), KeyPress ('q', juce::ModifierKeys::ctrlModifier, 0),
                             KeyPress (KeyPress::F1Key) })
        EXPECT_NE (commands.getKeyMappings()->findCommandForKeyPress (key), 0) << keyText (key);
    // Counts keys over every command, so a command with two keys adds 2.
    EXPECT_GE (keys, 20);
    EXPECT_TRUE (lines.contains ("Mouse and arrows"));
}

// One style throughout: modifiers in the order Ctrl, Shift, Alt, letters in upper case, and named
// keys as words. A plus sign stays literal, as in Ctrl++.
TEST (KeyText, EveryKeyIsWrittenInOneStyle)
{
    using juce::KeyPress;
    // Plain ints so that they can be combined with | in the table and wrapped in ModifierKeys when
    // each key is built.
    const int ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier, alt = juce::ModifierKeys::altModifier;
    const struct
    {
        int code, mods;
        const char* text;
    } cases[] = {
        { 'z', ctrl, "Ctrl+Z" },         { 'z', ctrl | shift, "Ctrl+Shift+Z" }, { 'n', 0, "N" },
        { KeyPress::F1Key, 0, "F1" },     { KeyPress::escapeKey, 0, "Escape" },  { KeyPress::leftKey, 0, "Left" },
        { KeyPress::downKey, shift, "Shift+Down" }, { '3', alt, "Alt+3" },     { '=', ctrl, "Ctrl+=" },
        { '+', ctrl, "Ctrl++" },          { '-', ctrl, "Ctrl+-" },               { KeyPress::spaceKey, 0, "Space" },
        { KeyPress::returnKey, 0, "Return" }, { KeyPress::tabKey, shift, "Shift+Tab" }, { '1', ctrl, "Ctrl+1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (keyText (KeyPress (c.code, juce::ModifierKeys (c.mods), 0)), juce::String (c.text)) << c.text;
}

TEST_F (SurfaceKeysTest, TooltipsAndTheContextMenuWriteTheKeysAlike)
{
    auto& commands = main->getCommandManager();
    std::map<int, juce::String> menuKeys;
    auto menu = main->buildMenu();
    // Passing true makes the iterator descend into submenus, so items nested anywhere are recorded
    // by their ids.
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        menuKeys[items.getItem().itemID] = items.getItem().shortcutKeyDescription;
    // The menu's keys are the command manager's, in the one style.
    EXPECT_EQ (menuKeys[EditorCommands::undo], "Ctrl+Z");
    // A command with two keys lists them in one string, joined by a comma and a space.
    EXPECT_EQ (menuKeys[EditorCommands::redo], "Ctrl+Shift+Z, Ctrl+Y");
    EXPECT_EQ (menuKeys[EditorCommands::midiMonitor], "N");
    // Ties the menu's text to commandKeys, the same helper that the tooltip check below uses.
    EXPECT_EQ (menuKeys[EditorCommands::midiMonitor], commandKeys (commands, EditorCommands::midiMonitor));

    const std::pair<juce::Button*, juce::CommandID> bar[] = {
        { &main->getFirmwareButton(), EditorCommands::firmwareUpgrade },
        { &main->getSaveButton(), EditorCommands::saveFile },
        { &main->getLoadButton(), EditorCommands::loadFile },
    };
    for (auto [button, command] : bar)
    {
        const auto keys = commandKeys (commands, command);
        // Each bar command must have a key; without one, the tooltip check would look for an empty
        // pair of brackets.
        ASSERT_TRUE (keys.isNotEmpty());
        EXPECT_TRUE (button->getTooltip().endsWith ("(" + keys + ")")) << button->getTooltip().toStdString();
    }
}
