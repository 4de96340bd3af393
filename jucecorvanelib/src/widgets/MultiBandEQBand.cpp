/*
 * Binds one equaliser band to its parameters and keeps the band's magnitude at a set of column
 * frequencies. Parameter changes come in through ParameterValueChanged and display edits through
 * SetFrequencyAndGain and AddToQ; both paths update the plain values, recompute the response and
 * tell the owner. BandValueMapping converts between normalised and plain values in either
 * direction. The column frequencies must be set before ComputeResponse can give anything but an
 * empty result.
 */
#include "jucecorvanelib/src/widgets/MultiBandEQBand.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/widgets/EQResponseCurves.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kExponentialRate = 6.0f;
constexpr float kExponentialFactor = 0.0024849116f;   // 1 / (e^6 - 1)

BandValueMapping BuiltInBandMapping(BandValueMapping::Kind inKind, float inMin, float inMax)
{
    BandValueMapping mapping;
    mapping.mKind = inKind;
    mapping.mMin = inMin;
    mapping.mMax = inMax;
    return mapping;
}
} // namespace

// Keeps the controller's address, so the controller must outlive the mapping. The range comes from
// the plain values at 0 and 1 and may run downwards.
BandValueMapping BandValueMapping::OfParameter(const DeclarativeUI::IParameterController& inController)
{
    BandValueMapping mapping;
    mapping.mKind = Kind::Parameter;
    mapping.mController = &inController;
    mapping.mMin = inController.ToPlain(0.0f);
    mapping.mMax = inController.ToPlain(1.0f);
    return mapping;
}

float BandValueMapping::ToValue(float inNormalised) const
{
    const float n = std::clamp(inNormalised, 0.0f, 1.0f);
    switch (mKind)
    {
    case Kind::Parameter:
        return mController->ToPlain(n);
    case Kind::Exponential:
        // expm1 gives e^x - 1, so n = 0 lands on mMin and n = 1 on mMax. With 20 to 20000, n = 0.5
        // gives 20 + 19.09 * 0.002485 * 19980, about 968 Hz.
        return mMin + std::expm1(kExponentialRate * n) * kExponentialFactor * (mMax - mMin);
    case Kind::Linear:
        break;
    }
    return mMin + n * (mMax - mMin);
}

float BandValueMapping::ToNormalised(float inValue) const
{
    // std::clamp needs its lower bound first, hence the min and max for a descending range.
    const float value = std::clamp(inValue, std::min(mMin, mMax), std::max(mMin, mMax));
    float n = 0.0f;
    switch (mKind)
    {
    case Kind::Parameter:
        n = mController->ToNormalised(value);
        break;
    case Kind::Exponential:
        // The inverse of the curve in ToValue: about 968 Hz in 20 to 20000 comes back as
        // log1p(19.09) / 6 = 0.5. An empty range gives 0 instead of dividing by zero.
        n = mMax == mMin ? 0.0f : std::log1p((value - mMin) / (mMax - mMin) / kExponentialFactor) / kExponentialRate;
        break;
    case Kind::Linear:
        n = mMax == mMin ? 0.0f : (value - mMin) / (mMax - mMin);
        break;
    }
    return std::clamp(n, 0.0f, 1.0f);
}

