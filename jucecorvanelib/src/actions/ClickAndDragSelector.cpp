#include "jucecorvanelib/src/actions/ClickAndDragSelector.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;

// Whether the component sends its click on the press ("istrigonmousedown").
bool ClicksOnPress(const SmartComponent& inComponent)
{
    const auto* attribute = inComponent.GetAttributesMap().FindAttribute("istrigonmousedown");
    return attribute != nullptr && attribute->mGetter && attribute->mGetter(inComponent).AsBool();
}
} // namespace

ClickAndDragSelector* ClickAndDragSelector::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    const auto* parentAttribute = XMLUtils::GetRequiredAttribute("parent-name", inNode, nullptr);
    const std::string parentName = ioShared.ResolveText(XMLUtils::AttributeText(parentAttribute));
    const auto parent = ioShared.mSharedComponents.find(parentName);
    if (parent == ioShared.mSharedComponents.end() || parent->second == nullptr)
        throw CException("Parentcomponent " + std::string(XMLUtils::AttributeText(parentAttribute)) +
                             " not found for ClickAndDragSelector " + inName,
                         __FILE__, __LINE__);
    auto selector = std::make_unique<ClickAndDragSelector>(inName, parent->second);
    ForEachChildNode(*inNode, ioShared, "children",
                     [&](rapidxml::xml_node<char>& inChild) { selector->AddChild(inChild, ioShared); }, 0);
    return selector.release();
}

ClickAndDragSelector::ClickAndDragSelector(const std::string& inName, SmartComponent* inParent)
    : ISmartComponentListener(inName), mParent(inParent)
{
}

void ClickAndDragSelector::AddChild(const rapidxml::xml_node<char>& inNode, SShared& ioShared)
{
    const std::string name =
        ioShared.ResolveText(XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("component", &inNode, nullptr)));
    SmartComponent* child = mParent->FindChild(name, true);
    if (child == nullptr)
        throw CException("Child component " + name + " not found for ClickAndDragSelector " + mName, __FILE__,
                         __LINE__);
    if (!ClicksOnPress(*child))
        throw CException("Button " + child->getName().toStdString() +
                             " should be istrigonmousedown=\"1\" to be used on ClickAndDragSelector",
                         __FILE__, __LINE__);
    mChildren.push_back(child);
    child->AddListener(this);
}

void ClickAndDragSelector::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    const auto* button = dynamic_cast<const Button*>(inComponent);
    if (button == nullptr)
        return;
    // The state after the press.
    mDragValue = button->GetToggleState() ? 1.0f : 0.0f;
    CLOG("gui", 0, CLogFileName(__FILE__), ":", __LINE__, " [onSmartComponentClicked] Click on button ",
         inComponent->getName().toStdString(), " on the ClickAndDragSelector : ", mDragValue);
}

void ClickAndDragSelector::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent == nullptr || mParent == nullptr || mDragValue < 0.0f)
        return;
    const juce::Point<int> at = mParent->getLocalPoint(inComponent, juce::Point<int>()) + inEvent.getPosition();
    auto* target = dynamic_cast<Button*>(mParent->getComponentAt(at));
    const bool on = mDragValue > 0.0f;
    if (target == nullptr || target->GetToggleState() == on)
        return;
    CLOG("gui", 1, CLogFileName(__FILE__), ":", __LINE__, " [onSmartComponentMouseDrag] Drag on button ",
         inComponent->getName().toStdString(), "->", target->getName().toStdString(),
         " on the ClickAndDragSelector : ", mDragValue);
    target->SetToggleState(on);
    if (auto* controlled = dynamic_cast<ButtonControlled*>(target))
        controlled->PushStateToParameter();
}

void ClickAndDragSelector::onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&)
{
    mDragValue = -1.0f;
}

void ClickAndDragSelector::onSmartComponentDestroyed(SmartComponent*)
{
    // The parent goes with its children: later drags do nothing.
    mParent = nullptr;
    mChildren.clear();
}

} // namespace Corvane::JuceCorvaneLib
