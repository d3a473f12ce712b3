#include "editor/DrawingImageIO.h"

#include <csetjmp>
#include <vector>

extern "C"
{
#include <png.h>
}

namespace DrawingImageIO
{
namespace
{
    void pngError (png_structp png, png_const_charp)   { png_longjmp (png, 1); }
    void pngWarning (png_structp, png_const_charp)     {}

    //==============================================================================
    // PNG reading: what JUCE's PNG reader does, with errors that end the read
    // instead of the process.

    struct PngSource
    {
        const juce::uint8* data;
        size_t size;
        size_t position = 0;
    };

    void pngRead (png_structp png, png_bytep dest, size_t length)
    {
        auto& source = *static_cast<PngSource*> (png_get_io_ptr (png));

        if (source.size - source.position < length)
            png_error (png, "unexpected end of data");

        std::memcpy (dest, source.data + source.position, length);
        source.position += length;
    }

    /** Reads the header and sets up the conversion of every colour type and
        bit depth to 8-bit RGBA (opaque where the file has no alpha).
    */
    bool readPngHeader (png_structp png, png_infop info)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_read_info (png, info);

        const auto bitDepth = png_get_bit_depth (png, info);
        const auto colourType = png_get_color_type (png, info);

        if (bitDepth == 16)
            png_set_strip_16 (png);

        if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
            png_set_expand (png);

        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);

        if (png_get_valid (png, info, PNG_INFO_tRNS) != 0)
            png_set_expand (png);

