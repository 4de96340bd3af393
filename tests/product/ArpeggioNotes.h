#pragma once
// The notes an arpeggio plays, read from rendered audio in 20 ms windows: a note starts in a
// window louder than 0.3 of the loudest and than 1 / 0.6 of the window before it; its pitch is
// read by zero crossings over that window and the next, as a MIDI note number.

#include "tests/common/AudioTestUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ProductTest
{

struct ArpeggioNotes
{
    std::vector<int> mPitches;   // one per onset
    double mOnsetsPerSecond = 0.0;

    int Onsets() const { return int(mPitches.size()); }
    int MedianPitch() const
    {
        std::vector<int> sorted = mPitches;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? -1 : sorted[sorted.size() / 2];
    }
};

inline ArpeggioNotes FindArpeggioNotes(const std::vector<float>& inAudio, double inRate)
{
    constexpr size_t kWindow = 960;
    ArpeggioNotes notes;
    std::vector<double> levels;
    for (size_t at = 0; at + kWindow <= inAudio.size(); at += kWindow)
        levels.push_back(Corvane::Test::Rms(inAudio.data() + at, kWindow));
    if (levels.empty())
        return notes;
    const double loudest = *std::max_element(levels.begin(), levels.end());
    if (loudest < 1e-3)
        return notes;
    for (size_t w = 1; w + 2 < levels.size(); ++w)
        if (levels[w] > 0.3 * loudest && levels[w - 1] < 0.6 * levels[w])
        {
            const std::vector<float> note(inAudio.begin() + long(w * kWindow), inAudio.begin() + long((w + 2) * kWindow));
            const double f = Corvane::Test::FrequencyByZeroCrossings(note, inRate);
            notes.mPitches.push_back(int(std::lround(12.0 * std::log2(f / 440.0) + 69.0)));
        }
    notes.mOnsetsPerSecond = double(notes.Onsets()) / (double(inAudio.size()) / inRate);
    return notes;
}

} // namespace ProductTest
