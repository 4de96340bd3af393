#pragma once
// The product's LFO: an LFO that can fall silent after 1..8 cycles following each restart
// ("RetrigCount" 9 = never), so a key-retriggered LFO plays a fixed number of cycles per note.
// Threads: audio thread only.

#include "engine/modulation/LFO.h"

namespace Corvane::Processor {

class LumoVLfo : public dsp::LFO
{
public:
    static constexpr uint32_t kRetrigCount = kLfoParamCount; // 25

    explicit LumoVLfo(std::string name);

    void ResetState() override;
    bool Generate(const dsp::ProcessArgs& args) override;

    // Set by the engine on a key-retrigger parameter change (without a restart).
    bool mRunning = true;
    bool mCounting = false;
};

} // namespace Corvane::Processor
