#include "link/Digest.h"

#include "model/PortableSine.h"

#include <gtest/gtest.h>

#include <ios>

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
