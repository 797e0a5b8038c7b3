/*
 * Tests how the editor reads, writes and checks mapping files: round trips, edge values that must
 * pass, refusals whose exact message names the first problem, failed and locked saves, and seeded
 * random damage. Cases start from the factory mapping as XML, change a copy through slotOf, modeOf
 * and ctlOf, and load it through the editor core's document. HostSnapshot and Flags record the
 * live tree's handle and contents, the per-slot changed marks and the selected slot, so a refused
 * load can be shown to have altered none of them. Each test gets its own ScratchCore, built in
 * SetUp and released in TearDown.
 */
#include "document/FileEditLock.h"
#include "document/MappingFile.h"
#include "model/HostPlatform.h"
#include "model/MappingValidator.h"
#include "support/TestCore.h"

#include <gtest/gtest.h>

#include <random>

using namespace korvel;

namespace
{
// Joins the two bounds of a range in the expected messages, as in "0" + dash + "2".
const juce::String dash = juce::String::fromUTF8 ("\xe2\x80\x93");
// Every refusal from a load starts with this prefix; the tests build whole expected messages on
// it.
const juce::String refusedPrefix = juce::String (MappingFile::loadFailed) + ": ";

// Wraps a property's name in single quotes, the way the messages quote properties.
juce::String q (const juce::Identifier& property) { return "'" + property.toString() + "'"; }

// A factory mapping as XML, built once; cases work on copies.
const juce::XmlElement& factoryXml()
{
    // The function-local static is built from a fresh CtlStore the first time it is needed and
    // kept for the whole run; the reference is const, so each case must change a copy.
    static const auto xml = CtlStore().getState().createXml();
    return *xml;
}

// Slots are addressed by index from 0; modeOf takes m counted from 1 and controls take their id
// counted from 1, hence the minus one. Lookups go by position, so after a reorder they return
// whatever now sits there.
juce::XmlElement* slotOf (juce::XmlElement& root, int s) { return root.getChildElement (s); }
juce::XmlElement* modeOf (juce::XmlElement& root, int s, int m) { return slotOf (root, s)->getChildElement (m - 1); }
juce::XmlElement* ctlOf (juce::XmlElement& root, int s, int m, int cid) { return modeOf (root, s, m)->getChildElement (cid - 1); }

juce::String textOf (const juce::XmlElement& xml) { return xml.toString(); }

// Applies `change` to a fresh copy and returns its text, leaving the shared factory XML as it was.
juce::String mutated (const std::function<void (juce::XmlElement&)>& change)
{
    juce::XmlElement copy (factoryXml());
    change (copy);
    return textOf (copy);
}

// The flags a load may change: the slots marked changed and the selected slot.
struct Flags
{
    // Reads both values at construction, so a Flags taken before a load can be compared with one
    // taken after it.
    explicit Flags (EditorCore& core) : changed (core.link.changedSlots()), slot (core.document.getCurrentSlot()) {}

    // One changed mark per slot, for three slots.
    std::array<bool, 3> changed;
    int slot;

    bool operator== (const Flags& o) const { return changed == o.changed && slot == o.slot; }
};

// The host's state that a load may change: tree (same object, same contents) and every flag.
struct HostSnapshot
{
    // `handle` shares the live tree, while `contents` is a deep copy of it; members are set up in
    // declaration order, so `handle` must come before `contents`, which copies it.
    explicit HostSnapshot (EditorCore& core) : handle (core.document.getTree()), contents (handle.createCopy()), flags (core) {}

    void expectUnchanged (EditorCore& core) const
    {
        // ValueTree's == compares the shared object, so this catches a load that swaps in a new
        // tree even if its contents are equal.
        EXPECT_TRUE (core.document.getTree() == handle) << "the tree was replaced";
        // isEquivalentTo compares contents, catching changes made in place on the same object.
        EXPECT_TRUE (core.document.getTree().isEquivalentTo (contents)) << "the tree was changed";
        EXPECT_TRUE (Flags (core) == flags) << "a flag was changed";
    }

    juce::ValueTree handle, contents;
    Flags flags;
};

class MappingFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh core and folder for every test, since gtest calls SetUp before each one.
        scratch = std::make_unique<test::ScratchCore>();
        folder = scratch->folder;
        host = scratch->core.get();
    }

    void TearDown() override
    {
        // Calling reset on a pointer that is already empty does nothing, so a test that released
        // the core itself still ends cleanly.
        scratch.reset();
    }

    std::array<bool, 3> slotChanged() { return host->link.changedSlots(); }
    // Clears the marks of all three slots, so the marks after the next load show only what that
    // load did.
    void clearChanged()
    {
        for (int s = 0; s < 3; ++s)
            host->link.clearChanged (s);
    }

    // Every call with the default name overwrites the same m.korvel. The three trailing arguments
    // write the text as given, without Unicode header bytes or line-ending conversion, so the
    // loader sees exactly these characters.
    juce::File writeText (const juce::String& text, const juce::String& name = "m.korvel")
    {
        auto f = folder.getChildFile (name);
        EXPECT_TRUE (f.replaceWithText (text, false, false, nullptr));
        return f;
    }

    std::unique_ptr<test::ScratchCore> scratch;
    juce::File folder;
    EditorCore* host = nullptr;
};
// The line of the text's first `what`, counted from 1.
int lineOf (const juce::String& text, const juce::String& what)
{
    return 1 + text.substring (0, text.indexOf (what)).retainCharacters ("\n").length();
}
} // namespace

