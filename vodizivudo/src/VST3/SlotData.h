#pragma once
// The controller's record of one slot (slot 0 is the instrument itself, slots 1 and 2 its parts).
// The controller keeps two banks of three records: bank 0 holds the slots that play, bank 1 the
// slots into which the asynchronous preset loader builds the next preset (see
// BaseController::GetLoadingBankIndex).
//
// Threads: the parameter objects and the rule pointers belong to the message thread (bank 1 to
// the preset loader's worker while it builds a load). The engine-exchange fields are always
// those of bank 0: the preset loader requests an exchange, the audio thread carries it out, and
// they meet only through the atomic states.

#include "vodizivudo/src/Params/Preferences.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "vodizivudo/src/VST3/ReservedParams.h"
#include "vodizivudo/src/VST3/sdk/FUnknown.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::VodizivUdo
{

// Parameter rules of a slot, declared in its parameter-actions XML (not owned by the record).
class PolyLimiter;
class EngineCache;
class ISamplesManager;

// Values of SlotData::mEngineSwapState.
namespace EngineSwap
{
constexpr int32_t kIdle = 0, kRequested = 1, kInProgress = 2, kDone = 3;
}
// Values of SlotData::mFadeState.
namespace SlotFade
{
constexpr int32_t kIdle = 0, kFading = 2, kFinished = 3;
}

struct SlotData
{
    int32_t mInstrumentId = 0;   // 0: no instrument in the slot
    uint32_t mSlotIndex = 0;
    std::vector<std::unique_ptr<InternalParam>> mInternalParameters;
    std::vector<Steinberg::IPtr<VstParam>> mVstParameters;   // slot 0's are also in the host's container

    // Engine exchange (bank 0 only).
    bool mHasEngine = false;   // the slot is served by an engine instance that can be exchanged
    std::atomic<int32_t> mEngineSwapState{EngineSwap::kIdle};
    std::atomic<int32_t> mFadeState{SlotFade::kIdle};
    int32_t mPreviousInstrumentId = 0;
    int32_t mCurrentInstrumentId = 0;
    int32_t mPendingInstrumentId = 0;   // written by the requester before it sets kRequested

    // Written by an instrument change of the slot, read by the commit of a load into bank 1:
    // whether the slot's engine and its mapping records must follow.
    bool mEngineUpdatePending = false;
    bool mMappingUpdatePending = false;

    // The slot's settings file: values of the parameters kept there and interface settings.
    Preferences mPreferences;
    // Standby bank: the settings file was read for the instrument this load brings; its values
    // go into the copy when the load prepares it (BaseController::PrepareStandbySlot).
    bool mPreferencesPending = false;

    PolyLimiter* mPolyLimiter = nullptr;
    EngineCache* mEngineCache = nullptr;
    ISamplesManager* mSamplesManager = nullptr;

    // Raised while the slot's instrument GUI is being built: edits then mark no preset modified.
    bool mGuiBuilding = false;
    // Values the engine is given in place of those of a few of the slot's parameters.
    struct EngineValueOverride
    {
        uint32_t mId = kNoParamId;
        float mValue = 0.0f;
    };
    static constexpr size_t kMaxEngineValueOverrides = 3;
    std::array<EngineValueOverride, kMaxEngineValueOverrides> mEngineValueOverrides{};
};

constexpr uint32_t kSlotBankCount = 2;
using SlotBank = std::array<SlotData, kControllerSlotCount>;

// What the engine host is given when it sets up a slot's engine: the slot's record and the
// build context of the bank the slot is loaded in.
struct SlotContext
{
    SlotData* mSlot = nullptr;
    JuceCorvaneLib::SShared* mShared = nullptr;
    void* mControllerData = nullptr;   // the controller's own, passed through unchanged
    uint32_t mSlotIndex = 0;
    uint32_t mBankIndex = 0;
};

} // namespace Corvane::VodizivUdo
