// The drawing page inside the editor: what lands in the processor's "draw"
// field, when the host hears of it, and the drawing surviving a save.
#include "editor/DrawingPngWriter.h"
#include "helpers/CanvasHelpers.h"
#include "helpers/HostChangeCounter.h"
#include "helpers/PluginHarness.h"
#include "helpers/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
 // Drives the drawing page of an editor that PluginHarness opens. It checks the text left in the
 // processor's draw field, the change notices HostChangeCounter counts, and the pixels the canvas
 // shows. DrawingPage calls canvas methods and button handlers directly. DrawingWindow puts the
 // editor on the desktop and draws with a SyntheticMouse, so openOnDesktop must come before stroke
 // or click. AddressSpaceCap lowers the process's address-space limit for one scope so a store can
 // run out of memory. The checks here detect address-sanitizer builds in either of the two ways
 // compilers announce them, and the out-of-memory test is skipped in such builds.
 #define NOTELOFT_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define NOTELOFT_TEST_ADDRESS_SANITIZER 1
 #endif
#endif

namespace
{
    using Access = NoteloftEditorTestAccess;
    using CanvasHelpers::Canvas;

    struct DrawingPage : ::testing::Test
    {
        // The reference points at the processor's own field, so tests can both plant text in it
        // and read back what the canvas stored.
        juce::String& draw() { return harness.processor().draw; }
        // This needs an open editor; it takes the canvas of whichever editor is current.
        Canvas& canvas() { return Access::canvas (*harness.currentEditor()); }
        NoteloftAudioProcessorEditor& open() { return harness.openEditor(); }

        // The editor is opened only to measure the canvas and is closed again, so the test starts
        // with no editor open and the draw text set beforehand is read on the next open.
        juce::Rectangle<int> canvasSize()
        {
            const auto size = Access::canvas (open()).getLocalBounds();
            harness.closeEditor();
            return size;
        }

        PluginHarness harness;
    };

    /** The drawing page in a window on the desktop, drawn on with the mouse. */
    struct DrawingWindow : DrawingPage
    {
        // Tab button 4 opens the drawing page; the resize test confirms this by checking that page
        // 4 is current.
        NoteloftAudioProcessorEditor& openOnDesktop()
        {
            auto& editor = harness.openEditorOnDesktop();
            // A new mouse is made for each window, bound to the editor just opened.
            mouse = std::make_unique<SyntheticMouse> (editor);
            mouse->click (mouse->centreOf (Access::tabButton (editor, 4)));
            return editor;
        }

        /** Press, a drag step to each further point, release; the points are
            in the canvas's coordinates.
        */
        void stroke (std::initializer_list<juce::Point<int>> points)
        {
            auto it = points.begin();
            // The list needs at least one point: the first is the press and the last is the
            // release. Each point between them becomes one drag step.
            mouse->press (mouse->pointIn (canvas(), *it));

            while (++it != points.end())
                mouse->dragTo (mouse->pointIn (canvas(), *it));

            mouse->release (mouse->pointIn (canvas(), *std::prev (points.end())));
        }

        void click (juce::Button& button) { mouse->click (mouse->centreOf (button)); }

        std::unique_ptr<SyntheticMouse> mouse;
    };

    /** Caps the process's address space at what it uses now plus `headroom`
        bytes, for as long as it lives. Big blocks then come straight from the
        system, not from freed heap, so any big allocation past the cap fails.
    */
    class AddressSpaceCap final
    {
    public:
        explicit AddressSpaceCap (size_t headroom)
        {
            // A 64 KB mmap threshold makes big blocks map fresh address space, and malloc_trim
            // returns freed heap to the system. The measured use is then close to what is really
            // mapped.
            mallopt (M_MMAP_THRESHOLD, 64 * 1024);
            malloc_trim (0);
            // The previous limit is saved so the destructor can restore it exactly.
            getrlimit (RLIMIT_AS, &previous);
            auto capped = previous;
            // Only the soft limit is lowered, to current use plus headroom. With 0 headroom, any
            // new mapping fails.
            capped.rlim_cur = (rlim_t) (addressSpaceInUse() + headroom);
            setrlimit (RLIMIT_AS, &capped);
        }

        // The limit is restored when the scope ends, so the checks after it get memory again.
        ~AddressSpaceCap() { setrlimit (RLIMIT_AS, &previous); }

    private:
        static size_t addressSpaceInUse()
        {
            // The first field of /proc/self/statm is the process's total size in pages.
            const auto pages = juce::File ("/proc/self/statm").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getLargeIntValue();
            return (size_t) pages * (size_t) sysconf (_SC_PAGESIZE);
        }

