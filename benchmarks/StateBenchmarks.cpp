#include "AllocationCounter.h"
#include "processor/DayKey.h"
#include "processor/PluginProcessor.h"
#include "helpers/CraftedStates.h"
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

    /** A notebook `scale` times as large as ten years of daily notes of 500
        characters, 100 checklist items, 100 KB each of sticky, ideas and
        lyrics and a 1 MB drawing. Every part grows with the scale, so that
        each size holds the same mix of text and drawing, and time per byte
        compares alike.
    */
    void fillLargeNotebook (NoteloftAudioProcessor& p, int scale)
    {
        juce::Random random (11);
        const juce::Time firstDay (1990, 0, 1, 12, 0);

        for (int day = 0; day < 3650 * scale; ++day)
            p.notes[DayKey::fromTime (firstDay + juce::RelativeTime::days (day))] = makeText (500, random);

        p.currentDate = p.notes.rbegin()->first;
        p.sticky = makeText (scale * 100 * 1024, random);
        p.ideas = makeText (scale * 100 * 1024, random);
        p.lyrics = makeText (scale * 100 * 1024, random);
        p.draw = makeBase64 (scale * 1024 * 1024, random);

        for (int i = 0; i < 100 * scale; ++i)
            p.checklist.push_back ({ i % 3 == 0, makeText (40, random) });
    }

    /** The state document of the large notebook at the given scale. */
    juce::MemoryBlock largeNotebookDocument (int scale)
    {
        NoteloftAudioProcessor processor;
        fillLargeNotebook (processor, scale);
        juce::MemoryBlock document;
        processor.getStateInformation (document);
        return document;
    }

    void reportSize (benchmark::State& state, const juce::MemoryBlock& document)
    {
        state.counters["document_MB"] = (double) document.getSize() / (1024.0 * 1024.0);
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) document.getSize());
    }
}

// getStateInformation of the large notebook at 1, 4 and 16 times its size,
// for the linearity check: compare the bytes per second.
static void BM_StateWrite (benchmark::State& state)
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
BENCHMARK (BM_StateWrite)->Arg (1)->Arg (4)->Arg (16)->Unit (benchmark::kMillisecond);

// A fresh block of each document's size, only filled, page by page as a
// plain writer meets it. Fresh memory costs more per byte once a block is too
// large for the allocator to hand back memory it already used; BM_StateWrite
// asks for its block's pages up front and so stays under this at 16x.
static void BM_StateWriteFloor (benchmark::State& state)
{
    const auto document = largeNotebookDocument ((int) state.range (0));

    for (auto _ : state)
    {
        juce::MemoryBlock block;
        block.setSize (document.getSize(), false);
        std::memset (block.getData(), ' ', block.getSize());
        benchmark::DoNotOptimize (block.getData());
    }

    reportSize (state, document);
}
BENCHMARK (BM_StateWriteFloor)->Arg (1)->Arg (4)->Arg (16)->Unit (benchmark::kMillisecond);

// setStateInformation of the same documents. "peak_extra_x" is the most
// memory a load held beyond what was allocated before it, in documents. The
// first loads of each size also bring in the memory the later ones reuse,
// at a cost per byte that depends on the machine, not the reader; a warm-up
// keeps them out, so that at every size only loads of the same kind count.
static void BM_StateRead (benchmark::State& state)
{
    const auto block = largeNotebookDocument ((int) state.range (0));
    NoteloftAudioProcessor processor;
    std::int64_t peakExtra = 0;

    for (auto _ : state)
    {
        const auto before = AllocationCounter::bytesInUse();
        AllocationCounter::resetPeak();
        processor.setStateInformation (block.getData(), (int) block.getSize());
        peakExtra = std::max (peakExtra, AllocationCounter::peakBytes() - before);
        benchmark::DoNotOptimize (processor.notes.size());
    }

    reportSize (state, block);
    state.counters["peak_extra_x"] = (double) peakExtra / (double) block.getSize();
}
BENCHMARK (BM_StateRead)->Arg (1)->Arg (4)->Arg (16)->MinWarmUpTime (0.5)->Unit (benchmark::kMillisecond);

namespace
{
    void readDocument (benchmark::State& state, const std::string& document)
    {
        NoteloftAudioProcessor processor;

        for (auto _ : state)
        {
            processor.setStateInformation (document.data(), (int) document.size());
            benchmark::DoNotOptimize (processor.notes.size());
        }

        state.counters["document_MB"] = (double) document.size() / (1024.0 * 1024.0);
        state.counters["notes"] = (double) processor.notes.size();
        state.counters["items"] = (double) processor.checklist.size();
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) document.size());
    }
}

// 65,536 note names that all share one std::hash value, beside as many random
// names of the same length: the flood must cost no more than the random keys.
static void BM_StateReadHashFlood (benchmark::State& state)
{
    readDocument (state, CraftedStates::notesDocument (CraftedStates::namesSharingOneHash (65536)));
}
BENCHMARK (BM_StateReadHashFlood)->Unit (benchmark::kMillisecond);

static void BM_StateReadRandomKeys (benchmark::State& state)
{
    readDocument (state, CraftedStates::notesDocument (CraftedStates::randomNames (65536)));
}
BENCHMARK (BM_StateReadRandomKeys)->Unit (benchmark::kMillisecond);

