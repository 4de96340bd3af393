#include "lumo/src/controller/LumoPluginFactory.h"

#include "basictools/Log.h"
#include "lumo/src/controller/LumoController.h"
#include "vodizivudo/src/Macros/ControllerParamMappingMgr.h"
#include "vodizivudo/src/Midi/ControllerOutputMidi.h"
#include "vodizivudo/src/Remote/RemoteController.h"
#if LUMO_HW_CONTROLLERS
#include "vodizivudo/src/Midi/OutputHWManager.h"
#endif
#if LUMO_JUCE_MIDI_PORTS
#include "vodizivudo/src/Midi/HubMidiSendPorts.h"
#include "vodizivudo/src/Midi/JuceMidiOutputPorts.h"
#endif
#include "vodizivudo/src/VST3/BaseVst2Wrapper.h"
#include "vodizivudo/src/VST3/ControllerServices.h"
#include "vodizivudo/src/VST3/PluginCompatibility.h"
#include "vodizivudo/src/VST3/SoundPreviewService.h"
#include "vodizivudo/src/VST3/sdk/IPluginCompatibility.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/sdk/PluginFactory.h"

#include <algorithm>
#include <cstring>

namespace Corvane::Lumo
{

namespace
{
constexpr const char* kVendor = "Corvane";
constexpr const char* kUrl = "https://www.corvane.example";
constexpr const char* kEmail = "mailto:contact@corvane.example";
constexpr const char* kProductName = "Lumo V";
constexpr const char* kSubCategories = "Instrument|Synth";
constexpr const char* kVersion = "1.9.4.6366";
constexpr const char* kSdkVersion = "VST 3.7.5";

// Truncated to the field's width, zero-filled.
template <size_t N>
void CopyField(char (&outField)[N], const char* inText)
{
    std::memset(outField, 0, N);
    std::strncpy(outField, inText, N - 1);
}

Steinberg::PFactoryInfo MakeFactoryInfo()
{
    Steinberg::PFactoryInfo info{};
    CopyField(info.vendor, kVendor);
    CopyField(info.url, kUrl);
    CopyField(info.email, kEmail);
    info.flags = Steinberg::PFactoryInfo::kUnicode;
    return info;
}

Steinberg::PClassInfo2 MakeClassInfo(const Steinberg::TUID inClassId, const char* inCategory)
{
    Steinberg::PClassInfo2 info{};
    std::memcpy(info.cid, inClassId, sizeof(Steinberg::TUID));
    info.cardinality = Steinberg::PClassInfo::kManyInstances;
    CopyField(info.category, inCategory);
    CopyField(info.name, kProductName);
    info.classFlags = 0;
    CopyField(info.subCategories, kSubCategories);
    CopyField(info.vendor, "");   // the factory's vendor applies
    CopyField(info.version, kVersion);
    CopyField(info.sdkVersion, kSdkVersion);
    return info;
}

const Steinberg::PClassInfo2& AudioModuleClassInfo()
{
    static const Steinberg::PClassInfo2 info = [] {
        Steinberg::TUID classId{};
        std::memcpy(classId, VodizivUdo::BaseVst2Wrapper::kProcessorClassId, sizeof(classId));
        return MakeClassInfo(classId, "Audio Module Class");
    }();
    return info;
}

const Steinberg::PClassInfo2& CompatibilityClassInfo()
{
    static const Steinberg::PClassInfo2 info =
        MakeClassInfo(Steinberg::IPluginCompatibility::iid, "Plugin Compatibility Class");
    return info;
}
} // namespace

Steinberg::IPluginFactory* GetLumoPluginFactory()
{
    if (Steinberg::gPluginFactory != nullptr)
    {
        Steinberg::gPluginFactory->addRef();
        return Steinberg::gPluginFactory;
    }
    auto* factory = new Steinberg::CPluginFactory(MakeFactoryInfo());
    Steinberg::gPluginFactory = factory;
    // Registration order fixes the class indexes: the audio module is 0, the compatibility class 1.
    if (!factory->registerClass(&AudioModuleClassInfo(), CreateLumoControllerOnMessageLoop))
        CLOG("internal", 4, "[GetPluginFactory] the audio module class could not be registered");
    if (!factory->registerClass(&CompatibilityClassInfo(), VodizivUdo::CreatePluginCompatibilityInstance))
        CLOG("internal", 4, "[GetPluginFactory] the compatibility class could not be registered");
    return factory;
}

Steinberg::FUnknown* CreateLumoControllerInstanceWith(const std::function<LumoController*()>& inMake)
{
    // Every controller of the product has its macro and mapping manager (unless a host of tests
    // gave its own).
    if (!VodizivUdo::GetControllerServiceFactories().mParamMappingMgr)
        VodizivUdo::InstallParamMappingManager();
    // And its MIDI output to hardware controllers, through the maker's MIDI-output library where
    // it is installed, else over the system's MIDI outputs where the toolkit is built (without it
    // no device is ever found).
    if (!VodizivUdo::GetControllerServiceFactories().mOutputMidiManager)
#if LUMO_JUCE_MIDI_PORTS
        VodizivUdo::InstallOutputMidiManager(
            [] { return VodizivUdo::MakeHubMidiSendPortFactoryOr(VodizivUdo::MakeJuceMidiOutputPortFactory); });
#else
        VodizivUdo::InstallOutputMidiManager(nullptr);
#endif
    // And the remote console the stand-alone host application may ask for.
    if (!VodizivUdo::GetControllerServiceFactories().mRemoteController)
        VodizivUdo::InstallRemoteController();
#if LUMO_SOUND_PREVIEW
    // And the sound preview's player, for the day the product asks for it (it does not).
    if (!VodizivUdo::GetControllerServiceFactories().mSoundPreviewPlayer)
        VodizivUdo::InstallSoundPreviewPlayer();
#endif
#if LUMO_HW_CONTROLLERS
    // And the manager of the hardware controllers' screens and events.
    if (!VodizivUdo::GetControllerServiceFactories().mOutputHWManager)
        VodizivUdo::InstallOutputHWManager();
#endif
    try
    {
        LumoController* controller = inMake();
        return static_cast<Steinberg::Vst::IEditController*>(controller);
    }
    catch (...)
    {
        CLOG("internal", 4, "could not create instance of controller\n");
    }
    return nullptr;
}

Steinberg::FUnknown* CreateLumoControllerInstance(void*)
{
    return CreateLumoControllerInstanceWith(
        [] { return new LumoController(std::make_unique<LumoSysexConvertor>()); });
}

Steinberg::FUnknown* CreateLumoControllerOnMessageLoop(void*)
{
    return CreateLumoControllerInstanceWith([] {
        auto controller = std::make_unique<LumoController>(std::make_unique<LumoSysexConvertor>());
        controller->AttachMessageLoop(VodizivUdo::MessageLoop::Acquire());
        return controller.release();
    });
}

} // namespace Corvane::Lumo
