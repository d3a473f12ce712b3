// The window's layout at the sizes it can take: every rectangle and font
// height, the halves that round away from zero, the checklist column, which
// components each page shows, and what a resize leaves alone.
#include "helpers/EditorAccess.h"
#include "helpers/HostChangeCounter.h"
#include "helpers/PluginHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using A = NoteloftEditorTestAccess;
    using Rect = juce::Rectangle<int>;

    // One expected layout per window size. Each Rect is (x, y, width, height). content is shared
    // by the notes, ideas and lyrics editors and the canvas, and placeholder is shared by both
    // placeholders.
    struct LayoutCase
    {
        // The size handed to setSize; each case keeps width to height at 3 : 4, e.g. 538 x 717.
        int width, height;
        // Compared exactly as floats, so each is the full-size value times the scale unrounded,
        // e.g. 27 * 0.75 = 20.25 and 3 * 0.75 = 2.25.
        float notesFont, stickyFont, dateFont, brushSize;
        Rect content, date, prevDay, nextDay, sticky, stickyText, placeholder;
        // All six tabs share one column, so only x and width are common to them.
        int tabX, tabWidth;
        // Indexed by tab number 0 to 5; in every case the last tab is taller than the other five
        // (114 against 105 at full size).
        std::array<int, 6> tabY, tabHeight;
        Rect pencil, eraser, clear;
        // Where the two checklist buttons sit when the checklist has no rows.
        Rect addItemWithoutRows, clearCompletedWithoutRows;
        // With exactly two rows: both row rectangles and the buttons pushed below them.
        Rect firstRow, secondRow, addItemWithTwoRows, clearCompletedWithTwoRows;
    };

    // e = 1; e = 0.75, where halves round away from zero ([6] = 5, [34] = 26,
    // [150] = 113); and the smallest window, e = 717 / 1024.
    const LayoutCase layoutCases[] = {
        { 768, 1024, 27.0f, 24.0f, 33.0f, 3.0f, { 80, 320, 588, 604 }, { 107, 220, 160, 28 }, { 130, 285, 40, 35 }, { 200, 285, 40, 35 }, { 328, 60, 220, 206 }, { 346, 78, 184, 170 }, { 84, 322, 580, 600 }, 694, 74, { 89, 213, 342, 451, 566, 667 }, { 105, 105, 105, 105, 105, 114 }, { 80, 286, 56, 28 }, { 142, 286, 56, 28 }, { 208, 286, 72, 28 }, { 80, 360, 120, 28 }, { 212, 360, 150, 28 }, { 80, 354, 588, 34 }, { 80, 396, 588, 34 }, { 80, 444, 120, 28 }, { 212, 444, 150, 28 } },
        { 576, 768, 20.25f, 18.0f, 24.75f, 2.25f, { 60, 240, 441, 453 }, { 80, 165, 120, 21 }, { 98, 214, 30, 26 }, { 150, 214, 30, 26 }, { 246, 45, 165, 154 }, { 260, 59, 137, 126 }, { 63, 242, 435, 449 }, 520, 56, { 67, 160, 257, 338, 425, 500 }, { 79, 79, 79, 79, 79, 85 }, { 60, 214, 42, 21 }, { 107, 214, 42, 21 }, { 157, 214, 54, 21 }, { 60, 271, 90, 21 }, { 159, 271, 113, 21 }, { 60, 266, 441, 26 }, { 60, 298, 441, 26 }, { 60, 335, 90, 21 }, { 159, 335, 113, 21 } },
        { 538, 717, 18.9052734375f, 16.8046875f, 23.1064453125f, 2.1005859375f, { 56, 224, 412, 423 }, { 75, 154, 112, 20 }, { 91, 200, 28, 25 }, { 140, 200, 28, 25 }, { 230, 42, 154, 144 }, { 243, 55, 128, 118 }, { 59, 225, 406, 421 }, 486, 52, { 62, 149, 240, 316, 396, 467 }, { 73, 73, 73, 73, 73, 80 }, { 56, 200, 39, 20 }, { 99, 200, 39, 20 }, { 145, 200, 50, 20 }, { 56, 252, 84, 20 }, { 148, 252, 105, 20 }, { 56, 248, 412, 24 }, { 56, 278, 412, 24 }, { 56, 312, 84, 20 }, { 148, 312, 105, 20 } },
    };

    /** Replaces whatever rows the checklist holds with `count` blank rows. */
    void setRowCount (NoteloftAudioProcessorEditor& editor, int count)
    {
        // A reference to the editor's own row list, so clearing and adding here change what the
        // editor lays out.
        auto& rows = A::rows (editor);

        // Rows leave the editor's children before the list is emptied, so no child remains
        // attached to a row no longer in the list.
        for (auto* row : rows)
            editor.removeChildComponent (row);

        rows.clear();

        // Rows are numbered from 1. add returns the pointer it stored, so one expression both
        // stores the row and makes it a visible child.
        for (int i = 1; i <= count; ++i)
            editor.addAndMakeVisible (rows.add (new NoteloftEditorTestAccess::Row (nullptr, i)));

        // Only the checklist part of the layout is rerun. This is the path that places rows and
        // buttons without a full resized(), which the test later compares against.
        A::layoutChecklist (editor);
    }
}

