/*
 * Runs the preset browser page by joining the result list, its header, the search bar and the
 * filter panels to the controller, whose filter state and preset list are the data used
 * throughout. UpdateAfterChildrenLoading finds the child components and then binds the page to the
 * controller. A change of the sort, liked or featured order edits the filter state first and then
 * has the controller query again; UpdateResultList turns the resulting list into rows and carries
 * the selection over. Row numbers on screen are indexes into the controller's preset list, so
 * clicks, likes and selections work by index. User choices are refilled through RefillInBackground
 * and kept as preferences where they have one, while restored choices query directly.
 */
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"
#include "jucecorvanelib/src/PresetBrowser/ProductInfoUrl.h"
#include "jucecorvanelib/src/PresetBrowser/ui/ResultListTags.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr uint32_t kThirdColumn = 2;
// The product information whose links the missing-file popup opens (this product's).
constexpr uint32_t kResourcesInfo = 37;

// The sort key of the third column's choice (designer, bank, instrument).
PresetSortKey ThirdColumnSortKey(uint32_t inOption)
{
    // BuildResultRows uses the same numbering to pick the column's text, so the two must change
    // together. An option above 2 gives no sort key here, while the text there falls back to the
    // sound designer.
    switch (inOption)
    {
    case 0: return SortKey::SoundDesigner;
    case 1: return SortKey::Pack;
    case 2: return SortKey::Instrument;
    default: return SortKey::None;
    }
}

bool IsThirdColumnKey(PresetSortKey inKey)
{
    return inKey == SortKey::SoundDesigner || inKey == SortKey::Pack || inKey == SortKey::Instrument;
}

// The header's choices the user made, which the next opening of the browser restores; the
// preferences file is written only when a value changes.
void KeepPreference(IPresetManager& ioManager, const std::string& inKey, float inValue)
{
    // A value that cannot be read counts as changed and is written. The exact comparison suits
    // what is kept here: 0, 1 or an option number, which a float holds without rounding.
    float kept = 0.0f;
    if (ioManager.GetPreferenceValue(inKey, kept, 0) && kept == inValue)
        return;
    ioManager.SetPreferenceValue(inKey, true, 0, inValue);
}
} // namespace

