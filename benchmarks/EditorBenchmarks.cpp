// The notebook window: opening it, one resize pass beside the text re-wrap
// that any font change costs, and a layout at an unchanged size.
#include "helpers/EditorAccess.h"
#include "helpers/PluginHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace
{
    using A = NoteloftEditorTestAccess;
    using Clock = std::chrono::steady_clock;

    /** About `bytes` of prose that differs with `seed`. */
    juce::String makeSeededText (int bytes, int seed)
    {
        static const char* const words[] = { "verse", "bridge", "the", "tape", "hiss", "and", "a", "borrowed", "guitar", "under", "streetlights", "we", "kept", "humming", "until", "morning", "drums", "quiet" };
        juce::Random random (seed);
        juce::String text;
        text.preallocateBytes ((size_t) bytes + 32);

        // The words are ASCII, so their lengths add up to the text's size.
        for (int n = 1, size = 0; size < bytes; ++n)
        {
            const auto* word = words[random.nextInt ((int) std::size (words))];
            text << word << (n % 14 == 0 ? "\n" : " ");
            size += (int) std::strlen (word) + 1;
        }

        return text;
    }

    double seconds (Clock::time_point start)
    {
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    void fillNotebook (NoteloftAudioProcessor& p, int bytes)
    {
        const auto text = makeSeededText (bytes, 42);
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
            A::notesEditor (e).setText (makeSeededText (bytes, 42), false);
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
// Construction through its last layout, with the embedded resources; the
// argument is the size of each of the four texts (the notes page's and the
// sticky note's are laid out on opening).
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
BENCHMARK (BM_EditorOpen)->Arg (0)->Arg (10 * 1024)->Arg (400 * 1024)->UseManualTime()->Unit (benchmark::kMillisecond);

// Opening the window with a sticky note of one unbroken word of the given
// number of characters (a pasted link or code, say), which the note's narrow
// editor breaks into thousands of lines; "baseline_ms" opens it with as many
// characters of prose, in turns in the same run.
void BM_EditorOpenOneLongWord (benchmark::State& state)
{
    warmUpFonts();
    PluginHarness harness;
    const auto numChars = (int) state.range (0);
    const auto word = juce::String::repeatedString ("x", numChars);
    const auto prose = makeSeededText (numChars, 42);
    double baselineSeconds = 0.0;

    const auto openWithSticky = [&] (const juce::String& sticky) {
        auto& p = harness.processor();
        fillNotebook (p, 0);
        p.sticky = sticky;
        harness.closeEditor();

        const auto start = Clock::now();
        benchmark::DoNotOptimize (&harness.openEditor());
        return seconds (start);
    };

    for (auto _ : state)
    {
        state.SetIterationTime (openWithSticky (word));
        baselineSeconds += openWithSticky (prose);
    }

    const auto n = (double) state.iterations();
    state.counters["baseline_ms"] = benchmark::Counter (baselineSeconds * 1000.0 / n);
}
BENCHMARK (BM_EditorOpenOneLongWord)->Arg (25000)->Arg (100000)->Iterations (2)->UseManualTime()->Unit (benchmark::kMillisecond);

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

//==============================================================================
// A lived-in notebook: ten years of daily notes, long ideas and lyrics pages,
// a full sticky note, a hundred checklist items and a busy drawing. Each figure
// is measured beside the same work done by plain JUCE components holding the
// same texts (the baseline), in turns within one run.
namespace
{
    /** A drawing of many pencil strokes, as the canvas stores it. */
    juce::String makeBusyDrawing()
    {
        juce::Image image (juce::Image::ARGB, 588, 604, true);
        {
            juce::Graphics g (image);
            juce::Random random (7);
            g.setColour (juce::Colours::black);

            for (int i = 0; i < 1500; ++i)
                g.drawLine ((float) random.nextInt (588), (float) random.nextInt (604), (float) random.nextInt (588), (float) random.nextInt (604), 3.0f);
        }

        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        return juce::Base64::toBase64 (png.getData(), png.getDataSize());
    }

    struct TenYearNotebook
    {
        explicit TenYearNotebook (int pageBytes)
        {
            const auto now = juce::Time::getCurrentTime();
            today = formatDate (now);

            for (int day = 0; day < 3650; ++day)
                notes[formatDate (now - juce::RelativeTime::days (day))] = makeSeededText (300 + (day * 7919) % 901, day);

            sticky = makeSeededText (2 * 1024, 1);
            ideas = makeSeededText (pageBytes, 2);
            lyrics = makeSeededText (pageBytes, 3);

            for (int i = 0; i < 100; ++i)
                checklist.push_back ({ i % 4 == 0, makeSeededText (20 + i % 30, 100 + i).trim() });

            draw = makeBusyDrawing();
        }

        void fill (NoteloftAudioProcessor& p) const
        {
            p.currentDate = today;
            p.notes = notes;
            p.sticky = sticky;
            p.ideas = ideas;
            p.lyrics = lyrics;
            p.checklist = checklist;
            p.draw = draw;
            p.editorW = 768;
            p.editorH = 1024;
        }

        juce::String today, sticky, ideas, lyrics, draw;
        decltype (NoteloftAudioProcessor::notes) notes;
        std::vector<ChecklistItem> checklist;
    };

    const TenYearNotebook& tenYearNotebook (int pageBytes)
    {
        static std::map<int, std::unique_ptr<TenYearNotebook>> books;
        auto& book = books[pageBytes];

        if (book == nullptr)
            book = std::make_unique<TenYearNotebook> (pageBytes);

        return *book;
    }

    void emptyNotebook (NoteloftAudioProcessor& p)
    {
        p.currentDate = {};
        p.notes.clear();
        p.sticky = p.ideas = p.lyrics = p.draw = {};
        p.checklist.clear();
        p.editorW = 768;
        p.editorH = 1024;
    }

    /** The typewriter typeface the notebook's texts are set in. */
    juce::Typeface::Ptr notebookTypeface()
    {
        int size = 0;
        const auto* data = A::resourceLookup() ("ELEGANT_TYPEWRITER_Regular_ttf", size);
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }

    /** The same texts in plain JUCE components: four word-wrapping text
        editors and a hundred rows of a tick box and a text editor, one page's
        worth of them on screen, in the notebook's typeface and sizes. They are
        JUCE's components as this build patches them (patches/), so what the
        patches save this baseline saves too; the figures of unpatched JUCE
        come from a build without them.
    */
    class PlainNotebook final : public juce::Component
    {
    public:
        explicit PlainNotebook (const TenYearNotebook& book)
        {
            for (auto* text : { &notes, &sticky, &ideas, &lyrics })
            {
                text->setMultiLine (true, true);
                text->setReturnKeyStartsNewLine (true);
                text->setFont (font (27.0f));
                addAndMakeVisible (*text);
            }

            for (size_t i = 0; i < book.checklist.size(); ++i)
                addChildComponent (rows.add (std::make_unique<Row>()));

            ideas.setVisible (false);
            lyrics.setVisible (false);

            // Laid out before the texts go in, as any sensible JUCE program does.
            setSize (768, 1024);

            notes.setText (book.notes.at (book.today), false);
            sticky.setText (book.sticky, false);
            ideas.setText (book.ideas, false);
            lyrics.setText (book.lyrics, false);
            ideas.onTextChange = [this] { stored = ideas.getText(); };

            for (size_t i = 0; i < book.checklist.size(); ++i)
            {
                rows[(int) i]->tick.setToggleState (book.checklist[i].checked, juce::dontSendNotification);
                rows[(int) i]->text.setText (book.checklist[i].text, false);
            }
        }

        void resized() override
        {
            const auto e = (float) getHeight() / 1024.0f;
            const juce::Rectangle<int> content { 80, 320, getWidth() - 180, getHeight() - 420 };

            for (auto* text : { &notes, &ideas, &lyrics })
            {
                text->applyFontToAllText (font (27.0f * e));
                text->setBounds (content);
            }

            sticky.applyFontToAllText (font (24.0f * e));
            sticky.setBounds (346, 78, 184, 170);

            for (int i = 0; i < rows.size(); ++i)
                rows[i]->setBounds (content.getX(), content.getY() + 34 + i * 42, content.getWidth(), 34);
        }

        void showPage (int page)
        {
            notes.setVisible (page == 0);
            ideas.setVisible (page == 2);
            lyrics.setVisible (page == 3);

            for (auto* row : rows)
                row->setVisible (page == 1);
        }

        struct Row final : public juce::Component
        {
            Row()
            {
                addAndMakeVisible (tick);
                addAndMakeVisible (text);
                text.setMultiLine (true, true);
            }

            void resized() override
            {
                tick.setBounds (2, 2, 24, getHeight() - 4);
                text.setBounds (32, 0, getWidth() - 60, getHeight());
            }

            juce::ToggleButton tick;
            juce::TextEditor text;
        };

        juce::Font font (float height) const { return juce::FontOptions (typeface).withHeight (height); }

        juce::Typeface::Ptr typeface = notebookTypeface();
        juce::TextEditor notes, sticky, ideas, lyrics;
        juce::OwnedArray<Row> rows;
        juce::String stored;
    };

    /** Paints `c` and its children the way a window repaint of `area` does. */
    void paintArea (juce::Component& c, juce::Image& target, juce::Rectangle<int> area)
    {
        if (target.getWidth() != c.getWidth() || target.getHeight() != c.getHeight())
            target = juce::Image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);

        juce::Graphics g (target);
        g.reduceClipRegion (area);
        c.paintEntireComponent (g, true);
    }

    void paintAll (juce::Component& c, juce::Image& target)
    {
        paintArea (c, target, c.getLocalBounds());
    }

    bool anyEditorOpened = false;

    /** How long the first editor of the process took to open, when known. */
    double firstOpenSeconds = -1.0;

    /** Opens and closes one editor so that fonts and typefaces are warm. */
    void warmUpEditor()
    {
        if (! std::exchange (anyEditorOpened, true))
        {
            PluginHarness harness;
            emptyNotebook (harness.processor());
            harness.openEditor();
        }
    }

    void addBaselineCounters (benchmark::State& state, double seconds, double baselineSeconds)
    {
        const auto n = (double) state.iterations();
        state.counters["baseline_ms"] = benchmark::Counter (baselineSeconds * 1000.0 / n);
        state.counters["x_baseline"] = seconds / baselineSeconds;
    }
}

// Opening the window again, through its first paint, on the ten-year
// notebook; the baseline builds and paints the plain components. "x_empty"
// compares with opening an empty notebook in the same turns.
void BM_OpenTenYearNotebook (benchmark::State& state)
{
    warmUpEditor();
    const auto& book = tenYearNotebook (10 * 1024);
    PluginHarness full, empty;
    book.fill (full.processor());
    juce::Image image;
    double total = 0.0, baseline = 0.0, emptyTotal = 0.0;

    for (auto _ : state)
    {
        full.closeEditor();
        book.fill (full.processor());
        auto start = Clock::now();
        paintAll (full.openEditor(), image);
        const auto open = seconds (start);

        start = Clock::now();
        {
            PlainNotebook plain (book);
            paintAll (plain, image);
            baseline += seconds (start);
        }

        empty.closeEditor();
        emptyNotebook (empty.processor());
        start = Clock::now();
        paintAll (empty.openEditor(), image);
        emptyTotal += seconds (start);

        total += open;
        state.SetIterationTime (open);
    }

    addBaselineCounters (state, total, baseline);
    state.counters["x_empty"] = total / emptyTotal;
}
BENCHMARK (BM_OpenTenYearNotebook)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (2.0);

// The first window of a new instance on the ten-year notebook, which decodes
// the artwork and the drawing afresh, beside the same for an empty notebook.
void BM_OpenTenYearNotebookNewInstance (benchmark::State& state)
{
    warmUpEditor();
    const auto& book = tenYearNotebook (10 * 1024);
    juce::Image image;
    double total = 0.0, emptyTotal = 0.0;

    for (auto _ : state)
    {
        PluginHarness full, empty;
        book.fill (full.processor());
        emptyNotebook (empty.processor());

        auto start = Clock::now();
        paintAll (full.openEditor(), image);
        const auto open = seconds (start);

        start = Clock::now();
        paintAll (empty.openEditor(), image);
        emptyTotal += seconds (start);

        total += open;
        state.SetIterationTime (open);
    }

    state.counters["x_empty"] = total / emptyTotal;
}
BENCHMARK (BM_OpenTenYearNotebookNewInstance)->UseManualTime()->Unit (benchmark::kMillisecond);

// Opening the window on an empty notebook again, through its first paint.
// "first_open_ms" is the first editor of the process, when this benchmark
// runs first (run it alone with --benchmark_filter for the cold figure);
// "new_instance_ms" the first window of another plug-in instance in the
// same process, which decodes its artwork afresh.
void BM_OpenEmptyNotebook (benchmark::State& state)
{
    PluginHarness harness;
    juce::Image image;
    double newInstance = 0.0;

    for (auto _ : state)
    {
        harness.closeEditor();
        emptyNotebook (harness.processor());
        const auto cold = ! std::exchange (anyEditorOpened, true);
        auto start = Clock::now();
        paintAll (harness.openEditor(), image);
        const auto open = seconds (start);

        if (cold)
            firstOpenSeconds = open;

        state.SetIterationTime (open);

        {
            PluginHarness other;
            emptyNotebook (other.processor());
            start = Clock::now();
            paintAll (other.openEditor(), image);
            newInstance += seconds (start);
        }
    }

    // Kept from the first run of this function: the library runs it more
    // than once, and only the last run's counters are shown.
    if (firstOpenSeconds >= 0.0)
        state.counters["first_open_ms"] = firstOpenSeconds * 1000.0;

    state.counters["new_instance_ms"] = newInstance * 1000.0 / (double) state.iterations();
}
BENCHMARK (BM_OpenEmptyNotebook)->UseManualTime()->Unit (benchmark::kMillisecond);

// One resize step of the open window from 768 x 1024 to 576 x 768, through the
// repaint of the whole window; the argument is the size of the ideas and
// lyrics pages. The baseline rescales the plain components' fonts the same way.
void BM_ResizeStepTenYearNotebook (benchmark::State& state)
{
    warmUpEditor();
    const auto& book = tenYearNotebook ((int) state.range (0));
    PluginHarness harness;
    book.fill (harness.processor());
    auto& editor = harness.openEditor();
    PlainNotebook plain (book);
    juce::Image image;
    double total = 0.0, baseline = 0.0;

    for (auto _ : state)
    {
        editor.setSize (768, 1024);
        paintAll (editor, image);
        auto start = Clock::now();
        editor.setSize (576, 768);
        paintAll (editor, image);
        const auto step = seconds (start);

        plain.setSize (768, 1024);
        paintAll (plain, image);
        start = Clock::now();
        plain.setSize (576, 768);
        paintAll (plain, image);
        baseline += seconds (start);

        total += step;
        state.SetIterationTime (step);
    }

    addBaselineCounters (state, total, baseline);
}
BENCHMARK (BM_ResizeStepTenYearNotebook)->Arg (10 * 1024)->Arg (20 * 1024)->UseManualTime()->Unit (benchmark::kMillisecond);

// One keystroke on the ideas page: the key, its change report (which stores
// the page's whole text) and the repaint of the text area. The keys type short
// words with a backspace after every seven, as a writer does, so the text grows
// by ordinary words and never into one word wider than the page.
void BM_KeystrokeTenYearNotebook (benchmark::State& state)
{
    warmUpEditor();
    const auto& book = tenYearNotebook (10 * 1024);
    PluginHarness harness;
    book.fill (harness.processor());
    auto& editor = harness.openEditor();
    A::setPage (editor, 2);
    auto& ideas = A::ideasEditor (editor);
    ideas.setCaretPosition (ideas.getTotalNumChars() / 2);

    PlainNotebook plain (book);
    plain.showPage (2);
    plain.ideas.setCaretPosition (plain.ideas.getTotalNumChars() / 2);

    juce::Image image;
    paintAll (editor, image);
    paintAll (plain, image);
    double total = 0.0, baseline = 0.0;
    int n = 0;

    const auto typeOne = [&] (juce::Component& top, juce::TextEditor& text, const juce::KeyPress& key) {
        const auto start = Clock::now();
        text.keyPressed (key);
        text.onTextChange();
        paintArea (top, image, text.getBoundsInParent());
        return seconds (start);
    };

    for (auto _ : state)
    {
        // The same key for both.
        static constexpr char typed[] = "hum it ";
        const auto i = n++ % 8;
        const auto key = i == 7 ? juce::KeyPress (juce::KeyPress::backspaceKey) : juce::KeyPress (typed[i], {}, typed[i]);

        const auto keystroke = typeOne (editor, ideas, key);
        baseline += typeOne (plain, plain.ideas, key);
        total += keystroke;
        state.SetIterationTime (keystroke);

        // The change reports the keys posted; not part of the keystroke above.
        state.PauseTiming();
        MessagePump::run (0);
        state.ResumeTiming();
    }

    addBaselineCounters (state, total, baseline);
}
BENCHMARK (BM_KeystrokeTenYearNotebook)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (1.0);

// A tab click through the repaint of the window, cycling over the six pages
// of an editor that has shown each of them before.
void BM_PageSwitchTenYearNotebook (benchmark::State& state)
{
    warmUpEditor();
    const auto& book = tenYearNotebook (10 * 1024);
    PluginHarness harness;
    book.fill (harness.processor());
    auto& editor = harness.openEditor();
    juce::Image image;

    for (int page = 0; page < 6; ++page)
    {
        A::setPage (editor, page);
        paintAll (editor, image);
    }

    int page = 0;

    for (auto _ : state)
    {
        page = (page + 1) % 6;
        const auto start = Clock::now();
        A::tabButton (editor, page).onClick();
        paintAll (editor, image);
        state.SetIterationTime (seconds (start));
    }
}
BENCHMARK (BM_PageSwitchTenYearNotebook)->UseManualTime()->Unit (benchmark::kMillisecond);

// The first time a page is shown after the window opened (argument 0) or after
// a resize (argument 1), through its repaint; the time is the slowest of the
// five pages after the first.
void BM_FirstPageShowTenYearNotebook (benchmark::State& state)
{
    warmUpEditor();
    const auto& book = tenYearNotebook (10 * 1024);
    const auto afterResize = state.range (0) != 0;
    PluginHarness harness;
    juce::Image image;

    for (auto _ : state)
    {
        state.PauseTiming();
        harness.closeEditor();
        book.fill (harness.processor());
        auto& editor = harness.openEditor();
        paintAll (editor, image);

        if (afterResize)
        {
            editor.setSize (576, 768);
            paintAll (editor, image);
        }

        state.ResumeTiming();
        double slowest = 0.0;

        for (int page = 1; page < 6; ++page)
        {
            const auto start = Clock::now();
            A::tabButton (editor, page).onClick();
            paintAll (editor, image);
            slowest = juce::jmax (slowest, seconds (start));
        }

        state.SetIterationTime (slowest);
    }
}
BENCHMARK (BM_FirstPageShowTenYearNotebook)->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10);

namespace
{
    /** Opens the harness's window afresh on `page`, through its first paint
        and one pass of the message loop; returns the seconds that took.
    */
    double openOnPage (PluginHarness& harness, int page, juce::Image& image)
    {
        harness.closeEditor();
        const auto start = Clock::now();
        auto& editor = harness.openEditor();
        A::setPage (editor, page);
        paintAll (editor, image);
        MessagePump::run (0);
        return seconds (start);
    }

    /** Opens the window on the checklist page over the processor's notebook,
        through its first paint and one pass of the message loop (the timed
        part), then measures the open window doing nothing: once what the
        opening itself posted has been delivered, the process's CPU time over
        a second.
    */
    void openChecklistAndIdle (benchmark::State& state, const std::function<void (NoteloftAudioProcessor&)>& fillChecklist)
    {
        warmUpEditor();
        PluginHarness harness;
        emptyNotebook (harness.processor());
        fillChecklist (harness.processor());

        juce::Image image;
        double idleCpu = 0.0;

        for (auto _ : state)
        {
            state.SetIterationTime (openOnPage (harness, 1, image));

            MessagePump::run (300);
            const auto cpuStart = std::clock();
            const auto idleStart = Clock::now();
            MessagePump::run (1000);
            idleCpu += (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC / seconds (idleStart);
        }

        state.counters["idle_cpu_pct"] = 100.0 * idleCpu / (double) state.iterations();
        state.counters["items"] = (double) harness.processor().checklist.size();
    }
}

// The baseline of the two below, measured the same way: a checklist of one item.
void BM_OpenOneItemChecklist (benchmark::State& state)
{
    openChecklistAndIdle (state, [] (NoteloftAudioProcessor& p) { p.checklist.push_back ({ false, "item 1" }); });
}
BENCHMARK (BM_OpenOneItemChecklist)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);

// Opening the window on a checklist of 10,000 items (about 400 KB of state):
// the window must open in well under a second and leave the loop idle.
void BM_OpenTenThousandItemChecklist (benchmark::State& state)
{
    openChecklistAndIdle (state, [] (NoteloftAudioProcessor& p) {
        for (int i = 0; i < 10000; ++i)
            p.checklist.push_back ({ i % 3 == 0, "item " + juce::String (i + 1) + " " + makeSeededText (24, i).trim() });
    });
}
BENCHMARK (BM_OpenTenThousandItemChecklist)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);

