/*
 * Tests where the settings store reads and writes its properties file: the shared path when it can
 * be written, the per-user path when it cannot, saves that leave the previous file whole when a
 * write goes wrong, and numbered backups beside the source. SetUp makes a fresh scratch folder and
 * a SettingsLocation of two paths inside it, so the standard system places are only compared,
 * never written. Values are read back through a separate juce::PropertiesFile opened with
 * Settings' own options, so each check also proves JUCE can read what Settings wrote. TearDown
 * removes the whole folder.
 */
#include "support/ScratchFolder.h"
#include "document/Settings.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace
{
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Neither path's parent folders exist yet, so every save here must also create them.
        folder = test::makeScratchFolder ("korvel-settings");
        where = { folder.getChildFile ("shared/Arvix/Dorna/Dorna.conf"), folder.getChildFile ("user/Arvix/Dorna/Dorna.conf") };
    }
    void TearDown() override { folder.deleteRecursively(); }

    // The shared folder cannot be made: a regular file stands where its parent should be.
    void makeSharedUnwritable()
    {
        // An ASSERT inside a void helper only returns from the helper, so the calling test keeps
        // running after a failure here.
        ASSERT_TRUE (folder.getChildFile ("shared").replaceWithText ("not a folder"));
    }

    // Raw bytes, compared whole to show that a file was not rewritten.
    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock b;
        file.loadFileAsData (b);
        return b;
    }

    // A second reader on the same path with the same options, independent of the Settings object
    // under test.
    juce::String readBack (const juce::File& file, const juce::String& key)
    {
        juce::PropertiesFile props (file, Settings::storageOptions());
        return props.getValue (key);
    }

    juce::File folder;
    SettingsLocation where;
};
} // namespace

TEST_F (SettingsTest, StandardPlacesFollowJucesRulesForTheOptions)
{
    // JUCE builds the standard paths from these fields, so the platform paths checked below rest
    // on these values.
    const auto o = Settings::storageOptions();
    EXPECT_EQ (o.applicationName, "Dorna");
    EXPECT_EQ (o.filenameSuffix, ".conf");
    EXPECT_EQ (o.folderName, "Arvix/Dorna");
    EXPECT_EQ (o.osxLibrarySubFolder, "Application Support");
    EXPECT_TRUE (o.commonToAllUsers);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsCompressedBinary);

    const auto standard = Settings::standardLocation();
#if JUCE_LINUX
    // With commonToAllUsers on Linux the shared file goes under /var, and the per-user file under
    // the home folder.
    EXPECT_EQ (standard.shared.getFullPathName(), "/var/Arvix/Dorna/Dorna.conf");
    EXPECT_EQ (standard.perUser, juce::File ("~/Arvix/Dorna/Dorna.conf"));
#elif JUCE_WINDOWS
    // The machine's application data (C:\ProgramData), and the user's roaming one.
    EXPECT_EQ (standard.shared.getFullPathName(), "C:\\ProgramData\\Arvix\\Dorna\\Dorna.conf");
    EXPECT_EQ (standard.perUser,
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Arvix\\Dorna\\Dorna.conf"));
    // Compared against the special location above and also checked by substring, so the per-user
    // file must be in the roaming profile.
    EXPECT_TRUE (standard.perUser.getFullPathName().containsIgnoreCase ("\\AppData\\Roaming\\")) << standard.perUser.getFullPathName();
#elif JUCE_MAC
    EXPECT_EQ (standard.shared.getFullPathName(), "/Library/Application Support/Arvix/Dorna/Dorna.conf");
    EXPECT_EQ (standard.perUser, juce::File ("~/Library/Application Support/Arvix/Dorna/Dorna.conf"));
#endif
}

