#pragma once
// What the performance settings that run 0..99 (and the synced vibrato's 14 steps) mean in the
// units a musician reads. The synth plays them through these readings and the parameter file's
// value texts are written from them, so what a host shows is what is heard. Header only; safe on
// the audio thread.

#include <algorithm>

#include "engine/framework/TableIndex.h"
#include "engine/voices/CurveTable.h"
#include "engine/voices/SynthTables.h"

namespace Corvane::Lumo {

// Portamento: the glide's time in milliseconds.
inline float GlideTimeMs(float step) { return std::clamp(glideTimeCurve.Lookup(step), 0.0f, 60000.0f); }

// The free vibrato's rate in Hz.
inline float VibratoRateHz(float step) { return 500.0f / vibratoRateCurve[dsp::TableIndex(step, 99)]; }

// The time before the vibrato sets in, in milliseconds.
inline float VibratoDelayMs(float step) { return vibratoDelayCurve.Lookup(step); }

// The vibrato's depth in semitones.
inline float VibratoDepthSemitones(float step) { return vibratoDepthCurve[dsp::TableIndex(step, 99)]; }

// The synced vibrato's entry in the tempo-sync table (14 entries from the slowest at step 0); a
// modulated step past either end holds the end.
inline int VibratoSyncRateEntry(float step) { return dsp::TableIndex(14.0f - step, 14); }

} // namespace Corvane::Lumo
