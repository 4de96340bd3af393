/*
 * Runs the save dialog: it fills its fields from a preset's identity, reads them back into a new
 * one and hands that to a listener. OpenForSave fills the fields and Open shows the popup. Ok or
 * Return goes through PrepareSaveAs, which reads the fields in SaveAs and runs the inherited
 * checks. A save that passes reaches the listener at once, while one that needs an overwrite
 * answer closes the dialog first and goes on in the message popup's callbacks. Those callbacks
 * read the fields again, so the texts must survive Close.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/PresetSavePopup.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/dialogs/DelayedFieldFocus.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserCombobox.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr InstrumentId kShortNameInstrument = InstrumentId(66);
constexpr InstrumentId kMultiTitleInstrument = InstrumentId(60);
constexpr const char* kCharacteristicCategories[] = {"Styles", "Genres", "Characteristics"};

// Leading and trailing ASCII white space off; bytes of 128 and above are never white space.
std::string Trim(const std::string& inText)
{
    // A text of blanks alone gives an empty string. For " My Bass " the first kept index is 1 and
    // the last 7, so 7 characters stay.
    const char* const blanks = " \t\n\v\f\r";
    const size_t first = inText.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return inText.substr(first, inText.find_last_not_of(blanks) - first + 1);
}

std::string EntryText(const TextBox* inBox)
{
    return inBox != nullptr ? inBox->GetEntryText() : std::string();
}
} // namespace

// The caller owns the returned popup. Until release the unique_ptr holds it, so an exception while
// the XML is read does not leak it.
PresetSavePopup* PresetSavePopup::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared, IPresetManager& ioManager)
{
    auto popup = std::make_unique<PresetSavePopup>(inName, ioManager);
    popup->InitFromXML(inNode, inName, ioShared);
    popup->mEditableCharacteristics = SmartFilledComponent::ReadEditableCharacteristics(inNode, ioShared);
    return popup.release();
}

// PresetSaveChecks only stores the reference to *this, so nothing is called on the popup before it
// is built.
PresetSavePopup::PresetSavePopup(const std::string& inName, IPresetManager& ioManager)
    : ATopLevelComponent(inName, kCenterOnOpening), PresetSaveChecks(ioManager, *this)
{
}

PresetSavePopup::~PresetSavePopup()
{
    // The fields stay null when InitAfterAllGUILoaded returned early, hence the test of each one.
    // The listeners added there are taken off here so that no child calls a destroyed popup.
    stopTimer();
    for (DeclarativeUI::SmartComponent* watched :
         std::initializer_list<DeclarativeUI::SmartComponent*>{mArtistEditor, mNameEditor, mAuthorEditor, mCommentEditor,
                                                               mBankSelector, mTypeSelector, mCancelButton, mOkButton})
        if (watched != nullptr)
            watched->RemoveListener(this);
}

void PresetSavePopup::InitAfterAllGUILoaded(SShared& ioShared)
{
    ATopLevelComponent::InitAfterAllGUILoaded(ioShared);
    // Hosted, the editors stay null; OpenForSave, FocusNameEditor and SaveAs test mNameEditor for
    // this case.
    if (ioShared.mHosted)
        return;
    const std::string name = GetTitle();
    auto child = [&](const char* inSuffix) { return FindChild(name + inSuffix, true); };
    mNameEditor = dynamic_cast<TextBox*>(child(" Save Preset Name Editor"));
    mAuthorEditor = dynamic_cast<TextBox*>(child(" Save Author Name Editor"));
    mArtistEditor = dynamic_cast<TextBox*>(child(" Save Artist Name Editor"));
    mBankSelector = dynamic_cast<BrowserCombobox*>(child(" Save Pack Selector"));
    mTypeSelector = dynamic_cast<BrowserCombobox*>(child(" Save Type Selector"));
    mCommentEditor = dynamic_cast<TextBox*>(child(" Save Comment Name Editor"));
    mCancelButton = dynamic_cast<ButtonBase*>(child(" Save Buttons Cancel"));
    mOkButton = dynamic_cast<ButtonBase*>(child(" Save Buttons Ok"));
    mTitle = child(" Toolbar_Save Title");
    // Emptied first so that a repeated call does not list a viewer twice.
    mCharacteristicViewers.clear();
    for (const char* category : kCharacteristicCategories)
        if (auto* viewer = dynamic_cast<SmartFilledComponent*>(child((std::string(" Save Viewer Characteristics ") + category).c_str())))
            mCharacteristicViewers.emplace_back(category, viewer);
    // A selector of the other form is no bank or type selector.
    if (mBankSelector != nullptr && mBankSelector->GetItemType() != BrowserCombobox::ItemType::Banks)
        mBankSelector = nullptr;
    if (mTypeSelector != nullptr && mTypeSelector->GetItemType() != BrowserCombobox::ItemType::Types)
        mTypeSelector = nullptr;
    // The artist editor and the characteristics viewers are optional. Past this check a non-null
    // mNameEditor stands for the whole mandatory set, which is why other methods test it alone
    // before using the selectors.
    if (mNameEditor == nullptr || mAuthorEditor == nullptr || mBankSelector == nullptr || mTypeSelector == nullptr ||
        mCommentEditor == nullptr || mCancelButton == nullptr || mOkButton == nullptr || mTitle == nullptr)
        throw CException("Missing mandatory components in PresetSavePopup", __FILE__, __LINE__);

    EndTypeEditing();
    const std::string freeText = std::string(TextBox::kAllowedCharacters) + kExtraCharacters;
    // The limits that do not depend on the preset are set once here; OpenForSave sets those of the
    // name and the bank.
    mAuthorEditor->SetInputRestriction(21, TextBox::kAllowedCharacters);
    if (mTypeSelector->GetTextBox() != nullptr)
        mTypeSelector->GetTextBox()->SetInputRestriction(20, freeText);
    mCommentEditor->SetInputRestriction(250, freeText);
    if (mArtistEditor != nullptr)
    {
        mArtistEditor->SetInputRestriction(21, TextBox::kAllowedCharacters);
        mArtistEditor->AddListener(this);
    }
    for (DeclarativeUI::SmartComponent* watched : std::initializer_list<DeclarativeUI::SmartComponent*>{
             mNameEditor, mAuthorEditor, mCommentEditor, mBankSelector, mTypeSelector, mCancelButton, mOkButton})
        watched->AddListener(this);
    FindPopups(ioShared);
}

std::vector<std::string> PresetSavePopup::GetBankNames()
{
    return PresetBrowser::RequiredController(mPresetManager).GetBankNames(mPresetManager.IsSoundDesignMode() ? 2 : 1);
}

std::map<std::string, std::vector<std::string>> PresetSavePopup::GetCharacteristicsCatalogue()
{
    return PresetBrowser::RequiredController(mPresetManager).GetCharacteristicsByType();
}

SmartFilledComponent* PresetSavePopup::GetCharacteristicViewer(const std::string& inCategory) const
{
    for (const auto& [category, viewer] : mCharacteristicViewers)
        if (category == inCategory)
            return viewer;
    return nullptr;
}

// Fills each field from inId but does not show the popup. The listener is kept as a bare pointer
// that Close and the overwrite answers still use, so it must outlive them.
void PresetSavePopup::OpenForSave(const PresetDataId& inId, SavePopupListener* inListener, int32_t inPart)
{
    if (mNameEditor == nullptr)
        return;
    mListener = inListener;
    mPresetId = inId;
    // SaveAs starts from this copy, so the saved identity carries 0 here whatever the opened
    // preset had.
    mPresetId.mPlaylistPreset = 0;
    const InstrumentId instrument = ToInstrumentId(inId.mInstrument);

    mNameEditor->SetInputRestriction(instrument == kShortNameInstrument ? 13 : 32, TextBox::kAllowedCharacters);
    if (TextBox* bankText = mBankSelector->GetTextBox())
        bankText->SetInputRestriction(24, TextBox::kAllowedCharacters);
    mAuthorEditor->SetTextBoxText(inId.mSoundDesigner);
    if (mArtistEditor != nullptr)
        mArtistEditor->SetTextBoxText(inId.mArtist);

    // The bank offered is the preset's own only if it is listed. "Factory" is offered just in
    // sound design mode; outside it a factory preset, like one from an unlisted bank, starts at
    // "User".
    const std::vector<std::string> banks = GetBankNames();
    const bool listed = std::find(banks.begin(), banks.end(), inId.mBank) != banks.end();
    if (listed && inId.mBank != "Factory")
        mBankSelector->SetText(inId.mBank);
    else if (inId.mBank == "Factory" && mPresetManager.IsSoundDesignMode())
        mBankSelector->SetText("Factory");
    else
        mBankSelector->SetText("User");

    // Parts count from 1 and the label's index from 0: inPart 1 asks for label 0. An inPart of 0
    // means the title names no part.
    if (inPart != 0)
        mTitle->SetText("Save As (" + GetPartLabel(uint32_t(inPart - 1), instrument).caption + ")");
    else if (instrument == kMultiTitleInstrument && inId.mMode == 1)
        mTitle->SetText("Save As " + GetInstrumentName(kMultiTitleInstrument, false) + " Preset");
    else
        mTitle->SetText("Save As");

    if (!inId.mSubtype.empty())
        mTypeSelector->SetText(inId.mSubtype);
    else
    {
        mTypeSelector->SetPreviousType("Template");
        mTypeSelector->SetText("Default");
    }
    mTypeSelector->SetEditingNewSubtype(false);
    // Left empty so that SaveAs works the type out from the subtype, unless the selector has a
    // selected type by then.
    mTypeSelector->SetSelectedType("");

    mCommentEditor->SetTextBoxText(inId.mComment);
    mNameEditor->SetTextBoxText(inId.mName);

    if (!mCharacteristicViewers.empty())
    {
        // The chosen names of all categories are pooled and each viewer gets the whole pool to
        // select from. A viewer whose category the catalogue lacks is skipped and keeps its former
        // items.
        const auto catalogue = GetCharacteristicsCatalogue();
        std::vector<std::string> chosen;
        for (const auto& [category, names] : inId.mCharacteristics)
            chosen.insert(chosen.end(), names.begin(), names.end());
        for (const auto& [category, viewer] : mCharacteristicViewers)
        {
            const auto found = catalogue.find(category);
            if (found == catalogue.end())
                continue;
            std::vector<std::string> items = found->second;
            // The entry for adding a name is put on a copy of the catalogue's list, so it comes
            // last and is not taken for a known name.
            if (mEditableCharacteristics)
                items.push_back(SmartFilledComponent::GetAddItemLabel());
            viewer->SetItems(items);
            viewer->SelectItems(chosen);
        }
    }
    mNameEditor->SetEditing(true);
}

void PresetSavePopup::Open()
{
    ATopLevelComponent::Open();
    // The focus is given by the timer, a moment after the popup opens, and not in this call.
    startTimer(kFocusDelayMs);
}

// The listener hears OnSaveCancelled on every path through here, also right after OnSaveConfirmed
// and before an overwrite question, so it cannot take the call as proof that nothing was or will
// be saved.
void PresetSavePopup::Close()
{
    // A focus still pending must not reach the name editor of a closed popup.
    stopTimer();
    ATopLevelComponent::Close();
    if (mListener != nullptr)
        mListener->OnSaveCancelled();
    EndTypeEditing();
}

void PresetSavePopup::EndTypeEditing()
{
    if (mTypeSelector != nullptr)
        mTypeSelector->SetTextEditable(false);
}

void PresetSavePopup::timerCallback()
{
    // Stopped at the first tick, since a JUCE timer repeats. If the user has already begun typing
    // in a field, the focus stays there.
    stopTimer();
    if (!TypingBegunIn(*this))
        FocusNameEditor();
}

void PresetSavePopup::FocusNameEditor()
{
    // A direct call makes the pending timer needless; left running, it could move the focus a
    // second time.
    stopTimer();
    if (mNameEditor == nullptr)
        return;
    mNameEditor->SetEditing(true);
    mNameEditor->FocusEditor();
}

void PresetSavePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // The null test matters because the buttons are null too until they are found: a null
    // component would otherwise equal the Cancel button and close the popup.
    if (inComponent != nullptr && inComponent == mCancelButton)
        Close();
    else if (inComponent != nullptr && inComponent == mOkButton)
        OnOkClicked();
    else
        ATopLevelComponent::onSmartComponentClicked(inComponent, inEvent);
}

void PresetSavePopup::onSmartComponentTextEdited(DeclarativeUI::SmartComponent* inComponent, bool inAccepted)
{
    // An edit that was not accepted leaves the text alone. The type and the comment are not tidied
    // here: SaveAs trims the type and takes the comment as typed.
    if (!inAccepted || inComponent == nullptr)
        return;
    if (inComponent == mBankSelector)
        mBankSelector->SetText(Trim(mBankSelector->GetEntryText()));
    else if (inComponent == mNameEditor || inComponent == mAuthorEditor ||
             (mArtistEditor != nullptr && inComponent == mArtistEditor))
    {
        auto* editor = static_cast<TextBox*>(inComponent);
        editor->SetTextBoxText(Trim(editor->GetEntryText()));
    }
}

void PresetSavePopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* inComponent)
{
    OnOkClicked();
    // When a check refuses the save the dialog stays open, and the type's text field must stop
    // editing all the same. This comes after OnOkClicked so that SaveAs reads the entry first.
    if (inComponent != nullptr && inComponent == mTypeSelector)
        EndTypeEditing();
}

// Lays the fields' texts over the base identity, which supplies the save date, the origin and the
// instrument. It runs again after an overwrite answer, so it must give a usable result when called
// repeatedly for one opening.
PresetDataId PresetSavePopup::SaveAs()
{
    PresetDataId id = PresetSaveAsHelper::SaveAs();
    if (mNameEditor == nullptr)
        return id;
    id.mName = Trim(EntryText(mNameEditor));
    id.mSoundDesigner = Trim(EntryText(mAuthorEditor));
    if (mArtistEditor != nullptr)
        id.mArtist = Trim(EntryText(mArtistEditor));
    id.mBank = Trim(mBankSelector->GetEntryText());
    id.mSubtype = Trim(mTypeSelector->GetEntryText());
    id.mComment = EntryText(mCommentEditor);
    id.mType = mTypeSelector->GetSelectedType();
    // The type is taken from the first source that has one: the selector, the built-in table, the
    // opened preset, then "Custom". A preset opened with subtype "Wobble" of type "Bass", where
    // the table lacks "Wobble", stays "Bass"; renamed to "Wobble 2", also not in the table, it
    // becomes "Custom".
    if (id.mType.empty())
    {
        if (const auto found = GetTypeOfSubtype(ToInstrumentId(id.mInstrument), id.mSubtype))
        {
            id.mType = *found;
            // The found type is written back to the selector, so SaveAs changes the dialog's state
            // and a later call may take the type from there.
            mTypeSelector->SetSelectedType(*found);
            mTypeSelector->SetPreviousType(*found);
        }
        // A subtype of the user's own, unchanged, keeps the type the preset had: the built-in
        // table does not list it.
        else if (!mPresetId.mType.empty() && id.mSubtype == mPresetId.mSubtype)
            id.mType = mPresetId.mType;
        else
            id.mType = "Custom";
    }
    // The categories the dialog shows are the user's choice; the others stay as the preset had them.
    for (const auto& [category, viewer] : mCharacteristicViewers)
        if (viewer->IsChoosing())
            id.mCharacteristics[category] = viewer->GetSelectedItems();
    return id;
}

// Without an identity a check has already shown its message or question, so nothing more happens
// here. Otherwise the listener is told of the save before Close tells it OnSaveCancelled.
void PresetSavePopup::OnOkClicked()
{
    const std::optional<PresetDataId> id = PrepareSaveAs();
    if (!id)
        return;
    if (mListener != nullptr)
        mListener->OnSaveConfirmed(*id);
    Close();
}

void PresetSavePopup::ShowSaveError(const std::string& inTitle, const std::string& inMessage)
{
    OpenMessagePopup(inTitle, inMessage, false);
}

void PresetSavePopup::AskOverwrite(const std::string& inMessage)
{
    // Closing comes first, so without a message popup the save ends here unasked. The fields keep
    // their texts for whichever answer follows.
    Close();
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(PopupFrame::kSave);
    mMessagePopup->SetMessage(inMessage);
    // Each answer closes the question before it acts, so that what the listener shows of the
    // save (a failure's reason) stays open.
    mMessagePopup->SetButton(0, "Ok", [this] { return OnOverwriteConfirmed(); }, true, false);
    mMessagePopup->SetButton(1, "Cancel", [this] { return OnOverwriteCancelled(); }, true, false);
    mMessagePopup->Open();
}

bool PresetSavePopup::OnOverwriteConfirmed()
{
    if (mMessagePopup != nullptr)
        mMessagePopup->Close();
    // SaveAs and not PrepareSaveAs: the checks would find the same preset and ask again. The
    // identity is rebuilt from the fields and gets a new save date.
    const PresetDataId id = SaveAs();
    if (mListener != nullptr)
        mListener->OnSaveConfirmed(id);
    return true;
}

bool PresetSavePopup::OnOverwriteCancelled()
{
    if (mMessagePopup != nullptr)
        mMessagePopup->Close();
    // Open alone brings the dialog back with what the user typed; OpenForSave would fill the
    // fields from the preset again. The identity built next serves only the log line.
    Open();
    const PresetDataId id = SaveAs();
    CLOG("preset", CLog::kInfo, "save action canceled by the user to not overwrite another preset ", id.ToString());
    return true;
}

} // namespace Corvane::JuceCorvaneLib
