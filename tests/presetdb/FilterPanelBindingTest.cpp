/*
 * Binds recording panels to the filter controllers by name and checks what reaches them. MakeView
 * builds a browser view, Bind lets FilterPanelBinding look its panels up, and the update calls
 * then refill the controllers from the database or work out which names still match. Item lists
 * (mItems) and matching names (mAvailable) are checked apart, because selections and search text
 * narrow only the second. The timing log shows which steps ran.
 */
#include "FilterTestHost.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/PresetBrowser/FilterPanelBinding.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::FilterTestHost;
using Corvane::JuceCorvaneLib::Test::Joined;
using Corvane::JuceCorvaneLib::Test::RecordingPanel;
using Corvane::JuceCorvaneLib::Test::TestPreset;

namespace
{
// Panels are found by these exact names. The six characteristics names give the six typed views
// counted further down.
const std::vector<std::string> kAllPanels = {
    "List Packs Filter", "Grid Packs Filter", "List Types Filter", "Grid Types Filter", "List Subtypes Filter",
    "List Designers Filter", "Grid Designers Filter", "List Artists Filter", "List Characteristics Styles Filter",
    "Grid Characteristics Styles Filter", "List Characteristics Genres Filter", "Grid Characteristics Genres Filter",
    "List Characteristics Characteristics Filter", "Grid Characteristics Characteristics Filter",
    "Browser Sound Banks Filter", "Home Instruments Filter", "Home Types Filter", "Home Designers Filter", "Home Banks Filter"};

std::string Names(const std::set<std::string>& names)
{
    return Joined({names.begin(), names.end()});
}

// Looks only among the list views; a home panel is kept in mHomeView and a characteristics panel
// in mTypedViews.
bool Registered(const SmartFilledController& controller, const IFilterPanel* panel)
{
    return std::find(controller.mViews.begin(), controller.mViews.end(), panel) != controller.mViews.end();
}

class PanelBinding : public ::testing::Test
{
protected:
    // A browser view holding the named panels.
    void MakeView(const std::vector<std::string>& names)
    {
        // Destroys the panels of the view before, so controllers that still point at them must
        // have been cleared by then.
        view.clear();
        for (const std::string& name : names)
            view[name] = std::make_unique<RecordingPanel>(name);
    }
    void Bind() { binding.BindPanels(Lookup()); }
    FilterPanelLookup Lookup()
    {
        // A name the view does not hold gives null, which is how a browser without that panel
        // looks to the binding.
        return [this](const std::string& name) -> IFilterPanel* {
            const auto found = view.find(name);
            return found != view.end() ? found->second.get() : nullptr;
        };
    }
    RecordingPanel& Panel(const std::string& name) { return *view.at(name); }

    // Two banks, three visible types of the product, one hidden preset and one of another
    // instrument, which no panel lists.
    void AddCatalogue()
    {
        host.AddPreset(TestPreset("Deep", "Bass", "", "Factory", true, "Anna", "", {"Dark"}));
        // The only preset with a description text; the quote and the percent sign in it serve the
        // search test.
        host.AddPreset(TestPreset("Bright", "Lead", "", "Extra", false, "Ben", "", {"Warm"}, false, "it's 100%"));
        host.AddPreset(TestPreset("Pad1", "Pad", "", "Extra", false, "Anna", "Zed"));
        host.AddPreset(TestPreset("Ghost", "Hidden", "", "Secret", false, "Cleo", "", {}, false, "", 37, true));
        host.AddPreset(TestPreset("Alien", "Alien", "", "Elsewhere", false, "Dan", "", {}, false, "", 12));
    }

    // Declared ahead of the binding, which takes the host and its filters when it is constructed.
    FilterTestHost host;
    FilterPanelBinding binding{host.filters, host};
    std::map<std::string, std::unique_ptr<RecordingPanel>> view;
};

} // namespace

