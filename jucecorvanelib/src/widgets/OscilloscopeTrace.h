#pragma once
// OscilloscopeTrace: what an oscilloscope makes of the samples of a stream. It keeps the samples
// not yet shown, finds a trigger crossing (rising through the middle of the signal, falling for a
// signal wholly below zero; 0 for a signal that crosses it) and resamples one display period from
// there onto the pixel columns with a 4-point, 5th-order polynomial. The display period follows
// the sounding notes: the shortest common period of their periods within 5 %, at most 0.08 s.
// Threads: one owner thread (the message thread).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class OscilloscopeTrace
{
public:
    static constexpr float kDefaultPeriod = 0.02f;
    static constexpr float kLongestPeriod = 0.08f;

    enum class Result
    {
        kWaiting,     // too few samples: nothing to show yet
        kUnchanged,   // silent as before, or not showing: nothing to draw again
        kRedraw       // the display values are new
    };

    // The display period of notes at these frequencies (Hz; 0 or less: no note), in seconds;
    // inPrevious when none sounds.
    static float DisplayPeriod(const std::vector<float>& inFrequencies, float inPrevious);

    // A new rate or period: the buffered samples stay, the trigger search starts again.
    void SetSampleRate(float inRate);
    void SetPeriod(float inSeconds);
    float GetSampleRate() const { return mSampleRate; }
    float GetPeriod() const { return mPeriod; }
    int GetPeriodSamples() const { return mPeriodSamples; }
    void Clear();

    // Steps of a refresh: what the last one showed goes, the new samples come in (inRead of them
    // were due since the last refresh), and the trace is made for a width when enough are there.
    void DropShown();
    void Append(const float* inSamples, std::size_t inCount) { mSamples.insert(mSamples.end(), inSamples, inSamples + inCount); }
    void SetSamplesRead(int inRead) { mSamplesRead = inRead; }
    Result Update(int inWidth, bool inShowing, bool inForceRedraw);

    const std::vector<float>& GetDisplay() const { return mDisplay; }
    float GetTriggerPosition() const { return mTrigger; }
    std::size_t GetBufferedCount() const { return mSamples.size(); }
    uint64_t GetPhase() const { return mPhase; }

private:
    float mSampleRate = 44100.0f;
    float mPeriod = kDefaultPeriod;
    int mPeriodSamples = int(44100.0f * kDefaultPeriod);
    std::vector<float> mSamples;
    std::vector<float> mDisplay;
    float mTrigger = 0.0f;
    uint64_t mPhase = 0;
    int mSamplesRead = 0;
    bool mConsumed = false;
    bool mAllZeroLastTime = false;
};

} // namespace Corvane::JuceCorvaneLib
