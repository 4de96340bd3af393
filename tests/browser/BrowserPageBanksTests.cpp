// The browser page's banks and tabs from a document that wires its signals as a GUI would: a
// bank chosen shows its presets alone and tells the banner its name, an empty one takes the
// filter away and hides the banner; the page tabs show and hide the list, the search bar and the
// filter buttons.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBarPresetBrowser.h"
#include "tests/builder/SlotCalls.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace Corvane::Test
{
namespace
{

std::string BannerDocument()
{
    return PageDocumentWith(R"(
      <smartcomponent title="Bank Banner" x="100" y="30" w="300" h="30" hide="1">
        <label title="Bank Banner Name" x="0" y="0" w="300" h="30" text-color="FFFFFFFF"/>
      </smartcomponent>
      <button title="Home Page Button" x="0" y="0" w="10" h="10"/>
      <button title="Browser Sound Banks Button" x="10" y="0" w="10" h="10"/>
      <button title="Types Filter Button" x="20" y="0" w="10" h="10"/>)",
                            R"(
    <connect src="Browser" signal="ShowHideBanksPanel" dest="Bank Banner" slot="OpenOrClose"/>
    <connect src="Browser" signal="SetBankName" dest="Bank Banner Name" slot="SetText"/>)");
}

class BrowserPageBanks : public BrowserPageTest
{
protected:
    // Whether the page of that mode shows its hidden artists button after the tab of all presets.
    bool ArtistsShownByTheTabs(bool inSoundDesign)
    {
        mManager.mSoundDesign = inSoundDesign;
        if (BuildPage(SmallLibrary(), PageDocumentWith(R"(
      <button title="Browser Sound Banks Button" x="10" y="0" w="10" h="10"/>
      <button title="Types Filter Button" x="20" y="0" w="10" h="10"/>
      <button title="Artists Filter Button" x="30" y="0" w="10" h="10" hide="1"/>)")) == nullptr)
            return false;
        juce::Component* artists = Find("Artists Filter Button");
        EXPECT_FALSE(artists->isVisible());
        EXPECT_TRUE(CallSlot<void(int)>(*mPage, "HandleTabSwitch", 0));
        EXPECT_TRUE(Find("Types Filter Button")->isVisible());
        return artists->isVisible();
    }
};

} // namespace

TEST_F(BrowserPageBanks, AChosenBankShowsItsPresetsAloneAndTellsTheBanner)
{
    ASSERT_NE(BuildPage(SmallLibrary(), BannerDocument()), nullptr);
    DeclarativeUI::SmartComponent* banner = Find("Bank Banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mPage, "SelectPackInBrowser", std::string("Extra")));
    EXPECT_EQ(RowNames(), (Strings{"Echo Pad", "Fuzz Bass", "Glass Keys"}));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(Find("Bank Banner Name")->GetText(), "Extra");
    // Another bank replaces it; none takes the filter away.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mPage, "SelectPackInBrowser", std::string("Core")));
    EXPECT_EQ(RowNames().size(), 4u);
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*mPage, "SelectPackInBrowser", std::string()));
    EXPECT_EQ(RowNames().size(), 7u);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(Find("Bank Banner Name")->GetText(), "Core");
}

TEST_F(BrowserPageBanks, TheTabsShowWhatTheirPageHas)
{
    ASSERT_NE(BuildPage(SmallLibrary(), BannerDocument()), nullptr);
    juce::Component* list = mPage->GetPresetList();
    juce::Component* search = mPage->GetSearchBar();
    juce::Component* types = Find("Types Filter Button");
    struct Row
    {
        int mTab;
        bool mList, mSearch, mFilters;
    };
    // With a home page button: 0 the home page, 2 the banks page, any other all.
    for (const Row& row : {Row{0, false, true, false}, Row{1, true, true, true}, Row{2, false, false, false},
                           Row{3, true, true, true}})
    {
        ASSERT_TRUE(CallSlot<void(int)>(*mPage, "HandleTabSwitch", row.mTab));
        EXPECT_EQ(list->isVisible(), row.mList) << row.mTab;
        EXPECT_EQ(search->isVisible(), row.mSearch) << row.mTab;
        EXPECT_EQ(types->isVisible(), row.mFilters) << row.mTab;
    }
}

// The artists button is the sound designer's: outside that mode the tabs leave it hidden.
TEST_F(BrowserPageBanks, TheTabsLeaveTheArtistsButtonAloneOutsideSoundDesignMode)
{
    EXPECT_FALSE(ArtistsShownByTheTabs(false));
}

TEST_F(BrowserPageBanks, TheTabsShowTheArtistsButtonInSoundDesignMode)
{
    EXPECT_TRUE(ArtistsShownByTheTabs(true));
}

} // namespace Corvane::Test
