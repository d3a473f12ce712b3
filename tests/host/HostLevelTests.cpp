// The built VST3 module, loaded and driven the way a host does it: only the
// VST3 interfaces, no code of the plug-in's linked in.

#include "HostSupport.h"
#include "JsonSummary.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>

using namespace Steinberg;

namespace
{
    namespace SpeakerArr = Vst::SpeakerArr;

    // NOTELOFT_VST3_MODULE has to be defined by the build as the path of the built module, or this
    // line does not compile.
    constexpr const char* noteloftModulePath = NOTELOFT_VST3_MODULE;

    // The top-level keys of a saved document in the order the state tests expect. They are
    // compared as a whole vector, so a missing, extra or reordered key fails.
    const std::vector<std::string> documentKeys { "currentDate", "sticky", "ideas", "lyrics", "draw", "editorW", "editorH", "notes", "checklist" };

    //==============================================================================
    /** The module is loaded once per test suite; each test makes its own
        instances from its factory.
    */
    class HostLevel : public ::testing::Test
    {
    public:
        // Runs once before the first test. It loads the module, then takes the host-context
        // reference count after the factory has been given the context; TearDown compares against
        // that baseline.
        static void SetUpTestSuite()
        {
            module = std::make_unique<host::PluginModule> (noteloftModulePath, hostApplication);
            referencesHeldByFactory = hostApplication.references();
        }

        static void TearDownTestSuite()
        {
            // Destroying the module releases the factory, calls ModuleExit and unloads the
            // library. Every instance is a local of some test, so all are gone before this runs.
            module.reset();
        }

    protected:
        void SetUp() override
        {
            // A module that failed to load leaves a null factory. Each test then stops here and
            // prints the path and the reason PluginModule recorded.
            ASSERT_NE (module->factory(), nullptr) << noteloftModulePath << ": " << module->problem();
        }

        void TearDown() override
        {
            // Every instance a test made is gone by now, and with it every
            // reference to the host context that the instance took.
            if (module->factory() != nullptr)
            {
                // The baseline was taken right after the factory got the context, so any
                // difference comes from instances made during this test.
                EXPECT_EQ (hostApplication.references(), referencesHeldByFactory);
            }
        }

        // Valid only after SetUp's check has passed, since the pointer is dereferenced without a
        // test.
        static IPluginFactory& factory() { return *module->factory(); }

        // Returns the instance's assertion result, so a test can ASSERT_TRUE on it and see why
        // opening failed.
        static ::testing::AssertionResult open (host::PluginInstance& instance)
        {
            return instance.open (factory(), hostApplication);
        }

        // One host context shared by the factory and every instance; its reference count is what
        // TearDown watches.
        static inline host::HostApplication hostApplication;
        static inline std::unique_ptr<host::PluginModule> module;
        static inline Steinberg::uint32 referencesHeldByFactory = 0;
    };

