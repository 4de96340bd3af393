#pragma once
// Parameter objects of the edit controller: plain, ranged and string-list parameters.

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IEditController.h"

#include <string>
#include <vector>

namespace Steinberg::Vst {

// A host-visible parameter: its information record and its normalised value (0..1).
// Used on the thread that owns the edit controller (the message thread).
class Parameter : public FObject
{
public:
    Parameter();
    explicit Parameter(const ParameterInfo& info);
    Parameter(const TChar* title, ParamID tag, const TChar* units = nullptr, ParamValue defaultValueNormalized = 0.,
              int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId,
              const TChar* shortTitle = nullptr);
    Parameter(const Parameter&) = default;
    ~Parameter() override = default;

    virtual const ParameterInfo& getInfo() const { return info; }
    virtual ParameterInfo& getInfo() { return info; }

    virtual void setUnitID(UnitID id) { info.unitId = id; }
    virtual UnitID getUnitID() { return info.unitId; }

    virtual ParamValue getNormalized() const { return valueNormalized; }
    // Stores the value clamped to 0..1; notifies dependents and answers true when it changed.
    virtual bool setNormalized(ParamValue v);

    // Text of a normalised value: "On"/"Off" for one step, the plain value with `precision` decimals
    // otherwise.
    virtual void toString(ParamValue valueNormalized, String128 string) const;
    virtual bool fromString(const TChar* string, ParamValue& valueNormalized) const;

    virtual ParamValue toPlain(ParamValue valueNormalized) const;
    virtual ParamValue toNormalized(ParamValue plainValue) const;

    virtual int32 getPrecision() const { return precision; }
    virtual void setPrecision(int32 val) { precision = val; }

protected:
    ParameterInfo info;
    ParamValue valueNormalized = 0.;
    int32 precision = 4;
};

// A parameter with a plain range [min, max]; with a step count its plain values are the
// stepCount + 1 evenly spaced values of the range.
class RangeParameter : public Parameter
{
public:
    RangeParameter(const ParameterInfo& paramInfo, ParamValue min, ParamValue max);
    RangeParameter(const TChar* title, ParamID tag, const TChar* units = nullptr, ParamValue minPlain = 0.,
                   ParamValue maxPlain = 1., ParamValue defaultValuePlain = 0., int32 stepCount = 0,
                   int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId, const TChar* shortTitle = nullptr);

    virtual ParamValue getMin() const { return minPlain; }
    virtual void setMin(ParamValue value) { minPlain = value; }
    virtual ParamValue getMax() const { return maxPlain; }
    virtual void setMax(ParamValue value) { maxPlain = value; }

    void toString(ParamValue valueNormalized, String128 string) const override;
    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;

protected:
    ParamValue minPlain;
    ParamValue maxPlain;
};

// A list parameter: one text per step; the plain value is the index of the text.
class StringListParameter : public Parameter
{
public:
    StringListParameter(const ParameterInfo& paramInfo);
    StringListParameter(const TChar* title, ParamID tag, const TChar* units = nullptr,
                        int32 flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList, UnitID unitID = kRootUnitId,
                        const TChar* shortTitle = nullptr);

    virtual void appendString(const String128 string);
    virtual bool replaceString(int32 index, const String128 string);
    int32 getStringCount() const { return int32(strings.size()); }

    void toString(ParamValue valueNormalized, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& valueNormalized) const override;
    ParamValue toPlain(ParamValue valueNormalized) const override;
    ParamValue toNormalized(ParamValue plainValue) const override;

protected:
    std::vector<std::u16string> strings;
};

// Step index of a normalised value for a parameter of stepCount steps (0..stepCount).
int32 NormalizedToStep(ParamValue valueNormalized, int32 stepCount);

} // namespace Steinberg::Vst