namespace
{
    /** Fills the checklist with short items ("item 1", "item 2", ..., every
        third ticked) until it would take `bytes` as compact JSON; returns
        that size.
    */
    size_t fillChecklistToCompactJsonSize (NoteloftAudioProcessor& p, size_t bytes)
    {
        p.checklist.reserve (bytes / 40);
        size_t compactJsonBytes = 0;

        for (int i = 0; compactJsonBytes < bytes; ++i)
        {
            const auto checked = i % 3 == 0;
            p.checklist.push_back ({ checked, "item " + juce::String (i + 1) });

            // {"checked":false,"text":"..."} and a comma
            compactJsonBytes += (checked ? 26u : 27u) + p.checklist.back().text.getNumBytesAsUTF8() + 1u;
        }

        return compactJsonBytes;
    }
}

// The same over a checklist as long as a 64 MB state can hold: about 1.7
// million short items of about 40 bytes each as compact JSON (this plug-in's
// own indented writer would make more of it).
void BM_OpenSixtyFourMegabyteChecklist (benchmark::State& state)
{
    openChecklistAndIdle (state, [&state] (NoteloftAudioProcessor& p) {
        const auto compactJsonBytes = fillChecklistToCompactJsonSize (p, 64 * 1024 * 1024);
        state.counters["compact_json_mb"] = (double) compactJsonBytes / (1024.0 * 1024.0);
    });
}
BENCHMARK (BM_OpenSixtyFourMegabyteChecklist)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);

