// The preset pop-up menu over an in-memory preset database: the packs and types menus, their
// item ids and entries, ticks, the instrument of the queries, parts of multi presets,
// characteristic groups, and the chosen item.

#include "jucecorvanelib/src/Preset/PresetLoader.h"
#include "jucecorvanelib/src/PresetManager/PresetPopupMenu.h"
#include "tests/presets/NeutralBrowserController.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Corvane::JuceCorvaneLib;
using Node = PresetPopupMenu::Node;

namespace
{

// Test data builder. Instrument 37 by default is also the current instrument of MenuManager, so a
// preset built without an instrument shows up in the menus. The "Mood" list is created even when
// it is empty, because Matching reads it with at(), which throws on a missing key.
PresetDataId Preset(std::string name, std::string bank, bool factory, std::string type, std::string subtype = {},
                    std::vector<std::string> characs = {}, int32_t instrument = 37, int32_t mode = eMode_Single)
{
    PresetDataId id;
    id.mName = std::move(name);
    id.mBank = std::move(bank);
    id.mIsFactory = factory;
    id.mType = std::move(type);
    id.mSubtype = std::move(subtype);
    id.mCharacteristics["Mood"] = std::move(characs);
    id.mInstrument = instrument;
    id.mMode = mode;
    return id;
}

// The database's answers as the browser controller gives them, and the last query's instrument.
class MenuBrowser : public Corvane::Test::NeutralBrowserController
{
public:
    // Tests overwrite this list to set up a scene. Its order matters: the queries answer in this
    // order, and pack and type names come out by first appearance.
    std::vector<PresetDataId> presets;
    // Answered as it stands, with no filtering and no link to presets.
    std::vector<PresetDataId> resultList;
    PresetMenuFilterState filters;
    // Both fields are overwritten by each query passed through Record, so after a menu is built
    // they show just the last one.
    InstrumentId lastInstrument = 0;
    int32_t lastMode = -1;

