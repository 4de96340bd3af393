// Host parameter changes into a slot's record: MIDI-CC helpers resolved through the MIDI
// assignments, the two VST3 control triggers, redirected parameters, mapping expansion, and the
// value caches that the mapping arithmetic and the takeover read.
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

using namespace Processor;

namespace
{
// 64/127: the centre of a relative controller.
constexpr float kRelativeCentre = 0.503937f;
// Mapping ids from here on are not cached values.
constexpr uint32_t kFirstUncachedMappingId = 3000000;
// Aliases of aliases: a cycle in the parameter XML must not recurse forever.
constexpr int32_t kMaxAliasDepth = 8;
// InitSlot looks both names up in the kControlInstrumentId table and keeps the ids for the trigger
// test in ForwardHostQueue.
constexpr const char* kProcessDataManagerParamsAllSoundsOff = "VST3_CtrlAllSoundsOff";
constexpr const char* kAllNotesOff = "VST3_CtrlAllNotesOff";
// Bank select chooses presets; it is never learned.
constexpr int32_t kBankSelectMsb = 0, kBankSelectLsb = 32;

// Widening to 64 bits leaves room for -1 as "no id" beside every possible 32-bit id, including
// those that carry the internal bit.
int64_t ToStoredId(const std::optional<uint32_t>& inId)
{
    return inId ? static_cast<int64_t>(*inId) : -1;
}
} // namespace

// Copies the learn mode and the selected channel from the controller into atomics, so that
// ResolveHostTarget can test the mode without asking the controller.
void ProcessDataManager::ReadSelectedMidiChannel()
{
    if (mController == nullptr)
        return;
    mMidiLearnMode.store(mController->IsMidiLearnModeOn(), std::memory_order_relaxed);
    if (!mMidiChannelId)
        return;
    const float value = mController->GetParamValue(*mMidiChannelId);
    // Scales 0..1 to 0..16: 0.5 gives 8 and 1.0 gives 16. Larger values are capped at 16, and zero
    // or negative ones give 0.
    const uint32_t selected = value > 0.0f ? static_cast<uint32_t>(16.0f * std::min(value, 1.0f)) : 0;
    mSelectedMidiChannel.store(selected, std::memory_order_relaxed);
}

