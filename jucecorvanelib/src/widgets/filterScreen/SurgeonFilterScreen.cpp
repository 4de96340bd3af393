/*
 * Turns a mode, a cutoff and a width into a response curve built from one fourth-power low-pass
 * and one mirrored high-pass term. OnFilterParameterChanged stores the mode and width, and asks
 * for a recompute when the shown curve would differ. ComputeResponse then reads that state
 * together with the cutoff. The meaning of the width depends on the mode, so a new mode must be
 * stored before the width is converted.
 */
#include "jucecorvanelib/src/widgets/filterScreen/SurgeonFilterScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
enum SurgeonFilterScreenParams
{
    // These continue the base's indices, so they must keep the order of the names Create passes to
    // ReadParams.
    kMode = IFilterScreen::kBaseParamCount,
    kWidth,
    kWidthCont
};
constexpr int32_t kNotch = 2, kBandPass = 3;
} // namespace

SurgeonFilterScreen* SurgeonFilterScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    auto screen = std::make_unique<SurgeonFilterScreen>(
        inName, ReadParams(inNode, inName, ioShared, {"Mode", "Width", "Width_Cont"}));
    SurgeonFilterScreen* self = screen.get();
    if (screen->IdAt(kMode) == -1)
        screen->RegisterModeSlot(kModeNames, self->mMode, [self] {
            // The width through the new mode's range.
            if (self->IdAt(kWidth) != -1)
                self->ParameterValueChanged(self->IdAt(kWidth));
            self->Recompute();
        });
    screen->ReadFilterScreenAttributes(inNode, ioShared);
    return screen.release();
}

int32_t SurgeonFilterScreen::GetVerticalDragParamId()
{
    return mMode == kNotch || mMode == kBandPass ? IdAt(kWidthCont) : -1;
}

void SurgeonFilterScreen::OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute)
{
    if (inParamId == IdAt(kMode))
    {
        ioRecompute = ioRecompute || StepIndex(inParamId) != mMode;
        mMode = StepIndex(inParamId);
        if (IdAt(kWidth) == -1)
            return;
        // Continue as if the width had changed, since its range depends on the mode.
        inParamId = IdAt(kWidth);
    }
    if (inParamId != IdAt(kWidth))
        return;
    const float v = NormalisedValue(inParamId);
    // At v = 0.5 the notch gets 27.5 and the other modes 135.
    const float width = mMode == kNotch ? 5.0f + 45.0f * v : 70.0f + 130.0f * v;
    if (width != mWidth && (mMode == kNotch || mMode == kBandPass))
        ioRecompute = true;
    mWidth = width;
}

void SurgeonFilterScreen::ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues)
{
    if (mMode < 0 || mMode > kBandPass)
        return;
    // A width of 50 gives w = 2, one octave per side; 1 puts both edges on the cutoff.
    const float w = mMode == kNotch || mMode == kBandPass ? std::exp2(0.02f * mWidth) : 1.0f;
    const float cl = mMode == kBandPass ? mCutoff * w : mCutoff / w;
    const float ch = mMode == kBandPass ? mCutoff / w : mCutoff * w;
    const float l = cl * cl * cl * cl;
    const float h = ch * ch * ch * ch;
    for (size_t i = 0; i < inFrequencies.size(); ++i)
    {
        const float f = inFrequencies[i];
        const float u = f * f * f * f;
        const float lowPass = l / (u + l);
        const float highPass = u / (u + h);
        // The notch takes the louder slope, the band what both pass. With w = 2 a notch has 1/17
        // at the cutoff, drawn at about -123.
        const float v = mMode == 0 ? lowPass : mMode == 1 ? highPass : mMode == kNotch ? std::max(lowPass, highPass)
                                                                                        : lowPass * highPass;
        ioValues[i] = 100.0f * std::log10(v);
    }
}

} // namespace Corvane::JuceCorvaneLib
