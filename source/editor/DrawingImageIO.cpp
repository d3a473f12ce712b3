// Reading stored drawings: PNG, JPEG and GIF, picked by the same tests as
// juce::ImageFileFormat uses and decoded to the same pixels as JUCE's readers
// give for sound files. Damaged or hostile files end the read with no image;
// none of them may crash, and none may make the reader allocate for an image
// beyond maxDecodedPixels.
#include "editor/DrawingImageIO.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <vector>

extern "C"
{
#include <jpeglib.h>
#include <png.h>
}

namespace DrawingImageIO
{
    namespace
    {
        /** Makes an ARGB image from rows of straight RGB or RGBA bytes, as JUCE's
        readers premultiply them.
    */
        juce::Image imageFromStraightRows (const juce::uint8* src, int width, int height, int channels)
        {
            juce::Image image (juce::Image::ARGB, width, height, false);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < height; ++y)
            {
                auto* dest = pixels.getLinePointer (y);

                for (int x = 0; x < width; ++x, src += channels, dest += pixels.pixelStride)
                {
                    auto& p = *reinterpret_cast<juce::PixelARGB*> (dest);
                    p.setARGB (channels == 4 ? src[3] : (juce::uint8) 0xff, src[0], src[1], src[2]);
                    p.premultiply();
                }
            }

            return image;
        }

        //==============================================================================
        // PNG, through libpng with the transformations of JUCE's reader. libpng
        // reports errors by jumping back to the setjmp of the stage that runs, so
        // nothing in those stages has a destructor.

        void pngError (png_structp png, png_const_charp) { png_longjmp (png, 1); }
        void pngWarning (png_structp, png_const_charp) {}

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

            if (! isAcceptableSize (png_get_image_width (png, info), png_get_image_height (png, info)))
                return false;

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
                    juce::HeapBlock<juce::uint8> buffer (rowBytes * (size_t) height);
                    std::vector<png_bytep> rows ((size_t) height);

                    for (size_t y = 0; y < rows.size(); ++y)
                        rows[y] = buffer + y * rowBytes;

