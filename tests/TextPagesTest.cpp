// The sticky note, the ideas and lyrics pages, their placeholders and the
// six tabs that change pages.
#include "helpers/EditorAccess.h"
#include "helpers/HostChangeCounter.h"
#include "helpers/PluginHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    using A = NoteloftEditorTestAccess;
    using Editor = NoteloftAudioProcessorEditor;

    /** A press and a release of the left mouse button at `pos`, delivered
        straight to the component as the mouse would deliver them.
    */
    void click (juce::Component& c, juce::Point<int> pos)
    {
        // The event takes the desktop's main mouse source, as a real pointer's would, but no
        // window peer is involved: the component's own handlers are called directly, so focus
        // changes and hit testing are skipped.
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto p = pos.toFloat();
        const auto now = juce::Time::getCurrentTime();

        // Press and release share one position, one time and a click count of one; only the
        // modifiers differ, left button held on the press and none on the release. Both event and
        // originating component are `c`, so `pos` must already be in c's own coordinates.
        const juce::MouseEvent down (source, p, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p, now, 1, false);
        const juce::MouseEvent up (source, p, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p, now, 1, false);
        // Press first, then release, the order in which a click reaches a component.
        c.mouseDown (down);
        c.mouseUp (up);
    }

    /** Clicks whatever the editor has at `pos`, as a click in the window would
        (the editor must be visible to be hit).
    */
    juce::Component* clickEditorAt (Editor& editor, juce::Point<int> pos)
    {
        // getComponentAt gives the deepest visible child that accepts clicks at the point, or the
        // editor itself, and nullptr when the editor is hidden or the point misses it; then
        // nothing is clicked.
        auto* target = editor.getComponentAt (pos);

        // The point is converted from the editor's coordinates into the target's, because click
        // passes it on to the target unchanged.
        if (target != nullptr)
            click (*target, target->getLocalPoint (&editor, pos));

        // Returned so a caller can check which component took the click, for instance that a tab
        // and not something lying over it was hit.
        return target;
    }

    std::set<juce::String> allPrompts()
    {
        std::set<juce::String> prompts;

        // If each of twelve prompts were equally likely, the chance that 2000 draws miss one would
        // be below 12 × (11/12)^2000, roughly 12 × e^-174, so the set holds every prompt the draw
        // can return.
        for (int i = 0; i < 2000; ++i)
            prompts.insert (A::getRandomPrompt());

        return prompts;
    }
}

//==============================================================================
TEST (TextPages, EditorsAndPlaceholdersCarryTheirSettings)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();

    struct Case
    {
        const char* name;
        juce::TextEditor& text;
        bool scrollbars;
    };
    // The three editors share every setting checked below except the scroll bars, which only the
    // sticky note lacks.
    const Case cases[] = { { "sticky", A::stickyEditor (editor), false },
                           { "ideas", A::ideasEditor (editor), true },
                           { "lyrics", A::lyricsEditor (editor), true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (c.text.isMultiLine());
        EXPECT_TRUE (c.text.getReturnKeyStartsNewLine());
        EXPECT_EQ (c.text.areScrollbarsShown(), c.scrollbars);
        EXPECT_EQ (c.text.getJustificationType(), juce::Justification (juce::Justification::topLeft));
        // Background and both outlines have a zero alpha byte, so the editors draw no fill or
        // frame and what lies behind them shows through; the text is opaque black.
        EXPECT_EQ (c.text.findColour (juce::TextEditor::backgroundColourId).getARGB(), 0x00ffffffu);
        EXPECT_EQ (c.text.findColour (juce::TextEditor::outlineColourId).getARGB(), 0x00000000u);
        EXPECT_EQ (c.text.findColour (juce::TextEditor::focusedOutlineColourId).getARGB(), 0x00000000u);
        EXPECT_EQ (c.text.findColour (juce::TextEditor::textColourId).getARGB(), 0xff000000u);
    }

    // Only the sticky note uses the editor's own empty-text; ideas and lyrics leave it empty and
    // rely on the separate labels checked below.
    EXPECT_EQ (A::stickyEditor (editor).getTextToShowWhenEmpty(), "Pin a thought...");
    EXPECT_TRUE (A::ideasEditor (editor).getTextToShowWhenEmpty().isEmpty());
    EXPECT_TRUE (A::lyricsEditor (editor).getTextToShowWhenEmpty().isEmpty());

    for (auto* label : { &A::ideasPlaceholder (editor), &A::lyricsPlaceholder (editor) })
    {
        // Both flags start true, so the test fails unless getInterceptsMouseClicks really sets
        // them to false.
        auto self = true, children = true;
        label->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::topLeft));
        // Alpha 0xa6 is 166/255, about 65% opacity of mid-grey.
        EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0xa6808080u);
        EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), 0x00000000u);
    }

    // Before any prompt is drawn, the ideas placeholder holds a single space.
    EXPECT_EQ (A::ideasPlaceholder (editor).getText(), " ");

    // The lyrics sample must split into exactly four lines, with no trailing newline and no
    // carriage returns.
    const auto sample = A::lyricsPlaceholder (editor).getText();
    EXPECT_EQ (juce::StringArray::fromLines (sample).size(), 4);
    EXPECT_FALSE (sample.endsWith ("\n"));
    EXPECT_FALSE (sample.containsChar ('\r'));
}

