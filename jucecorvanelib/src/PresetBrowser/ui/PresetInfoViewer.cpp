#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"

#include "basictools/CException.h"
#include "basictools/Log.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/IPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"
#include "jucecorvanelib/src/dialogs/IBrowserCombobox.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserCombobox.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetContextMenus.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledComponent.h"
#include "jucecorvanelib/src/widgets/ShowingWatcher.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <iterator>
#include <optional>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The whole file, none when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& inPath)
{
    std::FILE* file = std::fopen(inPath.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, read);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return bytes;
}

const char* const kFields[] = {"Preset Name Editor", "Preset Sound Designer Editor", "Preset Comments Editor",
                               "Preset Type Selector", "Preset Pack Selector", "Preset Artist Editor"};
constexpr int kInfoNameLength = 32;
// The names of one instrument's presets are shorter: its own display shows no more.
constexpr int32_t kShortNameInstrument = 66;
constexpr int kInfoShortNameLength = 13;
constexpr int kInfoDesignerLength = 21;
constexpr int kInfoArtistLength = 21;
constexpr int kInfoCommentLength = 250;
constexpr int kInfoTypeLength = 20;
constexpr int kInfoBankLength = 24;
constexpr int32_t kInfoPopup = 6;
const char* const kCharacteristicKinds[] = {"Styles", "Genres", "Characteristics"};

std::string TypeText(const PresetDataId& inId)
{
    return inId.mSubtype.empty() ? inId.mType : inId.mType + " > " + inId.mSubtype;
}

std::string TrimmedField(const std::string& inText)
{
    const size_t first = inText.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return inText.substr(first, inText.find_last_not_of(" \t\r\n") - first + 1);
}

// The database keys of the selected rows, in the selection's order.
std::vector<std::string> SelectedKeys(const PresetBrowserController& inController)
{
    const std::vector<PresetRow>& rows = inController.GetFilters().mPresetList;
    std::vector<std::string> selected;
    for (const int32_t row : inController.GetModel().mSelectedRows)
        if (row >= 0 && size_t(row) < rows.size())
            selected.push_back(std::to_string(rows[size_t(row)].keyId));
    return selected;
}

// The rows move after an edit (a rename sorts its preset elsewhere): the selected presets' rows are
// selected again by their keys, not left at the rows they were in.
void SelectRowsOfKeys(PresetBrowserController& inController, const std::vector<std::string>& inKeys)
{
    IPresetBrowserView* view = inController.GetBrowserView();
    IBrowserResultList* list = view != nullptr ? view->GetResultList() : nullptr;
    if (list == nullptr)
        return;
    const std::vector<PresetRow>& rows = inController.GetFilters().mPresetList;
    std::vector<int32_t> found;
    for (size_t index = 0; index < rows.size(); ++index)
        if (std::find(inKeys.begin(), inKeys.end(), std::to_string(rows[index].keyId)) != inKeys.end())
            found.push_back(int32_t(index));
    if (!found.empty() && found != inController.GetModel().mSelectedRows)
        list->SelectRows(found, true);
}
} // namespace

PresetInfoViewer::PresetInfoViewer(const std::string& inName, PresetBrowserController& ioController)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mController(ioController),
      mInfoSource(ioController, ioController.GetPresetManager())
{
    // The page's selection signal may come a while after a change the viewer made itself (the list
    // refills after a write): a field the user is already typing in again keeps what was typed.
    RegisterSlot<void()>("ShowSelectedPreset", DeclarativeUI::e_void_void, [this] { ShowSelectedPreset(true); });
    RegisterSlot<void()>("delete-preset", DeclarativeUI::e_void_void, [this] { DeletePreset(); });
    RegisterSlot<void()>("SaveChanges", DeclarativeUI::e_void_void, [this] { SaveChanges(); });
    // The document's other events that ask for the fields anew.
    RegisterSlot<void()>("UpdateInfo", DeclarativeUI::e_void_void, [this] { ShowSelectedPreset(true); });
    RegisterSlot<void(const std::string&, int)>("component-event", DeclarativeUI::e_void_string_int,
                                                [this](const std::string&, int) { ShowSelectedPreset(true); });
    RegisterSlot<void(int)>("ToggleEdit", DeclarativeUI::e_void_int,
                            [this](int inOn) { EnableEditing(inOn != 0, mShown.size() == 1); });
    // A characteristic's signal ("AddOrRemoveNames" of a set or of the list) the document connects.
    RegisterSlot<void(const std::string&, int)>("AddOrRemoveCharacteristicsView", DeclarativeUI::e_void_string_int,
                                                [this](const std::string& inName, int inState) {
                                                    OnCharacteristicSlot(inName, inState > 0, true);
                                                });
    RegisterSlot<void(const std::string&, int)>("AddOrRemoveCharacteristicsSet", DeclarativeUI::e_void_string_int,
                                                [this](const std::string& inName, int inState) {
                                                    OnCharacteristicSlot(inName, inState > 0, false);
                                                });
    RegisterSlot<void()>("SaveAndLoadNextPreset", DeclarativeUI::e_void_void, [this] {
        SaveChanges();
        mController.StepAndLoadPreset(1);
    });
    RegisterSignal("DisableEdit", DeclarativeUI::SignatureIndexOf<void()>, &mDisableEdit);
    // "SavePreset" (not 0): the fields' changes written first while they edit (a refused write
    // stops there), then "Save" asks the document's saver to save the preset. "SaveAs" is the
    // document's to connect; the viewer never tells it.
    RegisterSignal("Save", DeclarativeUI::SignatureIndexOf<void()>, &mSave);
    RegisterSignal("SaveAs", DeclarativeUI::SignatureIndexOf<void()>, &mSaveAs);
    RegisterSlot<void(int)>("SavePreset", DeclarativeUI::e_void_int, [this](int inValue) {
        if (inValue == 0)
            return;
        // Fields that hold what the presets have are no reason to keep the preset's sound unsaved.
        if (mEditMode && mEditable && !SaveChanges() && !mNothingChanged)
            return;
        mSave();
    });
    if (IPresetManager* manager = mController.GetPresetManager())
        manager->AddListener(this);
    // Not while it leaves its parent (the view being taken down).
    mShowingWatcher = std::make_unique<ShowingWatcher>(*this, [this] {
        if (getParentComponent() != nullptr && ShowingWatcher::VisibleBelowTop(*this))
            ApplyDeferredCharacteristics();
    });
}

