/*
 * Converts between the normalised values of parameters, their plain values and their text. Numeric
 * text is written from what the virtual toPlain returns and read back through the virtual
 * toNormalized, so a subclass that overrides this pair changes both directions. The ranged and
 * list parameters share NormalizedToStep and therefore pick the same step for the same value. The
 * step count in the info record chooses between continuous and stepped behaviour, so it has to be
 * set before a value is converted.
 */
#include "vodizivudo/src/VST3/sdk/Parameter.h"

#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Steinberg::Vst {

int32 NormalizedToStep(ParamValue v, int32 stepCount)
{
    if (stepCount <= 0)
        return 0;
    const double clamped = std::clamp(v, 0.0, 1.0);
    return std::min(stepCount, int32(clamped * double(stepCount + 1)));
}

namespace {

// Reads a leading number and ignores what follows it, so "3.5 dB" gives 3.5. Without a number at
// the start, end stays at the first character and the text is refused.
bool ParseDouble(const TChar* string, double& out)
{
    const std::string text = StringConvert::convert(string);
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str();
}

void PrintPlain(double plain, int32 precision, String128 string)
{
    char text[64];
    // A negative precision would make snprintf use its default of six decimals, hence the clamp.
    // Text longer than the buffer is cut.
    std::snprintf(text, sizeof(text), "%.*f", std::clamp(precision, 0, 16), plain);
    StringConvert::convert(text, string);
}

} // namespace

Parameter::Parameter() { std::memset(&info, 0, sizeof(info)); }

// The default is taken unclamped, so the record must already hold a value in 0..1.
Parameter::Parameter(const ParameterInfo& paramInfo) : info(paramInfo), valueNormalized(paramInfo.defaultNormalizedValue) {}

Parameter::Parameter(const TChar* title, ParamID tag, const TChar* units, ParamValue defaultValueNormalized,
                     int32 stepCount, int32 flags, UnitID unitID, const TChar* shortTitle)
{
    std::memset(&info, 0, sizeof(info));
    StringConvert::copy(title, info.title);
    StringConvert::copy(shortTitle, info.shortTitle);
    StringConvert::copy(units, info.units);
    info.id = tag;
    info.stepCount = stepCount;
    info.defaultNormalizedValue = valueNormalized = std::clamp(defaultValueNormalized, 0.0, 1.0);
    info.flags = flags;
    info.unitId = unitID;
}

bool Parameter::setNormalized(ParamValue v)
{
    v = std::clamp(v, 0.0, 1.0);
    if (v == valueNormalized)
        return false;
    // Stored before changed(), so a dependent that reads the parameter back sees the new value.
    valueNormalized = v;
    changed();
    return true;
}

void Parameter::toString(ParamValue v, String128 string) const
{
    if (info.stepCount == 1)
        StringConvert::convert(v > 0.5 ? "On" : "Off", string);
    else
        PrintPlain(toPlain(v), precision, string);
}

bool Parameter::fromString(const TChar* string, ParamValue& v) const
{
    double plain = 0;
    if (!ParseDouble(string, plain))
        return false;
    // v is written only after a successful parse.
    v = toNormalized(plain);
    return true;
}

ParamValue Parameter::toPlain(ParamValue v) const { return v; }
ParamValue Parameter::toNormalized(ParamValue plain) const { return plain; }

RangeParameter::RangeParameter(const ParameterInfo& paramInfo, ParamValue min, ParamValue max)
    : Parameter(paramInfo), minPlain(min), maxPlain(max)
{
}

RangeParameter::RangeParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minP, ParamValue maxP,
                               ParamValue defaultValuePlain, int32 stepCount, int32 flags, UnitID unitID,
                               const TChar* shortTitle)
    : Parameter(title, tag, units, 0., stepCount, flags, unitID, shortTitle), minPlain(minP), maxPlain(maxP)
{
    // Set here and not by the base constructor, because toNormalized needs the range members. For
    // 20..220 without steps, a plain default of 120 is stored as 0.5.
    info.defaultNormalizedValue = valueNormalized = toNormalized(defaultValuePlain);
}

ParamValue RangeParameter::toPlain(ParamValue v) const
{
    // For 0..10 in 4 steps, 0.5 falls on step 2 and gives 5.
    if (info.stepCount > 0)
        return minPlain + (maxPlain - minPlain) * double(NormalizedToStep(v, info.stepCount)) / double(info.stepCount);
    return minPlain + std::clamp(v, 0.0, 1.0) * (maxPlain - minPlain);
}

ParamValue RangeParameter::toNormalized(ParamValue plain) const
{
    // Equal limits would divide by zero below.
    if (maxPlain == minPlain)
        return 0.;
    double n = std::clamp((plain - minPlain) / (maxPlain - minPlain), 0.0, 1.0);
    // Snaps to the nearest step: for 0..10 in 4 steps, 6 gives round(2.4) / 4 = 0.5.
    if (info.stepCount > 0)
        n = std::round(n * info.stepCount) / double(info.stepCount);
    return n;
}

void RangeParameter::toString(ParamValue v, String128 string) const
{
    // A stepped range prints no decimals, whatever the precision.
    PrintPlain(toPlain(v), info.stepCount > 0 && precision > 0 ? 0 : precision, string);
}

StringListParameter::StringListParameter(const ParameterInfo& paramInfo) : Parameter(paramInfo) {}

StringListParameter::StringListParameter(const TChar* title, ParamID tag, const TChar* units, int32 flags,
                                         UnitID unitID, const TChar* shortTitle)
    : Parameter(title, tag, units, 0., 0, flags, unitID, shortTitle)
{
    // Stands for an empty list; appendString then keeps it at the index of the last text.
    info.stepCount = -1;
}

void StringListParameter::appendString(const String128 string)
{
    strings.emplace_back(string ? string : u"");
    // The stored normalised value stays as it is, so it can select another text once the list
    // grows: 1.0 moves on to the new last one.
    info.stepCount = int32(strings.size()) - 1;
}

bool StringListParameter::replaceString(int32 index, const String128 string)
{
    if (index < 0 || index >= int32(strings.size()))
        return false;
    strings[size_t(index)] = string ? string : u"";
    changed(IDependent::kChanged);
    return true;
}

void StringListParameter::toString(ParamValue v, String128 string) const
{
    const int32 index = int32(toPlain(v));
    if (index >= 0 && index < int32(strings.size()))
        StringConvert::copy(strings[size_t(index)].c_str(), string);
    else
        string[0] = 0;
}

bool StringListParameter::fromString(const TChar* string, ParamValue& v) const
{
    if (!string)
        return false;
    // The match is exact, case included, and the first of equal texts wins.
    for (size_t i = 0; i < strings.size(); ++i)
        if (strings[i] == string)
        {
            v = toNormalized(ParamValue(i));
            return true;
        }
    return false;
}

ParamValue StringListParameter::toPlain(ParamValue v) const
{
    return info.stepCount <= 0 ? 0. : ParamValue(NormalizedToStep(v, info.stepCount));
}

ParamValue StringListParameter::toNormalized(ParamValue plain) const
{
    if (info.stepCount <= 0)
        return 0.;
    // With three texts, index 1 gives 1 / 2 = 0.5, which toPlain maps back to int(0.5 * 3) = 1.
    return std::clamp(plain / double(info.stepCount), 0.0, 1.0);
}

} // namespace Steinberg::Vst
