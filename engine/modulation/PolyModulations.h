/*
 * Turns modulation sources into destination values by summing each source buffer times its entry
 * in mEffective. Tables of buffer pointers hide whether a source is shared or per voice, so the
 * same summing code serves both. ProcessDestinations fills the buffers, then UpdateCurrentValues
 * copies one value per destination for readers that follow the current voice. Configure with a
 * nonzero length must come first: until then there are no buffers, and most calls return early.
 */
#pragma once
// Voices, buffers and sharing of the modulation matrix (see ModulationsBase.h).
// A shared (global) source has one buffer that every voice reads; a shared destination is
// computed once per block from the current voice's view of the sources. Per-voice destinations
// are computed only for active voices.
//
// Buffers: a source buffer holds L samples; a destination buffer a 4-float header and L samples
// (the last header float is the modulated marker). All are 16-byte aligned.
// Threads: audio thread; Configure allocates (only when the block length changes).

#include "engine/modulation/AlignedFloats.h"
#include "engine/modulation/ModulationsBase.h"

namespace Corvane::dsp {

// A view that owns nothing. Its pointer goes stale when Configure changes the block length.
struct ModulationBuffer
{
    uint32_t length;
    float* data; // first sample
};

template <uint32_t S, uint32_t D, uint32_t V, bool AllAudio, class Policy>
class PolyModulations : public ModulationsBase<S, D, Policy>
{
    using Base = ModulationsBase<S, D, Policy>;
    static_assert(V <= 64, "voice sets are 64-bit masks");

public:
    using Base::kAllDestinations;
    static constexpr uint32_t kVoices = V;
    static constexpr uint32_t kHeader = 4;

    explicit PolyModulations(std::string name) : Base(std::move(name)) {}

    // The order matters: the tables hold raw pointers into the stores, so they are rebuilt after a
    // resize. The fresh buffers then need their markers and a first computation before anyone
    // reads them.
    void Configure(uint32_t blockLength, float) override
    {
        if (blockLength != mBlockLength)
        {
            const uint32_t old = mBlockLength;
            mBlockLength = blockLength;
            ResizeBuffers(old, blockLength);
            RebuildTables();
        }
        UpdateModulatedMarkers(kAllDestinations);
        ProcessDestinations(kAllDestinations, mBlockLength);
    }

    void ProcessDestinations(uint64_t set, uint32_t blockLength) override
    {
        if (set == 0 || mBlockLength == 0)
            return;
        // Buffers hold the configured length; a longer block cannot be computed past them.
        blockLength = std::min(blockLength, mBlockLength);
        // The set splits in two: per-voice destinations run once for each active voice, shared
        // ones once from the current voice's table. The current values come last because they read
        // the results.
        const uint64_t voiceSet = set & ~mGlobalDestinations;
        if (voiceSet != 0)
            ModulationBits::ForEach(mActiveVoices, [&](uint32_t v) { ComputeVoiceDestinations(v, voiceSet, blockLength); });
        ComputeGlobalDestinations(mCurrentSourceTable, mGlobalSourceTable, set & mGlobalDestinations, blockLength);
        UpdateCurrentValues(set);
    }

    void UpdateModulatedMarkers(uint64_t set) override
    {
        if (mBlockLength == 0)
            return;
        const uint64_t m = this->FedDestinations();
        // The marker goes to every voice, active or not, and to the shared buffer. Starting a
        // voice or switching a destination between shared and per voice therefore needs no marker
        // update.
        ModulationBits::ForEach(set & kAllDestinations, [&](uint32_t d) {
            const float marker = ModulationBits::Has(m, d) ? Base::kModulatedMarker : 0.0f;
            for (uint32_t v = 0; v < V; ++v)
                VoiceDest(v, d)[-1] = marker;
            GlobalDest(d)[-1] = marker;
        });
    }

    bool IsDestinationModulated(uint32_t d) const
    {
        return mBlockLength != 0 && GlobalDestConst(d)[-1] == Base::kModulatedMarker;
    }

    // Before the first Configure the length is 0, and the pointer must not be used.
    ModulationBuffer GetVoiceSourceBuffer(uint32_t v, uint32_t s) { return {mBlockLength, VoiceSource(v, s)}; }
    ModulationBuffer GetGlobalSourceBuffer(uint32_t s) { return {mBlockLength, GlobalSource(s)}; }
    ModulationBuffer GetVoiceDestinationBuffer(uint32_t v, uint32_t d) { return {mBlockLength, VoiceDest(v, d)}; }
    ModulationBuffer GetGlobalDestinationBuffer(uint32_t d) { return {mBlockLength, GlobalDest(d)}; }

    // These two virtual steps let a subclass replace the whole computation of one voice or of the
    // shared set; here both lead to ComputeDestinations.
    virtual void ComputeVoiceDestinations(uint32_t v, uint64_t set, uint32_t blockLength)
    {
        ComputeDestinations(mVoiceSourceTables[v], static_cast<int>(v), set, blockLength);
    }
    virtual void ComputeGlobalDestinations(float* const* table, float* const*, uint64_t set, uint32_t blockLength)
    {
        ComputeDestinations(table, -1, set, blockLength);
    }

