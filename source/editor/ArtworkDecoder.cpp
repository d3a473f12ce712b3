// Decoding the embedded pictures; see ArtworkDecoder.h.
//
// JUCE's PNG reader decodes the whole picture into a buffer of its own, then
// converts it pixel by pixel into a newly cleared picture. For the page
// artwork that is three passes over 6 MB each, and two fresh blocks of 6 MB
// whose pages the system has to hand out one by one. Here libpng swaps the
// channels itself and writes every row where it stays.
#include "editor/ArtworkDecoder.h"

#include "editor/PngMemorySource.h"
#include "processor/FreshMemory.h"

#include <csetjmp>
#include <optional>
#include <vector>

namespace ArtworkDecoder
{
    namespace
    {
        // libpng reports errors by jumping back to the setjmp of the stage that
        // runs, so nothing in those stages has a destructor. Nothing is logged.
        void onError (png_structp png, png_const_charp) { png_longjmp (png, 1); }
        void onWarning (png_structp, png_const_charp) {}

        enum class Header
        {
            rgba, // 8-bit RGBA, not interlaced: read here
            other, // a readable header of another kind: left to JUCE
            unreadable
        };

        /** Reads the header and, for a picture read here, sets libpng up to
            give its channels in juce::PixelARGB's byte order.
        */
        Header readHeader (png_structp png, png_infop info)
        {
            if (setjmp (png_jmpbuf (png)) != 0)
                return Header::unreadable;

            png_read_info (png, info);

            if (png_get_bit_depth (png, info) != 8
                || png_get_color_type (png, info) != PNG_COLOR_TYPE_RGB_ALPHA
                || png_get_interlace_type (png, info) != PNG_INTERLACE_NONE)
                return Header::other;

            png_set_bgr (png);
            png_read_update_info (png, info);
            return Header::rgba;
        }

        bool readRows (png_structp png, png_infop info, png_bytepp rows)
        {
            if (setjmp (png_jmpbuf (png)) != 0)
                return false;

            png_read_image (png, rows);
            png_read_end (png, info);
            return true;
        }

        /** The picture as JUCE's reader gives it, or a null image when the
            bytes are unreadable; nothing when the picture is of another kind.
        */
        std::optional<juce::Image> readRgbaPng (const void* data, size_t size)
        {
            auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);

            if (png == nullptr)
                return juce::Image();

            auto* info = png_create_info_struct (png);

            if (info == nullptr)
            {
                png_destroy_read_struct (&png, nullptr, nullptr);
                return juce::Image();
            }

            PngMemorySource source { static_cast<const png_byte*> (data), size };
            png_set_read_fn (png, &source, PngMemorySource::read);

            // A wrong zlib checksum is only a warning to libpng's reader (JUCE's
            // included), found once every row is out; computing it over 6 MB of
            // pixels is a tenth of the decode, for nothing. The chunks' own
            // checksums are still checked.
#ifdef PNG_IGNORE_ADLER32
            png_set_option (png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif

            juce::Image image;
            const auto header = readHeader (png, info);

            if (header == Header::rgba)
            {
                const auto width = (int) png_get_image_width (png, info);
                const auto height = (int) png_get_image_height (png, info);

                // Every pixel is written below, so the picture starts uncleared.
                juce::Image picture (juce::Image::ARGB, width, height, false);
                const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
                FreshMemory::prefault (pixels.data, pixels.size);

                if (pixels.pixelStride == 4 && png_get_rowbytes (png, info) == (size_t) width * 4)
                {
                    std::vector<png_bytep> rows ((size_t) height);

                    for (int y = 0; y < height; ++y)
                        rows[(size_t) y] = pixels.getLinePointer (y);

                    if (readRows (png, info, rows.data()))
                    {
                        for (int y = 0; y < height; ++y)
                        {
                            auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

                            for (int x = 0; x < width; ++x)
                                pixel[x].premultiply();
                        }

                        image = picture;
                    }
                }
            }

            png_destroy_read_struct (&png, &info, nullptr);

            if (header == Header::other)
                return std::nullopt;

            if (image.isValid())
                image.getProperties()->set ("originalImageHadAlpha", true);

            return image;
        }
    }

    juce::Image decode (const void* data, size_t size)
    {
        // juce::PixelARGB lies in memory as B, G, R, A only on little-endian machines.
        // A PNG that libpng cannot read stays a null picture here: JUCE's own
        // reader does not come back from libpng's errors.
#if JUCE_LITTLE_ENDIAN
        if (size >= 8 && png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) == 0)
            if (auto image = readRgbaPng (data, size))
                return *image;
#endif

        return juce::ImageFileFormat::loadFrom (data, size);
    }
}
