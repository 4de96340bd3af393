#pragma once
// One feedback stream of an engine slot: a float ring written by the audio thread after each
// block and read by the user interface's feedback views.
//
// Nothing is written while no reader listens (AddReader/RemoveReader, message thread): a view
// that shows a stream counts itself in while it shows, so a closed editor costs the audio
// thread one relaxed load per block.
//
// The ring is replaced when the sample rate changes. The audio thread writes only while it
// holds the stream's flag (it never waits: a held flag skips that block's samples), and the
// message thread swaps and frees the ring only while it holds the same flag, so a ring is never
// freed under the writer.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvane::VodizivUdo
{

class FeedbackStream
{
public:
    FeedbackStream() = default;
    ~FeedbackStream();
    FeedbackStream(const FeedbackStream&) = delete;
    FeedbackStream& operator=(const FeedbackStream&) = delete;

    // Message thread: a new ring of rate x 0.2 + 1 floats (waits for the writer, 1 ms steps).
    void SetSampleRate(float inSampleRate);
    // Message thread: drops the ring (waits for the writer like SetSampleRate).
    void Clear();
    // Audio thread: appends what fits; answers the count written (0 while the flag is held).
    std::size_t Write(const float* inSamples, std::size_t inCount);
    // Message thread (the thread that swaps rings): takes up to inCount samples.
    std::size_t Read(float* outSamples, std::size_t inCount);
    float GetSampleRate() const { return mSampleRate; }
    // Message thread: a view starts or stops reading. The first reader starts from an empty ring
    // (what was left from an earlier reader is dropped).
    void AddReader();
    void RemoveReader();
    bool HasReaders() const { return mReaders.load(std::memory_order_relaxed) != 0; }
    // Before any reader: a count of streams with readers that this stream joins while it has
    // any, so that the audio thread sees with one load whether any stream of a slot is read.
    void CountReadersIn(std::atomic<uint32_t>* ioStreamsRead) { mStreamsRead = ioStreamsRead; }
    std::size_t GetCapacity() const;

private:
    struct Ring
    {
        explicit Ring(std::size_t inCapacity);
        std::atomic<std::size_t> mRead{0};
        alignas(64) std::atomic<std::size_t> mWrite{0};
        std::size_t mSlots;
        std::unique_ptr<float[]> mData;
    };

    void Lock();
    void Swap(Ring* inRing);

    std::atomic<uint8_t> mLock{0};
    std::atomic<uint32_t> mReaders{0};
    std::atomic<Ring*> mRing{nullptr};
    std::atomic<uint32_t>* mStreamsRead = nullptr;
    float mSampleRate = -1.0f;
};

} // namespace Corvane::VodizivUdo
