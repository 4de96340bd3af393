/*
 * Calculates the curve of a multi-mode filter: decibels for the magnitude families, radians for
 * the all-pass phase. A mode arrives by attribute, slot or parameter, and SetMode turns it into
 * the family and slope that ComputeResponse reads. The family and slope parameters write the same
 * two fields directly, so the latest write wins. The slot calls Recompute() itself, while a
 * parameter change asks for it through ioRecompute.
 */
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
enum MultiModeBiquadScreenParams
{
    // The own parameters follow the base ones, in the same order as the names Create passes to
    // ReadParams.
    kType = IFilterScreen::kBaseParamCount,
    kFamily,
    kSlope
};
constexpr int32_t kAllPass = 4;
// Family and slope of the modes 1 .. 16 (4 is the first-order high-pass: no slope).
constexpr int32_t kFamilies[16] = {0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
// Indexed by mode - 1, like kFamilies: mode 9 ("eBP24") gives family 2 and slope 1, a band-pass of
// two sections. The -1 of mode 4 leaves mSlope as it was.
constexpr int32_t kSlopes[16] = {0, 1, 2, -1, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
} // namespace

MultiModeBiquadScreen* MultiModeBiquadScreen::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                     SShared& ioShared)
{
    const auto& constants = ioShared.mDoubleConstants;
    const bool withQ = XMLUtils::GetBoolAttribute("with-q", inNode, nullptr, false, constants);
    const bool slotModeOnly = XMLUtils::GetBoolAttribute("slotModeOnly", inNode, nullptr, false, constants);
    auto screen = std::make_unique<MultiModeBiquadScreen>(
        inName, ReadParams(inNode, inName, ioShared, {"Type", "Family", "Slope"}), withQ, slotModeOnly);
    // An unknown name throws here, and the unique_ptr then frees the half-built screen.
    if (const auto* mode = inNode->first_attribute("mode"))
        screen->SetModeByName(std::string(mode->value(), mode->value_size()));
    screen->ReadFilterScreenAttributes(inNode, ioShared);
    return screen.release();
}

MultiModeBiquadScreen::MultiModeBiquadScreen(const std::string& inName, DeclarativeUI::ParamListDescription inParams,
                                             bool inWithQ, bool inSlotModeOnly)
    : IFilterScreen(inName, std::move(inParams)), mWithQ(inWithQ), mSlotModeOnly(inSlotModeOnly)
{
    using Text = const std::string&;
    RegisterSlot<void(Text)>("SetMode", DeclarativeUI::SignatureIndexOf<void(Text)>, [this](Text inText) {
        if (!mSlotModeOnly)
            return;
        SetModeByName(inText);
        Recompute();
    });
}

void MultiModeBiquadScreen::SetMode(int32_t inMode)
{
    mMode = inMode;
    // Mode 0 has no table entry; like mode 4 it gets family 3, which keeps ComputeResponse from
    // flagging a phase display.
    if (inMode >= 1 && inMode <= 16)
    {
        mFamily = kFamilies[inMode - 1];
        if (kSlopes[inMode - 1] >= 0)
            mSlope = kSlopes[inMode - 1];
    }
    else
        mFamily = 3;
    if (mAdaptiveYAxis)
        mRecomputeRange = true;
}

void MultiModeBiquadScreen::SetModeByName(const std::string& inName)
{
    for (size_t mode = 0; mode < kModeNames.size(); ++mode)
        if (inName == kModeNames[mode])
        {
            // Naming the current mode again must not reach SetMode, which would overwrite a family
            // or slope set by parameter.
            if (int32_t(mode) != mMode)
                SetMode(int32_t(mode));
            return;
        }
    throw CException("Unknown filter mode " + inName, __FILE__, __LINE__);
}

void MultiModeBiquadScreen::OnFilterParameterChanged(int32_t inParamId, bool& ioRecompute)
{
    // Only ever raises ioRecompute, so a request already made by the caller survives an unchanged
    // value.
    const auto changeTo = [&](int32_t& ioField, int32_t inValue) {
        if (inValue == ioField)
            return;
        ioField = inValue;
        if (mAdaptiveYAxis)
            mRecomputeRange = true;
        ioRecompute = true;
    };
    if (inParamId == IdAt(kType))
    {
        if (mSlotModeOnly || StepIndex(inParamId) == mMode)
            return;
        SetMode(StepIndex(inParamId));
        ioRecompute = true;
    }
    else if (inParamId == IdAt(kFamily))
        changeTo(mFamily, StepIndex(inParamId));
    else if (inParamId == IdAt(kSlope))
        changeTo(mSlope, StepIndex(inParamId));
}

float MultiModeBiquadScreen::CurveQ() const
{
    // The factor is about 1 / (e^5 - 1), so positions 0 and 1 land on 0.5 and 15; position 0.5
    // gives about 1.6.
    return 0.5f + 14.5f * (std::exp(5.0f * mResonancePosition) - 1.0f) * 0.00678365f;
}

float MultiModeBiquadScreen::GetQ() const
{
    return mWithQ ? mResonance : CurveQ();
}

void MultiModeBiquadScreen::ComputeResponse(const std::vector<float>& inFrequencies, std::vector<float>& ioValues)
{
    // ioValues must already hold an entry per frequency, as it is written by index and not
    // resized.
    mPhaseDisplay = mFamily == kAllPass;
    const float fc = mCutoff;
    for (size_t i = 0; i < inFrequencies.size(); ++i)
    {
        const float x = inFrequencies[i] / fc;
        const float s = x * x;
        float& value = ioValues[i];
        // The first-order modes are tested before the family, so neither family, slope nor Q
        // shapes them; both are at -3 dB at the cutoff.
        if (mMode == 0)
            value = 10.0f * std::log10(1.0f / (1.0f + s));
        else if (mMode == 4)
            value = 10.0f * std::log10(s / (1.0f + s));
        else if (mFamily == kAllPass)
        {
            // One section turns the phase by -2 atan(b / a). Cascades use the tangent formulas for
            // the double and triple angle, so a single atan keeps the result within -pi .. pi,
            // wrapped.
            const float a = 1.0f - s;
            const float b = x / CurveQ();
            if (mSlope == 0)
                value = -2.0f * std::atan(b / a);
            else if (mSlope == 1)
                value = -2.0f * std::atan(2.0f * a * b / (a * a - b * b));
            else
            {
                const float c = a * a - b * b;
                const float d = 2.0f * a * b;
                value = -2.0f * std::atan((c * b + d * a) / (c * a - d * b));
            }
        }
        else
        {
            const float q = GetQ();
            float numerator = 1.0f;   // low-pass, and families above 4
            if (mFamily == 1)
                numerator = s;
            else if (mFamily == 2)
                numerator = x;
            else if (mFamily == 3)
                numerator = std::abs(s - 1.0f);
            // Squared magnitude relative to the cutoff. At x = 1 and Q = 4 a low-pass section
            // gives 16 (12 dB); the band-pass's extra factor q lowers that to 4 (6 dB).
            float denominator = (1.0f - s) * (1.0f - s) + s / (q * q);
            if (mFamily == 2)
                denominator *= q;
            // Cascading equal sections multiplies their decibels: 10 per section for a power
            // ratio.
            const float k = mSlope == 1 ? 20.0f : mSlope == 2 ? 30.0f : 10.0f;
            value = k * std::log10(numerator * numerator / denominator);
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
