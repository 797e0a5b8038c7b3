/*
 * Pulls the integer settings out of a raw XSETTINGS property buffer, keyed by setting name. A
 * cursor `at` walks the buffer, and card and skip advance it only when enough bytes remain. A
 * short or unknown entry ends the walk, and what was found before it is kept.
 */
#include "DesktopHints.h"

namespace korvel
{
std::map<juce::String, int> readXSettingsIntegers (const void* data, size_t size)
{
    std::map<juce::String, int> found;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (bytes == nullptr || size < 12)
        return found;
    const bool bigEndian = bytes[0] == 1; // MSBFirst
    size_t at = 0;
    // Reads a width-byte unsigned value in the buffer's byte order: big-endian bytes 0x01 0x02
    // with width 2 give 0x0102.
    const auto card = [&] (size_t width) -> std::optional<juce::uint32> {
        if (size - at < width)
            return std::nullopt;
        juce::uint32 v = 0;
        for (size_t i = 0; i < width; ++i)
            v |= (juce::uint32) bytes[at + (bigEndian ? width - 1 - i : i)] << (8 * i);
        at += width;
        return v;
    };
    const auto skip = [&] (size_t n) {
        if (size - at < n)
            return false;
        at += n;
        return true;
    };
    // Fields are padded to four bytes, so 5 becomes 8 and 8 stays 8.
    const auto padded = [] (size_t n) { return (n + 3) & ~(size_t) 3; };

    // The count follows the byte-order byte, three unused bytes and the four-byte serial.
    at = 8;
    const auto count = card (4);
    for (juce::uint32 i = 0; count && i < *count; ++i)
    {
        const auto type = card (1);
        if (! type || ! skip (1))
            break;
        const auto nameLength = card (2);
        if (! nameLength || size - at < padded (*nameLength))
            break;
        const auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + at), (int) *nameLength);
        at += padded (*nameLength);
        if (! skip (4)) // last change serial
            break;
        if (*type == 0)
        {
            const auto v = card (4);
            if (! v)
                break;
            // A repeated name keeps its last value.
            found[name] = (int) *v;
        }
        else if (*type == 1)
        {
            const auto length = card (4);
            if (! length || ! skip (padded (*length)))
                break;
        }
        else if (*type != 2 || ! skip (8))
        {
            break; // an unknown type: its length is unknown too
        }
    }
    return found;
}
} // namespace korvel
