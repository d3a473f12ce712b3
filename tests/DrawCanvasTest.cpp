// The drawing canvas on its own: eraser geometry, pencil strokes, the stored
// PNG text and loading stored drawings, bad ones included.
#include "editor/DrawingImageIO.h"
#include "helpers/CanvasHelpers.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    using Access = NoteloftEditorTestAccess;
    using CanvasHelpers::Canvas;
    using TestImageFiles::makeImage;
    using Pixel = std::pair<int, int>;
    using PixelSet = std::set<Pixel>;

    // Packed ARGB value that CanvasHelpers::rawPixel is compared against: full alpha with zero
    // red, green and blue, meaning a pixel the pencil covered completely.
    constexpr juce::uint32 opaqueBlack = 0xff000000;

    /** A canvas of the given size that records what it reports. */
    struct TestCanvas
    {
        TestCanvas (int width, int height)
        {
            canvas.setSize (width, height);
            // Every onChange appends the canvas's current Base64 text, so the tests can count
            // reports and compare each one with the bitmap. The lambda captures this, so a
            // TestCanvas must stay where it was constructed and must not be copied or moved.
            canvas.onChange = [this] { reported.add (canvas.getImageAsBase64()); };
        }

        juce::Image& image() { return Access::image (canvas); }

        /** Gives the canvas an opaque white bitmap, so erased pixels show. */
        void fillOpaque()
        {
            // The bitmap is created first because the canvas may not have one until it is laid out
            // or painted, and there would be nothing to clear to white.
            Access::ensureImage (canvas);
            image().clear (image().getBounds(), juce::Colours::white);
        }

        PixelSet transparentPixels()
        {
            PixelSet result;
            // Only pixels whose alpha is exactly 0 are collected, so a partly erased, antialiased
            // pixel does not count as erased.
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

        // Points on the circle are included (<=), so radius 4 reaches (4, 0) but not (3, 3), since
        // 9 + 9 = 18 > 16. Pixels outside the bitmap are dropped rather than wrapped, which
        // matches what the eraser must do at the edges.
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r)
                    if (const auto x = centre.x + dx, y = centre.y + dy; x >= 0 && x < width && y >= 0 && y < height)
                        result.insert ({ x, y });

        return result;
    }

}

//==============================================================================
TEST (DrawCanvas, EraserRadiusFollowsBrushSizeRoundingHalvesToEven)
{
    // The pairs fit 1.5 × brush size rounded half to even: 3.0 gives 4.5, which rounds to 4; 2.5
    // gives 3.75, which rounds to 4; 1.0 gives 1.5, which rounds to 2; 2.0 gives exactly 3.
    const struct
    {
        float brushSize;
        int radius;
    } cases[] { { 3.0f, 4 }, { 2.5f, 4 }, { 1.0f, 2 }, { 2.0f, 3 } };

    for (const auto& c : cases)
    {
        TestCanvas t (21, 21);
        t.fillOpaque();
        t.canvas.brushSize = c.brushSize;
        Access::eraseAt (t.canvas, { 10, 10 });

        // Comparing whole sets catches both missing and extra erased pixels, not only the centre
        // and the rim.
        EXPECT_EQ (t.transparentPixels(), disc ({ 10, 10 }, c.radius, 21, 21)) << "brush size " << c.brushSize;
    }
}

TEST (DrawCanvas, RadiusFourDiscIsTheFortyNinePixelsOnAndInsideTheCircle)
{
    TestCanvas t (21, 21);
    t.fillOpaque();
    // No brush size is set here, so this is the canvas's default eraser, which the other tests
    // also expect to have radius 4.
    Access::eraseAt (t.canvas, { 10, 10 });
    const auto erased = t.transparentPixels();

    // Counted row by row: 9 on the centre row, 7 on each row at |dy| = 1 and at |dy| = 2, 5 on
    // each row at |dy| = 3 and 1 on each row at |dy| = 4, which is 9 + 14 + 14 + 10 + 2 = 49.
    EXPECT_EQ (erased.size(), 49u);

    for (const auto& p : { Pixel { 14, 10 }, Pixel { 6, 10 }, Pixel { 10, 14 }, Pixel { 10, 6 } })
        EXPECT_EQ (erased.count (p), 1u) << p.first << "," << p.second;

    // The diagonal points at offset (3, 3) lie just outside the circle, so a square or a
    // rounded-up radius would fail here.
    for (const auto& p : { Pixel { 13, 13 }, Pixel { 7, 7 }, Pixel { 13, 7 }, Pixel { 7, 13 } })
        EXPECT_EQ (erased.count (p), 0u) << p.first << "," << p.second;
}

