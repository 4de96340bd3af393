// The modulation manager's declaration: its element, the "src", "dest" and "misc" children (of
// the element, then of its predefined style), the transfer children, and the construction that
// ties the declaration to the parameters.
#include "jucecorvanelib/src/actions/ModulationManager.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using namespace DeclarativeUI;
using Attributes = ModulationManagerAttributes;

// Stands for "no colour declared": ReadSourceColour returns it when the attribute is absent and
// refuses it as a declared value, and Create compares against it to set mCustomSrcColours. It has
// to stay equal to the initial value of the two colour members of ModulationManagerAttributes.
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
constexpr int32_t kModulationManagerDeclarationMaxInt = std::numeric_limits<int32_t>::max();

// The exception carries the file and line of this throw, not those of the caller, so the message
// has to name the manager or the component concerned. Being noreturn, it lets callers use a
// pointer right after their null check.
[[noreturn]] void Fail(const std::string& inMessage)
{
    throw CException(inMessage, __FILE__, __LINE__);
}

// The items between the separators; an empty text gives none and a separator at the very end
// ends the last item.
std::vector<std::string> Split(const std::string& inText, char inSeparator, bool inDropEmpty)
{
    std::vector<std::string> items;
    if (inText.empty())
        return items;
    size_t start = 0;
    // With separator ",", "a,,b," gives "a", "" and "b": the double comma yields an empty item,
    // while the last comma leaves start at the end of the text and adds nothing. Dropping empties
    // then leaves "a" and "b".
    for (size_t end = inText.find(inSeparator); end != std::string::npos; end = inText.find(inSeparator, start))
    {
        items.push_back(inText.substr(start, end - start));
        start = end + 1;
    }
    if (start < inText.size())
        items.push_back(inText.substr(start));
    if (inDropEmpty)
        items.erase(std::remove(items.begin(), items.end(), std::string()), items.end());
    return items;
}

// Every attribute of that name on the element, resolved and split at ",".
std::vector<std::string> ComponentList(const Node& inNode, const char* inName, const SShared& inShared)
{
    std::vector<std::string> items;
    // An element may repeat the attribute, and the items are gathered in document order. The text
    // is resolved before the split, so a text that resolves to "a,b" counts as two components.
    // Empty items between separators are kept and go to the component lookup like the others.
    for (const auto* attribute = inNode.first_attribute(inName); attribute != nullptr;
         attribute = attribute->next_attribute(inName))
        for (std::string& item : Split(inShared.ResolveText(XMLUtils::AttributeText(attribute)), ',', false))
            items.push_back(std::move(item));
    return items;
}

// "2,,x": the numbers of the items read as C reads a leading integer, empty items dropped.
std::vector<int32_t> IntList(const std::string& inText)
{
    std::vector<int32_t> groups;
    // An item without leading digits is not refused: atoi reads it as 0, so "2,,x" gives 2 and 0.
    for (const std::string& item : Split(inText, ',', true))
        groups.push_back(int32_t(std::atoi(item.c_str())));
    return groups;
}

