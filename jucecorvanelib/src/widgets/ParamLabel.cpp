/*
 * Builds a label from XML and keeps its text in step with one parameter. Create collects the
 * settings and constructs the label, and ParameterValueChanged reads the controller's normalised
 * value, has TextOf scale it into the integer range and requests a repaint.
 */
#include "jucecorvanelib/src/widgets/ParamLabel.h"

#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;

// The node and its style are both searched. The check must come before the text is read, because
// it rejects a missing attribute. Text that does not start with a number makes std::stol throw.
int32_t RequiredInteger(const char* inName, const Node* inNode, const Node* inStyle)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
    ::XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, "");
    return int32_t(std::stol(std::string(XMLUtils::AttributeText(attribute))));
}
} // namespace

ParamLabel* ParamLabel::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    ParamLabelSettings settings;
    settings.mUnit = XMLUtils::GetResolvedStringAttribute(ioShared, "unit", inNode, style, "");
    settings.mMinVal = RequiredInteger("min-val", inNode, style);
    settings.mMaxVal = RequiredInteger("max-val", inNode, style);
    // Held by a unique_ptr so that an exception during tooltip registration frees the label; the
    // caller receives the released pointer.
    auto label = std::make_unique<ParamLabel>(inName, settings, ioShared.mParamControllerGenerator,
                                              uint32_t(parameter.mParamId));
    IViewControlled::RegisterParamTooltip(label.get(), *label, ioShared.mParamTooltipManager, parameter);
    return label.release();
}

ParamLabel::ParamLabel(const std::string& inName, const ParamLabelSettings& inSettings,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this), mParamId(inParamId),
      mUnit(inSettings.mUnit), mMinVal(inSettings.mMinVal), mMaxVal(inSettings.mMaxVal)
{
    // Sets the first text without waiting for a change; the unit and bounds are already
    // initialised here.
    ParameterValueChanged(-1);
}

// Dropping the fraction moves towards zero on both sides: in -12..12, 0.49 gives -0.24 and shows
// 0. A falling range works too: 100..0 at 0.25 shows 75.
std::string ParamLabel::TextOf(float inValue) const
{
    // In single precision, the fraction dropped: 0.505 of 0 .. 100 shows 50.
    const auto shown = int32_t(std::trunc(inValue * float(mMaxVal - mMinVal) + float(mMinVal)));
    return std::to_string(shown) + " " + mUnit;
}

void ParamLabel::ParameterValueChanged(int32_t)
{
    // Without a controller entry the value counts as 0, so the label shows its minimum.
    const DeclarativeUI::IParameterController* controller = GetEntries().empty() ? nullptr : GetParameterControllerAtIndex(0);
    SetText(TextOf(controller != nullptr ? controller->GetValue() : 0.0f));
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
