// The drawing canvas on its own: eraser geometry, pencil strokes, the stored
// PNG text and reading stored drawings back, bad ones included.
#include "editor/DrawingImageIO.h"
#include "helpers/CanvasHelpers.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

extern "C"
{
#include <jpeglib.h>
}

#include <set>

namespace
{
    using Access = NoteloftEditorTestAccess;
    using CanvasHelpers::Canvas;
    using Pixel = std::pair<int, int>;
    using PixelSet = std::set<Pixel>;

    constexpr juce::uint32 opaqueBlack = 0xff000000;

    /** A canvas of the given size that records what it reports. */
    struct TestCanvas
    {
        TestCanvas (int width, int height)
        {
            canvas.setSize (width, height);
            canvas.onChange = [this] { reported.add (canvas.getImageAsBase64()); };
        }

        juce::Image& image() { return Access::image (canvas); }

        /** Gives the canvas an opaque white bitmap, so erased pixels show. */
        void fillOpaque()
        {
            Access::ensureImage (canvas);
            image().clear (image().getBounds(), juce::Colours::white);
        }

        PixelSet transparentPixels()
        {
            PixelSet result;
            const juce::Image::BitmapData d (image(), juce::Image::BitmapData::readOnly);

            for (int y = 0; y < d.height; ++y)
                for (int x = 0; x < d.width; ++x)
                    if (d.getPixelColour (x, y).getAlpha() == 0)
                        result.insert ({ x, y });

            return result;
        }

        Canvas canvas;
        juce::StringArray reported;
    };

    /** The pixels of a disc of radius r around `centre` that lie inside a
        width x height bitmap.
    */
    PixelSet disc (juce::Point<int> centre, int r, int width, int height)
    {
        PixelSet result;

        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r)
                    if (const auto x = centre.x + dx, y = centre.y + dy; x >= 0 && x < width && y >= 0 && y < height)
                        result.insert ({ x, y });

        return result;
    }

    juce::Image makeImage (int width, int height, const std::function<juce::Colour (int, int)>& colourAt)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, colourAt (x, y));

        return image;
    }

    juce::uint32 bigEndian32 (const juce::uint8* p)
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }
}

//==============================================================================
TEST (DrawCanvas, EraserRadiusFollowsBrushSizeRoundingHalvesToEven)
{
    const struct { float brushSize; int radius; } cases[] { { 3.0f, 4 }, { 2.5f, 4 }, { 1.0f, 2 }, { 2.0f, 3 } };

    for (const auto& c : cases)
    {
        TestCanvas t (21, 21);
        t.fillOpaque();
        t.canvas.brushSize = c.brushSize;
        Access::eraseAt (t.canvas, { 10, 10 });

        EXPECT_EQ (t.transparentPixels(), disc ({ 10, 10 }, c.radius, 21, 21)) << "brush size " << c.brushSize;
    }
}

TEST (DrawCanvas, RadiusFourDiscIsTheFortyNinePixelsOnAndInsideTheCircle)
{
    TestCanvas t (21, 21);
    t.fillOpaque();
    Access::eraseAt (t.canvas, { 10, 10 });
    const auto erased = t.transparentPixels();

    EXPECT_EQ (erased.size(), 49u);

    for (const auto& p : { Pixel { 14, 10 }, Pixel { 6, 10 }, Pixel { 10, 14 }, Pixel { 10, 6 } })
        EXPECT_EQ (erased.count (p), 1u) << p.first << "," << p.second;

    for (const auto& p : { Pixel { 13, 13 }, Pixel { 7, 7 }, Pixel { 13, 7 }, Pixel { 7, 13 } })
        EXPECT_EQ (erased.count (p), 0u) << p.first << "," << p.second;
}