TEST_F(PanelBinding, RequiresAPacksAndATypesPanel)
{
    struct Case
    {
        std::vector<std::string> panels;
        std::string error;   // empty: binds
    };
    // One packs and one types panel are enough, list or grid. The third case offers several types
    // panels but no packs panel, the fourth both packs panels but no types panel.
    const Case cases[] = {
        {{"Grid Packs Filter", "List Types Filter"}, ""},
        {{"List Packs Filter", "Grid Types Filter"}, ""},
        {{"List Types Filter", "Grid Types Filter", "List Subtypes Filter", "Home Types Filter"},
         "SmartFilledComponent named \"List Packs Filter\" or \"Grid Packs Filter\" not found"},
        {{"List Packs Filter", "Grid Packs Filter", "List Designers Filter"},
         "SmartFilledComponent named \"List Types Filter\" or \"Grid Types Filter\" not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Joined(c.panels));
        // The controllers hold plain pointers to the panels that MakeView is about to destroy.
        // Only packs and types need clearing, as the cases that bind contain no other panels.
        host.filters.mPacks.ClearViews();
        host.filters.mTypes.ClearViews();
        MakeView(c.panels);
        if (c.error.empty())
        {
            EXPECT_NO_THROW(Bind());
            for (const auto& [name, panel] : view)
            {
                EXPECT_EQ(panel->resets, 1) << name;
                EXPECT_NE(panel->model, nullptr) << name;
            }
            continue;
        }
        try
        {
            Bind();
            ADD_FAILURE() << "no exception";
        }
        catch (const Corvane::CException& error)
        {
            // Compares the beginning only, so the exception may add text after the message.
            EXPECT_EQ(std::string(error.what()).rfind(c.error, 0), 0u) << error.what();
        }
        // Nothing was registered before the check failed.
        for (const auto& [name, panel] : view)
        {
            EXPECT_EQ(panel->resets, 0) << name;
            EXPECT_EQ(panel->model, nullptr) << name;
            EXPECT_EQ(panel->fills, 0) << name;
        }
        // The fourth case does hold a designers panel and the third a home types panel, so these
        // checks show that found panels were left alone too.
        EXPECT_TRUE(host.filters.mDesigners.mViews.empty());
        EXPECT_EQ(host.filters.mTypes.mHomeView, nullptr);
    }

    try
    {
        // The empty function must be noticed before it is called: calling it would throw
        // std::bad_function_call, which the handler below does not catch.
        binding.BindPanels(FilterPanelLookup());
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Failed to load preset browser");
    }
}

TEST_F(PanelBinding, RegistersEveryPanelWithItsController)
{
    AddCatalogue();
    // Runs before the panels exist, so whatever they show after Bind was handed to them by the
    // binding itself.
    binding.UpdateSmartFilledControllers(false);
    MakeView(kAllPanels);
    Bind();
    PresetFilters& f = host.filters;

    struct Expected
    {
        const char* name;
        SmartFilledController* controller;
        enum { List, Typed, Home } kind;
    };
    const Expected expected[] = {
        {"List Packs Filter", &f.mPacks, Expected::List},
        {"Grid Packs Filter", &f.mPacks, Expected::List},
        {"List Types Filter", &f.mTypes, Expected::List},
        {"Grid Types Filter", &f.mTypes, Expected::List},
        {"List Subtypes Filter", &f.mSubtypes, Expected::List},
        {"List Designers Filter", &f.mDesigners, Expected::List},
        {"Grid Designers Filter", &f.mDesigners, Expected::List},
        {"List Artists Filter", &f.mArtists, Expected::List},
        {"List Characteristics Styles Filter", &f.mCharacteristics, Expected::Typed},
        {"Grid Characteristics Genres Filter", &f.mCharacteristics, Expected::Typed},
        {"Grid Characteristics Characteristics Filter", &f.mCharacteristics, Expected::Typed},
        {"Browser Sound Banks Filter", &f.mSoundBanks, Expected::List},
        {"Home Instruments Filter", &f.mVariations, Expected::Home},
        {"Home Types Filter", &f.mTypes, Expected::Home},
        {"Home Designers Filter", &f.mDesigners, Expected::Home},
        {"Home Banks Filter", &f.mPacks, Expected::Home},
    };
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.name);
        RecordingPanel& panel = Panel(e.name);
        EXPECT_EQ(panel.model, e.controller);
        // Typed panels are bound without a reset, the list and home panels with exactly one.
        EXPECT_EQ(panel.resets, e.kind == Expected::Typed ? 0 : 1);
        EXPECT_EQ(Registered(*e.controller, &panel), e.kind == Expected::List);
        EXPECT_EQ(e.controller->mHomeView == &panel, e.kind == Expected::Home);
        // A typed panel shows only the names of its own group, so it cannot be compared with the
        // controller's whole list.
        if (e.kind != Expected::Typed)
        {
            EXPECT_EQ(panel.items, e.controller->mItems);
        }
    }
    // Extra comes first because Factory is put at the end. Secret and Elsewhere are missing, since
    // their presets are hidden or belong to another instrument.
    EXPECT_EQ(Joined(Panel("Home Banks Filter").items), "Extra,Factory");
    EXPECT_EQ(Joined(Panel("List Characteristics Styles Filter").items), "Dark,Warm");
    EXPECT_EQ(f.mCharacteristics.mTypedViews.size(), 6u);

    // Each controller's stored show-all flag goes back to its panels.
    f.mTypes.mShowAllItems = false;
    f.mTypes.mSelection = {"Lead"};
    // The flag and the selection were written directly, so the panels learn of them only through
    // this call, the home panel along with the list panels.
    binding.RefreshFilterPanels();
    for (const char* name : {"List Types Filter", "Grid Types Filter", "Home Types Filter"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Panel(name).shown);
        EXPECT_TRUE(Panel(name).onlySelected);
    }
    // The packs controller's flag was not touched, so its panel must not follow the types.
    EXPECT_TRUE(Panel("List Packs Filter").shown);
    EXPECT_FALSE(Panel("List Packs Filter").onlySelected);
}