// 10^6 notes in random order, beside the same notes in ascending order.
static void BM_StateReadNotesRandomOrder (benchmark::State& state)
{
    readDocument (state, CraftedStates::notesDocument (CraftedStates::shuffled (CraftedStates::dayKeys (1000000))));
}
BENCHMARK (BM_StateReadNotesRandomOrder)->Unit (benchmark::kMillisecond);

static void BM_StateReadNotesAscending (benchmark::State& state)
{
    readDocument (state, CraftedStates::notesDocument (CraftedStates::dayKeys (1000000)));
}
BENCHMARK (BM_StateReadNotesAscending)->Unit (benchmark::kMillisecond);

// For comparison: JUCE's own writer and parser on the same notebook.
static void BM_JuceJsonToString (benchmark::State& state)
{
    NoteloftAudioProcessor processor;
    fillLargeNotebook (processor, (int) state.range (0));
    const auto tree = StateReference::documentTree (processor);

    for (auto _ : state)
        benchmark::DoNotOptimize (juce::JSON::toString (tree));
}
BENCHMARK (BM_JuceJsonToString)->Arg (1)->Arg (4)->Arg (16)->Unit (benchmark::kMillisecond);

static void BM_JuceJsonParse (benchmark::State& state)
{
    const auto text = largeNotebookDocument ((int) state.range (0)).toString();

    for (auto _ : state)
        benchmark::DoNotOptimize (juce::JSON::parse (text));
}
BENCHMARK (BM_JuceJsonParse)->Arg (1)->Arg (4)->Arg (16)->Unit (benchmark::kMillisecond);

namespace
{
    constexpr size_t worstDocumentBytes = 64 * 1024 * 1024;

    /** A "notes" object of as many notes with empty texts as fill 64 MB, in
        the given order of day keys ({"notes":{"1000-01-01":"",...}}).
    */
    std::string minimalNotesDocument (bool randomOrder)
    {
        constexpr size_t bytesPerNote = 16; // "1000-01-01":"", and a comma
        auto keys = CraftedStates::dayKeys (worstDocumentBytes / bytesPerNote);

        if (randomOrder)
            keys = CraftedStates::shuffled (std::move (keys));

        std::string text = "{\"notes\":{";
        text.reserve (worstDocumentBytes + 64);

        for (const auto& key : keys)
        {
            if (text.size() + key.size() + 6 > worstDocumentBytes)
                break;

            text += '"';
            text += key;
            text += "\":\"\",";
        }

        text.back() = '}';
        return text + "}";
    }
}

// The worst 64 MB documents: the most notes a document of that size can hold
// (empty texts under day keys) in random order, beside the same notes in
// ascending order; the most checklist items ({} each), beside a document of
// one 64 MB text.
static void BM_StateReadWorstNotesRandomOrder (benchmark::State& state)
{
    readDocument (state, minimalNotesDocument (true));
}
BENCHMARK (BM_StateReadWorstNotesRandomOrder)->Unit (benchmark::kMillisecond);

static void BM_StateReadWorstNotesAscending (benchmark::State& state)
{
    readDocument (state, minimalNotesDocument (false));
}
BENCHMARK (BM_StateReadWorstNotesAscending)->Unit (benchmark::kMillisecond);

static void BM_StateReadWorstChecklist (benchmark::State& state)
{
    std::string text = "{\"checklist\":[";

    while (text.size() + 5 < worstDocumentBytes)
        text += "{},";

    text.back() = ']';
    readDocument (state, text + "}");
}
BENCHMARK (BM_StateReadWorstChecklist)->Unit (benchmark::kMillisecond);

static void BM_StateReadPlainText (benchmark::State& state)
{
    std::string text = "{\"sticky\":\"";
    text.append (worstDocumentBytes - text.size() - 2, 'x');
    readDocument (state, text + "\"}");
}
BENCHMARK (BM_StateReadPlainText)->Unit (benchmark::kMillisecond);

// The floor under the two worst documents: only filling the notes map with
// the worst document's names, already sorted, and only appending as many
// empty checklist items to a list sized once, without reading any text.
static void BM_StateWorstNotesMapFloor (benchmark::State& state)
{
    auto keys = CraftedStates::dayKeys (worstDocumentBytes / 16);
    std::sort (keys.begin(), keys.end());

    for (auto _ : state)
    {
        std::map<juce::String, juce::String> notes;

        for (const auto& key : keys)
            notes.emplace_hint (notes.end(), juce::String::fromUTF8 (key.data(), (int) key.size()), juce::String());

        benchmark::DoNotOptimize (notes.size());
        state.PauseTiming();
        notes = {};
        state.ResumeTiming();
    }

    state.counters["notes"] = (double) keys.size();
}
BENCHMARK (BM_StateWorstNotesMapFloor)->Unit (benchmark::kMillisecond);

static void BM_StateWorstChecklistFloor (benchmark::State& state)
{
    const size_t count = worstDocumentBytes / 3;

    for (auto _ : state)
    {
        std::vector<ChecklistItem> checklist;
        checklist.reserve (count);

        for (size_t i = 0; i < count; ++i)
            checklist.push_back ({});

        benchmark::DoNotOptimize (checklist.data());
        state.PauseTiming();
        checklist = {};
        state.ResumeTiming();
    }

    state.counters["items"] = (double) count;
}
BENCHMARK (BM_StateWorstChecklistFloor)->Unit (benchmark::kMillisecond);
