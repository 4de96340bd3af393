/*
 * Converts normalised band parameters through interpolated tables, builds biquad coefficients and
 * evaluates the enabled sections as one level in dB. SectionOf takes physical units, so a caller
 * turns the linear gain from LinearGainOf into dB before passing it on. LevelAt then multiplies
 * the magnitudes of the sections, and the remaining functions map frequencies to pixels, smooth
 * the rows and format grid labels. No state is kept between calls.
 */
#include "jucecorvanelib/src/widgets/ParamEQResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace Corvane::JuceCorvaneLib::ParamEQResponse
{

namespace
{
// Neighbouring anchors are a tenth of the normalised range apart. The end entries must match the
// 20 and 20000 that FrequencyOf returns beyond the table, or the scale would jump there.
constexpr float kAnchors[11] = {20.0f,     130.105f,   319.81f,    661.677f,   1204.197f, 2018.0f,
                                3242.0581f, 5129.896f, 8095.8008f, 12761.026f, 20000.0f};
// Steps of 0.1 up to 1, then steps of 1: value 0.75 gives p = 13.5, halfway between 5 and 6, so a
// gain of 5.5.
constexpr float kGains[19] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                              2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
constexpr float kQs[6] = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f};

// The table value at p = value x (entries - 1), interpolated.
template <size_t N>
float Interpolated(const float (&inTable)[N], float inValue)
{
    // The value must be at least 0 and below 1, since at 1 the read of entry i + 1 would pass the
    // end of the table. The callers answer values outside that range themselves.
    const float p = float(N - 1) * inValue;
    const int i = int(p);
    return inTable[i] + (inTable[i + 1] - inTable[i]) * (p - float(i));
}
} // namespace

float AnchorAt(int inIndex)
{
    return kAnchors[std::clamp(inIndex, 0, kAnchorCount - 1)];
}

float FrequencyOf(float inValue, const Limits& inLimits)
{
    float f = inValue >= 1.0f ? 20000.0f : (inValue < 0.0f ? 20.0f : Interpolated(kAnchors, inValue));
    if (inLimits.Apply())
    {
        // This is (f - 20) / 19980, the position of f in the full range. With limits 100..1100,
        // value 0.5 gives 2018 Hz, h of about 0.1 and a result of about 200 Hz.
        const float h = std::clamp(f * 5.005005e-5f - 0.001001001f, 0.0f, 1.0f);
        f = inLimits.mMin + (inLimits.mMax - inLimits.mMin) * h;
    }
    return f;
}

float ValueOfFrequency(float inFrequency, const Limits& inLimits)
{
    float f = inFrequency;
    // The limits are undone first, so the search runs on the full scale: 200 Hz within 100..1100
    // becomes about 2018 Hz and returns about 0.5.
    if (inLimits.Apply())
        f = std::clamp((f - inLimits.mMin) / (inLimits.mMax - inLimits.mMin), 0.0f, 1.0f) * 19980.0f + 20.0f;
    // Going down from the top, the first anchor not above f starts its segment. The last anchor
    // has no segment after it, so it returns 1 directly.
    for (int j = 10; j >= 0; --j)
        if (f >= kAnchors[j])
            return j == 10 ? 1.0f : (float(j) + (f - kAnchors[j]) / (kAnchors[j + 1] - kAnchors[j])) / 10.0f;
    return 0.0f;
}

float LinearGainOf(float inValue)
{
    return inValue < 0.0f ? 0.1f : (inValue >= 1.0f ? 10.0f : Interpolated(kGains, inValue));
}

float QOf(float inValue)
{
    return inValue >= 1.0f ? 20.0f : (inValue < 0.0f ? 1.0f : Interpolated(kQs, inValue));
}

