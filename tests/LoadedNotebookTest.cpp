// A notebook that the host loads while the window is open: the window shows
// it at once, as a newly opened one would, without marking the project
// modified, and the user's next edits build on it, also when the host loads
// the state on another thread.
#include "helpers/CanvasHelpers.h"
#include "helpers/EditorAccess.h"
#include "helpers/FindComponent.h"
#include "helpers/HostChangeCounter.h"
#include "helpers/PluginHarness.h"
#include "helpers/SyntheticKeyboard.h"
#include "helpers/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <array>

#include <thread>

namespace
{
    using A = NoteloftEditorTestAccess;
    using Editor = NoteloftAudioProcessorEditor;

    /** The component IDs of the six tabs, in page order. */
    const std::array<const char*, 6> tabIds { "notesTab", "checklistTab", "ideasTab", "lyricsTab", "drawingTab", "aboutTab" };
    using Items = std::vector<std::pair<bool, juce::String>>;

    // Builds the local midnight `offset` days from today on the test clock by adding the offset to
    // the day of the month, then formats it as the YYYY-MM-DD key the notebook stores notes under.
    juce::String keyFromToday (int offset)
    {
        const auto now = TestClock::now();
        return juce::Time (now.getYear(), now.getMonth(), now.getDayOfMonth() + offset, 0, 0, 0, 0, true).formatted ("%Y-%m-%d");
    }

    /** The state document of a notebook filled by `fill`. */
    juce::MemoryBlock stateOf (const std::function<void (NoteloftAudioProcessor&)>& fill)
    {
        // A separate processor, so filling it never touches the harness under test; its serialised
        // state is exactly what a host would hand back to loadState.
        NoteloftAudioProcessor source;
        fill (source);
        juce::MemoryBlock block;
        source.getStateInformation (block);
        return block;
    }

    /** A drawing whose left half is black and whose right half is empty. */
    juce::String halfBlackDrawing()
    {
        // An 8 by 8 image whose columns 0 to 3 are opaque black and columns 4 to 7 fully
        // transparent, encoded as PNG and then base64, which is the form `draw` holds and
        // CanvasHelpers::decode reads back.
        const auto image = TestImageFiles::makeImage (8, 8, [] (int x, int) { return x < 4 ? juce::Colours::black : juce::Colours::transparentBlack; });
        return TestImageFiles::toBase64 (TestImageFiles::toPng (image));
    }

    // Every field here differs from fillLoadedNotebook, so any field the load fails to replace
    // still shows an "old" text and the expectations catch it.
    void fillWindowContent (NoteloftAudioProcessor& p)
    {
        p.notes = { { keyFromToday (0), "old note" } };
        p.currentDate = keyFromToday (0);
        p.sticky = "old sticky";
        p.ideas = "old ideas";
        p.lyrics = "old lyrics";
        p.checklist = { { false, "old item" } };
    }

    // The selected day is three days back rather than today, so the date label must follow the
    // load. The second note checks that days other than the shown one survive. 600 by 800 checks
    // that the window takes the stored size.
    void fillLoadedNotebook (NoteloftAudioProcessor& p)
    {
        p.notes = { { keyFromToday (-3), "loaded note" }, { keyFromToday (-1), "other day" } };
        p.currentDate = keyFromToday (-3);
        p.sticky = "loaded sticky";
        p.ideas = "loaded ideas";
        p.lyrics = "loaded lyrics";
        p.checklist = { { true, "one" }, { false, "two" }, { false, "three" } };
        p.draw = halfBlackDrawing();
        p.editorW = 600;
        p.editorH = 800;
    }

    // Turns the processor's checklist into (checked, text) pairs, the same shape rowsOf gives, so
    // the stored list and the shown rows compare with one EXPECT_EQ.
    Items itemsOf (const std::vector<ChecklistItem>& list)
    {
        Items items;

        for (const auto& item : list)
            items.emplace_back (item.checked, item.text);

        return items;
    }

    // Reads the checked state and the text straight from the rows the window shows, in row order.
    Items rowsOf (Editor& editor)
    {
        Items items;

        for (auto* row : A::rows (editor))
            items.emplace_back (row->isChecked(), row->getText());

        return items;
    }

    // Any alpha above zero counts as ink; only fully transparent pixels count as empty.
    bool isInk (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha() > 0; }

