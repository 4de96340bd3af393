/*
 * Cuts host blocks of varying length into engine blocks of a fixed number of frames and puts the
 * engine's output back into the host's blocks. Process fills the engine record from mFill on,
 * hands out the previous engine block's audio and lists from the same place, runs the engine once
 * the block is full and moves its lists to the pending record, so output comes one engine block
 * late. Aligned fixed blocks skip that delay. Evaluate turns host ramps into engine events, and
 * the history carries their values across steps. Init has to size the buffers before Process or
 * Rest.
 */
#include "vodizivudo/src/CorvaneProcessor/Rebufferizer.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Corvane::VodizivUdo
{

using namespace Processor;

namespace
{

// Frame offsets of the lists the rebufferizer moves across blocks. This engine's output
// parameter entries are {index, value, extra}: the frame offset is the third word.
struct MidiOffset
{
    static int64_t Get(const CorvaneMIDIPacket& e) { return e.mSampleOffset; }
    static void Set(CorvaneMIDIPacket& e, int64_t o) { e.mSampleOffset = static_cast<int32_t>(o); }
};

struct OutputParameterOffset
{
    // Read as signed, so a stored 0xFFFFFFFF is offset -1 and counts as due at once.
    static int64_t Get(const OutputParameter& e) { return static_cast<int32_t>(e.mExtra); }
    static void Set(OutputParameter& e, int64_t o) { e.mExtra = static_cast<uint32_t>(static_cast<int32_t>(o)); }
};

// Hands over the entries due within the next inFrames, shifted by inPos to their place in the host
// block. With inRemove the later ones stay, counted from the end of this step: with 64 frames, an
// entry at 100 is kept at 36 and goes out in the next step. Without inRemove the source is left as
// it was.
template <class Offset, class T>
void DeliverEvents(T* ioSource, uint32_t& ioSourceCount, T* ioTarget, uint32_t& ioTargetCount, uint32_t inCapacity,
                   uint32_t inFrames, uint32_t inPos, bool inRemove)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < ioSourceCount; ++i)
    {
        // Works on a copy, so a new offset reaches the source only where the entry is written
        // back. Packing in place is fine because kept never passes i.
        T e = ioSource[i];
        const int64_t offset = Offset::Get(e);
        if (offset < static_cast<int64_t>(inFrames))
        {
            // A due entry that finds the target full is dropped, not kept for a later step, where
            // its time would be past.
            if (ioTargetCount < inCapacity)
            {
                Offset::Set(e, offset + inPos);
                ioTarget[ioTargetCount++] = e;
            }
        }
        else if (inRemove)
        {
            Offset::Set(e, offset - inFrames);
            ioSource[kept++] = e;
        }
    }
    if (inRemove)
        ioSourceCount = kept;
}

// Adds entries behind those already waiting, with their offsets unchanged: both lists count from
// the start of the engine block about to be played out. What exceeds the capacity is lost.
template <class T>
void AppendEvents(const T* inSource, uint32_t inCount, T* ioTarget, uint32_t& ioTargetCount, uint32_t inCapacity)
{
    for (uint32_t i = 0; i < inCount && ioTargetCount < inCapacity; ++i)
        ioTarget[ioTargetCount++] = inSource[i];
}

// In this engine's parameter events the word named mUnused carries the frame offset, read as
// signed.
int32_t EventOffset(const ParameterEvent& e)
{
    return static_cast<int32_t>(e.mUnused);
}

} // namespace

// What Evaluate needs and what stays the same for all steps of one host block.
struct Rebufferizer::StepContext
{
    const CorvaneProcessData* mHost;
    // True when the host block is shorter than an engine block, so that several host blocks may
    // feed one engine block.
    bool mSmall;
    void* mValueContext;
    // Asked for a parameter's current value when neither the host's list nor the history gives a
    // start for its ramp.
    ValueCallback mValue;
};

// The host block's transport as its engine blocks take it, and how the block is cut.
struct Rebufferizer::BlockContext
{
    uint32_t mHostFrames;
    uint32_t mSlotCount;
    bool mSmall;
    bool mPlaying;
    float mTempo;
    // Tempo / (sample rate * 60): 120 beats a minute at 48000 Hz give 1/24000 beat per frame. It
    // stays 0 for engines below version 3, which get no time information.
    float mBeatsPerFrame;
    float mStartPosition;
    void* mProcessContext;
    ProcessCallback mProcess;
};

// Gives each channel kStride floats in one allocation, all zero. The pointers lead into mStorage,
// so a later Resize invalidates those handed out before; Init sets them in the records afterwards.
void Rebufferizer::ChannelSet::Resize(uint32_t inCount)
{
    constexpr size_t kLineFloats = 64 / sizeof(float);
    mStorage.assign(size_t(inCount) * kStride + kLineFloats, 0.0f);
    float* base = mStorage.data();
    // Moves the first channel up to a 64-byte line, within the 16 spare floats. A base 16 bytes
    // past a line is 4 floats in, so it moves on by 12; the outer modulo turns a shift of 16 into
    // 0 when the base is aligned already.
    base += (kLineFloats - (reinterpret_cast<uintptr_t>(base) / sizeof(float)) % kLineFloats) % kLineFloats;
    mPointers.resize(inCount);
    for (uint32_t i = 0; i < inCount; ++i)
        mPointers[i] = base + size_t(i) * kStride;
}

void Rebufferizer::ChannelSet::Zero()
{
    std::fill(mStorage.begin(), mStorage.end(), 0.0f);
}

// The history gets its full capacity here. Later code checks mHistoryCount against it and never
// grows it, so no step of Process allocates for it.
Rebufferizer::Rebufferizer()
    : mHistory(std::make_unique<HistoryEntry[]>(kHistoryCapacity))
{
    mInfo.mMinSampleRate = 44100.0f;
    mInfo.mMaxSampleRate = 384000.0f;
}

