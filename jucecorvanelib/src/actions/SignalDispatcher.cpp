// The signal dispatcher's declaration: its element, its children and their targets. The modes'
// checks, connections and slots are in SignalDispatcherModes.cpp.
#include "jucecorvanelib/src/actions/SignalDispatcher.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using DeclarativeUI::Slots;

std::string Quoted(const std::string& inText)
{
    return "\"" + inText + "\"";
}

// The slots of a target named by a "target" child: components first, then the actions.
Slots* FindTarget(SShared& ioShared, const std::string& inTitle)
{
    if (const auto component = ioShared.mSharedComponents.find(inTitle);
        component != ioShared.mSharedComponents.end() && component->second != nullptr)
        return component->second;
    // The two failures are told apart: a name that no component or action has, and an action that
    // exists but offers no slots. The lookup is immediate, so a target must be known before the
    // dispatcher is read.
    if (ioShared.mActionNames.count(inTitle) == 0)
        throw CException("The SignalDispatcher target component " + Quoted(inTitle) + " has not been found.",
                         __FILE__, __LINE__);
    const auto action = ioShared.mSlotTargets.find(inTitle);
    if (action == ioShared.mSlotTargets.end() || action->second == nullptr)
        throw CException("The SignalDispatcher target component " + Quoted(inTitle) + " has no slots.", __FILE__,
                         __LINE__);
    return action->second;
}

// Children are added in document order, and that order gives the indexes the modes use. A child is
// either a title with a mandatory slot or wholly bare, which makes a placeholder.
void ReadChild(SignalDispatcher& ioDispatcher, const Node& inChild, SShared& ioShared)
{
    const std::string tag(inChild.name(), inChild.name_size());
    if (tag != "target")
        throw CException("[SIGNAL DISPATCHER] Unknown node " + tag, __FILE__, __LINE__);
    if (const auto* title = inChild.first_attribute("title"))
    {
        const std::string name = ioShared.ResolveText(XMLUtils::AttributeText(title));
        Slots* target = FindTarget(ioShared, name);
        const auto* slot = inChild.first_attribute("slot");
        XMLUtils::CheckRequiredAttribute(slot, __FILE__, __LINE__, "slot", {});
        ioDispatcher.AddTarget(target, name, ioShared.ResolveText(XMLUtils::AttributeText(slot)));
        return;
    }
    // Catches a child whose title was forgotten or misspelt, which would otherwise silently become
    // a placeholder.
    if (inChild.first_attribute() != nullptr)
        throw CException("SignalDispatcher : a child with no title can't have any attributes", __FILE__, __LINE__);
    ioDispatcher.AddTarget(nullptr, {}, {});
}

// The mode of a "slot_transfered" text: the text before its first "(" when it ends with ")".
std::string ModeOf(const std::string& inSlotText)
{
    // "Mode(1,2)" gives "Mode", while "Mode(1" is kept whole because it does not end with a
    // parenthesis.
    if (inSlotText.empty() || inSlotText.back() != ')')
        return inSlotText;
    return inSlotText.substr(0, inSlotText.find('('));
}
} // namespace

std::vector<std::string> SignalDispatcher::SplitArguments(const std::string& inText)
{
    std::vector<std::string> items;
    // ",1,_,3" and "1,_,3" both give "1", "_" and "3". Empty items are kept: "1," gives "1" and an
    // empty text, and an empty input gives one empty item, so the result has at least one element.
    size_t start = !inText.empty() && inText.front() == ',' ? 1 : 0;
    while (true)
    {
        const size_t comma = inText.find(',', start);
        items.push_back(inText.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

SignalDispatcher* SignalDispatcher::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const auto* slotAttribute = inNode->first_attribute("slot_transfered");
    XMLUtils::CheckRequiredAttribute(slotAttribute, __FILE__, __LINE__, "slot_transfered", {});
    const std::string slotText = ioShared.ResolveText(XMLUtils::AttributeText(slotAttribute));
    uint32_t generated = 0;
    // The clamp comes before the unsigned conversion, which would turn -1 into 4294967295.
    if (const auto* count = inNode->first_attribute("nb-generated-slots"))
        // A negative count generates nothing.
        generated = uint32_t(std::max<int32_t>(
            0, VodizivUdo::ArithmeticExpression::EvaluateInt(XMLUtils::AttributeText(count), ioShared.mDoubleConstants)));
    // Stays empty when the attribute is absent, unlike an attribute that is present but empty,
    // which yields one empty item.
    std::vector<std::string> arguments;
    if (const auto* list = inNode->first_attribute("arguments"))
        arguments = SplitArguments(std::string(XMLUtils::AttributeText(list)));

    // Held by a unique_ptr until the end, so a refusal in a child, in the checks or in the
    // connection destroys the half-built dispatcher.
    auto dispatcher = std::make_unique<SignalDispatcher>(inName, ModeOf(slotText), generated,
                                                         arguments);
    dispatcher->mAlwaysEvaluate =
        XMLUtils::GetBoolAttribute("always-evaluate-and-signal", inNode, nullptr, false, ioShared.mDoubleConstants);
    ForEachChildNode(*inNode, ioShared, {}, [&](Node& inChild) { ReadChild(*dispatcher, inChild, ioShared); }, 0);
    // Needs the complete child list, since it checks the mode against it and connects each target.
    // It must also precede the incoming connection below, because it registers the slot that
    // connection looks for.
    dispatcher->CheckAndRecordSlots();

    std::string signal, source;
    // The full slot text is passed, not the mode alone, so arguments in its parentheses reach the
    // connector.
    if (auto* signals = XMLUtils::ConnectSignalAttribute(ioShared, *inNode, signal, source))
        DeclarativeUI::SignalConnector(*signals, *dispatcher).Connect(signal, slotText);
    return dispatcher.release();
}

SignalDispatcher::SignalDispatcher(const std::string& inName, const std::string& inMode, uint32_t inGeneratedSlots,
                                   const std::vector<std::string>& inArguments)
    : ISmartComponentListener(inName), mMode(inMode), mGeneratedSlots(inGeneratedSlots), mArguments(inArguments)
{
    // Registered here because it does not depend on the mode; the mode's own slots wait for
    // CheckAndRecordSlots. A value of 1 enables, 0 or -1 disables.
    RegisterSlot<void(int)>("Enable", DeclarativeUI::e_void_int, [this](int inValue) { mEnabled = inValue > 0; });
}

SignalDispatcher::~SignalDispatcher()
{
    // Incoming connections are cut first, so no call can arrive and be forwarded while the
    // children are being released.
    DisconnectIncoming();
    // The children's signals end their connections as they go.
    mChildren.clear();
    mRetiredSignals.clear();
}

void SignalDispatcher::AddTarget(Slots* inTarget, const std::string& inTitle, const std::string& inSlot)
{
    DispatchChild child;
    child.mTarget = inTarget;
    if (inTarget != nullptr)
    {
        child.mTitle = inTitle;
        child.mSlot = inSlot;
    }
    // A placeholder is stored like a target, so later indexes do not shift: with a target, a
    // placeholder and a target, index 2 still means the last one. The signal stays null until
    // CheckAndRecordSlots connects it.
    mChildren.push_back(std::move(child));
}

} // namespace Corvane::JuceCorvaneLib
