/*
 * Parses formatted text into a flat list of runs and lays it out for painting. Create walks the
 * "content" children once; nested "font" elements pass their settings down by copy, and each
 * "param" element becomes an index into the list of parameter ids. The runs and that id list
 * belong together: a run finds its parameter by position alone. BuildLayout merges the runs with
 * the drawable's defaults and the current parameter values into a finished layout, which
 * PaintContent merely draws. Anything that alters values, fonts or the area must therefore call
 * BuildLayout before the next paint.
 */
#include "jucecorvanelib/src/widgets/TextLayout.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/ParamDataText.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"


namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kTextLayoutSource = "jucecorvanelib/src/widgets/TextLayout";

std::string NameOf(const Node& inNode)
{
    return std::string(inNode.name(), inNode.name_size());
}

// A fixed ASCII set, independent of the locale; the bytes of a multi-byte UTF-8 character never
// match it.
bool IsWhite(char inChar)
{
    return inChar == ' ' || inChar == '\t' || inChar == '\n' || inChar == '\v' || inChar == '\f' || inChar == '\r';
}

// A text of the source: a line feed joins the lines around it without the second's indent; the
// leading spaces of the whole text are kept.
std::string JoinSourceLines(const std::string& inText)
{
    // A text on a single line is returned whole, with its leading tabs and spaces.
    if (inText.find('\n') == std::string::npos)
        return inText;
    const size_t first = inText.find_first_not_of(' ');
    std::string joined = inText.substr(0, first == std::string::npos ? inText.size() : first);
    if (first == std::string::npos)
        return joined;
    size_t start = first;
    // The <= lets a text ending in a line feed produce one last empty piece; start then passes the
    // end and the loop stops. "  Gain\n    (dB)" becomes "  Gain(dB)".
    while (start <= inText.size())
    {
        const size_t end = std::min(inText.find('\n', start), inText.size());
        std::string piece = inText.substr(start, end - start);
        size_t lead = 0;
        // Only the start of a line is trimmed, so "Gain \n  dB" keeps the space before the break
        // and gives "Gain dB".
        while (lead < piece.size() && IsWhite(piece[lead]))
            ++lead;
        joined += piece.substr(lead);
        start = end + 1;
    }
    return joined;
}

// A text child is refused as well as an element. The message gives an element's name, or the value
// of any other kind of node.
void RefuseChildren(const Node& inNode)
{
    const Node* child = inNode.first_node();
    if (child == nullptr)
        return;
    const std::string found = child->type() == rapidxml::node_element ? NameOf(*child)
                                                                        : std::string(child->value(), child->value_size());
    throw CException("[TextLayout] node <" + NameOf(inNode) + "> can't have child nodes ! (Found " + found + ")", kTextLayoutSource,
                     137);
}
} // namespace

TextLayout* TextLayout::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    std::vector<AttributedString> runs;
    std::vector<uint32_t> params;
    // Fills both lists in one pass, and they must reach the constructor unchanged, since the runs
    // hold positions in params. An exception from the parsing leaves no component behind.
    GetAttributedStringFromXML(*inNode, ioShared, runs, params);
    return new TextLayout(inName, ioShared.mParamControllerGenerator, params, std::move(runs));
}

// No layout is made here: mLayout stays empty until BuildLayout first runs, normally from
// UpdateAfterChildrenLoading.
TextLayout::TextLayout(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       const std::vector<uint32_t>& inParamIds, std::vector<AttributedString> inRuns)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mRuns(std::move(inRuns))
{
}

void TextLayout::GetAttributedStringFromXML(const Node& inNode, SShared& ioShared, std::vector<AttributedString>& ioRuns,
                                            std::vector<uint32_t>& ioParamIds)
{
    // Each "content" child starts from this run without settings, so formatting never carries over
    // from one to the next.
    const AttributedString empty{std::string(), std::nullopt, std::nullopt, std::nullopt};
    ForEachChildNode(inNode, ioShared, "content",
                     [&](Node& inContent) { RecursiveParseXML(inContent, ioShared, ioRuns, ioParamIds, empty); }, 0);
}

