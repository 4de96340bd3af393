/*
 * Splits a typed or displayed text into a number and a unit, then converts the number into the
 * unit a value is shown in. Reading only checks that the unit is spelled with unit characters;
 * whether it is known and fits is decided at conversion, through one constant table. Nothing here
 * keeps state between calls.
 */
#include "jucecorvanelib/src/widgets/sliders/views/TypedValue.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The units of one quantity, each as a number of the quantity's base unit.
struct KnownUnit
{
    const char* mName;
    const char* mQuantity;
    double mScale;
};

// Scales compare only within one quantity, so a new unit must be given relative to the entry of
// its quantity whose scale is 1.0.
constexpr KnownUnit kKnownUnits[] = {
    {"s", "time", 1.0},           {"ms", "time", 1e-3},         {"Hz", "frequency", 1.0},
    {"kHz", "frequency", 1e3},    {"st", "pitch", 1.0},         {"semitone", "pitch", 1.0},
    {"semitones", "pitch", 1.0},  {"cent", "pitch", 0.01},      {"cents", "pitch", 0.01},
    {"%", "percent", 1.0},        {"dB", "level", 1.0},
};

const KnownUnit* FindUnit(const std::string& inUnit)
{
    for (const KnownUnit& unit : kKnownUnits)
        if (juce::String(unit.mName).equalsIgnoreCase(juce::String(inUnit)))
            return &unit;
    return nullptr;
}

bool IsUnitCharacter(char inCharacter)
{
    return juce::CharacterFunctions::isLetter(juce::juce_wchar(inCharacter)) || inCharacter == '%';
}
} // namespace

std::optional<TypedValue> ReadTypedValue(const std::string& inText)
{
    const std::string text = juce::String(inText).trim().toStdString();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    // strtod also reads hexadecimal numbers, "inf" and "nan": a value is written in digits.
    if (end == begin || !std::isfinite(number) ||
        std::string(begin, size_t(end - begin)).find_first_not_of("+-.0123456789eE") != std::string::npos)
        return std::nullopt;
    // The unit starts where strtod stopped: "5e" has no exponent digits, so it reads as 5 with the
    // unit "e".
    const std::string unit = juce::String(end).trim().toStdString();
    for (const char c : unit)
        if (!IsUnitCharacter(c))
            return std::nullopt;
    return TypedValue{number, unit};
}

std::optional<double> ValueInUnit(const TypedValue& inValue, const std::string& inShownUnit)
{
    // Comes before the table lookup so that a unit the table lacks still matches itself.
    if (inValue.mUnit.empty() || juce::String(inValue.mUnit).equalsIgnoreCase(juce::String(inShownUnit)))
        return inValue.mNumber;
    const KnownUnit* given = FindUnit(inValue.mUnit);
    const KnownUnit* shown = FindUnit(inShownUnit);
    if (given == nullptr || shown == nullptr || std::string(given->mQuantity) != shown->mQuantity)
        return std::nullopt;
    // Goes through the base unit: 50 cents shown in semitones is 50 * 0.01 / 1.0 = 0.5.
    return inValue.mNumber * given->mScale / shown->mScale;
}

double UnitScale(const std::string& inUnit)
{
    const KnownUnit* unit = FindUnit(inUnit);
    return unit != nullptr ? unit->mScale : 1.0;
}

} // namespace Corvane::JuceCorvaneLib
