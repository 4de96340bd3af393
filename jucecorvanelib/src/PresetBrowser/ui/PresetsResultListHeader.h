#pragma once
// The header above the preset result list, element "presetbrowserresultlistheader": the column
// titles ("NAME", "TYPE", and "DESIGNER" or "BANK" by the third column's choice) with their sort
// arrows, the count texts ("NumSelectedText", "NumSelectedShowResultsText") and the "Favorites"
// and "Featured" toggles (children "<name> Favorites Button" and "<name> Featured Button",
// required; "<name> Random", optional). It is the view's result-list header as the browser
// controller sees it.
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/widgets/ResultListHeader.h"

namespace Corvane::JuceCorvaneLib
{

class PresetsResultListHeader : public ResultListHeader, public IResultListHeader
{
public:
    class IListener : public ResultListHeader::IListener
    {
    public:
        virtual void OnFavoritesToggled(bool inOn, bool inFromUser) = 0;
        virtual void OnFeaturedToggled(bool inOn, bool inFromUser) = 0;
    };

    static PresetsResultListHeader* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared);
    PresetsResultListHeader(const std::string& inName, const SResultListInfos& inStyle);

    void SetDisplayTwoColumns(bool inTwoColumns);
    // "<results> preset[s][ ( <selected> selected )]".
    void SetPresetCount(int inSelected, int inResults);
    // Columns 0 and 1 back to their first title; the third to the title given (-1: left alone).
    void ResetColumns(int inThirdColumnTitle);
    const std::string& GetCountText() const { return mCountText; }
    Button* GetFavoritesButton() const { return mFavoritesButton; }
    Button* GetFeaturedButton() const { return mFeaturedButton; }
    Button* GetRandomButton() const { return mRandomButton; }
    void NotifyFeatured(bool inOn, bool inFromUser);
    void NotifyFavorites(bool inOn, bool inFromUser);

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // ---- the controller's view of the header ----
    int32_t GetColumnCount() const override { return int32_t(mColumns.size()); }
    std::vector<std::string> GetColumnChoices(int32_t inColumn) const override;
    void SetColumnSelectedIndex(int32_t inColumn, int32_t inIndex) override;
    void SetColumnText(int32_t inColumn, const std::string& inText) override;
    bool HasToggle(Toggle inToggle) const override;
    void SetToggleState(Toggle inToggle, bool inOn) override;
    void NotifyToggleListeners(Toggle inToggle, bool inOn) override;

    int mFeaturedIconOffset = 40;

private:
    void PlaceHeaderButtons();
    Button* ToggleButton(Toggle inToggle) const;

    bool mTwoColumns = false;
    Button* mFavoritesButton = nullptr;
    Button* mFeaturedButton = nullptr;
    Button* mRandomButton = nullptr;
    std::string mCountText;
    DeclarativeUI::Signal<void(const std::string&)> mCountSignal;
    DeclarativeUI::Signal<void(const std::string&)> mShowResultsSignal;
};

} // namespace Corvane::JuceCorvaneLib