TEST_F (MappingFileTest, TheFactoryTreeIsAValidMapping)
{
    juce::ValueTree tree;
    // Checks the factory mapping as it appears in a file, with every value as text.
    auto r = mappingFromXml (factoryXml(), tree);
    EXPECT_TRUE (r.wasOk()) << r.getErrorMessage();

    // In memory, with numbers and bools rather than texts, for every platform and after a reset.
    for (auto platform : { HostPlatform::macOS, HostPlatform::linuxOS, HostPlatform::windowsOS })
    {
        // The in-memory trees hold numbers and bools where a file holds text; validateMappingTree
        // must accept both forms.
        r = validateMappingTree (CtlStore (platform).getState());
        EXPECT_TRUE (r.wasOk()) << r.getErrorMessage();
    }
    CtlStore store;
    // The store must still pass after addMissingProps has filled in its properties.
    store.addMissingProps();
    r = validateMappingTree (store.getState());
    EXPECT_TRUE (r.wasOk()) << r.getErrorMessage();
}

TEST_F (MappingFileTest, SaveAndLoadGiveTheSameTree)
{
    // Make the tree differ from the factory one in every kind of node.
    auto tree = host->document.getTree();
    // Root selection 2, slot 1's mode 3 and its daw3 flag, then one control's value type, value,
    // name and lock, so the root, a slot and a control all differ from the factory values.
    tree.setProperty (Tags::current, 2, nullptr);
    tree.getChild (1).setProperty (Tags::current, 3, nullptr);
    tree.getChild (1).setProperty (Tags::daw3, 1, nullptr);
    auto ctl = host->document.getStore().getControlOfSlot (117, 1);
    ctl.setProperty (Tags::valueType, CtlValueType::slugForType (CtlValueType::hui), nullptr);
    ctl.setProperty (Tags::value, 80, nullptr);
    ctl.setProperty (Tags::name, "SEL 1", nullptr);
    ctl.setProperty (Tags::lockBy, 133, nullptr);
    // The state to compare against, taken before saving.
    const auto saved = tree.createCopy();

    const juce::TemporaryFile kept (".korvel"); // outlives this editor's folder
    const auto file = kept.getFile();
    ASSERT_TRUE (host->document.saveToFile (file).wasOk());
    // The saved file begins with an XML declaration that names UTF-8.
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // Another editor, on another slot, loads it.
    scratch.reset();
    test::ScratchCore otherCore;
    auto& other = otherCore.document();
    // The file's root says slot 2 is selected; the loading editor is on slot 1 and must stay
    // there.
    other.setCurrentSlot (1);
    ASSERT_TRUE (other.loadFile (file).wasOk());

    auto expected = saved.createCopy();
    expected.setProperty (Tags::current, 1, nullptr); // the selection at the time of loading stays
    EXPECT_TRUE (other.getTree().isEquivalentTo (expected));
    EXPECT_EQ (other.getCurrentSlot(), 1);
    // Slot 1's mode, set to 3 before saving, arrives through the file.
    EXPECT_EQ ((int) other.getModeOfSlot (1), 3);
    // An accepted load marks all three slots as changed.
    EXPECT_EQ (otherCore.link().changedSlots(), (std::array<bool, 3> { true, true, true }));
}

TEST_F (MappingFileTest, LoadingKeepsTheSelectedSlotAndStampsTheVersion)
{
    juce::XmlElement xml (factoryXml());
    // The file claims selection 0 and an older version; the loader must keep neither.
    xml.setAttribute (Tags::current, 0);
    xml.setAttribute (Tags::ver, "1.20");
    slotOf (xml, 2)->removeAttribute (Tags::daw3); // absent flags read as 0

    host->document.setCurrentSlot (2);
    ASSERT_TRUE (host->document.loadFile (writeText (textOf (xml))).wasOk());

    // The selection at the time of loading (2) wins over the file's 0.
    EXPECT_EQ (host->document.getCurrentSlot(), 2);
    // Loaded and checked against this version's schema, it is kept by the next start.
    EXPECT_EQ (host->document.getTree().getProperty (Tags::ver).toString(), mappingFormatVersion);
    // An absent flag is read as 0 but is not written into the tree as a property.
    EXPECT_FALSE (host->document.getTree().getChild (2).hasProperty (Tags::daw3));
}

