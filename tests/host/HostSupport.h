#pragma once

// The smallest VST3 host that can load the plug-in's module and drive one
// instance of it: the host context, a memory stream for states, the module
// itself and a component with its edit controller. Everything goes through
// the VST3 interfaces; nothing of the plug-in's own code is linked in.

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace host
{
    //==============================================================================
    /** Reference counting for objects the test itself owns (on the stack or in
        a static): the count is kept so that a plug-in may hold and release
        references, but nothing is deleted when it drops to zero.
    */
    class HostOwnedRefCount
    {
    public:
        Steinberg::uint32 add() { return ++count; }
        Steinberg::uint32 remove() { return --count; }
        Steinberg::uint32 current() const noexcept { return count; }

    private:
        std::atomic<Steinberg::uint32> count { 1 };
    };

    //==============================================================================
    /** The host context handed to the factory and to every component and
        controller. It offers no run loop: a host that opens no plug-in
        window has none to give.
    */
    class HostApplication final : public Steinberg::Vst::IHostApplication
    {
    public:
        Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
        Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID classId, Steinberg::TUID interfaceId, void** object) override;

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return refs.add(); }
        Steinberg::uint32 PLUGIN_API release() override { return refs.remove(); }

        /** How many references the plug-in holds, plus the owner's one. */
        Steinberg::uint32 references() const noexcept { return refs.current(); }

    private:
        HostOwnedRefCount refs;
    };

    //==============================================================================
    /** A growable in-memory IBStream, as hosts use for component states. */
    class MemoryStream final : public Steinberg::IBStream,
                               public Steinberg::ISizeableStream
    {
    public:
        MemoryStream() = default;
        explicit MemoryStream (std::string initialBytes) : bytes (std::move (initialBytes)) {}

        const std::string& data() const noexcept { return bytes; }

        Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
        Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
        Steinberg::tresult PLUGIN_API seek (Steinberg::int64 offset, Steinberg::int32 mode, Steinberg::int64* result) override;
        Steinberg::tresult PLUGIN_API tell (Steinberg::int64* result) override;

        Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
        Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return refs.add(); }
        Steinberg::uint32 PLUGIN_API release() override { return refs.remove(); }

    private:
        std::string bytes;
        std::size_t position = 0;
        HostOwnedRefCount refs;
    };

    //==============================================================================
    /** The plug-in's shared library, opened and entered as a host does it:
        dlopen, ModuleEntry, GetPluginFactory; and on the way out the factory
        released, ModuleExit and dlclose.
    */
    class PluginModule final
    {
    public:
        PluginModule (const std::string& path, Steinberg::FUnknown& hostContext);
        ~PluginModule();

        PluginModule (const PluginModule&) = delete;
        PluginModule& operator= (const PluginModule&) = delete;

        /** Null when the module could not be opened; problem() says why. */
        Steinberg::IPluginFactory* factory() const noexcept { return pluginFactory.get(); }
        const std::string& problem() const noexcept { return failure; }

    private:
        void* handle = nullptr;
        bool entered = false;
        Steinberg::IPtr<Steinberg::IPluginFactory> pluginFactory;
        std::string failure;
    };

    //==============================================================================
    /** One plug-in instance: its component (with the audio processor
        interface) and its edit controller, initialised and connected to each
        other the way a host does it. Whether the controller is a separate
        class or the component itself is taken from the component.
    */
    class PluginInstance final
    {
    public:
        PluginInstance() = default;
        ~PluginInstance();

        PluginInstance (const PluginInstance&) = delete;
        PluginInstance& operator= (const PluginInstance&) = delete;

        ::testing::AssertionResult open (Steinberg::IPluginFactory& factory, Steinberg::FUnknown& hostContext);

        /** setupProcessing, setActive (true) and setProcessing (true). */
        ::testing::AssertionResult startProcessing (Steinberg::int32 maxSamplesPerBlock, double sampleRate);

        /** Undoes startProcessing; also done on destruction. */
        void stopProcessing();

        /** Undoes open; also done on destruction. */
        void close();

        /** getState into a fresh stream; the block it holds, or empty when
            the call did not succeed.
        */
        std::string getState();

        /** setState of the block on the component, then setComponentState of
            the same block on the controller, as hosts do when they load a
            project. The component's result.
        */
        Steinberg::tresult setState (const std::string& block);

        Steinberg::Vst::IComponent& component() const { return *componentPtr; }
        Steinberg::Vst::IAudioProcessor& processor() const { return *processorPtr; }
        Steinberg::Vst::IEditController& controller() const { return *controllerPtr; }

    private:
        Steinberg::IPtr<Steinberg::Vst::IComponent> componentPtr;
        Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPtr;
        Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPtr;
        Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
        bool controllerIsSeparate = false;
        bool componentInitialised = false;
        bool controllerInitialised = false;
        bool active = false;
        bool processing = false;
    };

    //==============================================================================
    /** A class identifier as JUCE forms it on this platform: two words that
        name the kind of class, then the manufacturer's and the plug-in's
        four-character codes.
    */
    Steinberg::FUID juceClassId (Steinberg::uint32 word0, Steinberg::uint32 word1, const char* manufacturerCode, const char* pluginCode);

    /** UTF-16 text of a VST3 String128 (up to its terminator), as UTF-8. */
    std::string toUtf8 (const Steinberg::Vst::TChar* text);
}
