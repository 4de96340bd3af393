// The EQ spectrum display's response curves against the sections' closed forms: a flat
// equaliser, a shelf's full gain at one end, half of it at its corner and none at the other end,
// the corner bell of the curve amount, a bell's gain at its centre for every Q, the filter pair's
// -6.02 dB (Q 0.5) and 20 log10 Q at the corner, and the widget's own Q and resonance curves.

#include "jucecorvanelib/src/widgets/EQResponseCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{
float EqAt(const EQResponse::Equaliser& inSettings, float inFrequency)
{
    float db = 0.0f;
    EQResponse::EqualiserCurve(inSettings, &inFrequency, 1, &db);
    return db;
}

float FilterAt(const EQResponse::FilterPair& inSettings, float inFrequency)
{
    float db = 0.0f;
    EQResponse::FilterCurve(inSettings, &inFrequency, 1, &db);
    return db;
}
} // namespace

TEST(EQResponseCurves, EqualiserSectionsAgainstTheirClosedForms)
{
    EQResponse::Equaliser flat;
    flat.mLowCurve = 1.0f;
    flat.mBellQ = 7.0f;
    flat.mHighCurve = 0.3f;
    std::vector<float> frequencies, curve(64);
    for (int i = 0; i < 64; ++i)
        frequencies.push_back(10.0f * std::pow(1.12f, float(i)));
    EQResponse::EqualiserCurve(flat, frequencies.data(), frequencies.size(), curve.data());
    for (const float db : curve)
        EXPECT_NEAR(db, 0.0f, 1e-4f);

    struct Case
    {
        const char* mWhat;
        EQResponse::Equaliser mSettings;
        float mFrequency;
        float mDb;
    };
    EQResponse::Equaliser low;
    low.mLowFrequency = 200.0f;
    low.mLowGain = 12.0f;
    EQResponse::Equaliser curved = low;
    curved.mLowCurve = 1.0f;   // Q 0.707 and a bell of -10.8 dB at the corner: +6 - 10.8
    EQResponse::Equaliser high;
    high.mHighFrequency = 5000.0f;
    high.mHighGain = -9.0f;
    const auto bell = [](float inQ) {
        EQResponse::Equaliser settings;
        settings.mBellFrequency = 1500.0f;
        settings.mBellGain = 6.0f;
        settings.mBellQ = inQ;
        return settings;
    };
    for (const Case& c : {Case{"low shelf at 0 Hz", low, 0.0f, 12.0f}, Case{"low shelf at its corner", low, 200.0f, 6.0f},
                          Case{"low shelf far above", low, 200000.0f, 0.0f},
                          Case{"curved low shelf at its corner", curved, 200.0f, 6.0f - 10.8f},
                          Case{"curved low shelf at 0 Hz", curved, 0.0f, 12.0f},
                          Case{"high shelf far above", high, 5e6f, -9.0f}, Case{"high shelf at its corner", high, 5000.0f, -4.5f},
                          Case{"high shelf far below", high, 5.0f, 0.0f}, Case{"narrow bell at its centre", bell(12.0f), 1500.0f, 6.0f},
                          Case{"wide bell at its centre", bell(0.1f), 1500.0f, 6.0f},
                          Case{"bell far away", bell(4.0f), 15.0f, 0.0f}})
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_NEAR(EqAt(c.mSettings, c.mFrequency), c.mDb, 0.01f);
    }
}

TEST(EQResponseCurves, FilterPairAndTheWidgetsCurves)
{
    EQResponse::FilterPair lowPass;
    lowPass.mLowPassFrequency = 1000.0f;
    lowPass.mHighPassOn = false;
    EXPECT_NEAR(FilterAt(lowPass, 1000.0f), -6.0206f, 1e-3f);   // Q 0.5
    lowPass.mLowPassResonance = 1.0f;
    EXPECT_NEAR(FilterAt(lowPass, 1000.0f), -20.0f * std::log10(2.0f - 1.9636412f), 1e-3f);   // about +28.8 dB
    EXPECT_NEAR(FilterAt(lowPass, 10.0f), 0.0f, 1e-3f);
    const float q = 2.0f - 1.9636412f;   // 1 / Q at resonance 1; a decade above: u = 100
    EXPECT_NEAR(FilterAt(lowPass, 10000.0f), -10.0f * std::log10(99.0f * 99.0f + 100.0f * q * q), 1e-3f);
    EQResponse::FilterPair off;
    off.mLowPassOn = false;
    off.mHighPassOn = false;
    EXPECT_EQ(FilterAt(off, 123.0f), 0.0f);
    EQResponse::FilterPair highPass;
    highPass.mLowPassOn = false;
    highPass.mHighPassFrequency = 100.0f;
    EXPECT_NEAR(FilterAt(highPass, 100.0f), -6.0206f, 1e-3f);
    EXPECT_NEAR(FilterAt(highPass, 10000.0f), 0.0f, 1e-3f);
    EXPECT_TRUE(std::isinf(FilterAt(highPass, 0.0f)));

    EXPECT_NEAR(EQResponse::BellQ(0.0f), 0.1f, 1e-6f);
    EXPECT_NEAR(EQResponse::BellQ(1.0f), 12.0f, 1e-4f);
    EXPECT_NEAR(EQResponse::BellQ(0.5f), 1.0f, 0.05f);
    EXPECT_NEAR(EQResponse::BellQ(2.0f), 12.0f, 1e-4f);   // clamped
    EXPECT_NEAR(EQResponse::Resonance(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EQResponse::Resonance(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(EQResponse::Resonance(0.5f), 0.76f, 0.01f);
}
