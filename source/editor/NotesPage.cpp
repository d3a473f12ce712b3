// The dated notes page: one note per local calendar day, the day label, and
// the two invisible hot-spots that step to the previous or next day with text.
// The steps skip blank days and never lead past today; today is always
// reachable.
#include "editor/PluginEditor.h"

#include "processor/DayKey.h"
#include "processor/SaturatingInt.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <iterator>
#include <vector>

namespace
{
    using HostNotification = NoteloftAudioProcessor::HostNotification;

    const juce::String notesHint { "Start typing here..." };
    const auto notesHintColour = juce::Colour (0xff808080).withAlpha (0.65f);
    const auto black = juce::Colour (0xff000000);

    //==============================================================================
    // Calendar arithmetic on days counted from 1970-01-01 (proleptic Gregorian),
    // in 64 bits so that no number read from a key can overflow it.

    constexpr juce::int64 floorDiv (juce::int64 a, juce::int64 b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }
    constexpr juce::int64 floorMod (juce::int64 a, juce::int64 b) { return a - floorDiv (a, b) * b; }

    /** Days from 1970-01-01 to year-month-day, month 1..12, for any year: the
        Gregorian calendar repeats every 400 years (146097 days), so the year is
        brought into one such cycle for std::chrono and the cycles added back.
    */
    constexpr juce::int64 daysFromCivil (juce::int64 year, juce::int64 month, juce::int64 day)
    {
        constexpr juce::int64 daysPerCycle = 146097;
        const auto cycles = floorDiv (year, 400);
        const auto date = std::chrono::year ((int) (year - cycles * 400)) / std::chrono::month ((unsigned) month) / std::chrono::day ((unsigned) day);
        return std::chrono::sys_days (date).time_since_epoch().count() + cycles * daysPerCycle;
    }

    /** The calendar day `days` after 1970-01-01. */
    constexpr std::chrono::year_month_day civilFromDays (juce::int64 days)
    {
        return std::chrono::year_month_day { std::chrono::sys_days { std::chrono::days { days } } };
    }

    /** A day's key, "%Y-%m-%d". */
    juce::String keyOfDay (const std::chrono::year_month_day& day)
    {
        return juce::String::formatted ("%04d-%02u-%02u", (int) day.year(), (unsigned) day.month(), (unsigned) day.day());
    }

    /** The days a page can show: keys are written with a four-digit year, and
        the local-time conversion is only dependable from the epoch on.
    */
    constexpr juce::int64 firstShowableDay = 0; // 1970-01-01
    constexpr juce::int64 lastShowableDay = daysFromCivil (9999, 12, 31);

    static_assert (civilFromDays (lastShowableDay).year() == std::chrono::year (9999));
    static_assert (daysFromCivil (2024, 3, 1) - daysFromCivil (2024, 2, 29) == 1);

    //==============================================================================
    /** The number at the start of a key's part, read as atoi reads it but
        saturating at the limits of int.
    */
    int leadingNumber (const juce::String& part)
    {
        return SaturatingInt::fromText (part.toRawUTF8());
    }

    /** The day a key names, as days from 1970-01-01. A key is split at every
        "-"; with exactly three parts they are year, month and day, otherwise
        the key names year 0, February 1. A month or day out of range carries
        over into the following ones. A day before 1970 counts as 1970-01-01 and
        one after 9999-12-31 as that day.
    */
    juce::int64 dayNumberOfKey (const juce::String& key)
    {
        const auto parts = juce::StringArray::fromTokens (key, "-", "");

        juce::int64 year = 0, monthIndex = 1, day = 1;

        if (parts.size() == 3)
        {
            year = leadingNumber (parts[0]);
            monthIndex = (juce::int64) leadingNumber (parts[1]) - 1;
            day = leadingNumber (parts[2]);
        }

        year += floorDiv (monthIndex, 12);
        monthIndex = floorMod (monthIndex, 12);

        const auto days = daysFromCivil (year, monthIndex + 1, 1) + (day - 1);
        return juce::jlimit (firstShowableDay, lastShowableDay, days);
    }

