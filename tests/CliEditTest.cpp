#include "document/FileEditLock.h"
#include "document/Files.h"
#include "document/MappingFile.h"
#include "model/CtlStore.h"
#include "model/MappingEdit.h"
#include "model/Tags.h"

#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// korvel-cli's commands that change files: what they refuse, what they keep of the file they
// replace, and what two of them do to one file at the same time.
namespace
{
using namespace korvel::test;

juce::MemoryBlock bytesOf (const juce::File& f)
{
    juce::MemoryBlock b;
    f.loadFileAsData (b);
    return b;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitizedBuild = true;
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool sanitizedBuild = true;
 #else
constexpr bool sanitizedBuild = false;
 #endif
#else
constexpr bool sanitizedBuild = false;
#endif

struct stat statOf (const juce::File& f)
{
    struct stat info {};
    ::lstat (f.getFullPathName().toRawUTF8(), &info);
    return info;
}

class CliEdit : public CliMappingTest
{
protected:
    juce::String cli() const { return cliProgram().getFullPathName().quoted ('\''); }
    juce::String path() const { return mapping.getFullPathName(); }

    // The temporary files of replacements left in the folder.
    int leftovers() const { return folder.findChildFiles (juce::File::findFilesAndDirectories, false, korvel::files::temporaryFilePattern).size(); }
};
} // namespace

// Whatever set accepts reads back the same once written; what could not is refused and the file
// stays as it was, byte for byte. Written, a value takes 1 byte a plain character, 5 an '&', 6 a
// '"' and 9 an emoji (as "&#128512;"); 256 bytes is the most a file's value may have.
TEST_F (CliEdit, KeyNamesAreTakenOnlyWhenTheFileCanKeepThem)
{
    const auto emoji = [] (int n) { return juce::String::repeatedString (juce::String::fromUTF8 ("\xf0\x9f\x98\x80"), n); };
    struct Case
    {
        const char* what;
        juce::String value;
        bool taken;
    };
    const Case cases[] = {
        { "256 plain characters", juce::String::repeatedString ("k", 256), true },
        { "257 plain characters", juce::String::repeatedString ("k", 257), false },
        { "51 '&' and a letter", juce::String::repeatedString ("&", 51) + "k", true },
        { "52 '&'", juce::String::repeatedString ("&", 52), false },
        { "42 quotes", juce::String::repeatedString ("\"", 42), true },
        { "43 quotes", juce::String::repeatedString ("\"", 43), false },
        { "28 emoji", emoji (28), true },
        { "29 emoji", emoji (29), false },
    };
    // The three key names in turn: each gets values that fit and values that do not.
    const char* const keyNames[] = { "keyName", "keyName2", "keyName3" };
    int turn = 0;
    for (const auto& c : cases)
    {
        const auto* property = keyNames[turn++ % 3];
        const auto before = bytesOf (mapping);
        const auto r = run ({ "set", path(), "--slot", "0", "--mode", "2", "--control", "lcd133", juce::String (property) + "=" + c.value });
        if (! c.taken)
        {
            EXPECT_EQ (r.exitCode, 2) << c.what << " " << property;
            EXPECT_TRUE (r.err.contains ("bytes long as a mapping file writes it, must be at most 256")) << r.err;
            EXPECT_TRUE (bytesOf (mapping) == before) << c.what;
            continue;
        }
        ASSERT_EQ (r.exitCode, 0) << c.what << " " << property << ": " << r.err;
        const auto reading = korvel::MappingFile::read (mapping);
        ASSERT_TRUE (reading.result.wasOk()) << c.what << ": " << reading.result.getErrorMessage();
        EXPECT_EQ (reading.tree.getChild (0).getChild (1).getChild (132).getProperty (property).toString(), c.value) << c.what;
        EXPECT_EQ (run ({ "validate", path() }).exitCode, 0) << c.what;
    }

    // Characters no file can hold, given as the bytes a shell passes on.
    for (const auto* bytes : { "\\355\\240\\200", "\\364\\220\\200\\200" })
    {
        const auto before = bytesOf (mapping);
        const auto r = runShell (cli() + " set " + path().quoted ('\'') + " --slot 0 --mode 2 --control lcd133 \"keyName=$(printf 'a" + bytes + "')\"", folder);
        EXPECT_EQ (r.exitCode, 2) << bytes << ": " << r.err;
        EXPECT_TRUE (r.err.contains ("which a mapping file cannot hold")) << r.err;
        EXPECT_TRUE (bytesOf (mapping) == before) << bytes;
        EXPECT_EQ (run ({ "validate", path() }).exitCode, 0);
    }
}

// Two edits at once: each is kept, or its command says the file was busy; never lost silently,
// never a failure for an edit that was made.
TEST_F (CliEdit, ConcurrentEditsAreNeverLost)
{
    // Each round is two korvel-cli processes: a sanitized build, many times slower, does fewer.
    const int rounds = sanitizedBuild ? 6 : 25;
    int bothKept = 0;
    for (int round = 0; round < rounds; ++round)
    {
        const auto a = juce::String (round % 100 + 1), b = juce::String (round % 100 + 2);
        juce::ChildProcess first, second;
        const auto command = [&] (const char* control, const juce::String& value) {
            return juce::StringArray { cliProgram().getFullPathName(), "set", path(), "--slot", "0", "--mode", "2", "--control", control,
                                       "valueType=midi", "value=" + value };
        };
        ASSERT_TRUE (first.start (command ("knob1", a)));
        ASSERT_TRUE (second.start (command ("knob2", b)));
        const auto errFirst = first.readAllProcessOutput(), errSecond = second.readAllProcessOutput();
        first.waitForProcessToFinish (60000);
        second.waitForProcessToFinish (60000);

        const auto reading = korvel::MappingFile::read (mapping);
        ASSERT_TRUE (reading.result.wasOk()) << reading.result.getErrorMessage();
        const auto mode = reading.tree.getChild (0).getChild (1);
        const bool keptFirst = mode.getChild (0).getProperty ("value").toString() == a;
        const bool keptSecond = mode.getChild (1).getProperty ("value").toString() == b;
        EXPECT_EQ (first.getExitCode() == 0, keptFirst) << round << ": " << errFirst;
        EXPECT_EQ (second.getExitCode() == 0, keptSecond) << round << ": " << errSecond;
        if (! keptFirst)
        {
            EXPECT_TRUE (errFirst.contains ("is busy")) << errFirst;
        }
        if (! keptSecond)
        {
            EXPECT_TRUE (errSecond.contains ("is busy")) << errSecond;
        }
        bothKept += keptFirst && keptSecond ? 1 : 0;
    }
    // Five seconds of patience is far more than one edit takes in a Release build. Under the sanitizers
    // one edit may take longer: the second is then refused as busy, which loses nothing either.
    if (! sanitizedBuild)
    {
        EXPECT_EQ (bothKept, rounds);
    }
    EXPECT_EQ (leftovers(), 0);
}

// A file another Korvel program holds is not replaced under it: korvel-cli waits, then says so;
// the editor's SAVE FILE does not wait at all.
TEST_F (CliEdit, AFileBeingEditedIsBusy)
{
    ASSERT_EQ (run ({ "encode", path(), "--slot", "0", "--out", "x.syx" }).exitCode, 1); // no DAW yet
    ASSERT_EQ (run ({ "set", path(), "--slot", "0", "--daw", "cubase" }).exitCode, 0);
    ASSERT_EQ (run ({ "encode", path(), "--slot", "0", "--out", "x.syx" }).exitCode, 0);
    const auto before = bytesOf (mapping);
    {
        const korvel::FileEditLock held (mapping, std::chrono::milliseconds (0));
        ASSERT_TRUE (held.result().wasOk());
        const auto busy = "the file " + path().quoted() + " is busy: another Korvel program is changing it; try again";
        for (const auto& args : { juce::StringArray { "set", path(), "--slot", "0", "--control", "knob1", "chan=3" },
                                  juce::StringArray { "import", "x.syx", "--into", path(), "--slot", "1" } })
        {
            const auto r = run (args);
            EXPECT_EQ (r.exitCode, 1) << args[0];
            EXPECT_EQ (r.err.trimEnd(), "korvel-cli: " + busy) << args[0];
        }
        EXPECT_TRUE (bytesOf (mapping) == before);
        const korvel::FileEditLock again (mapping, std::chrono::milliseconds (0));
        EXPECT_EQ (again.result().getErrorMessage(), busy);
    }
    // Released, the next edit goes through.
    EXPECT_EQ (run ({ "set", path(), "--slot", "0", "--control", "knob1", "chan=3" }).exitCode, 0);
}

// A replaced file keeps its permissions and owner; a read-only one is refused unless forced; one
// with other names is replaced with a word about them; a new file gets the permissions the user's
// umask gives.
TEST_F (CliEdit, AReplacedFileKeepsItsModeAndOwner)
{
    const auto setChan = [&] (const juce::String& value, juce::StringArray extra = {}) {
        juce::StringArray args { "set", path(), "--slot", "0", "--mode", "2", "--control", "knob1", "chan=" + value };
        args.addArray (extra);
        return run (args);
    };

    ASSERT_EQ (::chmod (path().toRawUTF8(), 0640), 0);
    // Only root can give a file away; anyone else checks the permissions alone.
    const bool root = ::geteuid() == 0;
    if (root)
    {
        ASSERT_EQ (::chown (path().toRawUTF8(), 4321, 4322), 0);
    }
    ASSERT_EQ (setChan ("2").exitCode, 0);
    EXPECT_EQ (statOf (mapping).st_mode & 07777, 0640u);
    if (root)
    {
        EXPECT_EQ (statOf (mapping).st_uid, 4321u);
        EXPECT_EQ (statOf (mapping).st_gid, 4322u);
    }

    ASSERT_EQ (::chmod (path().toRawUTF8(), 0444), 0);
    const auto before = bytesOf (mapping);
    const auto refused = setChan ("3");
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_EQ (refused.err.trimEnd(), "korvel-cli: cannot write " + path() + ": Failed to write mapping file: Could not replace "
                                          + path().quoted() + ": it is read-only (give --force to replace it anyway)");
    EXPECT_TRUE (bytesOf (mapping) == before);
    ASSERT_EQ (setChan ("3", { "--force" }).exitCode, 0);
    EXPECT_EQ (statOf (mapping).st_mode & 07777, 0444u);
    ASSERT_EQ (::chmod (path().toRawUTF8(), 0644), 0);

    const auto other = folder.getChildFile ("other name.korvel");
    ASSERT_EQ (::link (path().toRawUTF8(), other.getFullPathName().toRawUTF8()), 0);
    const auto linked = bytesOf (mapping);
    const auto withLinks = setChan ("4");
    EXPECT_EQ (withLinks.exitCode, 0);
    EXPECT_EQ (withLinks.err.trimEnd(), "korvel-cli: note: " + path().quoted()
                                         + " had 2 names (hard links): only this one holds the new contents, the others keep the old");
    EXPECT_TRUE (bytesOf (other) == linked);
    EXPECT_FALSE (bytesOf (mapping) == linked);

    for (const auto& [umask, mode] : { std::pair { "077", 0600u }, std::pair { "022", 0644u }, std::pair { "002", 0664u } })
    {
        const auto name = juce::String ("new-") + umask + ".korvel";
        ASSERT_EQ (runShell ("umask " + juce::String (umask) + " && " + cli() + " factory " + name, folder).exitCode, 0);
        EXPECT_EQ (statOf (folder.getChildFile (name)).st_mode & 07777, mode) << umask;
    }
    EXPECT_EQ (leftovers(), 0);
}

// The temporary file is a name of the program's own: a user's files and folders beside the target
// are never touched, and a target whose name is as long as names go can be written.
TEST_F (CliEdit, TemporaryFilesTouchNothingOfTheUsers)
{
    ASSERT_EQ (run ({ "set", path(), "--slot", "0", "--daw", "cubase" }).exitCode, 0);
    ASSERT_EQ (run ({ "encode", path(), "--slot", "0", "--out", "in.syx" }).exitCode, 0);
    const auto mine = folder.getChildFile ("in.korvel.saving");
    ASSERT_TRUE (mine.replaceWithText ("my notes"));
    for (const auto* name : { "out.syx.saving", "out.png.saving", "new.korvel.saving" })
        ASSERT_TRUE (folder.getChildFile (name).createDirectory().wasOk());

    const juce::StringArray commands[] = {
        { "set", path(), "--slot", "0", "--control", "knob1", "chan=5" },
        { "import", "in.syx", "--into", path(), "--slot", "2" },
        { "encode", path(), "--slot", "0", "--out", "out.syx" },
        { "sheet", path(), "--slot", "0", "--out", "out.png" },
        { "factory", "new.korvel" },
    };
    for (const auto& args : commands)
    {
        const auto r = run (args);
        EXPECT_EQ (r.exitCode, 0) << args[0] << ": " << r.err;
        EXPECT_EQ (mine.loadFileAsString(), "my notes") << args[0];
        for (const auto* name : { "out.syx.saving", "out.png.saving", "new.korvel.saving" })
            EXPECT_TRUE (folder.getChildFile (name).isDirectory()) << args[0] << " " << name;
        EXPECT_EQ (leftovers(), 0) << args[0];
    }

    // A name of 255 bytes, the most a name may have.
    const auto longName = juce::String::repeatedString ("m", 248) + ".korvel";
    ASSERT_EQ (longName.getNumBytesAsUTF8(), 255u);
    ASSERT_EQ (run ({ "factory", longName }).exitCode, 0);
    EXPECT_EQ (run ({ "set", longName, "--slot", "1", "--daw", "reaper" }).exitCode, 0);
    EXPECT_EQ (run ({ "set", longName, "--slot", "1", "--control", "knob2", "chan=7" }).exitCode, 0);
    EXPECT_EQ (run ({ "get", longName, "--slot", "1", "--control", "knob2", "--json" }).out.contains ("\"chan\": 7"), true);
}

// A slot's DAW is chosen from the command line, and encode refuses a slot without one as the device
// would, so that a mapping made by the command line can be finished by it.
TEST_F (CliEdit, TheDawIsChosenAndEncodeNeedsOne)
{
    const auto encode = run ({ "encode", path(), "--slot", "1", "--out", "out.syx" });
    EXPECT_EQ (encode.exitCode, 1);
    EXPECT_EQ (encode.err.trimEnd(), "korvel-cli: slot 1 has no DAW: there is nothing the Dorna would take (choose one with korvel-cli set "
                                     "in.korvel --slot 1 --daw NAME)");
    EXPECT_FALSE (folder.getChildFile ("out.syx").exists());

    struct Case
    {
        const char* daw;
        int mode;
        const char* out;
    };
    for (const auto& c : { Case { "cubase", 2, "slot 1 mode 2 (Cubase)\n" }, Case { "17", 17, nullptr }, Case { "Pro Tools", 3, nullptr },
                           Case { "none", 0, "slot 1 mode 0 (no DAW)\n" }, Case { "ableton live", 5, nullptr } })
    {
        const auto r = run ({ "set", path(), "--slot", "1", "--daw", c.daw });
        ASSERT_EQ (r.exitCode, 0) << c.daw << ": " << r.err;
        if (c.out != nullptr)
        {
            EXPECT_EQ (r.out, c.out);
        }
        EXPECT_EQ ((int) korvel::MappingFile::read (mapping).tree.getChild (1).getProperty ("current"), c.mode) << c.daw;
    }

    // With a control: the edit goes to the DAW just chosen.
    ASSERT_EQ (run ({ "set", path(), "--slot", "2", "--daw", "bitwig", "--control", "knob3", "chan=9" }).exitCode, 0);
    EXPECT_TRUE (run ({ "get", path(), "--slot", "2", "--control", "knob3" }).out.contains ("channel 9"));

    const auto encoded = run ({ "encode", path(), "--slot", "1", "--out", "out.syx" });
    ASSERT_EQ (encoded.exitCode, 0) << encoded.err;
    EXPECT_TRUE (encoded.out.startsWith ("slot 1 mode 5 digest "));
    const auto decoded = run ({ "decode", "out.syx" });
    EXPECT_EQ (decoded.exitCode, 0) << decoded.err;
    EXPECT_TRUE (decoded.out.startsWith ("slot 1 mode 5 (Ableton Live) digest ")) << decoded.out;

    const auto before = bytesOf (mapping);
    for (const auto& args : { juce::StringArray { "set", path(), "--slot", "1", "--daw", "cubase6" },
                              juce::StringArray { "set", path(), "--slot", "1", "--daw", "19" },
                              juce::StringArray { "set", path(), "--slot", "1", "--daw", "2", "chan=3" },
                              juce::StringArray { "set", path(), "--slot", "1", "--daw", "2", "--mode", "3" } })
    {
        const auto r = run (args);
        EXPECT_EQ (r.exitCode, 2) << args.joinIntoString (" ");
        EXPECT_TRUE (bytesOf (mapping) == before) << args.joinIntoString (" ");
    }
}

// Messages say what is true, in korvel-cli's numbering and on one line each.
TEST_F (CliEdit, MessagesSayWhatIsTrue)
{
    const auto dash = juce::String::fromUTF8 ("\xe2\x80\x93");
    const auto slot2 = run ({ "set", path(), "--slot", "2", "--mode", "cubase", "--control", "knob1", "chan=19" });
    EXPECT_EQ (slot2.err, "korvel-cli: set: slot 2, mode cubase, control 1: 'chan' is 19, must be 0" + dash + "16\n");
    const auto large = run ({ "set", path(), "--slot", "0", "--mode", "cubase", "--control", "knob1", "valueType=midi", "value=1000000000" });
    EXPECT_EQ (large.err, "korvel-cli: set: slot 0, mode cubase, control 1: 'value' is 1000000000, must be 0" + dash + "127\n");

    const auto a = folder.getChildFile ("a.korvel"), b = folder.getChildFile ("b.korvel");
    ASSERT_TRUE (a.createSymbolicLink (b, true));
    ASSERT_TRUE (b.createSymbolicLink (a, true));
    const auto loop = run ({ "validate", a.getFullPathName() });
    EXPECT_EQ (loop.exitCode, 1);
    EXPECT_EQ (loop.err.trimEnd(), "korvel-cli: Could not load mapping data: the file " + a.getFullPathName().quoted()
                                       + " cannot be reached: its symbolic links lead round in a loop");

    ASSERT_EQ (run ({ "set", path(), "--slot", "0", "--daw", "cubase" }).exitCode, 0);
    ASSERT_EQ (run ({ "encode", path(), "--slot", "0", "--out", "out.syx" }).exitCode, 0);
    for (const auto& args : { juce::StringArray { "get", path(), "--slot", "0", "--control", "lcd133", "--json" },
                              juce::StringArray { "decode", "out.syx", "--json" } })
    {
        const auto r = run (args);
        EXPECT_EQ (r.exitCode, 0) << args[0];
        EXPECT_GT (r.out.length(), 20) << args[0];
        EXPECT_FALSE (r.out.containsChar ('\r')) << args[0];
        EXPECT_TRUE (juce::JSON::parse (r.out).isObject()) << args[0];
    }
}

// A lock never carries an edit to a button that takes none.
TEST (LockedEdits, NeverReachAFixedButton)
{
    auto tree = korvel::CtlStore().getState();
    // Made in memory: a file holding it is refused.
    tree.getChild (0).getChild (2).getChild (117).setProperty (Tags::lockBy, 102, nullptr);
    const auto fixed = tree.getChild (0).getChild (2).getChild (101).createCopy();
    int edited = 0;
    const auto r = korvel::applyPropertyEdits (tree, 0, 3, 118, { { Tags::name, "x" } }, edited);
    EXPECT_EQ (r.getErrorMessage(), "lcd 102 keeps its function in the Pro tools mode");
    EXPECT_TRUE (tree.getChild (0).getChild (2).getChild (101).isEquivalentTo (fixed));
}
