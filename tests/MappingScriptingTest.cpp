/*
 * Tests the scripting layer over the tree that CtlStore builds. Controls and modes are looked up
 * by number or name, mappings are put into words, text edits are applied, and differences between
 * two trees are listed. The fixture addresses nodes as a 0-based slot child, then a mode child at
 * mode - 1, then a control child at cid - 1. Each test sets properties directly on those nodes and
 * compares the strings that mappingWords, controlLine, controlJson, applyPropertyEdits and
 * diffMappings return. Since gtest builds a new fixture for every TEST_F, each test starts from an
 * untouched default tree.
 */
#include "model/ControlIds.h"
#include "model/ControlNames.h"
#include "model/CtlStore.h"
#include "model/MappingDiff.h"
#include "model/MappingEdit.h"
#include "model/MappingWords.h"
#include "support/RandomMappings.h"

#include <gtest/gtest.h>

using namespace korvel;

// What scripts name and read: controls and modes by name, mappings in words, edits and differences.
TEST (ControlNames, EveryControlWithARecordHasOneNameThatFindsIt)
{
    // Collects every short name so that a name given to two controls is caught.
    std::set<juce::String> seen;
    for (int cid = 1; cid <= controlsPerMode; ++cid)
    {
        const auto name = controlShortName (cid);
        // A control has a short name exactly when cid2aid finds a record for it (a non-negative
        // result).
        EXPECT_EQ (name.isNotEmpty(), cid2aid (cid) >= 0) << cid;
        // The bare number finds its control whether the control is named or not.
        EXPECT_EQ (controlForName (juce::String (cid)), cid);
        if (name.isEmpty())
        {
            // An unnamed control falls back to "control N" in words, e.g. "control 5".
            EXPECT_EQ (controlWords (cid), "control " + juce::String (cid));
            continue;
        }
        EXPECT_TRUE (seen.insert (name).second) << name << " twice";
        EXPECT_EQ (controlForName (name), cid) << name;
        // The spaced words form also resolves, even upper-cased, so lookup by words ignores case.
        EXPECT_EQ (controlForName (controlWords (cid).toUpperCase()), cid) << controlWords (cid);
    }

    struct Case
    {
        int cid;
        const char* name;
        const char* words;
    };
    // Fixed samples pin the pattern: cid 37 is knob9, so knob numbers are not cids, while lcd
    // names keep the cid (101 gives lcd101).
    for (const auto& c : { Case { 1, "knob1", "knob 1" }, Case { 8, "knob8", "knob 8" }, Case { 37, "knob9", "knob 9" },
                           Case { 92, "knob40", "knob 40" }, Case { 10, "mon1", "mon 1" }, Case { 100, "mon40", "mon 40" },
                           Case { 9, "jog", "jog" }, Case { 18, "scrub", "scrub" }, Case { 19, "fader1", "fader 1" },
                           Case { 27, "faderM", "fader M" }, Case { 36, "touchM", "touch M" }, Case { 101, "lcd101", "lcd 101" },
                           Case { 180, "lcd180", "lcd 180" }, Case { 189, "rewind", "rewind" }, Case { 194, "record", "record" },
                           Case { 207, "side1", "side 1" }, Case { 213, "pedalA", "pedal A" }, Case { 214, "pedalB", "pedal B" } })
    {
        EXPECT_EQ (controlShortName (c.cid), c.name);
        EXPECT_EQ (controlWords (c.cid), c.words);
    }
    // Empty text, numbers out of range, names past the end of a family (knob41, knob 0, lcd100),
    // trailing or leading junk and unknown letters must all give no value.
    for (const auto* bad : { "", "0", "227", "knob41", "knob 0", "lcd100", "fader9x", "pedalC", "-1", " 3x" })
        EXPECT_FALSE (controlForName (bad).has_value()) << bad;
}