TEST_F (MappingFileTest, AcceptedEdgeValues)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::XmlElement&)> change;
    };
    // Each case makes one change that must load and come through into the tree exactly as written.
    const Case cases[] = {
        { "unrecognised key -1", [] (auto& x) { ctlOf (x, 0, 1, 149)->setAttribute (Tags::key, -1); } },
        { "channel 16", [] (auto& x) { ctlOf (x, 0, 1, 1)->setAttribute (Tags::chan, 16); } },
        { "lock by the same column", [] (auto& x) { ctlOf (x, 1, 2, 165)->setAttribute (Tags::lockBy, 101); } },
        // Outside the HUI mode LCD button 102 is like any other.
        { "a column locked by 102 in a Mackie mode", [] (auto& x) {
              // Locking a column to 102 is allowed here because mode 1 is not the HUI mode; the
              // same lock in mode 3 is refused below.
              for (int cid : { 102, 118, 134 })
                  ctlOf (x, 0, 1, cid)->setAttribute (Tags::lockBy, 102);
          } },
        { "a key name of 256 bytes as written", [] (auto& x) { ctlOf (x, 0, 1, 150)->setAttribute (Tags::keyName, juce::String::repeatedString ("&", 51) + "x"); } },
        { "16-character name", [] (auto& x) { ctlOf (x, 2, 5, 101)->setAttribute (Tags::name, "0123456789ABCDEF"); } },
        { "HUI user function 120", [] (auto& x) {
              // 120 is the top of the HUI button function range 0 to 120 named by the refusal of
              // 121 below.
              auto* c = ctlOf (x, 0, 3, 113);
              c->setAttribute (Tags::valueType, "func");
              c->setAttribute (Tags::value, 120);
          } },
        { "HUI fader VolumeM", [] (auto& x) {
              // 8 is the top of the HUI fader function range 0 to 8, one below the refused 9.
              auto* c = ctlOf (x, 0, 3, 27);
              c->setAttribute (Tags::valueType, "hui");
              c->setAttribute (Tags::value, 8);
          } },
        { "a value type's value left over", [] (auto& x) {
              // A value outside the MIDI range passes here, so the value is evidently not checked
              // against that range when the type is hotkey.
              auto* c = ctlOf (x, 0, 1, 1);
              c->setAttribute (Tags::valueType, "hotkey");
              c->setAttribute (Tags::value, 999);
          } },
        { "nothing but ids", [] (auto& x) {
              auto* c = ctlOf (x, 0, 1, 150);
              // With only the id left, every other property is absent, and the loaded control must
              // have none of them either.
              c->removeAllAttributes();
              c->setAttribute (Tags::id, 150);
          } },
        { "a property the editor does not know", [] (auto& x) { ctlOf (x, 0, 1, 2)->setAttribute ("comment", "kept"); } },
    };

    for (const auto& c : cases)
    {
        juce::XmlElement xml (factoryXml());
        c.change (xml);
        const auto r = host->document.loadFile (writeText (textOf (xml)));
        EXPECT_TRUE (r.wasOk()) << c.what << ": " << r.getErrorMessage();
        // The expected tree is the changed file itself, apart from the root selection, which the
        // load keeps from the host.
        auto expected = juce::ValueTree::fromXml (xml);
        expected.setProperty (Tags::current, host->document.getCurrentSlot(), nullptr);
        EXPECT_TRUE (host->document.getTree().isEquivalentTo (expected)) << c.what;
    }
}