        png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling (png);
        png_read_update_info (png, info);
        return true;
    }

    bool readPngRows (png_structp png, png_infop info, png_bytepp rows)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;

        png_read_image (png, rows);
        png_read_end (png, info);
        return true;
    }

    juce::Image readPng (const juce::uint8* data, size_t size)
    {
        auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);

        if (png == nullptr)
            return {};

        auto* info = png_create_info_struct (png);

        if (info == nullptr)
        {
            png_destroy_read_struct (&png, nullptr, nullptr);
            return {};
        }

        PngSource source { data, size };
        png_set_read_fn (png, &source, pngRead);

        juce::Image image;

        if (readPngHeader (png, info))
        {
            const auto width = (int) png_get_image_width (png, info);
            const auto height = (int) png_get_image_height (png, info);
            const auto rowBytes = (size_t) width * 4;

            if (png_get_rowbytes (png, info) == rowBytes)
            {
                std::vector<png_byte> buffer (rowBytes * (size_t) height);
                std::vector<png_bytep> rows ((size_t) height);

                for (size_t y = 0; y < rows.size(); ++y)
                    rows[y] = buffer.data() + y * rowBytes;

                if (readPngRows (png, info, rows.data()))
                {
                    image = juce::Image (juce::Image::ARGB, width, height, false);
                    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

                    for (int y = 0; y < height; ++y)
                    {
                        const auto* src = rows[(size_t) y];
                        auto* dest = pixels.getLinePointer (y);

                        for (int x = 0; x < width; ++x, src += 4, dest += pixels.pixelStride)
                        {
                            auto& p = *reinterpret_cast<juce::PixelARGB*> (dest);
                            p.setARGB (src[3], src[0], src[1], src[2]);
                            p.premultiply();
                        }
                    }
                }
            }
        }

        png_destroy_read_struct (&png, &info, nullptr);
        return image;
    }

    //==============================================================================
    // Header checks. Each mirrors how JUCE's decoder walks the data up to the
    // point where it allocates the image.

    bool isAcceptableSize (juce::uint64 width, juce::uint64 height) noexcept
    {
        return width > 0 && height > 0 && width * height <= maxDecodedPixels;
    }

    juce::uint32 bigEndian32 (const juce::uint8* p) noexcept
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }

    juce::uint32 bigEndian16 (const juce::uint8* p) noexcept     { return ((juce::uint32) p[0] << 8) | p[1]; }
    juce::uint32 littleEndian16 (const juce::uint8* p) noexcept  { return ((juce::uint32) p[1] << 8) | p[0]; }

    /** libpng insists on the full signature followed by the header chunk. */
    bool isSafePng (const juce::uint8* d, size_t size) noexcept
    {
        static constexpr juce::uint8 signature[] { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

        return size >= 24
            && std::memcmp (d, signature, sizeof (signature)) == 0
            && std::memcmp (d + 12, "IHDR", 4) == 0
            && isAcceptableSize (bigEndian32 (d + 16), bigEndian32 (d + 20));
    }

    /** Walks the markers as libjpeg finds them (skipping stray bytes and fill
        bytes between markers, and the segments' contents by their lengths).
        Every frame header is checked, since JUCE's decoder carries on past a
        duplicate one; without any frame header there is no image.
    */
    bool isSafeJpeg (const juce::uint8* d, size_t size) noexcept
    {
        size_t pos = 2; // past the start-of-image marker
        bool sawFrame = false;

        for (;;)
        {
            while (pos < size && d[pos] != 0xff)
                ++pos;

            while (pos < size && d[pos] == 0xff)
                ++pos;

            if (pos >= size)
                return sawFrame;

            const auto marker = d[pos++];

            if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd9))
                continue; // stuffed byte or a marker without a segment

            if (pos + 2 > size)
                return sawFrame;

            const auto length = bigEndian16 (d + pos);

            if (length < 2)
                return false;

            const bool isFrameHeader = marker >= 0xc0 && marker <= 0xcf
                                       && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;

            if (isFrameHeader)
            {
                if (length < 7 || pos + 7 > size)
                    return false;

                if (! isAcceptableSize (bigEndian16 (d + pos + 5), bigEndian16 (d + pos + 3)))
                    return false;

                sawFrame = true;
            }

            pos += length;
        }
    }

    /** Follows JUCE's GIF reader to the first image descriptor: the header,
        the global palette, then blocks, where extensions are skipped and
        stray bytes ignored. Its LZW code size must fit the reader's tables.
    */
    bool isSafeGif (const juce::uint8* d, size_t size) noexcept
    {
        if (size < 13
            || (std::memcmp (d, "GIF87a", 6) != 0 && std::memcmp (d, "GIF89a", 6) != 0)
            || littleEndian16 (d + 6) == 0 || littleEndian16 (d + 8) == 0)
            return false;

        size_t pos = 13;

        if ((d[10] & 0x80) != 0)
            pos += 3 * (size_t) (2 << (d[10] & 7));

        // A data block: a length byte and that many bytes. Gives the length,
        // or -1 when the data ends first (the reader then stops at the end).
        const auto skipDataBlock = [&]
        {
            if (pos >= size)
                return -1;

            const int n = d[pos++];

            if (size - pos < (size_t) n)
            {
                pos = size;
                return -1;
            }

            pos += (size_t) n;
            return n;
        };

        for (;;)
        {
            if (pos >= size || d[pos] == ';')
                return false;

            const auto introducer = d[pos++];

            if (introducer == '!')
            {
                if (pos >= size)
                    return false;

                const auto type = d[pos++];

                if (type == 0xf9 && skipDataBlock() < 0)
                    continue;

                int n = 0;

                do
                {
                    n = skipDataBlock();
                }
                while (n > 0);

                if (n < 0)
                    return false;

                continue;
            }

            if (introducer != ',')
                continue;

            if (size - pos < 9)
                return false;

            const auto* descriptor = d + pos;
            pos += 9;

            if (! isAcceptableSize (littleEndian16 (descriptor + 4), littleEndian16 (descriptor + 6)))
                return false;

            if ((descriptor[8] & 0x80) != 0)
                pos += 3 * (size_t) (2 << (descriptor[8] & 7));

            if (pos >= size)
                return true; // the reader stops before decoding anything

            const auto lzwCodeSize = d[pos];
            return lzwCodeSize >= 1 && lzwCodeSize <= 8;
        }
    }
}

//==============================================================================
juce::Image readImage (const void* data, size_t numBytes)
{
    if (! isSafeToDecode (data, numBytes))
        return {};

    const auto* d = static_cast<const juce::uint8*> (data);

    if (d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return readPng (d, numBytes);

    juce::MemoryInputStream stream (data, numBytes, false);
    return juce::ImageFileFormat::loadFrom (stream);
}

bool isSafeToDecode (const void* data, size_t numBytes)
{
    const auto* d = static_cast<const juce::uint8*> (data);

    if (d == nullptr || numBytes < 4)
        return false;

    // The order and tests by which JUCE picks a decoder.
    if (d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return isSafePng (d, numBytes);

    if (numBytes >= 24 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff)
        return isSafeJpeg (d, numBytes);

    if (d[0] == 'G' && d[1] == 'I' && d[2] == 'F')
        return isSafeGif (d, numBytes);

    return false;
}
}
