/*
 * Tests the hotkey page of MainComp: recording key combinations, naming, locked followers, HUI
 * fixed buttons and undo steps. SetUp makes a ScratchCore and sets slot 0 to mode 2 before
 * MainComp is built, so the editor starts in that mode. select clicks an LCD button and waits
 * until the session has it. confirm builds the KeyCapture that the capture window's OK would hand
 * over and passes it to keysEntered, and typeName sets the name editor's text. Each helper ends in
 * settle, so whatever the change posted is handled before a test checks the tree, the page's
 * labels or the slot's phase.
 */
#include "editor/MainComp.h"
#include "editor/pages/KeyEntryWindow.h"
#include "model/DisplayTexts.h"
#include "support/EditorSettle.h"
#include "support/TestCore.h"

#include <gtest/gtest.h>

#include <set>

using namespace korvel;
using Phase = DeviceLink::SlotPhase;

namespace
{
// Named modifier sets for press(); combine them with the operator below.
const juce::ModifierKeys none, ctrl (juce::ModifierKeys::ctrlModifier), shift (juce::ModifierKeys::shiftModifier),
    alt (juce::ModifierKeys::altModifier);
// Merges the flags of both sets; for example ctrl | shift gives the CTRL+SHIFT+PAGEUP case.
juce::ModifierKeys operator| (juce::ModifierKeys a, juce::ModifierKeys b) { return a.withFlags (b.getRawFlags()); }

// A key press as JUCE on Linux hands it over: the key code is the character typed.
juce::KeyPress press (int keyCode, juce::ModifierKeys mods = {}) { return juce::KeyPress (keyCode, mods, 0); }

// The fields stored for one combination; keyName is what the tree should hold as the name.
struct Combo
{
    int ctrl, shift, alt, key;
    const char* keyName;
};
// All zeros and an empty name: what each unused combination of a recording holds.
constexpr Combo noCombo { 0, 0, 0, 0, "" };

// Tags::hotkey(i) gives the property names of combination i; keyName is left null because
// expectCombo reads the name from the tree itself.
Combo storedCombo (const juce::ValueTree& t, int i)
{
    const auto& k = Tags::hotkey (i);
    return { (int) t.getProperty (k.ctrl), (int) t.getProperty (k.shift), (int) t.getProperty (k.alt), (int) t.getProperty (k.key), nullptr };
}

// Also requires cmd to be 0 for every combination; messages number the combinations from 1.
void expectCombo (const juce::ValueTree& t, int i, const Combo& want, const char* what)
{
    const auto got = storedCombo (t, i);
    const auto& k = Tags::hotkey (i);
    EXPECT_EQ (got.ctrl, want.ctrl) << what << " combination " << i + 1;
    EXPECT_EQ (got.shift, want.shift) << what << " combination " << i + 1;
    EXPECT_EQ (got.alt, want.alt) << what << " combination " << i + 1;
    EXPECT_EQ ((int) t.getProperty (k.cmd), 0) << what << " combination " << i + 1;
    EXPECT_EQ (got.key, want.key) << what << " combination " << i + 1;
    EXPECT_EQ (t.getProperty (k.keyName).toString(), juce::String (want.keyName)) << what << " combination " << i + 1;
}

class HotkeyPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core = std::make_unique<test::ScratchCore>();
        // Runs while main is still null, so settle only pumps the posted messages.
        setMode (2);
        main = std::make_unique<MainComp> (core->document(), core->link(), 2054);
        main->setSize (850, 720);
    }

    void TearDown() override
    {
        // main is reset before core, because it was built on core's document and link.
        main.reset();
        core.reset();
    }

    void setMode (int mode)
    {
        core->store().getSlot (0).setProperty (Tags::current, mode, nullptr);
        settle();
    }

    // What the last change posted has been handled, and the editor (once made) has followed it.
    void settle()
    {
        // main is null only while SetUp runs.
        if (main != nullptr)
            test::settle (*main);
        else
            EXPECT_TRUE (test::pumpPosted());
    }

    MappableButton& lcd (int cid) { return *main->buttonFor (cid); }
    juce::ValueTree node (int cid) { return core->store().getControl (cid); }
    HotkeyPage& page() { return main->getHotkeyPage(); }
    DeviceLink& link() { return core->link(); }

    void select (int cid)
    {
        auto& b = lcd (cid);
        // The click may act through posted messages, so the test waits for the session's selection
        // before settling.
        b.triggerClick();
        ASSERT_TRUE (test::pumpUntil ([&] { return main->getSession().selectedControl() == cid; }));
        settle();
    }

    // What "OK" in the capture window hands over, then what the page does with it.
    void confirm (std::vector<juce::KeyPress> keys)
    {
        KeyCapture s;
        // No keys gives a null value type, which is OK without a key: nothing is stored, but the
        // slot is marked to go out again.
        s.lastValueType = keys.empty() ? CtlValueType::null : CtlValueType::hotkey;
        // A capture holds at most three presses; any beyond the third are dropped.
        for (size_t i = 0; i < keys.size() && i < 3; ++i)
            s.lastKeys[i] = keys[i];
        // 1 is OK; the cancel test below passes 0.
        page().keysEntered (1, s);
        settle();
    }

    void typeName (const juce::String& name)
    {
        // Sends the change at once, so the page's handler stores the name before settle.
        page().nameEditor.setText (name, juce::sendNotificationSync);
        settle();
    }

    std::unique_ptr<test::ScratchCore> core;
    std::unique_ptr<MainComp> main;
};
} // namespace

