/*
 * Stores a leaf module's parameter values and records which of them changed. The setters compare a
 * new value with the stored one before writing it, while set-up and a full reset raise every flag
 * regardless. mAnyChanged has to be raised together with an entry of mChanged, because
 * SetAllChanged(false) does nothing while mAnyChanged is false.
 */
#include "engine/framework/UnitModule.h"

#include <algorithm>
#include <utility>

namespace Corvane::dsp {

UnitModule::UnitModule(std::string name, uint32_t numInputs, uint32_t numOutputs,
                       const std::vector<std::string>& paramNames)
    : Module(std::move(name), numInputs, numOutputs), mChanged(paramNames.size(), 0)
{
    mParams.reserve(paramNames.size());
    for (const auto& n : paramNames)
        mParams.emplace_back(n);
}

// mParams is declared before mChanged in the class, so it is filled first and can give mChanged
// its size; params is already empty by then.
UnitModule::UnitModule(std::string name, uint32_t numInputs, uint32_t numOutputs, std::vector<ModuleParam>&& params)
    : Module(std::move(name), numInputs, numOutputs), mParams(std::move(params)), mChanged(mParams.size(), 0)
{
}

UnitModule::UnitModule(std::string name, uint32_t numInputs, uint32_t numOutputs, uint32_t count)
    : Module(std::move(name), numInputs, numOutputs), mChanged(count, 0)
{
    mParams.reserve(count);
}

void UnitModule::SetUpAndReset(uint32_t blockLength, float sampleRate)
{
    // Configure comes first so that Initialize resets a module that already knows its block length
    // and sample rate.
    Configure(blockLength, sampleRate);
    Initialize(true);
    mModuleChanged = true;
    std::fill(mChanged.begin(), mChanged.end(), uint8_t(1));
    mAnyChanged = true;
}

void UnitModule::ResetWithFlag(bool flag)
{
    Initialize(flag);
    mModuleChanged = true;
    // Without flag only the module is marked changed; the parameters' own flags stay as they were.
    if (flag) {
        std::fill(mChanged.begin(), mChanged.end(), uint8_t(1));
        mAnyChanged = true;
    }
}

bool UnitModule::SetParameterValue(uint32_t index, float normalized)
{
    ModuleParam& p = mParams[index];
    // This must precede SetNormalized, or the new value would be compared with itself and no
    // change seen.
    ApplyChangedRule(mChanged[index], mAnyChanged, normalized, p.GetNormalizedValue());
    p.SetNormalized(normalized);
    return true;
}

bool UnitModule::SetParameterPlainValue(uint32_t index, float plain)
{
    ModuleParam& p = mParams[index];
    ApplyChangedRule(mChanged[index], mAnyChanged, plain, p.PeekPlainValue());
    p.SetPlain(plain);
    return true;
}

float UnitModule::GetParameterValue(uint32_t index) { return mParams[index].GetNormalizedValue(); }

void UnitModule::GetParameterName(uint32_t index, ParamNameBuffer& buffer)
{
    if (!mName.empty()) {
        buffer.Append(mName);
        buffer.AppendSeparator();
    }
    buffer.Append(mParams[index].Name());
}

void UnitModule::AddParameter(ModuleParam param)
{
    mParams.push_back(std::move(param));
    // The count constructor makes its flags ahead, so they grow only once the parameters outnumber
    // them.
    if (mChanged.size() < mParams.size())
        mChanged.resize(mParams.size(), 0);
}

void UnitModule::DeclareSteppedParameter(uint32_t index, uint32_t count, float first, float step)
{
    mParams[index].DeclareStepped(count, first, step);
    mChanged[index] = 1;
    mAnyChanged = true;
    mModuleChanged = true;
}

} // namespace Corvane::dsp
