/*
 * Reads named layouts from a node and applies them to components by index. Create turns each place
 * into a fraction of the parent's size, and UseLayout multiplies that fraction by the size found
 * when it runs, so a layout follows a parent that has been resized. Indices refer to mLayoutNames,
 * not to the order in which the layouts were read; the constructor checks that each of those names
 * has a layout, and UseLayout depends on it. The controlled variant takes the index from a
 * discrete parameter instead of a slot.
 */
#include "jucecorvanelib/src/actions/Positionner.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ComboboxItemOrder.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using VodizivUdo::ArithmeticExpression;

namespace
{
constexpr const char* kPositionnerSource = "jucecorvanelib/src/actions/Positionner";

std::string RequiredName(const rapidxml::xml_node<char>* inNode, const char* inAttribute, const SShared& inShared)
{
    return inShared.ResolveText(xml_tools::GetAttribute(inNode, inAttribute));
}

// The place of an item along one axis: the expression of inEdge, else that of inCentre less half
// the component's size, else where the component is.
float ReadEdge(const rapidxml::xml_node<char>* inNode, const char* inEdge, const char* inCentre, int inPosition,
               int inSize, const SShared& inShared)
{
    // The edge attribute wins when both it and the centre attribute are present.
    if (const auto* edge = inNode->first_attribute(inEdge))
        return float(ArithmeticExpression::Evaluate(XMLUtils::AttributeText(edge), inShared.mDoubleConstants));
    // For center-x "PW/2", a parent 400 wide and a component 100 wide, this gives 200 - 50 = 150,
    // which Create stores as 150 / 400 = 0.375.
    if (const auto* centre = inNode->first_attribute(inCentre))
        return float(inSize) * -0.5f +
               float(ArithmeticExpression::Evaluate(XMLUtils::AttributeText(centre), inShared.mDoubleConstants));
    return float(inPosition);
}
} // namespace

Positionner* Positionner::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const std::string parentName = RequiredName(inNode, "parent", ioShared);
    const auto parentFound = ioShared.mSharedComponents.find(parentName);
    if (parentFound == ioShared.mSharedComponents.end() || parentFound->second == nullptr)
        throw CException(inName + ": Component " + parentName + " not found.", kPositionnerSource, __LINE__);
    SmartComponent* parent = parentFound->second;
    const float width = float(parent->getWidth());
    const float height = float(parent->getHeight());
    // Has to be set before any ReadEdge call below, since the expressions of the places are
    // evaluated against these constants. They live in the shared map, so another positionner read
    // later overwrites them with its own parent's size.
    ioShared.mDoubleConstants["PW"] = double(parent->getWidth());
    ioShared.mDoubleConstants["PH"] = double(parent->getHeight());

    std::vector<PositionnerLayout> layouts;
    for (const auto* node = inNode->first_node("layout"); node != nullptr; node = node->next_sibling("layout"))
    {
        PositionnerLayout layout{RequiredName(node, "name", ioShared), {}};
        // UseLayout takes the first layout of a matching name, so a second one with the same name
        // could never be reached.
        if (std::any_of(layouts.begin(), layouts.end(), [&](const auto& l) { return l.mName == layout.mName; }))
            throw CException("[Positionner] " + inName + " - layout " + layout.mName + " already found", "Create",
                             __LINE__);
        for (const auto* child = node->first_node("component"); child != nullptr;
             child = child->next_sibling("component"))
        {
            PositionnerLayoutItem item;
            item.mName = RequiredName(child, "name", ioShared);
            // A component listed twice in one layout would get two places, and the later one would
            // silently win.
            if (std::any_of(layout.mItems.begin(), layout.mItems.end(), [&](const auto& i) { return i.mName == item.mName; }))
                throw CException("[Positionner] " + inName + " - layout " + layout.mName + " - component " + item.mName +
                                     " already found",
                                 "Create", __LINE__);
            // Components are looked up at once, so they must already be in the shared map when
            // this node is read.
            const auto found = ioShared.mSharedComponents.find(item.mName);
            if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
                throw CException("Component " + item.mName + " not found for Positionner " + inName, "Create", __LINE__);
            item.mComponent = found->second;
            const SmartComponent& component = *item.mComponent;
            // A parent without size yet keeps its components at its origin.
            const float x = ReadEdge(child, "x", "center-x", component.getX(), component.getWidth(), ioShared);
            const float y = ReadEdge(child, "y", "center-y", component.getY(), component.getHeight(), ioShared);
            item.mX = width > 0.0f ? x / width : 0.0f;
            item.mY = height > 0.0f ? y / height : 0.0f;
            // The attribute says hide while the item stores visible, hence the negation. Without
            // the attribute the component is shown.
            if (const auto* hide = child->first_attribute("hide"))
                item.mVisible = !ArithmeticExpression::ParseBool(XMLUtils::AttributeText(hide), "component", "hide",
                                                                 ioShared.mDoubleConstants);
            layout.mItems.push_back(std::move(item));
        }
        layouts.push_back(std::move(layout));
    }

    // This list alone fixes which index means which layout. It may name a layout more than once or
    // leave one out; a layout left out is kept but cannot be chosen by index.
    const auto* list = inNode->first_node("layouts");
    xml_tools::CheckRequiredNode(list, kPositionnerSource, __LINE__, "layouts", "");
    std::vector<std::string> names;
    for (const auto* item = list->first_node("item"); item != nullptr; item = item->next_sibling("item"))
        names.push_back(RequiredName(item, "name", ioShared));

    // A parameter makes the controlled variant, which refuses the "UseLayout" slot, so the
    // parameter and the slot are never both in charge.
    if (inNode->first_attribute("param") != nullptr)
    {
        const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
        return new PositionnerControlled(inName, ioShared.mParamControllerGenerator, uint32_t(parameter.mParamId),
                                         std::move(layouts), std::move(names), parent);
    }
    return new Positionner(inName, std::move(layouts), std::move(names), parent);
}