                    if (readPngRows (png, info, rows.data()))
                        image = imageFromStraightRows (buffer, width, height, 4);
                }
            }

            png_destroy_read_struct (&png, &info, nullptr);
            return image;
        }

        //==============================================================================
        // JPEG, through libjpeg with RGB output like JUCE's reader. Errors jump
        // back to the stage that runs; warnings (damaged scan data, early end of
        // data) are silent and leave whatever could be decoded.

        struct JpegErrors
        {
            jpeg_error_mgr manager;
            std::jmp_buf jump;
        };

        void jpegErrorExit (j_common_ptr info) { std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1); }
        void jpegOutputMessage (j_common_ptr) {}

        bool createJpeg (jpeg_decompress_struct& info, JpegErrors& errors)
        {
            info.err = jpeg_std_error (&errors.manager);
            errors.manager.error_exit = jpegErrorExit;
            errors.manager.output_message = jpegOutputMessage;

            if (setjmp (errors.jump) != 0)
                return false;

            jpeg_create_decompress (&info);
            return true;
        }

        bool startJpeg (jpeg_decompress_struct& info, JpegErrors& errors, const juce::uint8* data, size_t size)
        {
            if (setjmp (errors.jump) != 0)
                return false;

            jpeg_mem_src (&info, data, (unsigned long) size);
            jpeg_read_header (&info, TRUE);

            if (! isAcceptableSize (info.image_width, info.image_height))
                return false;

            info.out_color_space = JCS_RGB;
            jpeg_start_decompress (&info);
            return info.output_components == 3;
        }

        bool readJpegRows (jpeg_decompress_struct& info, JpegErrors& errors, juce::uint8* buffer, size_t rowBytes)
        {
            if (setjmp (errors.jump) != 0)
                return false;

            while (info.output_scanline < info.output_height)
            {
                JSAMPROW row = buffer + rowBytes * info.output_scanline;

                if (jpeg_read_scanlines (&info, &row, 1) != 1)
                    return false;
            }

            jpeg_finish_decompress (&info);
            return true;
        }

        juce::Image readJpeg (const juce::uint8* data, size_t size)
        {
            jpeg_decompress_struct info {};
            JpegErrors errors {};

            if (! createJpeg (info, errors))
                return {};

            juce::Image image;

            if (startJpeg (info, errors, data, size))
            {
                const auto width = (int) info.output_width;
                const auto height = (int) info.output_height;
                const auto rowBytes = (size_t) width * 3;
                juce::HeapBlock<juce::uint8> buffer (rowBytes * (size_t) height);

                if (readJpegRows (info, errors, buffer, rowBytes))
                    image = imageFromStraightRows (buffer, width, height, 3);
            }

            jpeg_destroy_decompress (&info);
            return image;
        }

        //==============================================================================
        // GIF: the first image of the file, as JUCE's reader finds it (the
        // palette, a transparent colour from a graphic control extension before
        // the image, interlacing), with an LZW decoder that checks every code.

        class GifReader final
        {
        public:
            GifReader (const juce::uint8* d, size_t n) : data (d), size (n) {}

            juce::Image read()
            {
                const auto* header = take (13);

                if (header == nullptr
                    || (std::memcmp (header, "GIF87a", 6) != 0 && std::memcmp (header, "GIF89a", 6) != 0)
                    || littleEndian16 (header + 6) == 0 || littleEndian16 (header + 8) == 0)
                    return {};

                if ((header[10] & 0x80) != 0)
                    readPalette (2 << (header[10] & 7));

                int transparent = -1;

                for (;;)
                {
                    const auto* introducer = take (1);

                    if (introducer == nullptr || *introducer == ';')
                        return {};

                    if (*introducer == '!')
                    {
                        if (! skipExtension (transparent))
                            return {};

                        continue;
                    }

                    if (*introducer == ',')
                        return readImage (transparent);
                }
            }

        private:
            static int littleEndian16 (const juce::uint8* p) noexcept { return p[0] | (p[1] << 8); }

            /** The next n bytes, or nullptr (and the rest skipped) when fewer are left. */
            const juce::uint8* take (size_t n) noexcept
            {
                if (size - position < n)
                {
                    position = size;
                    return nullptr;
                }

                const auto* p = data + position;
                position += n;
                return p;
            }

            void readPalette (int numColours)
            {
                for (int i = 0; i < numColours; ++i)
                {
                    const auto* rgb = take (3);

                    if (rgb == nullptr)
                        return;

                    palette[(size_t) i] = juce::PixelARGB (0xff, rgb[0], rgb[1], rgb[2]);
                }
            }

            /** A data sub-block: its bytes (n of them), or nullptr at the end of data. */
            const juce::uint8* takeSubBlock (int& n) noexcept
            {
                const auto* length = take (1);

                if (length == nullptr)
                    return nullptr;

                n = *length;
                return take ((size_t) n);
            }

            bool skipExtension (int& transparent)
            {
                const auto* type = take (1);

                if (type == nullptr)
                    return false;

                int n = 0;

                if (*type == 0xf9)
                {
                    const auto* control = takeSubBlock (n);

                    if (control == nullptr)
                        return true; // the data ends; the next read finds that

                    if (n >= 4 && (control[0] & 1) != 0)
                        transparent = control[3];

                    if (n == 0)
                        return true;
                }

                do
                {
                    if (takeSubBlock (n) == nullptr)
                        return false;
                } while (n > 0);

                return true;
            }

            juce::Image readImage (int transparent)
            {
                const auto* descriptor = take (9);

                if (descriptor == nullptr)
                    return {};

                const auto width = littleEndian16 (descriptor + 4);
                const auto height = littleEndian16 (descriptor + 6);

                if (! isAcceptableSize ((juce::uint64) width, (juce::uint64) height))
                    return {};

                if ((descriptor[8] & 0x80) != 0)
                    readPalette (2 << (descriptor[8] & 7));

                if (transparent >= 0)
                    palette[(size_t) transparent] = juce::PixelARGB (0, 0, 0, 0);

                const auto* codeSize = take (1);

                if (codeSize == nullptr || *codeSize < 1 || *codeSize > 11)
                    return {};

                juce::Image image (juce::Image::ARGB, width, height, true);
                decodePixels (image, *codeSize, (descriptor[8] & 0x40) != 0);
                return image;
            }

            /** Decodes the LZW data into the image's pixels, row by row or in the
            four passes of an interlaced image, until the image is full or the
            data ends, breaks off or goes wrong.
        */
            void decodePixels (juce::Image& image, int minCodeSize, bool interlaced)
            {
                std::vector<juce::uint8> codes;

                for (int n = 1; n > 0;)
                    if (const auto* block = takeSubBlock (n))
                        codes.insert (codes.end(), block, block + n);
                    else
                        break;

                const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
                int x = 0, y = 0, pass = 0, yStep = 8;

                // Gives false once the last pixel has been written.
                const auto put = [&] (juce::uint8 index) {
                    *reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y)) = palette[index];

                    if (++x < pixels.width)
                        return true;

                    x = 0;

                    if (! interlaced)
                        return ++y < pixels.height;

                    for (y += yStep; y >= pixels.height;)
                    {
                        switch (++pass)
                        {
                            case 1:
                                y = 4;
                                yStep = 8;
                                break;
                            case 2:
                                y = 2;
                                yStep = 4;
                                break;
                            case 3:
                                y = 1;
                                yStep = 2;
                                break;
                            default:
                                return false;
                        }
                    }

                    return true;
                };

                constexpr int maxCodes = 4096;
                std::array<juce::uint16, maxCodes> prefix {};
                std::array<juce::uint8, maxCodes> suffix {};
                std::array<juce::uint8, maxCodes + 1> stack {};

                const int clearCode = 1 << minCodeSize;
                const int endCode = clearCode + 1;
                int codeSize = minCodeSize + 1;
                int nextCode = clearCode + 2;
                int previous = -1;
                juce::uint8 firstOfPrevious = 0;

                for (int i = 0; i < clearCode; ++i)
                    suffix[(size_t) i] = (juce::uint8) i;

                size_t bitPosition = 0;
                const auto totalBits = codes.size() * 8;

                while (bitPosition + (size_t) codeSize <= totalBits)
                {
                    int code = 0;

                    for (int bit = 0; bit < codeSize; ++bit, ++bitPosition)
                        code |= ((codes[bitPosition >> 3] >> (bitPosition & 7)) & 1) << bit;

                    if (code == clearCode)
                    {
                        codeSize = minCodeSize + 1;
                        nextCode = clearCode + 2;
                        previous = -1;
                        continue;
                    }

                    if (code == endCode)
                        return;

                    if (previous < 0)
                    {
                        if (code >= clearCode)
                            return;

                        previous = code;
                        firstOfPrevious = (juce::uint8) code;

                        if (! put ((juce::uint8) code))
                            return;

                        continue;
                    }

                    if (code > nextCode || (code == nextCode && nextCode >= maxCodes))
                        return;

                    // The code's string, last byte first.
                    size_t depth = 0;
                    int c = code;

                    if (code == nextCode)
                    {
                        stack[depth++] = firstOfPrevious;
                        c = previous;
                    }

                    while (c >= clearCode)
                    {
                        if (depth >= maxCodes)
                            return;

                        stack[depth++] = suffix[(size_t) c];
                        c = prefix[(size_t) c];
                    }

                    stack[depth++] = (juce::uint8) c;
                    const auto first = (juce::uint8) c;

                    if (nextCode < maxCodes)
                    {
                        prefix[(size_t) nextCode] = (juce::uint16) previous;
                        suffix[(size_t) nextCode] = first;

                        if (++nextCode == (1 << codeSize) && codeSize < 12)
                            ++codeSize;
                    }

                    previous = code;
                    firstOfPrevious = first;

                    while (depth > 0)
                        if (! put (stack[--depth]))
                            return;
                }
            }

            const juce::uint8* data;
            size_t size, position = 0;
            std::array<juce::PixelARGB, 256> palette {};

            JUCE_DECLARE_NON_COPYABLE (GifReader)
        };
    }

    //==============================================================================
    bool isAcceptableSize (juce::uint64 width, juce::uint64 height) noexcept
    {
        return width > 0 && height > 0 && width <= maxDecodedPixels && height <= maxDecodedPixels / width;
    }

    juce::Image readImage (const void* data, size_t numBytes)
    {
        const auto* d = static_cast<const juce::uint8*> (data);

        if (d == nullptr || numBytes < 4)
            return {};

        try
        {
            // The order and tests by which JUCE picks a reader.
            if (d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
                return readPng (d, numBytes);

            if (numBytes >= 24 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff)
                return readJpeg (d, numBytes);

            if (d[0] == 'G' && d[1] == 'I' && d[2] == 'F')
                return GifReader (d, numBytes).read();
        }
        catch (const std::bad_alloc&)
        {
        }

        return {};
    }
}
