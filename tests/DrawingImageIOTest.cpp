// Reading and writing stored drawings: the PNG writer against JUCE's, the
// readers against JUCE's, the size bound and damaged files.
#include "editor/DrawingImageIO.h"
#include "helpers/CanvasHelpers.h"

#include <gtest/gtest.h>

#include <png.h>

namespace
{
    using TestImageFiles::makeImage;

    // Tests DrawingImageIO's PNG writer and its image readers against JUCE's and libpng's own
    // encoders and decoders. The writer's output is checked field by field in its header, and
    // pixel by pixel through JUCE's reader and libpng's simplified reader. Its reuse of earlier
    // output is checked by comparing each write with one made just after an unrelated image. The
    // readers are compared with JUCE on PNGs that libpng builds in every colour type, and on JPEGs
    // and GIFs that the helpers build. Then truncated, byte-damaged, oversized, header-forged and
    // allocation-starved files are fed to them, and each reported outcome is checked, at the end
    // through a canvas that loads the file.
    juce::uint32 bigEndian32 (const juce::uint8* p)
    {
        // PNG stores its integers most significant byte first, so the bytes 00 00 01 01 give 1 ×
        // 256 + 1 = 257.
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }
}

//==============================================================================
TEST (DrawingPng, DecodesToTheSamePixelsAsJuceWriterInEveryReader)
{
    // Every alpha level with colours valid for it, premultiplied as JUCE keeps them.
    juce::Random random (7);
    // The width 257 is one more than 256, so each row starts its alpha cycle one step later: pixel
    // (0, 1) gets 257 % 256 = 1. Over 257 × 61 pixels every alpha level from 0 to 255 comes up
    // many times.
    const auto source = makeImage (257, 61, [&random] (int x, int y) {
        return juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256), (juce::uint8) ((x + y * 257) % 256));
    });

    juce::MemoryOutputStream ours;
    // The same image is encoded twice: once by the code under test and once by JUCE's own PNG
    // writer, to serve as the reference.
    ASSERT_TRUE (DrawingImageIO::writePng (source, ours));
    const auto theirs = TestImageFiles::toPng (source);

    // Header: 8 bits per channel, RGBA, not interlaced.
    const auto* header = static_cast<const juce::uint8*> (ours.getData());
    // The 8-byte PNG signature, the chunk length and the "IHDR" type come first, so the width sits
    // at byte 16 and the height at byte 20.
    EXPECT_EQ (bigEndian32 (header + 16), 257u);
    EXPECT_EQ (bigEndian32 (header + 20), 61u);
    // Bit depth at byte 24 and colour type 6 (truecolour with alpha) at byte 25. Interlace method
    // 0 is at byte 28, after the compression and filter bytes.
    EXPECT_EQ (header[24], 8);
    EXPECT_EQ (header[25], 6);
    EXPECT_EQ (header[28], 0);

    // JUCE's reader gives identical premultiplied pixels for both files.
    const auto decodedOurs = juce::ImageFileFormat::loadFrom (ours.getData(), ours.getDataSize());
    const auto decodedTheirs = juce::ImageFileFormat::loadFrom (theirs.getData(), theirs.getSize());
    // Both decoded images are converted to ARGB first, so the comparison sees one pixel format
    // whatever format each decode returned.
    EXPECT_TRUE (CanvasHelpers::samePixels (decodedOurs.convertedToFormat (juce::Image::ARGB),
                                            decodedTheirs.convertedToFormat (juce::Image::ARGB)));

    // libpng's strict reader gives identical straight RGBA bytes for both.
    const auto readStraight = [] (const void* data, size_t size) {
        // The simplified libpng API needs a zeroed struct with its version field set before
        // png_image_begin_read_from_memory accepts it.
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        std::vector<png_byte> pixels;

        if (png_image_begin_read_from_memory (&image, data, size) != 0)
        {
            // Asking for RGBA output makes libpng expand any stored format to 4 non-premultiplied
            // bytes per pixel.
            image.format = PNG_FORMAT_RGBA;
            // PNG_IMAGE_SIZE here is width × height × 4, which is 257 × 61 × 4 = 62708 bytes.
            pixels.resize (PNG_IMAGE_SIZE (image));

            // A row stride of 0 lets libpng use the minimal stride. On failure the buffer is
            // emptied, so an empty result is the only sign of a failed read.
            if (png_image_finish_read (&image, nullptr, pixels.data(), 0, nullptr) == 0)
                pixels.clear();
        }

        // The image is freed whether or not reading began, so no libpng state outlives the lambda.
        png_image_free (&image);
        return pixels;
    };

    const auto straightOurs = readStraight (ours.getData(), ours.getDataSize());
    // This size check also catches a failed read of our file, which would come back empty.
    ASSERT_EQ (straightOurs.size(), (size_t) 257 * 61 * 4);
    // Straight bytes keep each translucent pixel's colour apart from its alpha, so differences
    // that premultiplied pixels could round away show up here.
    EXPECT_EQ (straightOurs, readStraight (theirs.getData(), theirs.getSize()));
}

