#pragma once
// One engine parameter: its value curve, its name, its kind (plain, stepped or mapped) and a
// cached pair of normalised and plain values. Only the stale one of the pair is converted, and
// only when it is read, so repeated reads on the audio thread cost no conversion.
//
// The name and the curve (the costly parts to copy) sit in a label the parameter either owns or
// shares with a list built once (SharedParameters): a module type made many times copies only
// the numbers of its parameters. Renaming or re-declaring a curve gives the parameter a label of
// its own first, so an edit never reaches the list nor the other modules made from it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basictools/math/mapping/PotardMappingFactory.h"
#include "processorsdk/tools/ProcessArgs.h"

namespace Corvane::dsp {

struct ModuleParam
{
    static constexpr uint32_t kPlainKind = 0;
    static constexpr uint32_t kSteppedKind = 18;

    // Which value is authoritative.
    enum ValueState : uint32_t { kBothCurrent = 0, kNormalizedSet = 1, kPlainSet = 2 };

    // The name and the curve of a parameter.
    struct Label
    {
        MappingTools::MappingVariant mMapping;
        std::string mName;
    };

    ModuleParam();
    explicit ModuleParam(std::string name);
    // Stepped: count values first, first + step, ...; a negative step descends.
    ModuleParam(std::string name, uint32_t count, float first, float step);
    // Mapped through CreatePotardMapping (type, precision -1, min, max, p1, p2).
    ModuleParam(std::string name, MappingTools::PotardMappingType type, bool reversed, float min, float max,
                float p1, float p2);
    // A copy owns a copy of an owned label and shares a shared one; a moved-from parameter is
    // left unnamed.
    ModuleParam(const ModuleParam& other);
    ModuleParam& operator=(const ModuleParam& other);
    ModuleParam(ModuleParam&& other) noexcept;
    ModuleParam& operator=(ModuleParam&& other) noexcept;
    ~ModuleParam() = default;

    const std::string& Name() const { return mLabel->mName; }
    const MappingTools::MappingVariant& Mapping() const { return mLabel->mMapping; }
    void Rename(std::string name) { OwnLabel().mName = std::move(name); }
    // Whether the label is this parameter's own (not one a list shares).
    bool OwnsLabel() const { return mLabel == mOwnLabel.get(); }
    // A copy that refers to this parameter's label instead of copying it: this parameter must
    // outlive the copy and keep its name and curve.
    ModuleParam SharedCopy() const { return ModuleParam(*this, Share()); }
    struct Share
    {
    };
    ModuleParam(const ModuleParam& other, Share) : mLabel(other.mLabel) { CopyNumbers(other); }

    // A stepped declaration keeps the label (a stepped parameter converts without its curve); a
    // mapped one of a shared parameter gives it its own label first (it allocates: not on the
    // audio thread, as renaming).
    void DeclareStepped(uint32_t count, float first, float step);
    void DeclareMapped(MappingTools::PotardMappingType type, bool reversed, float min, float max, float p1, float p2);

    // Read on every block by many owners: the current value inline, a stale one converted once.
    float GetNormalizedValue() { return mValueState == kPlainSet ? RefreshNormalized() : mNormalized; }
    float GetValue() { return mValueState == kNormalizedSet ? RefreshPlain() : mPlain; }
    // The plain value without storing a conversion (used by the changed-flag rule).
    float PeekPlainValue() const;

    void SetNormalized(float x)
    {
        mNormalized = x;
        mValueState = kNormalizedSet;
    }
    void SetPlain(float v)
    {
        mPlain = v;
        mValueState = kPlainSet;
    }

    float ToNormalized(float plain) const;
    float ToPlain(float normalized) const;

    // Value of the parameter modulated by input j of the record, stored nowhere (without a
    // modulating input, the value itself, read without a call).
    float GetModulatedValue(const ProcessArgs& args, uint32_t input)
    {
        return IsInputModulated(args, input) ? ModulatedValue(args, input) : GetValue();
    }
    // Per-sample form; out is 16-byte aligned with room for args.mNumSamples values.
    float* GetModulatedBlock(const ProcessArgs& args, uint32_t input, float* out);
    // GetModulatedValue with input j modulating.
    float ModulatedValue(const ProcessArgs& args, uint32_t input);
    // Converts count (a multiple of 4) normalised values into plain values.
    void ToPlainBlock(float* out, const float* in, uint32_t count) const;

    // Converts the stale value of the pair, stores it and returns it.
    float RefreshNormalized();
    float RefreshPlain();

    uint32_t mKind = kPlainKind;
    float mStepCount = 2.0f;
    float mStepSize = 1.0f;
    float mStepLow = 0.0f;
    float mStepHigh = 1.0f;
    // The curve's own settings of a mapped parameter (order and centre), kept to describe it.
    float mMappingOrder = 1.0f;
    float mMappingCenter = 0.5f;
    float mNormalized = 0.0f;
    float mPlain = 0.0f;
    uint32_t mValueState = kBothCurrent;

private:
    Label& OwnLabel();
    void CopyNumbers(const ModuleParam& other);

    const Label* mLabel;
    std::unique_ptr<Label> mOwnLabel;
};

// Copies of the list's parameters that share its labels (ModuleParam::SharedCopy): the list must
// outlive the copies and never change, as a list built once per process and kept.
std::vector<ModuleParam> SharedParameters(const std::vector<ModuleParam>& list);

} // namespace Corvane::dsp
