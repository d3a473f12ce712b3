// Cost of reading a stored drawing: a crafted progressive JPEG of thousands
// of empty scans, and a tiny JPEG declaring 5000 x 4000 whose data is cut
// short, against a plain progressive JPEG of 4096 x 4096 as the baseline
// (what any drawing of that size costs).
#include "editor/DrawingImageIO.h"
#include "helpers/TestImageFiles.h"

#include <benchmark/benchmark.h>

namespace
{
    void runDecode (benchmark::State& state, const juce::MemoryBlock& file)
    {
        for (auto _ : state)
        {
            const auto read = DrawingImageIO::readDrawing (file.getData(), file.getSize());
            benchmark::DoNotOptimize (read.image);
            state.counters["shown"] = read.status == DrawingImageIO::ReadStatus::shown ? 1.0 : 0.0;
        }

        state.counters["fileBytes"] = (double) file.getSize();
    }

    void BM_DecodeProgressiveJpeg (benchmark::State& state)
    {
        static const auto file = TestImageFiles::libjpegFile (4096, 4096, 1, true, [] (int x, int y, int) { return (x ^ y) & 255; });
        runDecode (state, file);
    }

    void BM_DecodeManyScanJpeg (benchmark::State& state)
    {
        static const auto file = TestImageFiles::manyScanJpeg (4096, 4096, (int) state.range (0));
        runDecode (state, file);
    }

    void BM_DecodeCutShortJpeg (benchmark::State& state)
    {
        static const auto file = TestImageFiles::withDeclaredJpegSize (TestImageFiles::libjpegFile (16, 16, 3, false, [] (int x, int, int) { return x * 16; }), 5000, 4000);
        runDecode (state, file);
    }
}

BENCHMARK (BM_DecodeProgressiveJpeg)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DecodeManyScanJpeg)->Arg (3000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DecodeCutShortJpeg)->Unit (benchmark::kMillisecond);