TEST (ControlNames, ModesByNumberSlugOrName)
{
    for (int m = 1; m <= modeCount; ++m)
    {
        // Each mode resolves by its number, its upper-cased slug and its display name.
        EXPECT_EQ (modeForName (juce::String (m)), m);
        EXPECT_EQ (modeForName (CtlMode::slugForType (m).toUpperCase()), m);
        EXPECT_EQ (modeForName (CtlMode::nameForType (m)), m);
    }
    // Looser spellings and other cases also resolve, while fragments and numbers past modeCount do
    // not.
    EXPECT_EQ (modeForName ("protools"), 3);
    EXPECT_EQ (modeForName ("Ableton Live"), 5);
    EXPECT_EQ (modeForName ("LOGIC PRO"), 4);
    for (const auto* bad : { "", "0", "19", "ableton", "pro", "cubase5" })
        EXPECT_FALSE (modeForName (bad).has_value()) << bad;
}

namespace
{
class MappingScripting : public ::testing::Test
{
protected:
    // Slot indices are 0-based, but mode numbers are 1-based, hence mode - 1.
    juce::ValueTree modeNode (int slot, int mode) { return tree.getChild (slot).getChild (mode - 1); }
    // Control ids are 1-based, so cid 3 is child 2.
    juce::ValueTree control (int slot, int mode, int cid) { return modeNode (slot, mode).getChild (cid - 1); }

    void setMapping (juce::ValueTree ctl, const std::vector<std::pair<juce::Identifier, juce::var>>& props)
    {
        // Clears the control first so that each case's list is its whole mapping and nothing from
        // an earlier case remains.
        clearProps (ctl);
        for (const auto& [id, v] : props)
            ctl.setProperty (id, v, nullptr);
    }

    juce::ValueTree tree = CtlStore().getState();
};
} // namespace

TEST_F (MappingScripting, WordsForEveryKindOfMapping)
{
    struct Case
    {
        int mode, cid;
        std::vector<std::pair<juce::Identifier, juce::var>> props;
        const char* full;
        const char* brief;
    };
    // Every kind of valueType is worded in full and brief forms. Brief drops rotation 1 but keeps
    // rotation 2, and the func wording depends on the mode (note in mode 1, HUI in mode 3).
    const std::vector<Case> cases {
        { 2, 3, { { Tags::valueType, "midi" }, { Tags::type, "cc" }, { Tags::chan, 2 }, { Tags::value, 17 }, { Tags::rotate, 1 } },
          "CC 17, channel 2, rotation 1", "CC 17 ch 2" },
        { 2, 3, { { Tags::valueType, "midi" }, { Tags::type, "cc" }, { Tags::chan, 2 }, { Tags::value, 17 }, { Tags::rotate, 2 } },
          "CC 17, channel 2, rotation 2", "CC 17 ch 2 rotation 2" },
        { 1, 101, { { Tags::valueType, "midi" }, { Tags::type, "note" }, { Tags::chan, 1 }, { Tags::value, 60 }, { Tags::name, "Go" } },
          "note 60, channel 1, name \"Go\"", "note 60 ch 1 \"Go\"" },
        { 1, 19, { { Tags::valueType, "midi" }, { Tags::type, "pitch" }, { Tags::chan, 3 } }, "pitch bend, channel 3", "pitch bend ch 3" },
        { 1, 102, { { Tags::valueType, "func" }, { Tags::value, 40 }, { Tags::name, "Track" } }, "function \"Track\", note 40", "function \"Track\", note 40" },
        { 3, 113, { { Tags::valueType, "func" }, { Tags::value, 13 }, { Tags::name, "Save" } }, "function \"Save\", HUI 13", "function \"Save\", HUI 13" },
        { 1, 149, { { Tags::valueType, "hotkey" }, { Tags::ctrl, 1 }, { Tags::key, 6 }, { Tags::cmd2, 1 }, { Tags::shift2, 1 }, { Tags::key2, 75 } },
          "hotkey ctrl+C, cmd+shift+PageUp", "hotkey ctrl+C, cmd+shift+PageUp" },
        { 1, 150, { { Tags::valueType, "hotkey" }, { Tags::key, 30 }, { Tags::name, "Pointer" } }, "hotkey 1, name \"Pointer\"", "hotkey 1 \"Pointer\"" },
        { 1, 151, { { Tags::valueType, "mouse" }, { Tags::keyName, "wheel up" } }, "mouse wheel up", "mouse wheel up" },
        { 3, 114, { { Tags::valueType, "hui" }, { Tags::value, 120 }, { Tags::val1, 28 }, { Tags::val2, 72 } }, "HUI pair 28 72", "HUI pair 28 72" },
        { 3, 115, { { Tags::valueType, "hui" }, { Tags::value, 1 } }, "HUI pair 14 67", "HUI pair 14 67" },
        { 1, 152, { { Tags::valueType, "null" }, { Tags::name, "Off" } }, "nothing, name \"Off\"", "nothing \"Off\"" },
        { 1, 153, { { Tags::valueType, "nil" } }, "unset", "unset" },
    };
    for (const auto& c : cases)
    {
        // Cases that share a control overwrite it in order, so the last case for mode 2, cid 3
        // (rotation 2) is what stays.
        auto ctl = control (0, c.mode, c.cid);
        setMapping (ctl, c.props);
        EXPECT_EQ (mappingWords (ctl, c.mode), c.full);
        EXPECT_EQ (mappingWords (ctl, c.mode, WordStyle::brief), c.brief);
    }
    // controlLine prefixes the control's words and reads the knob left by the second case.
    EXPECT_EQ (controlLine (modeNode (0, 2), 3, 2), "knob 3: CC 17, channel 2, rotation 2");

    // A locked LCD button says whom it follows and shows the owner's mapping.
    test::RandomMappings::lock (modeNode (0, 1), 149, 1);
    // lcd 133 now shows the hotkey mapping that the cases loop left on lcd 149.
    EXPECT_EQ (controlLine (modeNode (0, 1), 133, 1), "lcd 133: locked to lcd 149, hotkey ctrl+C, cmd+shift+PageUp");
    const auto json = controlJson (modeNode (0, 1), 133, 1);
    EXPECT_EQ (json["control"].toString(), "lcd133");
    EXPECT_EQ (json["words"].toString(), "locked to lcd 149, hotkey ctrl+C, cmd+shift+PageUp");
    // lockBy carries the owner's cid as an int, not as text.
    EXPECT_TRUE (json["lockBy"].isInt());
    EXPECT_EQ ((int) json["lockBy"], 149);
}