Rebufferizer::~Rebufferizer() = default;

// Drops a partly filled engine block and the transport noted for it. The next step then starts a
// new block at frame 0, and the state of rest has to be earned again.
void Rebufferizer::ClearTransport()
{
    mMayRest = false;
    mFill = 0;
    mBlockTempo = 0.0f;
    mBlockPosition = 0.0f;
    mBlockPlaying = false;
}

// Takes over the engine's channel counts and wires both records to the buffers. It reallocates, so
// it must not run while Process is using them.
bool Rebufferizer::Init(const Info_V6& inInfo, uint32_t inParamIdOffset)
{
    mInfo = inInfo;
    mOutputs.Resize(mInfo.mOutputChannelNumber);
    mFeedback.Resize(mInfo.mFeedbackStreamNumber);
    mInputs.Resize(mInfo.mInputChannelNumber);
    mSideInputs.Resize(mInfo.mSideChainChannelNumber);

    // Both records share the output and feedback buffers, since the pending audio is simply what
    // the last engine block left there. Inputs belong to the record the engine runs on, and a set
    // without channels is given as null.
    for (ProcessDataWithBuffers* record : {&mBlock, &mPending})
    {
        CorvaneProcessData& d = record->Data();
        d.mOutputs = mOutputs.mPointers.empty() ? nullptr : mOutputs.mPointers.data();
        d.mNumOutputs = mInfo.mOutputChannelNumber;
        d.mFeedbackStreams = mFeedback.mPointers.empty() ? nullptr : mFeedback.mPointers.data();
        d.mNumFeedbackStreams = mInfo.mFeedbackStreamNumber;
        const bool isBlock = record == &mBlock;
        d.mInputs = isBlock && !mInputs.mPointers.empty() ? mInputs.mPointers.data() : nullptr;
        d.mNumInputs = isBlock ? mInfo.mInputChannelNumber : 0;
        d.mSideChainInputs = isBlock && !mSideInputs.mPointers.empty() ? mSideInputs.mPointers.data() : nullptr;
        d.mNumSideChainChannels = isBlock ? mInfo.mSideChainChannelNumber : 0;
    }

    const uint32_t slots = mInfo.mSlotMidiOutputNumber;
    if (slots != 0)
    {
        if (slots > ProcessDataWithBuffers::kMaxSlotMidiOutputs)
            CLOG_ERROR("midi", "The engine requires ", slots, " slot midi outputs, but ProcessDataWithBuffers supports a maximum of ",
                       ProcessDataWithBuffers::kMaxSlotMidiOutputs);
        // Only four lists exist: more would index past them.
        const uint32_t served = std::min(slots, ProcessDataWithBuffers::kMaxSlotMidiOutputs);
        for (ProcessDataWithBuffers* record : {&mBlock, &mPending})
        {
            record->Data().mNumSlotMidiOutputs = served;
            record->Data().mNumOutputMidiEvents = 0;
            for (uint32_t s = 0; s < served; ++s)
                record->Data().mSlotMidiOutputs[s]->mCount = 0;
        }
    }

    mParamIdOffset = inParamIdOffset;
    mOutputs.Zero();
    mFeedback.Zero();
    ClearTransport();
    return true;
}

// The channel buffers keep their stride and need no new size. The fill has to go back to 0,
// because a fill above the new size would make the room left in the block wrap to a huge unsigned
// number.
void Rebufferizer::SetBlockSize(uint32_t inFrames)
{
    mInfo.mBlockSize = inFrames;
    ClearTransport();
}

// Zeroed outputs make the first engine block's worth of frames handed out afterwards silent,
// instead of the tail from before.
void Rebufferizer::Reset()
{
    mOutputs.Zero();
    mFeedback.Zero();
    ClearTransport();
}

// Sets the host block size for which output may be returned without delay; Process still checks
// each block against it. A size of kMaxFrames or more is refused and turns the mode off.
bool Rebufferizer::SetFixedBlockSize(uint32_t inSize, bool inEnable)
{
    if (inEnable && inSize >= kMaxFrames)
    {
        mFixedBlockSize = 0;
        mFixedBlockMode = false;
        return false;
    }
    mFixedBlockSize = inSize;
    mFixedBlockMode = inEnable;
    mMayRest = false;
    // Aligned blocks have to start on an engine block's border. Leftover frames would shift every
    // cut, and the host block would no longer end with a complete engine block.
    if (inEnable)
        mFill = 0;
    return true;
}

// Looks at the first inSearchCount entries only, so a caller can leave out those added during its
// own pass. Null means no entry.
Rebufferizer::HistoryEntry* Rebufferizer::FindHistory(int32_t inId, uint32_t inSearchCount)
{
    for (uint32_t i = 0; i < inSearchCount; ++i)
        if (mHistory[i].mId == inId)
            return &mHistory[i];
    return nullptr;
}

// Writes one evaluated value either as an event for the engine block being filled or as the
// parameter's latest value in the history. When the target is full, the value is dropped.
void Rebufferizer::Emit(Target inTarget, int32_t inId, int32_t inEntryPosition, float inValue, uint32_t inSearchCount)
{
    if (inTarget == Target::kRecord)
    {
        CorvaneProcessData& d = mBlock.Data();
        if (d.mNumParameterEvents < ProcessDataWithBuffers::kMaxParameters)
            d.mParameterEvents[d.mNumParameterEvents++] =
                ParameterEvent{inId, static_cast<uint32_t>(inEntryPosition), inValue};
        return;
    }
    if (HistoryEntry* entry = FindHistory(inId, inSearchCount))
    {
        entry->mValue = inValue;
        entry->mPosition = inEntryPosition;
    }
    else if (mHistoryCount < kHistoryCapacity)
        mHistory[mHistoryCount++] = HistoryEntry{inId, inEntryPosition, inValue, mStamp - 1};
}

