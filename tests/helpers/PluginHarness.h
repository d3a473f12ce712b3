#pragma once

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include "helpers/MessagePump.h"
#include "helpers/TestClock.h"

#include <memory>

/** Builds a processor and, on request, its editor the way a host does, and
    tears both down in the host's order (editor first).
*/
class PluginHarness final
{
public:
    PluginHarness() { plugin->currentTime = TestClock::now; }
    ~PluginHarness() { closeEditor(); }

    NoteloftAudioProcessor& processor() { return *plugin; }

    /** Opens a new editor; an editor that is already open is closed first. */
    NoteloftAudioProcessorEditor& openEditor()
    {
        closeEditor();
        editor.reset (dynamic_cast<NoteloftAudioProcessorEditor*> (plugin->createEditorIfNeeded()));
        jassert (editor != nullptr);
        return *editor;
    }

    /** Opens the editor as a real window on the desktop, which keyboard focus
        needs (run under Xvfb).
    */
    NoteloftAudioProcessorEditor& openEditorOnDesktop()
    {
        auto& e = openEditor();
        e.addToDesktop (0);
        e.setVisible (true);
        return e;
    }

    NoteloftAudioProcessorEditor* currentEditor() { return editor.get(); }

    void closeEditor() { editor.reset(); }

    /** The state document as the host would receive it. */
    juce::MemoryBlock saveState()
    {
        juce::MemoryBlock block;
        plugin->getStateInformation (block);
        return block;
    }

    void loadState (const juce::MemoryBlock& block)
    {
        plugin->setStateInformation (block.getData(), (int) block.getSize());
    }

    void loadState (const juce::String& json)
    {
        plugin->setStateInformation (json.toRawUTF8(), (int) json.getNumBytesAsUTF8());
    }

    /** Delivers pending messages (text-change reports, async updates). */
    static void pumpMessages (int milliseconds = 20) { MessagePump::run (milliseconds); }

private:
    std::unique_ptr<NoteloftAudioProcessor> plugin = std::make_unique<NoteloftAudioProcessor>();
    std::unique_ptr<NoteloftAudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (PluginHarness)
};