TEST_F (MappingScripting, EditsGoWhereTheEditorsGo)
{
    // A locked follower's edit goes to its owner.
    test::RandomMappings::lock (modeNode (1, 2), 117, 2);
    // Two edits are parsed from KEY=VALUE text; a numeric value such as key=29 becomes an int, not
    // a string.
    std::vector<PropertyEdit> edits (2);
    ASSERT_TRUE (parsePropertyEdit ("name=Zoom In", edits[0]).wasOk());
    ASSERT_TRUE (parsePropertyEdit ("key=29", edits[1]).wasOk());
    EXPECT_TRUE (edits[1].value.isInt());
    int edited = 0;
    // The edit targets 149 in slot 1, mode 2, but edited reports that it landed on the owner, 117,
    // and 149 keeps its own name.
    ASSERT_TRUE (applyPropertyEdits (tree, 1, 2, 149, edits, edited).wasOk());
    EXPECT_EQ (edited, 117);
    EXPECT_EQ (control (1, 2, 117).getProperty (Tags::name).toString(), "Zoom In");
    EXPECT_EQ (control (1, 2, 117).getProperty (Tags::keyName).toString(), "Z"); // the hotkey page's name for key 29
    EXPECT_NE (control (1, 2, 149).getProperty (Tags::name).toString(), "Zoom In");

    // The HUI mode keeps its fixed buttons; nothing else refuses an edit.
    EXPECT_EQ (applyPropertyEdits (tree, 0, 3, 111, edits, edited).getErrorMessage(), "lcd 111 keeps its function in the Pro tools mode");
    EXPECT_TRUE (applyPropertyEdits (tree, 0, 1, 111, edits, edited).wasOk());

    // The validator of LOAD FILE names the property and what it must be.
    ASSERT_TRUE (parsePropertyEdit ("chan=19", edits[0]).wasOk());
    // Only the chan edit stays; parsing accepted 19, and the range check happens on apply.
    edits.resize (1);
    // Validation messages count slots from 1 (slot index 0 reads "Slot 1") and name the mode by
    // its slug.
    EXPECT_EQ (applyPropertyEdits (tree, 0, 2, 3, edits, edited).getErrorMessage(),
               juce::String::fromUTF8 ("Slot 1, mode cubase, control 3: 'chan' is 19, must be 0\xe2\x80\x93" "16"));
    ASSERT_TRUE (parsePropertyEdit ("value=x", edits[0]).wasOk());
    EXPECT_EQ (applyPropertyEdits (tree, 0, 2, 3, edits, edited).getErrorMessage(),
               "Slot 1, mode cubase, control 3: 'value' is 'x', must be a whole number");

    PropertyEdit e;
    // Text with no '=' or with an empty key is refused as not KEY=VALUE.
    EXPECT_EQ (parsePropertyEdit ("chan", e).getErrorMessage(), "'chan' is no KEY=VALUE");
    EXPECT_EQ (parsePropertyEdit ("=3", e).getErrorMessage(), "'=3' is no KEY=VALUE");
    // An unknown key is refused with a list of the mapping's properties.
    EXPECT_TRUE (parsePropertyEdit ("kind=knob", e).getErrorMessage().startsWith ("'kind' is no property a control's mapping has; the properties are valueType, value, name,"));
    // lockBy is not accepted as an editable property.
    EXPECT_TRUE (parsePropertyEdit ("lockBy=101", e).failed());
    // An empty value is allowed, and only the first '=' splits, so "name=a=b" gives the value
    // "a=b".
    EXPECT_TRUE (parsePropertyEdit ("name=", e).wasOk());
    EXPECT_EQ (e.value.toString(), "");
    EXPECT_TRUE (parsePropertyEdit ("name=a=b", e).wasOk());
    EXPECT_EQ (e.value.toString(), "a=b");
}