// The writer keeps state from its previous write; this test shows that the state never leaks into
// the bytes of a later file.
TEST (DrawingPng, FileDependsOnTheImageAloneWhateverWasWrittenBefore)
{
    // The writer keeps the compressed rows of the last image; a file written
    // after small changes must equal one written from nothing.
    const auto write = [] (const juce::Image& image) {
        // Each call gets a new stream, so only the file for this image ends up in the returned
        // block.
        juce::MemoryOutputStream out;
        EXPECT_TRUE (DrawingImageIO::writePng (image, out));
        return out.getMemoryBlock();
    };

    // Writing a 3 × 5 blank image first leaves the writer holding rows of an unrelated size and
    // content. The next write therefore has nothing of the image it writes to reuse.
    const auto writeFresh = [&] (const juce::Image& image) {
        write (juce::Image (juce::Image::ARGB, 3, 5, true)); // something else in between
        return write (image);
    };

    // Patterned rows, and blank paper, whose bands of rows are alike.
    for (const auto& [size, blank] : { std::pair (juce::Point<int> (1, 1), false), { { 17, 33 }, false }, { { 300, 40 }, false },
                                      { { 17, 33 }, true }, { { 300, 40 }, true } })
    {
        auto image = makeImage (size.x, size.y, [blank = blank] (int x, int y) {
            // Pixels where x × y is a multiple of 5 are black with alpha x + y, which wraps past
            // 255; all others are transparent. Column 0 and row 0 always qualify, so pixel (0, 7)
            // is black with alpha 7.
            return ! blank && (x * y) % 5 == 0 ? juce::Colours::black.withAlpha ((juce::uint8) (x + y)) : juce::Colours::transparentBlack;
        });

        // This first write primes the writer with the unchanged image, so the next write can start
        // from its kept rows.
        write (image);

        // The first, last and middle pixels are changed one after another on the same image, so
        // the changes add up. For the 1 × 1 case, all three are pixel (0, 0).
        for (const auto changed : { juce::Point<int> (0, 0), { size.x - 1, size.y - 1 }, { size.x / 2, size.y / 2 } })
        {
            image.setPixelAt (changed.x, changed.y, juce::Colours::red);
            const auto afterChange = write (image);

            // An incremental write after a one-pixel change has to give exactly the same bytes as
            // a write from unrelated state.
            EXPECT_EQ (afterChange, writeFresh (image)) << size.toString() << (blank ? " blank" : "") << " changed at " << changed.toString();
            // JUCE's PNG of the image is encoded twice here, once for its data and once for its
            // size. The bytes must decode to the same pixels as the written file.
            EXPECT_TRUE (CanvasHelpers::samePixels (juce::ImageFileFormat::loadFrom (afterChange.getData(), afterChange.getSize()),
                                                    juce::ImageFileFormat::loadFrom (TestImageFiles::toPng (image).getData(),
                                                                                     TestImageFiles::toPng (image).getSize())));
        }
    }
}

namespace
{
    // This is the libpng write callback: the I/O pointer set by png_set_write_fn is the
    // MemoryOutputStream, and each chunk of output is appended to it.
    void writeToStream (png_structp png, png_bytep data, size_t length)
    {
        static_cast<juce::MemoryOutputStream*> (png_get_io_ptr (png))->write (data, length);
    }

