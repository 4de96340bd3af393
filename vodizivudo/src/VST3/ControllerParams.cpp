#include "vodizivudo/src/VST3/ControllerParams.h"

#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace Corvane::VodizivUdo
{

namespace
{
float DefaultFloat(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mDefaultValue.IsFloat() ? inDescriptor.mDefaultValue.GetFloat() : 0.0f;
}

uint32_t StepIndex(float inNormalized, uint32_t inCount)
{
    const double scaled = std::trunc(double(inNormalized) * inCount);
    return uint32_t(std::clamp(scaled, 0.0, double(inCount - 1)));
}

float StepValue(uint32_t inIndex, uint32_t inCount)
{
    return inCount <= 1 ? 0.0f : float(inIndex) / float(inCount - 1);
}
} // namespace

uint32_t DescriptorItemCount(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mItemList != nullptr ? uint32_t(inDescriptor.mItemList->mTexts.size()) : 0;
}

std::string DescriptorValueText(const ParamDescriptor& inDescriptor, float inNormalized, const ParamMapping* inMapping,
                                const std::string* inUnit)
{
    if (const uint32_t count = DescriptorItemCount(inDescriptor))
        return inDescriptor.mItemList->mTexts[StepIndex(inNormalized, count)];
    const ParamMapping& mapping = inMapping != nullptr ? *inMapping : inDescriptor.mMapping;
    const std::string& unit = inUnit != nullptr ? *inUnit : inDescriptor.mUnit;
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << mapping.ToPlain(inNormalized);
    if (!unit.empty())
        text << ' ' << unit;
    return text.str();
}

std::optional<float> DescriptorValueFromText(const ParamDescriptor& inDescriptor, const std::string& inText)
{
    if (const uint32_t count = DescriptorItemCount(inDescriptor))
    {
        const auto& texts = inDescriptor.mItemList->mTexts;
        const auto found = std::find(texts.begin(), texts.end(), inText);
        if (found == texts.end())
            return std::nullopt;
        return StepValue(uint32_t(found - texts.begin()), count);
    }
    const char* begin = inText.c_str();
    char* end = nullptr;
    const double plain = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(plain))
        return std::nullopt;
    // Only the unit may follow the number.
    std::string rest(end);
    rest.erase(0, rest.find_first_not_of(' '));
    if (!rest.empty() && rest != inDescriptor.mUnit)
        return std::nullopt;
    const float normalized = inDescriptor.mMapping.ToNormalized(float(plain));
    if (!std::isfinite(normalized))
        return std::nullopt;
    return std::clamp(normalized, 0.0f, 1.0f);
}

BaseParameter::BaseParameter(uint32_t inId, const ParamDescriptor& inDescriptor)
    : mId(inId), mDescriptor(&inDescriptor), mValue(inDescriptor.mDefaultValue)
{
}

std::string BaseParameter::GetValueText() const
{
    return mValue.IsFloat() ? DescriptorValueText(*mDescriptor, mValue.GetFloat(), nullptr, &GetUnit()) : std::string();
}

const std::string& BaseParameter::GetTitle() const noexcept
{
    if (mTitle)
        return *mTitle;
    return mDescriptor->mDisplayName.empty() ? mDescriptor->mName : mDescriptor->mDisplayName;
}

void BaseParameter::SetTitle(const std::string& inTitle)
{
    mTitle = inTitle;
}

const std::string& BaseParameter::GetUnit() const noexcept
{
    return mUnit ? *mUnit : mDescriptor->mUnit;
}

void BaseParameter::SetUnit(const std::string& inUnit)
{
    mUnit = inUnit;
}

float BaseParameter::GetDefaultFloat() const noexcept
{
    if (mDefault)
        return *mDefault;
    return mDescriptor->mDefaultValue.IsFloat() ? mDescriptor->mDefaultValue.GetFloat() : 0.0f;
}

void BaseParameter::SetDefaultFloat(float inDefault)
{
    mDefault = inDefault;
}

