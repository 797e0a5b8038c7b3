#include "drawing/Assets.h"
#include "drawing/PngBytes.h"
#include "drawing/SetupSheet.h"
#include "model/Tags.h"
#include "support/TestTypefaces.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace korvel;

// The sheet's PNG writer: a PNG reader reads back what it reads from the framework's own PNG writer,
// which for an opaque image is the image itself, pixel for pixel.
TEST (PngBytes, ReadBackAsTheSameImage)
{
    juce::Random random (7);
    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
        for (const auto size : { juce::Point<int> (1, 1), juce::Point<int> (37, 5), juce::Point<int> (300, 200) })
        {
            juce::Image image (format, size.x, size.y, true);
            {
                juce::Graphics g (image);
                g.fillAll (juce::Colours::white);
                g.setColour (juce::Colours::darkred.withAlpha (0.5f));
                g.fillEllipse (image.getBounds().toFloat().reduced (2.0f));
            }
            for (int i = 0; i < 50; ++i) // and noise, where filters and compression earn nothing
                image.setPixelAt (random.nextInt (size.x), random.nextInt (size.y),
                                  juce::Colour ((juce::uint32) random.nextInt()).withAlpha (format == juce::Image::ARGB ? (juce::uint8) random.nextInt (256) : (juce::uint8) 255));

            juce::MemoryOutputStream theirs;
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, theirs));
            const auto expected = format == juce::Image::RGB ? image : juce::PNGImageFormat::loadFrom (theirs.getData(), theirs.getDataSize());
            for (const int level : { 1, 3, 9 })
            {
                const auto bytes = korvel::pngBytes (image, level);
                const auto read = juce::PNGImageFormat::loadFrom (bytes.getData(), bytes.getSize());
                ASSERT_TRUE (read.isValid()) << format << " " << size.toString();
                ASSERT_EQ (read.getBounds(), image.getBounds());
                EXPECT_EQ (read.hasAlphaChannel(), image.hasAlphaChannel());
                int differ = 0;
                for (int y = 0; y < size.y; ++y)
                    for (int x = 0; x < size.x; ++x)
                        differ += read.getPixelAt (x, y) == expected.getPixelAt (x, y) ? 0 : 1;
                EXPECT_EQ (differ, 0) << format << " " << size.toString() << " level " << level;
            }
        }
}

namespace
{
struct Chunk
{
    juce::String type;
    juce::MemoryBlock data;
};

juce::uint32 bigEndian (const void* p)
{
    const auto* b = static_cast<const juce::uint8*> (p);
    return (juce::uint32) b[0] << 24 | (juce::uint32) b[1] << 16 | (juce::uint32) b[2] << 8 | b[3];
}

// The chunks after the signature; empty when the bytes are no PNG or end inside a chunk.
std::vector<Chunk> chunksOf (const juce::MemoryBlock& png)
{
    std::vector<Chunk> chunks;
    const auto* bytes = static_cast<const char*> (png.getData());
    if (png.getSize() < 8 || std::memcmp (bytes, "\x89PNG\r\n\x1a\n", 8) != 0)
        return {};
    for (size_t at = 8; at < png.getSize();)
    {
        if (png.getSize() - at < 12)
            return {};
        const auto size = bigEndian (bytes + at);
        if (png.getSize() - at - 12 < size)
            return {};
        chunks.push_back ({ juce::String (bytes + at + 4, 4), juce::MemoryBlock (bytes + at + 8, size) });
        at += 12 + size;
    }
    return chunks;
}

// Random colours in every pixel (opaque ones for `format` ARGB, so that they read back exactly).
juce::Image noise (juce::Image::PixelFormat format, int width, int height, juce::int64 seed)
{
    juce::Image image (format, width, height, false);
    juce::Random random (seed);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixelColour (x, y, juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) 255));
    return image;
}

juce::Image printedSheet()
{
    const CtlStore store;
    store.getSlot (0).setProperty (Tags::current, (int) CtlMode::cubase, nullptr);
    SetupSheet sheet;
    sheet.surface = { store, 0, 1, 0, getImageFromAssets (surfacePictureName) };
    sheet.fileName = "studio.korvel";
    sheet.date = juce::Time (2025, 2, 7, 12, 0);
    return sheet.render (test::typefaces());
}

// Pixels whose colours differ, read through one BitmapData each.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    int differ = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differ += pa.getPixelColour (x, y) == pb.getPixelColour (x, y) ? 0 : 1;
    return differ;
}
} // namespace

