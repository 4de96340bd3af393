/*
 * Keeps a table of nodes, each tying one parameter to the widgets that show it, and treats the
 * parameter's value index as the node's group number. A click writes a new group to the parameter;
 * a parameter change repaints the node's widgets, reports the group and recounts the members. The
 * group itself is not stored: GroupOf reads it from the parameter each time, while mCounts is a
 * tally kept so that a group becoming empty or non-empty can be signalled. Widgets that die leave
 * a null in the table, so loops over them test for it.
 */
#include "jucecorvanelib/src/actions/GroupDispatcher.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kGroupDispatcherSource = "jucecorvanelib/src/actions/GroupDispatcher";
const juce::Colour kWhite{0xFFFFFFFFu};
} // namespace

// Indexed by group number; entry 0 is the grey of an ungrouped item.
const std::array<juce::Colour, GroupDispatcher::kGroups> GroupDispatcher::kGroupColours = {
    juce::Colour(0xFF5E5E62u), juce::Colour(0xFF28C897u), juce::Colour(0xFFEC9CF9u), juce::Colour(0xFF46C6F5u),
    juce::Colour(0xFFFF9187u)};

GroupDispatcher* GroupDispatcher::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    // ids and nodes grow together, one entry per node in document order; that position is the node
    // index which GroupChanged sends and RefreshGroup expects.
    std::vector<uint32_t> ids;
    std::vector<Node> nodes;
    for (const auto* child = inNode->first_node("node"); child != nullptr; child = child->next_sibling("node"))
    {
        const std::string nodeName = XMLUtils::GetResolvedStringAttribute(ioShared, "name", child, nullptr, "");
        const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(child, nodeName, ioShared, "param", 5);
        if (parameter.mParamId == -1)
            throw CException("[Group Dispatcher] " + inName + " : The node " + nodeName + " does not have a parameter ",
                             kGroupDispatcherSource, __LINE__);
        Node node{uint32_t(parameter.mParamId), {}};
        for (const auto* component = child->first_node("component"); component != nullptr;
             component = component->next_sibling("component"))
        {
            const std::string widget = XMLUtils::GetResolvedStringAttribute(ioShared, "name", component, nullptr, "");
            // Widgets are looked up by name among the components already registered, so they have
            // to be built before this action.
            const auto found = ioShared.mSharedComponents.find(widget);
            if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
                throw CException("[Group Dispatcher] " + inName + " : Child component " + widget + " of node " + nodeName +
                                     " does not exist.",
                                 kGroupDispatcherSource, __LINE__);
            node.mWidgets.push_back(found->second);
        }
        ids.push_back(node.mParamId);
        nodes.push_back(std::move(node));
    }
    return new GroupDispatcher(inName, ioShared.mParamControllerGenerator, ids, std::move(nodes));
}

GroupDispatcher::GroupDispatcher(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<uint32_t>& inParamIds, std::vector<Node> inNodes)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inParamIds, nullptr), mNodes(std::move(inNodes))
{
    for (const Node& node : mNodes)
        for (DeclarativeUI::SmartComponent* widget : node.mWidgets)
            widget->AddListener(this);
    using DeclarativeUI::e_void_int;
    using DeclarativeUI::e_void_void;
    RegisterSignal("GroupChanged", DeclarativeUI::e_void_int_int, &mGroupChanged);
    RegisterSignal("SelectGroup", e_void_int, &mSelectGroup);
    RegisterSignal("GroupIsNonEmpty", e_void_int, &mGroupIsNonEmpty);
    RegisterSignal("GroupIsEmpty", e_void_int, &mGroupIsEmpty);
    RegisterSlot<void(int)>("CurrentGroupNumberChanged", e_void_int, [this](int inGroup) { SetCurrentGroup(inGroup); });
    RegisterSlot<void()>("ClearGroup", e_void_void, [this] { ClearGroup(mCurrentGroup); });
    RegisterSlot<void(int)>("ClearGroupInt", e_void_int, [this](int inGroup) { ClearGroup(inGroup); });
    // Switching the mode on only stores the flag; the widgets take it up at the next
    // RefreshComponents, for instance through CurrentGroupNumberChanged. Switching it off
    // refreshes them at once.
    RegisterSlot<void(int)>("EditModeChanged", e_void_int, [this](int inOn) {
        mEditMode = inOn != 0;
        if (inOn == 0)
            RefreshComponents();
    });
    // The argument is a node index, not a group number; one outside the table is ignored.
    RegisterSlot<void(int)>("RefreshGroup", e_void_int, [this](int inNode) {
        if (inNode >= 0 && size_t(inNode) < mNodes.size())
            mGroupChanged(inNode, GroupOf(size_t(inNode)));
    });
    RegisterSlot<void()>("RefreshEmptyness", e_void_void, [this] { RecountGroups(); });
}

GroupDispatcher::~GroupDispatcher()
{
    for (const Node& node : mNodes)
        for (DeclarativeUI::SmartComponent* widget : node.mWidgets)
            if (widget != nullptr)
                widget->RemoveListener(this);
}

// Gives a reference for any number, so callers can count up or down without a range test: group 7
// lands in mOutside and leaves the table untouched.
int& GroupDispatcher::Count(int inGroup)
{
    return inGroup >= 0 && inGroup < kGroups ? mCounts[size_t(inGroup)] : mOutside;
}

