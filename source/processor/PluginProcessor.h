#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

//==============================================================================
/** One line of the checklist page. */
struct ChecklistItem
{
    bool checked = false;
    juce::String text;
};

class EditorResources;

//==============================================================================
/**
    The plug-in instance: a transparent audio effect that holds the notebook.

    The public fields below are the single store of everything the user
    writes. The editor reads them when it is built and writes every edit back
    through editNotebook(); the host saves and restores them as one JSON
    document through getStateInformation() and setStateInformation().
*/
class NoteloftAudioProcessor final : public juce::AudioProcessor,
                                     private juce::AsyncUpdater
{
public:
    NoteloftAudioProcessor();
    ~NoteloftAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Whether an edit should mark the host's project as modified. Writes
        that merely open the window (today's entry, the blank drawing, the
        window size it opened with) are not edits of the user's.
    */
    enum class HostNotification
    {
        markModified,
        silent
    };

    /** The one path through which the editor writes the notebook: `edit` runs
        with the notebook lock held, then, unless told otherwise, the host
        learns that the plug-in's state changed so that it offers to save.
        An `edit` that returns a bool tells whether it changed anything; the
        host hears only of real changes.
    */
    template <typename Edit>
    void editNotebook (Edit&& edit, HostNotification notification = HostNotification::markModified)
    {
        bool changed = true;

        {
            const std::scoped_lock lock (notebookLock);

            if constexpr (std::is_void_v<decltype (edit())>)
                edit();
            else
                changed = edit();
        }

        if (changed && notification == HostNotification::markModified)
            reportStateChanged();
    }

    /** Runs `read` with the notebook lock held and returns what it returns. */
    template <typename Read>
    auto readNotebook (Read&& read) const
    {
        const std::scoped_lock lock (notebookLock);
        return read();
    }

    /** How many states setStateInformation has read into the notebook so far.
        An open editor compares it with the count its content was built from
        to tell whether a loaded notebook is still waiting to be shown.
    */
    juce::uint64 getLoadedStateCount() const noexcept { return loadedStateCount.load(); }

    /** Where the notebook reads the time from for today's date: the system
        clock. Whoever needs one day to hold throughout (a test that may run
        across midnight) points it at a clock of its own before first use.
    */
    juce::Time (*currentTime)() = &juce::Time::getCurrentTime;

    /** The key of today's local date, by currentTime. */
    juce::String today() const;

    /** The editor's pictures and typeface, kept from one window of this
        instance to the next (made on first use; message thread only).
    */
    EditorResources& getEditorResources();

    /** Called as a window of this instance closes. Its resources stay for
        editorResourcesKeptMs in case the window opens again, and are then
        let go unless a window is open by then.
    */
    void editorClosed();

    /** Lets the editor's resources go unless a window of this instance is
        open (what the timer started by editorClosed() runs).
    */
    void releaseEditorResourcesIfClosed();

    /** Whether the editor's resources are held right now. */
    bool holdsEditorResources() const noexcept { return editorResources != nullptr; }

    static constexpr int editorResourcesKeptMs = 30000;

    //==============================================================================
    std::map<juce::String, juce::String> notes;
    juce::String currentDate;
    juce::String sticky;
    juce::String ideas;
    juce::String lyrics;
    int editorW = 768;
    int editorH = 1024;
    std::vector<ChecklistItem> checklist;
    juce::String draw;

private:
    void reportStateChanged();

    /** Shows a newly read notebook in the open editor, if there is one. Runs
        on the message thread only.
    */
    void showLoadedStateInEditor();
    void handleAsyncUpdate() override;

    mutable std::mutex notebookLock;
    std::atomic<juce::uint64> loadedStateCount { 0 };
    std::unique_ptr<EditorResources> editorResources;
    juce::TimedCallback editorResourcesRelease { [this] { releaseEditorResourcesIfClosed(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteloftAudioProcessor)
};