PresetInfoViewer::~PresetInfoViewer()
{
    mShowingWatcher.reset();
    if (IPresetManager* manager = mController.GetPresetManager())
        manager->RemoveListener(this);
    for (TextBox* box : {mNameBox, mDesignerBox, mCommentBox, mArtistBox})
        if (box != nullptr)
            box->RemoveListener(this);
    for (BrowserCombobox* selector : {mTypeSelector, mPackSelector})
        if (selector != nullptr)
            selector->RemoveListener(this);
}

void PresetInfoViewer::UpdateAfterChildrenLoading()
{
    mCharacteristics = dynamic_cast<SmartFilledComponent*>(FindChild("preset_viewer_characteristics", true));
    mNameBox = dynamic_cast<TextBox*>(FindChild("Preset Name Editor", true));
    mDesignerBox = dynamic_cast<TextBox*>(FindChild("Preset Sound Designer Editor", true));
    mCommentBox = dynamic_cast<TextBox*>(FindChild("Preset Comments Editor", true));
    mArtistBox = dynamic_cast<TextBox*>(FindChild("Preset Artist Editor", true));
    mPlaylistTitle = FindChild("Preset Playlist Title", true);
    for (TextBox* box : {mNameBox, mDesignerBox, mCommentBox, mArtistBox})
        if (box != nullptr)
            box->AddListener(this);
    // The type and the bank, when they are editable comboboxes: closed until the fields edit.
    mTypeSelector = dynamic_cast<BrowserCombobox*>(FindChild("Preset Type Selector", true));
    mPackSelector = dynamic_cast<BrowserCombobox*>(FindChild("Preset Pack Selector", true));
    for (BrowserCombobox* selector : {mTypeSelector, mPackSelector})
        if (selector != nullptr)
        {
            selector->AddListener(this);
            selector->setEnabled(false);
        }
    mCharacteristicSets.clear();
    for (const char* kind : kCharacteristicKinds)
        if (auto* set = dynamic_cast<SmartFilledComponent*>(FindChild(std::string("Characteristics Set ") + kind, true)))
        {
            mCharacteristicSets.emplace_back(kind, set);
            set->SetChoiceListener([this, kind = std::string(kind)](const std::string& inName, bool inChosen) {
                OnCharacteristicChosen(kind, inName, inChosen);
            });
        }
    if (mCharacteristics != nullptr)
        mCharacteristics->SetChoiceListener(
            [this](const std::string& inName, bool inChosen) { OnCharacteristicChosen({}, inName, inChosen); });
    if (!mCharacteristicSets.empty())
        mCatalogue = mController.GetCharacteristicsByType();
    ShowSelectedPreset();
}

SmartFilledComponent* PresetInfoViewer::GetCharacteristicSet(const std::string& inKind)
{
    ApplyDeferredCharacteristics();
    for (const auto& [kind, set] : mCharacteristicSets)
        if (kind == inKind)
            return set;
    return nullptr;
}

void PresetInfoViewer::ShowCharacteristics(const CharacteristicNames& inShown)
{
    std::vector<std::string> names;
    for (const auto& [kind, list] : inShown)
        names.insert(names.end(), list.begin(), list.end());
    std::stable_sort(names.begin(), names.end(), [](const std::string& inLeft, const std::string& inRight) {
        return ToJuceString(inLeft).compareIgnoreCase(ToJuceString(inRight)) < 0;
    });
    CharacteristicsView view;
    view.listed = std::move(names);
    view.enabled = mEditable;
    for (const auto& [kind, set] : mCharacteristicSets)
    {
        // Nothing selected: nothing to choose.
        const auto offered = mCatalogue.find(kind);
        std::vector<std::string> items =
            offered != mCatalogue.end() && !mShown.empty() ? offered->second : std::vector<std::string>();
        if (mEditable && mEditableCharacteristics)
            items.push_back(SmartFilledComponent::GetAddItemLabel());
        const auto own = inShown.find(kind);
        view.sets.emplace_back(std::move(items), own != inShown.end() ? std::optional(own->second) : std::nullopt);
    }
    mDeferredCharacteristics.reset();
    if (ShowingWatcher::VisibleBelowTop(*this))
        ApplyCharacteristics(view);
    else
        mDeferredCharacteristics = std::move(view);
}

void PresetInfoViewer::ApplyCharacteristics(const CharacteristicsView& inView)
{
    if (mCharacteristics != nullptr)
    {
        mCharacteristics->SetItems(inView.listed);
        mCharacteristics->SelectItems(inView.listed);
        mCharacteristics->setEnabled(inView.enabled);
    }
    for (size_t index = 0; index < mCharacteristicSets.size() && index < inView.sets.size(); ++index)
    {
        SmartFilledComponent& set = *mCharacteristicSets[index].second;
        const auto& [items, own] = inView.sets[index];
        set.SetItems(items);
        if (own)
            set.SelectItems(*own);
        set.setEnabled(inView.enabled);
    }
}

