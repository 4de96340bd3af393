// The catalogue synchronisation into the database and the pack lists with their filters.

#include "StoreFixture.h"

#include "tests/common/LogCapture.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

TEST_F(StoreTest, SyncWritesThePacksWithTheirLinkRows)
{
    // The apostrophes have to survive the write into the database and also the lookup by this name
    // at the end of the test.
    nlohmann::json rock = PackRecord(1, "Rock 'n' Roll", "", {{"Rock", {"Classic", "Hard"}}});
    rock["preview_presets"] = {"Intro"};
    rock["presets"] = {"Intro", "Outro"};
    rock["demo_songs"] = {{{"title", "Demo"}, {"url", "https://example.invalid/demo.mp3"}}};
    SyncCatalogue({rock, PackRecord(2, "Second", "", {{"Jazz", {"Cool"}}})});

    // Sql gives a row's columns joined by "|" and the rows separated by line breaks. The dates
    // come from PackRecord: product 1 gets February and product 2 March, so the higher id is the
    // newer pack, which the tests of list order build on.
    EXPECT_EQ(Sql("SELECT product_id, name, parents, issued_on, is_new FROM Purchasable_Packs ORDER BY product_id"),
              "1|Rock 'n' Roll|37,Lumo V|2024-02-01|1\n2|Second|37,Lumo V|2024-03-01|1");
    // The joins lead from the link row to the sub-genre and on to its genre, so the check holds
    // whatever key_id values the rows were given.
    EXPECT_EQ(Sql("SELECT g.name, sg.name FROM Purchasable_Packs_SubGenres ppg JOIN SubGenres sg ON sg.key_id = "
                  "ppg.subgenre_id JOIN Genres g ON g.key_id = sg.genre_id WHERE ppg.product_id = 1 ORDER BY sg.name"),
              "Rock|Classic\nRock|Hard");
    EXPECT_EQ(Sql("SELECT name FROM Purchasable_Packs_Preview WHERE product_id = 1"), "Intro");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Purchasable_Packs_Presets WHERE product_id = 1"), "2");
    EXPECT_EQ(Sql("SELECT d.url FROM Purchasable_Packs_DemoSongs p JOIN Demo_Songs d ON d.key_id = p.song_id"),
              "https://example.invalid/demo.mp3");
    EXPECT_EQ(store->GetPresetPackShortInfo("Rock 'n' Roll").productId, 1);
    EXPECT_EQ(store->GetPackName(2).value_or(""), "Second");
    EXPECT_EQ(store->GetPackProductId("Missing"), -1);
}

TEST_F(StoreTest, AnUnchangedPackIsNotWrittenAndAChangedOneKeepsItsNewFlag)
{
    SyncCatalogue({PackRecord(1, "First", ""), PackRecord(2, "Second", "")});
    // Marks both rows behind the store's back. A sync that wrote an unchanged record again would
    // put the description of PackRecord back over the mark.
    Sql("UPDATE Purchasable_Packs SET is_new = 0, description = 'edited here'");

    SyncCatalogue({PackRecord(1, "First", ""), PackRecord(2, "Second", "")});
    EXPECT_EQ(Sql("SELECT description FROM Purchasable_Packs ORDER BY product_id"), "edited here\nedited here");

    nlohmann::json changed = PackRecord(2, "Second", "");
    changed["baseline"] = "New baseline";
    // Only the baseline of pack 2 differs from the last sync, yet its description goes back to
    // "About Second" too: a changed record overwrites the edited column, while is_new stays at the
    // 0 set above.
    SyncCatalogue({PackRecord(1, "First", ""), changed});
    EXPECT_EQ(Sql("SELECT baseline, description, is_new FROM Purchasable_Packs WHERE product_id = 2"),
              "New baseline|About Second|0");
}

TEST_F(StoreTest, ADeletedPackLosesItsLinkRowsAndComesBackWithoutStaleOnes)
{
    nlohmann::json pack = PackRecord(1, "First", "", {{"House", {"Deep"}}});
    pack["presets"] = {"A"};
    SyncCatalogue({pack, PackRecord(2, "Second", "", {{"House", {"Tech"}}})});

    // A pack is deleted by leaving it out of the synchronised catalogue; pack 2 is repeated
    // unchanged so that it stays.
    SyncCatalogue({PackRecord(2, "Second", "", {{"House", {"Tech"}}})});
    for (const char* table : {"Purchasable_Packs", "Purchasable_Packs_SubGenres", "Purchasable_Packs_Presets"})
        EXPECT_EQ(Sql(std::string("SELECT COUNT(*) FROM ") + table + " WHERE product_id = 1"), "0") << table;

    // Pack 1 returns with the same id under another genre. Had its old link row survived, the
    // query below would give Deep beside Minimal.
    SyncCatalogue({PackRecord(1, "First", "", {{"Techno", {"Minimal"}}}), PackRecord(2, "Second", "", {{"House", {"Tech"}}})});
    EXPECT_EQ(Sql("SELECT sg.name FROM Purchasable_Packs_SubGenres ppg JOIN SubGenres sg ON sg.key_id = ppg.subgenre_id "
                  "WHERE ppg.product_id = 1"),
              "Minimal");
}

// One row of the filter table: what is chosen and searched for, and the pack names that must
// remain. The expected names are compared in order, so a case checks the sorting as well as the
// filtering.
struct FilterCase
{
    const char* label;
    std::vector<std::string> genres;
    std::vector<std::string> subgenres;
    std::string search;
    std::vector<std::string> expected;
};

