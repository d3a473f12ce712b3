// Cost of one drag step on the drawing page at the full window size, where
// every step stores the whole drawing as PNG in Base64.
#include "editor/DrawingImageIO.h"
#include "helpers/CanvasHelpers.h"
#include "helpers/PluginHarness.h"

#include <benchmark/benchmark.h>

namespace
{
    using Access = NoteloftEditorTestAccess;

    /** An editor at full size with a drawing of `strokes` long strokes. */
    struct DrawingPage
    {
        explicit DrawingPage (int strokes)
            : canvas (Access::canvas (harness.openEditor()))
        {
            CanvasHelpers::sketch (canvas, strokes);
        }

        PluginHarness harness;
        CanvasHelpers::Canvas& canvas;
    };

    /** Drag steps of 8 pixels sweeping the canvas row by row, so that every
        step draws or erases where it has not yet been. The drawing is put
        back (untimed) every few hundred steps, before the sweep wears it out.
    */
    void runDragSteps (benchmark::State& state, int mode)
    {
        DrawingPage page ((int) state.range (0));
        auto& canvas = page.canvas;
        canvas.mode = mode;

        const auto original = Access::image (canvas).createCopy();
        const auto margin = 20, width = canvas.getWidth(), height = canvas.getHeight();
        juce::Point<int> p (margin, margin);
        int steps = 0;
        CanvasHelpers::press (canvas, p);

        for (auto _ : state)
        {
            p.x += 8;

            if (p.x > width - margin)
                p = { margin, p.y + 12 > height - margin ? margin : p.y + 12 };

            CanvasHelpers::dragTo (canvas, p);

            if (++steps % 400 == 0)
            {
                state.PauseTiming();
                Access::image (canvas) = original.createCopy();
                canvas.getImageAsBase64();
                state.ResumeTiming();
            }
        }

        state.counters["pngBytes"] = (double) page.harness.processor().draw.length() * 3.0 / 4.0;
        state.SetLabel (juce::String (width).toStdString() + "x" + juce::String (height).toStdString());
    }

    void BM_PencilDragStep (benchmark::State& state) { runDragSteps (state, CanvasHelpers::Canvas::pencilMode); }
    void BM_EraserDragStep (benchmark::State& state) { runDragSteps (state, CanvasHelpers::Canvas::eraserMode); }

    /** The first drag step after each resize between the largest and the
        smallest window: every band of rows is new to the writer.
    */
    void BM_FirstDragStepAfterResize (benchmark::State& state)
    {
        DrawingPage page ((int) state.range (0));
        auto& editor = *page.harness.currentEditor();
        bool small = false;

        for (auto _ : state)
        {
            state.PauseTiming();
            small = ! small;
            editor.setSize (small ? 538 : 768, small ? 717 : 1024);
            const auto centre = page.canvas.getLocalBounds().getCentre();
            CanvasHelpers::press (page.canvas, centre);
            state.ResumeTiming();

            CanvasHelpers::dragTo (page.canvas, centre + juce::Point<int> (8, 3));
        }
    }

    /** Drag steps in two open notebooks in turn, as when two instances'
        windows are drawn in one after the other: each canvas keeps the bands
        of its own drawing, so this costs what a step in one canvas does.
    */
    void BM_TwoNotebooksDragStepsInTurn (benchmark::State& state)
    {
        DrawingPage first ((int) state.range (0));
        DrawingPage second (0);
        CanvasHelpers::sketch (second.canvas, (int) state.range (0), 2);

        DrawingPage* pages[] { &first, &second };
        juce::Point<int> points[] { { 20, 20 }, { 20, 20 } };

        for (size_t i = 0; i < 2; ++i)
            CanvasHelpers::press (pages[i]->canvas, points[i]);

        size_t turn = 0;

        for (auto _ : state)
        {
            auto& p = points[turn];
            auto& canvas = pages[turn]->canvas;
            p.x += 8;

            if (p.x > canvas.getWidth() - 20)
                p = { 20, p.y + 12 > canvas.getHeight() - 20 ? 20 : p.y + 12 };

            CanvasHelpers::dragTo (canvas, p);
            turn = 1 - turn;
        }
    }

    /** For comparison: JUCE's own PNG writer and Base64 on the same drawing. */
    void BM_EncodeWithJuceWriter (benchmark::State& state)
    {
        DrawingPage page ((int) state.range (0));
        const auto& image = Access::image (page.canvas);

        size_t size = 0;

        for (auto _ : state)
        {
            juce::MemoryOutputStream out;
            juce::PNGImageFormat().writeImageToStream (image, out);
            benchmark::DoNotOptimize (juce::Base64::toBase64 (out.getData(), out.getDataSize()));
            size = out.getDataSize();
        }

        state.counters["pngBytes"] = (double) size;
    }

    /** The canvas's encoding of a drawing that did not change since it was
        last written: what every step pays besides compressing its own rows.
    */
    void BM_EncodeUnchangedDrawing (benchmark::State& state)
    {
        DrawingPage page ((int) state.range (0));

        for (auto _ : state)
            benchmark::DoNotOptimize (page.canvas.getImageAsBase64());
    }

    /** Encoding when no rows are as last written: two different drawings
        in turn in one canvas, as after a resize or a load.
    */
    void BM_EncodeAllRowsChanged (benchmark::State& state)
    {
        DrawingPage page ((int) state.range (0));
        const auto first = Access::image (page.canvas).createCopy();
        CanvasHelpers::sketch (page.canvas, (int) state.range (0), 2);
        const juce::Image drawings[] { first, Access::image (page.canvas).createCopy() };
        size_t turn = 0;

        for (auto _ : state)
        {
            Access::image (page.canvas) = drawings[turn];
            benchmark::DoNotOptimize (page.canvas.getImageAsBase64());
            turn = 1 - turn;
        }
    }

    void BM_Base64Only (benchmark::State& state)
    {
        DrawingPage page ((int) state.range (0));
        juce::MemoryOutputStream out;
        DrawingImageIO::writePng (Access::image (page.canvas), out);

        for (auto _ : state)
            benchmark::DoNotOptimize (juce::Base64::toBase64 (out.getData(), out.getDataSize()));

        state.counters["pngBytes"] = (double) out.getDataSize();
    }
}

BENCHMARK (BM_PencilDragStep)->Arg (0)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EraserDragStep)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FirstDragStepAfterResize)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TwoNotebooksDragStepsInTurn)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EncodeWithJuceWriter)->Arg (0)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EncodeUnchangedDrawing)->Arg (0)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EncodeAllRowsChanged)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Base64Only)->Arg (200)->Unit (benchmark::kMillisecond);
