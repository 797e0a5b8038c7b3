/*
 * Drives decode, import, get, set and diff through the program and checks their output and exit
 * codes. The fixture adds three helpers: path names a file in the test folder, contents reads a
 * file's bytes, and set runs one set command and fails unless it exits 0. The round-trip test
 * edits slot 1, makes mode 2 its current mode by replacing text, encodes it, decodes it as text
 * and as JSON, imports it into a new factory file and encodes again, expecting byte-equal SysEx.
 * The other tests check one-line refusals, lookup by name and by number with locked followers,
 * exit 2 for bad input, and diff's exit codes.
 */
#include "document/MappingFile.h"
#include "model/CtlStore.h"
#include "support/CliRunner.h"
#include "support/RandomMappings.h"

#include <gtest/gtest.h>

#include <unistd.h>

// korvel-cli's decode, import, get, set and diff, run as the program.
namespace
{
class CliSysex : public korvel::test::CliMappingTest
{
protected:
    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }

    juce::MemoryBlock contents (const juce::String& file) const
    {
        // The load's result is not checked, so a file that cannot be read gives an empty block.
        juce::MemoryBlock b;
        juce::File (file).loadFileAsData (b);
        return b;
    }

    // Sets properties and expects them taken.
    void set (int slot, const char* mode, const char* control, juce::StringArray assignments)
    {
        // Builds "set FILE --slot N --mode M --control C", followed by the KEY=VALUE assignments.
        juce::StringArray args { "set", mapping.getFullPathName(), "--slot", juce::String (slot), "--mode", mode, "--control", control };
        args.addArray (assignments);
        const auto r = run (args);
        // An ASSERT inside a void helper returns from the helper only; the calling test goes on
        // and may fail later on a missing edit.
        ASSERT_EQ (r.exitCode, 0) << control << ": " << r.err;
    }
};
} // namespace

