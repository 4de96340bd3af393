/*
 * Checks the filter controllers one at a time against a real preset database: tests add presets
 * through the host, run a controller's item query and compare the lists, selections and SQL text
 * that come out. Many tests write fields such as mSelection, mAvailable and mInfo directly, which
 * skips the notifications that the setters send, and then call the one method under test.
 * RecordingPanel stands in for the user interface and counts what it is told, while the host
 * counts filter runs, usage events and panel closings.
 */
#include "FilterTestHost.h"

#include "jucecorvanelib/src/PresetBrowser/PresetQueryFragments.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::FilterTestHost;
using Corvane::JuceCorvaneLib::Test::Joined;
using Corvane::JuceCorvaneLib::Test::RecordingPanel;
using Corvane::JuceCorvaneLib::Test::TestPreset;

namespace
{
// The framework builds a new fixture for each test, so presets, selections and counters do not
// carry over from one test to the next.
class FilterControllers : public ::testing::Test
{
protected:
    // The item query the browser runs for a category: every visible preset of the product.
    SqlText ItemsQuery(SmartFilledController& controller)
    {
        // The product number goes in as text between the two halves of the join. The alias comes
        // from the controller's mInfo, so the same helper serves artists, packs, types and the
        // rest.
        return controller.BuildItemsQuery(kPresetJoins + "37" + kJoinAllowed, " WHERE " + kVisibleCondition,
                                          controller.mInfo.alias, "", "");
    }

    FilterTestHost host;
};

} // namespace

TEST_F(FilterControllers, SelectionTogglesResetsAndNotifies)
{
    SmartFilledController& artists = host.filters.mArtists;
    RecordingPanel panel;
    artists.AddView(&panel);
    artists.SelectItem("A", false, false, false);
    artists.SelectItem("B", true, true, true);
    EXPECT_EQ(Joined({artists.mSelection.begin(), artists.mSelection.end()}), "A,B");
    // Two items were picked but only one filter run and one saved-state refresh follow: the click
    // on A passed false for its flags, the click on B passed true.
    EXPECT_EQ(host.filterCalls, 1);
    EXPECT_EQ(host.savedStateRefreshes, 1);
    EXPECT_EQ(host.usageEvents, (std::vector<std::string>{"Filter/Artists/\"A\"", "Filter/Artists/\"B\""}));

    artists.SelectItem("A", true, false, false);   // selected: removed even when additive
    EXPECT_EQ(Joined({artists.mSelection.begin(), artists.mSelection.end()}), "B");
    artists.SelectItem("C", false, false, false);   // a plain click starts a new selection
    EXPECT_EQ(Joined({artists.mSelection.begin(), artists.mSelection.end()}), "C");
    // Four clicks but three events: taking A out of the selection reports nothing.
    EXPECT_EQ(host.usageEvents.size(), 3u);
    // A lower bound, because the exact number of refills is not what this test fixes.
    EXPECT_GE(panel.fills, 4);

    // The characteristics always add, and never reset.
    FilterCharacteristicsController& styles = host.filters.mCharacteristics;
    styles.SelectItem("Warm", false, false, false);
    styles.SelectItem("Dark", false, false, false);
    EXPECT_EQ(styles.GetSelectedCount(), 2u);

    // A new single type clears the subtypes without filtering again.
    host.filters.mSubtypes.mSelection = {"Sub Bass"};
    // Taken just before the click, so the comparison below sees only what the new type causes.
    const int calls = host.filterCalls;
    host.filters.mTypes.SelectItem("Lead", false, false, false);
    EXPECT_TRUE(host.filters.mSubtypes.mSelection.empty());
    EXPECT_EQ(host.filters.mSubtypes.mFocusedIndex, 0);
    EXPECT_EQ(host.filterCalls, calls);
}

