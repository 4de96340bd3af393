/*
 * Gathers what the database holds about the selected presets into one shared record, mInfo, and
 * writes edited characteristics back. A selection becomes preset keys, the keys are queried in
 * batches, and each row read is merged into the record field by field, so a field keeps its text
 * only while the presets agree on it. The keyIds collected on the way, or found by SetInfo from a
 * path or bank, then decide which presets the characteristics methods read and link. A selection
 * or record therefore has to be loaded or set before characteristics are read or saved.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetInfoSource.h"

#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"

#include <algorithm>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Keys go to the database as bound values, this many a statement.
constexpr size_t kKeysPerStatement = 500;

// The preset's row with the names of its type, subtype, bank, designer and artist. A preset
// without a subtype row or an artist reads them as empty.
const char* const kSelectInfo =
    "SELECT pi.key_id AS pID, pi.comment, pi.name AS pName, pack AS pack_id, i.key_id AS iName, sd.name AS sdName, "
    "COALESCE(a.name, '') AS artist, pi.type_v2 AS type_id, t.name AS typeName, p.name AS pkName, pi.favorite AS pFav, "
    "pi.file_path AS pPath, pi.subtype_v2 AS subtype_id, st.name AS subtype_name, p.factory FROM Preset_Id pi "
    "INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 LEFT JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 "
    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
    "LEFT JOIN Artists a ON a.key_id = pi.artist INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.key_id IN (";

// Fields without a member of their own share otherField, so the pointer returned is never null and
// MergeInfoField can use it unchecked.
std::string* FieldOf(PresetInfoRecord& record, uint32_t field)
{
    switch (field)
    {
    case kInfoName: return &record.name;
    case kInfoTypeKey: return &record.typeKey;
    case kInfoType: return &record.type;
    case kInfoSubtypeKey: return &record.subtypeKey;
    case kInfoSubtype: return &record.subtype;
    case kInfoPackKey: return &record.packKey;
    case kInfoBank: return &record.bank;
    case kInfoDesigner: return &record.designer;
    case kInfoArtist: return &record.artist;
    case kInfoInstrument: return &record.instrument;
    case kInfoFavourite: return &record.favourite;
    case kInfoFilePath: return &record.filePath;
    case kInfoComment: return &record.comment;
    default: return &record.otherField;
    }
}

// A NULL column reads as empty text; building a std::string from a null pointer would be
// undefined.
std::string Cell(char** values, int column)
{
    return values[column] != nullptr ? values[column] : "";
}

// Runs once per row of kSelectInfo and relies on its column order: 0 is the key, 1 to 13 are
// merged, 14 is the factory mark. A column added or moved in that statement has to be matched here
// and in the count of 15.
int ReadInfoRow(void* out, int count, char** values, char**)
{
    if (count < 15)
        return 0;
    auto& record = *static_cast<PresetInfoRecord*>(out);
    // Only presets that returned a row are listed. The inner joins drop a preset whose type,
    // instrument, designer or pack row is absent, so keyIds can be shorter than the keys asked
    // for.
    record.keyIds.push_back(Cell(values, 0));
    // Columns in the order they merge: comment, name, pack key, instrument, designer, artist,
    // type key, type, bank, liked, file, subtype key, subtype.
    static const std::pair<int, uint32_t> kMerged[] = {
        {1, kInfoComment},     {2, kInfoName},     {3, kInfoPackKey}, {4, kInfoInstrument},  {5, kInfoDesigner},
        {6, kInfoArtist},      {7, kInfoTypeKey},  {8, kInfoType},    {9, kInfoBank},        {10, kInfoFavourite},
        {11, kInfoFilePath},   {12, kInfoSubtypeKey}, {13, kInfoSubtype}};
    const bool factory = values[14] != nullptr && std::string(values[14]) == "1";
    // A factory preset's stored path is resolved before merging, so the record compares and keeps
    // the resolved file.
    for (const auto& [column, field] : kMerged)
        MergeInfoField(record, field,
                       column == 11 && factory ? FindShippedPresetFile(Cell(values, column)) : Cell(values, column));
    // One factory preset among several is enough to set the mark; later rows never take it back.
    if (factory)
        record.factory = true;
    return 0;
}

// Column 0 is the characteristic's name, column 1 its type, which becomes the map key.
int ReadCharacteristic(void* out, int count, char** values, char**)
{
    if (count < 2 || values[0] == nullptr || values[1] == nullptr)
        return 0;
    (*static_cast<CharacteristicNames*>(out))[values[1]].emplace_back(values[0]);
    return 0;
}

// Each row overwrites the one before, so the last match wins; with no rows the caller's string
// stays as it was.
int KeepLastFirstColumn(void* out, int count, char** values, char**)
{
    if (count >= 1)
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
    return 0;
}

// Placeholders and parameters are built from the same list, which keeps their number and order
// equal.
SqlText KeyList(const std::vector<std::string>& keys)
{
    SqlText list("(" + PlaceholderList(keys.size()) + ")");
    for (const std::string& key : keys)
        list.params.push_back(KeyValue(key));
    return list;
}
} // namespace

// Folds one more preset's text into a field. With texts A, A, B the first is stored, the second
// agrees, and the third clears the value and sets the field's mixed bit.
void MergeInfoField(PresetInfoRecord& record, uint32_t field, const std::string& text)
{
    // Shifting a 64-bit value by 64 or more is undefined, so such field numbers get no bit and are
    // never marked mixed.
    const uint64_t bit = field < 64 ? uint64_t(1) << field : 0;
    // Once mixed, a field stays mixed. Without this return, the next text would fill the cleared
    // value and pass for one all presets share.
    if ((record.mixed & bit) != 0)
        return;
    std::string& value = *FieldOf(record, field);
    if (value.empty())
        value = text;
    else if (value != text)
    {
        value.clear();
        record.mixed |= bit;
    }
}

void LoadPresetInfo(PresetInfoRecord& record, const std::vector<int32_t>& keys, Database& database)
{
    // Merging compares with what the record already holds, so text left from an earlier selection
    // would show up as a difference.
    for (std::string* field : {&record.name, &record.comment, &record.bank, &record.packKey, &record.instrument,
                               &record.designer, &record.artist, &record.typeKey, &record.type, &record.subtypeKey,
                               &record.subtype, &record.favourite, &record.filePath})
        field->clear();
    record.keyIds.clear();
    record.characteristics.clear();
    record.factory = false;
    record.hiddenInBrowser = false;
    // Shifting by n + 1 and subtracting one gives bits 0 to n, so the marks up to the comment's
    // field are reset and higher ones are kept.
    record.mixed &= ~((uint64_t(1) << (kInfoComment + 1)) - 1);
    if (keys.empty())
        return;
    // The rows come in key order, as one statement over all the keys gives them.
    std::vector<int32_t> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    // Within one IN list a repeated key yields one row, but repeated across two batches it would
    // be read twice and listed twice in keyIds.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // 1200 keys run as batches of 500, 500 and 200. All merge into the same record, so differences
    // between batches are noticed too.
    for (size_t first = 0; first < sorted.size(); first += kKeysPerStatement)
    {
        const size_t count = std::min(kKeysPerStatement, sorted.size() - first);
        SqlText query(std::string(kSelectInfo) + PlaceholderList(count) + ")");
        for (size_t i = first; i < first + count; ++i)
            query.params.emplace_back(int64_t(sorted[i]));
        Execute(database, query, &ReadInfoRow, &record);
    }
}

// The controller is kept by pointer and used by the other methods, so it must outlive this object.
PresetInfoSource::PresetInfoSource(PresetBrowserController& controller, IPresetManager* manager)
    : mController(&controller), mManager(manager)
{
}

// Rows are positions in the controller's current preset list, not keys. An empty selection or list
// leaves mInfo untouched, while rows that are all out of range give no keys and so clear its
// loaded fields.
void PresetInfoSource::LoadSelection(const std::vector<int32_t>& rows)
{
    const std::vector<PresetRow>& list = mController->GetFilters().mPresetList;
    if (rows.empty() || list.empty())
        return;
    std::vector<int32_t> keys;
    for (const int32_t row : rows)
        if (row >= 0 && size_t(row) < list.size())
            keys.push_back(list[size_t(row)].keyId);
    LoadPresetInfo(mInfo, keys, mController->GetDatabase());
}

// Takes over a record and looks up its preset's key, by file path and name if there is a path,
// otherwise by bank, instrument, name and the two marks. A key found is appended to the keyIds the
// record came with.
bool PresetInfoSource::SetInfo(const PresetInfoRecord& record)
{
    if (&record != &mInfo)
        mInfo = record;
    SqlText query("SELECT pi.key_id FROM Preset_Id pi ");
    if (!mInfo.filePath.empty())
    {
        query += "WHERE pi.file_path = ? AND pi.name = ?";
        query.params = {GetPresetRowPath(mInfo.filePath), mInfo.name};
    }
    else
    {
        query += "INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN Instruments i ON i.key_id = pi.instrument_key "
                 "WHERE p.name = ? AND (i.key_id = ? OR pi.instrument_key_part1 = ? OR pi.instrument_key_part2 = ?) "
                 "AND pi.name = ? AND p.factory = ? AND pi.hide_in_browser = ?";
        // Bound three times because the instrument may match the preset's main one or either of
        // its two parts; the parameters must follow the order of the question marks.
        const SqlValue instrument = KeyValue(mInfo.instrument);
        query.params = {mInfo.bank, instrument, instrument, instrument, mInfo.name, int64_t(mInfo.factory ? 1 : 0),
                        int64_t(mInfo.hiddenInBrowser ? 1 : 0)};
    }
    std::string key;
    Execute(mController->GetDatabase(), query, &KeepLastFirstColumn, &key);
    if (!key.empty())
        mInfo.keyIds.push_back(key);
    return true;
}

// Collects the union of the presets' characteristics, not just those they share. An index within
// keyIds narrows it to that preset; any other, such as -1, takes them all. Names are added to out,
// which is not cleared first.
void PresetInfoSource::GetCommonCharacteristics(CharacteristicNames& out, int index) const
{
    if (mInfo.keyIds.empty())
        return;
    const bool one = index >= 0 && size_t(index) < mInfo.keyIds.size();
    const std::vector<std::string> keys = one ? std::vector<std::string>{mInfo.keyIds[size_t(index)]} : mInfo.keyIds;
    for (size_t first = 0; first < keys.size(); first += kKeysPerStatement)
    {
        const auto from = keys.begin() + std::ptrdiff_t(first);
        const auto to = from + std::ptrdiff_t(std::min(kKeysPerStatement, keys.size() - first));
        SqlText query("SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON "
                      "ct.key_id = c.type_key INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id "
                      "WHERE pc.preset_key IN ");
        query += KeyList(std::vector<std::string>(from, to));
        query += " ORDER BY c.name ASC";
        CharacteristicNames read;
        Execute(mController->GetDatabase(), query, &ReadCharacteristic, &read);
        // Several statements give one union, each type's names in order.
        for (auto& [type, names] : read)
        {
            std::vector<std::string>& into = out[type];
            for (std::string& name : names)
                if (std::find(into.begin(), into.end(), name) == into.end())
                    into.push_back(std::move(name));
            // The first batch arrives ordered by the query, later ones are appended behind it.
            // Bright, Warm followed by Dark, Warm gives Bright, Warm, Dark, which needs sorting
            // again.
            if (first != 0)
                std::sort(into.begin(), into.end());
        }
    }
}

// For one preset, edited is the whole new set. For several, only choices are applied to each
// preset's own set, so names the user left alone stay as they differ. With Warm off and Bright on,
// a preset holding Warm and Dark ends with Dark and Bright.
bool PresetInfoSource::SaveCharacteristics(const CharacteristicNames& edited, const CharacteristicChoices& choices)
{
    PresetBrowserModel& model = mController->GetModel();
    std::map<std::string, std::set<std::string>> added;
    for (const auto& [type, names] : edited)
        added[type].insert(names.begin(), names.end());
    model.AddCharacteristics(added);
    // Loaded after the additions, so that names new in this edit can be found in it when presets
    // are linked.
    const auto catalogue = model.LoadCharacteristicKeys();
    if (mInfo.keyIds.size() == 1)
    {
        model.LinkPresetToCharacteristics(edited, mInfo.keyIds.front(), catalogue);
        return true;
    }
    for (size_t index = 0; index < mInfo.keyIds.size(); ++index)
    {
        // Has to start empty for each preset, since GetCommonCharacteristics adds to what it is
        // given and would carry over the previous preset's names.
        CharacteristicNames current;
        GetCommonCharacteristics(current, int(index));
        CharacteristicNames result;
        for (const auto& [type, names] : current)
        {
            const auto chosen = choices.find(type);
            for (const std::string& name : names)
            {
                // A name without a choice is kept.
                bool keep = true;
                if (chosen != choices.end())
                    for (const auto& [choice, kept] : chosen->second)
                        if (choice == name)
                            keep = kept;
                if (keep)
                    result[type].push_back(name);
            }
        }
        for (const auto& [type, chosen] : choices)
            for (const auto& [name, kept] : chosen)
            {
                // Creates the type's entry even when nothing in it is kept, so a type emptied by
                // the choices is still passed on, with an empty list.
                std::vector<std::string>& names = result[type];
                if (kept && std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
            }
        model.LinkPresetToCharacteristics(result, mInfo.keyIds[index], catalogue);
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
