#include "PngBytes.h"

#include <array>

namespace korvel
{
namespace
{
juce::uint32 crc32 (const juce::uint8* data, size_t size, juce::uint32 crc)
{
    static const auto table = [] {
        std::array<juce::uint32, 256> t {};
        for (juce::uint32 n = 0; n < 256; ++n)
        {
            auto c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void writeBigEndian (juce::MemoryOutputStream& out, juce::uint32 v)
{
    const juce::uint8 b[] = { (juce::uint8) (v >> 24), (juce::uint8) (v >> 16), (juce::uint8) (v >> 8), (juce::uint8) v };
    out.write (b, 4);
}

void writeChunk (juce::MemoryOutputStream& out, const char* type, const void* data, size_t size)
{
    writeBigEndian (out, (juce::uint32) size);
    juce::MemoryBlock typed (type, 4);
    typed.append (data, size);
    out.write (typed.getData(), typed.getSize());
    writeBigEndian (out, crc32 (static_cast<const juce::uint8*> (typed.getData()), typed.getSize(), 0));
}
} // namespace

juce::MemoryBlock pngBytes (const juce::Image& image, int level)
{
    const int w = image.getWidth(), h = image.getHeight();
    const bool alpha = image.hasAlphaChannel();
    const int channels = alpha ? 4 : 3;

    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream zlib (compressed, juce::jlimit (1, 9, level)); // zlib's own format, as PNG wants
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        std::vector<juce::uint8> row ((size_t) (1 + w * channels)), previous ((size_t) channels);
        for (int y = 0; y < h; ++y)
        {
            row[0] = 1; // filter "Sub"
            std::fill (previous.begin(), previous.end(), 0);
            for (int x = 0; x < w; ++x)
            {
                juce::uint8 v[4];
                if (pixels.pixelFormat == juce::Image::RGB)
                {
                    const auto* p = reinterpret_cast<const juce::PixelRGB*> (pixels.getPixelPointer (x, y));
                    v[0] = p->getRed(), v[1] = p->getGreen(), v[2] = p->getBlue(), v[3] = 255;
                }
                else
                {
                    const auto c = pixels.getPixelColour (x, y);
                    v[0] = c.getRed(), v[1] = c.getGreen(), v[2] = c.getBlue(), v[3] = c.getAlpha();
                }
                for (int k = 0; k < channels; ++k)
                {
                    row[(size_t) (1 + x * channels + k)] = (juce::uint8) (v[k] - previous[(size_t) k]);
                    previous[(size_t) k] = v[k];
                }
            }
            zlib.write (row.data(), row.size());
        }
    }

    juce::MemoryOutputStream out;
    const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    out.write (signature, sizeof (signature));
    juce::MemoryOutputStream header;
    writeBigEndian (header, (juce::uint32) w);
    writeBigEndian (header, (juce::uint32) h);
    const juce::uint8 rest[] = { 8, (juce::uint8) (alpha ? 6 : 2), 0, 0, 0 }; // depth, colour type, compression, filter, interlace
    header.write (rest, sizeof (rest));
    writeChunk (out, "IHDR", header.getData(), header.getDataSize());
    writeChunk (out, "IDAT", compressed.getData(), compressed.getDataSize());
    writeChunk (out, "IEND", nullptr, 0);
    return out.getMemoryBlock();
}
} // namespace korvel