    // Writing goes to memory, so the flush callback has nothing to do.
    void flushStream (png_structp) {}

    /** A PNG of random pixels in any colour type, bit depth and interlacing,
        optionally with a transparency chunk.
    */
    juce::MemoryBlock randomPng (int width, int height, int colourType, int bitDepth, bool interlaced, bool withTransparency)
    {
        // The seed depends on the colour type and bit depth, so each case gets different pixels,
        // yet every run repeats them.
        juce::Random random (colourType * 100 + bitDepth);
        juce::MemoryOutputStream out;
        auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        auto* info = png_create_info_struct (png);
        png_set_write_fn (png, &out, writeToStream, flushStream);
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, bitDepth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);

        // The sample is in the range from 0 to 2^bitDepth − 1. With 4 bits that is 0 to 15, and
        // with 16 bits it is 0 to 65535. It is used for the colour key of non-palette images.
        const auto sample = [&] { return (png_uint_16) random.nextInt (1 << bitDepth); };
        // Both arrays have 256 entries, the most any palette can hold, so every bit depth can take
        // its entries from them.
        std::vector<png_color> palette (256);
        std::vector<png_byte> alphas (256);

        if (colourType == PNG_COLOR_TYPE_PALETTE)
        {
            for (auto& c : palette)
                c = { (png_byte) random.nextInt (256), (png_byte) random.nextInt (256), (png_byte) random.nextInt (256) };

            // Only the first 1 << bitDepth entries are declared, for example 16 at 4 bits. Every
            // index a row can hold then has a palette entry.
            png_set_PLTE (png, info, palette.data(), 1 << bitDepth);
        }

        if (withTransparency)
        {
            // Red and grey share one sample, so the key is valid whether libpng reads it as a grey
            // or an RGB colour key.
            png_color_16 transparentColour {};
            transparentColour.gray = transparentColour.red = sample();
            transparentColour.green = sample();
            transparentColour.blue = sample();

            for (auto& a : alphas)
                a = (png_byte) random.nextInt (256);

            // For palette images, tRNS carries one alpha per palette entry, and the colour key is
            // ignored. For the other types the alpha count is 0, and the single colour key marks
            // the transparent colour.
            png_set_tRNS (png, info, alphas.data(), colourType == PNG_COLOR_TYPE_PALETTE ? (1 << bitDepth) : 0, &transparentColour);
        }

        png_write_info (png, info);

        // For 37 pixels, a 1-bit grey row takes 5 bytes, because 37 bits round up to whole bytes.
        // A 16-bit RGBA row takes 37 × 8 = 296 bytes.
        const auto rowBytes = png_get_rowbytes (png, info);
        std::vector<png_byte> buffer (rowBytes * (size_t) height);
        std::vector<png_bytep> rows ((size_t) height);

        for (size_t y = 0; y < rows.size(); ++y)
        {
            rows[y] = buffer.data() + y * rowBytes;

            // Fully random bytes are always valid pixel data here: the palette covers every index
            // the bit depth allows, and the padding bits at the end of packed rows are ignored by
            // readers.
            for (size_t i = 0; i < rowBytes; ++i)
                rows[y][i] = (png_byte) random.nextInt (256);
        }

        // png_write_image writes all the Adam7 passes itself when interlacing is set, so the rows
        // are given in plain order either way.
        png_write_image (png, rows.data());
        png_write_end (png, info);
        // Destroying the write struct also frees the info struct, after the end chunk has gone to
        // the stream.
        png_destroy_write_struct (&png, &info);
        return out.getMemoryBlock();
    }
}