TEST_F (MappingFileTest, RefusedFilesNameTheFirstProblemAndChangeNothing)
{
    using X = juce::XmlElement&;
    struct Case
    {
        juce::String what;
        juce::String text;    // the file's contents
        juce::String message; // the whole message, or its start when `startOnly`
        bool startOnly = false;
    };

    // The factory file's text, which several cases cut or edit as plain text.
    const auto factoryText = textOf (factoryXml());
    // The fixed seed gives the same 4000 characters on every run, each with a code from 1 to 250,
    // since nextInt (250) gives 0 to 249.
    juce::Random random (7);
    juce::String junk;
    for (int i = 0; i < 4000; ++i)
        junk += juce::String::charToString ((juce::juce_wchar) (1 + random.nextInt (250)));

    // Builds the place a control message starts with: the slot counted from 1, the mode by its
    // slug and the control by its id; ctlPlace (1, 2, 5) gives "Slot 2, mode cubase, control 5: ",
    // going by the mode 2 messages below.
    const auto ctlPlace = [] (int s, int m, int cid) {
        return "Slot " + juce::String (s + 1) + ", mode " + CtlMode::slugForType (m) + ", control " + juce::String (cid) + ": ";
    };
    // Sets the value as text, as it would appear in a file, so numbers and words go through the
    // same parsing.
    const auto setCtl = [] (int s, int m, int cid, const juce::Identifier& p, const juce::var& v) {
        return mutated ([=] (X x) { ctlOf (x, s, m, cid)->setAttribute (p, v.toString()); });
    };
    // Builds an id attribute as it is written, to find a control's opening tag in the factory
    // text.
    const auto idAttr = [] (int id) { return Tags::id.toString() + "=\"" + juce::String (id) + "\""; };

    // Each case holds one fault; the expected message names that fault alone, with its place and
    // the allowed values.
    const std::vector<Case> cases = {
        { "truncated", factoryText.substring (0, factoryText.length() / 2), refusedPrefix + "the file is not well-formed XML", true },
        { "empty", "", refusedPrefix + "the file is empty" },
        { "binary junk", junk, refusedPrefix + "the file is not well-formed XML", true },
        { "wrong root", "<?xml version=\"1.0\"?>\n<mapping/>", refusedPrefix + "the root element is 'mapping', must be 'slots'" },
        { "missing slot", mutated ([] (X x) { x.removeChildElement (slotOf (x, 2), true); }),
          refusedPrefix + "Mapping: has 2 slots, must have 3" },
        { "extra slot", mutated ([] (X x) { x.addChildElement (new juce::XmlElement (*slotOf (x, 0))); }),
          refusedPrefix + "Mapping: has 4 slots, must have 3" },
        { "missing mode", mutated ([] (X x) { slotOf (x, 1)->removeChildElement (modeOf (x, 1, 7), true); }),
          refusedPrefix + "Slot 2: has 17 modes, must have 18" },
        { "extra control", mutated ([] (X x) { modeOf (x, 0, 4)->addChildElement (new juce::XmlElement (*ctlOf (x, 0, 4, 1))); }),
          refusedPrefix + "Slot 1, mode logic: has 227 controls, must have 226" },
        { "missing control", mutated ([] (X x) { modeOf (x, 2, 18)->removeChildElement (ctlOf (x, 2, 18, 226), true); }),
          refusedPrefix + "Slot 3, mode luna: has 225 controls, must have 226" },
        { "a node of another type", mutated ([] (X x) { modeOf (x, 0, 3)->setTagName ("page"); }),
          refusedPrefix + "Slot 1: element 3 is 'page', must be 'mode'" },
        { "text between nodes", mutated ([] (X x) { slotOf (x, 0)->addTextElement ("stray"); }),
          refusedPrefix + "Slot 1: holds the text 'stray', a mapping has none" },
        { "wrong slot id", mutated ([] (X x) { slotOf (x, 1)->setAttribute (Tags::id, 0); }),
          refusedPrefix + "Slot 2: " + q (Tags::id) + " is 0, must be 1" },
        { "wrong mode id", mutated ([] (X x) { modeOf (x, 0, 2)->setAttribute (Tags::id, 14); }),
          refusedPrefix + "Slot 1, mode cubase: " + q (Tags::id) + " is 14, must be 2" },
        { "controls out of order", mutated ([] (X x) {
              // Worked order: taking out control 5 moves control 6 to index 4; inserting 5 at
              // index 5 puts it after 6, so the fifth position holds id 6 and the message says 6,
              // must be 5.
              auto* mode = modeOf (x, 1, 2);
              auto* five = ctlOf (x, 1, 2, 5);
              mode->removeChildElement (five, false);
              mode->insertChildElement (five, 5);
          }),
          refusedPrefix + ctlPlace (1, 2, 5) + q (Tags::id) + " is 6, must be 5" },
        { "control without id", mutated ([] (X x) { ctlOf (x, 0, 1, 9)->removeAttribute (Tags::id); }),
          refusedPrefix + ctlPlace (0, 1, 9) + q (Tags::id) + " is missing, must be 9" },
        { "mode of another slug", mutated ([] (X x) { modeOf (x, 0, 2)->setAttribute (Tags::mode, "logic"); }),
          refusedPrefix + "Slot 1, mode cubase: " + q (Tags::mode) + " is 'logic', must be 'cubase'" },
        { "root current out of range", mutated ([] (X x) { x.setAttribute (Tags::current, 3); }),
          refusedPrefix + "Mapping: " + q (Tags::current) + " is 3, must be 0" + dash + "2" },
        { "root current not a number", mutated ([] (X x) { x.setAttribute (Tags::current, "one"); }),
          refusedPrefix + "Mapping: " + q (Tags::current) + " is 'one', must be a whole number 0" + dash + "2" },
        { "slot current out of range", mutated ([] (X x) { slotOf (x, 2)->setAttribute (Tags::current, 19); }),
          refusedPrefix + "Slot 3: " + q (Tags::current) + " is 19, must be 0" + dash + "18" },
        { "send flag 2", mutated ([] (X x) { slotOf (x, 0)->setAttribute (Tags::daw2, 2); }),
          refusedPrefix + "Slot 1: " + q (Tags::daw2) + " is '2', must be 0 or 1" },
        { "unknown value type", setCtl (0, 1, 5, Tags::valueType, "macro"),
          refusedPrefix + ctlPlace (0, 1, 5) + q (Tags::valueType) + " is 'macro', must be one of func, hotkey, midi, mouse, hui, null, nil" },
        { "value type in capitals", setCtl (0, 1, 5, Tags::valueType, "MIDI"),
          refusedPrefix + ctlPlace (0, 1, 5) + q (Tags::valueType) + " is 'MIDI', must be one of func, hotkey, midi, mouse, hui, null, nil" },
        { "unknown message type", setCtl (1, 6, 20, Tags::type, "sysex"),
          refusedPrefix + ctlPlace (1, 6, 20) + q (Tags::type) + " is 'sysex', must be one of note, cc, program, pitch, null, nil" },
        { "unknown kind", setCtl (0, 1, 1, Tags::kind, "slider"),
          refusedPrefix + ctlPlace (0, 1, 1) + q (Tags::kind) + " is 'slider', must be one of keyboard, pad, knob, fader, button, pedal, other" },
        { "channel 19", setCtl (1, 2, 117, Tags::chan, 19),
          refusedPrefix + ctlPlace (1, 2, 117) + q (Tags::chan) + " is 19, must be 0" + dash + "16" },
        { "channel -1", setCtl (0, 1, 1, Tags::chan, -1),
          refusedPrefix + ctlPlace (0, 1, 1) + q (Tags::chan) + " is -1, must be 0" + dash + "16" },
        { "key 128", setCtl (0, 2, 150, Tags::key, 128),
          refusedPrefix + ctlPlace (0, 2, 150) + q (Tags::key) + " is 128, must be -1 to 127" },
        { "key -2", setCtl (0, 2, 150, Tags::key2, -2),
          refusedPrefix + ctlPlace (0, 2, 150) + q (Tags::key2) + " is -2, must be -1 to 127" },
        { "key 3 of 300", setCtl (2, 9, 160, Tags::key3, 300),
          refusedPrefix + ctlPlace (2, 9, 160) + q (Tags::key3) + " is 300, must be -1 to 127" },
        { "key with a fraction", setCtl (0, 2, 150, Tags::key, "4.5"),
          refusedPrefix + ctlPlace (0, 2, 150) + q (Tags::key) + " is '4.5', must be a whole number -1 to 127" },
        { "MIDI value 128", mutated ([] (X x) {
              auto* c = ctlOf (x, 0, 1, 2);
              c->setAttribute (Tags::valueType, "midi");
              c->setAttribute (Tags::value, 128);
          }),
          refusedPrefix + ctlPlace (0, 1, 2) + q (Tags::value) + " is 128, must be 0" + dash + "127" },
        { "Mackie note -1", mutated ([] (X x) {
              auto* c = ctlOf (x, 0, 4, 101);
              c->setAttribute (Tags::valueType, "func");
              c->setAttribute (Tags::value, -1);
          }),
          refusedPrefix + ctlPlace (0, 4, 101) + q (Tags::value) + " is -1, must be 0" + dash + "127" },
        { "HUI button function 121", mutated ([] (X x) {
              auto* c = ctlOf (x, 0, 3, 120);
              c->setAttribute (Tags::valueType, "func");
              c->setAttribute (Tags::value, 121);
          }),
          refusedPrefix + ctlPlace (0, 3, 120) + q (Tags::value) + " is 121, must be a HUI button function 0" + dash + "120" },
        { "HUI fader function 9", mutated ([] (X x) {
              auto* c = ctlOf (x, 2, 3, 19);
              c->setAttribute (Tags::valueType, "hui");
              c->setAttribute (Tags::value, 9);
          }),
          refusedPrefix + ctlPlace (2, 3, 19) + q (Tags::value) + " is 9, must be a HUI fader function 0" + dash + "8" },
        { "HUI knob function 8", mutated ([] (X x) {
              auto* c = ctlOf (x, 1, 3, 37);
              c->setAttribute (Tags::valueType, "func");
              c->setAttribute (Tags::value, 8);
          }),
          refusedPrefix + ctlPlace (1, 3, 37) + q (Tags::value) + " is 8, must be a HUI knob function 0" + dash + "7" },
        { "lock on a knob", setCtl (0, 1, 5, Tags::lockBy, 101),
          refusedPrefix + ctlPlace (0, 1, 5) + q (Tags::lockBy) + " is 101, must be 0: only LCD buttons are locked" },
        { "lock by another column", setCtl (0, 1, 101, Tags::lockBy, 118),
          refusedPrefix + ctlPlace (0, 1, 101) + q (Tags::lockBy) + " is 118, must be 0 or an LCD button of the same column (101, 117, 133, 149, 165)" },
        { "lock by no control", setCtl (0, 1, 116, Tags::lockBy, 196),
          refusedPrefix + ctlPlace (0, 1, 116) + q (Tags::lockBy) + " is 196, must be 0 or an LCD button of the same column (116, 132, 148, 164, 180)" },
        { "two buttons that follow each other", mutated ([] (X x) {
              ctlOf (x, 0, 1, 149)->setAttribute (Tags::lockBy, 165);
              ctlOf (x, 0, 1, 165)->setAttribute (Tags::lockBy, 149);
          }),
          refusedPrefix + ctlPlace (0, 1, 149) + q (Tags::lockBy) + " is 165, but control 165 follows 149: a button follows only a button that follows no other" },
        { "a button following a follower", mutated ([] (X x) {
              ctlOf (x, 0, 1, 117)->setAttribute (Tags::lockBy, 133);
              ctlOf (x, 0, 1, 133)->setAttribute (Tags::lockBy, 149);
          }),
          refusedPrefix + ctlPlace (0, 1, 117) + q (Tags::lockBy) + " is 133, but control 133 follows 149: a button follows only a button that follows no other" },
        // An edit through the lock would reach the fixed button.
        { "a HUI button following a fixed one", setCtl (0, 3, 118, Tags::lockBy, 102),
          refusedPrefix + ctlPlace (0, 3, 118) + q (Tags::lockBy)
              + " is 102, must be 0: LCD button 102 keeps its function in the Pro tools mode and neither locks nor follows a lock" },
        { "a fixed HUI button locking its column", setCtl (0, 3, 111, Tags::lockBy, 111),
          refusedPrefix + ctlPlace (0, 3, 111) + q (Tags::lockBy)
              + " is 111, must be 0: LCD button 111 keeps its function in the Pro tools mode and neither locks nor follows a lock" },
        { "a number beyond int", setCtl (0, 1, 1, Tags::value, "1000000000"),
          refusedPrefix + ctlPlace (0, 1, 1) + q (Tags::value) + " is 1000000000, must be 0" + dash + "127" },
        { "a number of 30 digits", setCtl (0, 1, 1, Tags::chan, "123456789012345678901234567890"),
          refusedPrefix + ctlPlace (0, 1, 1) + q (Tags::chan) + " is '123456789012345678901234567890', must be 0" + dash + "16" },
        { "non-ASCII name", setCtl (0, 1, 101, Tags::name, juce::String::fromUTF8 ("\xc3\x84rger")),
          refusedPrefix + ctlPlace (0, 1, 101) + q (Tags::name) + " '" + juce::String::fromUTF8 ("\xc3\x84rger")
              + "' holds a character other than printable ASCII (code 196)" },
        { "name with a tab", setCtl (0, 1, 101, Tags::name, "A\tB"),
          refusedPrefix + ctlPlace (0, 1, 101) + q (Tags::name) + " 'A\\x09B' holds a character other than printable ASCII (code 9)" },
        { "17-character name", setCtl (0, 1, 101, Tags::name, "0123456789ABCDEFG"),
          refusedPrefix + ctlPlace (0, 1, 101) + q (Tags::name) + " '0123456789ABCDEFG' is 17 characters long, must be at most 16" },
        { "flag of 2", setCtl (0, 1, 150, Tags::shift2, 2),
          refusedPrefix + ctlPlace (0, 1, 150) + q (Tags::shift2) + " is '2', must be 0 or 1" },
        { "rotation 3", setCtl (0, 1, 1, Tags::rotate, 3),
          refusedPrefix + ctlPlace (0, 1, 1) + q (Tags::rotate) + " is 3, must be 0" + dash + "2" },
        { "HUI byte 128", setCtl (0, 3, 1, Tags::val1, 128),
          refusedPrefix + ctlPlace (0, 3, 1) + q (Tags::val1) + " is 128, must be -1 to 127" },
        // Not XML; readers differ on which value they keep (JUCE's trees even keep both).
        { "an attribute twice", factoryText.replaceFirstOccurrenceOf (
                                    "<ctl " + idAttr (5) + " ", "<ctl " + idAttr (5) + " " + Tags::chan.toString() + "=\"3\" " + Tags::chan.toString() + "=\"9\" "),
          refusedPrefix + "the file is not well-formed XML (line " + juce::String (lineOf (factoryText, "<ctl " + idAttr (5) + " "))
              + ": the attribute 'chan' appears twice in the element 'ctl')" },
        // ValueTree reads "base64:x" as a binary property x.
        { "a binary attribute", factoryText.replaceFirstOccurrenceOf (
                                    "<ctl " + idAttr (5) + " ", "<ctl " + idAttr (5) + " base64:comment=\"" + juce::MemoryBlock ("ab", 2).toBase64Encoding() + "\" "),
          refusedPrefix + ctlPlace (0, 1, 5) + "the attribute 'base64:comment' holds binary data, which a mapping never has" },
    };

    // The selection and settings are saved before any case, so a refused load that touched them
    // would show in the flags or in hasUnsavedChanges.
    host->document.setCurrentSlot (1);
    ASSERT_TRUE (host->document.saveSettings().wasOk());
    for (const auto& c : cases)
    {
        // A new snapshot for each case, taken just before its load.
        const HostSnapshot before (*host);
        const auto r = host->document.loadFile (writeText (c.text));
        // ASSERT stops the test at the first case that loads, since its later checks would mean
        // nothing.
        ASSERT_TRUE (r.failed()) << c.what;
        // Parse errors add details that vary by file, so those cases check only the start of the
        // message.
        if (c.startOnly)
            EXPECT_TRUE (r.getErrorMessage().startsWith (c.message)) << c.what << ": " << r.getErrorMessage();
        else
            EXPECT_EQ (r.getErrorMessage(), c.message) << c.what;
        before.expectUnchanged (*host);
        EXPECT_FALSE (host->document.hasUnsavedChanges()) << c.what;
    }
}