TEST_F(PanelBinding, HomeBanksStayEmptyWithOnlyTheFactoryBank)
{
    host.AddPreset(TestPreset("Deep", "Bass"));
    binding.UpdateSmartFilledControllers(false);
    // The rest of the test means nothing unless Factory is the only bank, so it stops here
    // otherwise.
    ASSERT_EQ(Joined(host.filters.mPacks.mItems), "Factory");
    MakeView({"List Packs Filter", "List Types Filter", "Home Banks Filter", "Home Types Filter"});
    Bind();
    // The home panel is filled once, with an empty list, rather than passed over; the list panel
    // still shows Factory.
    EXPECT_EQ(Panel("Home Banks Filter").fills, 1);
    EXPECT_TRUE(Panel("Home Banks Filter").items.empty());
    EXPECT_EQ(Joined(Panel("List Packs Filter").items), "Factory");
    EXPECT_EQ(Joined(Panel("Home Types Filter").items), "Bass");
}

TEST_F(PanelBinding, ControllersListTheVisibleItemsOfTheProductWhateverIsSelected)
{
    AddCatalogue();
    PresetFilters& f = host.filters;
    // Both selections are set before the update, to show that neither shortens the item lists.
    f.mPacks.mSelection = {"Factory"};
    f.mDesigners.mSelection = {"Anna"};
    Corvane::Test::LogCapture log({"timing"}, "panel-binding-update");

    binding.UpdateSmartFilledControllers(false);
    EXPECT_EQ(Joined(f.mPacks.mItems), "Extra,Factory");
    EXPECT_EQ(Joined(f.mSoundBanks.mItems), "Extra,Factory");
    EXPECT_EQ(Joined(f.mTypes.mItems), "Bass,Lead,Pad");
    EXPECT_EQ(Joined(f.mCharacteristics.mItems), "Dark,Warm");
    EXPECT_EQ(Joined(f.mVariations.mItems), "Lumo V");
    // The update also makes the listed names available, before any matching is worked out.
    EXPECT_EQ(Names(f.mTypes.mAvailable), "Bass,Lead,Pad");
    EXPECT_EQ(host.filterCalls, 0);
    EXPECT_TRUE(log.Contains("UpdateSmartFilledControllers : ")) << log.All();
    // The two forms of the call log different texts, and this one must not claim a refilter.
    EXPECT_FALSE(log.Contains("+ Refilter")) << log.All();

    // A search text does not narrow the item lists either; the refilter runs the preset query.
    f.mState.searchText = "deep";
    binding.UpdateSmartFilledControllers(true);
    EXPECT_EQ(Joined(f.mTypes.mItems), "Bass,Lead,Pad");
    EXPECT_EQ(host.filterCalls, 1);
    // "deep" finds "Deep" whatever the case, and that preset also meets the two selections made at
    // the start, Factory and Anna.
    EXPECT_EQ(host.ResultNames(), std::vector<std::string>{"Deep"});
    EXPECT_TRUE(log.Contains("UpdateSmartFilledControllers + Refilter : ")) << log.All();
}

