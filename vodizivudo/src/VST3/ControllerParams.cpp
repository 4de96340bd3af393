/*
 * Keeps a parameter's held value, its listeners and, for host-visible parameters, the host's
 * normalized value and info record in step. SetValue is the main path: it stores the value, lets
 * ApplyValue carry it to the host side, then notifies according to the mode. Host writes enter
 * through SetNormalizedFromHost, which notes the change without calling the registry. Text and
 * plain values go through the item list for stepped parameters and through the mapping curve for
 * the others. mChanged gathers what a mode 2 call has yet to report, while mUnheard tells whether
 * the listeners know the value now held.
 */
#include "vodizivudo/src/VST3/ControllerParams.h"

#include "jucecorvanelib/src/PresetManager/ParamListenerRegistry.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace Corvane::VodizivUdo
{

namespace
{
// Each item owns an equal share of 0..1: with 4 items 0.5 gives 2, and 1.0 gives 4, which the
// clamp brings down to 3. Needs at least one item, since the unsigned count - 1 wraps at zero;
// DescriptorValueText checks that first.
uint32_t StepIndex(float inNormalized, uint32_t inCount)
{
    const double scaled = std::trunc(double(inNormalized) * inCount);
    return uint32_t(std::clamp(scaled, 0.0, double(inCount - 1)));
}

float DefaultFloat(const ParamDescriptor& inDescriptor)
{
    // A data block has no float to offer, so its default counts as 0.
    return inDescriptor.mDefaultValue.IsFloat() ? inDescriptor.mDefaultValue.GetFloat() : 0.0f;
}

const std::string& DisplayName(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mDisplayName.empty() ? inDescriptor.mName : inDescriptor.mDisplayName;
}

const BaseParameter::ItemNames* ItemNamesOf(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mItemList != nullptr ? &inDescriptor.mItemList->mTexts : nullptr;
}

bool IsListDescriptor(const ParamDescriptor& inDescriptor)
{
    return DescriptorItemCount(inDescriptor) > 0;
}

// Hosts show the first unit of the two-unit texts ("s-ms": seconds switching to milliseconds).
const std::string& HostUnit(const std::string& inUnit)
{
    // Statics, because the result is a reference. Any other unit comes back as the caller's own
    // string and lives only as long as that does.
    static const std::string kSeconds = "s", kMilliseconds = "ms";
    if (inUnit.rfind("s-ms", 0) == 0)
        return kSeconds;
    if (inUnit.rfind("ms-s", 0) == 0)
        return kMilliseconds;
    return inUnit;
}

// A number at the start of the text as an integer, 0 when there is none; saturates like the
// platform's string-to-integer reading does.
long long LeadingInteger(const std::string& inText)
{
    const char* begin = inText.c_str();
    while (std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    char* end = nullptr;
    const long long value = std::strtoll(begin, &end, 10);
    // strtoll leaves end at the start when it reads no digits, so "abc" gives 0 while "12 Hz"
    // gives 12.
    if (end == begin)
        return 0;
    return std::clamp<long long>(value, INT_MIN, INT_MAX);
}
} // namespace

uint32_t DescriptorItemCount(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mItemList != nullptr ? uint32_t(inDescriptor.mItemList->mTexts.size()) : 0;
}

uint32_t StepIndexOf(size_t inCount, double inNormalized)
{
    const double index = std::trunc(double(inCount) * inNormalized);
    // The negated comparison also catches NaN, and an empty list ends here too, so count - 1 is
    // never taken of zero. With 5 names 0.5 gives trunc(2.5) = 2, and 1.0 gives 5, cut to 4.
    if (!(index >= 1.0))
        return 0;
    return uint32_t(std::min(index, double(inCount - 1)));
}

std::string DescriptorValueText(const ParamDescriptor& inDescriptor, float inNormalized, const ParamMapping* inMapping,
                                const std::string* inUnit)
{
    if (const uint32_t count = DescriptorItemCount(inDescriptor))
        return inDescriptor.mItemList->mTexts[StepIndex(inNormalized, count)];
    // Mapping and unit are overridden independently, and only for a continuous parameter: a list
    // has already returned its item name.
    const ParamMapping& mapping = inMapping != nullptr ? *inMapping : inDescriptor.mMapping;
    const std::string& unit = inUnit != nullptr ? *inUnit : inDescriptor.mUnit;
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << mapping.ToPlain(inNormalized);
    if (!unit.empty())
        text << ' ' << unit;
    return text.str();
}

BaseParameter::BaseParameter(uint32_t inId, const std::string& inName, bool inIsList, const ItemNames* inItemNames,
                             const std::string& inUnit, float inDefault, Registry* inRegistry)
    : BaseParameter(inId, LastingName{inName}, inIsList, inItemNames, inUnit, inDefault, inRegistry)
{
    // The delegated constructor pointed mName at the caller's string, which may be a temporary;
    // the text is copied and the pointer moved to the copy.
    mOwnName = inName;
    mName = &mOwnName;
}

BaseParameter::BaseParameter(uint32_t inId, LastingName inName, bool inIsList, const ItemNames* inItemNames,
                             const std::string& inUnit, float inDefault, Registry* inRegistry)
    : mValue(0.0f),
      mName(&inName.mText),
      mUnit(inUnit),
      mItemNames(inItemNames),
      mRegistry(inRegistry),
      mId(inId),
      mDefault(inDefault),
      mIsList(inIsList)
{
}

BaseParameter::BaseParameter(uint32_t inId, const ParamDescriptor& inDescriptor, Registry* inRegistry)
    : BaseParameter(inId, LastingName{DisplayName(inDescriptor)}, IsListDescriptor(inDescriptor),
                    ItemNamesOf(inDescriptor), inDescriptor.mUnit, DefaultFloat(inDescriptor), inRegistry)
{
    mDescriptor = &inDescriptor;
    // Replaces the 0.0f of the delegated constructor. For a data parameter this is the data block,
    // while mDefault stays 0.
    mValue = inDescriptor.mDefaultValue;
}

BaseParameter::BaseParameter(const BaseParameter& inOther)
    : ParamInterface(inOther),
      mValue(inOther.mValue),
      mGhostValue(inOther.mGhostValue),
      mName(inOther.mName),
      mOwnName(inOther.mOwnName),
      mUnit(inOther.mUnit),
      mItemNames(inOther.mItemNames),
      mRegistry(inOther.mRegistry),
      mId(inOther.mId),
      mDefault(inOther.mDefault),
      mUnused(inOther.mUnused),
      mIsList(inOther.mIsList),
      mChanged(inOther.mChanged),
      mUnheard(inOther.mUnheard),
      mDescriptor(inOther.mDescriptor)
{
    // The copied pointer would refer into the other object and dangle once that is gone. A lasting
    // name stays shared.
    if (inOther.mName == &inOther.mOwnName)
        mName = &mOwnName;
}

BaseParameter& BaseParameter::operator=(const BaseParameter& inOther)
{
    if (this == &inOther)
        return *this;
    ParamInterface::operator=(inOther);
    mValue = inOther.mValue;
    mGhostValue = inOther.mGhostValue;
    mOwnName = inOther.mOwnName;
    mName = inOther.mName == &inOther.mOwnName ? &mOwnName : inOther.mName;
    mUnit = inOther.mUnit;
    mItemNames = inOther.mItemNames;
    mRegistry = inOther.mRegistry;
    mId = inOther.mId;
    mDefault = inOther.mDefault;
    mUnused = inOther.mUnused;
    mIsList = inOther.mIsList;
    mChanged = inOther.mChanged;
    mUnheard = inOther.mUnheard;
    mDescriptor = inOther.mDescriptor;
    return *this;
}

const ParamDescriptor& BaseParameter::GetDescriptor() const noexcept
{
    // One empty descriptor for the life of the process, so the returned reference stays valid.
    static const ParamDescriptor sNone;
    return mDescriptor != nullptr ? *mDescriptor : sNone;
}

void BaseParameter::NotifyListeners(const ParamValue& inValue, int32_t inSource)
{
    // SetValue passes mValue itself, so the address test settles it and the listeners count as up
    // to date. Another value, such as a ghost position, leaves them marked as not knowing the held
    // one and counts as a change, although mValue stays.
    mUnheard = &inValue != &mValue && inValue != mValue;
    if (mUnheard)
        CountValueChange();
    if (mRegistry != nullptr)
        mRegistry->Notify(mId, inValue, inSource);
}

void BaseParameter::SetValue(ParamValue& ioNewValue, int32_t inSource, int32_t inNotifyMode)
{
    const bool differs = ioNewValue != mValue;
    if (differs)
        CountValueChange();
    // A data value counts as changed even when it equals the held one. Changes made under mode 0
    // stay in this flag, so a later mode 2 call with an equal float still notifies.
    mChanged = mChanged || !ioNewValue.IsFloat() || differs;
    mUnheard = mUnheard || differs;
    mValue = ioNewValue;
    ioNewValue = ParamValue(0.0f);
    ApplyValue(mValue, inSource);
    if (inNotifyMode == ParamNotifyMode::kAlways || (inNotifyMode == ParamNotifyMode::kIfChanged && mChanged))
    {
        // Cleared before the listeners run, so that a change one of them makes from its callback
        // is not wiped afterwards.
        mChanged = false;
        NotifyListeners(mValue, inSource);
    }
}

void BaseParameter::SetGhostValue(const ParamValue& inValue, int32_t inSource)
{
    mGhostValue = inValue;
    NotifyListeners(mGhostValue, inSource);
    // NotifyListeners clears this when the ghost equals the held value; a ghost is marked and
    // counted even then.
    mUnheard = true;
    CountValueChange();
}

VstParam::VstParam(uint32_t inId, bool inIsList, const std::string& inName, const std::string& inUnit,
                   int32_t inVstFlags, double inDefaultNormalized, const ItemNames* inItemNames,
                   Steinberg::Vst::UnitID inUnitId, const ParamMapping& inCurve, Registry* inRegistry)
    : BaseParameter(inId, inName, inIsList, inItemNames, inUnit, float(inDefaultNormalized), inRegistry),
      mCurve(inCurve)
{
    Init(inVstFlags, inDefaultNormalized, inUnitId);
}

VstParam::VstParam(uint32_t inId, const ParamDescriptor& inDescriptor, Registry* inRegistry)
    : BaseParameter(inId, LastingName{DisplayName(inDescriptor)}, IsListDescriptor(inDescriptor),
                    ItemNamesOf(inDescriptor), inDescriptor.mUnit,
                    float(std::clamp(double(DefaultFloat(inDescriptor)), 0.0, 1.0)), inRegistry),
      mCurve(inDescriptor.mMapping)
{
    Init(inDescriptor.mVstFlags, std::clamp(double(DefaultFloat(inDescriptor)), 0.0, 1.0), Steinberg::Vst::kRootUnitId);
    mDescriptor = &inDescriptor;
    // Hosts with little room show the short name the description gives.
    if (!inDescriptor.mShortDisplayName.empty())
        Steinberg::Vst::StringConvert::convert(inDescriptor.mShortDisplayName, info.shortTitle, 128);
}

void VstParam::Init(int32_t inVstFlags, double inDefaultNormalized, Steinberg::Vst::UnitID inUnitId)
{
    // The information is filled in place (zeroed by Parameter): thousands of parameters are
    // made at each start.
    using namespace Steinberg::Vst;
    info.id = mId;
    StringConvert::convert(*mName, info.title);
    StringConvert::copy(info.title, info.shortTitle);
    StringConvert::convert(HostUnit(mUnit), info.units);
    const size_t count = GetItemCount();
    // The host counts steps, not items: 3 items give 2. A single item gives 0, which VST3 reads as
    // continuous.
    info.stepCount = count >= 2 ? int32_t(count - 1) : 0;
    info.defaultNormalizedValue = inDefaultNormalized;
    info.unitId = inUnitId;
    info.flags = inVstFlags;
    // Written directly first, so setNormalized finds no difference and announces nothing for a
    // default within 0..1. It acts only on one outside, and mValue then takes the clamped result.
    valueNormalized = inDefaultNormalized;
    setNormalized(inDefaultNormalized);
    mValue.SetFloat(float(valueNormalized));
}

bool VstParam::setNormalized(Steinberg::Vst::ParamValue inValue)
{
    if (inValue > 1.0)
        inValue = 1.0;
    // Written as a negation so that NaN becomes 0 along with the negative values.
    if (!(inValue >= 0.0))
        inValue = 0.0;
    if (inValue == valueNormalized)
        return false;
    valueNormalized = inValue;
    changed();
    return true;
}

void VstParam::SetNormalizedFromHost(double inValue)
{
    setNormalized(inValue);
    // Compared as floats because mValue holds one: a difference beyond float precision is no
    // change. The registry is not called, so mUnheard records that the listeners have an older
    // value.
    if (mValue != float(valueNormalized))
    {
        CountValueChange();
        mUnheard = true;
    }
    mValue.SetFloat(float(valueNormalized));
}

void VstParam::ApplyValue(const ParamValue& inValue, int32_t inSource)
{
    const float value = inValue.GetFloat();
    // Sources below kControllerEntry set the host-side value without clamping and without
    // changed(); the others go through setNormalized, which does both.
    if (inSource < ParamChangeSource::kControllerEntry)
        valueNormalized = value;
    else
        setNormalized(value);
}

Steinberg::Vst::ParamValue VstParam::toPlain(Steinberg::Vst::ParamValue inNormalized) const
{
    if (mIsList)
    {
        return double(StepIndexOf(GetItemCount(), inNormalized));
    }
    return double(mCurve.ToPlain(float(inNormalized)));
}

Steinberg::Vst::ParamValue VstParam::toNormalized(Steinberg::Vst::ParamValue inPlain) const
{
    if (mIsList)
    {
        // The first item sits at 0 and the last at 1: of 5 names, index 2 becomes 2/4 = 0.5, which
        // toPlain turns back into trunc(5 * 0.5) = 2.
        const size_t count = GetItemCount();
        if (count <= 1)
            return 0.0;
        // Indices outside the list would give values outside 0..1: the nearest end is meant.
        return std::clamp(std::trunc(inPlain) / double(count - 1), 0.0, 1.0);
    }
    return double(mCurve.ToNormalized(float(inPlain)));
}

void VstParam::toString(Steinberg::Vst::ParamValue inNormalized, Steinberg::Vst::String128 outText) const
{
    if (outText == nullptr)
        return;
    // Terminated at once, so a list without names yields an empty text.
    outText[0] = 0;
    const double plain = toPlain(inNormalized);
    if (mIsList)
    {
        const size_t index = size_t(plain);
        if (index < GetItemCount())
            Steinberg::Vst::StringConvert::convert((*mItemNames)[index], outText, 128);
        return;
    }
    const double magnitude = std::fabs(plain);
    // Keeps about three significant digits: 250.4 shows as 250, 12.34 as 12.3, 0.1234 as 0.123.
    // The choice uses the unrounded value, so 9.999 shows as 10.00. The unit is not added; the
    // host has it in info.units.
    const int decimals = magnitude >= 100.0 ? 0 : magnitude >= 10.0 ? 1 : magnitude >= 1.0 ? 2 : 3;
    char text[128];
    std::snprintf(text, sizeof(text), "%.*lf", decimals, plain);
    Steinberg::Vst::StringConvert::convert(text, outText, 128);
}

bool VstParam::fromString(const Steinberg::Vst::TChar* inText, Steinberg::Vst::ParamValue& outNormalized) const
{
    if (inText == nullptr)
        return false;
    const std::string text = Steinberg::Vst::StringConvert::convert(inText, 128);
    if (!mIsList)
    {
        char* end = nullptr;
        // Reads the leading number and ignores what follows, so "12.5 dB" gives 12.5.
        const double plain = std::strtod(text.c_str(), &end);
        // A NaN or an infinity names no value of the range.
        if (end == text.c_str() || !std::isfinite(plain))
            return false;
        outNormalized = toNormalized(plain);
        return true;
    }
    if (text.empty())
        return false;
    // Exact names win over indices: an item named "10" is found by its name wherever it stands in
    // the list.
    for (size_t i = 0; i < GetItemCount(); ++i)
        if ((*mItemNames)[i] == text)
        {
            outNormalized = toNormalized(double(i));
            return true;
        }
    // Text that matches no name is read as an index from 0; without a leading number it selects
    // the first item. A list of three has stepCount 2, so 3 is rejected.
    const long long index = LeadingInteger(text);
    // A negative index names no item either.
    if (index > info.stepCount || index < 0)
        return false;
    outNormalized = toNormalized(double(index));
    return true;
}

void VstParam::SetName(const std::string& inName)
{
    const std::string name = inName.empty() ? std::string("Undefined") : inName;
    // The base copies the text into mOwnName, so the descriptor's name is no longer referred to.
    // Below, the short title also takes the full name, replacing any short one from the
    // descriptor.
    BaseParameter::SetName(name);
    Steinberg::Vst::StringConvert::convert(name, info.title, 128);
    Steinberg::Vst::StringConvert::convert(name, info.shortTitle, 128);
}

void VstParam::SetDefaultValue(float inDefault)
{
    BaseParameter::SetDefaultValue(inDefault);
    // Only the host's copy is clamped; the base keeps the default as given, and the current value
    // does not move.
    info.defaultNormalizedValue = std::clamp(double(inDefault), 0.0, 1.0);
}

void VstParam::SetUnit(const std::string& inUnit)
{
    BaseParameter::SetUnit(inUnit);
    // mUnit keeps the full text, such as "s-ms"; only the host's field is reduced to the first
    // unit.
    Steinberg::Vst::StringConvert::convert(HostUnit(inUnit), info.units, 128);
}

} // namespace Corvane::VodizivUdo
