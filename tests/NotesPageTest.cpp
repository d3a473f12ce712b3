// The dated notes page: day keys, the first day a window shows, the day steps,
// storing every keystroke, the hint of the empty notes editor, and a round
// trip through the saved state. Days are written relative to today.
#include "helpers/EditorAccess.h"
#include "helpers/HostChangeCounter.h"
#include "helpers/PluginHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
    using Access = NoteloftEditorTestAccess;
    using Editor = NoteloftAudioProcessorEditor;
    using Notes = std::map<juce::String, juce::String>;

    /** Local midnight `offset` days from today. */
    juce::Time midnightFromToday (int offset)
    {
        // Adds the offset to the day of the month and lets juce::Time build the local midnight
        // from the result.
        const auto now = TestClock::now();
        return juce::Time (now.getYear(), now.getMonth(), now.getDayOfMonth() + offset, 0, 0, 0, 0, true);
    }

    juce::String keyFromToday (int offset)
    {
        return midnightFromToday (offset).formatted ("%Y-%m-%d");
    }

    /** "@n" stands for the key n days from today ("@0" is today); any other
        text is a key as written.
    */
    juce::String resolve (const juce::String& key)
    {
        // For "@-3" the text after the '@' is "-3", getIntValue gives -3, and the key of three
        // days ago is returned; "" and "2024-1-5" are returned unchanged.
        return key.startsWithChar ('@') ? keyFromToday (key.substring (1).getIntValue()) : key;
    }

    // If two written keys resolve to the same key, the one that comes later in map order wins.
    Notes resolve (const Notes& notes)
    {
        Notes result;

        for (const auto& [key, text] : notes)
            result[resolve (key)] = text;

        return result;
    }

    class NotesPage : public testing::Test
    {
    protected:
        NoteloftAudioProcessor& processor() { return harness.processor(); }

        // Writes the notes and the selected day before the editor exists, so the window's first
        // day is chosen from them; the editor is not put on the desktop.
        Editor& openWith (const Notes& notes, const juce::String& currentDate)
        {
            processor().notes = resolve (notes);
            processor().currentDate = resolve (currentDate);
            return harness.openEditor();
        }

        /** The page shows `key` everywhere it should, with `text` in the editor. */
        static void expectShows (Editor& editor, NoteloftAudioProcessor& p, const juce::String& key, const juce::String& text)
        {
            // Four views of the same day must agree: the label, the processor's selected day, the
            // editor's displayed date and the text in the notes editor.
            EXPECT_EQ (Access::dateLabel (editor).getText(), key);
            EXPECT_EQ (p.currentDate, key);
            EXPECT_EQ (formatDate (Access::displayedDate (editor)), key);
            EXPECT_EQ (Access::notesEditor (editor).getText(), text);

            // A local midnight (read through the local-time conversion, which
            // also holds for the times before the epoch east of Greenwich).
            const auto shown = Access::displayedDate (editor);
            EXPECT_EQ (shown.formatted ("%H:%M:%S"), "00:00:00");
            // The "%H:%M:%S" format hides milliseconds, so a whole-second value is checked on its
            // own.
            EXPECT_EQ (shown.toMilliseconds() % 1000, 0);
        }

        static void type (Editor& editor, const juce::String& text)
        {
            // insertTextAtCaret acts like a keystroke at the caret and fires the editor's change
            // handling; the pump lets that finish before the caller reads the processor.
            Access::notesEditor (editor).insertTextAtCaret (text);
            PluginHarness::pumpMessages();
        }

        PluginHarness harness;
    };
}

//==============================================================================
TEST (DayKey, FormatDateWritesTheLocalDay)
{
    // juce::Time months count from zero, so 2 is March, 11 is December and 0 is January; the time
    // of day does not change the key.
    EXPECT_EQ (formatDate (juce::Time (2025, 2, 7, 13, 45, 10, 500, true)), "2025-03-07");
    EXPECT_EQ (formatDate (juce::Time (2025, 11, 31, 23, 59, 59, 999, true)), "2025-12-31");
    EXPECT_EQ (formatDate (juce::Time (1999, 0, 1, 0, 0, 0, 0, true)), "1999-01-01");
}

