#include "FuzzBytes.h"
#include "FuzzChecks.h"
#include "MappingSupport.h"

#include "document/Files.h"
#include "document/MappingFile.h"
#include "model/MappingValidator.h"
#include "model/Tags.h"

#include <cctype>
#include <iterator>

// Whatever the mapping reader accepts is written (SAVE FILE), read back as the same tree, written
// as the same bytes, and every slot with a DAW encodes for the device and decodes again.
// The input is one of:
// - a mapping file's text (starting with '<', white space or a byte order mark);
// - 0x01, three bytes choosing a control, and a text that replaces its element in the factory mapping;
// - anything else: three bytes choosing each slot's DAW (0 for none), then edits to the factory
//   mapping, each setting or removing one property of the root, a slot, a mode or a control, to a
//   text or a number of the input's choosing. A tree the
//   validator accepts must then be read back from its file as the same tree, and one it refuses
//   must be refused once written as well.
namespace korvel::fuzz
{
namespace
{
const std::vector<juce::Identifier>& knownProperties()
{
    using namespace Tags;
    static const std::vector<juce::Identifier> all { current, ver, id, daw1, daw2, daw3, protocol, kind, valueType, value, name,
                                                     lockBy, ctrl, shift, alt, cmd, key, keyName, type, chan, rotate, val1, val2,
                                                     usesOwnName, ctrl2, shift2, alt2, cmd2, key2, keyName2, ctrl3, shift3, alt3, cmd3,
                                                     key3, keyName3, mode };
    return all;
}

// Words the validator looks for; found by chance only rarely.
const juce::StringArray& words()
{
    static const juce::StringArray all { "",       "0",        "1",      "-1",    "2",      "16",     "17",    "127",  "128",
                                         "nil",    "null",     "midi",   "func",  "hui",    "hotkey", "mouse", "note", "cc",
                                         "pitch",  "program",  "button", "knob",  "fader",  "pedal",  "pad",   "keyboard",
                                         "other",  "cubase",   "bitwig", "pro-tools", "101", "133",  "180",   "wheel up",
                                         "-0",     "+1",       " 1",     "1 ",    "01",     "1.0",    "4294967297", "-9223372036854775808" };
    return all;
}

// A property name the reader could have read: letters, digits, "_-:." and beyond ASCII.
juce::Identifier nameOf (FuzzBytes& in)
{
    static const char* const pieces[] { "a", "b", "z", "A", "Q", "0", "9", "_", "-", ":", ".", "key", "Name", "\xc3\xa9", "\xe5\x90\x8d" };
    juce::String s;
    for (int n = 1 + in.below (12); --n >= 0;)
        s += juce::String::fromUTF8 (pieces[in.below ((int) std::size (pieces))]);
    // JUCE would decode an attribute "base64:…": the reader refuses it, so no file holds one.
    if (s.startsWith ("base64:"))
        s = "x" + s;
    return s;
}

juce::var valueOf (FuzzBytes& in, int kind)
{
    switch (kind)
    {
        case 0: return in.text (300);
        case 1: return juce::String (in.below (400) - 150);
        case 2: return juce::String (in.int64());
        default: return words()[in.below (words().size())];
    }
}

void applyEdits (juce::ValueTree root, FuzzBytes& in)
{
    for (int edits = 0; edits < 24 && ! in.empty(); ++edits)
    {
        const auto op = in.byte();
        auto node = root;
        const int level = op & 3;
        if (level >= 1)
            node = node.getChild (in.below (3));
        if (level >= 2)
            node = node.getChild (in.below (18));
        if (level >= 3)
            node = node.getChild (in.below (226));

        const auto choice = in.byte();
        const auto& known = knownProperties();
        const auto property = choice < 224 ? known[choice % known.size()] : nameOf (in);
        if ((op & 4) != 0)
            node.removeProperty (property, nullptr);
        else
            node.setProperty (property, valueOf (in, (op >> 3) & 3), nullptr);
    }
}

bool startsLikeText (uint8_t b) { return b == '<' || b == 0xEF || std::isspace (b); }
} // namespace

juce::String checkMappingRoundTrip (const uint8_t* data, size_t size, const juce::File& scratch)
{
    const auto& factory = factoryMapping (scratch);
    const auto file = scratch.getChildFile ("round-trip.korvel");
    const auto* text = reinterpret_cast<const char*> (data);
    std::string given;
    if (size > 0 && startsLikeText (data[0]))
        given.assign (text, size);
    else if (size >= 4 && data[0] == 0x01)
        given = withControlReplaced (factory, data + 1, { text + 4, size - 4 });
    else
    {
        auto edited = factory.tree.createCopy();
        FuzzBytes in (data, size);
        for (int slot = 0; slot < 3; ++slot)
            edited.getChild (slot).setProperty (Tags::current, in.below (19), nullptr);
        applyEdits (edited, in);

        const auto verdict = validateMappingTree (edited);
        if (const auto r = MappingFile::write (edited, file); r.failed())
            return "SAVE FILE fails: " + r.getErrorMessage();
        const auto written = fileText (file);
        const auto reading = MappingFile::read (file);
        if (verdict.wasOk() && reading.result.failed())
            return "the validator accepts a tree that is refused once written: " + reading.result.getErrorMessage();
        if (verdict.failed() && reading.result.wasOk())
            return "the validator refuses a tree (" + verdict.getErrorMessage() + ") that is accepted once written";
        if (reading.result.failed())
            return {};
        if (const auto d = firstDifference (edited, reading.tree); d.isNotEmpty())
            return "the tree written is read back differently: " + d;
        // Read back, it is written as the same bytes (texts where the edits put numbers).
        if (const auto r = MappingFile::write (reading.tree, file); r.failed() || fileText (file) != written)
            return "a mapping read back is written differently";
        file.deleteFile();
        return encodeEverySlot (reading.tree);
    }
    if (! writeBytesToFile (file, { given.data(), given.size() }))
        return "cannot write " + file.getFullPathName();
    const auto accepted = MappingFile::read (file).tree;
    if (! accepted.isValid())
        return {};

    if (const auto r = MappingFile::write (accepted, file); r.failed())
        return "SAVE FILE fails on an accepted mapping: " + r.getErrorMessage();
    const auto again = MappingFile::read (file);
    file.deleteFile();
    if (again.result.failed())
        return "an accepted mapping is refused once written: " + again.result.getErrorMessage();
    if (const auto d = firstDifference (accepted, again.tree); d.isNotEmpty())
        return "an accepted mapping is read back differently once written: " + d;
    return encodeEverySlot (again.tree);
}
} // namespace korvel::fuzz
