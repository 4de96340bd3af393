#pragma once
// The controller's parameter objects: one per parameter of every slot. A parameter holds its
// value, name, unit, default and identity, and tells its listeners of changes through the
// controller's listener registry. Internal parameters (id bit 31) are the plug-in's own;
// host-visible ones are also VST3 parameters, with the value curve and texts the host shows.
// Threads: no lock. The controller changes a parameter on the message thread, or on the preset
// loader thread for a slot's load-time set; listeners are told on the thread that changed it.

#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/Params/ParamValue.h"
#include "vodizivudo/src/VST3/ParamInterface.h"
#include "vodizivudo/src/VST3/sdk/Parameter.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class ParamListenerRegistry;
}

namespace Corvane::VodizivUdo
{

// Display text of a normalized value: the item name of a stepped parameter, else the plain value
// of the mapping (the descriptor's unless one is given) with two decimals and its unit.
std::string DescriptorValueText(const ParamDescriptor& inDescriptor, float inNormalized,
                                const ParamMapping* inMapping = nullptr, const std::string* inUnit = nullptr);
// Number of value names of a stepped parameter, 0 for a continuous one.
uint32_t DescriptorItemCount(const ParamDescriptor& inDescriptor);
// The value name a normalized value of a stepped parameter with inCount names selects: each name
// owns an equal share of 0..1 (0 when there are none).
uint32_t StepIndexOf(size_t inCount, double inNormalized);

// When SetValue tells the listeners.
namespace ParamNotifyMode
{
constexpr int32_t kNever = 0, kAlways = 1, kIfChanged = 2;
}

class BaseParameter : public ParamInterface
{
public:
    using ItemNames = std::vector<std::string>;
    using Registry = JuceCorvaneLib::ParamListenerRegistry;

    // inItemNames and inRegistry are not owned and must outlive the parameter (null: none).
    BaseParameter(uint32_t inId, const std::string& inName, bool inIsList, const ItemNames* inItemNames,
                  const std::string& inUnit, float inDefault, Registry* inRegistry);
    // The controller's form: names, items, unit and default of the descriptor; the value starts
    // as the descriptor's default value (a data block for a data parameter).
    BaseParameter(uint32_t inId, const ParamDescriptor& inDescriptor, Registry* inRegistry = nullptr);
    // A copy refers to the lasting name the original refers to, or holds its own.
    BaseParameter(const BaseParameter& inOther);
    BaseParameter& operator=(const BaseParameter& inOther);

    const ParamValue& GetValue() const override { return mValue; }
    const std::string& GetName() const override { return *mName; }
    uint32_t GetId() const override { return mId; }
    float GetDefaultValue() const override { return mDefault; }
    bool IsList() const override { return mIsList; }
    size_t GetItemCount() const override { return mItemNames != nullptr ? mItemNames->size() : 0; }
    void SetName(const std::string& inName) override
    {
        mOwnName = inName;
        mName = &mOwnName;
    }
    void SetDefaultValue(float inDefault) override { mDefault = inDefault; }
    void NotifyListeners(const ParamValue& inValue, int32_t inSource) override;

    // How many times a parameter of the process took another value than it held, or its
    // listeners heard one it does not hold (a takeover position): any thread.
    static uint64_t ValueChangeCount() noexcept { return sValueChanges.load(std::memory_order_relaxed); }

    // Takes the new value over (leaving a float 0 behind), applies it, and tells the listeners
    // always (mode 1), only when something changed since they last heard (mode 2) or never
    // (any other mode: the changes accumulate in the changed flag).
    void SetValue(ParamValue& ioNewValue, int32_t inSource, int32_t inNotifyMode);
    // Where a MIDI controller in takeover mode stands while it has not caught the value: kept
    // beside the value, which it leaves alone, and told to the listeners with the given source.
    // A negative float until one is set.
    void SetGhostValue(const ParamValue& inValue, int32_t inSource);
    const ParamValue& GetGhostValue() const noexcept { return mGhostValue; }

