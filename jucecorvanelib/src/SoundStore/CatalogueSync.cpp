// Writing the store catalogue of the instrument from a list of pack records: the main rows in one
// transaction, then the link rows (previews, presets, sub-genres, demo songs) of the changed packs.

#include "basictools/Log.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cstdlib>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

// Packs the instruments into one text column, as in "3,Piano;7,Strings". ParseInstrumentEntries
// splits at the same two characters, so a name must contain neither ";" nor ",".
std::string JoinInstrumentEntries(const std::vector<PackInstrument>& instruments)
{
    std::string text;
    for (const PackInstrument& instrument : instruments)
    {
        if (!text.empty())
            text += ";";
        text += std::to_string(instrument.id) + "," + instrument.name;
    }
    return text;
}

// Reads back the text of JoinInstrumentEntries. Empty parts are dropped, so an empty text gives an
// empty list, and an entry without a name keeps its id: "3,Piano;7" gives 3 with "Piano" and 7
// with an empty name.
std::vector<PackInstrument> ParseInstrumentEntries(const std::string& text)
{
    std::vector<PackInstrument> instruments;
    size_t start = 0;
    while (start <= text.size())
    {
        // Taking the smaller of the two turns npos into the text's length. The last entry then
        // ends there, and end + 1 steps past the loop condition instead of wrapping to 0.
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string part = text.substr(start, end - start);
        std::vector<std::string> pieces;
        for (size_t p = 0; p <= part.size();)
        {
            const size_t q = std::min(part.find(',', p), part.size());
            if (q > p)
                pieces.push_back(part.substr(p, q - p));
            p = q + 1;
        }
        if (!pieces.empty())
            instruments.push_back({static_cast<int32_t>(std::strtol(pieces[0].c_str(), nullptr, 10)),
                                   pieces.size() >= 2 ? pieces[1] : std::string()});
        start = end + 1;
    }
    // The result is in name order, not stored order: "7,Strings;3,Piano" comes back with Piano
    // first. Equal names keep their stored order.
    std::stable_sort(instruments.begin(), instruments.end(),
                     [](const PackInstrument& a, const PackInstrument& b) { return a.name < b.name; });
    return instruments;
}

// Writes the text kept in issued_on. The three special values get the exact words ParseIssueDate
// knows, so they survive a round trip through the database.
std::string FormatIssueDate(const boost::gregorian::date& date)
{
    if (date.is_not_a_date())
        return "not-a-date-time";
    if (date.is_neg_infinity())
        return "-infinity";
    if (date.is_pos_infinity())
        return "+infinity";
    return boost::gregorian::to_iso_extended_string(date);
}

// An empty optional means the text is not valid, whereas "not-a-date-time" is valid and gives a
// date holding that special value. Callers must keep the two apart.
std::optional<boost::gregorian::date> ParseIssueDate(const std::string& text)
{
    using boost::gregorian::date;
    if (text == "not-a-date-time")
        return date(boost::gregorian::not_a_date_time);
    if (text == "-infinity")
        return date(boost::gregorian::neg_infin);
    if (text == "+infinity")
        return date(boost::gregorian::pos_infin);
    // Digits only, read here: year, month and day each within its few digits.
    int parts[3] = {0, 0, 0};
    const size_t widths[3] = {4, 2, 2};
    size_t at = 0;
    for (int part = 0; part < 3; ++part)
    {
        // The length is tested before the character is read, and at++ steps over the dash.
        // "20240305" fails here, as a digit follows the year.
        if (part > 0 && (at >= text.size() || text[at++] != '-'))
            return std::nullopt;
        const size_t start = at;
        while (at < text.size() && at - start < widths[part] && text[at] >= '0' && text[at] <= '9')
            parts[part] = parts[part] * 10 + (text[at++] - '0');
        // The year needs exactly four digits, but month and day may have one, so "2024-3-5" is
        // accepted.
        if (at == start || (part == 0 && at - start != 4))
            return std::nullopt;
    }
    // The order of the tests matters: the month is known to be 1 to 12 before end_of_month_day is
    // asked. "2023-02-29" fails as that month ends on 28, and "2024-02-29" passes. Boost's dates
    // start at the year 1400 and its constructor throws for values out of range, so everything is
    // checked before one is built.
    if (at != text.size() || parts[0] < 1400 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 ||
        parts[2] > boost::gregorian::gregorian_calendar::end_of_month_day(static_cast<unsigned short>(parts[0]),
                                                                          static_cast<unsigned short>(parts[1])))
        return std::nullopt;
    return date(static_cast<unsigned short>(parts[0]), static_cast<unsigned short>(parts[1]),
                static_cast<unsigned short>(parts[2]));
}