// Adds one source. Its index is the count on entry, and the records made here share it, which is
// how the button, amount, sidechain and activation widgets of one source are tied together.
// Because the count goes on from the element to its predefined style, the index follows the
// reading order.
void ReadSource(const Node& inNode, Attributes& ioA, const std::string& inName, SShared& ioShared)
{
    const size_t s = ioA.mSrcCount;
    // Read once per source: the same index goes into each of its "sc-amount" records, just as the
    // group below goes into each of its buttons.
    const int32_t scIndex =
        XMLUtils::GetBoundedAttribute<int32_t>("sc-amount-param-index", &inNode, nullptr, 0, ioShared.mDoubleConstants, kModulationManagerDeclarationMaxInt);
    const int32_t group =
        XMLUtils::GetBoundedAttribute<int32_t>("group", &inNode, nullptr, 0, ioShared.mDoubleConstants, kModulationManagerDeclarationMaxInt);
    const std::string mustButton = "Must be a ButtonControlled.";
    const std::string mustControlled = "Must be a IViewControlled.";
    const std::string prefix = inName.empty() ? std::string() : "[" + inName + "] ";
    for (const std::string& item : ComponentList(inNode, "title", ioShared))
    {
        // dynamic_cast gives null both for a null component and for one of another type, so either
        // case ends in the refusal below and mSrcButtons holds no null button.
        auto* button = dynamic_cast<ButtonControlled*>(GetRequiredComponent(ioShared, item, inName, mustButton));
        if (button == nullptr)
            Fail(prefix + "Mandatory component " + item + " has wrong type. " + mustButton);
        ioA.mSrcButtons.push_back({s, button, group});
    }
    for (const std::string& item : ComponentList(inNode, "amount", ioShared))
    {
        SmartComponent* component = GetRequiredComponent(ioShared, item, inName, {});
        // Both views of the widget are kept: the constructor needs the component for its signal
        // and its listeners, while the binding is the side that controls the parameter. A
        // component without a binding is refused.
        auto* binding = dynamic_cast<IViewControlled*>(component);
        if (binding == nullptr)
            Fail(inName + ": Amount Component " + item + " doesn't control a parameter.");
        ioA.mSrcAmounts.push_back({s, component, binding});
    }
    // Shared by the three lists below, which store the binding alone. ConnectSourceWidgets later
    // gets the component back through GetControlledComponent.
    const auto controlled = [&](const std::string& inItem) {
        auto* binding = dynamic_cast<IViewControlled*>(GetRequiredComponent(ioShared, inItem, inName, mustControlled));
        if (binding == nullptr)
            Fail(prefix + "Mandatory component " + inItem + " has wrong type. " + mustControlled);
        return binding;
    };
    for (const std::string& item : ComponentList(inNode, "sc-amount", ioShared))
        ioA.mSrcScAmounts.push_back({s, controlled(item), scIndex});
    for (const std::string& item : ComponentList(inNode, "sidechain", ioShared))
        ioA.mSrcSidechains.push_back({s, controlled(item)});
    for (const std::string& item : ComponentList(inNode, "activated", ioShared))
        ioA.mSrcActivations.push_back({s, controlled(item)});
    // A record is added only when at least one group is given, so an empty mSrcGroups means that
    // no source is restricted. The constructor relies on this to set mRestrictionsActive.
    if (const std::vector<int32_t> groups =
            IntList(XMLUtils::GetResolvedStringAttribute(ioShared, "only-assign-to-groups", &inNode, nullptr, ""));
        !groups.empty())
        ioA.mSrcGroups.push_back({s, groups});
    // Comes last and counts the source even if it names no widget, since the constructor compares
    // this count with the number of values of the current-mod-src parameter.
    ++ioA.mSrcCount;
}

// A component may serve one destination in one role. Both maps are keyed by component, so without
// this test a second use would overwrite the first title or selector, or make one widget both at
// once.
bool IsUsed(const Attributes& inA, SmartComponent* inComponent)
{
    return inA.mDestTitles.count(inComponent) != 0 || inA.mDestSelectors.count(inComponent) != 0;
}