void PresetInfoViewer::ApplyDeferredCharacteristics()
{
    if (!mDeferredCharacteristics)
        return;
    const CharacteristicsView view = std::move(*mDeferredCharacteristics);
    mDeferredCharacteristics.reset();
    // As when the fields are filled: the panels' echoes are not the user's.
    const bool busy = std::exchange(mBusy, true);
    ApplyCharacteristics(view);
    mBusy = busy;
}

void PresetInfoViewer::OnCharacteristicChosen(const std::string& inKind, const std::string& inName, bool inChosen)
{
    ApplyDeferredCharacteristics();
    if (mBusy)
        return;
    // Taken away in the list: no set keeps it.
    if (inKind.empty())
        for (const auto& [kind, set] : mCharacteristicSets)
            set->SetItemChosen(inName, false);
    mChoice = Choice{inKind, inName, inChosen};
    SaveChanges();
}

void PresetInfoViewer::OnCharacteristicSlot(const std::string& inName, bool inChosen, bool inFromSets)
{
    ApplyDeferredCharacteristics();
    if (mBusy || inName.empty())
        return;
    // Taken away: out of every set and the list (what a press in the list does).
    if (!inChosen)
    {
        if (inFromSets && mCharacteristics != nullptr)
            mCharacteristics->SetItemChosen(inName, false);
        OnCharacteristicChosen({}, inName, false);
        return;
    }
    // Turned on: of the kind of the set that offers it.
    for (const auto& [kind, set] : mCharacteristicSets)
    {
        const std::vector<std::string>& offered = set->GetShownItems();
        if (std::find(offered.begin(), offered.end(), inName) == offered.end())
            continue;
        set->SetItemChosen(inName, true);
        OnCharacteristicChosen(kind, inName, true);
        return;
    }
}

bool PresetInfoViewer::SaveCharacteristics()
{
    if (!mChoice)
        return false;
    const Choice choice = *mChoice;
    mChoice.reset();
    // One preset: its characteristics with the change; several: each gains or loses the name.
    CharacteristicNames edited;
    if (mShown.size() == 1)
        edited = mShown.front().id.mCharacteristics;
    CharacteristicChoices choices;
    const auto change = [&](const std::string& inKind) {
        std::vector<std::string>& names = edited[inKind];
        names.erase(std::remove(names.begin(), names.end(), choice.name), names.end());
        if (choice.chosen)
            names.push_back(choice.name);
        choices[inKind].emplace_back(choice.name, choice.chosen);
    };
    if (!choice.kind.empty())
        change(choice.kind);
    else
    {
        std::set<std::string> kinds;
        for (const auto& [kind, names] : edited)
            kinds.insert(kind);
        for (const auto& [kind, names] : mCatalogue)
            kinds.insert(kind);
        for (const auto& [kind, set] : mCharacteristicSets)
            kinds.insert(kind);
        for (const std::string& kind : kinds)
            change(kind);
    }
    for (auto entry = edited.begin(); entry != edited.end();)
        entry = entry->second.empty() ? edited.erase(entry) : std::next(entry);
    // The shown presets, which are not the selected row when that is not the loaded preset.
    std::vector<int32_t> keys;
    for (const Shown& shown : mShown)
        keys.push_back(shown.key);
    LoadPresetInfo(mInfoSource.GetInfo(), keys, mController.GetDatabase());
    mInfoSource.SaveCharacteristics(edited, choices);
    if (!mCharacteristicSets.empty())
        mCatalogue = mController.GetCharacteristicsByType();
    if (mShown.size() == 1)
        mShown.front().id.mCharacteristics = edited;
    return true;
}

void PresetInfoViewer::SetField(const std::string& inChild, const std::string& inText)
{
    SmartComponent* field = FindChild(inChild, true);
    auto* box = dynamic_cast<TextBox*>(field);
    // A combobox's text is its text box's: the words of the placeholder must never be taken for a
    // bank or a type typed there.
    if (auto* selector = dynamic_cast<IBrowserCombobox*>(field))
        box = selector->GetTextBox();
    if (box != nullptr)
    {
        // Of several presets every field that is empty says so (a value they do not share shows
        // as the empty field); of one preset an empty field is empty.
        const bool mixed = inText == kMultipleSelection;
        box->SetEmptyText(mShown.size() < 2 ? std::string()
                          : box == mNameBox ? std::string(kMultipleSelection) + " (" + std::to_string(mShown.size()) + ")"
                                            : std::string(kMultipleSelection));
        box->SetTextBoxText(mixed ? std::string() : inText);
    }
    else if (field != nullptr)
        field->SetText(inText);
}

bool PresetInfoViewer::IsBeingTyped(const std::string& inChild) const
{
    const SmartComponent* field = FindChild(inChild, true);
    const auto* box = dynamic_cast<const TextBox*>(field);
    if (const auto* selector = dynamic_cast<const IBrowserCombobox*>(field))
        box = selector->GetTextBox();
    return box != nullptr && const_cast<TextBox*>(box)->GetEditor().hasKeyboardFocus(true);
}

std::string PresetInfoViewer::GetFieldText(const std::string& inChild) const
{
    const SmartComponent* field = FindChild(inChild, true);
    const auto* box = dynamic_cast<const TextBox*>(field);
    if (const auto* selector = dynamic_cast<const IBrowserCombobox*>(field))
        box = selector->GetTextBox();
    if (box != nullptr)
    {
        const std::string entry = box->GetEntryText();
        return !entry.empty() ? entry : const_cast<TextBox*>(box)->GetEditor().getTextToShowWhenEmpty().toStdString();
    }
    return field != nullptr ? field->GetText() : std::string();
}

