#pragma once
// Leaf module: owns its parameters and one changed flag per parameter. Indices are not checked
// here; every caller checks the range first. Threads: as dsp::Module.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/Module.h"
#include "engine/framework/ModuleParam.h"

namespace Corvane::dsp {

class UnitModule : public Module
{
public:
    UnitModule(std::string name, uint32_t numInputs, uint32_t numOutputs, const std::vector<std::string>& paramNames);
    UnitModule(std::string name, uint32_t numInputs, uint32_t numOutputs, std::vector<ModuleParam>&& params);
    // Reserves room for count parameters and makes count changed flags; the subclass appends
    // the parameters in index order.
    UnitModule(std::string name, uint32_t numInputs, uint32_t numOutputs, uint32_t count);

    void SetUpAndReset(uint32_t blockLength, float sampleRate) override;
    void ResetWithFlag(bool flag) override;
    bool SetParameterValue(uint32_t index, float normalized) override;
    float GetParameterValue(uint32_t index) override;
    void GetParameterName(uint32_t index, ParamNameBuffer& buffer) override;
    const ModuleParam* FindParam(uint32_t index) override { return index < mParams.size() ? &mParams[index] : nullptr; }
    void SetAllChanged(bool flag) override
    {
        if (mAnyChanged || flag) {
            std::fill(mChanged.begin(), mChanged.end(), uint8_t(flag ? 1 : 0));
            mAnyChanged = flag;
        }
    }
    virtual bool SetParameterPlainValue(uint32_t index, float plain);

    float GetParameterPlainValue(uint32_t index) { return mParams[index].GetValue(); }
    uint32_t GetParameterCount() const { return uint32_t(mParams.size()); }
    bool IsParameterChanged(uint32_t index) const { return mChanged[index] != 0; }

    // Appends a parameter during construction (keeps the changed flags in step).
    void AddParameter(ModuleParam param);
    // Re-declares parameter index as stepped and marks it changed.
    void DeclareSteppedParameter(uint32_t index, uint32_t count, float first, float step);

    std::vector<ModuleParam> mParams;
    std::vector<uint8_t> mChanged;
    bool mAnyChanged = false;
};

// The changed-flag rule shared by unit modules and containers: a set flag stays set; otherwise
// it is raised when the value really differs (a NaN on either side counts as unchanged).
inline void ApplyChangedRule(uint8_t& flag, bool& anyChanged, float newValue, float current)
{
    if (flag != 0) {
        anyChanged = true;
        return;
    }
    if (newValue < current || newValue > current) {
        flag = 1;
        anyChanged = true;
    }
}

} // namespace Corvane::dsp