// Reads one destination without advancing mDestCount; AddAllSrcAndDst does that once the whole
// element is read. Nested dest elements therefore share the index of their outermost parent: if
// the third top-level dest holds two children, the widgets of both get index 2.
void ReadDestination(const Node& inNode, Attributes& ioA, const std::string& inName, SShared& ioShared)
{
    const size_t d = ioA.mDestCount;
    // A dest without attributes is a mere container for other dests. If it has no children either,
    // it still takes up an index, and its entry in mDestsByIndex stays null.
    if (inNode.first_attribute() == nullptr)
    {
        for (const Node* child = inNode.first_node("dest"); child != nullptr; child = child->next_sibling("dest"))
            ReadDestination(*child, ioA, inName, ioShared);
        return;
    }
    if (inNode.first_node() != nullptr && inNode.first_node()->type() == rapidxml::node_element)
        Fail("[ModulationManager]" + inName +
             ": <dest/> nodes should either have attibutes or child nodes, but not both.");
    const bool onlyOne = XMLUtils::GetBoolAttribute("only-one-src", &inNode, nullptr, false, ioShared.mDoubleConstants);
    // Unused places stay 0, so "2,5" is stored as 2, 5, 0. The size test below must come before
    // the loop that fills the array, which has no bound check of its own.
    std::array<int32_t, 3> groups{0, 0, 0};
    const std::vector<std::string> groupItems =
        Split(XMLUtils::GetResolvedStringAttribute(ioShared, "group", &inNode, nullptr, ""), ',', true);
    if (groupItems.size() > groups.size())
        Fail(inName + ": dests are currently limited to 3 groups maximum.");
    for (size_t i = 0; i < groupItems.size(); ++i)
        groups[i] = int32_t(std::atoi(groupItems[i].c_str()));

    for (const auto* attribute = inNode.first_attribute("title"); attribute != nullptr;
         attribute = attribute->next_attribute("title"))
    {
        const std::string text = ioShared.ResolveText(XMLUtils::AttributeText(attribute));
        // One ";" anywhere in the text makes it the separator, so that component names may contain
        // commas: "a,b;c" names "a,b" and "c", whereas "a,b" alone names "a" and "b".
        for (const std::string& item : Split(text, text.find(';') != std::string::npos ? ';' : ',', false))
        {
            SmartComponent* component = GetRequiredComponent(ioShared, item, {}, {});
            // Tested before the record is stored, so a component repeated within the same title
            // list is refused too.
            if (IsUsed(ioA, component))
                Fail(inName + ": title Component " + item + " already used in another select or in another title");
            auto* binding = dynamic_cast<IViewControlled*>(component);
            if (binding == nullptr)
                Fail(inName + ": Component " + item + " doesn't control a parameter.");
            // A title widget must pass both casts: the binding is used to replace its parameter
            // controllers, and the ModulationManagerDest tells which of its parameters has which
            // role.
            auto* dest = dynamic_cast<ModulationManagerDest*>(component);
            if (dest == nullptr)
                Fail(inName + ": Component " + item + " doesn't have a parameter for modulation amount.");
            // The widget itself learns its index here, during the reading, before the manager
            // exists.
            dest->SetDestIndex(d);
            ioA.mDestTitles[component] = {d, component, binding, dest, onlyOne, groups};
        }
    }
    // Selectors need no parameter binding at this point. ConnectSourceWidgets later checks those
    // that are a ButtonControlled and accepts other components as they are.
    for (const std::string& item : ComponentList(inNode, "select", ioShared))
    {
        SmartComponent* component = GetRequiredComponent(ioShared, item, {}, {});
        if (IsUsed(ioA, component))
            Fail(inName + ": Component " + item + " already used in another select or in a title");
        ioA.mDestSelectors[component] = {d, component};
    }
}

// Puts extra components into a group without tying them to a source or a destination, so no count
// changes. The components of one title list share the group of the element.
void ReadMisc(const Node& inNode, Attributes& ioA, SShared& ioShared)
{
    const auto* title = inNode.first_attribute("title");
    XMLUtils::CheckRequiredAttribute(title, __FILE__, __LINE__, "title", "misc");
    for (const std::string& item : Split(ioShared.ResolveText(XMLUtils::AttributeText(title)), ',', false))
    {
        SmartComponent* component = GetRequiredComponent(ioShared, item, {}, {});
        const int32_t group =
            XMLUtils::GetRequiredBoundedAttribute<int32_t>("group", &inNode, nullptr, ioShared.mDoubleConstants, kModulationManagerDeclarationMaxInt, "misc");
        ioA.mMisc.push_back({group, component});
    }
}

// A group list: the raw text split at ",", each item an expression over the numeric constants.
std::vector<int32_t> GroupList(const Node& inChild, const char* inName, const std::string& inTitle, SShared& ioShared)
{
    const auto* attribute = inChild.first_attribute(inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, inTitle);
    std::vector<int32_t> groups;
    // The split comes before the evaluation, so each item must be a complete expression and cannot
    // contain a comma itself. A text made of separators alone gives an empty list.
    for (const std::string& item : Split(std::string(XMLUtils::AttributeText(attribute)), ',', true))
        groups.push_back(VodizivUdo::ArithmeticExpression::EvaluateInt(item, ioShared.mDoubleConstants));
    return groups;
}