        rlimit previous {};

        JUCE_DECLARE_NON_COPYABLE (AddressSpaceCap)
    };

    juce::Image solidImage (int width, int height, juce::Colour colour)
    {
        // The image is made uncleared, because the fill with the colour covers every pixel.
        juce::Image image (juce::Image::ARGB, width, height, false);
        image.clear (image.getBounds(), colour);
        return image;
    }
}

//==============================================================================
TEST_F (DrawingPage, BuildingTheEditorReplacesUnreadableDrawingsWithTheBlankOneQuietly)
{
    const auto size = canvasSize();
    ASSERT_FALSE (size.isEmpty());
    const auto blank = CanvasHelpers::blankDrawingText (size.getWidth(), size.getHeight());

    // The three texts are empty, not valid Base64, and valid Base64 of bytes that are no image.
    for (const auto& text : { juce::String(), juce::String ("%%%"), juce::Base64::toBase64 ("no image") })
    {
        draw() = text;
        // The counter starts after the text is planted, so it counts only what opening the editor
        // reports.
        const HostChangeCounter counter { harness.processor() };
        open();

        // The unreadable text is replaced by the blank drawing of the canvas's size, yet the host
        // hears of no change.
        EXPECT_EQ (draw(), blank) << text;
        EXPECT_EQ (counter.stateChanges, 0) << text;
        EXPECT_TRUE (CanvasHelpers::isFullyTransparent (Access::image (canvas()))) << text;
    }
}

TEST_F (DrawingPage, ReadableDrawingsAreShownAndKeptUntilTheNextChange)
{
    const auto size = canvasSize();
    std::array<juce::Colour, 256> palette {};
    palette[1] = juce::Colours::orange;

    const struct
    {
        const char* name;
        juce::MemoryBlock file;
    } cases[] {
        { "PNG of another size", TestImageFiles::toPng (solidImage (50, 50, juce::Colours::black.withAlpha (0.5f))) },
        { "JPEG", TestImageFiles::toJpeg (solidImage (size.getWidth(), size.getHeight(), juce::Colours::white)) },
        { "GIF", TestImageFiles::makeGif (
                     size.getWidth(), size.getHeight(), [] (int, int) { return (juce::uint8) 1; }, palette) },
    };

    for (const auto& c : cases)
    {
        const auto text = TestImageFiles::toBase64 (c.file);
        draw() = text;
        open();

        const auto shown = Access::image (canvas()).getPixelAt (size.getCentreX(), size.getCentreY());
        EXPECT_NE (shown.getAlpha(), 0) << c.name;
        EXPECT_EQ (draw(), text) << c.name;

        // Shrinking by 10 pixels each way must not count as an edit.
        canvas().setSize (size.getWidth() - 10, size.getHeight() - 10);
        EXPECT_EQ (draw(), text) << c.name << ": a resize is no change of the drawing";

        CanvasHelpers::stroke (canvas(), { { 5, 5 }, { 40, 40 } });
        EXPECT_TRUE (draw().startsWith ("iVBORw0KGgo")) << c.name; // a PNG file
        // After an edit, the stored text is exactly the canvas's own encoding of what it shows.
        EXPECT_EQ (draw(), canvas().getImageAsBase64()) << c.name;
    }
}

TEST_F (DrawingPage, EveryChangeOfTheDrawingIsStoredAndMarksTheProjectModified)
{
    auto& editor = open();
    const HostChangeCounter counter { harness.processor() };
    const auto stored = [this] { return CanvasHelpers::decode (draw()); };

    // In pencil mode a press alone leaves no stored change; the first drag step does.
    CanvasHelpers::press (canvas(), { 30, 30 });
    EXPECT_EQ (counter.stateChanges, 0) << "a pencil press alone";

    CanvasHelpers::dragTo (canvas(), { 90, 60 });
    EXPECT_EQ (counter.stateChanges, 1) << "a pencil drag step";
    EXPECT_TRUE (CanvasHelpers::samePixels (stored(), Access::image (canvas())));

    // onClick is called directly, with no mouse involved.
    Access::eraserButton (editor).onClick();
    EXPECT_EQ (canvas().mode, Canvas::eraserMode);
    EXPECT_EQ (counter.stateChanges, 1) << "a tool button";

    CanvasHelpers::press (canvas(), { 60, 45 });
    // An eraser press erases at once and stores, unlike a pencil press.
    EXPECT_EQ (counter.stateChanges, 2) << "an eraser press";
    EXPECT_TRUE (CanvasHelpers::samePixels (stored(), Access::image (canvas())));
    EXPECT_EQ (Access::image (canvas()).getPixelAt (60, 45).getAlpha(), 0);

    CanvasHelpers::dragTo (canvas(), { 40, 35 });
    EXPECT_EQ (counter.stateChanges, 3) << "an eraser drag step";
    EXPECT_TRUE (CanvasHelpers::samePixels (stored(), Access::image (canvas())));

    Access::pencilButton (editor).onClick();
    EXPECT_EQ (canvas().mode, Canvas::pencilMode);

    // Clear stores an empty text, not a blank PNG, and counts as one change.
    Access::clearButton (editor).onClick();
    EXPECT_EQ (counter.stateChanges, 4) << "Clear, one edit";
    EXPECT_TRUE (draw().isEmpty());
    EXPECT_TRUE (CanvasHelpers::isFullyTransparent (Access::image (canvas())));
}

