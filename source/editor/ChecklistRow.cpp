// One row of the checklist.
#include "editor/PluginEditor.h"

using ChecklistRow = NoteloftAudioProcessorEditor::ChecklistRow;

ChecklistRow::ChecklistRow (juce::Typeface::Ptr t, int n) : typeface (std::move (t)), itemNumber (n) {}
ChecklistRow::~ChecklistRow() = default;
void ChecklistRow::setFontHeight (float) {}
juce::String ChecklistRow::getText() const { return textEditor.getText(); }
void ChecklistRow::setText (const juce::String&) {}
bool ChecklistRow::isChecked() const { return checked; }
void ChecklistRow::setChecked (bool) {}
void ChecklistRow::mouseMove (const juce::MouseEvent&) {}
void ChecklistRow::mouseExit (const juce::MouseEvent&) {}
void ChecklistRow::mouseUp (const juce::MouseEvent&) {}
void ChecklistRow::paintOverChildren (juce::Graphics&) {}
void ChecklistRow::resized() {}