TEST (DrawCanvas, EraserStepPlacesDiscsByTruncatedSinglePrecisionInterpolation)
{
    // A brush of size 0 erases one pixel per disc, so the erased pixels are
    // exactly the discs' centres (those inside the bitmap).
    const struct
    {
        // xs lists the expected erased x positions on row 0, in the order the discs are placed
        // along the segment.
        juce::Point<int> from, to;
        std::vector<int> xs;
    } cases[] {
        { { 0, 0 }, { 10, 0 }, { 0, 2, 4, 6, 8, 10 } },
        { { 10, 0 }, { 0, 0 }, { 10, 8, 6, 3, 1, 0 } },
        { { -3, 0 }, { 3, 0 }, { 0, 1, 3 } }, // -1 truncates to 0; -3 lies outside
        { { 2, 0 }, { 5, 0 }, { 2, 5 } }, // shorter than 4 pixels: both ends only
        { { 7, 0 }, { 7, 0 }, { 7 } }, // no movement: the same disc
    };

    for (const auto& c : cases)
    {
        TestCanvas t (16, 3);
        t.fillOpaque();
        t.canvas.brushSize = 0.0f;
        // The last argument selects erasing. With brush size 0, each disc clears only its centre
        // pixel, which makes the disc spacing visible.
        Access::drawSegment (t.canvas, c.from, c.to, true);

        PixelSet expected;

        for (auto x : c.xs)
            expected.insert ({ x, 0 });

        EXPECT_EQ (t.transparentPixels(), expected) << c.from.toString() << " -> " << c.to.toString();
        // A segment reports once in total, not once for each disc it places.
        EXPECT_EQ (t.reported.size(), 1);
    }
}

TEST (DrawCanvas, DiscsAtTheEdgesEraseOnlyInsideAndNeverWrap)
{
    // The list has three centres on the border and two outside the bitmap. Those outside still
    // erase the part of their disc that falls inside, and no disc may reappear on the opposite
    // edge.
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
    // Switching to eraser mode makes a bare press act, unlike the pencil test below, where a press
    // alone does nothing.
    t.canvas.mode = Canvas::eraserMode;
    CanvasHelpers::press (t.canvas, { 12, 15 });

    EXPECT_EQ (t.transparentPixels(), disc ({ 12, 15 }, 4, 30, 30));
    ASSERT_EQ (t.reported.size(), 1);
    // The reported text decodes to exactly the bitmap the canvas now holds, so a listener can
    // store it without reading the canvas again.
    EXPECT_TRUE (CanvasHelpers::samePixels (CanvasHelpers::decode (t.reported[0]), t.image()));
}

//==============================================================================
TEST (DrawCanvas, PencilPressAloneLeavesNoMarkAndReportsNothing)
{
    TestCanvas t (40, 40);
    // Pencil mode is the default here. The bitmap stays fully transparent, and no report is made
    // until the pointer moves.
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
    // The line covers its own row only, starting at the first point: x = 5 lies before the stroke
    // begins, and row 20 lies off the line.
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 5, 30), 0u);

    ASSERT_EQ (t.reported.size(), 1);
    EXPECT_TRUE (CanvasHelpers::samePixels (CanvasHelpers::decode (t.reported[0]), t.image()));
}