TEST (DrawCanvas, EraserStepPlacesDiscsByTruncatedSinglePrecisionInterpolation)
{
    // A brush of size 0 erases one pixel per disc, so the erased pixels are
    // exactly the discs' centres (those inside the bitmap).
    const struct { juce::Point<int> from, to; std::vector<int> xs; } cases[]
    {
        { { 0, 0 },  { 10, 0 }, { 0, 2, 4, 6, 8, 10 } },
        { { 10, 0 }, { 0, 0 },  { 10, 8, 6, 3, 1, 0 } },
        { { -3, 0 }, { 3, 0 },  { 0, 1, 3 } },  // -1 truncates to 0; -3 lies outside
        { { 2, 0 },  { 5, 0 },  { 2, 5 } },     // shorter than 4 pixels: both ends only
        { { 7, 0 },  { 7, 0 },  { 7 } },        // no movement: the same disc
    };

    for (const auto& c : cases)
    {
        TestCanvas t (16, 3);
        t.fillOpaque();
        t.canvas.brushSize = 0.0f;
        Access::drawSegment (t.canvas, c.from, c.to, true);

        PixelSet expected;

        for (auto x : c.xs)
            expected.insert ({ x, 0 });

        EXPECT_EQ (t.transparentPixels(), expected) << c.from.toString() << " -> " << c.to.toString();
        EXPECT_EQ (t.reported.size(), 1);
    }
}

TEST (DrawCanvas, DiscsAtTheEdgesEraseOnlyInsideAndNeverWrap)
{
    for (const auto centre : { juce::Point<int> { 0, 5 }, { 9, 0 }, { 5, 9 }, { -2, -2 }, { 11, 4 } })
    {
        TestCanvas t (10, 10);
        t.fillOpaque();
        Access::eraseAt (t.canvas, centre);

        EXPECT_EQ (t.transparentPixels(), disc (centre, 4, 10, 10)) << centre.toString();
    }
}

TEST (DrawCanvas, EraserPressErasesOneDiscAndReportsIt)
{
    TestCanvas t (30, 30);
    t.fillOpaque();
    t.canvas.mode = 1;
    CanvasHelpers::press (t.canvas, { 12, 15 });

    EXPECT_EQ (t.transparentPixels(), disc ({ 12, 15 }, 4, 30, 30));
    ASSERT_EQ (t.reported.size(), 1);
    EXPECT_TRUE (CanvasHelpers::samePixels (CanvasHelpers::decode (t.reported[0]), t.image()));
}

//==============================================================================
TEST (DrawCanvas, PencilPressAloneLeavesNoMarkAndReportsNothing)
{
    TestCanvas t (40, 40);
    CanvasHelpers::press (t.canvas, { 20, 20 });

    EXPECT_TRUE (CanvasHelpers::isFullyTransparent (t.image()));
    EXPECT_TRUE (t.reported.isEmpty());
}

TEST (DrawCanvas, PencilDragDrawsBlackLineAndReportsWholeBitmap)
{
    TestCanvas t (100, 60);
    CanvasHelpers::stroke (t.canvas, { { 10, 30 }, { 90, 30 } });

    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 50, 30), opaqueBlack);
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 50, 20), 0u);
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 5, 30), 0u);

    ASSERT_EQ (t.reported.size(), 1);
    EXPECT_TRUE (CanvasHelpers::samePixels (CanvasHelpers::decode (t.reported[0]), t.image()));
}

TEST (DrawCanvas, StrokeLeavingTheCanvasKeepsGoingFromOutside)
{
    TestCanvas t (100, 100);
    CanvasHelpers::stroke (t.canvas, { { 50, 20 }, { 150, 20 }, { 150, 80 }, { 50, 80 } });

    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 97, 20), opaqueBlack);
    EXPECT_GT (t.image().getPixelAt (99, 20).getAlpha(), 0xf0);
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 60, 80), opaqueBlack);
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 99, 50), 0u);
    EXPECT_EQ (Access::lastPoint (t.canvas), juce::Point<int> (50, 80));
    EXPECT_EQ (t.reported.size(), 3);
}

