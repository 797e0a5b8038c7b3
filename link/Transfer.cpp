/*
 * Runs one mapping transfer over a MIDI output and reads the device's answers from a ReplyStatus
 * that the link's input fills. runTransfer may first ask whether the device already holds the
 * digest. It then sends every data part, every text part and finally the digest store, waiting
 * briefly for a verdict after each one. Sender paces the output and clears the reply bits before
 * each send. RefusalWatch compares refusal counters with their values when the parts began, so a
 * refusal that arrives late still fails the transfer.
 */
#include "Transfer.h"

#include "SysexMessages.h"
#include "device/DeviceNames.h"
#include "device/Product.h"
#include "ports/MidiPorts.h"

namespace korvel
{
namespace
{
// A reply wait polls at most 10 times, 2 ms apart, so a silent device costs about 20 ms per
// message.
constexpr int replyPolls = 10;
constexpr int replyPollMs = 2;
constexpr int partPauseMs = 10;
// After the last message, how long the late verdicts of a device that answers are still waited for.
constexpr int lateReplyGraceMs = 500;

juce::String verdict (bool replied, bool negative)
{
    return ! replied ? "no reply" : (negative ? "negative" : "positive");
}

// Sends one transfer's messages, pacing them as the device's input needs.
class Sender
{
public:
    Sender (ports::Output& out, ReplyStatus& r) : output (out), replies (r) {}

    // The counter persists across calls, and every second packet counted sleeps 1 ms, so how often
    // advance(3) sleeps depends on what was counted before.
    void advance (int packets)
    {
        for (int i = 0; i < packets; ++i)
            if (++throttle == 2)
            {
                juce::Thread::sleep (1);
                throttle = 0;
            }
    }

    void sendWithFiller (const juce::MidiMessage& m)
    {
        // A message with an odd number of three-byte packets is preceded by the one-packet filler,
        // so the pair totals an even count; a 9-byte digest message is 3 packets and gets one.
        // Only the filler is counted here.
        if (midiMsg2midiNum (m) % 2 != 0)
        {
            output.sendMessageNow (midiExtra());
            advance (1);
        }
        // Clearing the status bits before the send keeps a verdict on the previous message from
        // being read as this one's.
        replies.resetStatusBits();
        output.sendMessageNow (m);
    }

    // True when a reply came; negative is set when it said no.
    bool waitForReply (std::atomic<uint8_t>& status, bool& negative)
    {
        for (int i = 0; i < replyPolls; ++i)
        {
            if (status != noReply || replies.commonBit != noReply)
                break;
            juce::Thread::sleep (replyPollMs);
        }
        // Either the awaited bit or the common bit can carry the verdict, and a 0 in either counts
        // as a refusal.
        negative = status == 0 || replies.commonBit == 0;
        return status != noReply || replies.commonBit != noReply;
    }

    bool vanished() const { return ! output.isAvailable(); }

private:
    ports::Output& output;
    ReplyStatus& replies;
    int throttle = 0;
};

// The refusals counted since the data began to go out.
struct RefusalWatch
{
    // The counters are copied at construction, so failure reports only refusals counted
    // afterwards.
    explicit RefusalWatch (const ReplyStatus& r)
        : replies (r), data (r.dataRefusals), texts (r.textRefusals), other (r.otherRefusals)
    {
    }

    // The failure a refusal since the start means, by what was refused; empty when none came.
    juce::String failure (bool textsBegun) const
    {
        if (replies.dataRefusals > data)
            return "Failed to send data!";
        if (replies.textRefusals > texts)
            return "Failed to send texts!";
        // A refusal of unknown kind is blamed on the texts once the text parts have begun, and on
        // the data otherwise.
        if (replies.otherRefusals > other)
            return textsBegun ? "Failed to send texts!" : "Failed to send data!";
        return {};
    }