//==============================================================================
TEST (EditorLayout, EveryRectangleAndFontHeightAtEachWindowSize)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();

    // Cases run in order at 1024, 768 and then 717 high on one editor, so each case starts from
    // the previous case's size.
    for (const auto& c : layoutCases)
    {
        // Failures are tagged with the size, since one loop checks all three windows.
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));

        // The checklist is emptied before the resize, so the layout that setSize triggers is the
        // one that places the buttons without rows.
        setRowCount (editor, 0);
        editor.setSize (c.width, c.height);

        // The same content rectangle is expected for the notes, ideas, lyrics and canvas
        // components below.
        EXPECT_EQ (A::notesEditor (editor).getBounds(), c.content);
        EXPECT_EQ (A::dateLabel (editor).getBounds(), c.date);
        EXPECT_EQ (A::prevDayButton (editor).getBounds(), c.prevDay);
        EXPECT_EQ (A::nextDayButton (editor).getBounds(), c.nextDay);
        // The note's rectangle comes from the access helper, not a component. Its text sits inside
        // with an inset of [18]: 346 - 328 = 18 at full size, 14 at 0.75 (13.5 rounded away), and
        // 13 at 717 high.
        EXPECT_EQ (A::stickyBounds (editor), c.sticky);
        EXPECT_EQ (A::stickyEditor (editor).getBounds(), c.stickyText);
        EXPECT_EQ (A::ideasEditor (editor).getBounds(), c.content);
        EXPECT_EQ (A::ideasPlaceholder (editor).getBounds(), c.placeholder);
        EXPECT_EQ (A::lyricsEditor (editor).getBounds(), c.content);
        EXPECT_EQ (A::lyricsPlaceholder (editor).getBounds(), c.placeholder);
        EXPECT_EQ (A::canvas (editor).getBounds(), c.content);
        EXPECT_EQ (A::pencilButton (editor).getBounds(), c.pencil);
        EXPECT_EQ (A::eraserButton (editor).getBounds(), c.eraser);
        EXPECT_EQ (A::clearButton (editor).getBounds(), c.clear);

        // Every tab shares tabX and tabWidth; only y and height vary per tab.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (A::tabButton (editor, i).getBounds(), Rect (c.tabX, c.tabY[(size_t) i], c.tabWidth, c.tabHeight[(size_t) i])) << "tab " << i;

        // Font heights are the scaled heights, unrounded.
        EXPECT_EQ (A::notesEditor (editor).getFont().getHeight(), c.notesFont);
        // The ideas and lyrics editors and both placeholders use the same scaled height as the
        // notes.
        EXPECT_EQ (A::ideasEditor (editor).getFont().getHeight(), c.notesFont);
        EXPECT_EQ (A::lyricsEditor (editor).getFont().getHeight(), c.notesFont);
        EXPECT_EQ (A::stickyEditor (editor).getFont().getHeight(), c.stickyFont);
        EXPECT_EQ (A::dateLabel (editor).getFont().getHeight(), c.dateFont);
        EXPECT_EQ (A::ideasPlaceholder (editor).getFont().getHeight(), c.notesFont);
        EXPECT_EQ (A::lyricsPlaceholder (editor).getFont().getHeight(), c.notesFont);
        // The brush size scales like the fonts and is compared exactly: 3 at full size, 2.25 at
        // 0.75.
        EXPECT_EQ (A::canvas (editor).brushSize, c.brushSize);

        // Without rows the buttons take the first row's place, [6] lower.
        EXPECT_EQ (A::addItemButton (editor).getBounds(), c.addItemWithoutRows);
        // At full size the first row would start at 354, so the buttons sit at 360. At 0.75 the
        // row would be at 266 and the buttons at 271, because [6] = 4.5 rounds to 5.
        EXPECT_EQ (A::clearCompletedButton (editor).getBounds(), c.clearCompletedWithoutRows);

        // Rows at a pitch of [34] + [8], the buttons where a third would go.
        setRowCount (editor, 2);
        // At full size the rows are 34 high and 42 apart (354 to 396). At 0.75 they are 26 high
        // and 32 apart (266 to 298).
        EXPECT_EQ (A::rows (editor)[0]->getBounds(), c.firstRow);
        EXPECT_EQ (A::rows (editor)[1]->getBounds(), c.secondRow);
        // At full size a third row would start at 354 + 2 * 42 = 438, and the buttons sit [6]
        // below it at 444.
        EXPECT_EQ (A::addItemButton (editor).getBounds(), c.addItemWithTwoRows);
        EXPECT_EQ (A::clearCompletedButton (editor).getBounds(), c.clearCompletedWithTwoRows);

        // A full layout places the rows the same way.
        editor.resized();
        // After a full resized(), the second row must match what layoutChecklist alone produced,
        // so both paths place rows the same way.
        EXPECT_EQ (A::rows (editor)[1]->getBounds(), c.secondRow);
    }
}