TEST_F(PanelBinding, MatchingNamesFollowTheOtherPanelsSelections)
{
    AddCatalogue();
    binding.UpdateSmartFilledControllers(false);
    std::vector<std::string> panels = kAllPanels;
    // Takes out the only artists panel, so the artists have nowhere to show matching names.
    panels.erase(std::find(panels.begin(), panels.end(), "List Artists Filter"));
    MakeView(panels);
    Bind();
    PresetFilters& f = host.filters;
    f.mPacks.mSelection = {"Extra"};
    f.mTypes.mSelection = {"Lead"};
    Corvane::Test::LogCapture log({"timing"}, "panel-binding-matching");

    binding.UpdateSmartFilledMatchingNames();
    // A panel's own selection is left out of its matching. If the types counted their own "Lead",
    // "Pad" would look unavailable and could not be added to the selection.
    EXPECT_EQ(Names(f.mPacks.mAvailable), "Extra");      // banks holding a lead
    EXPECT_EQ(Names(f.mTypes.mAvailable), "Lead,Pad");   // types of the Extra bank
    EXPECT_EQ(Names(f.mDesigners.mAvailable), "Ben");   // Extra and Lead
    EXPECT_EQ(Names(f.mVariations.mAvailable), "Lumo V");
    // "Zed" is what the earlier update left there. Recomputed, it would be gone, as its preset is
    // a pad and not a lead.
    EXPECT_EQ(Names(f.mArtists.mAvailable), "Zed");   // no artists panel: not recomputed
    for (const char* step : {"Update Variations.", "Update Types & Subtypes.", "Update Packs.", "Update Designers.",
                             "Time to UpdateSmartFilledMatchingNames : "})
        EXPECT_TRUE(log.Contains(step)) << step << "\n" << log.All();
    EXPECT_FALSE(log.Contains("Update Artists.")) << log.All();
    EXPECT_EQ(Joined(Panel("List Types Filter").items), "Bass,Lead,Pad");   // the list stays whole

    // Characteristics match under the last preset query.
    f.mTypes.mSelection.clear();
    f.mPacks.mSelection = {"Factory"};
    // Needed before the next call, because the new selection reaches the characteristics only
    // through the preset query that this renews. Factory holds only "Deep", which is "Dark".
    f.FilterPresetList(true, false);
    binding.UpdateSmartFilledMatchingNames();
    EXPECT_EQ(Names(f.mCharacteristics.mAvailable), "Dark");
}

TEST_F(PanelBinding, SearchTextMatchesOnlyLiterally)
{
    AddCatalogue();
    binding.UpdateSmartFilledControllers(false);
    MakeView(kAllPanels);
    Bind();
    PresetFilters& f = host.filters;
    struct Case
    {
        const char* search;
        const char* types;
        const char* characteristics;
    };
    // As a wildcard "%" would match every preset, but only the text of "Bright" contains one; "_"
    // occurs nowhere and so finds nothing. "pad" finds "Pad1", which has no characteristics. The
    // last two would make the condition true for all rows if they were read as SQL; as plain text
    // they match nothing.
    const Case cases[] = {
        {"BRIGHT", "Lead", "Warm"},
        {"it's", "Lead", "Warm"},
        {"100%", "Lead", "Warm"},
        {"%", "Lead", "Warm"},
        {"_", "", ""},
        {"pad", "Pad", ""},
        {"' OR 1=1 --", "", ""},
        {"\") OR (1=1", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.search);
        f.mState.searchText = c.search;
        // Run again for each search, since the characteristics follow the last preset query and
        // would otherwise show the result of the case before.
        f.FilterPresetList(true, false);
        binding.UpdateSmartFilledMatchingNames();
        EXPECT_EQ(Names(f.mTypes.mAvailable), c.types);
        EXPECT_EQ(Names(f.mCharacteristics.mAvailable), c.characteristics);
    }
    // The five presets of the catalogue, hidden and foreign ones included, are still there after
    // the odd search texts.
    EXPECT_EQ(host.Sql("SELECT COUNT(*) FROM Preset_Id;"), "5");
}

TEST_F(PanelBinding, NoPanelNeedingMatchingNamesRunsNothing)
{
    AddCatalogue();
    binding.UpdateSmartFilledControllers(false);
    MakeView(kAllPanels);
    Bind();
    PresetFilters& f = host.filters;
    // These are the controllers whose matching names could be recomputed; with the flag off they
    // count as having no visible panel, although the panels are bound.
    for (SmartFilledController* controller : std::initializer_list<SmartFilledController*>{
             &f.mCharacteristics, &f.mVariations, &f.mArtists, &f.mTypes, &f.mPacks, &f.mDesigners})
        controller->mFilterVisible = false;
    // Gives the call something to find: if it ran, this selection would cut the available types
    // down to "Bass".
    f.mPacks.mSelection = {"Factory"};
    const std::set<std::string> types = f.mTypes.mAvailable;
    // The database channel is captured as well, so a query without a timing line would also show.
    Corvane::Test::LogCapture log({"timing", "database"}, "panel-binding-idle");

    binding.UpdateSmartFilledMatchingNames();
    EXPECT_EQ(log.All(), "");
    // Compared with the copy made before the call, so a silent recalculation would be noticed too.
    EXPECT_EQ(f.mTypes.mAvailable, types);
}