TEST (TextPages, EveryChangeStoresTheWholeTextAndMarksTheProject)
{
    PluginHarness harness;
    auto& p = harness.processor();
    // The fields hold text before the editor opens, so each editor starts filled and the appended
    // "!\n" lands after existing text.
    p.sticky = "pinned";
    p.ideas = "idea";
    p.lyrics = "song";

    auto& editor = harness.openEditor();
    // The counter starts after the editor opens and is only compared before and after each case,
    // so marks from opening never count.
    HostChangeCounter hostChanges (p);

    struct Case
    {
        const char* name;
        int page;
        juce::TextEditor& text;
        juce::String& field;
    };
    // The sticky note is exercised from page 1 and from page 5, so the page shown must not change
    // where its text is stored.
    const Case cases[] = { { "sticky on the checklist page", 1, A::stickyEditor (editor), p.sticky },
                           { "sticky on the about page", 5, A::stickyEditor (editor), p.sticky },
                           { "ideas", 2, A::ideasEditor (editor), p.ideas },
                           { "lyrics", 3, A::lyricsEditor (editor), p.lyrics } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        A::setPage (editor, c.page);
        const auto marksBefore = hostChanges.stateChanges;

        c.text.moveCaretToEnd();
        c.text.insertTextAtCaret ("!\n");
        // Pumped so that anything delivered through the message loop has run before the stored
        // field is compared.
        PluginHarness::pumpMessages();

        EXPECT_EQ (c.field, c.text.getText());
        EXPECT_TRUE (c.field.endsWith ("!\n"));
        EXPECT_GT (hostChanges.stateChanges, marksBefore);

        // The true argument sends the change message a user's edit would send; the stored field
        // must follow even down to an empty string.
        c.text.setText ({}, true); // the user deletes everything
        PluginHarness::pumpMessages();
        EXPECT_EQ (c.field, juce::String());
    }
}

//==============================================================================
TEST (TextPages, PlaceholdersShowOnlyOverTheirEmptyPage)
{
    struct Case
    {
        int page;
        const char* ideas;
        const char* lyrics;
        bool ideasShown, lyricsShown;
    };
    // A placeholder shows only while its own page is current and its own editor is empty. A single
    // space or a newline counts as text, text on the other page has no effect, and pages 0, 1, 4
    // and 5 show neither.
    const Case cases[] = {
        { 2, "", "", true, false },
        { 2, " ", "", false, false },
        { 2, "x", "", false, false },
        { 3, "", "", false, true },
        { 3, "", " ", false, false },
        { 3, "", "\n", false, false },
        { 0, "", "", false, false },
        { 1, "", "", false, false },
        { 4, "", "", false, false },
        { 5, "", "", false, false },
        { 2, "", "x", true, false },
        { 3, "x", "", false, true },
    };

    PluginHarness harness;
    auto& editor = harness.openEditor();

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("page " + juce::String (c.page) + " ideas '" + c.ideas + "' lyrics '" + c.lyrics + "'");
        // Texts are set with no change message and nothing is pumped, so the expected visibility
        // must come from setPage itself.
        A::ideasEditor (editor).setText (c.ideas, false);
        A::lyricsEditor (editor).setText (c.lyrics, false);
        A::setPage (editor, c.page);

        EXPECT_EQ (A::ideasPlaceholder (editor).isVisible(), c.ideasShown);
        EXPECT_EQ (A::lyricsPlaceholder (editor).isVisible(), c.lyricsShown);
    }
}

