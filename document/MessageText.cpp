#include "MessageText.h"

#include <cstring>
#include <string>

namespace korvel
{
namespace
{
// The length of the character at s[i] when it is one to show as it is: printable ASCII, or a
// well-formed UTF-8 sequence that is no C1 control, surrogate or code point beyond U+10FFFF;
// 0 when the byte is to be escaped.
size_t showableLength (const unsigned char* s, size_t n, size_t i)
{
    const unsigned c = s[i];
    if (c < 0x80)
        return c >= 0x20 && c != 0x7f ? 1 : 0;
    const size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
    if (length == 0 || c > 0xf4 || i + length > n)
        return 0;
    unsigned code = c & (0x7fu >> length);
    for (size_t k = 1; k < length; ++k)
    {
        if ((s[i + k] & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (s[i + k] & 0x3fu);
    }
    const unsigned lowest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (code < lowest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || (code >= 0x80 && code <= 0x9f))
        return 0;
    return length;
}
} // namespace

juce::String printable (const juce::String& text)
{
    // Control characters (C0, DEL, C1) and bytes that are no character appear as "\x1b".
    const auto* s = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
    const size_t n = text.getNumBytesAsUTF8();

    size_t i = 0;
    for (size_t k; i < n && (k = showableLength (s, n, i)) > 0;)
        i += k;
    if (i == n)
        return text;

    static const char* hex = "0123456789abcdef";
    std::string out (reinterpret_cast<const char*> (s), i);
    while (i < n)
    {
        if (const auto k = showableLength (s, n, i); k > 0)
        {
            out.append (reinterpret_cast<const char*> (s + i), k);
            i += k;
            continue;
        }
        // A C1 control is shown by its code, as the other controls are.
        const unsigned c = s[i] == 0xc2 && i + 1 < n && s[i + 1] >= 0x80 && s[i + 1] <= 0x9f ? s[++i] : s[i];
        ++i;
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

juce::String quotedPrintable (const juce::String& text) { return "'" + printable (text) + "'"; }

juce::String errorText (int errorNumber)
{
    if (errorNumber == 0)
        return "unknown error";
    return juce::String::fromUTF8 (std::strerror (errorNumber));
}
} // namespace korvel
