/*
 * Tests the building blocks of the preset list query without the browser around them. The first
 * tests compare the generated ORDER BY and WHERE text, canonical paths and the type label with
 * fixed strings. The last one runs the search clause in SQLite over eight rows, since only
 * execution shows which rows a wildcard or a quote really matches.
 */
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::TempFolder;

// The expected strings include the doubled and trailing spaces, so a change of spacing in the
// builder fails here too. Sorting by type yields two columns, type and subtype, and the direction
// applies to both. A primary key of 7 gives no clause at all, although a secondary key is set. In
// the last case the featured order takes the place of the Name key that was asked for.
TEST(PresetListClauses, OrderByClause)
{
    EXPECT_EQ(BuildOrderByClause(true, false, SortKey::Name, false, SortKey::Type, true, true),
              " ORDER BY is_allowed.value DESC,  cast(search_found as text) ASC,  favorite DESC, LOWER(pi.name) ASC , LOWER(t.name) DESC , LOWER(st.name) DESC ");
    EXPECT_EQ(BuildOrderByClause(true, true, SortKey::SoundDesigner, true, SortKey::None, false, true), " ORDER BY LOWER(sd.name) DESC ");
    EXPECT_EQ(BuildOrderByClause(true, true, 7, true, SortKey::Name, false, true), "");
    EXPECT_EQ(BuildSortKeyClause(SortKey::Featured, false), "f.featured_idx DESC, LOWER(pi.name) ASC ");
    EXPECT_EQ(BuildOrderByClause(false, true, SortKey::Name, false, SortKey::None, false, false), " ORDER BY f.featured_idx DESC, LOWER(pi.name) ASC ");
}

TEST(PresetListClauses, ConditionJoinerAndCanonicalPaths)
{
    // An empty condition writes nothing, so the first real one still gets WHERE and the next one
    // AND.
    std::ostringstream where;
    AppendSqlCondition(where, "");
    AppendSqlCondition(where, "a = 1");
    AppendSqlCondition(where, "b = 2");
    EXPECT_EQ(where.str(), " WHERE a = 1 AND b = 2");

    TempFolder folder;
    boost::filesystem::create_directories(folder.Path() / "sub");
    // Only the folder sub exists, the file does not. The second argument decides whether a missing
    // file leaves the path as it is or the dots are resolved anyway.
    const std::string odd = (folder.Path() / "sub" / ".." / "sub" / "." / "f.txt").string();
    EXPECT_EQ(GetCanonicalPath(odd, true), odd);   // missing file: unchanged
    EXPECT_EQ(GetCanonicalPath(odd, false), (folder.Path() / "sub" / "f.txt").string());
}

// The search finds literal text only, whatever wildcards, quotes or SQL the user types.
TEST(PresetListClauses, TypeTextAndTypeNames)
{
    // The subtype Other is joined with its type, since it says little alone, while Hard Lead
    // stands for itself. When sorting by type, both parts are shown, and an empty subtype leaves
    // the separator at the end.
    const struct
    {
        const char* type;
        const char* subtype;
        PresetSortKey primary;
        const char* text;
    } cases[] = {{"Bass", "Other", SortKey::Name, "Other Bass"},    {"Bass", "Other", SortKey::Type, "Bass > Other"},
                 {"Bass", "", SortKey::None, "Bass"},               {"Bass", "", SortKey::Type, "Bass > "},
                 {"Lead", "Hard Lead", SortKey::Pack, "Hard Lead"}, {"", "", SortKey::Name, ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + "/" + c.subtype);
        PresetDataId id;
        id.mType = c.type;
        id.mSubtype = c.subtype;
        EXPECT_EQ(GetPresetTypeText(c.primary, id), c.text);
    }
    const std::vector<std::string> names = GetPresetTypeNames();
    // std::is_sorted is true for an empty list, so emptiness has to be ruled out first.
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "Bass"), names.end());
}

TEST(PresetListQuery, SearchTextMatchesLiterally)
{
    TempFolder folder;
    PresetBrowserModel model(folder.File("presets.db"), {});
    const std::pair<const char*, const char*> presets[] = {
        {"Rock'n Bass", "heavy"},     {"100% Wet", "all effect"}, {"1000 Wet", "dry"},     {"Snake_Lead", "hiss"},
        {"SnakeXLead", "plain"},      {"Quiet Pad", "it's 50% calm"}, {"Back\\slash", ""}, {"Drop'); --", "odd"},
    };
    // Gives each row its own file path, /p/0 to /p/7.
    int index = 0;
    for (const auto& [name, comment] : presets)
        ASSERT_EQ(model.GetDatabase().execute("INSERT INTO Preset_Id (name, comment, instrument_key, sound_designer, pack, file_path, time_last_save) "
                                              "VALUES (?, ?, 37, 0, 0, ?, '0')",
                                              {std::string(name), std::string(comment), "/p/" + std::to_string(index++)}),
                  0);

    struct Case
    {
        const char* search;
        const char* expected;   // name:search_found, sorted by name
    };
    // The digit is search_found: 1 for a match in the name, 2 for one in the comment alone. "0%"
    // finds "100% Wet" by name and Quiet Pad through "50% calm", but not "1000 Wet", which a
    // wildcard would let in.
    const Case cases[] = {
        {"rock'N", "Rock'n Bass:1"},
        {"%", "100% Wet:1,Quiet Pad:2"},
        {"0%", "100% Wet:1,Quiet Pad:2"},
        {"_", "Snake_Lead:1"},
        {"e_l", "Snake_Lead:1"},
        {"\\", "Back\\slash:1"},
        {"'); --", "Drop'); --:1"},
        {"' OR 1=1 --", ""},
        {"\" OR \"\"=\"", ""},
        {"wet", "100% Wet:1,1000 Wet:1"},
        {"effect", "100% Wet:2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.search);
        // BuildSearchClause adds its values here in the order of its placeholders, so the same
        // list must go to execute with this SQL.
        SqlParams params;
        // The clause adds the column search_found, which is NULL for rows without a match; the
        // WHERE uses that alias, which SQLite permits.
        const std::string sql = "SELECT pi.name" + BuildSearchClause(c.search, params) + " FROM Preset_Id pi WHERE search_found IS NOT NULL" +
                                BuildOrderByClause(false, false, SortKey::Name, false, SortKey::None, false, true);
        std::vector<std::string> rows;
        ASSERT_EQ(model.GetDatabase().execute(sql, params,
                                              [](void* out, int count, char** values, char**) {
                                                  if (count == 2)
                                                      static_cast<std::vector<std::string>*>(out)->push_back(std::string(values[0]) + ":" + values[1]);
                                                  return 0;
                                              },
                                              &rows),
                  0);
        std::string joined;
        for (const std::string& row : rows)
            joined += (joined.empty() ? "" : ",") + row;
        EXPECT_EQ(joined, c.expected);
    }
    // The function needs a modifiable SqlParams; the temporary lives until the end of the full
    // expression, long enough for the call.
    EXPECT_EQ(BuildSearchClause("", *std::make_unique<SqlParams>()), "");
}
