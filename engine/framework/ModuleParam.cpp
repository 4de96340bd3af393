/*
 * Converts a parameter between normalised and plain values and manages the label holding its name
 * and curve. A setter stores one value and marks it authoritative; the next read of the other
 * calls a refresh method here, which converts once and marks both current. Stepped kinds convert
 * by arithmetic on their numbers, mapped kinds through the label's curve, and plain kinds pass the
 * value through.
 */
#include "engine/framework/ModuleParam.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvane::dsp {

namespace {
inline float Clamp01(float x) { return std::min(1.0f, std::max(0.0f, x)); }

// The label of an unnamed parameter: shared, so making one allocates nothing.
const ModuleParam::Label& UnnamedLabel()
{
    // Built on first use, so parameters that are themselves static can be constructed before this
    // unit's globals.
    static const ModuleParam::Label label;
    return label;
}
} // namespace

ModuleParam::ModuleParam() : mLabel(&UnnamedLabel()) {}

ModuleParam::ModuleParam(std::string name) : mOwnLabel(std::make_unique<Label>())
{
    mOwnLabel->mName = std::move(name);
    mLabel = mOwnLabel.get();
}

ModuleParam::ModuleParam(std::string name, uint32_t count, float first, float step) : ModuleParam(std::move(name))
{
    DeclareStepped(count, first, step);
}

ModuleParam::ModuleParam(std::string name, MappingTools::PotardMappingType type, bool reversed, float min,
                         float max, float p1, float p2)
    : ModuleParam(std::move(name))
{
    // The delegated constructor has already made an owned label, so the curve is written there
    // without a second allocation.
    DeclareMapped(type, reversed, min, max, p1, p2);
}

// Delegates first because the assignment calls OwnsLabel, which needs mLabel initialised.
ModuleParam::ModuleParam(const ModuleParam& other) : ModuleParam() { *this = other; }

ModuleParam& ModuleParam::operator=(const ModuleParam& other)
{
    if (this == &other)
        return *this;
    if (other.OwnsLabel()) {
        if (OwnsLabel())
            *mOwnLabel = *other.mOwnLabel;
        else
            mOwnLabel = std::make_unique<Label>(*other.mOwnLabel);
        mLabel = mOwnLabel.get();
    } else {
        mOwnLabel.reset();
        mLabel = other.mLabel;
    }
    CopyNumbers(other);
    return *this;
}

// Moving the unique_ptr leaves the Label at its address, so the pointer copied before it stays
// valid, owned or shared.
ModuleParam::ModuleParam(ModuleParam&& other) noexcept : mLabel(other.mLabel), mOwnLabel(std::move(other.mOwnLabel))
{
    CopyNumbers(other);
    // Otherwise the source would keep pointing at a label whose lifetime now belongs to this
    // object.
    other.mLabel = &UnnamedLabel();
}

ModuleParam& ModuleParam::operator=(ModuleParam&& other) noexcept
{
    if (this == &other)
        return *this;
    mLabel = other.mLabel;
    mOwnLabel = std::move(other.mOwnLabel);
    CopyNumbers(other);
    other.mLabel = &UnnamedLabel();
    return *this;
}

// The value state travels with both values, so a stale one is still converted when the copy is
// read.
void ModuleParam::CopyNumbers(const ModuleParam& other)
{
    mKind = other.mKind;
    mStepCount = other.mStepCount;
    mStepSize = other.mStepSize;
    mStepLow = other.mStepLow;
    mStepHigh = other.mStepHigh;
    mMappingOrder = other.mMappingOrder;
    mMappingCenter = other.mMappingCenter;
    mNormalized = other.mNormalized;
    mPlain = other.mPlain;
    mValueState = other.mValueState;
}

ModuleParam::Label& ModuleParam::OwnLabel()
{
    if (!OwnsLabel()) {
        // Copies the whole label, so a rename keeps the curve and a new curve keeps the name.
        mOwnLabel = std::make_unique<Label>(*mLabel);
        mLabel = mOwnLabel.get();
    }
    return *mOwnLabel;
}

std::vector<ModuleParam> SharedParameters(const std::vector<ModuleParam>& list)
{
    std::vector<ModuleParam> copies;
    copies.reserve(list.size());
    for (const ModuleParam& p : list)
        copies.emplace_back(p, ModuleParam::Share());
    return copies;
}

void ModuleParam::DeclareStepped(uint32_t count, float first, float step)
{
    mKind = kSteppedKind;
    mStepCount = float(count);
    mStepSize = step;
    // The signed cast keeps count - 1 from wrapping. Five values from 10 by -2 end at 10 + 4 * -2
    // = 2, giving low 2 and high 10.
    const float e = first + float(int64_t(count) - 1) * step;
    if (step >= 0.0f) {
        mStepLow = first;
        mStepHigh = e;
    } else {
        mStepLow = e;
        mStepHigh = first;
    }
    mNormalized = 0.0f;
    mPlain = first;
    mValueState = kBothCurrent;
}

