/*
 * Opens and closes the device's output and input port pair by name and forwards incoming messages
 * to the reply statuses. An atomic frozen flag decides whether the input thread may touch them.
 * Freezing comes before the ports close, and unfreezing comes just before input starts.
 */
#include "MidiInputHandler.h"

#include "device/DeviceNames.h"

namespace korvel
{
namespace
{
// Returns the name spelled as the port list has it, or empty when none matches.
juce::String findName (const juce::StringArray& names, const juce::String& wanted, bool ignoreCase)
{
    for (const auto& n : names)
        if (ignoreCase ? n.equalsIgnoreCase (wanted) : n == wanted)
            return n;
    return {};
}
} // namespace

MidiInputHandler::MidiInputHandler (const ports::MidiPorts& p, ReplyStatus& statuses) : midiPorts (p), replies (statuses)
{
    // Statuses start cleared so no earlier reply counts for this handler.
    replies.resetStatusBits();
}

MidiInputHandler::~MidiInputHandler()
{
    setFrozen (true);
    inputPort.reset();
    outputPort.reset();
}

void MidiInputHandler::start (const juce::String& name)
{
    // Closes any previous pair first, so start can be called again.
    stop();
    portName = name;

    // The output name must match exactly, while the input name may differ in case.
    const auto outName = findName (midiPorts.getOutputNames(), korvel::switchDevcNameToInOrOut (name, false), false);
    outputPort = outName.isNotEmpty() ? midiPorts.openOutput (outName) : nullptr;

    const auto inName = findName (midiPorts.getInputNames(), korvel::switchDevcNameToInOrOut (name, true), true);
    inputPort = inName.isNotEmpty() ? midiPorts.openInput (inName, this) : nullptr;

    if (inputPort != nullptr)
    {
        // Unfrozen before starting so the first replies are not dropped.
        setFrozen (false);
        inputPort->start();
    }
}

void MidiInputHandler::stop()
{
    setFrozen (true);
    outputPort.reset();
    if (inputPort != nullptr)
    {
        inputPort->stop();
        inputPort.reset();
    }
}

bool MidiInputHandler::isOpen() const { return inputPort != nullptr && outputPort != nullptr; }

bool MidiInputHandler::isStillConnected() const
{
    // isOpen runs first, so neither port is dereferenced while null.
    return isOpen() && inputPort->isAvailable() && outputPort->isAvailable();
}

void MidiInputHandler::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (! isFrozen())
        replies.decode (message);
}

void sendMidiBuffer (ports::Output& output, const juce::MidiBuffer& buffer) { output.sendBlockOfMessagesNow (buffer); }
} // namespace korvel
