// The drawing surface.
#include "editor/PluginEditor.h"

using DrawCanvas = NoteloftAudioProcessorEditor::DrawCanvas;

DrawCanvas::DrawCanvas() {}
DrawCanvas::~DrawCanvas() = default;
void DrawCanvas::clear() {}
juce::String DrawCanvas::getImageAsBase64() const { return {}; }
void DrawCanvas::loadFromBase64 (const juce::String&) {}
void DrawCanvas::mouseDown (const juce::MouseEvent&) {}
void DrawCanvas::mouseDrag (const juce::MouseEvent&) {}
void DrawCanvas::paint (juce::Graphics&) {}
void DrawCanvas::resized() {}
void DrawCanvas::ensureImage() {}
void DrawCanvas::drawSegment (juce::Point<int>, juce::Point<int>, bool) {}
void DrawCanvas::eraseAt (juce::Point<int>) {}
