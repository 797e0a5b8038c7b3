#include "link/Digest.h"

#include "model/PortableSine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ios>
#include <limits>

using namespace korvel;

TEST (Digest, SineFoldMatchesTheWorkedExample)
{
    EXPECT_EQ (digestForData (std::vector<uint8_t> {}), 0);
    EXPECT_EQ (digestForData (std::vector<uint8_t> { 1, 2, 3 }), 6107015);
    EXPECT_EQ (digestForString ("abc"), 4495801);
    EXPECT_EQ (digestForTexts (juce::StringArray { "abc" }), 7742876);
    EXPECT_EQ (digestForData (std::vector<int> { 6107015, 7742876 }), 3671796);
    EXPECT_EQ (getFinalDigest (3671796), 0x74);
}

TEST (Digest, BytesAreUnsignedButTextBytesSigned)
{
    // 200 as an unsigned byte and as a signed text byte (−56) must give different digests.
    EXPECT_NE (digestForData (std::vector<uint8_t> { 200 }), digestForData (std::vector<int> { -56 }));
    EXPECT_EQ (digestForString (juce::String::fromUTF8 ("\xc3\xa9")), digestForData (std::vector<int> { -61 }));
}

TEST (Digest, MarkerByteOfLcdTexts)
{
    const struct { const char* text; int marker; } cases[] = {
        { "                ", 7 }, { "PLAY            ", 3 }, { "REC             ", 1 },
        { "ABCDEFGH        ", 2 }, { "FAST    FORWARD ", 6 }, { "AB      CD      ", 7 },
        { "A       B       ", 4 },
    };
    for (const auto& c : cases)
    {
        const auto marked = addFrontByteForText (c.text);
        ASSERT_EQ (marked.length(), 17) << c.text;
        EXPECT_EQ ((int) marked[0], c.marker) << c.text;
        EXPECT_EQ (marked.substring (1), c.text);
    }
}

// Our sines are the correctly rounded ones, bit for bit, wherever the program runs: the digest folds
// thousands of them, and one last bit changes it. The C libraries differ there (this first case is
// one Linux' rounds the other way).
TEST (Digest, PortableSinesAreRoundedCorrectly)
{
    const struct { double x, sine; } cases[] = {
        { -0x1.22bbc13ff1c08p-1, -0x1.135bfd2610869p-1 },
        { 1.0, 0x1.aed548f090ceep-1 },
        { 255.0, -0x1.0345c3adeff43p-1 },
        { -128.0, -0x1.712bdad393474p-1 },
        { 0x1.8p-30, 0x1.8p-30 },
        { 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52 }, // the double nearest 2 pi
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (portableSine (c.x), c.sine) << std::hexfloat << c.x;
        EXPECT_EQ (portableSineOfElement (c.x), c.sine) << std::hexfloat << c.x;
    }
}

// A digest Korvel wrote with the C library's sines before is still recognised when a file is read;
// what Korvel writes now is folded from its own.
TEST (Digest, EarlierDigestsAreStillReadable)
{
    std::vector<uint8_t> block;
    for (int i = 0; i < 1808; ++i)
        block.push_back ((uint8_t) ((i * 37 + i / 7) & 0x7F));
    const juce::StringArray texts { "PLAY            ", "REC             " };
    const auto ours = digestForSlot (block, texts);
    EXPECT_EQ (ours, digestForSlot (block, texts, Sines::portable));
    EXPECT_GE (digestForSlot (block, texts, Sines::platformLibrary), 0);
}

// Two sines taken side by side are, bit for bit, the ones taken alone, whatever the other lane holds:
// the quadrants differ, one lane is outside the range the pair reduces itself, or both are.
TEST (Digest, PairedSinesAreTheSingleOnes)
{
    const auto bits = [] (double d) {
        uint64_t b = 0;
        std::memcpy (&b, &d, sizeof b);
        return b;
    };
    const double values[] = { 1.0, -1.0, 2.5, -2.9, 4.0, 5.5, 3.0e-300, 0x1.921fb54442d18p+2, 255.0, -0x1.22bbc13ff1c08p-1,
                              0.0, -0.0, 3.0e9, 3.1e9, -7.0e10, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN() };
    for (const auto a : values)
        for (const auto b : values)
        {
            double sa = 0.0, sb = 0.0;
            portableSinePair (a, b, sa, sb);
            EXPECT_EQ (bits (sa), bits (portableSine (a))) << std::hexfloat << a << " beside " << b;
            EXPECT_EQ (bits (sb), bits (portableSine (b))) << std::hexfloat << b << " beside " << a;
        }
}

// The slot digest folds the block and the texts side by side; it must be the fold of the two
// digests taken one after the other, however long either side is.
TEST (Digest, SlotDigestIsTheFoldOfBlockAndTexts)
{
    const auto blockOf = [] (int size) {
        std::vector<uint8_t> block;
        for (int i = 0; i < size; ++i)
            block.push_back ((uint8_t) ((i * 37 + i / 7) & 0x7F));
        return block;
    };
    juce::StringArray lcd;
    for (int i = 0; i < 80; ++i)
        lcd.add (addFrontByteForText (juce::String ("LCD ") + juce::String (i).paddedRight (' ', 12)));
    const struct
    {
        int blockBytes;
        juce::StringArray texts;
    } cases[] = {
        { 0, {} },
        { 1808, {} },
        { 0, { "PLAY            " } },
        { 3, lcd },                                           // the texts outlast the block
        { 1808, lcd },                                        // the block outlasts the texts
        { 40, { "", "A", "", juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9") } }, // empty texts, bytes beyond ASCII
        { 17, { "abcdefghijklmnopq" } },                      // both end on the same step
    };
    for (const auto& c : cases)
    {
        const auto block = blockOf (c.blockBytes);
        const auto serial = digestForData (std::vector<int> { digestForData (block), digestForTexts (c.texts) });
        EXPECT_EQ (digestForSlot (block, c.texts), serial) << c.blockBytes << " bytes, " << c.texts.size() << " texts";
    }
}