TEST_F (MappingFileTest, MissingAndOversizedFilesAreRefused)
{
    // One snapshot covers both refusals below.
    const HostSnapshot before (*host);
    auto r = host->document.loadFile (folder.getChildFile ("nowhere.korvel"));
    EXPECT_TRUE (r.getErrorMessage().startsWith (refusedPrefix + "the file ")) << r.getErrorMessage();
    EXPECT_TRUE (r.getErrorMessage().endsWith (" does not exist"));

    auto big = folder.getChildFile ("big.korvel");
    {
        juce::FileOutputStream out (big);
        ASSERT_TRUE (out.openedOk());
        // Moving to maxFileBytes and writing one byte makes a file of maxFileBytes + 1 bytes, one
        // over the limit, and that size is what the message reports.
        out.setPosition (MappingFile::maxFileBytes);
        out.writeByte ('<');
    }
    r = host->document.loadFile (big);
    EXPECT_EQ (r.getErrorMessage(), refusedPrefix + "the file is too large to be a mapping ("
                                        + juce::String (MappingFile::maxFileBytes + 1) + " bytes)");
    before.expectUnchanged (*host);
}

TEST_F (MappingFileTest, AFailedSaveKeepsTheOldFile)
{
    const auto file = folder.getChildFile ("keep.korvel");
    ASSERT_TRUE (file.replaceWithText ("old mapping"));

    // The write stops half-way without telling: the check after writing catches it.
    const WriteBytes halfWrite = [] (const juce::File& f, const juce::MemoryBlock& data) {
        // replaceWithData reports success after writing only the first half, so the writer itself
        // shows no failure.
        return f.replaceWithData (data.getData(), data.getSize() / 2);
    };
    const auto failed = juce::String (MappingFile::writeFailed) + ": ";
    // MappingFile::write takes the writer as a parameter, which lets the test put a faulty one in.
    EXPECT_EQ (MappingFile::write (host->document.getTree(), file, halfWrite).getErrorMessage(),
               failed + "Could not write " + file.getFullPathName().quoted() + ": the new contents did not read back whole");
    // The old contents survive the failed write.
    EXPECT_EQ (file.loadFileAsString(), "old mapping");
    // Only keep.korvel is left in the folder.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";

    // The system's reason is part of the message.
    const auto nowhere = folder.getChildFile ("no/such/folder/x.korvel");
    EXPECT_EQ (host->document.saveToFile (nowhere).getErrorMessage(),
               failed + "Could not write " + nowhere.getFullPathName().quoted() + ": No such file or directory");
}

