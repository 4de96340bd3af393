#pragma once
// A value as a person types it into a value's box or as a step's name shows it: a number, and
// after it, with or without a space, the unit it is given in ("46.7 ms", "1 s", "-3dB", "50 %").
// A number given in another unit of the same quantity than the one shown reads in the one shown:
// ms and s, Hz and kHz, semitones and cents; "%" and "dB" only as themselves. A number without a
// unit is in the unit shown.
// Threads: any (pure functions).

#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct TypedValue
{
    double mNumber = 0.0;
    // Empty: none given.
    std::string mUnit;
};

// The number and the unit after it; none for a text that does not start with a finite number
// ("", "-", "Off") or holds more than a unit after it ("1/4 D").
std::optional<TypedValue> ReadTypedValue(const std::string& inText);

// The value in the unit shown (empty: the value shows none); none when the unit given is not the
// one shown nor another of its quantity.
std::optional<double> ValueInUnit(const TypedValue& inValue, const std::string& inShownUnit);

// How many of its quantity's base unit the unit is (1000 for "kHz", 0.001 for "ms", 0.01 for
// "cents"); 1 for a unit of its own ("%", "dB", one not known).
double UnitScale(const std::string& inUnit);

} // namespace Corvane::JuceCorvaneLib
