/*
 * Tests the factory command of korvel-cli, which writes a host's factory mapping tree to a file.
 * Each run goes through CliTest's run, and output joins stdout and stderr so one check covers both
 * streams. The expected bytes come from factoryFileText, which serialises CtlStore's state for a
 * host with the same XML format settings. Usage errors must end with exit 2 and write failures
 * with exit 1, each with a single line of output and no file left behind.
 */
#include "model/CtlStore.h"
#include "model/HostPlatform.h"

#include "support/CliRunner.h"

#include <gtest/gtest.h>

// korvel-cli factory, run as the built program beside the test binary.
namespace
{
// What SAVE FILE writes for the factory tree of a host.
juce::String factoryFileText (korvel::HostPlatform host)
{
    // Builds the store with no tree passed, so the tree is the host's own factory state, then
    // turns it into an XML element.
    const auto xml = korvel::CtlStore (host).getState().createXml();
    // A TemporaryFile deletes its file when destroyed, so the text is read back before this
    // function returns.
    juce::TemporaryFile file;
    // The whole file is compared byte for byte, so these settings must match the command's
    // exactly.
    juce::XmlElement::TextFormat format; // no DTD, UTF-8, lines wrapped at 60
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros compile only in functions returning
    // void.
    EXPECT_TRUE (xml->writeTo (file.getFile(), format));
    return file.getFile().loadFileAsString();
}

class CliFactory : public korvel::test::CliTest
{
protected:
    // Joins both streams so a test can demand total silence or find a message on either stream;
    // the exit code comes back through exitCode.
    juce::String output (const juce::StringArray& args, int& exitCode) const
    {
        const auto r = run (args);
        exitCode = r.exitCode;
        return r.out + r.err;
    }
};
} // namespace

TEST_F (CliFactory, WritesTheFactoryTreeOfTheChosenHostAsSaveFileDoes)
{
    const auto macFile = folder.getChildFile ("mac.korvel");
    const auto linuxFile = folder.getChildFile ("linux.korvel");
    const auto defaultFile = folder.getChildFile ("default.korvel");

    // The output path comes before --host, after it, and with no --host at all, so argument order
    // must not matter.
    for (const auto& [args, file] : { std::pair { juce::StringArray { "factory", macFile.getFullPathName(), "--host", "mac" }, macFile },
                                      std::pair { juce::StringArray { "factory", "--host", "linux", linuxFile.getFullPathName() }, linuxFile },
                                      std::pair { juce::StringArray { "factory", defaultFile.getFullPathName() }, defaultFile } })
    {
        int exitCode = -1;
        const auto said = output (args, exitCode);
        EXPECT_EQ (exitCode, 0) << said;
        EXPECT_TRUE (said.isEmpty()) << said;
        // ASSERT ends the test here, so the comparisons below never run on a file that was not
        // written.
        ASSERT_TRUE (file.existsAsFile());
    }

    const auto macText = macFile.loadFileAsString();
    EXPECT_TRUE (macText.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ (macText, factoryFileText (korvel::HostPlatform::macOS));
    EXPECT_EQ (linuxFile.loadFileAsString(), factoryFileText (korvel::HostPlatform::linuxOS));
    // Without this check, the equality checks above could not tell the two hosts' trees apart.
    EXPECT_NE (macText, linuxFile.loadFileAsString());
    EXPECT_EQ (defaultFile.loadFileAsString(), factoryFileText (korvel::runningPlatform()));

    // and it reads back as a whole tree
    auto tree = juce::ValueTree::fromXml (macText);
    korvel::CtlStore store (tree);
    EXPECT_EQ ((int) store.getControlOfSlot (154, 0).getProperty (Tags::cmd), 1);
}

TEST_F (CliFactory, UsageErrorsAndFailures)
{
    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* says;
    };
    const auto out = folder.getChildFile ("out.korvel").getFullPathName();
    // Exit 2 marks a usage error and exit 1 a write failure, such as a missing parent folder or a
    // path that is a folder.
    const Case cases[] = {
        { { "factory" }, 2, "one output file" },
        { { "factory", out, "--host", "beos" }, 2, "--host" },
        { { "factory", out, "--host" }, 2, "--host" },
        { { "factory", out, out + "2" }, 2, "one output file" },
        { { "factory", out, "--verbose" }, 2, "--verbose" },
        { { "factory", folder.getChildFile ("missing/out.korvel").getFullPathName() }, 1, "cannot write" },
        { { "factory", folder.getFullPathName() }, 1, "cannot write" },
    };
    for (const auto& c : cases)
    {
        int exitCode = -1;
        const auto said = output (c.args, exitCode);
        EXPECT_EQ (exitCode, c.exitCode) << c.args.joinIntoString (" ");
        EXPECT_TRUE (said.contains (c.says)) << said;
        EXPECT_EQ (juce::StringArray::fromLines (said.trimEnd()).size(), 1) << said; // one line
    }
    // No case, not even one whose output path was valid, may create the file.
    EXPECT_FALSE (folder.getChildFile ("out.korvel").exists());
}

TEST_F (CliFactory, HelpListsTheCommand)
{
    int exitCode = -1;
    const auto said = output ({ "--help" }, exitCode);
    EXPECT_EQ (exitCode, 0);
    EXPECT_TRUE (said.contains ("factory OUT [--host mac|linux|windows]")) << said;
}