InternalParam::InternalParam(uint32_t inId, const ParamDescriptor& inDescriptor) : BaseParameter(inId, inDescriptor) {}

namespace
{
Steinberg::Vst::ParameterInfo MakeInfo(uint32_t inId, const ParamDescriptor& inDescriptor)
{
    using namespace Steinberg::Vst;
    ParameterInfo info{};
    info.id = inId;
    const std::string& title = inDescriptor.mDisplayName.empty() ? inDescriptor.mName : inDescriptor.mDisplayName;
    StringConvert::convert(title, info.title);
    StringConvert::convert(inDescriptor.mShortDisplayName.empty() ? title : inDescriptor.mShortDisplayName,
                           info.shortTitle);
    StringConvert::convert(inDescriptor.mUnit, info.units);
    const uint32_t count = DescriptorItemCount(inDescriptor);
    info.stepCount = count > 1 ? int32_t(count - 1) : 0;
    info.defaultNormalizedValue = std::clamp(double(DefaultFloat(inDescriptor)), 0.0, 1.0);
    info.unitId = kRootUnitId;
    info.flags = inDescriptor.mVstFlags;
    return info;
}
} // namespace

VstParam::VstParam(uint32_t inId, const ParamDescriptor& inDescriptor)
    : Parameter(MakeInfo(inId, inDescriptor)), BaseParameter(inId, inDescriptor)
{
    valueNormalized = info.defaultNormalizedValue;
}

void VstParam::StoreValue(const ParamValue& inValue)
{
    BaseParameter::StoreValue(inValue);
    if (inValue.IsFloat())
        valueNormalized = std::clamp(double(inValue.GetFloat()), 0.0, 1.0);
}

bool VstParam::setNormalized(Steinberg::Vst::ParamValue inValue)
{
    const bool changed = Parameter::setNormalized(inValue);
    mValue.SetFloat(float(valueNormalized));
    return changed;
}

void VstParam::toString(Steinberg::Vst::ParamValue inNormalized, Steinberg::Vst::String128 outText) const
{
    Steinberg::Vst::StringConvert::convert(
        DescriptorValueText(*mDescriptor, float(inNormalized), &GetMapping(), &GetUnit()), outText);
}

bool VstParam::fromString(const Steinberg::Vst::TChar* inText, Steinberg::Vst::ParamValue& outNormalized) const
{
    const auto value = DescriptorValueFromText(*mDescriptor, Steinberg::Vst::StringConvert::convert(inText, 128));
    if (!value)
        return false;
    outNormalized = *value;
    return true;
}

Steinberg::Vst::ParamValue VstParam::toPlain(Steinberg::Vst::ParamValue inNormalized) const
{
    if (const uint32_t count = DescriptorItemCount(*mDescriptor))
        return StepIndex(float(inNormalized), count);
    return GetMapping().ToPlain(float(inNormalized));
}

Steinberg::Vst::ParamValue VstParam::toNormalized(Steinberg::Vst::ParamValue inPlain) const
{
    if (const uint32_t count = DescriptorItemCount(*mDescriptor))
        return StepValue(uint32_t(std::clamp(std::round(inPlain), 0.0, double(count - 1))), count);
    return std::clamp(double(GetMapping().ToNormalized(float(inPlain))), 0.0, 1.0);
}

void VstParam::SetTitle(const std::string& inTitle)
{
    BaseParameter::SetTitle(inTitle);
    Steinberg::Vst::StringConvert::convert(inTitle, info.title);
}

void VstParam::SetUnit(const std::string& inUnit)
{
    BaseParameter::SetUnit(inUnit);
    Steinberg::Vst::StringConvert::convert(inUnit, info.units);
}

void VstParam::SetDefaultFloat(float inDefault)
{
    BaseParameter::SetDefaultFloat(inDefault);
    info.defaultNormalizedValue = std::clamp(double(inDefault), 0.0, 1.0);
}

} // namespace Corvane::VodizivUdo
