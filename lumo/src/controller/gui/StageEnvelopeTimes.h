#pragma once
// How long the stages of a line's eight-stage envelope last, for the editors that draw them on a
// time axis. A stage runs from the level of the stage before it (0 before the first) to its own
// level at a speed its rate (0..99) sets: the amplitude and DCW envelopes take (kRateMs[rate] - 0.5)
// ms for a full swing of their levels (level / 99), the pitch envelopes kPitchRateMs[rate] ms for a
// full swing of kPitchLevels[level]; a stage between equal levels ends at once. The envelope's rate
// multiplier divides every stage's time. The tables are the synth's own, copied here for the
// editor (which does not link the engine); an engine test holds them equal to the synth's and
// the times to what its envelopes play.
// Header only, constant.

#include <algorithm>
#include <cmath>

namespace Corvane::Lumo::StageEnvelopeTimes
{

enum class Kind
{
    kLevel,   // the amplitude and DCW envelopes
    kPitch,
};

inline constexpr int kSettings = 100;
inline constexpr int kMaxStages = 8;

inline constexpr float kRateMs[kSettings] = {
    104044.09f, 92455.45f, 83231.914f, 75663.945f, 69343.85f, 59447.836f, 55480.895f, 52017.652f,
    46232.914f, 41625.125f, 34663.754f, 32020.34f, 29724.785f, 27742.756f, 26007.008f, 20810.545f,
    18911.564f, 17334.32f, 16002.369f, 14870.363f, 12999.784f, 11555.431f, 10404.399f, 9473.787f,
    8672.868f, 7428.4463f, 6937.5283f, 6503.696f, 5780.6465f, 5202.188f, 4334.524f, 3999.637f,
    3714.2175f, 3466.8596f, 3249.9546f, 2599.195f, 2363.2424f, 2165.363f, 1997.925f, 1857.12f,
    1627.018f, 1442.313f, 1301.4965f, 1183.526f, 1084.5804f, 928.549f, 867.6755f, 814.388f,
    723.061f, 650.7485f, 544.195f, 498.526f, 464.2745f, 433.832f, 407.1995f, 323.4695f,
    296.8365f, 270.1925f, 251.168f, 232.143f, 194.0815f, 175.0565f, 156.0315f, 141.179f,
    131.134f, 112.0975f, 105.4195f, 95.1925f, 87.347f, 80.0115f, 66.168f, 60.6805f,
    56.1905f, 53.027f, 49.9435f, 38.9795f, 35.4535f, 33.7755f, 31.043f, 28.1745f,
    25.102f, 23.39f, 20.442f, 17.5965f, 17.5965f, 16.315f, 12.925f, 12.3585f,
    11.2585f, 10.3515f, 8.5715f, 7.812f, 7.313f, 6.939f, 6.406f, 6.0f,
    5.5f, 5.0f, 4.5f, 4.0f,
};

inline constexpr float kPitchRateMs[kSettings] = {
    235642.0f, 209735.72f, 188699.31f, 171523.84f, 145113.25f, 134783.48f, 125821.88f, 117734.57f,
    94387.91f, 85767.41f, 78636.31f, 67420.05f, 62878.29f, 58971.598f, 52405.918f, 42897.867f,
    39310.94f, 36284.934f, 31449.115f, 29482.13f, 26205.93f, 23585.396f, 19652.393f, 18142.098f,
    16803.639f, 14739.592f, 13101.031f, 11795.919f, 10719.456f, 9072.029f, 8426.61f, 7861.247f,
    6551.9956f, 5896.973f, 5361.542f, 4913.322f, 4212.8345f, 3930.635f, 3685.227f, 2949.025f,
    2680.7595f, 2456.678f, 2268.254f, 1966.44f, 1848.39f, 1638.3445f, 1340.5895f, 1229.2065f,
    1134.263f, 1053.549f, 921.984f, 819.9545f, 737.71f, 671.7005f, 568.016f, 526.7575f,
    492.744f, 389.1495f, 351.406f, 321.848f, 295.941f, 254.535f, 238.458f, 217.279f,
    176.27f, 160.442f, 148.2085f, 137.0635f, 119.6825f, 109.4445f, 97.6075f, 80.3175f,
    74.0705f, 69.2405f, 64.0475f, 54.966f, 49.0135f, 44.433f, 37.3695f, 34.5125f,
    32.3925f, 30.227f, 25.0225f, 22.1655f, 20.7935f, 17.551f, 16.281f, 15.227f,
    14.093f, 11.2245f, 10.612f, 9.762f, 8.2765f, 7.982f, 6.973f, 6.4855f,
    5.476f, 4.966f, 4.66f, 4.0f,
};

inline constexpr float kPitchLevels[kSettings] = {
    0.0f, 0.000595238f, 0.001421429f, 0.003066667f, 0.00435f, 0.005972619f, 0.007344048f, 0.00894881f,
    0.010422619f, 0.01200119f, 0.01345119f, 0.015109524f, 0.016436905f, 0.017960714f, 0.019266667f, 0.020882143f,
    0.022275f, 0.023865476f, 0.025336904f, 0.026919048f, 0.028265476f, 0.029807143f, 0.031139286f, 0.032667857f,
    0.034183335f, 0.03578333f, 0.037178572f, 0.038758334f, 0.04013095f, 0.04169881f, 0.04304643f, 0.044585712f,
    0.04610833f, 0.047717858f, 0.049033333f, 0.050619047f, 0.052004762f, 0.05357143f, 0.054941665f, 0.056482144f,
    0.058105953f, 0.059707142f, 0.061036903f, 0.06262024f, 0.06402024f, 0.06557738f, 0.06695952f, 0.06849881f,
    0.06994405f, 0.07153928f, 0.07296429f, 0.07453929f, 0.07594643f, 0.07749881f, 0.07880119f, 0.08033333f,
    0.08177738f, 0.08336905f, 0.084790476f, 0.08635952f, 0.087683335f, 0.089307144f, 0.0906869f, 0.09221429f,
    0.09372738f, 0.11748095f, 0.14130715f, 0.16513096f, 0.18896666f, 0.21279761f, 0.23658334f, 0.2603381f,
    0.28416547f, 0.30798692f, 0.3318238f, 0.35565478f, 0.3794405f, 0.40319523f, 0.4270226f, 0.45083097f,
    0.47468096f, 0.4985119f, 0.5222976f, 0.5460524f, 0.5698798f, 0.59369165f, 0.6175357f, 0.64136904f,
    0.66515476f, 0.68890476f, 0.7127381f, 0.7365595f, 0.76039284f, 0.7842262f, 0.8080119f, 0.8317619f,
    0.85559523f, 0.87941664f, 0.90325f, 1.0f,
};

// A level setting (0..99) as the distance a stage covers.
inline double Level(Kind inKind, int inSetting)
{
    const int s = std::clamp(inSetting, 0, kSettings - 1);
    return inKind == Kind::kPitch ? double(kPitchLevels[s]) : 0.010101010101010102 * double(s);
}

// The time of a full swing at a rate setting (0..99), in ms.
inline double FullSwingMs(Kind inKind, int inRate)
{
    const int r = std::clamp(inRate, 0, kSettings - 1);
    return inKind == Kind::kPitch ? double(kPitchRateMs[r]) : double(kRateMs[r]) - 0.5;
}

// The time of a stage at rate inRate from level setting inFrom to inTo, in ms.
inline double StageMs(Kind inKind, int inRate, int inFrom, int inTo)
{
    return FullSwingMs(inKind, inRate) * std::abs(Level(inKind, inTo) - Level(inKind, inFrom));
}

// The longest an envelope of eight stages can take (each a full swing at rate 0), in ms.
inline double LongestEnvelopeMs(Kind inKind)
{
    return double(kMaxStages) * FullSwingMs(inKind, 0);
}

// The rate setting whose stage from inFrom to inTo lasts nearest to inMs; inKeep when the levels
// are equal (every rate takes no time then). The rates run from the slowest (0) to the fastest.
inline int RateForMs(Kind inKind, double inMs, int inFrom, int inTo, int inKeep)
{
    const double distance = std::abs(Level(inKind, inTo) - Level(inKind, inFrom));
    if (distance <= 0.0)
        return inKeep;
    int best = 0;
    double bestError = -1.0;
    for (int r = 0; r < kSettings; ++r)
    {
        const double error = std::abs(FullSwingMs(inKind, r) * distance - inMs);
        if (bestError < 0.0 || error < bestError)
        {
            best = r;
            bestError = error;
        }
    }
    return best;
}

} // namespace Corvane::Lumo::StageEnvelopeTimes
