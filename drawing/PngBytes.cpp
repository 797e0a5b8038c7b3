#include "PngBytes.h"

#include <png.h>

#include <vector>

namespace korvel
{
juce::MemoryBlock pngBytes (const juce::Image& image, int level)
{
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
        return {};
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const bool alpha = image.hasAlphaChannel();
    // An opaque image's rows go to libpng as they lie in memory; any other is read pixel by pixel.
    const bool asStored = pixels.pixelFormat == juce::Image::RGB && pixels.pixelStride == 3;
    const int channels = alpha ? 4 : 3;
    std::vector<png_byte> row (asStored ? 0 : (size_t) (pixels.width * channels));
    juce::MemoryOutputStream out;

    // Nothing below the setjmp owns anything, so libpng's longjmp on an error skips no destructor.
    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;
    if (info == nullptr || setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_write_struct (&png, &info);
        return {};
    }
    png_set_write_fn (png, &out, [] (png_structp p, png_bytep data, size_t size) {
        static_cast<juce::MemoryOutputStream*> (png_get_io_ptr (p))->write (data, size);
    }, nullptr);
    png_set_IHDR (png, info, (png_uint_32) pixels.width, (png_uint_32) pixels.height, 8,
                  alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Each row as its difference from the pixel to the left: a sheet's flat areas shrink to almost nothing.
    png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level (png, juce::jlimit (1, 9, level));
    png_write_info (png, info);
    if (asStored && juce::PixelRGB::indexB == 0)
        png_set_bgr (png);

    for (int y = 0; y < pixels.height; ++y)
    {
        if (asStored)
        {
            png_write_row (png, pixels.getLinePointer (y));
            continue;
        }
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            auto* p = row.data() + x * channels;
            p[0] = c.getRed(), p[1] = c.getGreen(), p[2] = c.getBlue();
            if (alpha)
                p[3] = c.getAlpha();
        }
        png_write_row (png, row.data());
    }
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return out.getMemoryBlock();
}
} // namespace korvel
