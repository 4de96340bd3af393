/*
 * Turns the XML text of one widget into a live preview inside an existing component. The text is
 * wrapped in a small document of its own, with style references replaced by the styles' attributes
 * and, when a view is at hand, constants and variables replaced by their values. Build parses that
 * document, gives the root the previewer's place, centres the widget and hands the tree to a new
 * UI builder. If resolving, creating the builder or building fails, the previewer shows a text
 * instead.
 */
#include "jucecorvanelib/src/debug/WidgetPreviewBuilder.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/debug/WidgetEditorPanel.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{
const std::string kPreviewHead = "<components title=\"GUI\" x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">";
const std::string kPreviewTail =
    "<smartcomponent title=\"Toolbar_bottom_BG\" x=\"0\" y=\"0\" w=\"PW\" h=\"PH\" hide=\"1\" /> </components>";
const std::string kMessageHead =
    "<smartcomponent title=\"message\" center-x=\"PW/2\" center-y=\"PH/2\" w=\"FILL\" h=\"20\" text-color=\"BABABA\" "
    "font-size=\"20\" ";
const std::string kMessageText = "text=\"No widget to show\"";
const std::string kElementEnd = "/>";
// "<predefined-style ": what a style text starts with before its attributes.
constexpr size_t kStyleHeadLength = 18;

std::string StyleName(const std::string& inStyle)
{
    return xml_tools::GetAttributeValueFromText(inStyle, "title", true);
}

void ExpandInto(const std::string& inName, const std::vector<std::string>& inStyles, std::set<std::string>& ioChain,
                std::string& ioResult)
{
    // The chain is shared by the whole expansion and never shortened. Titles "a:b" and "b:a"
    // therefore end after one round, and a parent reached by two paths adds its attributes once.
    if (!ioChain.insert(inName).second)
        return;
    for (const std::string& style : inStyles)
    {
        if (StyleName(style) != inName)
            continue;
        std::string body = style.size() > kStyleHeadLength ? style.substr(kStyleHeadLength) : std::string();
        // The title must go: the body is pasted into the tag of a widget that has its own.
        xml_tools::EraseAttributeInText(body, "title");
        if (const size_t end = body.find("/>"); end != std::string::npos)
            body.erase(end, 2);
        if (!body.empty())
            ioResult += body;
        // The style's own attributes are already in the result when its parent is expanded, so
        // they stand first and win over the parent's. For "a:b" with w 5 in a, and w 9 and h 2 in
        // b, the result holds w 5, w 9, h 2.
        std::string before, parent;
        xml_tools::SplitAtColon(xml_tools::GetAttributeValueFromText(style, "title", false), before, parent);
        if (!parent.empty())
            ExpandInto(parent, inStyles, ioChain, ioResult);
    }
}

// The view's numeric constants written as numbers, the layout words left to the preview's own
// builder. Longer names go first, so that a name inside another one does not cut it.
std::string ReplaceViewNumbers(std::string inText, const VodizivUdo::NumericConstants& inNumbers)
{
    static const std::set<std::string> kLayoutWords = {"PW", "PH", "PXE", "PYE", "FILL"};
    std::vector<std::pair<std::string, double>> numbers;
    for (const auto& [name, value] : inNumbers)
        if (!name.empty() && kLayoutWords.count(name) == 0)
            numbers.emplace_back(name, value);
    // With A = 1 and AB = 2, the text "AB" becomes "2"; taking A first would leave "1B". Names of
    // equal length are sorted alphabetically, which keeps the order fixed.
    std::sort(numbers.begin(), numbers.end(), [](const auto& inA, const auto& inB) {
        return inA.first.size() != inB.first.size() ? inA.first.size() > inB.first.size() : inA.first < inB.first;
    });
    for (const auto& [name, value] : numbers)
    {
        // The default stream format drops trailing zeros, so 20.0 is written as "20".
        std::ostringstream number;
        number << value;
        StringReplaceAll(inText, name, number.str());
    }
    return inText;
}

// The attribute's name and value replaced, in the document's memory.
void Rename(xml_tools::Document& ioDocument, rapidxml::xml_attribute<char>& ioAttribute, const char* inName,
            const char* inValue)
{
    // rapidxml attributes keep pointers, not copies. The strings are copied into the document's
    // pool because callers pass temporaries, such as the result of std::to_string, that are gone
    // after the call.
    ioAttribute.name(ioDocument.allocate_string(inName));
    ioAttribute.value(ioDocument.allocate_string(inValue));
}
} // namespace

std::string ExpandStyleAttributes(const std::string& inName, const std::vector<std::string>& inStyles)
{
    std::string result;
    std::set<std::string> chain;
    ExpandInto(inName, inStyles, chain, result);
    return result;
}

WidgetPreviewBuilder::WidgetPreviewBuilder(IPresetManager* inPresetManager, DeclarativeUI::SmartComponent* inPreviewer)
    : mBinaryName(GetBinaryName()), mPresetManager(inPresetManager), mPreviewer(inPreviewer)
{
}

WidgetPreviewBuilder::~WidgetPreviewBuilder()
{
    mPreviewUIBuilder.reset();
}

