/*
 * Evaluates two piecewise curves at a phase and blends the results by a morph amount. UpdateCurves
 * copies the parameters into mCurveA and mCurveB, and Evaluate reads only those copies, so a
 * changed parameter is heard after the next refresh. PreProcess does that refresh and has to run
 * before Process; RenderTables does its own, on the same cached curves.
 */
#include "engine/voices/PhaseDistortionGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/framework/TableIndex.h"

namespace Corvane::Processor {

using dsp::ModuleParam;

namespace {

// The generator's parameters as declared: the same for every generator (two a line), so built
// once, read-only afterwards, and shared.
const std::vector<ModuleParam>& GeneratorParameters()
{
    static const std::vector<ModuleParam> params = [] {
        using G = PhaseDistortionGenerator;
        std::vector<ModuleParam> p(G::kNumParameters);
        p[G::kALastActivePointIndex] = ModuleParam("ALastActivePointIndex", 16, 0.0f, 1.0f);
        p[G::kBLastActivePointIndex] = ModuleParam("BLastActivePointIndex", 16, 0.0f, 1.0f);
        // Names count from 1 and indices from 0, so BPointY3 is entry 65 + 2 = 67.
        const struct { uint32_t first; uint32_t count; const char* prefix; } groups[] = {
            {G::kAPointX, 16, "APointX"}, {G::kAPointY, 16, "APointY"}, {G::kATension, 15, "ATension"},
            {G::kBPointX, 16, "BPointX"}, {G::kBPointY, 16, "BPointY"}, {G::kBTension, 15, "BTension"},
        };
        for (const auto& g : groups)
            for (uint32_t k = 0; k < g.count; ++k)
                p[g.first + k].Rename(g.prefix + std::to_string(k + 1));
        for (uint32_t k = 0; k < 15; ++k)
            for (uint32_t base : {G::kATension, G::kBTension})
                p[base + k].DeclareMapped(MappingTools::PotardMappingType(1), false, -1000.0f, 1000.0f, 1.0f, 0.5f);
        return p;
    }();
    return params;
}

} // namespace

PhaseDistortionGenerator::PhaseDistortionGenerator(std::string name)
    : dsp::UnitModule(std::move(name), 2, 1, dsp::SharedParameters(GeneratorParameters()))
{
    mChanged[kALastActivePointIndex] = 1;
    mChanged[kBLastActivePointIndex] = 1;
    mAnyChanged = true;
}

void PhaseDistortionGenerator::Configure(uint32_t, float sampleRate) { mSampleRate = sampleRate; }

bool PhaseDistortionGenerator::PreProcess(const dsp::ProcessArgs&)
{
    UpdateCurves();
    return true;
}

void PhaseDistortionGenerator::Process(const dsp::ProcessArgs& args)
{
    // One evaluation per call: only the first sample of each buffer is used, and a missing input
    // counts as 0.
    const float x = args.mNumInputs >= 1 && args.mInputs[0] ? args.mInputs[0][0] : 0.0f;
    const float h = args.mNumInputs >= 2 && args.mInputs[1] ? args.mInputs[1][0] : 0.0f;
    if (args.mNumOutputs >= 1 && args.mOutputs[0])
        args.mOutputs[0][0] = Evaluate(x, h);
}

void PhaseDistortionGenerator::UpdateCurves()
{
    UpdateCurve(mCurveA, kALastActivePointIndex, kAPointX, kAPointY, kATension);
    UpdateCurve(mCurveB, kBLastActivePointIndex, kBPointX, kBPointY, kBTension);
}

void PhaseDistortionGenerator::UpdateCurve(Curve& c, uint32_t lastIndexParam, uint32_t xParam, uint32_t yParam,
                                           uint32_t tensionParam)
{
    const int n = dsp::TableIndex(mParams[lastIndexParam].GetValue(), 15);
    c.n = n;
    // n is the index of the last point in use, so 0 means a single point: EvaluateCurve then
    // returns Y[0] for every phase.
    if (n == 0) {
        c.X[0] = 1.0f;
        c.Y[0] = mParams[yParam].GetValue();
        return;
    }
    // The first and last points in use sit at 0 and 1 whatever their X parameters hold.
    c.X[0] = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float x0 = mParams[xParam + i].GetValue();
        const float x1 = mParams[xParam + i + 1].GetValue();
        const float y0 = mParams[yParam + i].GetValue();
        const float y1 = mParams[yParam + i + 1].GetValue();
        const float t = mParams[tensionParam + i].GetValue();
        if (i >= 1)
            c.X[i] = x0;
        if (c.Y[i] != y0)
            c.Y[i] = y0;
        if (c.T[i] != t)
            c.T[i] = t;
        bool heightChanged = false;
        if (y1 - y0 != c.D[i]) {
            c.D[i] = y1 - y0;
            heightChanged = true;
        }
        if (x1 - x0 != c.W[i]) {
            c.W[i] = x1 - x0;
            // A zero width keeps the inverse width of the previous setting.
            if (c.W[i] != 0.0f) {
                // From (0, 0) to (0.25, 0.5), W is 0.25, R is 4 and the slope S is 2.
                c.R[i] = 1.0f / c.W[i];
                c.S[i] = c.R[i] * c.D[i];
            }
        } else if (heightChanged) {
            c.S[i] = c.D[i] * c.R[i];
        }
    }
    c.X[n] = 1.0f;
    c.Y[n] = mParams[yParam + n].GetValue();
}

