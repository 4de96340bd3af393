/*
 * Connects the store's panel with its controller: slots and listener calls pass user actions on to
 * the controller, and results come back into child components or go out as signals.
 * InitAfterAllGUILoaded looks up the pages, badges, lists and comment fields and attaches the
 * panel to the controller; until then those pointers are null, and the methods test them before
 * use. Choosing a preset loads it and shows its comment through OnRowClicked, which
 * SelectFirstPreset and SelectPresetByName call as well.
 */
#include "jucecorvanelib/src/SoundStore/ui/SoundStore.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBar.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"
#include "jucecorvanelib/src/SoundStore/ui/PackInfoViewer.h"
#include "jucecorvanelib/src/SoundStore/ui/StoreResultList.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Text = const std::string&;

// The members filled from this table and the next two are walked by their own size, so each table
// needs at least as many names as its member has places.
constexpr const char* kBadgeNames[] = {"Left_Panel_SoundStore_New_Packs", "Toolbar_New_Packs"};
constexpr const char* kPageNames[] = {"Store Home Page", "Store Browse Page", "Store Library Page"};
// The order counts: CloseOnEscape treats the first popup differently from the others.
constexpr const char* kPopupNames[] = {"Sound Store Pack Popup", "Sound Store Message Popup",
                                       "Sound Store Confirm Popup"};
constexpr const char* kListNames[] = {"Sound Banks List", "My Library List", "Store Genres Filter",
                                      "Store Subgenres Filter"};


const std::vector<StoreResultListRow>& NoRows()
{
    // Lets GetPresetRows return a reference when there is no list; a local vector would be gone
    // before the caller could read it.
    static const std::vector<StoreResultListRow> rows;
    return rows;
}
} // namespace

SoundStore* SoundStore::Create(const std::string& inName, IPresetManager* inManager)
{
    SoundStoreController* controller = SoundStoreController::Of(inManager);
    if (controller == nullptr)
        throw CException("Can't use the SoundStore if there's no SoundStoreController !", __FILE__, __LINE__);
    return new SoundStore(inName, *controller);
}

SoundStore::SoundStore(const std::string& inName, SoundStoreController& inController)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mController(inController)
{
    using namespace DeclarativeUI;
    RegisterSignal("PackDownloading", SignatureIndexOf<void(int)>, &mPackDownloading);
    RegisterSignal("StoreInitializing", SignatureIndexOf<void(int)>, &mStoreInitializing);
    RegisterSignal("ShowPackPage", SignatureIndexOf<void()>, &mShowPackPage);
    RegisterSignal("ShowCollection", SignatureIndexOf<void(int)>, &mShowCollection);
    RegisterSignal("CollectionTitle", SignatureIndexOf<void(const std::string&)>, &mCollectionTitle);
    RegisterSignal("OpenStore", SignatureIndexOf<void()>, &mOpenStore);
    RegisterSignal("ShowNoResults", SignatureIndexOf<void(int)>, &mShowNoResults);
    RegisterSignal("NoResultsMessage", SignatureIndexOf<void(const std::string&)>, &mNoResultsMessage);
    RegisterSignal("CloseStore", SignatureIndexOf<void()>, &mCloseStore);
    RegisterSignal("ClosePackPage", SignatureIndexOf<void()>, &mClosePackPage);
    // Opening hides the badges, closing leaves them as they are, and the controller is told in
    // both cases.
    RegisterSlot<void(int)>("SoundStoreOpened", e_void_int, [this](int inOpen) {
        if (inOpen != 0)
            for (SmartComponent* badge : mNewPacksBadges)
                if (badge != nullptr && badge->isVisible())
                    badge->setVisible(false);
        mController.SetStoreOpen(inOpen != 0);
    });
    RegisterSlot<void(Text)>("FilterBanks", e_void_string, [this](Text inText) {
        // Set before the update, which takes no text and has to find it in the controller.
        mController.mSearchText = inText;
        mController.UpdatePackLists(false);
    });
    RegisterSlot<void(Text)>("OpenPackPage", e_void_string, [this](Text inName) { mController.ShowPackInStore(inName); });
    RegisterSlot<void()>("StopPlayingAudioDemo", e_void_void, [this] {
        if (IPresetManager* manager = mController.GetPresetManager())
            manager->StopSoundPreview();
    });
}

