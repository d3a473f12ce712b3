#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

extern "C"
{
#include <jpeglib.h>
}

/** Image files in the three formats that the canvas reads, made for tests. */
namespace TestImageFiles
{
    inline juce::Image makeImage (int width, int height, const std::function<juce::Colour (int, int)>& colourAt)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, colourAt (x, y));

        return image;
    }

    inline juce::MemoryBlock toPng (const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    inline juce::MemoryBlock toJpeg (const juce::Image& image)
    {
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (1.0f);
        juce::MemoryOutputStream out;
        jpeg.writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    struct GifOptions
    {
        int minCodeSize = 8; // pixel indices must stay below 1 << minCodeSize
        bool interlaced = false;
        int transparentIndex = -1; // written in a graphic control extension
        bool localPalette = false; // the palette after the image descriptor, not in the header
    };

    /** A GIF whose pixel (x, y) is palette[indexAt (x, y)], LZW-compressed
        the usual way (a dictionary of strings, reset when it is full).
    */
    inline juce::MemoryBlock makeGif (int width, int height, const std::function<juce::uint8 (int, int)>& indexAt, const std::array<juce::Colour, 256>& palette, const GifOptions& options = {})
    {
        juce::MemoryOutputStream out;
        const auto writePalette = [&] {
            for (auto c : palette)
            {
                out.writeByte ((char) c.getRed());
                out.writeByte ((char) c.getGreen());
                out.writeByte ((char) c.getBlue());
            }
        };

        out.write ("GIF89a", 6);
        out.writeShort ((short) width);
        out.writeShort ((short) height);
        out.writeByte ((char) (options.localPalette ? 0x07 : 0xf7));
        out.writeByte (0);
        out.writeByte (0);

        if (! options.localPalette)
            writePalette();

        if (options.transparentIndex >= 0)
        {
            const char control[] { '!', (char) 0xf9, 4, 1, 0, 0, (char) options.transparentIndex, 0 };
            out.write (control, sizeof (control));
        }

        out.writeByte (',');
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort ((short) width);
        out.writeShort ((short) height);
        out.writeByte ((char) ((options.localPalette ? 0x87 : 0) | (options.interlaced ? 0x40 : 0)));

        if (options.localPalette)
            writePalette();

        out.writeByte ((char) options.minCodeSize);

        // Pixels in stream order.
        std::vector<int> rows;

        if (options.interlaced)
        {
            for (const auto& [start, step] : std::initializer_list<std::pair<int, int>> { { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } })
                for (int y = start; y < height; y += step)
                    rows.push_back (y);
        }
        else
        {
            for (int y = 0; y < height; ++y)
                rows.push_back (y);
        }

        std::vector<int> pixels;

        for (auto y : rows)
            for (int x = 0; x < width; ++x)
                pixels.push_back (indexAt (x, y));

        juce::MemoryOutputStream codes;
        juce::uint32 bits = 0;
        int numBits = 0, codeSize = options.minCodeSize + 1;

        const auto put = [&] (int code) {
            bits |= (juce::uint32) code << numBits;

            for (numBits += codeSize; numBits >= 8; numBits -= 8, bits >>= 8)
                codes.writeByte ((char) (bits & 0xff));
        };

        const int clearCode = 1 << options.minCodeSize;
        std::map<int, int> dictionary;
        int nextCode = clearCode + 2;
        put (clearCode);

        int prefix = pixels.front();

        for (size_t i = 1; i < pixels.size(); ++i)
        {
            const auto key = (prefix << 8) | pixels[i];

            if (const auto found = dictionary.find (key); found != dictionary.end())
            {
                prefix = found->second;
                continue;
            }

            put (prefix);
            dictionary[key] = nextCode++;

            if (nextCode > (1 << codeSize) && codeSize < 12)
                ++codeSize;

            if (nextCode == 4096)
            {
                put (clearCode);
                dictionary.clear();
                nextCode = clearCode + 2;
                codeSize = options.minCodeSize + 1;
            }

            prefix = pixels[i];
        }

        put (prefix);

        if (nextCode == (1 << codeSize) && codeSize < 12)
            ++codeSize;

        put (clearCode + 1);

        if (numBits > 0)
            codes.writeByte ((char) (bits & 0xff));

        const auto* data = static_cast<const char*> (codes.getData());

        for (size_t pos = 0; pos < codes.getDataSize(); pos += 255)
        {
            const auto n = juce::jmin ((size_t) 255, codes.getDataSize() - pos);
            out.writeByte ((char) n);
            out.write (data + pos, n);
        }

        out.writeByte (0);
        out.writeByte (';');
        return out.getMemoryBlock();
    }

    inline juce::String toBase64 (const juce::MemoryBlock& bytes)
    {
        return juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
    }

    //==============================================================================
    /** A PNG written with libpng in any colour type, bit depth and interlacing,
        pixel (x, y) filled with sampleAt (x, y, channel) (all zero without it), optionally with a
        transparency chunk (transparentSample: the grey or red, green and blue
        of the transparent colour; alphas: the palette's alphas).
    */
    inline juce::MemoryBlock libpngFile (int width, int height, int colourType, int bitDepth, bool interlaced, const std::function<int (int, int, int)>& sampleAt, const std::vector<juce::Colour>& palette = {}, const std::vector<juce::uint8>& alphas = {}, int transparentSample = -1)
    {
        struct Writer
        {
            static void write (png_structp png, png_bytep data, size_t length)
            {
                static_cast<juce::MemoryOutputStream*> (png_get_io_ptr (png))->write (data, length);
            }

            static void flush (png_structp) {}
        };

        juce::MemoryOutputStream out;
        auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        auto* info = png_create_info_struct (png);
        png_set_write_fn (png, &out, Writer::write, Writer::flush);
        png_set_compression_level (png, 1);
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, bitDepth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);

        std::vector<png_color> colours;

        for (auto c : palette)
            colours.push_back ({ c.getRed(), c.getGreen(), c.getBlue() });

        if (! colours.empty())
            png_set_PLTE (png, info, colours.data(), (int) colours.size());

        if (! alphas.empty() || transparentSample >= 0)
        {
            png_color_16 transparentColour {};
            transparentColour.gray = transparentColour.red = transparentColour.green = transparentColour.blue = (png_uint_16) juce::jmax (0, transparentSample);
            png_set_tRNS (png, info, alphas.data(), (int) alphas.size(), transparentSample >= 0 ? &transparentColour : nullptr);
        }

        png_write_info (png, info);

        const auto channels = (int) png_get_channels (png, info);
        const auto rowBytes = png_get_rowbytes (png, info);
        std::vector<png_byte> rows (rowBytes * (size_t) height);

        for (int y = 0; y < height && sampleAt != nullptr; ++y)
        {
            auto* row = rows.data() + (size_t) y * rowBytes;

            for (int x = 0; x < width; ++x)
            {
                for (int c = 0; c < channels; ++c)
                {
                    const auto sample = sampleAt (x, y, c) & ((1 << bitDepth) - 1);
                    const auto index = x * channels + c;

                    if (bitDepth == 16)
                    {
                        row[2 * index] = (png_byte) (sample >> 8);
                        row[2 * index + 1] = (png_byte) sample;
                    }
                    else
                    {
                        const auto bit = index * bitDepth;
                        row[bit / 8] = (png_byte) (row[bit / 8] | (sample << (8 - bitDepth - bit % 8)));
                    }
                }
            }
        }

        std::vector<png_bytep> rowPointers;

        for (int y = 0; y < height; ++y)
            rowPointers.push_back (rows.data() + (size_t) y * rowBytes);

        png_write_image (png, rowPointers.data());
        png_write_end (png, info);
        png_destroy_write_struct (&png, &info);
        return out.getMemoryBlock();
    }

    /** A JPEG written with libjpeg: greyscale, RGB or CMYK (1, 3 or 4
        components), baseline or progressive; sampleAt (x, y, component).
    */
    inline juce::MemoryBlock libjpegFile (int width, int height, int components, bool progressive, const std::function<int (int, int, int)>& sampleAt, int quality = 85)
    {
        jpeg_compress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error (&errors);
        jpeg_create_compress (&info);

        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest (&info, &buffer, &size);

        info.image_width = (JDIMENSION) width;
        info.image_height = (JDIMENSION) height;
        info.input_components = components;
        info.in_color_space = components == 1 ? JCS_GRAYSCALE : (components == 4 ? JCS_CMYK : JCS_RGB);
        jpeg_set_defaults (&info);
        jpeg_set_quality (&info, quality, TRUE);

        if (progressive)
            jpeg_simple_progression (&info);

        jpeg_start_compress (&info, TRUE);
        std::vector<JSAMPLE> row ((size_t) (width * components));

        while (info.next_scanline < info.image_height)
        {
            const auto y = (int) info.next_scanline;

            for (int x = 0; x < width; ++x)
                for (int c = 0; c < components; ++c)
                    row[(size_t) (x * components + c)] = (JSAMPLE) sampleAt (x, y, c);

            JSAMPROW rowPointer = row.data();
            jpeg_write_scanlines (&info, &rowPointer, 1);
        }

        jpeg_finish_compress (&info);
        jpeg_destroy_compress (&info);

        juce::MemoryBlock file (buffer, size);
        free (buffer);
        return file;
    }

    /** A greyscale progressive JPEG of a flat image, width x height, whose
        last scan is repeated until the file has `scans` scans: each repeat is
        a few bytes that make the decoder walk the whole image again.
    */
    inline juce::MemoryBlock manyScanJpeg (int width, int height, int scans)
    {
        const auto file = libjpegFile (width, height, 1, true, [] (int, int, int) { return 128; });
        const auto* d = static_cast<const juce::uint8*> (file.getData());
        const auto size = file.getSize();

        // Find each start of scan; the last scan runs from its marker to EOI.
        std::vector<size_t> starts;

        for (size_t pos = 2; pos + 1 < size; ++pos)
            if (d[pos] == 0xff && d[pos + 1] == 0xda)
                starts.push_back (pos);

        jassert (! starts.empty() && (int) starts.size() <= scans);
        const auto lastScan = starts.back();
        const auto end = size - 2; // EOI

        juce::MemoryOutputStream out;
        out.write (d, end);

        for (auto n = (int) starts.size(); n < scans; ++n)
            out.write (d + lastScan, end - lastScan);

        out.write (d + end, 2);
        return out.getMemoryBlock();
    }

    /** A GIF written with giflib (fast enough for large images): black and
        white, pixel (x, y) black where isBlack (x, y).
    */
    inline juce::MemoryBlock giflibFile (int width, int height, const std::function<bool (int, int)>& isBlack)
    {
        struct Writer
        {
            static int write (GifFileType* gif, const GifByteType* data, int length)
            {
                static_cast<juce::MemoryOutputStream*> (gif->UserData)->write (data, (size_t) length);
                return length;
            }
        };

        juce::MemoryOutputStream out;
        int error = 0;
        auto* gif = EGifOpen (&out, Writer::write, &error);
        GifColorType colours[] { { 255, 255, 255 }, { 0, 0, 0 } };
        auto* map = GifMakeMapObject (2, colours);
        EGifSetGifVersion (gif, true);
        EGifPutScreenDesc (gif, width, height, 1, 0, map);
        EGifPutImageDesc (gif, 0, 0, width, height, false, nullptr);
        std::vector<GifPixelType> line ((size_t) width);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                line[(size_t) x] = isBlack (x, y) ? 1 : 0;

            EGifPutLine (gif, line.data(), width);
        }

        EGifCloseFile (gif, &error);
        GifFreeMapObject (map);
        return out.getMemoryBlock();
    }

    /** A GIF of several frames: the first file's screen and first image, then
        the images of the others, each after a graphic control extension.
    */
    inline juce::MemoryBlock animatedGif (const std::vector<juce::MemoryBlock>& frames)
    {
        // Each frame from makeGif with a global palette and no extension: its
        // image starts after the header and palette, and ends before ';'.
        const size_t imageStart = 13 + 3 * 256;
        juce::MemoryOutputStream out;

        for (size_t i = 0; i < frames.size(); ++i)
        {
            const auto* d = static_cast<const char*> (frames[i].getData());
            jassert (d[imageStart] == ',');

            if (i == 0)
                out.write (d, imageStart);

            const char control[] { '!', (char) 0xf9, 4, 4, 10, 0, 0, 0 };
            out.write (control, sizeof (control));
            out.write (d + imageStart, frames[i].getSize() - imageStart - 1);
        }

        out.writeByte (';');
        return out.getMemoryBlock();
    }

    //==============================================================================
    /** A copy of a PNG whose header declares width x height (its CRC mended);
        the image data stays that of the original.
    */
    inline juce::MemoryBlock withDeclaredPngSize (juce::MemoryBlock png, juce::uint32 width, juce::uint32 height)
    {
        auto* d = static_cast<juce::uint8*> (png.getData());

        for (int i = 0; i < 4; ++i)
        {
            d[16 + i] = (juce::uint8) (width >> (24 - 8 * i));
            d[20 + i] = (juce::uint8) (height >> (24 - 8 * i));
        }

        const auto crc = (juce::uint32) crc32 (0, d + 12, 17);

        for (int i = 0; i < 4; ++i)
            d[29 + i] = (juce::uint8) (crc >> (24 - 8 * i));

        return png;
    }

    /** A copy of a JPEG whose frame header (baseline or progressive) declares
        width x height; empty when it has no frame header.
    */
    inline juce::MemoryBlock withDeclaredJpegSize (juce::MemoryBlock jpeg, int width, int height)
    {
        auto* d = static_cast<juce::uint8*> (jpeg.getData());

        for (size_t pos = 2; pos + 9 < jpeg.getSize(); pos += 2 + (size_t) ((d[pos + 2] << 8) | d[pos + 3]))
        {
            if (d[pos + 1] == 0xc0 || d[pos + 1] == 0xc2)
            {
                d[pos + 5] = (juce::uint8) (height >> 8);
                d[pos + 6] = (juce::uint8) height;
                d[pos + 7] = (juce::uint8) (width >> 8);
                d[pos + 8] = (juce::uint8) width;
                return jpeg;
            }
        }

        return {};
    }

    /** A copy of a GIF with a 256-colour global palette (as makeGif writes
        them) whose screen and first image declare width x height.
    */
    inline juce::MemoryBlock withDeclaredGifSize (juce::MemoryBlock gif, int width, int height)
    {
        auto* d = static_cast<juce::uint8*> (gif.getData());

        for (const size_t at : { (size_t) 6, (size_t) 13 + 3 * 256 + 5 })
        {
            d[at] = (juce::uint8) width;
            d[at + 1] = (juce::uint8) (width >> 8);
            d[at + 2] = (juce::uint8) height;
            d[at + 3] = (juce::uint8) (height >> 8);
        }

        return gif;
    }

    /** A 4 x 4 GIF whose header declares width x height. */
    inline juce::MemoryBlock smallGifDeclaring (int width, int height)
    {
        std::array<juce::Colour, 256> palette {};
        return withDeclaredGifSize (makeGif (
                                        4, 4, [] (int, int) { return (juce::uint8) 1; }, palette),
                                    width,
                                    height);
    }
}
