// The application's child-process mode, driven by a real parent: this test program launches the built
// korvel beside it as its child.
#include "app/ChildProcessMode.h"
#include "app/ProjectInfo.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>

using namespace korvel;

namespace
{
juce::File korvelBinary()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("korvel");
}

// The parent's end: collects every tree the child sends.
class Parent : public juce::ChildProcessCoordinator
{
public:
    bool launch()
    {
        // The child's output is not read here; it goes nowhere rather than filling a pipe.
        return launchWorkerProcess (korvelBinary(), childCommandLineUID, 0, 0);
    }

    bool send (const juce::ValueTree& tree) { return sendMessageToWorker (treeToMessage (tree)); }

    // The next tree from the child, waiting at most timeoutMs.
    std::optional<juce::ValueTree> next (int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        for (;;)
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                if (! received.empty())
                {
                    auto tree = received.front();
                    received.pop_front();
                    return tree;
                }
            }
            const auto now = juce::Time::getMillisecondCounter();
            if (now >= end)
                return std::nullopt;
            arrived.wait ((int) (end - now));
        }
    }

    bool wasConnectionLost() const { return lost; }

private:
    void handleMessageFromWorker (const juce::MemoryBlock& message) override
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            received.push_back (messageToTree (message));
        }
        arrived.signal();
    }

    void handleConnectionLost() override { lost = true; }

    std::mutex mutex;
    std::deque<juce::ValueTree> received;
    juce::WaitableEvent arrived;
    std::atomic<bool> lost { false };
};

// The whole of a /proc file (they report a size of 0, which File::loadFileAsString trusts).
std::string readProcFile (const juce::File& file)
{
    std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// Our running children that are this korvel; the newest last.
juce::Array<int> korvelChildren()
{
    juce::Array<int> pids;
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        const auto pid = entry.getFileName().getIntValue();
        if (pid <= 0)
            continue;
        const juce::String stat (readProcFile (entry.getChildFile ("stat")));
        // "pid (comm) state ppid ...": the fields after the command's closing bracket.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), false);
        if (fields.size() < 2 || fields[0] == "Z" || fields[1].getIntValue() != (int) getpid())
            continue;
        const auto cmdline = readProcFile (entry.getChildFile ("cmdline"));
        if (juce::String (cmdline.c_str()) == korvelBinary().getFullPathName()) // argv[0]
            pids.add (pid);
    }
    pids.sort();
    return pids;
}

// Waits for a child to end and reaps it: its exit status, or nothing if it still runs after timeoutMs.
std::optional<int> waitForExit (int pid, int timeoutMs)
{
    std::optional<int> exitStatus;
    korvel::test::pumpUntil (
        [&] {
            int status = 0;
            const auto r = waitpid (pid, &status, WNOHANG);
            if (r == pid)
                exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            return r != 0; // ended, or no child of ours
        },
        timeoutMs);
    return exitStatus;
}

// Whether the X server has a window that the process pid created (JUCE names its windows' pid).
bool hasWindows (int pid)
{
    juce::ChildProcess search;
    if (! search.start (juce::StringArray { "xdotool", "search", "--pid", juce::String (pid) }))
        ADD_FAILURE() << "xdotool could not be started";
    return search.readAllProcessOutput().trim().isNotEmpty();
}
} // namespace

TEST (ChildProcess, RepliesAreTheCountPlusOne)
{
    const struct { juce::var count; juce::var expected; } cases[] = {
        { 41, 42 },
        { {}, 1 }, // no count reads 0
        { -1, 0 },
        { true, 2 },
        { 2.7, 3 }, // a fractional count is cut to its whole part
        { std::numeric_limits<double>::quiet_NaN(), 1 },
        { "41", 1 }, // text is no count
        // The largest int has a successor; the largest count stays where it is.
        { std::numeric_limits<int>::max(), (juce::int64) std::numeric_limits<int>::max() + 1 },
        { std::numeric_limits<juce::int64>::max(), std::numeric_limits<juce::int64>::max() },
        { 1.0e300, (juce::int64) 9.0e18 + 1 },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree message ("anything");
        if (! c.count.isVoid())
            message.setProperty (ChildTags::count, c.count, nullptr);

        // Through the bytes the connection carries, both ways.
        const auto reply = messageToTree (treeToMessage (replyTo (messageToTree (treeToMessage (message)))));
        EXPECT_EQ (reply.getType(), ChildTags::reply) << c.count.toString();
        EXPECT_EQ (reply.getNumProperties(), 1);
        const auto value = reply.getProperty (ChildTags::countPlusOne);
        EXPECT_EQ ((juce::int64) value, (juce::int64) c.expected) << c.count.toString();
        EXPECT_EQ (value.isInt(), c.expected.isInt()) << c.count.toString();
    }

    // Bytes that are no tree are answered as a tree without a count.
    const char garbage[] = { 'x', (char) 0xff, (char) 0xff, (char) 0xff, (char) 0x7f, 0, 1, 2 };
    juce::MemoryBlock bad (garbage, sizeof (garbage));
    EXPECT_EQ ((int) replyTo (messageToTree (bad)).getProperty (ChildTags::countPlusOne), 1);
    EXPECT_EQ ((int) replyTo (messageToTree ({})).getProperty (ChildTags::countPlusOne), 1);
}

