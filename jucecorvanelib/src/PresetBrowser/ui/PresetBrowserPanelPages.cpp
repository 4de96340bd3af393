// The preset browser page's banks and pages: the bank banner's signals, the filter panels closed,
// the page tabs, and the slots that choose a bank, a variation or the search text.
#include "jucecorvanelib/src/PresetBrowser/ui/PresetBrowserPanel.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

void PresetBrowser::RegisterPageSlots()
{
    for (const char* name : {"ShowHideBanksPanel", "ShowHideSearchAndFiltersPanel", "ShowHideResultButton",
                             "HideShowMidiAssignPanel", "ChangeMidiFocusBtnState", "ShowLinkMidiControllerBtn"})
    {
        auto& signal = mFlagSignals[name];
        signal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
        RegisterSignal(name, DeclarativeUI::SignatureIndexOf<void(int)>, signal.get());
    }
    for (const char* name : {"CloseFilterPanels", "OpenSidePanelSettings", "CloseSidePanelSettings"})
    {
        auto& signal = mPageSignals[name];
        signal = std::make_unique<DeclarativeUI::Signal<void()>>();
        RegisterSignal(name, DeclarativeUI::SignatureIndexOf<void()>, signal.get());
    }
    RegisterSignal("SetBankName", DeclarativeUI::SignatureIndexOf<void(const std::string&)>, &mBankName);
    RegisterSignal("SetBankImage", DeclarativeUI::SignatureIndexOf<void(const std::string&)>, &mBankImage);
    RegisterSignal("ChangeMidiController", DeclarativeUI::SignatureIndexOf<void(const std::string&)>, &mMidiControllerName);

    RegisterSlot<void(const std::string&)>("SelectPackInBrowser", DeclarativeUI::e_void_string,
                                           [this](const std::string& inBank) { SelectPack(inBank, true); });
    RegisterSlot<void(const std::string&)>("SelectVariation", DeclarativeUI::e_void_string,
                                           [this](const std::string& inName) { mController.SelectVariation(inName); });
    RegisterSlot<void()>("UpdateSearchBar", DeclarativeUI::e_void_void, [this] {
        mController.SetSearchText(mSearchBar != nullptr ? mSearchBar->GetEntryText() : std::string());
        mController.filterPresetList(true, true);
    });
    RegisterSlot<void(int)>("SetRandomPresetMode", DeclarativeUI::e_void_int, [this](int inOn) {
        mController.GetFilters().mState.randomOrder = inOn > 0;
        mController.filterPresetList(true, true);
    });
    RegisterSlot<void(int)>("HandleTabSwitch", DeclarativeUI::e_void_int, [this](int inTab) { HandleTabSwitch(inTab); });
    // The hardware controller whose mapping the plug-in uses, chosen by name through the preset
    // manager; the controller's name comes back through "ChangeMidiController".
    RegisterSlot<void(const std::string&)>("SelectMidiController", DeclarativeUI::e_void_string,
                                           [this](const std::string& inName) { mManager.SendPresetNameToController(inName); });
}

void PresetBrowser::ShowBanksPanel(bool inShow)
{
    (*mFlagSignals["ShowHideBanksPanel"])(inShow ? 1 : 0);
    (*mFlagSignals["ShowHideSearchAndFiltersPanel"])(inShow ? 0 : 1);
}

void PresetBrowser::HideFilterPanels()
{
    ShowBanksPanel(false);
    EmitSignal("CloseFilterPanels");
    (*mFlagSignals["ShowHideResultButton"])(0);
}

void PresetBrowser::SelectPack(const std::string& inBank, bool inShowBanks)
{
    ReturnToExplore(true);
    SmartFilledController& packs = mController.GetFilters().mPacks;
    if (packs.mViews.empty())
        return;
    // The bank's presets among all presets, not only the liked or tagged ones of the mode before.
    mController.SetLibraryFilter(Library::All, false);
    mController.ClearFilters(false);
    if (inShowBanks)
        HideFilterPanels();
    // The filters were taken away without a query: an empty bank runs it now.
    if (inBank.empty())
        mController.filterPresetList(true, true);
    else
        packs.SelectItem(inBank, false, true, true);
    ShowBanksPanel(inShowBanks && !inBank.empty());
    if (!inBank.empty())
    {
        mBankName(inBank);
        mBankImage(packs.GetItemImage(inBank));
    }
    if (mResultList != nullptr)
    {
        // Told as the bank's presets ("Core presets, 12 presets found").
        mResultList->UpdateAccessibleTitle(inBank, false);
        if (mResultList->isShowing())
            mResultList->grabKeyboardFocus();
    }
}

void PresetBrowser::HandleTabSwitch(int inTab)
{
    auto* home = FindChild("Home Page Button", true);
    auto* banks = FindChild("Browser Sound Banks Button", true);
    std::vector<juce::Component*> filterButtons;
    for (const char* name : {"Types Filter Button", "Variations Filter Button", "Characteristics Filter Button",
                             "Packs Filter Button", "Artists Filter Button"})
        if (auto* button = FindChild(name, true))
            filterButtons.push_back(button);
    // The artists button is the sound designer's: outside that mode the tabs leave it as it is.
    if (!mTabsShowArtists)
        filterButtons.erase(std::remove(filterButtons.begin(), filterButtons.end(), FindChild("Artists Filter Button", true)),
                            filterButtons.end());
    const auto show = [&](bool inList, bool inSearch, bool inFilters) {
        if (mResultList != nullptr)
            mResultList->setVisible(inList);
        if (mSearchBar != nullptr)
            mSearchBar->setVisible(inSearch);
        for (juce::Component* button : filterButtons)
            button->setVisible(inFilters);
    };
    const bool homePage = home != nullptr && inTab == 0;
    const bool banksPage = banks != nullptr && inTab == (home != nullptr ? 2 : 1);
    if (homePage)
        show(false, true, false);
    else if (banksPage)
        show(false, false, false);
    else
        show(true, true, true);
}

} // namespace Corvane::JuceCorvaneLib