TEST_F (HotkeyPageTest, RecordingStoresTheCombinationsAsTheDeviceTakesThem)
{
    const struct
    {
        const char* what;
        std::vector<juce::KeyPress> keys;
        std::array<Combo, 3> stored;
        const char* keysShown;
        const char* nameShown;
    } cases[] = {
        { "one combination", { press ('a', ctrl) }, { { { 1, 0, 0, 4, "A" }, noCombo, noCombo } }, "CTRL+A\n\n", "Ctrl A" },
        { "three in a row",
          { press ('a'), press ('B', shift), press (juce::KeyPress::F1Key) },
          { { { 0, 0, 0, 4, "A" }, { 0, 1, 0, 5, "B" }, { 0, 0, 0, 58, "F1" } } },
          "A\nSHIFT+B\nF1",
          "A sB F" },
        { "two modifiers on a named key", { press (juce::KeyPress::pageUpKey, ctrl | shift) },
          { { { 1, 1, 0, 75, "PageUp" }, noCombo, noCombo } }, "CTRL+SHIFT+PAGEUP\n\n", "Ctl+Sft  PageUp" },
        { "a shifted digit", { press ('!', shift) }, { { { 0, 1, 0, 30, "1" }, noCombo, noCombo } }, "SHIFT+1\n\n", "Shift 1" },
        { "return", { press (juce::KeyPress::returnKey, alt) }, { { { 0, 0, 1, 40, "Enter" }, noCombo, noCombo } }, "ALT+RETURN\n\n", "Alt    Enter" },
        { "the keypad's minus", { press (0xad) }, { { { 0, 0, 0, 86, "Num-" }, noCombo, noCombo } }, "NUMPAD-\n\n", "Num-" },
        { "the spacebar", { press (' ') }, { { { 0, 0, 0, 44, "Spacebar" }, noCombo, noCombo } }, "SPACEBAR\n\n", "Spacebar" },
    };

    // All cases record onto LCD 120, each over the one before.
    select (120);
    for (const auto& c : cases)
    {
        // Key codes follow the page's own table: for example, 'a' stores 4 and F1 stores 58; a
        // shifted '!' stores key 30 with shift set.
        confirm (c.keys);
        const auto t = node (120);
        EXPECT_EQ (t.getProperty (Tags::valueType).toString(), "hotkey") << c.what;
        for (int i = 0; i < 3; ++i)
            expectCombo (t, i, c.stored[(size_t) i], c.what);
        // A recording stores no name; the text shown is made from the keys.
        EXPECT_EQ (t.getProperty (Tags::name).toString(), "") << c.what;
        // The label has one line per combination, with empty lines for unused ones, as in
        // CTRL+A\n\n.
        EXPECT_EQ (page().currKeyLabel.getText(), c.keysShown) << c.what;
        EXPECT_EQ (page().nameEditor.getText(), c.nameShown) << c.what;
        EXPECT_EQ (lcd (120).getButtonText(), c.nameShown) << c.what;

        // Selecting the button again shows the same.
        select (121);
        // Selecting another button and coming back must rebuild the same texts from the tree.
        select (120);
        EXPECT_EQ (page().currKeyLabel.getText(), c.keysShown) << c.what;
        EXPECT_EQ (page().nameEditor.getText(), c.nameShown) << c.what;
    }
}