    /** A window open on the desktop with the mouse and keyboard of a user. */
    struct OpenWindow
    {
        // Members are initialised in declaration order, so `editor` must stay declared before
        // `mouse` and `keys`, which are built on it.
        explicit OpenWindow (PluginHarness& h)
            : harness (h), editor (h.openEditorOnDesktop()), mouse (editor), keys (editor)
        {
            // Lets the newly shown window settle before any synthetic input reaches it.
            PluginHarness::pumpMessages();
        }

        void clickTab (int page)
        {
            // Clicks the tab's centre as a user would, then pumps so that the page switch has
            // finished before the next step.
            mouse.click (mouse.centreOf (findById<juce::Button> (editor, tabIds[(size_t) page])));
            PluginHarness::pumpMessages();
        }

        PluginHarness& harness;
        Editor& editor;
        SyntheticMouse mouse;
        SyntheticKeyboard keys;
    };
}

//==============================================================================
TEST (LoadedNotebook, ShowsAtOnceAndTheNextEditOnEachPageBuildsOnIt)
{
    // Serialised once and reused for both passes, so both load exactly the same bytes.
    const auto loaded = stateOf (fillLoadedNotebook);

    // The same scenario runs twice: once with loadState on the message thread and once with it on
    // a worker thread.
    for (const auto onBackgroundThread : { false, true })
    {
        SCOPED_TRACE (onBackgroundThread ? "loaded on a background thread" : "loaded on the message thread");

        PluginHarness harness;
        fillWindowContent (harness.processor());
        OpenWindow window (harness);
        auto& editor = window.editor;
        // The checklist page is chosen before the load, so the later check that it is still
        // current shows that a load keeps the page.
        window.clickTab (Editor::checklistPage);

        // Attached after the window has opened, so only the load and the edits after it are
        // counted.
        HostChangeCounter marks (harness.processor());

        if (onBackgroundThread)
        {
            // The thread is joined, so the load has finished. No messages have been pumped yet, so
            // the window still shows its old content.
            std::thread ([&] { harness.loadState (loaded); }).join();
            EXPECT_EQ (findById<juce::TextEditor> (editor, "sticky").getText(), "old sticky") << "the window is only touched on the message thread";

            // A tick on the rows the window still shows comes too late: it
            // must not write the old list over the loaded one.
            window.mouse.click (window.mouse.centreOf (A::checkbox (*A::rows (editor)[0])));
            // The processor must still hold the loaded list, with "one" ticked and the others not,
            // after the click on the stale first row.
            EXPECT_EQ (itemsOf (harness.processor().checklist), (Items { { true, "one" }, { false, "two" }, { false, "three" } }));

            // Only after this pump are the window's fields expected to show the loaded notebook;
            // the message-thread pass checks them without one.
            PluginHarness::pumpMessages();
        }
        else
        {
            harness.loadState (loaded);
        }

        // Shown at once, on the page that was shown.
        EXPECT_EQ (A::currentPage (editor), Editor::checklistPage);
        // The date label shows the loaded selected day, three days back, not today.
        EXPECT_EQ (findById<juce::Label> (editor, "date").getText(), keyFromToday (-3));
        EXPECT_EQ (findById<juce::TextEditor> (editor, "notes").getText(), "loaded note");
        EXPECT_EQ (findById<juce::TextEditor> (editor, "sticky").getText(), "loaded sticky");
        EXPECT_EQ (findById<juce::TextEditor> (editor, "ideas").getText(), "loaded ideas");
        EXPECT_EQ (findById<juce::TextEditor> (editor, "lyrics").getText(), "loaded lyrics");
        EXPECT_EQ (rowsOf (editor), (Items { { true, "one" }, { false, "two" }, { false, "three" } }));

        // isShowing also needs every parent to be visible, so this checks that the rebuilt rows
        // are really on screen, not just present.
        for (auto* row : A::rows (editor))
            EXPECT_TRUE (row->isShowing());

        EXPECT_EQ (editor.getWidth(), 600);
        EXPECT_EQ (editor.getHeight(), 800);

        auto& canvas = findById<Editor::DrawCanvas> (editor, "canvas");
        // Samples are taken at fractions of the canvas size: a quarter across falls in the black
        // left half, seven eighths across in the empty right half.
        const auto shownDrawing = A::image (canvas);
        ASSERT_TRUE (shownDrawing.isValid());
        EXPECT_TRUE (isInk (shownDrawing, canvas.getWidth() / 4, canvas.getHeight() / 2));
        EXPECT_FALSE (isInk (shownDrawing, canvas.getWidth() * 7 / 8, canvas.getHeight() / 2));

        // Pumped first so that a change notification sent late from the load would still be
        // counted.
        PluginHarness::pumpMessages();
        EXPECT_EQ (marks.stateChanges, 0) << "showing a loaded notebook is not an edit";

        // One edit on each page, as the user makes it.
        struct Edit
        {
            const char* page;
            int tab;
            std::function<void()> make;
        };

        // Three quarters across lies in the empty right half, so the new stroke can be told apart
        // from the loaded ink while seven eighths stays empty.
        const auto x = canvas.getWidth() * 3 / 4;
        // The diary, ideas and lyrics edits type without a click, so each relies on the tab click
        // giving that page's text the keys. The checklist edit ticks the second row, "two".
        const Edit edits[] = {
            { "diary", Editor::notesPage, [&] { window.keys.type ("!"); } },
            { "checklist", Editor::checklistPage, [&] { window.mouse.click (window.mouse.centreOf (A::checkbox (*A::rows (editor)[1]))); } },
            { "ideas", Editor::ideasPage, [&] { window.keys.type ("?"); } },
            { "lyrics", Editor::lyricsPage, [&] { window.keys.type ("#"); } },
            { "drawing", Editor::drawingPage, [&] {
                 // A vertical stroke from a quarter to three quarters of the height, so it crosses
                 // the middle row that is sampled afterwards.
                 window.mouse.press (window.mouse.pointIn (canvas, { x, canvas.getHeight() / 4 }));
                 window.mouse.dragTo (window.mouse.pointIn (canvas, { x, canvas.getHeight() * 3 / 4 }));
                 window.mouse.release (window.mouse.pointIn (canvas, { x, canvas.getHeight() * 3 / 4 }));
             } },
            { "sticky note, on the about page", Editor::aboutPage, [&] {
                 window.mouse.click (window.mouse.centreOf (findById<juce::TextEditor> (editor, "sticky")));
                 window.keys.type ("+");
             } },
        };

        for (const auto& edit : edits)
        {
            SCOPED_TRACE (edit.page);
            window.clickTab (edit.tab);
            edit.make();
            PluginHarness::pumpMessages();
        }

        // Every field: what was edited builds on the loaded content, the rest is kept.
        auto& p = harness.processor();
        // The typed "!" is appended to the loaded note under the loaded day; the other day's entry
        // is untouched.
        EXPECT_EQ (p.notes, (std::map<juce::String, juce::String> { { keyFromToday (-3), "loaded note!" }, { keyFromToday (-1), "other day" } }));
        EXPECT_EQ (p.currentDate, keyFromToday (-3));
        // "loaded sticky" has 13 characters, plus the typed "+", makes 14. The click lands at the
        // centre, so the caret position is not fixed and only the remaining characters are
        // compared.
        EXPECT_EQ (p.sticky.length(), 14) << "one key typed where the click put the caret";
        EXPECT_EQ (p.sticky.removeCharacters ("+"), "loaded sticky");
        EXPECT_EQ (p.ideas, "loaded ideas?");
        EXPECT_EQ (p.lyrics, "loaded lyrics#");
        // Only the second row changed, from unticked to ticked.
        EXPECT_EQ (itemsOf (p.checklist), (Items { { true, "one" }, { true, "two" }, { false, "three" } }));
        EXPECT_EQ (p.editorW, 600);
        EXPECT_EQ (p.editorH, 800);

        const auto stored = CanvasHelpers::decode (p.draw);
        ASSERT_TRUE (stored.isValid());
        EXPECT_TRUE (isInk (stored, stored.getWidth() / 4, stored.getHeight() / 2)) << "the loaded drawing is kept";
        EXPECT_TRUE (isInk (stored, x, stored.getHeight() / 2)) << "the new stroke";
        EXPECT_FALSE (isInk (stored, stored.getWidth() * 7 / 8, stored.getHeight() / 2));
    }
}

