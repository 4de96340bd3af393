#pragma once
// Base of every clocked modulation source (LFOs, sample-and-hold, function generators and
// envelopes, the arpeggiator's clock). It owns what they share: a free rate in hertz or a
// tempo-synced note value (straight, triplet, dotted), key tracking of the rate, start phase,
// swing, restart by a gate, one-shot operation, one evaluation per sample or per block, and
// following the host transport. Each block it produces a phase ramp (0..1) with cycle-start
// triggers and cycle indexes; the derived class turns them into output in Generate.
//
// Time: a beat is a quarter note; a synced value v (in whole notes) is a cycle of 4 v beats.
// Threads: audio thread only. Configure allocates the four work buffers; nothing else does.

#include "engine/framework/UnitModule.h"
#include "engine/modulation/AlignedFloats.h"

#include <string>
#include <vector>

namespace Corvane::dsp {

class IGenerator : public UnitModule
{
public:
    enum Param : uint32_t
    {
        kMode = 0,
        kMidiSync,
        kRateUnSynced,
        kRateSynced,
        kAllRateSynced,
        kRateSyncedType,
        kPhaseInit,
        kKbTracking,
        kKbTrackingAmount,
        kKbTrackingFreq,
        kGateIn,
        kControlRate,
        kSppHardFollow,
        kSwing,
        kBaseParamCount
    };

    // The process-wide synced list (whole notes, longest first): 8 .. 1/32.
    static const std::vector<float>& DefaultSyncedList();
    // For each entry v: v x 1.5, v, v x 2/3; sorted descending.
    static void BuildAllTypesList(const std::vector<float>& list, std::vector<float>& out);
    static constexpr float kTypeMultipliers[3] = {1.0f, 0.6666667f, 1.5f};
    static constexpr float kMaxPhase = 0.99999994f;

    IGenerator(std::string name, uint32_t numInputs, uint32_t numOutputs, const std::vector<std::string>& extraNames);
    // The same with a prepared parameter list, BaseParameters' entries first: a type that makes
    // many instances builds its list once and each instance shares it (SharedParameters).
    IGenerator(std::vector<ModuleParam> params, std::string name, uint32_t numInputs, uint32_t numOutputs);
    // Not copied nor moved: once given lists of its own, the generator's list pointers point at its
    // own members, which a copy would leave pointing into the source.
    IGenerator(const IGenerator&) = delete;
    IGenerator& operator=(const IGenerator&) = delete;
    // The parameters a generator starts with: the base ones, then a plain one per extra name.
    static std::vector<ModuleParam> BaseParameters(const std::vector<std::string>& extraNames);

    // Replaces the synced list (never empty) and the all-types list (from allList, or from list
    // when allList is empty); "RateSynced" and "AllRateSynced" get one step per entry.
    void SetStepTables(const std::vector<float>& list, const std::vector<float>& allList);
    // The lists in use: the process-wide ones, shared, until SetStepTables gives the generator
    // its own.
    const std::vector<float>& SyncedList() const { return *mSyncedList; }
    const std::vector<float>& AllTypesList() const { return *mAllTypesList; }

    void Configure(uint32_t blockSize, float sampleRate) override;
    void Initialize(bool flag) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    virtual void ResetState();
    virtual bool Generate(const ProcessArgs& args) = 0;
    virtual void UpdateRate();
    virtual void ApplyModulations(const ProcessArgs& args);

    double mClockBeat = 0.0;
    double mSyncPhase = 0.0;
    double mFreePhase = 0.0;
    uint32_t mBlockSize = 1;
    uint32_t mBufferLength = 0; // R: the block size rounded up to a multiple of 4
    float mRateValue = 1.0f;
    float* mRateBuffer = nullptr;
    const std::vector<float>* mSyncedList = nullptr;
    std::vector<float> mOwnSyncedList;
    AlignedFloats mWork;
    float* mPhaseBuffer = nullptr;
    float* mTriggerBuffer = nullptr;
    float* mCycleBuffer = nullptr;
    double mBeatsPerSamplePerBpm = 0.0;
    double mBeatsPerSample = 0.0;
    double mAnchorBeat = 0.0;
    float mLastSongPosition = 0.0f;
    int32_t mMode = 0;
    float mTypeMultiplier = 1.0f;
    float mSampleRate = 1.0f;
    float mCurrentRate = 1.0f;
    float mPhaseInit = 0.0f;
    double mPhaseInitD = 0.0;
    double mPhaseInitComplement = 1.0;
    float mTempo = 1.0f;
    float mCycleCounter = 0.0f;
    int32_t mRateModMode = 0; // 0 none, 1 per sample, 2 once per block
    uint32_t mRateModRow = 0;
    const std::vector<float>* mAllTypesList = nullptr;
    std::vector<float> mOwnAllTypesList;
    const std::vector<float>* mActiveList = nullptr;
    uint32_t mRateParamIndex = kRateSynced;
    int32_t mKeyTrackModMode = 0;
    uint32_t mKeyTrackModRow = 0;
    float mSwing = 0.5f;
    bool mSwingOn = false;
    bool mRestartPending = false;
    bool mIsSynced = false;
    int32_t mSyncTypeMode = 0;
    bool mIsDone = false;
    bool mLastPlaying = false;
    bool mControlRate = false;
    bool mSppHardFollow = false;

protected:
    float SyncedValue(float index) const;
    // A control-rate block of a free-running generator that nothing restarts, moves or modulates:
    // the general block's one step without its set-up (QuickPhaseStep: its phase and buffers,
    // without the derived class's Generate). False leaves the block to it, with nothing done.
    bool QuickStep(const ProcessArgs& args);
    bool QuickPhaseStep(const ProcessArgs& args);
    double SwingWarp(double x) const;

private:
    // Fills the first n rate entries with v unless they already hold it (bit for bit).
    void FillRate(float v, uint32_t n);
    double KeyTrackFactor(const ProcessArgs& args);
    // The free-running phase step for the step length K (in samples, key tracking applied).
    double FreeIncrement(double K);
    // One free-running step of length K into entry i of the buffers; returns the new phase.
    double FreeStep(uint32_t i, double K);

    // The buffers keep what a block wrote until the next one writes them again: a control-rate
    // block writes one step, so the rest of a block that nobody changed is not filled anew.
    uint32_t mTriggerZeros = 0;    // leading trigger entries known to hold 0
    uint32_t mRateHeldLength = 0;  // leading rate entries known to hold mRateHeld
    float mRateHeld = 0.0f;
    // The last key-tracking factor and the inputs it came from.
    float mKeyTrackAmountMemo = 0.0f;
    float mKeyTrackFreqMemo = 0.0f;
    bool mKeyTrackSyncedMemo = false;
    bool mKeyTrackMemoValid = false;
    double mKeyTrackMemo = 1.0;
    // The last free-running step and what it came from (K as its bits).
    bool mIncrementValid = false;
    uint64_t mIncrementK = 0;
    float mIncrementRate = 0.0f;
    float mIncrementSampleRate = 0.0f;
    double mIncrement = 0.0;
};

} // namespace Corvane::dsp
