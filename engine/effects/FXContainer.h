#pragma once
// The engine's effect rack: four effect slots "FX1".."FX4" run in series, or split into two
// buses (A: FX1 then FX4 on inputs 2-3; B: FX2 then FX3 on inputs 4-5), each bus scaled by
// its own smoothed output gain.
//
// Rack indices: 0..671 the four slots (168 each), 672 "FX_Routing", 673 "FX_BusA_OutGain",
// 674 "FX_BusB_OutGain"; the engine exposes them as its indices 6180..6854.
// Inputs (14): 0-1 serial input, 2-3 bus A input, 4-5 bus B input, then per slot k its
// modulation inputs A and B at 6 + 2k and 7 + 2k. Outputs: 0-1.
//
// Threads: constructed with the engine; SetUpAndReset (allocates the work area) while
// processing is stopped; everything else, including writes of mLineMode, on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/EffectContainer.h"
#include "engine/effects/FXVariant.h"
#include "engine/framework/SmootherLPF.h"
#include "engine/framework/StereoBiquad.h"

#include <cstdint>

namespace Corvane::engine {

class FXContainer : public dsp::EffectContainer<FXVariant, FXVariant, FXVariant, FXVariant>
{
public:
    enum Own : uint32_t
    {
        kRouting,
        kBusAOutGain,
        kBusBOutGain,
        kNumOwn
    };
    static constexpr uint32_t kNumSlots = 4;
    static constexpr uint32_t kNumParameters = 675;
    static constexpr uint32_t kNumInputs = 14;
    static constexpr uint32_t kSlotInputs = 15;

    FXContainer();

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const dsp::ProcessArgs& args) override;
    void Process(const dsp::ProcessArgs& args) override;

    FXVariant& Slot(uint32_t k);

    // Whether the next block given silence leaves silence and changes nothing but the effects'
    // free-running clocks: every slot empty (or bypassed, copying its input) and steady, or running
    // an effect that has settled (its tail has died away), both bus gains at rest.
    bool PassesSilenceThrough();
    // Moves the clocks of the settled effects over a block left out (context: its timing).
    // inHeld: the block before was left out too, and no setting was written since, so the slots
    // that run are those it found.
    void AdvanceRestingClocks(const dsp::ProcessArgs& context, bool inHeld);

    // The block of a rack in series whose only running slot runs only its chorus, as it did in
    // the block before, with the converter's filter or the direct outputs given and none of the
    // rack's own settings changed: what RunModule would do with args, without the chain's
    // set-up and the slots' general run. False (nothing done) leaves the block to RunModule.
    bool RunSteadySoleChorus(const dsp::ProcessArgs& args);

    // The next block's inputs 0 and 1 have yet to go through filter (the output converter's):
    // in series with a chorus as the only slot that runs, the chorus runs it inside its own
    // loop; otherwise Process runs it over them, in place, before any slot hears them.
    void SetInputFilter(dsp::StereoBiquad* filter) { mInputFilter = filter; }
    // The next block's outputs times *gain may go to left and right instead (null: they do not):
    // in series with a chorus as the only slot that runs, the chorus writes them there, scaling
    // them where it can. WroteDirect says whether the last block did, ScaledDirect whether it
    // scaled them too (otherwise that is left to the caller).
    void SetDirectOutputs(float* left, float* right, const float* gain)
    {
        mDirect[0] = left;
        mDirect[1] = right;
        mDirectGain = gain;
    }
    bool WroteDirect() const { return mWroteDirect; }
    bool ScaledDirect() const { return mScaledDirect; }
    float BusGain(uint32_t bus) const { return float(mGainSmoother[bus].mCurrent); }

    // Which buses run in parallel routing: 0 bus A only, 1 bus B only, 2 and 3 both.
    uint32_t mLineMode = 0;

    // Slot k writes the mean of its two input channels to input and of its two output channels to
    // output (block-sized buffers) each time it runs, until set to null; a slot that does not run
    // leaves them as they are.
    void SetSlotStreams(uint32_t k, float* input, float* output)
    {
        mSlotStreams[k][0] = input;
        mSlotStreams[k][1] = output;
    }

private:
    // The slots whose clocks the last block left out moved (bit k: slot k).
    uint32_t mRestingSlots = 0;
    // What slot k runs with while its active type is type: args with in0, in1 and out0, out1 as
    // its channels and its modulation inputs A and B taken from the rack's inputs to the
    // channels that type reads them on. (mArgs points into the record, which therefore stays put.)
    struct SlotRecord
    {
        SlotRecord(uint32_t k, uint32_t type, const dsp::ProcessArgs& args, float* in0, float* in1, float* out0,
                   float* out1);
        SlotRecord(const SlotRecord&) = delete;
        SlotRecord& operator=(const SlotRecord&) = delete;

        float* mInputs[kSlotInputs];
        float* mOutputs[2];
        dsp::ProcessArgs mArgs;
    };

    // Runs slot k from in0, in1 to out0, out1 (its SlotRecord) and writes its streams around it.
    void RunSlot(uint32_t k, const dsp::ProcessArgs& args, float* in0, float* in1, float* out0, float* out1);
    // Runs the count slots listed in series from in to out (distinct from in), leaving out the
    // slots that would only copy their input (an empty slot, or a bypassed one passing the dry
    // signal); between slots the signal goes through the first four work blocks.
    void RunChain(const uint32_t* slots, uint32_t count, const dsp::ProcessArgs& args, float* const in[2],
                  float* const out[2]);
    // The chorus of the only slot of the series that runs, where that slot only runs its chorus.
    dsp::Chorus* SoleChorus();
    // That slot's index (kNumSlots for none).
    uint32_t SoleChorusSlot();
    // Before the block that runs that chorus: it gets the input filter and, with direct outputs
    // (which it then writes), their gain. After the block, TakeBackFromSoleChorus runs a filter it
    // left over inputs 0 and 1 (length n) and notes whether it scaled the direct outputs.
    void LendToSoleChorus(dsp::Chorus& chorus, dsp::StereoBiquad* filter, bool direct);
    void TakeBackFromSoleChorus(dsp::Chorus& chorus, dsp::StereoBiquad* filter, float* const in[2], uint32_t n);

    dsp::SmootherLPF mGainSmoother[2];
    dsp::AlignedBuffer mWork; // W1 (2), W2 (2), bus B out (2), bus A ramp, bus B ramp
    uint32_t mPadded = 0;
    dsp::StereoBiquad* mInputFilter = nullptr;
    float* mDirect[2] = {};
    const float* mDirectGain = nullptr;
    bool mWroteDirect = false, mScaledDirect = false;
    float* mSlotStreams[kNumSlots][2] = {};
};

} // namespace Corvane::engine