TEST_F (DrawingPage, DrawingSurvivesSavingAndReopeningTheProject)
{
    open();
    CanvasHelpers::sketch (canvas(), 20);
    CanvasHelpers::stroke (canvas(), { { 10, 10 }, { 200, 150 }, { 300, 40 } });
    canvas().mode = Canvas::eraserMode;
    CanvasHelpers::stroke (canvas(), { { 150, 100 }, { 250, 100 } });
    // The copy is taken before saving, so later changes on the first editor cannot affect the
    // reference.
    const auto drawn = Access::image (canvas()).createCopy();
    const auto state = harness.saveState();

    // A separate harness loads the saved state, so nothing carries over from the first processor
    // but that state.
    PluginHarness reopened;
    reopened.loadState (state);
    auto& editor = reopened.openEditor();

    EXPECT_TRUE (CanvasHelpers::samePixels (Access::image (Access::canvas (editor)), drawn));
    // The reopened processor must hold exactly the text of the first one.
    EXPECT_EQ (reopened.processor().draw, draw());
}

TEST_F (DrawingPage, AWindowOpenedAgainShowsTheDrawingOfItsText)
{
    // A window opened again on the text it showed before takes the picture
    // decoded then. The second window here draws over the picture it took.
    const auto size = canvasSize();
    const auto centre = size.getCentre();
    const auto pngText = [&] (juce::Colour colour) {
        return TestImageFiles::toBase64 (TestImageFiles::toPng (solidImage (size.getWidth(), size.getHeight(), colour)));
    };
    const auto red = pngText (juce::Colours::red);
    const auto blue = pngText (juce::Colours::blue);
    // Equal lengths mean the window can only tell the texts apart by their content.
    ASSERT_EQ (red.length(), blue.length());

    draw() = red;
    open();
    harness.closeEditor();
    // The second open is on the same text the first decoded.
    open();
    ASSERT_EQ (Access::image (canvas()).getPixelAt (centre.x, centre.y), juce::Colours::red);
    // A horizontal stroke through the centre changes the centre pixel, so the draw text now holds
    // the stroked drawing.
    CanvasHelpers::stroke (canvas(), { centre - juce::Point<int> (20, 0), centre + juce::Point<int> (20, 0) });
    ASSERT_NE (Access::image (canvas()).getPixelAt (centre.x, centre.y), juce::Colours::red);
    harness.closeEditor();

    const struct
    {
        const char* name;
        juce::String text;
        juce::Colour shown;
    } cases[] {
        { "the same text", red, juce::Colours::red },
        { "the same bytes in a text of their own", juce::String (red.toRawUTF8()), juce::Colours::red },
        { "another text of the same length", blue, juce::Colours::blue },
        { "the first text again", red, juce::Colours::red },
    };

    for (const auto& c : cases)
    {
        // Each case plants its text again, so the stroked drawing from above is replaced before
        // the editor opens.
        draw() = c.text;
        open();
        // Red must come back, not the stroked pixels, even when the text's bytes sit in a
        // separately made string.
        EXPECT_EQ (Access::image (canvas()).getPixelAt (centre.x, centre.y), c.shown) << c.name;
        EXPECT_EQ (draw(), c.text) << c.name;
        harness.closeEditor();
    }
}

