// The drawing page: the canvas and its three buttons.
#include "editor/PluginEditor.h"

void NoteloftAudioProcessorEditor::setUpDrawingPage()
{
    using HostNotification = NoteloftAudioProcessor::HostNotification;

    // Stores the whole drawing after every change. While the window is being
    // built the canvas only reports the blank drawing that replaces an empty
    // or unreadable one, which is no edit of the user's. The canvas always
    // has a bitmap when it reports, so an empty text means the PNG writer
    // failed: the drawing stored last is then kept rather than wiped.
    const auto onDrawingChanged = [this] (HostNotification notification) {
        return [this, notification] {
            const auto text = canvas.getImageAsBase64();

            if (text.isNotEmpty())
                writeNotebook ([this, &text] { audioProcessor.draw = text; }, notification);
        };
    };

    addAndMakeVisible (canvas);
    canvas.brushSize = 3.0f;
    canvas.onChange = onDrawingChanged (HostNotification::silent);
    canvas.keepDecodedDrawingIn (resources.decodedDrawing);
    canvas.loadFromBase64 (audioProcessor.readNotebook ([this] { return audioProcessor.draw; }));
    canvas.onChange = onDrawingChanged (HostNotification::markModified);

    addAndMakeVisible (pencilButton);
    addAndMakeVisible (eraserButton);
    addAndMakeVisible (clearButton);

    pencilButton.setButtonText ("Pencil");
    eraserButton.setButtonText ("Eraser");
    clearButton.setButtonText ("Clear");

    pencilButton.onClick = [this] { canvas.mode = DrawCanvas::pencilMode; };
    eraserButton.onClick = [this] { canvas.mode = DrawCanvas::eraserMode; };

    // Clear leaves no drawing at all: the blank bitmap's text that the canvas
    // reports is replaced at once by the empty text, as one edit. Clearing a
    // canvas that shows nothing changes nothing the user sees, so the host
    // does not hear of it.
    clearButton.onClick = [this, onDrawingChanged] {
        const auto notification = canvas.isBlank() ? HostNotification::silent : HostNotification::markModified;

        {
            const juce::ScopedValueSetter<std::function<void()>> quietly (canvas.onChange,
                                                                          onDrawingChanged (HostNotification::silent));
            canvas.clear();
        }

        writeNotebook ([this] { audioProcessor.draw = {}; }, notification);
    };
}
