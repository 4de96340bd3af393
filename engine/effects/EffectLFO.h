#pragma once
// The engine's LFO as the chorus and the phaser hold it: named "LFO", seeded from the clock,
// default-constructible so that containers can embed it. Threads: as dsp::LFO.

#include "engine/effects/EffectUnit.h"
#include "engine/modulation/LFO.h"

namespace Corvane::dsp {

class EffectLFO : public LFO
{
public:
    EffectLFO()
        : LFO("LFO", 0)
    {
    }
};

} // namespace Corvane::dsp