TEST_F(FilterControllers, SetSelectionAndAllEntry)
{
    SmartFilledController& artists = host.filters.mArtists;
    RecordingPanel panel;
    artists.AddView(&panel);
    // Adding the view may fill the panel already, so the later checks count from here.
    const int fills = panel.fills;
    artists.SetSelection({}, true);   // nothing to nothing: no refresh, no filtering
    EXPECT_EQ(panel.fills, fills);
    EXPECT_EQ(host.filterCalls, 0);

    artists.SetAllEntry(false, false);   // unchanged: nothing at all
    EXPECT_EQ(panel.fills, fills);
    artists.SetAllEntry(true, true);     // hidden "All": flags stored, no entry
    EXPECT_TRUE(artists.mItems.empty());
    EXPECT_EQ(panel.fills, fills + 1);
    // Switches the entry off again, so that the next call starts from a list without "All".
    artists.SetAllEntry(false, false);
    artists.SetAllEntry(true, false);
    EXPECT_EQ(Joined(artists.mItems), "All");
    EXPECT_EQ(artists.mAvailable.count("All"), 1u);

    artists.SetSelection({"x", "All", "x"}, true);   // "All" stands for no restriction
    EXPECT_TRUE(artists.mSelection.empty());
    // The stored selection is empty before and after, yet handing in a list with names counts as a
    // change and filters once.
    EXPECT_EQ(host.filterCalls, 1);
    artists.SetAllEntry(false, false);
    EXPECT_TRUE(artists.mItems.empty());
    EXPECT_EQ(artists.mAvailable.count("All"), 0u);
}

TEST_F(FilterControllers, ItemsAreListedSortedAndPruned)
{
    // These names go into the artist field, the seventh, behind "D" as designer. Alice comes twice
    // and must be listed once.
    for (const char* designer : {"bob", "Alice", "carl", "Alice"})
        host.AddPreset({std::string("P ") + designer + std::to_string(host.filters.mArtists.mItems.size()), "Bass", "", "Factory",
                        true, "D", designer});
    // The last value hides this preset, so Zed must not turn up among the artists.
    host.AddPreset({"Hidden", "Bass", "", "Factory", true, "D", "Zed", {}, false, "", 37, true});
    SmartFilledController& artists = host.filters.mArtists;
    RecordingPanel panel;
    artists.AddView(&panel);
    // No preset has "Gone", so the query run below, called with true, drops it from the selection
    // and keeps "bob".
    artists.mSelection = {"bob", "Gone"};
    artists.RunItemsQuery(ItemsQuery(artists), true);
    EXPECT_EQ(Joined(artists.mItems), "Alice,bob,carl");
    EXPECT_EQ(Joined(panel.items), "Alice,bob,carl");
    EXPECT_EQ(Joined({artists.mAvailable.begin(), artists.mAvailable.end()}), "Alice,bob,carl");
    EXPECT_EQ(Joined({artists.mSelection.begin(), artists.mSelection.end()}), "bob");

    // The extra restriction of a category, written after the caller's condition.
    artists.mInfo.extraColumn = "name";
    // The value is put into the SQL as it stands, so it brings its own quotes.
    artists.mInfo.extraValue = "'carl'";
    // Operator 1 gives "!=" in the item query, which takes carl out of the list.
    artists.mInfo.extraOperator = 1;
    artists.RunItemsQuery(ItemsQuery(artists), false);
    EXPECT_EQ(Joined(artists.mItems), "Alice,bob");
    const std::string query = ItemsQuery(artists).sql;
    // The tail is 21 characters long: 5 for " AND ", 6 for "a.name", 4 for " != " and 6 for
    // "'carl'".
    EXPECT_EQ(query.substr(query.size() - 21), " AND a.name != 'carl'");
}

TEST_F(FilterControllers, CaseInsensitiveOrderPutsHighBytesFirst)
{
    // The accented name starts with byte 0xC3, which is -61 as a signed char and so lies below the
    // ASCII letters. "alp" comes before "Alpha" as its prefix, and "beta" and "Beta", equal but
    // for case, keep the order they came in.
    std::vector<std::string> names = {"beta", "Alpha", "\xC3\xA9t\xC3\xA9", "alp", "All", "Beta"};
    host.filters.mArtists.SortItems(names);
    EXPECT_EQ(Joined(names), "\xC3\xA9t\xC3\xA9,All,alp,Alpha,beta,Beta");
}