TEST (DrawCanvas, WithoutBitmapADragStepDoesNothingAndTheTextIsEmpty)
{
    TestCanvas t (0, 0); // never laid out, never painted
    Access::drawSegment (t.canvas, { 1, 1 }, { 30, 30 }, false);
    Access::drawSegment (t.canvas, { 1, 1 }, { 30, 30 }, true);

    EXPECT_FALSE (t.image().isValid());
    EXPECT_TRUE (t.reported.isEmpty());
    EXPECT_TRUE (t.canvas.getImageAsBase64().isEmpty());
}

TEST (DrawCanvas, ZeroSizedCanvasGetsOnePixelBitmap)
{
    TestCanvas t (0, 0);
    t.canvas.clear();

    EXPECT_EQ (t.image().getBounds(), juce::Rectangle<int> (1, 1));
    EXPECT_EQ (CanvasHelpers::decode (t.canvas.getImageAsBase64()).getBounds(), juce::Rectangle<int> (1, 1));
}

TEST (DrawCanvas, ResizeScalesTheDrawingToCoverTheNewSize)
{
    TestCanvas t (100, 100);
    Access::ensureImage (t.canvas);
    t.image().clear ({ 0, 0, 50, 100 }, juce::Colours::black); // left half black

    t.canvas.setSize (200, 100); // scale 2: the middle 100 x 50 source pixels remain

    EXPECT_EQ (t.image().getBounds(), juce::Rectangle<int> (200, 100));
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 90, 10), opaqueBlack);
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 110, 90), 0u);
    EXPECT_TRUE (t.reported.isEmpty());
}

//==============================================================================
TEST (DrawingPng, DecodesToTheSamePixelsAsJuceWriterInEveryReader)
{
    // Every alpha level with colours valid for it, premultiplied as JUCE keeps them.
    juce::Random random (7);
    const auto source = makeImage (257, 61, [&random] (int x, int y)
    {
        return juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                             (juce::uint8) random.nextInt (256), (juce::uint8) ((x + y * 257) % 256));
    });

    juce::MemoryOutputStream ours;
    ASSERT_TRUE (DrawingImageIO::writePng (source, ours));
    const auto theirs = TestImageFiles::toPng (source);

    // Header: 8 bits per channel, RGBA, not interlaced.
    const auto* header = static_cast<const juce::uint8*> (ours.getData());
    EXPECT_EQ (bigEndian32 (header + 16), 257u);
    EXPECT_EQ (bigEndian32 (header + 20), 61u);
    EXPECT_EQ (header[24], 8);
    EXPECT_EQ (header[25], 6);
    EXPECT_EQ (header[28], 0);

    // JUCE's reader gives identical premultiplied pixels for both files.
    const auto decodedOurs = juce::ImageFileFormat::loadFrom (ours.getData(), ours.getDataSize());
    const auto decodedTheirs = juce::ImageFileFormat::loadFrom (theirs.getData(), theirs.getSize());
    EXPECT_TRUE (CanvasHelpers::samePixels (decodedOurs.convertedToFormat (juce::Image::ARGB),
                                            decodedTheirs.convertedToFormat (juce::Image::ARGB)));

    // libpng's strict reader gives identical straight RGBA bytes for both.
    const auto readStraight = [] (const void* data, size_t size)
    {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        std::vector<png_byte> pixels;

        if (png_image_begin_read_from_memory (&image, data, size) != 0)
        {
            image.format = PNG_FORMAT_RGBA;
            pixels.resize (PNG_IMAGE_SIZE (image));

            if (png_image_finish_read (&image, nullptr, pixels.data(), 0, nullptr) == 0)
                pixels.clear();
        }

        png_image_free (&image);
        return pixels;
    };

    const auto straightOurs = readStraight (ours.getData(), ours.getDataSize());
    ASSERT_EQ (straightOurs.size(), (size_t) 257 * 61 * 4);
    EXPECT_EQ (straightOurs, readStraight (theirs.getData(), theirs.getSize()));
}