void ModuleParam::DeclareMapped(MappingTools::PotardMappingType type, bool reversed, float min, float max, float p1,
                                float p2)
{
    Label& label = OwnLabel();
    MappingTools::CreatePotardMapping(label.mMapping, type, -1, min, max, p1, p2);
    label.mMapping.reversed = reversed;
    // The type number serves as the kind; anything but the plain and stepped constants converts
    // through the curve.
    mKind = uint32_t(type);
    mMappingOrder = p1;
    mMappingCenter = p2;
    mStepCount = 2.0f;
    mStepSize = 1.0f;
    mStepLow = min;
    mStepHigh = max;
    mNormalized = 0.0f;
    mPlain = min;
    mValueState = kBothCurrent;
}

float ModuleParam::ToNormalized(float v) const
{
    if (mKind == kPlainKind)
        return v;
    if (mKind == kSteppedKind) {
        const float span = mStepHigh - mStepLow;
        if (span == 0.0f)
            return 0.0f; // a parameter with a single value sits at normalized 0
        // Descending steps measure from the top: with range 2 to 10, plain 4 gives (10 - 4) / 8 =
        // 0.75.
        return mStepSize >= 0.0f ? (v - mStepLow) / span : (mStepHigh - v) / span;
    }
    return mLabel->mMapping.ToNormalized(v);
}

float ModuleParam::ToPlain(float n) const
{
    if (mKind == kPlainKind)
        return n;
    if (mKind == kSteppedKind) {
        // Normalised 1 gives the last step, not one beyond it.
        const float g = std::min(std::floor(n * mStepCount) * std::abs(mStepSize), mStepHigh - mStepLow);
        // With five steps of -2 from 10, 0.75 gives floor(3.75) = 3 steps, so 10 - 6 = 4.
        return mStepSize >= 0.0f ? mStepLow + g : mStepHigh - g;
    }
    return mLabel->mMapping.ToPlain(n);
}

float ModuleParam::RefreshNormalized()
{
    mNormalized = ToNormalized(mPlain);
    mValueState = kBothCurrent;
    return mNormalized;
}

// The normalised value stays as set, even when a stepped plain value lands on a step below it.
float ModuleParam::RefreshPlain()
{
    mPlain = ToPlain(mNormalized);
    mValueState = kBothCurrent;
    return mPlain;
}

float ModuleParam::PeekPlainValue() const { return mValueState == kNormalizedSet ? ToPlain(mNormalized) : mPlain; }

// Modulation is added before the curve, and the input's first sample stands for the whole block.
float ModuleParam::ModulatedValue(const ProcessArgs& args, uint32_t input)
{
    return ToPlain(Clamp01(GetNormalizedValue() + args.mInputs[input][0]));
}

float* ModuleParam::GetModulatedBlock(const ProcessArgs& args, uint32_t input, float* out)
{
    const uint32_t n = args.mNumSamples;
    if (IsInputModulated(args, input)) {
        const float base = GetNormalizedValue();
        const float* mod = args.mInputs[input];
        for (uint32_t i = 0; i < n; ++i)
            out[i] = Clamp01(base + mod[i]);
        // Converting in place works because each output element depends only on the input at the
        // same index.
        ToPlainBlock(out, out, n);
    } else {
        const float v = GetValue();
        for (uint32_t i = 0; i < n; ++i)
            out[i] = v;
    }
    return out;
}

void ModuleParam::ToPlainBlock(float* out, const float* in, uint32_t count) const
{
    if (mKind == kPlainKind) {
        if (out != in)
            std::copy(in, in + count, out);
        return;
    }
    if (mKind == kSteppedKind) {
        for (uint32_t i = 0; i < count; ++i)
            out[i] = ToPlain(in[i]);
        return;
    }
    const MappingTools::MappingVariant& mapping = mLabel->mMapping;
    const bool reversed = mapping.reversed;
    for (uint32_t i = 0; i < count; ++i)
        out[i] = Clamp01(reversed ? 1.0f - in[i] : in[i]);
    mapping.mapping->MapBlock(out, count);
    // A curve without its own range is scaled here: min 20, max 220 and curve output 0.25 give 20
    // + 200 * 0.25 = 70.
    if (!mapping.hasOwnRange) {
        const float lo = mapping.min;
        const float span = mapping.max - mapping.min;
        for (uint32_t i = 0; i < count; ++i)
            out[i] = lo + span * out[i];
    }
}

} // namespace Corvane::dsp