// Finds each host parameter's value at host frame p and emits it at inEntryPosition. s is the
// reach back from p within which a ramp that has already ended still gives its final value. The
// record pass looks at a step's first frame, the history pass at its last.
void Rebufferizer::Evaluate(const StepContext& inStep, int32_t p, int32_t s, int32_t inEntryPosition, Target inTarget,
                            uint32_t inSearchCount)
{
    const CorvaneProcessData& host = *inStep.mHost;
    const ParameterEvent* list = host.mParameterEvents;
    const uint32_t count = list != nullptr ? host.mNumParameterEvents : 0;
    // In small host blocks, positions from the history or the record count from the start of the
    // engine block; g later takes them back to host frames.
    const int32_t g = inStep.mSmall ? inEntryPosition : 0;

    uint32_t i = 0;
    while (i < count)
    {
        // Consecutive entries with one id form one ramp. The code below relies on their offsets
        // not falling within the run.
        const int32_t id = list[i].mId;
        uint32_t end = i;
        while (end < count && list[end].mId == id)
            ++end;
        const ParameterEvent& first = list[i];
        const ParameterEvent& last = list[end - 1];
        // u becomes the last entry at or before p, or stays -1 when the ramp's first point is
        // still ahead.
        int64_t u = -1;
        for (uint32_t k = i; k < end; ++k)
            if (EventOffset(list[k]) <= p)
                u = k;

        // Several values stacked on frame 0 are a sequence of changes, not a ramp. All are passed
        // on in order at one position, and p < s limits this to the first step.
        if (end - i >= 2 && p < s && EventOffset(first) == 0 && EventOffset(last) == 0)
        {
            for (uint32_t k = i; k < end; ++k)
                Emit(inTarget, id, inEntryPosition, list[k].mValue, inSearchCount);
            i = end;
            continue;
        }

        // The left end of the ramp comes from the first source that has one: the host's own list,
        // the history, in small blocks the engine record being filled, and last the value
        // callback.
        int32_t prevPosition = 0;
        float prevValue = 0.0f;
        bool found = false;
        if (u >= 0)
        {
            prevPosition = EventOffset(list[u]);
            prevValue = list[u].mValue;
            found = true;
        }
        else if (const HistoryEntry* h = FindHistory(id, mHistoryCount))
        {
            prevPosition = h->mPosition;
            prevValue = h->mValue;
            found = true;
        }
        else if (inStep.mSmall && inTarget == Target::kRecord)
        {
            // An earlier host block may already have put this parameter into the same engine
            // block. The first matching event gives the start, with its position in engine frames.
            const CorvaneProcessData& d = mBlock.Data();
            for (uint32_t k = 0; k < d.mNumParameterEvents; ++k)
                if (d.mParameterEvents[k].mId == id)
                {
                    prevPosition = EventOffset(d.mParameterEvents[k]);
                    prevValue = d.mParameterEvents[k].mValue;
                    found = true;
                    break;
                }
        }
        if (!found)
        {
            // A missing callback or one that returns false gives 0, even if it wrote to value.
            float value = 0.0f;
            if (inStep.mValue == nullptr || !inStep.mValue(inStep.mValueContext, static_cast<uint32_t>(id), &value))
                value = 0.0f;
            prevPosition = 0;
            prevValue = value;
            // The history pass records the value itself when it emits.
            if (inTarget == Target::kRecord && mHistoryCount < kHistoryCapacity)
                mHistory[mHistoryCount++] = HistoryEntry{id, 0, value, mStamp};
        }

        // From here at most one value is emitted. A point exactly at p is taken as it is;
        // otherwise the value is interpolated, or it is the end value of a ramp that ended less
        // than s frames ago. A ramp that ended earlier emits nothing.
        const int32_t lastOffset = EventOffset(last);
        if (lastOffset == p)
            Emit(inTarget, id, inEntryPosition, last.mValue, inSearchCount);
        else if (prevPosition == p)
            Emit(inTarget, id, inEntryPosition, prevValue, inSearchCount);
        else if (lastOffset > p)
        {
            // The last point lies after p, so u is not the end of the run and u + 1 stays inside
            // it.
            const ParameterEvent& next = list[u >= 0 ? u + 1 : i];
            const int32_t nextOffset = EventOffset(next);
            // With both points on one frame the divisor could be 0, so the new value is taken
            // directly.
            if (nextOffset == prevPosition)
                Emit(inTarget, id, inEntryPosition, next.mValue, inSearchCount);
            else
            {
                // From 0.0 at frame 0 to 1.0 at frame 128, p = 64 gives 0.5. In a small block with
                // 32 frames filled, a history position of 31 becomes -1, the frame before this
                // host block; a point of 1.0 at frame 15 then gives 1/16 at p = 0.
                const int32_t p0 = prevPosition >= p ? prevPosition - g : prevPosition;
                const float value = prevValue + static_cast<float>(p - p0) * (next.mValue - prevValue) /
                                                    static_cast<float>(nextOffset - p0);
                Emit(inTarget, id, inEntryPosition, value, inSearchCount);
            }
        }
        else if (lastOffset > p - s)
            Emit(inTarget, id, inEntryPosition, last.mValue, inSearchCount);
        i = end;
    }
}

// Appends one step of host audio behind the mFill frames already gathered. Process has limited
// inSideCount to what both sides have, and the step to the room left in the engine block.
void Rebufferizer::CopyInputs(const CorvaneProcessData& inHost, uint32_t inPos, uint32_t inFrames, uint32_t inSideCount)
{
    for (uint32_t c = 0; c < inHost.mNumInputs && c < mInputs.mPointers.size(); ++c)
        if (inHost.mInputs != nullptr && inHost.mInputs[c] != nullptr)
            std::memcpy(mInputs.mPointers[c] + mFill, inHost.mInputs[c] + inPos, inFrames * sizeof(float));
    for (uint32_t c = 0; c < inSideCount; ++c)
        if (inHost.mSideChainInputs != nullptr && inHost.mSideChainInputs[c] != nullptr)
            std::memcpy(mSideInputs.mPointers[c] + mFill, inHost.mSideChainInputs[c] + inPos, inFrames * sizeof(float));
}

