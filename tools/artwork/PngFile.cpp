#include "PngFile.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace artwork
{
    namespace
    {
        void appendToBlock (png_structp png, png_bytep data, png_size_t size)
        {
            static_cast<juce::MemoryBlock*> (png_get_io_ptr (png))->append (data, size);
        }

        void noFlush (png_structp) {}

        // Kept free of objects with destructors: libpng reports errors by a
        // long jump back to the setjmp below.
        bool encodeRows (png_bytep* rows, png_uint_32 width, png_uint_32 height, juce::MemoryBlock& out)
        {
            auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);

            if (png == nullptr)
                return false;

            auto* info = png_create_info_struct (png);

            if (info == nullptr)
            {
                png_destroy_write_struct (&png, nullptr);
                return false;
            }

            if (setjmp (png_jmpbuf (png)))
            {
                png_destroy_write_struct (&png, &info);
                return false;
            }

            png_set_write_fn (png, &out, appendToBlock, noFlush);
            png_set_IHDR (png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_set_compression_level (png, 9);
            png_set_compression_mem_level (png, 9);
            // Rows are stored unfiltered: the flat artwork compresses almost as well
            // that way, and every editor that opens skips the costly unfiltering
            // (Paeth above all) when it decodes the pictures.
            png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);

            png_write_info (png, info);
            png_write_image (png, rows);
            png_write_end (png, info);
            png_destroy_write_struct (&png, &info);
            return true;
        }
    }

    juce::MemoryBlock encodeRgbaPng (const juce::Image& image)
    {
        const auto width = image.getWidth();
        const auto height = image.getHeight();

        if (width <= 0 || height <= 0)
            return {};

        // PNG keeps straight (not premultiplied) colour next to the alpha.
        std::vector<png_byte> pixels ((size_t) width * (size_t) height * 4);
        std::vector<png_bytep> rows ((size_t) height);

        {
            const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < height; ++y)
            {
                auto* row = pixels.data() + (size_t) y * (size_t) width * 4;
                rows[(size_t) y] = row;

                for (int x = 0; x < width; ++x)
                {
                    const auto colour = bitmap.getPixelColour (x, y);
                    row[x * 4 + 0] = colour.getRed();
                    row[x * 4 + 1] = colour.getGreen();
                    row[x * 4 + 2] = colour.getBlue();
                    row[x * 4 + 3] = colour.getAlpha();
                }
            }
        }

        juce::MemoryBlock out;

        if (! encodeRows (rows.data(), (png_uint_32) width, (png_uint_32) height, out))
            return {};

        return out;
    }

    bool writeRgbaPng (const juce::Image& image, const juce::File& file)
    {
        const auto bytes = encodeRgbaPng (image);
        return ! bytes.isEmpty() && file.replaceWithData (bytes.getData(), bytes.getSize());
    }
}