// Prepares a slot for its current instrument: fills the value cache from the controller, then
// resolves the ids that ShowNotes and ForwardHostQueue rely on. Setup must have run and the
// controller must exist. A slot without an instrument returns early and keeps its earlier cache
// and ids.
void ProcessDataManager::InitSlot(uint32_t inSlot)
{
    if (!IsSetUp() || mController == nullptr)
    {
        CLOG_ERROR("message", "you need to call setup first");
        return;
    }
    if (inSlot >= kSlotCount)
        return;
    // Comes before the instrument check, so slot 0 sends the all-notes-off even when it holds no
    // instrument.
    if (inSlot == 0 && mOutputMidiManager != nullptr && mOutputMidiManager->IsActive() &&
        mOutputMidiManager->GetMode() == IAudioMidiOutput::kModeAllNotesOffOnInit)
        mOutputMidiManager->SendAllNotesOff();
    const int32_t instrument = mController->GetSlotInstrumentId(inSlot);
    if (instrument <= 0)
        return;

    const InstrumentParamDescArray& tables = *InstrumentParamDescArray::GetInstance();
    const uint32_t base = inSlot * kParamIdSlotFactor;
    if (inSlot < kCachedSlots)
    {
        ValueCache& cache = mCaches[inSlot];
        const size_t vst = tables.GetVstParamCount(static_cast<uint32_t>(instrument));
        const size_t internal = tables.GetInternalParamCount(static_cast<uint32_t>(instrument));
        if (vst > kCacheCapacity || internal > kCacheCapacity)
            CLOG_ERROR("internal", "value cache of slot ", inSlot, " holds ", kCacheCapacity, " parameters, instrument has ",
                       vst, " and ", internal);
        // Parameters beyond the capacity get no cache entry; GetCachedValue answers -1 for them.
        const uint32_t vstCount = static_cast<uint32_t>(std::min<size_t>(vst, kCacheCapacity));
        const uint32_t internalCount = static_cast<uint32_t>(std::min<size_t>(internal, kCacheCapacity));
        // Shrink the visible counts first so that the audio side never reads an entry being refilled
        // for another instrument as if it were current.
        cache.mVstCount.store(0, std::memory_order_release);
        cache.mInternalCount.store(0, std::memory_order_release);
        for (uint32_t i = 0; i < vstCount; ++i)
            cache.mVst[i].store(std::max(mController->GetParamValue(base + i), 0.0f), std::memory_order_relaxed);
        for (uint32_t i = 0; i < internalCount; ++i)
        {
            // An internal parameter uses the same slot base and index as a plain one and differs
            // only by the internal bit, hence the two separate arrays.
            const float value = mController->GetParamValue((base + i) | kInternalParamBit);
            cache.mInternal[i].store(value >= 0.0f ? value : 0.0f, std::memory_order_relaxed);
        }
        // The release stores publish the relaxed writes above: a reader that sees the new count
        // through the acquire load in CacheEntry also sees the refilled values. Raising a count
        // before its loop has finished would expose stale entries.
        cache.mVstCount.store(vstCount, std::memory_order_release);
        cache.mInternalCount.store(internalCount, std::memory_order_release);
    }

    mAllSoundsOffId.store(ToStoredId(tables.FindParamIndexByName(kControlInstrumentId, kProcessDataManagerParamsAllSoundsOff)));
    mAllNotesOffId.store(ToStoredId(tables.FindParamIndexByName(kControlInstrumentId, kAllNotesOff)));
    // Stays -1 when the controller has no such parameter, which makes ShowNotes return early; for
    // slot 0 that silences the display of every slot.
    mFirstNoteDisplayId[inSlot].store(ToStoredId(mController->GetReservedSlotParamId(kNoteDisplayReservedIndex, inSlot)));
    int64_t polyPressure = -1;
    if (const ParameterDescriptors* table = tables.GetDescriptorsOrNull(static_cast<uint32_t>(instrument)))
        if (const auto index = table->GetMidiControllerParam(kPolyPressureController, -1))
            polyPressure = static_cast<int64_t>((*index & ~kInternalParamBit) + base) | (*index & kInternalParamBit);
    mPolyPressureDisplayId[inSlot].store(polyPressure);
    // ResolveHostTarget reads 0xFFFFFFFF here as "no helper parameters".
    mFirstMidiHelperId.store(mController->GetFirstMidiHelperId());
    ReadSelectedMidiChannel();
}

// Splits an id into slot, index and internal bit and finds its cache cell. Returns null for slots
// without a cache and for indexes at or past the published count, so callers must test the result.
std::atomic<float>* ProcessDataManager::CacheEntry(uint32_t inParamId) const
{
    const uint32_t plain = inParamId & ~kInternalParamBit;
    const uint32_t slot = plain / kParamIdSlotFactor;
    if (slot >= kCachedSlots)
        return nullptr;
    // An id of 2 * kParamIdSlotFactor + 5 is index 5 of slot 2.
    const uint32_t index = plain - slot * kParamIdSlotFactor;
    const ValueCache& cache = mCaches[slot];
    if ((inParamId & kInternalParamBit) != 0)
        return index < cache.mInternalCount.load(std::memory_order_acquire) ? &cache.mInternal[index] : nullptr;
    return index < cache.mVstCount.load(std::memory_order_acquire) ? &cache.mVst[index] : nullptr;
}

// Cached values start at 0, so -1 can stand for "not cached"; ForwardHostQueue raises it to 0
// before calculating with it.
float ProcessDataManager::GetCachedValue(uint32_t inParamId) const
{
    const std::atomic<float>* entry = CacheEntry(inParamId);
    return entry != nullptr ? entry->load(std::memory_order_relaxed) : -1.0f;
}