// At 576 x 768 the scale is 0.75, and each chosen length lands exactly on a half.
TEST (EditorLayout, LengthsRoundHalvesAwayFromZero)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();
    editor.setSize (576, 768);

    struct Case
    {
        float k;
        int expected;
    };
    // Each product is a half: 6 * 0.75 = 4.5 gives 5, 10 * 0.75 = 7.5 gives 8, 130 * 0.75 = 97.5
    // gives 98, and 2 * 0.75 = 1.5 gives 2.
    const Case cases[] = { { 6.0f, 5 }, { 2.0f, 2 }, { 10.0f, 8 }, { 18.0f, 14 }, { 34.0f, 26 }, { 130.0f, 98 }, { 150.0f, 113 } };

    for (const auto& c : cases)
        EXPECT_EQ (A::scaledLength (editor, c.k), c.expected) << c.k;

    // A negative half goes away from zero, to -3 rather than -2.
    EXPECT_EQ (A::roundToPixel (-2.5f), -3);
    // The largest float below 0.5 must give 0. Adding 0.5 to it and flooring would give 1, because
    // the float sum rounds to exactly 1.0.
    EXPECT_EQ (A::roundToPixel (0.49999997f), 0);
}

//==============================================================================
TEST (EditorPages, EachPageShowsItsOwnComponentsAndTheStickyNoteAndTabsAlways)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();
    // Two rows give the checklist page components of its own to show and hide.
    setRowCount (editor, 2);

    // Pages 0 to 4 each list their own components. Page 5 has no group, so on page 5 every listed
    // component must be hidden.
    const std::vector<std::pair<int, std::vector<juce::Component*>>> groups {
        { 0, { &A::notesEditor (editor), &A::dateLabel (editor), &A::prevDayButton (editor), &A::nextDayButton (editor) } },
        { 1, { A::rows (editor)[0], A::rows (editor)[1], &A::addItemButton (editor), &A::clearCompletedButton (editor) } },
        { 2, { &A::ideasEditor (editor), &A::ideasPlaceholder (editor) } },
        { 3, { &A::lyricsEditor (editor), &A::lyricsPlaceholder (editor) } },
        { 4, { &A::canvas (editor), &A::pencilButton (editor), &A::eraserButton (editor), &A::clearButton (editor) } },
    };

    // All six pages are visited, each checked against every group.
    for (int page = 0; page < 6; ++page)
    {
        SCOPED_TRACE (page);
        A::setPage (editor, page);
        EXPECT_EQ (A::currentPage (editor), page);

        // A component must be visible exactly when its group's page is the current one.
        for (const auto& [groupPage, components] : groups)
            for (auto* c : components)
                EXPECT_EQ (c->isVisible(), groupPage == page) << "component of page " << groupPage;

        // The sticky note and all six tabs stay visible whichever page is shown.
        EXPECT_TRUE (A::stickyEditor (editor).isVisible());

        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE (A::tabButton (editor, i).isVisible());
    }
}