TEST (DrawingPng, FileDependsOnTheImageAloneWhateverWasWrittenBefore)
{
    // The writer keeps the compressed rows of the last image; a file written
    // after small changes must equal one written from nothing.
    const auto write = [] (const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (DrawingImageIO::writePng (image, out));
        return out.getMemoryBlock();
    };

    const auto writeFresh = [&] (const juce::Image& image)
    {
        write (juce::Image (juce::Image::ARGB, 3, 5, true)); // something else in between
        return write (image);
    };

    for (const auto size : { juce::Point<int> (1, 1), { 17, 33 }, { 300, 40 } })
    {
        auto image = makeImage (size.x, size.y, [] (int x, int y)
        {
            return (x * y) % 5 == 0 ? juce::Colours::black.withAlpha ((juce::uint8) (x + y)) : juce::Colours::transparentBlack;
        });

        write (image);

        for (const auto changed : { juce::Point<int> (0, 0), { size.x - 1, size.y - 1 }, { size.x / 2, size.y / 2 } })
        {
            image.setPixelAt (changed.x, changed.y, juce::Colours::red);
            const auto afterChange = write (image);

            EXPECT_EQ (afterChange, writeFresh (image)) << size.toString() << " changed at " << changed.toString();
            EXPECT_TRUE (CanvasHelpers::samePixels (juce::ImageFileFormat::loadFrom (afterChange.getData(), afterChange.getSize()),
                                                    juce::ImageFileFormat::loadFrom (TestImageFiles::toPng (image).getData(),
                                                                                     TestImageFiles::toPng (image).getSize())));
        }
    }
}

namespace
{
    void writeToStream (png_structp png, png_bytep data, size_t length)
    {
        static_cast<juce::MemoryOutputStream*> (png_get_io_ptr (png))->write (data, length);
    }

    void flushStream (png_structp) {}

    /** A PNG of random pixels in any colour type, bit depth and interlacing,
        optionally with a transparency chunk.
    */
    juce::MemoryBlock randomPng (int width, int height, int colourType, int bitDepth, bool interlaced, bool withTransparency)
    {
        juce::Random random (colourType * 100 + bitDepth);
        juce::MemoryOutputStream out;
        auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        auto* info = png_create_info_struct (png);
        png_set_write_fn (png, &out, writeToStream, flushStream);
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, bitDepth, colourType,
                      interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                      PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);

        const auto sample = [&] { return (png_uint_16) random.nextInt (1 << bitDepth); };
        std::vector<png_color> palette (256);
        std::vector<png_byte> alphas (256);

        if (colourType == PNG_COLOR_TYPE_PALETTE)
        {
            for (auto& c : palette)
                c = { (png_byte) random.nextInt (256), (png_byte) random.nextInt (256), (png_byte) random.nextInt (256) };

            png_set_PLTE (png, info, palette.data(), 1 << bitDepth);
        }

        if (withTransparency)
        {
            png_color_16 transparentColour {};
            transparentColour.gray = transparentColour.red = sample();
            transparentColour.green = sample();
            transparentColour.blue = sample();

            for (auto& a : alphas)
                a = (png_byte) random.nextInt (256);

            png_set_tRNS (png, info, alphas.data(), colourType == PNG_COLOR_TYPE_PALETTE ? (1 << bitDepth) : 0,
                          &transparentColour);
        }

        png_write_info (png, info);

        const auto rowBytes = png_get_rowbytes (png, info);
        std::vector<png_byte> buffer (rowBytes * (size_t) height);
        std::vector<png_bytep> rows ((size_t) height);

        for (size_t y = 0; y < rows.size(); ++y)
        {
            rows[y] = buffer.data() + y * rowBytes;

            for (size_t i = 0; i < rowBytes; ++i)
                rows[y][i] = (png_byte) random.nextInt (256);
        }

        png_write_image (png, rows.data());
        png_write_end (png, info);
        png_destroy_write_struct (&png, &info);
        return out.getMemoryBlock();
    }
}

