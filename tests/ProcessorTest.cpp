/*
 * Tests NoteloftAudioProcessor as a plain pass-through. The tests cover which bus layouts it
 * accepts, that processBlock leaves samples and MIDI unchanged bit for bit, that it clears outputs
 * with no matching input, and that it keeps the caller's SSE control bits on Intel builds. Other
 * tests pin down the default state, the single empty program and editor creation. Every test
 * builds its own processor except the editor test, which takes one from PluginHarness. makeLayout
 * builds the layouts, and LayoutForcer pushes unequal ones past the processor's own check.
 */
#include "helpers/PluginHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

namespace
{
    using Layout = juce::AudioProcessor::BusesLayout;
    using Set = juce::AudioChannelSet;

    // A nullopt leaves that side with no bus at all, while Set::disabled() adds a bus with zero
    // channels; the layout tests use both to tell these cases apart.
    Layout makeLayout (std::optional<Set> input, std::optional<Set> output)
    {
        Layout layout;

        if (input.has_value())
            layout.inputBuses.add (*input);

        if (output.has_value())
            layout.outputBuses.add (*output);

        return layout;
    }

    /** Applies a layout the way a host's wrapper does once it has been
        agreed, without asking the processor again: the only way to reach a
        layout with fewer inputs than outputs.
    */
    struct LayoutForcer : juce::AudioProcessor
    {
        // LayoutForcer derives from the abstract AudioProcessor and is never built; it exists only
        // to name applyBusLayouts, and the resulting member pointer belongs to AudioProcessor, so
        // it can be called on whichever processor is passed in.
        static bool apply (juce::AudioProcessor& processor, const Layout& layout)
        {
            return (processor.*(&LayoutForcer::applyBusLayouts)) (layout);
        }
    };

    /** Samples that a careless pass-through would alter: denormals, signed
        zero, infinities, NaN with a payload, and ordinary values.
    */
    void fillWithAwkwardSamples (juce::AudioBuffer<float>& buffer)
    {
        // Eleven specials, so picks 0 to 10 of nextInt (20) land here: about 11 samples in 20 are
        // awkward and the rest are uniform in [-1, 1). 1.0e-40f is itself subnormal.
        const float specials[] = { std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(), 1.0e-40f, -0.0f, 0.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1.0f, -1.0f, 3.4e38f };
        // A fixed seed means every call fills a buffer of the same shape with the same samples, so
        // failures repeat.
        juce::Random random (42);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto pick = random.nextInt (20);
                buffer.setSample (channel, i, pick < (int) std::size (specials) ? specials[pick] : random.nextFloat() * 2.0f - 1.0f);
            }
        }
    }

    // Compares raw bytes rather than using ==, because NaN never equals itself and -0.0f equals
    // 0.0f; only a's sample count is compared, so b must be at least that long.
    bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
    {
        return std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) == 0;
    }

    bool isSilent (const juce::AudioBuffer<float>& buffer, int channel)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = buffer.getSample (channel, i);

            // Comparing bytes means only positive zero counts as silence; a leftover -0.0f or
            // denormal makes the channel fail.
            if (std::memcmp (&sample, "\0\0\0\0", sizeof (float)) != 0)
                return false;
        }

        return true;
    }
}

TEST (Processor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    struct Case
    {
        const char* name;
        std::optional<Set> input, output;
        bool accepted;
    };

    const Case cases[] = {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "5.1 to 5.1", Set::create5point1(), Set::create5point1(), false },
        { "LCR to LCR", Set::createLCR(), Set::createLCR(), false },
        { "disabled to stereo", Set::disabled(), Set::stereo(), false },
        { "stereo to disabled", Set::stereo(), Set::disabled(), false },
        { "disabled to disabled", Set::disabled(), Set::disabled(), false },
        { "no output bus", Set::stereo(), std::nullopt, false },
        { "no buses at all", std::nullopt, std::nullopt, false },
        { "no input bus", std::nullopt, Set::stereo(), false },
    };

    NoteloftAudioProcessor processor;

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (makeLayout (c.input, c.output)), c.accepted) << c.name;

    // Querying twelve layouts must not change the processor, which keeps its default stereo-in,
    // stereo-out layout.
    EXPECT_EQ (processor.getBusesLayout(), makeLayout (Set::stereo(), Set::stereo()));
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabled());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabled());
}

TEST (Processor, PassesAudioThroughBitExact)
{
    for (const auto& set : { Set::mono(), Set::stereo() })
    {
        NoteloftAudioProcessor processor;
        ASSERT_TRUE (processor.setBusesLayout (makeLayout (set, set)));
        processor.prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (set.size(), 256);
        fillWithAwkwardSamples (buffer);
        const auto original = buffer;

        juce::MidiBuffer midi;
        // A note-on is added even though acceptsMidi is false; the later check shows that
        // processBlock leaves exactly that one event in the buffer.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < set.size(); ++channel)
            EXPECT_TRUE (bitIdentical (buffer, original, channel)) << set.getDescription() << " channel " << channel;

        EXPECT_EQ (midi.getNumEvents(), 1);
        processor.releaseResources();
    }
}

