#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"

#include <chrono>

namespace Corvane::JuceCorvaneLib
{

BrowserToolbarPreset::BrowserToolbarPreset(const std::string& inName, IPresetManager& ioManager)
    : SmartComponent(inName), mPresetManager(ioManager)
{
    PresetBrowser::RequiredController(ioManager);
    RegisterSignal("SaveDone", DeclarativeUI::SignatureIndexOf<void()>, &mSaveDone);
    RegisterSlot<void()>("Save", DeclarativeUI::e_void_void, [this] { SavePreset(false, 0); });
    RegisterSlot<void()>("SaveAs", DeclarativeUI::e_void_void, [this] { SavePreset(true, 0); });
}

void BrowserToolbarPreset::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    FindPopups(ioShared);
    static const char* const kContext = "(in BrowserToolbarPreset)";
    mSavePopup = dynamic_cast<IPresetSavePopup*>(GetRequiredComponent(ioShared, kSavePopupName, kContext, {}));
    if (mSavePopup == nullptr)
        throw CException("[" + std::string(kContext) + "] Mandatory component " + kSavePopupName + " has wrong type.",
                         "GetRequiredComponentAs", __LINE__);
}

void BrowserToolbarPreset::SavePreset(bool inDialog, int32_t inPart)
{
    PresetSaveRequest request{inPart, inDialog};
    PresetDataId id = PresetBrowser::RequiredController(mPresetManager).PrepareSave(request);
    mSavePart = request.partIndex;
    if (request.saveAsRequired)
    {
        if (mSavePopup == nullptr)
            return;
        mSavePopup->OpenForSave(id, this, inPart);
        mSavePopup->ShowPopup();
        return;
    }
    id.mStoredNumber = uint64_t(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    OnSaveConfirmed(id);
}

void BrowserToolbarPreset::OnSaveConfirmed(const PresetDataId& inId)
{
    if (PresetBrowser::RequiredController(mPresetManager).SavePresetData(inId, mSavePart))
    {
        mSaveDone();
        return;
    }
    CLOG("preset", CLog::kError, "[PopupSaveOk] could not save preset ... ", inId.ToString());
    OpenMessagePopup("Preset not saved",
                     "\"" + inId.mName + "\" could not be written into the bank \"" + inId.mBank +
                         "\". The folder of your presets may be read-only or the disk full; the earlier preset "
                         "stays as it was.",
                     false);
}

} // namespace Corvane::JuceCorvaneLib
