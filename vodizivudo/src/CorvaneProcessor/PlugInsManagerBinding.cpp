// Binding a slot's parameters to its engine and sending their current values.
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <chrono>
#include <deque>
#include <thread>

namespace Corvane::VodizivUdo
{

namespace
{
// A parameter with this engine name is marked as not sent when its slot is bound. BindParameters
// raises and lowers it itself, around the transfer of the other values.
constexpr const char* kPresetLoading = "PresetLoading";
constexpr const char* kAllSoundsOff = "VST3_CtrlAllSoundsOff";

// The index may carry kInternalParamBit, which then survives in the sum. Decoding masks that bit
// off, divides by kParamIdSlotFactor to get the slot, then subtracts slot times factor from the
// unmasked id. For slot 2 and internal index 5, the decoded index is again kInternalParamBit | 5.
// This holds as long as the slot part never reaches the bit.
uint32_t ParamId(uint32_t inSlot, uint32_t inIndex)
{
    return inSlot * kParamIdSlotFactor + inIndex;
}

bool HasEngineIndex(const ParamDescriptor& inDescriptor)
{
    // All bits set means that no engine index has been assigned. Cast to a signed integer, the
    // same value reads as -1, which the log message and the output tables rely on.
    return inDescriptor.mEngineParamIndex != ~0u;
}
} // namespace

// Binding writes to the engine: while it runs, the audio thread keeps off the record's slot.
// A record that is none of the slots' (a fresh or cached one) needs no guard.
// The calling thread may already own the slot's main lock (its slot load holds it).
class PlugInsManager::BindingGuard
{
public:
    // Finds the slot by comparing addresses, so the caller has to pass the stored instance itself.
    // A copy of it would match nothing and leave the slot unlocked.
    BindingGuard(PlugInsManager& ioManager, const ProcessorInstance& inInstance)
        : mManager(ioManager)
    {
        for (uint32_t slot = 0; slot < ioManager.GetSlotCount(); ++slot)
        {
            // The main and standby instances of a slot share its main lock, while the second
            // instance has a lock of its own.
            if (&inInstance == &ioManager.mMainInstances[slot] || &inInstance == &ioManager.mStandbyInstances[slot])
            {
                if (!ioManager.OwnsMainLock(slot))
                {
                    ioManager.AcquireMainLock(slot);
                    // Recorded only when the lock was taken here, so the destructor leaves a lock
                    // alone if the calling thread already held it.
                    mMainSlot = static_cast<int32_t>(slot);
                }
            }
            else if (&inInstance == &ioManager.mSecondInstances[slot])
            {
                if (!ioManager.OwnsSecondLock(slot))
                {
                    ioManager.AcquireSecondLock(slot);
                    mSecondSlot = static_cast<int32_t>(slot);
                }
            }
        }
    }
    ~BindingGuard()
    {
        if (mMainSlot >= 0)
            mManager.ReleaseMainLock(static_cast<uint32_t>(mMainSlot));
        if (mSecondSlot >= 0)
            mManager.ReleaseSecondLock(static_cast<uint32_t>(mSecondSlot));
    }
    // A copy would release the same lock a second time.
    BindingGuard(const BindingGuard&) = delete;
    BindingGuard& operator=(const BindingGuard&) = delete;

private:
    PlugInsManager& mManager;
    // -1 means there is nothing to release. Slot 0 is a valid slot, hence the test for >= 0 in the
    // destructor.
    int32_t mMainSlot = -1;
    int32_t mSecondSlot = -1;
};

// Binds each internal and host parameter of the instrument's model once per pending request, and
// sends its current value along the way. Returns true when there is nothing to bind, and false if
// at least one parameter failed.
bool PlugInsManager::InitBindingParamIds(ProcessorInstance& ioInstance, const SlotBindingContext& inContext)
{
    ParameterDescriptors* model = InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(
        static_cast<uint32_t>(inContext.mInstrumentId));
    if (!ioInstance.mBindingPending)
        return true;
    // Cleared before the work starts, so a failed pass is not repeated by the next call unless the
    // flag is set again. An instrument without a model also counts as handled.
    ioInstance.mBindingPending = false;
    if (model == nullptr)
        return true;
    bool result = true;
    const uint32_t internals = static_cast<uint32_t>(model->GetInternalParamCount());
    for (uint32_t i = 0; i < internals; ++i)
    {
        const uint32_t index = kInternalParamBit | i;
        // The call stands before && result on purpose. In the reverse order, the first failure
        // would short-circuit the rest and leave later parameters unbound.
        result = InitBindingParamId(ioInstance, ParamId(inContext.mSlot, index), inContext.mSlot, index, *model,
                                    inContext) && result;
    }
    const uint32_t hosts = static_cast<uint32_t>(model->GetVstParamCount());
    for (uint32_t i = 0; i < hosts; ++i)
        result = InitBindingParamId(ioInstance, ParamId(inContext.mSlot, i), inContext.mSlot, i, *model, inContext) &&
                 result;
    return result;
}

// Decides whether a name missing from an engine's parameter table is an error. A reserved
// parameter reaching the first branch is merely switched off and reported as success; the other
// cases log an error and return false, which makes the whole binding fail.
bool PlugInsManager::HandleParamNotInEngine(const ParamDescriptor& inDescriptor, ParameterDescriptors& ioModel,
                                            uint32_t inParamIndex, const PlugInHandler& inHandler)
{
    const bool hasSecond = inDescriptor.mSecondEngineParamIndex.has_value();
    // A parameter shared by both engines goes to the second message while either of its indices is
    // missing, since that message prints both. An unassigned engine index shows there as -1 and an
    // absent second index as "nullop".
    if (inDescriptor.mTransmission != kToBoth || (hasSecond && HasEngineIndex(inDescriptor)))
    {
        if (ioModel.IsReservedParam(inParamIndex))
        {
            ioModel.SetShouldBeSentToEngine(inParamIndex, false);
            return true;
        }
        CLOG_ERROR("parameters", "param `", inDescriptor.mProcessorParamName, "` not found in the engine `",
                   inHandler.GetName(), "`. Meaning VST not recognized");
        return false;
    }
    const std::string second = hasSecond ? std::to_string(*inDescriptor.mSecondEngineParamIndex) : "nullop";
    CLOG_ERROR("parameters", "param `", inDescriptor.mProcessorParamName, "` with flag `SharedByPreAndProcessor` ",
               "not found in the engine `", inHandler.GetName(), "`. PreProcessorParamId is: `", second,
               "`. ProcessorParamId is: `", static_cast<int32_t>(inDescriptor.mEngineParamIndex), "`");
    return false;
}

// Resolves the engine name to an index, stores it in the shared model, registers transition
// behaviour and finally sends the current value. The order matters: the sending part reads the
// indices that the binding has just written. Parameters that do not concern this instance return
// true, so they do not spoil the overall result.
bool PlugInsManager::InitBindingParamId(ProcessorInstance& ioInstance, uint32_t inParamId, uint32_t inSlot,
                                        uint32_t inParamIndex, ParameterDescriptors& ioModel,
                                        const SlotBindingContext& inContext)
{
    if (inSlot >= GetSlotCount())
    {
        CLOG_ERROR("parameters", "InitBindingParamId: slot id out of range: ", inSlot);
        return false;
    }
    PlugInHandler* handler = ioInstance.mHandler.get();
    const ParamDescriptor& descriptor = ioModel.GetDescriptor(inParamIndex);
    // The model covers more than one processor, so descriptors whose processor id differs from
    // this instance's are passed over without an error.
    if (handler == nullptr || descriptor.mProcessorIndex != ioInstance.mProcessorId ||
        descriptor.mTransmission == kNotTransmitted)
        return true;
    if (descriptor.mProcessorParamName.empty())
    {
        CLOG_ERROR("parameters", "the parameter ", descriptor.mName,
                   " did not provide processor_paramname informations and can't be connected");
        // The missing name is logged but does not count as a failure, so one incomplete descriptor
        // does not fail the slot.
        return true;
    }
    if (descriptor.mProcessorParamName == kPresetLoading)
    {
        // Keeps the ordinary sending path from touching the flag while BindParameters holds it at
        // 1 for the duration of the transfer.
        ioModel.SetShouldBeSentToEngine(inParamIndex, false);
        return true;
    }

    PlugInHandler* pre = mPreProcessorHandler.get();
    uint32_t engineIndex = 0;
    std::optional<uint32_t> secondIndex;
    // For a parameter meant for the preprocessor alone, the name is looked up there, and
    // mEngineParamIndex ends up holding the preprocessor's index. For the other transmissions it
    // holds the main engine's index.
    if (descriptor.mTransmission == kToPreProcessor)
    {
        if (pre == nullptr)
        {
            CLOG_ERROR("internal", "could not set bindinginfo of the descriptor ");
            return false;
        }
        const auto found = pre->GetParameterIds().find(descriptor.mProcessorParamName);
        if (found == pre->GetParameterIds().end())
            return HandleParamNotInEngine(descriptor, ioModel, inParamIndex, *pre);
        engineIndex = found->second;
    }
    else
    {
        const auto found = handler->GetParameterIds().find(descriptor.mProcessorParamName);
        if (found == handler->GetParameterIds().end())
            return HandleParamNotInEngine(descriptor, ioModel, inParamIndex, *handler);
        engineIndex = found->second;
        // Without a preprocessor, a shared parameter is bound to the main engine alone and its
        // second index stays empty.
        if (descriptor.mTransmission == kToBoth && pre != nullptr)
        {
            const auto shared = pre->GetParameterIds().find(descriptor.mProcessorParamName);
            if (shared == pre->GetParameterIds().end())
                return HandleParamNotInEngine(descriptor, ioModel, inParamIndex, *pre);
            // The preprocessor is told which main engine index its own parameter corresponds to.
            // If the name is index 4 there and 9 in the main engine, the link is 4 to 9, and the
            // descriptor stores 9 as engine index and 4 as second index.
            pre->SetSharedParameterLink(shared->second, engineIndex);
            secondIndex = shared->second;
        }
    }
    if (!ioModel.SetDescriptorPlugInsBinding(inParamIndex, secondIndex, engineIndex))
    {
        CLOG_ERROR("internal", "could not set bindinginfo of the descriptor ");
        return false;
    }
    // The preprocessor's index is wanted here. It is the second index for a shared parameter, and
    // the engine index itself for one sent to the preprocessor alone.
    if (descriptor.mSendToPreproDuringTransition)
        handler->AddTransitionParameter(secondIndex ? *secondIndex : engineIndex);
    if (descriptor.mTriggerTransition)
    {
        handler->AddTriggerTransitionParameter(engineIndex);
        if (secondIndex)
            handler->AddTriggerTransitionParameter(*secondIndex);
    }
    // Such a parameter is fully bound and registered by now; only the sending of its value is left
    // out.
    if (descriptor.HasFlag(kFlagIgnoreOnLoad))
        return true;

    // The descriptor now carries its binding: send the parameter's current value.
    const ParamDescriptor& bound = ioModel.GetDescriptor(inParamIndex);
    if (bound.mDefaultValue.IsFloat())
    {
        float value = ParamValue::GetFloat(&bound.mDefaultValue);
        if (mController != nullptr)
        {
            const std::optional<float> current = mController->GetParamFloatValue(inContext.mSlot, inParamId);
            // With a controller present, its value is required and the descriptor's default is no
            // substitute. The default is used only when there is no controller.
            if (!current)
                return false;
            value = *current;
        }
        // The engine that owns the parameter builds the packet and so converts the value, but the
        // write goes through the main handler in both cases.
        PlugInHandler* packetMaker = bound.mTransmission == kToPreProcessor && pre != nullptr ? pre : handler;
        ParameterPacket packet;
        if (!packetMaker->CreateParameterPacket(bound, packet, value) || !handler->SetParameterValue(bound, packet.mValue))
        {
            CLOG_WARNING("parameters", "set parameter failed for param ", bound.mName, " param id ", inParamId);
            return false;
        }
        return true;
    }
    const void* data = bound.mDefaultValue.GetData();
    std::size_t size = static_cast<std::size_t>(bound.mDefaultValue.GetSize());
    if (mController != nullptr && !mController->GetParamData(inParamId, data, size))
        return false;
    // Data blocks are not written here for a parameter that goes to the preprocessor alone; its
    // binding still counts as successful.
    if (bound.mTransmission == kToPreProcessor)
        return true;
    int32_t length = static_cast<int32_t>(size);
    bool written = handler->SetParameterData(bound.mEngineParamIndex, data, &length);
    if (written && bound.mSecondEngineParamIndex)
    {
        // The length is passed by pointer and may have been changed by the first write, so it is
        // set again before the second.
        length = static_cast<int32_t>(size);
        written = handler->SetParameterData(*bound.mSecondEngineParamIndex, data, &length);
    }
    if (!written)
    {
        CLOG_WARNING("parameters", "set parameter data failed for param ", bound.mName, " param id ", inParamId);
        return false;
    }
    return true;
}

// Rebuilds both output tables of a slot when the processor in it has changed. It reads
// mEngineParamIndex from the model, so it has to run after InitBindingParamIds. The caller
// guarantees a non-null handler.
void PlugInsManager::RebuildOutputTables(ProcessorInstance& ioInstance, ParameterDescriptors& ioModel,
                                         const SlotBindingContext& inContext)
{
    const uint32_t slot = inContext.mSlot;
    // A table already built for this processor id is kept, together with the values it holds.
    if (slot >= GetSlotCount() || ioInstance.mProcessorId == mFrontTables[slot].mProcessorId)
        return;
    PlugInHandler& handler = *ioInstance.mHandler;
    // Held until the front table has been replaced, so that no task holding its own lock sees a
    // half-built table. A return added in between would have to release these locks first.
    TakeAllTaskLocks(1);
    for (auto* tables : {&mBackTables, &mFrontTables})
    {
        OutputParamTable& table = (*tables)[slot];
        table.mFirst.clear();
        table.mSecond.clear();
        table.mProcessorId = ioInstance.mProcessorId;
    }
    OutputParamTable& back = mBackTables[slot];
    for (const uint32_t index : ioModel.GetStreamSet())
    {
        const ParamDescriptor& descriptor = ioModel.GetDescriptor(index);
        const int32_t engineIndex = static_cast<int32_t>(descriptor.mEngineParamIndex);
        // Unbound parameters read as -1 after the cast and are dropped here, as is engine index 0.
        if (descriptor.mProcessorParamName.empty() || engineIndex <= 0)
            continue;
        OutputEntry entry;
        entry.mParamIndex = index;
        entry.mEngineIndex = descriptor.mEngineParamIndex;
        // Starts from the default, so the entry has a value even without a controller. A
        // controller float takes precedence, then controller data.
        entry.mValue = descriptor.mDefaultValue;
        const uint32_t id = ParamId(slot, index);
        if (mController != nullptr)
        {
            const void* data = nullptr;
            std::size_t size = 0;
            if (const std::optional<float> value = mController->GetParamFloatValue(slot, id))
                entry.mValue.SetFloat(*value);
            else if (mController->GetParamData(id, data, size))
                entry.mValue.SetData(data, size);
        }
        entry.mDataSize = entry.mValue.IsFloat() ? 4 : entry.mValue.GetSize();
        entry.mValueCount = descriptor.mTransmission == kToPreProcessor
                                ? static_cast<int32_t>(handler.GetParameterValueCount(descriptor.mEngineParamIndex))
                                : 0;
        // The saved flags decide which of the two lists an entry joins; the entry itself is built
        // the same way for both.
        const bool everyReadBack =
            descriptor.HasFlag(kFlagSavedInState | kFlagSavedInPreset | kFlagSavedInPrefFile);
        (everyReadBack ? back.mFirst : back.mSecond).push_back(std::move(entry));
    }
    // The front table becomes a full copy of the back one, so both start with the same entries in
    // the same order.
    mFrontTables[slot] = back;
    ReleaseAllTaskLocks();
}

// Sizes the channel buffers to the engine's current layout and runs one silent block through it.
// Does nothing while the engine is not initialised. The caller must keep the audio thread away, as
// buffers in use are replaced and the processor is run from this thread.
void PlugInsManager::PrepareAudioBuffers(ProcessorInstance& ioInstance)
{
    PlugInHandler& handler = *ioInstance.mHandler;
    if (!handler.IsInitialized() || handler.GetProcessor() == nullptr)
        return;
    const Processor::Info_V6& info = handler.GetInfo();
    const uint32_t counts[3] = {info.mInputChannelNumber, info.mOutputChannelNumber, info.mFeedbackStreamNumber};
    for (uint32_t group = 0; group < 3; ++group)
    {
        mAudioBuffers[group].assign(counts[group], std::vector<float>(info.mBlockSize, 0.0f));
        // assign may move the samples, so the old pointers are dropped and collected again. They
        // stay valid until the buffers are next resized.
        mAudioPointers[group].clear();
        for (auto& buffer : mAudioBuffers[group])
            mAudioPointers[group].push_back(buffer.data());
    }
    // One first-generation block: the engine settles its state before the first real block.
    Processor::CorvaneProcessData data{};
    ProcessDataWithBuffers::SetHeader(data, ProcessHeader{1, mSampleRate, 120.0f, 0});
    // A group without channels is passed as a null pointer with a count of zero. An engine with 2
    // inputs, 2 outputs and no feedback streams gets two pointers for each of the first two groups
    // and null for the third.
    data.mInputs = mAudioPointers[0].empty() ? nullptr : mAudioPointers[0].data();
    data.mNumInputs = counts[0];
    data.mOutputs = mAudioPointers[1].empty() ? nullptr : mAudioPointers[1].data();
    data.mNumOutputs = counts[1];
    data.mFeedbackStreams = mAudioPointers[2].empty() ? nullptr : mAudioPointers[2].data();
    data.mNumFeedbackStreams = counts[2];
    data.mNumSamples = info.mBlockSize;
    handler.GetProcessor()->Process(&data);
}

// The steps depend on their order: raise the preset loading flag, silence the engine, bind,
// rebuild the output tables, collect all values, send them, then lower the flag. inPreset selects
// the preset lists over the state lists. The result covers binding and the sounds-off setup;
// writes that fail during the bulk transfer do not change it.
bool PlugInsManager::BindParameters(ProcessorInstance& ioInstance, bool inPreset, const SlotBindingContext& inContext,
                                    const std::function<void(int32_t)>& inNotification, bool inNotify)
{
    if (ioInstance.mHandler == nullptr)
        return true;
    // Held to the end of the method, because PrepareAudioBuffers at the bottom also needs the
    // audio thread kept off.
    BindingGuard guard(*this, ioInstance);
    PlugInHandler& handler = *ioInstance.mHandler;
    const uint32_t slot = inContext.mSlot;
    ParameterDescriptors* model =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(static_cast<uint32_t>(inContext.mInstrumentId));

    // "PresetLoading" brackets the whole transfer, on a private copy of its descriptor.
    std::optional<ParamDescriptor> presetLoading;
    if (mController != nullptr && model != nullptr && slot < kMaxSlots)
    {
        const int32_t id = mController->GetPresetLoadingParamId(slot);
        if (id != -1)
        {
            // Splits the id into slot and index as described at ParamId. A slot out of range falls
            // back to a substitute descriptor instead of indexing with a bad number.
            const uint32_t deduced = (static_cast<uint32_t>(id) & ~kInternalParamBit) / kParamIdSlotFactor;
            const ParamDescriptor* found = nullptr;
            if (deduced >= GetSlotCount())
            {
                CLOG_ERROR("internal", "out of range param id ", id, ". Deduced slot id :", deduced);
                found = &model->GetFallbackDescriptor();
            }
            else
                found = &model->GetDescriptor(static_cast<uint32_t>(id) - deduced * kParamIdSlotFactor);
            const auto engine = handler.GetParameterIds().find(found->mProcessorParamName);
            const std::optional<uint32_t> pre = handler.FindPreProcessorParameter(found->mProcessorParamName);
            if (engine != handler.GetParameterIds().end() || pre)
            {
                presetLoading = *found;
                if (engine != handler.GetParameterIds().end())
                {
                    // The main engine's index is preferred, with the preprocessor's as the second
                    // one if it exists. If just the preprocessor knows the name, its index takes
                    // the first place and the transmission says so.
                    presetLoading->mEngineParamIndex = engine->second;
                    presetLoading->mSecondEngineParamIndex = pre;
                    presetLoading->mTransmission = pre ? kToBoth : kToProcessor;
                }
                else
                {
                    presetLoading->mEngineParamIndex = *pre;
                    presetLoading->mTransmission = kToPreProcessor;
                }
                handler.SetParameterValue(*presetLoading, 1.0f);
            }
        }
    }

    // Starts as true because an instrument or engine without this parameter is not an error.
    bool allSoundsOff = true;
    if (model != nullptr)
        if (const std::optional<uint32_t> index = model->FindParamIndexByName(kAllSoundsOff))
        {
            const ParamDescriptor& descriptor = model->GetDescriptor(*index);
            const auto engine = handler.GetParameterIds().find(descriptor.mProcessorParamName);
            if (engine != handler.GetParameterIds().end())
            {
                // Runs ahead of the general binding, so the descriptor may still lack its indices
                // and is bound here first. The result is part of the method's return value.
                if (!HasEngineIndex(descriptor) || !descriptor.mSecondEngineParamIndex)
                    allSoundsOff = model->SetDescriptorPlugInsBinding(
                        *index, handler.FindPreProcessorParameter(descriptor.mProcessorParamName), engine->second);
                const ParamDescriptor& bound = model->GetDescriptor(*index);
                // A pulse: 1 fires the command, 0 rearms it. It comes before any parameter is
                // bound or sent.
                handler.SetParameterValue(bound, 1.0f);
                handler.SetParameterValue(bound, 0.0f);
            }
        }

    // On a repeated call with no binding pending this returns true at once, and the transfer below
    // is what delivers the current values.
    const bool bound = InitBindingParamIds(ioInstance, inContext);
    if (model != nullptr)
        RebuildOutputTables(ioInstance, *model, inContext);

    if (model != nullptr)
    {
        // The callback receives 0 before the values are collected, 1 between collecting and
        // sending, and 2 once all are sent.
        if (inNotify && inNotification)
            inNotification(0);
        // Holds pointers into the model, not copies, so the descriptors must stay in place until
        // the sending loop has finished.
        std::vector<std::pair<const ParamDescriptor*, float>> values;
        // Borrows its bytes from a descriptor's default, from the controller or from floatsAsData.
        // The source has to outlive the sending loop.
        struct DataValue
        {
            uint32_t mEngineIndex;
            const void* mData;
            std::size_t mSize;
        };
        std::vector<DataValue> blocks;
        // Appending to a deque leaves existing elements where they are. A vector could reallocate
        // and leave earlier blocks pointing at freed memory.
        std::deque<float> floatsAsData;   // stable addresses for floats sent as 4-byte blocks
        auto skipped = [&](const ParamDescriptor& inDescriptor) {
            // Applies to the grouped floats alone; data blocks and the controller's extra ids are
            // not filtered by it.
            return inDescriptor.HasFlag(kFlagOptimizeLoad) && mTransitionKind == 0;
        };
        auto addFloat = [&](uint32_t inIndex, const ParamDescriptor& inDescriptor) {
            if (skipped(inDescriptor) || !HasEngineIndex(inDescriptor))
                return;
            float value = ParamValue::GetFloat(&inDescriptor.mDefaultValue);
            if (mController != nullptr)
                value = mController->GetParamFloatValue(slot, ParamId(slot, inIndex)).value_or(value);
            // Converts the value in place to the engine's form. A parameter that cannot be
            // converted is left out of the transfer.
            if (handler.ConvertParamValueToIProcessor(inDescriptor, value))
                values.emplace_back(&inDescriptor, value);
        };
        // Each descriptor is a miss of its own: fetched some entries ahead, so that the misses
        // overlap instead of following each other.
        auto addFloats = [&](const ParameterDescriptors::IndexedList& inList, uint32_t inIdBits) {
            constexpr size_t kAhead = 8;
            for (size_t k = 0; k < inList.size(); ++k)
            {
                // The last eight entries have nothing ahead of them to fetch. In a list of 10,
                // entries 0 and 1 prefetch entries 8 and 9, and the rest prefetch nothing.
                if (k + kAhead < inList.size())
                {
                    const ParamDescriptor* ahead = inList[k + kAhead].second;
                    __builtin_prefetch(&ahead->mDefaultValue);
                    __builtin_prefetch(&ahead->mMapping);
                    __builtin_prefetch(&ahead->mFlags);
                    __builtin_prefetch(&ahead->mEngineParamIndex);
                    if (mController != nullptr)
                        mController->PrefetchParam(ParamId(slot, inIdBits | inList[k + kAhead].first));
                }
                addFloat(inIdBits | inList[k].first, *inList[k].second);
            }
        };
        const auto& internalFloats = model->GetInternalFloatGroup();
        // The lists of internal parameters store indices without the internal bit, so it is passed
        // along and added for each id. Host parameters pass 0.
        addFloats(inPreset ? internalFloats.mPreset : internalFloats.mState, kInternalParamBit);
        const auto& internalData = model->GetInternalDataGroup();
        for (const auto& [index, descriptor] : inPreset ? internalData.mPreset : internalData.mState)
        {
            if (!HasEngineIndex(*descriptor))
                continue;
            const void* data = descriptor->mDefaultValue.GetData();
            std::size_t size = static_cast<std::size_t>(descriptor->mDefaultValue.GetSize());
            if (mController != nullptr)
            {
                const uint32_t id = ParamId(slot, kInternalParamBit | index);
                // The controller may hold a float for a parameter that the engine takes as data.
                // It is then sent as a block of four bytes.
                if (const std::optional<float> value = mController->GetParamFloatValue(slot, id))
                {
                    floatsAsData.push_back(*value);
                    data = &floatsAsData.back();
                    size = sizeof(float);
                }
                else
                    mController->GetParamData(id, data, size);
            }
            blocks.push_back(DataValue{descriptor->mEngineParamIndex, data, size});
        }
        const auto& hosts = model->GetVstGroup();
        addFloats(inPreset ? hosts.mPreset : hosts.mState, 0);
        if (mController != nullptr && slot < kMaxSlots)
        {
            std::vector<uint32_t> extra;
            // Ids the controller wants sent in addition to the groups. They are appended last, so
            // if one also appears in a group, the value queued here is the later one to reach the
            // engine.
            mController->GetExtraParamIdsToPush(slot, extra);
            for (const uint32_t id : extra)
            {
                const uint32_t deduced = (id & ~kInternalParamBit) / kParamIdSlotFactor;
                const ParamDescriptor& descriptor = deduced < GetSlotCount()
                                                        ? model->GetDescriptor(id - deduced * kParamIdSlotFactor)
                                                        : model->GetFallbackDescriptor();
                if (descriptor.mTransmission == kNotTransmitted || !HasEngineIndex(descriptor))
                    continue;
                // A missing value becomes 0 here, whereas the grouped floats fall back to the
                // descriptor's default.
                float value = mController->GetParamFloatValue(slot, id).value_or(0.0f);
                if (handler.ConvertParamValueToIProcessor(descriptor, value))
                    values.emplace_back(&descriptor, value);
            }
        }
        if (inNotify && inNotification)
            inNotification(1);
        // Data blocks are written before the floats. The length is a fresh local for each block
        // because the call takes it by pointer.
        for (const DataValue& block : blocks)
        {
            int32_t length = static_cast<int32_t>(block.mSize);
            handler.SetParameterData(block.mEngineIndex, block.mData, &length);
        }
        // The descriptors again, some entries ahead: thousands of them since the walk above.
        for (size_t k = 0; k < values.size(); ++k)
        {
            if (k + 8 < values.size())
                __builtin_prefetch(&values[k + 8].first->mEngineParamIndex);
            handler.SetParameterValue(*values[k].first, values[k].second);
        }
        if (inNotify && inNotification)
            inNotification(2);
    }

    // Set only if the flag was raised above, and no return lies between the two points, so a
    // raised flag is lowered again even when binding failed.
    if (presetLoading)
        handler.SetParameterValue(*presetLoading, 0.0f);
    handler.ResetRebufferizer();

    const bool result = bound && allSoundsOff;
    if (result)
        CLOG_NOTICE("parameters", "[XML] Binding between vst3 and engine parameters OK");
    else
        CLOG_ERROR("parameters", "[XML] Binding between vst3 and engine parameters FAILED for slot ", slot);
    // Runs whatever the result, and after the parameters are in place, so the silent block is
    // processed with the values just sent.
    PrepareAudioBuffers(ioInstance);
    return result;
}

} // namespace Corvane::VodizivUdo