std::string WidgetPreviewBuilder::MakePreviewDocument(const std::string& inWidgetXml,
                                                      const std::vector<std::string>& inStyles, const SShared* inView,
                                                      const std::map<std::string, std::string>& inVariables)
{
    std::string text = inWidgetXml;
    // The nearer of the two marks ends the widget's opening tag: in "<a><b/></a>" the ">" at 2
    // comes before the "/>" at 5. A mark that is not found gives npos, the largest value, and so
    // loses to the other.
    const size_t close = std::min(text.find("/>"), text.find('>'));
    if (close != std::string::npos)
        text.insert(close, " check-bounds=\"0\"");
    for (const std::string& style : inStyles)
    {
        const std::string name = StyleName(style);
        const std::string reference = "predefined-style=\"" + name + "\"";
        const std::string replacement = ExpandStyleAttributes(name, inStyles);
        // The style's attributes go to the end of the element's tag: the element's own settings,
        // read first, keep winning over its style's as in the plug-in's view.
        for (size_t at = text.find(reference); at != std::string::npos; at = text.find(reference, at))
        {
            text.erase(at, reference.size());
            const size_t end = std::min(text.find("/>", at), text.find('>', at));
            const size_t insertAt = end == std::string::npos ? text.size() : end;
            text.insert(insertAt, replacement);
            // Searching on after the inserted text keeps the loop moving forward even if a style's
            // attributes contain the same reference.
            at = insertAt + replacement.size();
        }
    }
    if (inView != nullptr)
    {
        // Numbers go first, so that the values the variables bring in are not searched for names
        // of numbers.
        text = ReplaceViewNumbers(text, inView->mDoubleConstants);
        text = inView->mSyntaxVersion >= 2 ? ResolveStringMacrosLenient(text, inVariables)
                                           : ApplyStringConstants(text, inVariables);
    }
    // Build returns early on an empty widget text, so such a text gets here only from direct
    // callers of this static method.
    if (text.empty())
        return kPreviewHead + kMessageHead + kMessageText + kElementEnd + kPreviewTail;
    return kPreviewHead + text + kPreviewTail;
}

void WidgetPreviewBuilder::ShowMessage(const std::string& inText)
{
    // Removes what a build that failed part-way may have left, so the message does not share the
    // previewer with half a widget.
    mPreviewer->DeleteAllNamedChildren();
    mPreviewer->SetText(inText);
    mPreviewer->repaint();
}

void WidgetPreviewBuilder::Build(const std::string& inWidgetXml, const std::vector<std::string>& inStyles,
                                 const std::map<std::string, std::string>& inVariables)
{
    // An empty text leaves the preview shown before untouched.
    if (inWidgetXml.empty())
        return;
    mPreviewer->DeleteAllNamedChildren();
    mPreviewer->SetText("");
    xml_tools::DocumentPtr document;
    try
    {
        // Without a preset manager or a view the text is still parsed, but its constants and
        // variables stay as written.
        UIBuilder* view = mPresetManager != nullptr ? mPresetManager->GetUIBuilder() : nullptr;
        document = xml_tools::MakeDocumentFromText(
            MakePreviewDocument(inWidgetXml, inStyles, view != nullptr ? &view->GetShared() : nullptr, inVariables),
            false);
    }
    catch (const CException& error)
    {
        CLOG("gui", 3, "[WidgetPreviewBuilder] ", error.what());
        const std::string message = UserMessageOf(error);
        ShowMessage(!message.empty() ? message : "No widget to show");
        return;
    }
    rapidxml::xml_node<char>* root = document->first_node();
    if (root == nullptr)
        return;
    // The builder gives its root component the root element's place: the preview keeps its own
    // (PW and PH of the root element would be its parent's size, x and y 0 its parent's corner).
    const std::map<std::string, int> place = {{"x", mPreviewer->getX()},
                                              {"y", mPreviewer->getY()},
                                              {"w", mPreviewer->getWidth()},
                                              {"h", mPreviewer->getHeight()}};
    // For a previewer at 10, 20 of size 300 by 200, the root's "0", "0", "PW", "PH" become "10",
    // "20", "300", "200". Its title is not in the map and stays.
    for (auto* attribute = root->first_attribute(); attribute != nullptr; attribute = attribute->next_attribute())
        if (const auto found = place.find(attribute->name()); found != place.end())
            Rename(*document, *attribute, attribute->name(), std::to_string(found->second).c_str());
    if (rapidxml::xml_node<char>* widget = root->first_node(); widget != nullptr && widget->first_attribute() != nullptr)
    {
        // The widget's own place gives way to the middle of the preview; its first attribute (its
        // title) is never taken for a place.
        const auto rename = [&](const char* inFrom, const char* inTo, const char* inValue) {
            for (auto* attribute = widget->first_attribute()->next_attribute(); attribute != nullptr;
                 attribute = attribute->next_attribute())
                if (std::strcmp(attribute->name(), inFrom) == 0)
                {
                    Rename(*document, *attribute, inTo, inValue);
                    return;
                }
        };
        // Only attributes that exist are renamed: x="40" becomes center-x="PW/2", while a widget
        // written without x gets no center-x.
        rename("x", "center-x", "PW/2");
        rename("y", "center-y", "PH/2");
    }
    // Takes ownership of the new builder and destroys the one of the previous preview. It is kept
    // in a member so that it outlives this call along with the components it builds.
    mPreviewUIBuilder.reset(mPresetManager != nullptr ? mPresetManager->CreateUIBuilder(0, mPreviewer) : nullptr);
    if (mPreviewUIBuilder == nullptr)
    {
        ShowMessage("Preview not available");
        return;
    }
    const std::string path = GetPluginGuiFile(mPresetManager);
    // The root node belongs to the local document, so the tree is valid only until Build returns.
    if (!mPreviewUIBuilder->BuildUI(path, "", "", true, root))
        ShowMessage("Preview not available");
    mPreviewer->repaint();
}

} // namespace Corvane::JuceCorvaneLib::Debug
