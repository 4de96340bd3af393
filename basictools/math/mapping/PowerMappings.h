#pragma once

// The plain, power and exponential curves.

#include "basictools/math/mapping/IPotardMapping.h"

namespace Corvane::MappingTools
{

class LinearPotardMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::Linear;
    float Map(float x) const override { return x; }
    float Unmap(float y) const override { return y; }
    void MapBlock(float*, uint32_t) const override {}
};

class ReversePotardMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::Reverse;
    float Map(float x) const override { return 1.0f - x; }
    float Unmap(float y) const override { return 1.0f - y; }
    void MapBlock(float* values, uint32_t count) const override;
};

// x^p
class PolynomialPotardMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::Polynomial;
    explicit PolynomialPotardMapping(float power) : mPower(power) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParameter() const override { return mPower; }
    void MapBlock(float* values, uint32_t count) const override;

protected:
    float mPower;
};

// 1 - (1 - x)^p
class InvPolynomialPotardMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::InvPolynomial;
    explicit InvPolynomialPotardMapping(float power) : mPower(power) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParameter() const override { return mPower; }
    void MapBlock(float* values, uint32_t count) const override;

protected:
    float mPower;
};

// (e^(k x) - 1) / (e^k - 1)
class ExponentialPotardMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::Exponential;
    explicit ExponentialPotardMapping(float k);
    // For curves given by their constants (the "PotA" taper).
    ExponentialPotardMapping(float k, float scale) : mK(k), mScale(scale) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParameter() const override { return mK; }
    void MapBlock(float* values, uint32_t count) const override;

protected:
    float mK;
    float mScale;   // 1 / (e^k - 1)
};

// The exponential curve mirrored around (0.5, 0.5).
class BipolarExpPotardMapping : public ExponentialPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::BipolarExp;
    explicit BipolarExpPotardMapping(float k) : ExponentialPotardMapping(k) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    void MapBlock(float* values, uint32_t count) const override;
};

// 0.5 + 0.5 sign(d) |d|^p with d = 2x - 1.
class BipolarPolynomialPotardMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::BipolarPolynomial;
    explicit BipolarPolynomialPotardMapping(float power) : mPower(power) {}
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetParameter() const override { return mPower; }

private:
    float mPower;
};

// A power curve below the centre and an inverted one above it, both through (c, c).
class BipolarVariableCenterInvPowPotardMapping : public InvPolynomialPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::BipolarVariableCenterInvPow;
    BipolarVariableCenterInvPowPotardMapping(float power, float center)
        : InvPolynomialPotardMapping(power), mCenter(center)
    {
    }
    float Map(float x) const override;
    float Unmap(float y) const override;
    float GetSecondParameter() const override { return mCenter; }
    void MapBlock(float* values, uint32_t count) const override;

private:
    float Curve(float x, float power) const;
    float mCenter;
};

} // namespace Corvane::MappingTools
