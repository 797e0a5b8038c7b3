#include "support/ScratchFolder.h"
#include "document/MappingFile.h"
#include "document/Settings.h"
#include "document/SettingsFormat.h"
#include "model/CtlStore.h"
#include "support/Skipping.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#if JUCE_LINUX
 #include <fcntl.h>
 #include <linux/fs.h>
 #include <sys/ioctl.h>
 #include <unistd.h>
#endif

// The settings file on a full disk, in a folder nobody may write, and in JUCE's other formats.
namespace
{
using namespace korvel;

class SettingsHardening : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = test::makeScratchFolder ("korvel-hardening");
        where = SettingsLocation::inFolder (folder);
        ASSERT_TRUE (where.shared.getParentDirectory().createDirectory().wasOk());
    }
    void TearDown() override { folder.deleteRecursively(); }

    static juce::MemoryBlock bytesOf (const juce::File& f)
    {
        juce::MemoryBlock b;
        f.loadFileAsData (b);
        return b;
    }

    juce::File backup() const { return where.shared.getSiblingFile ("Dorna.conf.bak"); }

    juce::File folder;
    SettingsLocation where;
};

// As JUCE reports a buffered copy on a full disk: done, with nothing written.
bool fullDiskThatSaysDone (const juce::File& f, const juce::MemoryBlock&) { return f.create().wasOk(); }

// A write that fails as a full disk does, with the system's reason.
bool fullDisk (const juce::File& f, const juce::MemoryBlock& data)
{
    f.create();
    return writeBytesToFile (juce::File ("/dev/full"), data);
}

juce::String mappingState()
{
    auto tree = CtlStore().getState();
    tree.getChild (1).setProperty (Tags::current, 4, nullptr);
    return tree.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace

// Without a whole copy, the unusable file is never written over; once the disk has room again in the
// same run, the next save makes the copy first and then writes.
TEST_F (SettingsHardening, AnUnusableFileIsOverwrittenOnlyAfterAWholeCopy)
{
    ASSERT_TRUE (where.shared.replaceWithText ("not a settings file"));
    const auto original = bytesOf (where.shared);

    for (const auto& writer : { WriteBytes (fullDiskThatSaysDone), WriteBytes (fullDisk) })
    {
        Settings settings (where);
        settings.setWriter (writer);
        EXPECT_TRUE (settings.sourceIsUnreadable());
        const auto kept = settings.keepBackup();
        EXPECT_TRUE (kept.failed());
        EXPECT_FALSE (backup().exists()) << "a copy that is not whole is none";
        EXPECT_EQ (backup().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, files::temporaryFilePattern).size(), 0);

        settings.getCommonSettings().setValue ("state", "new");
        const auto refused = settings.saveIfNeeded();
        EXPECT_TRUE (refused.failed());
        EXPECT_TRUE (refused.getErrorMessage().contains ("is left untouched")) << refused.getErrorMessage();
        EXPECT_TRUE (bytesOf (where.shared) == original);
    }

#if ! JUCE_WINDOWS // /dev/full, a disk that is always full, is Linux' own
    // The system's reason is in the message.
    {
        Settings settings (where);
        settings.setWriter (fullDisk);
        EXPECT_TRUE (settings.keepBackup().getErrorMessage().endsWith ("No space left on device")) << settings.keepBackup().getErrorMessage();
    }
#endif

    // The disk has room again in the same run: the copy is made, then the settings are written.
    Settings settings (where);
    settings.setWriter (fullDisk);
    ASSERT_TRUE (settings.keepBackup().failed());
    settings.getCommonSettings().setValue ("state", "new");
    ASSERT_TRUE (settings.saveIfNeeded().failed());
    settings.setWriter (writeBytesToFile);
    ASSERT_TRUE (settings.saveIfNeeded().wasOk());
    EXPECT_TRUE (bytesOf (backup()) == original);
    EXPECT_EQ (Settings (where).getCommonSettings().getValue ("state"), "new");
}

// A file too large to copy in memory is moved aside whole instead.
TEST_F (SettingsHardening, AFileTooLargeToReadIsMovedAside)
{
    {
        juce::FileOutputStream out (where.shared);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (Settings::maxFileBytes); // sparse: quick to make
        out.writeByte ('x');
    }
    Settings settings (where);
    EXPECT_TRUE (settings.sourceIsUnreadable());
    ASSERT_TRUE (settings.keepBackup().wasOk());
    EXPECT_FALSE (where.shared.exists());
    EXPECT_EQ (backup().getSize(), Settings::maxFileBytes + 1);
}

