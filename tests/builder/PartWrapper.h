/*
 * Stands in for an instrument's preset parameters with a plain map from parameter id to value, so
 * that preset code can run without a real instrument. The id alone decides everything: halved it
 * gives the zero-based part, and its parity picks level or tone, which also fixes the default and
 * the name. Storing and applying meet in the preset's own map, keyed by that name.
 */
#pragma once
// A preset-parameter wrapper over the parts of an instrument whose parts' parameters are named
// "Voice<n>_" (instrument 26).

#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <map>
#include <string>
#include <vector>

namespace Corvane::Test
{

using JuceCorvaneLib::InstrumentId;
using JuceCorvaneLib::IPresetManager;
using JuceCorvaneLib::IPresetParamWrapper;
using JuceCorvaneLib::PresetData;

// Two parameters per part: "Voice<n>_Level" (default 0.5) and "Voice<n>_Tone" (default 0.25).
class PartWrapper : public IPresetParamWrapper
{
public:
    // The count of parts must not be negative, since it is cast to unsigned before the loop. Three
    // parts give ids 0 to 5.
    PartWrapper(IPresetManager* inManager, int32_t inParts) : IPresetParamWrapper(inManager)
    {
        for (uint32_t id = 0; id < 2 * uint32_t(inParts); ++id)
            mValues[id] = Default(id);
    }
    static float Default(uint32_t inId) { return inId % 2 == 0 ? 0.5f : 0.25f; }
    void ResetTransferMode() override {}
    void SetTransferMode1() override {}
    void SetTransferMode2() override {}
    void SetTransferMode3() override {}
    void SetTransferMode4() override { ++mEditContexts; }
    void SetTransferMode5() override {}
    void ClearPresetParams(PresetData&, uint32_t, int32_t) override {}
    void ConvertPresetParam(PresetData&, uint32_t, int32_t) override {}
    bool ConvertPresetForSlot(PresetData&, uint32_t, int32_t) override { return false; }
    // A parameter absent from the preset falls back to its default instead of keeping its present
    // value, so nothing remains from the preset before.
    void ApplyPresetParam(const PresetData& inPreset, uint32_t inId, int32_t) override
    {
        const auto stored = inPreset.mValues.find(GetParamName(inId));
        mValues[inId] = stored == inPreset.mValues.end() ? Default(inId) : stored->second;
    }
    void StorePresetParam(PresetData& ioPreset, uint32_t inId, int32_t) override
    {
        ioPreset.mValues[GetParamName(inId)] = mValues[inId];
    }
    std::string GetParamDisplayName(uint32_t inId) override { return GetParamName(inId); }
    // Parts are numbered from 1 in names but from 0 in GetParamPartIndex: id 5 is "Voice3_Tone" of
    // part 2.
    std::string GetParamName(uint32_t inId) override
    {
        return "Voice" + std::to_string(inId / 2 + 1) + (inId % 2 == 0 ? "_Level" : "_Tone");
    }
    int32_t GetParamPartIndex(uint32_t inId) override { return int32_t(inId / 2); }
    // Both arguments are ignored: the ids of all parts come back, ascending because the map is
    // ordered.
    std::vector<uint32_t> GetParamIds(uint32_t, int32_t) override
    {
        std::vector<uint32_t> ids;
        for (const auto& [id, value] : mValues)
            ids.push_back(id);
        return ids;
    }
    bool LoadPresetOnSlot(PresetData&, uint32_t, int32_t) override { return true; }
    std::string GetInstrumentVersion(InstrumentId) override { return "2.0"; }

    std::map<uint32_t, float> mValues;
    // Counts the calls of SetTransferMode4, the one mode change that leaves a trace.
    int mEditContexts = 0;
};

} // namespace Corvane::Test