// Edited with set, written with encode, read back with decode and import, written again: the same bytes.
TEST_F (CliSysex, ScriptedSlotTravelsAsSysexAndComesBackExactly)
{
    // The edits mix value kinds: a CC knob with rotation, an LCD sending a note, a hotkey with two
    // modifiers, a program change, a name holding spaces, and an HUI edit in a different mode.
    set (1, "cubase", "knob3", { "chan=2", "value=17", "rotate=2" });
    // An empty "name=" leaves the control unnamed, as the decoded line without a name shows.
    set (1, "cubase", "lcd101", { "valueType=midi", "type=note", "chan=1", "value=60", "name=" });
    set (1, "cubase", "lcd149", { "valueType=hotkey", "ctrl=1", "shift=1", "key=75", "ctrl2=0", "key2=6", "name=Page" });
    set (1, "cubase", "pedalA", { "valueType=midi", "type=program", "chan=16", "value=3" });
    set (1, "cubase", "lcd120", { "name=A       B" });
    set (1, "Pro tools", "lcd113", { "valueType=hui", "value=120", "val1=28", "val2=72", "name=#1C48" });
    // The slot's DAW is Cubase; the Pro tools edit waits in its own mode.
    auto text = mapping.loadFileAsString().replace ("<slot id=\"1\" current=\"0\"", "<slot id=\"1\" current=\"2\"");
    ASSERT_TRUE (mapping.replaceWithText (text));

    const auto encoded = run ({ "encode", mapping.getFullPathName(), "--slot", "1", "--out", path ("a.syx") });
    ASSERT_EQ (encoded.exitCode, 0) << encoded.err;

    const auto decoded = run ({ "decode", path ("a.syx") });
    ASSERT_EQ (decoded.exitCode, 0) << decoded.err;
    const auto lines = juce::StringArray::fromLines (decoded.out.trimEnd());
    // Decode's first line is encode's own line with the DAW's name added after "mode 2".
    EXPECT_EQ (lines[0], encoded.out.trimEnd().replace ("mode 2", "mode 2 (Cubase)"));
    // Only daw2 has its send flag set, which matches the current mode set above.
    EXPECT_EQ (lines[1], "send flags: daw1 0, daw2 1, daw3 0");
    EXPECT_TRUE (lines.contains ("knob 3: CC 17, channel 2, rotation 2"));
    EXPECT_TRUE (lines.contains ("lcd 101: note 60, channel 1"));
    EXPECT_TRUE (lines.contains ("lcd 149: hotkey ctrl+shift+PageUp, C, name \"Page\""));
    EXPECT_TRUE (lines.contains ("pedal A: program 3, channel 16"));
    // Two header lines, then one line per control: 194 controls, the same count the JSON gives
    // below.
    EXPECT_EQ (lines.size(), 2 + 194); // every control with a device record

    const auto json = juce::JSON::parse (run ({ "decode", path ("a.syx"), "--json" }).out);
    EXPECT_EQ ((int) json["slot"], 1);
    EXPECT_EQ ((int) json["mode"], 2);
    EXPECT_EQ (json["daw"].toString(), "Cubase");
    // The digest is the last word of encode's output line, so decode reports the same digest from
    // the bytes alone.
    EXPECT_EQ (json["digest"].toString(), encoded.out.fromLastOccurrenceOf (" ", false, false).trim());
    EXPECT_EQ ((int) json["sendFlags"]["daw2"], 1);
    ASSERT_EQ (json["controls"].size(), 194);
    // controls[2] being knob3 ties the array's order to the controls' order.
    EXPECT_EQ (json["controls"][2]["control"].toString(), "knob3");
    EXPECT_EQ ((int) json["controls"][2]["chan"], 2);

    // Into a factory file, slot 1: the same bytes come out.
    const auto target = path ("target.korvel");
    // Both factory files are made with the same --host, so the diff below sees only what the
    // import changed.
    ASSERT_EQ (run ({ "factory", target, "--host", "linux" }).exitCode, 0);
    const auto imported = run ({ "import", path ("a.syx"), "--into", target, "--slot", "1" });
    ASSERT_EQ (imported.exitCode, 0) << imported.err;
    // import prints the same line as encode, digest included.
    EXPECT_EQ (imported.out, encoded.out);
    ASSERT_EQ (run ({ "encode", target, "--slot", "1", "--out", path ("b.syx") }).exitCode, 0);
    // Encoding the imported slot gives exactly the bytes that were imported.
    EXPECT_EQ (contents (path ("a.syx")), contents (path ("b.syx")));
    EXPECT_EQ (run ({ "validate", target }).exitCode, 0);

    // Only slot 1's Cubase differs from the factory file it was imported into (the HUI edit stayed behind).
    ASSERT_EQ (run ({ "factory", path ("factory.korvel"), "--host", "linux" }).exitCode, 0);
    const auto diff = run ({ "diff", path ("factory.korvel"), target });
    // Exit 1 means the files differ.
    EXPECT_EQ (diff.exitCode, 1);
    for (const auto& line : juce::StringArray::fromLines (diff.out.trimEnd()))
        EXPECT_TRUE (line.startsWith ("slot 1: ") || line.startsWith ("slot 1, Cubase, ")) << line;
    // Factory knob 3 was CC 18 on channel 1; the set above made it CC 17 on channel 2 with
    // rotation 2.
    EXPECT_TRUE (diff.out.contains ("slot 1, Cubase, knob 3: CC 18 ch 1 -> CC 17 ch 2 rotation 2\n"));
}

TEST_F (CliSysex, DecodeAndImportRefuseWithOneLine)
{
    const auto notSysex = path ("notes.txt");
    ASSERT_TRUE (juce::File (notSysex).replaceWithText ("hello\x1b[31m"));
    const auto r = run ({ "decode", notSysex });
    EXPECT_EQ (r.exitCode, 1);
    // Decode looks at the first byte before anything else: "hello" starts with 0x68, not F0, which
    // opens every SysEx message.
    EXPECT_EQ (r.err, "korvel-cli: cannot decode " + notSysex + ": the file is not SysEx: it starts with 0x68, not F0\n");

    const auto before = contents (mapping.getFullPathName());
    const auto i = run ({ "import", notSysex, "--into", mapping.getFullPathName(), "--slot", "0" });
    EXPECT_EQ (i.exitCode, 1);
    EXPECT_EQ (i.err, "korvel-cli: cannot import " + notSysex + ": the file is not SysEx: it starts with 0x68, not F0\n");
    // The refused import left the mapping byte for byte as it was.
    EXPECT_EQ (contents (mapping.getFullPathName()), before);

    // The same output rules as encode: no link replaced, nor the input.
    ASSERT_EQ (run ({ "set", mapping.getFullPathName(), "--slot", "0", "--daw", "cubase" }).exitCode, 0);
    ASSERT_EQ (run ({ "encode", mapping.getFullPathName(), "--slot", "0", "--out", path ("a.syx") }).exitCode, 0);
#if ! JUCE_WINDOWS // making a symbolic link takes a privilege there
    const auto link = folder.getChildFile ("link.korvel");
    ASSERT_TRUE (mapping.createSymbolicLink (link, true));
    const auto toLink = run ({ "import", path ("a.syx"), "--into", link.getFullPathName(), "--slot", "0" });
    EXPECT_EQ (toLink.exitCode, 1);
    // Import writes its target under the same rules as encode, so a symbolic link as --into is
    // refused by name.
    EXPECT_EQ (toLink.err, "korvel-cli: cannot write " + link.getFullPathName() + ": it is a symbolic link\n");
#endif
    // An --into that names the SysEx being read is refused with exit 1.
    EXPECT_EQ (run ({ "import", path ("a.syx"), "--into", path ("a.syx"), "--slot", "0" }).exitCode, 1);
}

