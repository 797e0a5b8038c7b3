/*
 * Runs korvel-cli validate on one good mapping and a set of damaged, empty and missing files, and
 * checks its exit code and output against what MappingFile::read answers for the same file. The
 * fixture supplies `folder` for the files and `run`, whose result carries the exit code and the
 * out and err texts. A second test checks that malformed command lines end with their own exit
 * code.
 */
#include "document/MappingFile.h"
#include "model/CtlStore.h"

#include "support/CliRunner.h"

#include <gtest/gtest.h>

// korvel-cli validate, run as the built program beside the test binary, against the editor's
// own verdicts on the same files.
namespace
{
using namespace korvel;

// Adds nothing to CliTest; it exists to name these tests.
class MappingFileCli : public korvel::test::CliTest
{
};
} // namespace

TEST_F (MappingFileCli, GivesTheEditorsVerdicts)
{
    // Slots 0 and 2 get a current mode so the ok line names them; slot 1 keeps the factory
    // selection, which the expected line gives as none.
    auto tree = CtlStore().getState();
    tree.getChild (0).setProperty (Tags::current, CtlMode::reaper, nullptr);
    tree.getChild (2).setProperty (Tags::current, CtlMode::proTools, nullptr);
    const auto good = folder.getChildFile ("good.korvel");
    ASSERT_TRUE (MappingFile::write (tree, good).wasOk());

    // Copies the tree, sets one property on the control at child 116 of slot 1's second mode, and
    // writes the copy's XML to a file of the given name.
    const auto withControl = [&] (const juce::String& name, const juce::Identifier& property, const juce::var& value) {
        auto t = tree.createCopy();
        t.getChild (1).getChild (1).getChild (116).setProperty (property, value, nullptr);
        const auto f = folder.getChildFile (name);
        EXPECT_TRUE (t.createXml()->writeTo (f));
        return f;
    };
    const auto text = [&] (const juce::String& name, const juce::String& contents) {
        const auto f = folder.getChildFile (name);
        EXPECT_TRUE (f.replaceWithText (contents));
        return f;
    };

    // Eight files: the good one, three with one changed control, three with replaced text (a wrong
    // root, nothing, and the good file cut by 100 characters), and one that does not exist.
    const juce::File files[] = {
        good,
        withControl ("chan.korvel", Tags::chan, 19),
        withControl ("name.korvel", Tags::name, "far too long a name"),
        withControl ("key.korvel", Tags::key, -1),
        text ("root.korvel", "<mapping/>"),
        text ("empty.korvel", ""),
        text ("half.korvel", good.loadFileAsString().dropLastCharacters (100)),
        folder.getChildFile ("missing.korvel"),
    };

    int refused = 0;
    for (const auto& f : files)
    {
        // The editor's verdict: what LOAD FILE would answer, naming slots by the index korvel-cli takes.
        const auto editor = MappingFile::read (f, SlotNaming::index).result;
        // Each file is validated by its own run of the program, so one verdict cannot affect the
        // next.
        const auto cli = run ({ "validate", f.getFullPathName() });
        if (editor.wasOk())
        {
            EXPECT_EQ (cli.exitCode, 0) << f.getFileName();
            // Every file the editor accepts must produce the same slot line, because each copy
            // keeps the selections set above.
            EXPECT_EQ (cli.out.trim(), "ok: slot 0 reaper, slot 1 none, slot 2 pro-tools") << f.getFileName();
        }
        else
        {
            ++refused;
            EXPECT_EQ (cli.exitCode, 1) << f.getFileName();
            // A refusal repeats the editor's message word for word after the program's name, on
            // err only.
            EXPECT_EQ (cli.err.trim(), "korvel-cli: " + editor.getErrorMessage()) << f.getFileName();
            EXPECT_TRUE (cli.out.isEmpty()) << f.getFileName();
        }
    }
    // Worked count: good and key -1 pass, since -1 is inside -1 to 127; channel 19, the
    // 19-character name, the wrong root, the empty file, the cut file and the missing file give 6.
    EXPECT_EQ (refused, 6);
}

TEST_F (MappingFileCli, UsageErrors)
{
    // Exit code 2 sets a usage error apart from a refused file (1): no path, two paths, and an
    // option the command does not take.
    EXPECT_EQ (run ({ "validate" }).exitCode, 2);
    EXPECT_EQ (run ({ "validate", "a.korvel", "b.korvel" }).exitCode, 2);
    EXPECT_EQ (run ({ "validate", "--strict", "a.korvel" }).exitCode, 2);
}