    // Collects each bank name once by linear search. The mode does not filter here; it is only
    // recorded for the tests to check.
    std::vector<std::string> GetInstrumentBankNames(int32_t origin, int32_t mode, InstrumentId instrument) override
    {
        std::vector<std::string> names;
        for (const PresetDataId& id : Matching("", origin, "", instrument, "", {}))
            if (std::find(names.begin(), names.end(), id.mBank) == names.end())
                names.push_back(id.mBank);
        return Record(mode, instrument, names);
    }
    // Works like the bank query, but an empty pack means the types of all packs.
    std::vector<std::string> GetPresetTypes(int32_t mode, const std::string& pack, int32_t origin,
                                            InstrumentId instrument) override
    {
        std::vector<std::string> names;
        for (const PresetDataId& id : Matching(pack, origin, "", instrument, "", {}))
            if (std::find(names.begin(), names.end(), id.mType) == names.end())
                names.push_back(id.mType);
        return Record(mode, instrument, names);
    }
    std::vector<PresetDataId> GetPresets(int32_t mode, InstrumentId instrument) override
    {
        // Origin 2 takes factory and user presets alike.
        return Record(mode, instrument, Matching("", 2, "", instrument, "", {}));
    }
    std::vector<PresetDataId> GetPresetsByTypesAndPacks(int32_t mode, const std::string& pack, int32_t origin,
                                                        const std::string& type, InstrumentId instrument,
                                                        const std::string& subtype,
                                                        const std::vector<std::string>& characs) override
    {
        return Record(mode, instrument, Matching(pack, origin, type, instrument, subtype, characs));
    }
    PresetMenuFilterState GetMenuFilterState() override { return filters; }
    std::vector<PresetDataId> GetResultListPresets() override { return resultList; }

private:
    // Notes the query's mode and instrument and hands the answer through, which lets each override
    // finish in one return statement.
    template <class T>
    T Record(int32_t mode, InstrumentId instrument, T answer)
    {
        lastMode = mode;
        lastInstrument = instrument;
        return answer;
    }
    // The one filter behind the four queries. An empty pack, type, subtype or characteristic list
    // sets no restriction, and the matches keep the order of presets.
    std::vector<PresetDataId> Matching(const std::string& pack, int32_t origin, const std::string& type,
                                       InstrumentId instrument, const std::string& subtype,
                                       const std::vector<std::string>& characs) const
    {
        std::vector<PresetDataId> found;
        for (const PresetDataId& id : presets)
        {
            const auto& mood = id.mCharacteristics.at("Mood");
            // The preset must carry each requested characteristic. all_of is true for an empty
            // request, so a query without characteristics passes here.
            const bool hasAll = std::all_of(characs.begin(), characs.end(), [&](const std::string& c) {
                return std::find(mood.begin(), mood.end(), c) != mood.end();
            });
            // Origin 0 keeps factory presets, 2 keeps both kinds, and another value such as 1
            // keeps user presets. Instrument 105 matches presets of all instruments; otherwise the
            // ids must be equal.
            if ((pack.empty() || id.mBank == pack) && (origin == 2 || id.mIsFactory == (origin == 0)) &&
                (type.empty() || id.mType == type) && (subtype.empty() || id.mSubtype == subtype) && hasAll &&
                (instrument == 105 || InstrumentId(id.mInstrument) == instrument))
                found.push_back(id);
        }
        return found;
    }
};

// A manager whose browser controller is the in-memory one. It opens the protected state that the
// tests need to change.
class MenuManager : public IPresetManager
{
public:
    MenuManager() : IPresetManager(nullptr)
    {
        mPresetLoader = std::make_unique<PresetLoader>(*this);
        auto browser = std::make_unique<MenuBrowser>();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr null.
        mBrowser = browser.get();
        mPresetBrowserController = std::move(browser);
        // Same instrument as the default in Preset(), so the menus find the default presets.
        mCurrentPreset.mId.mInstrument = 37;
    }
    MenuBrowser& Browser() { return *mBrowser; }
    PresetData& Current() { return mCurrentPreset; }
    // Browser() must not be called after this, because mBrowser would point to the destroyed
    // controller.
    void DropBrowser() { mPresetBrowserController.reset(); }

private:
    // Not owned: the controller lives in mPresetBrowserController of the base class.
    MenuBrowser* mBrowser;
};

// Looks at direct children only and returns the first match, or null. The pointer leads into the
// tree itself, so read what you need from it before the menu is built again.
const Node* Child(const Node& menu, const std::string& text)
{
    for (const Node& child : menu.children)
        if (!child.separator && child.text == text)
            return &child;
    return nullptr;
}

// Separators become "-", so an expected list also checks where the groups are divided.
std::vector<std::string> Texts(const Node& menu)
{
    std::vector<std::string> texts;
    for (const Node& child : menu.children)
        texts.push_back(child.separator ? "-" : child.text);
    return texts;
}

// Every item below the node: its entry names the preset it shows.
void ExpectItemsMatchEntries(const Node& menu, const PresetPopupMenu& owner)
{
    for (const Node& child : menu.children)
    {
        // Ids count from 1 while mEntries counts from 0: item 1 belongs to mEntries[0]. Nodes
        // without a positive id have no entry to compare.
        if (child.itemId > 0)
        {
            // Keeps the index below in range. A failing ASSERT returns from this call only, so the
            // levels above go on with their remaining children.
            ASSERT_LE(size_t(child.itemId), owner.mEntries.size());
            const auto& entry = owner.mEntries[size_t(child.itemId - 1)];
            // A multi preset can have one item per part, and those items need not carry the
            // preset's name.
            if (entry.id.mMode != eMode_Multi)
            {
                EXPECT_EQ(entry.id.mName, child.text);
            }
        }
        ExpectItemsMatchEntries(child, owner);
    }
}

class PresetMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three factory presets and one user preset for instrument 37, plus "Other" for instrument
        // 12, which must stay out of the menus while 37 is current.
        mManager.Browser().presets = {
            Preset("Glass", "Factory A", true, "Pads"), Preset("Organ", "Factory A", true, "keys"),
            Preset("Warm", "Factory A", true, "Pads"), Preset("Mine", "My Pack", false, "Pads"),
            Preset("Other", "Factory A", true, "Pads", {}, {}, 12),
        };
    }
    // Declared before the menu, which is constructed from it; members are destroyed in reverse
    // order, so the manager also outlives the menu.
    MenuManager mManager;
    PresetPopupMenu mMenu{mManager, PresetPopupMenu::kAll, true};
};

