/*
 * Stores presets as database rows and finds them again by path or identity. AddOrUpdatePreset
 * first settles the keys of the tables a preset refers to, then looks for a row under the
 * canonical path and inserts or updates it, and last writes what hangs on the preset's key. The
 * link tables are replaced as a whole: old rows are deleted, then the new ones inserted in one
 * statement or a few. All methods work through mDatabase with bound values, so the order of values
 * must match the placeholders.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kPresetRowsCategory = "database";

// Empty or non-numeric text gives 0, so a lookup that found nothing turns into key 0.
int64_t Key(const std::string& keyText)
{
    return std::atoll(keyText.c_str());
}

// Without a row the target keeps what it held, so callers start from an empty string. With several
// rows the last one wins, and a NULL empties the text.
int KeepLast(void* out, int count, char** values, char**)
{
    if (count >= 1 && out != nullptr)
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
    return 0;
}

// Tuples(3, "?") gives "?, ?, ?"; a count of 0 gives an empty text.
std::string Tuples(size_t count, const char* tuple)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += std::string(i != 0 ? ", " : "") + tuple;
    return text;
}
} // namespace

// Finds the key of an instrument's variation and, with add, creates the row or renames it. Without
// add it only reads, and a missing row gives 0.
int PresetBrowserModel::GetOrAddVariation(int index, InstrumentId id, bool add)
{
    const InstrumentInfo* info = GetInstrumentInfo(id);
    std::string name = info != nullptr ? info->name : std::string();
    const auto& variations = GetInstrumentVariationTable();
    const auto list = variations.find(id);
    if (list != variations.end())
    {
        const std::vector<std::string>& names = list->second.second;
        // For an instrument in the table, an index outside its names returns 1 before any query,
        // whatever add says. With three names, 0 to 2 are valid.
        if (index < 0 || index >= static_cast<int>(names.size()))
            return 1;
        name = names[static_cast<size_t>(index)];
    }
    else
        index = 0;
    const std::string& displayName = name;

    VariationRow row;
    mDatabase->execute("SELECT key_id,name FROM Variations WHERE variation_idx = ? AND instrument_id = ?",
                       {int64_t(index), int64_t(id)}, &ReadVariationRow, &row);
    if (!add)
        return row.key;
    if (row.found)
    {
        // The table's name wins over the stored one. Updating in place keeps the key that preset
        // rows refer to.
        if (row.name != name)
            mDatabase->execute("UPDATE Variations SET name=?, display_name=? WHERE key_id=?", {name, displayName, int64_t(row.key)});
        return row.key;
    }
    mDatabase->execute("INSERT OR IGNORE INTO Variations (name, display_name, variation_idx, instrument_id) VALUES (?, ?, ?, ?)",
                       {name, displayName, int64_t(index), int64_t(id)});
    // A row just inserted is reported as 0, not by its key; a later call finds the key.
    return 0;
}

// Returns the key of the row, 0 if none could be read. An existing row is updated in place so that
// tags and other links to its key stay valid.
int PresetBrowserModel::AddOrUpdatePreset(const PresetDataId& id, const std::string& filePath, uint64_t saveTime)
{
    const InstrumentId instrument = ToInstrumentId(id.mInstrument);
    const InstrumentId part1 = ToInstrumentId(id.mInstrumentPart1);
    const InstrumentId part2 = ToInstrumentId(id.mInstrumentPart2);
    for (const InstrumentId each : {instrument, part1, part2})
        if (each < kInstrumentCount)
            AddInstrument(each);

    const int64_t pack = GetOrAddPack(id.mBank, id.mIsFactory);
    const int64_t designer = GetOrAddSoundDesigner(id.mSoundDesigner);
    const int64_t artist = GetOrAddArtist(id.mArtist);
    const int64_t type = GetOrAddType(id.mType);
    // The older type is only looked up: a name the scan did not register keeps key 0.
    const int64_t olderType = std::atoll(SelectKey("SELECT key_id FROM Types WHERE name = ?", {id.mTypeText}).c_str());
    // The type name goes along because subtypes are kept per type: the same subtype name under two
    // types has two keys.
    const int64_t subtype = GetOrAddSubtype(id.mSubtype, id.mType);
    // Variations are only looked up here, so their rows must exist beforehand. A missing one gives
    // 0, and the inner join in kJoinVariations leaves out a preset whose variation key has no row.
    const int64_t variation = GetOrAddVariation(id.mVariationIndex, instrument, false);
    const int64_t variation1 = GetOrAddVariation(id.mPart1VariationIndex, part1, false);
    const int64_t variation2 = GetOrAddVariation(id.mPart2VariationIndex, part2, false);

    // Rows are stored under the canonical path (a shipped preset under its place): looking them
    // up by the same form finds the row of a file reached through another spelling, or through
    // another copy of the bundle, instead of replacing it (which would give it a new key and leave
    // its tags and playlist entries pointing at nothing).
    const std::string path = GetPresetRowPath(filePath);
    StoredPresetRow stored;
    mDatabase->execute("SELECT key_id, hide_in_browser FROM Preset_Id WHERE file_path=?", {path}, &ReadPresetKeyAndHiddenRow, &stored);

    std::string key;
    // The path alone decides between insert and update; a preset with the same name in another
    // file gets its own row.
    if (stored.key.empty())
    {
        // The 22 values follow the column list one for one, so a new column needs its name, a
        // placeholder and a value at the same position. The save time is bound as decimal text,
        // which holds the full uint64_t range. A playlist preset starts hidden.
        mDatabase->execute(
            "INSERT OR REPLACE INTO Preset_Id (name, type, type_v2, subtype_v2, instrument_key, sound_designer, artist, pack, instrument_variation_key_id, "
            "file_path, time_last_save, comment, mode, instrument_key_part1, instrument_key_part2, instrument_variation_part1_key_id, "
            "instrument_variation_part2_key_id, instrument_version, instrument_version_part1, instrument_version_part2, favorite, hide_in_browser) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id.mName, olderType, type, subtype, int64_t(instrument), designer, artist, pack, variation, path, std::to_string(saveTime), id.mComment,
             int64_t(id.mMode), int64_t(part1), int64_t(part2), variation1, variation2, id.mInstrumentVersion, id.mInstVersionPart1,
             id.mInstVersionPart2, int64_t(id.mIsFavorite ? 1 : 0), int64_t(id.mPlaylistPreset != 0 ? 1 : 0)});
        // The new key is read back by path, because the product ids and metadata below are stored
        // under it.
        mDatabase->execute("SELECT key_id FROM Preset_Id WHERE file_path = ?", {path}, &KeepLast, &key);
        const std::string keyText = std::to_string(Key(key));
        SetPresetProductIds(keyText, id.mProductIds);
        SetPresetMetadata(keyText, id.mMetadata);
    }
    else
    {
        key = stored.key;
        // The stored hidden flag stays; every reference column is rewritten, 0 for one the preset
        // no longer has. Product ids are not rewritten on this path.
        std::string sql = "UPDATE Preset_Id SET time_last_save=?, sound_designer=?, artist=?, favorite=?, comment=?, type_v2=?, subtype_v2=?, "
                          "pack=?, instrument_variation_key_id=?";
        SqlParams values{std::to_string(saveTime), designer, artist, int64_t(id.mIsFavorite ? 1 : 0), id.mComment, type, subtype, pack, variation};
        // Adds the SQL piece and its value together, so the two stay in step. An empty text adds
        // neither and the stored column stays: an empty mInstrumentVersion keeps the version
        // already there. The comment is outside this rule, so an empty one clears the column.
        auto optionalText = [&](const char* piece, const std::string& text) {
            if (text.empty())
                return;
            sql += piece;
            values.emplace_back(text);
        };
        optionalText(", name=?", id.mName);
        optionalText(", file_path=?", path);
        sql += ", mode=?, instrument_key=?, instrument_key_part1=?, instrument_key_part2=?, instrument_variation_part1_key_id=?, "
               "instrument_variation_part2_key_id=?, hide_in_browser=?";
        // Seven values for the seven placeholders just added, in the same order. They must be
        // appended before the optional versions, whose placeholders come later. The older type
        // column is not among the updated ones; only an insert sets it.
        for (const int64_t value : {int64_t(id.mMode), int64_t(instrument), int64_t(part1), int64_t(part2), variation1, variation2,
                                    int64_t(stored.hidden ? 1 : 0)})
            values.emplace_back(value);
        optionalText(", instrument_version=?", id.mInstrumentVersion);
        optionalText(", instrument_version_part1=?", id.mInstVersionPart1);
        optionalText(", instrument_version_part2=?", id.mInstVersionPart2);
        sql += " WHERE key_id = ?";
        values.emplace_back(Key(key));
        mDatabase->execute(sql, values);
        SetPresetMetadata(key, id.mMetadata);
    }
    // No preset key is passed here. The links themselves are written by
    // LinkPresetToCharacteristics, which needs the characteristics' keys to exist already.
    AddPresetCharacteristics(id.mCharacteristics);
    return static_cast<int>(Key(key));
}

// Replaces the preset's links by those in characteristics (type to names). keys must hold each
// (name, type) pair with a key other than 0, as ReadCharacteristicKeyRow fills it.
void PresetBrowserModel::LinkPresetToCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics,
                                                     const std::string& presetKey,
                                                     const std::map<std::pair<std::string, std::string>, int>& keys)
{
    const int64_t preset = Key(presetKey);
    // Clearing first makes the map the full new state: a type left out of it loses its links, and
    // an empty map removes all of them.
    mDatabase->execute("DELETE FROM Preset_Characteristics WHERE preset_key = ?", {preset});
    for (const auto& [typeName, names] : characteristics)
    {
        // A type without names would leave "VALUES" with nothing after it, which is not valid SQL.
        if (names.empty())
            continue;
        SqlParams values;
        std::string tuples;
        for (const std::string& name : names)
        {
            const auto found = keys.find({name, typeName});
            if (found == keys.end() || found->second == 0)
            {
                CLOG_ERROR(kPresetRowsCategory, "[LinkPresetToCharacteristics] unknown characteristic ", name, " of type ", typeName,
                           " for preset key ", presetKey);
                // Ends the whole method, not just this type. With types A, B and C and an unknown
                // name in B, the links of A are already written, while those of B and C are not,
                // and the old ones are gone.
                return;
            }
            tuples += (tuples.empty() ? "" : ", ") + FormatCharacteristicLinkValues(preset, found->second, values);
        }
        mDatabase->execute("INSERT OR IGNORE INTO Preset_Characteristics (preset_key, characteristic_key) VALUES " + tuples, values);
    }
}

void PresetBrowserModel::SetPresetProductIds(const std::string& presetKey, const std::vector<int32_t>& productIds)
{
    const int64_t preset = Key(presetKey);
    // Deleting before the empty check lets an empty list clear the preset's ids.
    mDatabase->execute("DELETE FROM Preset_ProductIds WHERE preset_key = ?", {preset});
    if (productIds.empty())
        return;
    SqlParams values;
    std::string tuples;
    for (const int32_t productId : productIds)
        tuples += (tuples.empty() ? "" : ", ") + FormatProductIdValues(preset, productId, values);
    mDatabase->execute("INSERT OR IGNORE INTO Preset_ProductIds (preset_key, product_id) VALUES " + tuples, values);
}

void PresetBrowserModel::SetPresetMetadata(const std::string& presetKey, const std::map<std::string, std::string>& metadata)
{
    const int64_t preset = Key(presetKey);
    // As with the product ids, the map is the full new state, and an empty one just clears the
    // rows.
    mDatabase->execute("DELETE FROM Preset_Metadata WHERE preset_key = ?", {preset});
    if (metadata.empty())
        return;
    SqlParams values;
    std::string tuples;
    for (const auto& [name, value] : metadata)
        tuples += (tuples.empty() ? "" : ", ") + FormatMetadataValues(preset, name, value, values);
    mDatabase->execute("INSERT OR REPLACE INTO Preset_Metadata (preset_key, name, value) VALUES " + tuples, values);
}

// Removes the preset's row itself as well as its links. Pass ownTransaction as false when the
// caller already holds a transaction that should cover the deletions.
void PresetBrowserModel::DeletePresetLinks(const std::string& presetKey, bool ownTransaction)
{
    std::unique_ptr<ScopedTransaction> transaction;
    if (ownTransaction)
        transaction = std::make_unique<ScopedTransaction>(*mDatabase);
    const int64_t preset = Key(presetKey);
    // Each statement takes the preset key as its single value, which lets one loop run them all.
    // The Preset_Id row goes last, after the rows that refer to it; a new link table belongs
    // before it.
    static const char* const kDeletions[] = {
        "DELETE FROM Preset_Characteristics WHERE preset_key =?", "DELETE FROM Preset_Metadata WHERE preset_key =?",
        "DELETE FROM Preset_ProductIds WHERE preset_key =?", "DELETE FROM Preset_Tags_V2 WHERE preset_key = ?",
        "DELETE FROM Preset_Id WHERE key_id =?"};
    for (const char* deletion : kDeletions)
        mDatabase->execute(deletion, {preset});
    if (transaction)
        transaction->Commit();
}

void PresetBrowserModel::SetFavoriteByKeys(const std::vector<std::string>& presetKeys, bool favorite)
{
    if (presetKeys.empty())
        return;
    // The flag is bound first because its placeholder comes before the key list. Two keys give "IN
    // ( ?, ? )" and three values in all.
    SqlParams values{int64_t(favorite ? 1 : 0)};
    for (const std::string& key : presetKeys)
        values.emplace_back(Key(key));
    mDatabase->execute("UPDATE Preset_Id SET favorite = ? WHERE key_id IN ( " + Tuples(presetKeys.size(), "?") + " )", values);
}

std::string PresetBrowserModel::GetPresetKeyByPath(const std::string& filePath)
{
    std::string key;
    // Uses the same path form as AddOrUpdatePreset; a raw path could miss the row of a shipped
    // preset or of a file reached through a link. The result is empty when no row matches.
    mDatabase->execute("SELECT key_id FROM Preset_Id WHERE file_path = ?", {GetPresetRowPath(filePath)}, &KeepLast, &key);
    return key;
}

std::string PresetBrowserModel::GetPresetFilePath(const PresetDataId& id, bool matchFactory)
{
    // Playlist presets are inserted as hidden and the query below takes visible rows only, so
    // there is nothing to look up.
    if (id.mPlaylistPreset != 0)
        return std::string();
    std::string sql = "SELECT file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack  WHERE pi.name = ?  AND pi.instrument_key = ? AND p.name = ?  AND pi.hide_in_browser = 0";
    SqlParams values{id.mName, int64_t(ToInstrumentId(id.mInstrument)), id.mBank};
    // Without this condition a factory pack and a user pack of the same name both match. KeepLast
    // then keeps the last row, and no ORDER BY settles which one that is.
    if (matchFactory)
    {
        sql += " AND p.factory = ?";
        values.emplace_back(int64_t(id.mIsFactory ? 1 : 0));
    }
    std::string path;
    mDatabase->execute(sql, values, &KeepLast, &path);
    // Stored paths of shipped presets are places rather than files, so the result is turned back
    // into the file of the running bundle.
    return FindShippedPresetFile(path);
}

} // namespace Corvane::JuceCorvaneLib
