#include "Digest.h"

#include "model/SineFold.h"

#include <cmath>
#include <cstdlib>

namespace korvel
{
int digestForData (const std::vector<uint8_t>& bytes, Sines sines) { return korvel::sineFoldDigest (bytes, sines); }
int digestForData (const std::vector<int>& values, Sines sines) { return korvel::sineFoldDigest (values, sines); }

namespace
{
// The numbers a text's digest folds: the first length() bytes of its UTF-8 form, as signed bytes.
std::vector<int> textValues (const juce::String& text)
{
    const char* utf8 = text.toRawUTF8();
    const auto length = juce::jmin ((size_t) text.length(), text.getNumBytesAsUTF8());
    std::vector<int> values;
    values.reserve (length);
    for (size_t i = 0; i < length; ++i)
        values.push_back ((int) (int8_t) utf8[i]);
    return values;
}

// One fold of sineFoldDigest with our sines, a step at a time.
struct Fold
{
    const int* values = nullptr;
    size_t count = 0, at = 0;
    double x = 0.0;

    void start (const std::vector<int>& v)
    {
        values = v.data();
        count = v.size();
        at = 0;
        x = 0.0;
    }
    bool done() const { return at == count; }
    double argument() const { return 3.0 * (x + portableSineOfElement ((double) values[at])); }
    void take (double sine)
    {
        x = sine;
        ++at;
    }
    int digest() const { return std::abs ((int32_t) (1.0e7 * x)); }
};

// The texts' digest, a fold of the folds of each text, one step at a time.
class TextsFold
{
public:
    explicit TextsFold (const juce::StringArray& texts)
    {
        for (const auto& t : texts)
            values.push_back (textValues (t));
        digests.reserve (values.size());
        next();
    }

    bool done() const { return finished; }
    double argument() const { return fold.argument(); }
    void take (double sine)
    {
        fold.take (sine);
        next();
    }
    int digest() const { return fold.digest(); }

private:
    // Past each finished text to the next, and after the last to the fold of their digests.
    void next()
    {
        while (! finished && fold.done())
        {
            if (text > 0 && text <= values.size())
                digests.push_back (fold.digest());
            if (text < values.size())
                fold.start (values[text++]);
            else if (text++ == values.size())
                fold.start (digests);
            else
                finished = true;
        }
    }

    std::vector<std::vector<int>> values;
    std::vector<int> digests;
    Fold fold;
    size_t text = 0;
    bool finished = false;
};
} // namespace

int digestForString (const juce::String& text, Sines sines) { return korvel::sineFoldDigest (textValues (text), sines); }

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
    if (sines != Sines::portable)
        return digestForData (std::vector<int> { digestForData (mappingBlock, sines), digestForTexts (texts, sines) }, sines);

    // The block's fold and the texts' folds depend on nothing of each other: they run side by side,
    // each sine exactly the one sineFoldDigest takes.
    const std::vector<int> blockValues (mappingBlock.begin(), mappingBlock.end());
    Fold block;
    block.start (blockValues);
    TextsFold textFolds (texts);
    while (! block.done() && ! textFolds.done())
    {
        double a = 0.0, b = 0.0;
        portableSinePair (block.argument(), textFolds.argument(), a, b);
        block.take (a);
        textFolds.take (b);
    }
    while (! block.done())
        block.take (portableSine (block.argument()));
    while (! textFolds.done())
        textFolds.take (portableSine (textFolds.argument()));
    return digestForData (std::vector<int> { block.digest(), textFolds.digest() }, sines);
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
