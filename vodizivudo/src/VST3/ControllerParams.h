#pragma once
// The controller's parameter objects: every parameter of a slot holds its descriptor (read from
// the parameter XML) and its value. Host-visible parameters of slot 0 are also VST3 parameters of
// the controller's container; internal parameters (id bit 31) are the controller's own.
// Threads: values are written on the message thread only (ApplyParamValue); the host may read the
// normalized value of a VST3 parameter from its own threads.

#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParamValue.h"
#include "vodizivudo/src/VST3/sdk/Parameter.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::VodizivUdo
{

// Display text of a normalized value: the item name of a stepped parameter, else the plain value
// of the mapping (the descriptor's unless one is given) with its unit.
std::string DescriptorValueText(const ParamDescriptor& inDescriptor, float inNormalized,
                                const ParamMapping* inMapping = nullptr, const std::string* inUnit = nullptr);
// The normalized value that a text names; empty when the text names none.
std::optional<float> DescriptorValueFromText(const ParamDescriptor& inDescriptor, const std::string& inText);
// Number of value names of a stepped parameter, 0 for a continuous one.
uint32_t DescriptorItemCount(const ParamDescriptor& inDescriptor);

class BaseParameter
{
public:
    BaseParameter(uint32_t inId, const ParamDescriptor& inDescriptor);
    virtual ~BaseParameter() = default;

    uint32_t GetId() const noexcept { return mId; }
    const ParamDescriptor& GetDescriptor() const noexcept { return *mDescriptor; }
    const ParamValue& GetValue() const noexcept { return mValue; }
    const ParamValue& GetDefaultValue() const noexcept { return mDescriptor->mDefaultValue; }
    virtual void StoreValue(const ParamValue& inValue) { mValue = inValue; }
    std::string GetValueText() const;

    // Title, unit and default value of this instance: the descriptor's until set here. The
    // descriptor is shared by every plug-in instance of the process, so it is never changed.
    const std::string& GetTitle() const noexcept;
    virtual void SetTitle(const std::string& inTitle);
    const std::string& GetUnit() const noexcept;
    virtual void SetUnit(const std::string& inUnit);
    float GetDefaultFloat() const noexcept;
    virtual void SetDefaultFloat(float inDefault);
    // Set while a preset's value is being applied to the parameter; the slot refresh reads it.
    bool IsChanging() const noexcept { return mChanging; }
    void SetChanging(bool inChanging) noexcept { mChanging = inChanging; }

protected:
    uint32_t mId;
    const ParamDescriptor* mDescriptor;   // owned by the process-wide descriptor table
    ParamValue mValue;
    std::optional<std::string> mTitle;
    std::optional<std::string> mUnit;
    std::optional<float> mDefault;
    bool mChanging = false;
};

class InternalParam : public BaseParameter
{
public:
    InternalParam(uint32_t inId, const ParamDescriptor& inDescriptor);
};

class VstParam : public Steinberg::Vst::Parameter, public BaseParameter
{
public:
    VstParam(uint32_t inId, const ParamDescriptor& inDescriptor);

    void StoreValue(const ParamValue& inValue) override;
    bool setNormalized(Steinberg::Vst::ParamValue inValue) override;
    void toString(Steinberg::Vst::ParamValue inNormalized, Steinberg::Vst::String128 outText) const override;
    bool fromString(const Steinberg::Vst::TChar* inText, Steinberg::Vst::ParamValue& outNormalized) const override;
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue inNormalized) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue inPlain) const override;

    void SetTitle(const std::string& inTitle) override;
    void SetUnit(const std::string& inUnit) override;
    void SetDefaultFloat(float inDefault) override;
    // The mapping between normalized and plain values: the descriptor's until set here.
    const ParamMapping& GetMapping() const noexcept { return mMapping ? *mMapping : mDescriptor->mMapping; }
    void SetMapping(const ParamMapping& inMapping) { mMapping = inMapping; }

private:
    std::optional<ParamMapping> mMapping;
};

} // namespace Corvane::VodizivUdo