// Stores the value under its own id and then carries it to the mapped parameters: an alias takes
// the value unchanged, other targets take their contribution plus the value. Only aliases recurse,
// so the targets of a real mapping are not followed further. Outside callers start with depth 0.
void ProcessDataManager::UpdateCaches(uint32_t inParamId, float inValue, int32_t inDepth)
{
    if (std::atomic<float>* entry = CacheEntry(inParamId))
        entry->store(inValue, std::memory_order_relaxed);
    IAudioParamMappings* mappings = mController->GetAudioParamMappings();
    const ParamDescriptor* descriptor = mController->GetParamDescriptor(inParamId);
    if (mappings == nullptr || descriptor == nullptr || (descriptor->mMappingRoles & kRoleMappable) == 0)
        return;
    if (descriptor->mMappedSlot == -1 && descriptor->mNbMapping == 1)
    {
        // A plain alias of its first mapping: the mapped parameter takes the value itself.
        const std::optional<uint32_t> alias = mappings->GetMappedParamIdAt(inParamId, 0);
        // The id test stops a parameter aliased to itself, the depth limit stops longer cycles.
        if (alias && *alias != inParamId && inDepth < kMaxAliasDepth)
            UpdateCaches(*alias, inValue, inDepth + 1);
        return;
    }
    if (!mappings->HasMappings())
        return;
    for (uint32_t n = 0; n < descriptor->mNbMapping; ++n)
    {
        const std::optional<uint32_t> target = mappings->GetMappedParamIdAt(inParamId, n);
        if (!target || (*target & ~kInternalParamBit) >= kFirstUncachedMappingId)
            continue;
        // A contribution of 0.3 and a value of 0.25 store 0.55; 0.8 and 0.4 are clamped to 1.
        if (std::atomic<float>* entry = CacheEntry(*target))
            entry->store(std::clamp(mappings->GetMappingContribution(*target) + inValue, 0.0f, 1.0f),
                         std::memory_order_relaxed);
    }
}

// Turns a host id into the parameter to change. Ordinary ids pass through with true; a helper id
// is replaced by its assigned parameter. False means that the helper drives nothing, and mLearn
// then tells whether it should be reported for learning.
bool ProcessDataManager::ResolveHostTarget(uint32_t inId, bool inOffline, HostTarget& outTarget)
{
    outTarget = HostTarget{};
    outTarget.mId = inId;
    const uint32_t first = mFirstMidiHelperId.load(std::memory_order_relaxed);
    // Testing inId < first before subtracting matters: the ids are unsigned, and a smaller id
    // would wrap to a huge offset.
    if (first == 0xFFFFFFFFu || inId < first || inId - first >= kMidiHelperCount)
        return true;
    if (!IsSetUp())
        return true;
    outTarget.mHelper = true;
    // Helper ids run through all controls of channel 0, then those of channel 1 and so on, so the
    // quotient is the channel and the remainder the control.
    outTarget.mChannel = static_cast<int32_t>((inId - first) / kMidiHelperControls);
    outTarget.mControl = static_cast<int32_t>((inId - first) % kMidiHelperControls);
    IAudioMidiAssignments* assignments = mController->GetAudioMidiAssignments();
    if (assignments == nullptr)
        return false;
    if (mMidiLearnMode.load(std::memory_order_relaxed))
    {
        // While learning, a controller drives nothing: it is the one the selected parameter learns.
        outTarget.mLearn = outTarget.mControl != kBankSelectMsb && outTarget.mControl != kBankSelectLsb;
        return false;
    }
    outTarget.mAssignment = assignments->Find(outTarget.mControl, outTarget.mChannel);
    if (outTarget.mAssignment.mParamId < 0 || !outTarget.mAssignment.mEnabled)
        return false;
    // Offline, modes 1 and 2 fall back to mode 0. Only this target's copy changes, not the stored
    // assignment.
    if (inOffline && (outTarget.mAssignment.mMode == 1 || outTarget.mAssignment.mMode == 2))
        outTarget.mAssignment.mMode = 0;
    outTarget.mId = static_cast<uint32_t>(outTarget.mAssignment.mParamId);
    return true;
}

