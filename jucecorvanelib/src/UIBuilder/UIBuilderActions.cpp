// The actions node: non-visual actions created by their tags and registered by title, and the
// connections of named signals to named slots ("connect", "multi_connect").
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "jucecorvanelib/src/UIBuilder/AccessibilityLayers.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <array>
#include <chrono>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using DeclarativeUI::SignalConnector;
using DeclarativeUI::Signals;
using DeclarativeUI::Slots;

// Components of the instrument's own view that slot views do not connect from.
bool IsSkippedInSlot(std::string_view inName)
{
    static constexpr std::array<std::string_view, 5> kNames = {
        "Tutorial", "ProjectSavePopup", "Toolbar_Preset_Lib", "Smart_preset_browser", "Toolbar_MidiConfig_AssignOn"};
    // The whole name must match, case included. The callers first check that the slot index is not
    // 0, so the instrument's own view keeps these connections.
    return std::find(kNames.begin(), kNames.end(), inName) != kNames.end();
}

// The attribute is checked before its text is read, and constants in the text are resolved, so
// callers get the final name.
std::string RequiredResolved(const SShared& inShared, const Node& inNode, const char* inName)
{
    const auto* attribute = inNode.first_attribute(inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, {});
    return inShared.ResolveText(XMLUtils::AttributeText(attribute));
}

bool ReadBool(const SShared& inShared, const Node& inNode, const char* inName, bool inDefault)
{
    // An absent attribute gives the default. A present one is evaluated as an expression over the
    // numeric constants and does not pass through ResolveText.
    const auto* attribute = inNode.first_attribute(inName);
    if (attribute == nullptr)
        return inDefault;
    return VodizivUdo::ArithmeticExpression::ParseBool(XMLUtils::AttributeText(attribute),
                                                      {inNode.name(), inNode.name_size()}, inName,
                                                      inShared.mDoubleConstants);
}

std::string CannotConnect(const std::string& inSignal, const std::string& inSource, const std::string& inSlot,
                          const std::string& inDest)
{
    return "Cannot connect signal " + inSignal + " from component  (" + inSource + ") to slot " + inSlot +
           " for component (" + inDest + ")";
}
} // namespace

bool UIBuilder::BuildActionsNode(const Node& inNode)
{
    // The result is true whenever the walk returns; a child that cannot be built reports it by
    // throwing CException.
    ForEachChildNode(inNode, mShared, {}, [this](Node& inChild) { BuildActionChild(inChild); },
                     ChildNodeFlags::kKeepDoubles);
    return true;
}

void UIBuilder::BuildActionChild(const Node& inChild)
{
    std::string tag(inChild.name(), inChild.name_size());
    // A nested group is flattened: its children register in the same tables as their parents'
    // siblings. The group itself is neither recorded as a used tag nor timed, since each child
    // does that for itself.
    if (tag == "actions")
    {
        BuildActionsNode(inChild);
        return;
    }
    // Recorded before the tag may be replaced below, so the used tags keep the document's spelling
    // while the timings go under the tag really built.
    if ((mBuildOptions & kRecordUsedComponents) != 0)
        mUsedTags.insert(tag);
    const auto start = std::chrono::system_clock::now();
    if (mShared.mSlotIndex != 0 && mInstrumentName == "Ivoren" && tag == "sliding_tabbed_group")
        tag = "tabbed_group";
    if (tag == "multi_connect")
        BuildMultiConnect(inChild);
    else if (tag == "connect")
        BuildConnect(inChild);
    else if (!BuildAction(inChild, tag))
        return;
    // Times add up per tag: two "connect" elements of 30 and 50 microseconds leave 80. An
    // accessibility layer has returned before this point.
    mElementTimings[tag] += std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::system_clock::now() - start)
                                .count();
}

void UIBuilder::BuildConnect(const Node& inChild)
{
    // Tested before the source is looked up, so a slot view need not contain the skipped
    // component. The text is compared as written, before constants are resolved.
    if (mShared.mSlotIndex != 0)
        if (const auto* src = inChild.first_attribute("src"); src != nullptr && IsSkippedInSlot(XMLUtils::AttributeText(src)))
            return;
    std::string signal, source;
    Signals* signals = XMLUtils::ConnectSignalAttribute(mShared, inChild, signal, source);
    // Both attributes are read before the test for a missing source, so they are required even
    // when nothing will be connected.
    const std::string slot = RequiredResolved(mShared, inChild, "slot");
    const std::string dest = RequiredResolved(mShared, inChild, "dest");
    // Without a source there is nothing to connect.
    if (signals == nullptr)
        return;
    // With "subname", dest is a fragment found anywhere in the name: "Knob" reaches both "Knob1"
    // and "BigKnob". A dest of "*" reaches every name, whatever "subname" says.
    if (ReadBool(mShared, inChild, "subname", false) || dest == "*")
    {
        for (const auto& [name, component] : mShared.mSharedComponents)
        {
            if (component == nullptr || (dest != "*" && name.find(dest) == std::string::npos))
                continue;
            // Components are strict: the first match that refuses the connection throws, and the
            // connections made before it stay.
            if (!SignalConnector(*signals, *component).Connect(signal, slot))
                throw CException(CannotConnect(signal, source, slot, name), __FILE__, __LINE__);
        }
        // Only actions already registered are seen here, so an action declared after this element
        // is not matched.
        for (const auto& [title, action] : mActions)
        {
            auto* slots = dynamic_cast<Slots*>(action.get());
            if (slots == nullptr || (dest != "*" && title.find(dest) == std::string::npos))
                continue;
            DeclarativeUI::SignalInfo info;
            // Actions are lenient, unlike components: one without this slot is passed over, so a
            // broad pattern can cover actions of different kinds.
            if (SignalConnector::GetSlot(*slots, slot, info))
                SignalConnector(*signals, *slots).Connect(signal, slot);
        }
        return;
    }
    // Without a pattern, dest is one exact name, looked up among the slot targets, where actions
    // with slots are registered too.
    if (!SignalConnector(*signals, *mShared.GetSlotTarget(dest)).Connect(signal, slot))
        throw CException(CannotConnect(signal, source, slot, dest), __FILE__, __LINE__);
}