TEST (LoadedNotebook, WritesWhatANewlyOpenedWindowWritesAndMarksNothing)
{
    struct Case
    {
        const char* name;
        juce::String json;
    };

    // The serialised full notebook is reused as text for the first case.
    const auto full = stateOf (fillLoadedNotebook);

    // The third case selects a day with no entry, keeps only notes from 2001 and stores a height
    // of 2000, so the load must fill in or adjust what the window would otherwise write.
    const Case cases[] = {
        { "a full notebook", full.toString() },
        { "an empty object: today's entry and the blank drawing", "{}" },
        { "a day without an entry and no drawing", R"({"currentDate": ")" + keyFromToday (-2) + R"(", "notes": {"2001-01-01": "x"}, "editorH": 2000})" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // What a window opened after the load leaves in the processor.
        PluginHarness reopened;
        // The expected state is what a window opened after the load leaves in the processor;
        // opening a window can write, for example the shown day's entry.
        reopened.loadState (c.json);
        reopened.openEditor();
        const auto expected = reopened.saveState();

        PluginHarness harness;
        fillWindowContent (harness.processor());
        // A drawing is present beforehand, so a state that brings no drawing has to replace it
        // rather than leave it as it is.
        harness.processor().draw = halfBlackDrawing();
        auto& editor = harness.openEditor();
        // Set directly because this window is not on the desktop, so no mouse click can reach a
        // tab.
        A::setPage (editor, Editor::drawingPage);
        HostChangeCounter marks (harness.processor());

        harness.loadState (c.json);
        PluginHarness::pumpMessages();

        // The saved states are compared as text, so any difference in any field fails.
        EXPECT_EQ (harness.saveState().toString(), expected.toString());
        EXPECT_EQ (marks.stateChanges, 0);
        EXPECT_EQ (A::currentPage (editor), Editor::drawingPage);
    }
}

TEST (LoadedNotebook, ARejectedStateChangesNothingInTheWindow)
{
    PluginHarness harness;
    fillWindowContent (harness.processor());
    OpenWindow window (harness);
    window.clickTab (Editor::ideasPage);
    // The window now holds "old ideas" plus "!" in the ideas page, with the caret right after the
    // "!".
    window.keys.type ("!");
    PluginHarness::pumpMessages();

    // An empty string, text that is not JSON, and a JSON array instead of an object.
    for (const auto* rejected : { "", "not json", "[1, 2]" })
    {
        harness.loadState (juce::String (rejected));
        PluginHarness::pumpMessages();
    }

    // The text, the caret and the focus stay where the user left them.
    window.keys.type ("?");
    PluginHarness::pumpMessages();
    const auto ideas = findById<juce::TextEditor> (window.editor, "ideas").getText();
    // "old ideas" has 9 characters, plus "!" and "?", makes 11.
    EXPECT_EQ (ideas.length(), 11);
    // "!?" must appear together: the second key landed exactly where the first left the caret.
    EXPECT_TRUE (ideas.contains ("!?")) << ideas;
    EXPECT_EQ (ideas.removeCharacters ("!?"), "old ideas");
    // The processor also keeps the edited text rather than anything the rejected loads carried.
    EXPECT_EQ (harness.processor().ideas, ideas);
}

TEST (LoadedNotebook, AStateLoadedOnAnotherThreadAfterTheWindowClosedTouchesNoWindow)
{
    const auto loaded = stateOf (fillLoadedNotebook);

    PluginHarness harness;
    fillWindowContent (harness.processor());
    harness.openEditorOnDesktop();

    // The load finishes on the worker thread, and the window is closed before any message is
    // pumped; the pump after the close must not reach the deleted window.
    std::thread ([&] { harness.loadState (loaded); }).join();
    harness.closeEditor();
    PluginHarness::pumpMessages();

    // The next window shows the loaded notebook.
    auto& editor = harness.openEditor();
    // The loaded content reaches the next window through the processor alone.
    EXPECT_EQ (findById<juce::TextEditor> (editor, "notes").getText(), "loaded note");
    EXPECT_EQ (findById<juce::TextEditor> (editor, "sticky").getText(), "loaded sticky");
    EXPECT_EQ (rowsOf (editor), (Items { { true, "one" }, { false, "two" }, { false, "three" } }));
}