// Runs the overload without host changes first, then forwards each non-empty host queue. A failed
// queue makes the result false but does not stop the queues after it.
bool ProcessDataManager::SetUpParams(Steinberg::Vst::IParameterChanges* inChanges, ProcessDataWithBuffers& ioRecord,
                                     uint32_t inSlot, PlugInHandler& inHandler)
{
    bool result = SetUpParams(ioRecord, inSlot, inHandler);
    if (mController == nullptr || inSlot >= kSlotCount)
        return result;
    if (IAudioParamMappings* mappings = mController->GetAudioParamMappings())
        mappings->TakeMappingsChanged();
    if (inChanges == nullptr)
        return result;
    const int32_t queues = inChanges->getParameterCount();
    if (queues <= 0)
        return result;
    // With -1, ForwardHostQueue skips its comparison between the slot's processor and the
    // parameter's.
    const int32_t slotProcessor = mEngineSlots != nullptr ? mEngineSlots->GetSlotProcessorId(inSlot) : -1;
    for (int32_t q = 0; q < queues; ++q)
    {
        Steinberg::Vst::IParamValueQueue* queue = inChanges->getParameterData(q);
        if (queue != nullptr && queue->getPointCount() > 0 &&
            !ForwardHostQueue(*queue, inSlot, slotProcessor, inHandler, ioRecord))
            result = false;
    }
    return result;
}

