#include "MidiFirmwareHandler.h"
#include "FirmwareState.h"
#include "FirmwareTexts.h"
#include "FwugStatus.h"
#include "MidiProtocol.h"

#include "device/DeviceNames.h"

namespace arvix
{
namespace ports = NsDorna::ports;

namespace
{
constexpr int pollMs = 33;
constexpr int answerPolls = 150;
constexpr int maxResetPorts = 16;
const juce::String fwugMark ("Arvix firmware upgrade");

// Waits until flag is set, up to polls × 33 ms (scaled), checking every millisecond. Gives up early when
// stop returns true.
template <typename Stop>
bool waitForFlag (const std::atomic<bool>& flag, int polls, Stop stop)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + scaledMs (polls * pollMs);
    while (! flag)
    {
        if (stop() || juce::Time::getMillisecondCounterHiRes() >= end)
            return flag;
        juce::Thread::sleep (1);
    }
    return true;
}

juce::Result failed (const char* text)
{
    resetStatusBits();
    return juce::Result::fail (text);
}
} // namespace

// Every message of a transfer counts; after every second one the sender pauses for 1 ms, the pace a
// device in firmware-upgrade mode keeps up with.
class MidiInputHandler::Sender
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
    void paced()
    {
        if (++count % 2 == 0)
            juce::Thread::sleep (1);
    }

    ports::Output& out;
    juce::int64 count = 0;
};

MidiInputHandler::MidiInputHandler (int p) : pid (p) { resetStatusBits(); }

MidiInputHandler::~MidiInputHandler() { stop(); }

void MidiInputHandler::start (const juce::String& portName)
{
    stop();
    for (const auto& n : ports::getInputNames())
        if (n.equalsIgnoreCase (portName))
        {
            input = ports::openInput (n, this);
            break;
        }
    if (ports::getOutputNames().contains (portName))
        output = ports::openOutput (portName);
    if (input != nullptr)
    {
        frozen = false;
        input->start();
    }
}

void MidiInputHandler::stop()
{
    frozen = true;
    if (input != nullptr)
        input->stop();
    input.reset();
    output.reset();
}

bool MidiInputHandler::openProgram (const juce::File& file)
{
    programFile = file;
    program = loadBinFile (file.getFullPathName());
    return ! program.empty();
}

void MidiInputHandler::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (! frozen)
        decodeFwugAnswer (message);
}

juce::Result MidiInputHandler::sendProgram (TransferProgress& progress)
{
    if (input == nullptr)
        return juce::Result::fail (Texts::StrNoMidiInput);
    if (output == nullptr)
        return juce::Result::fail (Texts::StrNoMidiOutput);

    resetStatusBits();
    const auto size = (juce::int64) program.size();
    if (size < Fwug::minImageBytes || size > Fwug::maxImageBytes)
        return failed (Texts::StrFwException);
    if (bEsc)
        return failed (Texts::StrCancelled);

    const auto total = size + 3;
    Sender sender (*output);
    progress.setPartialProgress2 (4, 0, total);
    progress.setHeading (Texts::StrConnecting);
    sender.send (makePrefixMessage());
    const auto connect = makeCommandPacket (Fwug::cmdConnect, 0);
    sender.sendPacket (connect.data(), connect.size());
    if (! waitForFlag (connectBit, answerPolls, [] { return bEsc.load(); }))
        return failed (bEsc ? Texts::StrCancelled : Texts::StrNoConnect);
    if (bEsc)
        return failed (Texts::StrCancelled);

    progress.setPartialProgress2 (4, 1, total);
    progress.setHeading (Texts::StrErasing);
    sender.send (makePrefixMessage());
    const auto erase = makeCommandPacket (Fwug::cmdErase, (uint8_t) calcErase15 (pid));
    sender.sendPacket (erase.data(), erase.size());
    // A missing answer is tolerated; a refusal is not: nothing is written after it.
    waitForFlag (eraseBit, answerPolls, [] { return errorBit.load(); });
    if (errorBit)
        return failed (Texts::StrEraseFailed);

    progress.setPartialProgress2 (4, 2, total);
    progress.setHeading (Texts::StrInstalling);
    const auto blocks = numProgramBlocks (program.size());
    for (size_t i = 0; i < blocks; ++i)
    {
        programBit = false;
        sender.sendBlock (makeProgramBlock (program.data(), program.size(), i));
        // Up to the longest wait a block could have been given (two rounds of polls).
        if (! waitForFlag (programBit, 2 * answerPolls, [] { return errorBit.load(); }))
            return failed (Texts::StrNoWrite);
        progress.setPartialProgress2 (4, juce::jmin (size, (juce::int64) ((i + 1) * Fwug::blockDataBytes)), total);
    }

    progress.setHeading (Texts::StrResetting);
    resetBit = false;
    sender.send (makePrefixMessage());
    const auto reset = makeCommandPacket (Fwug::cmdReset, 0);
    sender.sendPacket (reset.data(), reset.size());
    waitForFlag (resetBit, answerPolls, [] { return errorBit.load(); });
    const bool resetFailed = ! resetBit && errorBit;
    resetStatusBits();
    return resetFailed ? juce::Result::fail (Texts::StrResetFailed) : juce::Result::ok();
}

bool resetAllFwug0()
{
    juce::StringArray targets;
    for (const auto& n : ports::getOutputNames())
        if (DeviceHelpers::validDeviceName (n, false, true, false) && targets.size() < maxResetPorts)
            targets.add (n);

    const auto packet = makeCommandPacket (Fwug::cmdReset, 0);
    for (const auto& name : targets)
    {
        auto out = ports::openOutput (name);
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
    for (const auto& n : ports::getOutputNames())
        if (n.contains (fwugMark))
            return false;
    return true;
}
} // namespace arvix
