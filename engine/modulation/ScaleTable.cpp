/*
 * Turns a 12-bit mask of semitones into a map that pulls pitches to the nearest scale note, and
 * into running probabilities for a weighted draw over those notes. Build has to come first: it
 * fills the map, the note list and the limits that the distribution builders and the quantizers
 * read. It leaves the weights alone, so the caller sets them before asking for the weighted
 * distribution.
 */
#include "engine/modulation/ScaleTable.h"

#include <algorithm>
#include <cmath>

#include "engine/framework/TableIndex.h"

namespace Corvane::engine {

namespace {

// Index 0 is the chromatic choice (s = -1).
const ScaleTable::Preset kPresets[ScaleTable::kBuiltInCount] = {
    {4095, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, false},
    {2741, {6, 1, 3, 1, 4, 2, 1, 4, 1, 2, 1, 3}, false},
    {1453, {6, 1, 3, 4, 1, 2, 1, 4, 3, 1, 3, 1}, false},
    {2477, {6, 1, 3, 4, 1, 2, 1, 4, 3, 1, 1, 3}, false},
    {2733, {6, 1, 2, 4, 1, 2, 1, 4, 1, 3, 1, 3}, false},
    {1453, {6, 1, 2, 5, 1, 2, 1, 5, 2, 1, 3, 1}, true},
    {2773, {6, 1, 2, 1, 4, 1, 4, 4, 1, 2, 1, 2}, false},
    {1717, {6, 1, 2, 1, 4, 3, 1, 4, 1, 2, 4, 1}, false},
    {1709, {6, 1, 2, 4, 1, 2, 1, 4, 1, 4, 3, 1}, false},
    {1451, {6, 4, 1, 4, 1, 2, 1, 4, 2, 1, 3, 1}, false},
    {1387, {6, 4, 1, 4, 1, 2, 4, 1, 2, 1, 3, 1}, false},
    {661, {6, 1, 4, 1, 5, 1, 1, 5, 1, 4, 1, 1}, false},
    {1193, {6, 1, 1, 5, 1, 4, 1, 5, 1, 1, 4, 1}, false},
    {1257, {6, 1, 1, 5, 1, 4, 3, 5, 1, 1, 4, 3}, false},
    {129, {6, 1, 1, 1, 1, 1, 1, 6, 1, 1, 1, 1}, false},
    {1451, {6, 5, 1, 4, 1, 2, 1, 5, 2, 1, 4, 1}, true},
    {1187, {6, 5, 1, 1, 1, 3, 1, 5, 1, 1, 5, 1}, true},
    {1451, {6, 3, 1, 3, 1, 2, 1, 3, 2, 1, 3, 1}, true},
    {1449, {6, 1, 1, 2, 1, 4, 1, 5, 4, 1, 4, 1}, true},
    {585, {6, 1, 1, 4, 1, 1, 4, 1, 1, 4, 1, 1}, true},
    {1203, {6, 4, 1, 1, 5, 4, 1, 2, 1, 1, 4, 1}, true},
    {1741, {6, 1, 4, 2, 1, 1, 2, 4, 1, 4, 2, 1}, true},
    {661, {6, 1, 6, 1, 5, 1, 1, 5, 1, 5, 1, 1}, true},
    {397, {6, 1, 4, 3, 1, 1, 1, 4, 3, 1, 1, 1}, true},
    {1725, {6, 1, 2, 3, 3, 2, 1, 4, 1, 3, 4, 1}, true},
    {1257, {6, 1, 1, 5, 1, 4, 5, 4, 1, 1, 2, 1}, true},
};

} // namespace

// The shift and clamp send -1 to entry 0, 24 to entry 25, and a choice beyond either end to the
// nearest entry.
const ScaleTable::Preset& ScaleTable::BuiltIn(int s)
{
    const int i = std::clamp(s + 1, 0, kBuiltInCount - 1);
    return kPresets[i];
}

void ScaleTable::Build(uint32_t m)
{
    // For m = 0 the unsigned subtraction wraps to 4294967295, so one test rejects both 0 and
    // values from 4096 up.
    if (m - 1u >= 4095u)
        m = 1;
    mask = m;

    bool inScale[12];
    // The root belongs to the scale whatever bit 0 says, so both searches below find a note for
    // every semitone.
    quantizeMap[0] = 0;
    inScale[0] = true;
    for (uint32_t k = 1; k < 12; ++k)
    {
        inScale[k] = ((m >> k) & 1u) != 0;
        quantizeMap[k] = inScale[k] ? k : kOutside;
    }

    // Every semitone outside the scale goes to the nearest scale note; ties go down.
    for (uint32_t k = 0; k < 12; ++k)
    {
        if (inScale[k])
            continue;
        uint32_t up = 0, upSteps = 0;
        for (uint32_t j = 1; j <= 12; ++j)
        {
            const uint32_t idx = (k + j) % 12;
            if (inScale[idx])
            {
                up = idx;
                upSteps = j;
                break;
            }
        }
        uint32_t down = 0, downSteps = 0;
        for (uint32_t j = 1; j <= 12; ++j)
        {
            const uint32_t idx = (k + 12 - j) % 12;
            if (inScale[idx])
            {
                down = idx;
                downSteps = j;
                break;
            }
        }
        quantizeMap[k] = upSteps < downSteps ? up : down;
    }

    // A semitone pulled up to the next octave's root holds 0 until 12 is added here. Mask 129
    // sends 10 and 11 to 0, behind the 7 at semitone 9, so both become 12. The loop must run
    // upward: 11 is raised because 10 already holds 12.
    for (uint32_t k = 1; k < 12; ++k)
        if (quantizeMap[k] < quantizeMap[k - 1])
            quantizeMap[k] += 12;

    lowest = static_cast<float>(quantizeMap[0]);
    uint32_t hi = 0;
    for (uint32_t k = 0; k < 12; ++k)
        if (quantizeMap[k] < 12)
            hi = std::max(hi, quantizeMap[k]);
    highest = static_cast<float>(hi);

    noteCount = 0;
    // The map never decreases, so equal entries are neighbours and comparing with the last stored
    // note drops the repeats. Entries of 12 and up belong to the next octave.
    for (uint32_t k = 0; k < 12; ++k)
    {
        const uint32_t v = quantizeMap[k];
        if (v < 12 && (noteCount == 0 || notes[noteCount - 1] != v))
            notes[noteCount++] = v;
    }
    for (uint32_t i = noteCount; i < 12; ++i)
        notes[i] = kOutside;
}

void ScaleTable::BuildDefaultDistribution()
{
    static const float k5[] = {0.3f, 0.5f, 0.7f, 0.9f, 1.0f};
    static const float k6[] = {2.0f / 9.0f, 4.0f / 9.0f, 5.0f / 9.0f, 6.0f / 9.0f, 8.0f / 9.0f, 1.0f};
    static const float k7[] = {3.0f / 11.0f, 4.0f / 11.0f, 6.0f / 11.0f, 7.0f / 11.0f,
                               9.0f / 11.0f, 10.0f / 11.0f, 1.0f};
    const uint32_t n = noteCount;
    // The entries are running totals: with five notes the first gets 0.3, the next three 0.2 each
    // and the last 0.1.
    for (uint32_t i = 0; i < n; ++i)
    {
        switch (n)
        {
        case 2: cdf[i] = i == 0 ? 0.5f : 1.0f; break;
        case 5: cdf[i] = k5[i]; break;
        case 6: cdf[i] = k6[i]; break;
        case 7: cdf[i] = k7[i]; break;
        default: cdf[i] = static_cast<float>(i + 1) / static_cast<float>(n); break;
        }
    }
}

void ScaleTable::BuildWeightedDistribution()
{
    float total = 0.0f;
    for (uint32_t i = 0; i < noteCount; ++i)
        total += static_cast<float>(weights[notes[i]]);
    if (total <= 0.0f)
        return; // all weights 0: keep the distribution there is
    float running = 0.0f;
    for (uint32_t i = 0; i < noteCount; ++i)
    {
        // Weights are indexed by semitone, not by position in notes. Mask 585 with 6, 4, 4, 4 on
        // its notes sums to 18 and gives about 0.333, 0.556, 0.778 and 1.
        running += static_cast<float>(weights[notes[i]]);
        cdf[i] = running / total;
    }
}

float ScaleTable::Quantize(float x) const
{
    const int32_t a = dsp::TableIndex(std::fabs(x), dsp::kLargestTableIndex);
    // A negative x with index 0 must take this branch, since the formula below would give -12 for
    // it.
    if (x >= 0.0f || a == 0)
        return static_cast<float>(a + static_cast<int32_t>(quantizeMap[a % 12]) - a % 12);
    const int32_t r = a % 12;
    // Reads the map from the top of the octave below: with mask 2741, index 2 reads entry 10,
    // which holds 9, and gives -12 + 9 = -3.
    return static_cast<float>(-12 * ((a - 1) / 12) - 12 + static_cast<int32_t>(quantizeMap[r == 0 ? 0 : 12 - r]));
}

// Holds the result inside the base octave: with mask 129, 10 quantizes to 12 and comes back as 7.
float ScaleTable::QuantizeClamped(float x) const
{
    return std::clamp(Quantize(x), lowest, highest);
}

} // namespace Corvane::engine