std::vector<PresetInfoViewer::Shown> PresetInfoViewer::ReadSelection() const
{
    const std::vector<PresetRow>& rows = mController.GetFilters().mPresetList;
    const std::vector<int32_t>& selected = mController.GetModel().mSelectedRows;
    const auto listed = std::count_if(selected.begin(), selected.end(),
                                      [&](int32_t inRow) { return inRow >= 0 && size_t(inRow) < rows.size(); });
    // One preset is the loaded one, when the database has it, whichever row is selected (a click
    // shows its row once it is loaded); only without a loaded preset is the one row shown.
    if (listed <= 1)
        if (std::optional<Shown> current = ReadCurrentPreset())
            return {std::move(*current)};
    std::vector<Shown> shown;
    for (const int32_t row : selected)
    {
        if (row < 0 || size_t(row) >= rows.size())
            continue;
        const PresetRow& record = rows[size_t(row)];
        PresetData preset;
        // One preset shows its file (one that cannot be read what the database row knows); of
        // several, the rows are enough.
        if (listed > 1 || !ReadPresetFile(record.filePath, preset, 0))
            preset.mId = record.id;
        // The database's marks: the liked flag and whether the bank is a factory one.
        preset.mId.mIsFavorite = record.id.mIsFavorite;
        preset.mId.mIsFactory = record.id.mIsFactory;
        shown.push_back({preset.mId, record.keyId, record.filePath});
    }
    return shown;
}

std::optional<PresetDataId> PresetInfoViewer::ReadFileId(const std::string& inPath) const
{
    std::optional<std::string> bytes = ReadFileBytes(inPath);
    if (bytes && mFileId && mFileId->path == inPath && mFileId->bytes == *bytes)
        return mFileId->id;
    std::optional<PresetDataId> id;
    PresetData preset;
    if (ReadPresetFile(inPath, preset, 0))
        id = preset.mId;
    if (bytes)
        mFileId = FileId{inPath, std::move(*bytes), id};
    else
        mFileId.reset();
    return id;
}

std::optional<PresetInfoViewer::Shown> PresetInfoViewer::ReadCurrentPreset() const
{
    IPresetManager* manager = mController.GetPresetManager();
    if (manager == nullptr || manager->GetCurrentPresetPath().empty() || manager->GetCurrentPreset().mId.mName.empty())
        return std::nullopt;
    const PresetDataId& loaded = manager->GetCurrentPreset().mId;
    const std::string path = manager->GetCurrentPresetPath();
    StoredPresetRow stored;
    Execute(mController.GetDatabase(), SqlText("SELECT key_id, hide_in_browser FROM Preset_Id WHERE file_path=?", {GetPresetRowPath(path)}),
            &ReadPresetKeyAndHiddenRow, &stored);
    if (stored.key.empty())
        return std::nullopt;
    const int32_t key = int32_t(std::stol(stored.key));
    Shown shown{loaded, key, path};
    // A playlist's copy of a preset keeps the name its playlist knows it by.
    shown.playlistCopy = stored.hidden;
    if (const std::optional<PresetDataId> id = ReadFileId(path))
        shown.id = *id;
    // The database's marks, as for a listed row.
    PresetInfoRecord marks;
    LoadPresetInfo(marks, {key}, mController.GetDatabase());
    shown.id.mIsFavorite = marks.favourite == "1";
    shown.id.mIsFactory = marks.factory;
    return shown;
}

std::string PresetInfoViewer::PlaylistTitle() const
{
    const IPlaylistController* playlists = mController.GetPlaylistController();
    if (playlists == nullptr || mShown.size() != 1)
        return {};
    const int32_t index = playlists->GetLoadedIndex();
    const std::vector<PlaylistEntry>& entries = playlists->GetEntries();
    if (index < 0 || size_t(index) >= entries.size() || entries[size_t(index)].isSongHeader ||
        entries[size_t(index)].preset.mName.empty() || entries[size_t(index)].preset.mName != mShown.front().id.mName)
        return {};
    return playlists->GetCurrentSongName() + ": " + entries[size_t(index)].preset.mName;
}

void PresetInfoViewer::EnableEditing(bool inEditable, bool inOnePreset)
{
    mEditable = inEditable;
    if (!inEditable)
        mDisableEdit();
    // The name rules of the fields while they edit; a shown preset's texts stay as they are.
    const std::string extra = AllowedNameCharacters + ExtraTextCharacters;
    const auto set = [&](TextBox* ioBox, bool inOn, int inLength, const std::string& inAllowed) {
        if (ioBox == nullptr)
            return;
        ioBox->SetEditable(inOn);
        ioBox->SetInputRestriction(inOn ? inLength : -1, inOn ? inAllowed : std::string());
    };
    const bool playlistCopy = !mShown.empty() && mShown.front().playlistCopy;
    set(mNameBox, inEditable && inOnePreset && !playlistCopy, NameLength(), AllowedNameCharacters);
    set(mDesignerBox, inEditable, kInfoDesignerLength, AllowedNameCharacters);
    set(mCommentBox, inEditable, kInfoCommentLength, extra);
    // The artist is the sound designer's to write.
    IPresetManager* manager = mController.GetPresetManager();
    set(mArtistBox, inEditable && manager != nullptr && manager->IsSoundDesignMode(), kInfoArtistLength, AllowedNameCharacters);
    // A playlist's copy stays in its bank (its playlist points at its file).
    const auto selector = [](BrowserCombobox* ioSelector, bool inOn, int inLength, const std::string& inAllowed) {
        if (ioSelector == nullptr)
            return;
        ioSelector->setEnabled(inOn);
        if (TextBox* box = ioSelector->GetTextBox())
            box->SetInputRestriction(inLength, inAllowed);
    };
    selector(mTypeSelector, inEditable, kInfoTypeLength, extra);
    selector(mPackSelector, inEditable && !playlistCopy, kInfoBankLength, AllowedNameCharacters);
}