TEST_F(FilterControllers, KeyConditionsUseTheSelectedRows)
{
    const int pack3 = host.model.GetOrAddPack("Three", true);
    const int pack7 = host.model.GetOrAddPack("Se'ven", false);
    PacksController& packs = host.filters.mPacks;
    SqlText condition;
    SqlText joins;
    packs.mSelection = {"Three", "Se'ven"};
    packs.BuildSelectionCondition(" OR ", condition, joins);
    // The keys follow the order of the names, "Se'ven" before "Three", not the order in which the
    // packs were added.
    EXPECT_EQ(condition.sql, "(pack=" + std::to_string(pack7) + " OR pack=" + std::to_string(pack3) + ")");
    // Only the integer keys reach the condition, so there is nothing to bind, and the quote in
    // "Se'ven" does not show up in the text.
    EXPECT_TRUE(condition.params.empty());
    EXPECT_TRUE(joins.empty());

    // Neither is the name of a pack. The second would match every row if it were pasted into the
    // lookup as SQL; as a plain name it finds none. The condition variable still holds the text
    // from above, so it must also be emptied.
    packs.mSelection = {"Missing", "x' OR '1'='1"};
    packs.BuildSelectionCondition(" OR ", condition, joins);
    EXPECT_TRUE(condition.empty());

    // With the extra restriction the key lookup always compares with " = ".
    packs.mInfo.extraColumn = "factory";
    packs.mInfo.extraValue = "1";
    packs.mInfo.extraOperator = 1;
    packs.mSelection = {"Three", "Se'ven"};
    packs.BuildSelectionCondition(" OR ", condition, joins);
    // Only "Three" was added with true. With "!=" the result would have been the key of "Se'ven"
    // instead.
    EXPECT_EQ(condition.sql, "(pack=" + std::to_string(pack3) + ")");
}

TEST_F(FilterControllers, TypesMergeTheirSubtypes)
{
    host.AddPreset({"a", "Bass", "Sub Bass"});
    host.AddPreset({"b", "Lead", "Solo Lead"});
    host.AddPreset({"c", "Lead", "Hard Lead"});
    host.AddPreset({"d", "Pad", "Choir"});
    const std::string bass = host.model.GetTypeKey("Bass");
    const std::string lead = host.model.GetTypeKey("Lead");
    const std::string solo = host.model.GetSubtypeKey("Solo Lead", "Lead");
    FilterSubtypesController& subtypes = host.filters.mSubtypes;
    // Has to run first: it fills the grouping by type that GetSubtypes and the type condition
    // read.
    subtypes.RunItemsQuery(ItemsQuery(subtypes), false);
    EXPECT_EQ(Joined(subtypes.GetSubtypes("Lead")), "Hard Lead,Solo Lead");

    FilterTypesController& types = host.filters.mTypes;
    types.mSelection = {"Bass", "Lead"};
    subtypes.mSelection = {"Solo Lead"};
    SqlText condition;
    SqlText joins;
    types.BuildSelectionCondition(" OR ", condition, joins);
    // Bass has no selected subtype and is matched as a whole type. Lead has one, so its subtype
    // condition takes the place of the type condition; both joined by OR would let the other leads
    // back in.
    EXPECT_EQ(condition.sql, "(type_v2=" + bass + " OR subtype_v2=" + solo + ")");

    // "All" among the subtypes does not narrow its type.
    subtypes.SetAllEntry(true, false);
    subtypes.mSelection = {"All"};
    condition.clear();
    types.BuildSelectionCondition(" OR ", condition, joins);
    EXPECT_EQ(condition.sql, "(type_v2=" + bass + " OR type_v2=" + lead + ")");

    // The subtype panel lists the subtypes of the selected types, each list led by "All".
    RecordingPanel panel;
    subtypes.AddView(&panel);
    types.mSelection = {"Lead"};
    // Choir belongs to Pad, which is not selected; being selected itself is enough to bring its
    // group into the panel.
    subtypes.mSelection = {"Choir"};
    subtypes.RefreshViews();
    EXPECT_EQ(Joined(panel.items), "All,Hard Lead,Solo Lead,All,Choir");
    // An index past the end gives the last entry of the selected type's list, not the last one in
    // the panel, which would be Choir.
    EXPECT_EQ(subtypes.GetItemAt(99), "Solo Lead");
    subtypes.mAvailable = {"Hard Lead"};
    // In Lead's list "All" is 0, "Hard Lead" 1 and "Solo Lead" 2. Only the middle one was made
    // available above, so "All" drops out too.
    EXPECT_EQ(subtypes.GetVisibleItemIndices(), (std::vector<int32_t>{1}));
}

TEST_F(FilterControllers, SubtypesNeedTheTypesAlias)
{
    host.AddPreset({"a", "Bass", "Sub Bass"});
    FilterSubtypesController& subtypes = host.filters.mSubtypes;
    // This statement joins the subtypes but no types table, so the rows cannot tell which type a
    // subtype belongs to.
    subtypes.RunItemsQuery(SqlText("SELECT DISTINCT st.name FROM Preset_Id pi INNER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2"),
                           false);
    EXPECT_EQ(Joined(subtypes.mItems), "Sub Bass");
    // The names are listed all the same; only the grouping stays empty.
    EXPECT_TRUE(subtypes.mSubtypesByType.empty());
}