// The sign of the gain only picks the branch, as v comes from its absolute value. A boost puts v
// in the denominator and a cut in the numerator, so equal boosts and cuts are reciprocal. A +20 dB
// peak has v = 10 and |H| = 0.1 at its centre, and at 0 dB every band is flat. A peak's Q must not
// be 0, because k is divided by it.
Section SectionOf(int inBand, double inFrequency, double inGainDb, double inQ)
{
    const double k = std::tan(M_PI * inFrequency / kSampleRate);
    const double k2 = k * k;
    const double v = std::pow(10.0, std::abs(inGainDb) / 20.0);
    const double r2 = std::sqrt(2.0);
    const double r2v = std::sqrt(2.0 * v);
    Section s;
    if (inBand == 0)
    {
        if (inGainDb > 0.0)
        {
            const double d = 1.0 + r2v * k + v * k2;
            s = {(1.0 + r2 * k + k2) / d, 2.0 * (k2 - 1.0) / d, (1.0 - r2 * k + k2) / d, 2.0 * (v * k2 - 1.0) / d,
                 (1.0 - r2v * k + v * k2) / d};
        }
        else
        {
            const double d = 1.0 + r2 * k + k2;
            s = {(1.0 + r2v * k + v * k2) / d, 2.0 * (v * k2 - 1.0) / d, (1.0 - r2v * k + v * k2) / d,
                 2.0 * (k2 - 1.0) / d, (1.0 - r2 * k + k2) / d};
        }
    }
    else if (inBand == kBands - 1)
    {
        if (inGainDb >= 0.0)
        {
            const double e = v + r2v * k + k2;
            // e equals v times f, so the feedback terms, written with v divided out, end up on the
            // same scale as the numerator.
            const double f = 1.0 + std::sqrt(2.0 / v) * k + k2 / v;
            s = {(1.0 + r2 * k + k2) / e, 2.0 * (k2 - 1.0) / e, (1.0 - r2 * k + k2) / e, 2.0 * (k2 / v - 1.0) / f,
                 (1.0 - std::sqrt(2.0 / v) * k + k2 / v) / f};
        }
        else
        {
            const double d = 1.0 + r2 * k + k2;
            s = {(v + r2v * k + k2) / d, 2.0 * (k2 - v) / d, (v - r2v * k + k2) / d, 2.0 * (k2 - 1.0) / d,
                 (1.0 - r2 * k + k2) / d};
        }
    }
    else
    {
        const double q = inQ;
        if (inGainDb > 0.0)
        {
            const double d = 1.0 + v * k / q + k2;
            s = {(1.0 + k / q + k2) / d, 2.0 * (k2 - 1.0) / d, (1.0 - k / q + k2) / d, 2.0 * (k2 - 1.0) / d,
                 (1.0 - v * k / q + k2) / d};
        }
        else
        {
            const double d = 1.0 + k / q + k2;
            s = {(1.0 + v * k / q + k2) / d, 2.0 * (k2 - 1.0) / d, (1.0 - v * k / q + k2) / d, 2.0 * (k2 - 1.0) / d,
                 (1.0 - k / q + k2) / d};
        }
    }
    return s;
}

double MagnitudeOf(const Section& inSection, double inFrequency)
{
    const double w = 2.0 * M_PI * inFrequency / kSampleRate;
    // Both polynomials are multiplied by z squared, whose magnitude is 1 on the unit circle, so
    // the ratio keeps its magnitude.
    const std::complex<double> z1 = std::polar(1.0, w), z2 = std::polar(1.0, 2.0 * w);
    const std::complex<double> numerator = inSection.mB0 * z2 + inSection.mB1 * z1 + inSection.mB2;
    const std::complex<double> denominator = z2 + inSection.mA1 * z1 + inSection.mA2;
    return std::abs(numerator) / std::abs(denominator);
}

double LevelAt(const std::array<Section, kBands>& inSections, const std::array<bool, kBands>& inEnabled,
               double inFrequency)
{
    double magnitude = 1.0;
    for (int b = 0; b < kBands; ++b)
        if (inEnabled[size_t(b)])
            magnitude *= MagnitudeOf(inSections[size_t(b)], inFrequency);
    return -20.0 * std::log10(magnitude);
}

std::vector<float> Smoothed(const std::vector<float>& inRows)
{
    std::vector<float> rows = inRows;
    const int count = int(inRows.size());
    for (int j = 0; j < count; ++j)
    {
        // The radius shrinks near the ends to keep the window centred: five rows use radii 0, 1,
        // 2, 1, 0. Sums read the input, so smoothed rows never feed later ones.
        const int r = std::min({2, j, count - 1 - j});
        float sum = 0.0f;
        for (int i = j - r; i <= j + r; ++i)
            sum += inRows[size_t(i)];
        rows[size_t(j)] = sum / float(2 * r + 1);
    }
    return rows;
}

int PixelOf(double inFrequency, int inPlotWidth, int inLeft)
{
    // Flooring also sends frequencies just below 12 Hz left of the plot edge instead of onto it.
    return int(std::floor(std::log(inFrequency / kMinFrequency) / std::log(double(kRatio)) * inPlotWidth + inLeft));
}

double FrequencyOfPixel(double inPixel, int inPlotWidth, int inLeft)
{
    return kMinFrequency * std::pow(10.0, std::log10(double(kRatio)) * (inPixel - inLeft) / inPlotWidth);
}

std::string LabelOf(double inValue)
{
    const bool kilo = inValue >= 1000.0;
    // Truncates rather than rounds, so 999.99 stays "999.9". Multiplying by 0.1 can leave a tiny
    // binary error, hence the tolerance in the whole-number test below.
    const double a = std::floor((kilo ? inValue / 1000.0 : inValue) * 10.0) * 0.1;
    char text[32];
    if (std::abs(a - std::round(a)) > 1e-9)
        std::snprintf(text, sizeof(text), "%.1f", a);
    else
        std::snprintf(text, sizeof(text), "%.0f", a);
    return std::string(text) + (kilo ? "K" : "");
}

} // namespace Corvane::JuceCorvaneLib::ParamEQResponse