TEST (ChildProcess, OnlyTheMarkedCommandLineStartsIt)
{
    const struct { const char* commandLine; bool isChild; } cases[] = {
        { "--childUID:p1f2e3", true },
        { "  --childUID:p1f2e3 --other", true },
        { "", false },
        { "mapping.korvel", false },
        { "childUID", false },
        { "--childUIDx:p1", false },
        { "mapping.korvel --childUID:p1", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (isChildProcessCommandLine (c.commandLine), c.isChild) << c.commandLine;
        if (! c.isChild)
        {
            EXPECT_FALSE (runAsChildProcess (c.commandLine)) << c.commandLine;
        }
    }
    // Marked, but no parent listens on that pipe.
    EXPECT_FALSE (runAsChildProcess ("--childUID:pnoparenthere"));
}

TEST (ChildProcess, AChildGreetsAnswersAndQuitsWhenItsParentGoes)
{
    ASSERT_TRUE (korvelBinary().existsAsFile()) << korvelBinary().getFullPathName();

    // An editor holds the single-instance lock; a child process still starts beside it.
    juce::InterProcessLock editorLock (juce::String ("juceAppLock_") + ProjectInfo::projectName);
    editorLock.enter (0); // if that fails, a real editor holds it: the same situation

    auto parent = std::make_unique<Parent>();
    ASSERT_TRUE (parent->launch());
    const auto hello = parent->next();
    editorLock.exit();
    ASSERT_TRUE (hello.has_value());
    // Now it has surely replaced the forked test program.
    const auto children = korvelChildren();
    ASSERT_EQ (children.size(), 1);
    const auto pid = children.getLast();

    EXPECT_EQ (hello->getType(), ChildTags::helloWorld);
    EXPECT_EQ (hello->getNumProperties(), 0);
    EXPECT_EQ (hello->getNumChildren(), 0);

    juce::ValueTree withCount ("question");
    withCount.setProperty (ChildTags::count, 41, nullptr);
    ASSERT_TRUE (parent->send (withCount));
    auto reply = parent->next();
    ASSERT_TRUE (reply.has_value());
    EXPECT_EQ (reply->getType(), ChildTags::reply);
    EXPECT_EQ (reply->getProperty (ChildTags::countPlusOne), juce::var (42));

    ASSERT_TRUE (parent->send (juce::ValueTree ("question")));
    reply = parent->next();
    ASSERT_TRUE (reply.has_value());
    EXPECT_EQ (reply->getType(), ChildTags::reply);
    EXPECT_EQ (reply->getProperty (ChildTags::countPlusOne), juce::var (1));

    // Still running, and without a window.
    EXPECT_FALSE (waitForExit (pid, 0).has_value());
    EXPECT_FALSE (hasWindows (pid));
    EXPECT_FALSE (parent->wasConnectionLost());

    parent.reset();
    const auto status = waitForExit (pid, 10000);
    if (! status.has_value())
    {
        kill (pid, SIGKILL);
        waitForExit (pid, 5000);
        FAIL() << "the child still ran without its parent";
    }
    EXPECT_EQ (*status, 0);
}

TEST (ChildProcess, AMarkedStartWithoutItsParentOpensNothing)
{
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { korvelBinary().getFullPathName(), "--childUID:pnoparenthere" }, 0));
    ASSERT_TRUE (child.waitForProcessToFinish (10000));
    EXPECT_EQ (child.getExitCode(), 1u);
}