TEST_F(FilterControllers, TypesInBuiltInOrderOnly)
{
    // Sorting types also removes names: "Unknown" has no place in the built-in order, and "All"
    // goes as well.
    std::vector<std::string> names = {"Pad", "Unknown", "Bass", "All", "Lead"};
    host.filters.mTypes.SortItems(names);
    EXPECT_EQ(Joined(names), "Bass,Lead,Pad");
}

TEST_F(FilterControllers, DesignersByPresetCount)
{
    // The counts lie around the limit: 14 presets are too few to be listed, 15 are just enough.
    const std::pair<const char*, int> designers[] = {{"Few", 14}, {"Many", 20}, {"Just", 15}};
    for (const auto& [designer, count] : designers)
        for (int i = 0; i < count; ++i)
            host.AddPreset({std::string(designer) + std::to_string(i), "Bass", "", "Factory", true, designer});
    FilterDesignersController& controller = host.filters.mDesigners;
    controller.SetAllEntry(true, false);
    controller.RunItemsQuery(ItemsQuery(controller), false);
    // The order is by falling count, 20 before 15, and "All" stands last here, while the subtype
    // lists begin with it.
    EXPECT_EQ(Joined(controller.mItems), "Many,Just,All");
}

TEST_F(FilterControllers, VariationsAndMultiCondition)
{
    FilterVariationsController& variations = host.filters.mVariations;
    const SqlText query = ItemsQuery(variations);
    EXPECT_NE(query.sql.find("SELECT DISTINCT v.display_name as name0 "), std::string::npos);
    EXPECT_EQ(query.sql.substr(query.sql.size() - 34), " AND pi.instrument_key NOT IN ('')");
    host.AddPreset({"a"});
    variations.RunItemsQuery(query, false);
    EXPECT_EQ(Joined(variations.mItems), "Lumo V");

    SqlText condition;
    SqlText joins;
    variations.mSelection = {"Multi"};
    variations.BuildSelectionCondition(" OR ", condition, joins);
    // "Multi" is no row with a key of its own, so it becomes a test that both parts of the
    // instrument key are set.
    EXPECT_EQ(condition.sql, "(v.name='Orvisk' AND pi.instrument_key_part1 != 0 AND pi.instrument_key_part2 != 0)");
    variations.mSelection = {"Multi", "Lumo V"};
    variations.BuildSelectionCondition(" OR ", condition, joins);
    // Beside a real variation "Multi" adds nothing; only the key of "Lumo V" is left.
    EXPECT_EQ(condition.sql, "(instrument_variation_key_id=1)");
}

TEST_F(FilterControllers, PacksOrderAndHomePanel)
{
    host.AddPreset({"a", "Bass", "", "Factory", true});
    RecordingPanel list;
    RecordingPanel home;
    PacksController& packs = host.filters.mPacks;
    packs.AddView(&list);
    packs.mHomeView = &home;
    packs.RunItemsQuery(ItemsQuery(packs), false);
    EXPECT_EQ(Joined(list.items), "Factory");
    // With Factory as the only bank the home panel gets no items, though the list panel shows it.
    EXPECT_TRUE(home.items.empty());
    EXPECT_GE(list.colourSignals, 1);

    host.AddPreset({"b", "Bass", "", "mine", false});
    host.AddPreset({"c", "Bass", "", "Beta", true});
    host.AddPreset({"d", "Bass", "", "alpha", false});
    packs.RunItemsQuery(ItemsQuery(packs), false);
    // Beta, added with true, leads; the packs added with false follow by name; Factory stands last
    // although it was added with true too. The home panel takes the whole list now that there is
    // more than one bank.
    EXPECT_EQ(Joined(packs.mItems), "Beta,alpha,mine,Factory");
    EXPECT_EQ(Joined(home.items), "Beta,alpha,mine,Factory");
}

