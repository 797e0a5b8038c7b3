#include "document/MappingFile.h"
#include "document/Settings.h"
#include "document/SettingsFormat.h"
#include "model/CtlStore.h"
#include "model/MappingValidator.h"

#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <sys/stat.h>

// Files made to break the readers: every one is refused with its true reason, in time linear in
// its size, by LOAD FILE (MappingFile::read), korvel-cli (validate, encode, send) and the settings
// restore alike.
namespace
{
using namespace korvel;

const juce::String refused = juce::String (MappingFile::loadFailed) + ": ";

juce::String factoryText()
{
    static const auto text = CtlStore().getState().createXml()->toString();
    return text;
}

juce::String repeated (const juce::String& s, int times) { return juce::String::repeatedString (s, times); }

// <slots><a><a>…</a></a></slots>, `levels` deep in all.
juce::String nested (int levels)
{
    return "<slots>" + repeated ("<a>", levels - 1) + repeated ("</a>", levels - 1) + "</slots>";
}

struct Case
{
    const char* what;
    juce::MemoryBlock bytes;
    juce::String reason; // after "Could not load mapping data: "; the whole of it unless startOnly
    bool startOnly = false;
};

juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// "line N" of the character at `index` (JUCE's String::replace would take minutes on a mapping).
juce::String lineAt (const juce::String& text, int index)
{
    const auto* s = text.toRawUTF8();
    return "line " + juce::String (1 + std::count (s, s + text.substring (0, index).getNumBytesAsUTF8(), '\n'));
}

// A factory mapping with one change, written as SAVE FILE does (JUCE escapes control characters).
juce::String factoryWith (const std::function<void (juce::XmlElement&)>& change)
{
    auto xml = CtlStore().getState().createXml();
    change (*xml);
    return xml->toString();
}

std::vector<Case> hostileCases()
{
    const auto factory = factoryText();
    const juce::String notXml = "the file is not well-formed XML (";
    const juce::String deep = "the file nests elements deeper than the 4 levels of a mapping (line 1: elements nested deeper than 4 levels)";
    const juce::String doctype = "the file declares a document type (DOCTYPE), which a mapping never has";
    const auto endLine = lineAt (factory, factory.lastIndexOf ("</slots>"));
    const auto firstCtl = factory.indexOf ("<ctl ");

    // An old mapping with its controls' names quoted on a private file, through an entity.
    const auto entityLeak = "<!DOCTYPE slots [<!ENTITY secret SYSTEM \"/etc/hostname\">]>\n" + factory.fromFirstOccurrenceOf ("\n", false, false)
                                                                                                        .replaceFirstOccurrenceOf ("name=\"\"", "name=\"&secret;\"");
    juce::MemoryBlock withNul = bytesOf ("<slots>x");
    withNul.append ("\0</slots>", 9);
    juce::MemoryBlock utf16;
    utf16.append ("\xff\xfe<\0s\0/\0>\0", 10);
    juce::MemoryBlock latin1 = bytesOf ("<slots ver=\"");
    latin1.append ("\xe9t\xe9\"/>", 6);

    return {
        { "nested 100,000 deep", bytesOf (nested (100000)), deep },
        { "a mapping with one control nested 30,000 deep",
          bytesOf (factory.substring (0, firstCtl) + repeated ("<ctl>", 30000) + factory.substring (firstCtl)),
          "the file nests elements deeper than the 4 levels of a mapping (" + lineAt (factory, firstCtl) + ": elements nested deeper than 4 levels)" },
        { "nested exactly one level too deep", bytesOf ("<slots><slot><mode><ctl><x/></ctl></mode></slot></slots>"), deep },
        { "an external DTD", bytesOf ("<!DOCTYPE slots SYSTEM \"/dev/zero\">\n<slots/>"), doctype },
        { "an entity from a private file", bytesOf (entityLeak), doctype },
        { "a DOCTYPE after the header", bytesOf ("<?xml version=\"1.0\"?>\n<!-- x -->\n<!DOCTYPE slots>\n<slots/>"), doctype },
        { "cut inside its last closing tag", bytesOf (factory.substring (0, factory.lastIndexOf ("</slots>") + 7)),
          notXml + endLine + ": the text ends inside the closing tag of 'slots' (cut short?))" },
        { "cut after an element's closing tag", bytesOf (factory.substring (0, factory.lastIndexOf ("</slot>") + 7)),
          notXml + lineAt (factory, factory.lastIndexOf ("</slot>")) + ": the text ends inside the element 'slots' (cut short?))" },
        { "cut inside an attribute", bytesOf (factory.substring (0, firstCtl + 12)),
          notXml + lineAt (factory, firstCtl) + ": the text ends inside the tag 'ctl' (cut short?))" },
        { "trailing garbage", bytesOf (factory + "garbage"), notXml + lineAt (factory, factory.length()) + ": content after the end of the root element)" },
        { "a second root element", bytesOf (factory + "<slots/>"), notXml + lineAt (factory, factory.length()) + ": a second root element 'slots')" },
        { "text before the root", bytesOf ("hello <slots/>"), notXml + "line 1: content before the root element)" },
        { "no element at all", bytesOf ("<?xml version=\"1.0\"?>\n<!-- nothing -->\n"), notXml + "line 3: there is no element)" },
        { "mismatched tags", bytesOf ("<slots><slot></mode></slots>"), notXml + "line 1: the closing tag 'mode' does not match the element 'slot')" },
        { "a raw escape sequence", bytesOf ("<slots>\x1b]0;owned\x07</slots>"), notXml + "line 1: holds the control character \\x1b)" },
        { "a NUL byte", withNul, notXml + "line 1: holds the control character \\x00 (binary data))" },
        { "UTF-16", utf16, notXml + "line 1: the text is UTF-16, not UTF-8)" },
        { "Latin-1 bytes", latin1, notXml + "line 1: holds bytes that are not UTF-8 text)" },
        { "an unknown entity", bytesOf ("<slots ver=\"&nbsp;\"/>"), notXml + "line 1: an '&' that starts no known entity in the attribute 'ver')" },
        { "a '<' in a value", bytesOf ("<slots ver=\"a<b\"/>"), notXml + "line 1: a '<' inside the value of the attribute 'ver')" },
        { "a value without quotes", bytesOf ("<slots ver=1/>"), notXml + "line 1: the value of the attribute 'ver' is not in quotes)" },
        { "attributes without space", bytesOf ("<slots a=\"1\"b=\"2\"/>"), notXml + "line 1: the character 'b' inside the tag 'slots')" },
        { "an escape sequence in a name",
          bytesOf (factoryWith ([] (juce::XmlElement& x) { x.getChildElement (0)->getChildElement (0)->getChildElement (100)->setAttribute ("name", "\x1b[2J"); })),
          "Slot 1, mode bitwig, control 101: 'name' '\\x1b[2J' holds a character other than printable ASCII (code 27)" },
        // JUCE's reader would decode these, trusting the size in front of the data (-1, 2 GB).
        { "the 27-byte binary attribute", bytesOf ("<slots base64:x=\"-1.AAAA\"/>"),
          "Mapping: the attribute 'base64:x' holds binary data, which a mapping never has" },
        { "a binary attribute of 2 GB", bytesOf ("<slots ver=\"1.32\" base64:x=\"2000000000.AA\"/>"),
          "Mapping: the attribute 'base64:x' holds binary data, which a mapping never has" },
        { "a binary attribute on a control",
          bytesOf (factory.replaceFirstOccurrenceOf ("<ctl id=\"101\"", "<ctl base64:name=\"-1.AAAA\" id=\"101\"")),
          "Slot 1, mode bitwig, control 101: the attribute 'base64:name' holds binary data, which a mapping never has" },
        { "text in a CDATA section", bytesOf ("<slots><![CDATA[stray]]></slots>"), "Mapping: holds the text 'stray', a mapping has none" },
        { "an attribute value of 257 bytes", bytesOf ("<slots ver=\"" + repeated ("&amp;", 51) + "xx\"/>"),
          "the file holds far more than a mapping (line 1: the value of the attribute 'ver' is longer than 256 bytes)" },
        { "an element with 65 attributes", bytesOf ("<slots" + [] { juce::String a; for (int i = 0; i < 65; ++i) a << " a" << i << "=\"\""; return a; }() + "/>"),
          "the file holds far more than a mapping (line 1: more than 64 attributes in the element 'slots')" },
        { "100,001 elements", bytesOf ("<slots>" + repeated ("<s/>", 100000) + "</slots>"),
          "the file holds far more than a mapping (line 1: more than 100000 elements)" },
    };
}

class HostileFiles : public korvel::test::CliTest
{
protected:
    juce::File write (const juce::MemoryBlock& bytes, const juce::String& name = "hostile.korvel") const
    {
        const auto f = folder.getChildFile (name);
        EXPECT_TRUE (f.replaceWithData (bytes.getData(), bytes.getSize()));
        return f;
    }
};
} // namespace

