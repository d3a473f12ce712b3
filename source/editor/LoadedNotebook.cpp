// A notebook that the host loads while the window is open (undo, a preset,
// "revert to saved") is shown at once, as a newly opened window would show it,
// so that the user's next edits build on it instead of writing the window's
// older content back over it.
#include "editor/PluginEditor.h"

void NoteloftAudioProcessorEditor::showLoadedNotebook()
{
    const auto loaded = audioProcessor.getLoadedStateCount();

    if (loaded == shownStateCount)
        return;

    shownStateCount = loaded;

    // The writes below are the ones that opening the window makes (the shown
    // day and its entry, the blank drawing, the size): none is an edit.
    const juce::ScopedValueSetter<bool> showing (isShowingLoadedState, true);

    applySizeRule();
    chooseFirstDay();
    loadShownDayNote();
    loadTextPages();
    rebuildChecklist();
    loadDrawingQuietly();

    // Typing goes on at the end of the loaded texts, as after a day step.
    for (auto* text : { &notesEditor, &stickyEditor, &ideasEditor, &lyricsEditor })
        text->moveCaretToEnd();

    // The page stays; its layout, placeholders and visibility follow the
    // loaded content.
    setPage (currentPage);
    updateNotesHint (juce::Component::getCurrentlyFocusedComponent());
}

void NoteloftAudioProcessorEditor::loadDrawingQuietly()
{
    using HostNotification = NoteloftAudioProcessor::HostNotification;

    // As when the window opens, the canvas reports only the blank drawing
    // that replaces an empty or unreadable one.
    const juce::ScopedValueSetter<std::function<void()>> quietly (canvas.onChange, [this] {
        const auto text = canvas.getImageAsBase64();

        if (text.isNotEmpty())
            writeNotebook ([this, &text] { return replaceIfDifferent (audioProcessor.draw, text); }, HostNotification::silent);
    });

    canvas.loadFromBase64 (audioProcessor.readNotebook ([this] { return audioProcessor.draw; }));
}
