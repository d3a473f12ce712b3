#include "processor/DayKey.h"
#include "processor/PluginProcessor.h"
#include "helpers/StateReference.h"

#include <benchmark/benchmark.h>

namespace
{
    /** Prose-like text of the given length in characters: words, line breaks
        and now and then an accented letter.
    */
    juce::String makeText (int numChars, juce::Random& random)
    {
        struct Word
        {
            const char* utf8;
            int numChars;
        };
        static const Word words[] = { { "the ", 4 }, { "chorus ", 7 }, { "needs ", 6 }, { "a ", 2 }, { "lift ", 5 }, { "before ", 7 }, { "bridge, ", 8 }, { "try ", 4 }, { "minor ", 6 }, { "key ", 4 }, { "tomorrow ", 9 }, { "caf\xc3\xa9 ", 5 }, { "\n", 1 } };
        std::string text;
        int length = 0;

        while (length < numChars)
        {
            const auto& word = words[random.nextInt ((int) std::size (words))];

            if (length + word.numChars > numChars)
            {
                text.append ((size_t) (numChars - length), 'x');
                break;
            }

            text += word.utf8;
            length += word.numChars;
        }

        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    juce::String makeBase64 (int numChars, juce::Random& random)
    {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string text ((size_t) numChars, 'A');

        for (auto& c : text)
            c = alphabet[random.nextInt (64)];

        return text;
    }

    /** A notebook of `numNotes` daily notes of 500 characters, 100 checklist
        items, 100 KB each of sticky, ideas and lyrics and a 1 MB drawing.
    */
    void fillLargeNotebook (NoteloftAudioProcessor& p, int numNotes)
    {
        juce::Random random (11);
        const juce::Time firstDay (1990, 0, 1, 12, 0);

        for (int day = 0; day < numNotes; ++day)
            p.notes[DayKey::fromTime (firstDay + juce::RelativeTime::days (day))] = makeText (500, random);

        p.currentDate = p.notes.rbegin()->first;
        p.sticky = makeText (100 * 1024, random);
        p.ideas = makeText (100 * 1024, random);
        p.lyrics = makeText (100 * 1024, random);
        p.draw = makeBase64 (1024 * 1024, random);

        for (int i = 0; i < 100; ++i)
            p.checklist.push_back ({ i % 3 == 0, makeText (40, random) });
    }

    void reportSize (benchmark::State& state, const juce::MemoryBlock& document)
    {
        state.counters["document_MB"] = (double) document.getSize() / (1024.0 * 1024.0);
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) document.getSize());
    }
}

// getStateInformation of the large notebook; the argument is the number of
// daily notes (3,650 and four times as many, for the linearity check).
static void StateWrite (benchmark::State& state)
{
    NoteloftAudioProcessor processor;
    fillLargeNotebook (processor, (int) state.range (0));
    size_t documentSize = 0;

    for (auto _ : state)
    {
        juce::MemoryBlock block; // a fresh block each time, as hosts hand over
        processor.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
        documentSize = block.getSize();
    }

    state.counters["document_MB"] = (double) documentSize / (1024.0 * 1024.0);
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) documentSize);
}
BENCHMARK (StateWrite)->Arg (3650)->Arg (4 * 3650)->Unit (benchmark::kMillisecond);

// setStateInformation of the same documents.
static void StateRead (benchmark::State& state)
{
    NoteloftAudioProcessor source;
    fillLargeNotebook (source, (int) state.range (0));
    juce::MemoryBlock block;
    source.getStateInformation (block);

    NoteloftAudioProcessor processor;

    for (auto _ : state)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
        benchmark::DoNotOptimize (processor.notes.size());
    }

    reportSize (state, block);
}
BENCHMARK (StateRead)->Arg (3650)->Arg (4 * 3650)->Unit (benchmark::kMillisecond);

// For comparison: JUCE's own writer and parser on the same notebook.
static void JuceJsonToString (benchmark::State& state)
{
    NoteloftAudioProcessor processor;
    fillLargeNotebook (processor, (int) state.range (0));
    const auto tree = StateReference::documentTree (processor);

    for (auto _ : state)
        benchmark::DoNotOptimize (juce::JSON::toString (tree));
}
BENCHMARK (JuceJsonToString)->Arg (3650)->Arg (4 * 3650)->Unit (benchmark::kMillisecond);

static void JuceJsonParse (benchmark::State& state)
{
    NoteloftAudioProcessor processor;
    fillLargeNotebook (processor, (int) state.range (0));
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto text = block.toString();

    for (auto _ : state)
        benchmark::DoNotOptimize (juce::JSON::parse (text));
}
BENCHMARK (JuceJsonParse)->Arg (3650)->Arg (4 * 3650)->Unit (benchmark::kMillisecond);