TEST_F(StoreTest, GenresSubgenresAndTheSearchNarrowThePackList)
{
    store->SetStoreOpen(true);
    SyncCatalogue({PackRecord(1, "Deep Pack", "", {{"House", {"Deep"}}}),
                   PackRecord(2, "Tech Pack", "", {{"House", {"Tech"}}}),
                   PackRecord(3, "Minimal Pack", "", {{"Techno", {"Minimal"}}})});
    // Sub-genres narrow just the genre they belong to. With House and Techno chosen and Deep as
    // the one sub-genre, House shrinks to pack 1, while Techno has no sub-genre chosen and stays
    // whole, which leaves packs 3 and 1. The quote in the last search must be taken as plain text
    // and simply match nothing.
    const std::vector<FilterCase> cases = {
        {"nothing chosen: every pack, newest first", {}, {}, "", {"Minimal Pack", "Tech Pack", "Deep Pack"}},
        {"a genre", {"House"}, {}, "", {"Tech Pack", "Deep Pack"}},
        {"a genre narrowed by one of its sub-genres", {"House"}, {"Deep"}, "", {"Deep Pack"}},
        {"a narrowed genre beside a whole one", {"House", "Techno"}, {"Deep"}, "", {"Minimal Pack", "Deep Pack"}},
        {"the search, case ignored", {}, {}, "TECH", {"Tech Pack"}},
        {"a search with a quote", {}, {}, "o'", {}},
    };
    for (const FilterCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The selections and the search text stay in the store between updates, so each case
        // replaces all three before the lists are built again.
        store->GetGenreFilter().mSelection = std::set<std::string>(c.genres.begin(), c.genres.end());
        store->GetSubgenreFilter().mSelection = std::set<std::string>(c.subgenres.begin(), c.subgenres.end());
        store->mSearchText = c.search;
        store->UpdatePackLists(true);
        EXPECT_EQ(store->GetAllPacksList().mItems, c.expected);
    }
    store->GetGenreFilter().mSelection.clear();
    store->GetSubgenreFilter().mSelection.clear();
    store->mSearchText.clear();
    store->UpdatePackLists(true);
    // The genres on offer must be the two from the synchronised packs. They are sorted first
    // because their order is not what is checked here.
    std::vector<std::string> genres = store->GetGenreFilter().mItems;
    std::sort(genres.begin(), genres.end());
    EXPECT_EQ(genres, (std::vector<std::string>{"House", "Techno"}));
}

TEST(StorePreviewUrls, OnlyHttpsAndFilesOfTheDataFolderArePlayed)
{
    TempFolder folder;
    const std::string inside = folder.File("song.mp3");
    std::ofstream(inside) << "x";
    // A file URL counts only when it leads into the folder passed as the second argument. The
    // "../song.mp3" case begins with that folder's path as text but leads out of it, so comparing
    // prefixes alone would let it through.
    const struct
    {
        std::string url;
        bool allowed;
    } cases[] = {
        {"https://example.invalid/song.mp3", true},  {"http://example.invalid/song.mp3", false},
        {"file://" + inside, true},                  {"file:///etc/passwd", false},
        {"file://" + folder.File("../song.mp3"), false}, {"ftp://host/song.mp3", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAllowedPreviewUrl(c.url, folder.Path().string()), c.allowed) << c.url;
}

TEST_F(StoreTest, IssueDatesAreCheckedBeforeTheyAreConverted)
{
    using boost::gregorian::date;
    // An empty parsed value means that the text must be refused. The special values
    // not-a-date-time and +infinity do count as dates. 2024-02-29 is accepted because 2024 is a
    // leap year and 2023-02-29 is refused; 1399 lies just below the library's first year, 1400.
    // Extra digits, a leading sign or a trailing space spoil an otherwise good date.
    const struct
    {
        const char* text;
        std::optional<date> parsed;
    } cases[] = {
        {"2024-03-01", date(2024, 3, 1)},
        {"2024-3-1", date(2024, 3, 1)},
        {"2024-02-29", date(2024, 2, 29)},
        {"not-a-date-time", date(boost::gregorian::not_a_date_time)},
        {"+infinity", date(boost::gregorian::pos_infin)},
        // The date library's own reading would overflow a signed integer on this one.
        {"2000&000000000 0244-0-01", std::nullopt},
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"1399-01-01", std::nullopt},
        {"20240-01-01", std::nullopt},
        {"2024-01-011", std::nullopt},
        {"2024-Mar-01", std::nullopt},
        {"-2024-01-01", std::nullopt},
        {"2024-01-01 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
    {
        const std::optional<date> parsed = ParseIssueDate(c.text);
        EXPECT_EQ(parsed.has_value(), c.parsed.has_value()) << c.text;
        // The check above does not stop the test on a mismatch, so both optionals are tested
        // before they are read. Comparing the formatted text covers FormatIssueDate as well,
        // special values included.
        if (parsed && c.parsed)
            EXPECT_EQ(FormatIssueDate(*parsed), FormatIssueDate(*c.parsed)) << c.text;
    }

    // A record with a bad date is told by its id and kept without one; the others keep theirs.
    Corvane::Test::LogCapture log({"soundstore"}, "store_issue_dates", true);
    nlohmann::json bad = PackRecord(1, "Bad Date", "");
    bad["issued_on"] = "2000&000000000 0244-0-01";
    SyncCatalogue({bad, PackRecord(2, "Good Date", "")});
    EXPECT_TRUE(log.Contains("Catalogue record 1: issued_on \"2000&000000000 0244-0-01\" is not a date")) << log.All();
    // The refused date reads back as the text not-a-date-time, and the row of pack 1 is written
    // all the same.
    EXPECT_EQ(Sql("SELECT product_id, issued_on FROM Purchasable_Packs ORDER BY product_id"),
              "1|not-a-date-time\n2|2024-03-01");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