// Copies the host events that fall into this step and turns their offsets into engine frames. With
// mFill 0 and a step from frame 32, an event at 40 arrives at 8.
void Rebufferizer::TransferMidiInput(const CorvaneProcessData& inHost, uint32_t inFrom, uint32_t inFrames)
{
    CorvaneProcessData& d = mBlock.Data();
    if (inHost.mMidiEvents == nullptr || inHost.mNumMidiEvents == 0)
        return;
    const uint32_t examined = std::min(ProcessDataWithBuffers::kMaxMidiEvents - d.mNumMidiEvents, inHost.mNumMidiEvents);
    const int64_t from = inFrom;
    const int64_t to = from + inFrames;
    const int64_t hostFrames = inHost.mNumSamples;
    for (uint32_t i = 0; i < examined && d.mNumMidiEvents < ProcessDataWithBuffers::kMaxMidiEvents; ++i)
    {
        CorvaneMIDIPacket e = inHost.mMidiEvents[i];
        const int64_t offset = e.mSampleOffset;
        // Events at or past the host block's end go to the last frame of its final step: 64 host
        // frames and a step from 32 with mFill 0 give 31. Negative offsets match neither case and
        // are left out.
        if (offset >= from && offset < to)
            e.mSampleOffset = static_cast<int32_t>(mFill + offset - from);
        else if (to >= hostFrames && offset >= hostFrames)
            e.mSampleOffset = static_cast<int32_t>(hostFrames + mFill - from - 1);
        else
            continue;
        d.mMidiEvents[d.mNumMidiEvents++] = e;
    }
}

// Hands over a step's audio and lists together, for the aligned path, where the engine block just
// run is the source.
void Rebufferizer::DeliverOutput(CorvaneProcessData& ioHost, CorvaneProcessData& ioSource, uint32_t inPos,
                                 uint32_t inFrames, bool inRemove)
{
    DeliverAudio(ioHost, inPos, inFrames);
    DeliverLists(ioHost, ioSource, inPos, inFrames, inRemove);
}

// Reads at mFill, the place in the last engine block that matches the frames being gathered. For
// delayed output this must come before RunEngineBlock, because the engine writes into these same
// buffers.
void Rebufferizer::DeliverAudio(CorvaneProcessData& ioHost, uint32_t inPos, uint32_t inFrames)
{
    const size_t bytes = inFrames * sizeof(float);
    if (ioHost.mOutputs != nullptr)
    {
        const uint32_t outputs = ioHost.mOutputs == nullptr ? 0
                             : std::min<uint32_t>(ioHost.mNumOutputs, static_cast<uint32_t>(mOutputs.mPointers.size()));
        for (uint32_t c = 0; c < outputs; ++c)
            if (ioHost.mOutputs[c] != nullptr)
                std::memcpy(ioHost.mOutputs[c] + inPos, mOutputs.mPointers[c] + mFill, bytes);
    }
    if (ioHost.mFeedbackStreams != nullptr)
        DeliverFeedback(ioHost, inPos, bytes);
}

void Rebufferizer::DeliverFeedback(CorvaneProcessData& ioHost, uint32_t inPos, size_t inBytes)
{
    const uint32_t streams =
        std::min<uint32_t>(ioHost.mNumFeedbackStreams, static_cast<uint32_t>(mFeedback.mPointers.size()));
    for (uint32_t c = 0; c < streams; ++c)
        if (ioHost.mFeedbackStreams[c] != nullptr)
            std::memcpy(ioHost.mFeedbackStreams[c] + inPos, mFeedback.mPointers[c] + mFill, inBytes);
}

// Passes on MIDI, slot MIDI and output parameters due in this step. The host's counts are added
// to, not reset, so one host block can collect from several engine blocks.
void Rebufferizer::DeliverLists(CorvaneProcessData& ioHost, CorvaneProcessData& ioSource, uint32_t inPos,
                                uint32_t inFrames, bool inRemove)
{
    if (ioHost.mOutputMidiEvents != nullptr && ioSource.mNumOutputMidiEvents != 0)
        DeliverEvents<MidiOffset>(ioSource.mOutputMidiEvents, ioSource.mNumOutputMidiEvents, ioHost.mOutputMidiEvents,
                                  ioHost.mNumOutputMidiEvents, ProcessDataWithBuffers::kMaxMidiOutputEvents, inFrames,
                                  inPos, inRemove);

    for (uint32_t s = 0; s < ioHost.mNumSlotMidiOutputs; ++s)
    {
        // A host may ask for more slots than the source serves; the extra ones are reported and
        // skipped before their list is touched.
        if (ioSource.mNumSlotMidiOutputs <= s)
        {
            CLOG_ERROR("midi", "Trying to access a midi output buffer for an unknown slot");
            continue;
        }
        SlotMidiOutput* target = ioHost.mSlotMidiOutputs != nullptr ? ioHost.mSlotMidiOutputs[s] : nullptr;
        SlotMidiOutput* source = ioSource.mSlotMidiOutputs[s];
        if (target == nullptr || target->mEvents == nullptr || source == nullptr)
            continue;
        DeliverEvents<MidiOffset>(source->mEvents, source->mCount, target->mEvents, target->mCount,
                                  ProcessDataWithBuffers::kMaxSlotMidiOutputEvents, inFrames, inPos, inRemove);
    }

    if (ioHost.mOutputParameters != nullptr && ioSource.mNumOutputParameters != 0)
        DeliverEvents<OutputParameterOffset>(ioSource.mOutputParameters, ioSource.mNumOutputParameters,
                                             ioHost.mOutputParameters, ioHost.mNumOutputParameters,
                                             ProcessDataWithBuffers::kMaxOutputParameters, inFrames, inPos, inRemove);
    // Once the last waiting entry has gone out, the flag falls and later steps can skip the lists.
    if (&ioSource == &mPending.Data())
        mPendingLists = HoldsLists(ioSource);
}

