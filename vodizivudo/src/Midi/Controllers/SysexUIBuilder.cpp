/*
 * Turns an XML text into a tree of screen components and wires them together. Constants are read
 * first, then components are created depth first and registered by title, then the actions connect
 * them, and last the registered components and actions are told that the tree is complete. The
 * stages share one SysexShared, which makes their order matter: later stages use the constants and
 * titles that earlier ones stored there. An exception from any stage ends the build at the entry
 * point, which logs it and returns false.
 */
#include "vodizivudo/src/Midi/Controllers/SysexUIBuilder.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/Utils/XMLRepetition.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3BrowseFiltersScreen.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3ListView.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3ParamControlScreen.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3Screen2L.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3Browser.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3SysexButton.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3SysexButtonControlled.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

namespace Corvane::VodizivUdo
{

namespace DUI = JuceCorvaneLib::DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;

// A rapidxml name is a pointer with a length and, depending on the parse flags, may lack a
// terminating zero, so the length goes along.
std::string NameOf(const Node& inNode)
{
    return {inNode.name(), inNode.name_size()};
}

std::string RequiredResolved(const SysexShared& inShared, const char* inName, const Node& inNode,
                             std::string_view inContext = {})
{
    return inShared.ResolveText(
        XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute(inName, &inNode, nullptr, inContext)));
}

// Reads the screen's own attributes while it has no parent yet. The attributes common to all
// components follow in BuildSysexComponentNode, after the screen has joined the tree.
template <class Screen>
std::unique_ptr<SysexComponent> MakeScreen(const std::string& inTitle, OutputHWManager& ioManager, Node& inNode,
                                           SysexShared& ioShared)
{
    auto screen = std::make_unique<Screen>(inTitle, ioManager);
    screen->ReadScreenAttributes(inNode, ioShared);
    return screen;
}

template <class Button>
std::unique_ptr<SysexComponent> MakeButton(std::unique_ptr<Button> inButton, Node& inNode, SysexShared& ioShared)
{
    inButton->SetAttributes(inNode, ioShared);
    return inButton;
}
} // namespace

namespace SysexUIBuilderUtils
{

// Recurses into "for" and "if" with the same callback, so callers see the children of control
// elements as if they stood directly in the parent. The callback runs during the walk, which lets
// an "if" test a "double" constant defined by a sibling above it.
void ForEachChildNode(const Node& inNode, SysexShared& ioShared, const std::function<void(Node&)>& inCallback)
{
    const XMLUtils::ExpansionScope scope(ioShared);
    for (Node* child = const_cast<Node&>(inNode).first_node(); child != nullptr; child = child->next_sibling())
    {
        // rapidxml also lists text as sibling nodes; without this check such nodes would reach the
        // callback with an empty name.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = NameOf(*child);
        if (name == "for")
        {
            std::vector<XMLUtils::ForLoopVariable> variables = XMLUtils::ParseForNode(*child, ioShared);
            for (;;)
            {
                // The step call stands left of the &&, so each variable advances even after
                // another has run out. The first one to run out ends the loop: with 3 and 5 steps,
                // the children are built 3 times.
                bool stepped = true;
                for (XMLUtils::ForLoopVariable& variable : variables)
                    stepped = XMLUtils::StepForLoopVariable(variable, ioShared, true) && stepped;
                if (!stepped)
                    break;
                // Passes are counted as well as plain elements, so a loop with an empty body still
                // adds to the count.
                XMLUtils::CountExpansion(*child, ioShared, 1);
                ForEachChildNode(*child, ioShared, inCallback);
            }
            for (const XMLUtils::ForLoopVariable& variable : variables)
                XMLUtils::EndForLoopVariable(variable, ioShared);
        }
        else if (name == "if")
        {
            const std::string condition = RequiredResolved(ioShared, "constant", *child, "if");
            const double value = ArithmeticExpression::Evaluate(condition, ioShared.mDoubleConstants);
            // The value is cut toward zero before the test. Without the flag, 1.9 becomes 1 and
            // includes the children, while 0.9 and 2 leave them out. With the flag, 2 includes
            // them, but 0.9 (cut to 0) and -1 do not.
            const auto truncated = XMLUtils::ConvertNumber<int64_t>(std::trunc(value));
            const bool sign =
                XMLUtils::GetBoolAttribute("positive_or_negative", child, nullptr, false, ioShared.mDoubleConstants);
            if (sign ? truncated > 0 : truncated == 1)
                ForEachChildNode(*child, ioShared, inCallback);
        }
        else
        {
            XMLUtils::CountExpansion(*child, ioShared, 1);
            inCallback(*child);
        }
    }
}

} // namespace SysexUIBuilderUtils

