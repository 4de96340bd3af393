/*
 * Computes a resonant low-pass or high-pass curve from the stored type, the cutoff and the
 * resonance's position. A type change requests a recompute, and ComputeResponse derives the
 * damping anew on each run.
 */
#include "jucecorvanelib/src/widgets/filterScreen/VantrelFilterScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

VantrelFilterScreen* VantrelFilterScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    auto screen = std::make_unique<VantrelFilterScreen>(inName, ReadParams(inNode, inName, ioShared, {"Type"}));
    screen->ReadFilterScreenAttributes(inNode, ioShared);
    return screen.release();
}

void VantrelFilterScreen::OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute)
{
    if (inParamId != IdAt(kBaseParamCount))
        return;
    const int32_t type = StepIndex(inParamId);
    ioRecompute = ioRecompute || type != mType;
    mType = type;
}

void VantrelFilterScreen::ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues)
{
    // The last factor is 1 / (e^5 - 1), so position 0 gives 0.1, 0.5 about 1.23 and 1 gives 15.
    const float q = 0.1f + 14.9f * (std::exp(5.0f * mResonancePosition) - 1.0f) * 0.00678365f;
    // The cap keeps the damping d from going negative: it reaches 0 at q = 4 for the low-pass and
    // at about 2.67 for the high-pass.
    const float e = std::min((mType == 0 ? 0.75f : 0.5f) * q, 2.0f);
    const float d = 2.0f - e;
    const float g = std::max(mCutoff, 20.001f);
    const float g2 = g * g;
    for (size_t i = 0; i < inFrequencies.size(); ++i)
    {
        const float f = inFrequencies[i];
        const float s = f * f;
        const float den = (g2 - s) * (g2 - s) + (f * d * g) * (f * d * g);
        float j = 0.0f;
        // j is the size of the numerator times the conjugate denominator, so j / den is the
        // magnitude. Towards 0 Hz both are g2 * g2 here, which gives 0 dB.
        if (mType == 1)
            j = std::hypot(g2 * (s - g2), f * g2 * g * d);
        else if (mType == 0)
            j = std::hypot(f * g * (s * (1.0f - e) + g2), s * s + s * (1.0f - e) * g2);
        ioValues[i] = 10.0f * std::log10(j / den);
    }
}

} // namespace Corvane::JuceCorvaneLib
