#include "basictools/math/mapping/PowerMappings.h"

#include "basictools/math/mapping/FastMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

using namespace FastMath;

void ReversePotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 one = _mm_set1_ps(1.0f);
    ForEachGroup(values, count, [&](__m128 v) { return _mm_sub_ps(one, v); });
}

float PolynomialPotardMapping::Map(float x) const
{
    return powf(x, mPower);
}

float PolynomialPotardMapping::Unmap(float y) const
{
    return powf(y, 1.0f / mPower);
}

void PolynomialPotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 power = _mm_set1_ps(mPower);
    const __m128 zero = _mm_setzero_ps();
    ForEachGroup(values, count, [&](__m128 v) {
        const __m128 mapped = Exp(_mm_mul_ps(power, Log(v)));
        return _mm_andnot_ps(_mm_cmpeq_ps(v, zero), mapped);
    });
}

float InvPolynomialPotardMapping::Map(float x) const
{
    return 1.0f - powf(1.0f - x, mPower);
}

float InvPolynomialPotardMapping::Unmap(float y) const
{
    return 1.0f - powf(1.0f - y, 1.0f / mPower);
}

void InvPolynomialPotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 power = _mm_set1_ps(mPower);
    const __m128 one = _mm_set1_ps(1.0f);
    ForEachGroup(values, count, [&](__m128 v) {
        const __m128 u = _mm_sub_ps(one, v);
        const __m128 mapped = _mm_sub_ps(one, Exp(_mm_mul_ps(power, Log(u))));
        return Select(_mm_cmpeq_ps(u, _mm_setzero_ps()), one, mapped);
    });
}

ExponentialPotardMapping::ExponentialPotardMapping(float k) : mK(k), mScale(1.0f / (expf(k) - 1.0f))
{
}

float ExponentialPotardMapping::Map(float x) const
{
    return (expf(mK * x) - 1.0f) * mScale;
}

float ExponentialPotardMapping::Unmap(float y) const
{
    return logf(y / mScale + 1.0f) / mK;
}

void ExponentialPotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 k = _mm_set1_ps(mK);
    const __m128 scale = _mm_set1_ps(mScale);
    const __m128 one = _mm_set1_ps(1.0f);
    ForEachGroup(values, count, [&](__m128 v) { return _mm_mul_ps(_mm_sub_ps(Exp(_mm_mul_ps(k, v)), one), scale); });
}

float BipolarExpPotardMapping::Map(float x) const
{
    if (x > 0.5f)
        return 0.5f * mScale * (expf(mK * (2.0f * x - 1.0f)) - 1.0f) + 0.5f;
    return 0.5f * mScale * (1.0f - expf(mK * (1.0f - 2.0f * x))) + 0.5f;
}

float BipolarExpPotardMapping::Unmap(float y) const
{
    if (y > 0.5f)
        return logf((2.0f * y - 1.0f) / mScale + 1.0f) * 0.5f / mK + 0.5f;
    return 0.5f - logf((1.0f - 2.0f * y) / mScale + 1.0f) * 0.5f / mK;
}

void BipolarExpPotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 k = _mm_set1_ps(mK);
    const __m128 scale = _mm_set1_ps(mScale);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 minusHalf = _mm_set1_ps(-0.5f);
    ForEachGroup(values, count, [&](__m128 v) {
        const __m128 lower = _mm_cmple_ps(v, half);
        const __m128 twice = _mm_mul_ps(two, v);
        const __m128 t = Select(lower, _mm_sub_ps(one, twice), _mm_sub_ps(twice, one));
        const __m128 g = Select(lower, minusHalf, half);
        return _mm_add_ps(half, _mm_mul_ps(_mm_mul_ps(g, scale), _mm_sub_ps(Exp(_mm_mul_ps(k, t)), one)));
    });
}

float BipolarPolynomialPotardMapping::Map(float x) const
{
    const float d = 2.0f * x - 1.0f;
    return 0.5f + 0.5f * copysignf(powf(fabsf(d), mPower), d);
}

float BipolarPolynomialPotardMapping::Unmap(float y) const
{
    const float d = 2.0f * y - 1.0f;
    return 0.5f + 0.5f * copysignf(powf(fabsf(d), 1.0f / mPower), d);
}

float BipolarVariableCenterInvPowPotardMapping::Curve(float x, float power) const
{
    const float c = mCenter;
    if (x <= c)
        return c * powf(x / c, power);
    return c + (1.0f - c) * (1.0f - powf((c - x) / (1.0f - c) + 1.0f, power));
}

float BipolarVariableCenterInvPowPotardMapping::Map(float x) const
{
    return Curve(x, mPower);
}

float BipolarVariableCenterInvPowPotardMapping::Unmap(float y) const
{
    return Curve(y, 1.0f / mPower);
}

void BipolarVariableCenterInvPowPotardMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 c = _mm_set1_ps(mCenter);
    const __m128 power = _mm_set1_ps(mPower);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 oneMinusC = _mm_sub_ps(one, c);
    const __m128 r = Reciprocal(oneMinusC);
    ForEachGroup(values, count, [&](__m128 v) {
        const __m128 lower = _mm_cmple_ps(v, c);
        const __m128 g = Select(lower, _mm_div_ps(v, c), _mm_sub_ps(one, _mm_mul_ps(_mm_sub_ps(v, c), r)));
        const __m128 powered = _mm_sub_ps(one, Exp(_mm_mul_ps(power, Log(g))));
        const __m128 big = Select(_mm_cmpeq_ps(g, zero), one, powered);
        return Select(lower, _mm_mul_ps(_mm_sub_ps(one, big), c), _mm_add_ps(_mm_mul_ps(big, oneMinusC), c));
    });
}

} // namespace Corvane::MappingTools