TEST (EditorLayout, AResizeRunsNoTextHandlerAndKeepsEveryCaret)
{
    PluginHarness harness;
    auto& p = harness.processor();
    auto& editor = harness.openEditor();
    // Showing the editor first lets the one-time size restore happen before any text is set or
    // changes are counted.
    editor.setVisible (true);

    struct Text
    {
        juce::TextEditor& editor;
        juce::String text;
        int caret;
    };
    // The ideas text is 1000 characters, with the caret placed at 517 in its middle; the sticky
    // note's caret sits at its start.
    Text texts[] = {
        { A::notesEditor (editor), "a note\nwith two lines", 3 },
        { A::ideasEditor (editor), juce::String::repeatedString ("idea ", 200), 517 },
        { A::lyricsEditor (editor), "la la la", 8 },
        { A::stickyEditor (editor), "pinned", 0 },
    };

    for (auto& t : texts)
    {
        // With false, setText sends no change message, so setting up the texts triggers no
        // handler.
        t.editor.setText (t.text, false);
        t.editor.setCaretPosition (t.caret);
    }

    // What the processor holds differs on purpose: a handler would overwrite it.
    p.sticky = p.ideas = p.lyrics = "untouched";
    const auto notesBefore = p.notes;

    // Counting starts after the texts are set, so only the three resizes can count.
    HostChangeCounter hostChanges (p);

    // Each size differs from the one before, so each setSize is a real resize.
    for (const auto& [w, h] : { std::pair { 576, 768 }, std::pair { 538, 717 }, std::pair { 768, 1024 } })
    {
        editor.setSize (w, h);
        // Pending messages are run so any asynchronous update lands before the texts and carets
        // are read.
        PluginHarness::pumpMessages();

        for (const auto& t : texts)
        {
            EXPECT_EQ (t.editor.getText(), t.text);
            EXPECT_EQ (t.editor.getCaretPosition(), t.caret);
        }
    }

    EXPECT_EQ (p.sticky, "untouched");
    EXPECT_EQ (p.ideas, "untouched");
    EXPECT_EQ (p.lyrics, "untouched");
    EXPECT_EQ (p.notes, notesBefore);
    // Three resizes give three state changes; the texts add none.
    EXPECT_EQ (hostChanges.stateChanges, 3) << "only the size is an edit";
}

// Whatever sizes the window took while a page was hidden, the page shows its
// whole text laid out in the font of the layout it is shown in.
TEST (EditorLayout, EachShownTextIsLaidOutInTheCurrentFont)
{
    struct Case
    {
        const char* name;
        int openHeight;
        // Sizes the window takes while the notes page is showing, before the other pages are
        // opened.
        std::vector<int> heightsOnTheNotesPage;
    };
    const Case cases[] = {
        { "opened at full size", 1024, {} },
        { "opened smaller", 768, {} },
        { "made smaller", 1024, { 768 } },
        { "made smaller and back", 1024, { 768, 1024 } },
        { "opened smaller, made full size", 768, { 1024 } },
    };

    const auto text = juce::String::repeatedString ("a line of words that wraps ", 40);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PluginHarness harness;
        auto& p = harness.processor();
        // The saved height decides the size the window opens at.
        p.editorH = c.openHeight;
        p.sticky = p.ideas = p.lyrics = text;
        // The one note entry is dated today, so the notes page shows this text when it opens.
        p.currentDate = formatDate (TestClock::now());
        p.notes = { { p.currentDate, text } };
        auto& editor = harness.openEditor();

        // Width is three quarters of height: 768 gives 576 and 1024 gives 768.
        for (const auto height : c.heightsOnTheNotesPage)
            editor.setSize (height * 3 / 4, height);

        // The sticky note is paired with page 0 because it is shown on every page.
        for (const auto& [page, textEditor] : { std::pair { 0, &A::notesEditor (editor) },
                                                std::pair { 2, &A::ideasEditor (editor) },
                                                std::pair { 3, &A::lyricsEditor (editor) },
                                                std::pair { 0, &A::stickyEditor (editor) } })
        {
            SCOPED_TRACE (textEditor->getComponentID());
            // Calling the tab's onClick switches pages the same way a click on that tab does.
            A::tabButton (editor, page).onClick();
            // ASSERT ends this case at once if the page lost its text, since the height check
            // would mean nothing then.
            ASSERT_EQ (textEditor->getText(), text);

            // Laying the text out again in the editor's font changes nothing.
            const auto height = textEditor->getTextHeight();
            // Applying the current font to all the text lays it out anew. An unchanged height
            // shows the text was already laid out in that font.
            textEditor->applyFontToAllText (textEditor->getFont());
            EXPECT_EQ (textEditor->getTextHeight(), height);
        }
    }
}