    void SetSourceGlobal(uint32_t s, bool global)
    {
        if (ModulationBits::Has(mGlobalSources, s) == global)
            return;
        // The bit is known to differ, so the XOR sets it as asked. It must flip before
        // CurrentTableEntry runs, which reads it.
        mGlobalSources ^= ModulationBits::Bit(s);
        if (mBlockLength != 0)
        {
            // Only pointers move: each voice's table now leads to the shared buffer or back to its
            // own. The shared buffer is cleared in both directions, so no old samples remain in
            // it.
            for (uint32_t v = 0; v < V; ++v)
                mVoiceSourceTables[v][s] = global ? GlobalSource(s) : VoiceSource(v, s);
            mCurrentSourceTable[s] = CurrentTableEntry(s);
            std::fill(GlobalSource(s), GlobalSource(s) + mBlockLength, 0.0f);
        }
        this->MarkSourceChanged(s);
    }

    void SetDestinationGlobal(uint32_t d, bool global)
    {
        if (ModulationBits::Has(mGlobalDestinations, d) == global)
            return;
        mGlobalDestinations ^= ModulationBits::Bit(d);
        // Nothing is computed here; the destination is only marked as changed.
        this->mChangedDestinations |= ModulationBits::Bit(d);
    }

    // Takes a voice below V, or -1 for none; the range is not checked. Shared destinations depend
    // on the current voice's sources, so a change recomputes them over the full block.
    void SetCurrentVoice(int32_t v)
    {
        if (v == mCurrentVoice)
            return;
        mCurrentVoice = v;
        if (mBlockLength == 0)
            return;
        for (uint32_t s = 0; s < S; ++s)
            mCurrentSourceTable[s] = CurrentTableEntry(s);
        ComputeGlobalDestinations(mCurrentSourceTable, mGlobalSourceTable, mGlobalDestinations, mBlockLength);
        UpdateCurrentValues(kAllDestinations);
    }

    // velocity 0..1
    void StartVoice(uint32_t v, float velocity)
    {
        if (v >= V || mBlockLength == 0)
            return;
        VoiceSource(v, Policy::kVelocitySource)[0] = velocity;
        this->MarkSourceChanged(Policy::kVelocitySource);
        // A voice that was inactive has been skipped by ProcessDestinations, so its destinations
        // are computed here at once. A voice that is already active keeps its buffers until the
        // next pass.
        const bool wasActive = ModulationBits::Has(mActiveVoices, v);
        mActiveVoices |= ModulationBits::Bit(v);
        if (!wasActive)
        {
            ComputeVoiceDestinations(v, kAllDestinations, mBlockLength);
            // SetCurrentVoice returns early when the voice is already current, so the current
            // values must be refreshed here.
            if (static_cast<int32_t>(v) == mCurrentVoice)
                UpdateCurrentValues(kAllDestinations);
        }
        // Comes last because it copies values from the voice's destination buffers, which must be
        // filled by then.
        SetCurrentVoice(static_cast<int32_t>(v));
    }

    void StopVoice(uint32_t v)
    {
        if (v >= V || !ModulationBits::Has(mActiveVoices, v))
            return;
        mActiveVoices &= ~ModulationBits::Bit(v);
        // Silences only what belongs to this voice. Shared sources and destinations stay, and the
        // fill starts at the first sample, so the marker in the header survives. The stopped voice
        // also remains the current one.
        for (uint32_t s = 0; s < S; ++s)
            if (!ModulationBits::Has(mGlobalSources, s))
                std::fill(VoiceSource(v, s), VoiceSource(v, s) + mBlockLength, 0.0f);
        for (uint32_t d = 0; d < D; ++d)
            if (!ModulationBits::Has(mGlobalDestinations, d))
                std::fill(VoiceDest(v, d), VoiceDest(v, d) + mBlockLength, 0.0f);
    }

    void UpdateCurrentValues(uint64_t set)
    {
        if (mBlockLength == 0)
            return;
        set &= kAllDestinations;
        // With a current voice, the first sample of the block stands for each destination.
        if (mCurrentVoice >= 0)
        {
            const auto cv = static_cast<uint32_t>(mCurrentVoice);
            ModulationBits::ForEach(set, [&](uint32_t d) {
                mCurrentValues[d] = ModulationBits::Has(mGlobalDestinations, d) ? GlobalDest(d)[0] : VoiceDest(cv, d)[0];
            });
            return;
        }
        // Without a current voice no voice buffer applies, so the sum is formed directly from the
        // first source samples; the current table then points at the shared buffers. Weights 0.5
        // and 0.25 on sources at 1 and -1 give 0.25.
        ModulationBits::ForEach(set & ~mGlobalDestinations, [&](uint32_t d) {
            float sum = 0.0f;
            for (uint32_t s = 0; s < S; ++s)
                sum += this->mEffective[d * S + s] * mCurrentSourceTable[s][0];
            mCurrentValues[d] = sum;
        });
        ModulationBits::ForEach(set & mGlobalDestinations, [&](uint32_t d) { mCurrentValues[d] = GlobalDest(d)[0]; });
    }

