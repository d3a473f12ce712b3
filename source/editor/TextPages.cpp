// The sticky note, the ideas page and the lyrics page: three free texts whose
// whole content goes into the processor at every change, and the two
// placeholders that lie over the empty ideas and lyrics pages.
#include "editor/PluginEditor.h"

namespace
{
    const auto transparentWhite = juce::Colour (0x00ffffff);
    const auto transparentBlack = juce::Colour (0x00000000);
    const auto textBlack = juce::Colour (0xff000000);

    /** The sample song that shows over the empty lyrics page. */
    const char* const lyricsSample = "Streetlights humming in a minor key,\n"
                                     "I wrote your name where the rain can't see,\n"
                                     "Hold the chorus till the morning breaks,\n"
                                     "One more verse is all it takes";

    /** Settings shared by the three free-text editors, in the order they are made. */
    void setUpFreeTextEditor (juce::TextEditor& editor, bool scrollbars)
    {
        editor.setMultiLine (true, true);
        editor.setReturnKeyStartsNewLine (true);
        editor.setScrollbarsShown (scrollbars);
    }

    void setUpPlaceholder (juce::Label& placeholder, const juce::Font& font, const juce::String& text)
    {
        // Clicks pass through to the text editor behind.
        placeholder.setInterceptsMouseClicks (false, false);
        placeholder.setJustificationType (juce::Justification::topLeft);
        placeholder.setColour (juce::Label::textColourId, juce::Colours::grey.withAlpha (0.65f));
        placeholder.setColour (juce::Label::backgroundColourId, transparentBlack);
        placeholder.setFont (font);
        placeholder.setText (text, juce::dontSendNotification);
    }

    void setTextColours (juce::TextEditor& editor)
    {
        editor.setColour (juce::TextEditor::backgroundColourId, transparentWhite);
        editor.setColour (juce::TextEditor::outlineColourId, transparentBlack);
        editor.setColour (juce::TextEditor::focusedOutlineColourId, transparentBlack);
        editor.setColour (juce::TextEditor::textColourId, textBlack);
    }
}

//==============================================================================
void NoteloftAudioProcessorEditor::setUpTextPages()
{
    const auto [sticky, ideas, lyrics] = audioProcessor.readNotebook ([this] {
        return std::make_tuple (audioProcessor.sticky, audioProcessor.ideas, audioProcessor.lyrics);
    });

    // The sticky note: on every page, no scroll bars, a hint while empty.
    // It is shown once the window is laid out (see the constructor), so that
    // its text is laid out once, in its place.
    addChildComponent (stickyEditor);
    setUpFreeTextEditor (stickyEditor, false);
    stickyEditor.setJustification (juce::Justification::topLeft);
    setTextColours (stickyEditor);
    stickyEditor.setFont (makeFont (24.0f));
    stickyEditor.setTextToShowWhenEmpty ("Pin a thought...", juce::Colours::grey.withAlpha (0.6f));
    stickyEditor.setText (sticky, false);
    stickyEditor.onTextChange = [this] {
        const auto text = stickyEditor.getText();
        writeNotebook ([&] { return replaceIfDifferent (audioProcessor.sticky, text); });
    };

    // The ideas page and the prompt that lies over it while it is empty.
    addAndMakeVisible (ideasEditor);
    setUpFreeTextEditor (ideasEditor, true);
    setTextColours (ideasEditor);
    ideasEditor.setFont (makeFont (27.0f));
    // Shown only on its own page, which decides before the text goes in:
    // the text of a hidden editor is laid out when its page is first shown.
    ideasEditor.setVisible (currentPage == ideasPage);
    ideasEditor.setText (ideas, false);
    ideasEditor.onTextChange = [this] {
        const auto text = ideasEditor.getText();
        writeNotebook ([&] { return replaceIfDifferent (audioProcessor.ideas, text); });
        updateIdeasPlaceholder();
    };

    addAndMakeVisible (ideasPlaceholder);
    setUpPlaceholder (ideasPlaceholder, makeFont (27.0f), " ");

    // The lyrics page and its sample song.
    addAndMakeVisible (lyricsEditor);
    setUpFreeTextEditor (lyricsEditor, true);
    setTextColours (lyricsEditor);
    lyricsEditor.setFont (makeFont (27.0f));
    lyricsEditor.setVisible (currentPage == lyricsPage);
    lyricsEditor.setText (lyrics, false);
    lyricsEditor.onTextChange = [this] {
        const auto text = lyricsEditor.getText();
        writeNotebook ([&] { return replaceIfDifferent (audioProcessor.lyrics, text); });
        updateLyricsPlaceholder();
    };

    addAndMakeVisible (lyricsPlaceholder);
    setUpPlaceholder (lyricsPlaceholder, makeFont (27.0f), lyricsSample);
}

/*  The three texts of a notebook loaded while the window is open, set like
    the first ones: without a change message, so nothing is written back.
*/
void NoteloftAudioProcessorEditor::loadTextPages()
{
    const auto [sticky, ideas, lyrics] = audioProcessor.readNotebook ([this] {
        return std::make_tuple (audioProcessor.sticky, audioProcessor.ideas, audioProcessor.lyrics);
    });

    stickyEditor.setText (sticky, false);
    ideasEditor.setText (ideas, false);
    lyricsEditor.setText (lyrics, false);
}

//==============================================================================
juce::String NoteloftAudioProcessorEditor::getRandomPrompt()
{
    static const juce::StringArray ideaPrompts {
        "Write a chorus using only words of one syllable...",
        "Describe your first instrument as if it were an old friend...",
        "A song title you would never dare to use...",
        "What would your coffee mug say about you if it could talk...",
        "The drummer forgot his pencil, so he couldn't draw a crowd. Now write a worse pun...",
        "Three things you overheard today, stitched into one verse...",
        "\"Without music, life would be a mistake.\" - Friedrich Nietzsche",
        "A bass player walks into a bar... and stays on the root all night. Finish the story...",
        "\"Brevity is the soul of wit.\" - William Shakespeare",
        "Write a love letter from a metronome to a drum machine...",
        "\"Music is the universal language of mankind.\" - Henry Wadsworth Longfellow",
        "Write the liner notes for an album that does not exist yet: give it a title, a band that "
        "broke up twice before the first rehearsal, a producer who only speaks in tempo markings, "
        "a studio cat with strong opinions about reverb, eleven track names that tell a story when "
        "you read them in order, and one thank-you line for the neighbour who knocked on the wall "
        "every single night of the recording..."
    };

    return ideaPrompts[juce::Random::getSystemRandom().nextInt (ideaPrompts.size())];
}

void NoteloftAudioProcessorEditor::updateIdeasPlaceholder()
{
    ideasPlaceholder.setVisible (currentPage == ideasPage && ideasEditor.isEmpty());
}

void NoteloftAudioProcessorEditor::updateLyricsPlaceholder()
{
    lyricsPlaceholder.setVisible (currentPage == lyricsPage && lyricsEditor.isEmpty());
}