TEST_F(FilterControllers, StorePackPictureCopiedUnderThePackName)
{
    host.AddPreset({"a", "Bass", "", "Store Pack", true});
    host.AddPreset({"b", "Bass", "", "../escape", true});
    const auto icons = host.folder.Path() / "icons";
    const auto pictures = host.folder.Path() / "pictures";
    boost::filesystem::create_directories(icons);
    boost::filesystem::create_directories(pictures);
    std::ofstream(icons / "42.png") << "png";
    // This picture exists as well, so a missing copy for "../escape" cannot be put down to a
    // missing source.
    std::ofstream(icons / "43.png") << "png";
    host.Sql("INSERT INTO Purchasable_Packs (product_id, name, baseline, description, icons_folder) VALUES (42, 'Store Pack', '', '', '" +
             (icons.string() + "/") + "'), (43, '../escape', '', '', '" + (icons.string() + "/") + "')");
    PacksController& packs = host.filters.mPacks;
    RecordingPanel panel;
    // The folder is handed over with its closing slash, like the icon folders in the table above.
    panel.imageFolder = pictures.string() + "/";
    panel.images["Store Pack"] = "shown.png";
    packs.AddView(&panel);
    packs.RunItemsQuery(ItemsQuery(packs), false);
    EXPECT_EQ(packs.mPurchasablePacks.at("Store Pack"), 42);
    // The panel's own image is the answer; the copied file is a separate effect, checked next.
    EXPECT_EQ(packs.GetItemImage("Store Pack"), "shown.png");
    EXPECT_TRUE(boost::filesystem::exists(pictures / "Store Pack.png"));
    packs.GetItemImage("../escape");   // no single path component: nothing copied
    // "../escape.png" seen from the pictures folder would be this very path.
    EXPECT_FALSE(boost::filesystem::exists(host.folder.Path() / "escape.png"));
}

TEST_F(FilterControllers, CharacteristicsGroupedByType)
{
    host.AddPreset({"a", "Bass", "", "Factory", true, "D", "", {"Warm", "it's"}});
    host.AddPreset({"b", "Bass", "", "Factory", true, "D", "", {"Dark"}});
    FilterCharacteristicsController& styles = host.filters.mCharacteristics;
    RecordingPanel typed("List Characteristics Styles Filter");
    styles.AddTypedView({"Styles", &typed});
    styles.RunItemsQuery(ItemsQuery(styles), false);
    // Case is ignored here: by bytes "Warm" would come before "it's".
    EXPECT_EQ(Joined(styles.mNamesByType.at("Styles")), "Dark,it's,Warm");
    EXPECT_EQ(Joined(typed.items), "Dark,it's,Warm");

    // It has the same name and type as the first panel, so it takes that panel's place instead of
    // joining it.
    RecordingPanel replacement("List Characteristics Styles Filter");
    styles.AddTypedView({"Styles", &replacement});
    EXPECT_TRUE(typed.removed);
    EXPECT_EQ(styles.mTypedViews.size(), 1u);

    styles.SetCurrentType("Styles");
    styles.mAvailable = {"Dark", "Warm"};
    EXPECT_EQ(Joined(styles.GetVisibleItems()), "Dark,Warm");
    EXPECT_EQ(styles.IndexOfItem("Dark"), 0);
    // Positions count the shown items only. "it's" is not available and gives 0, not -1, and
    // "Warm", third in the whole list, gives 1.
    EXPECT_EQ(styles.IndexOfItem("it's"), 0);
    EXPECT_EQ(styles.IndexOfItem("Warm"), 1);
    // GetItemAt counts in the type's whole list, hidden items included, so it is not the reverse
    // of IndexOfItem.
    EXPECT_EQ(styles.GetItemAt(1), "it's");
    // Styles has three names, so index 3 is read from mItems, or gives an empty string when that
    // list is no longer.
    EXPECT_EQ(styles.GetItemAt(3), styles.mItems.size() > 3 ? styles.mItems[3] : std::string());

    SqlText condition;
    SqlText joins;
    styles.mSelection = {"it's", "Warm"};
    styles.BuildSelectionCondition(" OR ", condition, joins);
    EXPECT_EQ(condition.sql, "c0.name IN ( ? , ? )");
    // The names are bound in the selection's byte order, where "W" comes before "i".
    EXPECT_EQ(condition.params, (SqlParams{std::string("Warm"), std::string("it's")}));
    EXPECT_NE(joins.sql.find("JOIN Characteristics c0"), std::string::npos);
}