TEST (TextPages, TypingHidesThePlaceholderAndDeletingBringsBackTheSameLine)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();
    auto& ideas = A::ideasEditor (editor);
    auto& lyrics = A::lyricsEditor (editor);

    A::setPage (editor, 2);
    // Kept to check that emptying the page later shows this same line again rather than drawing a
    // new one.
    const auto prompt = A::ideasPlaceholder (editor).getText();
    ASSERT_TRUE (A::ideasPlaceholder (editor).isVisible());

    ideas.insertTextAtCaret ("a");
    PluginHarness::pumpMessages();
    EXPECT_FALSE (A::ideasPlaceholder (editor).isVisible());

    ideas.setText ({}, true);
    PluginHarness::pumpMessages();
    EXPECT_TRUE (A::ideasPlaceholder (editor).isVisible());
    EXPECT_EQ (A::ideasPlaceholder (editor).getText(), prompt) << "emptying draws nothing new";

    A::setPage (editor, 3);
    lyrics.insertTextAtCaret ("b");
    PluginHarness::pumpMessages();
    EXPECT_FALSE (A::lyricsPlaceholder (editor).isVisible());
    lyrics.setText ({}, true);
    PluginHarness::pumpMessages();
    EXPECT_TRUE (A::lyricsPlaceholder (editor).isVisible());
}

TEST (TextPages, AClickOnAPlaceholderReachesTheTextBehindIt)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();
    // Made visible because getComponentAt finds nothing in a hidden editor.
    editor.setVisible (true);

    for (const auto& [page, placeholder, text] : { std::tuple { 2, &A::ideasPlaceholder (editor), &A::ideasEditor (editor) },
                                                   std::tuple { 3, &A::lyricsPlaceholder (editor), &A::lyricsEditor (editor) } })
    {
        A::setPage (editor, page);
        ASSERT_TRUE (placeholder->isVisible());

        // The point under the placeholder's centre must reach the text editor or one of its
        // children, which holds only because the placeholder refuses clicks, as checked earlier.
        auto* hit = editor.getComponentAt (placeholder->getBounds().getCentre());
        EXPECT_TRUE (hit == text || text->isParentOf (hit)) << page;
    }
}

TEST (TextPages, EnteringTheEmptyIdeasPageDrawsAPromptEachTime)
{
    // Collected first, as the set every drawn line must belong to.
    const auto prompts = allPrompts();

    PluginHarness harness;
    auto& editor = harness.openEditor();
    auto& placeholder = A::ideasPlaceholder (editor);

    // Every call draws anew, also while the page is already shown; with
    // twelve lines two draws soon differ.
    A::setPage (editor, 2);
    const auto first = placeholder.getText();
    EXPECT_EQ (prompts.count (first), 1u);

    auto drewAnother = false;

    // Draws stop at the first line that differs; if the twelve were equally likely, a hundred
    // draws all matching the first would have a chance of (1/12)^100.
    for (int i = 0; i < 100 && ! drewAnother; ++i)
    {
        A::setPage (editor, 2);
        EXPECT_EQ (prompts.count (placeholder.getText()), 1u);
        drewAnother = placeholder.getText() != first;
    }

    EXPECT_TRUE (drewAnother);

    // With text on the page nothing is drawn and the placeholder keeps its line.
    const auto kept = placeholder.getText();
    // Set without a change message; the following setPage calls must neither draw nor show the
    // placeholder.
    A::ideasEditor (editor).setText ("written", false);

    for (int i = 0; i < 20; ++i)
        A::setPage (editor, 2);

    EXPECT_EQ (placeholder.getText(), kept);
    EXPECT_FALSE (placeholder.isVisible());
}

TEST (TextPages, EmptyingTheIdeasPageBeforeAnyDrawShowsTheBlank)
{
    PluginHarness harness;
    // With text present before the editor opens, entering the page draws no prompt, so emptying it
    // shows the initial single space.
    harness.processor().ideas = "already written";
    auto& editor = harness.openEditor();

    A::setPage (editor, 2);
    A::ideasEditor (editor).setText ({}, true);
    PluginHarness::pumpMessages();

    EXPECT_TRUE (A::ideasPlaceholder (editor).isVisible());
    EXPECT_EQ (A::ideasPlaceholder (editor).getText(), " ");
}

