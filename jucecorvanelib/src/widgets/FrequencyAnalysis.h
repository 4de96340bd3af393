#pragma once
// SpectrumAnalysis: the analysis behind one curve of the spectrum display. Samples come in as
// they arrive; every full frame of N samples (a power of two) is Hann-windowed and put through
// the real FFT, each display point takes the largest bin magnitude between its two band edges
// (the bins at the edges interpolated, so narrow peaks survive when many bins fall into one
// column), an optional tilt in dB per octave through a centre frequency, then a one-pole
// smoothing over frames and the level in dB (-300 for silence). A full-scale sine reads about
// 0 dB. Frames start every hop samples (N / overlap factor, or the hop time, else N / 2).
//
// The points run from the minimum to the maximum frequency, on a logarithmic or a linear axis;
// the maximum is held below half the rate by a bin. The band edges are the P + 1 frequencies
// between the points.
//
// The frame's buffers (four of about N floats: 230 kB at the default size) exist from the first
// Push after Configure and until ReleaseFrame: an analysis that never gets samples (a spectrum
// on a page that never showed) or whose display is hidden holds none.
//
// Threads: one owner thread (the message thread). Configure allocates, and so does the first Push
// after Configure or ReleaseFrame; the other Pushes do not.

#include "basictools/RealFFT.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class SpectrumAnalysis
{
public:
    static constexpr float kSilenceDb = -300.0f;

    struct Settings
    {
        uint64_t mWindowSize = 16384;     // a power of two, at least 2
        bool mWindowFollowsRate = false;  // twice the size at 88.2/96 kHz, four times at 176.4/192 kHz
        float mOverlapFactor = -1.0f;     // frames per window length; unset below 0
        float mHopTimeMs = -1.0f;         // unset below 0; exclusive with the overlap factor
        float mAveragingMs = 70.0f;       // smoothing time
        float mMinFrequency = 1.0f;
        float mMaxFrequency = 22050.0f;
        bool mLogAxis = true;
        float mTiltDbPerOctave = 0.0f;
        float mTiltCentre = 1000.0f;
    };

    // base-10 and base-2 logarithms of a float from its exponent and a cubic of its mantissa
    // (about 1e-4 off): the axis and the grid use them alike, so lines and points agree.
    static float FastLog2(float inValue);
    static float FastLog10(float inValue) { return 0.30103f * FastLog2(inValue); }

    void SetSettings(const Settings& inSettings) { mSettings = inSettings; }
    const Settings& GetSettings() const { return mSettings; }

    // The analysis for this rate and point count (nothing below a rate of 0). Restarts the frame
    // and the levels.
    void Configure(float inSampleRate, std::size_t inPointCount);
    bool IsConfigured() const { return mSize >= 2 && mSampleRate > 0.0f; }

    // Appends samples; analyses every frame they complete. True when at least one was analysed.
    // The bin magnitudes are empty until the first.
    bool Push(const float* inSamples, std::size_t inCount);
    // Levels back to silence (the next frames average from zero).
    void ResetLevels();
    // Gives the frame's buffers back (the frame being filled is dropped, the levels stay); the
    // next Push makes them again and starts a new frame.
    void ReleaseFrame();
    bool HoldsFrame() const { return !mFrame.empty(); }

    std::size_t GetSize() const { return mSize; }
    std::size_t GetHop() const { return mHop; }
    float GetSampleRate() const { return mSampleRate; }
    float GetBinWidth() const { return mBinWidth; }
    float GetSmoothing() const { return mSmoothing; }
    float GetMaxFrequency() const { return mMaxFrequency; }   // effective, below half the rate
    // Highest band edge that lies below half the rate by a bin.
    float GetEdgeLimit() const { return mEdgeLimit; }
    const std::vector<float>& GetPointFrequencies() const { return mPointFrequencies; }
    const std::vector<float>& GetBandEdges() const { return mBandEdges; }
    const std::vector<float>& GetBinMagnitudes() const { return mBins; }
    // One level per point, in dB.
    const std::vector<float>& GetLevels() const { return mDb; }
    // Some point is above silence.
    bool HasData() const { return mHasData; }

private:
    void AnalyseFrame();
    void FillBandEdges();

    Settings mSettings;
    float mSampleRate = 0.0f;
    std::size_t mSize = 0;
    std::size_t mHop = 0;
    std::size_t mFill = 0;
    float mBinWidth = 0.0f;
    float mSmoothing = 1.0f;
    float mAmplitudeGain = 1.0f;
    float mMaxFrequency = 0.0f;
    float mEdgeLimit = 0.0f;
    bool mHasData = false;
    std::unique_ptr<RealFFT> mFFT = std::make_unique<RealFFT>();
    // The Hann window of the frame's length and its amplitude gain, shared by every analysis of
    // that length.
    struct Window
    {
        std::vector<float> mValues;
        float mAmplitudeGain = 1.0f;
    };
    static std::shared_ptr<const Window> SharedWindow(std::size_t inSize);
    std::shared_ptr<const Window> mWindow;
    std::vector<float> mFrame;       // N samples being filled
    std::vector<float> mWindowed;    // N
    std::vector<float> mSpectrum;    // N + 2 (packed complex)
    std::vector<float> mBins;        // N / 2 + 1 magnitudes
    std::vector<float> mPointFrequencies;
    std::vector<float> mBandEdges;   // P + 1
    std::vector<float> mTiltGains;   // P, empty without tilt
    std::vector<float> mSmoothed;    // P linear
    std::vector<float> mDb;          // P
};

} // namespace Corvane::JuceCorvaneLib
