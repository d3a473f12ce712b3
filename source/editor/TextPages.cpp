// The sticky note, the ideas page and the lyrics page.
#include "editor/PluginEditor.h"

void NoteloftAudioProcessorEditor::setUpTextPages()
{
    addAndMakeVisible (stickyEditor);
    addAndMakeVisible (ideasEditor);
    addAndMakeVisible (ideasPlaceholder);
    addAndMakeVisible (lyricsEditor);
    addAndMakeVisible (lyricsPlaceholder);
}

juce::String NoteloftAudioProcessorEditor::getRandomPrompt() { return " "; }
void NoteloftAudioProcessorEditor::updateIdeasPlaceholder() {}
void NoteloftAudioProcessorEditor::updateLyricsPlaceholder() {}