TEST (DrawingPng, ReaderGivesJuceReaderPixelsForEveryKindOfPng)
{
    const struct { int colourType, bitDepth; bool interlaced, transparency; } cases[]
    {
        { PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false },   { PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false },
        { PNG_COLOR_TYPE_RGB, 8, false, true },          { PNG_COLOR_TYPE_RGB, 16, true, false },
        { PNG_COLOR_TYPE_GRAY, 1, false, false },        { PNG_COLOR_TYPE_GRAY, 2, true, true },
        { PNG_COLOR_TYPE_GRAY, 4, false, false },        { PNG_COLOR_TYPE_GRAY, 8, false, true },
        { PNG_COLOR_TYPE_GRAY, 16, false, false },       { PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, false },
        { PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false }, { PNG_COLOR_TYPE_PALETTE, 1, false, false },
        { PNG_COLOR_TYPE_PALETTE, 4, true, true },       { PNG_COLOR_TYPE_PALETTE, 8, false, true },
    };

    for (const auto& c : cases)
    {
        const auto file = randomPng (37, 23, c.colourType, c.bitDepth, c.interlaced, c.transparency);
        const auto ours = DrawingImageIO::readImage (file.getData(), file.getSize());
        const auto juces = juce::ImageFileFormat::loadFrom (file.getData(), file.getSize());

        ASSERT_TRUE (juces.isValid());
        EXPECT_TRUE (CanvasHelpers::samePixels (ours.convertedToFormat (juce::Image::ARGB),
                                                juces.convertedToFormat (juce::Image::ARGB)))
            << "colour type " << c.colourType << ", " << c.bitDepth << " bits";
    }
}

//==============================================================================
TEST (DrawCanvasLoad, UnreadableTextsClearAndReportTheBlankDrawing)
{
    const auto textOf = [] (const char* bytes) { return juce::Base64::toBase64 (bytes, strlen (bytes)); };
    const auto truncatedPng = [&]
    {
        const auto png = TestImageFiles::toPng (makeImage (60, 40, [] (int x, int) { return juce::Colour (0xff000000u + (juce::uint32) x); }));
        return juce::Base64::toBase64 (png.getData(), png.getSize() / 2);
    }();

    const juce::String texts[]
    {
        {},
        "not Base64 at all",
        textOf ("plain words, no image") + "\n",
        textOf ("plain words, no image"),
        textOf ("GIF89a and then nothing"),
        truncatedPng,
    };

    const auto blank = CanvasHelpers::blankDrawingText (60, 40);

    for (const auto& text : texts)
    {
        TestCanvas t (60, 40);
        CanvasHelpers::sketch (t.canvas, 3);
        t.reported.clear();

        t.canvas.loadFromBase64 (text);

        EXPECT_TRUE (CanvasHelpers::isFullyTransparent (t.image())) << text;
        ASSERT_EQ (t.reported.size(), 1) << text;
        EXPECT_EQ (t.reported[0], blank) << text;
    }
}

TEST (DrawCanvasLoad, PngJpegAndGifOfTheCanvasSizeAreShownUnreported)
{
    const auto drawing = makeImage (60, 40, [] (int x, int y)
    {
        return (x + y) % 7 == 0 ? juce::Colours::black.withAlpha ((juce::uint8) (x * 4)) : juce::Colours::transparentBlack;
    });

    std::array<juce::Colour, 256> palette;

    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = juce::Colour ((juce::uint8) i, (juce::uint8) (255 - i), (juce::uint8) (i / 2));

    const auto gifIndex = [] (int x, int y) { return (juce::uint8) (x * 3 + y * 5); };

    const auto jpeg = TestImageFiles::toJpeg (drawing);

    const struct { const char* name; juce::MemoryBlock file; juce::Image expected; } cases[]
    {
        { "PNG", TestImageFiles::toPng (drawing), drawing },
        { "JPEG", jpeg, juce::ImageFileFormat::loadFrom (jpeg.getData(), jpeg.getSize()) },
        { "GIF", TestImageFiles::makeGif (60, 40, gifIndex, palette),
          makeImage (60, 40, [&] (int x, int y) { return palette[gifIndex (x, y)]; }) },
    };

    for (const auto& c : cases)
    {
        TestCanvas t (60, 40);
        t.canvas.loadFromBase64 (TestImageFiles::toBase64 (c.file));

        EXPECT_TRUE (CanvasHelpers::samePixels (t.image(), c.expected.convertedToFormat (juce::Image::ARGB))) << c.name;
        EXPECT_TRUE (t.reported.isEmpty()) << c.name;
    }
}

