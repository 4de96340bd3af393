#pragma once
// Response curves of 128 values filled by straight lines between breakpoints. The eight curves
// of the synth are built once at library load and only read afterwards (any thread).

#include <cstdint>

namespace Corvane::Lumo {

struct CurveTable
{
    struct Point
    {
        uint16_t x;
        float y;
    };

    void Reset();
    void AddPoint(uint16_t x, float y);
    // Fills the values between neighbouring breakpoints; values after the last stay 0.
    void Build();

    // Float-key lookup: entry 0 at or below 0, entry 127 at or above 127, linear in between.
    float Lookup(float key) const;
    float operator[](int index) const { return values[index]; }

    float values[128] = {};
    Point points[128] = {};
    uint16_t pointCount = 0;
};

extern const CurveTable vibratoRateCurve;
extern const CurveTable vibratoDelayCurve;
extern const CurveTable glideTimeCurve;
extern const CurveTable velocityCurve;
extern const CurveTable dcwLimitCurve;
extern const CurveTable resonanceLimitCurve;
extern const CurveTable dcwKeyFollowCurve;
extern const CurveTable doubleSineLimitCurve;

} // namespace Corvane::Lumo