TEST_F (SettingsTest, WritesTheSharedFileWhenItCanAndJuceReadsIt)
{
    // Nothing is on disk yet, so nothing needs saving and the shared path is the write target.
    Settings settings (where);
    EXPECT_EQ (settings.getSettingsFile(), where.shared);
    EXPECT_FALSE (settings.needsToBeSaved());

    settings.getCommonSettings().setValue ("state", "<slots/>");
    settings.getCommonSettings().setValue ("other", 42);
    // saveIfNeeded returns a juce::Result; it must clear the needs-saving flag after success.
    ASSERT_TRUE (settings.saveIfNeeded().wasOk());
    EXPECT_FALSE (settings.needsToBeSaved());

    EXPECT_EQ (readBack (where.shared, "state"), "<slots/>");
    EXPECT_EQ (readBack (where.shared, "other"), "42");
    // Writing the shared file must not also create the per-user one.
    EXPECT_FALSE (where.perUser.exists());
    // A good save leaves no temporary files matching the pattern beside the target.
    EXPECT_EQ (where.shared.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, files::temporaryFilePattern).size(), 0);

    // A file JUCE wrote reads back too, every key kept.
    juce::PropertiesFile juceFile (where.shared, Settings::storageOptions());
    // A key Settings never set: reopening shows unknown keys are kept and the file is not judged
    // unreadable.
    juceFile.setValue ("extra", "yes");
    ASSERT_TRUE (juceFile.save());
    Settings again (where);
    EXPECT_EQ (again.getCommonSettings().getValue ("state"), "<slots/>");
    EXPECT_EQ (again.getCommonSettings().getValue ("extra"), "yes");
    EXPECT_FALSE (again.sourceIsUnreadable());
}

TEST_F (SettingsTest, AnUnwritableSharedFileGivesWayToThePerUserFile)
{
    // The path to the shared file is blocked, so the per-user file is used for writing and, once
    // it exists, for reading.
    makeSharedUnwritable();
    {
        Settings settings (where);
        EXPECT_EQ (settings.getSettingsFile(), where.perUser);
        settings.getCommonSettings().setValue ("state", "mine");
        ASSERT_TRUE (settings.saveIfNeeded().wasOk());
    }
    EXPECT_EQ (readBack (where.perUser, "state"), "mine");

    Settings next (where);
    EXPECT_EQ (next.getSourceFile(), where.perUser);
    EXPECT_EQ (next.getCommonSettings().getValue ("state"), "mine");
}

TEST_F (SettingsTest, TheSharedFileIsReadUntilThePerUserFileExists)
{
    // Settings stored in the shared file, which this user cannot write (root ignores file
    // permissions, so the check is told).
    ASSERT_TRUE (where.shared.getParentDirectory().createDirectory().wasOk());
    {
        juce::PropertiesFile shared (where.shared, Settings::storageOptions());
        shared.setValue ("state", "shared");
        ASSERT_TRUE (shared.save());
    }
    const auto sharedBytes = bytesOf (where.shared);
    // Reports every file as writable except the shared one.
    const auto sharedIsReadOnly = [this] (const juce::File& f) { return f != where.shared; };

    {
        Settings settings (where);
        // The check is set after construction, yet the getters below already follow it, so it is
        // applied when the file is asked for.
        settings.setWritableCheck (sharedIsReadOnly);
        EXPECT_EQ (settings.getSettingsFile(), where.perUser);
        // While no per-user file exists, values still come from the shared file.
        EXPECT_EQ (settings.getSourceFile(), where.shared);
        EXPECT_EQ (settings.getCommonSettings().getValue ("state"), "shared");

        // Never written over, so no copy is needed.
        EXPECT_TRUE (settings.keepBackup().wasOk());
        EXPECT_FALSE (where.shared.getSiblingFile ("Dorna.conf.bak").exists());

        settings.getCommonSettings().setValue ("state", "mine");
        ASSERT_TRUE (settings.saveIfNeeded().wasOk());
    }
    EXPECT_TRUE (bytesOf (where.shared) == sharedBytes);
    EXPECT_EQ (readBack (where.perUser, "state"), "mine");

    Settings next (where);
    next.setWritableCheck (sharedIsReadOnly);
    // Now that the per-user file exists it becomes the source, so the shared file is no longer
    // read.
    EXPECT_EQ (next.getSourceFile(), where.perUser);
    EXPECT_EQ (next.getCommonSettings().getValue ("state"), "mine");
}