int PresetInfoViewer::NameLength() const
{
    const IPresetManager* manager = mController.GetPresetManager();
    const bool shortNames = manager != nullptr && manager->GetCurrentPreset().mId.mInstrument == kShortNameInstrument;
    return shortNames ? kInfoShortNameLength : kInfoNameLength;
}

void PresetInfoViewer::SetEditMode(bool inOn)
{
    // Presets that may not be edited leave the mode; the fields follow the selection's rights.
    const bool on = inOn && mPermitted;
    if (on == mEditMode)
        return;
    mEditMode = on;
    EnableEditing(mPermitted, mShown.size() == 1);
}

void PresetInfoViewer::ShowSelectedPreset(bool inKeepTyping)
{
    // Another selection made while a write's rows are on their way, by the keys of the rows it
    // was made on.
    if (mRefilling && mController.GetModel().mSelectedRows != mRowsAtWrite)
        mSelectedDuringWrite = SelectedKeys(mController);
    const bool busy = mBusy;
    mBusy = true;
    const std::vector<Shown> before = std::move(mShown);
    mShown = ReadSelection();
    const bool sameSelection = std::equal(before.begin(), before.end(), mShown.begin(), mShown.end(),
                                          [](const Shown& inA, const Shown& inB) { return inA.key == inB.key; });
    bool factory = false;
    for (const Shown& shown : mShown)
        factory = factory || shown.id.mIsFactory;
    IPresetManager* manager = mController.GetPresetManager();
    const bool soundDesign = manager != nullptr && manager->IsSoundDesignMode();
    mPermitted = !mShown.empty() && (!factory || soundDesign);
    EnableEditing(mPermitted, mShown.size() == 1);
    // Other presets shown: the edit mode again; the same ones keep it as it was left.
    mEditMode = mPermitted && (mEditMode || !sameSelection);

    const auto common = [&](auto&& inField) -> std::string {
        if (mShown.empty())
            return {};
        const std::string first = inField(mShown.front().id);
        for (const Shown& shown : mShown)
            if (inField(shown.id) != first)
                return kMultipleSelection;
        return first;
    };
    std::string texts[] = {common([](const PresetDataId& inId) { return inId.mName; }),
                           common([](const PresetDataId& inId) { return inId.mSoundDesigner; }),
                           common([](const PresetDataId& inId) { return inId.mComment; }),
                           common([](const PresetDataId& inId) { return TypeText(inId); }),
                           common([](const PresetDataId& inId) { return inId.mBank; }),
                           common([](const PresetDataId& inId) { return inId.mArtist; })};
    CharacteristicNames shared;
    if (mShown.size() > 1)
        ReadSharedInfo(texts, shared);
    else if (!mShown.empty())
        shared = mShown.front().id.mCharacteristics;
    for (size_t index = 0; index < std::size(kFields); ++index)
        if (!(inKeepTyping && sameSelection && IsBeingTyped(kFields[index])))
            SetField(kFields[index], texts[index]);
    const auto unmixed = [](const std::string& inText) { return inText == kMultipleSelection ? std::string() : inText; };
    mShownMixed = 0;
    for (const auto& [index, field] : {std::pair{0, kInfoName}, std::pair{1, kInfoDesigner}, std::pair{2, kInfoComment},
                                       std::pair{3, kInfoType}, std::pair{4, kInfoBank}, std::pair{5, kInfoArtist}})
        if (texts[index] == kMultipleSelection)
            mShownMixed |= uint64_t(1) << field;
    mShownName = unmixed(texts[0]);
    mShownDesigner = unmixed(texts[1]);
    mShownComment = unmixed(texts[2]);
    mShownArtist = unmixed(texts[5]);
    mShownBank = unmixed(texts[4]);
    // The type's combobox shows the subtype (else the type) and keeps the type it belongs to.
    const std::string typeText = texts[3];
    mShownType = typeText == kMultipleSelection ? std::string() : common([](const PresetDataId& inId) { return inId.mType; });
    mShownSubtype = typeText == kMultipleSelection ? std::string() : common([](const PresetDataId& inId) { return inId.mSubtype; });
    if (mTypeSelector != nullptr && !(inKeepTyping && sameSelection && IsBeingTyped(kFields[3])))
    {
        mTypeSelector->SetText(mShownSubtype.empty() ? mShownType : mShownSubtype);
        mTypeSelector->SetSelectedType(mShownType);
        mTypeSelector->SetPreviousType(mShownType);
    }
    if (mPlaylistTitle != nullptr)
        mPlaylistTitle->SetText(PlaylistTitle());
    ShowCharacteristics(shared);
    mBusy = busy;
    repaint();
}

void PresetInfoViewer::ReadSharedInfo(std::string (&outTexts)[6], CharacteristicNames& outCharacteristics)
{
    mInfoSource.LoadSelection(mController.GetModel().mSelectedRows);
    const PresetInfoRecord& info = mInfoSource.GetInfo();
    const auto mixed = [&](PresetInfoField inField) { return ((info.mixed >> inField) & 1) != 0; };
    const auto text = [&](PresetInfoField inField, const std::string& inText) {
        return mixed(inField) ? std::string(kMultipleSelection) : inText;
    };
    outTexts[0] = text(kInfoName, info.name);
    outTexts[1] = text(kInfoDesigner, info.designer);
    outTexts[2] = text(kInfoComment, info.comment);
    outTexts[3] = mixed(kInfoType) || mixed(kInfoSubtype) ? std::string(kMultipleSelection)
                  : info.subtype.empty()                 ? info.type
                                                         : info.type + " > " + info.subtype;
    outTexts[4] = text(kInfoBank, info.bank);
    outTexts[5] = text(kInfoArtist, info.artist);

    // The characteristics every one of them has, by type in name order.
    CharacteristicNames everywhere;
    for (size_t index = 0; index < info.keyIds.size(); ++index)
    {
        CharacteristicNames own;
        mInfoSource.GetCommonCharacteristics(own, int(index));
        if (index == 0)
            everywhere = std::move(own);
        else
            for (auto& [kind, names] : everywhere)
            {
                const auto found = own.find(kind);
                names.erase(std::remove_if(names.begin(), names.end(),
                                           [&](const std::string& inName) {
                                               return found == own.end() || std::find(found->second.begin(), found->second.end(),
                                                                                      inName) == found->second.end();
                                           }),
                            names.end());
            }
    }
    outCharacteristics = std::move(everywhere);
}