TEST (Processor, ClearsOutputChannelsThatHaveNoInput)
{
    struct Case
    {
        const char* name;
        Set input;
        // This equals the input channel count. With input disabled both outputs must be cleared;
        // with mono input, channel 0 passes through and channel 1 must be cleared.
        int firstSilentChannel;
    };

    const Case cases[] = {
        { "input bus disabled", Set::disabled(), 0 },
        { "mono into stereo", Set::mono(), 1 },
    };

    for (const auto& c : cases)
    {
        NoteloftAudioProcessor processor;
        // These unequal layouts are forced rather than requested, and the two assertions then
        // confirm the processor really has 0 or 1 inputs and 2 outputs.
        ASSERT_TRUE (LayoutForcer::apply (processor, makeLayout (c.input, Set::stereo()))) << c.name;
        ASSERT_EQ (processor.getTotalNumInputChannels(), c.input.size());
        ASSERT_EQ (processor.getTotalNumOutputChannels(), 2);

        juce::AudioBuffer<float> buffer (2, 128);
        fillWithAwkwardSamples (buffer);
        const auto original = buffer;
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
        {
            if (channel < c.firstSilentChannel)
                EXPECT_TRUE (bitIdentical (buffer, original, channel)) << c.name << " channel " << channel;
            else
                EXPECT_TRUE (isSilent (buffer, channel)) << c.name << " channel " << channel;
        }
    }
}

#if JUCE_INTEL
TEST (Processor, RestoresTheCallersFloatingPointMode)
{
    // The low six bits are sticky status flags that arithmetic on NaN, infinities and denormals
    // may set, so they are masked out and only control bits are compared.
    constexpr unsigned int flushToZero = 0x8000, denormalsAreZero = 0x0040, roundingMask = 0x6000;
    constexpr unsigned int exceptionFlags = 0x003f;

    const unsigned int modes[] = { 0x1f80, // default: no FTZ or DAZ
                                   0x1f80 | flushToZero | denormalsAreZero, // both already on
                                   0x1f80 | (roundingMask & 0x2000), // round down, no FTZ
                                   0x1f80 | denormalsAreZero }; // DAZ alone

    NoteloftAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 64);
    fillWithAwkwardSamples (buffer);
    juce::MidiBuffer midi;

    // The test's own mode is restored after every block and before the EXPECT, so a failure never
    // leaves the rest of the run in a changed mode.
    const auto saved = _mm_getcsr();

    // One processor and buffer, in the default stereo layout, serve every mode; each block must
    // leave the rounding, FTZ, DAZ and mask bits exactly as they were set.
    for (const auto mode : modes)
    {
        _mm_setcsr (mode);
        processor.processBlock (buffer, midi);
        const auto after = _mm_getcsr();
        _mm_setcsr (saved);

        EXPECT_EQ (after & ~exceptionFlags, mode) << std::hex << "mode 0x" << mode;
    }
}
#endif

TEST (Processor, NewInstanceHoldsTheDefaults)
{
    NoteloftAudioProcessor processor;

    EXPECT_TRUE (processor.notes.empty());
    EXPECT_TRUE (processor.currentDate.isEmpty());
    EXPECT_TRUE (processor.sticky.isEmpty());
    EXPECT_TRUE (processor.ideas.isEmpty());
    EXPECT_TRUE (processor.lyrics.isEmpty());
    // These match the size the smoke test expects of an opened editor.
    EXPECT_EQ (processor.editorW, 768);
    EXPECT_EQ (processor.editorH, 1024);
    EXPECT_TRUE (processor.checklist.empty());
    EXPECT_TRUE (processor.draw.isEmpty());

    EXPECT_EQ (processor.getName(), "Noteloft");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.getParameters().isEmpty());

    const ChecklistItem item;
    EXPECT_FALSE (item.checked);
    EXPECT_TRUE (item.text.isEmpty());
}

TEST (Processor, HasOneEmptyProgramThatNothingChanges)
{
    NoteloftAudioProcessor processor;

    // -1 and INT_MAX are out of range and 1 and 7 lie past the only program, yet every call must
    // change nothing: there is still one program at index 0, and its name stays empty even after a
    // rename.
    for (const auto index : { -1, 0, 1, 7, std::numeric_limits<int>::max() })
    {
        processor.setCurrentProgram (index);
        processor.changeProgramName (index, "Renamed");

        EXPECT_EQ (processor.getNumPrograms(), 1);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_TRUE (processor.getProgramName (index).isEmpty()) << index;
        EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    }
}

TEST (Processor, EachCreateEditorCallGivesANewEditorBoundToIt)
{
    PluginHarness harness;
    auto& processor = harness.processor();

    EXPECT_TRUE (processor.hasEditor());

    // Both unique_ptrs are declared after the harness, so they are destroyed first and never
    // outlive the processor their editors refer to; each call hands a distinct new editor to the
    // caller.
    const std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditor());
    const std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());

    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first.get(), second.get());
    EXPECT_NE (dynamic_cast<NoteloftAudioProcessorEditor*> (first.get()), nullptr);
    EXPECT_NE (dynamic_cast<NoteloftAudioProcessorEditor*> (second.get()), nullptr);
    EXPECT_EQ (first->getAudioProcessor(), &processor);
    EXPECT_EQ (second->getAudioProcessor(), &processor);
}
