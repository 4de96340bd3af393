#pragma once
// ParamTextDisplay, element "paramtext": shows the text of one parameter as the host shows it
// (the item name or the value with its unit; a data parameter's bytes as text), and follows it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

namespace Corvane::JuceCorvaneLib
{

class ParamTextDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // The element's creator; the caller owns the result.
    static ParamTextDisplay* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);

    ParamTextDisplay(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     uint32_t inParamId);
    void ParameterValueChanged(int32_t inParamId) override;
};

} // namespace Corvane::JuceCorvaneLib
