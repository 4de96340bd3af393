#include "basictools/math/mapping/MappingVariant.h"

#include "basictools/math/mapping/PowerMappings.h"
#include "basictools/math/mapping/RangeMappings.h"
#include "basictools/math/mapping/TimeMappings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvane::MappingTools
{

namespace
{

using CopyCurve = IPotardMapping* (*)(void* storage, const IPotardMapping& source);

template <class Curve>
IPotardMapping* CopyInto(void* storage, const IPotardMapping& source)
{
    static_assert(sizeof(Curve) <= MappingVariant::kStorageSize);
    return new (storage) Curve(static_cast<const Curve&>(source));
}

// Copy of a held curve, by kind (1 to 15).
const std::array<CopyCurve, 16> kCopyByKind = {
    nullptr,
    &CopyInto<LinearPotardMapping>,
    &CopyInto<ReversePotardMapping>,
    &CopyInto<PolynomialPotardMapping>,
    &CopyInto<InvPolynomialPotardMapping>,
    &CopyInto<ExponentialPotardMapping>,
    &CopyInto<BipolarExpPotardMapping>,
    &CopyInto<BipolarPolynomialPotardMapping>,
    &CopyInto<BipolarVariableCenterInvPowPotardMapping>,
    &CopyInto<EnveloppeTimeMapping>,
    &CopyInto<MixerTimeMapping>,
    &CopyInto<VuMeterMapping>,
    &CopyInto<HarmonicMapping>,
    &CopyInto<PiecewiseLinearPotardMapping>,
    &CopyInto<InversePotardMapping>,
    &CopyInto<SemiToneToFreqMapping>,
};

bool HoldsCurve(MappingKind kind)
{
    return kind >= MappingKind::Linear && kind <= MappingKind::SemiToneToFreq;
}

} // namespace

MappingVariant::MappingVariant()
{
    mapping = new (storage) LinearPotardMapping();
    kind = MappingKind::Linear;
}

MappingVariant::MappingVariant(const MappingVariant& other) : MappingVariant()
{
    *this = other;
}

MappingVariant& MappingVariant::operator=(const MappingVariant& other)
{
    if (this == &other)
        return *this;
    CopyCurveFrom(other);
    min = other.min;
    max = other.max;
    precision = other.precision;
    fineTunePrecision = other.fineTunePrecision;
    reversed = other.reversed;
    return *this;
}

MappingVariant& MappingVariant::operator=(MappingVariant&& other) noexcept
{
    if (this == &other)
        return *this;
    *this = static_cast<const MappingVariant&>(other);
    other.DestroyCurve();
    other.mapping = new (other.storage) LinearPotardMapping();
    other.kind = MappingKind::Linear;
    other.hasOwnRange = false;
    return *this;
}

MappingVariant::~MappingVariant()
{
    DestroyCurve();
}

void MappingVariant::DestroyCurve()
{
    if (HoldsCurve(kind))
        std::launder(reinterpret_cast<IPotardMapping*>(storage))->~IPotardMapping();
    kind = MappingKind::None;
}

void MappingVariant::CopyCurveFrom(const MappingVariant& other)
{
    DestroyCurve();
    if (other.kind == MappingKind::Reference)
        mapping = other.mapping;
    else
        mapping = kCopyByKind[static_cast<size_t>(other.kind)](storage, *other.mapping);
    kind = other.kind;
    hasOwnRange = mapping->HasOwnRange();
}

void MappingVariant::SetReference(IPotardMapping* curve)
{
    DestroyCurve();
    kind = MappingKind::Reference;
    mapping = curve;
    hasOwnRange = mapping->HasOwnRange();
}

float MappingVariant::ToPlain(float position) const
{
    float x = reversed ? 1.0f - position : position;
    x = std::max(std::min(x, 1.0f), 0.0f);
    float y = mapping->Map(x);
    if (!hasOwnRange)
        y = min + (max - min) * y;
    return y;
}

float MappingVariant::ToNormalized(float plain) const
{
    float n = plain;
    if (!hasOwnRange)
    {
        const float span = max - min;
        if (span == 0.0f || std::isnan(span))
        {
            n = 0.0f;
        }
        else
        {
            const float clamped = std::min(std::max(plain, std::min(min, max)), std::max(min, max));
            n = (clamped - min) / span;
        }
    }
    float u = mapping->Unmap(n);
    if (reversed)
        u = 1.0f - u;
    return std::max(std::min(u, 1.0f), 0.0f);
}

} // namespace Corvane::MappingTools
