#pragma once
// Type 0 of an effect slot: copies its stereo input to its stereo output. Its one parameter,
// "Dummy", only reserves the slot's index 0. Audio thread only after construction.

#include "engine/effects/EffectUnit.h"

namespace Corvane::dsp {

class BypassedModule : public EffectUnit
{
public:
    explicit BypassedModule(const std::string& name = "");

    void Configure(uint32_t, float) override {}
    void Initialize(bool) override {}
    bool PreProcess(const ProcessArgs&) override { return true; }
    void Process(const ProcessArgs& args) override;
};

} // namespace Corvane::dsp