TEST_F (SettingsTest, AnInterruptedSaveLeavesThePreviousFileWhole)
{
    {
        Settings settings (where);
        settings.getCommonSettings().setValue ("state", "first");
        ASSERT_TRUE (settings.saveIfNeeded().wasOk());
    }
    const auto before = bytesOf (where.shared);

    // Each case is a WriteBytes writer that fails in a different way.
    struct Case
    {
        const char* what;
        WriteBytes write;
    };
    const Case cases[] = {
        { "fails half-way", [] (const juce::File& f, const juce::MemoryBlock& d) {
              f.replaceWithData (d.getData(), d.getSize() / 2);
              return false;
          } },
        { "stops half-way and reports success", [] (const juce::File& f, const juce::MemoryBlock& d) {
              // Returns success although only half the bytes landed; the test still expects the
              // save to fail, so a writer's true is not enough for Settings.
              return f.replaceWithData (d.getData(), d.getSize() / 2);
          } },
        { "writes other bytes", [] (const juce::File& f, const juce::MemoryBlock& d) {
              juce::MemoryBlock wrong (d);
              // Flips the lowest bit of the last byte: right length, wrong content.
              static_cast<char*> (wrong.getData())[d.getSize() - 1] ^= 1;
              return f.replaceWithData (wrong.getData(), wrong.getSize());
          } },
        { "cannot open the file", [] (const juce::File&, const juce::MemoryBlock&) { return false; } },
    };

    for (const auto& c : cases)
    {
        Settings settings (where);
        settings.setWriter (c.write);
        // "second " repeated 5000 times is 35000 characters, so a half-way cut falls well inside
        // the data.
        settings.getCommonSettings().setValue ("state", juce::String::repeatedString ("second ", 5000));
        EXPECT_TRUE (settings.saveIfNeeded().failed()) << c.what;
        // The values stay unsaved, so the next saveIfNeeded tries again.
        EXPECT_TRUE (settings.needsToBeSaved()) << c.what;
        // The earlier "first" file must survive byte for byte, whatever the writer did.
        EXPECT_TRUE (bytesOf (where.shared) == before) << c.what;
        EXPECT_EQ (readBack (where.shared, "state"), "first") << c.what;
        EXPECT_EQ (where.shared.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, files::temporaryFilePattern).size(), 0)
            << c.what;

        // The next attempt with a working disk writes it.
        settings.setWriter (writeBytesToFile);
        // Same Settings object with the real writer: the retry succeeds.
        EXPECT_TRUE (settings.saveIfNeeded().wasOk()) << c.what;
        EXPECT_EQ (readBack (where.shared, "state"), juce::String::repeatedString ("second ", 5000)) << c.what;

        settings.getCommonSettings().setValue ("state", "first");
        // Puts "first" back so the next case starts from the same bytes as before.
        ASSERT_TRUE (settings.saveIfNeeded().wasOk());
    }
}

TEST_F (SettingsTest, BackupsAreKeptBesideTheFileAndNeverOverwritten)
{
    ASSERT_TRUE (where.shared.getParentDirectory().createDirectory().wasOk());
    // Plain text, not the stored format, so Settings reports the source as unreadable.
    ASSERT_TRUE (where.shared.replaceWithText ("corrupt one"));

    Settings first (where);
    EXPECT_TRUE (first.sourceIsUnreadable());
    // The first copy is named Dorna.conf.bak beside the source.
    ASSERT_TRUE (first.keepBackup().wasOk());
    const auto bak = where.shared.getSiblingFile ("Dorna.conf.bak");
    EXPECT_EQ (bak.loadFileAsString(), "corrupt one");
    ASSERT_TRUE (first.keepBackup().wasOk()); // the same contents again: no second copy
    EXPECT_FALSE (where.shared.getSiblingFile ("Dorna.conf.bak2").exists());

    ASSERT_TRUE (where.shared.replaceWithText ("corrupt two"));
    Settings second (where);
    // Different contents get the next name, .bak2, and .bak keeps the first copy.
    ASSERT_TRUE (second.keepBackup().wasOk());
    EXPECT_EQ (bak.loadFileAsString(), "corrupt one");
    EXPECT_EQ (where.shared.getSiblingFile ("Dorna.conf.bak2").loadFileAsString(), "corrupt two");
}
