#include "jucecorvanelib/src/PresetBrowser/ui/ActiveFiltersComponent.h"

#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/PresetBrowser/ActiveFilterList.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kCross = "\xEE\xA4\x85";   // U+E905 of the icon font
} // namespace

ActiveFiltersComponent* ActiveFiltersComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                       SShared& ioShared)
{
    auto strip = std::make_unique<ActiveFiltersComponent>(inName);
    ReadAttributes(*strip, inNode, ioShared);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    strip->mCross = XMLUtils::GetBoolAttribute("cross", inNode, style, false, ioShared.mDoubleConstants);
    return strip.release();
}

void ActiveFiltersComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    const int position = FilledPosition(ItemAt(inEvent.getPosition()));
    if (position < 0 || mList == nullptr || !isEnabled())
        return;
    mList->RemoveFilter(position, true);
}

void ActiveFiltersComponent::PaintItemExtra(juce::Graphics& g, juce::Rectangle<int> inItem, juce::Colour inText)
{
    if (!mCross)
        return;
    const int side = inItem.getHeight();
    g.setColour(inText);
    g.setFont(AFont::GetInstance()->GetFont("Corvane.ttf").withHeight(float(side) * 0.6f));
    g.drawText(juce::String::fromUTF8(kCross), inItem.removeFromRight(side), juce::Justification::centred, false);
}

} // namespace Corvane::JuceCorvaneLib