SoundStore::~SoundStore()
{
    if (mPresetList != nullptr)
        mPresetList->RemoveListener(this);
    if (mPresetListHeader != nullptr)
        mPresetListHeader->RemoveHeaderListener(this);
    // The badges come from the shared components and may be gone before this panel;
    // onSmartComponentDestroyed has emptied their entries by then.
    for (SmartComponent* badge : mNewPacksBadges)
        if (badge != nullptr)
            badge->RemoveListener(this);
    // Done before the detaching below, while the controller can still tell whether this is its
    // panel. A panel that isn't the attached one leaves the flag alone.
    if (mController.IsStoreOpen() && mController.GetStorePanel() == this)
        mController.SetPacksNewFlag(0);
    mController.DetachStorePanel(this);
}

void SoundStore::InitAfterAllGUILoaded(SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    for (size_t i = 0; i < mPopups.size(); ++i)
        mPopups[i] = FindChild(kPopupNames[i], true);
    // The flag belongs to the controller, so while it is set a further panel on the same
    // controller gets its popups above and nothing else.
    if (mController.mPanelGuiLoaded)
        return;
    mController.mPanelGuiLoaded = true;
    mController.SetPackPage(dynamic_cast<PackInfoViewer*>(FindChild("Pack Info Viewer", true)));
    for (size_t i = 0; i < mStorePages.size(); ++i)
        mStorePages[i] = FindChild(kPageNames[i], true);
    for (size_t i = 0; i < mNewPacksBadges.size(); ++i)
    {
        // Looked up among the shared components, not this panel's children. Listening to them
        // tells when one is destroyed.
        const auto found = ioShared.mSharedComponents.find(kBadgeNames[i]);
        mNewPacksBadges[i] = found != ioShared.mSharedComponents.end() ? found->second : nullptr;
        if (mNewPacksBadges[i] != nullptr)
            mNewPacksBadges[i]->AddListener(this);
    }
    const auto bar = ioShared.mSharedComponents.find("SearchBar SoundStore");
    mSearchBar = bar != ioShared.mSharedComponents.end() ? dynamic_cast<SmartSearchBar*>(bar->second) : nullptr;
    mCommentsContainer = FindChild("Sound Store Comments Container", true);
    mPresetComments = FindChild("Sound Store Preset Comments", true);
    mPresetList = dynamic_cast<StoreResultList*>(FindChild("Store PRL Body", true));
    if (mPresetList != nullptr)
        mPresetList->AddListener(this);
    mPresetListHeader = dynamic_cast<StoreResultListHeader*>(FindChild("Store PRL Header", true));
    if (mPresetListHeader != nullptr)
        mPresetListHeader->AddHeaderListener(this);
    // The component is only checked for: its absence is logged and the setup goes on.
    if (dynamic_cast<ZoomableComponent*>(FindChild("Sound Banks Viewport", true)) == nullptr)
        CLOG("browser", 3, "No ZoomableComponent named 'Sound Banks Viewport' found");
    std::vector<std::pair<std::string, IFilterPanel*>> lists;
    // A list that is missing or no IFilterPanel stays in the vector as null under its name, so the
    // controller gets an entry for each name.
    for (const char* name : kListNames)
        lists.emplace_back(name, dynamic_cast<IFilterPanel*>(FindChild(name, true)));
    // Comes last, so that whatever the controller sends back at once finds the pointers above set.
    mController.AttachStoreLists(this, lists);
}

void SoundStore::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent)
{
    // Taken by reference so that the array's own entry is emptied; with a copy the destructor
    // would use a dead pointer.
    for (SmartComponent*& badge : mNewPacksBadges)
        if (badge == inComponent)
            badge = nullptr;
}