MultiBandEQBand::MultiBandEQBand(Owner& inOwner, DeclarativeUI::SmartComponent* inComponent, const Settings& inSettings,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : IViewControlled(inGenerator, {}, inComponent), mOwner(inOwner), mType(inSettings.mType),
      mIndex(inSettings.mIndex)
{
    // -1 in mRoles marks a role without a parameter. Titles pair with ids by position, titles
    // beyond the last id are ignored, and a repeated title leaves the later id in place.
    if (inSettings.mParamIds.size() > 5)
        throw CException("[MultiBandEQ] Too many parameters for a band.", __FILE__, __LINE__);
    if (!inSettings.mParamIds.empty())
        Init(inSettings.mParamIds);
    static const char* const kTitles[RoleCount] = {"Freq", "Gain", "Q", "Active", "FreqControl"};
    for (size_t i = 0; i < inSettings.mTitles.size() && i < inSettings.mParamIds.size(); ++i)
        for (size_t role = 0; role < RoleCount; ++role)
            if (inSettings.mTitles[i] == kTitles[role])
                mRoles[role] = int32_t(inSettings.mParamIds[i]);
    if (mRoles[Freq] == -1)
        throw CException("[MultiBandEQ] Unable to find mandatory parameter(s) : Freq.", __FILE__, __LINE__);
    // This fallback has to precede the frequency mapping, which is built from the FreqControl
    // parameter.
    if (mRoles[FreqControl] == -1)
        mRoles[FreqControl] = mRoles[Freq];
    using Kind = BandValueMapping::Kind;
    mFrequencyMapping = inSettings.mDefaultFreqMapping
                            ? BuiltInBandMapping(Kind::Exponential, 20.0f, 20000.0f)
                            : BandValueMapping::OfParameter(*GetParameterController(mRoles[FreqControl]));
    if (mRoles[Gain] == -1)
        throw CException("[MultiBandEQ] Unable to find mandatory parameter(s) : Gain.", __FILE__, __LINE__);
    mGainMapping = inSettings.mDefaultGainMapping ? BuiltInBandMapping(Kind::Linear, -15.0f, 15.0f)
                                                  : BandValueMapping::OfParameter(*GetParameterController(mRoles[Gain]));
    // Without a Q parameter mQ stays at its initial 0.7, which still shapes the response.
    if (mRoles[Q] != -1)
        mQMapping = inSettings.mDefaultQMapping ? BuiltInBandMapping(Kind::Linear, 0.1f, 2.0f)
                                                : BandValueMapping::OfParameter(*GetParameterController(mRoles[Q]));
    // The band shows its parameters' values from the start, not only after their first change.
    for (const Role role : {Freq, Gain, Q})
        if (mRoles[role] != -1)
            (role == Freq ? mFrequency : role == Gain ? mGain : mQ) =
                GetMapping(role).ToValue(GetParameterController(mRoles[role])->GetValue());
    if (mRoles[Active] != -1)
        mActive = GetParameterController(mRoles[Active])->GetValue() > 0.5f;
}

const BandValueMapping& MultiBandEQBand::GetMapping(Role inRole) const
{
    return inRole == Gain ? mGainMapping : inRole == Q ? mQMapping : mFrequencyMapping;
}

// Converts the new value by its role and stops early when nothing changed, which spares the owner
// a redundant redraw. A change of a FreqControl parameter distinct from Freq is ignored here,
// since the frequency is read from Freq.
void MultiBandEQBand::ParameterValueChanged(int32_t inParamId)
{
    // Absent roles hold -1 too, so this id would otherwise match one of them.
    if (inParamId == -1)
        return;
    const float n = GetParameterController(inParamId)->GetValue();
    if (inParamId == mRoles[Freq] || inParamId == mRoles[Gain] || inParamId == mRoles[Q])
    {
        const Role role = inParamId == mRoles[Freq] ? Freq : inParamId == mRoles[Gain] ? Gain : Q;
        float& value = role == Freq ? mFrequency : role == Gain ? mGain : mQ;
        const float mapped = GetMapping(role).ToValue(n);
        if (mapped == value)
            return;
        value = mapped;
    }
    else if (inParamId == mRoles[Active])
    {
        // Only a crossing of 0.5 counts: 0.6 to 0.9 changes nothing, 0.6 to 0.4 switches the band
        // off.
        if ((n > 0.5f) == mActive)
            return;
        mActive = n > 0.5f;
    }
    else
        return;
    ComputeResponse(true);
}

// Stores the columns without recomputing, so the magnitudes belong to the old columns until the
// next ComputeResponse.
void MultiBandEQBand::SetColumnFrequencies(const std::vector<float>& inFrequencies)
{
    mColumnFrequencies = inFrequencies;
}

float MultiBandEQBand::Magnitude(Type inType, float inFrequency, float inCentre, float inGainDb, float inQ)
{
    // The shelf and bell formulas take the gain as this amplitude factor: 12 dB gives 10^0.3,
    // about 2.
    const float a = std::exp(inGainDb * 0.057564627f);   // 10^(G / 40)
    // The squared frequency ratio, 4 at one octave above the centre. The centre and Q must not be
    // zero, as both are divisors.
    const float x = (inFrequency / inCentre) * (inFrequency / inCentre);
    const float inverseQ2 = 1.0f / (inQ * inQ);
    switch (inType)
    {
    case LowShelf:
        return std::sqrt(EQResponse::LowShelfPower(x, a, inverseQ2));
    case HiShelf:
        return std::sqrt(EQResponse::HighShelfPower(x, a, inverseQ2));
    case Peak:
        break;
    }
    return std::sqrt(EQResponse::BellPower(x, a, inverseQ2));
}

void MultiBandEQBand::ComputeResponse(bool inNotify)
{
    mMagnitudes.resize(mColumnFrequencies.size());
    for (size_t i = 0; i < mColumnFrequencies.size(); ++i)
        mMagnitudes[i] = Magnitude(mType, mColumnFrequencies[i], mFrequency, mGain, mQ);
    if (inNotify)
        mOwner.OnBandChanged(*this, mIndex);
}

// The role must have a parameter: Freq and Gain are enforced by the constructor, and AddToQ checks
// Q first. The gesture is opened on the parameter before its value is written.
void MultiBandEQBand::Write(Role inRole, float inNormalised, EditGestureGroup& ioGesture)
{
    ioGesture.Open(GetParameterController(mRoles[size_t(inRole)]));
    SetParamValue(mRoles[size_t(inRole)], false, inNormalised);
}

void MultiBandEQBand::SetFrequencyAndGain(float inFrequency, float inGain, EditGestureGroup& ioGesture)
{
    const auto clamped = [](float inValue, const BandValueMapping& inMapping) {
        return std::clamp(inValue, std::min(inMapping.mMin, inMapping.mMax), std::max(inMapping.mMin, inMapping.mMax));
    };
    // The stored values are clamped first, so the band and its parameters agree: 30000 Hz on the
    // built-in range is kept as 20000 and written as 1.
    mFrequency = clamped(inFrequency, mFrequencyMapping);
    mGain = clamped(inGain, mGainMapping);
    Write(FreqControl, mFrequencyMapping.ToNormalised(mFrequency), ioGesture);
    Write(Gain, mGainMapping.ToNormalised(mGain), ioGesture);
    // The writes are not reported back to this band, so the response has to be refreshed here.
    ComputeResponse(true);
}

void MultiBandEQBand::AddToQ(float inDelta, EditGestureGroup& ioGesture)
{
    if (!HasQ())
        return;
    // The step is taken on the normalised scale. On the built-in 0.1 to 2 range, Q 1.05 is 0.5,
    // and a delta of 0.1 gives 0.6, or Q 1.24.
    const float u = std::clamp(mQMapping.ToNormalised(mQ) + inDelta, 0.0f, 1.0f);
    mQ = mQMapping.ToValue(u);
    Write(Q, u, ioGesture);
    ComputeResponse(true);
}

} // namespace Corvane::JuceCorvaneLib
