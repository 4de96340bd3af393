#pragma once
// The arpeggiator's clock: a generator used only for its phase, trigger and cycle buffers.
// Row 0 modulates its rate once per block. Threads: audio thread only.

#include "engine/modulation/IGenerator.h"

namespace Corvane::engine {

class ArpSeqPhaseHelper : public dsp::IGenerator
{
public:
    ArpSeqPhaseHelper() : dsp::IGenerator("", 1, 0, {}) {}
    bool Generate(const dsp::ProcessArgs&) override { return true; }
};

} // namespace Corvane::engine