// The manager, controller and root are held as plain pointers and must outlive the build.
// inController may be null as long as the XML has no "tastra3_buttoncontrolled" element.
SysexUIBuilder::SysexUIBuilder(OutputHWManager& ioManager, BaseController* inController, SysexComponent& ioRoot)
    : mHWManager(&ioManager), mController(inController), mRoot(&ioRoot)
{
}

// Destroys the actions last to first. The standard leaves a vector's own destruction order open,
// and in this body mShared, with its pointers to the actions, still exists.
SysexUIBuilder::~SysexUIBuilder()
{
    while (!mActionObjects.empty())
        mActionObjects.pop_back();
}

bool SysexUIBuilder::BuildSysexBrowserFromFile(const std::string& inPath)
{
    std::string text;
    try
    {
        // Binary mode passes the bytes on unchanged. By default a stream signals a failed open
        // through its state and not by throwing, so a missing file goes on to the parser stage.
        std::ifstream file(inPath, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    catch (const std::exception& inError)
    {
        CLOG_ERROR("controllers", "SysexUIBuilder.cpp:", __LINE__, " [BuildSysexBrowserFromFile] : [SYXML] File error: ",
                   inError.what());
        return false;
    }
    catch (...)
    {
        CLOG_ERROR("controllers", "SysexUIBuilder.cpp:", __LINE__, " [BuildSysexBrowserFromFile] : [SYXML] Unknown error");
        return false;
    }
    // An unreadable file is an empty text, which holds no "rootnode".
    return BuildSysexBrowserFromXML(std::move(text), inPath);
}

bool SysexUIBuilder::BuildSysexBrowserFromXML(std::string inText, const std::string& inPath)
{
    try
    {
        // The nodes belong to this local document, so a component or action that needs an
        // attribute's text after the build has to copy it while reading.
        const xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(std::move(inText), false, inPath);
        const Node* root = document->first_node("rootnode");
        if (root == nullptr)
        {
            CLOG_ERROR("controllers", "SysexUIBuilder.cpp:", __LINE__,
                       " [BuildSysexBrowserFromXML]  Error on opening XML document ", inPath);
            return false;
        }
        mShared.mDocumentPath = inPath;
        // Set before "constants" is read, so an "if" can test the name even when the XML doesn't
        // define it. emplace leaves a value alone that was put in earlier through GetShared.
        mShared.mDoubleConstants.emplace("IS_ORVISK", 0.0);
        if (const Node* constants = root->first_node("constants"))
            BuildConstantsNode(*constants);
        const Node* components = root->first_node("syxcomponents");
        xml_tools::CheckRequiredNode(components, __FILE__, __LINE__, "syxcomponents", {});
        mRoot->ReadAttributes(*components, mShared);
        BuildSysexComponentsNode(*components, *mRoot, 0);
        if (const Node* actions = root->first_node("actions"))
            BuildActionsNode(*actions);
        // Comes after the actions, so that OnTreeBuilt finds the components, the connections and
        // the tab groups in place.
        NotifyTreeBuilt();
        return true;
    }
    catch (const std::exception& inError)
    {
        CLOG_ERROR("controllers", "SysexUIBuilder.cpp:", __LINE__, " [BuildSysexBrowserFromXML] : [SYXML] Error on parse file ",
                   inPath, " : ", inError.what());
    }
    catch (...)
    {
        CLOG_ERROR("controllers", "SysexUIBuilder.cpp:", __LINE__, " [BuildSysexBrowserFromXML] : [SYXML] Error on parse file ",
                   inPath);
    }
    return false;
}

void SysexUIBuilder::BuildConstantsNode(const Node& inNode)
{
    SysexUIBuilderUtils::ForEachChildNode(inNode, mShared, [this](Node& inConstant) {
        const std::string kind = NameOf(inConstant);
        if (kind == "xmlfile")
            throw CException("[SYXML] No support for xmlfile in constants node.", "BuildConstantsNode", 245);
        // The name is read before the kind is looked at, so an element of an unknown kind needs
        // one too, although it is then skipped. The name is used as written; only "value" goes
        // through ResolveText.
        const std::string name(XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("name", &inConstant, nullptr)));
        bool keep = false;
        if (const auto* attribute = inConstant.first_attribute("ignore-if-exists"))
            keep = xml_tools::ParseBool(XMLUtils::AttributeText(attribute), kind, "ignore-if-exists");
        if (kind == "string")
            XMLUtils::SetStringConstant(mShared, name, RequiredResolved(mShared, "value", inConstant), keep);
        else if (kind == "double")
        {
            const std::string text = RequiredResolved(mShared, "value", inConstant);
            // Evaluated at once, so a constant can build on doubles defined above it but not on
            // those below.
            const double value = ArithmeticExpression::Evaluate(text, mShared.mDoubleConstants);
            // No finite double is greater than max(), so this catches positive infinity, for
            // example from an expression that overflows.
            if (value > std::numeric_limits<double>::max())
                throw CException(": attribute value too big: " + std::to_string(value) + " (max " +
                                     std::to_string(std::numeric_limits<double>::max()) + ")",
                                 "BuildConstantsNode", __LINE__);
            XMLUtils::SetDoubleConstant(mShared, name, value, keep);
        }
        else if (kind == "color")
            XMLUtils::SetColourConstant(mShared, name,
                                        ParseSysexColour(&mShared, RequiredResolved(mShared, "value", inConstant)), keep);
    });
}

std::unique_ptr<SysexComponent> SysexUIBuilder::CreateComponent(const std::string& inTag, const std::string& inTitle,
                                                                Node& inNode)
{
    using Factory = std::function<std::unique_ptr<SysexComponent>(SysexUIBuilder&, const std::string&, Node&)>;
    // Built on the first call and then shared by all builders. That is why the lambdas take the
    // builder as an argument: a captured one would be the first builder, even after its
    // destruction.
    static const std::map<std::string, Factory> kFactories = {
        {"syxcomponent",
         [](SysexUIBuilder&, const std::string& inName, Node&) { return std::make_unique<SysexComponent>(inName); }},
        {"tastra3_browser",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node&) -> std::unique_ptr<SysexComponent> {
             return std::make_unique<Tastra3Browser>(inName, *ioBuilder.mHWManager);
         }},
        {"tastra3_screen2l",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node& ioNode) {
             return MakeScreen<Tastra3Screen2L>(inName, *ioBuilder.mHWManager, ioNode, ioBuilder.mShared);
         }},
        {"tastra3_popup",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node& ioNode) {
             return MakeScreen<Tastra3Popup>(inName, *ioBuilder.mHWManager, ioNode, ioBuilder.mShared);
         }},
        {"tastra3_browse_presets",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node& ioNode) {
             return MakeScreen<Tastra3BrowsePresetsScreen>(inName, *ioBuilder.mHWManager, ioNode, ioBuilder.mShared);
         }},
        {"tastra3_more_menu",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node&) -> std::unique_ptr<SysexComponent> {
             return std::make_unique<Tastra3MoreMenu>(inName, *ioBuilder.mHWManager, false);
         }},
        {"tastra3_keyboard_settings",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node& ioNode) {
             return MakeScreen<Tastra3KeyboardSettingsScreen>(inName, *ioBuilder.mHWManager, ioNode, ioBuilder.mShared);
         }},
        {"tastra3_edit_preset",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node& ioNode) {
             return MakeScreen<Tastra3EditPresetScreen>(inName, *ioBuilder.mHWManager, ioNode, ioBuilder.mShared);
         }},
        {"tastra3_browse_filters",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node&) -> std::unique_ptr<SysexComponent> {
             return std::make_unique<Tastra3BrowseFiltersScreen>(inName, *ioBuilder.mHWManager);
         }},
        {"tastra3_playlist_view",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node&) -> std::unique_ptr<SysexComponent> {
             return std::make_unique<Tastra3PlaylistView>(inName, *ioBuilder.mHWManager);
         }},
        {"tastra3_buttoncontrolled",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node& ioNode) {
             // Checked here and not in the constructor, so that a tree without such buttons can be
             // built with no controller.
             if (ioBuilder.mController == nullptr)
                 throw CException("[SYXML] A parameter button needs the plug-in controller", "SysexUIBuilder", __LINE__);
             return CreateTastra3SysexButtonControlled(ioNode, inName, ioBuilder.mShared, *ioBuilder.mController);
         }},
        {"tastra3_button",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node& ioNode) {
             return MakeButton(std::make_unique<Tastra3SysexButton>(inName), ioNode, ioBuilder.mShared);
         }},
        {"tastra3_back_button",
         [](SysexUIBuilder& ioBuilder, const std::string& inName, Node& ioNode) {
             auto button = std::make_unique<Tastra3BackButton>(inName);
             button->SetAttributes(ioNode, ioBuilder.mShared);
             // Set after the attributes, so that nothing read from the XML overrides it.
             button->SetMonostable(true);
             return std::unique_ptr<SysexComponent>(std::move(button));
         }},
    };
    const auto found = kFactories.find(inTag);
    if (found == kFactories.end())
        throw CException("[SYXML] Cannot create component with tag " + inTag + ": tag not recognized",
                         "SysexUIBuilder", __LINE__);
    return found->second(*this, inTitle, inNode);
}