TEST (DrawingReaders, PngReadsAsJuceReadsEveryKindOfPng)
{
    // The cases cover the allowed bit depths of each PNG colour type, with some interlaced and
    // some carrying a tRNS chunk.
    const struct
    {
        int colourType, bitDepth;
        bool interlaced, transparency;
    } cases[] {
        { PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false },
        { PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false },
        { PNG_COLOR_TYPE_RGB, 8, false, true },
        { PNG_COLOR_TYPE_RGB, 16, true, false },
        { PNG_COLOR_TYPE_GRAY, 1, false, false },
        { PNG_COLOR_TYPE_GRAY, 2, true, true },
        { PNG_COLOR_TYPE_GRAY, 4, false, false },
        { PNG_COLOR_TYPE_GRAY, 8, false, true },
        { PNG_COLOR_TYPE_GRAY, 16, false, false },
        { PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, false },
        { PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false },
        { PNG_COLOR_TYPE_PALETTE, 1, false, false },
        { PNG_COLOR_TYPE_PALETTE, 4, true, true },
        { PNG_COLOR_TYPE_PALETTE, 8, false, true },
    };

    for (const auto& c : cases)
    {
        // A width of 37 is not a multiple of 8, so packed rows end partway through a byte, and the
        // Adam7 passes come out uneven.
        const auto file = randomPng (37, 23, c.colourType, c.bitDepth, c.interlaced, c.transparency);
        const auto ours = DrawingImageIO::readImage (file.getData(), file.getSize());
        const auto juces = juce::ImageFileFormat::loadFrom (file.getData(), file.getSize());

        // JUCE's decode is the reference, so a file it cannot read would leave nothing to compare
        // against; the test stops there.
        ASSERT_TRUE (juces.isValid());
        EXPECT_TRUE (CanvasHelpers::samePixels (ours.convertedToFormat (juce::Image::ARGB),
                                                juces.convertedToFormat (juce::Image::ARGB)))
            << "colour type " << c.colourType << ", " << c.bitDepth << " bits";
    }
}

//==============================================================================
TEST (DrawingReaders, SizeBoundIsSixteenMegapixels)
{
    // The bound is 4096 × 4096 = 16777216 pixels. One pixel more in either shape is refused, as is
    // a zero side.
    const struct
    {
        // The sides are 64-bit, so 0xffffffff × 0xffffffff can be formed without wrapping, and it
        // lies far above the bound.
        juce::uint64 width, height;
        bool acceptable;
    } cases[] {
        { 1, 1, true },
        { 4096, 4096, true },
        { 1, 16777216, true },
        { 588, 604, true },
        { 4097, 4096, false },
        { 1, 16777217, false },
        { 0, 5, false },
        { 5, 0, false },
        { 0xffffffff, 0xffffffff, false },
    };

    // Each case states whether the width × height pair must fall within the bound.
    for (const auto& c : cases)
        EXPECT_EQ (DrawingImageIO::isAcceptableSize (c.width, c.height), c.acceptable) << c.width << " x " << c.height;
}

