#pragma once

// Pack validation of one preset before a pack is handed to the preset player: identity,
// metadata and wording checks, macro and hardware mappings, comment spelling, and the
// per-instrument guideline rules. Every problem is a finding; nothing throws. Runs on the
// validation worker, one preset at a time.

#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetValidationReport.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Hunspell;

namespace Corvane::JuceCorvaneLib
{

const std::set<std::string>& GetSoundDesignerNameSet();
const std::set<std::string>& GetTributeArtistSet();
const std::set<std::string>& GetSamplerBankNameSet();

// Path of a preset in messages: instrument name with version / Factory|User / bank / name.
std::string GetValidationPath(const PresetDataId& id);

void ValidatePresetMetadata(PresetValidationReport& errorReport, PresetValidationReport& warningReport,
                            PresetData& preset, const AllowedTypeMap& allowedTypes,
                            const AllowedCharacteristicMap& allowedCharacteristics,
                            const std::vector<std::string>& packNames, uint8_t& modifiedFlag, bool checkSoundDesigner);
void CheckMacroRanges(const PresetData& preset, PresetValidationReport& report, const std::string& path, int slot);
void CheckPartEnabled(const PresetData& preset, PresetValidationReport& report, const std::string& path, int part);
void SpellCheckComment(PresetValidationReport& report, const PresetData& preset, Hunspell& speller);
std::string GetDataText(const PresetData& preset, const std::string& key);

// Guideline rules (automatic fixes and reports), in their fixed order.
void ApplyPresetPlayerRules(PresetValidationReport& errorReport, PresetValidationReport& warningReport,
                            PresetData& preset, uint8_t& modifiedFlag);
void AddGuidelineNote(PresetValidationReport& report, const PresetData& preset, const std::string& text);
void AddGuidelineFailure(PresetValidationReport& report, const PresetData& preset, const std::string& text);

// Rules that repair presets.
void CheckZefrinEffectOrder(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified);
void CheckEnsembleVolumes(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified);
void CheckPellinFilterModulation(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified);
void CheckTessavarLfoRouting(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified);
void CheckOracinLfoRouting(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified);
void CheckValdornSustainAndChorus(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified);
void CheckGridonEnvelopes(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified);
void CheckIvorenEqualizer(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p, uint8_t& modified);

// Rules that only report.
void CheckJovanModWheel(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p);
void CheckEnvelopeAmounts(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p);
void CheckMarlixaVoices(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p);
void CheckDefaultMacroNames(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p);
void CheckMultiMacrosAndEffects(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p);
void CheckVeluntGuideline(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p);
void CheckPolySynthGuideline(PresetValidationReport& errors, PresetValidationReport& warnings, PresetData& p);

} // namespace Corvane::JuceCorvaneLib