    /** Whether a key is written exactly as the page writes the key of the day
        it names: "YYYY-MM-DD" with a real day from 1970-01-01 to 9999-12-31.
    */
    bool isCanonicalKey (const juce::String& key)
    {
        const auto* p = key.toRawUTF8();

        for (int i = 0; i < 10; ++i)
            if ((i == 4 || i == 7) ? p[i] != '-' : (p[i] < '0' || p[i] > '9'))
                return false;

        if (p[10] != 0)
            return false;

        const auto number = [p] (int from, int length) {
            int value = 0;

            for (int i = from; i < from + length; ++i)
                value = value * 10 + (p[i] - '0');

            return value;
        };

        const auto year = number (0, 4);
        const auto month = number (5, 2);
        const auto day = number (8, 2);

        if (year < 1970 || month < 1 || month > 12 || day < 1)
            return false;

        return (std::chrono::year (year) / month / day).ok();
    }

    /** The canonical key of the day a key names: the key itself for every key
        the page writes.
    */
    juce::String canonicalKey (const juce::String& key)
    {
        if (isCanonicalKey (key))
            return key;

        return keyOfDay (civilFromDays (dayNumberOfKey (key)));
    }

    /** The note a day shows when it is loaded from `sourceKey` (the key that
        named it) and is stored under `shownKey`: the text under the shown key;
        when that is empty or missing, the text of the source key; failing
        that, the last text in key order of another key that names the same
        day (a key of that shape names no other day than its own). A day
        reached through a key of another shape thus shows its own
        text, and an entry under the shown key is never overwritten with an
        older copy.
    */
    juce::String noteForDay (const std::map<juce::String, juce::String>& notes,
                             const juce::String& shownKey,
                             const juce::String& sourceKey)
    {
        if (const auto it = notes.find (shownKey); it != notes.end() && it->second.isNotEmpty())
            return it->second;

        if (const auto it = notes.find (sourceKey); it != notes.end() && it->second.isNotEmpty())
            return it->second;

        const auto shownDay = dayNumberOfKey (shownKey);
        juce::String found;

        for (const auto& [key, note] : notes)
            if (note.isNotEmpty() && ! isCanonicalKey (key) && dayNumberOfKey (key) == shownDay)
                found = note;

        return found;
    }

    /** Stores a day's note, creating its entry when there is none; returns
        whether the notebook changed.
    */
    bool storeNoteText (std::map<juce::String, juce::String>& notes, const juce::String& key, const juce::String& text)
    {
        const auto [entry, created] = notes.try_emplace (key, text);

        if (created)
            return true;

        if (entry->second == text)
            return false;

        entry->second = text;
        return true;
    }

    using CandidateDays = std::vector<std::pair<juce::String, juce::String>>;

    /** The days a step may lead to, ascending by their canonical keys: every
        day with text that is not after today, then today itself whether it
        holds text or not. Each day carries the key its text is stored under,
        the day's own key when that holds text, else the last such key in key
        order. Keys of another shape count as the day they name, so that the
        steps run in calendar order and always reach today.
    */
    CandidateDays candidateDays (const std::map<juce::String, juce::String>& notes, const juce::String& today)
    {
        CandidateDays days; // in key order, as the map holds them
        CandidateDays otherShapes; // (day, key) for keys of another shape

        for (const auto& [key, note] : notes)
        {
            if (! note.containsNonWhitespaceChars())
                continue;

            if (isCanonicalKey (key))
            {
                if (key.compare (today) <= 0)
                    days.emplace_back (key, key);
            }
            else if (auto day = canonicalKey (key); day.compare (today) <= 0)
            {
                otherShapes.emplace_back (std::move (day), key);
            }
        }

        if (! otherShapes.empty())
        {
            // One sorted merge, whatever the number of such keys. Sorted by
            // day, each day's keys stay in key order, so the last of them is
            // the one its text is taken from; a day's own key comes first.
            const auto byDay = [] (const auto& a, const auto& b) { return a.first.compare (b.first) < 0; };
            std::stable_sort (otherShapes.begin(), otherShapes.end(), byDay);

            CandidateDays merged;
            merged.reserve (days.size() + otherShapes.size());
            auto own = days.begin();

            for (auto other = otherShapes.begin(); other != otherShapes.end();)
            {
                auto last = other;

                while (std::next (last) != otherShapes.end() && std::next (last)->first == other->first)
                    ++last;

                while (own != days.end() && own->first.compare (other->first) < 0)
                    merged.push_back (std::move (*own++));

                if (own != days.end() && own->first == other->first)
                    merged.push_back (std::move (*own++));
                else
                    merged.emplace_back (std::move (last->first), std::move (last->second));

                other = std::next (last);
            }

            std::move (own, days.end(), std::back_inserter (merged));
            days = std::move (merged);
        }

        if (days.empty() || days.back().first != today)
            days.emplace_back (today, today);

        return days;
    }
}

