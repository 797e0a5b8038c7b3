#pragma once

#include "ReplyStatus.h"
#include "ports/MidiPorts.h"

#include <functional>

namespace korvel
{
// Everything one transfer of a slot needs, taken on the message thread when the slot is encoded:
// the transfer never reads the tree, so a later edit or mode change cannot mix into it.
struct SlotSnapshot
{
    int slot = 0;
    int mode = 0;
    int pid = 2054;
    std::vector<uint8_t> block; // the 1808-byte mapping block
    juce::StringArray texts;    // the 80 LCD texts, marker byte first
    int digest = 0;             // the full slot digest; its low 7 bits travel
    bool askFirst = true;       // ask the device whether it holds the digest before sending
};

// The messages of a snapshot.
juce::MidiMessage theDigestSendingOfSlot (const SlotSnapshot& s, int command);
juce::MidiMessage thePartDataSendingOfSlot (const SlotSnapshot& s, int part);
juce::MidiMessage thePartTextSendingOfSlot (const SlotSnapshot& s, int part);

struct TransferOutcome
{
    juce::Result result = juce::Result::ok();
    bool held = false;      // the device said it held the mapping already: nothing more was sent
    bool confirmed = false; // the device said so, or confirmed the digest store
    bool answered = false;  // the device replied at all
};

using StepLog = std::function<void (const juce::String&)>;
using AbortCheck = std::function<bool()>;

// One transfer to the output port `portName`, with the pauses and reply waits the device needs;
// replies arrive in `replies` from the link's open input. Blocks the calling thread (the link's
// worker) for up to about half a second. A refusal that comes at any time fails it.
TransferOutcome runTransfer (const ports::MidiPorts& ports, const SlotSnapshot& snapshot, const juce::String& portName,
                             ReplyStatus& replies, const StepLog& log, const AbortCheck& shouldAbort);

// The host-platform announcement to every port 4 of product pid; a command other than 42 sends
// nothing. Blocks for a millisecond per port.
void announceHostPlatform (const ports::MidiPorts& ports, int pid, juce::uint8 command, juce::uint8 value);
} // namespace korvel
