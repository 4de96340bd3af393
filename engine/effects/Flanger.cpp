#include "engine/effects/Flanger.h"

namespace Corvane::dsp {

Flanger::Flanger(const std::string& name)
    : EffectContainer<Chorus>(name, 5, 2, std::in_place, std::string("Chorus"))
{
    AddOwnParameter(PlainParam("MinDelay"));
    AddOwnParameter(PlainParam("DepthFlanger"));
    DeclareMappedParameter(Chorus::kDelay, kMapLinear, 0.0f, 30.0f, 1.0f);
    DeclareMappedParameter(Chorus::kDepth, kMapLinear, 0.0f, 10.0f, 1.0f);
    DeclareMappedParameter(Chorus::kDryWet, kMapLinear, 0.0f, 1.0f, 1.0f);
    DeclareMappedParameter(Chorus::kFeedback, kMapLinear, -1.0f, 1.0f, 1.0f);
    DeclareSteppedParameter(Chorus::kVoices, 8, 1.0f, 1.0f);
    GetChorus().SetParameterPlainValue(Chorus::kVoices, 1.0f);
    GetChorus().SetParameterValue(Chorus::kLPFOn, 1.0f);
    GetChorus().SetParameterValue(Chorus::kHPFOn, 1.0f);
}

void Flanger::ApplyOwnParameters()
{
    const float m = OwnPlain(kMinDelay);
    const float d = OwnPlain(kDepthFlanger);
    GetChorus().SetParameterPlainValue(Chorus::kDepth, d);
    GetChorus().SetParameterPlainValue(Chorus::kDelay, m + d);
}

void Flanger::ResetWithFlag(bool flag)
{
    // The chorus settles its delay on its own settings as it resets (a load ends with a reset):
    // they are the flanger's before it does, not what the load wrote into them.
    ApplyOwnParameters();
    EffectContainer<Chorus>::ResetWithFlag(flag);
}

void Flanger::Initialize(bool)
{
    ApplyOwnParameters();
}

bool Flanger::PreProcess(const ProcessArgs&)
{
    // The chorus's delay and depth are parameters of its own, which a preset load or a host state
    // writes too (files hold them at their defaults): they follow the flanger's at every block,
    // changed or not (a setter flags only a value that differs), so that a load that leaves the
    // flanger's settings as they were does not leave the chorus as the file says.
    ApplyOwnParameters();
    return true;
}

void Flanger::Process(const ProcessArgs& args)
{
    RunModule(GetChorus(), args);
}

} // namespace Corvane::dsp
