#pragma once
// The modulation matrix type the synth and its voices talk to, and its indices that they use.

#include "engine/modulation/LumoModulations.h"

namespace Corvane::Lumo {

using LumoModulations = dsp::LumoModulations;

namespace ModSource {
constexpr int kFirstEnvelope = 0; // 0..7: line envelopes by envelope index
constexpr int kVelocity = 12;
constexpr int kKey = 23;
constexpr int kNoise = 25;
constexpr int kLine1Output = 26;
constexpr int kLine2Output = 27;
} // namespace ModSource

namespace ModDestination {
constexpr int kFirstEnvelopeRate = 0; // 0..7
constexpr int kFineTune = 9;
constexpr int kUnisonDetune = 10;
constexpr int kVibratoDepth = 11;
constexpr int kVibratoRate = 12;
constexpr int kDcwBase1 = 13;
constexpr int kDcwBase2 = 14;
constexpr int kLevel1 = 15;
constexpr int kLevel2 = 16;
constexpr int kPan1 = 17;
constexpr int kPan2 = 18;
constexpr int kPitch1 = 19;
constexpr int kPitch2 = 20;
constexpr int kDetuneOctave = 21;
constexpr int kDetuneSemi = 22;
constexpr int kDetuneFine = 23;
constexpr int kModAmount = 24;
constexpr int kNoiseLevel = 30;
constexpr int kPitchEnvDepth1 = 45;
constexpr int kPitchEnvDepth2 = 46;
constexpr int kDcwEnvDepth1 = 47;
constexpr int kDcwEnvDepth2 = 48;
constexpr int kModEnvDepth1 = 49;
constexpr int kModEnvDepth2 = 50;
} // namespace ModDestination

} // namespace Corvane::Lumo