// Runs in the constructor's initialiser list, so a page without a controller cannot come into
// being. A controller of another type is treated like a missing one.
PresetBrowserController& PresetBrowser::RequiredController(IPresetManager& ioManager)
{
    auto* controller = ioManager.HasPresetBrowserController()
                           ? dynamic_cast<PresetBrowserController*>(&ioManager.GetPresetBrowserController())
                           : nullptr;
    if (controller == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *controller;
}

PresetBrowser::PresetBrowser(const std::string& inName, IPresetManager& ioManager)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mManager(ioManager),
      mController(RequiredController(ioManager))
{
    RegisterSignal("NewPresetToDisplay", DeclarativeUI::SignatureIndexOf<void(const std::string&, int)>,
                   &mNewPresetToDisplay);
    RegisterSignal("ResultListSelectionChanged", DeclarativeUI::SignatureIndexOf<void()>, &mSelectionChanged);
    RegisterSignal("BrowserChanged", DeclarativeUI::SignatureIndexOf<void()>, &mNotification);
    RegisterSignal("FiltersReset", DeclarativeUI::SignatureIndexOf<void()>, &mFiltersReset);
    // RegisterSignal is given the address of each signal. Behind a unique_ptr that address stays
    // the same however the container arranges its entries, and EmitSignal later finds the signal
    // by the same name.
    for (const char* name : {"OpenGuiPageLibrary", "OpenGuiPageExplore", "OpenGuiPageInstrument", "OpenGuiPageLiked",
                             "FlashMidiLed", "ActivatedProductsChanged"})
    {
        auto& signal = mPageSignals[name];
        signal = std::make_unique<DeclarativeUI::Signal<void()>>();
        RegisterSignal(name, DeclarativeUI::SignatureIndexOf<void()>, signal.get());
    }
    // FiltersReset is emitted last, when the filters and the search text are cleared and the list
    // is back at its top.
    RegisterSlot<void()>("ClearAllFilters", DeclarativeUI::e_void_void, [this] {
        mController.ClearFilters(true);
        SetSearchBarText("");
        if (mResultList != nullptr)
            mResultList->ScrollToTop();
        PresetBrowserController::Announce("Clear all filters");
        mFiltersReset();
    });
    // The flag is up while UpdateAfterSelectionChange emits its signal. If that signal leads back
    // to this slot, the selection the user has just made would otherwise be replaced by the row of
    // the loaded preset.
    RegisterSlot<void()>("UpdateResultListToCurrentPreset", DeclarativeUI::e_void_void, [this] {
        if (!mUpdatingSelection)
            SelectCurrentPreset();
    });
    // Goes by the index the model holds, without looking the preset up again; a negative index
    // clears the selection.
    RegisterSlot<void()>("ScrollToCurrentPresetOnResultList", DeclarativeUI::e_void_void,
                         [this] { SelectRow(mController.GetModel().mCurrentIndex, true); });
    // A preset chosen from elsewhere (a bank page, the home page) is shown in the explore page.
    RegisterSlot<void()>("SelectFirstPreset", DeclarativeUI::e_void_void, [this] {
        ReturnToExplore(true);
        if (mResultList != nullptr && !mResultList->mRows.empty())
            mResultList->SelectFirstRowAndFocus();
        else
        {
            // The rows being read yet: the controller loads the first one when they come.
            mController.LoadPresetAtIndex(0);
            FocusResultList();
        }
    });
    // Only the index counts; the text that comes with it is ignored.
    RegisterSlot<void(const std::string&, int)>("SetSelectedPreset", DeclarativeUI::e_void_string_int,
                                                [this](const std::string&, int inIndex) {
                                                    ReturnToExplore(true);
                                                    mController.LoadPresetAtIndex(inIndex);
                                                });
    RegisterSlot<void()>("FocusResultList", DeclarativeUI::e_void_void, [this] { FocusResultList(); });
    RegisterSlot<void(int)>("FocusSearchBar", DeclarativeUI::e_void_int, [this](int inMode) { FocusSearchBar(inMode); });
    RegisterPageSlots();
    RegisterModeSlots();
}

// The controller is told only if this page is still its view. Loading may have thrown before the
// page was bound, in which case mBound is false, or another view may have taken its place since.
PresetBrowser::~PresetBrowser()
{
    // The controller keeps no pointer into a view that goes: its panels and strip are let go too.
    if (mBound && mController.GetBrowserView() == this)
        mController.SetBrowserVisible(false);
    if (mResultList != nullptr)
        mResultList->RemoveListener(this);
    if (mHeader != nullptr)
        mHeader->RemoveHeaderListener(this);
    if (mClearSearchButton != nullptr)
        mClearSearchButton->RemoveListener(this);
    // No pointers to these panels are kept, so they are looked up by name again, and a missing one
    // is skipped.
    for (const char* name : {"Grid Filter Panel", "Animated Filter Panel"})
        if (DeclarativeUI::SmartComponent* panel = FindChild(name, true))
            panel->RemoveListener(this);
}

void PresetBrowser::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    FindPopups(ioShared);
    // Filter panels opened by buttons start closed: only an open one is kept matching.
    if (HasFilterPanelButtons())
    {
        CloseFilterPanelFlags();
        mController.UpdateSmartFilledMatchingNames();
    }
    // The MIDI controls show the controller's state as it is.
    mMidiControllerName(mController.GetMidiControllerName());
    EmitSignal("ShowLinkMidiControllerBtn", int32_t(mController.GetHardwareOptions().ShowLinkButton));
    EmitSignal("ChangeMidiFocusBtnState", mController.GetMidiFocusButtonState());
}