TEST (DrawCanvasLoad, DrawingOfAnotherSizeIsScaledUniformlyCentredAndCut)
{
    // Four vertical stripes of 25 x 50 pixels. Fitted into 200 x 200 the
    // scale is 4 (from the height): only the middle two stripes remain, each
    // filling half of the canvas.
    const juce::Colour stripes[] { juce::Colours::red, juce::Colours::green, juce::Colours::blue, juce::Colours::black };
    const auto drawing = makeImage (100, 50, [&] (int x, int) { return stripes[x / 25]; });

    TestCanvas t (200, 200);
    t.canvas.loadFromBase64 (TestImageFiles::toBase64 (TestImageFiles::toPng (drawing)));

    EXPECT_EQ (t.image().getBounds(), juce::Rectangle<int> (200, 200));

    for (const int y : { 2, 100, 197 })
    {
        EXPECT_EQ (t.image().getPixelAt (2, y), juce::Colours::green);
        EXPECT_EQ (t.image().getPixelAt (97, y), juce::Colours::green);
        EXPECT_EQ (t.image().getPixelAt (103, y), juce::Colours::blue);
        EXPECT_EQ (t.image().getPixelAt (197, y), juce::Colours::blue);
    }

    EXPECT_TRUE (t.reported.isEmpty());
}

