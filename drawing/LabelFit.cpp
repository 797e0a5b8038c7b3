#include "LabelFit.h"

#include <map>
#include <vector>

namespace korvel
{
namespace
{
// Where a line may end: before `end`, the next line starting at `next` (after the blank a space
// break drops), and how good a place it is.
enum Tier
{
    spaces,
    hyphens,  // after a hyphen or a slash
    capitals, // where a small letter meets a capital: "From" "Template"
    anywhere  // between any two characters
};

// Below this, whole words give way to words cut in two.
constexpr float minWordSqueeze = 0.7f;

struct Break
{
    int end, next, tier;
};

struct Breaks
{
    juce::String text; // the words, one blank apart
    std::vector<Break> all;
};

Breaks findBreaks (const juce::String& raw)
{
    Breaks b;
    auto words = juce::StringArray::fromTokens (raw, " \t\r\n", {});
    words.removeEmptyStrings();
    b.text = words.joinIntoString (" ");

    int wordStart = 0;
    const int n = b.text.length();
    for (int i = 1; i < n; ++i)
    {
        const auto c = b.text[i], before = b.text[i - 1];
        if (c == ' ')
        {
            // A line does not start with a lone sign: "Read /" "Off", not "Read" "/ Off".
            const auto next = b.text.substring (i + 1).upToFirstOccurrenceOf (" ", false, false);
            const bool sign = ! next.containsAnyOf ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
            b.all.push_back ({ i, i + 1, sign ? hyphens : spaces });
            wordStart = i + 1;
        }
        else if (i > wordStart)
        {
            // After a hyphen or a slash that follows something: "Dupli-" "cate", never a lone "-".
            const bool afterHyphen = (before == '-' || before == '/') && i - 1 > wordStart;
            const bool capital = juce::CharacterFunctions::isLowerCase (before) && juce::CharacterFunctions::isUpperCase (c);
            b.all.push_back ({ i, i, afterHyphen ? hyphens : capital ? capitals : anywhere });
        }
    }
    return b;
}

// The partition of the text into exactly `lines` lines at breaks of at most `tier` whose widest
// line is narrowest, by dynamic programming over the allowed breaks.
struct Partition
{
    bool found = false;
    float widest = 0.0f;
    juce::StringArray lines;
};

class Partitioner
{
public:
    Partitioner (const Breaks& b, const juce::Font& f) : breaks (b), font (f) {}

    Partition best (int tier, int lines)
    {
        // Nodes: the start, the allowed breaks, the end.
        std::vector<int> startAt { 0 }, endAt { 0 };
        for (const auto& br : breaks.all)
            if (br.tier <= tier)
            {
                startAt.push_back (br.next);
                endAt.push_back (br.end);
            }
        startAt.push_back (breaks.text.length());
        endAt.push_back (breaks.text.length());
        const int nodes = (int) startAt.size();
        if (lines > nodes - 1)
            return {};

        constexpr float none = std::numeric_limits<float>::max();
        // cost[k][c]: the narrowest widest line of k lines ending at node c; from[k][c]: its last line's start node.
        std::vector<std::vector<float>> cost ((size_t) lines + 1, std::vector<float> ((size_t) nodes, none));
        std::vector<std::vector<int>> from ((size_t) lines + 1, std::vector<int> ((size_t) nodes, -1));
        cost[0][0] = 0.0f;
        for (int k = 1; k <= lines; ++k)
            for (int c = 1; c < nodes; ++c)
                for (int a = 0; a < c; ++a)
                {
                    if (cost[(size_t) k - 1][(size_t) a] == none)
                        continue;
                    const float w = std::max (cost[(size_t) k - 1][(size_t) a], width (startAt[(size_t) a], endAt[(size_t) c]));
                    if (w < cost[(size_t) k][(size_t) c])
                    {
                        cost[(size_t) k][(size_t) c] = w;
                        from[(size_t) k][(size_t) c] = a;
                    }
                }

        const int last = nodes - 1;
        if (cost[(size_t) lines][(size_t) last] == none)
            return {};
        Partition p;
        p.found = true;
        p.widest = cost[(size_t) lines][(size_t) last];
        for (int k = lines, c = last; k > 0; --k)
        {
            const int a = from[(size_t) k][(size_t) c];
            p.lines.insert (0, breaks.text.substring (startAt[(size_t) a], endAt[(size_t) c]));
            c = a;
        }
        return p;
    }

private:
    float width (int start, int end)
    {
        const auto key = std::make_pair (start, end);
        const auto known = widths.find (key);
        if (known != widths.end())
            return known->second;
        const float w = font.getStringWidthFloat (breaks.text.substring (start, end));
        widths.emplace (key, w);
        return w;
    }