//==============================================================================
juce::String formatDate (juce::Time time)
{
    return DayKey::fromTime (time);
}

juce::Time parseDate (const juce::String& key)
{
    const auto day = civilFromDays (dayNumberOfKey (key));
    return juce::Time ((int) day.year(), (int) (unsigned) day.month() - 1, (int) (unsigned) day.day(), 0, 0, 0, 0, true);
}

//==============================================================================
void NoteloftAudioProcessorEditor::setUpNotesPage()
{
    addAndMakeVisible (notesEditor);
    notesEditor.setMultiLine (true, true);
    notesEditor.setReturnKeyStartsNewLine (true);
    notesEditor.setScrollbarsShown (true);
    notesEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00ffffff));
    notesEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    notesEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    notesEditor.setColour (juce::TextEditor::textColourId, black);
    notesEditor.setFont (makeFont (27.0f));
    notesEditor.setTextToShowWhenEmpty (notesHint, notesHintColour);

    addAndMakeVisible (dateLabel);
    dateLabel.setFont (makeFont (33.0f));
    dateLabel.setJustificationType (juce::Justification::centred);
    dateLabel.setColour (juce::Label::textColourId, black);
}

void NoteloftAudioProcessorEditor::chooseFirstDay()
{
    const auto now = audioProcessor.currentTime();
    const auto today = formatDate (now);

    const auto [storedDay, latestDay] = audioProcessor.readNotebook ([this, &today] {
        return std::make_pair (audioProcessor.currentDate, DayKey::latestNotAfter (audioProcessor.notes, today));
    });

    auto shown = now;

    if (storedDay.isNotEmpty())
        shown = parseDate (storedDay);
    else if (latestDay.has_value())
        shown = parseDate (*latestDay);

    // Never a day after today: a day the clock has not reached yet (or the
    // current moment itself) becomes today's midnight.
    const juce::Time todayMidnight (now.getYear(), now.getMonth(), now.getDayOfMonth(), 0, 0, 0, 0, true);

    if (shown.toMilliseconds() > todayMidnight.toMilliseconds())
        shown = todayMidnight;

    displayedDate = shown;
    updateDateLabel (HostNotification::silent);
}

void NoteloftAudioProcessorEditor::loadFirstNote()
{
    notesEditor.onTextChange = [this] { storeNote(); };
    loadShownDayNote();
}

void NoteloftAudioProcessorEditor::loadShownDayNote()
{
    const auto key = formatDate (displayedDate);
    const auto note = audioProcessor.readNotebook ([this, &key] { return noteForDay (audioProcessor.notes, key, key); });

    isLoadingNote = true;
    notesEditor.setText (note, false);
    isLoadingNote = false;

    const auto text = notesEditor.getText();
    writeNotebook ([this, &key, &text] {
        audioProcessor.notes[key] = text;
        audioProcessor.currentDate = key;
    },
                   HostNotification::silent);
}