// The attribute is checked before it is dereferenced, and inContext is passed on to that check to
// say where it was missing.
std::string Required(const Node& inChild, const char* inName, const std::string& inContext, SShared& ioShared)
{
    const auto* attribute = inChild.first_attribute(inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, inContext);
    return ioShared.ResolveText(XMLUtils::AttributeText(attribute));
}

// Declares the group transfers on a manager that is already built. Create calls this for the
// element alone, so slot and signal children of a predefined style are not read.
void ReadTransfers(const Node& inNode, ModulationManager& ioManager, const std::string& inName, SShared& ioShared)
{
    using SlotType = ModulationManager::SlotType;
    ForEachChildNode(inNode, ioShared, "slot", [&](Node& inChild) {
        const std::string title = Required(inChild, "title", inName, ioShared);
        const std::vector<int32_t> groups = GroupList(inChild, "transfer-to-group", title, ioShared);
        const std::string slot = Required(inChild, "slot", inName, ioShared);
        const std::string type = Required(inChild, "type", inName, ioShared);
        // Once this test has passed, the conditional below can take whatever is neither "void" nor
        // "int" as "string".
        if (type != "void" && type != "int" && type != "string")
            Fail(inName + ": slot \"type\" must be \"string\", \"int\" or \"void\".");
        ioManager.AddSlotToTransfer(title, groups, slot,
                                    type == "void" ? SlotType::Void : type == "int" ? SlotType::Int : SlotType::String);
    }, 0);
    ForEachChildNode(inNode, ioShared, "signal", [&](Node& inChild) {
        const std::string title = Required(inChild, "title", inName, ioShared);
        const std::vector<int32_t> groups = GroupList(inChild, "from-group", title, ioShared);
        const std::string signal = Required(inChild, "signal", inName, ioShared);
        const std::string type = Required(inChild, "type", inName, ioShared);
        const std::string combine = Required(inChild, "combine", inName, ioShared);
        // The type has to be written although "int" is the one value accepted; the combine method
        // is checked here and then handed on as text.
        if (type != "int")
            Fail(inName + ": signal \"type\" only supports \"int\".");
        if (combine != "Or" && combine != "And")
            Fail(inName + ": signal \"combine\" method must be \"Or\" or \"And\".");
        ioManager.AddSignalToTransfer(title, groups, signal, SlotType::Int, combine);
    }, 0);
}

// Gives the declared colour, or kTransparentWhite when there is none. inStyle may be null, as
// Create passes it on without a test.
uint32_t ReadSourceColour(const Node& inNode, const Node* inStyle, const char* inName, SShared& ioShared)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, &inNode, inStyle);
    if (attribute == nullptr)
        return kTransparentWhite;
    const uint32_t argb = AColour::GetColourFromAttribute(attribute, ioShared).getARGB();
    // A declared transparent white could not be told from an absent attribute, and Create would
    // take the colour as not customised, so it is refused instead of being ignored.
    if (argb == kTransparentWhite)
        throw CException("Cannot use transparentwhite colour for attribute " + std::string(inName) + " on component " +
                             std::string(inNode.name(), inNode.name_size()) + "as it is the default value",
                         "Create", __LINE__);
    return argb;
}
} // namespace

// The order must match EParam, because the names are looked up by position: kCurrentModDest is 2
// and names[2] is "current-mod-dest". A new parameter needs its entry at the same place in both,
// before kParamCount.
const std::vector<std::string>& ModulationManager::ExpectedParamNames()
{
    static const std::vector<std::string> names = {
        "first-amount",      "current-mod-src", "current-mod-dest",       "first-activated",
        "first-dest-assigned", "first-sidechain", "first-sidechain-amount", "first-sidechain-activated"};
    return names;
}

