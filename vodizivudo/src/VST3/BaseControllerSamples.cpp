// Sample services beside the audio side: the sample folders of the slots' samples managers, the
// export description of a preset's instrument and the preset sample operations that use it, and
// the timer that refreshes the NKS colours. Message thread.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/SoundStore/ISoundStorePacks.h"
#include "jucecorvanelib/src/dialogs/ISamplesManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/actions/ISamplesManager.h"

#include <filesystem>
#include <stdexcept>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr const char* kActionsSuffix = "_actions.xml";
} // namespace

// Gives null in three cases: no preset manager, a browser controller getter that throws, or a
// controller that does not implement the packs interface.
JuceCorvaneLib::ISoundStorePacks* BaseController::GetSoundStorePacks() const
{
    if (!mPresetManager)
        return nullptr;
    try
    {
        return dynamic_cast<JuceCorvaneLib::ISoundStorePacks*>(&mPresetManager->GetPresetBrowserController());
    }
    catch (const std::runtime_error&)
    {
        return nullptr;   // no browser controller yet
    }
}

// Points the samples manager of each bank 0 slot at the folder of its instrument inside the
// current product's pack.
void BaseController::UpdateSampleFolders()
{
    for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
    {
        ISamplesManager* manager = mSlotBanks[0][slot].mSamplesManager;
        if (manager == nullptr)
            continue;
        JuceCorvaneLib::ISoundStorePacks* store = GetSoundStorePacks();
        // The store is common to the slots, so its absence ends the whole pass, while a slot
        // without a manager is merely skipped.
        if (store == nullptr)
            return;
        const std::optional<std::string> pack = store->GetPackName(store->GetCurrentProductId());
        // Without the pack's name the folder would be the store's root: the manager keeps its own.
        if (!pack)
            continue;
        const std::string instrument =
            JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::InstrumentId(manager->GetInstrumentId()), true);
        // With root /store, pack P and instrument I, the folder is /store/P/Samples/I.
        const std::string folder =
            (std::filesystem::path(store->GetRootFolder()) / *pack / ("Samples/" + instrument)).string();
        // Index -1 is taken as no root folder yet. Otherwise the existing entry is repointed, so a
        // change of product does not pile up folders.
        if (manager->GetFolderIndex() == -1)
            manager->AddRootFolder(folder);
        else
            manager->SetRootFolder(manager->GetFolderIndex(), folder);
    }
}

// Slots without a fitting manager are left out, so a position in the result is not a slot number.
// The pointers are not owning.
std::vector<JuceCorvaneLib::ISamplesManager*> BaseController::GetSlotSamplesManagers() const
{
    std::vector<JuceCorvaneLib::ISamplesManager*> managers;
    for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
        if (auto* manager = dynamic_cast<JuceCorvaneLib::ISamplesManager*>(mSlotBanks[0][slot].mSamplesManager))
            managers.push_back(manager);
    return managers;
}

// Looks first for a bank 0 slot that holds the instrument, then for the instrument's actions file
// among the resources. outHelper is written only when the answer is true.
bool BaseController::GetSampleExportHelper(int32_t inInstrumentId, SampleExportHelper& outHelper) const
{
    for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
    {
        const SlotData& record = mSlotBanks[0][slot];
        // Slot 0 answers to two ids, that of its loaded instrument and kInstrumentId.
        if (!(inInstrumentId == record.mInstrumentId || (slot == 0 && inInstrumentId == kInstrumentId)))
            continue;
        // The first matching slot decides: without a manager the search ends here, and neither
        // later slots nor the file are tried.
        if (record.mSamplesManager == nullptr)
            return false;
        outHelper = record.mSamplesManager->GetSampleExportHelper();
        return true;
    }

    // An instrument named X is looked up as X_actions.xml.
    const std::string name =
        JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::InstrumentId(inInstrumentId), true) + kActionsSuffix;
    std::string path;
    if (!Resources::GetInstance()->FindFile(name, path, false, true))
        return false;
    const SampleExportOperations& operations = GetSampleExportOperations();
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        // Thrown so that an unreadable file is logged with its path by the handler below, like a
        // parse error. A missing root node or reader gives false without a log entry.
        if (!xml_tools::LoadDocument(path, document, buffer, false))
            throw std::runtime_error("cannot be read");
        xml_tools::Node* root = document->first_node("rootnode");
        if (root == nullptr || !operations.mReadFromXML)
            return false;
        JuceCorvaneLib::SShared shared;
        std::optional<SampleExportHelper> helper = operations.mReadFromXML(path, *root, shared, inInstrumentId);
        if (!helper)
            return false;
        outHelper = std::move(*helper);
        return true;
    }
    catch (const std::exception& error)
    {
        CLOG("description", 4, "[XML] Error on parse file ", path, " : ", error.what());
    }
    catch (...)
    {
        CLOG("description", 4, "[XML] Error on parse file ", path);
    }
    return false;
}