// Handles one host parameter's points for one slot: resolve the target, decide whether this slot
// is responsible, then scale, force, queue and cache each point. Every slot's pass sees the same
// queues, so "not this slot's" returns true; false is kept for unknown or unconnected parameters.
bool ProcessDataManager::ForwardHostQueue(Steinberg::Vst::IParamValueQueue& inQueue, uint32_t inSlot,
                                          int32_t inSlotProcessor, PlugInHandler& inHandler,
                                          ProcessDataWithBuffers& ioRecord)
{
    HostTarget target;
    if (!ResolveHostTarget(inQueue.getParameterId(), ioRecord.Data().mOffline != 0, target))
    {
        // Helpers are slot 0's parameters: its pass alone reports the controller to learn.
        if (target.mLearn && inSlot == 0 &&
            !mQueues[0].mMidiControllerQueue.Push(MidiControllerEntry{-1, target.mControl, target.mChannel, 0.0f}))
            CLOG_ERROR("midi", "No more space available in the MIDI controller queue");
        // A controller that is unassigned, disabled or being learned is a normal case, so it does
        // not fail the block.
        return true;
    }
    const ParamDescriptor* descriptor = mController->GetParamDescriptor(target.mId);
    if (descriptor == nullptr || descriptor->mName.empty())
    {
        CLOG_ERROR("process", "error paramid unknown");
        return false;
    }
    IAudioParamMappings* mappings = mController->GetAudioParamMappings();
    const bool noMapping = mappings == nullptr || !mappings->HasMappings();
    // Redirection applies only while no mappings exist; once there are some, the parameter takes
    // the ordinary path below.
    const bool redirected = noMapping && mController->IsHostParamRedirected(target.mId);
    if (descriptor->mTransmission == kNotTransmitted || redirected)
    {
        // Parameters tied to no processor are handled in slot 0's pass alone.
        if (inSlot != 0 && descriptor->mProcessorIndex == -1)
            return true;
    }
    else
    {
        // Parameters of another engine than the slot's are not this slot's business.
        if (inSlotProcessor != -1 && descriptor->mProcessorIndex != inSlotProcessor)
            return true;
        // ~0u marks a parameter without a counterpart in the engine, so there is no index to send
        // it to.
        if (descriptor->mEngineParamIndex == ~0u)
        {
            CLOG_ERROR("process", "can't forward parameter ", descriptor->mName,
                       " as it was not connected to a processor param");
            return false;
        }
    }
    // Host ids of another slot belong to that slot's own pass.
    if ((target.mId & ~kInternalParamBit) / kParamIdSlotFactor != inSlot)
        return true;

    const int64_t allNotesOff = mAllNotesOffId.load(std::memory_order_relaxed);
    const int64_t allSoundsOff = mAllSoundsOffId.load(std::memory_order_relaxed);
    // A stored id of -1 never matches, because the target id is widened from unsigned and cannot
    // be negative.
    const bool trigger = inSlot == 0 && (static_cast<int64_t>(target.mId) == allNotesOff ||
                                         static_cast<int64_t>(target.mId) == allSoundsOff);
    const bool mappingSource = !noMapping && ExpandsMappingsInBlock(*descriptor, target.mHelper);
    IAudioMidiAssignments* assignments = mController->GetAudioMidiAssignments();
    const AudioMidiAssignment& a = target.mAssignment;
    const int32_t points = inQueue.getPointCount();
    std::optional<float> driven;   // the last value a controller gave its parameter
    std::optional<float> ghost;    // where the controller last stood, under a takeover mode
    for (int32_t i = 0; i < points; ++i)
    {
        int32_t offset = 0;
        double read = 0.0;
        // An unreadable point is skipped; the remaining points are still processed.
        if (inQueue.getPoint(i, offset, read) != Steinberg::kResultOk)
        {
            CLOG_ERROR("process", "error when reading event");
            continue;
        }
        // A controller's value is scaled into its assignment before a forced value replaces it.
        float value = target.mHelper ? static_cast<float>(read)
                                     : mController->GetForcedEngineValue(target.mId, static_cast<float>(read));
        if (target.mHelper)
        {
            // The takeover and the relative step both start from the cached value, which
            // UpdateCaches refreshes after each point, so several points in one block build on one
            // another.
            const float current = std::max(GetCachedValue(target.mId), 0.0f);
            // A relative controller sends its distance from the centre: 65/127 in a 0..1
            // assignment adds about 0.0079 to the current value. The clamp keeps repeated steps
            // inside the assignment's range.
            if (a.mRelative)
                value = std::clamp((value - kRelativeCentre) * (a.mMax - a.mMin) + current, a.mMin, a.mMax);
            else
            {
                // Maps 0..1 onto the assignment's range: 0.25 with a minimum of 0.2 and a maximum
                // of 0.8 gives 0.35.
                value = value * (a.mMax - a.mMin) + a.mMin;
                // Absolute moves under a takeover show where the knob stands (mode 0 takes every
                // value, mode 3 steps from the value itself).
                if (a.mMode != 3 && (a.mMode != 0 || value != current))
                    ghost = value;
                float taken = value;
                // A refused move sends no event and leaves the cache alone, but the ghost set
                // above is still reported after the loop.
                if (assignments != nullptr &&
                    !assignments->Takeover(target.mControl, target.mChannel, a.mMode, value, current, taken))
                    continue;
                value = taken;
            }
            // Recorded before forcing, so the MIDI controller queue receives the controller's
            // value and not the one forced for the engine.
            driven = value;
            value = mController->GetForcedEngineValue(target.mId, value);
        }
        if (trigger)
        {
            // A trigger sends 1 and then 0 at the same offset, whatever value the host gave. The
            // cache ends at 0, ready for the next trigger.
            AddParameterEvent(target.mId, offset, inSlot, inHandler, ioRecord, 1.0f);
            value = 0.0f;
        }
        AddParameterEvent(target.mId, offset, inSlot, inHandler, ioRecord, value);
        UpdateCaches(target.mId, value, 0);
        // In slots other than 0, a redirected parameter that is handled by an action gets no proxy
        // event.
        if (redirected && !(inSlot != 0 && mController->IsParamHandledByAction(target.mId)))
        {
            uint32_t proxy = 0;
            float proxyValue = 0.0f;
            if (mController->GetProxyTarget(inSlot, target.mId, proxy, proxyValue))
            {
                AddParameterEvent(proxy, offset, inSlot, inHandler, ioRecord, proxyValue);
                UpdateCaches(proxy, proxyValue, 0);
            }
        }
        // The first point passes the queue's whole point count so that room for all of them is
        // checked at once; later points pass 0 and skip the check. When room is lacking, the loop
        // ends but the controller reports below are still made.
        if (mappingSource && !AddMappedEvents(*descriptor, target.mId, value, offset, i == 0 ? points : 0, inSlot,
                                              inHandler, ioRecord))
            break;
    }
    // The ghost first, as the controller's own path shows it before the value it takes.
    if (ghost && !mQueues[inSlot].mMidiControllerQueue.Push(MidiControllerEntry{
                     static_cast<int32_t>(target.mId), target.mControl, target.mChannel, *ghost, true}))
        CLOG_ERROR("midi", "No more space available in the MIDI controller queue");
    // One entry per queue, however many points it held: only the last accepted value is reported.
    if (driven && !mQueues[inSlot].mMidiControllerQueue.Push(MidiControllerEntry{
                      static_cast<int32_t>(target.mId), target.mControl, target.mChannel, *driven}))
        CLOG_ERROR("midi", "No more space available in the MIDI controller queue");
    return true;
}

