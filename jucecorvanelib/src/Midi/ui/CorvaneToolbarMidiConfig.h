#pragma once
// The MIDI configuration toolbar ("toolbar_midiconfig"): a menu button
// ("Toolbar_MidiConfig_MidiMenu") and the current configuration's name
// ("Toolbar_MidiConfig_ConfigName", "*" while modified). Its menu saves the configuration (under
// its name or a new one, through the save popup "MidiSavePopup"), deletes it, marks a user
// configuration as the controller's default or clears the mark, imports and exports a
// configuration file, and switches to a factory or user configuration; what would lose unsaved
// changes asks first ("MessagePopup"). It also publishes the assignments of the current
// configuration to the widgets (one record per assigned controller in the controller's
// assignment parameter) and emits "ShowHideFader" by the hardware controller.
// An optional combobox "Midi_Settings_Select_MidiController" chooses the hardware controller:
// the toolbar lists the known controllers first, asks before unsaved changes are lost, and
// selects the chosen controller's default configuration.
// Saving never replaces another user configuration unasked: the question is asked of the name
// as it is kept (127 bytes) after the user's file was read again.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class Button;
class Combobox;
class IMessagePopup;
class IMidiAssignmentManager;
class TextBox;

class CorvaneToolbarMidiConfig : public DeclarativeUI::SmartComponent,
                                 public DeclarativeUI::IViewControlled,
                                 public DeclarativeUI::ISmartComponentListener,
                                 public MidiConfigManager::IListener,
                                 public juce::TextEditor::Listener,
                                 public juce::MultiTimer
{
public:
    // The menu's entries (their ids).
    enum MenuId : int
    {
        kSaveAs = 1,
        kSave,
        kDelete,
        kSetDefault,
        kResetDefault,
        kImport,
        kExport,
        kFirstConfig = 100,
    };

    static CorvaneToolbarMidiConfig* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                            SShared& ioShared, IMidiAssignmentManager& inManager);
    CorvaneToolbarMidiConfig(const std::string& inName, std::string inExtension, IMidiAssignmentManager& inManager,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator);
    ~CorvaneToolbarMidiConfig() override;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void ParameterValueChanged(int32_t /*inParamId*/) override {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    void OnMidiConfigChanged() override { RefreshConfigName(); }
    void OnMidiCCAssigned(int32_t, int32_t, int32_t, bool, float, float) override { RefreshConfigName(); }
    void OnCCRangeChanged(int32_t, int32_t, bool, float, float) override { RefreshConfigName(); }
    void OnCCRelativeChanged(int32_t, bool) override { RefreshConfigName(); }
    void OnFallbackMidiConfigChanged() override { FallbackConfigLoaded(); }

    void textEditorReturnKeyPressed(juce::TextEditor&) override { SaveCurrentConfig_Ok(); }
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void timerCallback(int inTimerId) override;

    // The menu as the menu button shows it; its choice goes to RunMenuChoice.
    juce::PopupMenu BuildMenu();
    void RunMenuChoice(int inChoice);
    void RefreshConfigName();
    void PublishMidiAssignments();
    void ClearPublishedMidiAssignments();
    void LoadMidiConfig(const MidiConfigKey& inKey);
    void SaveCurrentConfig_Ok();
    // Stores the current configuration under the name (kept as 127 bytes) and saves; an
    // unconfirmed name that another user configuration holds asks again instead.
    void SaveCurrentConfigAs(const std::string& inName, bool inOverwriteConfirmed);
    void OpenSavePopup();
    void RestoreMidiSavePopupDefaultState();
    void OpenWarningMidiConfigNotSaved(std::function<void()> inAction);
    bool DeleteCurrentConfig();
    void ImportMidiConfig();
    void ExportCurrentConfig();
    void FallbackConfigLoaded();
    const std::string& GetConfigNameText() const { return mNameText; }
    // The controllers the selector lists first, in their order.
    static const std::vector<int32_t>& GetListedControllerModels();

private:
    // The configuration menu's items of one section (factory or user), from kFirstConfig on.
    void AddConfigsSection(juce::PopupMenu& ioMenu, bool inFactory);
    void AskOverwrite(const std::string& inName);
    bool IsSavedUserConfig();
    void WriteRecord(int32_t inParamId, int32_t inController, int32_t inChannel, float inMin, float inMax,
                     bool inRelative);
    // Runs the action now, or after the warning when the current configuration is modified.
    void UnlessUnsaved(std::function<void()> inAction);
    // Binds the controller selector: the toolbar opens its menu; the listed controllers first.
    void BindControllerSelector(Combobox* inSelector);

    std::string mExtension;
    IMidiAssignmentManager& mManager;
    Button* mMenuButton = nullptr;
    DeclarativeUI::SmartComponent* mNameLabel = nullptr;
    DeclarativeUI::SmartComponent* mSavePopup = nullptr;
    Button* mDiscardButton = nullptr;
    Button* mCancelButton = nullptr;
    Button* mOkButton = nullptr;
    DeclarativeUI::SmartComponent* mSaveTitle = nullptr;
    std::string mDefaultSaveTitle;
    DeclarativeUI::SmartComponent* mSaveLabel = nullptr;
    std::string mDefaultSaveLabel;
    TextBox* mNameEditor = nullptr;
    std::function<void()> mPendingSaveAction = [] {};
    juce::File mLastExportFolder;
    IMessagePopup* mMessagePopup = nullptr;
    Combobox* mControllerSelector = nullptr;
    DeclarativeUI::Signal<void(int)> mShowHideFader;
    DeclarativeUI::Signal<void(int)> mShowHideMidiAssign;
    std::vector<MidiConfigKey> mMenuConfigs;
    std::string mNameText;
    std::unique_ptr<juce::FileChooser> mChooser;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