namespace
{
// Row callback that fills the map from product id to stored hash. A NULL hash is read as 0, the
// same value PackValues writes for a pack without a computed hash. Returning 0 lets the query go
// on to the next row.
int ReadPackHashRow(void* map, int columns, char** values, char**)
{
    if (columns < 2 || values[0] == nullptr)
        return 0;
    (*static_cast<std::unordered_map<int32_t, int64_t>*>(map))[static_cast<int32_t>(std::strtol(values[0], nullptr, 10))] =
        values[1] != nullptr ? std::strtoll(values[1], nullptr, 10) : 0;
    return 0;
}

// The separator is "," for SQL IN lists and a space for log lines.
std::string JoinIds(const std::vector<int32_t>& ids, const char* separator)
{
    std::string text;
    for (int32_t id : ids)
        text += (text.empty() ? "" : separator) + std::to_string(id);
    return text;
}

// The eleven values stand in the column order of both the INSERT and the UPDATE in
// SyncPurchasablePacks. A new column has to be added at the same place in all three.
SqlParams PackValues(const PackInfo& pack, int64_t instrument)
{
    return {int64_t(pack.productId),
            instrument,
            pack.name,
            pack.baseline,
            pack.description,
            FormatIssueDate(pack.issueDate),
            int64_t(pack.presetCount),
            pack.iconsFolder,
            JoinInstrumentEntries(pack.instruments),
            pack.soundDesigner,
            pack.hashComputed ? pack.contentHash : int64_t(0)};
}

// The key of the row whose column holds the value, made with the given columns when missing.
std::string GetOrCreateKeyId(Database& database, const std::string& table, const std::string& column,
                             const std::string& value, const std::vector<std::pair<std::string, SqlValue>>& pairs)
{
    // Table and column names cannot be bound as parameters, so they are joined into the text and
    // must come from literals, as they do in the callers here; the value itself is bound.
    const std::string select = "SELECT key_id FROM " + table + " WHERE " + column + " = ?";
    std::string key;
    database.execute(select, {value}, &Database::KeepSingleColumn, &key);
    // An existing row is returned as it is: the pairs only fill a new row and do not update an old
    // one.
    if (key.empty() && !pairs.empty())
    {
        std::string columns;
        SqlParams values;
        for (const auto& [name, v] : pairs)
        {
            columns += (columns.empty() ? "" : ", ") + name;
            values.push_back(v);
        }
        database.execute("INSERT OR IGNORE INTO " + table + " (" + columns + ") VALUES (" + PlaceholderList(values.size()) + ")",
                         values);
        // Selecting again gives the key whether the row was just inserted or the insert was
        // ignored. The key stays empty if there is still no match, and the callers then leave out
        // the link.
        database.execute(select, {value}, &Database::KeepSingleColumn, &key);
    }
    return key;
}

// Collects the link rows of many packs into one INSERT per table. The flags tell whether a
// statement has a tuple yet: they place the commas, and they keep a statement ending in a bare
// "VALUES" from being run.
struct LinkRows
{
    SqlText previews{"INSERT INTO Purchasable_Packs_Preview (product_id, instrument_id, name) VALUES "};
    SqlText presets{"INSERT INTO Purchasable_Packs_Presets (product_id, name) VALUES "};
    SqlText subgenres{"INSERT OR IGNORE INTO Purchasable_Packs_SubGenres (product_id, subgenre_id) VALUES "};
    SqlText demoSongs{"INSERT OR IGNORE INTO Purchasable_Packs_DemoSongs (product_id, song_id) VALUES "};
    bool anyPreview = false, anyPreset = false, anySubgenre = false, anyDemoSong = false;

