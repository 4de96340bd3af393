#pragma once
// TextLayout ("text-layout"): a block of rich text written inside the element's "content"
// children: runs of text, "font" elements that give their children a colour ("text-color"), a font
// ("font") and a size ("fontsize", points before the component's scale) from themselves or their
// "style"/"predefined-style", "br" line breaks, and "param" elements that show a parameter's
// value text (a data parameter's text), re-read whenever one of those parameters changes. What a
// run does not set comes from the component's text drawable ("text-color", "text-font",
// "text-fontsize", "text-justify"); lines wrap by word inside the text area. A line feed inside a
// text of the source joins the two lines directly (a space survives only at the end of the
// earlier line). The runs are parsed once, when the element is created.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class TextLayout : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // One run of the text: a literal text or the index of a parameter in the widget's list.
    struct AttributedString
    {
        std::variant<std::string, uint64_t> mText;
        std::optional<juce::Colour> mColour;
        std::optional<juce::Font> mFont;
        std::optional<float> mFontSize;
    };

    // CException "[TextLayout] found unknown node <name> !" for an element other than "font",
    // "br" and "param", "[TextLayout] node <name> can't have child nodes ! (Found <child>)" for a
    // "br" or "param" with children, and the required-attribute error of a "param" without one.
    static TextLayout* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    TextLayout(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               const std::vector<uint32_t>& inParamIds, std::vector<AttributedString> inRuns);

    // The runs of the element's "content" children, the ids of its "param" nodes appended.
    static void GetAttributedStringFromXML(const rapidxml::xml_node<char>& inNode, SShared& ioShared,
                                           std::vector<AttributedString>& ioRuns, std::vector<uint32_t>& ioParamIds);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;

    // Lays the runs out again from the current values and drawable.
    void BuildLayout();
    const std::vector<AttributedString>& GetRuns() const { return mRuns; }
    const juce::TextLayout& GetLayout() const { return mLayout; }
    // The attributed text the last layout was made of.
    const juce::AttributedString& GetAttributedText() const { return mText; }
    juce::Rectangle<float> GetTextArea() const;

private:
    static void RecursiveParseXML(const rapidxml::xml_node<char>& inNode, SShared& ioShared,
                                  std::vector<AttributedString>& ioRuns, std::vector<uint32_t>& ioParamIds,
                                  const AttributedString& inAttributes);

    std::vector<AttributedString> mRuns;
    juce::AttributedString mText;
    juce::TextLayout mLayout;
};

} // namespace Corvane::JuceCorvaneLib
