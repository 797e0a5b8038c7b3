/*
 * Classifies and checks each message sent to the simulated Dorna. Three-byte messages must match
 * the filler or announcement pattern exactly. SysEx goes through its checks in a fixed order, and
 * the first failing check gives the problem text. Kind, slot, mode, part, digest and forThisDevice
 * are filled in before any check, so a faulty result still tells which command it was and whether
 * it was addressed to this device.
 */
#include "SimDornaMessages.h"

namespace korvel::sim
{
int Wire::dataPartLength (int part)
{
    // Only the last part is short: part 6 holds 226 % 40 = 26 records, 26 * 8 + 10 = 218 bytes;
    // the others hold 40 * 8 + 10 = 330.
    const int records = part == numDataParts ? numRecords % recordsPerDataPart : recordsPerDataPart;
    return records * recordBytes + 10;
}

namespace
{
using Kind = Inspected::Kind;

Inspected fault (Inspected r, const juce::String& problem)
{
    // Takes the result by value so the fields already read stay in the returned copy.
    r.wellFormed = false;
    r.problem = problem;
    return r;
}

Inspected inspectShort (const juce::uint8* d, int n)
{
    Inspected r;
    if (n == 3 && d[0] == 0xEF && d[1] == 0x7F && d[2] == 0x7F)
        r.kind = Kind::filler;
    else if (n == 3 && d[0] == 0xEC && d[1] == 0x2A && d[2] < 0x80)
    {
        r.kind = Kind::announcement;
        r.value = d[2];
    }
    else
        return fault (r, "unexpected message " + juce::String::toHexString (d, n));
    r.wellFormed = true;
    return r;
}

Inspected inspectSysex (const juce::uint8* d, int n, int pid)
{
    Inspected r;
    if (n < 9)
        return fault (r, "SysEx of " + juce::String (n) + " bytes");

    switch (d[5])
    {
        case Wire::cmdDigestQuery: r.kind = Kind::digestQuery; break;
        case Wire::cmdDigestStore: r.kind = Kind::digestStore; break;
        case Wire::cmdDataPart:    r.kind = Kind::dataPart; break;
        case Wire::cmdTextPart:    r.kind = Kind::textPart; break;
        // Command 0x00 is an upgrade request only as exactly nine bytes with 0x7F in bytes 6 and
        // 7; otherwise it is treated as an unknown command.
        case 0x00:                 r.kind = n == 9 && d[6] == 0x7F && d[7] == 0x7F ? Kind::upgradeRequest : Kind::other; break;
        default: break;
    }
    // The product id travels as two 7-bit bytes: 2054 gives 16 in byte 3 and 6 in byte 4.
    r.forThisDevice = d[1] == 0x1D && d[2] == 0x03 && d[3] == ((pid >> 7) & 0x7F) && d[4] == (pid & 0x7F);
    // Byte 6 packs the slot in bits 5 and 6 and the mode in bits 0 to 4, so 0x43 reads as slot 2,
    // mode 3.
    r.slot = (d[6] >> 5) & 3;
    r.mode = d[6] & 0x1F;
    if (r.kind == Kind::digestQuery || r.kind == Kind::digestStore)
        r.digest = d[7];
    if (r.kind == Kind::dataPart || r.kind == Kind::textPart)
        r.part = d[7];

    // Framing and data-byte checks come before the header checks, so a message with both kinds of
    // fault reports the framing one.
    if (d[n - 1] != 0xF7)
        return fault (r, "no F7 at the end");
    for (int i = 1; i < n - 1; ++i)
        if (d[i] >= 0x80)
            return fault (r, "data byte " + juce::String::toHexString ((int) d[i]) + " at " + juce::String (i));
    if (d[1] != 0x1D || d[2] != 0x03)
        return fault (r, "foreign header");
    if (d[3] != ((pid >> 7) & 0x7F) || d[4] != (pid & 0x7F))
        return fault (r, "product id " + juce::String ((d[3] << 7) | d[4]));
    if (r.kind == Kind::other)
        return fault (r, "unknown command " + juce::String::toHexString ((int) d[5]));
    // Upgrade requests skip the slot, mode and length checks, as their bytes 6 and 7 are fixed.
    if (r.kind == Kind::upgradeRequest)
    {
        r.wellFormed = true;
        return r;
    }
    if (r.slot > 2)
        return fault (r, "slot " + juce::String (r.slot));

    const bool digestMsg = r.kind == Kind::digestQuery || r.kind == Kind::digestStore;
    // Digest messages accept mode 0; data and text parts need 1 to 18.
    if (r.mode > 18 || (! digestMsg && r.mode < 1))
        return fault (r, "mode " + juce::String (r.mode));

    if (digestMsg)
    {
        if (n != 9)
            return fault (r, "digest message of " + juce::String (n) + " bytes");
    }
    else if (r.kind == Kind::dataPart)
    {
        if (r.part < 1 || r.part > Wire::numDataParts)
            return fault (r, "data part " + juce::String (r.part));
        if (n != Wire::dataPartLength (r.part))
            return fault (r, "data part " + juce::String (r.part) + " of " + juce::String (n) + " bytes");
        // Byte 8 must state the full per-part count, even in the short last data part.
        if (d[8] != Wire::recordsPerDataPart)
            return fault (r, "records per part " + juce::String (d[8]));
    }
    else
    {
        if (r.part < 1 || r.part > Wire::numTextParts)
            return fault (r, "text part " + juce::String (r.part));
        if (n != Wire::textPartLength)
            return fault (r, "text part " + juce::String (r.part) + " of " + juce::String (n) + " bytes");
        if (d[8] != Wire::textsPerTextPart)
            return fault (r, "texts per part " + juce::String (d[8]));
    }

    r.wellFormed = true;
    return r;
}
} // namespace

Inspected inspect (const juce::MidiMessage& message, int pid)
{
    const auto* d = message.getRawData();
    const auto n = message.getRawDataSize();
    // A zero-size message is reported as a fault with no kind, slot or header read.
    if (n <= 0)
        return fault ({}, "empty message");
    // Any first byte other than F0 goes to the three-byte check.
    return d[0] == 0xF0 ? inspectSysex (d, n, pid) : inspectShort (d, n);
}

juce::String kindName (Inspected::Kind kind)
{
    switch (kind)
    {
        case Kind::filler:       return "filler";
        case Kind::announcement: return "announcement";
        case Kind::digestQuery:  return "digest query";
        case Kind::digestStore:  return "digest store";
        case Kind::dataPart:     return "data part";
        case Kind::textPart:     return "text part";
        case Kind::upgradeRequest: return "upgrade request";
        case Kind::other:        break;
    }
    // Reached for other and for any value outside the enum.
    return "other";
}
} // namespace korvel::sim