    uint32_t BlockLength() const { return mBlockLength; }
    int32_t CurrentVoice() const { return mCurrentVoice; }
    uint64_t ActiveVoices() const { return mActiveVoices; }
    bool IsSourceGlobal(uint32_t s) const { return ModulationBits::Has(mGlobalSources, s); }
    bool IsDestinationGlobal(uint32_t d) const { return ModulationBits::Has(mGlobalDestinations, d); }
    float CurrentValue(uint32_t d) const { return mCurrentValues[d]; }

    uint64_t mGlobalSources = 0;
    uint64_t mGlobalDestinations = 0;

protected:
    // Computes the given destinations of voice v (or of the shared buffers when v is -1) from
    // a table of source buffers. This form treats every source and destination as audio rate.
    virtual void ComputeDestinations(float* const* table, int v, uint64_t set, uint32_t L)
    {
        // Blocks under four samples leave the destination buffers as they were.
        if (L < 4)
            return;
        ModulationBits::ForEach(set, [&](uint32_t d) {
            float* out = v < 0 ? GlobalDest(d) : VoiceDest(static_cast<uint32_t>(v), d);
            // Clearing first lets the sources add up, and a destination without any weight ends at
            // zero.
            std::fill(out, out + L, 0.0f);
            for (uint32_t s = 0; s < S; ++s)
            {
                // The matrix has one row of S weights per destination: with S = 8, destination 2
                // and source 5 use entry 21.
                const float a = this->mEffective[d * S + s];
                if (a == 0.0f)
                    continue;
                const float* src = table[s];
                for (uint32_t n = 0; n < L; ++n)
                    out[n] += a * src[n];
            }
        });
    }

    // New zeroed buffers for length L (markers included; Configure rewrites them).
    virtual void ResizeBuffers(uint32_t /*oldLength*/, uint32_t L)
    {
        // Rounds up to a multiple of four floats, so each buffer starts on a 16-byte boundary: L =
        // 13 gives 16, and 16 stays 16. The header adds four more, which keeps the first
        // destination sample aligned too.
        mSourceStride = (L + 3u) & ~3u;
        mDestStride = mSourceStride + kHeader;
        mGlobalSourceStore.Resize(size_t(S) * mSourceStride);
        mVoiceSourceStore.Resize(size_t(V) * S * mSourceStride);
        mGlobalDestStore.Resize(size_t(D) * mDestStride);
        mVoiceDestStore.Resize(size_t(V) * D * mDestStride);
    }

    float* GlobalSource(uint32_t s) { return mGlobalSourceStore.Data() + size_t(s) * mSourceStride; }
    float* VoiceSource(uint32_t v, uint32_t s)
    {
        return mVoiceSourceStore.Data() + (size_t(v) * S + s) * mSourceStride;
    }
    float* GlobalDest(uint32_t d) { return mGlobalDestStore.Data() + size_t(d) * mDestStride + kHeader; }
    const float* GlobalDestConst(uint32_t d) const
    {
        return mGlobalDestStore.Data() + size_t(d) * mDestStride + kHeader;
    }
    float* VoiceDest(uint32_t v, uint32_t d)
    {
        // Buffers lie voice by voice, and the result points past the header, so index -1 is the
        // marker. With D = 10 and a stride of 20, voice 1 and destination 2 start at float 244.
        return mVoiceDestStore.Data() + (size_t(v) * D + d) * mDestStride + kHeader;
    }

    float* CurrentTableEntry(uint32_t s)
    {
        // With no current voice the shared buffer stands in, so the table never needs a null check
        // once buffers exist.
        return (ModulationBits::Has(mGlobalSources, s) || mCurrentVoice < 0)
                   ? GlobalSource(s)
                   : VoiceSource(static_cast<uint32_t>(mCurrentVoice), s);
    }

    // Must run after each resize, and must choose between shared and per-voice buffers by the same
    // rule as SetSourceGlobal.
    void RebuildTables()
    {
        for (uint32_t s = 0; s < S; ++s)
        {
            mCurrentSourceTable[s] = CurrentTableEntry(s);
            mGlobalSourceTable[s] = GlobalSource(s);
            for (uint32_t v = 0; v < V; ++v)
                mVoiceSourceTables[v][s] = ModulationBits::Has(mGlobalSources, s) ? GlobalSource(s) : VoiceSource(v, s);
        }
    }

    // Zero means that no buffers exist yet.
    uint32_t mBlockLength = 0;
    uint32_t mSourceStride = 0;
    uint32_t mDestStride = 0;
    uint64_t mActiveVoices = 0;
    // -1 until a voice is chosen; a voice number otherwise.
    int32_t mCurrentVoice = -1;
    AlignedFloats mGlobalSourceStore;
    AlignedFloats mVoiceSourceStore;
    AlignedFloats mGlobalDestStore;
    AlignedFloats mVoiceDestStore;
    float mCurrentValues[D] = {};
    float* mCurrentSourceTable[S] = {};
    float* mGlobalSourceTable[S] = {};
    float* mVoiceSourceTables[V][S] = {};
};

} // namespace Corvane::dsp
