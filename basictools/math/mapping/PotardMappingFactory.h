#pragma once

// Creation of curves by type number and by mapping text, and the display of mapped values.
// Any non-real-time thread (creation may throw).

#include "basictools/math/mapping/MappingVariant.h"

#include <cstdint>
#include <string>

namespace Corvane::MappingTools
{

// Creation type numbers (stored in parameter descriptions; not the same as MappingKind).
enum class PotardMappingType : int32_t
{
    None = 0,
    Linear = 1,
    X = 2,
    InvX = 3,
    Exp = 4,
    BipolarExp = 5,
    BipolarX = 6,
    BipolarVariableCenterInvPow = 7,
    PotA = 8,
    EnveloppeTime = 9,
    MixerTime = 10,
    VuMeter = 11,
    Harmonic = 12,
    Reverse = 13,
    PiecewiseLinear = 14,
    Inverse = 15,
    StToFreq = 16,
};

// Fills the record with the curve of the type (p1 the order, p2 the centre; callers without
// curve parameters pass 1 and 0.5), the range and both precisions, and clears both flags.
// Type None forces the range to 0..1. An unknown type throws CException("Potard Mapping not
// found.") and leaves the record as it was; an invalid Inverse range throws its CException.
void CreatePotardMapping(MappingVariant& record, PotardMappingType type, int32_t precision, float min, float max,
                         float p1, float p2);

// Display text of a value; a negative precision is chosen from the value's magnitude.
std::string FormatValueWithPrecision(int32_t precision, float value);

namespace PotardMappingUtils
{

// Fills the record from a text Name, Name(order) or Name(order,center); throws CException
// for a malformed parameter text or an unknown name.
void SetMappingFromName(MappingVariant& record, const std::string& text, int32_t precision, float min, float max);

} // namespace PotardMappingUtils

} // namespace Corvane::MappingTools
