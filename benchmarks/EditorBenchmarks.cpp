// The notebook window: opening it, one resize pass beside the text re-wrap
// that any font change costs, and a layout at an unchanged size.
#include "helpers/EditorAccess.h"
#include "helpers/PluginHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    using A = NoteloftEditorTestAccess;
    using Clock = std::chrono::steady_clock;

    /** About `bytes` of plain prose in lines of a dozen words. */
    juce::String makeText (int bytes)
    {
        static const char* const words[] = { "the", "harbour", "lights", "were", "humming", "in", "a", "minor", "key", "and", "somebody", "sang", "along", "with", "the", "radio", "chorus", "again" };
        juce::Random random (42);
        juce::String text;
        text.preallocateBytes ((size_t) bytes + 32);

        for (int n = 1; text.getNumBytesAsUTF8() < (size_t) bytes; ++n)
        {
            text << words[random.nextInt ((int) std::size (words))];
            text << (n % 12 == 0 ? "\n" : " ");
        }

        return text;
    }

    double seconds (Clock::time_point start)
    {
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    void fillNotebook (NoteloftAudioProcessor& p, int bytes)
    {
        const auto text = makeText (bytes);
        const auto today = formatDate (juce::Time::getCurrentTime());
        p.currentDate = today;
        p.notes = { { today, text } };
        p.sticky = p.ideas = p.lyrics = text;
        p.draw = {};
    }

    /** An open editor whose four text editors hold `bytes` each. */
    struct FilledEditor
    {
        explicit FilledEditor (int bytes)
        {
            fillNotebook (harness.processor(), bytes);
            auto& e = harness.openEditor();

            // Independent of how the notes page loads its note.
            A::notesEditor (e).setText (makeText (bytes), false);
            editor = &e;
        }

        std::array<juce::TextEditor*, 4> textEditors()
        {
            return { &A::notesEditor (*editor), &A::ideasEditor (*editor), &A::lyricsEditor (*editor), &A::stickyEditor (*editor) };
        }

        PluginHarness harness;
        NoteloftAudioProcessorEditor* editor = nullptr;
    };

    /** The first use of a font in a process costs far more than any later one. */
    void warmUpFonts()
    {
        static auto done = false;

        if (! done)
        {
            const FilledEditor once (1024);
            done = true;
        }
    }
}

//==============================================================================
// Construction through its last layout, with the embedded resources.
void BM_EditorOpen (benchmark::State& state)
{
    warmUpFonts();
    PluginHarness harness;

    for (auto _ : state)
    {
        fillNotebook (harness.processor(), (int) state.range (0));
        harness.closeEditor();

        const auto start = Clock::now();
        benchmark::DoNotOptimize (&harness.openEditor());
        state.SetIterationTime (seconds (start));
    }
}
BENCHMARK (BM_EditorOpen)->Arg (0)->Arg (10 * 1024)->UseManualTime()->Unit (benchmark::kMillisecond);

// One resize from the largest to a smaller window, and beside it the part no
// layout can avoid: the four texts taking the new font. The two run in turns
// within one run, so that a busy machine weighs on both alike; the time is
// the resize pass, "rewrap_ms" the font alone and "ratio" pass / re-wrap.
void BM_ResizePass (benchmark::State& state)
{
    warmUpFonts();
    FilledEditor filled ((int) state.range (0));
    auto& editor = *filled.editor;
    double passSeconds = 0.0, rewrapSeconds = 0.0;

    for (auto _ : state)
    {
        editor.setSize (768, 1024);
        editor.resized(); // the full-size fonts, whatever the last turn left
        auto start = Clock::now();
        editor.setSize (576, 768);
        const auto pass = seconds (start);

        editor.setSize (768, 1024);
        editor.resized();
        start = Clock::now();

        for (auto* text : filled.textEditors())
        {
            auto font = text->getFont();
            font.setHeight (font.getHeight() * 0.75f);
            text->applyFontToAllText (font);
        }

        rewrapSeconds += seconds (start);
        passSeconds += pass;
        state.SetIterationTime (pass);
    }

    state.counters["rewrap_ms"] = benchmark::Counter (rewrapSeconds * 1000.0 / (double) state.iterations());
    state.counters["ratio"] = passSeconds / rewrapSeconds;
}
BENCHMARK (BM_ResizePass)->Arg (1024)->Arg (10 * 1024)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ResizePass)->Arg (100 * 1024)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);

// A page change: a whole layout at the size the window already has.
void BM_PageSwitch (benchmark::State& state)
{
    warmUpFonts();
    FilledEditor filled ((int) state.range (0));
    auto& editor = *filled.editor;
    int page = 0;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        A::setPage (editor, page);
        state.SetIterationTime (seconds (start));
        page = (page + 1) % 6;
    }
}
BENCHMARK (BM_PageSwitch)->Arg (10 * 1024)->Arg (100 * 1024)->UseManualTime()->Unit (benchmark::kMillisecond);

// The text re-set of every layout alone (same text, caret kept).
void BM_ReSetSameText (benchmark::State& state)
{
    warmUpFonts();
    FilledEditor filled ((int) state.range (0));

    for (auto _ : state)
    {
        const auto start = Clock::now();

        for (auto* text : filled.textEditors())
        {
            const auto caret = text->getCaretPosition();
            text->setText (text->getText(), false);
            text->setCaretPosition (juce::jmin (caret, text->getTotalNumChars()));
        }

        state.SetIterationTime (seconds (start));
    }
}
BENCHMARK (BM_ReSetSameText)->Arg (10 * 1024)->Arg (100 * 1024)->UseManualTime()->Unit (benchmark::kMillisecond);

// What dominates opening: decoding the embedded pictures and making the typeface.
void BM_DecodeResources (benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto start = Clock::now();

        for (const auto* name : { "notebook_png", "Checklists_png", "About_png", "yellow_sticky_png" })
        {
            int size = 0;
            const auto* data = A::resourceLookup() (name, size);
            benchmark::DoNotOptimize (juce::ImageFileFormat::loadFrom (data, (size_t) size));
        }

        int size = 0;
        const auto* font = A::resourceLookup() ("ELEGANT_TYPEWRITER_Regular_ttf", size);
        benchmark::DoNotOptimize (juce::Typeface::createSystemTypefaceFor (font, (size_t) size));

        state.SetIterationTime (seconds (start));
    }
}
BENCHMARK (BM_DecodeResources)->UseManualTime()->Unit (benchmark::kMillisecond);
