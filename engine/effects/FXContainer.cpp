/*
 * Runs four effect slots either as one series chain or as two buses with smoothed gains, chosen by
 * the routing parameter. Configure must size the work area before Process borrows blocks from it,
 * and PreProcess hands changed bus gains to the smoothers that Process reads. Process passes slot
 * lists to RunChain, which calls RunSlot for each slot that does more than copy. When a chorus is
 * the only effect running in series, the pending filter and direct outputs are lent to it for one
 * block, then taken back; RunSteadySoleChorus does this on a shorter path.
 */
#include "engine/effects/FXContainer.h"

#include "engine/effects/SmootherSetUp.h"

#include <cstring>

namespace Corvane::engine {

FXContainer::FXContainer()
    : dsp::EffectContainer<FXVariant, FXVariant, FXVariant, FXVariant>(std::string(), kNumInputs, 2, std::in_place,
                                                                       std::string("FX1"), std::string("FX2"),
                                                                       std::string("FX3"), std::string("FX4"))
{
    // These must be added in the order of the Own enum, whose values index them in OwnPlain and
    // OwnChanged.
    AddOwnParameter(dsp::SteppedParam("FX_Routing", 2, 0.0f, 1.0f));
    AddOwnParameter(dsp::MappedParam("FX_BusA_OutGain", dsp::kMapExponential, -80.0f, 24.0f, -2.0f));
    AddOwnParameter(dsp::MappedParam("FX_BusB_OutGain", dsp::kMapExponential, -80.0f, 24.0f, -2.0f));
    for (auto& s : mGainSmoother)
    {
        s.mTime = 0.01;
        s.mThreshold = 1e-12;
    }
}

bool FXContainer::PassesSilenceThrough()
{
    // A pending change or reset needs a real block to take effect, so silence may not be skipped
    // yet.
    if (mModuleChanged || mAnyChanged)
        return false;
    for (uint32_t k = 0; k < kNumSlots; ++k)
        if (!Slot(k).PassesInputThrough(0) && !Slot(k).RestsInSilence())
            return false;
    // A gain still gliding has to be advanced by further blocks, so both must have arrived.
    return dsp::SmootherSetUp::AtRest(mGainSmoother[0]) && dsp::SmootherSetUp::AtRest(mGainSmoother[1]);
}

void FXContainer::AdvanceRestingClocks(const dsp::ProcessArgs& context, bool inHeld)
{
    if (!inHeld)
    {
        // The mask is kept between calls, so a run of skipped blocks asks the slots only once.
        // With slots 1 and 3 running it is binary 1010.
        mRestingSlots = 0;
        for (uint32_t k = 0; k < kNumSlots; ++k)
            if (!Slot(k).PassesInputThrough(0))
                mRestingSlots |= 1u << k;
    }
    // Each pass clears the lowest set bit: 1010 advances slot 1, leaves 1000, advances slot 3 and
    // ends at zero.
    for (uint32_t slots = mRestingSlots; slots != 0; slots &= slots - 1)
        Slot(uint32_t(__builtin_ctz(slots))).AdvanceRestingClocks(context);
}

FXVariant& FXContainer::Slot(uint32_t k)
{
    // Child takes its index at compile time, hence the switch. An index above 3 yields the last
    // slot.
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
    // Blocks 0 to 3 carry the signal between slots, 4 and 5 hold bus B, 6 and 7 the gain ramps.
    // Process must not be given more samples than configured here.
    mWork.Resize(8 * std::size_t(mPadded));
    for (auto& s : mGainSmoother)
        dsp::SmootherSetUp::LPF(s, 0.01, sampleRate);
}

void FXContainer::Initialize(bool)
{
    // The value is set outright, so a reset starts at the parameter's gain instead of gliding to
    // it.
    mGainSmoother[0].SetValue(dsp::DbToGain(OwnPlain(kBusAOutGain)));
    mGainSmoother[1].SetValue(dsp::DbToGain(OwnPlain(kBusBOutGain)));
}

bool FXContainer::PreProcess(const dsp::ProcessArgs&)
{
    // The decibel conversion runs only on a change, and the result is a target that the ramps in
    // Process approach.
    if (OwnChanged(kBusAOutGain))
        mGainSmoother[0].SetTarget(dsp::DbToGain(OwnPlain(kBusAOutGain)));
    if (OwnChanged(kBusBOutGain))
        mGainSmoother[1].SetTarget(dsp::DbToGain(OwnPlain(kBusBOutGain)));
    return true;
}

[[gnu::always_inline]] inline FXContainer::SlotRecord::SlotRecord(uint32_t k, uint32_t type,
                                                                   const dsp::ProcessArgs& args, float* in0,
                                                                   float* in1, float* out0, float* out1)
    : mInputs{in0, in1}, mOutputs{out0, out1}, mArgs(args)
{
    // Slot 2, for example, takes modulation A from rack input 10 and B from 11. A missing input
    // becomes null.
    mInputs[2] = dsp::HasInput(args, 6 + 2 * k) ? args.mInputs[6 + 2 * k] : nullptr;
    // The effects read modulation B on different channels; those not assigned here stay null from
    // the initialiser.
    const uint32_t bChannel = type == FXVariant::kReverb ? 5 : (type == FXVariant::kChorus ? 4 : 3);
    mInputs[bChannel] = dsp::HasInput(args, 7 + 2 * k) ? args.mInputs[7 + 2 * k] : nullptr;
    // The copied arguments keep their other fields but now point at this record's own arrays, so
    // the record must outlive the run.
    mArgs.mInputs = mInputs;
    mArgs.mNumInputs = kSlotInputs;
    mArgs.mOutputs = mOutputs;
    mArgs.mNumOutputs = 2;
}

void FXContainer::RunSlot(uint32_t k, const dsp::ProcessArgs& args, float* in0, float* in1, float* out0, float* out1)
{
    FXVariant& slot = Slot(k);
    const SlotRecord record(k, slot.ResolveActiveType(), args, in0, in1, out0, out1);
    const auto mean = [n = args.mNumSamples](float* outStream, const float* inLeft, const float* inRight) {
        if (outStream != nullptr && inLeft != nullptr && inRight != nullptr)
            for (uint32_t i = 0; i < n; ++i)
                outStream[i] = 0.5f * (inLeft[i] + inRight[i]);
    };
    mean(mSlotStreams[k][0], in0, in1);
    // RunModule is the fallback for a block that RunSteady declines.
    if (!slot.RunSteady(record.mArgs))
        dsp::RunModule(slot, record.mArgs);
    mean(mSlotStreams[k][1], out0, out1);
}

void FXContainer::RunChain(const uint32_t* slots, uint32_t count, const dsp::ProcessArgs& args, float* const in[2],
                           float* const out[2])
{
    // The last running slot must be known beforehand, because it alone writes to out.
    bool runs[kNumSlots] = {};
    uint32_t last = count;
    for (uint32_t i = 0; i < count; ++i)
    {
        runs[i] = !Slot(slots[i]).PassesInputThrough(FXVariant::kBypassed);
        if (runs[i])
            last = i;
    }
    if (last == count)
    {
        for (uint32_t c = 0; c < 2; ++c)
            std::memcpy(out[c], in[c], args.mNumSamples * sizeof(float));
        return;
    }
    float* source[2] = {in[0], in[1]};
    for (uint32_t i = 0; i <= last; ++i)
    {
        if (!runs[i])
            continue;
        float* target[2] = {out[0], out[1]};
        if (i != last)
        {
            // The target pair is the one the source does not occupy. If slots 0, 1 and 3 run, the
            // signal goes from in to blocks 0-1, then 2-3, then out.
            const uint32_t block = source[0] == mWork.Block(0, mPadded) ? 2 : 0;
            target[0] = mWork.Block(block, mPadded);
            target[1] = mWork.Block(block + 1, mPadded);
        }
        RunSlot(slots[i], args, source[0], source[1], target[0], target[1]);
        source[0] = target[0];
        source[1] = target[1];
    }
}

uint32_t FXContainer::SoleChorusSlot()
{
    uint32_t running = kNumSlots;
    for (uint32_t k = 0; k < kNumSlots; ++k)
        if (!Slot(k).PassesInputThrough(FXVariant::kBypassed))
        {
            // A second running slot rules out the shortcut; kNumSlots stands for none.
            if (running != kNumSlots)
                return kNumSlots;
            running = k;
        }
    if (running == kNumSlots || !Slot(running).RunsOnly(FXVariant::kChorus))
        return kNumSlots;
    return running;
}

dsp::Chorus* FXContainer::SoleChorus()
{
    const uint32_t k = SoleChorusSlot();
    return k == kNumSlots ? nullptr : &Slot(k).Module<FXVariant::kChorus>();
}

[[gnu::always_inline]] inline void FXContainer::LendToSoleChorus(dsp::Chorus& chorus, dsp::StereoBiquad* filter,
                                                                 bool direct)
{
    chorus.SetInputFilter(filter);
    // This is set before the run because Process uses it to choose where the chain writes.
    mWroteDirect = direct;
    if (direct)
        chorus.SetOutputGain(mDirectGain);
}

[[gnu::always_inline]] inline void FXContainer::TakeBackFromSoleChorus(dsp::Chorus& chorus, dsp::StereoBiquad* filter,
                                                                       float* const in[2], uint32_t n)
{
    // A chorus that did not run leaves the filter's samples to go through still.
    if (chorus.HoldsInputFilter())
    {
        // The loan ends before the filter runs here, so the chorus cannot apply it again in a
        // later block.
        chorus.SetInputFilter(nullptr);
        filter->Run(in[0], in[1], in[0], in[1], n);
    }
    if (mWroteDirect)
    {
        // Without a gain there was nothing to scale, so the caller is told the scaling is still to
        // do.
        mScaledDirect = mDirectGain != nullptr && chorus.ScaledOutputs();
        chorus.SetOutputGain(nullptr);
    }
}

bool FXContainer::RunSteadySoleChorus(const dsp::ProcessArgs& args)
{
    // Nothing of the rack's own to apply (PreProcess would do nothing, nor would the changed
    // flags' reset after the block), in series.
    if (mAnyChanged || uint32_t(OwnPlain(kRouting)) != 0 || args.mNumInputs > mNumInputs ||
        args.mNumOutputs > mNumOutputs)
        return false;
    dsp::StereoBiquad* filter = mInputFilter;
    const bool direct = mDirect[0] != nullptr && mDirect[1] != nullptr;
    if (filter == nullptr && !direct)
        return false;
    const uint32_t k = SoleChorusSlot();
    // Slot streams are written only by RunSlot, which this path bypasses.
    if (k == kNumSlots || mSlotStreams[k][0] != nullptr || mSlotStreams[k][1] != nullptr)
        return false;
    FXVariant& slot = Slot(k);
    // (A slot that runs only its chorus has it as its selected type.)
    if (slot.ResolveActiveType() != FXVariant::kChorus)
        return false;

    // Process with that chorus: the slot alone between the inputs and the outputs, as RunChain
    // runs it.
    dsp::Chorus& chorus = slot.Module<FXVariant::kChorus>();
    // Every refusal comes before this point, so a false return leaves the filter pending for
    // Process.
    mInputFilter = nullptr;
    mScaledDirect = false;
    LendToSoleChorus(chorus, filter, direct);
    float** in = args.mInputs;
    float** out = direct ? mDirect : args.mOutputs;
    const SlotRecord record(k, FXVariant::kChorus, args, in[0], in[1], out[0], out[1]);
    if (!slot.RunSteadyType<FXVariant::kChorus>(record.mArgs))
        dsp::RunModule(slot, record.mArgs);
    TakeBackFromSoleChorus(chorus, filter, in, args.mNumSamples);
    // The rack itself does not go through RunModule here, so its reset flag is cleared by hand;
    // left set, it would make PassesSilenceThrough refuse.
    mModuleChanged = false;
    return true;
}

void FXContainer::Process(const dsp::ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    float* busB[2] = {mWork.Block(4, mPadded), mWork.Block(5, mPadded)};
    float* rampA = mWork.Block(6, mPadded);
    float* rampB = mWork.Block(7, mPadded);
    float** in = args.mInputs;
    float** out = args.mOutputs;
    const uint32_t routing = uint32_t(OwnPlain(kRouting));

    dsp::StereoBiquad* filter = mInputFilter;
    // The filter is good for one block only; the caller must set it again for the next.
    mInputFilter = nullptr;
    mWroteDirect = mScaledDirect = false;
    const bool direct = mDirect[0] != nullptr && mDirect[1] != nullptr;
    // The chorus is looked for only when there is something to lend it and the routing is series.
    dsp::Chorus* chorus = (filter != nullptr || direct) && routing == 0 ? SoleChorus() : nullptr;
    if (chorus != nullptr)
        LendToSoleChorus(*chorus, filter, direct);
    else if (filter != nullptr)
        filter->Run(in[0], in[1], in[0], in[1], n);

    if (routing == 0)
    {
        static constexpr uint32_t kSerial[] = {0, 1, 2, 3};
        // The sole chorus writes exactly the block's samples, so it may write the caller's own.
        RunChain(kSerial, 4, args, in, mWroteDirect ? mDirect : out);
        if (chorus != nullptr)
            TakeBackFromSoleChorus(*chorus, filter, in, n);
        return;
    }
    if (routing != 1)
        return;

    for (float* b : {out[0], out[1], busB[0], busB[1]})
        std::memset(b, 0, n * sizeof(float));
    if (mLineMode != 1)
    {
        static constexpr uint32_t kBusA[] = {0, 3};
        RunChain(kBusA, 2, args, in + 2, out);
        // One ramp serves both channels, so the smoother advances once per sample and left and
        // right get equal gain.
        dsp::SmootherSetUp::FillLPF(mGainSmoother[0], rampA, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            out[0][i] *= rampA[i];
            out[1][i] *= rampA[i];
        }
        // Bus A alone ends here, so bus B's slots and gain smoother do not advance.
        if (mLineMode == 0)
            return;
    }
    static constexpr uint32_t kBusB[] = {1, 2};
    // Bus A's result is already in out, so this chain can reuse work blocks 0 to 3; its own output
    // lies outside them.
    RunChain(kBusB, 2, args, in + 4, busB);
    dsp::SmootherSetUp::FillLPF(mGainSmoother[1], rampB, n);
    for (uint32_t i = 0; i < n; ++i)
    {
        busB[0][i] *= rampB[i];
        busB[1][i] *= rampB[i];
    }
    // Mode 1 replaces the output with bus B; modes 2 and 3 add it to bus A.
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t i = 0; i < n; ++i)
            out[c][i] = mLineMode == 1 ? busB[c][i] : out[c][i] + busB[c][i];
}

} // namespace Corvane::engine