TEST (DrawingReaders, DamagedGifAndJpegDataEndsTheReadSafely)
{
    std::array<juce::Colour, 256> palette {};
    palette[1] = juce::Colours::white;
    auto gif = TestImageFiles::makeGif (
        4, 4, [] (int, int) { return (juce::uint8) 1; }, palette);
    auto* d = static_cast<juce::uint8*> (gif.getData());
    // The GIF header and logical screen descriptor take 13 bytes, then come a 256-entry global
    // colour table and a 10-byte image descriptor. The LZW minimum code size byte follows them.
    const size_t codeSize = 13 + 3 * 256 + 10;
    // This confirms the offset lands on the code-size byte before it is overwritten.
    ASSERT_EQ (d[codeSize], 8);

    // GIF's LZW codes are at most 12 bits wide, so a starting size of 20 can never be decoded.
    d[codeSize] = 20; // codes wider than any table
    EXPECT_FALSE (DrawingImageIO::readImage (gif.getData(), gif.getSize()).isValid());

    // Every truncation and many byte changes of a GIF and a JPEG: whatever
    // comes out, reading must neither crash nor touch memory it does not own
    // (the sanitizer build checks the latter).
    auto picture = juce::Image (juce::Image::ARGB, 40, 30, true);
    {
        // A thick diagonal line gives the JPEG edges to encode, so its data is more than flat
        // blocks.
        juce::Graphics g (picture);
        g.setColour (juce::Colours::black);
        g.drawLine (0.0f, 0.0f, 40.0f, 30.0f, 3.0f);
    }

    // Every palette entry gets a distinct colour, so index errors in damaged GIFs change the
    // pixels.
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = juce::Colour ((juce::uint8) i, (juce::uint8) (i * 7), (juce::uint8) (255 - i));

    const juce::MemoryBlock files[] {
        TestImageFiles::makeGif (
            40, 30, [] (int x, int y) { return (juce::uint8) ((x / 3) * (y / 5)); }, palette),
        TestImageFiles::makeGif (40, 30, [] (int x, int y) { return (juce::uint8) ((x ^ y) & 31); }, palette, { 5, true, 3, true }),
        TestImageFiles::toJpeg (picture),
    };

    juce::Random random (99);

    for (const auto& file : files)
    {
        // Each prefix, from 0 bytes up to one byte short of the whole file, is read. The result is
        // ignored, because only a crash or a sanitizer report fails here.
        for (size_t length = 0; length < file.getSize(); ++length)
            DrawingImageIO::readImage (file.getData(), length);

        // Each round copies the intact file, so damage never builds up from one round to the next.
        for (int round = 0; round < 2000; ++round)
        {
            juce::MemoryBlock damaged (file);
            auto* bytes = static_cast<juce::uint8*> (damaged.getData());

            // The loop runs n times, for n from 1 to 6. The random position skips the first four
            // bytes, which keep the format's opening bytes unchanged while the damage lands after
            // them.
            for (int n = 1 + random.nextInt (6); --n >= 0;)
                bytes[4 + random.nextInt ((int) damaged.getSize() - 4)] = (juce::uint8) random.nextInt (256);

            DrawingImageIO::readImage (damaged.getData(), damaged.getSize());
        }
    }
}

TEST (DrawingReaders, JpegCutShortKeepsItsRowsAndLeavesTheRestTransparent)
{
    // A 16 x 16 file whose header declares 16 x 64: its data ends with the
    // file, or with the end marker that follows it. Rows past the data are
    // left transparent rather than made up.
    const auto declaring = TestImageFiles::withDeclaredJpegSize (TestImageFiles::libjpegFile (16, 16, 3, false, [] (int, int, int) { return 0; }), 16, 64);
    // Dropping the last 2 bytes removes the JPEG end-of-image marker, so the data simply stops.
    const juce::MemoryBlock withoutEndMarker (declaring.getData(), declaring.getSize() - 2);

    for (const auto* file : { &declaring, &withoutEndMarker })
    {
        const auto image = DrawingImageIO::readImage (file->getData(), file->getSize());
        ASSERT_TRUE (image.isValid());
        // Row 4 lies within the 16 rows the data holds, so it is decoded and opaque. Row 60 lies
        // past the data, so it stays transparent.
        EXPECT_EQ (image.getPixelAt (8, 4).getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (8, 60).getAlpha(), 0);
    }
}