// As a file (LOAD FILE) and as the text of the settings' state: the same reason, and no text of a
// file an entity pointed at.
TEST_F (HostileFiles, EachIsRefusedWithItsReason)
{
    const auto secret = juce::File ("/etc/hostname").loadFileAsString().trim();
    for (const auto& c : hostileCases())
    {
        const auto r = MappingFile::read (write (c.bytes)).result;
        ASSERT_TRUE (r.failed()) << c.what;
        EXPECT_EQ (r.getErrorMessage(), refused + c.reason) << c.what;
        EXPECT_TRUE (secret.isEmpty() || ! r.getErrorMessage().contains (secret)) << c.what;

        // A string holds neither a NUL nor bytes that are not UTF-8: those are cases of files only.
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (c.bytes.getData()), (int) c.bytes.getSize());
        if (text.getNumBytesAsUTF8() == c.bytes.getSize() && ! c.reason.contains ("UTF"))
        {
            EXPECT_EQ (MappingFile::fromText (text).result.getErrorMessage(), c.reason) << c.what;
        }
    }
}

// The editor's words as korvel-cli says them: slots by the index --slot takes.
static juce::String slotsByIndex (juce::String reason)
{
    for (int s = 1; s <= 3; ++s)
        reason = reason.replace ("Slot " + juce::String (s) + ",", "slot " + juce::String (s - 1) + ",");
    return reason;
}

