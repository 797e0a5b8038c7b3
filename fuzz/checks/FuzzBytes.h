#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string_view>

namespace korvel::fuzz
{
// Takes an input apart into the choices of a structured case. Past the end every read gives 0,
// so any input makes a case.
class FuzzBytes
{
public:
    FuzzBytes (const uint8_t* data, size_t size) : data (data), size (size) {}

    bool empty() const noexcept { return pos >= size; }
    uint8_t byte() noexcept { return pos < size ? data[pos++] : 0; }
    int below (int n) noexcept
    {
        const int v = n > 256 ? (byte() << 8 | byte()) : byte();
        return n > 0 ? v % n : 0;
    }
    juce::int64 int64() noexcept
    {
        juce::uint64 v = 0;
        for (int i = 0; i < 8; ++i)
            v = v << 8 | byte();
        return (juce::int64) v;
    }
    // Up to `n` of the bytes left.
    std::string_view take (size_t n) noexcept
    {
        n = std::min (n, size - std::min (pos, size));
        const std::string_view s (reinterpret_cast<const char*> (data) + pos, n);
        pos += n;
        return s;
    }
    std::string_view rest() noexcept { return take (size); }

    // A text of any characters a string can hold, also those no file can (surrogates, beyond
    // U+10FFFF): a length, then one byte a character, 0xFE bringing in three more for a code point.
    juce::String text (int maxLength)
    {
        const int length = below (maxLength + 1);
        juce::String s;
        s.preallocateBytes ((size_t) length * 2);
        for (int i = 0; i < length && ! empty(); ++i)
        {
            juce::juce_wchar c = byte();
            if (c == 0xFE)
                c = (juce::juce_wchar) (((juce::uint32) byte() << 16 | (juce::uint32) byte() << 8 | byte()) & 0x1FFFFF);
            if (c != 0)
                s += juce::String::charToString (c);
        }
        return s;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};
} // namespace korvel::fuzz
