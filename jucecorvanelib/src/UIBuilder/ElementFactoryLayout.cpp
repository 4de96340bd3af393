// The element rows of the layout ground: the OpenGL-rendered component and the flex containers;
// its action rows: the component flasher.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/actions/ComponentFlasher.h"
#include "jucecorvanelib/src/widgets/Flex.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
DeclarativeUI::SmartComponent* CreateOpenGLRenderedComponent(const ElementContext& inContext)
{
    return new OpenGLRenderedSmartComponent(inContext.mTitle);
}

template <bool Horizontal>
DeclarativeUI::SmartComponent* CreateFlex(const ElementContext& inContext)
{
    return DeclarativeUI::Flex::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, Horizontal);
}
} // namespace

std::vector<ElementRow> LayoutElementRows()
{
    return {
        {"opengl-rendered-component", &CreateOpenGLRenderedComponent},
        {"flex-horizontal", &CreateFlex<true>},
        {"flex-vertical", &CreateFlex<false>},
    };
}

std::vector<ActionRow> LayoutActionRows()
{
    return {
        {"component-flasher", &CreateActionFromXml<ComponentFlasher>},
    };
}

} // namespace Corvane::JuceCorvaneLib
