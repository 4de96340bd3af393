#pragma once

// A parameter's curve held by value, with its plain range and display settings. Copying,
// assigning and filling a record never touches the heap, so records may be copied on the
// audio thread. The record is a plain value: its owner must not assign it while another
// thread converts through it.

#include "basictools/math/mapping/IPotardMapping.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace Corvane::MappingTools
{

class MappingVariant
{
public:
    // Room for the largest curve: its virtual-table pointer and five floats.
    static constexpr size_t kStorageSize = 32;

    MappingVariant();
    MappingVariant(const MappingVariant& other);
    MappingVariant& operator=(const MappingVariant& other);
    MappingVariant& operator=(MappingVariant&& other) noexcept;
    ~MappingVariant();

    // Normalised position -> plain value, and back; both clamp the position to 0..1.
    float ToPlain(float position) const;
    float ToNormalized(float plain) const;

    // Holds a new curve of that class (built first, so a throwing constructor changes
    // nothing). Leaves range, precisions and flags as they are.
    template <class Curve, class... Args>
    Curve& Emplace(Args&&... args)
    {
        static_assert(sizeof(Curve) <= kStorageSize && alignof(Curve) <= alignof(std::max_align_t));
        Curve fresh(std::forward<Args>(args)...);
        DestroyCurve();
        Curve* held = new (storage) Curve(fresh);
        kind = Curve::kKind;
        mapping = held;
        hasOwnRange = mapping->HasOwnRange();
        return *held;
    }

    // Refers to a curve owned elsewhere (kind 16); the record never destroys it.
    void SetReference(IPotardMapping* curve);

    IPotardMapping* mapping = nullptr;
    MappingKind kind = MappingKind::Linear;
    alignas(std::max_align_t) unsigned char storage[kStorageSize];
    float min = 0.0f;
    float max = 1.0f;
    int32_t precision = -1;
    int32_t fineTunePrecision = -1;
    bool hasOwnRange = false;
    bool reversed = false;

private:
    void DestroyCurve();
    void CopyCurveFrom(const MappingVariant& other);
};

} // namespace Corvane::MappingTools
