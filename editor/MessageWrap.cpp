#include "MessageWrap.h"

namespace korvel
{
namespace
{
const juce::String separators { "/\\:;," };

struct Wrapper
{
    const juce::Font& font;
    float width;
    juce::StringArray lines;
    juce::String line;

    bool fits (const juce::String& s) const { return font.getStringWidthFloat (s) <= width; }

    void endLine()
    {
        lines.add (line);
        line.clear();
    }

    // `joined` (the line with `piece` added) when it fits, else `piece` alone on a new line when that
    // fits; false when neither does (the line has then been ended).
    bool place (const juce::String& joined, const juce::String& piece)
    {
        if (fits (joined))
        {
            line = joined;
            return true;
        }
        if (line.isNotEmpty())
            endLine();
        if (! fits (piece))
            return false;
        line = piece;
        return true;
    }

    // Text with no space in it, appended without a gap to the current line.
    void addUnbroken (const juce::String& piece)
    {
        if (place (line + piece, piece))
            return;
        // Anywhere, but at least one character a line.
        for (int i = 0; i < piece.length();)
        {
            int end = i + 1;
            while (end < piece.length() && fits (piece.substring (i, end + 1)))
                ++end;
            line = piece.substring (i, end);
            i = end;
            if (i < piece.length())
                endLine();
        }
    }

    void addWord (const juce::String& word)
    {
        if (place (line.isEmpty() ? word : line + " " + word, word))
            return;
        // After each separator.
        int start = 0;
        for (int i = 0; i < word.length(); ++i)
            if (separators.containsChar (word[i]))
            {
                addUnbroken (word.substring (start, i + 1));
                start = i + 1;
            }
        if (start < word.length())
            addUnbroken (word.substring (start));
    }
};
} // namespace

juce::String wrapToWidth (const juce::String& text, const juce::Font& font, float width)
{
    juce::StringArray out;
    for (const auto& paragraph : juce::StringArray::fromLines (text))
    {
        if (font.getStringWidthFloat (paragraph) <= width)
        {
            out.add (paragraph);
            continue;
        }
        Wrapper w { font, width, {}, {} };
        for (const auto& word : juce::StringArray::fromTokens (paragraph, " ", ""))
            if (word.isNotEmpty())
                w.addWord (word);
        if (w.line.isNotEmpty() || w.lines.isEmpty())
            w.endLine();
        out.addArray (w.lines);
    }
    return out.joinIntoString ("\n");
}
} // namespace korvel