void PresetBrowser::DisplayMissingFilePopup()
{
    if (mMessagePopup == nullptr)
        return;
    const std::string message = "Some files are missing\nSoftware can be used but you might miss some content.";
    mMessagePopup->SetType(PopupFrame::kError);
    mMessagePopup->SetMessage(message);
    mMessagePopup->FitToMessage(message);
    // The callback captures the manager and not this page, so the button does not depend on the
    // page still existing when it is pressed.
    mMessagePopup->SetButton(
        1, "Reinstall",
        [&manager = mManager] {
            try
            {
                // Without a link nothing is opened, and a failed lookup is only logged so that no
                // exception leaves the button's callback. The result is true in each of these
                // cases.
                if (const auto url = GetProductInfoUrl(manager, kResourcesInfo, "ResourcesUrl"))
                    juce::URL(ToJuceString(*url)).launchInDefaultBrowser();
            }
            catch (const std::exception& error)
            {
                CLOG("gui", CLog::kError, "[PresetBrowser] ResourcesUrl: ", error.what());
            }
            return true;
        },
        true, true);
    mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
    mMessagePopup->Open();
}

void PresetBrowser::UpdateAfterChildrenLoading()
{
    // The list is the one child the page cannot do without. The header, the search bar and the
    // buttons may be absent, and the code using them checks for null.
    mResultList = dynamic_cast<PresetsResultList*>(FindChild("PRL Body", true));
    if (mResultList == nullptr)
        throw std::runtime_error("Failed to load mandatory component PRL Body");
    mResultList->AddListener(this);
    // Rows outside the list and presets that are not allowed are left out, so the answer can be
    // shorter than the question: rows 2, 5 and 9 of a list of six give two paths at most.
    mResultList->mRowPaths = [this](const std::vector<int>& inRows) {
        const std::vector<PresetRow>& records = mController.GetFilters().mPresetList;
        std::vector<std::string> paths;
        for (int row : inRows)
            if (row >= 0 && size_t(row) < records.size() && records[size_t(row)].isAllowed)
                paths.push_back(records[size_t(row)].filePath);
        return paths;
    };
    BindResultListTags(*mResultList, mController);
    mResultList->mController = &mController;
    mLikedButton = FindChild("Liked Sounds Button", true);
    mTabsShowArtists = mManager.IsSoundDesignMode();
    mHeader = dynamic_cast<PresetsResultListHeader*>(FindChild("PRL Header", true));
    if (mHeader != nullptr)
        mHeader->AddHeaderListener(this);
    mSearchBar = dynamic_cast<SmartSearchBarPresetBrowser*>(FindChild("searchbar", true));
    mClearSearchButton = FindChild("clear_searchbar_button", true);
    if (mClearSearchButton != nullptr)
        mClearSearchButton->AddListener(this);
    // A press on "filter_button" runs the query again.
    mFilterButton = FindChild("filter_button", true);
    if (mFilterButton != nullptr)
        mFilterButton->AddListener(this);
    for (const char* name : {"Grid Filter Panel", "Animated Filter Panel"})
        if (DeclarativeUI::SmartComponent* panel = FindChild(name, true))
            panel->AddListener(this);

    // Comes after the child pointers are set, because from here on the controller reaches the list
    // through this view. mBound also lets ShowingChanged and the destructor act.
    mController.setBrowserComponent(this);
    mBound = true;
    mController.RestoreResultListPreferences();
    if (mHeader != nullptr)
        mHeader->ResetColumns(-1);
    // The page's first rows are read off this thread where the controller can; the list stays
    // empty until they come.
    mController.EnsureBrowserReady(false);
    // The callback holds the controller and not the page, which may be gone by the time it runs.
    mController.RefillInBackground([&controller = mController] { controller.RefreshBrowser(); });
}

void PresetBrowser::FocusResultList()
{
    // JUCE expects a component to be on screen when it grabs the keyboard focus, so a hidden list
    // is left alone.
    if (mResultList != nullptr && mResultList->isShowing())
        mResultList->grabKeyboardFocus();
}

void PresetBrowser::ShowingChanged(bool inShowing)
{
    SmartComponent::ShowingChanged(inShowing);
    // The page can be shown before UpdateAfterChildrenLoading has bound it; that method then
    // starts the first fill itself.
    if (!inShowing || !mBound)
        return;
    // The rows shown stay until the database's new ones are read (off this thread where the
    // controller can).
    mController.EnsureBrowserReady(false);
    mController.RefillInBackground([&controller = mController] { controller.RefreshBrowser(); });
}