// The same files through the program: refused with the editor's words, never a crash, and no
// byte of a control sequence reaches the terminal raw.
TEST_F (HostileFiles, KorvelCliRefusesThemToo)
{
    const auto cases = hostileCases();
    for (const auto& c : cases)
    {
        const auto file = write (c.bytes);
        const auto expected = "korvel-cli: " + refused + slotsByIndex (c.reason);
        const auto validate = run ({ "validate", file.getFullPathName() });
        EXPECT_EQ (validate.exitCode, 1) << c.what;
        EXPECT_EQ (validate.err.trimEnd(), expected) << c.what;
        EXPECT_FALSE (validate.err.containsAnyOf ("\x1b\x07")) << c.what;
    }
    // Every command that reads a mapping reads through the same door.
    ASSERT_EQ (run ({ "factory", "good.korvel" }).exitCode, 0);
    ASSERT_EQ (run ({ "set", "good.korvel", "--slot", "0", "--daw", "cubase" }).exitCode, 0);
    ASSERT_EQ (run ({ "encode", "good.korvel", "--slot", "0", "--out", "in.syx" }).exitCode, 0);
    for (const auto* what : { "nested 100,000 deep", "an external DTD", "a second root element", "the 27-byte binary attribute" })
    {
        const auto& c = *std::find_if (cases.begin(), cases.end(), [&] (const Case& x) { return juce::String (x.what) == what; });
        const auto file = write (c.bytes);
        const auto path = file.getFullPathName();
        for (const auto& args : { juce::StringArray { "encode", path, "--slot", "0", "--out", "out.syx" },
                                  juce::StringArray { "send", path, "--slot", "0", "--virtual" },
                                  juce::StringArray { "get", path, "--slot", "0", "--mode", "1", "--control", "knob1" },
                                  juce::StringArray { "set", path, "--slot", "0", "--mode", "1", "--control", "knob1", "chan=2" },
                                  juce::StringArray { "diff", path, path },
                                  juce::StringArray { "sheet", path, "--slot", "0", "--out", "out.png" },
                                  juce::StringArray { "import", "in.syx", "--into", path, "--slot", "0" } })
        {
            const auto r = run (args);
            // diff exits as diff does when a file cannot be read.
            EXPECT_EQ (r.exitCode, args[0] == "diff" ? 2 : 1) << args[0] << ": " << what;
            EXPECT_EQ (r.err.trimEnd(), "korvel-cli: " + refused + c.reason) << args[0] << ": " << what;
        }
        EXPECT_FALSE (folder.getChildFile ("out.syx").exists());
    }
}