TEST_F (MappingScripting, DifferencesBySlotDawAndControl)
{
    auto other = tree.createCopy();
    // A fresh copy differs in nothing.
    EXPECT_TRUE (diffMappings (tree, other).empty());

    // Texts read from a file and numbers set in memory are the same mapping; the selected slot does not count.
    other.setProperty (Tags::current, 2, nullptr);
    // The default knob holds 18, so the text "18" compares equal to the number.
    other.getChild (0).getChild (1).getChild (2).setProperty (Tags::value, "18", nullptr);
    EXPECT_TRUE (diffMappings (tree, other).empty());

    // Only the slot's properties, this knob and two more nodes change from here; the expected
    // lines list them in slot, mode, control order.
    other.getChild (0).setProperty (Tags::current, 2, nullptr);
    other.getChild (0).setProperty (Tags::daw2, 1, nullptr);
    auto knob = other.getChild (0).getChild (1).getChild (2);
    knob.setProperty (Tags::value, 17, nullptr);
    knob.setProperty (Tags::chan, 2, nullptr);
    // Child 148 is cid 149.
    other.getChild (2).getChild (0).getChild (148).setProperty (Tags::keyName, "One", nullptr);
    // Mode child 4 is mode 5; a mode-level property gets a line without a control.
    other.getChild (1).getChild (4).setProperty (Tags::protocol, 1, nullptr);

    juce::StringArray lines;
    for (const auto& d : diffMappings (tree, other))
        lines.add (differenceLine (d));
    // differenceLine names slots by their 0-based index, unlike the validation messages.
    EXPECT_EQ (lines, juce::StringArray ({ "slot 0: DAW none -> DAW Cubase", "slot 0: send flags 1 0 0 -> send flags 1 1 0",
                                           "slot 0, Cubase, knob 3: CC 18 ch 1 -> CC 17 ch 2",
                                           "slot 1, Ableton Live: protocol '0' -> protocol '1'",
                                           "slot 2, Bitwig, lcd 149: keyName '1' -> keyName 'One'" }));
}
