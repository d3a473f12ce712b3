// One line of the checklist: a tick box at the left, the item's text in the
// middle and, at the right end, a delete zone that shows a small "x" while the
// pointer is over the row. The row never touches the processor; it reports
// ticks, edits and delete requests to its owner through two callbacks.
#include "editor/PluginEditor.h"

using ChecklistRow = NoteloftAudioProcessorEditor::ChecklistRow;

namespace
{
    const juce::Colour deepPink { 0xffff1493 };
    const juce::Colour inkColour { 0xff000000 };

    constexpr float defaultFontHeight = 24.0f;
    constexpr int tickSquareSize = 28; // the square at the left that holds the tick box
    constexpr int deleteZoneWidth = 24; // the delete zone at the right end
    constexpr int textMargin = 4; // the strips either side of the text area
    constexpr int hoverFrameInset = 6;

    juce::Font makeRowFont (const juce::Typeface::Ptr& typeface)
    {
        if (typeface != nullptr)
            return juce::Font (juce::FontOptions (typeface).withHeight (defaultFontHeight));

        return juce::Font (juce::FontOptions ("Courier New", defaultFontHeight, juce::Font::plain));
    }
}

//==============================================================================
ChecklistRow::ChecklistRow (juce::Typeface::Ptr typefaceToUse, int number)
    : typeface (std::move (typefaceToUse)),
      itemNumber (number)
{
    addAndMakeVisible (checkbox);
    addAndMakeVisible (textEditor);

    textEditor.setMultiLine (true);
    textEditor.setReturnKeyStartsNewLine (true);
    textEditor.setScrollbarsShown (false);

    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00ffffff));
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    textEditor.setColour (juce::TextEditor::textColourId, inkColour);

    // A caret blinks on a timer of its own, and JUCE's timer queue costs
    // O(timers) per tick: with thousands of rows that alone would keep the
    // message thread busy. So a row's text area has a caret only while it has
    // the keyboard focus (see focusOfChildComponentChanged), as only then is a
    // caret ever shown.
    textEditor.setCaretVisible (false);

    textEditor.setFont (makeRowFont (typeface));
    textEditor.setTextToShowWhenEmpty ("Item " + juce::String (itemNumber) + ".",
                                       juce::Colour (0xff808080).withAlpha (0.6f));

    checkbox.setColour (juce::ToggleButton::tickDisabledColourId, deepPink);
    checkbox.setColour (juce::ToggleButton::tickColourId, deepPink);

    const auto onCheckboxClicked = [this] {
        checked = checkbox.getToggleState();

        if (onChange != nullptr)
            onChange();

        repaint();
    };

    const auto onRowTextChanged = [this] {
        if (onChange != nullptr)
            onChange();

        repaint();
    };

    checkbox.onClick = onCheckboxClicked;
    textEditor.onTextChange = onRowTextChanged;

    setInterceptsMouseClicks (true, true);
}

ChecklistRow::~ChecklistRow() = default;

//==============================================================================
void ChecklistRow::setFontHeight (float height)
{
    auto font = textEditor.getFont();
    font.setHeight (height);

    // All of the row's text is always in the text area's current font (it
    // only changes here, for all of the text), so when the height stays the
    // same only the colour has to go to all of the text again. That spares
    // every layout of a long checklist a re-layout of each row's text.
    if (font == textEditor.getFont())
    {
        textEditor.applyColourToAllText (textEditor.findColour (juce::TextEditor::textColourId), false);
    }
    else
    {
        textEditor.setFont (font);
        textEditor.applyFontToAllText (font);
    }

    repaint();
}

juce::String ChecklistRow::getText() const
{
    return textEditor.getText();
}

void ChecklistRow::setText (const juce::String& text)
{
    textEditor.setText (text, false);
    repaint();
}

bool ChecklistRow::isChecked() const
{
    return checked;
}

void ChecklistRow::setChecked (bool value)
{
    checked = value;
    checkbox.setToggleState (value, juce::dontSendNotification);
    repaint();
}

//==============================================================================
void ChecklistRow::mouseMove (const juce::MouseEvent& e)
{
    const auto inside = deleteBounds.contains (e.getPosition());

    if (inside != deleteHover)
    {
        deleteHover = inside;
        repaint();
    }
}

void ChecklistRow::mouseExit (const juce::MouseEvent&)
{
    if (deleteHover)
    {
        deleteHover = false;
        repaint();
    }
}

void ChecklistRow::mouseUp (const juce::MouseEvent& e)
{
    // The owner deletes this row from inside onDelete, so the call must stay
    // the very last thing done here: nothing of the row may be used after it.
    if (deleteBounds.contains (e.getPosition()) && onDelete != nullptr)
        onDelete (this);
}

//==============================================================================
void ChecklistRow::paintOverChildren (juce::Graphics& g)
{
    if (checked)
    {
        const auto area = textEditor.getBoundsInParent();
        const auto middle = (float) (area.getY() + area.getHeight() / 2);

        g.setColour (inkColour.withAlpha (0.7f));
        g.drawLine ((float) area.getX(), middle, (float) area.getRight(), middle, 2.0f);

        textEditor.setColour (juce::TextEditor::textColourId, inkColour.withAlpha (0.6f));
    }
    else
    {
        textEditor.setColour (juce::TextEditor::textColourId, inkColour);
    }

    // Always a full-width zone flush with the right edge, even on rows
    // narrower than the zone itself.
    deleteBounds = { getWidth() - deleteZoneWidth, 0, deleteZoneWidth, getHeight() };

    if (isMouseOver (true))
    {
        g.setColour (deepPink);
        g.setFont (juce::Font (juce::FontOptions (18.0f, juce::Font::bold)));
        g.drawText ("x", deleteBounds.toFloat(), juce::Justification::centred, true);

        if (deleteHover)
            g.drawRect (deleteBounds.reduced (hoverFrameInset), 1);
    }
}

void ChecklistRow::focusOfChildComponentChanged (FocusChangeType)
{
    textEditor.setCaretVisible (textEditor.hasKeyboardFocus (false));
}

void ChecklistRow::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();

    const auto s = juce::jmin (W, tickSquareSize);
    checkbox.setBounds (2, 2, juce::jmax (0, s - 4), juce::jmax (0, H - 4));

    const auto d = juce::jmin (W - s, deleteZoneWidth);
    textEditor.setBounds (s + textMargin, 0, juce::jmax (0, W - s - d - 2 * textMargin), H);
}
