#pragma once
// PresetMultiLoaderComponent, element "presetmultiloader": the parts of a multi-part preset, one
// row per part, kept in step with the preset manager. A row is the preset loader child
// "PresetMultiLoader_Preset_Single<n>" (mandatory) and the optional children
// "PresetMultiLoader_Button_Single<n>", "..._Button_previous<n>", "..._Button_next<n>",
// "..._Button_save<n>", "..._Button_reset<n>" (buttons) and "PresetMultiLoader_SC_Group<n>" (the
// group label), n counted from 1. The component draws and lays out nothing of its own.
//
// Parts that show the same preset form a group (derived from the names at each refresh, changed
// by the group menu of a group label); a preset chosen in a part's loader is loaded into every
// part of its group. One group is active: its parts report state 1 on "Children_State_Changed"
// and its name and number go out on "CurrentGroupChanged_PresetName" / "CurrentGroupChanged_Id".
// A part is saved as a single preset through the view's save dialog ("PresetSavePopup") and reset,
// after the view's "MessagePopup" asked, to the factory preset "reset-preset-name" or to the
// defaults of its parameters ("SingleWasReset").
//
// Slot index 0 shows the parts of the manager's current preset; n > 0 the sub-parts of its part n.
// Edits of the preset structure are recorded in the manager's undo system; a record that outlives
// the component does nothing.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ui/IPresetSavePopup.h"
#include "jucecorvanelib/src/PresetManager/PresetPopupMenu.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Button;
class IMessagePopup;
class PresetLoaderComponent;
struct SShared;

struct PresetMultiLoaderAttributes
{
    int32_t nbChild = 0;
    std::string singleType = "single";
    std::string resetPresetName;
};

class PresetMultiLoaderComponent : public DeclarativeUI::SmartComponent,
                                   public DeclarativeUI::ISmartComponentListener,
                                   public IPresetManager::IListener,
                                   public SavePopupListener,
                                   public PresetMultiLoaderAttributes
{
public:
    struct Part
    {
        int32_t index = -1;
        Button* nextButton = nullptr;
        Button* previousButton = nullptr;
        Button* saveButton = nullptr;
        Button* resetButton = nullptr;
        Button* singleButton = nullptr;
        PresetLoaderComponent* loader = nullptr;
        PresetDataId presetId;
        DeclarativeUI::SmartComponent* groupLabel = nullptr;
        int32_t groupId = -1;
        bool nameSuffixed = false;
    };

    // The group menu of a part's label: items (result id, text), then "Create New group".
    struct GroupMenu
    {
        std::vector<std::pair<int32_t, std::string>> items;
        int32_t createResult = 0;
    };

    // "nb-child" (required), "single-type", "reset-preset-name"; throws CException.
    static PresetMultiLoaderAttributes ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);

    PresetMultiLoaderComponent(const std::string& inName, IPresetManager& inManager,
                               const PresetMultiLoaderAttributes& inAttributes, uint32_t inSlotIndex);
    ~PresetMultiLoaderComponent() override;

    // Finds the rows' children once; a missing loader or a failed connection throws CException.
    void UpdateAfterChildrenLoading() override;
    // Binds the save dialog (and the message popup when a part has a reset button), then refreshes.
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // The manager's notifications.
    void OnPresetManagerChanged();
    void OnCurrentPresetChanged() override;
    void OnPresetSelected(const PresetDataId& inId, int32_t inSlot, int32_t inPart) override;

    void SendPartStates();
    void LoadPresetIntoGroup(const std::string& inSenderName);
    void SyncPartsToPresetManager();
    void RefreshPartModifiedMarks(int32_t inPart);
    void SetSingleName(const std::string& inName, int32_t inPart);
    // Loads the preset before (-1) or after (+1) the part's among its loader's menu entries.
    void StepPart(int32_t inPart, int32_t inDirection);

    // Groups.
    std::vector<Part> BuildGroupList() const;
    void ChangeActiveGroup(int32_t inDirection);
    void AssignGroupId(int32_t inPart, int32_t inGroup);
    GroupMenu BuildGroupMenu() const;
    // Shows the group menu at the part's label; the answer goes to ChooseGroup.
    void OpenGroupMenu(int32_t inPart);
    // What the group menu's result r does: nothing for 0, else the part goes into group r - 1.
    void ChooseGroup(int32_t inPart, int32_t inResult);

    // Save and reset of one part.
    PresetPopupMenu::Entry GetPartPresetEntry(int32_t inPart) const;
    void OpenSaveDialog(int32_t inPart);
    void OnSaveConfirmed(const PresetDataId& inId) override;
    // Prepares the message popup to ask for the reset of the part and opens it; throws
    // std::runtime_error without a message popup.
    void AskReset(int32_t inPart);
    void ResetPart(int32_t inPart);

    const std::vector<Part>& GetParts() const { return mParts; }
    int32_t GetActiveGroup() const { return mActiveGroup; }
    int32_t GetSavePartIndex() const { return mSavePartIndex; }

private:
    PresetDataId DisplayedPreset() const;
    const std::vector<PresetDataId>& DisplayedPartList() const;
    std::string ModifiedMark() const;
    void ShowGroupNumber(Part& ioPart) const;
    void RemoveChildListeners();
    // Runs the action later only while this component lives.
    std::function<void()> WhileAlive(std::function<void()> inAction) const;
    // The same as a popup button's action, which always lets the popup close.
    std::function<bool()> WhileAliveAnswer(std::function<void()> inAction) const;

    IPresetManager& mPresetManager;
    IPresetSavePopup* mSavePopup = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    int32_t mSavePartIndex = -1;
    uint32_t mSlotIndex;
    std::vector<Part> mParts;
    int32_t mActiveGroup = -1;
    DeclarativeUI::Signal<void(int, int)> mChildrenStateChanged;
    DeclarativeUI::Signal<void(const std::string&)> mGroupPresetName;
    DeclarativeUI::Signal<void(const std::string&)> mGroupId;
    DeclarativeUI::Signal<void(int)> mSingleWasReset;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