// Any shape of image is written as IHDR, its IDAT chunks and IEND, nothing else: 8 bits per
// channel, RGB for an opaque image (RGBA for one with alpha), every row filtered "Sub"; JUCE's PNG
// reader reads back exactly its pixels. Odd widths leave rows that fill no whole word; a clipped
// image's rows lie further apart in memory than its width; noise is what zlib cannot shrink.
TEST (PngBytes, EveryShapeIsWrittenAsItsPixels)
{
    const auto sheet = printedSheet();
    ASSERT_EQ (sheet.getBounds(), juce::Rectangle<int> (3150, 2330));
    const struct { const char* what; juce::Image image; } cases[] = {
        { "1 x 1", noise (juce::Image::RGB, 1, 1, 1) },
        { "1 x 9", noise (juce::Image::RGB, 1, 9, 2) },
        { "9 x 1", noise (juce::Image::RGB, 9, 1, 3) },
        { "3 x 2", noise (juce::Image::RGB, 3, 2, 4) },
        { "37 x 5", noise (juce::Image::RGB, 37, 5, 5) },
        { "1001 x 3", noise (juce::Image::RGB, 1001, 3, 6) },
        { "ARGB 1 x 1", noise (juce::Image::ARGB, 1, 1, 7) },
        { "ARGB 37 x 5", noise (juce::Image::ARGB, 37, 5, 8) },
        { "clipped 13 x 7", noise (juce::Image::RGB, 40, 20, 9).getClippedImage ({ 3, 5, 13, 7 }) },
        { "the printed sheet", sheet },
        { "a corner of the sheet", sheet.getClippedImage ({ 1, 1, 1471, 935 }) },
    };
    for (const auto& c : cases)
    {
        const auto& image = c.image;
        const auto bytes = pngBytes (image);
        const auto chunks = chunksOf (bytes);
        ASSERT_GE (chunks.size(), 3u) << c.what;
        juce::StringArray types; // a run of IDAT chunks as one
        juce::MemoryBlock stream; // their data, one zlib stream
        for (const auto& chunk : chunks)
        {
            if (chunk.type != "IDAT" || types[types.size() - 1] != "IDAT")
                types.add (chunk.type);
            if (chunk.type == "IDAT")
                stream.append (chunk.data.getData(), chunk.data.getSize());
        }
        EXPECT_EQ (types.joinIntoString (" "), "IHDR IDAT IEND") << c.what;
        EXPECT_EQ (chunks.back().data.getSize(), 0u) << c.what;

        const bool alpha = image.hasAlphaChannel();
        const auto* header = static_cast<const juce::uint8*> (chunks[0].data.getData());
        ASSERT_EQ (chunks[0].data.getSize(), 13u) << c.what;
        EXPECT_EQ (bigEndian (header), (juce::uint32) image.getWidth()) << c.what;
        EXPECT_EQ (bigEndian (header + 4), (juce::uint32) image.getHeight()) << c.what;
        // Depth, colour type, compression, filter method, interlace.
        EXPECT_EQ (juce::String::toHexString (header + 8, 5, 0), alpha ? "0806000000" : "0802000000") << c.what;

        juce::MemoryInputStream compressed (stream, false);
        juce::GZIPDecompressorInputStream zlib (&compressed, false, juce::GZIPDecompressorInputStream::zlibFormat);
        juce::MemoryBlock rows;
        juce::MemoryOutputStream (rows, false).writeFromInputStream (zlib, -1);
        const auto rowBytes = (size_t) (1 + image.getWidth() * (alpha ? 4 : 3));
        ASSERT_EQ (rows.getSize(), rowBytes * (size_t) image.getHeight()) << c.what;
        // Sub, but for a row of one pixel, where it is no filter at all and libpng says so.
        const char filter = image.getWidth() == 1 ? 0 : 1;
        int otherFilter = 0;
        for (size_t at = 0; at < rows.getSize(); at += rowBytes)
            otherFilter += rows[at] == filter ? 0 : 1;
        EXPECT_EQ (otherFilter, 0) << c.what;

        const auto read = juce::PNGImageFormat::loadFrom (bytes.getData(), bytes.getSize());
        ASSERT_TRUE (read.isValid()) << c.what;
        ASSERT_EQ (read.getBounds(), image.getBounds().withZeroOrigin()) << c.what;
        EXPECT_EQ (differingPixels (read, image), 0) << c.what;
    }
}

// Nothing to write, nothing written: no header of an image without pixels.
TEST (PngBytes, ANullImageGivesNoBytes)
{
    EXPECT_EQ (pngBytes (juce::Image()).getSize(), 0u);
}
