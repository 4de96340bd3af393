/*
 * Paints a thumb over a button and moves it between an off and an on place. Setup reads the six
 * thumb drawables, the shadow, the sides and the thumb size, then stores both places as fractions
 * of the button. LayoutFeature turns these fractions into pixels for the current size, and
 * PaintFeature picks the thumb for the button's state and draws its shadow first.
 */
#include "jucecorvanelib/src/widgets/buttons/features/WithToggleSwitch.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{

WithToggleSwitch::WithToggleSwitch()
{
    // LayoutFeature gives an area only to mSwitch and mSwitchActive, so these parent links are
    // what tie the hover and disabled thumbs to a position. The "on" variants hang from
    // mSwitchActive, not mSwitch, to follow the on side.
    for (ADrawable* thumb : {&mSwitchHover, &mSwitchDisable, &mSwitchActive})
        thumb->SetParent(&mSwitch);
    mSwitchHoverActive.SetParent(&mSwitchActive);
    mSwitchDisableActive.SetParent(&mSwitchActive);
    mDropShadow.mEnabled = false;
}

// The margin is half the smaller slack, which centres the thumb across the tighter direction and
// keeps the same gap at the end it rests on. A 60 x 30 button with a 20 x 20 thumb has slacks 40
// and 10, so the margin is 5: left gives (5, 5) and right gives (35, 5).
juce::Point<float> WithToggleSwitch::ThumbCorner(int inSide, float inWidth, float inHeight, float inThumbWidth,
                                                 float inThumbHeight)
{
    const float dx = inWidth - inThumbWidth;
    const float dy = inHeight - inThumbHeight;
    const float margin = std::min(dx / 2.0f, dy / 2.0f);
    switch (inSide)
    {
    case 1:
    case 4: return {margin, margin};
    case 2: return {margin, dy - margin};
    case 8: return {dx - margin, margin};
    default: return {0.0f, 0.0f};
    }
}

void WithToggleSwitch::SetFeatureAttributes(const rapidxml::xml_node<char>* inNode,
                                            const rapidxml::xml_node<char>* inStyle, SShared& ioShared)
{
    IButton& button = GetButton();
    mSwitch.SetRepaintHandler(&button);
    const float width = float(button.getWidth());
    const float height = float(button.getHeight());
    const std::pair<const char*, ADrawable*> thumbs[] = {
        {"switch-", &mSwitch},
        {"switch-hover-", &mSwitchHover},
        {"switch-disable-", &mSwitchDisable},
        {"switch-active-", &mSwitchActive},
        {"switch-hover-active-", &mSwitchHoverActive},
        {"switch-disable-active-", &mSwitchDisableActive},
    };
    // A state without attributes of its own is left uninitialised, on its parent link. The prefix
    // "switch-" also begins the longer ones, so an attribute for another state makes the base
    // thumb initialise too.
    for (const auto& [prefix, thumb] : thumbs)
        if (XMLUtils::HasPrefixedAttribute(prefix, inNode, inStyle))
            thumb->InitFromXML(inNode, inStyle, ioShared, prefix, false);
    ShadowEffect::ReadFromXML(mDropShadow, inNode, inStyle, ioShared, "switch-drop-");
    const std::string tag(inNode->name(), inNode->name_size());
    // An absent or empty attribute keeps the member's present side, initially left for off and
    // right for on.
    const auto side = [&](const char* inName, int inDefault) {
        const std::string value = XMLUtils::GetResolvedStringAttribute(ioShared, inName, inNode, inStyle, "");
        return value.empty() ? inDefault : ADrawable::GetSidesFromAttribute(value, tag, 1);
    };
    mSwitchPos = side("switch-pos", mSwitchPos);
    mSwitchActivePos = side("switch-active-pos", mSwitchActivePos);
    // The thumb's size in pixels ("switch-w", "switch-h"), the whole button when not given.
    const float w = XMLUtils::GetBoundedFloatAttribute(ioShared, "switch-w", inNode, inStyle, width);
    const float h = XMLUtils::GetBoundedFloatAttribute(ioShared, "switch-h", inNode, inStyle, height);
    // The fractions divide by both sizes, so a button without a size keeps its earlier areas and
    // is not laid out here.
    if (width <= 0.0f || height <= 0.0f)
        return;
    // For the 60 x 30 button above, the left place becomes about (0.083, 0.167, 0.333, 0.667).
    const auto place = [&](int inSide) {
        const juce::Point<float> at = ThumbCorner(inSide, width, height, w, h);
        return juce::Rectangle<float>(at.x / width, at.y / height, w / width, h / height);
    };
    mOffArea = place(mSwitchPos);
    mOnArea = place(mSwitchActivePos);
    LayoutFeature();
}

void WithToggleSwitch::LayoutFeature()
{
    IButton& button = GetButton();
    mSwitch.SetContext(button.GetDrawable().GetScale() != 1.0f ? button.GetDrawableContext() : nullptr);
    mSwitch.SetBounds(button.getLocalBounds().toFloat());
    mSwitch.SetArea(GetThumbArea(false));
    mSwitchActive.SetArea(GetThumbArea(true));
}

juce::Rectangle<float> WithToggleSwitch::GetThumbArea(bool inState) const
{
    const juce::Rectangle<float> area = inState ? mOnArea : mOffArea;
    // The cast is needed to call the non-const GetButton; the button is then only read.
    const IButton& button = const_cast<WithToggleSwitch*>(this)->GetButton();
    const float width = float(button.getWidth());
    const float height = float(button.getHeight());
    return {area.getX() * width, area.getY() * height, area.getWidth() * width, area.getHeight() * height};
}

ADrawable& WithToggleSwitch::GetCurrentThumb()
{
    IButton& button = GetButton();
    const bool on = button.GetToggleState();
    // Disabled is tested before hovered, so a disabled button under the pointer shows its disabled
    // thumb.
    if (button.IsDisabledHere())
        return on ? mSwitchDisableActive : mSwitchDisable;
    if (button.IsHovered())
        return on ? mSwitchHoverActive : mSwitchHover;
    return on ? mSwitchActive : mSwitch;
}

void WithToggleSwitch::PaintFeature(juce::Graphics& g)
{
    ADrawable& thumb = GetCurrentThumb();
    const float scale = thumb.GetScale();
    // The scaled radius is cut to whole pixels: 1.5 at scale 0.5 gives 0, and the shadow is
    // skipped, as juce::DropShadow expects a positive radius.
    const int radius = int(mDropShadow.mRadius * scale);
    if (mDropShadow.mEnabled && mDropShadow.mColour.getAlpha() != 0 && radius > 0)
    {
        const juce::Path outline = thumb.GetShape().ToPath();
        if (!outline.isEmpty())
            juce::DropShadow(mDropShadow.mColour, radius,
                             {int(float(mDropShadow.mOffset.x) * scale), int(float(mDropShadow.mOffset.y) * scale)})
                .drawForPath(g, outline);
    }
    // Drawn after the shadow so that the thumb covers the part beneath it.
    thumb.Draw(g);
}

} // namespace Corvane::JuceCorvaneLib
