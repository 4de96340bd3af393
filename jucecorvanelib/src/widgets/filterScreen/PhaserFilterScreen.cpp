/*
 * Draws a phaser's notches from the cutoff and the number of all-pass stages, which comes from a
 * parameter or, without one, from a slot.
 */
#include "jucecorvanelib/src/widgets/filterScreen/PhaserFilterScreen.h"

#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

PhaserFilterScreen* PhaserFilterScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared)
{
    auto screen = std::make_unique<PhaserFilterScreen>(inName, ReadParams(inNode, inName, ioShared, {"Order"}));
    screen->ReadFilterScreenAttributes(inNode, ioShared);
    return screen.release();
}

PhaserFilterScreen::PhaserFilterScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams)
    : IFilterScreen(inName, std::move(inParams))
{
    // Registered only without an order parameter, so the two sources never compete; the slot's
    // number is taken as the stage count itself.
    if (IdAt(kBaseParamCount) == -1)
        RegisterSlot<void(int)>("SetOrder", DeclarativeUI::SignatureIndexOf<void(int)>, [this](int inOrder) {
            if (inOrder == mOrder)
                return;
            mOrder = inOrder;
            Recompute();
        });
}

void PhaserFilterScreen::OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute)
{
    if (inParamId != IdAt(kBaseParamCount))
        return;
    const int32_t order = 2 * StepIndex(inParamId) + 2;
    if (order != mOrder)
    {
        mOrder = order;
        ioRecompute = true;
    }
}

void PhaserFilterScreen::ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues)
{
    const float fc = mCutoff;
    for (size_t i = 0; i < inFrequencies.size(); ++i)
    {
        const float f = inFrequencies[i];
        // The angle falls from pi at 0 Hz through pi / 2 at the cutoff towards 0.
        const float theta = std::atan2(2.0f * fc * f, f * f - fc * fc);
        // Notches lie where order * theta is an odd multiple of pi: order 4 puts them at 0.41 and
        // 2.41 times the cutoff. The offset brings the 3.01 dB peaks to about 0.
        ioValues[i] = 10.0f * std::log10(std::cos(float(mOrder) * theta) + 1.0f) - 2.9897f;
    }
}

} // namespace Corvane::JuceCorvaneLib