void UIBuilder::BuildMultiConnect(const Node& inChild)
{
    const std::string signal = RequiredResolved(mShared, inChild, "signal");
    const std::string slot = RequiredResolved(mShared, inChild, "slot");
    // By default a name in both lists is also connected to itself. Sources A, B and destinations
    // A, B give four connections, or two (A to B, B to A) when this is false.
    const bool selfConnection = ReadBool(mShared, inChild, "self_connection", true);
    std::vector<std::string> sources, destinations;
    for (const Node* child = inChild.first_node(); child != nullptr; child = child->next_sibling())
    {
        // Text and comments between the elements are not declarations and are passed over.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view name(child->name(), child->name_size());
        const auto* nameAttribute = child->first_attribute("name");
        if ((name != "src" && name != "dest") || nameAttribute == nullptr)
            throw CException("[multi_connect] Unknown node " + std::string(name) + ", or missing name attribute",
                             __FILE__, __LINE__);
        (name == "src" ? sources : destinations).push_back(mShared.ResolveText(XMLUtils::AttributeText(nameAttribute)));
    }
    if (sources.empty() || destinations.empty())
        throw CException("[multi_connect] Missing sources or destinations", __FILE__, __LINE__);
    // Every source is paired with every destination, in document order. A throw part way leaves
    // the earlier pairs connected.
    for (const std::string& source : sources)
        for (const std::string& destination : destinations)
        {
            if (!selfConnection && source == destination)
                continue;
            // Looked up with find, so an unknown source does not add an empty entry to the table.
            const auto found = mShared.mSignalSources.find(source);
            Signals* signals = found == mShared.mSignalSources.end() ? nullptr : found->second;
            if (mShared.mSlotIndex != 0 && IsSkippedInSlot(source))
                return;
            if (signals == nullptr)
                throw CException("[multi_connect] Connector src (" + source + ") not found on component or listener",
                                 __FILE__, __LINE__);
            if (!SignalConnector(*signals, *mShared.GetSlotTarget(destination)).Connect(signal, slot))
                throw CException("[multi_connect] " + CannotConnect(signal, source, slot, destination), __FILE__,
                                 __LINE__);
        }
}

bool UIBuilder::BuildAction(const Node& inChild, const std::string& inTag)
{
    const std::string title = RequiredResolved(mShared, inChild, "title");
    CLOG("gui", 2, "[XML] Add actions ", inTag, " (", title, ")");
    if (inTag == "accessibilitylayer")
    {
        // A layer declaration, made a layer once the whole view exists.
        mAccessibilityLayers->LoadAttributes(inChild, title);
        // The title goes to the layer manager alone: it enters none of the action tables, so it
        // does not reserve the name here.
        return false;
    }
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> action;
    // The factory table comes first; a tag it does not know goes to the derived builder's hook.
    // Either way the result is owned at once, so a later throw destroys it.
    if (const ActionCreator creator = ActionFactory::Get().Find(ElementTagHash(inTag)))
        action.reset(creator({inChild, title, mShared, *this}));
    else
        action.reset(CreateCustomAction(inChild, title));
    if (action == nullptr)
        throw CException("Actions - Node not existing " + inTag + " title = " + title, __FILE__, __LINE__);
    // Done before registration, so a group whose tabs fail to build leaves no entry in the tables
    // below.
    if (inTag == "tabbed_group" || inTag == "sliding_tabbed_group" || inTag == "resizable_tabbed_group")
        BuildTabbedGroupActions(action.get(), inChild, title);
    // Components and actions share one set of names, because connections address both by name.
    if (mShared.mSharedComponents.count(title) != 0)
        throw CException("Name already used for component " + title + ".", __FILE__, __LINE__);
    // Both name checks must precede the table writes. Otherwise a duplicate would replace the
    // first action's entries with pointers to an object destroyed by the throw.
    if (mActions.count(title) != 0)
        throw CException("ComponentListener " + title + " already found.", __FILE__, __LINE__);
    // An action sends and receives through its own tables when it has them.
    mShared.mActionNames.insert(title);
    if (auto* signals = dynamic_cast<Signals*>(action.get()))
        mShared.mSignalSources[title] = signals;
    if (auto* slots = dynamic_cast<Slots*>(action.get()))
        mShared.mSlotTargets[title] = slots;
    // Moved last, since the casts above still need the pointer. The tables hold plain pointers,
    // which stay valid because the move transfers ownership and not the object.
    mActions.emplace(title, std::move(action));
    return true;
}

} // namespace Corvane::JuceCorvaneLib