// One tick in the open window, stored at once: on a one-item checklist (the
// baseline, argument 0) and on the 64 MB one (argument 64, in MB). The whole
// list is written back after every change, so this is the cost of each edit.
void BM_TickOnLongChecklist (benchmark::State& state)
{
    warmUpEditor();
    PluginHarness harness;
    auto& p = harness.processor();
    emptyNotebook (p);

    if (state.range (0) == 0)
        p.checklist.push_back ({ false, "item 1" });
    else
        fillChecklistToCompactJsonSize (p, (size_t) state.range (0) * 1024 * 1024);

    auto& editor = harness.openEditor();
    A::setPage (editor, 1);
    auto& tick = A::checkbox (*A::rows (editor)[0]);

    for (auto _ : state)
    {
        const auto start = Clock::now();
        tick.setToggleState (! tick.getToggleState(), juce::dontSendNotification);
        tick.onClick();
        state.SetIterationTime (seconds (start));
    }

    state.counters["items"] = (double) p.checklist.size();
}
BENCHMARK (BM_TickOnLongChecklist)->Arg (0)->Arg (64)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);

// The worst 64 MB documents opened in the window: the most checklist items a
// state of that size can hold ({} each), shown on the checklist page.
void BM_OpenWorstChecklist (benchmark::State& state)
{
    openChecklistAndIdle (state, [] (NoteloftAudioProcessor& p) { p.checklist.resize (64 * 1024 * 1024 / 3); });
}
BENCHMARK (BM_OpenWorstChecklist)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (2);

// The most notes a 64 MB state can hold, opened on the notes page: about 4.2
// million one-letter notes ("1000-1-1":"x", and a comma) under day keys written
// without leading zeros, so that no key is today's own and the page looks
// through every key for another that names today.
void BM_OpenWorstNotes (benchmark::State& state)
{
    warmUpEditor();
    PluginHarness harness;
    emptyNotebook (harness.processor());
    auto& notes = harness.processor().notes;

    for (int i = 0; i < 64 * 1024 * 1024 / 16; ++i)
        notes.emplace_hint (notes.end(), juce::String (1000 + i / 372) + "-" + juce::String (1 + i / 31 % 12) + "-" + juce::String (1 + i % 31), "x");

    juce::Image image;

    for (auto _ : state)
        state.SetIterationTime (openOnPage (harness, 0, image));

    state.counters["notes"] = (double) notes.size();
}
BENCHMARK (BM_OpenWorstNotes)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (2);
