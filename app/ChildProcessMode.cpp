#include "ChildProcessMode.h"

#include <cmath>
#include <limits>

namespace korvel
{
const char* const childCommandLineUID = "childUID";

namespace
{
// The received count plus one, in 64 bits so that the largest int still gets its successor;
// a count that is no number reads as 0.
juce::var nextCount (const juce::var& count)
{
    constexpr auto maxCount = std::numeric_limits<juce::int64>::max();
    juce::int64 n = 0;
    if (count.isInt() || count.isInt64() || count.isBool())
    {
        n = (juce::int64) count;
    }
    else if (count.isDouble())
    {
        const double d = count;
        n = std::isnan (d) ? 0 : (juce::int64) juce::jlimit (-9.0e18, 9.0e18, d);
    }

    const auto next = n < maxCount ? n + 1 : maxCount;
    if (next >= std::numeric_limits<int>::min() && next <= std::numeric_limits<int>::max())
        return (int) next;
    return next;
}
} // namespace

juce::MemoryBlock treeToMessage (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out (256);
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::ValueTree messageToTree (const juce::MemoryBlock& message)
{
    return juce::ValueTree::readFromData (message.getData(), message.getSize());
}

juce::ValueTree replyTo (const juce::ValueTree& received)
{
    juce::ValueTree reply (ChildTags::reply);
    reply.setProperty (ChildTags::countPlusOne, nextCount (received.getProperty (ChildTags::count, 0)), nullptr);
    return reply;
}

void ChildWorker::send (const juce::ValueTree& tree) { sendMessageToCoordinator (treeToMessage (tree)); }

// The connection's callbacks come on its own thread; replying from there touches nothing shared.
void ChildWorker::handleConnectionMade() { send (juce::ValueTree (ChildTags::helloWorld)); }

void ChildWorker::handleMessageFromCoordinator (const juce::MemoryBlock& message)
{
    send (replyTo (messageToTree (message)));
}

void ChildWorker::handleConnectionLost()
{
    juce::MessageManager::callAsync ([] { juce::JUCEApplicationBase::quit(); });
}

bool isChildProcessCommandLine (const juce::String& commandLine)
{
    // The form ChildProcessCoordinator::launchWorkerProcess gives it: "--<uid>:<pipe name>".
    return commandLine.trim().startsWith ("--" + juce::String (childCommandLineUID) + ":");
}

bool runAsChildProcess (const juce::String& commandLine)
{
    auto child = std::make_unique<ChildWorker>();
    if (! child->initialiseFromCommandLine (commandLine, childCommandLineUID))
        return false;

    // Lives until shut-down, when DeletedAtShutdown deletes it.
    child.release();
    return true;
}
} // namespace korvel
