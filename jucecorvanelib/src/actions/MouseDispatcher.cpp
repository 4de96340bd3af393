/*
 * Relays the mouse events of one mask component to a list of targets. Create looks up the mask,
 * registers the dispatcher as its listener and reads the targets from the child nodes. The three
 * mouse handlers share Dispatch, which chooses targets by the kind of click and hands each to the
 * handler's own lambda. When the mask is destroyed, the pointer and the target list are dropped
 * together.
 */
#include "jucecorvanelib/src/actions/MouseDispatcher.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"

#include <memory>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kMouseDispatcherSource = "jucecorvanelib/src/actions/MouseDispatcher";
}

MouseDispatcher* MouseDispatcher::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared)
{
    const auto* maskName = XMLUtils::GetRequiredAttribute("mask-name", inNode, nullptr);
    const std::string name = ioShared.ResolveText(XMLUtils::AttributeText(maskName));
    const auto found = ioShared.mSharedComponents.find(name);
    if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
        throw CException("Maskcomponent " + name + " not found for MouseDispatcher " + inName, "Create", __LINE__);
    // Held by a unique_ptr because reading the targets can throw; the destructor then takes the
    // half-built dispatcher off the mask's listeners.
    auto dispatcher = std::make_unique<MouseDispatcher>(inName, found->second);
    dispatcher->GetDispatcherTargets(inNode, ioShared);
    return dispatcher.release();
}

// The mask must not be null: it is used at once, and Create checks it beforehand.
MouseDispatcher::MouseDispatcher(const std::string& inName, SmartComponent* inMask)
    : ISmartComponentListener(inName), mMask(inMask)
{
    mMask->AddListener(this);
}

MouseDispatcher::~MouseDispatcher()
{
    if (mMask != nullptr)
        mMask->RemoveListener(this);
}

// Targets are appended in document order, which is the order they get events within their kind. A
// component listed twice gets the event twice.
void MouseDispatcher::GetDispatcherTargets(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    for (const auto* child = inNode->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string element(child->name(), child->name_size());
        if (element != "smartcomponent")
            throw CException("[MOUSE DISPATCHER] Unknown node " + element, "GetDispatcherTargets", __LINE__);
        const auto* title = XMLUtils::GetRequiredAttribute("title", child, nullptr);
        const std::string name = ioShared.ResolveText(XMLUtils::AttributeText(title));
        const auto found = ioShared.mSharedComponents.find(name);
        if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
            throw CException("The MouseDispatcher target component " + name + " has not been found.", kMouseDispatcherSource, __LINE__);
        // Only the exact text "right_click" selects kind 0; any other value, even a misspelt one,
        // counts as left button.
        const auto* type = XMLUtils::GetRequiredAttribute("event_type", child, nullptr);
        mTargets.push_back({found->second, XMLUtils::AttributeText(type) == "right_click" ? 0 : 1});
    }
}

// The two tests are independent, so an event that is both a popup click and a left-button one,
// such as Ctrl with the left button, goes to the kind 0 targets and then to the kind 1 targets.
template <class Pass>
void MouseDispatcher::Dispatch(const juce::MouseEvent& inEvent, const Pass& inPass)
{
    if (ButtonBase::IsPopupClick(inEvent))
        for (const MouseDispatcherTarget& target : mTargets)
            if (target.mEventKind == 0)
                inPass(*target.mComponent);
    if (inEvent.mods.isLeftButtonDown())
        for (const MouseDispatcherTarget& target : mTargets)
            if (target.mEventKind == 1)
                inPass(*target.mComponent);
}

void MouseDispatcher::onSmartComponentClicked(SmartComponent*, const juce::MouseEvent& inEvent)
{
    Dispatch(inEvent, [&](SmartComponent& ioTarget) { ioTarget.mouseDown(inEvent); });
}

// The button tests in Dispatch work for releases too, since JUCE's mouse-up events report the
// buttons as they were just before release.
void MouseDispatcher::onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent& inEvent)
{
    Dispatch(inEvent, [&](SmartComponent& ioTarget) { ioTarget.mouseUp(inEvent); });
}

void MouseDispatcher::onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent& inEvent)
{
    Dispatch(inEvent, [&](SmartComponent& ioTarget) {
        // The target is raised before it handles the drag, and the mask goes back on top after
        // each target rather than once at the end, so it is above them again before the next one
        // is raised.
        ioTarget.toFront(true);
        ioTarget.mouseDrag(inEvent);
        if (mMask != nullptr)
            mMask->toFront(true);
    });
}

void MouseDispatcher::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    if (inComponent != mMask)
        return;
    // With the pointer cleared, the destructor does not call RemoveListener on a mask that is
    // gone.
    mMask = nullptr;
    mTargets.clear();
}

} // namespace Corvane::JuceCorvaneLib