TEST (DrawingReaders, JpegAndGifReadAsJuceReadsThem)
{
    juce::Random random (5);
    // Red rises with x (0 to 208), green with y (0 to 224) and blue is random, so every pixel
    // differs from its neighbours.
    const auto photo = makeImage (53, 29, [&] (int x, int y) {
        return juce::Colour ((juce::uint8) (x * 4), (juce::uint8) (y * 8), (juce::uint8) random.nextInt (256));
    });

    // This lambda gives the red, green or blue value of a photo pixel for channel 0, 1 or 2, as
    // the sample callback for the libjpeg-built files.
    const auto photoSample = [&photo] (int x, int y, int c) {
        const auto colour = photo.getPixelAt (x, y);
        return (int) (c == 0 ? colour.getRed() : (c == 1 ? colour.getGreen() : colour.getBlue()));
    };

    std::array<juce::Colour, 256> palette;

    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256));

    // Patches and gradients, so that the LZW dictionary gets used and fills up.
    const auto smallIndices = [] (int x, int y) { return (juce::uint8) (((x / 4) + (y / 3)) % 4); };
    // Indices spread over all 256 values. For example, (10, 2) gives (100 + 6) % 256 = 106.
    const auto manyIndices = [] (int x, int y) { return (juce::uint8) ((x * x + y * 3) % 256); };

    const struct
    {
        const char* name;
        juce::MemoryBlock file;
    } cases[] {
        { "JPEG by JUCE", TestImageFiles::toJpeg (photo) },
        { "JPEG greyscale", TestImageFiles::libjpegFile (53, 29, 1, false, photoSample) },
        { "JPEG progressive", TestImageFiles::libjpegFile (53, 29, 3, true, photoSample) },
        { "GIF, animated", TestImageFiles::animatedGif ({ TestImageFiles::makeGif (53, 29, manyIndices, palette), TestImageFiles::makeGif (53, 29, smallIndices, palette) }) },
        { "GIF", TestImageFiles::makeGif (53, 29, manyIndices, palette) },
        { "GIF, large", TestImageFiles::makeGif (300, 200, manyIndices, palette) },
        { "GIF, 2-bit codes", TestImageFiles::makeGif (53, 29, smallIndices, palette, { 2, false, -1, false }) },
        { "GIF, interlaced", TestImageFiles::makeGif (53, 29, manyIndices, palette, { 8, true, -1, false }) },
        { "GIF, transparent, local", TestImageFiles::makeGif (53, 29, smallIndices, palette, { 2, true, 2, true }) },
    };

    for (const auto& c : cases)
    {
        // Each case is read by the code under test and by JUCE from the same bytes, and JUCE must
        // succeed.
        const auto ours = DrawingImageIO::readImage (c.file.getData(), c.file.getSize());
        const auto juces = juce::ImageFileFormat::loadFrom (c.file.getData(), c.file.getSize());

        ASSERT_TRUE (juces.isValid()) << c.name;
        EXPECT_TRUE (CanvasHelpers::samePixels (ours, juces.convertedToFormat (juce::Image::ARGB))) << c.name;
    }
}

//==============================================================================
namespace
{
    using DrawingImageIO::ReadStatus;

    /** The left half black, the right half transparent (PNG) or white (JPEG). */
    int halfBlackPng (int width, int x, int channel) { return channel == 1 ? (x < width / 2 ? 255 : 0) : 0; }
    // This gives greyscale 0 (black) left of the middle and 255 (white) from there on. At width
    // 5000 the split falls between x = 2499 and x = 2500. In halfBlackPng, channel 1 is the alpha
    // of a grey-alpha pixel and grey is always 0, so the left half is opaque black and the right
    // half transparent.
    int halfBlackJpeg (int width, int x) { return x < width / 2 ? 0 : 255; }

    juce::MemoryBlock overBoundPng (int width, int height, bool interlaced)
    {
        // The PNG has real 8-bit grey-alpha data at the full size, so an over-bound size still has
        // pixels to reduce.
        return TestImageFiles::libpngFile (width, height, PNG_COLOR_TYPE_GRAY_ALPHA, 8, interlaced, [width] (int x, int, int c) { return halfBlackPng (width, x, c); });
    }

    juce::MemoryBlock overBoundJpeg (int width, int height)
    {
        return TestImageFiles::libjpegFile (
            width, height, 1, false, [width] (int x, int, int) { return halfBlackJpeg (width, x); }, 50);
    }

    // This 64 × 48 grey-alpha file is the small, valid base for header forgery and for the
    // allocation-budget case.
    juce::MemoryBlock smallPng()
    {
        return TestImageFiles::libpngFile (64, 48, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, [] (int x, int, int c) { return halfBlackPng (64, x, c); });
    }

    /** Small files whose headers are rewritten to declare width x height;
        the data stays that of the small image.
    */
    juce::MemoryBlock pngDeclaring (juce::uint32 width, juce::uint32 height)
    {
        // The declared size comes from the rewritten header, while the compressed data still holds
        // only 64 × 48 pixels.
        return TestImageFiles::withDeclaredPngSize (smallPng(), width, height);
    }

    juce::MemoryBlock jpegDeclaring (bool progressive, int width, int height)
    {
        // The 16 × 16 source ramps grey from 0 to 240 across its columns, whatever size its header
        // is rewritten to declare.
        return TestImageFiles::withDeclaredJpegSize (TestImageFiles::libjpegFile (16, 16, 3, progressive, [] (int x, int, int) { return x * 16; }), width, height);
    }