bool Rebufferizer::HoldsLists(const CorvaneProcessData& inRecord)
{
    if (inRecord.mNumOutputMidiEvents != 0 || inRecord.mNumOutputParameters != 0)
        return true;
    // Every list, also those beyond the slots served now: a host that asks for more slots later
    // gets what they still hold.
    for (uint32_t s = 0; s < ProcessDataWithBuffers::kMaxSlotMidiOutputs; ++s)
        if (inRecord.mSlotMidiOutputs[s]->mCount != 0)
            return true;
    return false;
}

// Runs right after an engine block. MIDI goes behind events still waiting from before, while the
// output parameters replace those of the previous block, whose frames have all been handed out by
// then.
void Rebufferizer::MoveOutputsToPending(uint32_t inSlotCount)
{
    CorvaneProcessData& block = mBlock.Data();
    CorvaneProcessData& pending = mPending.Data();
    // An engine block without output lists (most) replaces the pending output parameters with
    // none; what the pending lists still hold stays, and so does their flag.
    bool blockLists = block.mNumOutputMidiEvents != 0 || block.mNumOutputParameters != 0;
    // inSlotCount is capped at the number of lists in a record, so the index stays in range.
    for (uint32_t s = 0; s < inSlotCount && !blockLists; ++s)
        blockLists = block.mSlotMidiOutputs[s]->mCount != 0;
    if (__builtin_expect(!blockLists, 1))
    {
        pending.mNumOutputParameters = 0;
        return;
    }
    AppendEvents(block.mOutputMidiEvents, block.mNumOutputMidiEvents, pending.mOutputMidiEvents,
                 pending.mNumOutputMidiEvents, ProcessDataWithBuffers::kMaxMidiOutputEvents);
    for (uint32_t s = 0; s < inSlotCount; ++s)
    {
        SlotMidiOutput* from = block.mSlotMidiOutputs[s];
        SlotMidiOutput* to = pending.mSlotMidiOutputs[s];
        if (from->mCount != 0)
            AppendEvents(from->mEvents, from->mCount, to->mEvents, to->mCount,
                         ProcessDataWithBuffers::kMaxSlotMidiOutputEvents);
    }
    const uint32_t count = std::min(block.mNumOutputParameters, ProcessDataWithBuffers::kMaxOutputParameters);
    std::memcpy(pending.mOutputParameters, block.mOutputParameters, count * sizeof(OutputParameter));
    pending.mNumOutputParameters = count;
    mPendingLists = HoldsLists(pending);
}

// Gives the new engine block the last known values of parameters the host no longer sends in this
// block, so that a ramp ends where it was left. Parameters in the host's list are skipped, as
// Evaluate handles them.
void Rebufferizer::ReleaseHistory(const CorvaneProcessData& inHost)
{
    CorvaneProcessData& d = mBlock.Data();
    for (uint32_t i = 0; i < mHistoryCount; ++i)
    {
        const HistoryEntry& e = mHistory[i];
        // Entries up to the released stamp have had their turn; without this test they would be
        // sent again.
        if (static_cast<int64_t>(e.mStamp) <= mReleasedStamp)
            continue;
        bool inHostList = false;
        for (uint32_t k = 0; k < inHost.mNumParameterEvents && !inHostList; ++k)
            inHostList = inHost.mParameterEvents[k].mId == e.mId;
        // Position -1, which AgeHistory leaves when an engine block has just ended, becomes frame
        // 0 of the new one.
        if (!inHostList && d.mNumParameterEvents < ProcessDataWithBuffers::kMaxParameters)
            d.mParameterEvents[d.mNumParameterEvents++] =
                ParameterEvent{e.mId, static_cast<uint32_t>(std::max(e.mPosition, 0)), e.mValue};
    }
    mReleasedStamp = static_cast<int32_t>(mStamp - 1);
}

// Keeps the entries not yet released, in their order, by packing them to the front.
void Rebufferizer::PruneHistory()
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < mHistoryCount; ++i)
        if (static_cast<int64_t>(mHistory[i].mStamp) > mReleasedStamp)
            mHistory[kept++] = mHistory[i];
    mHistoryCount = kept;
}