    static void Add(SqlText& statement, bool& any, const std::string& tuple, SqlParams values)
    {
        // Text and values grow together, so placeholders and parameters stay in step: three
        // presets give "(?,?),(?,?),(?,?)" with six values.
        statement += SqlText((any ? "," : "") + tuple, std::move(values));
        any = true;
    }
};

void AppendPreviewAndPresetValues(LinkRows& rows, const PackInfo& pack, int64_t instrument)
{
    // Preview rows carry the instrument id and preset rows do not, which is why DeleteLinkRows
    // filters only the previews by instrument.
    for (const std::string& name : pack.previewPresets)
        LinkRows::Add(rows.previews, rows.anyPreview, "(?,?,?)", {int64_t(pack.productId), instrument, name});
    for (const std::string& name : pack.presets)
        LinkRows::Add(rows.presets, rows.anyPreset, "(?,?)", {int64_t(pack.productId), name});
}

// Links a pack to its sub-genres; the genre itself is reached only through the genre_id of the
// sub-genre row. Missing Genres and SubGenres rows are created at once, while the links are merely
// collected in rows.
void AppendSubgenreLinkValues(Database& database, LinkRows& rows, const PackInfo& pack)
{
    if (pack.subGenres.empty())
    {
        CLOG("database", 3, "No genre found for the preset pack ", pack.name, " (product ID: ", pack.productId, ")");
        return;
    }
    for (const auto& [genre, subgenres] : pack.subGenres)
    {
        // This test comes before the key lookup, so a genre without sub-genres adds no row to
        // Genres.
        if (subgenres.empty())
        {
            CLOG("database", 3, "No subgenre found for the genre ", genre, " from the preset pack ", pack.name,
                 " (product ID : ", pack.productId, ")");
            continue;
        }
        const std::string genreKey = GetOrCreateKeyId(database, "Genres", "name", genre, {{"name", genre}});
        if (genreKey.empty())
            continue;
        for (const std::string& subgenre : subgenres)
        {
            const std::string key = GetOrCreateKeyId(database, "SubGenres", "name", subgenre,
                                                     {{"name", subgenre}, {"genre_id", KeyValue(genreKey)}});
            if (!key.empty())
                LinkRows::Add(rows.subgenres, rows.anySubgenre, "(?,?)", {int64_t(pack.productId), KeyValue(key)});
        }
    }
}

// A song is identified by its url: two packs naming the same url link to one Demo_Songs row, which
// keeps the title, file and description it was created with.
void AppendDemoSongLinkValues(Database& database, LinkRows& rows, const PackInfo& pack)
{
    if (pack.demoSongs.empty())
    {
        CLOG("database", 3, "No demo song found for the preset pack ", pack.name, " (product ID: ", pack.productId, ")");
        return;
    }
    for (const DemoSong& song : pack.demoSongs)
    {
        const std::string key = GetOrCreateKeyId(
            database, "Demo_Songs", "url", song.url,
            {{"title", song.title}, {"file", song.file}, {"description", song.description}, {"url", song.url}});
        if (!key.empty())
            LinkRows::Add(rows.demoSongs, rows.anyDemoSong, "(?,?)", {int64_t(pack.productId), KeyValue(key)});
    }
}

// Product ids are integers the catalogue owns; written as decimal text, they carry no outside text.
void DeleteLinkRows(Database& database, const std::string& ids, int64_t instrument)
{
    // Both callers pass at least one id. Previews are removed for this instrument only, while the
    // other three tables are cleared for the product as a whole.
    database.execute("DELETE FROM `Purchasable_Packs_Preview` WHERE product_id IN(" + ids + ") AND instrument_id=?",
                     {instrument});
    database.execute("DELETE FROM `Purchasable_Packs_Presets` WHERE product_id IN(" + ids + ")");
    database.execute("DELETE FROM `Purchasable_Packs_SubGenres` WHERE product_id IN(" + ids + ")");
    database.execute("DELETE FROM `Purchasable_Packs_DemoSongs` WHERE product_id IN(" + ids + ")");
}
} // namespace

