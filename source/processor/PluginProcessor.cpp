/*
 * Implements the plug-in instance: a pass-through effect that also owns the notebook fields. Host
 * save and restore go through NotebookState under notebookLock. A successful restore raises
 * loadedStateCount and then has the open editor show the new content, directly on the message
 * thread or later through the async updater from any other thread. Editor resources are made on
 * first use on the message thread. After a window closes they are kept for editorResourcesKeptMs
 * by a timer, and are freed then only if no editor is active.
 */
#include "processor/PluginProcessor.h"

#include "editor/EditorResources.h"
#include "editor/PluginEditor.h"
#include "processor/DayKey.h"
#include "processor/NotebookState.h"

//==============================================================================
NoteloftAudioProcessor::NoteloftAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

NoteloftAudioProcessor::~NoteloftAudioProcessor()
{
    // Drops a queued handleAsyncUpdate so no editor refresh is run for an instance that is being
    // destroyed.
    cancelPendingUpdate();
}

//==============================================================================
const juce::String NoteloftAudioProcessor::getName() const
{
    return "Noteloft";
}

void NoteloftAudioProcessor::prepareToPlay (double, int) {}
void NoteloftAudioProcessor::releaseResources() {}

void NoteloftAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    // Output channels without a matching input are silenced; the others pass
    // through untouched. A buffer with fewer channels than the layout (no
    // well-behaved host sends one) has nothing more to clear.
    const auto numInputs = getTotalNumInputChannels();
    const auto numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    // Channels from numInputs up to numOutputs have no input to pass through. With 1 input and 2
    // usable outputs only channel 1 is cleared; with equal counts nothing is.
    for (auto channel = numInputs; channel < numOutputs; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

double NoteloftAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool NoteloftAudioProcessor::acceptsMidi() const { return false; }
bool NoteloftAudioProcessor::producesMidi() const { return false; }
bool NoteloftAudioProcessor::isMidiEffect() const { return false; }

//==============================================================================
juce::AudioProcessorEditor* NoteloftAudioProcessor::createEditor()
{
    return new NoteloftAudioProcessorEditor (*this);
}

bool NoteloftAudioProcessor::hasEditor() const { return true; }

EditorResources& NoteloftAudioProcessor::getEditorResources()
{
    JUCE_ASSERT_MESSAGE_THREAD

    editorResourcesRelease.stopTimer();

    if (editorResources == nullptr)
        editorResources = std::make_unique<EditorResources>();

    return *editorResources;
}

void NoteloftAudioProcessor::editorClosed()
{
    JUCE_ASSERT_MESSAGE_THREAD
    editorResourcesRelease.startTimer (editorResourcesKeptMs);
}

void NoteloftAudioProcessor::releaseEditorResourcesIfClosed()
{
    JUCE_ASSERT_MESSAGE_THREAD
    editorResourcesRelease.stopTimer();

    // Checked again when the timer fires, since a window may have opened after editorClosed
    // started it.
    if (getActiveEditor() == nullptr)
        editorResources.reset();
}

juce::String NoteloftAudioProcessor::today() const
{
    return DayKey::fromTime (currentTime());
}

//==============================================================================
int NoteloftAudioProcessor::getNumPrograms() { return 1; }
int NoteloftAudioProcessor::getCurrentProgram() { return 0; }
void NoteloftAudioProcessor::setCurrentProgram (int) {}
const juce::String NoteloftAudioProcessor::getProgramName (int) { return {}; }
void NoteloftAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void NoteloftAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Editor edits take the same lock, so no field changes while the document is measured and
    // written.
    const std::scoped_lock lock (notebookLock);
    NotebookState::write (*this, destData);
}

void NoteloftAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    {
        const std::scoped_lock lock (notebookLock);

        // A failed read returns before the count changes, so the fields and the editor are left as
        // they were.
        if (! NotebookState::read (*this, data, sizeInBytes))
            return;

        // Raised after the fields are replaced and before the lock is released. An editor that
        // sees a higher count than the one its content was built from knows a loaded notebook is
        // waiting.
        ++loadedStateCount;
    }

    // An open window must show the loaded notebook before the user's next
    // edit, or that edit would write the old content back over it. Hosts may
    // restore state from another thread; the editor is only touched on the
    // message thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // A refresh queued earlier from another thread would only repeat this direct one, which
        // shows the latest fields.
        cancelPendingUpdate();
        showLoadedStateInEditor();
    }
    else
    {
        // Several triggers before the message thread runs collapse into one handleAsyncUpdate,
        // which shows whatever was read last.
        triggerAsyncUpdate();
    }
}

void NoteloftAudioProcessor::handleAsyncUpdate()
{
    showLoadedStateInEditor();
}

void NoteloftAudioProcessor::showLoadedStateInEditor()
{
    // JUCE's base class tracks the editor and forgets it as it is deleted.
    if (auto* editor = dynamic_cast<NoteloftAudioProcessorEditor*> (getActiveEditor()))
        editor->showLoadedNotebook();
}

//==============================================================================
bool NoteloftAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    // Only mono or stereo is accepted, with the input matching the output, so processBlock passes
    // each channel straight through.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void NoteloftAudioProcessor::reportStateChanged()
{
    // Flags a non-parameter change so the host marks the project modified and offers to save.
    updateHostDisplay (ChangeDetails {}.withNonParameterStateChanged (true));
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NoteloftAudioProcessor();
}
