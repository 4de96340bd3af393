#pragma once
// The band model of the older four-band EQ display (DeprecatedParamEQ): band 1 a low shelf,
// bands 2 and 3 peaks, band 4 a high shelf. It turns the bands' normalised parameter values into
// frequencies (along the anchors of the frequency scale that lie inside the displayed range, or
// inside a band's own range), gains and Q values, keeps one second-order section a band at the
// assumed 44100 Hz, and maps frequencies to pixels of the plot and back. The response is the
// product of the enabled sections' magnitudes, drawn as 20 log10 of it (a boost above 0 dB).
// Display only: nothing here processes audio.
// Threads: any (no shared state); the widget uses it on the message thread.

#include "jucecorvanelib/src/widgets/ParamEQResponse.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

class DeprecatedParamEQBands
{
public:
    static constexpr int kBands = 4;

    // The index of the last anchor at or below an integer frequency (10 from 20000 Hz on), -1
    // below 20 Hz.
    static int AnchorIndexOf(int inFrequency);

    // The displayed range (Hz); 0 < min < max is expected.
    void SetRange(int inMinFrequency, int inMaxFrequency);
    // A band's own range (Hz; -1 when absent); it applies when min >= 0 and max > min.
    void SetBandRange(int inBand, int inMin, int inMax);
    int GetMinFrequency() const { return mMinFrequency; }
    int GetMaxFrequency() const { return mMaxFrequency; }

    // The frequency (Hz) of band k's (0..3) normalised value, the linear gain and the Q (bands 1
    // and 2, corrected for the displayed range) of normalised values.
    double FrequencyOf(int inBand, float inValue) const;
    static float LinearGainOf(float inValue) { return ParamEQResponse::LinearGainOf(inValue); }
    double QOf(float inValue) const;

    // Each band's section from the values below.
    void UpdateSections();
    // The product of the enabled bands' magnitudes at the frequency.
    double GetMagnitude(double inFrequency) const;
    // Pixel of band k's normalised frequency on a plot from L of width W, and back (0..1).
    double FrequencyToX(int inBand, float inValue, int inLeft, int inWidth) const;
    float XToFrequencyValue(int inBand, double inX, int inLeft, int inWidth) const;

    // The normalised values of the bands' parameters (Q: bands 2 and 3 only), and whether each is
    // on.
    std::array<float, kBands> mFrequency{};
    std::array<float, kBands> mGain{};
    std::array<float, 2> mQ{};
    std::array<int, kBands> mEnabled{};

private:
    double Ratio() const { return double(mMaxFrequency) / double(mMinFrequency); }
    bool HasOwnRange(int inBand) const
    {
        return mBandMin[size_t(inBand)] >= 0 && mBandMax[size_t(inBand)] > mBandMin[size_t(inBand)];
    }

    int mMinFrequency = 12;
    int mMaxFrequency = 20000;
    std::array<int, kBands> mBandMin{-1, -1, -1, -1};
    std::array<int, kBands> mBandMax{-1, -1, -1, -1};
    std::array<ParamEQResponse::Section, kBands> mSections{};
};

} // namespace Corvane::JuceCorvaneLib
