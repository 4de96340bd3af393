#pragma once

// Curves given by fixed tables: envelope and mixer times, and the level meter.

#include "basictools/math/mapping/IPotardMapping.h"

#include <array>

namespace Corvane::MappingTools
{

class EnveloppeTimeMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::EnveloppeTime;
    // Curve value at position i/20.
    static const std::array<float, 21> kTable;
    float Map(float x) const override;
    float Unmap(float y) const override;
};

class MixerTimeMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::MixerTime;
    // Curve value at position i/9.
    static const std::array<float, 10> kTable;
    float Map(float x) const override;
    float Unmap(float y) const override;
};

// Meter positions from levels, the level read as minus decibels / 60: bends at -20, -30,
// -40, -50, -60 and -70 dB. Map is the inverse of that curve, limited to 0..1.
class VuMeterMapping : public IPotardMapping
{
public:
    static constexpr MappingKind kKind = MappingKind::VuMeter;
    float Map(float x) const override;
    float Unmap(float x) const override;
};

} // namespace Corvane::MappingTools
