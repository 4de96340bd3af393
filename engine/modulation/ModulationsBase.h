#pragma once
// The modulation matrix, in three layers (only the last is instantiated):
//   ModulationsBase            routes, amounts, on/off switches, change tracking, parameters;
//   PolyModulations            voices, source and destination buffers, shared sources and
//                              destinations, the current voice;
//   MixedRatePolyModulations   audio-rate sources/destinations below a split, control rate above.
//
// Every route (destination d, source s) has an amount in -1..+1 and a switch; per block each
// destination of each voice receives sum_s effective(d, s) x source_s, in normalized parameter
// units. Only destinations whose routes changed, or that are fed by a changed (or continuous)
// source, are recomputed. A destination buffer carries, in the float just before its first
// sample, the marker 1.23456 while some non-zero route feeds it; module parameters read their
// modulation through that marker.
//
// Threads: everything runs on the audio thread (parameter changes included). Configure is the
// only operation that allocates.

#include "engine/framework/Module.h"
#include "engine/framework/ModuleParam.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

namespace Corvane::dsp {

struct DefaultModulationPolicy
{
    static constexpr uint32_t kVelocitySource = 12;
};

namespace ModulationBits {
template <class F>
inline void ForEach(uint64_t mask, F&& f)
{
    while (mask != 0)
    {
        f(static_cast<uint32_t>(__builtin_ctzll(mask)));
        mask &= mask - 1;
    }
}
inline bool Has(uint64_t mask, uint32_t i) { return ((mask >> i) & 1u) != 0; }
inline uint64_t Bit(uint32_t i) { return uint64_t(1) << i; }
} // namespace ModulationBits

template <uint32_t S, uint32_t D, class Policy>
class ModulationsBase : public Module
{
    static_assert(S <= 64 && D <= 64, "sets are 64-bit masks");

public:
    static constexpr uint32_t kSources = S;
    static constexpr uint32_t kDestinations = D;
    static constexpr uint32_t kRoutes = S * D;
    static constexpr uint32_t kParameterCount = 2 * S * D;
    static constexpr uint64_t kAllDestinations = D == 64 ? ~uint64_t(0) : (uint64_t(1) << D) - 1;
    static constexpr uint64_t kAllSources = S == 64 ? ~uint64_t(0) : (uint64_t(1) << S) - 1;
    static constexpr float kModulatedMarker = 1.23456f;
    static constexpr float kAmountMin = -1.0f;
    static constexpr float kAmountMax = 1.0f;

    // The matrix takes whatever record its owner runs it with (it reads only the sample count),
    // so its channel counts never make the module run skip it.
    explicit ModulationsBase(std::string name) : Module(std::move(name), ~0u, ~0u) {}

    // Audio thread.
    bool SetParameterValue(uint32_t index, float normalized) override
    {
        if (index < kRoutes)
        {
            const float v = std::clamp(normalized, 0.0f, 1.0f);
            const float x = kAmountMin + (kAmountMax - kAmountMin) * v;
            if (x == mAmounts[index])
                return true;
            mAmounts[index] = x;
            const uint32_t d = index / S, s = index % S;
            mEffective[index] = ModulationBits::Has(mActivated[s], d) ? x : 0.0f;
            RouteChanged(index);
        }
        else if (index < kParameterCount)
        {
            const uint32_t r = index - kRoutes;
            const uint32_t d = r / S, s = r % S;
            const bool on = normalized > 0.5f;
            if (on == ModulationBits::Has(mActivated[s], d))
                return true;
            mActivated[s] ^= ModulationBits::Bit(d);
            mEffective[r] = on ? mAmounts[r] : 0.0f;
            RouteChanged(r);
        }
        return true;
    }

    float GetParameterValue(uint32_t index) override
    {
        if (index < kRoutes)
        {
            const float x = std::clamp(mAmounts[index], kAmountMin, kAmountMax);
            return std::clamp((x - kAmountMin) / (kAmountMax - kAmountMin), 0.0f, 1.0f);
        }
        if (index < kParameterCount)
        {
            const uint32_t r = index - kRoutes;
            return ModulationBits::Has(mActivated[r % S], r / S) ? 1.0f : 0.0f;
        }
        return 0.0f;
    }

    // Every route's amount is linear from kAmountMin to kAmountMax, every route's switch two-state.
    const ModuleParam* FindParam(uint32_t index) override
    {
        static const ModuleParam amount("Amount", MappingTools::PotardMappingType::Linear, false, kAmountMin,
                                        kAmountMax, 1.0f, 0.5f);
        static const ModuleParam active("Active", 2, 0.0f, 1.0f);
        if (index >= kParameterCount)
            return nullptr;
        return index < kRoutes ? &amount : &active;
    }

    void GetParameterName(uint32_t index, ParamNameBuffer& buffer) override
    {
        if (index >= kParameterCount)
            return;
        const uint32_t r = index % kRoutes;
        if (!mName.empty())
        {
            buffer.Append(mName);
            buffer.AppendSeparator();
        }
        GetDestinationName(r / S, buffer);
        buffer.AppendSeparator();
        GetSourceName(r % S, buffer);
        buffer.AppendSeparator();
        buffer.Append(index < kRoutes ? "Amount" : "Activated");
    }

