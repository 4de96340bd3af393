#pragma once
// The point/segment curve model shared by the function generators (16 points, parameters from
// index 14) and the combinator's function tool (12 points, parameters from index 0).
//
// Parameter layout relative to the first index F, for P points:
//   F+0 "LastActivePointIndex", F+1 "RandomAmount", F+2 "Bipolar", F+3 "Scale",
//   F+4 "FeedbackNextPoint", F+5 "FeedbackPositionInSegment", F+6 "TensionMode",
//   then P "PointX", P "PointY", P-1 "Tension", P "RandomX", P "RandomY".
//
// The owner (CRTP) supplies:
//   float CurvePlain(uint32_t index)              plain value of one of its parameters
//   void  CurveFeedback(uint32_t index, float v)  the owner's plain write of a feedback value
// Audio thread only; nothing allocates.

#include "engine/modulation/CurveApprox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Corvane::dsp {

template <unsigned P, class Derived, unsigned First, bool Reserved>
class FunctionHelper
{
public:
    static constexpr uint32_t kPoints = P;
    static constexpr uint32_t kLastActive = First + 0;
    static constexpr uint32_t kRandomAmount = First + 1;
    static constexpr uint32_t kBipolar = First + 2;
    static constexpr uint32_t kScale = First + 3;
    static constexpr uint32_t kFeedbackNextPoint = First + 4;
    static constexpr uint32_t kFeedbackPosition = First + 5;
    static constexpr uint32_t kTensionMode = First + 6;
    static constexpr uint32_t kPointX = First + 7;
    static constexpr uint32_t kPointY = kPointX + P;
    static constexpr uint32_t kTension = kPointY + P;
    static constexpr uint32_t kRandomX = kTension + P - 1;
    static constexpr uint32_t kRandomY = kRandomX + P;
    static constexpr uint32_t kCurveParamEnd = kRandomY + P; // one past the curve's parameters
    static constexpr uint32_t kCurveParamCount = kCurveParamEnd - First;

    // The curve model's precomputation from the parameter values (the generator's PreProcess
    // step 4 a..f); scaleChanged tells whether "Scale" is marked changed.
    void PrecomputeCurve(bool scaleChanged)
    {
        auto& d = Self();
        if (scaleChanged)
            mScale = d.CurvePlain(kScale);
        const auto n = static_cast<uint32_t>(std::max(0.0f, d.CurvePlain(kLastActive)));
        mLastPoint = std::min<uint32_t>(n, P - 1);
        const uint32_t N = static_cast<uint32_t>(mLastPoint);
        for (uint32_t k = 0; k < N; ++k)
        {
            const float xk = d.CurvePlain(kPointX + k);
            mPointTime[k] = k == 0 ? 0.0f : std::max(xk, mPointTime[k - 1]);
            const float x1 = d.CurvePlain(kPointX + k + 1);
            const float y0 = d.CurvePlain(kPointY + k);
            const float y1 = d.CurvePlain(kPointY + k + 1);
            const float b = d.CurvePlain(kTension + k);
            const float w = x1 - xk;
            const float h = y1 - y0;
            if (mPointLevel[k] != y0 || mTension[k] != b || mSegmentWidth[k] != w || mSegmentRise[k] != h)
            {
                const bool widthChanged = mSegmentWidth[k] != w;
                const bool riseChanged = mSegmentRise[k] != h;
                mPointLevel[k] = y0;
                mTension[k] = b;
                mSegmentWidth[k] = w;
                mSegmentRise[k] = h;
                if (widthChanged)
                {
                    mInverseWidth[k] = w != 0.0f ? 1.0f / w : 0.0f;
                    mSlope[k] = h * mInverseWidth[k];
                }
                else if (riseChanged)
                    mSlope[k] = h * mInverseWidth[k];
            }
        }
        mPointTime[N] = mLastPointAtEnd ? 1.0f : d.CurvePlain(kPointX + N);
        if (mEndMargin != 0.0f && mPointTime[N] == 1.0f)
        {
            mPointTime[N] = 1.0f - mEndMargin;
            for (uint32_t j = N; j-- > 0;)
            {
                if (mPointTime[j] < mPointTime[j + 1])
                    break;
                mPointTime[j] -= mEndMargin;
            }
        }
        mPointLevel[N] = d.CurvePlain(kPointY + N);
    }

    // Inverse widths and slopes of the active segments from the stored widths and rises.
    void RecomputeSlopes()
    {
        for (uint32_t k = 0; k < mLastPoint; ++k)
        {
            mInverseWidth[k] = mSegmentWidth[k] != 0.0f ? 1.0f / mSegmentWidth[k] : 0.0f;
            mSlope[k] = mSegmentRise[k] * mInverseWidth[k];
        }
    }

    static constexpr float kNoOverride = -1.0f;