void PresetBrowser::Refresh()
{
    // The database is complete by now or will be (its population refreshes the view when done):
    // the panels and the rows follow it.
    mController.EnsureBrowserReady();
    // Called directly, unlike in ShowingChanged, which goes through RefillInBackground.
    mController.RefreshBrowser();
}

void PresetBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    // A button that was not found leaves its pointer null, so a null sender has to be ruled out
    // first or it would match.
    if (inComponent != nullptr && inComponent == mClearSearchButton && mSearchBar != nullptr)
    {
        // The field is emptied before RunSearch, so that the search runs on the empty text.
        mSearchBar->SetTextBoxText("");
        mSearchBar->RunSearch();
    }
    if (inComponent != nullptr && inComponent == mFilterButton)
        mController.filterPresetList(true, true);
}

std::vector<SBrowserRow> PresetBrowser::BuildResultRows() const
{
    const std::vector<PresetRow>& records = mController.GetFilters().mPresetList;
    const PresetSortKey sort = mController.GetFilters().mState.primarySort;
    // Option 0, the sound designer, also serves when there is no header or it has fewer than three
    // columns.
    uint32_t third = 0;
    if (mHeader != nullptr && mHeader->GetColumns().size() > kThirdColumn)
        third = mHeader->GetColumns()[kThirdColumn].mOptionIndex;
    std::vector<SBrowserRow> rows;
    rows.reserve(records.size());
    // One row per record, in the same order and with none skipped. The other methods rely on this
    // when they use a row number as an index into the preset list.
    for (const PresetRow& record : records)
    {
        SBrowserRow row;
        row.mTexts[0] = record.id.mName;
        // The active sort goes along with the preset, so the text in the second column can depend
        // on it.
        row.mTexts[1] = GetPresetTypeText(sort, record.id);
        row.mTexts[2] = third == 1   ? record.id.mBank
                        : third == 2 ? GetInstrumentName(ToInstrumentId(record.id.mInstrument), false)
                                     : record.id.mSoundDesigner;
        row.mLiked = record.id.mIsFavorite;
        row.mFeatured = record.isFeatured;
        rows.push_back(std::move(row));
    }
    return rows;
}

void PresetBrowser::UpdateResultList(bool)
{
    if (mResultList == nullptr)
        return;
    const std::vector<PresetRow>& records = mController.GetFilters().mPresetList;
    // The presets selected on the rows shown until now, by their database keys.
    std::vector<int32_t> selectedKeys;
    // mShownKeys still describes the rows shown until now, so the selection must be translated
    // into keys before the keys are replaced below.
    for (const int row : mResultList->GetSelectedRows())
        if (row >= 0 && size_t(row) < mShownKeys.size())
            selectedKeys.push_back(mShownKeys[size_t(row)]);
    mShownKeys.clear();
    mShownKeys.reserve(records.size());
    for (const PresetRow& record : records)
        mShownKeys.push_back(record.keyId);
    // The rows are replaced before the list is told, and the selection is set after that, when its
    // indexes refer to the new rows.
    mResultList->mRows = BuildResultRows();
    mResultList->OnRowsChanged();
    // The selection stays on its presets where the new rows still show them and leaves the others:
    // a row index of the rows before would name another preset, or a row the list lacks.
    std::vector<int> selection;
    if (!selectedKeys.empty())
    {
        // With keys 10, 11, 12 shown and row 1 selected, key 11 is remembered; if the new list is
        // 11, 12, the selection moves to row 0. If 11 is gone, nothing stays selected. Should a
        // key occur twice, emplace keeps its first row.
        std::unordered_map<int32_t, int> rowOfKey;
        rowOfKey.reserve(mShownKeys.size());
        for (size_t row = 0; row < mShownKeys.size(); ++row)
            rowOfKey.emplace(mShownKeys[row], int(row));
        for (const int32_t key : selectedKeys)
            if (const auto found = rowOfKey.find(key); found != rowOfKey.end())
                selection.push_back(found->second);
    }
    // An unchanged selection is not set again, and a changed one is set without asking the list to
    // scroll, since this is no choice of the user's.
    if (selection != mResultList->GetSelectedRows())
        mResultList->SetSelection(selection, false);
    if (mHeader != nullptr)
        mHeader->SetPresetCount(int(mResultList->GetSelectedRows().size()), int(mResultList->mRows.size()));
}

