// Saving one part of the multi-part preset loader as a single preset, and resetting one part to a
// factory preset or to the defaults of its parameters.

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/ui/PresetLoaderComponent.h"
#include "jucecorvanelib/src/Preset/ui/PresetMultiLoaderComponent.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Put on the record only when OnSaveConfirmed converts from a slot other than 0.
constexpr int32_t kOwnInstrument = 37;
constexpr int32_t kInformationPopup = 6;
} // namespace

// Reads the selection from the popup menu of the part's loader, not from the part's own presetId.
// An index outside mParts gives a default entry.
PresetPopupMenu::Entry PresetMultiLoaderComponent::GetPartPresetEntry(int32_t inPart) const
{
    if (inPart < 0 || size_t(inPart) >= mParts.size())
        return {};
    const PresetPopupMenu& menu = mParts[size_t(inPart)].loader->GetPopupMenu();
    return {menu.mSelectedPreset, menu.mSelectedPartIndex};
}

void PresetMultiLoaderComponent::OpenSaveDialog(int32_t inPart)
{
    // OnSaveConfirmed receives only the chosen id, so the part to save is remembered here.
    mSavePartIndex = inPart;
    if (mSavePopup == nullptr)
        return;
    mSavePopup->OpenForSave(GetPartPresetEntry(inPart).id, this, inPart + 1);
    mSavePopup->ShowPopup();
}

// Builds a single preset from the parameters of the part remembered by OpenSaveDialog, saves it
// under the chosen id and shows it in the part's loader. A part out of range, an empty name or an
// empty bank skips all of that, and only OnCurrentPresetChanged runs.
void PresetMultiLoaderComponent::OnSaveConfirmed(const PresetDataId& inId)
{
    const int32_t part = mSavePartIndex;
    const PresetPopupMenu::Entry entry = GetPartPresetEntry(part);
    // A negative current part counts as slot 0; cast without the clamp, -1 would become slot
    // 4294967295.
    const int32_t slot = std::max(mPresetManager.GetCurrentPart(), 0);
    if (part >= 0 && size_t(part) < mParts.size() && !inId.mName.empty() && !inId.mBank.empty())
    {
        mPresetManager.CheckPresetParamWrapper();
        IPresetParamWrapper& wrapper = *mPresetManager.GetPresetParamWrapper();
        PresetData record;
        BuildPartPresetFromParams(record, wrapper, part, uint32_t(slot));
        if (slot != 0)
        {
            // The conversion refuses a record of this instrument and leaves it as built.
            record.mId.mInstrument = kOwnInstrument;
            record.mChildren.clear();
            record.mChildrenSubLists.clear();
            ConvertOrviskSlotToPluginSingle(record, uint32_t(slot), false);
        }
        // The record carries the id selected in the loader through the child conversion; the id
        // chosen in the dialog replaces it before the versions are updated and the file is
        // written.
        record.mId = entry.id;
        ConvertPresetChildXToChildY(record, part, 0);
        record.mId.mMode = eMode_Single;
        record.mChildren.clear();
        record.mChildrenSubLists.clear();
        record.mId = inId;
        mPresetManager.UpdateInstrumentVersions(wrapper, record);
        mPresetManager.SavePresetFileAndUpdatePresetList(record, 0, false, true);
        PresetLoaderComponent& loader = *mParts[size_t(part)].loader;
        // LoadPresetIntoGroup is given the loader's name and no preset id, so the loader is set to
        // the saved preset first.
        loader.SetPreset({record.mId, 0}, false);
        LoadPresetIntoGroup(loader.getName().toStdString());
    }
    OnCurrentPresetChanged();
}

// Only asks: nothing changes until the Reset button answers. The popup is required, so a missing
// one throws instead of being ignored as in OpenSaveDialog.
void PresetMultiLoaderComponent::AskReset(int32_t inPart)
{
    if (mMessagePopup == nullptr)
        throw std::runtime_error(
            "PresetMultiLoaderComponent: MessagePopup not found. (Required if you have Reset buttons)");
    mMessagePopup->SetType(kInformationPopup);
    mMessagePopup->SetTitle("Reset");
    mMessagePopup->SetMessage("Are you sure you want to reset this " + singleType + "?");
    // The popup keeps this answer after AskReset has returned, and it captures this, hence the
    // WhileAliveAnswer wrapper. Cancel captures nothing and needs none.
    mMessagePopup->SetButton(0, "Reset", WhileAliveAnswer([this, inPart] { ResetPart(inPart); }), true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

// Loads the factory preset named by resetPresetName or, when that is empty, applies an empty
// record to each parameter id of the part. Both ways end in the same callback, sync and part
// states.
void PresetMultiLoaderComponent::ResetPart(int32_t inPart)
{
    if (inPart < 0 || size_t(inPart) >= mParts.size())
        return;
    Part& part = mParts[size_t(inPart)];
    // The old selection goes first because the branch for defaults sets no new preset in the
    // loader; the factory branch fills it again through SetPreset.
    part.loader->GetPopupMenu().mSelectedPreset = PresetDataId();
    if (part.loader->GetDisplayPresetName())
        part.loader->SetText("");
    part.loader->repaint();

    if (!resetPresetName.empty())
    {
        PresetDataId factory;
        factory.mName = resetPresetName;
        factory.mBank = "Factory";
        factory.mMode = eMode_Single;
        factory.mInstrument = part.presetId.mInstrument;
        mPresetManager.LoadSingleIntoPart(factory, 0, inPart);
        // The part list names the loaded preset; without an entry for the part, the part shows
        // the preset asked for.
        const std::vector<PresetDataId>& list = DisplayedPartList();
        part.presetId = size_t(inPart) < list.size() ? list[size_t(inPart)] : factory;
        part.loader->SetPreset({part.presetId, 0}, false);
    }
    else
    {
        // Every parameter of the part back to its default: a record without values.
        const int32_t slot = mPresetManager.GetCurrentPart();
        // Encloses the parameter writes: the closing call below passes the same second argument,
        // true for a slot other than 0.
        mPresetManager.SetPresetLoading(true, slot != 0);
        mPresetManager.CheckPresetParamWrapper();
        IPresetParamWrapper& wrapper = *mPresetManager.GetPresetParamWrapper();
        wrapper.SetTransferMode4();
        const PresetData empty;
        for (uint32_t id : GetPartParamIds(wrapper, inPart, uint32_t(std::max(slot, 0)), 0))
            wrapper.ApplyPresetParam(empty, id, 0);
        mPresetManager.SetPresetLoading(false, slot != 0);
    }
    mSingleWasReset(inPart);
    SyncPartsToPresetManager();
    SendPartStates();
}

} // namespace Corvane::JuceCorvaneLib