    const ReplyStatus& replies;
    const int data, texts, other;
};

struct PartRun
{
    const char* name;
    int count;
    juce::MidiMessage (*build) (const SlotSnapshot&, int part);
    std::atomic<uint8_t> ReplyStatus::*status;
};
} // namespace

juce::MidiMessage theDigestSendingOfSlot (const SlotSnapshot& s, int command)
{
    return makeDigestMessage (s.pid, s.slot, s.mode, s.digest & 0x7F, (uint8_t) command);
}

juce::MidiMessage thePartDataSendingOfSlot (const SlotSnapshot& s, int part)
{
    return makeDataPart (s.pid, s.slot, s.mode, s.block, part);
}

juce::MidiMessage thePartTextSendingOfSlot (const SlotSnapshot& s, int part)
{
    return makeTextPart (s.pid, s.slot, s.mode, s.texts, part);
}

TransferOutcome runTransfer (const ports::MidiPorts& midiPorts, const SlotSnapshot& snap, const juce::String& portName,
                             ReplyStatus& replies, const StepLog& log, const AbortCheck& shouldAbort)
{
    TransferOutcome outcome;
    const int repliesAtStart = replies.repliesSeen;
    const int dataRepliesAtStart = replies.dataReplies;
    const int textRepliesAtStart = replies.textReplies;
    // answered is true when any reply at all was counted during this transfer, whatever the
    // result.
    const auto finish = [&] (juce::Result r) {
        outcome.result = r;
        outcome.answered = replies.repliesSeen != repliesAtStart;
        return outcome;
    };
    const auto gone = juce::Result::fail (portName + ": device does not exist");
    const auto cancelled = juce::Result::fail ("Transfer cancelled");

    if (! midiPorts.getOutputNames().contains (portName))
        return finish (gone);
    auto output = midiPorts.openOutput (portName);
    if (output == nullptr)
        return finish (juce::Result::fail (portName + ": could not open device"));
    log ("connected to " + portName.quoted());

    Sender sender (*output, replies);
    bool negative = false;

    if (snap.askFirst)
    {
        // 0x21 is the digest query. If the device says it holds this digest, the transfer ends
        // here as confirmed and no part is sent.
        sender.sendWithFiller (theDigestSendingOfSlot (snap, 0x21));
        sender.advance (3);
        const bool replied = sender.waitForReply (replies.checkingBit, negative);
        outcome.held = replied && ! negative;
        log ("digest query: " + verdict (replied, negative) + (outcome.held ? " (the device holds this mapping)" : ""));
        if (sender.vanished())
            return finish (gone);
        if (outcome.held)
        {
            outcome.confirmed = true;
            return finish (juce::Result::ok());
        }
    }
    else
    {
        log ("digest query skipped: the mapping differs from the one last sent");
    }

    const RefusalWatch refusals (replies);
    const PartRun runs[] = {
        { "data part", dataPartCount, thePartDataSendingOfSlot, &ReplyStatus::dataBit },
        { "text part", textPartCount, thePartTextSendingOfSlot, &ReplyStatus::textsBit },
    };
    for (const auto& run : runs)
    {
        const bool textsBegun = run.build == thePartTextSendingOfSlot;
        for (int part = 1; part <= run.count; ++part)
        {
            // Abort is checked before each part, so a cancel waits at most for the part in flight
            // and its reply wait.
            if (shouldAbort())
                return finish (cancelled);
            const auto m = run.build (snap, part);
            juce::Thread::sleep (partPauseMs);
            sender.sendWithFiller (m);
            juce::Thread::sleep (partPauseMs);
            const bool replied = sender.waitForReply (replies.*run.status, negative);
            log (run.name + (" " + juce::String (part)) + ": " + verdict (replied, negative));
            if (sender.vanished())
                return finish (gone);
            const auto refused = refusals.failure (textsBegun);
            if (refused.isNotEmpty())
                return finish (juce::Result::fail (refused));
        }
    }

    if (shouldAbort())
        return finish (cancelled);
    juce::Thread::sleep (partPauseMs);
    sender.sendWithFiller (theDigestSendingOfSlot (snap, 0x24));
    sender.advance (3);
    bool replied = sender.waitForReply (replies.textsBit, negative);
    // A device that answers, but late, may still refuse something already sent: its verdicts on
    // every part and the store are waited for a little longer (a silent device is not waited for).
    const auto verdictsMissing = [&] {
        return replies.dataReplies - dataRepliesAtStart < dataPartCount
               || replies.textReplies - textRepliesAtStart < textPartCount + 1;
    };
    // The grace wait runs only if the device has replied at least once since the start. It stops
    // as soon as every verdict is in or a refusal appears, and lasts at most 500 ms, which is 250
    // polls of 2 ms.
    for (int waited = 0; replies.repliesSeen != repliesAtStart && verdictsMissing() && refusals.failure (true).isEmpty()
                         && waited < lateReplyGraceMs;
         waited += replyPollMs)
        juce::Thread::sleep (replyPollMs);
    // Reply bits set during the grace wait count too, so the store's verdict is re-read from them.
    replied = replied || replies.textsBit != noReply || replies.commonBit != noReply;
    negative = replies.textsBit == 0 || replies.commonBit == 0;
    log ("digest store: " + verdict (replied, negative));
    if (sender.vanished())
        return finish (gone);
    const auto refused = refusals.failure (true);
    if (refused.isNotEmpty())
        return finish (juce::Result::fail (refused));

    // A store that is unanswered or refused still returns an ok result; only confirmed tells
    // whether the device accepted it.
    outcome.confirmed = replied && ! negative;
    return finish (juce::Result::ok());
}

void announceHostPlatform (const ports::MidiPorts& midiPorts, int pid, juce::uint8 command, juce::uint8 value)
{
    if (command != Cmd::hostPlatform)
        return;

    for (const auto& name : midiPorts.getOutputNames())
    {
        // Only the port-4 outputs whose device name carries this product id are addressed, and
        // each gets the filler and then the message.
        if (korvel::getPortNumOfDevc (name) != 4 || (int) korvel::Product::pidFromDeviceName (name) != pid)
            continue;
        if (auto out = midiPorts.openOutput (name))
        {
            out->sendMessageNow (midiExtra());
            out->sendMessageNow (hostPlatformMessage (value));
            juce::Thread::sleep (1);
        }
    }
}
} // namespace korvel