TEST_F(PresetMenu, PacksMenuListsEveryPackWithItsSectionsAndItemsNumberedByEntry)
{
    mManager.Browser().resultList = {Preset("Warm", "Factory A", true, "Pads")};
    // With false as the last argument the call returns -1, and the tree it built can be read
    // through GetMenu().
    EXPECT_EQ(mMenu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false), -1);
    const Node& menu = mMenu.GetMenu();
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"All Packs", "-", "Factory A", "-", "My Pack"}));
    // Sections sorted byte-wise: "Pads" before "keys"; presets of other instruments left out.
    const Node* factory = Child(menu, "Factory A");
    // ASSERT, not EXPECT, because the pointer is dereferenced right after.
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(Texts(*factory), (std::vector<std::string>{"All Presets", "-", "Filter", "-", "Pads", "keys"}));
    EXPECT_EQ(Texts(*Child(*factory, "Pads")), (std::vector<std::string>{"Glass", "Warm"}));
    EXPECT_EQ(Texts(*Child(*factory, "All Presets")), (std::vector<std::string>{"Glass", "Organ", "Warm"}));
    EXPECT_EQ(mManager.Browser().lastInstrument, 37u);
    EXPECT_EQ(mManager.Browser().lastMode, 2);
    ExpectItemsMatchEntries(menu, mMenu);
    // The last types menu built (the user pack): one entry for its "Filter" row.
    EXPECT_EQ(mMenu.mFilterEntryCount, 1);
    // The entry at index mAllPresetsEntryCount belongs to the "Filter" row. It is marked by
    // kFilterPartIndex in place of a part number.
    EXPECT_EQ(mMenu.mEntries[size_t(mMenu.mAllPresetsEntryCount)].partIndex, PresetPopupMenu::kFilterPartIndex);

    // Without a filter sub-menu and with the types menu: one level less.
    mMenu.mShowFilterMenu = false;
    mMenu.ShowPopupMenu(PresetPopupMenu::kTypesMenu, false);
    // The two separators are neighbours because the "Filter" row that stood between them is gone.
    EXPECT_EQ(Texts(mMenu.GetMenu()), (std::vector<std::string>{"All Presets", "-", "-", "Pads", "keys"}));
    // An unknown menu kind also gives -1, and the tree of the previous call must not remain.
    EXPECT_EQ(mMenu.ShowPopupMenu(7, false), -1);
    EXPECT_TRUE(mMenu.GetMenu().children.empty());
}

TEST_F(PresetMenu, ChosenItemBecomesTheSelectionAndTicksItsPackSectionAndItem)
{
    mManager.Browser().resultList = {Preset("Glass", "Factory A", true, "Pads")};
    // Captured by reference below, so the test can change the runner's answer between calls
    // without installing a new runner.
    int32_t answer = 0;
    // The runner takes the place of showing the menu: it receives the tree and returns the id of
    // the chosen item.
    mMenu.SetRunner([&](const Node&) { return answer; });
    mMenu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
    // Builds once just to learn the id of "Warm". The id is copied into answer before the next
    // call builds a new tree, and it still fits because the database has not changed.
    const Node& warm = *Child(*Child(*Child(mMenu.GetMenu(), "Factory A"), "Pads"), "Warm");
    answer = warm.itemId;
    // With true as the last argument the runner is asked, and its id is looked up in mEntries and
    // returned.
    EXPECT_EQ(mMenu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, true), answer);
    EXPECT_EQ(mMenu.mSelectedPreset.mName, "Warm");
    EXPECT_EQ(mMenu.mSelectedPartIndex, 0);

    // Ticks are set while a tree is built, so the new selection shows only after another build.
    mMenu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
    const Node& factory = *Child(mMenu.GetMenu(), "Factory A");
    EXPECT_TRUE(factory.ticked);
    EXPECT_FALSE(Child(mMenu.GetMenu(), "My Pack")->ticked);
    EXPECT_TRUE(Child(*Child(factory, "Pads"), "Warm")->ticked);
    EXPECT_FALSE(Child(*Child(factory, "Pads"), "Glass")->ticked);
    // "All Presets" while no type is selected; the type's section while one is; none while busy.
    for (const auto& [typesSelected, busy] : {std::pair{false, false}, {true, false}, {true, true}})
    {
        // The filter state is read again on each build; no new choice is made in this loop, so
        // only these flags move the tick.
        mManager.Browser().filters.typesSelected = typesSelected;
        mManager.Browser().filters.busy = busy;
        mMenu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
        const Node& pack = *Child(mMenu.GetMenu(), "Factory A");
        EXPECT_EQ(Child(pack, "All Presets")->ticked, !typesSelected && !busy);
        EXPECT_EQ(Child(pack, "Pads")->ticked, typesSelected && !busy);
        EXPECT_FALSE(Child(pack, "keys")->ticked);
        // A missing "Filter" row counts as not ticked.
        EXPECT_EQ(Child(pack, "Filter") != nullptr && Child(pack, "Filter")->ticked, busy);
    }

    // Dismissed, and an id past the table: nothing chosen.
    for (const int32_t bad : {0, int32_t(mMenu.mEntries.size()) + 1})
    {
        answer = bad;
        // Valid ids run from 1 to the size of mEntries. Outside that range the answer is 0, not
        // the id itself, and the earlier selection stays.
        EXPECT_EQ(mMenu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, true), 0);
        EXPECT_EQ(mMenu.mSelectedPreset.mName, "Warm");
    }
}