Positionner::Positionner(const std::string& inName, std::vector<PositionnerLayout> inLayouts,
                         std::vector<std::string> inNames, SmartComponent* inParent)
    : ISmartComponentListener(inName), mLayouts(std::move(inLayouts)), mLayoutNames(std::move(inNames)),
      mParent(inParent)
{
    // UseLayout dereferences its search result without a test, which holds only because every
    // listed name is matched here. The check also comes before AddListener, so a throw leaves no
    // listener behind on the parent.
    for (const std::string& name : mLayoutNames)
        if (std::none_of(mLayouts.begin(), mLayouts.end(), [&](const auto& l) { return l.mName == name; }))
            throw CException("[Positionner] " + inName + " - layout " + name + " not found", "Positionner", __LINE__);
    if (mParent != nullptr)
        mParent->AddListener(this);
}

Positionner::~Positionner()
{
    if (mParent != nullptr)
        mParent->RemoveListener(this);
    DisconnectIncoming();
}

void Positionner::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // Forgetting the parent keeps the destructor from calling RemoveListener on a component that
    // no longer exists.
    if (inComponent == mParent)
        mParent = nullptr;
}

// The slot is created only when asked for by this exact name; any other name is reported as
// unknown by returning false.
bool Positionner::RegisterSlotImpl(const std::string& inName)
{
    if (inName != "UseLayout")
        return false;
    RegisterSlot<void(int)>("UseLayout", DeclarativeUI::e_void_int, [this](int inIndex) { UseLayout(inIndex); });
    return true;
}

void Positionner::UseLayout(int32_t inIndex)
{
    if (inIndex < 0 || size_t(inIndex) >= mLayoutNames.size())
        return;
    // Always finds a layout, as the constructor has matched every name in the list.
    const auto layout = std::find_if(mLayouts.begin(), mLayouts.end(),
                                     [&](const auto& l) { return l.mName == mLayoutNames[size_t(inIndex)]; });
    // Components that this layout does not mention keep the place and visibility they had from the
    // layout before.
    for (const PositionnerLayoutItem& item : layout->mItems)
    {
        SmartComponent& component = *item.mComponent;
        component.setVisible(item.mVisible);
        // The size comes from the component's direct parent as it is now. A component without a
        // parent is put at 0, 0.
        const juce::Component* parent = component.getParentComponent();
        const float width = parent != nullptr ? float(parent->getWidth()) : 0.0f;
        const float height = parent != nullptr ? float(parent->getHeight()) : 0.0f;
        // Only the position changes, never the size. The product is cut to whole pixels: 0.375 of
        // a width of 600 gives 225, and of 401 gives 150.
        component.setBounds(int(width * item.mX), int(height * item.mY), component.getWidth(), component.getHeight());
    }
}

PositionnerControlled::PositionnerControlled(const std::string& inName,
                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                             uint32_t inParamId, std::vector<PositionnerLayout> inLayouts,
                                             std::vector<std::string> inNames, SmartComponent* inParent)
    : Positionner(inName, std::move(inLayouts), std::move(inNames), inParent),
      IViewControlled(inGenerator, {inParamId}, nullptr)
{
    // The base part is already built and listening to the parent here. If one of the checks below
    // throws, the base destructor still runs and removes that listener.
    const DeclarativeUI::IParameterController* controller = GetParameterController(-1);
    if (controller == nullptr || controller->GetValueNames().empty())
        throw CException("[Positionner] " + inName + " : associated parameter should be discrete",
                         "PositionnerControlled", __LINE__);
    // One list entry per discrete value is required, so that no value of the parameter is left
    // without a layout.
    const int32_t count = controller->GetDiscreteValueCount();
    if (count != int32_t(mLayoutNames.size()))
        throw CException("[Positionner] " + inName + " : expected " + std::to_string(count) + " layouts children",
                         "PositionnerControlled", __LINE__);
}

void PositionnerControlled::ParameterValueChanged(int32_t /*inParamId*/)
{
    // The id is ignored and the current value read afresh, because resizing the parent and
    // finishing the view call this with -1 to apply the chosen layout again.
    const DeclarativeUI::IParameterController* controller = GetParameterController(-1);
    if (controller != nullptr)
        UseLayout(ComboboxItemOrder::TextIndexOfValue(controller->GetValue(), controller->GetDiscreteValueCount()));
}

} // namespace Corvane::JuceCorvaneLib
