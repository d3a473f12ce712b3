/*
 * Implements the host side of the VST3 tests: a host context object, an in-memory byte stream, a
 * loader for the module's shared library, and a wrapper that brings one plug-in instance up and
 * down the way a host does. PluginModule opens the library, enters it, takes the factory and hands
 * it the host context. PluginInstance::open then uses that factory to create and initialise the
 * component and its controller, switch on default buses, connect the two and copy the component's
 * state into the controller. close reverses this: it stops processing, disconnects, terminates the
 * controller and then the component, and drops every reference; the destructor calls it.
 * MemoryStream carries each state block between the tests and the plug-in, and juceClassId and
 * toUtf8 turn VST3 identifiers and UTF-16 names into values the tests compare.
 */
#include "HostSupport.h"

#include "JsonSummary.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <dlfcn.h>

using namespace Steinberg;

namespace host
{
    namespace
    {
        // Answers queryInterface for one interface. On a match it adds a reference, which the
        // caller then owns, and stores the pointer cast to that interface. Otherwise it leaves
        // *result untouched, so the next offer can try.
        template <typename Interface, typename Object>
        tresult offer (Object* object, const TUID requested, void** result)
        {
            if (FUnknownPrivate::iidEqual (requested, Interface::iid))
            {
                object->addRef();
                *result = static_cast<Interface*> (object);
                return kResultOk;
            }

            return kNoInterface;
        }

        // Sets *object to null and says there is no such interface.
        tresult refuse (void** object)
        {
            *object = nullptr;
            return kNoInterface;
        }
    }

    //==============================================================================
    tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
    {
        // The 18 characters plus the terminator fit well within the 128 of a String128.
        const std::u16string text = u"Noteloft host test";
        std::copy (text.begin(), text.end(), name);
        name[text.size()] = 0;
        return kResultOk;
    }

    tresult PLUGIN_API HostApplication::createInstance (TUID, TUID, void** object)
    {
        // No host-side messages or attribute lists: the plug-in's component
        // and controller are connected to each other directly.
        *object = nullptr;
        // The out pointer is nulled first, so a caller that checks only the pointer also sees the
        // refusal.
        return kResultFalse;
    }

    tresult PLUGIN_API HostApplication::queryInterface (const TUID interfaceId, void** object)
    {
        // Answers for IHostApplication and FUnknown; any other interface id gets a null pointer
        // and kNoInterface.
        if (offer<Vst::IHostApplication> (this, interfaceId, object) == kResultOk
            || offer<FUnknown> (this, interfaceId, object) == kResultOk)
            return kResultOk;

        return refuse (object);
    }

    //==============================================================================
    tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
    {
        if (buffer == nullptr || numBytes < 0)
            return kInvalidArgument;

        // position may lie past the end after a seek or setStreamSize. min then makes available
        // zero, and the read returns kResultOk with no bytes. Example: with 10 bytes at position
        // 7, a request for 5 copies 3 and leaves position at 10.
        const auto available = bytes.size() - std::min (position, bytes.size());
        const auto count = std::min (available, (std::size_t) numBytes);
        std::memcpy (buffer, bytes.data() + position, count);
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = (int32) count;

        return kResultOk;
    }

    tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
    {
        if (buffer == nullptr || numBytes < 0)
            return kInvalidArgument;

        const auto count = (std::size_t) numBytes;

        // The buffer grows to reach position + count, so a write after seeking past the end also
        // fills the gap up to position.
        if (bytes.size() < position + count)
            bytes.resize (position + count);

        std::memcpy (bytes.data() + position, buffer, count);
        position += count;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return kResultOk;
    }

    tresult PLUGIN_API MemoryStream::seek (int64 offset, int32 mode, int64* result)
    {
        // Turns the seek mode into a base offset. An unknown mode yields -1, which the check below
        // rejects.
        const auto base = [&]() -> int64 {
            switch (mode)
            {
                case kIBSeekSet:
                    return 0;
                case kIBSeekCur:
                    return (int64) position;
                case kIBSeekEnd:
                    return (int64) bytes.size();
                default:
                    return -1;
            }
        }();

        // Negative results are refused, but a position past the end is allowed. Example: on 10
        // bytes, seek (-4, kIBSeekEnd) gives 6 and seek (-11, kIBSeekEnd) fails.
        if (base < 0 || base + offset < 0)
            return kInvalidArgument;

        position = (std::size_t) (base + offset);

        if (result != nullptr)
            *result = (int64) position;

        return kResultOk;
    }