#if JUCE_LINUX
// Root passes the system's permission check everywhere, also where nothing can be written: an
// immutable (or, for other users, read-only) shared folder gives way to the user's file.
TEST_F (SettingsHardening, AReadOnlySharedFolderGivesWayToTheUsersFile)
{
    juce::StringPairArray values;
    values.set ("state", "shared");
    const auto bytes = SettingsFormat::compressed (values);
    ASSERT_TRUE (where.shared.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto dir = where.shared.getParentDirectory();
    const int fd = ::open (dir.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE (fd, 0);
    int flags = 0;
    const bool immutable = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0
                           && (flags |= FS_IMMUTABLE_FL, ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (! immutable)
    {
        ::close (fd);
        if (::geteuid() == 0)
            KORVEL_SKIP_UNLESS_CI ("this file system keeps no immutable flag");
        ASSERT_TRUE (dir.setReadOnly (true));
    }
    const auto restore = [&] {
        if (immutable)
        {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl (fd, FS_IOC_SETFLAGS, &flags);
            ::close (fd);
        }
        else
            dir.setReadOnly (false);
    };

    {
        Settings settings (where);
        EXPECT_EQ (settings.getSettingsFile(), where.perUser);
        EXPECT_EQ (settings.getCommonSettings().getValue ("state"), "shared");
        settings.getCommonSettings().setValue ("state", "mine");
        EXPECT_TRUE (settings.saveIfNeeded().wasOk());
    }
    const auto left = dir.findChildFiles (juce::File::findFilesAndDirectories, false);
    restore();

    EXPECT_EQ (left.size(), 1) << "no probe file is left";
    EXPECT_TRUE (bytesOf (where.shared) == bytes);
    Settings asThisUser (where);
    asThisUser.setWritableCheck ([this] (const juce::File& f) { return f != where.shared; });
    EXPECT_EQ (asThisUser.getCommonSettings().getValue ("state"), "mine");
}
#endif

// JUCE's other formats read back every key: binary, and XML as older versions wrote it (the
// mapping escaped in an attribute) and as this one does (the mapping as an element).
TEST_F (SettingsHardening, EveryFormatOfJuceReadsBack)
{
    const auto state = mappingState();

    juce::XmlElement older ("PROPERTIES");
    auto* value = older.createNewChildElement ("VALUE");
    value->setAttribute ("name", "state");
    value->setAttribute ("val", state);
    auto* other = older.createNewChildElement ("VALUE");
    other->setAttribute ("name", "other");
    other->setAttribute ("val", "a & b < c");

    const auto writeAsJuce = [&] (const juce::File& f, juce::PropertiesFile::StorageFormat format) {
        auto o = Settings::storageOptions();
        o.storageFormat = format;
        juce::PropertiesFile file (f, o);
        file.setValue ("state", state);
        file.setValue ("other", "a & b < c");
        return file.save();
    };
    struct Case
    {
        const char* what;
        std::function<bool (const juce::File&)> write;
    };
    const Case cases[] = {
        { "XML, the mapping in an attribute", [&] (const juce::File& f) { return older.writeTo (f); } },
        { "XML, the mapping as an element", [&] (const juce::File& f) { return writeAsJuce (f, juce::PropertiesFile::storeAsXML); } },
        { "binary", [&] (const juce::File& f) { return writeAsJuce (f, juce::PropertiesFile::storeAsBinary); } },
    };

    for (const auto& c : cases)
    {
        where.shared.deleteFile();
        ASSERT_TRUE (c.write (where.shared)) << c.what;
        Settings settings (where);
        EXPECT_FALSE (settings.sourceIsUnreadable()) << c.what << ": " << settings.readProblem();
        EXPECT_EQ (settings.getCommonSettings().getValue ("other"), "a & b < c") << c.what;

        // The state as the restore reads it, through JUCE's reader or ours.
        const auto xml = settings.getCommonSettings().getXmlValue ("state");
        ASSERT_NE (xml, nullptr) << c.what;
        for (const auto& reading : { MappingFile::fromXml (*xml), MappingFile::fromText (settings.getCommonSettings().getValue ("state")) })
        {
            ASSERT_TRUE (reading.result.wasOk()) << c.what << ": " << reading.result.getErrorMessage();
            EXPECT_EQ ((int) reading.tree.getChild (1).getProperty (Tags::current), 4) << c.what;
        }
    }
}

// Damage is refused whole and named, never read in part.
TEST_F (SettingsHardening, DamagedFilesAreRefusedWhole)
{
    juce::StringPairArray values;
    values.set ("state", mappingState());
    values.set ("other", "x");
    const auto good = SettingsFormat::compressed (values);

    juce::MemoryBlock cut (good);
    cut.setSize (good.getSize() / 2);
    juce::MemoryBlock countTooHigh;
    {
        juce::MemoryOutputStream out (countTooHigh, false);
        out.writeInt ((int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P'));
        out.writeInt (3);
        out.writeString ("state");
        out.writeString ("x");
    }
    const auto text = [] (const juce::String& s) { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); };
    // JUCE writes names and values as UTF-8 ending in a zero byte; 0x8D begins no character, 0xE9 wants two more.
    const auto notUtf8 = [] (const char* name, const char* value) {
        juce::MemoryBlock bytes ("PROP\x02\0\0\0other\0x\0", 16);
        bytes.append (name, std::strlen (name) + 1);
        bytes.append (value, std::strlen (value) + 1);
        return bytes;
    };
    const auto deepValue = "<PROPERTIES><VALUE name=\"state\">" + juce::String::repeatedString ("<a>", 5000)
                           + juce::String::repeatedString ("</a>", 5000) + "</VALUE></PROPERTIES>";

    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        const char* problem; // the start of it
    } cases[] = {
        { "cut in half", cut, "the settings file is damaged: it ends after " },
        { "fewer values than it says", countTooHigh, "the settings file is damaged: it ends after 1 of its 3 values" },
        { "XML of another root", text ("<OTHER/>"), "the settings file is damaged: its root element is not PROPERTIES" },
        { "XML nested too deep", text (deepValue),
          "the settings file is damaged: its XML is refused (line 1: elements nested deeper than 6 levels)" },
        { "not a settings file", text ("hello"), "the settings file is damaged: it is in no format of a settings file" },
        { "a value that is not UTF-8", notUtf8 ("state", "<\x8d/>"), "the settings file is damaged: value 2 of its 2 is not UTF-8 text" },
        { "a name that is not UTF-8", notUtf8 ("st\xe9", "x"), "the settings file is damaged: the name of value 2 of its 2 is not UTF-8 text" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (where.shared.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        Settings settings (where);
        EXPECT_TRUE (settings.sourceIsUnreadable()) << c.what;
        EXPECT_TRUE (settings.readProblem().startsWith (c.problem)) << c.what << ": " << settings.readProblem();
        EXPECT_EQ (settings.getCommonSettings().getAllProperties().size(), 0) << c.what;
    }
}
