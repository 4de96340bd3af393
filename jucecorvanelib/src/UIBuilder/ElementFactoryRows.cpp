// The rows of the element factory: one per element tag, grouped by widget family. Widgets that
// build their own content from the element's children clear the build-children flag.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/widgets/CustomShapedComponent.h"
#include "jucecorvanelib/src/widgets/Glower.h"
#include "jucecorvanelib/src/widgets/Shadower.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;

template <class T>
SmartComponent* Plain(const ElementContext& inContext)
{
    return new T(inContext.mTitle);
}

template <class T>
SmartComponent* FromXml(const ElementContext& inContext)
{
    return T::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
}
} // namespace

std::vector<ElementRow> BuiltInElementRows()
{
    std::vector<ElementRow> rows = {
        // Smart components.
        {"smartcomponent", &Plain<SmartComponent>},
        {"label", &Plain<SmartComponent>},
        {"tuto_title", &Plain<SmartComponent>},
        {"smartcomponentover", &Plain<DeclarativeUI::SmartComponentOver>},
        {"smartcomponentmousegroup", &Plain<DeclarativeUI::SmartComponentMouseGroup>},
        {"dropcomponentmousegroup", &Plain<DeclarativeUI::DropComponentMouseGroup>},
        // Decorating elements.
        {"custom-shaped-component", &FromXml<CustomShapedComponent>},
        {"glower", &FromXml<Glower>},
        {"shadower", &FromXml<Shadower>},
        // Popups.
        {"message-popup", &Plain<MessagePopup>},
        {"text-input-popup", &Plain<TextInputPopup>},
    };
    for (auto* family : {&TextControlElementRows})
    {
        const std::vector<ElementRow> familyRows = family();
        rows.insert(rows.end(), familyRows.begin(), familyRows.end());
    }
    return rows;
}

std::vector<ActionRow> BuiltInActionRows()
{
    return {};
}

} // namespace Corvane::JuceCorvaneLib
