#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/widgets/TextBox.h"

#include <algorithm>
#include <iterator>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kFields[] = {"Preset Name Editor", "Preset Sound Designer Editor", "Preset Comments Editor",
                               "Preset Type Selector", "Preset Pack Selector"};

std::string TypeText(const PresetDataId& inId)
{
    return inId.mSubtype.empty() ? inId.mType : inId.mType + " > " + inId.mSubtype;
}
} // namespace

PresetInfoViewer::PresetInfoViewer(const std::string& inName, PresetBrowserController& ioController)
    : SmartComponent(inName), mController(ioController)
{
    RegisterSlot<void()>("ShowSelectedPreset", DeclarativeUI::e_void_void, [this] { ShowSelectedPreset(); });
    RegisterSlot<void()>("delete-preset", DeclarativeUI::e_void_void, [this] { DeletePreset(); });
}

void PresetInfoViewer::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    FindPopups(ioShared);
}

void PresetInfoViewer::DeletePreset()
{
    if (mMessagePopup == nullptr || mController.GetBrowserView() == nullptr)
        return;
    const std::vector<PresetRow>& rows = mController.GetFilters().mPresetList;
    size_t count = 0;
    bool factory = false;
    for (const int32_t row : mController.GetModel().mSelectedRows)
        if (row >= 0 && size_t(row) < rows.size())
        {
            ++count;
            factory = factory || rows[size_t(row)].id.mIsFactory;
        }
    if (count == 0)
        return;
    IPresetManager* manager = mController.GetPresetManager();
    const bool permitted = !factory || (manager != nullptr && manager->IsSoundDesignMode());
    mMessagePopup->SetType(1);
    const std::string message = permitted ? "Are you sure you want to delete " + std::to_string(count) + " preset" +
                                                (count >= 2 ? "s" : "") + "?"
                                          : kDeleteRefused;
    mMessagePopup->SetMessage(message);
    mMessagePopup->FitToMessage(message);
    // The controller outlives the view whose popup holds the action.
    if (permitted)
    {
        mMessagePopup->SetButton(
            0, "Ok", [&controller = mController] { controller.DeleteSelectedPresets(); return true; }, true, true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    }
    mMessagePopup->Open();
}

void PresetInfoViewer::UpdateAfterChildrenLoading()
{
    mCharacteristics = dynamic_cast<SmartFilledComponent*>(FindChild("preset_viewer_characteristics", true));
    ShowSelectedPreset();
}

void PresetInfoViewer::SetField(const std::string& inChild, const std::string& inText)
{
    SmartComponent* field = FindChild(inChild, true);
    if (auto* box = dynamic_cast<TextBox*>(field))
        box->SetTextBoxText(inText);
    else if (field != nullptr)
        field->SetText(inText);
}

std::string PresetInfoViewer::GetFieldText(const std::string& inChild) const
{
    const SmartComponent* field = FindChild(inChild, true);
    if (const auto* box = dynamic_cast<const TextBox*>(field))
        return box->GetEntryText();
    return field != nullptr ? field->GetText() : std::string();
}

void PresetInfoViewer::ShowSelectedPreset()
{
    const std::vector<PresetRow>& rows = mController.GetFilters().mPresetList;
    std::vector<PresetData> presets;
    for (const int32_t row : mController.GetModel().mSelectedRows)
    {
        if (row < 0 || size_t(row) >= rows.size())
            continue;
        PresetData preset;
        // A file that cannot be read shows what the database row knows.
        if (!ReadPresetFile(rows[size_t(row)].filePath, preset, 0))
            preset.mId = rows[size_t(row)].id;
        presets.push_back(std::move(preset));
    }
    const auto common = [&](auto&& inField) -> std::string {
        if (presets.empty())
            return {};
        const std::string first = inField(presets.front().mId);
        for (const PresetData& preset : presets)
            if (inField(preset.mId) != first)
                return kMultipleSelection;
        return first;
    };
    const std::string texts[] = {common([](const PresetDataId& inId) { return inId.mName; }),
                                 common([](const PresetDataId& inId) { return inId.mSoundDesigner; }),
                                 common([](const PresetDataId& inId) { return inId.mComment; }),
                                 common([](const PresetDataId& inId) { return TypeText(inId); }),
                                 common([](const PresetDataId& inId) { return inId.mBank; })};
    for (size_t index = 0; index < std::size(kFields); ++index)
        SetField(kFields[index], texts[index]);
    if (mCharacteristics != nullptr)
    {
        // The characteristics every shown preset has.
        std::vector<std::string> shared;
        if (!presets.empty())
            for (const auto& [kind, names] : presets.front().mId.mCharacteristics)
                for (const std::string& name : names)
                {
                    bool everywhere = true;
                    for (const PresetData& preset : presets)
                    {
                        const auto found = preset.mId.mCharacteristics.find(kind);
                        everywhere = everywhere && found != preset.mId.mCharacteristics.end() &&
                                     std::find(found->second.begin(), found->second.end(), name) != found->second.end();
                    }
                    if (everywhere)
                        shared.push_back(name);
                }
        mCharacteristics->FillItems(shared, false, false);
    }
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