std::optional<SampleExportHelper> BaseController::FindPresetSampleExportHelper(
    const JuceCorvaneLib::PresetData& inPreset) const
{
    SampleExportHelper helper;
    const int32_t instrument = inPreset.mId.mInstrument;
    // The main instrument is answered by the manager of slot 0 directly, so no actions file is
    // ever read for it.
    if (instrument == kInstrumentId)
    {
        const ISamplesManager* manager = mSlotBanks[0][0].mSamplesManager;
        if (manager == nullptr)
            return std::nullopt;
        return manager->GetSampleExportHelper();
    }
    if (!GetSampleExportHelper(instrument, helper))
        return std::nullopt;
    return helper;
}

// Does nothing when the preset's instrument has no export description or when no operation is
// installed. ProcessPresetSampleFiles keeps the same rule.
void BaseController::ProcessPresetSamplePaths(JuceCorvaneLib::PresetData& ioPreset, void* ioFiles, bool inFlag)
{
    const auto& operation = GetSampleExportOperations().mProcessPresetSamplePaths;
    if (const auto helper = FindPresetSampleExportHelper(ioPreset); helper && operation)
        operation(ioPreset, ioFiles, *helper, {}, inFlag);
}

void BaseController::ProcessPresetSampleFiles(JuceCorvaneLib::PresetData& ioPreset, void* ioFiles, bool inFlag)
{
    const auto& operation = GetSampleExportOperations().mProcessPresetSampleFiles;
    if (const auto helper = FindPresetSampleExportHelper(ioPreset); helper && operation)
        operation(ioPreset, ioFiles, *helper, {}, inFlag);
}

void BaseController::PrepareToSendToHardware(JuceCorvaneLib::PresetData& ioPreset, void* ioFiles, bool inConvertFirst)
{
    // Conversion comes before the helper is looked up, so the lookup and the operation both work
    // on the converted preset.
    if (inConvertFirst)
    {
        CLOG("pc_comm", 0, "[PrepareToSendToHardware] Need to convert preset before sending -> ", ioPreset.mId.mName);
        ConvertPresetForHardware(ioPreset, ioPreset.mId.mInstrument);
    }
    const auto& operation = GetSampleExportOperations().mPrepareToSendToHardware;
    if (const auto helper = FindPresetSampleExportHelper(ioPreset); helper && operation)
        operation(ioPreset, ioFiles, *helper, {});
}

// A standard exception is logged and swallowed, so PrepareToSendToHardware carries on and gets no
// sign of the failure.
void BaseController::ConvertPresetForHardware(JuceCorvaneLib::PresetData& ioPreset, int32_t inInstrumentId)
{
    try
    {
        JuceCorvaneLib::RunVersionnedPresetConverter(*GetPresetConverter(), ioPreset, 0,
                                                     *InstrumentParamDescArray::GetInstance(),
                                                     JuceCorvaneLib::InstrumentId(inInstrumentId));
    }
    catch (const std::exception& error)
    {
        // The preset goes as it is: the hardware refuses what it cannot play.
        CLOG("pc_comm", 4, "[PrepareToSendToHardware] conversion failed: ", error.what());
    }
}

// --- NKS colours ---

void BaseController::NKSColorUpdaterTimer::Start(std::chrono::milliseconds inInterval)
{
    // A posted task is not withdrawn; it is outdated by number instead. After two starts in a row,
    // with generations 1 and 2, the first task finds 1 against 2 and does nothing, so only the
    // second one ticks.
    const uint64_t generation = ++mGeneration;
    mInterval = inInterval;
    mRunning = true;
    mController.PostDelayedTask(inInterval, [this, generation] {
        if (mRunning && generation == mGeneration)
            Tick();
    });
}

void BaseController::NKSColorUpdaterTimer::Stop()
{
    mRunning = false;
    // Raising the generation also disarms a task still waiting, even if the timer is started again
    // before it runs.
    ++mGeneration;
}

void BaseController::NKSColorUpdaterTimer::Tick()
{
    timerCallback();
    // The flag is read after the callback, which stops the timer. It is rearmed only if something
    // started it again in the meantime, so one Start normally gives one refresh.
    if (mRunning)
        Start(mInterval);
}

void BaseController::NKSColorUpdaterTimer::timerCallback()
{
    // Stopping comes before the update, so a Start made during the update is not cancelled by it.
    Stop();
    mController.UpdateNKSKeyColours(-1);
}

} // namespace Corvane::VodizivUdo
