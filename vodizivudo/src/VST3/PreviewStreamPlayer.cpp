#include "vodizivudo/src/VST3/PreviewStreamPlayer.h"

#include "basictools/Log.h"

#include <cmath>
#include <thread>

namespace Corvane::VodizivUdo
{

PreviewStreamPlayer::PreviewStreamPlayer(std::function<bool(const std::string&)> allowed)
    : mAllowed(std::move(allowed)),
      mActiveThread(std::make_unique<juce::TimeSliceThread>("Streaming Thread")),
      mLoadingThread(std::make_unique<juce::TimeSliceThread>("Streaming Temp Thread"))
{
    mFormats.registerBasicFormats();
}

PreviewStreamPlayer::~PreviewStreamPlayer()
{
    // Sources first: they unregister from their threads.
    mActiveSource.reset();
    mLoadingSource.reset();
    mActiveThread->stopThread(-1);
    mLoadingThread->stopThread(-1);
}

void PreviewStreamPlayer::SetUrl(const std::string& url)
{
    if (url == mUrl)
        return;
    mUrl = url;
    if (mPlaying.load())
        Open(true);
}

void PreviewStreamPlayer::TakeBackLoadingSlot()
{
    // A prepared source the audio thread has not taken yet comes back to this thread; a swap in
    // progress is a few instructions long.
    int expected = LoadingReady;
    while (!mSlotState.compare_exchange_weak(expected, MessageOwnsLoading) && expected != MessageOwnsLoading)
    {
        expected = LoadingReady;
        std::this_thread::yield();
    }
}

void PreviewStreamPlayer::Open(bool play)
{
    if (!play)
    {
        mStopRequested.store(true);
        return;
    }
    if (mUrl.empty() || !mAllowed || !mAllowed(mUrl))
    {
        if (!mUrl.empty())
            CLOG("web", 4, "Refused audio stream url ", mUrl);
        mStopRequested.store(true);
        return;
    }
    int status = -1;
    auto stream = juce::URL(juce::String(mUrl))
                      .createInputStream(juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                             .withConnectionTimeoutMs(5000)
                                             .withStatusCode(&status));
    if (stream == nullptr)
    {
        mStopRequested.store(true);
        return;
    }
    std::unique_ptr<juce::AudioFormatReader> reader(mFormats.createReaderFor(std::move(stream)));
    if (reader == nullptr || !IsPlayableStream(*reader))
    {
        CLOG("web", 4, "Cannot read audio stream from url ", mUrl, " | Error code: ", status);
        mStopRequested.store(true);
        return;
    }
    TakeBackLoadingSlot();
    // A faded-out source the audio thread no longer reads goes before the new one is handed over.
    if (mFinished.exchange(false))
    {
        mActiveSource.reset();
        mActiveThread->stopThread(-1);
    }
    // A quarter of a second of the stream is there before the audio thread takes it; the loading
    // thread decodes the rest.
    auto source = std::make_unique<PreviewStreamBuffer>(std::move(reader), kBufferedSamples);
    source->Prefill(kPrefilledSamples);
    mLoadingSource.reset();
    mLoadingThread->startThread();
    source->Attach(*mLoadingThread);
    mLoadingSource = std::move(source);
    mSlotState.store(LoadingReady);
}

void PreviewStreamPlayer::Prepare(int maxBlock)
{
    mMix.setSize(2, std::max(1, maxBlock));
    mStepsPerRamp = int(std::floor(kRampSeconds * kSampleRate));
    mGain = mTarget;
    mStepsLeft = 0;
}

void PreviewStreamPlayer::StartRamp(float target)
{
    if (target == mTarget)
        return;
    mTarget = target;
    if (mStepsPerRamp < 1)
    {
        mGain = target;
        mStepsLeft = 0;
        return;
    }
    mStepsLeft = mStepsPerRamp;
    mStep = (target - mGain) / float(mStepsPerRamp);
}

bool PreviewStreamPlayer::RenderPreview(float* const* out, int channels, int samples)
{
    // A finished source waits for the message thread's release and is not read again.
    const bool finished = mFinished.load();
    // Most blocks find no source waiting and no stop asked for: the locked operations only when
    // there is.
    int ready = LoadingReady;
    if (!finished && mSlotState.load() == LoadingReady && mSlotState.compare_exchange_strong(ready, AudioSwapping))
    {
        std::swap(mActiveThread, mLoadingThread);
        std::swap(mActiveSource, mLoadingSource);
        mSlotState.store(MessageOwnsLoading);
        StartRamp(1.0f);
    }
    if (mStopRequested.load(std::memory_order_relaxed) && mStopRequested.exchange(false))
        StartRamp(0.0f);
    if (channels >= 2 && out[1] == nullptr)
        channels = 1;
    if (!finished && mActiveSource != nullptr && samples <= mMix.getNumSamples() && channels > 0 && out[0] != nullptr)
    {
        mPlaying.store(true);
        if (mStepsLeft > 0)
            mGain = --mStepsLeft == 0 ? mTarget : mGain + mStep;
        else
            mGain = mTarget;
        mActiveSource->Read(mMix, samples);
        const float* left = mMix.getReadPointer(0);
        const float* right = mMix.getReadPointer(1);
        if (channels >= 2)
            for (int i = 0; i < samples; ++i)
            {
                out[0][i] += left[i] * mGain;
                out[1][i] += right[i] * mGain;
            }
        else
            for (int i = 0; i < samples; ++i)
                out[0][i] += (left[i] + right[i]) * mGain * 0.5f;
    }
    const bool played = mPlaying.load();
    if (played && mGain == 0.0f)
    {
        mFinished.store(true);
        mPlaying.store(false);
    }
    return played;
}

bool PreviewStreamPlayer::ServicePreviewTimer()
{
    if (mSlotState.load() == MessageOwnsLoading && mLoadingSource != nullptr)
    {
        mLoadingSource.reset();
        mLoadingThread->stopThread(-1);
    }
    if (mFinished.exchange(false))
    {
        mActiveSource.reset();
        mActiveThread->stopThread(-1);
        return false;
    }
    return true;
}

} // namespace Corvane::VodizivUdo