void SoundStore::CloseOnEscape()
{
    // Closed whether visible or not, while the other popups are closed only when visible.
    if (mPopups[0] != nullptr)
        mPopups[0]->Close();
    mCloseStore();
    mClosePackPage();
    for (size_t i = 1; i < mPopups.size(); ++i)
        if (mPopups[i] != nullptr && mPopups[i]->isVisible())
            mPopups[i]->Close();
}

void SoundStore::OnRowClicked(int inRow, int inClickType)
{
    // A double click follows a click that has already loaded the preset, so it is dropped instead
    // of loading it again.
    if (inClickType == ResultList::DoubleClick || mPresetList == nullptr)
        return;
    // Stays empty for a row outside the list: nothing is loaded and ShowComment clears the
    // comment.
    std::string path;
    if (inRow >= 0 && inRow < mPresetList->GetRowCount())
    {
        path = mPresetList->mRows[size_t(inRow)].filePath;
        mController.LoadPresetFromPath(1, 0, path, 2);
    }
    ShowComment(path);
}

void SoundStore::OnSortChanged(uint32_t inColumn, uint32_t, bool inAscending)
{
    // Both values are stored first, because the update takes no arguments and relies on the
    // controller's members.
    mController.mSortColumn = int32_t(inColumn);
    mController.mSortAscending = inAscending;
    mController.UpdatePackPresetsList();
}

void SoundStore::SetNoResults(bool inShow, const std::string& inSearchText)
{
    mShowNoResults(inShow ? 1 : 0);
    // For "pad" the message is: No results found for "pad". Hiding sends an empty text, so the old
    // message doesn't remain.
    mNoResultsMessage(inShow ? "No results found for \"" + inSearchText + "\"" : std::string());
}

void SoundStore::UpdateNewPackBadges()
{
    if (!mController.mPanelGuiLoaded)
        return;
    // Zero beforehand, so a query that yields no row hides the badges. DISTINCT counts a product
    // with several rows once.
    uint64_t count = 0;
    mController.GetDatabase().execute("SELECT COUNT(DISTINCT pp.product_id) FROM Purchasable_Packs pp WHERE pp.is_new=1",
                                      &ReadCountRow, &count);
    const int32_t n = int32_t(count);
    for (SmartComponent* badge : mNewPacksBadges)
    {
        if (badge == nullptr)
            continue;
        SmartComponent* label = badge->FindChild(badge->GetTitle() + "_Count", false);
        if (label == nullptr)
            continue;
        // 99 is written out, 100 and above become "99+". At zero the badge is hidden on the next
        // line.
        label->SetText(n >= 100 ? std::string("99+") : std::to_string(n));
        badge->setVisible(n > 0);
    }
}

void SoundStore::PreparePackPage()
{
    // Selection, sort order and comment of the previous pack are reset before the page is
    // announced, so it doesn't open with them.
    if (mPresetList != nullptr)
        mPresetList->SetSelection({}, true);
    if (mPresetListHeader != nullptr)
    {
        mPresetListHeader->SetActiveColumn(0);
        mPresetListHeader->SetSortOrder(0, true);
        // Called directly so that the controller's sort agrees with the header and the presets are
        // listed anew, even if the header already stood on this column.
        OnSortChanged(0, 0, true);
    }
    if (mPresetComments != nullptr)
    {
        mPresetComments->SetText("");
        mPresetComments->repaint();
    }
    if (mCommentsContainer != nullptr)
        mCommentsContainer->setVisible(false);
    mShowPackPage();
    // The pack page shows the pack just chosen.
    if (auto* page = dynamic_cast<PackInfoViewer*>(mController.GetPackPage()))
        page->SetPackInfo(mController.GetCurrentPack());
}