float PhaseDistortionGenerator::EvaluateCurve(const Curve& c, float x)
{
    const int n = c.n;
    int e = 1;
    // Equality counts as passed, so a vertical step yields the later height: with X at 0, 0.5,
    // 0.5, 1, phase 0.5 ends at i = 2.
    while (e <= n && x >= c.X[e])
        ++e;
    const int i = e - 1;
    if (i == n)
        return c.Y[n];
    // After the first segment the search ensures X[i] <= x < X[i + 1]; this covers a zero-width
    // first segment and a phase below 0.
    if (c.X[i + 1] == c.X[i])
        return c.Y[i];
    const float t = c.T[i];
    // Near zero tension expm1(-a) tends to 0, so the quotients below give way to a straight line.
    if (std::abs(t) < 0.0001f)
        return c.Y[i] + (x - c.X[i]) * c.S[i];
    if (t >= 1000.0f)
        return c.Y[i];
    if (t <= -1000.0f)
        return c.Y[i + 1];
    const float w = c.X[i + 1] - c.X[i];
    const float a = std::abs(t);
    float r;
    // Inside the segment the exponents stay at or below 0, so they cannot overflow. Halfway along
    // with t = -2 the quotient is 0.632 / 0.865, 73% of the height; t = 2 mirrors that to 27%.
    if (t < 0.0f)
        r = c.Y[i] + (c.Y[i + 1] - c.Y[i]) * std::expm1(-a * (x - c.X[i]) / w) / std::expm1(-a);
    else
        r = c.Y[i + 1] + (c.Y[i] - c.Y[i + 1]) * std::expm1(-a * (c.X[i + 1] - x) / w) / std::expm1(-a);
    return std::clamp(r, std::min(c.Y[i], c.Y[i + 1]), std::max(c.Y[i], c.Y[i + 1]));
}

float PhaseDistortionGenerator::Evaluate(float x, float h) const
{
    const float a = EvaluateCurve(mCurveA, x);
    const float b = EvaluateCurve(mCurveB, x);
    // h is not limited here: values outside 0 to 1 extrapolate beyond the two curves.
    return a + (b - a) * h;
}

void PhaseDistortionGenerator::RenderTables(float morph, float* wave, float* phase)
{
    UpdateCurves();
    float a[128];
    float b[128];
    float x = 0.0f;
    for (int j = 0; j < 128; ++j) {
        a[j] = EvaluateCurve(mCurveA, x);
        b[j] = EvaluateCurve(mCurveB, x);
        // The step is 1/128, a power of two, so the running sum has no rounding error.
        x += 0.0078125f;
    }
    for (int j = 0; j < 128; ++j) {
        phase[j] = a[j] + (b[j] - a[j]) * morph;
        wave[j] = -std::cos(6.2831855f * phase[j]);
    }
}

} // namespace Corvane::Processor
