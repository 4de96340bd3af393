#pragma once
// Keeps the engine's processing load under the limit of "PolyMaxAllowedCPU": measures whole
// blocks, voice rendering and voice starts, keeps the last three of each, predicts the load of
// one more voice before a note-on, and after each block asks for one voice to fade when the load
// stayed too high for more than five blocks in a row. The engine (its Target) counts the voices
// and performs the steals and fades.
//
// Threads: audio thread only (inside the engine's Process and the synth's block); no lock, no
// allocation after construction.

#include <cstdint>
#include <memory>

#include "basictools/PerfLogger.h"

namespace Corvane::engine {

class CpuUsageLimiter
{
public:
    class Target
    {
    public:
        virtual ~Target() = default;
        virtual uint32_t NumProcessedVoices() = 0;
        virtual uint32_t NumPlayingVoices() = 0;
        virtual uint32_t NumFadingVoices() = 0;
        virtual uint32_t NumExtraVoices() = 0;
    };

    enum Column : uint32_t { kFullProcess = 0, kVoicesProcess = 1, kStartVoice = 2, kNumColumns = 3 };
    static constexpr const char* kColumnNames[kNumColumns] = {"FullProcess", "VoicesProcess", "StartVoice"};

    // The last three values, oldest first; the maximum of an empty history is 0.
    struct History
    {
        int64_t mValues[3] = {0, 0, 0};
        uint32_t mCount = 0;

        void Add(int64_t v);
        void Clear() { mCount = 0; }
        int64_t Max() const;
        int64_t Newest() const { return mCount == 0 ? 0 : mValues[mCount - 1]; }
    };

    // Registers the measure point "FullProcess", "VoicesProcess", "StartVoice" (microseconds)
    // with the performance logger, which reports it when switched on.
    explicit CpuUsageLimiter(Target* target = nullptr);
    ~CpuUsageLimiter();
    CpuUsageLimiter(const CpuUsageLimiter&) = delete;
    CpuUsageLimiter& operator=(const CpuUsageLimiter&) = delete;

    void SetTarget(Target* target) { mTarget = target; }
    // limit = max(100 x normalized, 0); enabled when that is above 0.
    void SetLimitFromNormalized(float normalized);
    float GetLimit() const { return mLimit; }
    bool IsEnabled() const { return mEnabled; }
    // sampleRate / (block length x 1e9): the share of one block's duration per nanosecond.
    void SetLoadFactor(float factor) { mLoadFactor = factor; }
    float GetLoadFactor() const { return mLoadFactor; }
    void ResetHistories();

    void BeginBlock();
    // Starts the timing of a column (the synth: voice rendering and voice starts).
    void BeginMeasure(Column c);
    // The synth counts its voice starts of the current block through this.
    void CountVoiceStart();
    void EndMeasure(Column c);
    // Ends the timing of c with a measured duration instead of the clock (tests).
    void EndMeasureWith(Column c, int64_t nanoseconds);

    // 0: the new voice fits; non-zero: a voice must be freed first.
    int CheckNewVoice(bool unison) const;

    // After the block: EndMeasure("FullProcess") then the overload rule. True when the caller
    // must fade out the oldest voice now.
    bool EndBlockAndCheckShedding();
    // The overload rule alone (after the "FullProcess" measurement was taken).
    bool CheckShedding();

    const History& RawHistory(Column c) const { return mRaw[c]; }
    const History& VoiceCostHistory() const { return mVoiceCost; }
    const History& FixedCostHistory() const { return mFixedCost; }
    uint32_t StartsThisBlock() const { return mStartsThisBlock; }
    uint32_t OverloadCount() const { return mOverloadCount; }
    bool IsMeasuring() const { return mMeasuring; }

private:
    void Record(Column c, int64_t t);

    Target* mTarget = nullptr;
    bool mMeasuring = false;
    float mLimit = 0.0f;
    bool mEnabled = false;
    float mLoadFactor = 0.0f;
    std::unique_ptr<PerfLogger::MeasurePoint> mMeasurePoint;
    History mRaw[kNumColumns];
    History mVoiceCost;
    History mFixedCost;
    uint32_t mStartsThisBlock = 0;
    uint32_t mOverloadCount = 0;
};

} // namespace Corvane::engine
