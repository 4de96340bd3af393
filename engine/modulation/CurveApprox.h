#pragma once
// Cheap approximations shared by the modulation sources, so that per-value work avoids
// transcendental calls: a fast power of two (LFO fade curve) and a rational raised cosine
// (sample-and-hold glide, S-curve segments of the function curves).

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Corvane::dsp::CurveApprox {

constexpr float kPi = 3.1415927f;

// 2^z from a rational fit written straight into the float's bit pattern.
inline float FastPow2(float z)
{
    const float zc = z < -126.0f ? -126.0f : z;
    const float w = zc - std::trunc(zc) + (z < 0.0f ? 1.0f : 0.0f);
    const float v = (zc + 121.274055f + 27.728024f / (4.8425255f - w) - 1.4901291f * w) * 8388608.0f;
    const auto bits = static_cast<uint32_t>(static_cast<int32_t>(v));
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

// Numerator and denominator of the rational cosine with y = (pi q)^2:
// cos(pi q) ~ (39251520 - 18471600 y + 1075032 y^2 - 14615 y^3) / (39251520 + 1154160 y + 16632 y^2 + 127 y^3).
inline float CosineDenominator(float y)
{
    return ((127.0f * y + 16632.0f) * y + 1154160.0f) * y + 39251520.0f;
}

// (1 - cos(pi p)) / 2 for p in 0..1, as the sample-and-hold's cosine glide computes it.
inline float RaisedCosine(float p)
{
    const float a = kPi * p;
    const float y = a * a;
    return 0.5f + (0.5f * y * ((14615.0f * y - 1075032.0f) * y + 18471600.0f) - 19625760.0f) / CosineDenominator(y);
}

} // namespace Corvane::dsp::CurveApprox
