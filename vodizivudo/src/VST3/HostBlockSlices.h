#pragma once
// A host block longer than the engine's longest block, handed to it in slices.
//
// Offline renders and hosts with large buffers call process with blocks of any length the
// set-up announced; the engine host takes at most PlugInsMixer::kMaxFrames at once. Each slice
// sees the audio of its frames, the input events and parameter points that fall into it with
// offsets from its start (points and events before the block go to the first slice, those past
// its end to the last), the transport advanced to its start, and output events shifted back to
// the host block's offsets.
//
// Reserve runs on the message thread (setupProcessing); Next on the audio thread, without
// allocation or lock. The views it hands out live until the next slice.

#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::VodizivUdo
{

class HostBlockSlices
{
public:
    static constexpr Steinberg::int32 kMaxBuses = 4;
    static constexpr Steinberg::int32 kMaxChannels = 8;

    HostBlockSlices();
    ~HostBlockSlices();
    HostBlockSlices(const HostBlockSlices&) = delete;
    HostBlockSlices& operator=(const HostBlockSlices&) = delete;

    // Room for this many parameter queues in one host block (more are dropped and counted).
    // Message thread.
    void Reserve(Steinberg::int32 inQueues);

    // Starts splitting ioHost into slices of at most inSliceFrames (>= 1).
    void Begin(Steinberg::Vst::ProcessData& ioHost, Steinberg::int32 inSliceFrames);
    // The next slice, or null after the last one. The host's output silence flags are those of
    // every slice together once Next has answered null.
    Steinberg::Vst::ProcessData* Next();

    // Parameter queues of the host block that found no room in the last block (dropped).
    Steinberg::int32 GetDroppedQueueCount() const { return mDroppedQueues; }

private:
    struct SliceRange;
    class Queue;
    class Changes;
    class Events;
    class OutputEvents;

    void PrepareBuses(Steinberg::Vst::AudioBusBuffers* inHost, Steinberg::int32 inCount,
                      Steinberg::Vst::AudioBusBuffers* outSlice, Steinberg::Vst::Sample32* (*outPointers)[kMaxChannels],
                      Steinberg::int32 inStart);
    void AdvanceContext(Steinberg::int32 inStart);

    Steinberg::Vst::ProcessData* mHost = nullptr;
    Steinberg::int32 mSliceFrames = 0;
    Steinberg::int32 mStart = 0;
    Steinberg::int32 mDroppedQueues = 0;
    Steinberg::Vst::ProcessData mSlice{};
    Steinberg::Vst::ProcessContext mContext{};
    Steinberg::Vst::AudioBusBuffers mInputs[kMaxBuses]{};
    Steinberg::Vst::AudioBusBuffers mOutputs[kMaxBuses]{};
    Steinberg::Vst::Sample32* mInputPointers[kMaxBuses][kMaxChannels]{};
    Steinberg::Vst::Sample32* mOutputPointers[kMaxBuses][kMaxChannels]{};
    Steinberg::uint64 mSilence[kMaxBuses]{};
    std::unique_ptr<Changes> mChanges;
    std::unique_ptr<Events> mEvents;
    std::unique_ptr<OutputEvents> mOutputEvents;
};

} // namespace Corvane::VodizivUdo
