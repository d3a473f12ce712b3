// The checklist page.
#include "editor/PluginEditor.h"

void NoteloftAudioProcessorEditor::setUpChecklistPage() { addAndMakeVisible (addItemButton); addAndMakeVisible (clearCompletedButton); }
void NoteloftAudioProcessorEditor::rebuildChecklist() {}
void NoteloftAudioProcessorEditor::saveChecklist() {}
void NoteloftAudioProcessorEditor::addChecklistItem() {}
void NoteloftAudioProcessorEditor::clearCompletedItems() {}
void NoteloftAudioProcessorEditor::deleteRow (ChecklistRow*) {}
