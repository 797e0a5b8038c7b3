/*
 * Escapes text for a mapping file's attribute values and checks it beforehand. writeEscaped writes
 * each character as itself when the legal table allows it, as a named entity for the four XML
 * specials, or else as a decimal character reference. problem walks the same three cases to count
 * the bytes that writing would take, so its length check matches writeEscaped exactly. It also
 * refuses characters that no XML reference can stand for.
 */
#include "StoredText.h"

#include <array>
#include <cstring>

namespace korvel::storedText
{
namespace
{
// The ASCII characters XML text takes as they are; everything else is written as an entity.
constexpr bool isLegal (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || c == ' ' || c == '.' || c == ',' || c == ';' || c == ':' || c == '-' || c == '(' || c == ')'
           || c == '_' || c == '+' || c == '=' || c == '?' || c == '!' || c == '$' || c == '#' || c == '@'
           || c == '[' || c == ']' || c == '/' || c == '|' || c == '*' || c == '%' || c == '~' || c == '{'
           || c == '}' || c == '\'' || c == '\\';
}

// Built at compile time so each ASCII check is one index; characters from 128 up never consult it.
constexpr std::array<bool, 128> legalTable()
{
    std::array<bool, 128> t {};
    for (int c = 0; c < 128; ++c)
        t[(size_t) c] = isLegal ((char) c);
    return t;
}
constexpr auto legal = legalTable();

// The four characters are outside the legal set, so they reach this; nullptr sends the caller to
// the numeric form.
const char* namedEntity (juce::uint32 c)
{
    switch (c)
    {
        case '&': return "&amp;";
        case '"': return "&quot;";
        case '>': return "&gt;";
        case '<': return "&lt;";
        default:  return nullptr;
    }
}

// Digit count of the decimal form, e.g. 233 gives 3, so "&#233;" is 3 + 3 = 6 bytes.
size_t decimalDigits (juce::uint32 c)
{
    size_t n = 1;
    for (; c >= 10; c /= 10)
        ++n;
    return n;
}

// What XML lets a character reference stand for.
bool isXmlCharacter (juce::uint32 c) { return c != 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }
} // namespace

void writeEscaped (juce::OutputStream& out, const juce::String& text)
{
    // The walk ends at the string's terminating zero, which is never written.
    for (auto t = text.getCharPointer();;)
    {
        const auto c = (juce::uint32) t.getAndAdvance();
        if (c == 0)
            return;
        // The c < 128 test keeps the table index in range.
        if (c < 128 && legal[c])
            out.writeByte ((char) c);
        else if (const auto* entity = namedEntity (c))
            out << entity;
        else
            out << "&#" << (int) c << ';';
    }
}

juce::String problem (const juce::String& text)
{
    size_t written = 0;
    for (auto t = text.getCharPointer();;)
    {
        const auto c = (juce::uint32) t.getAndAdvance();
        if (c == 0)
            break;
        // Surrogates and values above 0x10FFFF are refused here before any length is counted.
        if (! isXmlCharacter (c))
            return "holds the character U+" + juce::String::toHexString ((juce::int64) c).toUpperCase().paddedLeft ('0', 4)
                   + ", which a mapping file cannot hold";
        if (c < 128 && legal[c])
            ++written;
        else if (const auto* entity = namedEntity (c))
            written += std::strlen (entity);
        else
            written += 3 + decimalDigits (c); // "&#" digits ";"
    }
    // Compared after the whole walk, e.g. 50 copies of U+00E9 at 6 bytes each give 300, over 256.
    if (written > maxWrittenBytes)
        return "is " + juce::String ((juce::int64) written) + " bytes long as a mapping file writes it, must be at most "
               + juce::String ((juce::int64) maxWrittenBytes);
    return {};
}
} // namespace korvel::storedText