// Sources and destinations are numbered separately, each in document order, so mixing the two
// kinds of element does not shift either numbering. Calling it again on the same record continues
// both counts. Children with other tags are passed over here; slot and signal belong to
// ReadTransfers.
void ModulationManager::AddAllSrcAndDst(const Node& inNode, Attributes& ioA, const std::string& inName,
                                        SShared& ioShared)
{
    ForEachChildNode(inNode, ioShared, {}, [&](Node& inChild) {
        const std::string_view tag(inChild.name(), inChild.name_size());
        if (tag == "src")
            ReadSource(inChild, ioA, inName, ioShared);
        else if (tag == "dest")
        {
            ReadDestination(inChild, ioA, inName, ioShared);
            // Advancing here rather than in ReadDestination is what gives the nested dests of one
            // element a common index.
            ++ioA.mDestCount;
        }
        else if (tag == "misc")
            ReadMisc(inChild, ioA, ioShared);
    }, 0);
}

// Builds the manager in a fixed order: parameters and attributes, children of the element,
// children of the style, construction, then transfers. The caller receives a raw pointer and owns
// it.
ModulationManager* ModulationManager::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    Attributes a;
    a.mSrcColourAssigned = ReadSourceColour(*inNode, style, "src-color-assigned", ioShared);
    a.mSrcColourDefault = ReadSourceColour(*inNode, style, "src-color-default", ioShared);
    a.mCustomSrcColours = a.mSrcColourAssigned != kTransparentWhite || a.mSrcColourDefault != kTransparentWhite;
    if (params.mParamIds.size() < 2)
        Fail(inName + ": ModulationManager requires at least 2 parameters: first mod amount and current mod src");
    a.mHoverOnSrc = XMLUtils::GetBoolAttribute("hover-on-src", inNode, style, false, ioShared.mDoubleConstants);
    a.mSignalAssignedToDst =
        XMLUtils::GetBoolAttribute("signal-assigned-to-dst", inNode, style, false, ioShared.mDoubleConstants);
    a.mAllowRemovePopup = XMLUtils::GetBoolAttribute("allow-rm-popup", inNode, style, false, ioShared.mDoubleConstants);

    AddAllSrcAndDst(*inNode, a, inName, ioShared);
    // The counts before the style is read. The style may supply a kind of child that the element
    // lacks: with 3 dests and no src in the element, a style with 4 src is accepted, but one more
    // dest makes 4 against 3 and is refused. Misc children may come from both.
    const size_t dests = a.mDestCount, srcs = a.mSrcCount;
    if (style != nullptr)
    {
        AddAllSrcAndDst(*style, a, inName, ioShared);
        if (dests > 0 && a.mDestCount != dests)
            Fail(inName + ": can't have dest nodes in the predefined-style if there are dests in the modulationmanager "
                          "node. (the order would be ambiguous)");
        if (srcs > 0 && a.mSrcCount != srcs)
            Fail(inName + ": can't have src nodes in the predefined-style if there are srcs in the modulationmanager "
                          "node. (the order would be ambiguous)");
    }

    ParamListDescription description = ParametersAttributes::ParamListDescriptionOf(params, ExpectedParamNames());
    // Held by a unique_ptr until the end, so a refusal in ReadTransfers destroys the manager
    // instead of leaking it.
    auto manager = std::make_unique<ModulationManager>(inName, std::move(description), std::move(a));
    ReadTransfers(*inNode, *manager, inName, ioShared);
    return manager.release();
}

