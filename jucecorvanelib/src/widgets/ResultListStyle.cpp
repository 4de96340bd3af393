#include "jucecorvanelib/src/widgets/ResultListStyle.h"

#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

SResultListInfos ReadListStyle(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto colour = [&](const char* inAttribute) {
        return AColour::GetRequiredColourAttribute(inAttribute, inNode, style, ioShared, inName);
    };
    const auto number = [&](const char* inAttribute) {
        return XMLUtils::GetRequiredBoundedAttribute<float>(inAttribute, inNode, style, ioShared.mDoubleConstants,
                                                            std::numeric_limits<float>::max(), inName);
    };
    SResultListInfos infos;
    // Read in this order, so that the first missing attribute is the one reported.
    infos.mTitleColour = colour("title-color");
    infos.mHeaderColour = colour("header-color");
    infos.mBarColour = colour("bar-color");
    XMLUtils::GetRequiredAttribute("font", inNode, style, inName);
    infos.mFont = XMLUtils::GetResolvedStringAttribute(ioShared, "font", inNode, style, "");
    infos.mTitleFont = XMLUtils::GetResolvedStringAttribute(ioShared, "font-title", inNode, style, infos.mFont);
    infos.mTitleFontSize = number("fontsize-title");
    infos.mFontSize = number("fontsize");
    infos.mScrollbarWidth = number("scrollbar-width");
    infos.mRowHeight = number("row-height");
    infos.mBgHoverColour = colour("bg-hover-color");
    infos.mBgActiveColour = colour("bg-active-color");
    infos.mTextHoverColour = colour("text-hover-color");
    infos.mTextActiveColour = colour("text-active-color");
    infos.mTextGreyColour = colour("text-color-grey");
    infos.mSideMargin = XMLUtils::GetBoundedAttribute<float>("padding-x", inNode, style, 0.0f, ioShared.mDoubleConstants,
                                                             std::numeric_limits<float>::max());
    infos.mNonClickableIcon = XMLUtils::GetResolvedStringAttribute(ioShared, "non-clickable-icon", inNode, style, "");
    // The element's own value only, never its style's.
    if (const auto* displayTitle = inNode->first_attribute("display-title"))
        infos.mDisplayTitle = xml_tools::ParseBool(XMLUtils::AttributeText(displayTitle),
                                                   std::string_view(inNode->name(), inNode->name_size()), "display-title");
    return infos;
}

void LayOutColumns(std::vector<ResultListColumn>& ioColumns, int inWidth, float inSideMargin)
{
    const int margin = int(float(inWidth) * inSideMargin);
    const int usable = inWidth - 2 * margin;
    int x = margin;
    for (ResultListColumn& column : ioColumns)
    {
        column.mWidth = int(column.mWidthFraction * float(usable));
        const int inset = int(column.mInsetFraction * float(usable));
        column.mX = x;
        column.mTextX = x + inset;
        column.mTextWidth = column.mWidth - inset;
        x += column.mWidth;
    }
}

juce::Colour ParseColourSlotText(const std::string& inText)
{
    char* end = nullptr;
    const unsigned long long value = inText.empty() ? 0 : std::strtoull(inText.c_str(), &end, 16);
    if (inText.empty() || end == nullptr || *end != '\0')
        return juce::Colour(0x00FFFFFFu);
    return juce::Colour(uint32_t(value & 0xFFFFFFFFull));
}

} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib
{
juce::Font ListFont(const std::string& inName, float inHeight)
{
    juce::Font font = inName.empty() ? juce::Font() : AFont::GetInstance()->GetFont(inName);
    return font.withHeight(std::max(1.0f, inHeight));
}
} // namespace Corvane::JuceCorvaneLib