//==============================================================================
TEST_F (DrawingWindow, ResizingNeverDamagesOrMovesTheDrawing)
{
    // Each sequence ends at the full size, where the drawing was made.
    const struct
    {
        const char* name;
        std::vector<int> heights;
    } cases[] {
        { "three cycles between the smallest and the largest", { 717, 1024, 717, 1024, 717, 1024 } },
        { "down in steps, then up in steps", { 960, 880, 800, 717, 760, 850, 930, 1024 } },
        { "one pixel down and back", { 1023, 1024 } },
    };

    for (const auto& c : cases)
    {
        auto& editor = openOnDesktop();
        ASSERT_EQ (Access::currentPage (editor), 4);
        ASSERT_EQ (editor.getHeight(), 1024);

        stroke ({ { 40, 60 }, { 120, 95 }, { 210, 70 }, { 260, 170 } });
        stroke ({ { 300, 300 }, { 317, 421 }, { 455, 433 }, { 380, 250 } });
        stroke ({ { 90, 500 }, { 91, 501 }, { 200, 640 } });
        const auto original = Access::image (canvas()).createCopy();
        const auto stored = draw();
        ASSERT_FALSE (CanvasHelpers::isFullyTransparent (original));

        // Every visit to a size shows the same pixels: nothing drifts.
        std::map<int, juce::Image> shownAt;

        for (const auto height : c.heights)
        {
            // The width keeps a 3:4 ratio: a height of 1024 gives 768, and 717 gives 537.75,
            // rounded to 538.
            editor.setSize ((int) std::roundf (0.75f * (float) height), height);
            const auto& shown = Access::image (canvas());

            // The first visit to a height records its pixels; later visits must match them
            // exactly.
            if (const auto seen = shownAt.find (height); seen != shownAt.end())
                EXPECT_TRUE (CanvasHelpers::samePixels (shown, seen->second)) << c.name << ": again at height " << height;
            else
                shownAt[height] = shown.createCopy();
        }

        EXPECT_TRUE (CanvasHelpers::samePixels (Access::image (canvas()), original)) << c.name;
        // No resize may store anything; the text must stay as it was after the strokes.
        EXPECT_EQ (draw(), stored) << c.name << ": a resize is no change of the drawing";

        // The next stroke stores the undamaged drawing with the stroke.
        const juce::Rectangle<int> newStroke { 480, 20, 61, 41 };
        stroke ({ { 490, 30 }, { 530, 50 } });
        const auto next = CanvasHelpers::decode (draw());
        ASSERT_EQ (next.getBounds(), original.getBounds()) << c.name;
        int differing = 0;

        for (int y = 0; y < next.getHeight(); ++y)
            for (int x = 0; x < next.getWidth(); ++x)
                if (! newStroke.contains (x, y) && CanvasHelpers::rawPixel (next, x, y) != CanvasHelpers::rawPixel (original, x, y))
                    ++differing;

        EXPECT_EQ (differing, 0) << c.name;
        // The stroke itself must be in the stored file, or the unchanged check above would prove
        // nothing.
        EXPECT_FALSE (CanvasHelpers::isFullyTransparent (next.getClippedImage (newStroke))) << c.name;
    }
}

TEST_F (DrawingWindow, ClearMarksTheProjectModifiedOnlyWhenSomethingShowed)
{
    auto& editor = openOnDesktop();
    auto& clear = Access::clearButton (editor);
    const HostChangeCounter counter { harness.processor() };

    click (clear);
    // The canvas of a new window is blank, so Clear has nothing to remove and reports no change.
    EXPECT_EQ (counter.stateChanges, 0) << "Clear on the blank canvas of a new window";
    EXPECT_TRUE (draw().isEmpty());

    click (clear);
    EXPECT_EQ (counter.stateChanges, 0) << "Clear again";

    stroke ({ { 50, 50 }, { 150, 90 } });
    ASSERT_EQ (counter.stateChanges, 1);
    click (clear);
    EXPECT_EQ (counter.stateChanges, 2) << "Clear of a stroke";
    EXPECT_TRUE (draw().isEmpty());
    EXPECT_TRUE (CanvasHelpers::isFullyTransparent (Access::image (canvas())));

    // Drawn, then all erased: nothing shows, so Clear changes nothing.
    stroke ({ { 50, 50 }, { 60, 50 } });
    click (Access::eraserButton (editor));
    // The eraser stroke reaches from 44 to 66 and covers the whole pencil stroke from 50 to 60, so
    // nothing is left showing.
    stroke ({ { 44, 50 }, { 66, 50 } });
    ASSERT_TRUE (CanvasHelpers::isFullyTransparent (Access::image (canvas())));
    const auto beforeClear = counter.stateChanges;
    click (clear);
    // Clear must not report a change here; it is judged by what shows, not by whether strokes were
    // made.
    EXPECT_EQ (counter.stateChanges, beforeClear) << "Clear after erasing everything";
    EXPECT_TRUE (draw().isEmpty());
}