ModulationManager::ModulationManager(const std::string& inName, ParamListDescription inParams,
                                     ModulationManagerAttributes inAttributes)
    : ModulationManagerAttributes(std::move(inAttributes)),
      ISmartComponentListener(inName),
      IViewControlledWithParamList(nullptr, std::move(inParams), uint32_t(kParamCount))
{
    // Built after the record has moved into this object, because the entries point into this
    // object's own mDestTitles; map elements keep their address while others are added or removed.
    // An index without a title stays null, and when several titles share an index the last one in
    // map order is kept.
    mDestsByIndex.assign(mDestCount, nullptr);
    for (auto& [component, title] : mDestTitles)
        mDestsByIndex[title.mDestIndex] = &title;
    mRestrictionsActive = !mSrcGroups.empty();
    mLockedSources.assign(mSrcCount, 0);
    // An id of -1 marks a parameter that was not declared. The loop must run before the controller
    // of kCurrentModSrc is used below; the other positions may be absent and are tested where they
    // are needed.
    for (const size_t required : {size_t(kCurrentModSrc), size_t(kFirstAmount)})
        if (mParamIds[required] == -1)
            Fail(mName + ": Missing required parameter " + ExpectedParamNames()[required] + ".");
    // First ids of the cell blocks. Apart from the amount block, checked just above, they may be
    // -1, which GetCellParamId answers with -1 and ConnectSourceWidgets takes as a reason not to
    // connect the widgets concerned.
    mFirstAmountId = mParamIds[kFirstAmount];
    mFirstActivatedId = mParamIds[kFirstActivated];
    mFirstSidechainId = mParamIds[kFirstSidechain];
    mFirstSidechainAmountId = mParamIds[kFirstSidechainAmount];
    // Must precede ConnectSourceWidgets, which connects widget signals to slots of this manager by
    // name.
    RegisterSignalsAndSlots();

    // Value 0 means no source and value i + 1 means source i, so 4 sources need a parameter with 5
    // values. A mismatch would make selections point at the wrong source or at none, hence the
    // refusal.
    const int32_t srcItems = GetParameterControllerAtIndex(kCurrentModSrc)->GetDiscreteValueCount();
    if (size_t(srcItems) != mSrcCount + 1)
        Fail(mName + ": modulationmanager has " + std::to_string(mSrcCount) +
             " sources, but the param for current mod source has " + std::to_string(srcItems) +
             " discrete values. It should have " + std::to_string(mSrcCount + 1) +
             " values. (counting the value 0 for no src)");
    // The destination parameter is optional; when present it follows the same rule, with 0 for no
    // destination.
    if (mParamIds[kCurrentModDest] != -1)
    {
        const int32_t destItems = GetParameterControllerAtIndex(kCurrentModDest)->GetDiscreteValueCount();
        if (size_t(destItems) != mDestCount + 1)
            Fail(mName + ": modulationmanager has " + std::to_string(mDestCount) +
                 " destinations, but the param for current mod dest has " + std::to_string(destItems) +
                 " discrete values. It should have " + std::to_string(mDestCount + 1) +
                 " values. (counting the value 0 for no dest)");
    }
    ConnectSourceWidgets();
    // Called by hand so that the current values of the parameters take effect at once, through the
    // same path as a later change. This comes last because it needs the checks, the index table
    // and the connections above.
    ParameterValueChanged(mParamIds[kCurrentModSrc]);
    if (mParamIds[kCurrentModDest] != -1)
        ParameterValueChanged(mParamIds[kCurrentModDest]);
}

