#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Counts the processor's reports to the host that its non-parameter state
    changed (what a host turns into its project's modified flag).
*/
class HostChangeCounter final : public juce::AudioProcessorListener
{
public:
    explicit HostChangeCounter (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostChangeCounter() override { processor.removeListener (this); }

    int stateChanges = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++stateChanges;
    }

private:
    juce::AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (HostChangeCounter)
};