TEST_F(FilterControllers, ShownItemsAndKeyboardSteps)
{
    SmartFilledController& artists = host.filters.mArtists;
    artists.mItems = {"a", "b", "c", "d", "e"};
    artists.mAvailable = {"a"};
    struct Case
    {
        int current;
        int step;
        bool wrap;
        bool unit;
        int expected;
    };
    // Only "a" at 0 is available. Going forward from 2 finds nothing at 3 or 4 and ends on the
    // last index, 4; with wrapping it goes on round to 0. Starting on 0, which is shown itself,
    // the same search stays there. The last case has a step of 7, far past the end, and must still
    // give an index inside the list.
    const Case cases[] = {
        {2, 1, false, false, 4}, {2, 1, true, false, 0}, {2, -1, false, false, 0}, {0, 1, false, false, 0},
        {0, -1, true, false, 0}, {2, 0, false, false, 2}, {1, 7, false, true, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.current) + " " + std::to_string(c.step) + " " + std::to_string(c.wrap));
        artists.mWrapAround = c.wrap;
        EXPECT_EQ(artists.GetNextVisibleIndex(c.current, c.step, c.unit), c.expected);
    }
    artists.mAvailable = {"a", "d"};
    artists.mWrapAround = false;
    // "b" and "c" are skipped as unavailable, so one step from 0 lands on "d" at 3.
    EXPECT_EQ(artists.GetNextVisibleIndex(0, 1, true), 3);

    EXPECT_FALSE(artists.IsItemShown("b", true));
    artists.mShowUnavailable = true;
    EXPECT_TRUE(artists.IsItemShown("b", true));
    // From here the selection alone decides: "a" is available but not selected and disappears,
    // while "b" shows once it is selected.
    artists.mShowAllItems = false;
    EXPECT_FALSE(artists.IsItemShown("a", true));
    artists.mSelection = {"b"};
    EXPECT_TRUE(artists.IsItemShown("b", true));
    EXPECT_FALSE(artists.IsItemShown("", false));
    EXPECT_EQ(artists.GetItemAt(-1), "");
    EXPECT_EQ(artists.IndexOfItem("zz"), -1);

    RecordingPanel panel;
    artists.AddView(&panel);
    // The focus has to be set first, since SelectFocusedItem takes its item from it; index 3 is
    // "d", which replaces the selected "b".
    artists.SetFocusedIndex(3, 0.0f);
    artists.SelectFocusedItem();
    EXPECT_EQ(Joined({artists.mSelection.begin(), artists.mSelection.end()}), "d");
    EXPECT_EQ(panel.highlighted, 3);
    EXPECT_EQ(panel.scrolled, 3);
    EXPECT_EQ(panel.refreshedItems, std::vector<int32_t>{3});

    // The flag has been false since the assignment above, yet the panel is still told and laid out
    // once.
    artists.SetShowAllItems(false);
    EXPECT_FALSE(panel.shown);
    EXPECT_TRUE(panel.visible);
    EXPECT_TRUE(panel.onlySelected);
    EXPECT_EQ(panel.layouts, 1);
}

TEST_F(FilterControllers, DescriptionsClicksAndPictures)
{
    host.Sql("INSERT INTO Descriptions (table_display_name, name, description) VALUES ('Artists', 'Ann', 'plays'), "
             "('Artists', 'Multi', 'multi text'), ('Banks', 'Ann', 'other')");
    SmartFilledController& artists = host.filters.mArtists;
    artists.SetDescriptionInfo(artists.mInfo, &host);
    // Only the two rows filed under 'Artists' are taken; the 'Banks' row for the same name Ann
    // must not replace "plays".
    EXPECT_EQ(artists.mDescriptions.size(), 2u);
    RecordingPanel panel;
    panel.images["Ann"] = "ann.png";
    artists.AddView(&panel);
    const FilterItemButton button{10, 20, 31, 9, "Ann"};
    artists.ShowItemDescription(&button, true, false, 1.0f);
    // The position is the middle of the button in whole numbers: 10 + 31 / 2 = 25 and 20 + 9 / 2 =
    // 24.
    EXPECT_EQ(host.lastDescription, (std::vector<std::string>{"25,24", "Ann", "plays", "ann.png"}));
    // A null button must be accepted; the test asks no more than that the call returns.
    artists.ShowItemDescription(nullptr, true, false, 1.0f);

    artists.OnItemClicked(true);
    host.commandKey = true;
    artists.OnItemClicked(true);
    // Only the click without the command key closed the panel.
    EXPECT_EQ(host.panelCloses, 1);
    host.filters.mCharacteristics.OnItemClicked(true);
    // The third signal comes from the characteristics click, made while the command key is still
    // held.
    EXPECT_EQ(host.keepOpenSignals, (std::vector<bool>{false, true, true}));
}