    tresult PLUGIN_API MemoryStream::tell (int64* result)
    {
        if (result == nullptr)
            return kInvalidArgument;

        *result = (int64) position;
        return kResultOk;
    }

    tresult PLUGIN_API MemoryStream::getStreamSize (int64& size)
    {
        size = (int64) bytes.size();
        return kResultOk;
    }

    tresult PLUGIN_API MemoryStream::setStreamSize (int64 size)
    {
        if (size < 0)
            return kInvalidArgument;

        // position is left as it is, even beyond the new size; read and write both cope with that.
        bytes.resize ((std::size_t) size);
        return kResultOk;
    }

    tresult PLUGIN_API MemoryStream::queryInterface (const TUID interfaceId, void** object)
    {
        if (offer<IBStream> (this, interfaceId, object) == kResultOk
            || offer<ISizeableStream> (this, interfaceId, object) == kResultOk)
            return kResultOk;

        // FUnknown is reached through IBStream, so every FUnknown query returns the same pointer.
        if (FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid))
        {
            addRef();
            *object = static_cast<FUnknown*> (static_cast<IBStream*> (this));
            return kResultOk;
        }

        return refuse (object);
    }

    //==============================================================================
    PluginModule::PluginModule (const std::string& path, FUnknown& hostContext)
    {
        // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here and not
        // during a test. RTLD_LOCAL keeps the module's symbols out of lookups by libraries loaded
        // later.
        handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
        {
            failure = "dlopen failed: " + std::string (dlerror());
            return;
        }

        using EntryFunction = bool (*) (void*);
        using FactoryFunction = IPluginFactory*(PLUGIN_API*) ();

        const auto moduleEntry = reinterpret_cast<EntryFunction> (dlsym (handle, "ModuleEntry"));
        const auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (handle, "GetPluginFactory"));

        // ModuleExit is only checked for here; the destructor looks it up again before calling it.
        if (moduleEntry == nullptr || getFactory == nullptr || dlsym (handle, "ModuleExit") == nullptr)
        {
            failure = "the module lacks ModuleEntry, ModuleExit or GetPluginFactory";
            return;
        }

        if (! moduleEntry (handle))
        {
            failure = "ModuleEntry returned false";
            return;
        }

        // Set only after ModuleEntry succeeded, so the destructor calls ModuleExit only for an
        // entered module, even when the factory then turns out null.
        entered = true;
        // owned adopts the reference GetPluginFactory returned instead of adding another.
        pluginFactory = owned (getFactory());

        if (pluginFactory == nullptr)
        {
            failure = "GetPluginFactory returned null";
            return;
        }

        // Hosts hand their context to a factory that understands it.
        if (FUnknownPtr<IPluginFactory3> factory3 (pluginFactory); factory3 != nullptr)
            factory3->setHostContext (&hostContext);
    }

    PluginModule::~PluginModule()
    {
        // The factory is released first, while its code is still loaded; ModuleExit and then
        // dlclose follow.
        pluginFactory = nullptr;

        if (entered)
            if (const auto moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
                moduleExit();

        if (handle != nullptr)
            dlclose (handle);
    }

    //==============================================================================
    PluginInstance::~PluginInstance()
    {
        close();
    }

    ::testing::AssertionResult PluginInstance::open (IPluginFactory& factory, FUnknown& hostContext)
    {
        // The first class of the audio module category is the component.
        const auto componentClass = [&]() -> std::optional<FUID> {
            // Uses the plain getClassInfo, so factories without IPluginFactory2 work too. Only the
            // first matching class is taken.
            for (int32 i = 0; i < factory.countClasses(); ++i)
            {
                PClassInfo info {};

                if (factory.getClassInfo (i, &info) == kResultOk
                    && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                    return FUID::fromTUID (info.cid);
            }

            return std::nullopt;
        }();

        if (! componentClass)
            return ::testing::AssertionFailure() << "the factory has no class of category " << kVstAudioEffectClass;

        void* object = nullptr;

        // Asks directly for IComponent. The returned pointer carries one reference, which owned
        // adopts.
        if (factory.createInstance (componentClass->toTUID(), Vst::IComponent::iid, &object) != kResultOk || object == nullptr)
            return ::testing::AssertionFailure() << "the factory did not create the component";

        componentPtr = owned (static_cast<Vst::IComponent*> (object));

        if (componentPtr->initialize (&hostContext) != kResultOk)
            return ::testing::AssertionFailure() << "the component refused initialize";

        // Recorded right after initialize, so close terminates the component even if a later step
        // of open fails.
        componentInitialised = true;
        // The processor is the same object queried for IAudioProcessor, not a separate instance.
        processorPtr = FUnknownPtr<Vst::IAudioProcessor> (componentPtr);

        if (processorPtr == nullptr)
            return ::testing::AssertionFailure() << "the component has no IAudioProcessor";

        // Buses that ask to be active from the start are switched on, as
        // hosts do before they set anything up; audio flows only through
        // active buses.
        for (const auto type : { Vst::kAudio, Vst::kEvent })
        {
            for (const auto direction : { Vst::kInput, Vst::kOutput })
            {
                for (int32 index = 0; index < componentPtr->getBusCount (type, direction); ++index)
                {
                    Vst::BusInfo info {};

                    if (componentPtr->getBusInfo (type, direction, index, info) == kResultTrue
                        && (info.flags & Vst::BusInfo::kDefaultActive) != 0
                        && componentPtr->activateBus (type, direction, index, true) != kResultTrue)
                        return ::testing::AssertionFailure() << "activateBus refused for a bus that asked for it";
                }
            }
        }

        TUID controllerClass {};

        // A component that names a controller class gets a separate instance of it. Otherwise the
        // component must itself implement IEditController, and it is not initialised a second
        // time.
        if (componentPtr->getControllerClassId (controllerClass) == kResultTrue)
        {
            object = nullptr;

            if (factory.createInstance (controllerClass, Vst::IEditController::iid, &object) != kResultOk || object == nullptr)
                return ::testing::AssertionFailure() << "the factory did not create the edit controller the component names";

            controllerPtr = owned (static_cast<Vst::IEditController*> (object));
            controllerIsSeparate = true;

            if (controllerPtr->initialize (&hostContext) != kResultOk)
                return ::testing::AssertionFailure() << "the edit controller refused initialize";

            controllerInitialised = true;
        }
        else
        {
            controllerPtr = FUnknownPtr<Vst::IEditController> (componentPtr);

            if (controllerPtr == nullptr)
                return ::testing::AssertionFailure() << "the component names no controller class and is no IEditController";
        }

        // Only separate objects are connected. Both must offer IConnectionPoint; otherwise they
        // stay unconnected and open still succeeds.
        if (controllerIsSeparate)
        {
            componentConnection = FUnknownPtr<Vst::IConnectionPoint> (componentPtr);
            controllerConnection = FUnknownPtr<Vst::IConnectionPoint> (controllerPtr);

            if (componentConnection != nullptr && controllerConnection != nullptr)
            {
                componentConnection->connect (controllerConnection);
                controllerConnection->connect (componentConnection);
            }
        }

        // A host brings the controller up to date with the component's state.
        MemoryStream state;

        // The stream is rewound after the component has written to it, because the controller
        // reads from the current position. The controller's answer is ignored.
        if (componentPtr->getState (&state) == kResultTrue)
        {
            state.seek (0, IBStream::kIBSeekSet, nullptr);
            controllerPtr->setComponentState (&state);
        }

        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult PluginInstance::startProcessing (int32 maxSamplesPerBlock, double sampleRate)
    {
        // Set up as 32-bit realtime at the given block size and rate before the component is
        // activated.
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxSamplesPerBlock, sampleRate };

        if (processorPtr->canProcessSampleSize (Vst::kSample32) != kResultTrue)
            return ::testing::AssertionFailure() << "32-bit samples refused";

        if (processorPtr->setupProcessing (setup) != kResultTrue)
            return ::testing::AssertionFailure() << "setupProcessing refused";

        if (componentPtr->setActive (true) != kResultOk)
            return ::testing::AssertionFailure() << "setActive (true) refused";

        // active is set before setProcessing, so stopProcessing deactivates the component even if
        // setProcessing then fails.
        active = true;

        // setProcessing may answer kNotImplemented; anything else is a refusal.
        const auto result = processorPtr->setProcessing (true);

        if (result != kResultOk && result != kNotImplemented)
            return ::testing::AssertionFailure() << "setProcessing (true) refused";

        processing = true;
        return ::testing::AssertionSuccess();
    }

    void PluginInstance::stopProcessing()
    {
        // The reverse of startProcessing: processing stops before the component is deactivated.
        if (processing)
            processorPtr->setProcessing (false);

        if (active)
            componentPtr->setActive (false);

        processing = active = false;
    }

    void PluginInstance::close()
    {
        stopProcessing();

        // Disconnected both ways before either side is terminated.
        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            componentConnection->disconnect (controllerConnection);
            controllerConnection->disconnect (componentConnection);
        }

        componentConnection = nullptr;
        controllerConnection = nullptr;

        // Controller first, then component. controllerInitialised is true only for a separate
        // controller, so a component that is its own controller is terminated once.
        if (controllerInitialised)
            controllerPtr->terminate();

        if (componentInitialised)
            componentPtr->terminate();

        // Flags and pointers are cleared, so a second call, such as the destructor's after an
        // explicit close, does nothing further.
        controllerInitialised = componentInitialised = controllerIsSeparate = false;
        controllerPtr = nullptr;
        processorPtr = nullptr;
        componentPtr = nullptr;
    }

    std::string PluginInstance::getState()
    {
        MemoryStream stream;
        // An empty string stands for a refused getState; stream.data() holds everything the
        // component wrote.
        return componentPtr->getState (&stream) == kResultTrue ? stream.data() : std::string();
    }

    tresult PluginInstance::setState (const std::string& block)
    {
        MemoryStream stream (block);
        const auto result = componentPtr->setState (&stream);

        // After a rewind the same bytes go to the controller, as a host does after loading a
        // component's state. Only the component's result is returned.
        stream.seek (0, IBStream::kIBSeekSet, nullptr);
        controllerPtr->setComponentState (&stream);
        return result;
    }

    //==============================================================================
    FUID juceClassId (uint32 word0, uint32 word1, const char* manufacturerCode, const char* pluginCode)
    {
        // Packs four characters big-endian, with the first character in the highest byte: "ABCD"
        // becomes 0x41424344.
        const auto fourCharCode = [] (const char* code) {
            return ((uint32) (unsigned char) code[0] << 24) | ((uint32) (unsigned char) code[1] << 16)
                   | ((uint32) (unsigned char) code[2] << 8) | (uint32) (unsigned char) code[3];
        };

        return FUID (word0, word1, fourCharCode (manufacturerCode), fourCharCode (pluginCode));
    }

    std::string toUtf8 (const Vst::TChar* text)
    {
        std::string result;

        // 128 is the length of a VST3 String128, so text with no terminator stops there.
        for (std::size_t i = 0; i < 128 && text[i] != 0; ++i)
        {
            auto c = (uint32) (char16_t) text[i];

            // A high surrogate followed by a low one is joined into one code point: 0xD83C, 0xDFB9
            // gives 0x10000 + (0x3C << 10) + 0x3B9 = 0x1F3B9. A lone surrogate is passed on by
            // itself.
            if (c >= 0xd800 && c < 0xdc00 && i + 1 < 128 && text[i + 1] >= 0xdc00 && text[i + 1] < 0xe000)
                c = 0x10000 + ((c - 0xd800) << 10) + ((uint32) (char16_t) text[++i] - 0xdc00);

            appendUtf8 (result, c);
        }

        return result;
    }
}
