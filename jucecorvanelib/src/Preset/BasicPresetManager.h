#pragma once

// The preset manager and parameter wrapper of the library where no plug-in controller
// exists: parameters live in the process-wide BasicParametersDescriptors registry.
// One preset transfer at a time; the registry is written without a lock.

#include "basictools/Singleton.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class IViewControlled;
}

struct BasicParameterDescriptor
{
    bool isData = false;
    int32_t partIndex = 0;
    std::string name;
    std::string displayName;
    float value = 0.0f;
    std::unique_ptr<uint8_t[]> data;
    uint32_t dataLength = 0;
    bool isDiscrete = false;
    float defaultValue = 0.5f;
    std::string unit;
    std::vector<std::string> itemNames;
    // The widgets bound to the parameter, told of its changes.
    std::set<DeclarativeUI::IViewControlled*> listeners;
};

class BasicParametersDescriptors : public CSingleton<BasicParametersDescriptors>
{
public:
    BasicParametersDescriptors()
    {
        mDefault.value = 0.5f;
        mDefault.partIndex = -1;
    }
    std::map<uint32_t, BasicParameterDescriptor> mDescriptors;
    // What a lookup of an id outside the table reads: no name, the value 0.5, part -1.
    BasicParameterDescriptor mDefault;
    BasicParameterDescriptor* Find(uint32_t id);
    const BasicParameterDescriptor& Get(uint32_t id) { return Find(id) != nullptr ? *Find(id) : mDefault; }
};

class BasicPresetParamWrapper : public IPresetParamWrapper
{
public:
    explicit BasicPresetParamWrapper(IPresetManager* manager) : IPresetParamWrapper(manager) {}

    void ResetTransferMode() override {}
    void SetTransferMode1() override {}
    void SetTransferMode2() override {}
    void SetTransferMode3() override {}
    void SetTransferMode4() override {}
    void SetTransferMode5() override {}
    void ClearPresetParams(PresetData&, uint32_t, int32_t) override {}
    void ConvertPresetParam(PresetData&, uint32_t, int32_t) override {}
    bool ConvertPresetForSlot(PresetData&, uint32_t, int32_t) override { return false; }
    void ApplyPresetParam(const PresetData& preset, uint32_t paramId, int32_t variant) override;
    void StorePresetParam(PresetData& preset, uint32_t paramId, int32_t variant) override;
    std::string GetParamDisplayName(uint32_t paramId) override;
    std::string GetParamName(uint32_t paramId) override;
    int32_t GetParamPartIndex(uint32_t paramId) override;
    std::vector<uint32_t> GetParamIds(uint32_t slot, int32_t variant) override;
    bool LoadPresetOnSlot(PresetData& preset, uint32_t slot, int32_t variant) override;
    std::string GetInstrumentVersion(InstrumentId instrument) override;
};

class BasicPresetManager : public IPresetManager, public CSingleton<BasicPresetManager>
{
public:
    BasicPresetManager();
    bool IsSoundDesignMode() override { return mSoundDesignMode; }
    // Deletes the process-wide instance; the next GetInstance makes a fresh one.
    static void Release() { DestroyInstance(); }

private:
    bool mSoundDesignMode = false;
};

} // namespace Corvane::JuceCorvaneLib
