#pragma once
// The "Save As" dialog of presets, element "preset-save-popup": a popup layer filled from the
// identity of the preset to save, whose fields the user edits; Ok (or Return in a field) builds the
// identity to save, runs the save checks and hands it to the listener, which writes the preset;
// the dialog writes nothing itself. Its fields are children named after the dialog (<name> + the
// suffix): " Save Preset Name Editor", " Save Author Name Editor", " Save Artist Name Editor"
// (optional), " Save Comment Name Editor" (text boxes), " Save Pack Selector" and " Save Type
// Selector" (browser comboboxes of the banks and the types), " Save Buttons Cancel" and " Save
// Buttons Ok" (buttons) and " Toolbar_Save Title" (any component), and the optional characteristic
// viewers " Save Viewer Characteristics Styles", "... Genres" and "... Characteristics" (filter
// panels the user chooses in; "editable-characteristics", on by default, adds " + " for a new
// name); a child of another class counts as absent. A refusal shows in the view's "MessagePopup"; an overwrite closes the dialog and asks
// there (Cancel comes back to the dialog with its entries). Every close tells the listener.
// Threads: the message thread.

#include "jucecorvanelib/src/Preset/ui/IPresetSavePopup.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetSaveChecks.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"

namespace Corvane::JuceCorvaneLib
{

class BrowserCombobox;
class ButtonBase;
class SmartFilledComponent;
class TextBox;

// The messages base comes before the checks that keep a reference to it.
class PresetSavePopup : public ATopLevelComponent,
                        private ISaveMessages,
                        public PresetSaveChecks,
                        public PopupsHelper,
                        public IPresetSavePopup,
                        private juce::Timer
{
public:
    // Free-text fields (the comment and the subtype) take these beside the name characters.
    static constexpr const char* kExtraCharacters = "+,;:!?=<>#/\\\"";
    static constexpr int kFocusDelayMs = 500;

    static PresetSavePopup* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                   IPresetManager& ioManager);
    PresetSavePopup(const std::string& inName, IPresetManager& ioManager);
    ~PresetSavePopup() override;

    // CException "Missing mandatory components in PresetSavePopup"; nothing in a hosted view.
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    // Fills the fields from the identity (inPart: 0 a whole preset, n part n); does not show.
    void OpenForSave(const PresetDataId& inId, SavePopupListener* inListener, int32_t inPart) override;
    void ShowPopup() override { Open(); }
    void Open() override;
    void Close() override;

    // The identity the fields describe, stamped now.
    PresetDataId SaveAs() override;
    // The checks, then the listener and the close; a check that stops leaves the dialog as it is.
    void OnOkClicked();
    void FocusNameEditor();
    // The banks the dialog may save into (user banks; every bank in sound-design mode).
    std::vector<std::string> GetBankNames();
    // Every characteristic the dialog offers, by category.
    std::map<std::string, std::vector<std::string>> GetCharacteristicsCatalogue();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentTextEdited(DeclarativeUI::SmartComponent* inComponent, bool inAccepted) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* inComponent) override;

    TextBox* GetNameEditor() const { return mNameEditor; }
    TextBox* GetAuthorEditor() const { return mAuthorEditor; }
    TextBox* GetArtistEditor() const { return mArtistEditor; }
    TextBox* GetCommentEditor() const { return mCommentEditor; }
    BrowserCombobox* GetBankSelector() const { return mBankSelector; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    DeclarativeUI::SmartComponent* GetTitleComponent() const { return mTitle; }
    // The viewer of a category, null without one.
    SmartFilledComponent* GetCharacteristicViewer(const std::string& inCategory) const;
    bool mEditableCharacteristics = true;

private:
    void ShowSaveError(const std::string& inTitle, const std::string& inMessage) override;
    void AskOverwrite(const std::string& inMessage) override;
    void timerCallback() override;
    bool OnOverwriteConfirmed();
    bool OnOverwriteCancelled();
    void EndTypeEditing();

    SavePopupListener* mListener = nullptr;
    TextBox* mNameEditor = nullptr;
    TextBox* mAuthorEditor = nullptr;
    TextBox* mArtistEditor = nullptr;
    BrowserCombobox* mBankSelector = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    TextBox* mCommentEditor = nullptr;
    ButtonBase* mCancelButton = nullptr;
    ButtonBase* mOkButton = nullptr;
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    std::vector<std::pair<std::string, SmartFilledComponent*>> mCharacteristicViewers;
};

} // namespace Corvane::JuceCorvaneLib
