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

    void pencilDragStep (benchmark::State& state) { runDragSteps (state, 0); }
    void eraserDragStep (benchmark::State& state) { runDragSteps (state, 1); }

    /** For comparison: JUCE's own PNG writer and Base64 on the same drawing. */
    void encodeWithJuceWriter (benchmark::State& state)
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
    void encodeUnchangedDrawing (benchmark::State& state)
    {
        DrawingPage page ((int) state.range (0));

        for (auto _ : state)
            benchmark::DoNotOptimize (page.canvas.getImageAsBase64());
    }

    /** Encoding when no rows are as last written: two different drawings
        in turn, as after a resize or a load.
    */
    void encodeAllRowsChanged (benchmark::State& state)
    {
        DrawingPage first ((int) state.range (0));
        DrawingPage second (0);
        CanvasHelpers::sketch (second.canvas, (int) state.range (0), 2);
        bool flip = false;

        for (auto _ : state)
        {
            benchmark::DoNotOptimize ((flip ? first : second).canvas.getImageAsBase64());
            flip = ! flip;
        }
    }

    void base64Only (benchmark::State& state)
    {
        DrawingPage page ((int) state.range (0));
        juce::MemoryOutputStream out;
        DrawingImageIO::writePng (Access::image (page.canvas), out);

        for (auto _ : state)
            benchmark::DoNotOptimize (juce::Base64::toBase64 (out.getData(), out.getDataSize()));

        state.counters["pngBytes"] = (double) out.getDataSize();
    }
}

BENCHMARK (pencilDragStep)->Arg (0)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (eraserDragStep)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (encodeWithJuceWriter)->Arg (0)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (encodeUnchangedDrawing)->Arg (0)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (encodeAllRowsChanged)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (base64Only)->Arg (200)->Unit (benchmark::kMillisecond);