void NoteloftAudioProcessorEditor::setUpDayButtons()
{
    addAndMakeVisible (prevDayButton);
    addAndMakeVisible (nextDayButton);

    for (auto* button : { &prevDayButton, &nextDayButton })
    {
        button->setAlpha (0.001f);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button->setWantsKeyboardFocus (false);
    }

    // After a step the keys go to the note, whichever day it shows.
    prevDayButton.onClick = [this] {
        goToPreviousDate();
        focusPage (notesPage);
    };
    nextDayButton.onClick = [this] {
        goToNextDate();
        focusPage (notesPage);
    };
}

//==============================================================================
void NoteloftAudioProcessorEditor::updateDateLabel (HostNotification notification)
{
    const auto key = formatDate (displayedDate);
    dateLabel.setText (key, juce::dontSendNotification);
    writeNotebook ([this, &key] { return replaceIfDifferent (audioProcessor.currentDate, key); }, notification);
}

void NoteloftAudioProcessorEditor::storeNote()
{
    if (! isLoadingNote)
    {
        const auto key = formatDate (displayedDate);
        const auto text = notesEditor.getText();
        writeNotebook ([this, &key, &text] { return storeNoteText (audioProcessor.notes, key, text); });
    }

    notesEditor.setColour (juce::TextEditor::textColourId, black);
}

void NoteloftAudioProcessorEditor::goToNextDate() { stepDay (true); }
void NoteloftAudioProcessorEditor::goToPreviousDate() { stepDay (false); }

void NoteloftAudioProcessorEditor::stepDay (bool forward)
{
    const auto current = formatDate (displayedDate);
    const auto text = notesEditor.getText();
    const auto today = audioProcessor.today();

    // The shown note is saved first, so a day that has just been given text
    // is a candidate.
    CandidateDays candidates;

    writeNotebook ([&] {
        const auto changed = storeNoteText (audioProcessor.notes, current, text);
        candidates = candidateDays (audioProcessor.notes, today);
        return changed;
    });

    const auto isCurrent = [&current] (const auto& candidate) { return candidate.first == current; };
    const auto found = std::find_if (candidates.begin(), candidates.end(), isCurrent);
    auto target = candidates.end();

    if (forward)
    {
        if (found != candidates.end())
            target = std::next (found);
        else
            target = std::find_if (candidates.begin(), candidates.end(), [&current] (const auto& c) { return c.first.compare (current) > 0; });
    }
    else
    {
        if (found != candidates.end())
        {
            if (found != candidates.begin())
                target = std::prev (found);
        }
        else
        {
            const auto before = std::find_if (candidates.rbegin(), candidates.rend(), [&current] (const auto& c) { return c.first.compare (current) < 0; });

            if (before != candidates.rend())
                target = std::prev (before.base());
        }
    }

    if (target == candidates.end())
        return;

    const auto targetDay = target->first;
    const auto sourceKey = target->second;

    displayedDate = parseDate (targetDay);
    updateDateLabel();

    // Loading a day creates no entry for it; its first edit or the next step does.
    const auto shownKey = formatDate (displayedDate);
    const auto note = audioProcessor.readNotebook ([&] { return noteForDay (audioProcessor.notes, shownKey, sourceKey); });

    isLoadingNote = true;
    notesEditor.setText (note, false);
    isLoadingNote = false;

    notesEditor.setCaretPosition (0x7fffffff);
}

//==============================================================================
void NoteloftAudioProcessorEditor::globalFocusChanged (juce::Component* focusedComponent)
{
    updateNotesHint (focusedComponent);
    updateIdeasPlaceholder();
    updateLyricsPlaceholder();
}

void NoteloftAudioProcessorEditor::updateNotesHint (juce::Component* focusedComponent)
{
    // The hint of the empty notes editor goes while the user writes in it and
    // comes back once the focus is elsewhere. A note of blanks is not empty.
    if (focusedComponent == &notesEditor)
    {
        if (notesEditor.isEmpty())
            notesEditor.setTextToShowWhenEmpty ({}, juce::Colour (0x00000000));
    }
    else if (! notesEditor.hasKeyboardFocus (true) && notesEditor.isEmpty())
    {
        notesEditor.setTextToShowWhenEmpty (notesHint, notesHintColour);
    }
}
