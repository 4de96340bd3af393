/*
 * Holds the SELECT heads, joins and conditions from which the preset queries are put together by
 * plain concatenation. Larger fragments are built from smaller ones during static initialization,
 * which runs from top to bottom, so a fragment must stay below those it uses. The table aliases
 * are shared: a head works only with the joins that introduce its aliases.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetQueryFragments.h"

namespace Corvane::JuceCorvaneLib
{

// Rows are handed over as arrays of column texts, so a reader that goes by position depends on
// this order; add a column at the end. is_allowed.value comes from kJoinAllowed, which
// kPresetJoins does not include.
const std::string kPresetColumns =
    " pi.name AS pName, t.name AS typeName, p.name AS pkName, pi.key_id AS pKey, pi.file_path AS pPath, sd.name AS sdName, "
    "p.name AS packName, st.name AS subtypeName, i.name AS iName, pi.key_id AS pID, pi.instrument_key, pi.favorite, "
    "p.factory, pi.mode, f.featured_idx, is_allowed.value, v.variation_idx, pi.instrument_key_part1, "
    "pi.instrument_key_part2, v1.variation_idx, v2.variation_idx, pi.instrument_version, pi.instrument_version_part1, "
    "pi.instrument_version_part2, pi.orvisk_factory, a.name AS artistName";
// DISTINCT applies to the whole row, not just to the key in parentheses. The key becomes column 0,
// which moves pi.name to column 1.
const std::string PresetListSelect = "SELECT DISTINCT(pi.key_id)," + kPresetColumns;
const std::string kSelectInstrumentTriples = "SELECT v.instrument_id, pi.instrument_key_part1, pi.instrument_key_part2";
const std::string kFromPresets = " FROM Preset_Id pi ";
const std::string& PresetListFrom = kFromPresets;
const std::string kJoinTypes = "INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 ";
// An outer join keeps a preset without a subtype row in the list, with a NULL subtypeName.
const std::string kJoinSubtypes = "LEFT OUTER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 ";
const std::string kJoinInstruments = "INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";
const std::string kJoinPacks = "INNER JOIN Packs p ON p.key_id = pi.pack ";
// The preset's own variation is required, so a preset whose variation key has no row drops out.
// The two part variations are optional and read as NULL.
const std::string kJoinVariations =
    "INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id LEFT OUTER JOIN Variations v1 ON v1.key_id = "
    "pi.instrument_variation_part1_key_id LEFT OUTER JOIN Variations v2 ON v2.key_id = pi.instrument_variation_part2_key_id ";
const std::string kJoinDesigners = "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer ";
const std::string kJoinArtists = "LEFT JOIN Artists a ON a.key_id = pi.artist ";
// The condition stays open until the instrument id is appended. With the id inside ON rather than
// WHERE, presets that are not featured for that instrument stay in the result.
const std::string kJoinFeatured = "LEFT OUTER JOIN Featured f ON f.preset_key = pi.key_id AND f.instrument_key = ";
// kJoinFeatured must stay last, since the instrument id has to follow directly.
const std::string kPresetJoins =
    kJoinTypes + kJoinSubtypes + kJoinInstruments + kJoinPacks + kJoinVariations + kJoinArtists + kJoinDesigners + kJoinFeatured;
// Gives one row per tag, so a preset with three tags appears three times unless DISTINCT folds the
// rows; an untagged preset keeps one row with NULL tag columns.
const std::string kJoinTags =
    " LEFT JOIN Preset_Tags_V2 pt ON pt.preset_key = pi.key_id LEFT JOIN Tags_V2 tags ON tags.key_id = pt.tag_key ";
// The condition names no preset column, so every preset row gets the same value: 1 if Booleans
// holds it, else NULL.
const std::string kJoinAllowed = " LEFT OUTER JOIN Booleans is_allowed ON is_allowed.value = 1 ";
const std::string kSelectCharacteristicTypes =
    "SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = c.type_key ";
const std::string kJoinPresetCharacteristics =
    "INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id INNER JOIN Preset_Id pi ON pi.key_id = "
    "pc.preset_key INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";
const std::string kCharacteristicsOfPreset = kSelectCharacteristicTypes + kJoinPresetCharacteristics + " WHERE pc.preset_key = ";
const std::string kSelectPresetInfo =
    "SELECT pi.key_id, pi.name AS presetName, i.key_id AS instruID, i.version AS instruVers, sd.name AS sdName, t.name AS "
    "typeName, p.name AS pkName, pi.favorite AS pFav, p.factory as pkFactory, pi.comment, pi.mode, pi.time_last_save, "
    "pi.instrument_variation_key_id,pi.hide_in_browser, st.name AS subtypeName, COALESCE(a.name, '') AS "
    "artistName,pi.instrument_key_part1, pi.instrument_key_part2";
// Unlike kJoinSubtypes, the subtype is an inner join here: a preset whose subtype_v2 has no row
// yields no info row. A missing artist is allowed and reads as an empty text through COALESCE.
const std::string kPresetInfoJoins =
    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 INNER JOIN "
    "Subtypes_V2 st ON st.key_id = pi.subtype_v2 INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer INNER JOIN "
    "Packs p ON p.key_id = pi.pack LEFT JOIN Artists a ON a.key_id = pi.artist ";
const std::string kPresetInfoQuery = kSelectPresetInfo + kFromPresets + kPresetInfoJoins;
const std::string kJoinCharacteristics =
    " JOIN Preset_Characteristics pc ON pi.key_id = pc.preset_key JOIN Characteristics c ON pc.characteristic_key = c.key_id ";
const std::string kVisibleCondition = "(pi.hide_in_browser = 0)";

} // namespace Corvane::JuceCorvaneLib
