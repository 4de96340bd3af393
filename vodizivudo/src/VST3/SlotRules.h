#pragma once
// The parameter rules of one slot, built from the slot's parameter-actions files, and where
// each kind of rule is kept.
// Threads: message thread (built while the controller initialises or reloads a slot).

#include "vodizivudo/src/actions/IParamAction.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::VodizivUdo
{

struct SlotRules
{
    uint32_t mSlotIndex = 0;
    int32_t mInstrumentId = 0;
    // Most rules, in declaration order.
    std::vector<std::unique_ptr<IParamAction>> mParamActions;
    std::vector<std::unique_ptr<IParamAction>> mPresetParametersLocks;
    std::vector<std::unique_ptr<IParamAction>> mLinkedParams;
    // At most one of each.
    std::unique_ptr<IParamAction> mSamplesManager;
    std::unique_ptr<IParamAction> mPolyLimiter;
    std::unique_ptr<IParamAction> mEngineCache;

    // Destroys every rule; each detaches itself from its parameters.
    void Clear()
    {
        mParamActions.clear();
        mPresetParametersLocks.clear();
        mLinkedParams.clear();
        mSamplesManager.reset();
        mPolyLimiter.reset();
        mEngineCache.reset();
    }
};

} // namespace Corvane::VodizivUdo
