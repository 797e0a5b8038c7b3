#include "LcdNames.h"

#include "model/DisplayTexts.h"

namespace korvel
{
namespace
{
// Offers each name once, and only when it gives the text, until one is taken.
class Candidates
{
public:
    Candidates (const juce::String& text, const std::function<bool (const juce::String&)>& take) : text (text), take (take) {}

    bool tryName (const juce::String& name)
    {
        if (taken || name.length() > maxNameLength || tried.contains (name) || getFormattedText() (name) != text)
            return taken;
        tried.add (name);
        taken = take (name);
        return taken;
    }

private:
    const juce::String& text;
    const std::function<bool (const juce::String&)>& take;
    juce::StringArray tried;
    bool taken = false;
};
} // namespace

bool forEachNameForLcdText (const juce::String& text, const juce::StringArray& preferred,
                            const std::function<bool (const juce::String&)>& take)
{
    Candidates c (text, take);
    for (const auto& p : preferred)
        if (c.tryName (p))
            return true;

    const auto line1 = text.substring (0, lcdLineWidth), line2 = text.substring (lcdLineWidth);
    const auto word1 = line1.trim(), word2 = line2.trim();

    if (word2.isEmpty())
    {
        // Up to 8 characters stand centred on line 1: the word, or the word with the blanks
        // around it that centre the same way.
        if (c.tryName (word1))
            return true;
        for (int length = 0; length <= lcdLineWidth; ++length)
        {
            const int left = (lcdLineWidth - length) / 2;
            if (c.tryName (line1.substring (left, left + length)))
                return true;
        }
    }
    else if (word1.isNotEmpty())
    {
        // Two words, each centred on its line: at least 9 characters with the blanks between.
        const int gap = juce::jmax (1, lcdLineWidth + 1 - word1.length() - word2.length());
        if (c.tryName (word1 + juce::String::repeatedString (" ", gap) + word2))
            return true;
    }
    // 9 to 16 characters that are not one or two short words stand as they are.
    return c.tryName (text.trimEnd()) || c.tryName (text);
}

juce::StringArray namesForLcdText (const juce::String& text, const juce::StringArray& preferred)
{
    juce::StringArray names;
    forEachNameForLcdText (text, preferred, [&names] (const juce::String& name) {
        names.add (name);
        return false;
    });
    return names;
}
} // namespace korvel