// The index must lie within mNodes. A node whose parameter has no controller counts as ungrouped.
int GroupDispatcher::GroupOf(size_t inNode) const
{
    const auto* controller = ParameterEdits::ControllerOf(*this, mNodes[inNode].mParamId);
    return controller != nullptr ? ParameterEdits::ValueIndex(*controller) : 0;
}

// Without a group the border is white in edit mode, to mark an item that can be picked, and grey
// outside it.
void GroupDispatcher::Paint(DeclarativeUI::SmartComponent& ioWidget, int inGroup) const
{
    auto& border = ioWidget.GetDrawable().mBorder;
    const bool grouped = inGroup != 0;
    // A group number beyond the table's takes the ungrouped grey.
    const juce::Colour colour = grouped ? kGroupColours[size_t(inGroup > 0 && inGroup < kGroups ? inGroup : 0)]
                                        : (mEditMode ? kWhite : kGroupColours[0]);
    border.SetColour(colour);
    border.SetDashLength(grouped ? mGroupedDash : mUngroupedDash);
    ioWidget.repaint();
}

// Stops at the first node with this parameter, so a parameter should belong to one node only.
void GroupDispatcher::ParameterValueChanged(int32_t inParamId)
{
    for (size_t n = 0; n < mNodes.size(); ++n)
        if (mNodes[n].mParamId == uint32_t(inParamId))
        {
            const int group = GroupOf(n);
            for (DeclarativeUI::SmartComponent* widget : mNodes[n].mWidgets)
                if (widget != nullptr)
                    Paint(*widget, group);
            mGroupChanged(int(n), group);
            RecountGroups();
            return;
        }
}

void GroupDispatcher::SetCurrentGroup(int inGroup)
{
    mCurrentGroup = inGroup;
    RefreshComponents();
}

void GroupDispatcher::RefreshComponents()
{
    for (size_t n = 0; n < mNodes.size(); ++n)
    {
        const int group = GroupOf(n);
        for (DeclarativeUI::SmartComponent* widget : mNodes[n].mWidgets)
        {
            if (widget == nullptr)
                continue;
            widget->setEnabled(mEditMode);
            // In edit mode the widget takes the clicks itself and its children get none; outside
            // it the children may receive them and the widget does not.
            widget->setInterceptsMouseClicks(mEditMode, !mEditMode);
            // The dash for grouped items is set first and Paint replaces it for ungrouped ones, so
            // the order matters. The colour of a grouped widget is left as ParameterValueChanged
            // painted it.
            widget->GetDrawable().mBorder.SetDashLength(mGroupedDash);
            if (group == 0)
                Paint(*widget, 0);
            widget->repaint();
        }
    }
}

// Rebuilds the tally from the parameters, then signals the state of groups 1 to 4 one by one,
// whether or not it has changed.
void GroupDispatcher::RecountGroups()
{
    for (int g = 1; g < kGroups; ++g)
        mCounts[size_t(g)] = 0;
    for (size_t n = 0; n < mNodes.size(); ++n)
        ++Count(GroupOf(n));
    for (int g = 1; g < kGroups; ++g)
        (mCounts[size_t(g)] > 0 ? mGroupIsNonEmpty : mGroupIsEmpty)(g);
}

void GroupDispatcher::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    // The widget is matched by name, not by address, and the first node that holds the name takes
    // the click.
    for (size_t n = 0; n < mNodes.size(); ++n)
        for (DeclarativeUI::SmartComponent* widget : mNodes[n].mWidgets)
            if (widget != nullptr && inComponent != nullptr && widget->getName() == inComponent->getName())
            {
                const auto* controller = ParameterEdits::ControllerOf(*this, mNodes[n].mParamId);
                if (controller == nullptr)
                    return;
                // Read before the write, which changes what GroupOf returns. With group 2 current,
                // an item in group 2 goes to 0 and an item in group 1 or in none goes to 2.
                const int old = GroupOf(n);
                const float value =
                    old != mCurrentGroup ? ParameterEdits::IndexValue(mCurrentGroup, controller->GetDiscreteValueCount()) : 0.0f;
                ParameterEdits::WriteValue(*this, mNodes[n].mParamId, true, value);
                // Read back from the parameter, so the tally follows the group it really holds
                // now.
                const int now = GroupOf(n);
                if (Count(now)++ == 0)
                    mGroupIsNonEmpty(now);
                if (old >= 1 && old < kGroups && --Count(old) == 0)
                    mGroupIsEmpty(old);
                return;
            }
}

// Sends every member back to group 0, then sets the tally directly. SelectGroup goes out with 0,
// but mCurrentGroup changes only if a receiver answers through the slot.
void GroupDispatcher::ClearGroup(int inGroup)
{
    for (size_t n = 0; n < mNodes.size(); ++n)
        if (GroupOf(n) == inGroup)
            ParameterEdits::WriteValue(*this, mNodes[n].mParamId, true, 0.0f);
    Count(inGroup) = 0;
    mGroupIsEmpty(inGroup);
    mSelectGroup(0);
}

void GroupDispatcher::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent)
{
    // Nulls the pointer in place instead of erasing it, which keeps the destructor and the repaint
    // loops off a dead widget.
    for (Node& node : mNodes)
        std::replace(node.mWidgets.begin(), node.mWidgets.end(), inComponent, static_cast<DeclarativeUI::SmartComponent*>(nullptr));
}

} // namespace Corvane::JuceCorvaneLib
