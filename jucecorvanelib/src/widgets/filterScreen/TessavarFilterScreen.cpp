/*
 * Draws a two-pole response whose numerator is blended by a morph value or replaced by a band-pass
 * one. The mode arrives either through the parameter or, without one, through a text slot, and
 * both routes end in the same two fields. ComputeResponse reads these with the base's cutoff and
 * resonance.
 */
#include "jucecorvanelib/src/widgets/filterScreen/TessavarFilterScreen.h"

#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

TessavarFilterScreen* TessavarFilterScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    auto screen = std::make_unique<TessavarFilterScreen>(inName, ReadParams(inNode, inName, ioShared, {"Mode"}));
    TessavarFilterScreen* self = screen.get();
    if (screen->IdAt(kBaseParamCount) == -1)
    {
        using Text = const std::string&;
        screen->RegisterSlot<void(Text)>("SetMode", DeclarativeUI::SignatureIndexOf<void(Text)>, [self](Text inText) {
            // Each name maps to the band-pass flag and the morph; an unknown text leaves both as
            // they were.
            static const std::pair<const char*, std::pair<bool, float>> kModes[] = {
                {"lp", {false, 0.0f}}, {"hp", {false, 1.0f}}, {"bp", {true, 0.0f}}, {"notch", {false, 0.5f}}};
            for (const auto& [name, mode] : kModes)
                if (inText == name)
                {
                    self->mBandPass = mode.first;
                    self->mMorph = mode.second;
                }
            self->Recompute();   // redrawn also for a text of no mode
        });
    }
    screen->ReadFilterScreenAttributes(inNode, ioShared);
    return screen.release();
}

void TessavarFilterScreen::OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute)
{
    if (inParamId != IdAt(kBaseParamCount))
        return;
    const float v = NormalisedValue(inParamId);
    const bool bandPass = v < 0.175f;
    // Maps 0.175 .. 1 onto 0 .. 1; for example 0.5875 gives 0.5, the notch.
    const float morph = bandPass ? 0.0f : 1.2121212f * v - 0.21212122f;
    ioRecompute = ioRecompute || bandPass != mBandPass || morph != mMorph;
    mBandPass = bandPass;
    mMorph = morph;
}

void TessavarFilterScreen::ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues)
{
    // k is 1/Q: 2 at no resonance, about 0.036 at full.
    const float k = 2.0f - 1.9636412f * mResonance;
    const float d = k * k;
    const float m = mMorph;
    for (size_t i = 0; i < inFrequencies.size(); ++i)
    {
        const float x = inFrequencies[i] / mCutoff;
        const float s = x * x;
        const float den = s * d + (1.0f - s) * (1.0f - s);
        // Morph 0 leaves 1 (low-pass), 1 leaves s * s (high-pass), and 0.5 leaves a quarter of (1
        // - s) squared, zero at the cutoff. These are powers, hence the factor 10 below.
        const float num = mBandPass ? s : (m * s + m - 1.0f) * (m * s + m - 1.0f);
        ioValues[i] = 10.0f * std::log10(num / den);
    }
}

} // namespace Corvane::JuceCorvaneLib