void PresetBrowser::SelectCurrentPreset()
{
    const std::vector<PresetRow>& records = mController.GetFilters().mPresetList;
    const PresetDataId loaded = mController.GetLoadedPresetId();
    int target = -1;
    // With a nonzero mPlaylistPreset the list is not searched: target stays -1, and SelectRow then
    // clears the selection.
    if (loaded.mPlaylistPreset == 0)
    {
        const std::string path = mController.GetPresetPath(loaded, true);
        // The remembered index is tried first, which saves the scan and keeps the right row when a
        // file is listed more than once. Otherwise the first row with the path is taken; an empty
        // path finds nothing in that scan.
        const int32_t current = mController.GetModel().mCurrentIndex;
        if (current >= 0 && size_t(current) < records.size() && records[size_t(current)].filePath == path)
            target = current;
        else
            for (size_t index = 0; index < records.size() && target < 0; ++index)
                if (!path.empty() && records[index].filePath == path)
                    target = int(index);
        // After a new sort the preset may stand elsewhere, say at row 9 instead of 4, so the
        // controller is given the index found.
        if (target >= 0)
            mController.SetCurrentRow(records[size_t(target)].id, path, target);
    }
    // SelectRow sets the count again from the actual selection, but it returns early when there is
    // no result list; then this count stands.
    if (mHeader != nullptr)
        mHeader->SetPresetCount(0, int(records.size()));
    SelectRow(target, true);
}

void PresetBrowser::SelectRow(int inIndex, bool inScroll)
{
    if (mResultList == nullptr)
        return;
    // A negative index means no row and gives an empty selection.
    mResultList->SetSelection(inIndex >= 0 ? std::vector<int>{inIndex} : std::vector<int>{}, inScroll);
    if (mHeader != nullptr)
        mHeader->SetPresetCount(int(mResultList->GetSelectedRows().size()), int(mResultList->mRows.size()));
}

void PresetBrowser::UpdateAfterSelectionChange()
{
    // Needs mResultList to be set; it is used here without a check.
    const std::vector<int>& selected = mResultList->GetSelectedRows();
    // The model receives its own copy of the selected rows, before the signal below goes out.
    mController.GetModel().mSelectedRows.assign(selected.begin(), selected.end());
    if (mHeader != nullptr)
        mHeader->SetPresetCount(int(selected.size()), int(mResultList->mRows.size()));
    mNewPresetToDisplay("", 0);
    // Up only during the emission; the slot "UpdateResultListToCurrentPreset" tests it.
    mUpdatingSelection = true;
    mSelectionChanged();
    mUpdatingSelection = false;
}

void PresetBrowser::OnRowClicked(int inRow, int inClickType)
{
    // The double click's first release has loaded the row already.
    if (inClickType == ResultList::DoubleClick)
        return;
    // The event is sent only after a successful load, when the controller's current preset is the
    // one just clicked.
    if (mController.LoadPresetAtIndex(inRow))
        mManager.SendUsageEvent("Preset", "Clicked", GetPresetInfoJson(mController.GetCurrentPresetId(), false));
    // The search typed so far is committed when the field next loses the focus; its suggestions go.
    if (mSearchBar != nullptr)
        mSearchBar->SetValidationPending(true);
}

