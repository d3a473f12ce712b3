// JUCE's text editor as this plug-in builds it (see patches/): words are
// measured when a layout needs them, once per word and font, and a hidden
// editor lays its text out when it is shown. Whatever happens while an editor
// is hidden, once shown it is laid out and has its caret exactly like a twin
// that stayed visible all along, and its view follows its caret as the
// twin's did (a scroll asked for while hidden happens once it is shown).
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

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
                EXPECT_NEAR ((float) (caretX (index) - start), expected, 1.0f) << index;
        }
    }
}