// Ties the declared widgets to the manager: checks that the buttons control the selection
// parameters, connects the change signals and adds the manager as listener. It expects the slots
// to be registered and the parameter ids to be checked. A refusal here leaves the constructor by
// an exception.
void ModulationManager::ConnectSourceWidgets()
{
    // Gives -1 for a widget without entries. The callers compare it with an id already known not
    // to be -1, so such a button is refused.
    const auto firstId = [](IViewControlled& inBinding) {
        return inBinding.GetEntries().empty() ? -1 : int32_t(inBinding.GetParamIdFromIdx(0));
    };
    // Sets the parameter value for which the button is on. The selection is one above the index,
    // so source 2 passes 3; the number of values comes from the button's own controller, or is 0
    // if it has none.
    const auto onValue = [](ButtonControlled& ioButton, int64_t inSelection) {
        const IParameterController* controller = ioButton.GetParameterController(-1);
        ioButton.SetStateOnValue(EncodeSelection(inSelection, controller != nullptr ? controller->GetDiscreteValueCount() : 0));
    };
    for (const SourceButton& source : mSrcButtons)
    {
        if (firstId(*source.mButton) != mParamIds[kCurrentModSrc])
            Fail(mName + ": src " + std::to_string(source.mSrcIndex) + ": component " + source.mButton->GetTitle() +
                 " should be a buttoncontrolled connected to the current-mod-src param.");
        onValue(*source.mButton, int64_t(source.mSrcIndex) + 1);
        // Source buttons are listened to for hovering alone; without "hover-on-src" no listener is
        // added here.
        if (mHoverOnSrc)
            source.mButton->AddListener(this);
    }
    // Connects by signal and slot name. A component that lacks the signal is refused at
    // construction rather than leaving a widget whose changes go unnoticed.
    const auto connect = [this](SmartComponent& ioComponent, const char* inSlot, const char* inMessage) {
        if (!SignalConnector(ioComponent, *this).Connect("ParameterValueChangedWithParamId", inSlot))
            Fail(inMessage);
    };
    // No test for the block is needed here, since the constructor has already refused a missing
    // first-amount.
    for (const SourceAmount& amount : mSrcAmounts)
    {
        connect(*amount.mComponent, "SrcAmountChanged",
                "ModulationManager: Src Amount component should have a signal ParameterValueChangedWithParamId");
        amount.mComponent->AddListener(this);
    }
    // Works for the record types that have an mBinding. A binding without a controlled component
    // is skipped, not refused.
    const auto connectAll = [&](auto& inRecords, const char* inSlot, const char* inMessage) {
        for (const auto& record : inRecords)
            if (SmartComponent* component = record.mBinding->GetControlledComponent())
                connect(*component, inSlot, inMessage);
    };
    // Without a sidechain amount block there are no cells to edit, so the widgets stay unconnected
    // and are not required to have the signal.
    if (mFirstSidechainAmountId != -1)
        connectAll(mSrcScAmounts, "SrcSCAmountChanged",
                   "ModulationManager: Src SC Amount component should have a signal ParameterValueChangedWithParamId");
    if (mFirstSidechainId != -1)
        connectAll(mSrcSidechains, "SrcSCChanged",
                   "ModulationManager: Src Amount component should have a signal ParameterValueChangedWithParamId");
    // Activation changes reach a slot that only reacts to the sidechain-amount block.
    if (mFirstActivatedId != -1)
        connectAll(mSrcActivations, "SrcSCAmountChanged",
                   "ModulationManager: Src Activated component should have a signal ParameterValueChangedWithParamId");
    for (auto& [component, title] : mDestTitles)
    {
        // An only-one-src destination is listened to even when hovering is off.
        if (mHoverOnSrc || title.mOnlyOneSrc)
            component->AddListener(this);
        // This block has one parameter per destination, not one per cell: with a first id of 40,
        // destination 3 gets 43. It does not depend on the selected source, so binding it once
        // here is enough. A negative index means that the widget has no such parameter.
        if (mParamIds[kFirstDestAssigned] != -1 && title.mDest->GetDestAssignedParamIndex() >= 0)
            title.mBinding->ReplaceParameterController(size_t(title.mDest->GetDestAssignedParamIndex()),
                                                       uint32_t(mParamIds[kFirstDestAssigned] + int32_t(title.mDestIndex)),
                                                       true);
    }
    // Without a current-mod-dest parameter there is nothing to select, so the selectors are
    // neither checked nor listened to.
    if (mParamIds[kCurrentModDest] == -1)
        return;
    for (auto& [component, selector] : mDestSelectors)
    {
        // Only a ButtonControlled has an on-value to set and a parameter to check. Other selectors
        // depend on the listener added below, which is added for both kinds.
        if (auto* button = dynamic_cast<ButtonControlled*>(component))
        {
            if (firstId(*button) != mParamIds[kCurrentModDest])
                Fail(mName + ": dest " + std::to_string(selector.mDestIndex) + ": 'select' component " +
                     component->GetTitle() + " should be a buttoncontrolled connected to the current-mod-dest param.");
            onValue(*button, int64_t(selector.mDestIndex) + 1);
        }
        component->AddListener(this);
    }
}

} // namespace Corvane::JuceCorvaneLib
