// The dated notes page.
#include "editor/PluginEditor.h"

juce::String formatDate (juce::Time time) { return time.formatted ("%Y-%m-%d"); }
juce::Time parseDate (const juce::String&) { return juce::Time::getCurrentTime(); }

void NoteloftAudioProcessorEditor::setUpNotesPage() { addAndMakeVisible (notesEditor); addAndMakeVisible (dateLabel); }
void NoteloftAudioProcessorEditor::chooseFirstDay() {}
void NoteloftAudioProcessorEditor::loadFirstNote() {}
void NoteloftAudioProcessorEditor::setUpDayButtons() { addAndMakeVisible (prevDayButton); addAndMakeVisible (nextDayButton); }
void NoteloftAudioProcessorEditor::updateDateLabel() {}
void NoteloftAudioProcessorEditor::storeNote() {}
void NoteloftAudioProcessorEditor::goToNextDate() {}
void NoteloftAudioProcessorEditor::goToPreviousDate() {}
void NoteloftAudioProcessorEditor::stepDay (bool) {}
void NoteloftAudioProcessorEditor::globalFocusChanged (juce::Component*) {}