TEST_F (HotkeyPageTest, AKeyTheDornaHasNotIsRefusedAndTheMappingStays)
{
    select (120);
    confirm ({ press ('a', ctrl) });
    const auto before = node (120).createCopy();
    // Clears the changed flag, so an idle phase afterwards proves the refused capture sent
    // nothing.
    link().clearChanged (0);

    for (const auto& bad : { press (0xe9), press (juce::KeyPress::playKey), press ('!') })
    {
        // A valid first key does not save the capture: one unknown key refuses the whole
        // recording.
        confirm ({ press ('b'), bad });
        EXPECT_TRUE (node (120).isEquivalentTo (before)) << bad.getTextDescription();
        for (int i = 0; i < 3; ++i)
            EXPECT_GE ((int) node (120).getProperty (Tags::hotkey (i).key), 0);
        EXPECT_TRUE (page().currKeyLabel.getText().contains ("is not a key the Dorna can send")) << bad.getTextDescription();
        EXPECT_EQ (link().getSlotState (0).phase, Phase::idle);
    }
}

TEST_F (HotkeyPageTest, CancelAndAnEmptyCaptureStoreNothing)
{
    select (120);
    confirm ({ press ('a', ctrl) });
    const auto before = node (120).createCopy();

    // Cancel: nothing at all.
    link().clearChanged (0);
    // 0 is cancel: even a captured key changes nothing and nothing is sent.
    page().keysEntered (0, { CtlValueType::hotkey, { press ('z'), {}, {} } });
    EXPECT_TRUE (node (120).isEquivalentTo (before));
    EXPECT_EQ (link().getSlotState (0).phase, Phase::idle);

    // "OK" without a key: the mapping stays, the slot goes out again.
    confirm ({});
    EXPECT_TRUE (node (120).isEquivalentTo (before));
    // An OK with no key leaves the node as it was but marks the slot changed.
    EXPECT_EQ (link().getSlotState (0).phase, Phase::changed);
    EXPECT_EQ (page().currKeyLabel.getText(), "CTRL+A\n\n");
}

TEST_F (HotkeyPageTest, ARecordedHotkeyReplacesAFunctionAndFreesIt)
{
    select (101);
    auto& funcButton = main->getFuncPage().getLayer().getFuncButton (4);
    ASSERT_TRUE (funcButton.isVisible());
    const auto function = funcButton.getButtonText();
    funcButton.triggerClick();
    ASSERT_TRUE (test::pumpUntil ([&] { return node (101).getProperty (Tags::valueType).toString() == "func"; }));
    settle();
    // As the grid shows a function in use elsewhere.
    funcButton.setEnabled (false);

    confirm ({ press (juce::KeyPress::F5Key, shift) });
    EXPECT_EQ (node (101).getProperty (Tags::valueType).toString(), "hotkey");
    // F5 is stored as key 62, with shift set.
    EXPECT_EQ ((int) node (101).getProperty (Tags::key), 62);
    EXPECT_TRUE (funcButton.isEnabled()) << function;
    EXPECT_EQ (lcd (101).getButtonText(), "Shift F5");
}

