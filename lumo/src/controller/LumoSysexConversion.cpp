// Conversion of one hardware patch into the engine's normalised parameter values. Every value is
// computed in 32-bit floating point: an integer result times the float nearest to the fraction,
// with 0.5 added after the multiplication where the formula has it.

#include "lumo/src/controller/LumoSysexConvertor.h"
#include "lumo/src/controller/SysexFixedValues.h"

namespace Corvane::Lumo
{

namespace
{
// The fractions are rounded to float once and then multiplied; dividing by 99 at each use could
// give a result that differs in the last bit.
const float kNinetyNinth = float(1.0 / 99);
const float kSixth = float(1.0 / 6);
const float kEighth = float(1.0 / 8);
const float kNinth = float(1.0 / 9);
const float kFifteenth = float(1.0 / 15);

// Data bytes of the global fields.
constexpr size_t kModeAndOctave = 0, kDetuneDirection = 1, kDetuneFine = 2, kDetuneInterval = 3,
                 kVibratoWave = 4, kVibratoDelay = 5, kVibratoRate = 8, kVibratoDepth = 11;
// First data byte of each line, and how far line 2's record offsets lie beyond line 1's.
constexpr size_t kLineFirstDataByte[] = {14, 71};
// The lines start 71 - 14 = 57 data bytes apart, and at two record bytes per data byte that makes
// 114. A change to either first data byte needs the matching change here.
constexpr size_t kLineRecordShift = 114;
// Record offsets of line 1's end-stage and velocity nibbles.
constexpr size_t kAmpEndStage = 47, kAmpVelocity = 48, kDcwEndStage = 81, kDcwVelocity = 82, kPitchEndStage = 115,
                 kPitchVelocity = 116;
// Data bytes within a line (from its first data byte L).
constexpr size_t kWaveByte1 = 0, kWaveByte2 = 1, kAmpKeyFollow = 2, kDcwKeyFollow = 4, kAmpEnvelope = 7,
                 kDcwEnvelope = 24, kPitchEnvelope = 41;
constexpr uint8_t kSustainBit = 0x80;

// The result does not rise steadily: 63 stays 63, 64 becomes 60, and 68 is the first code to reach
// 64.
int PitchLevel(int x) { return x < 64 ? x : x - 4; }
// Both ends are pinned because the + 1 would spoil them: 0 would give 1 and 127 would give 100.
// Between them 64 gives 6336 / 127 = 49, plus 1 = 50, and 126 gives 99.
int Scale127(int x) { return x == 0 ? 0 : x == 127 ? 99 : (99 * x) / 127 + 1; }
// The lowest 29 codes are all silent; above them the step is one to one, so 29 gives 1 and 127
// gives 99.
int DcaLevel(int x) { return x > 28 ? x - 28 : 0; }
// Works as Scale127 does with 119 as the pinned top: 60 gives 5940 / 119 = 49, plus 1 = 50.
int Scale119(int x) { return x == 0 ? 0 : x == 119 ? 99 : (99 * x) / 119 + 1; }
int DcwRate(int x)
{
    // The formula below would give 0 + 1 = 1 here, and 100 for the code 127.
    if (x == 8)
        return 0;
    if (x == 127)
        return 99;
    const int r = (99 * (x - 8)) / 119 + 1;   // division truncates toward zero before the + 1
    // Codes far enough below 8 go negative: 0 gives -6 + 1 = -5 and is raised to 0. Code 7 still
    // gives 1, because -99 / 119 truncates to 0.
    return r > 0 ? r : 0;
}

// One row describes a run of numbered parameters: the name is the line's prefix, mMiddle, the
// stage number and mEnding, and the value is a decoded data byte times 1/99.
struct EnvelopeFamily
{
    const char* mMiddle;
    const char* mEnding;
    size_t mEnvelope;   // first data byte within the line
    // Levels stop at stage 7, while SustainStage still looks at the eighth level byte for its
    // sustain bit.
    int mStages;
    bool mLevels;       // levels sit one data byte after each stage's rate
    int (*mDecode)(int);
};

constexpr EnvelopeFamily kEnvelopeFamilies[] = {
    {"_MSEGPitchStage", "_Level", kPitchEnvelope, 7, true, PitchLevel},
    {"_MSEGPitchStage", "_Rate", kPitchEnvelope, 8, false, Scale127},
    {"_MSEGDCWStage", "_Level", kDcwEnvelope, 7, true, Scale127},
    {"_MSEGDCWStage", "_Rate", kDcwEnvelope, 8, false, DcwRate},
    {"_MSEGAMPStage", "_Level", kAmpEnvelope, 7, true, DcaLevel},
    {"_MSEGAMPStage", "_Rate", kAmpEnvelope, 8, false, Scale119},
};

// Index of a 3-bit waveform code; code 6 is the resonance waveform of the line.
int DecodeWaveform(int inCode, uint8_t inWaveByte1, uint8_t inWaveByte2)
{
    // The -1 at code 6 is a placeholder that is not reached, as that code is handled apart. Codes
    // 3 and 7 fall back to index 0.
    static constexpr int kIndexes[] = {0, 1, 2, 0, 3, 4, -1, 0};
    static constexpr int kResonanceIndexes[] = {0, 5, 6, 7};
    if (inCode != 6)
        return kIndexes[inCode & 7];
    if (inWaveByte1 & 0x01)
        return 0;
    // The top two bits choose the entry: 0x80 gives 2, so index 6, which AppendLine turns into 6/8
    // = 0.75.
    return kResonanceIndexes[inWaveByte2 >> 6];
}

float LineModeValue(int inCode)
{
    // The order is not ascending: code 2 gives the highest value and code 3 gives 2/3.
    static const float kValues[] = {0.0f, float(1.0 / 3), 1.0f, float(2.0 / 3)};
    return kValues[inCode & 3];
}

// The caller passes the mode byte divided by 4, so 0x04 gives 0.75 and 0x08 gives 0.25; other
// codes mean the centre, 0.5.
float OctaveShiftValue(int inCode) { return inCode == 1 ? 0.75f : inCode == 2 ? 0.25f : 0.5f; }

float VibratoWaveValue(uint8_t inByte)
{
    // The whole byte is compared, so a byte with additional bits set takes the default, as 0 does.
    switch (inByte)
    {
    case 0x02: return float(1.0 / 6);
    case 0x20: return 0.5f;
    case 0x04: return float(2.0 / 3);
    default: return float(1.0 / 3);
    }
}

float ModModeValue(int inCode)
{
    static constexpr float kValues[] = {0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f};
    return kValues[inCode & 7];
}

// Stage s/8 of the first level byte with the sustain bit, 0 when none has it.
float SustainStage(const SysexPatchRecord& inRecord, size_t inEnvelope)
{
    // Levels lie at odd offsets from the envelope's first byte, which here counts from the start
    // of the patch and not of the line. If stage 3 is the first marked one, offset 5 holds the bit
    // and the result is 3/8 = 0.375.
    for (int stage = 1; stage <= 8; ++stage)
        if (inRecord.DataByte(inEnvelope + 2 * size_t(stage - 1) + 1) & kSustainBit)
            return float(stage) * kEighth;
    return 0.0f;
}

// Not clamped: an end-stage nibble of 0 gives -1/6.
float EndStage(uint8_t inRecordByte) { return float(inRecordByte) * kSixth - kSixth; }
} // namespace

// The result refers to a member that the next call refills, so a caller must copy what it wants to
// keep. The index is not checked: it must be below GetPatchCount() of the last Load.
const ISysexConvertor::FloatParams& LumoSysexConvertor::Convert(uint32_t inIndex)
{
    mConvertedParams.clear();
    const SysexPatchRecord record = mRecords[inIndex];
    auto add = [this](std::string inName, float inValue) { mConvertedParams.emplace_back(std::move(inName), inValue); };

    // Two fields share this byte: bits 0 and 1 hold the line mode, the bits above them the octave
    // code.
    const uint8_t modeAndOctave = record.DataByte(kModeAndOctave);
    const int sign = record.DataByte(kDetuneDirection) != 0 ? -1 : 1;
    const int interval = record.DataByte(kDetuneInterval);
    const int fine = record.DataByte(kDetuneFine);
    add("LineMode", LineModeValue(modeAndOctave & 3));
    // The interval is split into octaves and remaining semitones, both with the same sign, and 0.5
    // stands for no detune. Minus 14 gives -1/6 + 0.5 = 0.333 here and -2/22 + 0.5 = 0.409 below.
    add("Line2DetuneOctave", float(sign * (interval / 12)) * kSixth + 0.5f);
    add("Line2DetuneSemi", float(sign * (interval % 12)) * float(1.0 / 22) + 0.5f);
    // Both divisions drop their remainders before the subtraction: 60 gives 15 - 1 = 14, so 14/120
    // + 0.5 = 0.617 when positive.
    add("Line2DetuneFine", float(sign * (fine / 4 - fine / 51)) * float(1.0 / 120) + 0.5f);
    add("OctaveShift", OctaveShiftValue(modeAndOctave / 4));
    add("VibratoRate", float(record.DataByte(kVibratoRate)) * kNinetyNinth);
    add("VibratoDelay", float(record.DataByte(kVibratoDelay)) * kNinetyNinth);
    add("VibratoDepth", float(record.DataByte(kVibratoDepth)) * kNinetyNinth);
    add("VibratoWave", VibratoWaveValue(record.DataByte(kVibratoWave)));
    add("ModMode", ModModeValue((record.DataByte(kLineFirstDataByte[0] + kWaveByte2) >> 3) & 7));
    SysexFixedValues::AppendRoutingBlock(mConvertedParams);
    SysexFixedValues::AppendEffectsBlock(mConvertedParams);
    AppendLine(record, 1);
    AppendLine(record, 2);
    return mConvertedParams;
}

// The line must be 1 or 2, as it indexes the table of first data bytes. Data bytes are addressed
// from first and single nibbles from shift; mixing the two would read another field.
void LumoSysexConvertor::AppendLine(const SysexPatchRecord& inRecord, int inLine)
{
    const size_t first = kLineFirstDataByte[inLine - 1];
    const size_t shift = kLineRecordShift * size_t(inLine - 1);
    const std::string prefix = "Osc" + std::to_string(inLine);
    auto add = [&](const std::string& inSuffix, float inValue) { mConvertedParams.emplace_back(prefix + inSuffix, inValue); };
    auto data = [&](size_t inByte) { return inRecord.DataByte(first + inByte); };

    const uint8_t wave1 = data(kWaveByte1);
    const uint8_t wave2 = data(kWaveByte2);
    const int firstCode = wave1 >> 5;
    // Bit 1 tells whether a second waveform is present; without it B repeats A. For 0x2A the codes
    // are 1 and 2, giving 0.125 and 0.25.
    const int secondCode = (wave1 & 0x02) ? (wave1 >> 2) & 7 : firstCode;
    add("_WaveA", float(DecodeWaveform(firstCode, wave1, wave2)) * kEighth);
    add("_WaveB", float(DecodeWaveform(secondCode, wave1, wave2)) * kEighth);
    add("_DCWEGKeyFollow", float(data(kDcwKeyFollow)) * kNinth);
    add("_AMPEGKeyFollow", float(data(kAmpKeyFollow)) * kNinth);
    // A record byte here holds one nibble, so 0 to 15 spans 0 to 1.
    add("_AMPEGVelocity", float(inRecord.RecordByte(kAmpVelocity + shift)) * kFifteenth);
    add("_DCWEGVelocity", float(inRecord.RecordByte(kDcwVelocity + shift)) * kFifteenth);
    add("_PitchEGVelocity", float(inRecord.RecordByte(kPitchVelocity + shift)) * kFifteenth);
    // The upper nibble counts downwards: 0 gives full level, and 0x30 gives 12/15 = 0.8.
    add("_AMPEGLevel", float(15 - data(kAmpKeyFollow) / 16) * kFifteenth);
    add("_PitchEGMode", 0.0f);
    add("_DCWEGMode", 0.0f);
    add("_AMPEGMode", 0.0f);
    add("_PitchEGSustainStage", SustainStage(inRecord, first + kPitchEnvelope));
    add("_PitchEGEndStage", EndStage(inRecord.RecordByte(kPitchEndStage + shift)));
    add("_DCWEGSustainStage", SustainStage(inRecord, first + kDcwEnvelope));
    add("_DCWEGEndStage", EndStage(inRecord.RecordByte(kDcwEndStage + shift)));
    add("_AMPEGSustainStage", SustainStage(inRecord, first + kAmpEnvelope));
    add("_AMPEGEndStage", EndStage(inRecord.RecordByte(kAmpEndStage + shift)));

    for (const EnvelopeFamily& family : kEnvelopeFamilies)
        for (int stage = 1; stage <= family.mStages; ++stage)
        {
            // Rates and levels alternate: for DCW stage 3 the rate is at 24 + 4 = 28 and the level
            // at 29.
            const size_t byte = family.mEnvelope + 2 * size_t(stage - 1) + (family.mLevels ? 1 : 0);
            // Bit 7 is the sustain bit on level bytes; left in, it would add 128 to the level.
            const int r = family.mDecode(data(byte) & 0x7F);
            add(family.mMiddle + std::to_string(stage) + family.mEnding, float(r) * kNinetyNinth);
        }
    SysexFixedValues::AppendLineBlock(mConvertedParams, inLine);
}

// The index is ignored, since the texts are the same for each patch; the returned list is refilled
// on each call.
const ISysexConvertor::StringParams& LumoSysexConvertor::GetDefaultStringParams(uint32_t)
{
    SysexFixedValues::FillStringParams(mStringParams);
    return mStringParams;
}

} // namespace Corvane::Lumo