    //==============================================================================
    /** The block a host receives from getState is the processor's JSON text
        followed by JUCE's private data: eight zero bytes, the private data,
        its size as a little-endian 64-bit number, and the marker text.
        On success, `json` is the text before the trailer.
    */
    ::testing::AssertionResult splitJuceTrailer (const std::string& block, std::string& json)
    {
        const std::string marker = "JUCEPrivateData";
        // Eight zero bytes, eight size bytes and the 15-character marker make the smallest
        // possible trailer: 31 bytes, with no private data and no JSON.
        const auto fixedPart = sizeof (std::uint64_t) * 2 + marker.size();

        if (block.size() < fixedPart || block.compare (block.size() - marker.size(), marker.size(), marker) != 0)
            return ::testing::AssertionFailure() << "the block does not end with " << marker;

        std::uint64_t privateSize = 0;

        for (std::size_t i = 0; i < sizeof (privateSize); ++i)
            privateSize |= (std::uint64_t) (unsigned char) block[block.size() - marker.size() - sizeof (privateSize) + i] << (8 * i);

        // The private data must fit in what is left after the fixed 31 bytes. This also keeps the
        // subtractions below from wrapping past zero.
        if (privateSize > block.size() - fixedPart)
            return ::testing::AssertionFailure() << "private data size " << privateSize << " exceeds the block";

        // Worked through: a 61-byte block with 10 bytes of JSON and 20 of private data gives
        // privateStart = 61 - 15 - 8 - 20 = 18.
        const auto privateStart = block.size() - marker.size() - sizeof (std::uint64_t) - (std::size_t) privateSize;
        const auto privateData = block.substr (privateStart, (std::size_t) privateSize);

        // Only a text search: the private data must mention Bypass somewhere, and it is not parsed
        // any further.
        if (privateData.find ("Bypass") == std::string::npos)
            return ::testing::AssertionFailure() << "the private data holds no bypass state";

        // The eight zero bytes sit right before the private data, so the JSON is everything before
        // them; in the example above, 18 - 8 = 10 bytes.
        const auto jsonSize = privateStart - sizeof (std::uint64_t);

        if (block.compare (jsonSize, sizeof (std::uint64_t), std::string (sizeof (std::uint64_t), '\0')) != 0)
            return ::testing::AssertionFailure() << "no eight zero bytes between the document and the private data";

        json = block.substr (0, jsonSize);
        return ::testing::AssertionSuccess();
    }