// Brings the stored packs of this instrument in line with the given list by comparing hashes. With
// 1, 2 and 3 stored and 2, 3 and 4 listed, 4 is added, 1 is deleted, and 2 or 3 is written only if
// its hash differs.
void SoundStoreController::SyncPurchasablePacks(const std::vector<PackInfo>& packs)
{
    Database& database = GetDatabase();
    const int64_t instrument = mInstrumentId;
    ScopedTransaction transaction(database);
    std::unordered_map<int32_t, int64_t> stored;
    database.execute("SELECT product_id, hash FROM `Purchasable_Packs` WHERE instrument_id=?", {instrument},
                     &ReadPackHashRow, &stored);

    // These pointers refer to elements of packs, which must not be changed or moved while the sync
    // runs.
    std::vector<const PackInfo*> updates;
    std::vector<const PackInfo*> additions;
    std::set<int32_t> listed;
    for (const PackInfo& pack : packs)
    {
        listed.insert(pack.productId);
        if (!pack.hashComputed)
            CLOG("soundstore", 3, "Hash not computed for Preset Pack ", pack.name);
        const auto found = stored.find(pack.productId);
        if (found == stored.end())
            additions.push_back(&pack);
        else if (!pack.hashComputed || found->second != pack.contentHash)
            updates.push_back(&pack);
    }
    // Stored packs that the list no longer names are removed, so an empty list removes the
    // instrument's whole catalogue.
    std::vector<int32_t> deleted;
    for (const auto& [id, hash] : stored)
        if (listed.count(id) == 0)
            deleted.push_back(id);

    if (!deleted.empty())
    {
        CLOG("soundstore", 2, "Delete packs ", JoinIds(deleted, " "));
        database.execute("DELETE FROM `Purchasable_Packs` WHERE instrument_id = ? AND product_id IN (" +
                             JoinIds(deleted, ",") + ")",
                         {instrument});
        // A pack that comes back later must not keep the genres and songs of its earlier life.
        DeleteLinkRows(database, JoinIds(deleted, ","), instrument);
    }
    std::vector<int32_t> changed;
    std::vector<int32_t> updated;
    if (!updates.empty())
    {
        std::vector<int32_t> ids;
        for (const PackInfo* pack : updates)
            ids.push_back(pack->productId);
        CLOG("soundstore", 2, "Update packs ", JoinIds(ids, " "));
        for (const PackInfo* pack : updates)
        {
            changed.push_back(pack->productId);
            SqlParams values = PackValues(*pack, instrument);
            // The UPDATE binds thirteen values: the eleven columns, then product id and instrument
            // once more for the WHERE clause.
            values.push_back(int64_t(pack->productId));
            values.push_back(instrument);
            database.execute("UPDATE `Purchasable_Packs` SET product_id=?,instrument_id=?,name=?,baseline=?,description=?,"
                             "issued_on=?,preset_count=?,icons_folder=?,parents=?,sound_designer=?,hash=? "
                             "WHERE product_id=? AND instrument_id=?",
                             values);
            updated.push_back(pack->productId);
        }
    }
    if (!additions.empty())
    {
        std::vector<int32_t> ids;
        for (const PackInfo* pack : additions)
            ids.push_back(pack->productId);
        CLOG("soundstore", 2, "Add packs ", JoinIds(ids, " "));
        for (const PackInfo* pack : additions)
        {
            changed.push_back(pack->productId);
            database.execute("INSERT OR IGNORE INTO Purchasable_Packs (product_id,instrument_id,name,baseline,description,"
                             "issued_on,preset_count,icons_folder,parents,sound_designer,hash) VALUES (" +
                                 PlaceholderList(11) + ")",
                             PackValues(*pack, instrument));
        }
    }
    // The main rows and their hashes are committed here, and the link rows follow in a second
    // transaction. When only deletions took place there is nothing to link and the method ends.
    database.CommitAndBegin();
    if (changed.empty())
        return;

    const std::string ids = JoinIds(changed, ",");
    LinkRows rows;
    for (const std::vector<const PackInfo*>* list : {&updates, &additions})
        for (const PackInfo* pack : *list)
        {
            // Gathering may already insert genres, sub-genres and songs, because their keys are
            // needed for the tuples, but it does not write to the link tables.
            AppendPreviewAndPresetValues(rows, *pack, instrument);
            AppendSubgenreLinkValues(database, rows, *pack);
            AppendDemoSongLinkValues(database, rows, *pack);
        }
    // The old links must go before the collected ones are inserted; the other way round, this
    // would delete the new rows too.
    DeleteLinkRows(database, ids, instrument);
    for (const auto& [statement, any] : {std::pair<const SqlText*, bool>{&rows.previews, rows.anyPreview},
                                         {&rows.presets, rows.anyPreset},
                                         {&rows.subgenres, rows.anySubgenre},
                                         {&rows.demoSongs, rows.anyDemoSong}})
        if (any)
            Execute(database, *statement);
    transaction.Commit();
}

