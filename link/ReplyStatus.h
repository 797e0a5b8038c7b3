#pragma once

#include "LinkConstants.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace korvel
{
// The device's replies as the transfer waits on them. Written by the MIDI input thread, read by the
// link's worker: every field is atomic and nothing else is shared.
struct ReplyStatus
{
    std::atomic<uint8_t> checkingBit { noReply }; // note 0x21: the digest query
    std::atomic<uint8_t> dataBit { noReply };     // note 0x22: a data part
    std::atomic<uint8_t> textsBit { noReply };    // note 0x23: a text part or the digest store
    std::atomic<uint8_t> commonBit { noReply };   // any note outside 0x21..0x26

    // Refusals of data, texts or the digest store since the link started: negative replies other
    // than the digest query's "not held". A transfer compares them before and after, so a refusal
    // that comes late still fails the transfer it belongs to.
    std::atomic<int> dataRefusals { 0 };
    std::atomic<int> textRefusals { 0 };
    std::atomic<int> otherRefusals { 0 };
    // Replies of any kind, to tell a silent device from one that answers, and those on notes 0x22
    // and 0x23.
    std::atomic<int> repliesSeen { 0 };
    std::atomic<int> dataReplies { 0 };
    std::atomic<int> textReplies { 0 };

    void resetStatusBits()
    {
        checkingBit = noReply;
        dataBit = noReply;
        textsBit = noReply;
        commonBit = noReply;
    }

    int refusals() const { return dataRefusals + textRefusals + otherRefusals; }

    // Note On on channel 11: the note says what is answered, velocity 127 says no. Anything else
    // is ignored.
    void decode (const juce::MidiMessage& message);
};
} // namespace korvel