TEST (DrawCanvas, StrokeLeavingTheCanvasKeepsGoingFromOutside)
{
    TestCanvas t (100, 100);
    // Four points give three segments. The second segment runs entirely outside the canvas, at x =
    // 150.
    CanvasHelpers::stroke (t.canvas, { { 50, 20 }, { 150, 20 }, { 150, 80 }, { 50, 80 } });

    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 97, 20), opaqueBlack);
    // The rightmost column is only checked as nearly opaque because the line's end there may be
    // antialiased.
    EXPECT_GT (t.image().getPixelAt (99, 20).getAlpha(), 0xf0);
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 60, 80), opaqueBlack);
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 99, 50), 0u);
    // The last point is tracked even while the pointer is outside, so the third segment starts at
    // (150, 80) and comes back into view.
    EXPECT_EQ (Access::lastPoint (t.canvas), juce::Point<int> (50, 80));
    // One report per segment, including the segment that changed no visible pixel.
    EXPECT_EQ (t.reported.size(), 3);
}

TEST (DrawCanvas, WithoutBitmapADragStepDoesNothingAndTheTextIsEmpty)
{
    TestCanvas t (0, 0); // never laid out, never painted
    // With no bitmap, neither drawing nor erasing creates one, so nothing is drawn and nothing is
    // reported.
    Access::drawSegment (t.canvas, { 1, 1 }, { 30, 30 }, false);
    Access::drawSegment (t.canvas, { 1, 1 }, { 30, 30 }, true);

    EXPECT_FALSE (t.image().isValid());
    EXPECT_TRUE (t.reported.isEmpty());
    EXPECT_TRUE (t.canvas.getImageAsBase64().isEmpty());
}

TEST (DrawCanvas, ZeroSizedCanvasGetsOnePixelBitmap)
{
    TestCanvas t (0, 0);
    // clear() creates a bitmap at least 1 × 1 even when the component has no area, so the stored
    // text still decodes to an image.
    t.canvas.clear();

    EXPECT_EQ (t.image().getBounds(), juce::Rectangle<int> (1, 1));
    EXPECT_EQ (CanvasHelpers::decode (t.canvas.getImageAsBase64()).getBounds(), juce::Rectangle<int> (1, 1));
}

TEST (DrawCanvas, ResizeScalesTheDrawingToCoverTheNewSize)
{
    TestCanvas t (100, 100);
    Access::ensureImage (t.canvas);
    t.image().clear ({ 0, 0, 50, 100 }, juce::Colours::black); // left half black

    // The scale is the larger of 200 / 100 and 100 / 100, so the drawing covers the canvas: it
    // becomes 200 × 200, is centred and is cut to rows 50 to 149 of the scaled image.
    t.canvas.setSize (200, 100); // scale 2: the middle 100 x 50 source pixels remain

    EXPECT_EQ (t.image().getBounds(), juce::Rectangle<int> (200, 100));
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 90, 10), opaqueBlack);
    // The black left half now fills x < 100, so (110, 90) on the right stays transparent.
    EXPECT_EQ (CanvasHelpers::rawPixel (t.image(), 110, 90), 0u);
    // Resizing rescales the bitmap without reporting it as a change.
    EXPECT_TRUE (t.reported.isEmpty());
}

//==============================================================================
//==============================================================================
TEST (DrawCanvasLoad, UnreadableTextsClearAndReportTheBlankDrawing)
{
    const auto textOf = [] (const char* bytes) { return juce::Base64::toBase64 (bytes, strlen (bytes)); };
    const auto truncatedPng = [&] {
        const auto png = TestImageFiles::toPng (makeImage (60, 40, [] (int x, int) { return juce::Colour (0xff000000u + (juce::uint32) x); }));
        // Only the first half of the PNG bytes is encoded, so the text is valid Base64 of a PNG
        // that cannot be decoded.
        return juce::Base64::toBase64 (png.getData(), png.getSize() / 2);
    }();

    // The texts run from empty, through text that is not Base64, to Base64 of bytes that are not
    // an image, including one that begins like a GIF.
    const juce::String texts[] {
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
        // The sketch's own reports are discarded, so exactly one report from the load is expected.
        t.reported.clear();

        t.canvas.loadFromBase64 (text);

        EXPECT_TRUE (CanvasHelpers::isFullyTransparent (t.image())) << text;
        ASSERT_EQ (t.reported.size(), 1) << text;
        // Each unreadable text is replaced by the text of a blank drawing at the canvas size, not
        // by the input text and not by an empty string.
        EXPECT_EQ (t.reported[0], blank) << text;
    }
}