// Appends runs in document order, depth first. inAttributes holds what the enclosing "font"
// elements have set; its text is replaced in every run made from it.
void TextLayout::RecursiveParseXML(const Node& inNode, SShared& ioShared, std::vector<AttributedString>& ioRuns,
                                   std::vector<uint32_t>& ioParamIds, const AttributedString& inAttributes)
{
    for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
        {
            AttributedString run = inAttributes;
            // Lines are joined before the text is resolved, so line feeds that come in with the
            // resolved text are not removed here.
            run.mText = ioShared.ResolveText(JoinSourceLines(std::string(child->value(), child->value_size())));
            ioRuns.push_back(std::move(run));
            continue;
        }
        // Other node kinds, such as comments, add nothing to the text.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = NameOf(*child);
        if (name == "font")
        {
            // "style" goes first; "predefined-style" is consulted only when that gives no node.
            const Node* style = GetStyleNode(ioShared, child->first_attribute("style"));
            if (style == nullptr)
                style = GetStyleNode(ioShared, child->first_attribute("predefined-style"));
            // Working on a copy ends the settings with this element: siblings after it get the
            // outer ones again. What the element doesn't set is inherited, so a "font" with only
            // "fontsize" keeps the surrounding colour and font.
            AttributedString attributes = inAttributes;
            if (const auto* colour = XMLUtils::FindAttribute("text-color", child, style))
                attributes.mColour = AColour::GetColourFromAttribute(colour, ioShared);
            if (const auto* font = XMLUtils::FindAttribute("font", child, style))
            {
                const std::string fontName = ioShared.ResolveText(XMLUtils::AttributeText(font));
                // A font that can't be loaded is only logged. The inherited font remains, and the
                // element's size and children are still handled.
                try
                {
                    attributes.mFont = AFont::GetInstance()->GetFont(fontName);
                }
                catch (const CException& inError)
                {
                    CLOG("gui", 4, "[TextLayout] ", inError.what());
                }
            }
            // Stored without the component's scale, which BuildLayout applies on each rebuild.
            if (const auto* size = XMLUtils::FindAttribute("fontsize", child, style))
                attributes.mFontSize = float(
                    VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(size), ioShared.mDoubleConstants));
            RecursiveParseXML(*child, ioShared, ioRuns, ioParamIds, attributes);
        }
        else if (name == "br")
        {
            RefuseChildren(*child);
            AttributedString run = inAttributes;
            // The break is added as a run of its own and bypasses JoinSourceLines, which would
            // swallow the line feed.
            run.mText = std::string("\n");
            ioRuns.push_back(std::move(run));
        }
        else if (name == "param")
        {
            AttributedString run = inAttributes;
            const auto* attribute = child->first_attribute("param");
            ::XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, "param", "");
            bool found = false;
            const std::string paramName(XMLUtils::AttributeText(attribute));
            const int32_t id = ioShared.mParamResolver ? ioShared.mParamResolver("TextLayout", paramName, found) : -1;
            // The index is taken before the id is appended, so the first "param" gets 0 and the
            // second 1. A parameter named twice gets two entries, and an entry is added even when
            // there is no resolver, which keeps the positions aligned.
            run.mText = uint64_t(ioParamIds.size());
            ioParamIds.push_back(uint32_t(id));
            ioRuns.push_back(std::move(run));
            RefuseChildren(*child);
        }
        else
            throw CException("[TextLayout] found unknown node <" + name + "> !", kTextLayoutSource, 180);
    }
}

juce::Rectangle<float> TextLayout::GetTextArea() const
{
    return GetDrawable().mText.GetArea();
}

// Rebuilds everything from mRuns, which it leaves unchanged, so it can be called any number of
// times.
void TextLayout::BuildLayout()
{
    const TextDrawable& drawable = GetDrawable().mText;
    const juce::Colour defaultColour = drawable.GetColour();
    const juce::Font defaultFont = drawable.GetFont();
    const float defaultSize = defaultFont.getHeightInPoints();
    const float scale = GetScale();
    mText = juce::AttributedString();
    mText.setLineSpacing(0.0f);
    mText.setWordWrap(juce::AttributedString::byWord);
    mText.setReadingDirection(juce::AttributedString::natural);
    for (const AttributedString& run : mRuns)
    {
        // Only a size set by the run is multiplied by the scale: 12 points at scale 1.5 become 18.
        // The drawable's own size is used as it is.
        const float size = run.mFontSize ? *run.mFontSize * scale : defaultSize;
        // The height is set even on a run's own font, so the size comes from "fontsize" or the
        // drawable, never from the loaded font.
        const juce::Font font = run.mFont.value_or(defaultFont).withPointHeight(size);
        std::string text;
        // A literal is taken as it stands; otherwise the run holds a parameter index. An index
        // beyond the entries or a null controller leaves the text empty, so the run shows nothing.
        if (const auto* literal = std::get_if<std::string>(&run.mText))
            text = *literal;
        else if (const size_t index = size_t(std::get<uint64_t>(run.mText)); index < GetEntries().size())
        {
            const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(index);
            if (controller != nullptr)
                text = controller->IsDataParameter() ? DeclarativeUI::ParamDataText(*controller) : controller->GetValueText();
        }
        mText.append(juce::String::fromUTF8(text.c_str(), int(text.size())), font, run.mColour.value_or(defaultColour));
    }
    mText.setJustification(juce::Justification(drawable.GetJustification()));
    // Lines are wrapped to this width, so a change of the text area makes the layout stale until
    // the next rebuild.
    const juce::Rectangle<float> area = GetTextArea();
    mLayout.createLayout(mText, area.getWidth(), area.getHeight());
}

void TextLayout::PaintContent(juce::Graphics& g)
{
    // The base class paints first so that the text lies on top of it.
    SmartComponent::PaintContent(g);
    mLayout.draw(g, GetTextArea());
}

void TextLayout::UpdateAfterChildrenLoading()
{
    // The drawable is notified before BuildLayout reads its colour, font and area.
    GetDrawable().NotifyRepaint();
    BuildLayout();
}

void TextLayout::UpdateLayout()
{
    // The base class goes first because the layout must be made for the area that results from its
    // update.
    SmartComponent::UpdateLayout();
    BuildLayout();
}

void TextLayout::ParameterValueChanged(int32_t)
{
    // The id is not needed: a new value can change the line breaks of the whole block, so all runs
    // are laid out again before the repaint is requested.
    BuildLayout();
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
