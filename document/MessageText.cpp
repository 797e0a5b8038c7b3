#include "MessageText.h"

#include <cstring>
#include <string>

namespace NsDorna
{
juce::String printable (const juce::String& text)
{
    // Strings hold UTF-8: C0 and DEL are single bytes, C1 controls are 0xC2 0x80–0x9F.
    const auto* s = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
    const size_t n = text.getNumBytesAsUTF8();
    const auto isControlAt = [&] (size_t i) {
        return s[i] < 0x20 || s[i] == 0x7f || (s[i] == 0xc2 && i + 1 < n && s[i + 1] >= 0x80 && s[i + 1] <= 0x9f);
    };

    size_t i = 0;
    while (i < n && ! isControlAt (i))
        ++i;
    if (i == n)
        return text;

    static const char* hex = "0123456789abcdef";
    std::string out (reinterpret_cast<const char*> (s), i);
    for (; i < n; ++i)
    {
        if (! isControlAt (i))
        {
            out += (char) s[i];
            continue;
        }
        const unsigned c = s[i] == 0xc2 ? s[++i] : s[i];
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
} // namespace NsDorna