//==============================================================================
namespace
{
    /** Small files of each format whose header is rewritten to declare
        `width` x `height`; the image data stays that of a 4 x 4 image.
    */
    juce::MemoryBlock pngDeclaring (juce::uint32 width, juce::uint32 height)
    {
        auto png = TestImageFiles::toPng (makeImage (4, 4, [] (int, int) { return juce::Colours::black; }));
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

    juce::MemoryBlock jpegDeclaring (int width, int height)
    {
        auto jpeg = TestImageFiles::toJpeg (makeImage (4, 4, [] (int, int) { return juce::Colours::grey; }));
        auto* d = static_cast<juce::uint8*> (jpeg.getData());

        // Walk the segments to the frame header.
        for (size_t pos = 2; pos + 9 < jpeg.getSize();)
        {
            jassert (d[pos] == 0xff);
            const auto length = (size_t) ((d[pos + 2] << 8) | d[pos + 3]);

            if (d[pos + 1] == 0xc0)
            {
                d[pos + 5] = (juce::uint8) (height >> 8);
                d[pos + 6] = (juce::uint8) height;
                d[pos + 7] = (juce::uint8) (width >> 8);
                d[pos + 8] = (juce::uint8) width;
                return jpeg;
            }

            pos += 2 + length;
        }

        ADD_FAILURE() << "no frame header";
        return {};
    }

    juce::MemoryBlock gifDeclaring (int width, int height)
    {
        std::array<juce::Colour, 256> palette {};
        auto gif = TestImageFiles::makeGif (4, 4, [] (int, int) { return (juce::uint8) 1; }, palette);
        auto* d = static_cast<juce::uint8*> (gif.getData());
        const size_t descriptor = 13 + 3 * 256;
        jassert (d[descriptor] == ',');

        for (const size_t at : { (size_t) 6, descriptor + 5 })
        {
            d[at] = (juce::uint8) width;
            d[at + 1] = (juce::uint8) (width >> 8);
            d[at + 2] = (juce::uint8) height;
            d[at + 3] = (juce::uint8) (height >> 8);
        }

        return gif;
    }
}

TEST (DrawCanvasLoad, HeadersDeclaringAbsurdSizesAreRefusedBeforeDecoding)
{
    const struct { const char* name; juce::MemoryBlock file; bool readable; } cases[]
    {
        { "PNG 4 x 4",             pngDeclaring (4, 4),           true },
        { "PNG 60000 x 60000",     pngDeclaring (60000, 60000),   false },
        { "PNG 1 x 2^31-1",        pngDeclaring (1, 0x7fffffff),  false },
        { "JPEG 4 x 4",            jpegDeclaring (4, 4),          true },
        { "JPEG 65500 x 65500",    jpegDeclaring (65500, 65500),  false },
        { "JPEG 0 high",           jpegDeclaring (64, 0),         false },
        { "GIF 4 x 4",             gifDeclaring (4, 4),           true },
        { "GIF 65535 x 65535",     gifDeclaring (65535, 65535),   false },
        { "GIF 0 wide",            gifDeclaring (0, 4),           false },
    };

    // Each returns at once, without gigabytes allocated.
    for (const auto& c : cases)
        EXPECT_EQ (DrawingImageIO::readImage (c.file.getData(), c.file.getSize()).isValid(), c.readable) << c.name;

    // The canvas treats the refused ones as unreadable.
    const auto blank = CanvasHelpers::blankDrawingText (30, 20);

    for (const auto& c : cases)
    {
        if (c.readable)
            continue;

        TestCanvas t (30, 20);
        CanvasHelpers::sketch (t.canvas, 2);
        t.reported.clear();
        t.canvas.loadFromBase64 (TestImageFiles::toBase64 (c.file));

        EXPECT_TRUE (CanvasHelpers::isFullyTransparent (t.image())) << c.name;
        ASSERT_EQ (t.reported.size(), 1) << c.name;
        EXPECT_EQ (t.reported[0], blank) << c.name;
    }
}

TEST (DrawCanvasLoad, SizeBoundIsSixteenMegapixels)
{
    const struct { juce::uint64 width, height; bool acceptable; } cases[]
    {
        { 1, 1, true }, { 4096, 4096, true }, { 1, 16777216, true }, { 588, 604, true },
        { 4097, 4096, false }, { 1, 16777217, false }, { 0, 5, false }, { 5, 0, false },
        { 0xffffffff, 0xffffffff, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DrawingImageIO::isAcceptableSize (c.width, c.height), c.acceptable) << c.width << " x " << c.height;
}

TEST (DrawCanvasLoad, DamagedGifAndJpegDataEndsTheReadSafely)
{
    std::array<juce::Colour, 256> palette {};
    palette[1] = juce::Colours::white;
    auto gif = TestImageFiles::makeGif (4, 4, [] (int, int) { return (juce::uint8) 1; }, palette);
    auto* d = static_cast<juce::uint8*> (gif.getData());
    const size_t codeSize = 13 + 3 * 256 + 10;
    ASSERT_EQ (d[codeSize], 8);

    d[codeSize] = 20; // codes wider than any table
    EXPECT_FALSE (DrawingImageIO::readImage (gif.getData(), gif.getSize()).isValid());

    // Every truncation and many byte changes of a GIF and a JPEG: whatever
    // comes out, reading must neither crash nor touch memory it does not own
    // (the sanitizer build checks the latter).
    auto picture = juce::Image (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (picture);
        g.setColour (juce::Colours::black);
        g.drawLine (0.0f, 0.0f, 40.0f, 30.0f, 3.0f);
    }

    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = juce::Colour ((juce::uint8) i, (juce::uint8) (i * 7), (juce::uint8) (255 - i));

    const juce::MemoryBlock files[]
    {
        TestImageFiles::makeGif (40, 30, [] (int x, int y) { return (juce::uint8) ((x / 3) * (y / 5)); }, palette),
        TestImageFiles::makeGif (40, 30, [] (int x, int y) { return (juce::uint8) ((x ^ y) & 31); }, palette,
                                 { 5, true, 3, true }),
        TestImageFiles::toJpeg (picture),
    };

    juce::Random random (99);

    for (const auto& file : files)
    {
        for (size_t length = 0; length < file.getSize(); ++length)
            DrawingImageIO::readImage (file.getData(), length);

        for (int round = 0; round < 2000; ++round)
        {
            juce::MemoryBlock damaged (file);
            auto* bytes = static_cast<juce::uint8*> (damaged.getData());

            for (int n = 1 + random.nextInt (6); --n >= 0;)
                bytes[4 + random.nextInt ((int) damaged.getSize() - 4)] = (juce::uint8) random.nextInt (256);

            DrawingImageIO::readImage (damaged.getData(), damaged.getSize());
        }
    }
}

namespace
{
    /** A JPEG written with libjpeg: colour or greyscale, baseline or progressive. */
    juce::MemoryBlock libjpegFile (const juce::Image& image, bool greyscale, bool progressive)
    {
        jpeg_compress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error (&errors);
        jpeg_create_compress (&info);

        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest (&info, &buffer, &size);

        info.image_width = (JDIMENSION) image.getWidth();
        info.image_height = (JDIMENSION) image.getHeight();
        info.input_components = greyscale ? 1 : 3;
        info.in_color_space = greyscale ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults (&info);
        jpeg_set_quality (&info, 85, TRUE);

        if (progressive)
            jpeg_simple_progression (&info);

        jpeg_start_compress (&info, TRUE);
        std::vector<JSAMPLE> row ((size_t) image.getWidth() * 3);

        while (info.next_scanline < info.image_height)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, (int) info.next_scanline);
                const auto channels = greyscale ? std::array<juce::uint8, 3> { c.getGreen() }
                                                : std::array<juce::uint8, 3> { c.getRed(), c.getGreen(), c.getBlue() };

                for (int i = 0; i < info.input_components; ++i)
                    row[(size_t) (x * info.input_components + i)] = channels[(size_t) i];
            }

            JSAMPROW rowPointer = row.data();
            jpeg_write_scanlines (&info, &rowPointer, 1);
        }