// Texts of every kind in the properties that take free text: the validator takes a text exactly
// when a saved file gives it back.
TEST_F (MappingFileTest, WhateverTheValidatorTakesReadsBackTheSame)
{
    // Makes a one-character string from a code point.
    const auto u = [] (juce::juce_wchar c) { return juce::String::charToString (c); };
    // Sixteen texts: spaces, control characters, XML's special characters, code points at and past
    // the limits of Unicode, and runs of escaped characters just under and over the allowed
    // length.
    const juce::String texts[] = {
        "", " lead and trail ", "tab\there", "line\nend\r", "<&>\"'", u (0x7f) + u (0x85) + u (0xa0), u (0xfffe) + u (0xffff),
        u (0x10ffff), u (0x1f600), u (0xd800), u (0xdfff), u (0x110000), juce::String::repeatedString ("&", 51) + "x",
        juce::String::repeatedString ("&", 52), juce::String::repeatedString (u (0x10ffff), 25), juce::String::repeatedString (u (0x10ffff), 26),
    };
    // Counts the text and property pairs the validator accepts; each of those must survive a write
    // and a read.
    int taken = 0;
    for (const auto& text : texts)
        for (const auto* property : { "keyName", "keyName3", "comment" })
        {
            auto tree = CtlStore().getState();
            // Sets the text on one control (child 140 of slot 2's fifth mode), under two known
            // text properties and one the editor does not know.
            tree.getChild (2).getChild (4).getChild (140).setProperty (property, text, nullptr);
            // Texts the validator refuses are never written, so a refusal here is not an error.
            if (validateMappingTree (tree).failed())
                continue;
            ++taken;
            const auto file = folder.getChildFile ("text.korvel");
            const auto written = MappingFile::write (tree, file);
            ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();
            const auto reading = MappingFile::read (file);
            // The text is printed through UTF-8 so characters outside ASCII show readably in the
            // failure message.
            ASSERT_TRUE (reading.result.wasOk()) << property << " " << juce::String (juce::CharPointer_UTF8 (text.toRawUTF8()))
                                                 << ": " << reading.result.getErrorMessage();
            EXPECT_TRUE (reading.tree.isEquivalentTo (tree)) << property;
        }
    // All but the surrogates, the code point beyond U+10FFFF and the texts too long as written.
    EXPECT_EQ (taken, 3 * (16 - 5));
}

