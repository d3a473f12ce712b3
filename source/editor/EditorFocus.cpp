// Where the keys go. When the focused field is hidden by a page switch or
// taken out of the window, or when the window gets the focus with no field
// focused, JUCE hands the focus to the first component of the window that
// wants it. That must not be the sticky note, or the user's next keys land
// there: it is the key sink, an invisible component that comes first in the
// focus order and does nothing with the keys it gets. Picking a page then
// sends the keys to that page's own text.
#include "editor/PluginEditor.h"

void NoteloftAudioProcessorEditor::setUpKeySink()
{
    addAndMakeVisible (keySink);
    keySink.setInterceptsMouseClicks (false, false);
    keySink.setAccessible (false);
    keySink.setWantsKeyboardFocus (true);
    keySink.setExplicitFocusOrder (1);
}

void NoteloftAudioProcessorEditor::focusPage (int page)
{
    if (! isShowing())
        return;

    juce::TextEditor* pageText = nullptr;

    switch (page)
    {
        case notesPage:
            pageText = &notesEditor;
            break;
        case ideasPage:
            pageText = &ideasEditor;
            break;
        case lyricsPage:
            pageText = &lyricsEditor;
            break;
        default:
            break;
    }

    if (pageText != nullptr && pageText->isShowing())
        pageText->grabKeyboardFocus();
    else
        keySink.grabKeyboardFocus();
}

bool NoteloftAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // Tab (with or without shift) would move the typing on to another field
    // of the window; here it does nothing. Every other key goes on to the host.
    return key.getKeyCode() == juce::KeyPress::tabKey;
}
