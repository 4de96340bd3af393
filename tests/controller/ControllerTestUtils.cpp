#include "ControllerTestUtils.h"

#include "basictools/Resources.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetUpgrade.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/common/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <string>

namespace ControllerTest
{

LogCapture::LogCapture()
    : Corvane::Test::LogCapture({"init", "exit", "state", "parameters", "midi", "internal", "description", "preset",
                                 "message", "LocalPresetReseter"},
                                "controller-test-log", true)
{
}

ControllerInstance::ControllerInstance(bool inWithEngine, Corvane::VodizivUdo::BaseController* inController)
    : mHost(new Corvane::Host::HostContext("Lumo Test Host"), false),
      mController(inController != nullptr ? inController : new Corvane::VodizivUdo::BaseController(), false)
{
    // A copy of the shipped resources under the build tree: initialisation creates a "tmp" folder
    // beside the resources folder, which must not land in the source tree. One copy per process,
    // removed at exit: CTest runs the tests of this binary in parallel processes, and a copy being
    // overwritten while another process reads it fails that reader.
    struct ResourcesCopy
    {
        std::filesystem::path root;
        std::string folder;
        ResourcesCopy()
            : root(std::filesystem::path(LUMO_BINARY_DIR) / ("controller-test-" + std::to_string(::getpid())))
        {
            const auto target = root / "resources";
            std::filesystem::create_directories(target);
            std::filesystem::copy(std::filesystem::path(LUMO_SOURCE_DIR) / "data" / "resources", target,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
            // Without the shipped hardware-controller descriptions: a test that needs some writes
            // its own, and the others start with no hardware controller known.
            std::filesystem::remove_all(target / "controllers");
            folder = target.string();
        }
        ~ResourcesCopy()
        {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    };
    static const ResourcesCopy copy;
    const std::string& folder = copy.folder;
    // The parameter XML is read once per process and path: the engine comes and goes beside it.
#ifdef LUMO_ENGINE_LIBRARY
    if (inWithEngine)
    {
        const std::filesystem::path engine(LUMO_ENGINE_LIBRARY);
        mEngineLink = (std::filesystem::path(folder) / engine.filename()).string();
        std::error_code ignored;
        std::filesystem::remove(mEngineLink, ignored);
        std::filesystem::create_symlink(engine, mEngineLink);
    }
#else
    (void)inWithEngine;
#endif
    Corvane::Resources::GetInstance()->SetResourcesFolder(folder);
    mController->LoadXMLFiles("Lumo V");
    // Each instance starts as on a fresh installation: the settings an earlier instance of the
    // process saved at its end, and the accessibility state, are not carried over.
    std::error_code ignored;
    std::filesystem::remove(copy.root / "tmp" / "plugin.pref.xml", ignored);
    const auto accessibility = copy.root / "AccessibilityState.txt";
    std::filesystem::remove(accessibility, ignored);
    mController->SetAccessibilityStatePath(accessibility.string());
}

ControllerInstance::~ControllerInstance()
{
    if (mController)   // a test may have let the controller go already
        mController->terminate();
    if (!mEngineLink.empty())
    {
        std::error_code ignored;
        std::filesystem::remove(mEngineLink, ignored);
    }
}

Steinberg::tresult ControllerInstance::Initialize()
{
    const Steinberg::tresult result = mController->initialize(mHost->unknownCast());
    mController->setComponentHandler(mHost.get());
    return result;
}

Corvane::VodizivUdo::ParamValue DataValue(const std::vector<uint8_t>& inBytes)
{
    Corvane::VodizivUdo::ParamValue value;
    value.SetData(inBytes.data(), inBytes.size());
    return value;
}

ParamValues SnapshotParams(Corvane::VodizivUdo::BaseController& inController)
{
    using namespace Corvane::VodizivUdo;
    ParamValues values;
    for (Steinberg::int32 i = 0; i < inController.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        inController.getParameterInfo(i, info);
        values.emplace(info.id, inController.FindParameter(info.id)->GetValue());
    }
    for (uint32_t index = 0;; ++index)
    {
        const BaseParameter* param = inController.GetParameterInBank(kInternalParamBit | index, 0);
        if (param == nullptr)
            break;
        // The hardware-controller choice is not part of the state: a restore sets it from the
        // controller name the state saved, so it is left out of comparisons.
        if (param->GetDescriptor().mName != "MIDI Controller")
            values.emplace(param->GetId(), param->GetValue());
    }
    return values;
}

std::string StateBytes(Corvane::VodizivUdo::BaseController& inController)
{
    Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream(), false);
    EXPECT_EQ(inController.getState(stream.get()), Steinberg::kResultOk);
    return stream->toString();
}

Steinberg::tresult SetStateBytes(Corvane::VodizivUdo::BaseController& inController, const std::string& inBytes)
{
    Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream(inBytes.data(), inBytes.size()),
                                                    false);
    return inController.setState(stream.get());
}

std::string UpgradedStateBytes(const std::string& inBytes)
{
    std::istringstream in(inBytes);
    auto record = Corvane::JuceCorvaneLib::ReadPresetArchive(in);
    Corvane::JuceCorvaneLib::UpdatePresetData(record);
    std::ostringstream out;
    Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
    return out.str();
}

void AddInstrumentParameters(const std::vector<std::string>& inNames, const std::vector<std::string>& inItems)
{
    {
        // The first initialisation reads the parameter XML into the table.
        ControllerInstance first;
        EXPECT_EQ(first.Initialize(), Steinberg::kResultOk);
    }
    using namespace Corvane::VodizivUdo;
    ParameterDescriptors& table = InstrumentParamDescArray::GetInstance()->GetDescriptors(BaseController::kInstrumentId);
    for (const std::string& name : inNames)
    {
        ParamDescriptor descriptor;
        descriptor.mName = name;
        descriptor.mDisplayName = name;
        descriptor.mDefaultValue = ParamValue(0.0f);
        descriptor.mFlags = kFlagNotSetModified;
        descriptor.mTransmission = kNotTransmitted;
        if (!inItems.empty())
        {
            descriptor.mItemList = table.CreateItemList();
            descriptor.mItemList->mTexts = inItems;
            descriptor.mHasItems = true;
        }
        table.AddDescriptor(ParameterDescriptors::List::kVst, descriptor, table.NextIndex(ParameterDescriptors::List::kVst));
    }
}

Steinberg::Vst::Event NoteEvent(int16_t inPitch, bool inOn, Steinberg::int32 inOffset)
{
    Steinberg::Vst::Event event{};
    event.sampleOffset = inOffset;
    event.type = inOn ? Steinberg::Vst::Event::kNoteOnEvent : Steinberg::Vst::Event::kNoteOffEvent;
    if (inOn)
    {
        event.noteOn.pitch = inPitch;
        event.noteOn.velocity = 0.8f;
    }
    else
        event.noteOff.pitch = inPitch;
    return event;
}

bool WaitForStartUpScan(Corvane::VodizivUdo::BaseController& inController)
{
    auto* browser = dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController*>(
        &inController.GetPresetManager()->GetPresetBrowserController());
    return browser != nullptr && Corvane::Test::WaitFor(
                                     [&] {
                                         inController.DispatchMessages();
                                         return !browser->IsDatabaseBusy();
                                     },
                                     std::chrono::seconds(60));
}

Corvane::JuceCorvaneLib::PresetBrowserController* ReplacePlaylistsAfterScan(
    Corvane::VodizivUdo::BaseController& inController,
    std::unique_ptr<Corvane::JuceCorvaneLib::IPlaylistController> inPlaylists)
{
    auto* browser = dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController*>(
        &inController.GetPresetManager()->GetPresetBrowserController());
    if (browser == nullptr)
    {
        ADD_FAILURE() << "the instance has no preset browser";
        return nullptr;
    }
    if (!WaitForStartUpScan(inController))
    {
        ADD_FAILURE() << "the first scan did not end";
        return nullptr;
    }
    browser->SetPlaylistController(std::move(inPlaylists));
    return browser;
}

} // namespace ControllerTest
