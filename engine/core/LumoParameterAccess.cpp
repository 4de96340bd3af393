// Parameter dispatch of the engine: every index 0..6854 reaches the part that owns it through
// a fixed chain of block range tests (layout in LumoParameterTable.h).

#include "engine/core/Lumo.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

bool InBlock(uint32_t index, uint32_t first, uint32_t count)
{
    return index >= first && index - first < count;
}

} // namespace

bool Lumo::SetParameterValue(uint32_t index, float normalized)
{
    if (index < kOwnCount)
        return SetOwnParameter(index, normalized);
    if (InBlock(index, kFirstDisplay, kNumDisplays + kNumFeedbacks))
        return true; // data parameters are served by the adapter; nothing to store
    if (InBlock(index, kMatrixBlock, kMatrixCount))
    {
        const uint32_t m = index - kMatrixBlock;
        mMatrix.SetParameterValue(m, normalized);
        ApplyMatrixAmountRule(m);
        return true;
    }
    return false;
}

float Lumo::GetParameterValue(uint32_t index)
{
    if (index < kOwnCount)
        return GetOwnParameter(index);
    if (InBlock(index, kMatrixBlock, kMatrixCount))
        return mMatrix.GetParameterValue(index - kMatrixBlock);
    return 0.0f;
}

void Lumo::GetParameterName(uint32_t index, dsp::ParamNameBuffer& buffer)
{
    if (index < kOwnCount)
    {
        buffer.Append(mParams[index].mName);
        return;
    }
    if (InBlock(index, kFirstDisplay, kNumDisplays + kNumFeedbacks))
    {
        buffer.Append(kDataParameterNames[index - kFirstDisplay]);
        return;
    }
    if (InBlock(index, kMatrixBlock, kMatrixCount))
    {
        mMatrix.GetParameterName(index - kMatrixBlock, buffer);
        return;
    }
}

bool Lumo::SetOwnParameter(uint32_t index, float normalized)
{
    dsp::ModuleParam& p = mParams[index];
    const float oldPlain = p.GetValue();
    p.SetNormalized(normalized);
    ApplyOwnParameter(index, normalized, oldPlain);
    return index != kArpModeInternal || static_cast<int>(Plain(index)) <= 5;
}

float Lumo::GetOwnParameter(uint32_t index)
{
    return mParams[index].GetNormalizedValue();
}

void Lumo::ApplyMatrixAmountRule(uint32_t matrixIndex)
{
    (void)matrixIndex;
}

} // namespace Corvane::Processor