void PresetInfoViewer::onSmartComponentTextEdited(DeclarativeUI::SmartComponent* inComponent, bool inAccepted)
{
    if (mBusy || inComponent == nullptr ||
        (inComponent != mNameBox && inComponent != mDesignerBox && inComponent != mCommentBox && inComponent != mArtistBox &&
         inComponent != mTypeSelector && inComponent != mPackSelector))
        return;
    mArtistReturnPending = false;
    if (inAccepted)
    {
        const bool emptyArtist = inComponent == mArtistBox && TrimmedField(mArtistBox->GetEntryText()).empty();
        // Of presets whose artists differ, the empty field takes them all away on Return only:
        // left as it showed (the pointer elsewhere), each keeps its own.
        if (emptyArtist && ((mShownMixed >> kInfoArtist) & 1) != 0)
        {
            mArtistReturnPending = true;
            return;
        }
        mArtistCleared = emptyArtist;
        if (SaveChanges())
            GiveKeysToListAfter(inComponent);
        return;
    }
    // Escape: what was typed is dropped (the next edit would write it otherwise), the fields show
    // the presets again.
    ShowSelectedPreset();
    if (IPresetBrowserView* view = mController.GetBrowserView())
        view->FocusResultList();
}

void PresetInfoViewer::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent != mArtistBox || !std::exchange(mArtistReturnPending, false) || mBusy)
        return;
    mArtistCleared = true;
    if (SaveChanges())
        GiveKeysToListAfter(inComponent);
}

void PresetInfoViewer::GiveKeysToListAfter(DeclarativeUI::SmartComponent* inField)
{
    // Return leaves the keys in the field: the list takes them back, as after Escape. A field
    // left for another keeps the keys where they went.
    auto* box = dynamic_cast<TextBox*>(inField);
    if (auto* selector = dynamic_cast<IBrowserCombobox*>(inField))
        box = selector->GetTextBox();
    IPresetBrowserView* view = mController.GetBrowserView();
    if (box != nullptr && view != nullptr && box->GetEditor().hasKeyboardFocus(true))
        view->FocusResultList();
}

void PresetInfoViewer::ShowRefusal(const std::string& inMessage)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(kInfoPopup);
    mMessagePopup->SetTitle(kEditRefusedTitle);
    mMessagePopup->SetMessage(inMessage);
    mMessagePopup->FitToMessage(inMessage);
    mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
    mMessagePopup->Open();
}

