#pragma once
// The response of the parametric EQ editor's five bands (band 0 a low shelf, 1..3 peaks, 4 a high
// shelf), computed from their normalised parameters as biquad sections at an assumed 44100 Hz:
// each section realises its band with the opposite gain, so that the level drawn,
// -20 log10 |H(f)|, is the curve the band parameters describe (a band at +20 dB shows +20 dB).
// Display only: the engine hears nothing but the parameter values.
// Threads: any (no shared state).

#include <array>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::ParamEQResponse
{

constexpr int kBands = 5;
constexpr double kSampleRate = 44100.0;
constexpr int kMinFrequency = 12;
constexpr int kMaxFrequency = 20000;
// The display range's ratio as the integer quotient: the right edge stands for 19992 Hz.
constexpr int kRatio = kMaxFrequency / kMinFrequency;

struct Section
{
    double mB0 = 1.0, mB1 = 0.0, mB2 = 0.0, mA1 = 0.0, mA2 = 0.0;
};

// A band's frequency limits (Hz); a band has them when 0 <= min < max.
struct Limits
{
    float mMin = 0.0f;
    float mMax = 0.0f;
    bool Apply() const { return mMin >= 0.0f && mMin < mMax; }
};

// The frequency scale's eleven anchors, 20 Hz .. 20000 Hz, in single precision.
constexpr int kAnchorCount = 11;
float AnchorAt(int inIndex);
// Frequency (Hz) of a normalised value along the eleven anchors 20 .. 20000 Hz, within the limits.
float FrequencyOf(float inValue, const Limits& inLimits);
// The normalised value of a frequency (the inverse).
float ValueOfFrequency(float inFrequency, const Limits& inLimits);
// The linear gain of a normalised gain: 0.1 .. 10 along the gain table (0.5 is 1, 0 dB).
float LinearGainOf(float inValue);
// The Q of a normalised Q along 1, 2, 4, 8, 16, 20, before the display range's correction.
float QOf(float inValue);
// The section of band b (0..4) at the frequency (Hz), gain (dB) and Q (peaks only).
Section SectionOf(int inBand, double inFrequency, double inGainDb, double inQ);
// |H| of the section at the frequency.
double MagnitudeOf(const Section& inSection, double inFrequency);
// The level drawn at the frequency: -20 log10 of the product of the enabled sections' |H|.
double LevelAt(const std::array<Section, kBands>& inSections, const std::array<bool, kBands>& inEnabled,
               double inFrequency);
// The curve's rows smoothed by a centred moving average over up to five rows (fewer at the ends,
// none at the end rows).
std::vector<float> Smoothed(const std::vector<float>& inRows);
// Pixel of a frequency on a plot of that width from the left edge, and back.
int PixelOf(double inFrequency, int inPlotWidth, int inLeft);
double FrequencyOfPixel(double inPixel, int inPlotWidth, int inLeft);
// A grid label: 12 is "12", 142.3 "142.3", 1687.5 "1.6K", 20000 "20K".
std::string LabelOf(double inValue);

} // namespace Corvane::JuceCorvaneLib::ParamEQResponse