// Takes one host block through as many steps as the engine's block borders cut it into. With 100
// host frames and 64 engine frames the steps are 64 and 36, and the next call first fills the
// missing 28. False means the block was refused before any output was written.
bool Rebufferizer::Process(CorvaneProcessData& ioHost, void* inValueContext, ValueCallback inValue,
                           void* inProcessContext, ProcessCallback inProcess)
{
    if (ioHost.mNumInputs > mInfo.mInputChannelNumber)
    {
        std::printf("Data input (%u) bigger than rebufferizer init (%u)\n", ioHost.mNumInputs, mInfo.mInputChannelNumber);
        return false;
    }
    if (ioHost.mNumOutputs > mInfo.mOutputChannelNumber)
    {
        std::printf("Data output (%u) bigger than rebufferizer init (%u)\n", ioHost.mNumOutputs, mInfo.mOutputChannelNumber);
        return false;
    }
    // A host that takes fewer of the engine's output streams gets those it takes.
    if (ioHost.mNumFeedbackStreams > mInfo.mFeedbackStreamNumber)
    {
        std::printf("Data feedback (%u) bigger than rebufferizer init (%u)\n", ioHost.mNumFeedbackStreams,
                    mInfo.mFeedbackStreamNumber);
        return false;
    }
    const uint32_t G = mInfo.mBlockSize;
    const uint32_t H = ioHost.mNumSamples;
    // Without a block size no engine block can ever complete.
    if (G == 0 || G >= kMaxFrames)
        return false;

    // Fixed host blocks of 512 with engine blocks of 64 qualify: every engine block completes
    // within the call. The check above has ruled out a zero divisor.
    const bool aligned = mFixedBlockMode && H == mFixedBlockSize && H % G == 0;
    // Time information goes to engines from version 3, side chains from 4 and slot MIDI from 6.
    // For older ones the counts are 0, so the steps below pass them by.
    const uint32_t version = mInfo.mVersion;
    const bool useTime = version >= 3;
    const uint32_t sideCount = version >= 4 ? std::min(mInfo.mSideChainChannelNumber, ioHost.mNumSideChainChannels) : 0;
    const uint32_t slotCount =
        version >= 6 ? std::min(ioHost.mNumSlotMidiOutputs, ProcessDataWithBuffers::kMaxSlotMidiOutputs) : 0;

    const ProcessHeader header = ProcessDataWithBuffers::GetHeader(ioHost);
    CorvaneProcessData& block = mBlock.Data();
    ProcessDataWithBuffers::SetHeader(block, header);
    block.mNumInputs = ioHost.mNumInputs;
    block.mNumOutputs = ioHost.mNumOutputs;
    block.mNumFeedbackStreams = ioHost.mNumFeedbackStreams;
    block.mNumSideChainChannels = sideCount;
    block.mNumSlotMidiOutputs = slotCount;
    block.mNumSamples = G;
    if (useTime)
    {
        ProcessDataWithBuffers::SetTimeHeader(block, ProcessDataWithBuffers::GetTimeHeader(ioHost));
        block.mSongPosition = ioHost.mSongPosition;
    }
    // The pending record only holds the lists of the engine block that plays next.
    mPending.Data().mNumSlotMidiOutputs = slotCount;

    float tempo = header.mTempo;
    float beatsPerFrame = 0.0f;
    float startPosition = 0.0f;
    bool playing = header.mPlaying != 0;
    if (useTime)
    {
        tempo = ioHost.mTempo;
        beatsPerFrame = tempo / (ioHost.mSampleRate * 60.0f);
        startPosition = ioHost.mSongPosition;
        playing = ioHost.mPlaying != 0;
    }

    const bool small = H < G;
    const StepContext step{&ioHost, small, inValueContext, inValue};
    // Ramps come only from the host's list: without entries every evaluation emits nothing.
    const bool hostRamps = ioHost.mParameterEvents != nullptr && ioHost.mNumParameterEvents != 0;
    const bool hostMidi = ioHost.mMidiEvents != nullptr && ioHost.mNumMidiEvents != 0;
    const bool copiesInputs = (ioHost.mNumInputs != 0 && ioHost.mInputs != nullptr) || sideCount != 0;
    // A host that asks for more slot lists than the pending record serves hears about it each
    // time, as the lists' delivery finds them.
    const bool unservedSlots = ioHost.mNumSlotMidiOutputs > slotCount;
    const BlockContext cut{H, slotCount, small, playing, tempo, beatsPerFrame, startPosition, inProcessContext, inProcess};
    // The short path needs an empty history too, since aging and releasing its entries happen only
    // in the full loop.
    if (__builtin_expect(!hostRamps && !hostMidi && !copiesInputs && !unservedSlots && !aligned && mHistoryCount == 0, 1))
        return ProcessSteady(ioHost, cut);

    mMayRest = false;
    mBlocksThisCall = 0;
    uint32_t pos = 0;
    uint32_t left = H;
    // Stays at the engine block size until a partial step, which can only be the last one, puts
    // its own length here.
    uint32_t lastStep = G;

    // Most host blocks carry no ramps, MIDI or inputs, and the engine's blocks no output lists:
    // those steps stay out of the loop's way.
    auto stepIn = [&](uint32_t inFrames, bool inEvaluate) {
        if (__builtin_expect(copiesInputs, 0))
            CopyInputs(ioHost, pos, inFrames, sideCount);
        if (__builtin_expect(hostRamps && inEvaluate, 0))
            Evaluate(step, static_cast<int32_t>(pos), static_cast<int32_t>(G - mFill), static_cast<int32_t>(mFill),
                     Target::kRecord, 0);
        if (__builtin_expect(hostMidi, 0))
            TransferMidiInput(ioHost, pos, inFrames);
    };
    // Output of the previous engine block, handed out before the next run overwrites its audio.
    auto deliverPending = [&](uint32_t inFrames) {
        DeliverAudio(ioHost, pos, inFrames);
        if (__builtin_expect(mPendingLists || unservedSlots, 0))
            DeliverLists(ioHost, mPending.Data(), pos, inFrames, true);
    };

    while (left > 0)
    {
        if (mFill == 0)
            StartEngineBlock(cut, pos);

        // History is released when the first entry stands at -1, at an engine block's border, and
        // not twice for the same stamp. Otherwise the released stamp moves on once, before the
        // first engine block of the call.
        if (__builtin_expect(static_cast<int64_t>(mReleasedStamp) != static_cast<int64_t>(mStamp) - 1 &&
                                 mHistoryCount > 0 && mHistory[0].mPosition == -1,
                             0))
            ReleaseHistory(ioHost);
        else if (mBlocksThisCall == 0)
            ReleaseStamps(cut);
        // Stamps count steps when host blocks are small and engine blocks otherwise;
        // RunEngineBlock does the latter.
        if (small)
            ++mStamp;

        const uint32_t room = G - mFill;
        if (left < room)
        {
            // The host block ends inside this engine block. The frames are gathered and the fill
            // is kept for the next call.
            stepIn(left, block.mNumParameterEvents == 0 || small);
            deliverPending(left);
            mFill += left;
            pos += left;
            lastStep = left;
            left = 0;
        }
        else
        {
            // With large host blocks, an engine block begun in an earlier call takes no ramp
            // values here; its parameters are set at its start.
            stepIn(room, mFill == 0 || small);
            if (!aligned)
                deliverPending(room);
            RunEngineBlock(cut, pos);
            // Aligned output is read straight from the block just run, with nothing left for
            // later. The other way keeps the lists for the steps of the next engine block.
            if (__builtin_expect(aligned, 0))
                DeliverOutput(ioHost, block, pos, room, false);
            else
                MoveOutputsToPending(slotCount);
            // Only now, because the run and the delivery above still read mFill.
            mFill = 0;
            pos += room;
            left -= room;
        }

        if (__builtin_expect(mHistoryCount > 0, 0))
            AgeHistory(step, hostRamps, pos, lastStep);
    }

    if (__builtin_expect(mHistoryCount > 0 || mReleasedStamp < 0 || hostRamps, 0))
        SettleHistory(step, hostRamps, pos, lastStep);
    return true;
}

