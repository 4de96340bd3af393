/*
 * Builds a curve from four resonances whose frequencies, levels and bandwidths are blended between
 * neighbouring table rows. Parameter changes only store a shift factor, a Q factor and a position
 * in the table; ComputeResponse does the blending once per call, then sums the four magnitudes at
 * each frequency and converts the sum to decibels.
 */
#include "jucecorvanelib/src/widgets/filterScreen/FormantFilterScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The order must match the names given to ReadParams, and the header's drag overrides reach the
// two "_Cont" slots by offset.
enum FormantFilterScreenParams
{
    kFreqShift = IFilterScreen::kBaseParamCount,
    kFreqShiftCont,
    kQ,
    kQCont,
    kVowel
};
// Per vowel row: the four formants' frequencies (Hz), the levels of formants 2 to 4 against the
// first (dB) and the four bandwidths (Hz).
struct Vowel
{
    float mFrequency[4];
    float mLevel[3];
    float mBandwidth[4];
};
// The row order gives "Vowel" its meaning: position 0 is the first row and 4 the last.
constexpr Vowel kVowels[5] = {
    {{650, 1080, 2650, 2900}, {-6, -7, -8}, {80, 90, 120, 130}},
    {{400, 1620, 2400, 2800}, {-12, -9, -12}, {40, 80, 100, 120}},
    {{290, 1870, 2800, 3250}, {-15, -18, -20}, {40, 90, 100, 120}},
    {{400, 800, 2600, 2800}, {-10, -12, -12}, {40, 80, 100, 120}},
    {{202, 1400, 2200, 3800}, {-12, -19, -20}, {40, 60, 100, 120}},
};
} // namespace

FormantFilterScreen* FormantFilterScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    auto screen = std::make_unique<FormantFilterScreen>(
        inName, ReadParams(inNode, inName, ioShared, {"FreqShift", "FreqShift_Cont", "Q", "Q_Cont", "Vowel"}));
    screen->ReadFilterScreenAttributes(inNode, ioShared);
    return screen.release();
}

void FormantFilterScreen::OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute)
{
    const float v = NormalisedValue(inParamId);
    // Stays null for a parameter not handled here, so a change of a "_Cont" slot alone returns
    // below without a recompute.
    float* field = nullptr;
    float value = 0.0f;
    if (inParamId == IdAt(kFreqShift))
        field = &mFrequencyFactor, value = PlainValue(inParamId, v);
    else if (inParamId == IdAt(kQ))
        field = &mQFactor, value = PlainValue(inParamId, v);
    else if (inParamId == IdAt(kVowel))
        field = &mVowel, value = 4.0f * v;   // the raw position, whatever the parameter's curve
    if (field == nullptr || *field == value)
        return;
    *field = value;
    ioRecompute = true;
}

void FormantFilterScreen::ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues)
{
    const float p = mVowel;
    // Position 1.25 gives row 1 and t = 0.25, so the first formant lies at 400 + 0.25 * (290 -
    // 400) = 372.5 Hz. At position 4 the next row wraps to 0, which keeps the index valid, and its
    // weight is 0.
    const int n = std::clamp(int(std::floor(p)), 0, 4);
    const float t = p - float(n);
    const Vowel& a = kVowels[n];
    const Vowel& b = kVowels[(n + 1) % 5];
    const auto mix = [t](float inA, float inB) { return inA + t * (inB - inA); };
    float centre[4], q[4], gain[4];
    for (int k = 0; k < 4; ++k)
    {
        const float frequency = mix(a.mFrequency[k], b.mFrequency[k]);
        centre[k] = mFrequencyFactor * frequency;
        // Q is frequency over bandwidth, 650 / 80 = 8.125 for the first entry. It uses the
        // unshifted frequency, so shifting the formants leaves their Qs alone.
        q[k] = mQFactor * frequency / mix(a.mBandwidth[k], b.mBandwidth[k]);
        // Levels are blended in decibels, then made linear for the sum: -6 dB becomes about 0.5.
        // The first formant is the reference at 1.
        gain[k] = k == 0 ? 1.0f : std::pow(10.0f, mix(a.mLevel[k - 1], b.mLevel[k - 1]) / 20.0f);
    }
    for (size_t i = 0; i < inFrequencies.size(); ++i)
    {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            const float y = inFrequencies[i] / centre[k];
            const float d = (1.0f - y * y) * (1.0f - y * y) + y * y / (q[k] * q[k]);
            // At its centre y is 1 and the term reduces to gain[k], so a higher Q narrows a peak
            // without raising it.
            sum += gain[k] * y / (q[k] * std::sqrt(d));
        }
        // The fixed 15 dB lifts the whole curve: a lone first formant would peak at 15 dB.
        ioValues[i] = 20.0f * std::log10(sum) + 15.0f;
    }
}

} // namespace Corvane::JuceCorvaneLib
