#pragma once
// GroupVoiceManager ("groupvoicemanager"): the voices of an instrument split into groups, one row
// a voice ("children" with "group_component", the voice's group combobox, and "edit_component",
// its edit button). The group of a voice is the item its combobox shows; one group at a time is
// edited: the edit buttons of its voices are lit and "CurrentEditedGroupChanged" (int) tells every
// change. A click on an edit button edits that voice's group; a click on a group combobox opens
// the "Assign To" menu, which moves the voice into a group in use or into a new one that starts as
// a copy of the edited group's settings. The edited group follows "param" when the host or a
// preset changes it; the slot "EditGroup1" edits the first voice's group. Groups count from 0 and
// read "G1" on in the menu ("group-prefix").
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class Button;
class Combobox;
class IPresetManager;

class GroupVoiceManager : public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public DeclarativeUI::IViewControlled
{
public:
    struct VoiceEntry
    {
        int32_t mVoiceIndex = 0;
        Button* mEditButton = nullptr;
        Combobox* mGroupCombobox = nullptr;
    };

    // CException for a missing attribute, a row naming no component or one of the wrong kind, or
    // more rows than "nb-voices". Without a preset manager a new group starts with the settings it
    // had.
    static GroupVoiceManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared, IPresetManager* inPresetManager);
    GroupVoiceManager(const std::string& inName, int32_t inVoiceCount, IPresetManager* inPresetManager,
                      DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);
    ~GroupVoiceManager() override;

    // The group the voice's combobox shows; group 0 (logged) for a voice or a shown item out of range.
    int32_t GetVoiceGroupIdx(int32_t inVoiceIndex) const;
    // The groups of the voices, once each, ascending.
    std::vector<int32_t> GetGroupsInUse() const;
    // The "Assign To" menu of a voice: the groups in use and, while one is free, "Create New group".
    juce::PopupMenu BuildAssignMenu() const;
    // What the menu's result r does for the voice (0: dismissed).
    void AssignVoice(int32_t inVoiceIndex, int inResult);
    // Edits the first voice's group (also the slot "EditGroup1").
    void EditFirstVoiceGroup();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void onAllGUILoaded() override { EditFirstVoiceGroup(); }
    void ParameterValueChanged(int32_t inParamId) override;

    int32_t GetEditedGroup() const { return mEditedGroup; }
    const std::vector<VoiceEntry>& GetVoices() const { return mVoices; }

private:
    void AddVoice(const rapidxml::xml_node<char>& inNode, SShared& ioShared);
    void SetEditedGroup(int32_t inGroup);
    // The edited group's settings copied into another group, through the preset manager.
    void CopyEditedGroupInto(int32_t inGroup);

    IPresetManager* mPresetManager;
    int32_t mVoiceCount;
    std::vector<VoiceEntry> mVoices;
    int32_t mEditedGroup = -1;
    std::string mGroupPrefix = "G";
    DeclarativeUI::Signal<void(int)> mEditedGroupChanged;
    // Menus answer after they close, when the manager may be gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
