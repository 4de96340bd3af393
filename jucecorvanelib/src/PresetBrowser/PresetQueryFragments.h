#pragma once

// Fixed SQL fragments of the preset queries, defined once and built at load; read-only
// afterwards (any thread). Texts are concatenated without added separators: their leading and
// trailing blanks are part of the SQL.

#include <string>

namespace Corvane::JuceCorvaneLib
{

extern const std::string kPresetColumns;
// Head of the preset list query: the distinct preset key and the preset columns.
extern const std::string PresetListSelect;
extern const std::string kSelectInstrumentTriples;
extern const std::string kFromPresets;
extern const std::string& PresetListFrom;   // the same text as kFromPresets
extern const std::string kJoinTypes;
extern const std::string kJoinSubtypes;
extern const std::string kJoinInstruments;
extern const std::string kJoinPacks;
extern const std::string kJoinVariations;
extern const std::string kJoinDesigners;
extern const std::string kJoinArtists;
extern const std::string kJoinFeatured;   // the instrument id follows
extern const std::string kPresetJoins;
extern const std::string kJoinTags;
extern const std::string kJoinAllowed;
extern const std::string kSelectCharacteristicTypes;
extern const std::string kJoinPresetCharacteristics;
extern const std::string kCharacteristicsOfPreset;   // a preset key follows
extern const std::string kSelectPresetInfo;
extern const std::string kPresetInfoJoins;
extern const std::string kPresetInfoQuery;
extern const std::string kJoinCharacteristics;
extern const std::string kVisibleCondition;

} // namespace Corvane::JuceCorvaneLib