TEST_F (CliSysex, GetAndSetByNameIdAndMode)
{
    // The mode is given by its DAW's name and the control by its display name, which holds a
    // space.
    auto get = run ({ "get", mapping.getFullPathName(), "--slot", "0", "--mode", "Ableton Live", "--control", "Fader M" });
    EXPECT_EQ (get.exitCode, 0) << get.err;
    EXPECT_EQ (get.out, "fader M: pitch bend, channel 9\n");
    // The same control by number: mode 5 and id 27 resolve to faderM, as the JSON shows.
    get = run ({ "get", mapping.getFullPathName(), "--slot", "0", "--mode", "5", "--control", "27", "--json" });
    const auto json = juce::JSON::parse (get.out);
    EXPECT_EQ (json["daw"].toString(), "Ableton Live");
    EXPECT_EQ (json["control"].toString(), "faderM");
    EXPECT_EQ (json["type"].toString(), "pitch");
    EXPECT_EQ ((int) json["chan"], 9);

    // A locked follower's edit goes to the button it follows.
    auto reading = korvel::MappingFile::read (mapping);
    ASSERT_TRUE (reading.result.wasOk());
    // Locks controls of slot 2 to lcd 117 directly in the tree; the file is then written back and
    // edited through the program.
    korvel::test::RandomMappings::lock (reading.tree.getChild (2).getChild (0), 117, 1);
    ASSERT_TRUE (korvel::MappingFile::write (reading.tree, mapping).wasOk());
    const auto s = run ({ "set", mapping.getFullPathName(), "--slot", "2", "--mode", "bitwig", "--control", "lcd149", "name=Mine" });
    EXPECT_EQ (s.exitCode, 0) << s.err;
    // The program first reports where the edit went, then prints the leader's new state.
    EXPECT_EQ (s.out, "lcd 149 follows lcd 117: the edit went to lcd 117\nlcd 117: function \"Mine\", note 84\n");
    // lcd 165 follows lcd 117 too, so reading it in mode 1 shows the name just set on the leader.
    EXPECT_EQ (run ({ "get", mapping.getFullPathName(), "--slot", "2", "--mode", "1", "--control", "lcd165" }).out,
               "lcd 165: locked to lcd 117, function \"Mine\", note 84\n");
}

