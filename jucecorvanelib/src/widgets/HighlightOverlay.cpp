/*
 * Fills its own area with the background colour, leaving holes where highlighted containers and
 * the always-visible components show. Create collects the component names, InitAfterAllGUILoaded
 * turns them into pointers, and each paint recomputes the holes from the current bounds.
 * Containers and components are held as plain pointers, so they must outlive the last paint.
 */
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/HighlightContainer.h"

namespace Corvane::JuceCorvaneLib
{

HighlightOverlay* HighlightOverlay::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    if (inName != kName)
        throw CException("highlight_overlay: must be named Highlight Overlay", "jucecorvanelib/src/widgets/HighlightOverlay",
                         67);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    auto* overlay = new HighlightOverlay(inName);
    SplitString(XMLUtils::GetResolvedStringAttribute(ioShared, "leds", inNode, style, ""), overlay->mLedNames, ",");
    return overlay;
}

HighlightOverlay::HighlightOverlay(const std::string& inName) : SmartComponent(inName)
{
    // Room for 300 containers up front; more still fit, at the cost of a reallocation.
    mContainers.reserve(300);
}

void HighlightOverlay::InitAfterAllGUILoaded(SShared& ioShared)
{
    for (const std::string& name : mLedNames)
        mAlwaysVisible.push_back(GetRequiredComponent(ioShared, name, "highlight_overlay", ""));
}

void HighlightOverlay::Open()
{
    setAlwaysOnTop(true);
    setVisible(true);
}

void HighlightOverlay::Close()
{
    setAlwaysOnTop(false);
    setVisible(false);
}

void HighlightOverlay::SubtractHighlightedAreas(juce::RectangleList<int>& ioArea)
{
    // Bounds are relative to the component's parent, so they are converted from the parent's space
    // into the overlay's. Hidden components are skipped and stay covered.
    const auto subtract = [&](const juce::Component* inComponent) {
        if (inComponent->isShowing())
            ioArea.subtract(getLocalArea(inComponent->getParentComponent(), inComponent->getBounds()));
    };
    for (const HighlightContainer* container : mContainers)
        if (container->HasRegion())
            subtract(container);
    for (const DeclarativeUI::SmartComponent* component : mAlwaysVisible)
        subtract(component);
}

void HighlightOverlay::PaintContent(juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    // Starts as the whole overlay; what is left after the subtraction is painted as a list of
    // rectangles.
    juce::RectangleList<int> area(getLocalBounds());
    SubtractHighlightedAreas(area);
    g.setColour(GetDrawable().mBackground.GetColour());
    g.fillRectList(area);
}

} // namespace Corvane::JuceCorvaneLib