// Notes the transport at the engine block's first frame, as the engine may run only in a later
// host call. Starting at beat 4.0 with 1/24000 beat per frame, a block at host frame 240 begins at
// 4.01; when stopped it is 0.
void Rebufferizer::StartEngineBlock(const BlockContext& inCut, uint32_t inPos)
{
    mBlockTempo = inCut.mTempo;
    mBlockPosition = inCut.mPlaying ? inCut.mStartPosition + static_cast<float>(inPos) * inCut.mBeatsPerFrame : 0.0f;
    mBlockPlaying = inCut.mPlaying;
}

void Rebufferizer::ReleaseStamps(const BlockContext& inCut)
{
    const uint32_t G = mInfo.mBlockSize;
    // The number of recent stamps kept from release: 2 for large host blocks, and for small ones
    // enough to span an engine block, so 256 engine and 64 host frames give 5.
    const uint32_t k = inCut.mSmall ? G / inCut.mHostFrames + 1 : 2;
    const uint32_t released = static_cast<uint32_t>(mReleasedStamp);
    // Only moves forward, and mStamp > k keeps the subtraction from wrapping. A negative released
    // stamp is huge as unsigned, so it fails here and waits for SettleHistory.
    if (released < mStamp && mStamp > k && released < mStamp - k)
        mReleasedStamp = static_cast<int32_t>(mStamp - k);
}

// Runs the engine on the full record with the tempo and play state noted at the block's start, not
// those of the host block that happens to complete it.
void Rebufferizer::RunEngineBlock(const BlockContext& inCut, uint32_t inPos)
{
    CorvaneProcessData& block = mBlock.Data();
    ProcessHeader blockHeader = ProcessDataWithBuffers::GetHeader(block);
    blockHeader.mTempo = mBlockTempo;
    blockHeader.mPlaying = mBlockPlaying ? 1 : 0;
    ProcessDataWithBuffers::SetHeader(block, blockHeader);
    if (mInfo.mVersion >= 3)
    {
        block.mTempo = mBlockTempo;
        block.mSongPosition = mBlockPosition;
        block.mPlaying = mBlockPlaying ? 1 : 0;
    }
    // Detects a jump where this host block joins a partly filled engine block. Begun at 4.0 with
    // 24 frames at 1/24000 beat each, the block expects 4.001; if the host says 8.0, the engine is
    // told of frame 24 and position 8.0. Differences below 0.00001 beat pass as rounding.
    if (inCut.mPlaying && mFill != 0 && inPos == 0 &&
        std::fabs(mBlockPosition + static_cast<float>(mFill) * inCut.mBeatsPerFrame - inCut.mStartPosition) >= 0.00001f)
    {
        block.mTransportValue1 = mFill;
        block.mTransportValue2 = inCut.mStartPosition;
    }
    else
    {
        block.mTransportValue1 = 0;
        block.mTransportValue2 = mBlockPosition;
    }

    // The engine appends to these lists: start each engine block empty so nothing is delivered
    // twice.
    block.mNumOutputMidiEvents = 0;
    for (uint32_t s = 0; s < inCut.mSlotCount; ++s)
        block.mSlotMidiOutputs[s]->mCount = 0;
    if (inCut.mProcess != nullptr)
        inCut.mProcess(inCut.mProcessContext, &block);
    ++mBlocksThisCall;
    if (!inCut.mSmall)
        ++mStamp;
    // The engine has read its inputs. Emptying them here lets the next steps append from the start
    // and lets Process see that the new block has no parameter values yet.
    block.mNumParameterEvents = 0;
    block.mNumMidiEvents = 0;
}

bool Rebufferizer::ProcessSteady(CorvaneProcessData& ioHost, const BlockContext& inCut)
{
    SteadySteps(ioHost, inCut, true);
    // Rest is possible when no list waits, the host takes no feedback and the last engine block
    // was silent, so that the frames still to be handed out are silent too.
    mMayRest = !mPendingLists && ioHost.mFeedbackStreams == nullptr && EngineBlockSilent();
    return true;
}

