// JUCE's text editor as this plug-in builds it (see patches/): words are
// measured when a layout needs them, once per word and font, and a hidden
// editor lays its text out when it is shown. Whatever happens while an editor
// is hidden, once shown it is laid out and has its caret exactly like a twin
// that stayed visible all along, and its view follows its caret as the
// twin's did (a scroll asked for while hidden happens once it is shown). A
// word wider than a line is broken where each line is full, however long the
// word is.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
    const auto longText = juce::String::repeatedString ("a line of words that wraps round ", 60);

    juce::Font fontOfHeight (float height)
    {
        return juce::Font (juce::FontOptions (height));
    }

    /** A multi-line, word-wrapping editor with scroll bars in a parent. */
    struct Twin
    {
        explicit Twin (bool startsVisible)
        {
            parent.setSize (400, 300);
            parent.addChildComponent (editor);
            editor.setVisible (startsVisible);
            editor.setMultiLine (true, true);
            editor.setScrollbarsShown (true);
            editor.setFont (fontOfHeight (20.0f));
            editor.setBounds (10, 10, 300, 200);
        }

        juce::Viewport& viewport()
        {
            auto* v = dynamic_cast<juce::Viewport*> (editor.getChildComponent (0));
            jassert (v != nullptr);
            return *v;
        }

        juce::Component parent;
        juce::TextEditor editor;
    };

    void expectSameLayout (Twin& shown, Twin& reference)
    {
        EXPECT_EQ (shown.editor.getText(), reference.editor.getText());
        EXPECT_EQ (shown.editor.getCaretPosition(), reference.editor.getCaretPosition());
        EXPECT_EQ (shown.editor.getTextHeight(), reference.editor.getTextHeight());
        EXPECT_EQ (shown.editor.getTextWidth(), reference.editor.getTextWidth());
        EXPECT_EQ (shown.editor.getCaretRectangle(), reference.editor.getCaretRectangle());
        EXPECT_EQ (shown.viewport().isVerticalScrollBarShown(), reference.viewport().isVerticalScrollBarShown());
        EXPECT_EQ (shown.viewport().getVerticalScrollBar().isVisible(), reference.viewport().getVerticalScrollBar().isVisible());
        EXPECT_EQ (shown.viewport().getViewPosition(), reference.viewport().getViewPosition());
    }
}