// Forms a recursion with BuildSysexComponentNode, one round per tree level. inLevel starts at 0
// for the root's children and serves only the error text there.
void SysexUIBuilder::BuildSysexComponentsNode(const Node& inNode, SysexComponent& ioParent, int inLevel)
{
    SysexUIBuilderUtils::ForEachChildNode(inNode, mShared,
                                          [&](Node& ioChild) { BuildSysexComponentNode(ioChild, ioParent, inLevel); });
}

void SysexUIBuilder::BuildSysexComponentNode(Node& inNode, SysexComponent& ioParent, int inLevel)
{
    const std::string title = RequiredResolved(mShared, "title", inNode);
    const std::string tag = NameOf(inNode);
    std::unique_ptr<SysexComponent> created = CreateComponent(tag, title, inNode);
    if (!created)
        throw CException("[SYXML] Node does not exist " + tag + " title = '" + title + "' at level " +
                             std::to_string(inLevel) + " ",
                         "BuildSysexComponentNode", __LINE__);
    // Taken before the move, because created is empty afterwards. The maps below keep plain
    // pointers to the component, so they must not be used once the tree has dropped it.
    SysexComponent& component = *created;
    ioParent.AddChild(std::move(created));
    component.ReadAttributes(inNode, mShared);
    // Titles are unique across the whole tree, not per parent: two buttons titled "OK" on
    // different screens stop the build. An element inside a "for" therefore needs a title that
    // changes with each pass.
    if (!mShared.mComponents.emplace(title, &component).second)
        throw CException("[SYXML] Component " + title + " already found.", "SysexUIBuilder", __LINE__);
    mShared.mSignals[title] = &component;
    mShared.mSlots[title] = &component;
    BuildSysexComponentsNode(inNode, component, inLevel + 1);
    // Reached after the recursion, so children are marked as built before their parent.
    component.SetBuilt();
}

