#pragma once

#include <juce_events/juce_events.h>
#include <juce_data_structures/juce_data_structures.h>

namespace korvel
{
// Identifies the command line of a child process started by a parent (ChildProcessCoordinator).
extern const char* const childCommandLineUID;

// The message trees exchanged with the parent process.
namespace ChildTags
{
inline const juce::Identifier helloWorld { "HelloWorld" };
inline const juce::Identifier reply { "REPLY" };
inline const juce::Identifier count { "count" };
inline const juce::Identifier countPlusOne { "countPlusOne" };
} // namespace ChildTags

// The application as a windowless child of another process: greets its parent, answers each
// message with the count it carried plus one, and quits when the parent goes away.
class ChildWorker : public juce::ChildProcessWorker, public juce::DeletedAtShutdown
{
public:
    ChildWorker() = default;

    void handleConnectionMade() override;
    void handleMessageFromCoordinator (const juce::MemoryBlock& message) override;
    void handleConnectionLost() override;

private:
    void send (const juce::ValueTree& tree);

    JUCE_DECLARE_NON_COPYABLE (ChildWorker)
};

// True when the command line starts the child-process mode and the parent has been reached;
// the application then opens no window.
bool runAsChildProcess (const juce::String& commandLine);

// True when the command line asks for the child-process mode, whether or not the parent can be reached.
bool isChildProcessCommandLine (const juce::String& commandLine);

// The answer to one message from the parent.
juce::ValueTree replyTo (const juce::ValueTree& received);

// Message bytes of a tree, and back (an unreadable message gives an invalid tree).
juce::MemoryBlock treeToMessage (const juce::ValueTree& tree);
juce::ValueTree messageToTree (const juce::MemoryBlock& message);
} // namespace korvel
