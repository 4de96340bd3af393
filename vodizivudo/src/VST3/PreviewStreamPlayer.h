#pragma once
// The player of a short audio preview (a pack's demo song) mixed into the plug-in's output with a
// short fade at start and stop. Streams are opened and decoded (the toolkit's readers, MP3 among
// them) on background threads; the audio thread only swaps the prepared source in and reads
// buffered samples. Only URLs the owner allows are opened.
//
// Threads: SetUrl, Open and ServicePreviewTimer on the message thread; Prepare at the host's
// set-up; RenderPreview on the audio thread (no lock, no allocation: the buffered stream is a
// lock-free ring). The hand-over between them goes through the atomic slot state and flags below.

#include "vodizivudo/src/VST3/ControllerServices.h"
#include "vodizivudo/src/VST3/PreviewStreamBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace Corvane::VodizivUdo
{

class PreviewStreamPlayer : public ISoundPreviewPlayer
{
public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr double kRampSeconds = 0.0005;
    static constexpr int kBufferedSamples = 100000;
    static constexpr int kPrefilledSamples = int(kSampleRate) / 4;

    // allowed: whether a URL may be opened (nothing is opened without it).
    explicit PreviewStreamPlayer(std::function<bool(const std::string&)> allowed);
    ~PreviewStreamPlayer() override;
    PreviewStreamPlayer(const PreviewStreamPlayer&) = delete;
    PreviewStreamPlayer& operator=(const PreviewStreamPlayer&) = delete;

    // A new URL while playing replaces the running preview at once.
    void SetUrl(const std::string& url) override;
    // play false fades the preview out; play true opens the URL and hands it to the audio thread.
    void Open(bool play) override;
    void Prepare(int maxBlock) override;
    // Adds the preview into the output; whether it played in this block.
    bool RenderPreview(float* const* out, int channels, int samples) override;
    // Releases what the audio thread no longer reads; false once nothing is left to release.
    bool ServicePreviewTimer() override;

    bool IsPlaying() const { return mPlaying.load(); }
    // Message thread.
    bool HasActiveSource() const { return mActiveSource != nullptr; }

private:
    enum SlotState : int
    {
        MessageOwnsLoading = 0,
        LoadingReady = 1,
        AudioSwapping = 2,
    };
    void StartRamp(float target);
    void TakeBackLoadingSlot();

    std::function<bool(const std::string&)> mAllowed;
    juce::AudioFormatManager mFormats;
    std::unique_ptr<juce::TimeSliceThread> mActiveThread;
    std::unique_ptr<juce::TimeSliceThread> mLoadingThread;
    std::unique_ptr<PreviewStreamBuffer> mActiveSource;
    std::unique_ptr<PreviewStreamBuffer> mLoadingSource;
    std::atomic<int> mSlotState{MessageOwnsLoading};
    std::atomic<bool> mPlaying{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mFinished{false};
    juce::AudioBuffer<float> mMix;
    std::string mUrl;
    // Audio thread's: one gain value per block.
    float mGain = 0.0f;
    float mTarget = 0.0f;
    float mStep = 0.0f;
    int mStepsLeft = 0;
    int mStepsPerRamp = 0;
};

} // namespace Corvane::VodizivUdo