namespace
{
// The indexes follow the column order of the SELECT in LoadCurrentPackRecord, where 4 is
// product_id, 5 is parents and 6 is baseline. Both must be changed together.
int ReadCurrentPackRow(void* pack, int columns, char** values, char**)
{
    if (columns < 9)
        return 0;
    auto& info = *static_cast<PackInfo*>(pack);
    // Building a std::string from a null pointer is undefined, so a NULL column becomes an empty
    // text, which strtol then reads as 0.
    auto text = [&](int i) { return values[i] != nullptr ? std::string(values[i]) : std::string(); };
    info.name = text(0);
    info.description = text(1);
    info.presetCount = static_cast<int32_t>(std::strtol(text(2).c_str(), nullptr, 10));
    info.iconsFolder = text(3);
    info.productId = static_cast<int32_t>(std::strtol(text(4).c_str(), nullptr, 10));
    info.baseline = text(6);
    info.soundDesigner = text(7);
    // An unreadable or NULL date is logged and leaves issueDate as it was in the fresh PackInfo.
    if (const auto issued = ParseIssueDate(text(8)))
        info.issueDate = *issued;
    else
        CLOG("database", 4, "Invalid value for the field 'issued_on' of the pack ", info.productId, ": ", text(8),
             " is not a date.");
    info.instruments = ParseInstrumentEntries(text(5));
    return 0;
}
} // namespace

void SoundStoreController::LoadCurrentPackRecord(const std::string& packName)
{
    // Starting from a fresh record keeps the fields of the previous pack from showing through when
    // no row matches the name.
    mCurrentPack = PackInfo();
    GetDatabase().execute("SELECT name, description, preset_count, icons_folder, product_id, parents, baseline, "
                          "sound_designer, issued_on FROM `Purchasable_Packs` WHERE name=? AND instrument_id = ?",
                          {packName, int64_t(mInstrumentId)}, &ReadCurrentPackRow, &mCurrentPack);
    // The query does not filter by instrument, so a pack stored for two instruments has its
    // preview names twice; DISTINCT gives each name once.
    GetDatabase().execute("SELECT DISTINCT name FROM `Purchasable_Packs_Preview` WHERE product_id=?",
                          {int64_t(mCurrentPack.productId)}, &Database::CollectFirstColumn, &mCurrentPack.previewPresets);
    // emplace leaves a known state untouched and enters PackStateNone only for a pack not yet in
    // the map.
    const auto state = mPackStates.emplace(mCurrentPack.productId, PackStateNone).first;
    mCurrentPack.state = state->second;
}

} // namespace Corvane::JuceCorvaneLib
