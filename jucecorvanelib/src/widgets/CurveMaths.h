#pragma once
// Small helpers the curve editors share.
// Threads: any (pure functions).

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::CurveMaths
{

// The value index of a discrete parameter (the host's rule: trunc(value x count), at most
// count - 1); 0 for a continuous one.
inline int ValueIndexOf(const DeclarativeUI::IParameterController& inController)
{
    const int count = int(inController.GetDiscreteValueCount());
    if (count <= 0)
        return 0;
    return std::clamp(int(inController.GetValue() * float(count)), 0, count - 1);
}

} // namespace Corvane::JuceCorvaneLib::CurveMaths
