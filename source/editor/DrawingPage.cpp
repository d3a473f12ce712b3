// The drawing page: the canvas and its three buttons.
#include "editor/PluginEditor.h"

void NoteloftAudioProcessorEditor::setUpDrawingPage()
{
    addAndMakeVisible (canvas);
    addAndMakeVisible (pencilButton);
    addAndMakeVisible (eraserButton);
    addAndMakeVisible (clearButton);
}