void PresetBrowser::OnRowsLikedChanged(const std::unordered_map<int, SBrowserRow>& inRows)
{
    const std::vector<PresetRow>& records = mController.GetFilters().mPresetList;
    for (const auto& [row, entry] : inRows)
    {
        // The row numbers come from the list and are checked against the records before they are
        // used as indexes.
        if (row < 0 || size_t(row) >= records.size())
            continue;
        // The database key names the preset, while the comparison tells whether it is the row the
        // model holds as current.
        mController.SetFavorite(std::to_string(records[size_t(row)].keyId), entry.mLiked,
                                row == mController.GetModel().mCurrentIndex, row, true);
    }
    // A new query is needed only if likes decide which rows show or in what order. It follows the
    // loop because it may replace the records that the row numbers refer to.
    const PresetFilterState& state = mController.GetFilters().mState;
    if (state.likedFirst || state.libraryFilter == Library::Liked)
        mController.RefillInBackground([&controller = mController] { controller.filterPresetList(true, true); });
}

// Moves the present order, with its direction, to second place. Callers do this just before they
// set a new primary sort, which would otherwise overwrite it.
void PresetBrowser::SaveSortMode()
{
    PresetFilterState& state = mController.GetFilters().mState;
    state.secondarySort = state.primarySort;
    state.secondaryDescending = state.primaryDescending;
}

void PresetBrowser::OnColumnOptionSelected(uint32_t inColumn, uint32_t inOption, bool inFromUser)
{
    // The third column is the only one whose options matter here.
    if (inColumn != kThirdColumn)
        return;
    PresetFilterState& state = mController.GetFilters().mState;
    // The new choice takes the place of whichever key of this column is in use, and the direction
    // stays. Sorted by bank, option 2 makes the primary key the instrument; sorted by name with
    // the designer second, it changes the second key. If neither is of this column, only the texts
    // shown change.
    const PresetSortKey key = ThirdColumnSortKey(inOption);
    if (IsThirdColumnKey(state.primarySort))
        state.primarySort = key;
    else if (IsThirdColumnKey(state.secondarySort))
        state.secondarySort = key;
    // An option without a sort key is not kept for the next opening.
    if (inFromUser && key != SortKey::None)
        KeepPreference(mManager, "Pref_presetbrowserresultlist_column2_type", float(inOption));
    if (inFromUser)
        RefillInOrder(false);
    else
        mController.filterPresetList(false, true);
}

void PresetBrowser::RefillInOrder(bool inScrollToTop)
{
    // The rows of the new order are read off this thread where the controller can; the list keeps
    // the rows of the earlier one until then (and the page may have gone by then).
    mController.RefillInBackground([&controller = mController, inScrollToTop] {
        controller.filterPresetList(true, true);
        // The view and its list are asked for after the query, so that the scroll acts on the new
        // rows; if either is missing, it is skipped.
        if (IPresetBrowserView* view = controller.GetBrowserView(); inScrollToTop && view != nullptr)
            if (IBrowserResultList* list = view->GetResultList())
                list->ScrollToFirstRow();
    });
}

void PresetBrowser::OnSortChanged(uint32_t inColumn, uint32_t inOption, bool inAscending)
{
    PresetFilterState& state = mController.GetFilters().mState;
    // Name and featured count as one kind of order. Starting from name, a click on the type column
    // makes the name second; a further click on the third column replaces only the primary key, so
    // the name stays second. A click on the name column then moves the third column's key to
    // second place.
    const bool nameOrFeatured = state.primarySort == SortKey::Name || state.primarySort == SortKey::Featured;
    if (inColumn == 0)
    {
        if (!nameOrFeatured)
            SaveSortMode();
        state.primarySort = SortKey::Name;
    }
    else
    {
        if (nameOrFeatured)
            SaveSortMode();
        state.primarySort = inColumn == 1 ? SortKey::Type : ThirdColumnSortKey(inOption);
    }
    // Set after SaveSortMode, which copies the old direction along with the old key.
    state.primaryDescending = !inAscending;
    if (mHeader != nullptr && state.featuredOrder && mHeader->GetFeaturedButton() != nullptr)
    {
        mHeader->GetFeaturedButton()->SetToggleState(false);
        mHeader->NotifyFeatured(false, false);
        // The user's sort took the featured order away.
        KeepPreference(mManager, "Pref_presetbrowserresultlist_featured", 0.0f);
    }
    // The state has to be complete before the refill, because the query reads it.
    state.likedFirst = false;
    RefillInOrder(false);
}

