// The element rows of the layout ground: the OpenGL-rendered component, the blurable component and
// the flex containers; its action rows: the component flasher, the layouts and the animations.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/actions/AnimatedLayout.h"
#include "jucecorvanelib/src/actions/Animation.h"
#include "jucecorvanelib/src/actions/ComponentAnimator.h"
#include "jucecorvanelib/src/actions/ComponentFlasher.h"
#include "jucecorvanelib/src/actions/KnobMover.h"
#include "jucecorvanelib/src/actions/Layout.h"
#include "jucecorvanelib/src/actions/MultipleStepComponentAnimator.h"
#include "jucecorvanelib/src/widgets/BlurableComponent.h"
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

DeclarativeUI::SmartComponent* CreateBlurableComponent(const ElementContext& inContext)
{
    return new BlurableComponent(inContext.mTitle);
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
// An action over the widget its "component" names.
template <class T>
DeclarativeUI::ISmartComponentListener* CreateWidgetAction(const ActionContext& inContext)
{
    DeclarativeUI::SmartComponent* widget = inContext.mBuilder.GetComponentFromAttribute(
        inContext.mNode.first_attribute("component"), "component", inContext.mTitle, true);
    return T::Create(inContext.mNode, inContext.mTitle, widget, inContext.mShared);
}
// Without a "component" the steps are fractions of the view being built.
DeclarativeUI::ISmartComponentListener* CreateStepAnimator(const ActionContext& inContext)
{
    return MultipleStepComponentAnimator::Create(inContext.mNode, inContext.mTitle, inContext.mShared,
                                                 inContext.mBuilder.GetViewComponent());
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
        {"opengl-smartcomponent", &CreateOpenGLRenderedComponent},
        {"blurable-component", &CreateBlurableComponent},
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
        {"animation", &CreateWidgetAction<Animation>},
        {"knob-mover", &CreateWidgetAction<KnobMover>},
        {"ms-component-animator", &CreateStepAnimator},
    };
}

} // namespace Corvane::JuceCorvaneLib
