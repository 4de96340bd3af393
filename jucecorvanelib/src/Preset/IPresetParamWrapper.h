#pragma once

// The bridge between a preset record and the parameters of a running instrument. The preset
// manager owns one and never touches parameters itself. Called on the thread that loads or
// saves presets (message thread or preset loader thread); takes no lock.

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;

class IPresetParamWrapper
{
public:
    explicit IPresetParamWrapper(IPresetManager* manager) : mPresetManager(manager) {}
    virtual ~IPresetParamWrapper() = default;

    virtual void ResetTransferMode() = 0;
    virtual void SetTransferMode1() = 0;
    virtual void SetTransferMode2() = 0;
    virtual void SetTransferMode3() = 0;
    virtual void SetTransferMode4() = 0;
    virtual void SetTransferMode5() = 0;
    virtual void ClearPresetParams(PresetData& preset, uint32_t slot, int32_t variant) = 0;
    virtual void ConvertPresetParam(PresetData& preset, uint32_t paramId, int32_t variant) = 0;
    virtual bool ConvertPresetForSlot(PresetData& preset, uint32_t slot, int32_t variant) = 0;
    virtual void ApplyPresetParam(const PresetData& preset, uint32_t paramId, int32_t variant) = 0;
    virtual void StorePresetParam(PresetData& preset, uint32_t paramId, int32_t variant) = 0;
    virtual std::string GetParamDisplayName(uint32_t paramId) = 0;
    virtual std::string GetParamName(uint32_t paramId) = 0;
    virtual int32_t GetParamPartIndex(uint32_t paramId) = 0;
    virtual std::vector<uint32_t> GetParamIds(uint32_t slot, int32_t variant) = 0;
    virtual bool LoadPresetOnSlot(PresetData& preset, uint32_t slot, int32_t variant) = 0;
    virtual std::string GetInstrumentVersion(InstrumentId instrument) = 0;

    IPresetManager* GetPresetManager() const { return mPresetManager; }

protected:
    IPresetManager* mPresetManager;
};

// Ids of one part of a slot, in the wrapper's order.
std::vector<uint32_t> GetPartParamIds(IPresetParamWrapper& wrapper, int32_t part, uint32_t slot, int32_t variant);
// Converts the preset for a slot before its values are applied.
void PrepareSlotLoad(IPresetParamWrapper& wrapper, const std::vector<uint32_t>& ids, PresetData& preset, uint32_t slot,
                     int32_t variant);

} // namespace Corvane::JuceCorvaneLib