    /** A canvas standing in for the editor's: what it shows, and the "draw"
        text that it leaves stored.
    */
    struct LoadedCanvas
    {
        // The stored text starts out equal to the original, so it only changes if the canvas
        // reports a change.
        LoadedCanvas (const juce::MemoryBlock& file, int width, int height)
            : original (TestImageFiles::toBase64 (file)), stored (original)
        {
            // The size is set before loading, so the picture is fitted to 300 × 200 or whatever
            // size the test asks for.
            canvas.setSize (width, height);
            // The handler is installed before the load, so whatever the load itself stores is
            // captured too.
            canvas.onChange = [this] { stored = canvas.getImageAsBase64(); };
            canvas.loadFromBase64 (original);
        }

        juce::Colour shownAt (float relativeX, float relativeY)
        {
            auto& image = NoteloftEditorTestAccess::image (canvas);
            // The relative position is scaled to the shown image. With a width of 300, 0.1 gives x
            // = 30 and 0.9 gives x = 270.
            return image.getPixelAt ((int) ((float) image.getWidth() * relativeX), (int) ((float) image.getHeight() * relativeY));
        }

        CanvasHelpers::Canvas canvas;
        const juce::String original;
        juce::String stored;
    };
}

TEST (DrawingReaders, CraftedAndOversizedDrawingsEndAsTheirOutcomeSays)
{
    // shown: the picture (reduced to fit when over the bound) fills the
    //        canvas, left half black, and the stored text stays;
    // unreadable: the canvas is blank and stores its blank drawing;
    // notShown: the canvas is blank and the stored text stays.
    const auto tinyBudget = [] {
        DrawingImageIO::ReadLimits limits;
        // Only the allocation budget differs from the default limits. The loop tells these cases
        // apart by that difference.
        limits.allocationBudget = 20000;
        return limits;
    }();

    const struct
    {
        const char* name;
        std::function<juce::MemoryBlock()> make;
        ReadStatus status;
        juce::Point<int> readSize; // of the image read, when shown
        bool halfBlack; // the left half black, the right half not
        DrawingImageIO::ReadLimits limits;
    } cases[] {
        { "progressive JPEG, 4096 x 4096, 3000 empty scans", [] { return TestImageFiles::manyScanJpeg (4096, 4096, 3000); }, ReadStatus::unreadable, {}, false, {} },
        { "progressive JPEG, 64 x 64, 100 scans", [] { return TestImageFiles::manyScanJpeg (64, 64, 100); }, ReadStatus::shown, { 64, 64 }, false, {} },
        { "progressive JPEG, 64 x 64, 101 scans", [] { return TestImageFiles::manyScanJpeg (64, 64, 101); }, ReadStatus::unreadable, {}, false, {} },
        { "PNG, 5000 x 4000", [] { return overBoundPng (5000, 4000, false); }, ReadStatus::shown, { 2500, 2000 }, true, {} },
        { "PNG, 5000 x 4000, interlaced", [] { return overBoundPng (5000, 4000, true); }, ReadStatus::shown, { 2500, 2000 }, true, {} },
        { "GIF, 5000 x 4000", [] { return TestImageFiles::giflibFile (5000, 4000, [] (int x, int) { return x < 2500; }); }, ReadStatus::shown, { 2500, 2000 }, true, {} },
        { "JPEG, 6000 x 4000", [] { return overBoundJpeg (6000, 4000); }, ReadStatus::shown, { 4500, 3000 }, true, {} },
        { "PNG, 20000 x 20000: more work than the bound", [] { return TestImageFiles::libpngFile (20000, 20000, PNG_COLOR_TYPE_GRAY, 1, false, {}); }, ReadStatus::notShown, {}, false, {} },
        { "PNG declaring 60000 x 60000", [] { return pngDeclaring (60000, 60000); }, ReadStatus::unreadable, {}, false, {} },
        { "PNG declaring 1 x 2^31-1", [] { return pngDeclaring (1, 0x7fffffff); }, ReadStatus::unreadable, {}, false, {} },
        { "JPEG declaring 5000 x 4000, its data cut short by the end marker", [] { return jpegDeclaring (false, 5000, 4000); }, ReadStatus::shown, { 4375, 3500 }, false, {} },
        { "JPEG declaring 65500 x 65500: over the bound even at 1/8", [] { return jpegDeclaring (false, 65500, 65500); }, ReadStatus::notShown, {}, false, {} },
        { "progressive JPEG declaring 12000 x 12000: coefficients over the memory bound", [] { return jpegDeclaring (true, 12000, 12000); }, ReadStatus::notShown, {}, false, {} },
        { "GIF declaring 65535 x 65535", [] { return TestImageFiles::smallGifDeclaring (65535, 65535); }, ReadStatus::unreadable, {}, false, {} },
        { "PNG, allocations fail", [] { return smallPng(); }, ReadStatus::unreadable, {}, false, tinyBudget },
        { "JPEG, allocations fail", [] { return overBoundJpeg (300, 200); }, ReadStatus::unreadable, {}, false, tinyBudget },
        { "progressive JPEG, allocations fail", [] { return TestImageFiles::manyScanJpeg (300, 200, 10); }, ReadStatus::unreadable, {}, false, tinyBudget },
        { "GIF, allocations fail", [] { return TestImageFiles::makeGif (400, 300, [] (int x, int) { return (juce::uint8) (x % 7); }, {}); }, ReadStatus::unreadable, {}, false, tinyBudget },
    };

    // A blank 300 × 200 drawing text is what the canvas of an unreadable file should store.
    const auto blank = CanvasHelpers::blankDrawingText (300, 200);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = c.make();
        // The default limits, given as {}, apply to every case except the allocation-budget ones.
        const auto read = DrawingImageIO::readDrawing (file.getData(), file.getSize(), c.limits);

        ASSERT_EQ (read.status, c.status);
        // Only a shown outcome carries an image; the other two outcomes must come back without
        // one.
        EXPECT_EQ (read.image.isValid(), c.status == ReadStatus::shown);

        if (c.status == ReadStatus::shown)
        {
            // Over-bound sizes come back reduced. PNG and GIF at 5000 × 4000 (20M pixels, over
            // 16777216) are halved to 2500 × 2000. JPEG 6000 × 4000 at 7/8 would still be 18.4M,
            // so it comes at 6/8 as 4500 × 3000. The declared 5000 × 4000 at 7/8 is 4375 × 3500,
            // about 15.3M.
            EXPECT_EQ (read.image.getBounds().getBottomRight(), c.readSize);
        }

        // Failed allocations are the reader's alone: the canvas reads with
        // no budget, so only the reader's outcome is checked for them.
        if (c.limits.allocationBudget != DrawingImageIO::ReadLimits().allocationBudget)
            continue;

        // The file goes through a canvas the way the editor loads it, to check what is shown and
        // what stays stored.
        LoadedCanvas loaded (file, 300, 200);

        if (c.status == ReadStatus::shown)
        {
            // A shown drawing, even one reduced to fit, must leave the stored text as it was, not
            // replace it with a re-encoding.
            EXPECT_EQ (loaded.stored, loaded.original);

            if (c.halfBlack)
            {
                // Black here means fully opaque and nearly without brightness. The transparent
                // right half of a PNG or the white right half of a JPEG fails this test.
                const auto isBlack = [] (juce::Colour colour) { return colour.getAlpha() == 255 && colour.getBrightness() < 0.05f; };
                EXPECT_TRUE (isBlack (loaded.shownAt (0.1f, 0.5f)));
                EXPECT_FALSE (isBlack (loaded.shownAt (0.9f, 0.5f)));
            }
        }
        else
        {
            EXPECT_TRUE (CanvasHelpers::isFullyTransparent (NoteloftEditorTestAccess::image (loaded.canvas)));
            // A file that is not shown keeps its text so that nothing is lost; an unreadable one
            // is replaced by the blank drawing.
            EXPECT_EQ (loaded.stored, c.status == ReadStatus::notShown ? loaded.original : blank);
        }
    }
}
