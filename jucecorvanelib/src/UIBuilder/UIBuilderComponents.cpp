// The component nodes of a build: the walk over a components node, one element built through the
// element factory, attached and named, and the components kept in other GUI files.
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/UIBuilder/ViewTooltips.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using Clock = std::chrono::system_clock;

// Children of widget elements that the widgets read themselves.
constexpr std::array<std::string_view, 11> kSkippedTags = {
    "graphics", "multiple_params", "input-submenu", "output-submenu", "submenu",           "signals",
    "point",    "lookandfeel",     "content",       "project-save-popup", "band"};

// GUI files the plug-in generates for its own view; slot views show a placeholder.
constexpr std::array<std::string_view, 2> kGeneratedFiles = {"gui_xml/gui-macro-generated.xml",
                                                             "gui_xml/gui-tuto-instrument-view-generated.xml"};
// Component files of the plug-in's own view whose actions only its view builds; slot views get
// their components and a placeholder instead.
constexpr std::array<std::string_view, 13> kMainViewActionFiles = {
    "gui_xml/gui-tuto-generated.xml",
    "gui_xml/gui-about-generated.xml",
    "gui_xml/gui-toolbar-generated.xml",
    "gui_xml/NORL7-tutorial-generated.xml",
    "gui_xml/gui-side-panel-generated.xml",
    "gui_xml/gui-preset-info-generated.xml",
    "gui_xml/gui-preset-info-overriden.xml",
    "gui_xml/gui-preset-browser-generated.xml",
    "gui_xml/gui-bottom-toolbar-generated.xml",
    "gui_xml/gui-preset-browser-common-generated.xml",
    "gui_xml/gui-preset-browser-common-overriden.xml",
    "gui_xml/gui-preset-browser-with-info-generated.xml",
    "gui_xml/gui-preset-browser-with-info-overriden.xml"};

// The match is exact, so a path counts as listed only when it is spelled as in the table. The
// caller passes the filename after its constants are applied.
template <size_t N>
bool IsListed(const std::string& inFile, const std::array<std::string_view, N>& inList)
{
    return std::find(inList.begin(), inList.end(), inFile) != inList.end();
}

int64_t Microseconds(Clock::time_point inFrom, Clock::time_point inTo)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(inTo - inFrom).count();
}

// Refreshes the layout constants from the state of inParent. The edge values come from the named
// child added last, so the result depends on the order in which AddBuiltComponent lists the
// children.
void SetPreviousSiblingConstants(SShared& ioShared, const DeclarativeUI::SmartComponent& inParent)
{
    ioShared.mDoubleConstants["PW"] = inParent.getWidth();
    ioShared.mDoubleConstants["PH"] = inParent.getHeight();
    const DeclarativeUI::SmartComponent* previous = inParent.GetNamedChildren().empty()
                                                        ? nullptr
                                                        : inParent.FindChild(inParent.GetLastAddedChildName(), false);
    // With no named child yet, the edge constants keep the values they had. For a component just
    // attached these are the zeros that AddBuiltComponent wrote, unless its InitFromXML changed
    // them.
    if (previous == nullptr)
        return;
    const auto b = previous->getBounds();
    ioShared.mDoubleConstants["PXB"] = b.getX();
    ioShared.mDoubleConstants["PXE"] = b.getRight();
    ioShared.mDoubleConstants["PYB"] = b.getY();
    ioShared.mDoubleConstants["PYE"] = b.getBottom();
    // JUCE bounds are integers, so the half is cut down: x 10 with width 25 gives a centre of 22.
    ioShared.mDoubleConstants["PXC"] = b.getX() + b.getWidth() / 2;
    ioShared.mDoubleConstants["PYC"] = b.getY() + b.getHeight() / 2;
}
} // namespace

// Builds the children in document order into inParent. The result is true whenever the walk ends;
// a failing child leaves by an exception instead. BuildComponentNode calls back here for each
// built element whose children are wanted, which makes the pair a recursive descent.
bool UIBuilder::BuildComponentsNode(const Node& inNode, SmartComponent* inParent, int32_t inDepth)
{
    // The first child has no earlier step in this walk to set the parent size, so it is written
    // before the loop. inParent must already have its size here.
    mShared.mDoubleConstants["PW"] = inParent->getWidth();
    mShared.mDoubleConstants["PH"] = inParent->getHeight();
    ForEachChildNode(
        inNode, mShared, {},
        [&](Node& inChild) {
            const std::string_view name(inChild.name(), inChild.name_size());
            if (name == "params")
                return;
            // A nested components node adds no level: its elements go into the same parent at the
            // same depth.
            if (name == "components")
                BuildComponentsNode(inChild, inParent, inDepth);
            else
                BuildComponentNode(inChild, inParent, inDepth);
            // Building a child overwrites the shared constants, first with zeros and then with
            // that child's own size for its children. They are set back to this parent and its
            // newest child before the next sibling is read.
            SetPreviousSiblingConstants(mShared, *inParent);
        },
        ChildNodeFlags::kKeepDoubles | ChildNodeFlags::kTimeExpansions);
    return true;
}

