// The element rows of the layout ground: the OpenGL-rendered component and the flex containers;
// its action rows: the component flasher, the layout, the animated layout and the component animator.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/actions/AnimatedLayout.h"
#include "jucecorvanelib/src/actions/ComponentAnimator.h"
#include "jucecorvanelib/src/actions/ComponentFlasher.h"
#include "jucecorvanelib/src/actions/Layout.h"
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
// A layout without a "component" arranges the children of the view being built.
DeclarativeUI::ISmartComponentListener* CreateLayout(const ActionContext& inContext)
{
    return new Layout(inContext.mTitle, Layout::GetLayoutAttribute(inContext.mNode, inContext.mTitle, inContext.mShared,
                                                                   inContext.mBuilder.GetViewComponent()));
}
template <class T>
DeclarativeUI::ISmartComponentListener* CreateMovingLayout(const ActionContext& inContext)
{
    return T::Create(inContext.mNode, inContext.mTitle, inContext.mShared, inContext.mBuilder.GetViewComponent());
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
        {"layout", &CreateLayout},
        {"animated-layout", &CreateMovingLayout<AnimatedLayout>},
        {"component-animator", &CreateMovingLayout<ComponentAnimator>},
    };
}

} // namespace Corvane::JuceCorvaneLib