void PresetBrowser::OnFavoritesToggled(bool inOn, bool inFromUser)
{
    mController.GetFilters().mState.likedFirst = inOn;
    ApplyOrderToggle(inOn, inFromUser, "Pref_presetbrowserresultlist_favorites");
}

void PresetBrowser::OnFeaturedToggled(bool inOn, bool inFromUser)
{
    PresetFilterState& state = mController.GetFilters().mState;
    if (inOn)
    {
        // Featured order rests on the name order. Another sort is moved to second place and the
        // name starts ascending, while an existing name order keeps its direction. Switching
        // featured off later does not bring the former sort back.
        if (state.primarySort != SortKey::Name && state.primarySort != SortKey::Featured)
        {
            SaveSortMode();
            state.primarySort = SortKey::Name;
            state.primaryDescending = false;
        }
        if (mHeader != nullptr)
            mHeader->ResetColumns(-1);
    }
    state.featuredOrder = inOn;
    ApplyOrderToggle(inOn, inFromUser, "Pref_presetbrowserresultlist_featured");
}

void PresetBrowser::ApplyOrderToggle(bool inOn, bool inFromUser, const char* inPreference)
{
    if (!inFromUser)
    {
        // Restored from the preferences: the rows at once, nothing kept again.
        mController.filterPresetList(false, true);
        // Only switching on scrolls up; switching off leaves the position alone.
        if (inOn && mResultList != nullptr)
            mResultList->ScrollToTop();
        return;
    }
    // The same rule holds here: the scroll to the first row is asked for only when the order was
    // switched on.
    RefillInOrder(inOn);
    KeepPreference(mManager, inPreference, inOn ? 1.0f : 0.0f);
}

IFilterPanel* PresetBrowser::FindFilterPanel(const std::string& inName)
{
    // Gives null both for an unknown name and for a child that is no filter panel, since a
    // dynamic_cast of null is null.
    return dynamic_cast<IFilterPanel*>(FindChild(inName, true));
}

IActiveFiltersPanel* PresetBrowser::FindActiveFiltersPanel(const std::string& inName)
{
    return dynamic_cast<IActiveFiltersPanel*>(FindChild(inName, true));
}

void PresetBrowser::EmitSignal(const std::string& inName)
{
    // A name without a signal is ignored silently; the two other overloads do the same.
    const auto found = mPageSignals.find(inName);
    if (found != mPageSignals.end())
        (*found->second)();
}

void PresetBrowser::EmitSignal(const std::string& inName, int32_t inValue)
{
    const auto found = mFlagSignals.find(inName);
    if (found != mFlagSignals.end())
        (*found->second)(inValue);
}

void PresetBrowser::EmitSignal(const std::string& inName, const std::string& inValue)
{
    // The signals that carry text are members and not map entries, so a further one must be added
    // to this table to be reachable by name.
    const std::pair<const char*, DeclarativeUI::Signal<void(const std::string&)>*> signals[] = {
        {"ChangeMidiController", &mMidiControllerName}, {"SetBankName", &mBankName}, {"SetBankImage", &mBankImage}};
    for (const auto& [name, signal] : signals)
        if (inName == name)
            (*signal)(inValue);
}

void PresetBrowser::SetSearchBarText(const std::string& inText)
{
    // Changes only the text of the field. No search is run, unlike after a press on the clear
    // button.
    if (mSearchBar != nullptr)
        mSearchBar->SetTextBoxText(inText);
}

void PresetBrowser::ResetFilterPanels()
{
    // Clears the search alone; the filter panels themselves are not touched here.
    if (mSearchBar != nullptr)
        mSearchBar->ClearSearch();
}

void PresetBrowser::ResetResultHeader()
{
    if (mHeader != nullptr)
        mHeader->ResetColumns(-1);
}

} // namespace Corvane::JuceCorvaneLib
