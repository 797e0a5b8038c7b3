#include "Digest.h"

#include "model/SineFold.h"

#include <cmath>
#include <cstdlib>

namespace korvel
{
int digestForData (const std::vector<uint8_t>& bytes, Sines sines) { return korvel::sineFoldDigest (bytes, sines); }
int digestForData (const std::vector<int>& values, Sines sines) { return korvel::sineFoldDigest (values, sines); }

int digestForString (const juce::String& text, Sines sines)
{
    // The first length() bytes of the UTF-8 form, as signed bytes.
    const char* utf8 = text.toRawUTF8();
    const auto length = juce::jmin ((size_t) text.length(), text.getNumBytesAsUTF8());
    std::vector<int> values;
    values.reserve (length);
    for (size_t i = 0; i < length; ++i)
        values.push_back ((int) (int8_t) utf8[i]);
    return korvel::sineFoldDigest (values, sines);
}

int digestForTexts (const juce::StringArray& texts, Sines sines)
{
    std::vector<int> digests;
    digests.reserve ((size_t) texts.size());
    for (const auto& t : texts)
        digests.push_back (digestForString (t, sines));
    return digestForData (digests, sines);
}

int digestForSlot (const std::vector<uint8_t>& mappingBlock, const juce::StringArray& texts, Sines sines)
{
    return digestForData (std::vector<int> { digestForData (mappingBlock, sines), digestForTexts (texts, sines) }, sines);
}

bool isJstrLinesNumEvenP (const juce::String& text)
{
    const auto length = text.trimEnd().length();
    return ! (length >= 1 && length <= 8);
}

bool isJstrLine1EvenP (const juce::String& text) { return text.substring (0, 8).trim().length() % 2 == 0; }

bool isJstrLine2EvenP (const juce::String& text)
{
    if (text.trim().length() == 8)
        return false;
    return text.substring (8, 16).trim().length() % 2 == 0;
}

juce::String addFrontByteForText (const juce::String& text)
{
    const int marker = (isJstrLinesNumEvenP (text) ? 4 : 0) | (isJstrLine1EvenP (text) ? 2 : 0)
                       | (isJstrLine2EvenP (text) ? 1 : 0);
    return juce::String::charToString ((juce::juce_wchar) marker) + text;
}
} // namespace korvel
