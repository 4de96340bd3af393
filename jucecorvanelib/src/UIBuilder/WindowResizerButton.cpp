/*
 * Turns a button's toggle state into a change of the view's size, and builds the two kinds of
 * button that do so. The view is reached through the button's drawable context, which may not have
 * a root yet; Resize then marks itself pending and a timer repeats the attempt. Both Create
 * functions read the amounts from the XML element first, construct the button with them and apply
 * the remaining attributes afterwards.
 */
#include "jucecorvanelib/src/UIBuilder/WindowResizerButton.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/UIBuilder/ViewComp.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kRetryMs = 50;
}

WindowResizer::WindowResizer(Button& inButton, ResizerAttributes inAttributes)
    : ResizerAttributes(inAttributes), mButton(inButton)
{
}

ResizerAttributes WindowResizer::Read(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto amount = [&](const char* inAttribute) {
        return XMLUtils::GetBoundedAttribute<int32_t>(inAttribute, inNode, style, 0, ioShared.mDoubleConstants,
                                                      std::numeric_limits<int32_t>::max());
    };
    return {amount("width-resize"), amount("height-resize")};
}

void WindowResizer::Resize(int inSign)
{
    CorvaneContext* context = mButton.GetDrawableContext();
    const float scale = mButton.GetScale();
    // Floored before the sign is applied, so on and off move by the same whole number of pixels.
    // With an amount of 25 at scale 1.5, 37.5 becomes 37, giving +37 and then -37; flooring a
    // signed -37.5 would take away 38.
    const float dw = std::floor(float(mWidthResize) * scale), dh = std::floor(float(mHeightResize) * scale);
    auto* view = context != nullptr ? dynamic_cast<ViewComp*>(context->mRoot) : nullptr;
    if (view == nullptr)
    {
        // The sign is not stored: timerCallback takes the direction from the toggle state it finds
        // at the retry.
        mPending = true;
        startTimer(kRetryMs);
        return;
    }
    // A view never sized through SetSize has no requested height: its present one stands in,
    // rather than collapsing it.
    const int height = view->GetRequestedHeight() > 0 ? view->GetRequestedHeight() : view->getHeight();
    // The width starts from the present one, the height from the one last requested. At scale 1
    // with an amount of 100, a requested height of 600 and room for 650, switching on asks for 700
    // and shows 650; switching off then returns to 600, where the shown height would have led to
    // 550.
    view->SetSize(int(float(view->getWidth()) + float(inSign) * dw), int(float(height) + float(inSign) * dh));
    mPending = false;
}

// A button that is off does nothing here, since no enlargement has to be put back; only a real
// toggle takes the amounts away.
void WindowResizer::ApplyResize()
{
    if (mButton.GetToggleState())
        Resize(+1);
}

void WindowResizer::timerCallback()
{
    // The flag, not the timer, tells whether a resize is still owed, so a tick after a successful
    // one changes nothing.
    if (!mPending)
        return;
    CorvaneContext* context = mButton.GetDrawableContext();
    // Still no root: the flag stays set and the next tick tries again.
    if (context == nullptr || context->mRoot == nullptr)
        return;
    Resize(mButton.GetToggleState() ? +1 : -1);
}

// ---- the plain button ---------------------------------------------------------------------------

WindowResizerButton* WindowResizerButton::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared)
{
    const ToggleAttributes toggle = ReadToggleAttributes(inNode, ioShared);
    const ResizerAttributes amounts = WindowResizer::Read(inNode, ioShared);
    auto button = std::make_unique<WindowResizerButton>(inName, toggle.mIsToggle, amounts);
    button->SetToggleAttributes(toggle);
    button->ReadIconAndSwitch(inNode, ioShared, false);
    // The caller takes ownership. Until here the unique_ptr frees the button if reading an
    // attribute throws.
    return button.release();
}

// ---- the button bound to a parameter --------------------------------------------------------------

WindowResizerButtonControlled* WindowResizerButtonControlled::Create(const rapidxml::xml_node<char>* inNode,
                                                                     const std::string& inName, SShared& ioShared)
{
    const ResizerAttributes amounts = WindowResizer::Read(inNode, ioShared);
    // Read before construction, because the constructor needs the parameter's id.
    const SParameterAttribute parameter =
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const ToggleAttributes toggle = ReadToggleAttributes(inNode, ioShared);
    auto button = std::make_unique<WindowResizerButtonControlled>(
        inName, toggle.mIsToggle, ioShared.mParamControllerGenerator, uint32_t(parameter.mParamId), amounts);
    button->SetToggleAttributes(toggle);
    button->ReadIconAndSwitch(inNode, ioShared, false);
    button->SetButtonControlledAttributes(inNode, ioShared);
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameter, *button, false);
    IViewControlled::RegisterParamTooltip(button.get(), *button, ioShared.mParamTooltipManager, parameter);
    return button.release();
}


} // namespace Corvane::JuceCorvaneLib
