#pragma once

#include "ImageFiles.h"

#include "device/ProductState.h"
#include "ports/MidiPorts.h"

#include <atomic>
#include <memory>

// The upgrade's MIDI side: it holds the ports of a device in firmware-upgrade mode, turns the device's
// answers into the session's status flags and writes an image block by block.
namespace korvel
{
class UpgradeSession;

// Where a transfer reports what it does.
class TransferProgress
{
public:
    virtual ~TransferProgress() = default;
    virtual void setHeading (const juce::String& text) = 0;
    // Progress step/5 + done/total of one fifth.
    virtual void setStepProgress (int step, juce::int64 done, juce::int64 total) = 0;
};

class FirmwarePortHandler : public juce::MidiInputCallback
{
public:
    // For the session's current product; clears its status flags.
    explicit FirmwarePortHandler (UpgradeSession& session);
    ~FirmwarePortHandler() override;

    // Opens the input named portName (case ignored) and the output named exactly so.
    void start (const juce::String& portName);
    // Freezes the handler and releases both ports.
    void stop();
    bool isOpen() const { return input != nullptr && output != nullptr; }
    korvel::ports::Output* getOutput() const { return output.get(); }

    // Reads the image whole; fails with the reason when it cannot (not a regular file, unreadable).
    juce::Result openProgram (const juce::File& file);
    const Bytes& getProgram() const { return program; }

    // Connect, erase, every block, reset. Escape is honoured until the erase is sent.
    juce::Result sendProgram (TransferProgress& progress);

    int get_pid() const { return pid; }
    bool isFrozen() const { return frozen.load(); }
    bool isNotFrozen() const { return ! frozen.load(); }
    void setFrozen (bool f) { frozen = f; }

    // Runs on the MIDI input thread.
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

private:
    class Sender;

    UpgradeSession& session;
    const int pid;
    std::unique_ptr<korvel::ports::Input> input;
    std::unique_ptr<korvel::ports::Output> output;
    std::atomic<bool> frozen { true };
    juce::File programFile;
    Bytes program;

    JUCE_DECLARE_NON_COPYABLE (FirmwarePortHandler)
};

// Sends the reset packet to every port in firmware-upgrade mode (at most 16); true when afterwards no
// output port is in firmware-upgrade mode.
bool resetAllFirmwareModePorts (const ports::MidiPorts& ports, const ProductState& state);
} // namespace korvel