TEST_F(PresetMenu, QueriesUseTheInstrumentOfTheCurrentPresetOrOfItsFocusedPart)
{
    struct Case
    {
        int32_t instrument;
        int32_t part;
        InstrumentId expected;
        int32_t mode;
    };
    // Part numbers count from 1 here: part 1 is the child with instrument 12, part 2 the one with
    // instrument 26.
    mManager.Current().mChildren = {Preset("a", "b", true, "t", {}, {}, 12), Preset("c", "d", true, "t", {}, {}, 26)};
    // Instrument 0 asks for 105, which the fake matches with everything. Instrument 1 takes the
    // focused part's instrument, but part 0 and part 3 have no child, so it asks for 1 itself.
    // Instrument 37 ignores the part. Mode 1 is expected just for the query about instrument 26.
    for (const Case& c : {Case{0, 0, 105, 2}, Case{1, 2, 26, 1}, Case{1, 1, 12, 2}, Case{1, 0, 1, 2}, Case{1, 3, 1, 2},
                          Case{37, 2, 37, 2}})
    {
        SCOPED_TRACE(std::to_string(c.instrument) + " part " + std::to_string(c.part));
        mManager.Current().mId.mInstrument = c.instrument;
        mManager.SetCurrentPart(c.part);
        mMenu.ShowPopupMenu(PresetPopupMenu::kTypesMenu, false);
        EXPECT_EQ(mManager.Browser().lastInstrument, c.expected);
        EXPECT_EQ(mManager.Browser().lastMode, c.mode);
    }
}

TEST_F(PresetMenu, NamelessPresetsUseAnIdAndMultiPresetsListTheirParts)
{
    PresetPopupMenu single(mManager, PresetPopupMenu::kSingle, true);
    // For instrument 13 the multi preset's sub-menu has twelve parts, which the id arithmetic
    // below depends on.
    mManager.Current().mId.mInstrument = 13;
    // The nameless preset comes first on purpose, so that the id it uses shifts the ids of the
    // others.
    mManager.Browser().presets = {Preset("", "P", true, "T", {}, {}, 13), Preset("Split", "P", true, "T", {}, {}, 13, eMode_Multi),
                                  Preset("Solo", "P", true, "T", {}, {}, 13)};
    single.mShowFilterMenu = false;
    single.ShowPopupMenu(PresetPopupMenu::kTypesMenu, false);
    const Node& all = *Child(single.GetMenu(), "All Presets");
    ASSERT_EQ(Texts(all), (std::vector<std::string>{"Split", "Solo"}));
    const Node& parts = all.children[0];
    ASSERT_EQ(parts.children.size(), 12u);
    // The sub-menu's rows map to part indexes 0 to 11, in order.
    for (size_t i = 0; i < parts.children.size(); ++i)
        EXPECT_EQ(single.mEntries[size_t(parts.children[i].itemId - 1)].partIndex, int32_t(i));
    // Ids in order: 1 for the nameless preset, 2 to 13 for the twelve parts of "Split", then 14
    // for "Solo".
    EXPECT_EQ(parts.children[0].itemId, 2) << "the nameless preset used id 1";
    EXPECT_EQ(all.children[1].itemId, 14);

    // Without part sub-menus a multi preset takes no id; an instrument without parts gives an
    // empty sub-menu, which holds no items.
    PresetPopupMenu flat(mManager, PresetPopupMenu::kSingle, false);
    flat.mShowFilterMenu = false;
    flat.ShowPopupMenu(PresetPopupMenu::kTypesMenu, false);
    EXPECT_EQ(Texts(*Child(flat.GetMenu(), "All Presets")), (std::vector<std::string>{"Solo"}));
    // The nameless preset still uses 1 and "Split" uses none, which leaves 2 for "Solo".
    EXPECT_EQ(Child(flat.GetMenu(), "All Presets")->children[0].itemId, 2);
    Node empty;
    // The child has id 0 and no children of its own, so having a child is not enough for
    // HoldsItems().
    empty.children.push_back(Node{"Split", 0, false, false, true, {}});
    EXPECT_FALSE(empty.HoldsItems());
}