    //==============================================================================
    TEST_F (HostLevel, FactoryDescribesOneAudioEffectWithThePluginsIdentity)
    {
        PFactoryInfo factoryInfo {};
        ASSERT_EQ (factory().getFactoryInfo (&factoryInfo), kResultOk);
        EXPECT_STREQ (factoryInfo.vendor, "Emberwick Works");

        // FUnknownPtr queries the factory for the newer interfaces and is null when one is
        // missing. Both are needed below, for class info by index and for the UTF-16 names.
        FUnknownPtr<IPluginFactory2> factory2 (&factory());
        FUnknownPtr<IPluginFactory3> factory3 (&factory());
        ASSERT_NE (factory2, nullptr);
        ASSERT_NE (factory3, nullptr);

        // Hosts store the class identifiers in their projects: JUCE forms them
        // from the manufacturer code and the plug-in code.
        const auto componentId = host::juceClassId (0xABCDEF01, 0x9182FAEB, "Manu", "Wn8e");
        // The two identifiers differ only in their second word, so a component and a controller
        // swapped in the factory fail these checks.
        const auto controllerId = host::juceClassId (0xABCDEF01, 0x1234ABCD, "Manu", "Wn8e");

        int numEffects = 0, numControllers = 0;

        // Classes of any other category are counted by neither tally and go unchecked.
        for (int32 i = 0; i < factory().countClasses(); ++i)
        {
            PClassInfo2 info {};
            ASSERT_EQ (factory2->getClassInfo2 (i, &info), kResultOk);

            if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                ++numEffects;
                EXPECT_EQ (FUID::fromTUID (info.cid), componentId);
                EXPECT_STREQ (info.name, "Noteloft");
                EXPECT_STREQ (info.vendor, "Emberwick Works");
                EXPECT_STREQ (info.version, "1.0.0");
                EXPECT_STREQ (info.subCategories, "Fx");
                EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);

                PClassInfoW wide {};
                ASSERT_EQ (factory3->getClassInfoUnicode (i, &wide), kResultOk);
                EXPECT_EQ (host::toUtf8 (wide.name), "Noteloft");
                EXPECT_EQ (host::toUtf8 (wide.vendor), "Emberwick Works");
            }
            else if (std::strcmp (info.category, kVstComponentControllerClass) == 0)
            {
                ++numControllers;
                EXPECT_EQ (FUID::fromTUID (info.cid), controllerId);
            }
        }

        EXPECT_EQ (numEffects, 1);
        // At most one, because a component that is its own edit controller has no separate
        // controller class.
        EXPECT_LE (numControllers, 1);
    }

    //==============================================================================
    TEST_F (HostLevel, HasOneStereoMainBusEachWayAndNoEventBuses)
    {
        host::PluginInstance plugin;
        ASSERT_TRUE (open (plugin));
        auto& component = plugin.component();

        // No event buses in either direction, so a host offers this plug-in no note input or
        // output.
        EXPECT_EQ (component.getBusCount (Vst::kEvent, Vst::kInput), 0);
        EXPECT_EQ (component.getBusCount (Vst::kEvent, Vst::kOutput), 0);

        // One row per direction. The name serves both as the trace label and as the expected bus
        // name.
        const struct
        {
            Vst::BusDirection direction;
            const char* name;
        } buses[] {
            { Vst::kInput, "Input" },
            { Vst::kOutput, "Output" },
        };

        for (const auto& bus : buses)
        {
            SCOPED_TRACE (bus.name);
            ASSERT_EQ (component.getBusCount (Vst::kAudio, bus.direction), 1);

            Vst::BusInfo info {};
            ASSERT_EQ (component.getBusInfo (Vst::kAudio, bus.direction, 0, info), kResultTrue);
            EXPECT_EQ (info.busType, Vst::kMain);
            EXPECT_EQ (info.channelCount, 2);
            EXPECT_EQ (host::toUtf8 (info.name), bus.name);
            // Default-active matters because PluginInstance::open switches on only the buses that
            // ask for it, and audio flows only through active buses.
            EXPECT_NE (info.flags & Vst::BusInfo::kDefaultActive, 0u);

            Vst::SpeakerArrangement arrangement = 0;
            // The arrangement is read through IAudioProcessor, a different interface from the bus
            // info above, so both views have to agree on stereo.
            ASSERT_EQ (plugin.processor().getBusArrangement (bus.direction, 0, arrangement), kResultTrue);
            EXPECT_EQ (arrangement, SpeakerArr::kStereo);
        }
    }

    //==============================================================================
    /** Names the instances of a parameterised test after their table rows. */
    struct CaseName
    {
        template <typename TestInfo>
        std::string operator() (const TestInfo& testInfo) const
        {
            // gtest names each instantiated test after this string, so every row name has to be
            // unique and made only of letters, digits and underscores.
            return testInfo.param.name;
        }
    };

    // One row of the bus-arrangement table: the layouts offered for the single input bus and the
    // single output bus, and whether setBusArrangements should accept them.
    struct ArrangementCase
    {
        const char* name;
        Vst::SpeakerArrangement input, output;
        bool accepted;
    };

    // Lets gtest print a failing row by its name instead of as raw bytes.
    std::ostream& operator<< (std::ostream& out, const ArrangementCase& row) { return out << row.name; }

    class BusArrangements : public HostLevel,
                            public ::testing::WithParamInterface<ArrangementCase>
    {};

    TEST_P (BusArrangements, AcceptsOnlyEqualMonoOrStereoBuses)
    {
        const auto& row = GetParam();
        host::PluginInstance plugin;
        ASSERT_TRUE (open (plugin));
        auto& processor = plugin.processor();

        auto input = row.input;
        auto output = row.output;
        // Copies are passed because setBusArrangements takes non-const pointers. A refusal must
        // answer kResultFalse and not some other error code.
        EXPECT_EQ (processor.setBusArrangements (&input, 1, &output, 1), row.accepted ? kResultTrue : kResultFalse);

        Vst::SpeakerArrangement nowIn = 0, nowOut = 0;
        ASSERT_EQ (processor.getBusArrangement (Vst::kInput, 0, nowIn), kResultTrue);
        ASSERT_EQ (processor.getBusArrangement (Vst::kOutput, 0, nowOut), kResultTrue);

        if (row.accepted)
        {
            EXPECT_EQ (nowIn, row.input);
            EXPECT_EQ (nowOut, row.output);
        }
        else
        {
            // After a refusal the host asks again; what it reads must be a
            // layout the plug-in supports.
            EXPECT_EQ (nowIn, nowOut);
            EXPECT_TRUE (nowOut == SpeakerArr::kMono || nowOut == SpeakerArr::kStereo) << std::hex << nowOut;
        }
    }

    // Only equal mono or stereo pairs are accepted. Mismatched widths, 5.1 and an empty output are
    // all refused.
    INSTANTIATE_TEST_SUITE_P (HostLevel, BusArrangements, ::testing::Values (ArrangementCase { "MonoToMono", SpeakerArr::kMono, SpeakerArr::kMono, true }, ArrangementCase { "StereoToStereo", SpeakerArr::kStereo, SpeakerArr::kStereo, true }, ArrangementCase { "MonoToStereo", SpeakerArr::kMono, SpeakerArr::kStereo, false }, ArrangementCase { "StereoToMono", SpeakerArr::kStereo, SpeakerArr::kMono, false }, ArrangementCase { "SurroundToSurround", SpeakerArr::k51, SpeakerArr::k51, false }, ArrangementCase { "StereoToNothing", SpeakerArr::kStereo, SpeakerArr::kEmpty, false }), CaseName {});

    //==============================================================================
    struct PassThroughCase
    {
        // numChannels has to match the arrangement, because it sizes the buffers handed to
        // process.
        const char* name;
        Vst::SpeakerArrangement arrangement;
        int numChannels;
        bool inPlace; // the host hands the same buffers as input and output
    };

    std::ostream& operator<< (std::ostream& out, const PassThroughCase& row) { return out << row.name; }

    class PassThrough : public HostLevel,
                        public ::testing::WithParamInterface<PassThroughCase>
    {};

    /** Finite samples of every kind a copy could disturb: signed zeros,
        subnormals, the extremes, then varied bit patterns.
    */
    std::vector<float> knownSamples (int channel, int numSamples, std::uint32_t blockSeed)
    {
        // Every block of ten or more samples starts with these ten fixed values. denorm_min and
        // min()/3 are subnormal, so a copy that flushed to zero would change them.
        std::vector<float> samples { 0.0f, -0.0f, 1.0f, -1.0f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min() / 3.0f, std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest() };
        // Mixes the block seed and the channel into a start state, so each channel of each block
        // runs its own sequence.
        auto state = blockSeed * 7919u + (std::uint32_t) channel * 104729u + 1u;

        while ((int) samples.size() < numSamples)
        {
            // A linear congruential step. Unsigned 32-bit arithmetic wraps, and that wraparound is
            // the modulus.
            state = state * 1664525u + 1013904223u;
            float value;
            // Reinterprets the 32 state bits as a float, so samples cover any pattern of sign,
            // exponent and mantissa.
            std::memcpy (&value, &state, sizeof (value));

            // NaN and infinity patterns are dropped, so the loop can run more times than samples
            // it adds.
            if (std::isfinite (value))
                samples.push_back (value);
        }

        // Also cuts the fixed values when fewer than ten samples are asked for.
        samples.resize ((std::size_t) numSamples);
        return samples;
    }

    TEST_P (PassThrough, ProcessReturnsEverySampleBitExact)
    {
        const auto& row = GetParam();
        constexpr int maxBlock = 512;

        host::PluginInstance plugin;
        ASSERT_TRUE (open (plugin));

        auto arrangement = row.arrangement;
        auto arrangementOut = row.arrangement;
        ASSERT_EQ (plugin.processor().setBusArrangements (&arrangement, 1, &arrangementOut, 1), kResultTrue);
        // startProcessing sets up, activates and starts processing; PluginInstance's destructor
        // stops and deactivates again.
        ASSERT_TRUE (plugin.startProcessing (maxBlock, 48000.0));

        std::uint32_t seed = 0;

        // The 37-sample block between two full ones checks that process copies numSamples samples,
        // not the maximum prepared in startProcessing.
        for (const auto numSamples : { maxBlock, 37, maxBlock })
        {
            SCOPED_TRACE ("block of " + std::to_string (numSamples));

            std::vector<std::vector<float>> expected, input, output;

            for (int channel = 0; channel < row.numChannels; ++channel)
            {
                // seed is advanced for each channel of each block, giving every buffer its own
                // starting state.
                expected.push_back (knownSamples (channel, numSamples, ++seed));
                input.push_back (expected.back());
                // Output starts filled with 12345, so any output the plug-in leaves unwritten
                // shows up as a mismatch.
                output.emplace_back ((std::size_t) numSamples, 12345.0f);
            }

            // In place, the output pointers are the input buffers themselves and the result is
            // read back from them; output is then unused.
            auto& outputStore = row.inPlace ? input : output;
            std::vector<float*> inputPointers, outputPointers;

            for (int channel = 0; channel < row.numChannels; ++channel)
            {
                inputPointers.push_back (input[(std::size_t) channel].data());
                outputPointers.push_back (outputStore[(std::size_t) channel].data());
            }

            // Value-initialised, so silenceFlags starts at zero and marks no input channel as
            // silent.
            Vst::AudioBusBuffers inputBus {}, outputBus {};
            inputBus.numChannels = row.numChannels;
            inputBus.channelBuffers32 = inputPointers.data();
            outputBus.numChannels = row.numChannels;
            outputBus.channelBuffers32 = outputPointers.data();

            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = numSamples;
            data.numInputs = 1;
            data.numOutputs = 1;
            data.inputs = &inputBus;
            data.outputs = &outputBus;

            ASSERT_EQ (plugin.processor().process (data), kResultTrue);
            // The host flagged no input channel as silent, and the output must not claim silence
            // either.
            EXPECT_EQ (outputBus.silenceFlags, 0u);

            for (int channel = 0; channel < row.numChannels; ++channel)
            {
                const auto& got = outputStore[(std::size_t) channel];
                const auto& want = expected[(std::size_t) channel];
                // memcmp compares bits, so -0.0 against 0.0, or a subnormal flushed to zero,
                // counts as a difference, unlike float ==.
                EXPECT_EQ (std::memcmp (got.data(), want.data(), want.size() * sizeof (float)), 0) << "channel " << channel;
            }
        }
    }

    // Stereo and mono each run once with separate buffers and once in place.
    INSTANTIATE_TEST_SUITE_P (HostLevel, PassThrough, ::testing::Values (PassThroughCase { "Stereo", SpeakerArr::kStereo, 2, false }, PassThroughCase { "StereoInPlace", SpeakerArr::kStereo, 2, true }, PassThroughCase { "Mono", SpeakerArr::kMono, 1, false }, PassThroughCase { "MonoInPlace", SpeakerArr::kMono, 1, true }), CaseName {});

    //==============================================================================
    TEST_F (HostLevel, TheOnlyParameterIsTheBypassSwitch)
    {
        host::PluginInstance plugin;
        ASSERT_TRUE (open (plugin));

        // Exactly one parameter. Any other count fails before index 0 is read.
        ASSERT_EQ (plugin.controller().getParameterCount(), 1);

        Vst::ParameterInfo info {};
        ASSERT_EQ (plugin.controller().getParameterInfo (0, info), kResultTrue);
        EXPECT_NE (info.flags & Vst::ParameterInfo::kIsBypass, 0);
        // stepCount 1 makes it a two-state switch, which is what VST3 hosts expect of a bypass
        // parameter.
        EXPECT_EQ (info.stepCount, 1);
    }

    //==============================================================================
    TEST_F (HostLevel, StateIsTheJsonDocumentFollowedByJucesTrailer)
    {
        host::PluginInstance plugin;
        ASSERT_TRUE (open (plugin));

        // getState returns an empty string if the component refuses, and splitJuceTrailer then
        // rejects that as too short.
        const auto block = plugin.getState();
        std::string json;
        ASSERT_TRUE (splitJuceTrailer (block, json));

        // rfind from position 0 is a starts-with test. The document must begin with a brace, CRLF,
        // two spaces of indent and currentDate as the first key.
        EXPECT_EQ (json.rfind ("{\r\n  \"currentDate\": ", 0), 0u) << json;
        // The last byte before the zero bytes is the closing brace, with no newline after it.
        EXPECT_EQ (json.back(), '}');

        const auto summary = host::summariseJsonObject (json);
        ASSERT_TRUE (summary.has_value()) << json;
        EXPECT_EQ (summary->keys, documentKeys);
    }

    TEST_F (HostLevel, StateSurvivesARoundTripIntoASecondInstance)
    {
        // Accents, CJK, an emoji (also as an escaped surrogate pair) and
        // escaped control characters, in a document a host could hand over.
        const std::string sticky = "Grüße aus Köln, 東京 🎹 \"quoted\"\\\n\ttab";
        // The escaped form of sticky. The emoji becomes a surrogate-pair escape, and the quote,
        // backslash, newline and tab are escaped, while the accents and CJK stay as raw UTF-8.
        const std::string stickyJson = "Grüße aus Köln, 東京 \\ud83c\\udfb9 \\\"quoted\\\"\\\\\\n\\ttab";
        // A compact document with every key of documentKeys in order, two dated notes (one of them
        // empty) and one checklist entry.
        const std::string crafted = "{ \"currentDate\": \"2001-02-03\", \"sticky\": \"" + stickyJson + "\","
                                                                                                       " \"ideas\": \"idée\", \"lyrics\": \"\", \"draw\": \"\", \"editorW\": 900, \"editorH\": 1100,"
                                                                                                       " \"notes\": { \"2001-02-03\": \"ノート\", \"2001-02-04\": \"\" },"
                                                                                                       " \"checklist\": [ { \"checked\": true, \"text\": \"ça\" } ] }";

        host::PluginInstance first;
        ASSERT_TRUE (open (first));
        // setState also hands the block to the controller, but what it returns is the component's
        // result.
        ASSERT_EQ (first.setState (crafted), kResultTrue);

        const auto firstBlock = first.getState();
        std::string firstJson;
        ASSERT_TRUE (splitJuceTrailer (firstBlock, firstJson));

        const auto summary = host::summariseJsonObject (firstJson);
        ASSERT_TRUE (summary.has_value()) << firstJson;
        EXPECT_EQ (summary->keys, documentKeys);
        // The decoded text must equal sticky: the surrogate pair has to be joined into one code
        // point and every escape undone.
        EXPECT_EQ (summary->strings.at ("sticky"), sticky);
        EXPECT_EQ (summary->strings.at ("ideas"), "idée");
        EXPECT_EQ (summary->strings.at ("currentDate"), "2001-02-03");
        EXPECT_EQ (summary->noteTexts, (std::map<std::string, std::string> { { "2001-02-03", "ノート" }, { "2001-02-04", "" } }));
        // The emoji must come back as raw bytes, not escaped again as a surrogate pair.
        EXPECT_NE (firstJson.find ("東京 🎹"), std::string::npos) << "non-ASCII text is written as its own UTF-8 bytes";

        // The block the host saved, trailer and all, loads into a new
        // instance, which gives back the very same block.
        host::PluginInstance second;
        ASSERT_TRUE (open (second));
        // firstBlock still carries JUCE's trailer, so this loads the form a host actually saves,
        // not bare JSON.
        ASSERT_EQ (second.setState (firstBlock), kResultTrue);

        const auto secondBlock = second.getState();
        std::string secondJson;
        ASSERT_TRUE (splitJuceTrailer (secondBlock, secondJson));
        EXPECT_EQ (secondJson, firstJson);
        // Byte-for-byte equality covers the trailer as well, bypass state included.
        EXPECT_EQ (secondBlock, firstBlock);
    }
}