TEST (TextEditorLayout, AnEditorShownAfterChangesWhileHiddenMatchesOneThatStayedVisible)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::TextEditor&)> whileHidden;
    };

    const Case cases[] = {
        { "short text", [] (juce::TextEditor& e) { e.setText ("a few words", false); } },
        { "text that needs the scroll bar", [] (juce::TextEditor& e) { e.setText (longText, false); } },
        { "long text, then a smaller font for all of it",
          [] (juce::TextEditor& e) {
              e.setText (longText, false);
              e.applyFontToAllText (fontOfHeight (12.0f));
          } },
        { "long text, caret to the end",
          [] (juce::TextEditor& e) {
              e.setText (longText, false);
              e.moveCaretToEnd();
          } },
        { "long text replaced by a short one",
          [] (juce::TextEditor& e) {
              e.setText (longText, false);
              e.moveCaretToEnd();
              e.setText ("short again", false);
          } },
        { "typing in the middle",
          [] (juce::TextEditor& e) {
              e.setText (longText, false);
              e.setCaretPosition (longText.length() / 2);
              e.insertTextAtCaret ("inserted words ");
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Twin visible (true), hidden (false);
        c.whileHidden (visible.editor);
        c.whileHidden (hidden.editor);

        // Asked while still hidden, the text's size is already right.
        EXPECT_EQ (hidden.editor.getTextHeight(), visible.editor.getTextHeight());

        hidden.editor.setVisible (true);
        expectSameLayout (hidden, visible);
    }
}

TEST (TextEditorLayout, AHiddenEditorShownTwiceKeepsItsScrollAndCaret)
{
    Twin visible (true), hidden (false);

    for (auto* twin : { &visible, &hidden })
    {
        twin->editor.setText (longText, false);
        twin->editor.moveCaretToEnd();
    }

    hidden.editor.setVisible (true);
    hidden.editor.setVisible (false);
    hidden.editor.setVisible (true);
    expectSameLayout (hidden, visible);
}

// A visible editor scrolls to its caret when the caret moves, and a resize
// later leaves the view where it was; a hidden one scrolls once it is shown,
// in the layout it is shown with, so its caret is in view then.
TEST (TextEditorLayout, ACaretMovedWhileHiddenIsInViewOnceShownAfterAResize)
{
    Twin hidden (false);
    auto& editor = hidden.editor;
    editor.setText (longText, false);
    editor.moveCaretToEnd();
    editor.setSize (200, 150);
    editor.setVisible (true);

    const auto view = hidden.viewport().getViewArea();
    const auto caret = editor.getCaretRectangle() + hidden.viewport().getViewPosition();
    EXPECT_GT (view.getY(), 0);
    EXPECT_GE (caret.getY(), view.getY());
    EXPECT_LE (caret.getBottom(), view.getBottom() + 1);
    EXPECT_EQ (editor.getCaretPosition(), editor.getTotalNumChars());
}

// Each word is measured once per font: after a change of font every caret
// position follows the new font's widths, never a width kept from the old one.
TEST (TextEditorLayout, WordsTakeTheWidthsOfTheCurrentFont)
{
    Twin twin (true);
    auto& editor = twin.editor;
    editor.setMultiLine (true, false);
    editor.setSize (2000, 200);
    const juce::StringArray words { "aa", "bb", "aa", "mmmm", "aa", "i" };
    editor.setText (words.joinIntoString (" "), false);

    for (const auto height : { 20.0f, 40.0f, 11.0f })
    {
        SCOPED_TRACE (height);
        const auto font = fontOfHeight (height);
        editor.applyFontToAllText (font);

        const auto caretX = [&] (int index) {
            editor.setCaretPosition (index);
            return editor.getCaretRectangle().getX();
        };

        const auto start = caretX (0);
        auto index = 0;
        auto expected = 0.0f;

        for (const auto& word : words)
        {
            index += word.length() + 1;
            expected += juce::GlyphArrangement::getStringWidth (font, word) + juce::GlyphArrangement::getStringWidth (font, " ");

            if (index <= editor.getTotalNumChars())
            {
                EXPECT_NEAR ((float) (caretX (index) - start), expected, 1.0f) << index;
            }
        }
    }
}

// A word wider than the editor is broken into lines that are each as full as
// the wrap width allows: every line's piece fits, and none would with the next
// character added. Narrow and wide letters alternate, so one line can hold
// several times as many characters as the one before it. The pieces are found
// once for a layout: narrowed, then given a smaller font, then typed into,
// the same editor breaks the word afresh. At one width the wrap width is the
// same whatever the font or text, so all lines at that width must bound it
// alike.
TEST (TextEditorLayout, AWordWiderThanALineFillsEveryLine)
{
    Twin twin (true);
    auto& editor = twin.editor;
    editor.setScrollbarsShown (false);

    juce::String word;

    for (int i = 0; i < 4; ++i)
        word << juce::String::repeatedString ("i", 45) << juce::String::repeatedString ("W", 7);

    editor.setText (word, false);

    const auto caretY = [&] (int index) {
        editor.setCaretPosition (index);
        return editor.getCaretRectangle().getY() + twin.viewport().getViewPositionY();
    };

    struct Layout
    {
        int width;
        float fontHeight;
        const char* typed;
    };

    std::map<int, std::pair<float, float>> wrapWidthBounds; // per editor width: the widest line, the narrowest overfull piece

    for (const auto layout : { Layout { 160, 20.0f, "" }, Layout { 100, 20.0f, "" }, Layout { 100, 13.0f, "" }, Layout { 100, 13.0f, "WWWWWW" } })
    {
        SCOPED_TRACE (juce::String (layout.width) + " px wide, font " + juce::String (layout.fontHeight) + ", typed " + layout.typed);
        editor.setSize (layout.width, 200);
        editor.applyFontToAllText (fontOfHeight (layout.fontHeight));
        editor.setCaretPosition (50);
        editor.insertTextAtCaret (layout.typed);
        word = editor.getText();

        juce::Array<int> lineStarts { 0 };
        auto lastY = caretY (0);

        for (int index = 1; index < word.length(); ++index)
        {
            const auto y = caretY (index);
            ASSERT_GE (y, lastY) << index;

            if (y > lastY)
                lineStarts.add (index);

            lastY = y;
        }

        lineStarts.add (word.length());
        ASSERT_GT (lineStarts.size(), 6);

        const auto font = editor.getFont();
        const auto widthOf = [&] (int start, int end) { return juce::GlyphArrangement::getStringWidth (font, word.substring (start, end)); };
        auto& [widestLine, narrowestOverfull] = wrapWidthBounds.try_emplace (layout.width, 0.0f, std::numeric_limits<float>::max()).first->second;

        for (int line = 0; line + 1 < lineStarts.size(); ++line)
        {
            const auto start = lineStarts[line], end = lineStarts[line + 1];
            widestLine = std::max (widestLine, widthOf (start, end));

            if (end < word.length())
                narrowestOverfull = std::min (narrowestOverfull, widthOf (start, end + 1));
        }

        EXPECT_LT (widestLine, narrowestOverfull);
        EXPECT_LE (widestLine, (float) editor.getWidth());
    }
}

// A word of more characters than 16 bits can count keeps its length, and the
// caret at its end stands on its last line.
TEST (TextEditorLayout, AWordOfMoreThanSixtyFiveThousandCharactersKeepsItsLength)
{
    Twin twin (true);
    auto& editor = twin.editor;
    editor.setSize (2000, 200);
    const auto word = juce::String::repeatedString ("x", 70000);
    editor.setText (word, false);

    EXPECT_EQ (editor.getTotalNumChars(), word.length());
    EXPECT_EQ (editor.getText(), word);

    editor.moveCaretToEnd();
    EXPECT_EQ (editor.getCaretPosition(), word.length());
    EXPECT_NEAR ((float) editor.getCaretRectangle().getBottom() + twin.viewport().getViewPositionY(),
                 (float) editor.getTextHeight(), editor.getFont().getHeight() + 1.0f);
}
