#pragma once

#include "ReplyStatus.h"
#include "ports/MidiPorts.h"

#include <memory>

namespace korvel
{
// Holds the device's open ports while the link is connected and turns the device's replies into
// the reply statuses the transfer waits on. Opened and closed on the message thread only.
class MidiInputHandler : public juce::MidiInputCallback
{
public:
    // The ports and the statuses must outlive the handler.
    MidiInputHandler (const ports::MidiPorts& ports, ReplyStatus& statuses);
    ~MidiInputHandler() override;

    // Opens the output and input twins of the port called name.
    void start (const juce::String& name);
    // Freezes the handler, then closes both ports.
    void stop();

    bool isOpen() const;
    // Both ports are open and neither has vanished since.
    bool isStillConnected() const;
    bool isFrozen() const { return frozen.get() != 0; }
    void setFrozen (bool shouldBeFrozen) { frozen.exchange (shouldBeFrozen ? 1 : 0); }

    // The name start() was given; empty before.
    juce::String getPortName() const { return portName; }
    ports::Output* getOutput() const { return outputPort.get(); }

    // Runs on the MIDI input thread: only the reply statuses are written.
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

private:
    const ports::MidiPorts& midiPorts;
    ReplyStatus& replies;
    juce::String portName;
    std::unique_ptr<ports::Output> outputPort;
    std::unique_ptr<ports::Input> inputPort;
    juce::Atomic<int> frozen { 0 };

    JUCE_DECLARE_NON_COPYABLE (MidiInputHandler)
};

void sendMidiBuffer (ports::Output& output, const juce::MidiBuffer& buffer);
} // namespace korvel
