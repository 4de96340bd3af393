#pragma once
// The root of the sound-pack store's view ("soundstore"). Once the GUI is built it finds its pages,
// its pack lists and filters, the pack page's preset list with its header, the comment area and
// the new-pack badges, and hands itself to the store controller, which binds the lists. The
// controller drives the GUI through the panel's signals ("PackDownloading", "StoreInitializing",
// "ShowPackPage", "ShowCollection", "CollectionTitle", "OpenStore", "ShowNoResults",
// "NoResultsMessage"); the GUI drives the store through its slots ("SoundStoreOpened",
// "FilterBanks", "OpenPackPage", "StopPlayingAudioDemo"). A click on a preset of the pack page
// loads it for audition and shows its comment; hovering a row shows that row's comment.
// Escape in the editor closes the panel's popups (descendants "Sound Store Pack Popup", "Sound
// Store Message Popup", "Sound Store Confirm Popup") and emits "CloseStore" and "ClosePackPage",
// which the document connects to what hides the store.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/SoundStore/StoreViews.h"
#include "jucecorvanelib/src/widgets/ResultList.h"
#include "jucecorvanelib/src/widgets/ResultListHeader.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class SmartSearchBar;
class SoundStoreController;
class StoreResultList;
class StoreResultListHeader;

class SoundStore : public DeclarativeUI::SmartComponent,
                   public DeclarativeUI::ISmartComponentListener,
                   public ResultList::IListener,
                   public ResultListHeader::IListener,
                   public IStorePanel
{
public:
    // Throws CException when the manager's browser controller is not the store's.
    static SoundStore* Create(const std::string& inName, IPresetManager* inManager);
    SoundStore(const std::string& inName, SoundStoreController& inController);
    ~SoundStore() override;

    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    // ResultList and header listeners.
    void OnRowClicked(int inRow, int inClickType) override;
    void OnDeleteRequested(const std::vector<int>&) override {}
    void OnSelectionChanged(const std::vector<int>&) override {}
    void OnRowHovered(int inRow) override { ShowPresetComment(inRow); }
    void OnColumnOptionSelected(uint32_t, uint32_t, bool) override {}
    void OnSortChanged(uint32_t inColumn, uint32_t inOption, bool inAscending) override;

    // IStorePanel.
    void EmitStoreInitializing(int inValue) override { mStoreInitializing(inValue); }
    void EmitShowCollection(int inValue) override { mShowCollection(inValue); }
    void EmitCollectionTitle(const std::string& inTitle) override { mCollectionTitle(inTitle); }
    void EmitOpenStore() override { mOpenStore(); }
    void EmitPackDownloading(int inValue) override { mPackDownloading(inValue); }
    void SetNoResults(bool inShow, const std::string& inSearchText) override;
    void UpdateNewPackBadges() override;
    void PreparePackPage() override;
    void SelectFirstPreset() override;
    void ShowPresetComment(int inRow) override;
    bool IsShowingOnScreen() const override { return isShowing(); }
    bool IsStorePageVisible() const override;
    void SetPresetRows(std::vector<StoreResultListRow> inRows) override;
    bool HasPresetList() const override { return mPresetList != nullptr; }
    const std::vector<StoreResultListRow>& GetPresetRows() const override;
    int GetCurrentPresetRow() const override;
    void SelectPresetRow(int inRow) override;
    void ClearSearchBar() override;

    // Escape: closes the pack popup (whether shown or not), emits the two closing signals, then
    // closes the message and confirmation popups that are shown.
    void CloseOnEscape();

    // Selects and loads the first row carrying that preset name (exact text); nothing otherwise.
    void SelectPresetByName(const std::string& inName);
    StoreResultList* GetPresetList() const { return mPresetList; }
    SoundStoreController& GetController() const { return mController; }

private:
    void ShowComment(const std::string& inPath);

    SoundStoreController& mController;
    std::array<DeclarativeUI::SmartComponent*, 2> mNewPacksBadges{};
    SmartSearchBar* mSearchBar = nullptr;
    StoreResultList* mPresetList = nullptr;
    StoreResultListHeader* mPresetListHeader = nullptr;
    DeclarativeUI::SmartComponent* mPresetComments = nullptr;
    DeclarativeUI::SmartComponent* mCommentsContainer = nullptr;
    std::array<DeclarativeUI::SmartComponent*, 3> mStorePages{};
    std::array<DeclarativeUI::SmartComponent*, 3> mPopups{};
    DeclarativeUI::Signal<void(int)> mPackDownloading;
    DeclarativeUI::Signal<void(int)> mStoreInitializing;
    DeclarativeUI::Signal<void()> mShowPackPage;
    DeclarativeUI::Signal<void(int)> mShowCollection;
    DeclarativeUI::Signal<void(const std::string&)> mCollectionTitle;
    DeclarativeUI::Signal<void()> mOpenStore;
    DeclarativeUI::Signal<void(int)> mShowNoResults;
    DeclarativeUI::Signal<void(const std::string&)> mNoResultsMessage;
    DeclarativeUI::Signal<void()> mCloseStore;
    DeclarativeUI::Signal<void()> mClosePackPage;
};

} // namespace Corvane::JuceCorvaneLib