        jpeg_finish_compress (&info);
        jpeg_destroy_compress (&info);

        juce::MemoryBlock file (buffer, size);
        free (buffer);
        return file;
    }
}

TEST (DrawCanvasLoad, JpegAndGifReadAsJuceReadsThem)
{
    juce::Random random (5);
    const auto photo = makeImage (53, 29, [&] (int x, int y)
    {
        return juce::Colour ((juce::uint8) (x * 4), (juce::uint8) (y * 8), (juce::uint8) random.nextInt (256));
    });

    std::array<juce::Colour, 256> palette;

    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256));

    // Patches and gradients, so that the LZW dictionary gets used and fills up.
    const auto smallIndices = [] (int x, int y) { return (juce::uint8) (((x / 4) + (y / 3)) % 4); };
    const auto manyIndices = [] (int x, int y) { return (juce::uint8) ((x * x + y * 3) % 256); };

    const struct { const char* name; juce::MemoryBlock file; } cases[]
    {
        { "JPEG by JUCE",              TestImageFiles::toJpeg (photo) },
        { "JPEG greyscale",            libjpegFile (photo, true, false) },
        { "JPEG progressive",          libjpegFile (photo, false, true) },
        { "GIF",                       TestImageFiles::makeGif (53, 29, manyIndices, palette) },
        { "GIF, large",                TestImageFiles::makeGif (300, 200, manyIndices, palette) },
        { "GIF, 2-bit codes",          TestImageFiles::makeGif (53, 29, smallIndices, palette, { 2, false, -1, false }) },
        { "GIF, interlaced",           TestImageFiles::makeGif (53, 29, manyIndices, palette, { 8, true, -1, false }) },
        { "GIF, transparent, local",   TestImageFiles::makeGif (53, 29, smallIndices, palette, { 2, true, 2, true }) },
    };

    for (const auto& c : cases)
    {
        const auto ours = DrawingImageIO::readImage (c.file.getData(), c.file.getSize());
        const auto juces = juce::ImageFileFormat::loadFrom (c.file.getData(), c.file.getSize());

        ASSERT_TRUE (juces.isValid()) << c.name;
        EXPECT_TRUE (CanvasHelpers::samePixels (ours, juces.convertedToFormat (juce::Image::ARGB))) << c.name;
    }
}
