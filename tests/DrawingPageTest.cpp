// The drawing page inside the editor: what lands in the processor's "draw"
// field, when the host hears of it, and the drawing surviving a save.
#include "helpers/CanvasHelpers.h"
#include "helpers/HostChangeCounter.h"
#include "helpers/PluginHarness.h"

#include <gtest/gtest.h>

namespace
{
    using Access = NoteloftEditorTestAccess;
    using CanvasHelpers::Canvas;

    struct DrawingPage : ::testing::Test
    {
        juce::String& draw() { return harness.processor().draw; }
        Canvas& canvas() { return Access::canvas (*harness.currentEditor()); }
        NoteloftAudioProcessorEditor& open() { return harness.openEditor(); }

        juce::Rectangle<int> canvasSize()
        {
            const auto size = Access::canvas (open()).getLocalBounds();
            harness.closeEditor();
            return size;
        }

        PluginHarness harness;
    };

    juce::Image solidImage (int width, int height, juce::Colour colour)
    {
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

    for (const auto& text : { juce::String(), juce::String ("%%%"), juce::Base64::toBase64 ("no image") })
    {
        draw() = text;
        const HostChangeCounter counter { harness.processor() };
        open();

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

        canvas().setSize (size.getWidth() - 10, size.getHeight() - 10);
        EXPECT_EQ (draw(), text) << c.name << ": a resize is no change of the drawing";

        CanvasHelpers::stroke (canvas(), { { 5, 5 }, { 40, 40 } });
        EXPECT_TRUE (draw().startsWith ("iVBORw0KGgo")) << c.name; // a PNG file
        EXPECT_EQ (draw(), canvas().getImageAsBase64()) << c.name;
    }
}

TEST_F (DrawingPage, EveryChangeOfTheDrawingIsStoredAndMarksTheProjectModified)
{
    auto& editor = open();
    const HostChangeCounter counter { harness.processor() };
    const auto stored = [this] { return CanvasHelpers::decode (draw()); };

    CanvasHelpers::press (canvas(), { 30, 30 });
    EXPECT_EQ (counter.stateChanges, 0) << "a pencil press alone";

    CanvasHelpers::dragTo (canvas(), { 90, 60 });
    EXPECT_EQ (counter.stateChanges, 1) << "a pencil drag step";
    EXPECT_TRUE (CanvasHelpers::samePixels (stored(), Access::image (canvas())));

    Access::eraserButton (editor).onClick();
    EXPECT_EQ (canvas().mode, 1);
    EXPECT_EQ (counter.stateChanges, 1) << "a tool button";

    CanvasHelpers::press (canvas(), { 60, 45 });
    EXPECT_EQ (counter.stateChanges, 2) << "an eraser press";
    EXPECT_TRUE (CanvasHelpers::samePixels (stored(), Access::image (canvas())));
    EXPECT_EQ (Access::image (canvas()).getPixelAt (60, 45).getAlpha(), 0);

    CanvasHelpers::dragTo (canvas(), { 40, 35 });
    EXPECT_EQ (counter.stateChanges, 3) << "an eraser drag step";
    EXPECT_TRUE (CanvasHelpers::samePixels (stored(), Access::image (canvas())));

    Access::pencilButton (editor).onClick();
    EXPECT_EQ (canvas().mode, 0);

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
    canvas().mode = 1;
    CanvasHelpers::stroke (canvas(), { { 150, 100 }, { 250, 100 } });
    const auto drawn = Access::image (canvas()).createCopy();
    const auto state = harness.saveState();

    PluginHarness reopened;
    reopened.loadState (state);
    auto& editor = reopened.openEditor();

    EXPECT_TRUE (CanvasHelpers::samePixels (Access::image (Access::canvas (editor)), drawn));
    EXPECT_EQ (reopened.processor().draw, draw());
}
