#pragma once

// Curves with a range of their own or a bend: harmonic ratios, piecewise linear, inverse
// (reciprocal interpolation) and semitones to frequency.

#include "basictools/math/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

// 1/h at 0, 1 at 0.5, h at 1.
class HarmonicMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::Harmonic;
    explicit HarmonicMapping(float h) : mH(h) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParameter() const override { return mH; }
    void MapBlock(float* values, uint32_t count) const override;
    bool HasOwnRange() const override { return true; }

private:
    float mH;
};

// v at three quarters of the travel.
class PiecewiseLinearPotardMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::PiecewiseLinear;
    explicit PiecewiseLinearPotardMapping(float v) : mV(v) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParameter() const override { return mV; }

private:
    float mV;
};

// Plain value as the reciprocal of an interpolation of reciprocals over min..max, normalised
// back onto min..max (falls from 1 to 0). Throws CException when the range crosses 0 or is
// not increasing.
class InversePotardMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::Inverse;
    InversePotardMapping(float min, float max);
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParameter() const override { return mMin; }
    float GetSecondParameter() const override { return mMax; }

private:
    float mMin;
    float mInvMax;
    float mMax;
    float mInvMin;
};

// f0 at 0, rising by (N - 1) semitones to 1.
class SemiToneToFreqMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::SemiToneToFreq;
    SemiToneToFreqMapping(float f0, float count);
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParameter() const override { return mF0; }
    float GetSecondParameter() const override { return mSemitones + 1.0f; }
    bool HasOwnRange() const override { return true; }

private:
    float mF0;
    float mSemitones;
    float mTwelfth = 0.083333336f;
    float mInvF0;
    float mInvSemitones;
};

} // namespace Corvane::MappingTools