    const std::string& GetUnit() const noexcept { return mUnit; }
    virtual void SetUnit(const std::string& inUnit) { mUnit = inUnit; }
    const ItemNames* GetItemNames() const noexcept { return mItemNames; }
    // Set by a preset load before it hands the value over, cleared when the listeners hear of it.
    bool IsChanging() const noexcept { return mChanged; }
    // Whether the listeners last heard the value held: not after a change they were not told
    // of, a takeover position or another value told to them.
    bool ListenersHeardValue() const noexcept { return !mUnheard; }
    void SetChanging(bool inChanged) noexcept { mChanged = inChanged; }
    // The descriptor the parameter was built from; an empty one for a parameter built without.
    const ParamDescriptor& GetDescriptor() const noexcept;
    // Starts fetching what a walk over thousands of parameters reads first of each: the value
    // and the descriptor's address.
    void Prefetch() const noexcept
    {
        __builtin_prefetch(&mValue);
        __builtin_prefetch(&mDescriptor);
    }

protected:
    // A name that outlives the parameter (its descriptor's), referred to instead of copied: a
    // controller makes thousands of parameters at each start.
    struct LastingName
    {
        const std::string& mText;
    };
    BaseParameter(uint32_t inId, LastingName inName, bool inIsList, const ItemNames* inItemNames,
                  const std::string& inUnit, float inDefault, Registry* inRegistry);

    static void CountValueChange() noexcept { sValueChanges.fetch_add(1, std::memory_order_relaxed); }

    ParamValue mValue;
    ParamValue mGhostValue{-1.0f};
    const std::string* mName;   // mOwnName or a lasting name
    std::string mOwnName;
    std::string mUnit;
    const ItemNames* mItemNames;
    Registry* mRegistry;
    uint32_t mId;
    float mDefault;
    int32_t mUnused = -1;
    bool mIsList;
    bool mChanged = false;
    bool mUnheard = false;
    const ParamDescriptor* mDescriptor = nullptr;   // owned by the process-wide descriptor table

private:
    static inline std::atomic<uint64_t> sValueChanges{0};
};

class InternalParam : public BaseParameter
{
public:
    using BaseParameter::BaseParameter;
    // The held value is the whole state of an internal parameter.
    void ApplyValue(const ParamValue&, int32_t) override {}
};

class VstParam : public Steinberg::Vst::Parameter, public BaseParameter
{
public:
    VstParam(uint32_t inId, bool inIsList, const std::string& inName, const std::string& inUnit, int32_t inVstFlags,
             double inDefaultNormalized, const ItemNames* inItemNames, Steinberg::Vst::UnitID inUnitId,
             const ParamMapping& inCurve, Registry* inRegistry);
    VstParam(uint32_t inId, const ParamDescriptor& inDescriptor, Registry* inRegistry = nullptr);

    bool setNormalized(Steinberg::Vst::ParamValue inValue) override;
    void toString(Steinberg::Vst::ParamValue inNormalized, Steinberg::Vst::String128 outText) const override;
    bool fromString(const Steinberg::Vst::TChar* inText, Steinberg::Vst::ParamValue& outNormalized) const override;
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue inNormalized) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue inPlain) const override;

    // An empty name becomes "Undefined"; the host's title and short title follow.
    void SetName(const std::string& inName) override;
    void ApplyValue(const ParamValue& inValue, int32_t inSource) override;
    // The host's default and unit follow the instance's.
    void SetDefaultValue(float inDefault) override;
    void SetUnit(const std::string& inUnit) override;

    // A normalized value written by the host: stored on both sides.
    void SetNormalizedFromHost(double inValue);

    // The value curve with its plain range, plain-range flag and flipped flag.
    const ParamMapping& GetMapping() const noexcept { return mCurve; }
    void SetMapping(const ParamMapping& inCurve) { mCurve = inCurve; }

private:
    // The host's information from the base's name, unit and items, and the default value.
    void Init(int32_t inVstFlags, double inDefaultNormalized, Steinberg::Vst::UnitID inUnitId);

    ParamMapping mCurve;
};

} // namespace Corvane::VodizivUdo