// What is not a regular file is named for what it is, and never read as one.
TEST_F (HostileFiles, NonFilesAreNamedForWhatTheyAre)
{
    const auto fifo = folder.getChildFile ("pipe.korvel");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto sub = folder.getChildFile ("a folder.korvel");
    ASSERT_TRUE (sub.createDirectory().wasOk());
    const auto empty = folder.getChildFile ("empty.korvel");
    ASSERT_TRUE (empty.create().wasOk());

    const struct
    {
        juce::File file;
        juce::String reason;
    } cases[] = {
        { sub, sub.getFullPathName().quoted() + " is a folder, not a file" },
        { fifo, fifo.getFullPathName().quoted() + " is not a regular file (it is a FIFO (named pipe))" },
        { juce::File ("/dev/zero"), "\"/dev/zero\" is not a regular file (it is a device)" },
        { empty, "the file is empty" },
        { folder.getChildFile ("nowhere.korvel"), "the file " + folder.getChildFile ("nowhere.korvel").getFullPathName().quoted() + " does not exist" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (MappingFile::read (c.file).result.getErrorMessage(), refused + c.reason);
        const auto cli = run ({ "validate", c.file.getFullPathName() });
        EXPECT_EQ (cli.exitCode, 1);
        EXPECT_EQ (cli.err.trimEnd(), "korvel-cli: " + refused + c.reason);
    }
}

// A settings file whose state is hostile reads as one without a mapping, as the restore asks for
// it (JUCE's own reader behind getXmlValue never sees the text): the editor starts with the
// factory mapping, keeps the file as a backup and then writes a good one over it.
TEST_F (HostileFiles, SettingsWithAHostileStateAreKeptAsABackup)
{
    const juce::String states[] = { nested (100000), "<!DOCTYPE slots SYSTEM \"/dev/zero\"><slots ver=\"1.32\"/>",
                                    factoryText() + "<slots/>", "<slots ver=\"" + repeated ("&amp;", 60000) + "\"/>" };
    int n = 0;
    for (const auto& state : states)
    {
        const auto where = SettingsLocation::inFolder (folder.getChildFile ("settings" + juce::String (++n)));
        ASSERT_TRUE (where.shared.getParentDirectory().createDirectory().wasOk());
        juce::StringPairArray values;
        values.set ("state", state);
        const auto bytes = SettingsFormat::compressed (values);
        ASSERT_TRUE (where.shared.replaceWithData (bytes.getData(), bytes.getSize()));

        {
            Settings settings (where);
            EXPECT_TRUE (settings.sourceIsUnreadable()) << n;
            EXPECT_EQ (settings.getCommonSettings().getXmlValue ("state"), nullptr) << n;
            ASSERT_TRUE (settings.keepBackup().wasOk()) << n;
            settings.getCommonSettings().setValue ("state", factoryText());
            ASSERT_TRUE (settings.saveIfNeeded().wasOk()) << n;
        }
        juce::MemoryBlock kept;
        ASSERT_TRUE (where.shared.getSiblingFile ("Dorna.conf.bak").loadFileAsData (kept)) << n;
        EXPECT_TRUE (kept == bytes) << n;

        Settings next (where);
        EXPECT_FALSE (next.sourceIsUnreadable()) << n;
        EXPECT_TRUE (MappingFile::fromText (next.getCommonSettings().getValue ("state")).result.wasOk()) << n;
    }
}

// Numbers set in memory beyond int's range are refused as they are, never converted (a double of
// 2^40 once went through a cast to int): as out of range when whole, else as no whole number.
TEST (HostileValues, NumbersBeyondIntAreRefusedNotConverted)
{
    const auto range = juce::String::fromUTF8 ("0\xe2\x80\x93") + "16";
    const struct
    {
        juce::var value;
        juce::String said;
    } cases[] = {
        { 1099511627776.0, "1099511627776, must be " + range },
        { -1099511627776.0, "-1099511627776, must be " + range },
        { (juce::int64) 1 << 40, "1099511627776, must be " + range },
        { 4294967296.0 + 5, "4294967301, must be " + range },
        { std::nan (""), "'nan', must be a whole number " + range },
        { -std::numeric_limits<double>::infinity(), "'-inf', must be " + range },
        { 2.5, "'2.5', must be a whole number " + range },
        { 1.0e300, "'1.0e300', must be " + range },
    };
    for (const auto& c : cases)
    {
        auto tree = CtlStore().getState();
        tree.getChild (0).getChild (0).getChild (4).setProperty (Tags::chan, c.value, nullptr);
        EXPECT_EQ (validateMappingTree (tree).getErrorMessage(), "Slot 1, mode bitwig, control 5: 'chan' is " + c.said);
    }
    auto tree = CtlStore().getState();
    tree.getChild (0).getChild (0).getChild (4).setProperty (Tags::chan, 16.0, nullptr);
    EXPECT_TRUE (validateMappingTree (tree).wasOk());
}
