// What every editor pays when it opens: decoding the four embedded pictures and
// making the typeface from the embedded font.
#include "EmbeddedResources.h"
#include "editor/ArtworkDecoder.h"

#include <juce_graphics/juce_graphics.h>

#include <benchmark/benchmark.h>

namespace
{
    using Decode = juce::Image (*) (const void* data, size_t size);

    // The size comes back through the reference, and a name that is not found gives an empty
    // image, which decodeAllPictures reports as an error.
    juce::Image decodeResource (const char* name, Decode decode)
    {
        int size = 0;
        const auto* data = EmbeddedResources::getNamedResource (name, size);
        return data != nullptr ? decode (data, (size_t) size) : juce::Image();
    }

    // Each iteration decodes the four pictures with the given decoder. An invalid image stops the
    // benchmark with the resource's name as the message.
    void decodeAllPictures (benchmark::State& state, Decode decode)
    {
        for (auto _ : state)
        {
            for (const auto* name : { "notebook_png", "Checklists_png", "About_png", "yellow_sticky_png" })
            {
                auto image = decodeResource (name, decode);
                benchmark::DoNotOptimize (image);

                if (! image.isValid())
                    state.SkipWithError (name);
            }
        }
    }

    // JUCE's readers: the baseline of the one below.
    void BM_DecodeAllPictures (benchmark::State& state)
    {
        // The lambda captures nothing, so it converts to the Decode function pointer.
        decodeAllPictures (state, [] (const void* data, size_t size) { return juce::ImageFileFormat::loadFrom (data, size); });
    }

    // The window's own reader, which gives the same pictures.
    void BM_DecodeAllArtwork (benchmark::State& state)
    {
        decodeAllPictures (state, ArtworkDecoder::decode);
    }

    void BM_MakeTypeface (benchmark::State& state)
    {
        for (auto _ : state)
        {
            int size = 0;
            const auto* data = EmbeddedResources::getNamedResource ("ELEGANT_TYPEWRITER_Regular_ttf", size);
            // A typeface is made from the font data on every iteration, so each timing includes
            // that whole cost.
            auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
            benchmark::DoNotOptimize (typeface);
        }
    }

    // Times only the lookup of the five names, the font's included, without decoding anything,
    // which shows how much of the other timings is lookup.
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

// Decoding is reported in milliseconds and typeface creation in microseconds, while lookups keep
// the default unit.
BENCHMARK (BM_DecodeAllPictures)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DecodeAllArtwork)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MakeTypeface)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LookUpAllNames);
