#pragma once
// The engine-cache rule of a slot: how many engine instances the engine host may keep (in all,
// and per engine processor) and how a preset change moves from one engine to the next. A
// configuration rule: it hears no parameter; the controller hands its fields to the engine
// host when processing is set up. Its fields never change after construction.
// Threads: built and read on the message thread.

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Corvane::VodizivUdo
{

// Engines of one processor, in slots and cache together.
struct EngineCountBounds
{
    uint32_t mMinCount = 0;   // a cache rebuild creates engines up to this many
    uint32_t mMaxCount = 4;
};

// How a preset change moves to the next engine (the engine host's swap mode).
enum class PresetTransitionKind : int32_t
{
    kOff = 0,
    kSwitchAtFirstNote = 1,
    kPlayBoth = 2,
    kAuto = 3,   // the controller picks 1 or 2 for each change
};

class EngineCache : public IParamAction
{
public:
    // Bounds by processor index (the processor descriptor's position).
    using BoundsMap = std::unordered_map<int32_t, EngineCountBounds>;

    EngineCache(BoundsMap inBounds, uint32_t inTotalCount, PresetTransitionKind inKind, bool inWaitForAsyncLoad)
        : mBounds(std::move(inBounds)), mTotalCount(inTotalCount), mKind(inKind), mWaitForAsyncLoad(inWaitForAsyncLoad)
    {
        mBounds.max_load_factor(1.0f);
    }

    // Reads an "engine_cache" element: "max_count" (required), "smooth_transition",
    // "transition_kind", "wait_for_async_load" and "instrument" children naming engine
    // processors. Errors throw CException.
    static std::unique_ptr<EngineCache> Create(const RuleCreation& inCreation);

    void OnParamChanged(uint32_t, const ParamValue&, int32_t) override {}

    const BoundsMap& GetBounds() const { return mBounds; }
    uint32_t GetTotalCount() const { return mTotalCount; }
    PresetTransitionKind GetTransitionKind() const { return mKind; }
    bool GetWaitForAsyncLoad() const { return mWaitForAsyncLoad; }

private:
    BoundsMap mBounds;
    uint32_t mTotalCount;
    PresetTransitionKind mKind;
    bool mWaitForAsyncLoad;
};

} // namespace Corvane::VodizivUdo
