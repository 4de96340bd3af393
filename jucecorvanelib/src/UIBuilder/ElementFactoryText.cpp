// The element factory's rows of the text controls, comboboxes and parameter texts.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"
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
        {"paramtext", &FromXml<ParamTextDisplay>},
    };
}

} // namespace Corvane::JuceCorvaneLib