    // The curve value at position u (after bipolar and scale); o overrides the start level of
    // the current segment unless it is kNoOverride. Publishes the two feedback parameters.
    float Evaluate(float u, float o)
    {
        auto& d = Self();
        const uint32_t N = static_cast<uint32_t>(mLastPoint);
        u = std::clamp(u, 0.0f, mPointTime[N]);
        uint32_t i = N + 1;
        for (uint32_t c = 1; c <= N; ++c)
            if (u < mPointTime[c])
            {
                i = c;
                break;
            }
        const uint32_t k = i - 1;
        float v;
        float pos;
        uint32_t next;
        if (k == N)
        {
            v = mPointLevel[N];
            pos = 1.0f;
            next = N;
        }
        else
        {
            const float x0 = mPointTime[k];
            const float x1 = mPointTime[i];
            const float y1 = mPointLevel[i];
            const bool overridden = o != kNoOverride;
            const float y0 = overridden ? o : mPointLevel[k];
            const float b = mTension[k];
            if (x1 == x0)
                v = y0;
            else
                v = Segment(static_cast<int>(d.CurvePlain(kTensionMode)), u, x0, x1, y0, y1, b, k, overridden, o);
            const float span = mPointTime[i] - mPointTime[k];
            pos = span > 0.0f ? (u - mPointTime[k]) / span : 1.0f;
            pos = std::clamp(pos, 0.0f, 1.0f);
            next = std::clamp<uint32_t>(i, 1, std::max<uint32_t>(N, 1));
        }
        d.CurveFeedback(kFeedbackPosition, pos);
        d.CurveFeedback(kFeedbackNextPoint, static_cast<float>(next));
        return ApplyScale(v, d.CurvePlain(kBipolar) >= 0.5f);
    }

    // A level mapped as the curve's output is: bipolar (2v - 1) S, else v S (minus S when S < 0).
    float ApplyScale(float v, bool bipolar) const
    {
        if (bipolar)
            return (2.0f * v - 1.0f) * mScale;
        float r = v * mScale;
        if (mScale < 0.0f)
            r -= mScale;
        return r;
    }

    bool mLastPointAtEnd = true;
    float mEndMargin = 0.0f;
    float mScale = 1.0f;
    float mPointTime[P] = {};
    float mPointLevel[P] = {};
    float mTension[P - 1] = {};
    float mSegmentWidth[P - 1] = {};
    float mSegmentRise[P - 1] = {};
    float mInverseWidth[P - 1] = {};
    float mSlope[P - 1] = {};
    uint64_t mLastPoint = 2;

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    float Segment(int mode, float u, float x0, float x1, float y0, float y1, float b, uint32_t k, bool overridden,
                  float o) const
    {
        if (mode == 1)
            return SCurve(u, x0, x1, y0, y1, b);
        if (mode != 0)
            return 0.0f;
        if (std::fabs(b) < 0.0001f)
        {
            const float s = overridden ? (y1 - o) * mInverseWidth[k] : mSlope[k];
            return y0 + (u - x0) * s;
        }
        if (b >= 1000.0f)
            return y0;
        if (b <= -1000.0f)
            return y1;
        float v;
        if (b < 0.0f)
            v = y0 + (y1 - y0) * std::expm1(b * (u - x0) / (x1 - x0)) / std::expm1(b);
        else
            v = y1 + (y0 - y1) * std::expm1(-b * (x1 - u) / (x1 - x0)) / std::expm1(-b);
        return std::clamp(v, std::min(y0, y1), std::max(y0, y1));
    }

    static float SCurve(float u, float x0, float x1, float y0, float y1, float b)
    {
        constexpr float D = 0.28721693f; // 1 / (e^1.5 - 1)
        const float p = (u - x0) / (x1 - x0);
        float r;
        float z;
        if (b >= 0.0f)
        {
            const float e = D * (1000.0f * std::exp(0.0015f * b) - 1000.0f) + 1.0f;
            const float q = std::pow(p, e);
            const float a = CurveApprox::kPi * q;
            z = a * a;
            r = z * 0.5f * ((14615.0f * z - 1075032.0f) * z + 18471600.0f) - 19625760.0f;
        }
        else
        {
            const float e = D * (1000.0f * std::exp(-0.0015f * b) - 1000.0f) + 1.0f;
            const float q = std::pow(1.0f - p, e);
            const float a = CurveApprox::kPi * q;
            z = a * a;
            r = z * 0.5f * ((-14615.0f * z + 1075032.0f) * z - 18471600.0f) + 19625760.0f;
        }
        const float E = std::clamp(r / CurveApprox::CosineDenominator(z) + 0.5f, 0.0f, 1.0f);
        return y0 + (y1 - y0) * E;
    }
};

} // namespace Corvane::dsp
