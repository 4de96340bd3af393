/*
 * Converts decibels to linear gain: 20 dB gives about 10.
 */
#include "engine/effects/EffectUnit.h"

#include <cmath>

namespace Corvane::dsp {

float DbToGain(float dB)
{
    return std::exp2(dB * 0.1660964f);
}

} // namespace Corvane::dsp