// SAVE FILE onto a file that korvel-cli is changing: refused at once (the message thread never
// waits), the file left to the other program; once it is done, the save goes through.
TEST_F (MappingFileTest, SaveFileLeavesAFileBeingEditedAlone)
{
    const auto file = folder.getChildFile ("shared.korvel");
    ASSERT_TRUE (file.replaceWithText ("korvel-cli's"));
    {
        // The lock is held for this block only, taken without waiting, as another program would
        // hold it while changing the file.
        const FileEditLock held (file, std::chrono::milliseconds (0));
        ASSERT_TRUE (held.result().wasOk());
        // The save fails at once with a busy message rather than waiting for the lock.
        EXPECT_EQ (host->document.saveToFile (file).getErrorMessage(),
                   juce::String (MappingFile::writeFailed) + ": the file " + file.getFullPathName().quoted()
                       + " is busy: another Korvel program is changing it; try again");
        // The other program's contents stay as they were.
        EXPECT_EQ (file.loadFileAsString(), "korvel-cli's");
    }
    // With the lock gone at the end of the block, the same save succeeds and writes a mapping that
    // reads back.
    EXPECT_TRUE (host->document.saveToFile (file).wasOk());
    EXPECT_TRUE (MappingFile::read (file).result.wasOk());
}

TEST_F (MappingFileTest, DescribesEachSlotsMode)
{
    auto tree = host->document.getTree();
    // Slot 0's mode 1 shows as bitwig and slot 2's mode 3 as pro-tools; slot 1 keeps the factory
    // selection, shown as none.
    tree.getChild (0).setProperty (Tags::current, 1, nullptr);
    tree.getChild (2).setProperty (Tags::current, 3, nullptr);
    EXPECT_EQ (MappingFile::describeSlots (tree), "slot 0 bitwig, slot 1 none, slot 2 pro-tools");
}

