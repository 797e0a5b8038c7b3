#include "MidiFirmwareHandler.h"
#include "FirmwareTexts.h"
#include "MidiProtocol.h"
#include "UpgradeSession.h"

#include "device/DeviceNames.h"

#include <chrono>
#include <thread>

namespace korvel
{
namespace
{
constexpr int pollMs = 33;
constexpr int answerPolls = 150;
constexpr int maxResetPorts = 16;
} // namespace

// Every message of a transfer counts; after every second one the sender keeps a millisecond's pace, the
// rate a device in firmware-upgrade mode keeps up with. The pace is kept against the clock, so that the
// time spent sending and the sleep's own lateness count towards the millisecond instead of adding to it
// (sleeping 1 ms after every pair took 0.58 ms per image byte instead of 0.52). Up to a millisecond of
// lateness is made up; a longer stall starts the clock anew, so that no more than two pairs ever go out
// within one millisecond.
class FirmwarePortHandler::Sender
{
public:
    explicit Sender (ports::Output& o) : out (o) {}

    void send (const juce::MidiMessage& m)
    {
        out.sendMessageNow (m);
        paced();
    }

    void sendPacket (const uint8_t* bytes, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            send (makeByteCarrier (bytes[i]));
    }

    // Each byte through a buffer of its own, as blocks go out.
    void sendBlock (const std::vector<uint8_t>& block)
    {
        juce::MidiBuffer buffer;
        for (auto b : block)
        {
            buffer.addEvent (makeByteCarrier (b), 0);
            out.sendBlockOfMessagesNow (buffer);
            buffer.clear();
            paced();
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto pace = std::chrono::milliseconds (1);
    static constexpr auto slack = std::chrono::milliseconds (1);

    void paced()
    {
        if (++count % 2 != 0)
            return;
        next += pace;
        const auto now = Clock::now();
        if (next + slack < now)
            next = now;
        else
            std::this_thread::sleep_until (next);
    }

    ports::Output& out;
    juce::int64 count = 0;
    Clock::time_point next = Clock::now();
};

FirmwarePortHandler::FirmwarePortHandler (UpgradeSession& s) : session (s), pid (s.currPid.load()) { session.status.resetStatusBits(); }

FirmwarePortHandler::~FirmwarePortHandler() { stop(); }

void FirmwarePortHandler::start (const juce::String& portName)
{
    stop();
    const auto& midiPorts = session.midiPorts;
    // A port's input and output twins: one name, or Windows' two ("MIDIIN4 (Dorna)", "MIDIOUT4 (Dorna)").
    const auto inputName = switchDevcNameToInOrOut (portName, true), outputName = switchDevcNameToInOrOut (portName, false);
    for (const auto& n : midiPorts.getInputNames())
        if (n.equalsIgnoreCase (inputName))
        {
            input = midiPorts.openInput (n, this);
            break;
        }
    if (midiPorts.getOutputNames().contains (outputName))
        output = midiPorts.openOutput (outputName);
    if (input != nullptr)
    {
        frozen = false;
        input->start();
    }
}

void FirmwarePortHandler::stop()
{
    frozen = true;
    if (input != nullptr)
        input->stop();
    input.reset();
    output.reset();
}

juce::Result FirmwarePortHandler::openProgram (const juce::File& file)
{
    programFile = file;
    const auto loaded = loadImage (file, program);
    if (loaded.wasOk() && program.empty())
        return juce::Result::fail (file.getFullPathName() + " is empty");
    return loaded;
}

void FirmwarePortHandler::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (! frozen)
        decodeUpgradeAnswer (message, session.status);
}

juce::Result FirmwarePortHandler::sendProgram (TransferProgress& progress)
{
    if (input == nullptr)
        return juce::Result::fail (Texts::StrNoMidiInput);
    if (output == nullptr)
        return juce::Result::fail (Texts::StrNoMidiOutput);

    auto& status = session.status;
    const auto failed = [&status] (const char* text) {
        status.resetStatusBits();
        return juce::Result::fail (text);
    };
    const auto answered = [&] (const std::atomic<bool>& bit, int polls, const std::atomic<bool>& giveUpOn) {
        return status.waitFor (bit, session.scaledMs (polls * pollMs), [&giveUpOn] { return giveUpOn.load(); });
    };

    status.resetStatusBits();
    const auto size = (juce::int64) program.size();
    if (size < UpgradeWire::minImageBytes || size > UpgradeWire::maxImageBytes)
        return failed (Texts::StrFwException);
    if (session.escapePressed)
        return failed (Texts::StrCancelled);

    const auto total = size + 3;
    Sender sender (*output);
    progress.setStepProgress (4, 0, total);
    progress.setHeading (Texts::StrConnecting);
    sender.send (makePrefixMessage());
    const auto connect = makeCommandPacket (UpgradeWire::cmdConnect, 0);
    sender.sendPacket (connect.data(), connect.size());
    if (! answered (status.connectBit, answerPolls, session.escapePressed))
        return failed (session.escapePressed ? Texts::StrCancelled : Texts::StrNoConnect);
    if (session.escapePressed)
        return failed (Texts::StrCancelled);

    progress.setStepProgress (4, 1, total);
    progress.setHeading (Texts::StrErasing);
    sender.send (makePrefixMessage());
    const auto erase = makeCommandPacket (UpgradeWire::cmdErase, (uint8_t) calcErase15 (pid));
    sender.sendPacket (erase.data(), erase.size());
    // A missing answer is tolerated; a refusal is not: nothing is written after it.
    answered (status.eraseBit, answerPolls, status.errorBit);
    if (status.errorBit)
        return failed (Texts::StrEraseFailed);

    progress.setStepProgress (4, 2, total);
    progress.setHeading (Texts::StrInstalling);
    const auto blocks = numProgramBlocks (program.size());
    for (size_t i = 0; i < blocks; ++i)
    {
        status.set (status.programBit, false);
        sender.sendBlock (makeProgramBlock (program.data(), program.size(), i));
        // Up to the longest wait a block could have been given (two rounds of polls).
        if (! answered (status.programBit, 2 * answerPolls, status.errorBit))
            return failed (Texts::StrNoWrite);
        progress.setStepProgress (4, juce::jmin (size, (juce::int64) ((i + 1) * UpgradeWire::blockDataBytes)), total);
    }

    progress.setHeading (Texts::StrResetting);
    status.set (status.resetBit, false);
    sender.send (makePrefixMessage());
    const auto reset = makeCommandPacket (UpgradeWire::cmdReset, 0);
    sender.sendPacket (reset.data(), reset.size());
    answered (status.resetBit, answerPolls, status.errorBit);
    const bool resetFailed = ! status.resetBit && status.errorBit;
    status.resetStatusBits();
    if (resetFailed)
        return juce::Result::fail (Texts::StrResetFailed);
    progress.setStepProgress (4, total, total);
    return juce::Result::ok();
}

bool resetAllFirmwareModePorts (const ports::MidiPorts& midiPorts, const ProductState& state)
{
    juce::StringArray targets;
    for (const auto& n : midiPorts.getOutputNames())
        if (DeviceHelpers::validDeviceName (n, false, true, false, state) && targets.size() < maxResetPorts)
            targets.add (n);

    const auto packet = makeCommandPacket (UpgradeWire::cmdReset, 0);
    for (const auto& name : targets)
    {
        auto out = midiPorts.openOutput (name);
        if (out == nullptr)
            continue;
        out->sendMessageNow (makePrefixMessage());
        juce::Thread::sleep (1);
        for (auto b : packet)
        {
            out->sendMessageNow (makeByteCarrier (b));
            juce::Thread::sleep (1);
        }
    }
    juce::Thread::sleep (50);
    for (const auto& n : midiPorts.getOutputNames())
        if (n.contains (firmwareModePortMark))
            return false;
    return true;
}
} // namespace korvel
