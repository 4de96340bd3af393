/*
 * Fixes by number where parameters live, so the process code can reach one as a base constant plus
 * a channel or unit offset. The engine's own parameters come first, then the data parameters, then
 * one contiguous run of module blocks. The static_asserts tie each module block's end to the next
 * one's start, so resizing one means moving those after it. The Build functions return descriptors
 * in index order, so their sequence must follow these constants.
 */
#pragma once
// The engine's parameter index space 0..6854: block layout, the indices the engine itself reads,
// and the descriptors of the engine's own parameters 0..374. Module parameters (389..6854)
// take their names and descriptors from their modules; only position and count are fixed here.

#include <cstdint>
#include <vector>

#include "engine/framework/ModuleParam.h"

namespace Corvane::Processor::LumoParams {

// Own parameters.
constexpr uint32_t kGuiVisible = 0;
constexpr uint32_t kPitchBend = 1;
constexpr uint32_t kModWheel = 2;
constexpr uint32_t kSustain = 3;
constexpr uint32_t kAllNotesOff = 4;
constexpr uint32_t kPanic = 5;
constexpr uint32_t kAfterTouch = 6;
constexpr uint32_t kExpression = 7;
constexpr uint32_t kPresetLoading = 8;
constexpr uint32_t kPolyMaxAllowedCpu = 9;
// The plain value is in decibels. SetMasterVolumeTarget adds any modulation to the normalized
// value, clamps it to 0..1, converts it to dB and takes exp2(0.1660964 * dB), so -20 dB gives a
// gain of about 0.1.
constexpr uint32_t kMasterVolume = 10;
constexpr uint32_t kMasterTuneCents = 11;
constexpr uint32_t kPolyMode = 12;
constexpr uint32_t kModMode = 13;
constexpr uint32_t kModAmount = 14;
constexpr uint32_t kPortamento = 15;
constexpr uint32_t kBendRange = 16;
constexpr uint32_t kOctaveShift = 17;
constexpr uint32_t kPolyVoices = 18;
constexpr uint32_t kUnisonVoices = 19;
constexpr uint32_t kUnisonDetuneAmount = 20;
constexpr uint32_t kLineMode = 21;
constexpr uint32_t kLine2DetuneOctave = 22;
constexpr uint32_t kLine2DetuneSemi = 23;
constexpr uint32_t kLine2DetuneFine = 24;
constexpr uint32_t kVibratoWave = 25;
constexpr uint32_t kVibratoRateMode = 26;
constexpr uint32_t kVibratoRate = 27;
constexpr uint32_t kVibratoSyncRate = 28;
constexpr uint32_t kVibratoDelay = 29;
constexpr uint32_t kVibratoDepth = 30;
constexpr uint32_t kMacro1 = 31;
// RunSequencerAndNotes adds k = 0 or 1 to this index and to kLfo1MonoPoly, so each pair must stay
// adjacent. A note resets LFO k only with this above 0.5 and the mono/poly value below 0.5.
constexpr uint32_t kLfo1KeyRetrig = 35;
constexpr uint32_t kLfo2KeyRetrig = 36;
constexpr uint32_t kLfo1MonoPoly = 37;
constexpr uint32_t kLfo2MonoPoly = 38;
constexpr uint32_t kSampleAndHoldSource = 39;
// At 0.5 or more, a note-on raises the gate, which RunSampleAndHold lowers again once the module
// has run.
constexpr uint32_t kSampleAndHoldKeyRetrig = 40;
constexpr uint32_t kNoiseLevel = 41;
constexpr uint32_t kCombinate1Source = 42;
constexpr uint32_t kArpSeqGateLength = 48;
constexpr uint32_t kArpModeInternal = 49;
constexpr uint32_t kOsc1ModEgDepth = 50;
constexpr uint32_t kFxDelayRateType = 52;
constexpr uint32_t kFxPhaserRateType = 56;
constexpr uint32_t kFxFlangerRateType = 60;
constexpr uint32_t kLfo1RateType = 64;
constexpr uint32_t kSampleAndHoldRateType = 66;
constexpr uint32_t kFxModParamDisplay = 67;
// The second line starts at 71 + 125 = 196, so its kDcwBase is 196 + 3 = 199.
constexpr uint32_t kFirstLineParameter = 71;
constexpr uint32_t kLineParameterCount = 125;
// Process writes this at the start of each block, before the silence test, so a value set
// elsewhere lasts only until then.
constexpr uint32_t kMtsHasMaster = 321;
constexpr uint32_t kMtsRetuningMode = 322;
constexpr uint32_t kMpeEnabled = 323;
constexpr uint32_t kMpePitchRange = 324;
constexpr uint32_t kMpeGlobalBrightness = 325;
constexpr uint32_t kMpeSlideMode = 326;
constexpr uint32_t kMpePitchBend = 327;
// RefreshMpeSources adds the channel, 0..15, to this and to kMpeBrightness: channel 5's brightness
// is 359 + 5 = 364, and channel 15's is 374, the last own parameter.
constexpr uint32_t kMpeAftertouch = 343;
constexpr uint32_t kMpeBrightness = 359;
constexpr uint32_t kOwnCount = 375;

// Offsets inside a line's block of 125.
namespace Line {
constexpr uint32_t kWaveA = 0;
constexpr uint32_t kWaveB = 1;
constexpr uint32_t kPan = 2;
constexpr uint32_t kDcwBase = 3;
constexpr uint32_t kPitchEgDepth = 4;
constexpr uint32_t kDcwEgDepth = 5;
constexpr uint32_t kAmpEgLevel = 6;
constexpr uint32_t kVelocity = 7;        // 7..9
constexpr uint32_t kDcwKeyFollow = 10;
constexpr uint32_t kAmpKeyFollow = 11;
constexpr uint32_t kRateMult = 12;       // 12..15
constexpr uint32_t kMode = 16;           // 16..19
// Each ADSR stage takes four consecutive entries, so entries with the same position lie four
// apart: position 2 is 22 for delay, 26 for attack and 42 for release.
constexpr uint32_t kAdsrDelay = 20;      // 20..23
constexpr uint32_t kAdsrAttack = 24;
constexpr uint32_t kAdsrPeak = 28;
constexpr uint32_t kAdsrDecay = 32;
constexpr uint32_t kAdsrSustain = 36;
constexpr uint32_t kAdsrRelease = 40;
constexpr uint32_t kFeedbackCurrentPhase = 44;
constexpr uint32_t kFeedbackPhasePosition = 48;
constexpr uint32_t kEndStage = 52;
constexpr uint32_t kSustainStage = 56;
// Group 2 starts at 60 + 2 * 15 = 90.
constexpr uint32_t kMseg = 60;           // 60..119, four groups of 15
constexpr uint32_t kSyncMode = 120;      // 120..123
constexpr uint32_t kFunction4MonoPoly = 124;
} // namespace Line

// Data parameters.
constexpr uint32_t kFirstDisplay = 375;
constexpr uint32_t kNumDisplays = 8;
constexpr uint32_t kDisplayFloats = 128;
constexpr uint32_t kFirstFeedback = 383;
constexpr uint32_t kNumFeedbacks = 6;
constexpr uint32_t kFeedbackBytes = 8;

// Module blocks.
constexpr uint32_t kFunctionBlock = 389;
constexpr uint32_t kSyncFunctionBlock = 1277;
constexpr uint32_t kFunctionParams = 111;
constexpr uint32_t kFunctionModules = 8;
constexpr uint32_t kMatrixBlock = 2165;
constexpr uint32_t kMatrixCount = 3248;
constexpr uint32_t kLfoBlock = 5413;
constexpr uint32_t kLfoParams = 26;
constexpr uint32_t kGeneratorBlock = 5465;
constexpr uint32_t kGeneratorParams = 96;
constexpr uint32_t kDacBypass = 5849;
constexpr uint32_t kSampleAndHoldBlock = 5850;
constexpr uint32_t kSampleAndHoldParams = 21;
constexpr uint32_t kNoiseBlock = 5871;
constexpr uint32_t kNoiseParams = 2;
constexpr uint32_t kCombinateBlock = 5873;
constexpr uint32_t kCombinateParams = 69;
constexpr uint32_t kArpSeqBlock = 6080;
constexpr uint32_t kArpSeqParams = 100;
constexpr uint32_t kFxBlock = 6180;
constexpr uint32_t kFxParams = 675;
// Lies inside the rack's block, at offset 672 of 675, so it adds nothing to kEngineCount.
constexpr uint32_t kFxRouting = 6852;
constexpr uint32_t kEngineCount = 6855;

// 389 + 8 * 111 = 1277. The chain starts here, so earlier sums such as 375 + 8 + 6 = 389 must be
// kept by hand.
static_assert(kFunctionBlock + kFunctionModules * kFunctionParams == kSyncFunctionBlock);
static_assert(kSyncFunctionBlock + kFunctionModules * kFunctionParams == kMatrixBlock);
static_assert(kMatrixBlock + kMatrixCount == kLfoBlock);
static_assert(kLfoBlock + 2 * kLfoParams == kGeneratorBlock);
static_assert(kGeneratorBlock + 4 * kGeneratorParams == kDacBypass);
static_assert(kDacBypass + 1 == kSampleAndHoldBlock);
static_assert(kSampleAndHoldBlock + kSampleAndHoldParams == kNoiseBlock);
static_assert(kNoiseBlock + kNoiseParams == kCombinateBlock);
static_assert(kCombinateBlock + 3 * kCombinateParams == kArpSeqBlock);
static_assert(kArpSeqBlock + kArpSeqParams == kFxBlock);
static_assert(kFxBlock + kFxParams == kEngineCount);

// Descriptors of the own parameters, in index order: 0..70, then the two line blocks
// 71..195 ("Osc1") and 196..320 ("Osc2"), then the tuning and MPE parameters 321..374.
std::vector<dsp::ModuleParam> BuildFixedParameters();
std::vector<dsp::ModuleParam> BuildLineParameters(const char* prefix);
// Covers 375 - 321 = 54 entries, three of its runs holding 16 channels each.
std::vector<dsp::ModuleParam> BuildTuningAndMpeParameters();

// Names of the data parameters 375..388.
extern const char* const kDataParameterNames[kNumDisplays + kNumFeedbacks];

} // namespace Corvane::Processor::LumoParams