TEST (DrawCanvasLoad, PngJpegAndGifOfTheCanvasSizeAreShownUnreported)
{
    const auto drawing = makeImage (60, 40, [] (int x, int y) {
        return (x + y) % 7 == 0 ? juce::Colours::black.withAlpha ((juce::uint8) (x * 4)) : juce::Colours::transparentBlack;
    });

    // The 256 entries give every possible GIF index a distinct colour.
    std::array<juce::Colour, 256> palette;

    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = juce::Colour ((juce::uint8) i, (juce::uint8) (255 - i), (juce::uint8) (i / 2));

    // The uint8 cast wraps the index modulo 256, so every index stays within the palette.
    const auto gifIndex = [] (int x, int y) { return (juce::uint8) (x * 3 + y * 5); };

    // JPEG is lossy, so its expected pixels come from decoding the same bytes with JUCE, not from
    // the source drawing.
    const auto jpeg = TestImageFiles::toJpeg (drawing);

    const struct
    {
        const char* name;
        juce::MemoryBlock file;
        juce::Image expected;
    } cases[] {
        { "PNG", TestImageFiles::toPng (drawing), drawing },
        { "JPEG", jpeg, juce::ImageFileFormat::loadFrom (jpeg.getData(), jpeg.getSize()) },
        { "GIF", TestImageFiles::makeGif (60, 40, gifIndex, palette), makeImage (60, 40, [&] (int x, int y) { return palette[gifIndex (x, y)]; }) },
    };

    for (const auto& c : cases)
    {
        TestCanvas t (60, 40);
        t.canvas.loadFromBase64 (TestImageFiles::toBase64 (c.file));

        // Each expected image is converted to ARGB because the canvas holds an ARGB bitmap, and
        // the comparison is per pixel.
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
    // The sampled points stay a few pixels away from the seam at x = 100 and from the canvas
    // edges.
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
        // PNG declares its width and height as 32-bit values, so sizes up to 2^31 - 1 can be
        // written into the header.
        return TestImageFiles::withDeclaredPngSize (TestImageFiles::toPng (makeImage (4, 4, [] (int, int) { return juce::Colours::black; })), width, height);
    }

    juce::MemoryBlock jpegDeclaring (int width, int height)
    {
        // Only the JPEG header changes: the data that follows it still describes a 4 × 4 image.
        return TestImageFiles::withDeclaredJpegSize (TestImageFiles::toJpeg (makeImage (4, 4, [] (int, int) { return juce::Colours::grey; })), width, height);
    }
}

TEST (DrawCanvasLoad, HeadersDeclaringAbsurdSizesAreRefusedBeforeDecoding)
{
    const struct
    {
        const char* name;
        juce::MemoryBlock file;
        bool readable;
    } cases[] {
        { "PNG 4 x 4", pngDeclaring (4, 4), true },
        { "PNG 60000 x 60000", pngDeclaring (60000, 60000), false },
        { "PNG 1 x 2^31-1", pngDeclaring (1, 0x7fffffff), false },
        { "JPEG 4 x 4", jpegDeclaring (4, 4), true },
        { "JPEG 65500 x 65500", jpegDeclaring (65500, 65500), false },
        { "JPEG 0 high", jpegDeclaring (64, 0), false },
        { "GIF 4 x 4", TestImageFiles::smallGifDeclaring (4, 4), true },
        { "GIF 65535 x 65535", TestImageFiles::smallGifDeclaring (65535, 65535), false },
        { "GIF 0 wide", TestImageFiles::smallGifDeclaring (0, 4), false },
    };

    // Each returns at once, without gigabytes allocated.
    for (const auto& c : cases)
        EXPECT_EQ (DrawingImageIO::readImage (c.file.getData(), c.file.getSize()).isValid(), c.readable) << c.name;

    // The canvas treats the refused ones as unreadable, except the JPEG: its
    // header is readable, and too large to decode even at libjpeg's smallest
    // scale, so it stays stored and unshown.
    const auto blank = CanvasHelpers::blankDrawingText (30, 20);

    for (const auto& c : cases)
    {
        // Readable files are skipped because loading them would show a drawing rather than clear
        // the canvas.
        if (c.readable || juce::String (c.name).startsWith ("JPEG 65500"))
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