// Settles the tag, has the factory create the component, attaches it, then builds its children and
// lets it finish. Attaching comes before the children because their PW and PH are read from this
// component's size.
void UIBuilder::BuildComponentNode(const Node& inElement, SmartComponent* inParent, int32_t inDepth)
{
    std::string tag(inElement.name(), inElement.name_size());
    // The generic form names its widget in "component" (of the element, else of its style).
    for (int pass = 0; pass < 2 && tag == "component"; ++pass)
    {
        // The bound of two passes matters when the attribute itself resolves to "component": an
        // open loop would look up the same attribute forever. Such an element keeps "component" as
        // its tag and goes on to the factory.
        const Node* style = GetStyleNode(mShared, inElement.first_attribute("predefined-style"));
        const auto* component = XMLUtils::FindAttribute("component", &inElement, style);
        // A missing attribute falls back to a plain smartcomponent, whereas one that is present
        // but resolves to an empty text is an error.
        tag = component == nullptr ? "smartcomponent" : mShared.ResolveText(XMLUtils::AttributeText(component));
        if (tag.empty())
            throw CException("Use of generic component tag <component/> but \"component\" attribute is left empty.",
                             __FILE__, __LINE__);
    }
    // Recorded before the tests below, so the set also holds skipped tags and xmlfile_component.
    if ((mBuildOptions & kRecordUsedComponents) != 0)
        mUsedTags.insert(tag);
    if (std::find(kSkippedTags.begin(), kSkippedTags.end(), tag) != kSkippedTags.end())
        return;
    // A file component makes its own title check and logs its own time, so it leaves before the
    // timing of single elements starts.
    if (tag == "xmlfile_component")
    {
        BuildXMLFileComponentNode(inParent, inDepth, inElement);
        return;
    }

    const auto t0 = Clock::now();
    const auto* titleAttribute = inElement.first_attribute("title");
    if (titleAttribute == nullptr)
        throw CException(tag + ": Attribute (title) required not defined. Parent: " + inParent->GetTitle(), __FILE__,
                         __LINE__);
    const std::string title = mShared.ApplyConstants(XMLUtils::AttributeText(titleAttribute));
    // Children are built unless the factory call clears this flag.
    bool buildChildren = true;
    SmartComponent* component = CreateComponentByTag(inElement, tag, title, buildChildren);
    if (component == nullptr)
    {
        // Four spaces per level, so depth 2 indents the message by eight.
        std::string indent;
        for (int32_t i = 0; i < inDepth; ++i)
            indent += "    ";
        throw CException("[XML] " + indent + "(" + std::to_string(inDepth) + ") Node not existing " + tag +
                             " title = " + title,
                         "BuildComponentNode", __LINE__);
    }
    AddBuiltComponent(inParent, component, inElement);
    const auto t1 = Clock::now();
    // The time is summed per tag over all elements of the build. The children are left out: this
    // part ends before they are built and the second part starts after them, so a container is
    // charged only for its own work.
    mElementTimings[tag] += Microseconds(t0, t1);
    if (buildChildren && !BuildComponentsNode(inElement, component, inDepth + 1))
        throw CException("[XML] Error to build children of node " + tag + " title = " + title, "BuildComponentNode",
                         __LINE__);
    const auto t2 = Clock::now();
    // Has to follow the children, since the call is the component's chance to react to the
    // complete set.
    component->UpdateAfterChildrenLoading();
    mElementTimings[tag] += Microseconds(t2, Clock::now());
}

