#pragma once
// The engine module behind the two custom waveforms of a synthesis line: two user-drawn phase
// transfer curves A and B (up to 16 points, segments with exponential tension) morphed by the
// line's DCW amount. Pure function of its curve data and inputs, so one generator serves every
// voice of its line. Audio thread only.

#include <string>

#include "engine/framework/UnitModule.h"

namespace Corvane::Processor {

class PhaseDistortionGenerator : public dsp::UnitModule
{
public:
    static constexpr uint32_t kNumParameters = 96;
    static constexpr uint32_t kMaxPoints = 16;

    // Parameter indices.
    static constexpr uint32_t kALastActivePointIndex = 0;
    static constexpr uint32_t kBLastActivePointIndex = 1;
    static constexpr uint32_t kAPointX = 2;   // 16 values
    static constexpr uint32_t kAPointY = 18;  // 16 values
    static constexpr uint32_t kATension = 34; // 15 values
    static constexpr uint32_t kBPointX = 49;
    static constexpr uint32_t kBPointY = 65;
    static constexpr uint32_t kBTension = 81;

    explicit PhaseDistortionGenerator(std::string name);

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override {}
    bool PreProcess(const dsp::ProcessArgs& args) override;
    void Process(const dsp::ProcessArgs& args) override;

    // Refreshes the cached curve data from the parameters, recomputing only what changed.
    void UpdateCurves();
    // 128-point display: phase[j] = morphed transfer at j/128, wave[j] = -cos(2 pi phase[j]).
    void RenderTables(float morph, float* wave, float* phase);

    // The morphed transfer for phase x and morph h (curve data as last refreshed).
    float Evaluate(float x, float h) const;

    struct Curve
    {
        float X[16] = {};
        float Y[16] = {};
        float T[16] = {};
        float W[15] = {};
        float D[15] = {};
        float R[15] = {};
        float S[15] = {};
        int n = 0;
    };

    Curve mCurveA;
    Curve mCurveB;
    float mSampleRate = 0.0f;

private:
    void UpdateCurve(Curve& c, uint32_t lastIndexParam, uint32_t xParam, uint32_t yParam, uint32_t tensionParam);
    static float EvaluateCurve(const Curve& c, float x);
};

} // namespace Corvane::Processor
