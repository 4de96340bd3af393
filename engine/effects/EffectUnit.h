#pragma once
// Short-hands the effect units share on top of the engine's module framework: parameter
// access by index, changed flags, the just-reset flag and input presence. Audio thread only.

#include "basictools/math/mapping/PotardMappingFactory.h"
#include "processorsdk/tools/ProcessArgs.h"
#include "engine/framework/UnitModule.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::dsp {

// Whether record input `input` exists and has a block.
inline bool HasInput(const ProcessArgs& args, uint32_t input)
{
    return input < args.mNumInputs && args.mInputs != nullptr && args.mInputs[input] != nullptr;
}

inline bool HasOutput(const ProcessArgs& args, uint32_t output)
{
    return output < args.mNumOutputs && args.mOutputs != nullptr && args.mOutputs[output] != nullptr;
}

// Two-valued engine parameters count as on above 0.5.
inline bool IsOn(float value) { return value > 0.5f; }

// dB to linear as the engine computes it: 2^(dB x log2(10)/20).
float DbToGain(float dB);

// Mapping types of the potentiometer-mapping factory used by the effect parameters.
constexpr MappingTools::PotardMappingType kMapLinear = MappingTools::PotardMappingType(1);
constexpr MappingTools::PotardMappingType kMapExponential = MappingTools::PotardMappingType(4);
constexpr MappingTools::PotardMappingType kMapBipolarExp = MappingTools::PotardMappingType(5);
constexpr MappingTools::PotardMappingType kMapBipolarPolynomial = MappingTools::PotardMappingType(6);
constexpr MappingTools::PotardMappingType kMapReverse = MappingTools::PotardMappingType(13);

inline ModuleParam PlainParam(const std::string& name) { return ModuleParam(name); }
inline ModuleParam SteppedParam(const std::string& name, uint32_t count, float first, float step)
{
    return ModuleParam(name, count, first, step);
}
// c: the curve parameter of exponential and bipolar mappings (ignored by linear ones).
inline ModuleParam MappedParam(const std::string& name, MappingTools::PotardMappingType type, float min, float max,
                               float c = 1.0f)
{
    ModuleParam param(name, type, false, min, max, c, 0.5f);
    // The plain value follows from normalised 0 through the curve; "min" is wrong for a
    // reversed curve, whose normalised 0 is its maximum.
    param.SetNormalized(0.0f);
    return param;
}

class EffectUnit : public UnitModule
{
public:
    using UnitModule::UnitModule;

    ModuleParam& ParamAt(uint32_t index) { return mParams[index]; }
    float Plain(uint32_t index) { return mParams[index].GetValue(); }
    float Norm(uint32_t index) { return mParams[index].GetNormalizedValue(); }
    float Modulated(const ProcessArgs& args, uint32_t index, uint32_t input)
    {
        return mParams[index].GetModulatedValue(args, input);
    }
    bool Changed(uint32_t index) const { return mChanged[index] != 0; }
    void MarkChanged(uint32_t index)
    {
        mChanged[index] = 1;
        mAnyChanged = true;
    }
    bool JustReset() const { return mModuleChanged; }
    uint32_t ParamCount() const { return uint32_t(mParams.size()); }
};

} // namespace Corvane::dsp