// Expands one source value into events for its mapping targets in this slot. It filters the
// targets first, so that the room check counts only those kept, and then writes their caches and
// packets. Returns false only when the room check fails, before anything has been written for the
// targets. The caller has made sure that mappings exist.
bool ProcessDataManager::AddMappedEvents(const ParamDescriptor& inSource, uint32_t inSourceId, float inValue,
                                         int32_t inOffset, int32_t inPointsToReserve, uint32_t inSlot,
                                         PlugInHandler& inHandler, ProcessDataWithBuffers& ioRecord)
{
    IAudioParamMappings* mappings = mController->GetAudioParamMappings();
    // The lists are members reused from call to call; clear() keeps their storage.
    mMappingTargets.clear();
    mKeptTargets.clear();
    mappings->ExpandMapping(inSourceId, inValue, mMappingTargets);
    for (const MappedValue& mapped : mMappingTargets)
    {
        // Targets in other slots are left out, since this record belongs to inSlot.
        if ((mapped.mParamId & ~kInternalParamBit) / kParamIdSlotFactor != inSlot)
            continue;
        const ParamDescriptor* target = mController->GetParamDescriptor(mapped.mParamId);
        // A target that is not transmitted is kept only if it has a link to drive instead.
        if (target == nullptr || (target->mTransmission == kNotTransmitted && target->mLinkId == -1))
            continue;
        // Pushing only below capacity means this list never reallocates here; targets beyond it
        // are dropped.
        if (mKeptTargets.size() < mKeptTargets.capacity())
            mKeptTargets.push_back(mapped);
    }
    CorvaneProcessData& d = ioRecord.Data();
    // Four points with three kept targets need 12 free entries. The 64-bit product cannot
    // overflow.
    const uint64_t needed = static_cast<uint64_t>(inPointsToReserve) * mKeptTargets.size();
    if (inPointsToReserve > 0 && d.mNumParameterEvents + needed > ProcessDataWithBuffers::kMaxParameters)
    {
        CLOG_ERROR("process", "too many param messages in input, overflow, mappable param ", inSource.mName, " ignored");
        return false;
    }
    for (const MappedValue& mapped : mKeptTargets)
    {
        const ParamDescriptor* target = mController->GetParamDescriptor(mapped.mParamId);
        float value = mapped.mValue;
        // The cache keeps the target's own value; the inversion below affects only the event sent
        // to the link.
        if (std::atomic<float>* entry = CacheEntry(mapped.mParamId))
            entry->store(value, std::memory_order_relaxed);
        if (target->mTransmission == kNotTransmitted)
        {
            // A linked parameter drives its link with the inverted value.
            target = mController->GetParamDescriptor(static_cast<uint32_t>(target->mLinkId));
            // A mapped value of 0.3 reaches the linked parameter as 0.7.
            value = 1.0f - value;
            if (target == nullptr)
                continue;
        }
        AppendPacket(*target, inHandler, ioRecord, inOffset, value);
    }
    return true;
}

} // namespace Corvane::VodizivUdo
