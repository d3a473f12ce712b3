// What every editor pays when it opens: decoding the four embedded pictures and
// making the typeface from the embedded font.
#include "EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <benchmark/benchmark.h>

namespace
{
    juce::Image decodeResource (const char* name)
    {
        int size = 0;
        const auto* data = EmbeddedResources::getNamedResource (name, size);
        return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
    }

    void BM_DecodeAllPictures (benchmark::State& state)
    {
        for (auto _ : state)
        {
            for (const auto* name : { "notebook_png", "Checklists_png", "About_png", "yellow_sticky_png" })
            {
                auto image = decodeResource (name);
                benchmark::DoNotOptimize (image);

                if (! image.isValid())
                    state.SkipWithError (name);
            }
        }
    }

    void BM_MakeTypeface (benchmark::State& state)
    {
        for (auto _ : state)
        {
            int size = 0;
            const auto* data = EmbeddedResources::getNamedResource ("ELEGANT_TYPEWRITER_Regular_ttf", size);
            auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
            benchmark::DoNotOptimize (typeface);
        }
    }

    void BM_LookUpAllNames (benchmark::State& state)
    {
        for (auto _ : state)
        {
            for (const auto* name : { "notebook_png", "Checklists_png", "About_png", "ELEGANT_TYPEWRITER_Regular_ttf", "yellow_sticky_png" })
            {
                int size = 0;
                benchmark::DoNotOptimize (EmbeddedResources::getNamedResource (name, size));
                benchmark::DoNotOptimize (size);
            }
        }
    }
}

BENCHMARK (BM_DecodeAllPictures)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MakeTypeface)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LookUpAllNames);
