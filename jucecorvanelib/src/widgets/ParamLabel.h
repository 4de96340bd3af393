#pragma once
// ParamLabel ("param-label"): one parameter's value shown as an integer of a range followed by a
// unit: the normalised value 0 shows "min-val", 1 "max-val" (both required; a maximum below the
// minimum counts down), then a space and "unit" (string constants applied), in the component's
// own text drawing. It follows every change of its parameter.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

struct ParamLabelSettings
{
    std::string mUnit;
    int32_t mMinVal = 0;
    int32_t mMaxVal = 0;
};

class ParamLabel : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // CException "Attribute (min-val|max-val) required not defined" for a missing bound.
    static ParamLabel* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    ParamLabel(const std::string& inName, const ParamLabelSettings& inSettings,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);

    void ParameterValueChanged(int32_t inParamId) override;
    // The element's own text attributes are read after construction: the value's text again.
    void UpdateAfterChildrenLoading() override { ParameterValueChanged(-1); }
    // The text of a normalised value: the integer of the range, a space, the unit.
    std::string TextOf(float inValue) const;

private:
    uint32_t mParamId;
    std::string mUnit;
    int32_t mMinVal;
    int32_t mMaxVal;
};

} // namespace Corvane::JuceCorvaneLib
