/*
 * Moves a stream from a format reader through a two-channel ring to the audio thread. Decode fills
 * the free part, called by Prefill at first and by useTimeSlice once Attach has registered the
 * buffer; Read empties it from the other side. Prefill must come before Attach, since both ways
 * advance the same read position without a lock.
 */
#include "vodizivudo/src/VST3/PreviewStreamBuffer.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{
// Samples decoded per slice, and the pauses of the background thread.
constexpr int kSliceSamples = 8192;
constexpr int kBusyPauseMs = 1;
constexpr int kFullPauseMs = 20;
constexpr int kDecodedPauseMs = 500;
} // namespace

bool IsPlayableStream(const juce::AudioFormatReader& reader)
{
    return reader.lengthInSamples >= 1 && reader.numChannels >= 1 && reader.numChannels <= 8 &&
           reader.bitsPerSample >= 8 && reader.bitsPerSample <= 64;
}

// A capacity below 1 counts as 1. Ring and index have the same size, so positions from mFifo are
// used in mRing unchanged.
PreviewStreamBuffer::PreviewStreamBuffer(std::unique_ptr<juce::AudioFormatReader> reader, int capacity)
    : TimeSliceClient(),
      mReader(std::move(reader)),
      mRing(2, std::max(1, capacity) + 1),
      // The ring keeps one sample free to tell full from empty.
      mFifo(std::max(1, capacity) + 1)
{
    mRing.clear();
}

PreviewStreamBuffer::~PreviewStreamBuffer()
{
    Detach();
}

void PreviewStreamBuffer::Prefill(int samples)
{
    while (samples > 0)
    {
        // Prefill(12000) decodes 8192 and then 3808 samples. A 0 means a full ring or the stream's
        // end, where trying again would loop without progress.
        const int decoded = Decode(std::min(samples, kSliceSamples));
        if (decoded == 0)
            return;
        samples -= decoded;
    }
}

void PreviewStreamBuffer::Attach(juce::TimeSliceThread& thread)
{
    Detach();
    mThread = &thread;
    thread.addTimeSliceClient(this);
}

void PreviewStreamBuffer::Detach()
{
    if (mThread == nullptr)
        return;
    mThread->removeTimeSliceClient(this);
    mThread = nullptr;
}

int PreviewStreamBuffer::Decode(int limit)
{
    if (mReader == nullptr || mDecoded.load())
        return 0;
    const juce::int64 left = mReader->lengthInSamples - mReadPosition;
    if (left <= 0)
    {
        mDecoded.store(true);
        return 0;
    }
    const int wanted = int(std::min<juce::int64>({juce::int64(limit), left, juce::int64(mFifo.getFreeSpace())}));
    if (wanted <= 0)
        return 0;
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    mFifo.prepareToWrite(wanted, start1, size1, start2, size2);
    // The free part may wrap: in a ring of 6 places, writing 4 from position 4 fills 4 and 5, then
    // 0 and 1.
    if (size1 > 0)
        mReader->read(&mRing, start1, size1, mReadPosition, true, true);
    if (size2 > 0)
        mReader->read(&mRing, start2, size2, mReadPosition + size1, true, true);
    // Published only after both reads, so the audio thread cannot see places not yet filled; the
    // decoded mark follows once the samples are there.
    mFifo.finishedWrite(size1 + size2);
    mReadPosition += size1 + size2;
    if (mReadPosition >= mReader->lengthInSamples)
        mDecoded.store(true);
    return size1 + size2;
}

int PreviewStreamBuffer::useTimeSlice()
{
    if (Decode(kSliceSamples) > 0)
        return kBusyPauseMs;
    // Decode gave 0 either at the end or with the ring full, where the shorter pause lets Read
    // make room.
    return mDecoded.load() ? kDecodedPauseMs : kFullPauseMs;
}

void PreviewStreamBuffer::Read(juce::AudioBuffer<float>& out, int samples)
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    mFifo.prepareToRead(samples, start1, size1, start2, size2);
    for (int channel = 0; channel < 2; ++channel)
    {
        float* target = out.getWritePointer(channel);
        const float* ring = mRing.getReadPointer(channel);
        std::copy(ring + start1, ring + start1 + size1, target);
        std::copy(ring + start2, ring + start2 + size2, target + size1);
        // With 300 samples ready of 512 asked for, the last 212 become silence.
        std::fill(target + size1 + size2, target + samples, 0.0f);
    }
    mFifo.finishedRead(size1 + size2);
}

} // namespace Corvane::VodizivUdo