// Seeded random damage to a valid mapping: every load either applies the whole file or
// refuses it without touching the tree or any flag.
TEST_F (MappingFileTest, RandomlyDamagedMappingsAreAppliedWholeOrNotAtAll)
{
    // Counts every property change, child added and child removed on the live tree; a refused load
    // must leave the count at 0.
    struct WriteCounter : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++writes; }
        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { ++writes; }
        void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { ++writes; }
        int writes = 0;
    };

    // Properties from every level of the mapping, picked at random for each change.
    const juce::Identifier properties[] = { Tags::id, Tags::current, Tags::daw1, Tags::mode, Tags::kind, Tags::valueType,
                                            Tags::value, Tags::name, Tags::lockBy, Tags::ctrl, Tags::key, Tags::key2,
                                            Tags::type, Tags::chan, Tags::rotate, Tags::val1, Tags::usesOwnName, Tags::cmd3 };
    // Values on and just past the limits the refusal tests use, plus texts that are not numbers,
    // texts with a space or a sign in front, words from the enumerations, and names of 16 and 17
    // characters.
    const char* values[] = { "", "-1", "0", "1", "2", "3", "8", "9", "16", "17", "18", "19", "101", "117", "120", "121",
                             "127", "128", "226", "x", "1.5", " 1", "-0", "99999999999", "nil", "null", "midi", "func",
                             "hui", "hotkey", "cc", "pitch", "knob", "fader", "button", "cubase", "0123456789ABCDEF",
                             "0123456789ABCDEFG", "\xc3\xa9t\xc3\xa9" };

    // One copy, damaged and repaired each round by `undo`, so each load sees exactly one change
    // from a valid mapping.
    juce::XmlElement xml (factoryXml());
    // A fixed seed, so all 300 rounds repeat exactly on every run.
    std::mt19937 rng (20240611);
    const auto pick = [&rng] (int n) { return (int) (rng() % (unsigned) n); };

    auto live = host->document.getTree();
    WriteCounter counter;
    live.addListener (&counter);
    int accepted = 0, refused = 0;

    for (int i = 0; i < 300; ++i)
    {
        // A node: mostly controls, sometimes a mode, a slot or the root.
        const int s = pick (3), m = 1 + pick (18), cid = 1 + pick (226);
        // Level 0 (1 in 20) is the root, 1 a slot, 2 a mode, and 3 to 19 a control.
        const int level = pick (20);
        auto* node = level == 0 ? &xml : level == 1 ? slotOf (xml, s) : level == 2 ? modeOf (xml, s, m) : ctlOf (xml, s, m, cid);

        std::function<void()> undo;
        // Kinds 0 to 6 set a property, 7 removes one, 8 moves a child when there are at least two,
        // and the rest rename the node.
        const int kind = pick (10);
        if (kind < 8) // one property
        {
            const auto& p = properties[pick ((int) std::size (properties))];
            // Both whether the attribute existed and its old text are kept, so `undo` restores an
            // absent attribute as absent rather than as empty.
            const bool had = node->hasAttribute (p.toString());
            const auto old = node->getStringAttribute (p.toString());
            if (kind == 7)
                node->removeAttribute (p);
            else
                node->setAttribute (p, juce::String::fromUTF8 (values[pick ((int) std::size (values))]));
            undo = [=] {
                if (had)
                    node->setAttribute (p, old);
                else
                    node->removeAttribute (p);
            };
        }
        else if (kind == 8 && node->getNumChildElements() > 1) // a child moved
        {
            // `from` and `to` are picked from the same count, so `to` can be the slot the child
            // came from; `undo` takes the child out again and puts it back at `from`.
            const int from = pick (node->getNumChildElements());
            auto* child = node->getChildElement (from);
            const int to = pick (node->getNumChildElements());
            node->removeChildElement (child, false);
            node->insertChildElement (child, to);
            undo = [=] {
                node->removeChildElement (child, false);
                node->insertChildElement (child, from);
            };
        }
        else // the node's type
        {
            const auto old = node->getTagName();
            // Keeps only the lower-case letters of a value and adds "n", so "cubase" gives
            // "cubasen" and "-1" gives "n".
            node->setTagName (juce::String (values[pick ((int) std::size (values))]).retainCharacters ("abcdefghijklmnopqrstuvwxyz") + "n");
            undo = [=] { node->setTagName (old); };
        }

        // The flags before the load, compared below on either outcome.
        const Flags flags (*host);
        // loadXml takes the element directly, so the damage reaches the loader without a file.
        const auto r = host->document.loadXml (xml);
        if (r.failed())
        {
            ++refused;
            ASSERT_TRUE (r.getErrorMessage().startsWith (refusedPrefix)) << r.getErrorMessage();
            // Refused: the same tree object, no write to it, and the same flags.
            ASSERT_TRUE (host->document.getTree() == live) << "iteration " << i;
            ASSERT_EQ (counter.writes, 0) << "iteration " << i << ": " << r.getErrorMessage();
            ASSERT_TRUE (Flags (*host) == flags) << "iteration " << i;
        }
        else
        {
            ++accepted;
            // Applied whole: the loaded slots in the live tree, every slot marked, the selected slot kept.
            ASSERT_GT (counter.writes, 0);
            juce::ValueTree loaded;
            // The expected slot is parsed on its own from the same XML; only slot 0 is compared.
            ASSERT_TRUE (mappingFromXml (xml, loaded).wasOk());
            ASSERT_TRUE (host->document.getTree().getChild (0).isEquivalentTo (loaded.getChild (0)));
            ASSERT_EQ (slotChanged(), (std::array<bool, 3> { true, true, true }));
            ASSERT_EQ (host->document.getCurrentSlot(), flags.slot);
            // The counter and the marks are reset so the next round starts from zero.
            counter.writes = 0;
            clearChanged();
        }
        // The change is undone after every outcome, before the next round damages the XML again.
        undo();
    }
    live.removeListener (&counter);

    // With this seed both outcomes occur often enough that each branch above is exercised.
    EXPECT_GT (accepted, 20);
    EXPECT_GT (refused, 100);
}

// Whole files with random bytes changed, cut or added, through openFile.
TEST_F (MappingFileTest, RandomlyDamagedFilesAreAppliedWholeOrNotAtAll)
{
    const auto text = textOf (factoryXml());
    // The factory file as bytes, so damage can break UTF-8 as well as XML.
    const juce::MemoryBlock good (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // A fixed seed, so the 40 damaged files are the same on every run.
    std::mt19937 rng (99);

    for (int i = 0; i < 40; ++i)
    {
        juce::MemoryBlock bytes (good);
        auto* data = static_cast<char*> (bytes.getData());
        // `at` always falls inside the buffer, since it is taken modulo the size.
        const auto at = (size_t) (rng() % bytes.getSize());
        // Four kinds of damage in turn: one byte replaced, the file cut at `at`, "<x>" inserted at
        // `at`, or eight one-bit flips at positions 997 bytes apart, wrapping at the end.
        switch (i % 4)
        {
            case 0: data[at] = (char) (rng() % 256); break;
            case 1: bytes.setSize (at); break;
            case 2: bytes.insert ("<x>", 3, at); break;
            default: for (int k = 0; k < 8; ++k) data[(at + (size_t) k * 997) % bytes.getSize()] ^= (char) (1 << (rng() % 8));
        }
        auto file = folder.getChildFile ("damaged.korvel");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        // Marks are cleared first, so after an accepted load they show only what that load did.
        clearChanged();
        const HostSnapshot before (*host);
        const auto r = host->document.loadFile (file);
        if (r.failed())
        {
            EXPECT_TRUE (r.getErrorMessage().startsWith (refusedPrefix));
            // A refused file leaves the tree, its contents and every flag as they were.
            before.expectUnchanged (*host);
        }
        else
        {
            // An accepted file, however damaged, is applied whole and marks all three slots.
            EXPECT_EQ (slotChanged(), (std::array<bool, 3> { true, true, true }));
        }
    }
}
