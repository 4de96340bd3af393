// The rows of the element factory: one per element tag, grouped by widget family. Widgets that
// build their own content from the element's children clear the build-children flag.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextEntry.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/widgets/CustomShapedComponent.h"
#include "jucecorvanelib/src/widgets/Glower.h"
#include "jucecorvanelib/src/widgets/HighlightContainer.h"
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"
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
    return {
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
        {"highlightcontainer", &FromXml<HighlightContainer>},
        {"highlight_overlay", &FromXml<HighlightOverlay>},
        {"shadower", &FromXml<Shadower>},
        // Popups and their text field.
        {"message-popup", &Plain<MessagePopup>},
        {"text-input-popup", &Plain<TextInputPopup>},
        {"textbox", &Plain<TextEntry>},
    };
}

std::vector<ActionRow> BuiltInActionRows()
{
    return {};
}

} // namespace Corvane::JuceCorvaneLib