TEST_F (CliSysex, BadInputIsRefusedWithExitTwoAndTheFileStays)
{
    const auto file = mapping.getFullPathName();
    const auto before = contents (file);
    struct Case
    {
        juce::StringArray args;
        const char* err;
    };
    // Each case must exit 2 with exactly this stderr. The range text holds non-ASCII UTF-8 bytes,
    // so it is split as "...\xe2\x80\x93" "16": kept as one literal, the hex escape would also
    // take the digits 1 and 6. A shortened DAW name is refused even though full names match in
    // lowercase elsewhere.
    const std::vector<Case> cases {
        { { "get", file, "--slot", "0", "--mode", "2", "--control", "knob41" },
          "korvel-cli: get: unknown control 'knob41': give an id 1-226 or a short name (knob1, mon1, fader1, faderM, lcd101, pedalA ...)\n" },
        { { "get", file, "--slot", "0", "--mode", "ableton", "--control", "knob1" },
          "korvel-cli: get: a slot has no mode 'ableton': give 1-18 or a DAW name (cubase, \"Pro tools\" ...)\n" },
        { { "get", file, "--slot", "0", "--control", "knob1" }, "korvel-cli: get: slot 0 has no DAW: give --mode M\n" },
        { { "set", file, "--slot", "0", "--mode", "2", "--control", "knob1", "chan" }, "korvel-cli: set: 'chan' is no KEY=VALUE\n" },
        { { "set", file, "--slot", "0", "--mode", "2", "--control", "knob1", "chan=1", "chan=2" }, "korvel-cli: set: 'chan' is given twice\n" },
        { { "set", file, "--slot", "0", "--mode", "2", "--control", "knob1", "chan=19" },
          "korvel-cli: set: slot 0, mode cubase, control 1: 'chan' is 19, must be 0\xe2\x80\x93" "16\n" },
        { { "set", file, "--slot", "0", "--mode", "2", "--control", "knob1", "valueType=midi", "value=128" },
          "korvel-cli: set: slot 0, mode cubase, control 1: 'value' is 128, must be 0\xe2\x80\x93" "127\n" },
        { { "set", file, "--slot", "0", "--mode", "3", "--control", "lcd111", "name=x" },
          "korvel-cli: set: lcd 111 keeps its function in the Pro tools mode\n" },
        { { "set", file, "--slot", "0", "--mode", "2", "--control", "knob1", "name=a\x1b" },
          "korvel-cli: set: slot 0, mode cubase, control 1: 'name' 'a\\x1b' holds a character other than printable ASCII (code 27)\n" },
        { { "set", file, "--slot", "3", "--mode", "2", "--control", "knob1", "chan=1" },
          "korvel-cli: set: --slot takes a slot index 0, 1 or 2 (see korvel-cli --help)\n" },
        { { "set", file, "--slot", "0", "--control", "knob1" }, "korvel-cli: set: give a mapping file and at least one KEY=VALUE (see korvel-cli --help)\n" },
        { { "import", path ("a.syx"), "--into", file }, "korvel-cli: import: give one .syx file, --into MAP.korvel and --slot N (see korvel-cli --help)\n" },
        { { "decode", path ("a.syx"), "--yaml" }, "korvel-cli: decode: unknown option '--yaml' (see korvel-cli --help)\n" },
        { { "diff", file }, "korvel-cli: diff: give two mapping files (see korvel-cli --help)\n" },
    };
    for (const auto& c : cases)
    {
        const auto r = run (c.args);
        EXPECT_EQ (r.exitCode, 2) << c.args.joinIntoString (" ");
        // The expected text goes through fromUTF8 so that its multi-byte sequences compare as
        // characters.
        EXPECT_EQ (r.err, juce::String::fromUTF8 (c.err)) << c.args.joinIntoString (" ");
        EXPECT_TRUE (r.out.isEmpty());
    }
    // The mapping is unchanged after all cases.
    EXPECT_EQ (contents (file), before);
}

TEST_F (CliSysex, DiffExitsAsDiffDoes)
{
    const auto copy = path ("copy.korvel");
    ASSERT_TRUE (mapping.copyFileTo (juce::File (copy)));
    auto same = run ({ "diff", mapping.getFullPathName(), copy });
    // Identical files give exit 0 and no output, as diff(1) does.
    EXPECT_EQ (same.exitCode, 0);
    EXPECT_TRUE (same.out.isEmpty());

    // valueType=null with an empty name clears pedal B in slot 2's luna mode.
    ASSERT_EQ (run ({ "set", copy, "--slot", "2", "--mode", "luna", "--control", "pedalB", "valueType=null", "name=" }).exitCode, 0);
    const auto differ = run ({ "diff", mapping.getFullPathName(), copy });
    EXPECT_EQ (differ.exitCode, 1);
    // One line per change: where it is, the old value, "->", and the new one.
    EXPECT_EQ (differ.out, "slot 2, luna, pedal B: function \"User B\", note 103 -> nothing\n");

    const auto unreadable = run ({ "diff", mapping.getFullPathName(), path ("missing.korvel") });
    // An unreadable file gives exit 2, kept apart from the 1 that means the files differ.
    EXPECT_EQ (unreadable.exitCode, 2);
    EXPECT_TRUE (unreadable.err.startsWith ("korvel-cli: Could not load mapping data: the file "));
}
