#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "firmware/CommandLines.h"
#include "firmware/ToolLocation.h"

#ifdef _WIN32
 #include <windows.h>
#endif

// korvel-cli, run as the built program beside the test binary.
namespace korvel::test
{
inline juce::File cliProgram() { return siblingProgram ("korvel-cli"); }

// What the editor wrote and what korvel-cli wrote for the same thing are the same bytes, and more
// than `atLeast` of them.
inline ::testing::AssertionResult sameFileBytes (const juce::File& ours, const juce::File& cli, size_t atLeast)
{
    juce::MemoryBlock a, b;
    if (! ours.loadFileAsData (a) || ! cli.loadFileAsData (b))
        return ::testing::AssertionFailure() << "cannot read " << ours.getFullPathName() << " or " << cli.getFullPathName();
    if (a.getSize() <= atLeast)
        return ::testing::AssertionFailure() << ours.getFileName() << " holds only " << a.getSize() << " bytes";
    if (a != b)
        return ::testing::AssertionFailure() << ours.getFileName() << " (" << a.getSize() << " bytes) and " << cli.getFileName()
                                             << " (" << b.getSize() << " bytes) differ";
    return ::testing::AssertionSuccess();
}

struct CliRun
{
    int exitCode = -1;
    juce::String out, err;
};

#ifdef _WIN32
// Runs korvel-cli with args in folder (its working directory), keeping stdout and stderr apart, each
// written to a file of the folder; no shell in between.
inline CliRun runCli (const juce::StringArray& args, const juce::File& folder)
{
    // Files of this run's own, outside the folder the test looks at: a program that has ended may hold
    // its files a moment longer (Wine), so they may not go at once.
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto name = "korvel-cli-run-" + juce::Uuid().toDashedString();
    const auto outFile = temp.getChildFile (name + ".out"), errFile = temp.getChildFile (name + ".err");
    SECURITY_ATTRIBUTES inheritable { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };
    const auto open = [&] (const juce::File& f) {
        return CreateFileW (f.getFullPathName().toWideCharPointer(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            &inheritable, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE out = open (outFile), err = open (errFile);
    juce::StringArray words { cliProgram().getFullPathName() };
    words.addArray (args);
    std::wstring line (windowsCommandLine (words).toWideCharPointer());
    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION child {};
    CliRun run;
    const bool started = CreateProcessW (cliProgram().getFullPathName().toWideCharPointer(), line.data(), nullptr, nullptr, TRUE,
                                         CREATE_NO_WINDOW, nullptr, folder.getFullPathName().toWideCharPointer(), &startup, &child);
    CloseHandle (out);
    CloseHandle (err);
    if (! started)
        return run;
    WaitForSingleObject (child.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess (child.hProcess, &code);
    CloseHandle (child.hThread);
    CloseHandle (child.hProcess);
    run.exitCode = (int) code;
    run.out = outFile.loadFileAsString();
    run.err = errFile.loadFileAsString();
    outFile.deleteFile();
    errFile.deleteFile();
    return run;
}
#else
// Runs a /bin/sh command line in folder (its working directory), keeping stdout and stderr apart:
// for arguments a juce::String cannot hold (bytes that are no UTF-8), or a shell around the program.
inline CliRun runShell (const juce::String& command, const juce::File& folder)
{
    const auto outFile = folder.getChildFile ("cli.out"), errFile = folder.getChildFile ("cli.err");
    const auto line = "cd " + folder.getFullPathName().quoted ('\'') + " && " + command + " >" + outFile.getFullPathName().quoted ('\'')
                      + " 2>" + errFile.getFullPathName().quoted ('\'');
    juce::ChildProcess process;
    CliRun run;
    if (! process.start (juce::StringArray { "/bin/sh", "-c", line }))
        return run;
    process.waitForProcessToFinish (60000);
    run.exitCode = (int) process.getExitCode();
    run.out = outFile.loadFileAsString();
    run.err = errFile.loadFileAsString();
    return run;
}

// Runs korvel-cli with args in folder (its working directory), keeping stdout and stderr apart;
// `environment` goes before it on the command line (e.g. "env -u DISPLAY").
inline CliRun runCli (const juce::StringArray& args, const juce::File& folder, const juce::String& environment = {})
{
    juce::StringArray quoted;
    for (const auto& a : args)
        quoted.add (a.quoted ('\''));
    return runShell (environment + " " + cliProgram().getFullPathName().quoted ('\'') + " " + quoted.joinIntoString (" "), folder);
}
#endif

// A fresh working folder for each test of the program.
class CliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (cliProgram().existsAsFile()) << "korvel-cli is not built beside the tests";
        // A name of its own: tests run in parallel processes, and a name merely free when looked at
        // can be taken by another test, whose TearDown then removes this one's files.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvel-cli-test-" + juce::Uuid().toDashedString());
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }
    void TearDown() override { folder.deleteRecursively(); }

    CliRun run (const juce::StringArray& args) const { return runCli (args, folder); }

    juce::File folder;
};

// The same, with the factory mapping (for a Linux host) in the folder as "in.korvel".
class CliMappingTest : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        mapping = folder.getChildFile ("in.korvel");
        ASSERT_EQ (run ({ "factory", mapping.getFullPathName(), "--host", "linux" }).exitCode, 0);
    }

    // A copy of the mapping whose slot `slot` has the DAW `mode`, as `name` in the folder.
    juce::File mappingWithDaw (int slot, int mode, const juce::String& name = "daw.korvel") const
    {
        const auto from = "<slot id=\"" + juce::String (slot) + "\" current=\"0\"";
        const auto to = "<slot id=\"" + juce::String (slot) + "\" current=\"" + juce::String (mode) + "\"";
        const auto text = mapping.loadFileAsString();
        EXPECT_TRUE (text.contains (from));
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text.replace (from, to)));
        return file;
    }

    juce::File mapping;
};
} // namespace korvel::test