bool PresetInfoViewer::SaveChanges()
{
    mNothingChanged = false;
    // An edit committed while the last one's rows are on their way is made once they came.
    if (mBusy && mRefilling)
    {
        mCommittedMeanwhile.clear();
        for (TextBox* box : {mNameBox, mDesignerBox, mCommentBox})
            if (box != nullptr)
                mCommittedMeanwhile.emplace_back(box, box->GetEditor().getText());
        mCommittedKeys.clear();
        for (const Shown& shown : mShown)
            mCommittedKeys.push_back(shown.key);
        mSaveWhenRefilled = true;
        return false;
    }
    if (mBusy || !mEditable || mShown.empty() || mController.GetBrowserView() == nullptr)
    {
        mChoice.reset();
        return false;
    }
    const bool one = mShown.size() == 1;
    std::string name = mNameBox != nullptr ? TrimmedField(mNameBox->GetEntryText()) : mShownName;
    // The modified mark some views add is no part of the name.
    if (!name.empty() && name.back() == '*')
        name = TrimmedField(name.substr(0, name.size() - 1));
    const std::string designer = mDesignerBox != nullptr ? TrimmedField(mDesignerBox->GetEntryText()) : mShownDesigner;
    const std::string comment = mCommentBox != nullptr ? mCommentBox->GetEntryText() : mShownComment;
    const std::string artist = mArtistBox != nullptr ? TrimmedField(mArtistBox->GetEntryText()) : mShownArtist;
    const bool clearArtist = std::exchange(mArtistCleared, false) && artist.empty();
    const bool renamed = one && name != mShownName;
    // The bank typed or chosen; the type chosen, and the subtype (a subtype typed alone brings its
    // type; the type's own name is no subtype). Left empty of several presets: each keeps its own.
    const std::string bank = mPackSelector != nullptr ? TrimmedField(mPackSelector->GetEntryText()) : mShownBank;
    std::string type = mShownType;
    std::string subtype = mShownSubtype;
    if (mTypeSelector != nullptr)
    {
        type = mTypeSelector->GetSelectedType();
        subtype = TrimmedField(mTypeSelector->GetEntryText());
        if (type.empty() && !subtype.empty())
            if (const std::optional<std::string> parent = GetTypeOfSubtype(PresetBrowserController::kOwnInstrumentId, subtype))
            {
                type = *parent;
                mTypeSelector->SetSelectedType(type);
                mTypeSelector->SetPreviousType(type);
            }
        if (subtype == type)
            subtype.clear();
    }
    const bool moved = !bank.empty() && bank != mShownBank;
    const bool retyped = !type.empty() && (type != mShownType || subtype != mShownSubtype);
    if (!renamed && !moved && !retyped && designer == mShownDesigner && comment == mShownComment &&
        artist == mShownArtist && !clearArtist && !mChoice)
    {
        mNothingChanged = true;
        return false;
    }

    const PresetDataId& first = mShown.front().id;
    PresetInfoRecord previous;
    previous.name = first.mName;
    previous.bank = first.mBank;
    previous.instrument = std::to_string(first.mInstrument);
    previous.factory = first.mIsFactory;
    for (const Shown& shown : mShown)
        previous.keyIds.push_back(std::to_string(shown.key));
    PresetInfoRecord edited = previous;
    edited.name = one ? name : std::string();
    edited.bank = moved ? bank : previous.bank;
    if (renamed || moved)
    {
        std::string message;
        if (!mController.CheckPresetEdit(edited, previous, message))
        {
            mChoice.reset();
            ShowRefusal(message);
            ShowSelectedPreset();
            return false;
        }
    }
    // Empty fields of several presets keep each preset's own value; so do a bank and a type left
    // as they were.
    if (!moved)
        edited.bank.clear();
    edited.type = retyped ? type : std::string();
    edited.subtype = retyped ? subtype : std::string();
    edited.designer = designer;
    edited.comment = comment;
    // Of several presets an empty artist keeps each one's, unless Return emptied the field.
    edited.artist = artist;
    edited.clearArtist = clearArtist;
    // A field of several presets left as the placeholder showed it is no change of theirs.
    const auto leftAlone = [&](PresetInfoField inField, const std::string& inText) {
        return ((mShownMixed >> inField) & 1) != 0 && inText.empty();
    };
    edited.mixed = 0;
    using Field = std::pair<PresetInfoField, const std::string*>;
    for (const auto& [field, text] : {Field{kInfoName, &name}, Field{kInfoDesigner, &designer}, Field{kInfoComment, &comment},
                                      Field{kInfoArtist, &artist}, Field{kInfoBank, &bank}, Field{kInfoType, &type}})
        if (leftAlone(field, *text))
            edited.mixed |= uint64_t(1) << field;
    edited.favourite = one && first.mIsFavorite ? "1" : "0";

    // The loaded preset among them: the preset bar and the other views follow its new texts.
    IPresetManager* manager = mController.GetPresetManager();
    std::optional<PresetDataId> current;
    if (manager != nullptr)
    {
        const PresetDataId& loaded = manager->GetCurrentPreset().mId;
        for (const Shown& shown : mShown)
            if (shown.id.mName == loaded.mName && shown.id.mBank == loaded.mBank && shown.id.mIsFactory == loaded.mIsFactory &&
                shown.id.mInstrument == loaded.mInstrument)
                current = loaded;
    }

    mBusy = true;
    mRefilling = true;
    // The name as it is stored (no blanks around it, no modified mark) is the one the field shows.
    if (renamed && mNameBox != nullptr && mNameBox->GetEntryText() != name)
        mNameBox->SetTextBoxText(name);
    bool written = true;
    std::string failure;
    // The database takes the characteristics first; each file then takes them from there.
    const bool characteristics = SaveCharacteristics();
    for (const std::string& key : previous.keyIds)
    {
        try
        {
            written = mController.EditPresetInfo(edited, key, characteristics) && written;
        }
        catch (const std::exception& error)
        {
            written = false;
            CLOG_ERROR("Preset", "The information of ", key, " is not written: ", error.what());
            failure = UserMessageOf(error);
        }
    }
    // A designer, artist, type or user bank no preset has any more goes (the filters and the bank
    // combobox would offer it still).
    try
    {
        mController.GetModel().RemoveUnusedEntries(true);
    }
    catch (const std::exception& error)
    {
        CLOG_ERROR("Preset", "Unused entries stay after an information edit: ", error.what());
    }
    if (current && written)
    {
        if (renamed)
            current->mName = name;
        if (!designer.empty())
            current->mSoundDesigner = designer;
        if (!leftAlone(kInfoComment, comment))
            current->mComment = comment;
        if (!leftAlone(kInfoArtist, artist) || clearArtist)
            current->mArtist = artist;
        if (one && characteristics)
            current->mCharacteristics = mShown.front().id.mCharacteristics;
        if (moved)
            current->mBank = bank;
        if (retyped)
        {
            current->mType = type;
            current->mSubtype = subtype;
        }
    }
    // The selectors offer what the database holds now; the type's text is closed again.
    if (mTypeSelector != nullptr && written)
    {
        mTypeSelector->SetTextEditable(false);
        mTypeSelector->RefreshItems();
        if (retyped)
            mTypeSelector->SetText(subtype.empty() ? type : subtype);
    }
    if (mPackSelector != nullptr && written)
        mPackSelector->RefreshItems();
    // Once the list holds the new texts (read off this thread where the controller can): the
    // loaded preset's go to the preset bar and the other views, and the selection shows here. No
    // edit starts meanwhile.
    // The loaded preset is a playlist's (hidden in the browser): the change shows as one of the
    // loaded preset's, to be saved.
    const bool playlistPreset =
        written && current &&
        (current->mPlaylistPreset != 0 ||
         std::any_of(mShown.begin(), mShown.end(), [](const Shown& inShown) { return inShown.playlistCopy; }));
    // The rows may come after another preset was selected and loaded (the sound designer's walk
    // to the next preset): that selection is kept on its presets' rows, and the loaded preset's
    // texts are no longer the edited one's.
    const std::string loadedPath = manager != nullptr ? manager->GetCurrentPresetPath() : std::string();
    mRowsAtWrite = mController.GetModel().mSelectedRows;
    mSelectedDuringWrite.reset();
    mController.RefillInBackground([viewer = juce::Component::SafePointer<PresetInfoViewer>(this),
                                    &controller = mController, manager, current = written ? current : std::nullopt,
                                    keys = previous.keyIds, loadedPath, playlistPreset] {
        if (manager != nullptr)
            manager->SetPresetInfoEdited(true);
        const std::vector<std::string> selected =
            viewer != nullptr && viewer->mSelectedDuringWrite ? *viewer->mSelectedDuringWrite : keys;
        controller.UpdateSmartFilledControllers(false);
        controller.filterPresetList(true, true);
        SelectRowsOfKeys(controller, selected);
        if (manager != nullptr)
            manager->SetPresetInfoEdited(false);
        if (current && manager != nullptr && manager->GetCurrentPresetPath() == loadedPath)
        {
            manager->SetCurrentPresetId(*current, current->mInstrument);
            manager->NotifyCurrentPresetChanged();
            if (playlistPreset)
                manager->NotifyCurrentPresetSelected(0);
        }
        if (viewer == nullptr)
            return;
        viewer->mBusy = false;
        viewer->mRefilling = false;
        viewer->ShowRefilledPreset();
    });
    if (!written)
        ShowRefusal(failure.empty() ? "The preset could not be changed." : failure);
    return written;
}

