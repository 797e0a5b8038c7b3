#include "drawing/PngBytes.h"

#include <gtest/gtest.h>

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