TEST_F (DrawingPage, TwoNotebooksKeepTheirOwnBands)
{
    // Two instances in one host, drawn in by turns: each canvas's writer
    // recompresses only the band of rows its own step changed.
    PluginHarness second;
    Canvas* canvases[] { &Access::canvas (open()), &Access::canvas (second.openEditor()) };

    for (size_t i = 0; i < 2; ++i)
    {
        // Each canvas is sketched with its own seed, 1 or 2, so the two drawings differ.
        CanvasHelpers::sketch (*canvases[i], 30, (juce::int64) i + 1);
        CanvasHelpers::stroke (*canvases[i], { { 10, 10 }, { 12, 10 } });
        // The sketch spreads over the canvas, so many bands are recompressed on the stroke after
        // it.
        ASSERT_GT (Access::pngWriter (*canvases[i]).getNumBandsCompressed(), 30);
    }

    juce::String* stored[] { &draw(), &second.processor().draw };

    for (int step = 0; step < 6; ++step)
    {
        for (size_t i = 0; i < 2; ++i)
        {
            auto& c = *canvases[i];
            // Rows 100, 150 and so on up to 350 are used, each stroke on a row of its own.
            const auto y = 100 + 50 * step;
            CanvasHelpers::stroke (c, { { 30, y }, { 60, y } }); // within one band of 16 rows

            // The bound of two bands allows for the pen's width crossing a band's edge.
            // Recompressing more would mean one canvas's writer reacted to the other's change.
            EXPECT_LE (Access::pngWriter (c).getNumBandsCompressed(), 2) << "canvas " << i << ", step " << step;
            EXPECT_TRUE (CanvasHelpers::samePixels (CanvasHelpers::decode (*stored[i]), Access::image (c))) << "canvas " << i << ", step " << step;
        }
    }
}

TEST_F (DrawingPage, RunningOutOfMemoryWhileStoringKeepsTheLastStoredDrawing)
{
#if NOTELOFT_TEST_ADDRESS_SANITIZER
    // The sanitizer reserves address space of its own, so a capped limit would not fail where this
    // test expects.
    GTEST_SKIP() << "the sanitizer's allocator reserves its own address space";
#else

    open();
    auto& shown = Access::image (canvas());

    // Noise does not compress: the file and its text are each bigger than the
    // bitmap, so the steps below run out at different allocations.
    {
        juce::Random random (3);
        // Writing into the bitmap directly changes what the canvas shows without storing it; the
        // eraser press below stores it.
        const juce::Image::BitmapData pixels (shown, juce::Image::BitmapData::writeOnly);

        // Each pixel gets a random opaque colour, forced by setting the top alpha byte.
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
    }

    // Eraser presses store at once, so each press below attempts one store.
    canvas().mode = Canvas::eraserMode;
    CanvasHelpers::press (canvas(), { 20, 20 });
    // Before any cap, the noise image must be stored completely.
    ASSERT_TRUE (CanvasHelpers::samePixels (CanvasHelpers::decode (draw()), shown));

    int kept = 0;

    // The headroom rises from 0 to 12 MB, so the store can fail at different allocations along its
    // way.
    for (const size_t headroomKb : { 0u, 128u, 512u, 1024u, 2048u, 3072u, 4096u, 5120u, 6144u, 8192u, 12288u })
    {
        const auto before = draw();

        {
            // The cap covers only the press; it is lifted before the text is compared and decoded.
            const AddressSpaceCap cap (headroomKb * 1024);
            // The press moves right as the headroom grows: 0 KB gives x = 30 and 12288 KB gives x
            // = 414. Each press erases new pixels.
            CanvasHelpers::press (canvas(), { 30 + (int) headroomKb / 32, 40 });
        }

        // An unchanged text means the store failed and kept the last drawing; any changed text
        // must decode to exactly what is shown.
        if (draw() == before)
            ++kept;
        else
            EXPECT_TRUE (CanvasHelpers::samePixels (CanvasHelpers::decode (draw()), shown)) << headroomKb << " KB";
    }

    // At least one capped store must have failed, or the test checked nothing.
    EXPECT_GT (kept, 0) << "no write ran out of memory";

    // With memory back, the next change stores the drawing as shown.
    CanvasHelpers::press (canvas(), { 50, 600 });
    // With the cap gone, this press stores the drawing with every change made under the cap.
    EXPECT_TRUE (CanvasHelpers::samePixels (CanvasHelpers::decode (draw()), shown));
#endif
}