void PresetInfoViewer::ShowRefilledPreset()
{
    // The texts typed meanwhile stay; those committed meanwhile are saved now, when the same
    // presets are still shown.
    const bool save = std::exchange(mSaveWhenRefilled, false);
    ShowSelectedPreset(true);
    const bool same = std::equal(mCommittedKeys.begin(), mCommittedKeys.end(), mShown.begin(), mShown.end(),
                                 [](int32_t inKey, const Shown& inShown) { return inKey == inShown.key; });
    if (!save || !same)
        return;
    for (const auto& [box, text] : mCommittedMeanwhile)
        box->GetEditor().setText(text, false);
    SaveChanges();
}

bool PresetInfoViewer::keyPressed(const juce::KeyPress& inKey)
{
    IPresetManager* manager = mController.GetPresetManager();
    if (manager == nullptr || !manager->IsSoundDesignMode() || !isVisible())
        return SmartComponent::keyPressed(inKey);
    switch (inKey.getTextCharacter())
    {
    case 'd':
        mController.StepAndLoadPreset(1);
        return true;
    case 'z':
        SaveChanges();
        SetEditMode(false);
        return true;
    case 'q':
        SetEditMode(true);
        // The bank's field stops typing.
        if (auto* selector = dynamic_cast<IBrowserCombobox*>(FindChild("Preset Pack Selector", true)))
            if (TextBox* box = selector->GetTextBox())
                box->SetEditing(false);
        return true;
    default:
        return SmartComponent::keyPressed(inKey);
    }
}

void PresetInfoViewer::OnCurrentPresetChanged()
{
    // Told on another thread: shown on the message thread's next turn.
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        juce::MessageManager::callAsync([viewer = juce::Component::SafePointer<PresetInfoViewer>(this)] {
            if (viewer != nullptr)
                viewer->OnCurrentPresetChanged();
        });
        return;
    }
    if (!mBusy && mController.GetModel().mSelectedRows.size() <= 1)
        ShowSelectedPreset(true);
}

void PresetInfoViewer::OnPresetSelected(const PresetDataId& inId, int32_t, int32_t)
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        juce::MessageManager::callAsync([viewer = juce::Component::SafePointer<PresetInfoViewer>(this), id = inId] {
            if (viewer != nullptr)
                viewer->OnPresetSelected(id, 0, 0);
        });
        return;
    }
    OnCurrentPresetChanged();
    // The announced name may carry the modified mark ("*"), one character more than a name; a
    // selection of several has no name field to take it.
    if (mNameBox == nullptr || mController.GetModel().mSelectedRows.size() > 1 || !mNameBox->IsEditable())
        return;
    const int length = (inId.mInstrument == kShortNameInstrument ? kInfoShortNameLength : kInfoNameLength) + 1;
    mNameBox->SetInputRestriction(length, AllowedNameCharacters + "*");
}

void PresetInfoViewer::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    FindPopups(ioShared);
}

void PresetInfoViewer::DeletePreset()
{
    if (mController.GetBrowserView() == nullptr)
        return;
    // What the fields were given and not yet written is dropped: the presets show as they are
    // and the edit mode ends, so neither a commit on the way to the question nor a save after it
    // writes it.
    if (mEditMode && !mBusy)
    {
        mChoice.reset();
        mArtistCleared = false;
        ShowSelectedPreset();
        SetEditMode(false);
    }
    if (mMessagePopup == nullptr || mShown.empty())
        return;
    // The shown presets go: the loaded one shown beside another selected row takes the
    // selection first; one the list does not hold is not deleted from here.
    std::vector<std::string> keys;
    bool factory = false;
    for (const Shown& shown : mShown)
    {
        keys.push_back(std::to_string(shown.key));
        factory = factory || shown.id.mIsFactory;
    }
    if (SelectedKeys(mController) != keys)
        SelectRowsOfKeys(mController, keys);
    if (SelectedKeys(mController) != keys)
        return;
    const size_t count = keys.size();
    IPresetManager* manager = mController.GetPresetManager();
    const bool permitted = !factory || (manager != nullptr && manager->IsSoundDesignMode());
    if (permitted)
    {
        AskToDeleteSelectedPresets(*mMessagePopup, mController, count, "");
        return;
    }
    mMessagePopup->SetType(PopupFrame::kDelete);
    mMessagePopup->SetMessage(kDeleteRefused);
    mMessagePopup->FitToMessage(kDeleteRefused);
    mMessagePopup->Open();
}

} // namespace Corvane::JuceCorvaneLib
