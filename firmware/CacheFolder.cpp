#include "CacheFolder.h"

#include <optional>
#include <string>

namespace korvel
{
juce::File cachesFolder()
{
    const auto chosen = juce::SystemStats::getEnvironmentVariable ("KORVEL_CACHES_DIR", {});
    return juce::File::isAbsolutePath (chosen) ? juce::File (chosen) : systemCachesFolder();
}

namespace
{
// The name with its %XX escapes decoded, as a server reads it; nothing when the bytes that gives are
// not UTF-8 text (JUCE's URL::removeEscapeChars would read them as some other text).
std::optional<juce::String> withEscapesDecoded (const juce::String& name)
{
    std::string bytes;
    for (const auto* p = name.toRawUTF8(); *p != 0; ++p)
    {
        const int high = p[1] != 0 ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) p[1]) : -1;
        const int low = high >= 0 ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) p[2]) : -1;
        if (*p == '%' && high >= 0 && low >= 0)
        {
            bytes += (char) (high << 4 | low);
            p += 2;
        }
        else
            bytes += *p;
    }
    if (bytes.find ('\0') != std::string::npos || ! juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
        return {};
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}
} // namespace

bool isSafeCacheFileName (const juce::String& name)
{
    const auto decoded = withEscapesDecoded (name);
    if (! decoded)
        return false;
    for (const auto& n : { name, *decoded })
    {
        if (n.trim().isEmpty() || n == "." || n == ".." || n.containsAnyOf ("/\\"))
            return false;
        for (auto c : n)
            if (c < 0x20 || (c >= 0x7F && c < 0xA0)) // C0, DEL and C1
                return false;
    }
    return true;
}

juce::File safeChildFile (const juce::File& folder, const juce::String& name)
{
    if (! isSafeCacheFileName (name))
        return {};
    const auto child = folder.getChildFile (name);
    return child.getParentDirectory() == folder ? child : juce::File();
}
} // namespace korvel
