#pragma once
// A decoded stream read ahead of the audio thread. A background time-slice thread decodes the
// stream into a single-producer single-consumer ring; the audio thread takes what the ring holds
// and gets silence where the reader has fallen behind or the stream has ended. What the audio
// thread calls (Read) takes no lock and allocates nothing.
//
// Threads: construction, Prefill, Attach, Detach and destruction on the owner's thread (Detach
// before destruction when attached); useTimeSlice on the attached thread; Read on the audio
// thread. The reader belongs to the owner's thread until Attach, to the background thread after.

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace Corvane::VodizivUdo
{

// Whether a reader's stream can be decoded: some samples, 1 to 8 channels of 8 to 64 bits. The
// toolkit's AIFF reader takes a header's channel count and sample size as they stand and, with a
// frame larger than its buffer or smaller than a byte, decodes forever or divides by zero.
bool IsPlayableStream(const juce::AudioFormatReader& reader);

class PreviewStreamBuffer : private juce::TimeSliceClient
{
public:
    // capacity: the samples the ring holds ahead of the audio thread.
    PreviewStreamBuffer(std::unique_ptr<juce::AudioFormatReader> reader, int capacity);
    ~PreviewStreamBuffer() override;
    PreviewStreamBuffer(const PreviewStreamBuffer&) = delete;
    PreviewStreamBuffer& operator=(const PreviewStreamBuffer&) = delete;

    // Decodes up to the given number of samples now (never beyond the ring's free space).
    void Prefill(int samples);
    // The thread decodes the rest; Detach waits for a slice in progress and takes the stream back.
    void Attach(juce::TimeSliceThread& thread);
    void Detach();

    // Audio thread: the next samples into channels 0 and 1 of out, from its start.
    void Read(juce::AudioBuffer<float>& out, int samples);

    // Whether the whole stream has been decoded into the ring.
    bool IsDecoded() const { return mDecoded.load(); }

private:
    int useTimeSlice() override;
    // Decodes into the free part of the ring, at most limit samples; how many were decoded.
    int Decode(int limit);

    std::unique_ptr<juce::AudioFormatReader> mReader;
    juce::AudioBuffer<float> mRing;
    juce::AbstractFifo mFifo;
    juce::int64 mReadPosition = 0;   // the decoder's
    std::atomic<bool> mDecoded{false};
    juce::TimeSliceThread* mThread = nullptr;
};

} // namespace Corvane::VodizivUdo