void SysexUIBuilder::BuildActionsNode(const Node& inNode)
{
    SysexUIBuilderUtils::ForEachChildNode(inNode, mShared, [this](Node& ioChild) { BuildActionNode(ioChild); });
}

void SysexUIBuilder::BuildActionNode(Node& inNode)
{
    const std::string tag = NameOf(inNode);
    // A nested "actions" element only groups others. It returns before the title is read below, so
    // it needs none.
    if (tag == "actions")
    {
        BuildActionsNode(inNode);
        return;
    }
    if (tag == "connect")
    {
        std::string signal, source, slot, destination;
        DUI::Signals* signals = XMLUtils::ConnectSignalAttribute(mShared, inNode, signal, source);
        DUI::Slots* slots = XMLUtils::ConnectSlotAttribute(mShared, inNode, slot, destination);
        // The || chain stops at the first null, so the pointers are dereferenced only when both
        // are set.
        if (signals == nullptr || slots == nullptr || !DUI::SignalConnector(*signals, *slots).Connect(signal, slot))
            throw CException("[SYXML] Cannot connect signal " + signal + " from component  (" + source + ") to slot " +
                                 slot + " for component (" + destination + ")",
                             "SysexUIBuilder", __LINE__);
        return;
    }
    if (tag == "multi_connect")
    {
        const std::string signal = RequiredResolved(mShared, "signal", inNode);
        const std::string slot = RequiredResolved(mShared, "slot", inNode);
        std::vector<std::string> sources, destinations;
        // Walks the children directly and not through ForEachChildNode, so a "for" or "if" in here
        // ends in the exception below.
        for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            const std::string name = NameOf(*child);
            const auto* attribute = child->first_attribute("name");
            if ((name != "src" && name != "dest") || attribute == nullptr)
                throw CException("[SYXML][multi_connect] Unknown node " + name + ", or missing name attribute",
                                 "SysexUIBuilder", __LINE__);
            (name == "src" ? sources : destinations).push_back(mShared.ResolveText(XMLUtils::AttributeText(attribute)));
        }
        if (sources.empty() || destinations.empty())
            throw CException("[SYXML][multi_connect] Missing sources or destinations", "SysexUIBuilder", __LINE__);
        for (const std::string& source : sources)
            for (const std::string& destination : destinations)
            {
                // Lets the same names be both sources and destinations: A, B and C in both lists
                // give 9 pairs less 3, so 6 connections and none from a component to itself.
                if (source == destination)
                    continue;
                if (!DUI::SignalConnector(mShared.GetSignals(source), mShared.GetSlots(destination)).Connect(signal, slot))
                    throw CException("[SYXML][multi_connect] Cannot connect signal " + signal + " from component  (" +
                                         source + ") to slot " + slot + " for component (" + destination + ")",
                                     "SysexUIBuilder", __LINE__);
            }
        return;
    }
    // Read before the tag is checked, so that the error for an unsupported action can name its
    // title.
    const std::string title = RequiredResolved(mShared, "title", inNode);
    if (tag != "tab_group")
        throw CException("[SYXML] Unsupported action " + tag + " title = " + title, "SysexUIBuilder", __LINE__);
    auto group = std::make_unique<SysexTabGroup>(title);
    group->SetAttributes(inNode, mShared);
    // The group is also entered as a signal source and slot target, so a "connect" further down
    // can name it, while one further up runs too early. The maps hold plain pointers;
    // mActionObjects owns the group.
    mShared.mActions[title] = group.get();
    mShared.mSignals[title] = group.get();
    mShared.mSlots[title] = group.get();
    mActionObjects.push_back(std::move(group));
}

void SysexUIBuilder::NotifyTreeBuilt()
{
    for (const auto& [name, component] : mShared.mComponents)
        component->OnTreeBuilt(mShared);
    for (const auto& [name, action] : mShared.mActions)
        action->OnTreeBuilt(mShared);
}

} // namespace Corvane::VodizivUdo
