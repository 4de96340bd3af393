/*
 * Draws a drop shadow behind its single child and keeps it in step with the child's visibility,
 * toggle state and bounds. Create reads the sizes, and UpdateAfterChildrenLoading turns them into
 * fractions of the height and starts listening to the child. The listener calls then update
 * mShadowShown or ask for a repaint, and PaintContent builds the shadow from the current size and
 * draws it around the child's current bounds.
 */
#include "jucecorvanelib/src/widgets/Shadower.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ShadowRasterisers.h"
#include "jucecorvanelib/src/widgets/IToggleState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

Shadower* Shadower::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto number = [&](std::string_view inAttribute, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inAttribute, inNode, style, inDefault);
    };
    const float radius = number("radius", 4.0f);
    const float offsetX = number("off-x", 2.0f);
    const float offsetY = number("off-y", 2.0f);
    const float alpha = number("alpha", 0.4f);
    const bool clip = XMLUtils::GetOptionalPrefixedBool(ioShared, "clip-shadow", {}, inNode, style).value_or(false);
    auto* shadower = new Shadower(inName, radius, {offsetX, offsetY}, alpha, clip);
    // Reading the attribute can throw while the object is still held by a raw pointer, so it is
    // deleted before the exception goes on.
    try
    {
        shadower->mToggleMode = XMLUtils::GetBoundedAttribute<int>("toggle-mode", inNode, style, 1,
                                                                   ioShared.mDoubleConstants, INT_MAX);
    }
    catch (...)
    {
        delete shadower;
        throw;
    }
    return shadower;
}

Shadower::Shadower(const std::string& inName, float inRadius, juce::Point<float> inOffset, float inAlpha,
                   bool inClipShadow)
    : SmartComponent(inName), ISmartComponentListener(inName), mShadowOffset(inOffset), mShadowRadius(inRadius),
      mShadowAlpha(inAlpha), mClipShadow(inClipShadow)
{
}

void Shadower::UpdateAfterChildrenLoading()
{
    const float height = float(getHeight());
    // An element without height keeps pixel sizes: dividing would leave nothing finite to paint.
    if (height > 0.0f && !mNormalised)
    {
        mShadowRadius /= height;
        mShadowOffset /= height;
        mNormalised = true;
    }
    if (mNamedChildren.size() != 1)
        throw CException("Shadower component " + getName().toStdString() + " must have only one child.",
                         "jucecorvanelib/src/widgets/Shadower", 50);
    if (SmartComponent* child = mNamedChildren.front().child.get())
        child->AddListener(this);
}

// An invisible child has no shadow. For a child with a toggle state, mode 1 shows the shadow while
// it is off, mode 0 ignores the state, and other modes show it while it is on.
bool Shadower::ComputeShown(SmartComponent* inChild) const
{
    bool shown = inChild->isVisible();
    if (const auto* button = dynamic_cast<const IToggleState*>(inChild); button != nullptr && mToggleMode != 0)
        shown = shown && ((mToggleMode == 1) == !button->GetToggleState());
    return shown;
}

void Shadower::onSmartComponentToggled(SmartComponent* inChild)
{
    mShadowShown = ComputeShown(inChild);
    RepaintPaintedBounds();
}

void Shadower::onSmartComponentShowingChanged(SmartComponent* inChild, bool /*inShowing*/)
{
    // Worked out from the child itself rather than from the argument, because the toggle state
    // counts too; an unchanged result saves the repaint.
    const bool shown = ComputeShown(inChild);
    if (shown == mShadowShown)
        return;
    mShadowShown = shown;
    RepaintPaintedBounds();
}

void Shadower::onSmartComponentMoved(SmartComponent* /*inChild*/)
{
    // No position is stored: PaintContent reads the child's bounds afresh, so a repaint is enough
    // to make the shadow follow.
    RepaintPaintedBounds();
}

void Shadower::onSmartComponentResized(SmartComponent* /*inChild*/)
{
    RepaintPaintedBounds();
}

juce::DropShadow Shadower::GetShadow() const
{
    const float factor = SizeFactor();
    // The limits are handled before rounding because a value outside 0 .. 255 would not fit the
    // byte: 0.4 gives 102. The byte type also selects the withAlpha overload that takes 0 .. 255
    // rather than 0 .. 1.
    const juce::uint8 alpha = mShadowAlpha <= 0.0f   ? juce::uint8(0)
                              : mShadowAlpha >= 1.0f ? juce::uint8(255)
                                                     : juce::uint8(std::lround(mShadowAlpha * 255.0f));
    // A radius that truncates to 0 (or a negative one) blurs by one pixel.
    const int radius = std::max(1, int(mShadowRadius * factor));
    return juce::DropShadow(juce::Colours::black.withAlpha(alpha), radius,
                            {int(mShadowOffset.x * factor), int(mShadowOffset.y * factor)});
}

void Shadower::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    if (!mShadowShown || mNamedChildren.empty() || mNamedChildren.front().child == nullptr)
        return;
    const juce::Rectangle<int> child = mNamedChildren.front().child->getBounds();
    const juce::Graphics::ScopedSaveState state(g);
    // Cutting out the child's rectangle keeps the shadow from showing through a translucent child.
    // It has to precede the drawing, and the saved state restores the clip region on return.
    if (mClipShadow)
        g.excludeClipRegion(child);
    DrawShadowForRectangle(GetShadow(), g, child.toFloat(), false);
}

} // namespace Corvane::JuceCorvaneLib
