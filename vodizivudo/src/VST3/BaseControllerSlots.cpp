// The slot banks: which bank a caller reaches, the slot queries, and the exchange of a slot's
// records between the banks when a load into the second bank is committed.

#include "vodizivudo/src/VST3/BaseController.h"

#include "jucecorvanelib/src/PresetManager/AsyncPresetLoader.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/actions/EngineCache.h"
#include "vodizivudo/src/actions/ISamplesManager.h"
#include "vodizivudo/src/actions/PolyLimiter.h"

#include <utility>

namespace Corvane::VodizivUdo
{

namespace
{
// Load mode of the asynchronous load into the second bank.
constexpr int32_t kSecondBankLoadMode = 1;

uint32_t SlotOfId(uint32_t inId)
{
    // The internal-parameter bit is cleared before the division; left in, it would inflate the
    // quotient and an internal parameter would land in a wrong slot.
    return (inId & ~kInternalParamBit) / kParamIdSlotFactor;
}

const ParamDescriptor& DefaultDescriptor()
{
    // A function-local static outlives every call, so callers can be handed a reference to it.
    static const ParamDescriptor descriptor;
    return descriptor;
}
} // namespace

uint32_t BaseController::GetLoadingBankIndex() const
{
    // The loader is asked first: without one the thread-local mark is never touched.
    const JuceCorvaneLib::AsyncPresetLoader* loader = GetAsyncPresetLoader();
    if (loader == nullptr || !JuceCorvaneLib::IsPresetLoaderThread())
        return 0;
    // Bank 1 is reached only on the loader's own thread and only during a request of the
    // second-bank mode; every other caller gets the playing bank, even while such a load runs.
    return loader->GetRequestInProgress().mAsync == kSecondBankLoadMode ? 1 : 0;
}

bool BaseController::HasSlotInstrument(uint32_t inSlot) const
{
    return GetSlotInstrumentId(inSlot) != 0;
}

int32_t BaseController::GetSlotInstrumentId(uint32_t inSlot) const
{
    // Out of range reads like an empty slot, so HasSlotInstrument answers false without a check of
    // its own.
    if (inSlot >= kControllerSlotCount)
        return 0;
    return mSlotBanks[GetLoadingBankIndex()][inSlot].mInstrumentId;
}

const ParamDescriptor& BaseController::GetBuilderParamDescriptor(uint32_t inParamId) const
{
    const uint32_t slot = SlotOfId(inParamId);
    if (slot >= kControllerSlotCount)
        return DefaultDescriptor();
    const int32_t instrument = mSlotBanks[GetLoadingBankIndex()][slot].mInstrumentId;
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(instrument));
    if (descriptors == nullptr)
        return DefaultDescriptor();
    // Only the slot's offset is taken off: the internal bit stays in the id passed on.
    return descriptors->GetDescriptor(inParamId - slot * kParamIdSlotFactor);
}

PolyLimiter* BaseController::GetPolyLimiter(uint32_t inSlot) const
{
    // Reads the playing bank on every thread, unlike the instrument queries, which follow the
    // loader.
    return inSlot < kControllerSlotCount ? mSlotBanks[0][inSlot].mPolyLimiter : nullptr;
}

SlotContext BaseController::GetSlotContext(uint32_t inSlot)
{
    const uint32_t bank = GetLoadingBankIndex();
    // The bank is settled at this call and the context points into it; at() throws for a slot out
    // of range, where the queries return a neutral value.
    return SlotContext{&mSlotBanks[bank].at(inSlot), &mBankShared[bank], mSlotContextData, inSlot, bank};
}

bool BaseController::IsSlotExtraOutputEnabled(uint32_t inSlot) const
{
    return inSlot < mOutputFlags.size() && mOutputFlags[inSlot].load();
}

SlotRules& BaseController::GetSlotRulesOfBank(uint32_t inBank, uint32_t inSlot)
{
    return (inBank == 1 ? mStandbySlotRules : mSlotRules).at(inSlot);
}

// The records hold plain pointers into objects the rules own, so this must run again after rules
// are cleared or replaced, or the records dangle. A missing rule, or one of another type, leaves
// null.
void BaseController::LinkSlotRules()
{
    for (uint32_t bank = 0; bank < kSlotBankCount; ++bank)
        for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
        {
            const SlotRules& rules = GetSlotRulesOfBank(bank, slot);
            SlotData& record = mSlotBanks[bank][slot];
            record.mPolyLimiter = dynamic_cast<PolyLimiter*>(rules.mPolyLimiter.get());
            record.mEngineCache = dynamic_cast<EngineCache*>(rules.mEngineCache.get());
            record.mSamplesManager = dynamic_cast<ISamplesManager*>(rules.mSamplesManager.get());
        }
}

void BaseController::SwapSlotBanks(uint32_t inSlot, bool inFlag)
{
    if (inSlot >= kControllerSlotCount)
        return;
    // The engine-exchange fields stay: they always describe the playing slot.
    SlotData& playing = mSlotBanks[0][inSlot];
    SlotData& loaded = mSlotBanks[1][inSlot];
    std::swap(playing.mInstrumentId, loaded.mInstrumentId);
    std::swap(playing.mInternalParameters, loaded.mInternalParameters);
    std::swap(playing.mVstParameters, loaded.mVstParameters);
    std::swap(playing.mHasEngine, loaded.mHasEngine);
    // These three pointers travel with the record, but the next LinkSlotRules overwrites them from
    // mSlotRules and mStandbySlotRules, which must match the exchange by then.
    std::swap(playing.mPolyLimiter, loaded.mPolyLimiter);
    std::swap(playing.mEngineCache, loaded.mEngineCache);
    std::swap(playing.mSamplesManager, loaded.mSamplesManager);
    ParametersModifier::SwapSlotBanks(inSlot, inFlag);
}

} // namespace Corvane::VodizivUdo