// The loop of Process without inputs, MIDI, ramps and history. Without host audio it checks each
// completed engine block instead, and returns false if one was not silent; with host audio the
// result is always true.
bool Rebufferizer::SteadySteps(CorvaneProcessData& ioHost, const BlockContext& inCut, bool inHostAudio)
{
    const uint32_t G = mInfo.mBlockSize;
    mBlocksThisCall = 0;
    bool silent = true;
    uint32_t pos = 0;
    uint32_t left = inCut.mHostFrames;
    uint32_t lastStep = G;
    while (left > 0)
    {
        if (mFill == 0)
            StartEngineBlock(inCut, pos);
        // Without history no release is due, only the stamps' before the first engine block.
        if (mBlocksThisCall == 0)
            ReleaseStamps(inCut);
        if (inCut.mSmall)
            ++mStamp;
        const uint32_t room = G - mFill;
        const uint32_t frames = left < room ? left : room;
        if (inHostAudio)
            DeliverAudio(ioHost, pos, frames);
        // Waiting lists go out before the next engine block's lists join or replace them.
        if (__builtin_expect(mPendingLists, 0))
            DeliverLists(ioHost, mPending.Data(), pos, frames, true);
        if (left < room)
        {
            mFill += left;
            lastStep = left;
        }
        else
        {
            RunEngineBlock(inCut, pos);
            MoveOutputsToPending(inCut.mSlotCount);
            // (A steady block looks at the last engine block alone, after the loop.)
            if (!inHostAudio)
                silent = EngineBlockSilent() && silent;
            mFill = 0;
        }
        pos += frames;
        left -= frames;
    }
    if (__builtin_expect(mReleasedStamp < 0, 0))
    {
        // Without host ramps SettleHistory evaluates nothing, so the null callback is never
        // reached.
        const StepContext step{&ioHost, inCut.mSmall, nullptr, nullptr};
        SettleHistory(step, false, pos, lastStep);
    }
    return silent;
}

// Keeps the engine, its fill and its stamps running while writing no audio to the host. It repeats
// none of Process's size checks, so it relies on a preceding Process call with the same setup that
// left mMayRest set. False tells that an engine block was no longer silent.
bool Rebufferizer::Rest(CorvaneProcessData& ioHost, void* inProcessContext, ProcessCallback inProcess)
{
    // What Process takes from the record of a steady block: the header and the transport (the
    // counts are those of the block that left the rest ready).
    const uint32_t G = mInfo.mBlockSize;
    const uint32_t H = ioHost.mNumSamples;
    CorvaneProcessData& block = mBlock.Data();
    const ProcessHeader header = ProcessDataWithBuffers::GetHeader(ioHost);
    ProcessDataWithBuffers::SetHeader(block, header);
    float tempo = header.mTempo;
    float beatsPerFrame = 0.0f;
    float startPosition = 0.0f;
    bool playing = header.mPlaying != 0;
    if (mInfo.mVersion >= 3)
    {
        ProcessDataWithBuffers::SetTimeHeader(block, ProcessDataWithBuffers::GetTimeHeader(ioHost));
        block.mSongPosition = ioHost.mSongPosition;
        tempo = ioHost.mTempo;
        beatsPerFrame = tempo / (ioHost.mSampleRate * 60.0f);
        startPosition = ioHost.mSongPosition;
        playing = ioHost.mPlaying != 0;
    }
    const BlockContext cut{H, block.mNumSlotMidiOutputs, H < G, playing, tempo, beatsPerFrame, startPosition,
                           inProcessContext, inProcess};

    // ProcessSteady's steps but the host's audio, which it had already.
    const bool silent = SteadySteps(ioHost, cut, false);
    mMayRest = silent && !mPendingLists;
    return silent;
}

// Collects all bits of a channel with OR, so one set bit in any sample shows at the end; -0.0 has
// its sign bit set and counts as sound. Feedback buffers are not looked at.
bool Rebufferizer::EngineBlockSilent() const
{
    // What a silent engine block wrote is still in the first-level cache. +0 alone: what the host
    // is given in its place.
    const uint32_t G = mInfo.mBlockSize;
    for (const float* channel : mOutputs.mPointers)
    {
        uint32_t i = 0;
#if defined(__SSE2__)
        __m128i bits = _mm_setzero_si128();
        for (; i + 4 <= G; i += 4)
            bits = _mm_or_si128(bits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(channel + i)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) != 0xFFFF)
            return false;
#endif
        // Takes the samples left over from groups of four, the last 2 of 10 for instance, or all
        // of them without SSE2.
        for (; i < G; ++i)
        {
            uint32_t b;
            std::memcpy(&b, channel + i, sizeof b);
            if (b != 0)
                return false;
        }
    }
    return true;
}

// Brings the history to the end of the step just done. Old positions are first moved to host
// frames: -1 becomes the frame where a full step began, 64 for a step of 64 that ended at 128.
// Host ramps are then evaluated at the step's last frame.
void Rebufferizer::AgeHistory(const StepContext& inStep, bool inHostRamps, uint32_t inPos, uint32_t inLastStep)
{
    const uint32_t n = mHistoryCount;
    for (uint32_t i = 0; i < n; ++i)
        mHistory[i].mPosition += static_cast<int32_t>(inPos) - static_cast<int32_t>(inLastStep) + 1;
    if (inHostRamps)
        Evaluate(inStep, static_cast<int32_t>(inPos) - 1, static_cast<int32_t>(inLastStep) - 1,
                 static_cast<int32_t>(mFill) - 1, Target::kHistory, n);
    // All entries now stand just before the next frame to fill. After a complete engine block that
    // is -1, the mark Process looks for to release them.
    for (uint32_t i = 0; i < mHistoryCount; ++i)
        mHistory[i].mPosition = static_cast<int32_t>(mFill) - 1;
}

// Closes the host block: released entries go, and ramps still in the host's list are recorded at
// its last frame, where the next host block picks them up.
void Rebufferizer::SettleHistory(const StepContext& inStep, bool inHostRamps, uint32_t inPos, uint32_t inLastStep)
{
    PruneHistory();
    if (mReleasedStamp < 0)
    {
        for (uint32_t i = 0; i < mHistoryCount; ++i)
            mHistory[i].mPosition -= mReleasedStamp;
        // Subtracting the negative number as unsigned wraps round to an addition, so the distance
        // to the released stamp stays: -1 and 5 become 0 and 6.
        mStamp -= static_cast<uint32_t>(mReleasedStamp);
        mReleasedStamp = 0;
    }
    if (inHostRamps)
        Evaluate(inStep, static_cast<int32_t>(inPos) - 1, static_cast<int32_t>(inLastStep) - 1,
                 static_cast<int32_t>(mFill) - 1, Target::kHistory, mHistoryCount);
}

} // namespace Corvane::VodizivUdo