    const Breaks& breaks;
    juce::Font font;
    std::map<std::pair<int, int>, float> widths;
};
} // namespace

juce::Font LabelFit::font() const { return face.withHeight (fontHeight).withHorizontalScale (squeeze); }

bool LabelFit::operator== (const LabelFit& other) const { return lines == other.lines && font() == other.font(); }

float labelFontHeight (float boxHeight) { return std::max (1.0f, std::min (maxLabelFontHeight, boxHeight / 2.0f)); }

LabelFit fitLabel (const juce::Font& face, const juce::String& text, float boxWidth, float boxHeight)
{
    LabelFit fit;
    fit.face = face;
    fit.fontHeight = labelFontHeight (boxHeight);
    const auto breaks = findBreaks (text);
    if (breaks.text.isEmpty() || boxWidth <= 0.0f)
        return fit;

    const int maxLines = std::max (1, (int) (boxHeight / fit.fontHeight));
    Partitioner partitioner (breaks, fit.font());
    const auto fewestLinesThatFit = [&] (int tier) {
        for (int lines = 1; lines <= maxLines; ++lines)
            if (const auto p = partitioner.best (tier, lines); p.found && p.widest <= boxWidth)
                return p;
        return Partition();
    };
    // As many lines as the box holds, as even as can be, squeezed to its width.
    const auto squeezed = [&] (int tier) {
        for (int lines = maxLines; lines >= 1; --lines)
            if (const auto p = partitioner.best (tier, lines); p.found)
                return std::make_pair (p, boxWidth / p.widest);
        return std::make_pair (Partition(), 1.0f);
    };

    for (int tier = spaces; tier <= capitals; ++tier)
        if (const auto p = fewestLinesThatFit (tier); p.found)
        {
            fit.lines = p.lines;
            return fit;
        }
    // Whole words a little narrower read better than words cut in two.
    if (const auto [p, squeeze] = squeezed (capitals); p.found && squeeze >= minWordSqueeze)
    {
        fit.lines = p.lines;
        fit.squeeze = squeeze;
        return fit;
    }
    if (const auto p = fewestLinesThatFit (anywhere); p.found)
    {
        fit.lines = p.lines;
        return fit;
    }
    const auto [p, squeeze] = squeezed (anywhere);
    fit.lines = p.lines;
    fit.squeeze = squeeze;
    return fit;
}

void drawLabel (juce::Graphics& g, const LabelFit& fit, juce::Rectangle<float> box, juce::Colour colour)
{
    if (fit.lines.isEmpty())
        return;
    const auto font = fit.font();
    const float lineHeight = fit.fontHeight;
    float top = box.getCentreY() - lineHeight * (float) fit.lines.size() / 2.0f;

    juce::GlyphArrangement glyphs;
    for (const auto& line : fit.lines)
    {
        const float x = box.getCentreX() - font.getStringWidthFloat (line) / 2.0f;
        // Baselines on whole pixels keep the text as sharp as the view's own.
        glyphs.addLineOfText (font, line, x, std::round (top + font.getAscent()));
        top += lineHeight;
    }
    g.setColour (colour);
    glyphs.draw (g);
}

void drawLabel (juce::Graphics& g, const juce::Font& face, const juce::String& text, juce::Rectangle<float> box, juce::Colour colour)
{
    drawLabel (g, fitLabel (face, text, box.getWidth(), box.getHeight()), box, colour);
}

juce::Rectangle<int> buttonTextBox (juce::Rectangle<int> b)
{
    return b.reduced (3, 1);
}
} // namespace korvel
