/*
 * Checks that writeTreeAsXml, which writes a juce::ValueTree as XML text without building an
 * XmlElement, gives the same text JUCE gives through createXml and toString. It compares the two
 * across six text formats and across trees that range from the factory mapping to hand-built ones
 * holding every kind of value. The last test goes through MappingFile::write instead, and compares
 * the saved file's bytes with what XmlElement::writeTo writes in the mapping file's format.
 */
#include "document/MappingFile.h"
#include "document/TreeXmlWriter.h"
#include "model/CtlStore.h"
#include "model/MappingShape.h"
#include "model/Tags.h"
#include "support/RandomMappings.h"

#include <gtest/gtest.h>

using namespace korvel;

// The tree written straight as text is byte for byte what JUCE's XmlElement writes of it.
namespace
{
juce::String juceText (const juce::ValueTree& tree, const juce::XmlElement::TextFormat& format)
{
    // Reference output: the tree is first turned into an XmlElement, and JUCE then formats that
    // element.
    return tree.createXml()->toString (format);
}

juce::String ourText (const juce::ValueTree& tree, const juce::XmlElement::TextFormat& format)
{
    juce::MemoryOutputStream out;
    writeTreeAsXml (tree, out, format);
    // The stream's bytes are read back as UTF-8, so both sides are compared as juce::String.
    return out.toUTF8();
}

// Six formats: the mapping file's own (no DTD, UTF-8 declared, wrap at 60), its single-line form
// with and without a header, one with a DTD, a custom header and a wrap length of 10 so that most
// attribute lists wrap, that one in single-line form, and a default format with bare \n line
// endings.
std::vector<juce::XmlElement::TextFormat> formats()
{
    juce::XmlElement::TextFormat file;
    file.dtd = {};
    file.customEncoding = "UTF-8";
    file.lineWrapLength = 60;
    juce::XmlElement::TextFormat withDtd;
    withDtd.dtd = "<!DOCTYPE x>";
    withDtd.customHeader = "<?xml version=\"1.0\"?>";
    withDtd.lineWrapLength = 10;
    juce::XmlElement::TextFormat unixLines;
    unixLines.newLineChars = "\n";
    return { file, file.singleLine(), file.singleLine().withoutHeader(), withDtd, withDtd.singleLine(), unixLines };
}
} // namespace

TEST (TreeXmlWriter, FactoryMappingAsJuceWritesIt)
{
    const auto tree = CtlStore().getState();
    for (const auto& f : formats())
        EXPECT_EQ (ourText (tree, f), juceText (tree, f));
}

TEST (TreeXmlWriter, EveryKindOfValueAndCharacter)
{
    juce::ValueTree root ("slots");
    juce::ValueTree child ("slot");
    const char* texts[] = { "plain", "a&b<c>d\"e'f", "line\nbreak\rand\ttab", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xb9", "", "~{}|\\^`",
                            "                                                                              long" };
    int i = 0;
    for (const auto* t : texts)
        child.setProperty (juce::Identifier ("t" + juce::String (i++)), juce::String::fromUTF8 (t), nullptr);
    child.setProperty ("int", -17, nullptr);
    child.setProperty ("big", (juce::int64) 1 << 40, nullptr);
    child.setProperty ("double", 2.5, nullptr);
    child.setProperty ("flag", true, nullptr);
    // A binary var, so the writer's text for a MemoryBlock property must match JUCE's.
    child.setProperty ("blob", juce::var (juce::MemoryBlock ("\x01\x02\xff", 3)), nullptr);
    // The childless elements "empty" and "bare" check how an element with no children is closed.
    child.appendChild (juce::ValueTree ("empty"), nullptr);
    root.appendChild (child, nullptr);
    root.appendChild (juce::ValueTree ("bare"), nullptr);
    for (const auto& f : formats())
        EXPECT_EQ (ourText (root, f), juceText (root, f));
}

TEST (TreeXmlWriter, RandomMappingsAsJuceWritesThem)
{
    auto tree = CtlStore().getState();
    for (int slot = 0; slot < 3; ++slot)
    {
        test::RandomMappings random (slot + 7);
        // In each slot only the mode at the slot's own index is changed, with slot + 1 passed and
        // a different RandomMappings for each slot.
        random.mapSome (tree.getChild (slot).getChild (slot), slot + 1);
    }
    const auto f = formats()[0];
    EXPECT_EQ (ourText (tree, f), juceText (tree, f));
}

// What SAVE FILE stores is, byte for byte, what XmlElement::writeTo writes of the same tree in the
// mapping file's format, on every shape a mapping takes: the factory mapping, every control of
// every mode changed, hostile texts (markup characters, quotes, control characters, non-ASCII),
// slots without a DAW and slots without their modes.
TEST (TreeXmlWriter, MappingFilesAreWhatWriteToWrites)
{
    const auto factory = CtlStore().getState();

    auto allChanged = factory.createCopy();
    test::RandomMappings random (11);
    for (int slot = 0; slot < 3; ++slot)
    {
        // current becomes 1, 8 and 15 for slots 0 to 2.
        allChanged.getChild (slot).setProperty (Tags::current, 1 + slot * 7, nullptr);
        for (int mode = 1; mode <= modeCount; ++mode)
            for (int cid = 1; cid <= controlsPerMode; ++cid)
                random.map (allChanged.getChild (slot).getChild (mode - 1), cid, CtlMode (mode));
    }

    auto hostile = factory.createCopy();
    const char* texts[] = { "a&b", "\"quoted\"", "<ctl/>", "x > y", "it's", "&amp;", "\xc3\xa9t\xc3\xa9", "\xf0\x9f\x8e\xb9",
                            "\xe2\x80\x93", "tab\there", "line\nend\r", "\x1b[31m", "   ", "" };
    int n = 0;
    for (const auto* t : texts)
    {
        // Text n goes to control n of mode n % modeCount in slot n % 3, so the 14 texts cycle
        // through the slots and the modes.
        auto ctl = hostile.getChild (n % 3).getChild (n % modeCount).getChild (n);
        ctl.setProperty (Tags::name, juce::String::fromUTF8 (t), nullptr);
        ctl.setProperty ("other", juce::String::fromUTF8 (t) + juce::String::fromUTF8 (t), nullptr);
        ++n;
    }

    auto withoutModes = factory.createCopy();
    // Iterating a ValueTree yields handles to its children, so clearing each slot changes
    // withoutModes itself.
    for (auto slot : withoutModes)
        slot.removeAllChildren (nullptr);

    const struct { const char* what; juce::ValueTree tree; } cases[] = {
        { "factory", factory }, { "all changed", allChanged }, { "hostile texts", hostile }, { "slots without modes", withoutModes },
    };
    juce::XmlElement::TextFormat format; // as MappingFile::write writes
    format.dtd = {};
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    for (const auto& c : cases)
    {
        // A fresh temporary file for each case, removed when it goes out of scope.
        const juce::TemporaryFile file (".korvel");
        ASSERT_TRUE (MappingFile::write (c.tree, file.getFile()).wasOk()) << c.what;
        juce::MemoryBlock stored;
        ASSERT_TRUE (file.getFile().loadFileAsData (stored)) << c.what;

        juce::MemoryOutputStream theirs;
        c.tree.createXml()->writeTo (theirs, format);
        // Guards against both sides being equally empty or equally cut short.
        EXPECT_GT (stored.getSize(), 100u) << c.what;
        EXPECT_TRUE (stored == theirs.getMemoryBlock()) << c.what << ": " << stored.getSize() << " bytes, JUCE's "
                                                         << theirs.getDataSize();
    }
}