// Hooks the component into the JUCE tree, reads its attributes, then enters it in the parent's
// named children and the shared tables. BuildComponentNode and the holder of a components file
// both come through here.
void UIBuilder::AddBuiltComponent(SmartComponent* inParent, SmartComponent* inComponent, const Node& inElement)
{
    // Until the parent lists it, the component is ours to delete when its reading fails.
    std::unique_ptr<SmartComponent> owned(inComponent);
    inComponent->setVisible(true);
    // JUCE does not take ownership with this call. If a later step throws, deleting the component
    // also takes it out of the parent's child list.
    inParent->addAndMakeVisible(inComponent);
    inComponent->AttachToParentContext();
    // Values left by the previous sibling must not leak into this component, so they are zero when
    // InitFromXML starts. BuildComponentsNode writes fresh ones afterwards.
    for (const char* name : {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"})
        mShared.mDoubleConstants[name] = 0.0;
    inComponent->InitFromXML(&inElement, mShared);
    if (mTooltips != nullptr)
        mTooltips->RegisterDescription(*inComponent);
    // Ownership passes to the parent here, so an exception from the duplicate check below no
    // longer deletes the component through the local pointer.
    inParent->AddNamedChild(owned.release());
    const std::string name = inComponent->GetTitle();
    // The table is shared by the build, so a title must be unique across it and not just within
    // one parent: two components titled "knob" in different panels end in this exception.
    if (!mShared.mSharedComponents.emplace(name, inParent->FindChild(name, false)).second)
        throw CException("Component " + name + " already found.", __FILE__, __LINE__);
    // Both tables hold plain pointers that own nothing. They are filled only after the name has
    // proved unique, so no earlier entry of a component is replaced.
    mShared.mSignalSources[name] = inComponent;
    mShared.mSlotTargets[name] = inComponent;
}

// Undoes the style entries of one file by walking its styles node again and erasing by name. The
// titles are resolved afresh, so the constants they use must still have the values they had when
// the styles were added.
void UIBuilder::RemoveFileStyles(const Node& inStyles)
{
    ForEachChildNode(
        inStyles, mShared, {},
        [this](Node& inChild) {
            const std::string_view name(inChild.name(), inChild.name_size());
            if (name == "predefined-style")
            {
                const auto* title = inChild.first_attribute("title");
                XMLUtils::CheckRequiredAttribute(title, __FILE__, __LINE__, "title", {});
                mShared.mStyleNodes.erase(mShared.ResolveText(XMLUtils::AttributeText(title)));
            }
            else if (name != "predef-xml-file")
                throw CException("predefined-styles    - Node not existing    " + std::string(name), __FILE__,
                                 __LINE__);
        },
        0);
}

// Reads another GUI file and builds its parts in order: constants, styles and templates first,
// since the components may use them, then the components, then the actions. Styles and templates
// of the file are dropped again before its document goes.
void UIBuilder::BuildXMLFileComponentNode(SmartComponent* inParent, int32_t inDepth, const Node& inElement)
{
    const auto* titleAttribute = inElement.first_attribute("title");
    XMLUtils::CheckRequiredAttribute(titleAttribute, __FILE__, __LINE__, "title", {});
    const std::string title = mShared.ApplyConstants(XMLUtils::AttributeText(titleAttribute));
    // Only element children are refused; text and comments inside the node pass.
    for (const Node* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            throw CException("XML File component " + title + " Should not have children",
                             "BuildXMLFileComponentNode", __LINE__);
    const auto start = Clock::now();
    const auto* filenameAttribute = inElement.first_attribute("filename");
    XMLUtils::CheckRequiredAttribute(filenameAttribute, __FILE__, __LINE__, "filename", {});
    const std::string filename = mShared.ApplyConstants(XMLUtils::AttributeText(filenameAttribute));
    // The file is not even opened for a slot view. The placeholder only joins the named children
    // and, not going through AddBuiltComponent, enters none of the shared tables.
    if (mShared.mSlotIndex != 0 && IsListed(filename, kGeneratedFiles))
    {
        inParent->AddNamedChild(new SmartComponent(title));
        return;
    }
    CLOG("gui", 1, "Read xmlfilecomponent ", filename);
    ReadXMLFile(filename, [&](const Node& inRoot) {
        // The node may be absent, which the callee accepts. The built-in constants are left alone,
        // because the build around this file is still using them.
        BuildConstantsAndMacrosNode(inRoot.first_node("constants"), false);
        const Node* styles = inRoot.first_node("predefined-styles");
        if (styles != nullptr)
            BuildPredefinedStylesNode(*styles);
        const Node* templates = inRoot.first_node("templates");
        if (templates != nullptr)
            DeclarativeUI::ComponentTemplate::ParseTemplate(*templates, mShared, mTemplates,
                                                            [this](const Node& inFile) { ReadTemplateXMLFile(inFile); });
        if (const Node* components = inRoot.first_node("components"))
        {
            // A components node with attributes describes a component itself, so a holder with the
            // element's title is built from it and takes the children. Without attributes the
            // children go straight into inParent.
            if (components->first_attribute() != nullptr)
            {
                auto* holder = new SmartComponent(title);
                AddBuiltComponent(inParent, holder, *components);
                BuildComponentsNode(*components, holder, inDepth);
                holder->UpdateAfterChildrenLoading();
            }
            else
                BuildComponentsNode(*components, inParent, inDepth);
        }
        // The file's styles and templates point into its document, which goes when it is read.
        if (styles != nullptr)
            RemoveFileStyles(*styles);
        // The actions follow the components so that the signal sources and slot targets of this
        // file are already entered.
        if (const Node* actions = inRoot.first_node("actions"))
        {
            if (mShared.mSlotIndex == 0 || !IsListed(filename, kMainViewActionFiles))
                BuildActionsNode(*actions);
            else
                inParent->AddNamedChild(new SmartComponent(title));
        }
        // Only entries that point at this file's templates node are dropped. The iterator
        // continues from what erase returns, because the erased one is no longer valid.
        for (auto entry = mTemplates.begin(); templates != nullptr && entry != mTemplates.end();)
            entry = entry->second.mTemplatesNode == templates ? mTemplates.erase(entry) : std::next(entry);
    });
    // Whole milliseconds, cut down: 1999 microseconds are logged as 1 ms.
    CLOG("timing", 1, "XML File component ", title, " : ", Microseconds(start, Clock::now()) / 1000, " ms");
}

} // namespace Corvane::JuceCorvaneLib