    void Initialize(bool) override {}
    bool PreProcess(const ProcessArgs&) override { return true; }
    void SetAllChanged(bool) override {}

    void Process(const ProcessArgs& args) override
    {
        uint64_t d = mChangedDestinations & kAllDestinations;
        if (d != 0)
            UpdateModulatedMarkers(mChangedDestinations);
        ModulationBits::ForEach(mChangedSources, [&](uint32_t s) { d |= mNonZero[s]; });
        OnSourcesChanged(mChangedSources);
        mChangedSources = mContinuousSources;
        mChangedDestinations &= ~kAllDestinations;
        if (args.mNumSamples != mLastLength)
            d = kAllDestinations;
        ProcessDestinations(d & ~mIdleDestinations, args.mNumSamples);
        mLastLength = args.mNumSamples;
    }

    // Destinations read only by a generator whose output is `source`, which runs only while that
    // source feeds something or every destination is read (the editor shows the generator's
    // picture): otherwise they are left out of the blocks' computation, and a destination read
    // again is computed afresh in the next block. Set-up thread.
    void SetReadThroughSource(uint64_t destinations, uint32_t source)
    {
        mReadThrough = destinations;
        mReadThroughSource = source;
        UpdateIdleDestinations();
    }
    void SetEveryDestinationRead(bool read)
    {
        mEveryDestinationRead = read;
        UpdateIdleDestinations();
    }
    // The destinations left out now.
    uint64_t IdleDestinations() const { return mIdleDestinations; }

    virtual void OnSourcesChanged(uint64_t) {}
    virtual void GetSourceName(uint32_t s, ParamNameBuffer& buffer) { AppendNumbered(buffer, "Src", s + 1); }
    virtual void GetDestinationName(uint32_t d, ParamNameBuffer& buffer) { AppendNumbered(buffer, "Dst", d + 1); }
    virtual void ProcessDestinations(uint64_t set, uint32_t blockLength) = 0;
    virtual void UpdateModulatedMarkers(uint64_t set) = 0;

    // A writer that stores a new value into a source buffer calls this when the value differs.
    void MarkSourceChanged(uint32_t s) { mChangedSources |= ModulationBits::Bit(s); }

    // Refreshes what source s feeds after it changed inside a block (after the voices rendered).
    void UpdateSource(uint32_t s, uint32_t blockLength)
    {
        const uint64_t bit = ModulationBits::Bit(s);
        if ((mChangedSources & bit) == 0 && blockLength == mLastLength)
            return;
        mChangedSources &= ~bit;
        OnSourcesChanged(bit);
        ProcessDestinations(mNonZero[s], blockLength);
    }

    float Effective(uint32_t d, uint32_t s) const { return mEffective[d * S + s]; }
    float Amount(uint32_t d, uint32_t s) const { return mAmounts[d * S + s]; }
    // Set of destinations source s feeds with a non-zero effective amount.
    uint64_t NonZero(uint32_t s) const { return mNonZero[s]; }
    // Destinations some source feeds with a non-zero effective amount; the others compute to 0.
    uint64_t FedDestinations() const { return mFed; }
    uint64_t Activated(uint32_t s) const { return mActivated[s]; }

    uint64_t mChangedSources = 0;
    uint64_t mContinuousSources = 0;
    uint64_t mChangedDestinations = 0;
    uint64_t mActivated[S] = {};
    uint64_t mNonZero[S] = {};
    float mAmounts[kRoutes] = {};
    float mEffective[kRoutes] = {};
    uint32_t mLastLength = 0;

protected:
    static void AppendNumbered(ParamNameBuffer& buffer, const char* prefix, uint32_t n)
    {
        char digits[12];
        auto res = std::to_chars(digits, digits + sizeof digits, n);
        buffer.Append(prefix);
        buffer.Append(std::string_view(digits, static_cast<size_t>(res.ptr - digits)));
    }

private:
    uint64_t mFed = 0; // the union of mNonZero, kept as a route changes
    // SetReadThroughSource's destinations and source, and those left out now.
    uint64_t mReadThrough = 0;
    uint32_t mReadThroughSource = 0;
    bool mEveryDestinationRead = false;
    uint64_t mIdleDestinations = 0;

    void UpdateIdleDestinations()
    {
        const bool read = mEveryDestinationRead || mNonZero[mReadThroughSource] != 0;
        const uint64_t idle = read ? 0 : mReadThrough;
        mChangedDestinations |= mIdleDestinations & ~idle;
        mIdleDestinations = idle;
    }

    void RouteChanged(uint32_t r)
    {
        const uint32_t d = r / S, s = r % S;
        const bool nz = mEffective[r] != 0.0f;
        if (nz != ModulationBits::Has(mNonZero[s], d))
        {
            mNonZero[s] ^= ModulationBits::Bit(d);
            uint64_t fed = 0;
            for (uint64_t set : mNonZero)
                fed |= set;
            mFed = fed;
            if (s == mReadThroughSource)
                UpdateIdleDestinations();
        }
        mChangedDestinations |= ModulationBits::Bit(d);
    }
};

} // namespace Corvane::dsp
