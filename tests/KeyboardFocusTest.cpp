// Where the keys go: the user types, clicks a tab, a day arrow, a row, the
// canvas or the sticky note, or presses Tab, and types again. The second text
// must land in the field the user chose, or nowhere, and never in the sticky
// note unless the user clicked into it.
#include "helpers/EditorAccess.h"
#include "helpers/FindComponent.h"
#include "helpers/PluginHarness.h"
#include "helpers/SyntheticKeyboard.h"
#include "helpers/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    using A = NoteloftEditorTestAccess;
    using Editor = NoteloftAudioProcessorEditor;

    /** The component IDs of the six tabs, in page order. */
    const std::array<const char*, 6> tabIds { "notesTab", "checklistTab", "ideasTab", "lyricsTab", "drawingTab", "aboutTab" };

    constexpr auto notes = Editor::notesPage, checklist = Editor::checklistPage, ideas = Editor::ideasPage,
                   lyrics = Editor::lyricsPage, drawing = Editor::drawingPage, about = Editor::aboutPage;

    /** The texts the user can type into. */
    struct Texts
    {
        juce::String notes, sticky, ideas, lyrics, firstRow;

        bool operator== (const Texts& other) const
        {
            return notes == other.notes && sticky == other.sticky && ideas == other.ideas && lyrics == other.lyrics && firstRow == other.firstRow;
        }
    };

    void PrintTo (const Texts& t, std::ostream* os)
    {
        *os << "{ notes \"" << t.notes << "\", sticky \"" << t.sticky << "\", ideas \"" << t.ideas
            << "\", lyrics \"" << t.lyrics << "\", first row \"" << t.firstRow << "\" }";
    }

    // Public, so that the cases' lambdas can drive the window.
    class KeyboardFocus : public testing::Test
    {
    public:
        void SetUp() override { openFreshWindow(); }

        /** A new notebook in a window on the desktop, showing today's empty
            note; yesterday holds a note, so the previous-day arrow has
            somewhere to go.
        */
        void openFreshWindow()
        {
            keys.reset();
            mouse.reset();
            harness = std::make_unique<PluginHarness>();

            const auto now = TestClock::now();
            const auto yesterday = juce::Time (now.getYear(), now.getMonth(), now.getDayOfMonth() - 1, 0, 0, 0, 0, true);
            harness->processor().notes = { { yesterday.formatted ("%Y-%m-%d"), "Y" } };
            harness->processor().currentDate = now.formatted ("%Y-%m-%d");

            editor = &harness->openEditorOnDesktop();
            mouse = std::make_unique<SyntheticMouse> (*editor);
            keys = std::make_unique<SyntheticKeyboard> (*editor);
            PluginHarness::pumpMessages();
        }

        Texts texts()
        {
            PluginHarness::pumpMessages();
            auto& rows = A::rows (*editor);
            const auto text = [this] (const char* id) { return findById<juce::TextEditor> (*editor, id).getText(); };
            return { text ("notes"), text ("sticky"), text ("ideas"), text ("lyrics"), rows.isEmpty() ? juce::String() : rows[0]->getText() };
        }

        void click (juce::Component& c)
        {
            mouse->click (mouse->centreOf (c));
            PluginHarness::pumpMessages();
        }

        void clickTab (int page) { click (findById<juce::Button> (*editor, tabIds[(size_t) page])); }

        std::unique_ptr<PluginHarness> harness;
        Editor* editor = nullptr;
        std::unique_ptr<SyntheticMouse> mouse;
        std::unique_ptr<SyntheticKeyboard> keys;
    };
}