TEST_F(PresetMenu, CharacteristicGroupsReplaceTheTypeSections)
{
    struct Case
    {
        std::string text;
        std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    };
    // Empty pieces between doubled, leading or trailing separators give neither groups nor items:
    // ";;A+B[C[[D;" is one group "A+B" with the items "C" and "D".
    for (const Case& c : std::vector<Case>{
             {"Keys[Piano;Pads|Warm;Bright", {{"Keys", {"Piano"}}, {"Pads", {"Warm", "Bright"}}}},
             {"", {}},
             {"|Warm;;Bright;", {{"Warm", {}}, {"Bright", {}}}},
             {";;A+B[C[[D;", {{"A+B", {"C", "D"}}}},
         })
    {
        SCOPED_TRACE(c.text);
        // Parsing happens in this call, so the groups can be checked without building a menu.
        mMenu.SetPopupOptions(false, c.text, true);
        std::vector<std::pair<std::string, std::vector<std::string>>> groups;
        for (const auto& group : mMenu.mShownCharacteristics)
            groups.emplace_back(group.name, group.items);
        EXPECT_EQ(groups, c.groups);
    }
    // The characteristic sets are nested, so each further requirement drops one preset: "A+B"
    // loses "A", and adding "C" loses "AB".
    mManager.Browser().presets = {Preset("AB", "P", true, "T", {}, {"A", "B"}), Preset("ABC", "P", true, "T", {}, {"A", "B", "C"}),
                                  Preset("A", "P", true, "T", {}, {"A"})};
    mMenu.SetPopupOptions(false, "A+B[C", true);
    mMenu.mShowFilterMenu = false;
    mMenu.ShowPopupMenu(PresetPopupMenu::kTypesMenu, false);
    // The "+" joins characteristics that must all be present, and it is shown as a space.
    const Node* group = Child(mMenu.GetMenu(), "A B");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Texts(*group), (std::vector<std::string>{"All Presets", "C"}));
    EXPECT_EQ(Texts(*Child(*group, "All Presets")), (std::vector<std::string>{"AB", "ABC"}));
    // An item's section asks for the item on top of the group's own characteristics, here A, B and
    // C together.
    EXPECT_EQ(Texts(*Child(*group, "C")), (std::vector<std::string>{"ABC"}));
    EXPECT_EQ(Child(mMenu.GetMenu(), "T"), nullptr) << "no type sections";
}

TEST_F(PresetMenu, SubtypeSectionsComeFromTheTypeTable)
{
    mManager.Browser().presets = {Preset("Bass1", "P", true, "Bass", "Sub Bass"), Preset("Odd", "P", true, "Unlisted")};
    mMenu.mShowFilterMenu = false;
    // True as the first argument asks for subtype sections, so the row is called "Sub Bass" and
    // not "Bass".
    mMenu.SetPopupOptions(true, "", true);
    mMenu.ShowPopupMenu(PresetPopupMenu::kTypesMenu, false);
    const Node* section = Child(mMenu.GetMenu(), "Sub Bass");
    ASSERT_NE(section, nullptr) << ::testing::PrintToString(Texts(mMenu.GetMenu()));
    EXPECT_EQ(Texts(*section), (std::vector<std::string>{"Bass1"}));
    EXPECT_EQ(Child(mMenu.GetMenu(), "Unlisted"), nullptr) << "a type the table does not list has no section";
}

TEST_F(PresetMenu, WithoutBrowserControllerNothingIsBuilt)
{
    // The menu was constructed while the controller still existed, so the exception has to come
    // from the call that builds the tree.
    mManager.DropBrowser();
    EXPECT_THROW(mMenu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, true), std::runtime_error);
}

} // namespace
