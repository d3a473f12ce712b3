/*
 * Times processBlock on a stereo block of 512 noise samples against plain copies of a block of the
 * same size. makeNoise builds the shared input and copyBlock does the copy that serves as the
 * yardstick. One benchmark times processBlock alone and counts heap allocations through
 * AllocationCounter, one times the copy alone, and the last runs both in turn to report the time
 * per block of each and their ratio. The processor benchmarks call prepareToPlay at 48 kHz with
 * blockSize before any processBlock.
 */
#include "AllocationCounter.h"

#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    constexpr int blockSize = 512;

    juce::AudioBuffer<float> makeNoise()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        // The fixed seed gives every run the same noise, and nextFloat's range [0, 1) is mapped to
        // [-1, 1).
        juce::Random random (3);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

        return buffer;
    }

    void copyBlock (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& dest)
    {
        for (int channel = 0; channel < 2; ++channel)
            dest.copyFrom (channel, 0, source, channel, 0, blockSize);
    }
}

// processBlock on a stereo block of 512 samples; "allocations" counts every
// heap allocation made during the timed loop.
static void BM_ProcessBlockStereo512 (benchmark::State& state)
{
    NoteloftAudioProcessor processor;
    // prepareToPlay must come before processBlock, and it is given the same block size as the
    // buffer that is processed.
    processor.prepareToPlay (48000.0, blockSize);
    auto buffer = makeNoise();
    juce::MidiBuffer midi;

    // The count is taken after construction and preparation, so only allocations made inside the
    // timed loop are reported.
    const auto allocationsBefore = AllocationCounter::count();

    for (auto _ : state)
    {
        // The same buffer is processed in place on each pass, so from the second pass on the input
        // is the previous output.
        processor.processBlock (buffer, midi);
        // DoNotOptimize and ClobberMemory keep the compiler from dropping work whose result is
        // never read.
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["allocations"] = (double) (AllocationCounter::count() - allocationsBefore);
}
BENCHMARK (BM_ProcessBlockStereo512);

// A plain copy of the same block, the yardstick for processBlock.
static void BM_CopyBlockStereo512 (benchmark::State& state)
{
    const auto source = makeNoise();
    juce::AudioBuffer<float> dest (2, blockSize);

    for (auto _ : state)
    {
        copyBlock (source, dest);
        benchmark::DoNotOptimize (dest.getReadPointer (0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_CopyBlockStereo512);

// Both side by side in one run, with their ratio (below 1: processBlock costs
// less than copying the block once).
static void BM_ProcessBlockToCopyRatio (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    // Each timed iteration runs 2000 blocks of each kind, so the clock readings bracket many
    // blocks rather than one.
    constexpr int repeats = 2000;

    NoteloftAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    auto buffer = makeNoise();
    const auto source = makeNoise();
    juce::AudioBuffer<float> dest (2, blockSize);
    juce::MidiBuffer midi;

    double processSeconds = 0.0, copySeconds = 0.0;

    for (auto _ : state)
    {
        const auto start = Clock::now();

        for (int i = 0; i < repeats; ++i)
        {
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        const auto middle = Clock::now();

        for (int i = 0; i < repeats; ++i)
        {
            copyBlock (source, dest);
            benchmark::DoNotOptimize (dest.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        const auto end = Clock::now();
        processSeconds += std::chrono::duration<double> (middle - start).count();
        copySeconds += std::chrono::duration<double> (end - middle).count();
    }

    // With 10 iterations there are 20000 blocks, so 0.02 s of processing gives 0.02 / 20000 * 1e9
    // = 1000 ns per block.
    const auto blocks = (double) state.iterations() * repeats;
    state.counters["processBlock_ns"] = processSeconds / blocks * 1.0e9;
    state.counters["copy_ns"] = copySeconds / blocks * 1.0e9;
    state.counters["ratio"] = processSeconds / copySeconds;
}
BENCHMARK (BM_ProcessBlockToCopyRatio);
