#pragma once
// The response curve of one mapping slot, shared by the message thread's arithmetic and the audio
// thread's expansion: the first k + 1 points (k the active segments) of the slot's curve, walked
// segment by segment; without an active segment the curve is the identity.
// Threads: any; it reads only its arguments.

#include "vodizivudo/src/Macros/MappingRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Corvane::VodizivUdo
{

// The active segments of a curve of inPoints points whose point-index parameter is inIndex.
inline int32_t ActiveCurveSegments(int32_t inPoints, float inIndex)
{
    return inPoints > 0 ? std::min(inPoints - 1, int32_t(inIndex * float(inPoints))) : 0;
}

// The curve's value at source s. A switch target takes the start of its segment, never a value
// between two points; at s = 1 a segment ending at x = 1 gives its end. Every segment is looked at
// and a later match overrides an earlier one; a segment of zero width is skipped.
inline float EvaluateMappingCurve(const float* inX, const float* inY, int32_t inSegments, bool inSwitch, float inSource)
{
    float d = inSource;
    for (int32_t i = 0; i < inSegments; ++i)
    {
        const float x0 = inX[i];
        const float x1 = inX[i + 1];
        if (x0 == x1)
            continue;
        if (x0 <= inSource && inSource < x1)
            d = inSwitch ? inY[i] : (inSource - x0) * (inY[i + 1] - inY[i]) / (x1 - x0) + inY[i];
        else if (inSource == 1.0f && x1 == 1.0f)
            d = inY[i + 1];
    }
    return d;
}

// The values of a slot's curve as one evaluation reads them.
struct CurvePoints
{
    int32_t mSegments = 0;
    bool mSwitch = false;
    std::array<float, kMaxCurvePoints> mX{};
    std::array<float, kMaxCurvePoints> mY{};

    float At(float inSource) const { return EvaluateMappingCurve(mX.data(), mY.data(), mSegments, mSwitch, inSource); }
};

} // namespace Corvane::VodizivUdo