TEST (TextPages, TwelvePromptsOfOneLineEach)
{
    const auto prompts = allPrompts();
    // Two thousand draws must yield exactly twelve distinct lines.
    ASSERT_EQ (prompts.size(), 12u);

    auto ellipses = 0, quotations = 0;
    size_t longest = 0;

    for (const auto& prompt : prompts)
    {
        SCOPED_TRACE (prompt);
        EXPECT_FALSE (prompt.containsAnyOf ("\r\n"));
        // No leading or trailing whitespace.
        EXPECT_EQ (prompt.trim(), prompt);
        longest = std::max (longest, (size_t) prompt.length());
        ellipses += prompt.endsWith ("...") ? 1 : 0;

        if (prompt.startsWithChar ('"'))
        {
            ++quotations;
            EXPECT_TRUE (prompt.fromLastOccurrenceOf ("\" - ", false, false).isNotEmpty());
        }
    }

    // More than half of the twelve end in an ellipsis, and at least one line runs to 300
    // characters or more.
    EXPECT_GT (ellipses, 6);
    EXPECT_GE (quotations, 2);
    EXPECT_GE (longest, 300u);
}

//==============================================================================
TEST (Tabs, EveryTabShowsItsPageFromEveryPage)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();
    editor.setVisible (true);

    for (const auto height : { 1024, 717 })
    {
        // Width is three quarters of the height, rounded: 1024 gives 768 and 717 gives 537.75, so
        // 538.
        editor.setSize ((int) std::roundf (0.75f * (float) height), height);

        for (int from = 0; from < 6; ++from)
        {
            for (int to = 0; to < 6; ++to)
            {
                SCOPED_TRACE ("from " + juce::String (from) + " to " + juce::String (to) + " at height " + juce::String (height));
                A::setPage (editor, from);

                auto& tab = A::tabButton (editor, to);
                // The click must land on the tab itself, not on a text editor or placeholder of
                // the current page, and the page must become `to`, also when it already is.
                EXPECT_EQ (clickEditorAt (editor, tab.getBounds().getCentre()), &tab);
                EXPECT_EQ (A::currentPage (editor), to);
            }
        }
    }
}

TEST (Tabs, TheStripWhereTheDrawingAndAboutTabsOverlapBelongsToAbout)
{
    PluginHarness harness;
    auto& editor = harness.openEditor();
    editor.setVisible (true);

    for (const auto height : { 1024, 768, 717 })
    {
        editor.setSize ((int) std::roundf (0.75f * (float) height), height);
        // At each tested height the bounds of tabs 4 and 5 must share at least one strip; the
        // widths are 768, 576 and 538.
        const auto overlap = A::tabButton (editor, 4).getBounds().getIntersection (A::tabButton (editor, 5).getBounds());
        ASSERT_FALSE (overlap.isEmpty()) << height;

        for (auto y = overlap.getY(); y < overlap.getBottom(); ++y)
        {
            // Reset to page 4 for every row, so a click taken by tab 4 would leave the page at 4
            // and fail the check.
            A::setPage (editor, 4);
            EXPECT_EQ (clickEditorAt (editor, { overlap.getCentreX(), y }), &A::tabButton (editor, 5)) << height << " " << y;
            EXPECT_EQ (A::currentPage (editor), 5);
        }
    }
}

TEST (Tabs, InvisibleHotSpotsThatNeverTakeTheFocus)
{
    PluginHarness harness;
    // This test needs a window peer for the editor, asserted below, so that clicks can pass
    // through the full input path.
    auto& editor = harness.openEditorOnDesktop();
    auto& sticky = A::stickyEditor (editor);

    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (i);
        auto& tab = A::tabButton (editor, i);
        // Zero alpha, empty text and no keyboard focus: the tabs are invisible hot spots that only
        // show a pointing hand.
        EXPECT_EQ (tab.getAlpha(), 0.0f);
        EXPECT_FALSE (tab.getWantsKeyboardFocus());
        EXPECT_TRUE (tab.getButtonText().isEmpty());
        EXPECT_TRUE (tab.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

        // The sticky note takes the focus before each click, so the test can tell whether the
        // click moved it to the tab.
        sticky.grabKeyboardFocus();
        PluginHarness::pumpMessages();
        ASSERT_TRUE (sticky.hasKeyboardFocus (true));

        // A real click through the window.
        auto* peer = editor.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto pos = editor.getLocalPoint (&tab, tab.getLocalBounds().getCentre()).toFloat();
        const auto time = juce::Time::currentTimeMillis();
        // Sent through the peer, the events take the full input path, focus handling included,
        // which the direct click above bypasses; the release follows ten milliseconds later.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, {}, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 10);
        PluginHarness::pumpMessages();

        EXPECT_EQ (A::currentPage (editor), i);
        EXPECT_FALSE (tab.hasKeyboardFocus (true));
    }
}