TEST_F (HotkeyPageTest, TheNameStandsUntilItIsEmptied)
{
    select (130);
    // The control starts without its own name, so the key text is shown.
    node (130).setProperty (Tags::usesOwnName, 0, nullptr);

    // Without a typed name the hotkey's text stands in and nothing is stored as name.
    confirm ({ press ('a', ctrl) });
    EXPECT_EQ (node (130).getProperty (Tags::name).toString(), "");
    EXPECT_EQ (page().nameEditor.getText(), "Ctrl A");

    // Names keep at most 16 characters; text with characters beyond ASCII or with control
    // characters is not stored and leaves the previous name, as both the editor and the tree show.
    const struct
    {
        const char* typed;
        const char* stored;
        int diy;
        const char* shown;
    } steps[] = {
        { "My Key", "My Key", 1, "My Key" },
        { "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP", 1, "ABCDEFGHIJKLMNOP" },
        { "Caf\xc3\xa9", "ABCDEFGHIJKLMNOP", 1, "ABCDEFGHIJKLMNOP" }, // beyond ASCII: not stored
        { "Tab\there", "ABCDEFGHIJKLMNOP", 1, "ABCDEFGHIJKLMNOP" },   // control characters neither
        { "Hello World", "Hello World", 1, "Hello World" },
    };
    for (const auto& s : steps)
    {
        typeName (juce::CharPointer_UTF8 (s.typed));
        EXPECT_EQ (node (130).getProperty (Tags::name).toString(), s.stored) << s.typed;
        EXPECT_EQ ((int) node (130).getProperty (Tags::usesOwnName), s.diy) << s.typed;
        EXPECT_EQ (page().nameEditor.getText(), s.shown) << s.typed;
    }
    // The button's text differs from the stored name.
    EXPECT_EQ (lcd (130).getButtonText(), "Hello   World");

    // A typed name outlives later recordings.
    confirm ({ press (juce::KeyPress::F2Key, shift) });
    // A typed name is kept when the keys change, while the key itself is replaced.
    EXPECT_EQ (node (130).getProperty (Tags::name).toString(), "Hello World");
    EXPECT_EQ ((int) node (130).getProperty (Tags::key), 59);

    // Emptied, the hotkey's text stands in again.
    typeName ({});
    // An empty name clears usesOwnName and the name, so the key text is shown again.
    EXPECT_EQ ((int) node (130).getProperty (Tags::usesOwnName), 0);
    EXPECT_EQ (node (130).getProperty (Tags::name).toString(), "");
    EXPECT_EQ (page().nameEditor.getText(), "Shift F2");
    EXPECT_EQ (lcd (130).getButtonText(), "Shift F2");
}

// A mouse control whose key name is a wheel direction, in any letter case, keeps its type when
// named; null and midi types become hotkey.
TEST_F (HotkeyPageTest, NamingSetsTheHotkeyTypeExceptOnAWheel)
{
    const struct
    {
        const char* valueType;
        const char* keyName;
        const char* after;
    } cases[] = {
        { "mouse", "Wheel Up", "mouse" },
        { "mouse", "wheel down", "mouse" },
        { "null", "", "hotkey" },
        { "midi", "", "hotkey" },
    };
    for (const auto& c : cases)
    {
        select (140);
        node (140).setProperty (Tags::valueType, c.valueType, nullptr);
        node (140).setProperty (Tags::keyName, c.keyName, nullptr);
        typeName ("Scroll");
        EXPECT_EQ (node (140).getProperty (Tags::valueType).toString(), c.after) << c.valueType << " " << c.keyName;
        EXPECT_EQ (node (140).getProperty (Tags::name).toString(), "Scroll");
        // Clears the name so each case starts unnamed.
        typeName ({});
    }
}

