// Parameter dispatch of the engine: every index 0..6854 reaches the part that owns it through
// a fixed chain of block range tests (layout in LumoParameterTable.h). Values of modules that
// exist both globally and in every voice are set on all copies; reads and names come from the
// global copy.

#include <cmath>

#include "engine/core/Lumo.h"

namespace Corvane::Processor {

using namespace LumoParams;

namespace {

bool InBlock(uint32_t index, uint32_t first, uint32_t count)
{
    return index >= first && index - first < count;
}

constexpr uint32_t kLfoAmpDestinations[2] = {26, 28};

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
    if (InBlock(index, kLfoBlock, 2 * kLfoParams))
    {
        const uint32_t p = index - kLfoBlock;
        return mLfo[p / kLfoParams]->SetParameterValue(p % kLfoParams, normalized);
    }
    if (InBlock(index, kSampleAndHoldBlock, kSampleAndHoldParams))
        return mSampleAndHold->SetParameterValue(index - kSampleAndHoldBlock, normalized);
    if (InBlock(index, kCombinateBlock, 3 * kCombinateParams))
    {
        const uint32_t p = index - kCombinateBlock;
        return mCombinate[p / kCombinateParams]->SetParameterValue(p % kCombinateParams, normalized);
    }
    if (InBlock(index, kArpSeqBlock, kArpSeqParams))
    {
        mArpSeq.SetParameterValue(index - kArpSeqBlock, normalized);
        return true;
    }
    if (InBlock(index, kFxBlock, kFxParams))
        return mFx.SetParameterValue(index - kFxBlock, normalized);
    return false;
}

float Lumo::GetParameterValue(uint32_t index)
{
    if (index < kOwnCount)
        return GetOwnParameter(index);
    if (InBlock(index, kMatrixBlock, kMatrixCount))
        return mMatrix.GetParameterValue(index - kMatrixBlock);
    if (InBlock(index, kLfoBlock, 2 * kLfoParams))
    {
        const uint32_t p = index - kLfoBlock;
        return mLfo[p / kLfoParams]->GetParameterValue(p % kLfoParams);
    }
    if (InBlock(index, kSampleAndHoldBlock, kSampleAndHoldParams))
        return mSampleAndHold->GetParameterValue(index - kSampleAndHoldBlock);
    if (InBlock(index, kCombinateBlock, 3 * kCombinateParams))
    {
        const uint32_t p = index - kCombinateBlock;
        return mCombinate[p / kCombinateParams]->GetParameterValue(p % kCombinateParams);
    }
    if (InBlock(index, kArpSeqBlock, kArpSeqParams))
        return mArpSeq.GetParameterValue(index - kArpSeqBlock);
    if (InBlock(index, kFxBlock, kFxParams))
        return mFx.GetParameterValue(index - kFxBlock);
    return 0.0f;
}

void Lumo::GetParameterName(uint32_t index, dsp::ParamNameBuffer& buffer)
{
    if (index < kOwnCount)
        buffer.Append(mParams[index].mName);
    else if (InBlock(index, kFirstDisplay, kNumDisplays + kNumFeedbacks))
        buffer.Append(kDataParameterNames[index - kFirstDisplay]);
    else if (InBlock(index, kMatrixBlock, kMatrixCount))
        mMatrix.GetParameterName(index - kMatrixBlock, buffer);
    else if (InBlock(index, kLfoBlock, 2 * kLfoParams))
        mLfo[(index - kLfoBlock) / kLfoParams]->GetParameterName((index - kLfoBlock) % kLfoParams, buffer);
    else if (InBlock(index, kSampleAndHoldBlock, kSampleAndHoldParams))
        mSampleAndHold->GetParameterName(index - kSampleAndHoldBlock, buffer);
    else if (InBlock(index, kCombinateBlock, 3 * kCombinateParams))
        mCombinate[(index - kCombinateBlock) / kCombinateParams]->GetParameterName(
            (index - kCombinateBlock) % kCombinateParams, buffer);
    else if (InBlock(index, kArpSeqBlock, kArpSeqParams))
        mArpSeq.GetParameterName(index - kArpSeqBlock, buffer);
    else if (InBlock(index, kFxBlock, kFxParams))
        mFx.GetParameterName(index - kFxBlock, buffer);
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

// After a matrix amount into an LFO's amplitude row: the LFO's "Amp" becomes clamp(1 - S, 0, 1),
// S the row's summed effective amounts, so routed modulation replaces the LFO's own level.
void Lumo::ApplyMatrixAmountRule(uint32_t matrixIndex)
{
    const uint32_t d = matrixIndex / kSources;
    for (uint32_t k = 0; k < 2; ++k)
    {
        if (d != kLfoAmpDestinations[k])
            continue;
        float sum = 0.0f;
        for (uint32_t s = 0; s < kSources; ++s)
            sum += mMatrix.Effective(d, s);
        const float amp = ((1.0f - std::fabs(sum)) + std::fabs(1.0f - sum)) * 0.5f;
        mLfo[k]->SetParameterValue(dsp::LFO::kAmp, amp);
    }
}

} // namespace Corvane::Processor
