/*
 * Shows a parameter as text supplied through its controller, without scaling the value itself.
 * Create builds the display, applies the parameter ids and tooltip, then refreshes the text; later
 * changes go through the same ParameterValueChanged.
 */
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"

#include "jucecorvanelib/src/DeclarativeUI/ParamDataText.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

namespace Corvane::JuceCorvaneLib
{

ParamTextDisplay* ParamTextDisplay::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    const SParameterAttribute parameter =
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    auto display = std::make_unique<ParamTextDisplay>(inName, ioShared.mParamControllerGenerator,
                                                      uint32_t(parameter.mParamId));
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameter, *display, false);
    IViewControlled::RegisterParamTooltip(display.get(), *display, ioShared.mParamTooltipManager, parameter);
    // The constructor set the text before ResetParamIds ran, so it is read again once the ids are
    // settled. Ownership then passes to the caller.
    display->ParameterValueChanged(-1);
    return display.release();
}

ParamTextDisplay::ParamTextDisplay(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this)
{
    ParameterValueChanged(-1);
}

void ParamTextDisplay::ParameterValueChanged(int32_t /*inParamId*/)
{
    // The id argument is ignored, so any notification rereads the controller. A parameter with a
    // data size above 0 is formatted by ParamDataText, others by the controller's value text.
    const auto* controller = GetParameterController(-1);
    if (controller->GetDataSize() > 0)
    {
        SetText(DeclarativeUI::ParamDataText(*controller));
    }
    else
        SetText(controller->GetValueText());
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
