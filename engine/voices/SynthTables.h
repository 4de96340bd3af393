#pragma once
// Constant tables of the synth: the shared waveform tables and the hardware-style level, rate
// and depth tables indexed by a 0..99 setting. Built at library load; read-only afterwards.

#include <array>

#include "engine/framework/TableIndex.h"

namespace Corvane::Lumo {

constexpr int kWaveTableSize = 512;

// Cosine truncated toward zero to multiples of 1/16384 (entry 0 = 1, 128 = 0, 256 = -1).
extern const std::array<float, kWaveTableSize> kCosineTable;
// sin(2 pi i / 512), followed by a 0.0 guard entry for interpolating readers.
extern const std::array<float, kWaveTableSize + 1> kSineTable;
// Triangle from -1 (entry 0) to +1 (entry 256) and back.
extern const std::array<float, kWaveTableSize> kTriangleTable;

// Constant-power pan gain from the sine table at a fractional position 0..256 (linear
// interpolation; the entry after the last position is read as its neighbour).
inline float PanTableRead(const float* table, float position)
{
    const int i = dsp::TableIndex(position, 256);
    const float f = position - float(i);
    return table[i] + f * (table[i + 1] - table[i]);
}

extern const float pitchLevelTable[100];
extern const float pitchRateTable[100];
extern const float rateTable[100];
extern const float vibratoDepthCurve[100];

} // namespace Corvane::Lumo