void SoundStore::SelectFirstPreset()
{
    if (mPresetList == nullptr)
        return;
    // JUCE expects a component to be showing on screen when it takes the keyboard focus.
    if (mPresetList->isShowing())
        mPresetList->grabKeyboardFocus();
    if (mPresetList->GetRowCount() > 0)
    {
        mPresetList->SetSelection({0}, true);
        // The selection marks the row; this call loads the preset and shows its comment, as a
        // click would.
        OnRowClicked(0, ResultList::Click);
    }
}

void SoundStore::SelectPresetByName(const std::string& inName)
{
    if (mPresetList == nullptr)
        return;
    // The first row with the name wins if several share it. Without a match the selection and the
    // loaded preset stay as they are.
    for (int i = 0; i < mPresetList->GetRowCount(); ++i)
        if (mPresetList->mRows[size_t(i)].name == inName)
        {
            mPresetList->SetSelection({i}, true);
            OnRowClicked(i, ResultList::Click);
            return;
        }
}

void SoundStore::ShowPresetComment(int inRow)
{
    if (mPresetComments == nullptr || mPresetList == nullptr)
        return;
    int row = inRow;
    // A negative row stands for the first selected one: -1 with row 2 selected shows the comment
    // of row 2. With nothing selected the comment is cleared, as it is below for a row past the
    // end.
    if (row < 0)
    {
        if (mPresetList->GetSelectedRows().empty())
        {
            ShowComment({});
            return;
        }
        row = mPresetList->GetSelectedRows().front();
    }
    ShowComment(row < mPresetList->GetRowCount() ? mPresetList->mRows[size_t(row)].filePath : std::string());
}

void SoundStore::ShowComment(const std::string& inPath)
{
    if (mPresetComments == nullptr)
        return;
    // The controller is asked only for a real path. An empty comment also hides the container
    // around it.
    const std::string comment = inPath.empty() ? std::string() : mController.GetPresetComment(inPath);
    mPresetComments->SetText(comment);
    mPresetComments->repaint();
    if (mCommentsContainer != nullptr)
        mCommentsContainer->setVisible(!comment.empty());
}

bool SoundStore::IsStorePageVisible() const
{
    // In JUCE isVisible tells a component's own flag, so a page counts even when something around
    // it is hidden.
    for (SmartComponent* page : mStorePages)
        if (page != nullptr && page->isVisible())
            return true;
    return false;
}

void SoundStore::SetPresetRows(std::vector<StoreResultListRow> inRows)
{
    if (mPresetList == nullptr)
        return;
    mPresetList->mRows = std::move(inRows);
    // Replacing the rows directly tells the list nothing, so it has to be notified afterwards.
    mPresetList->OnRowsChanged();
}

const std::vector<StoreResultListRow>& SoundStore::GetPresetRows() const
{
    // Refers to the list's own rows, which SetPresetRows replaces, so a caller that needs the
    // present ones later must copy them.
    return mPresetList != nullptr ? mPresetList->mRows : NoRows();
}

int SoundStore::GetCurrentPresetRow() const
{
    return mPresetList != nullptr ? mPresetList->GetCurrentRow() : -1;
}

void SoundStore::SelectPresetRow(int inRow)
{
    // Marks the row without calling OnRowClicked, unlike SelectPresetByName.
    if (mPresetList != nullptr)
        mPresetList->SetSelection({inRow}, true);
}

void SoundStore::ClearSearchBar()
{
    if (mSearchBar == nullptr)
        return;
    // Emptied without a search (the bar's own text change would start one); what follows the
    // bar hears that it is empty.
    mSearchBar->TextBox::FilterInputText("");
    // The pointer form of any_cast gives null for another type instead of throwing, so a signal
    // with a different signature is skipped. The stored value is itself a pointer, hence the two
    // dereferences before the call.
    if (const DeclarativeUI::SignalInfo* info = mSearchBar->FindSignal("IsEmpty"))
        if (auto* const* isEmpty = boost::any_cast<DeclarativeUI::Signal<void(int)>*>(&info->value))
            (**isEmpty)(1);
}

} // namespace Corvane::JuceCorvaneLib