TEST_F (HotkeyPageTest, ALockedButtonShowsAndEditsItsOwner)
{
    // The column of 101 follows 101.
    for (int k = 0; k < 5; ++k)
        node (101 + 16 * k).setProperty (Tags::lockBy, 101, nullptr);
    const auto ownNodeBefore = node (133).createCopy();

    select (133);
    // Selecting follower 133 edits owner 101: 'c' is stored as key 6 and PageUp as key2 75, and
    // 133 stays unchanged.
    confirm ({ press ('c', ctrl), press (juce::KeyPress::pageUpKey, alt) });
    EXPECT_TRUE (node (133).isEquivalentTo (ownNodeBefore));
    EXPECT_EQ ((int) node (101).getProperty (Tags::key), 6);
    EXPECT_EQ ((int) node (101).getProperty (Tags::key2), 75);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (lcd (101 + 16 * k).getButtonText(), "cC aP") << "layer " << k + 1;

    typeName ("Owner");
    EXPECT_EQ (node (101).getProperty (Tags::name).toString(), "Owner");
    EXPECT_TRUE (node (133).isEquivalentTo (ownNodeBefore));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (lcd (101 + 16 * k).getButtonText(), "Owner") << "layer " << k + 1;

    // Any follower shows the owner's hotkey.
    select (165);
    // A follower shows the owner's two combinations and an empty third line.
    EXPECT_EQ (page().currKeyLabel.getText(), "CTRL+C\nALT+PAGEUP\n");
    EXPECT_EQ (page().nameEditor.getText(), "Owner");
}

TEST_F (HotkeyPageTest, TheButtonsHuiKeepsFixedCannotBeChanged)
{
    setMode (3);
    // In mode 3, controls 102, 111 and 112 are fixed: the page disables editing, and even direct
    // calls to keysEntered and the name editor change nothing.
    for (int cid : { 102, 111, 112 })
    {
        select (cid);
        EXPECT_FALSE (page().changeBtn.isEnabled()) << cid;
        EXPECT_FALSE (page().nameEditor.isEnabled()) << cid;
        const auto before = node (cid).createCopy();
        confirm ({ press ('a') });
        typeName ("Mine");
        EXPECT_TRUE (node (cid).isEquivalentTo (before)) << cid;
    }
    select (103);
    // 103 is not fixed in mode 3.
    EXPECT_TRUE (page().changeBtn.isEnabled());

    // The same buttons are free in a Mackie mode.
    setMode (2);
    select (111);
    EXPECT_TRUE (page().changeBtn.isEnabled());
}

TEST_F (HotkeyPageTest, ARecordingAndARenameAreOneUndoStepEach)
{
    select (150);
    const auto original = node (150).createCopy();
    confirm ({ press ('a', ctrl), press ('b'), press ('c') });
    const auto recorded = node (150).createCopy();
    typeName ("Named");

    auto& um = core->document().getUndoManager();
    // The first undo removes only the rename; the second removes the whole three-key recording.
    ASSERT_TRUE (um.undo());
    EXPECT_TRUE (node (150).isEquivalentTo (recorded));
    ASSERT_TRUE (um.undo());
    EXPECT_TRUE (node (150).isEquivalentTo (original));
}

TEST_F (HotkeyPageTest, TheNameShowsOnlyForLcdButtons)
{
    // Before anything is selected there is nothing to record for.
    EXPECT_FALSE (page().changeBtn.isEnabled());

    // Control 1 is selected through the session rather than by a click; it is no LCD button, so
    // the name widgets hide and the key label is empty.
    main->getSession().select (1);
    settle();
    EXPECT_FALSE (page().nameEditor.isVisible());
    EXPECT_FALSE (page().nameLabel.isVisible());
    EXPECT_EQ (page().currKeyLabel.getText(), "");

    select (104);
    EXPECT_TRUE (page().nameEditor.isVisible());
    EXPECT_TRUE (page().nameLabel.isVisible());

    // Nothing selected: nothing shown, nothing to change.
    main->getSession().clearSelection();
    settle();
    EXPECT_EQ (page().nameEditor.getText(), "");
    EXPECT_FALSE (page().changeBtn.isEnabled());
}

TEST_F (HotkeyPageTest, StoredKeysOutsideTheTableShowAsNoKey)
{
    // Older files hold -1 for keys that were not recognised.
    auto t = node (160);
    t.setProperty (Tags::valueType, "hotkey", nullptr);
    // Key -1 and key2 200 are not in the key table, so both show as empty lines; only key3, C, is
    // shown.
    t.setProperty (Tags::key, -1, nullptr);
    t.setProperty (Tags::key2, 200, nullptr);
    t.setProperty (Tags::key3, 6, nullptr);
    t.setProperty (Tags::keyName3, "C", nullptr);
    select (160);
    EXPECT_EQ (page().currKeyLabel.getText(), "\n\nC");
}
