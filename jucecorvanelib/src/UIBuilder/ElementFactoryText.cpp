// The element factory's rows of the text controls, comboboxes, parameter texts and status bars.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/CodeBox.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"
#include "jucecorvanelib/src/widgets/StatusBar.h"
#include "jucecorvanelib/src/widgets/TextBox.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
template <class T>
DeclarativeUI::SmartComponent* FromXml(const ElementContext& inContext)
{
    return T::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}
} // namespace

std::vector<ElementRow> TextControlElementRows()
{
    return {
        {"textbox", &FromXml<TextBox>},
        {"combobox", &FromXml<Combobox>},
        {"codebox", &FromXml<CodeBox>},
        {"paramtext", &FromXml<ParamTextDisplay>},
        {"statusbar", [](const ElementContext& c) { return StatusBars::CreateStatusBar(&c.mNode, c.mTitle, c.mShared); }},
        {"progressbar", [](const ElementContext& c) { return StatusBars::CreateProgressBar(&c.mNode, c.mTitle, c.mShared); }},
        {"circularstatusbar",
         [](const ElementContext& c) { return StatusBars::CreateCircularStatusBar(&c.mNode, c.mTitle, c.mShared); }},
    };
}

} // namespace Corvane::JuceCorvaneLib
