#include "engine/effects/FXContainer.h"

#include "engine/effects/SmootherSetUp.h"

#include <cstring>

namespace Corvane::engine {

FXContainer::FXContainer()
    : dsp::EffectContainer<FXVariant, FXVariant, FXVariant, FXVariant>(std::string(), kNumInputs, 2, std::in_place,
                                                                       std::string("FX1"), std::string("FX2"),
                                                                       std::string("FX3"), std::string("FX4"))
{
    AddOwnParameter(dsp::SteppedParam("FX_Routing", 2, 0.0f, 1.0f));
    AddOwnParameter(dsp::MappedParam("FX_BusA_OutGain", dsp::kMapExponential, -80.0f, 24.0f, -2.0f));
    AddOwnParameter(dsp::MappedParam("FX_BusB_OutGain", dsp::kMapExponential, -80.0f, 24.0f, -2.0f));
    for (auto& s : mGainSmoother)
    {
        s.mTime = 0.01;
        s.mThreshold = 1e-12;
    }
}

FXVariant& FXContainer::Slot(uint32_t k)
{
    switch (k)
    {
    case 0: return Child<0>();
    case 1: return Child<1>();
    case 2: return Child<2>();
    default: return Child<3>();
    }
}

void FXContainer::Configure(uint32_t blockLength, float sampleRate)
{
    mPadded = dsp::AlignedBuffer::Padded(blockLength);
    mWork.Resize(8 * std::size_t(mPadded));
    for (auto& s : mGainSmoother)
        dsp::SmootherSetUp::LPF(s, 0.01, sampleRate);
}

void FXContainer::Initialize(bool)
{
    mGainSmoother[0].SetValue(dsp::DbToGain(OwnPlain(kBusAOutGain)));
    mGainSmoother[1].SetValue(dsp::DbToGain(OwnPlain(kBusBOutGain)));
}

bool FXContainer::PreProcess(const dsp::ProcessArgs&)
{
    if (OwnChanged(kBusAOutGain))
        mGainSmoother[0].SetTarget(dsp::DbToGain(OwnPlain(kBusAOutGain)));
    if (OwnChanged(kBusBOutGain))
        mGainSmoother[1].SetTarget(dsp::DbToGain(OwnPlain(kBusBOutGain)));
    return true;
}

void FXContainer::RunSlot(uint32_t k, const dsp::ProcessArgs& args, float* in0, float* in1, float* out0, float* out1)
{
    FXVariant& slot = Slot(k);
    const uint32_t type = slot.ResolveActiveType();
    float* inputs[kSlotInputs] = {in0, in1};
    inputs[2] = dsp::HasInput(args, 6 + 2 * k) ? args.mInputs[6 + 2 * k] : nullptr;
    const uint32_t bChannel = type == FXVariant::kReverb ? 5 : (type == FXVariant::kChorus ? 4 : 3);
    inputs[bChannel] = dsp::HasInput(args, 7 + 2 * k) ? args.mInputs[7 + 2 * k] : nullptr;
    float* outputs[2] = {out0, out1};
    dsp::ProcessArgs slotArgs = args;
    slotArgs.mInputs = inputs;
    slotArgs.mNumInputs = kSlotInputs;
    slotArgs.mOutputs = outputs;
    slotArgs.mNumOutputs = 2;
    dsp::RunModule(slot, slotArgs);
}

void FXContainer::Process(const dsp::ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    float* w1[2] = {mWork.Block(0, mPadded), mWork.Block(1, mPadded)};
    float* w2[2] = {mWork.Block(2, mPadded), mWork.Block(3, mPadded)};
    float* busB[2] = {mWork.Block(4, mPadded), mWork.Block(5, mPadded)};
    float* rampA = mWork.Block(6, mPadded);
    float* rampB = mWork.Block(7, mPadded);
    float** in = args.mInputs;
    float** out = args.mOutputs;
    const uint32_t routing = uint32_t(OwnPlain(kRouting));

    if (routing == 0)
    {
        RunSlot(0, args, in[0], in[1], w1[0], w1[1]);
        RunSlot(1, args, w1[0], w1[1], w2[0], w2[1]);
        RunSlot(2, args, w2[0], w2[1], w1[0], w1[1]);
        RunSlot(3, args, w1[0], w1[1], out[0], out[1]);
        return;
    }
    if (routing != 1)
        return;

    for (float* b : {out[0], out[1], busB[0], busB[1]})
        std::memset(b, 0, n * sizeof(float));
    if (mLineMode != 1)
    {
        RunSlot(0, args, in[2], in[3], w1[0], w1[1]);
        RunSlot(3, args, w1[0], w1[1], out[0], out[1]);
        dsp::SmootherSetUp::FillLPF(mGainSmoother[0], rampA, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            out[0][i] *= rampA[i];
            out[1][i] *= rampA[i];
        }
        if (mLineMode == 0)
            return;
    }
    RunSlot(1, args, in[4], in[5], w2[0], w2[1]);
    RunSlot(2, args, w2[0], w2[1], busB[0], busB[1]);
    dsp::SmootherSetUp::FillLPF(mGainSmoother[1], rampB, n);
    for (uint32_t i = 0; i < n; ++i)
    {
        busB[0][i] *= rampB[i];
        busB[1][i] *= rampB[i];
    }
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t i = 0; i < n; ++i)
            out[c][i] = mLineMode == 1 ? busB[c][i] : out[c][i] + busB[c][i];
}

} // namespace Corvane::engine