TEST (DayKey, ParseDateGivesTheLocalMidnightOfTheDayAKeyNames)
{
    struct Case
    {
        const char* key;
        int year, month, day;
    };

    // Out-of-range parts carry over like calendar arithmetic: "2024-01-400" is 399 days after
    // 2024-01-01; 2024 has 366 days, so it lands on day 34 of 2025, which is 3 February 2025.
    const Case cases[] = {
        { "2025-03-07", 2025, 3, 7 },
        { "2024-02-29", 2024, 2, 29 },
        { "2024-02-30", 2024, 3, 1 }, // out-of-range days and months carry over
        { "2023-02-29", 2023, 3, 1 },
        { "2024-03-00", 2024, 2, 29 },
        { "2023-13-01", 2024, 1, 1 },
        { "2024-00-10", 2023, 12, 10 },
        { "2024-01-400", 2025, 2, 3 },
        { "2024-1-5", 2024, 1, 5 }, // other shapes of the same day
        { " 2024- +3-07", 2024, 3, 7 }, // leading blanks and a sign are read
        { "2024-03-07 extra", 2024, 3, 7 }, // reading stops at the first non-digit
        { "2024-03-07T10", 2024, 3, 7 },
        { "2024--07", 2023, 12, 7 }, // an empty part reads as 0
        { "2024-xx-07", 2023, 12, 7 }, // so does a part without digits
        { "9999-12-31", 9999, 12, 31 },

        // Days before 1970, and keys that name no day, show as 1970-01-01.
        { "1970-01-01", 1970, 1, 1 },
        { "1969-12-31", 1970, 1, 1 },
        { "0000-01-01", 1970, 1, 1 },
        { "-5-01-01", 1970, 1, 1 }, // four parts
        { "abc", 1970, 1, 1 },
        { "", 1970, 1, 1 },
        { "2024-03", 1970, 1, 1 },
        { "2024-03-07-01", 1970, 1, 1 },
        { "abc-def-ghi", 1970, 1, 1 },
        { "+2147483647-12-31", 9999, 12, 31 }, // the largest year a key can hold
        { "2024-1-99999999999999999999", 9999, 12, 31 }, // numbers beyond int saturate
        { "99999999999-01-01", 9999, 12, 31 }, // days after 9999-12-31 show as that day
        { "10000-01-01", 9999, 12, 31 },
        { "9999-12-32", 9999, 12, 31 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto parsed = parseDate (c.key);
        // Compared as milliseconds with the local midnight built from the expected fields; the
        // month is one-based here, so one is taken off for juce::Time.
        EXPECT_EQ (parsed.toMilliseconds(), juce::Time (c.year, c.month - 1, c.day, 0, 0, 0, 0, true).toMilliseconds());
        // Formatting the parsed time must give back the zero-padded expected key, so it is checked
        // as well.
        EXPECT_EQ (formatDate (parsed), juce::String::formatted ("%04d-%02d-%02d", c.year, c.month, c.day));
    }
}

//==============================================================================
TEST_F (NotesPage, FirstDayComesFromTheSelectedDayOrTheNotesButNeverAfterToday)
{
    struct Case
    {
        const char* name;
        Notes notes;
        const char* currentDate;
        const char* shown;
        const char* text;
    };

    // In "latest note not after today" the note two days ahead is passed over, and the day three
    // back is chosen although its text is empty. In "its own key holds the day's text" both keys
    // name 2024-01-05, and the text comes from the key written in that form.
    const Case cases[] = {
        { "new processor", {}, "", "@0", "" },
        { "selected day after today", { { "@1", "tomorrow" } }, "@1", "@0", "" },
        { "selected day before today", { { "@-5", "five" }, { "@-1", "one" } }, "@-5", "@-5", "five" },
        { "latest note not after today", { { "@-9", "nine" }, { "@-3", "" }, { "@2", "x" } }, "", "@-3", "" },
        { "note of today", { { "@-9", "nine" }, { "@0", "now" }, { "@2", "x" } }, "", "@0", "now" },
        { "every note after today", { { "@1", "x" }, { "@5", "y" } }, "", "@0", "" },
        { "latest key of another shape", { { "2024-1-5", "old" } }, "", "2024-01-05", "old" },
        { "selected key of another shape", { { "2024-1-5", "old" } }, "2024-1-5", "2024-01-05", "old" },
        { "its own key holds the day's text", { { "2024-01-05", "new" }, { "2024-1-5", "old" } }, "2024-1-5", "2024-01-05", "new" },
        { "carried-over selected day", {}, "2024-02-30", "2024-03-01", "" },
        { "selected day before 1970", { { "0000-01-01", "ancient" } }, "0000-01-01", "1970-01-01", "ancient" },
        { "selected day that names no day", {}, "abc", "1970-01-01", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from a closed window, so that opening it chooses the first day again
        // from the new notes.
        harness.closeEditor();
        processor().notes = resolve (c.notes);
        processor().currentDate = resolve (c.currentDate);

        // Attached before the window opens, so any change notification sent while opening is
        // counted.
        HostChangeCounter changes (processor());
        auto& editor = harness.openEditor();
        const auto shown = resolve (c.shown);

        expectShows (editor, processor(), shown, c.text);
        // The displayed date is the exact midnight that parseDate gives for the shown key.
        EXPECT_EQ (Access::displayedDate (editor).toMilliseconds(), parseDate (shown).toMilliseconds());

        // The shown day gets its entry; nothing else in the notes changes.
        auto expected = resolve (c.notes);
        // If the shown day already has this text the map is unchanged; otherwise its entry is
        // added with the shown text.
        expected[shown] = c.text;
        EXPECT_EQ (processor().notes, expected);

        EXPECT_EQ (changes.stateChanges, 0) << "opening the window is no edit";
    }
}

TEST_F (NotesPage, EditsOfADayReachedThroughAKeyOfAnotherShapeGoToItsOwnKey)
{
    auto& editor = openWith ({ { "2024-1-5", "old" }, { "@-1", "one" } }, "");
    // The selected day is empty, so the latest day not after today is chosen, which is yesterday.
    expectShows (editor, processor(), keyFromToday (-1), "one");

    // The earlier day is reached through the key "2024-1-5" but is shown under its own key
    // "2024-01-05".
    Access::goToPreviousDate (editor);
    expectShows (editor, processor(), "2024-01-05", "old");

    // The step leaves the caret at the end of "old", so the typed text is appended.
    type (editor, "er");
    EXPECT_EQ (processor().notes["2024-01-05"], "older");
    EXPECT_EQ (processor().notes["2024-1-5"], "old");

    // Both keys name the same day, which is one stop on the way to today.
    Access::goToNextDate (editor);
    expectShows (editor, processor(), keyFromToday (-1), "one");
    Access::goToPreviousDate (editor);
    expectShows (editor, processor(), "2024-01-05", "older");
    Access::goToNextDate (editor);
    // Two steps: from 2024-01-05 to yesterday, then to today.
    Access::goToNextDate (editor);
    expectShows (editor, processor(), keyFromToday (0), "");
}

//==============================================================================
TEST_F (NotesPage, DayStepsSkipBlankDaysReachTodayAndNeverPassIt)
{
    enum Direction
    {
        previous,
        next
    };
    struct Step
    {
        Direction direction;
        const char* shown;
        const char* text;
    };

    struct Case
    {
        const char* name;
        Notes notes;
        const char* start;
        std::vector<Step> steps;
        Notes finalNotes;
    };

    // In the first case the first next skips the empty day and the white-space day and lands on
    // two days back. The second next reaches today, and the third stays there and saves today's
    // empty entry, which is why today appears in the final notes.
    const Case cases[] = {
        { "empty and white-space days are skipped",
          { { "@-5", "five" }, { "@-4", "" }, { "@-3", " \n\t " }, { "@-2", "two" } },
          "@-5",
          { { next, "@-2", "two" }, { next, "@0", "" }, { next, "@0", "" }, { previous, "@-2", "two" }, { previous, "@-5", "five" }, { previous, "@-5", "five" } },
          { { "@-5", "five" }, { "@-4", "" }, { "@-3", " \n\t " }, { "@-2", "two" }, { "@0", "" } } },

        { "reaching today creates no entry",
          { { "@-2", "two" } },
          "@-2",
          { { next, "@0", "" } },
          { { "@-2", "two" } } },

        { "a blank today is reachable and days after it are not",
          { { "@-2", "two" }, { "@0", "  " }, { "@3", "later" } },
          "@-2",
          { { next, "@0", "  " }, { next, "@0", "  " } },
          { { "@-2", "two" }, { "@0", "  " }, { "@3", "later" } } },

        { "next from a blank day before today",
          { { "@-6", "six" }, { "@-4", "" }, { "@-2", "two" } },
          "@-4",
          { { next, "@-2", "two" } },
          { { "@-6", "six" }, { "@-4", "" }, { "@-2", "two" } } },

        { "previous from a blank day before today",
          { { "@-6", "six" }, { "@-4", "" }, { "@-2", "two" } },
          "@-4",
          { { previous, "@-6", "six" } },
          { { "@-6", "six" }, { "@-4", "" }, { "@-2", "two" } } },

        { "blank day with nothing earlier and only today later",
          { { "@-4", "" } },
          "@-4",
          { { previous, "@-4", "" }, { next, "@0", "" } },
          { { "@-4", "" } } },

        { "previous on the earliest day only saves",
          { { "@-3", "three" }, { "@-1", "one" } },
          "@-3",
          { { previous, "@-3", "three" } },
          { { "@-3", "three" }, { "@-1", "one" } } },

        { "next on today only saves",
          { { "@-1", "one" } },
          "@0",
          { { next, "@0", "" } },
          { { "@-1", "one" }, { "@0", "" } } },

        { "days of another shape are visited in calendar order",
          { { "2024-1-5", "jan" }, { "2024-02-10", "feb" } },
          "2024-02-10",
          { { previous, "2024-01-05", "jan" }, { next, "2024-02-10", "feb" }, { next, "@0", "" }, { previous, "2024-02-10", "feb" } },
          { { "2024-1-5", "jan" }, { "2024-01-05", "jan" }, { "2024-02-10", "feb" }, { "@0", "" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        harness.closeEditor();
        auto& editor = openWith (c.notes, c.start);
        // Taking operator[] on a temporary copy gives "" for a start day without an entry, and
        // leaves the case's notes as they are.
        expectShows (editor, processor(), resolve (c.start), resolve (c.notes)[resolve (c.start)]);

        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (juce::String (step.direction == next ? "next to " : "previous to ") + step.shown);
            // Kept so that only steps that really change the day have their caret checked.
            const auto before = processor().currentDate;

            if (step.direction == next)
                Access::goToNextDate (editor);
            else
                Access::goToPreviousDate (editor);

            expectShows (editor, processor(), resolve (step.shown), step.text);

            // A step that changes the day puts the caret at the end of its note.
            auto& notesEditor = Access::notesEditor (editor);

            if (processor().currentDate != before)
            {
                EXPECT_EQ (notesEditor.getCaretPosition(), notesEditor.getTotalNumChars());
            }
        }

        // Comparing the whole map shows which entries the steps created or changed and that
        // nothing else did.
        EXPECT_EQ (processor().notes, resolve (c.finalNotes));
    }
}

TEST_F (NotesPage, StepsSaveTheShownNoteFirstAndItsTextMakesItACandidate)
{
    auto& editor = openWith ({ { "@-4", "" }, { "@-2", "two" } }, "@-4");
    auto& notesEditor = Access::notesEditor (editor);

    notesEditor.setText ("fresh", false); // no change message: only the step saves it
    // There is no earlier non-blank day, so the day stays, but the step still writes "fresh" under
    // it.
    Access::goToPreviousDate (editor);
    expectShows (editor, processor(), keyFromToday (-4), "fresh");
    EXPECT_EQ (processor().notes[keyFromToday (-4)], "fresh");

    // The day now holds text, so it is no longer skipped: next goes to two days back, and previous
    // comes back to it.
    Access::goToNextDate (editor);
    Access::goToPreviousDate (editor);
    expectShows (editor, processor(), keyFromToday (-4), "fresh");
}

TEST_F (NotesPage, AShownDayAfterTodayStepsBackToToday)
{
    // As after the clock was set back while the window was open.
    auto& editor = openWith ({ { "@-3", "three" }, { "@0", "today" } }, "@0");
    // The displayed date is set two days past today without changing the selected day or the
    // notes.
    Access::displayedDate (editor) = midnightFromToday (2);

    // No step goes beyond today, so the date stays two days ahead, but the shown text is saved
    // first under that day's key.
    Access::goToNextDate (editor);
    EXPECT_EQ (formatDate (Access::displayedDate (editor)), keyFromToday (2));
    EXPECT_EQ (processor().notes[keyFromToday (2)], "today") << "the step saves the shown text first";

    // Previous lands on today, not on the note three days back.
    Access::goToPreviousDate (editor);
    expectShows (editor, processor(), keyFromToday (0), "today");
}

TEST_F (NotesPage, TodayIsTheDayOfTheInstancesClockEverywhere)
{
    // A clock a minute before midnight of 2001-02-03, whatever the date of
    // the run: loading, the first day and the steps all take today from it,
    // so the note of 2001-02-05 lies in the future throughout.
    processor().currentTime = [] { return juce::Time (2001, 1, 3, 23, 59, 0, 0, true); };
    // With the clock on 2001-02-03, 2001-02-05 lies ahead, so the load selects the latest day not
    // after today, 2001-02-01.
    harness.loadState (juce::String (R"({"notes": {"2001-02-01": "earlier", "2001-02-05": "later"}})"));
    EXPECT_EQ (processor().currentDate, "2001-02-01");

    auto& editor = harness.openEditor();
    expectShows (editor, processor(), "2001-02-01", "earlier");

    // Today is blank and has no entry, yet next still stops on it.
    Access::goToNextDate (editor);
    expectShows (editor, processor(), "2001-02-03", "");

    // Next on today stays on today.
    Access::goToNextDate (editor);
    expectShows (editor, processor(), "2001-02-03", "");
}

TEST_F (NotesPage, DayButtonsAreInvisibleClickAreasForTheSteps)
{
    auto& editor = openWith ({ { "@-3", "three" } }, "@0");

    // Fully transparent but still visible, so the buttons still take clicks; without keyboard
    // focus they leave the keys where they were.
    for (auto* button : { &Access::prevDayButton (editor), &Access::nextDayButton (editor) })
    {
        EXPECT_TRUE (button->isVisible());
        EXPECT_EQ (button->getAlpha(), 0.0f);
        EXPECT_FALSE (button->getWantsKeyboardFocus());
        EXPECT_TRUE (button->getMouseCursor() == juce::MouseCursor::PointingHandCursor);
        EXPECT_TRUE (button->getButtonText().isEmpty());
    }

    // triggerClick delivers the click asynchronously, so messages are pumped before the day is
    // checked.
    Access::prevDayButton (editor).triggerClick();
    PluginHarness::pumpMessages();
    expectShows (editor, processor(), keyFromToday (-3), "three");

    Access::nextDayButton (editor).triggerClick();
    PluginHarness::pumpMessages();
    expectShows (editor, processor(), keyFromToday (0), "");
}

//==============================================================================
TEST_F (NotesPage, EveryKeystrokeStoresTheWholeTextUnderTheShownDay)
{
    auto& editor = openWith ({ { "@-2", "two" } }, "@-2");
    auto& notesEditor = Access::notesEditor (editor);
    const auto key = keyFromToday (-2);

    // A red text colour is set here to see whether typing resets it.
    notesEditor.setColour (juce::TextEditor::textColourId, juce::Colours::red);
    // Position 3 is the end of "two", so each typed character is appended.
    notesEditor.setCaretPosition (3);

    for (const auto* expected : { "two!", "two!!", "two!!?" })
    {
        // Only the last character of each expected text is typed, yet the processor must hold the
        // whole text after each keystroke.
        type (editor, juce::String (expected).getLastCharacters (1));
        EXPECT_EQ (processor().notes[key], expected);
    }

    // After the keystrokes the editor's text colour is opaque black again, not the red set above.
    EXPECT_EQ (notesEditor.findColour (juce::TextEditor::textColourId), juce::Colour (0xff000000));

    notesEditor.selectAll();
    // Inserting an empty string over a selection of everything deletes the whole text.
    type (editor, {});
    ASSERT_EQ (processor().notes.count (key), 1u) << "an emptied note keeps its entry";
    EXPECT_EQ (processor().notes[key], "");
    EXPECT_EQ (processor().notes.size(), 1u);
}

TEST_F (NotesPage, TypingAndDayStepsMarkTheProjectModified)
{
    // Attached before the window opens, so a notification sent while opening would show up here.
    HostChangeCounter changes (processor());
    auto& editor = openWith ({ { "@-2", "two" } }, "@0");
    EXPECT_EQ (changes.stateChanges, 0);

    type (editor, "a");
    const auto afterTyping = changes.stateChanges;
    EXPECT_GT (afterTyping, 0);

    // Stepping from today to two days back sends more notifications than typing alone did.
    Access::goToPreviousDate (editor);
    const auto afterStep = changes.stateChanges;
    EXPECT_GT (afterStep, afterTyping);

    // No earlier day: the same day stays and its note is unchanged, so the
    // host hears of nothing; with a changed note it does.
    Access::goToPreviousDate (editor);
    EXPECT_EQ (changes.stateChanges, afterStep);
    // Today's note holds "a", so arriving back on it counts as a change.
    Access::goToNextDate (editor);
    const auto backOnToday = changes.stateChanges;
    EXPECT_GT (backOnToday, afterStep);
    // Already on today with nothing new typed, so the count stays the same.
    Access::goToNextDate (editor);
    EXPECT_EQ (changes.stateChanges, backOnToday);

    type (editor, "b");
    const auto afterSecondTyping = changes.stateChanges;
    Access::goToNextDate (editor);
    EXPECT_EQ (changes.stateChanges, afterSecondTyping) << "the keystroke was stored already";
}

//==============================================================================
namespace
{
    /** The most opaque pixel the notes editor paints, with its colour. */
    juce::Colour strongestPixel (juce::Component& component)
    {
        // The snapshot includes child components, so the hint and text drawn by the editor's parts
        // are captured.
        const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
        // Starts fully transparent: any pixel with some alpha replaces it, and among equally
        // opaque pixels the first found is kept.
        juce::Colour strongest (0x00000000);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getAlpha() > strongest.getAlpha())
                    strongest = c;

        return strongest;
    }
}

TEST_F (NotesPage, FocusOnTheEmptyNotesEditorHidesItsHintAndFocusElsewhereBringsItBack)
{
    // Today has no entry, so the notes editor opens empty and shows its hint.
    processor().currentDate = keyFromToday (0);
    // Put on the desktop because keyboard focus can only be given to a showing component.
    auto& editor = harness.openEditorOnDesktop();
    auto& notesEditor = Access::notesEditor (editor);
    auto& stickyEditor = Access::stickyEditor (editor);

    EXPECT_EQ (notesEditor.getTextToShowWhenEmpty(), "Start typing here...");

    notesEditor.grabKeyboardFocus();
    PluginHarness::pumpMessages();
    ASSERT_TRUE (notesEditor.hasKeyboardFocus (false));
    EXPECT_EQ (notesEditor.getTextToShowWhenEmpty(), "");

    stickyEditor.grabKeyboardFocus();
    PluginHarness::pumpMessages();
    ASSERT_TRUE (stickyEditor.hasKeyboardFocus (false));
    EXPECT_EQ (notesEditor.getTextToShowWhenEmpty(), "Start typing here...");

    // The hint is drawn in grey at alpha 0.65.
    const auto hint = strongestPixel (notesEditor);
    // 0.65 of 255 is 165.75, which rounds to 166, that is 0xa6.
    EXPECT_EQ (hint.getAlpha(), 0xa6);
    // Each colour channel is about half intensity, 0x80, within one step of rounding.
    EXPECT_NEAR (hint.getRed(), 0x80, 1);
    EXPECT_NEAR (hint.getGreen(), 0x80, 1);
    EXPECT_NEAR (hint.getBlue(), 0x80, 1);

    // Called directly with the notes editor while the sticky note keeps the real focus; the hint
    // follows the component passed in.
    editor.globalFocusChanged (&notesEditor);
    EXPECT_EQ (notesEditor.getTextToShowWhenEmpty(), "");
    EXPECT_EQ (strongestPixel (notesEditor).getAlpha(), 0) << "a cleared hint is transparent";

    // Focus that goes nowhere counts as focus elsewhere.
    editor.globalFocusChanged (nullptr);
    EXPECT_EQ (notesEditor.getTextToShowWhenEmpty(), "Start typing here...");
}

TEST_F (NotesPage, ANoteOfSpacesIsBlankForTheStepsButNotEmptyForTheHint)
{
    // Two days back holds only spaces.
    processor().notes = resolve (Notes { { "@-5", "five" }, { "@-2", "   " } });
    processor().currentDate = keyFromToday (-2);
    auto& editor = harness.openEditorOnDesktop();
    auto& notesEditor = Access::notesEditor (editor);

    notesEditor.grabKeyboardFocus();
    PluginHarness::pumpMessages();
    ASSERT_TRUE (notesEditor.hasKeyboardFocus (false));
    // The focused editor holds three spaces, so it is not empty and its hint stays set.
    EXPECT_EQ (notesEditor.getTextToShowWhenEmpty(), "Start typing here...");

    Access::goToPreviousDate (editor);
    expectShows (editor, processor(), keyFromToday (-5), "five");
    // Next from five days back skips the day of spaces and lands on today.
    Access::goToNextDate (editor);
    expectShows (editor, processor(), keyFromToday (0), "");
}

//==============================================================================
TEST_F (NotesPage, TheShownDayAndItsNoteSurviveSavingAndReopeningTheProject)
{
    auto& editor = openWith ({ { "@-3", "older" } }, "@0");
    // Typed into today's empty note, which is then left behind by the step back.
    type (editor, "today's note");
    Access::goToPreviousDate (editor);
    // The step put the caret at the end of "older", so ", more" is appended.
    type (editor, ", more");
    expectShows (editor, processor(), keyFromToday (-3), "older, more");

    const auto state = harness.saveState();
    harness.closeEditor();

    // A second harness with its own processor, so only the saved state carries the notebook
    // across.
    PluginHarness reopened;
    reopened.loadState (state);
    auto& reopenedEditor = reopened.openEditor();
    // The reopened window starts on the day that was shown when the state was saved, not on today.
    expectShows (reopenedEditor, reopened.processor(), keyFromToday (-3), "older, more");

    Access::goToNextDate (reopenedEditor);
    // Today's note was stored as it was typed and survives the round trip.
    expectShows (reopenedEditor, reopened.processor(), keyFromToday (0), "today's note");
}