//==============================================================================
TEST_F (KeyboardFocus, AfterATabOrADayArrowTheKeysGoToThatPagesTextOrNowhere)
{
    struct Case
    {
        const char* what;
        std::function<void (KeyboardFocus&)> before; // puts the caret somewhere and types "ab"
        std::function<void (KeyboardFocus&)> action;
        Texts expected;
    };

    const auto typeInDiary = [] (KeyboardFocus& t) {
        t.clickTab (notes);
        t.keys->type ("ab");
    };
    const auto typeInIdeas = [] (KeyboardFocus& t) {
        t.clickTab (ideas);
        t.keys->type ("ab");
    };
    const auto typeInSticky = [] (KeyboardFocus& t) {
        t.click (findById<juce::TextEditor> (*t.editor, "sticky"));
        t.keys->type ("ab");
    };
    const auto tab = [] (int page) { return [page] (KeyboardFocus& t) { t.clickTab (page); }; };

    const Case cases[] = {
        { "diary, then the ideas tab", typeInDiary, tab (ideas), { "ab", "", "QQ", "", "" } },
        { "diary, then the lyrics tab", typeInDiary, tab (lyrics), { "ab", "", "", "QQ", "" } },
        { "ideas, then the diary tab", typeInIdeas, tab (notes), { "QQ", "", "ab", "", "" } },
        { "ideas, then the ideas tab again", typeInIdeas, tab (ideas), { "", "", "abQQ", "", "" } },
        { "sticky note, then the ideas tab", typeInSticky, tab (ideas), { "", "ab", "QQ", "", "" } },
        { "diary, then the checklist tab", typeInDiary, tab (checklist), { "ab", "", "", "", "" } },
        { "diary, then the drawing tab", typeInDiary, tab (drawing), { "ab", "", "", "", "" } },
        { "sticky note, then the about tab", typeInSticky, tab (about), { "", "ab", "", "", "" } },
        { "checklist, then a click into its row", tab (checklist), [] (KeyboardFocus& t) { t.click (*A::rows (*t.editor)[0]); }, { "", "", "", "", "QQ" } },
        { "drawing page, then a click on the canvas", typeInSticky, [] (KeyboardFocus& t) {
             t.clickTab (drawing);
             t.click (findById (*t.editor, "canvas"));
         },
          { "", "ab", "", "", "" } },
        { "diary, then the previous-day arrow", typeInDiary, [] (KeyboardFocus& t) { t.click (findById<juce::Button> (*t.editor, "previousDay")); }, { "YQQ", "", "", "", "" } },
        { "sticky note, then the next-day arrow that stays on today", typeInSticky, [] (KeyboardFocus& t) { t.click (findById<juce::Button> (*t.editor, "nextDay")); }, { "QQ", "ab", "", "", "" } },
        { "ideas page, then a click into the sticky note", typeInIdeas, [] (KeyboardFocus& t) { t.click (findById<juce::TextEditor> (*t.editor, "sticky")); }, { "", "QQ", "ab", "", "" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        openFreshWindow();

        c.before (*this);
        c.action (*this);
        keys->type ("QQ");

        EXPECT_EQ (texts(), c.expected);
    }
}

TEST_F (KeyboardFocus, TabNeverMovesTheTypingIntoAnotherField)
{
    struct Case
    {
        const char* where;
        std::function<void (KeyboardFocus&)> focus;
        Texts expected;
    };

    const Case cases[] = {
        { "diary", [] (KeyboardFocus& t) { t.clickTab (notes); }, { "abQQ", "", "", "", "" } },
        { "ideas", [] (KeyboardFocus& t) { t.clickTab (ideas); }, { "", "", "abQQ", "", "" } },
        { "lyrics", [] (KeyboardFocus& t) { t.clickTab (lyrics); }, { "", "", "", "abQQ", "" } },
        { "sticky note", [] (KeyboardFocus& t) { t.click (findById<juce::TextEditor> (*t.editor, "sticky")); }, { "", "abQQ", "", "", "" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        openFreshWindow();

        c.focus (*this);
        keys->type ("ab");
        keys->tab();
        keys->tab (true);
        keys->tab();
        keys->type ("QQ");

        EXPECT_EQ (texts(), c.expected);
    }
}

TEST_F (KeyboardFocus, PlaceholderAndHintStayAsTheyAreWhileThePageTextHasTheKeys)
{
    // The ideas prompt stays over the empty, focused ideas page until the first key.
    clickTab (ideas);
    ASSERT_TRUE (findById<juce::TextEditor> (*editor, "ideas").hasKeyboardFocus (false));
    EXPECT_TRUE (findById<juce::Label> (*editor, "ideasPlaceholder").isVisible());
    keys->type ("x");
    PluginHarness::pumpMessages();
    EXPECT_FALSE (findById<juce::Label> (*editor, "ideasPlaceholder").isVisible());

    // The sample song stays over the empty lyrics page.
    clickTab (lyrics);
    ASSERT_TRUE (findById<juce::TextEditor> (*editor, "lyrics").hasKeyboardFocus (false));
    EXPECT_TRUE (findById<juce::Label> (*editor, "lyricsPlaceholder").isVisible());

    // The empty diary takes the keys and clears its hint; the hint comes back
    // when another page takes them.
    clickTab (notes);
    ASSERT_TRUE (findById<juce::TextEditor> (*editor, "notes").hasKeyboardFocus (false));
    EXPECT_EQ (findById<juce::TextEditor> (*editor, "notes").getTextToShowWhenEmpty(), "");

    clickTab (checklist);
    EXPECT_EQ (findById<juce::TextEditor> (*editor, "notes").getTextToShowWhenEmpty(), "Start typing here...");
    EXPECT_FALSE (findById<juce::TextEditor> (*editor, "sticky").hasKeyboardFocus (false));
}
