/*
 * Adds an icon to a composed button by keeping one text drawable per state and placing the current
 * one beside the button's text. SetFeatureAttributes links the drawables into an inheritance chain
 * and reads them from XML. Before each paint BeforePaintFeature copies the text colour, measures
 * icon and text and stores the areas from ComputeLayout in both drawables; PaintFeature then only
 * draws the icon. The state comes from the button, so the feature holds none of its own.
 */
#include "jucecorvanelib/src/widgets/buttons/features/WithIcon.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{

// Centres icon, gap and text as one group along one axis and gives both the full size along the
// other. Side 4 with width 200, icon 20, text 60 and gap 10: the margin is (200 - 90) / 2 = 55,
// the icon starts at 55 and the text at 85.
WithIcon::Layout WithIcon::ComputeLayout(int inSide, float inWidth, float inHeight, juce::Point<float> inIconSize,
                                         juce::Point<float> inTextSize, float inGap)
{
    const float iw = inIconSize.x, ih = inIconSize.y, tw = inTextSize.x, th = inTextSize.y;
    const float W = inWidth, H = inHeight;
    if (inSide == 1 || inSide == 2)
    {
        // When the group is too large the margin stops at 0 and the text is cut while the icon
        // keeps its size. The same holds for the widths below: at width 80 in the example above,
        // the text gets 80 - 30 = 50.
        const float m = std::max((H - (ih + th + inGap)) / 2.0f, 0.0f);
        if (inSide == 1)
            return {{0.0f, m, W, ih}, {0.0f, m + ih + inGap, W, std::min(H - (m + ih + inGap), th)}};
        return {{0.0f, H - ih - m, W, ih}, {0.0f, m, W, std::min(H - ih - 2.0f * m, th)}};
    }
    // Reached for 4 and 8; a value other than 1, 2 or 4 is laid out as 8, so callers must pass a
    // single side.
    const float m = std::max((W - (iw + tw + inGap)) / 2.0f, 0.0f);
    if (inSide == 4)
        return {{m, 0.0f, iw, H}, {m + iw + inGap, 0.0f, std::min(W - (m + iw + inGap), tw), H}};
    return {{W - iw - m, 0.0f, iw, H}, {m, 0.0f, std::min(W - iw - 2.0f * m, tw), H}};
}

void WithIcon::SetFeatureAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                    SShared& ioShared)
{
    IButton& button = GetButton();
    // Parents are linked before the XML is read. An unset property of the hovered on icon is
    // looked up in the active icon, then the normal icon, then the button's text.
    mIcon.SetParent(&button.GetDrawable().mText);
    for (TextDrawable* icon : {&mIconHover, &mIconDisable, &mIconActive})
        icon->SetParent(&mIcon);
    mIconHoverActive.SetParent(&mIconActive);
    mIconDisableActive.SetParent(&mIconActive);
    const std::pair<const char*, TextDrawable*> icons[] = {
        {"icon-", &mIcon},
        {"icon-hover-", &mIconHover},
        {"icon-disable-", &mIconDisable},
        {"icon-active-", &mIconActive},
        {"icon-hover-active-", &mIconHoverActive},
        {"icon-disable-active-", &mIconDisableActive},
    };
    for (const auto& [prefix, icon] : icons)
        icon->InitFromXML(inNode, inStyle, ioShared, prefix, false);
    mLinkedTextColors = XMLUtils::GetBoolAttribute("icon-linked-text-colors", inNode, inStyle, mLinkedTextColors,
                                                   ioShared.mDoubleConstants);
    // Without the attribute the present side stays, which is left by default.
    const std::string side = XMLUtils::GetResolvedStringAttribute(ioShared, "icon-auto-position", inNode, inStyle, "");
    if (!side.empty())
    {
        mAutoPosition = ADrawable::GetSidesFromAttribute(side, "", 1);
        // 15 is all four side bits together (1 + 2 + 4 + 8), which names no single side to put the
        // icon on.
        if (mAutoPosition == 15)
            throw CException("[WithIcon] Cannot use '1' as a valid icon-auto-position. Must either be 't', 'b', 'l' or "
                             "'r'.",
                             "jucecorvanelib/src/widgets/buttons/features/WithIcon", 101);
    }
    mAutoPositionPadding =
        XMLUtils::GetBoundedFloatAttribute(ioShared, "icon-auto-position-padding", inNode, inStyle, mAutoPositionPadding);
}

// Tests disabled before hovered, as IButton::GetCurrentDrawable does, so icon and text show the
// same state.
TextDrawable& WithIcon::GetCurrentIcon()
{
    IButton& button = GetButton();
    const bool on = button.GetToggleState();
    if (button.IsDisabledHere())
        return on ? mIconDisableActive : mIconDisable;
    if (button.IsHovered())
        return on ? mIconHoverActive : mIconHover;
    return on ? mIconActive : mIcon;
}

void WithIcon::BeforePaintFeature()
{
    IButton& button = GetButton();
    TextDrawable& text = button.GetCurrentDrawable()->mText;
    TextDrawable& icon = GetCurrentIcon();
    if (mLinkedTextColors)
    {
        const juce::Colour colour = text.GetColour();
        // Linked colours replace a colour the icon set for itself. Setting it only when it differs
        // spares a write on each paint.
        if (!icon.GetOwnColour().has_value() || *icon.GetOwnColour() != colour)
            icon.SetColour(colour);
    }
    // With 0 the icon and text keep the areas they already have.
    if (mAutoPosition == 0)
        return;
    const float width = float(button.getWidth());
    const float height = float(button.getHeight());
    // Both areas still hold the split of the previous paint, so they return to the whole button
    // before measuring.
    text.SetArea({0.0f, 0.0f, width, height});
    icon.SetArea({0.0f, 0.0f, width, height});
    // An empty text measures 0 by 0, but the gap still counts in the group.
    const auto measure = [](const TextDrawable& inText) {
        const std::string shown = inText.GetDisplayText();
        if (shown.empty())
            return juce::Point<float>();
        const juce::Rectangle<float> box = inText.GetTextBounds(shown, false);
        return juce::Point<float>(box.getWidth(), box.getHeight());
    };
    const float gap = std::max(mAutoPositionPadding * button.GetScale(), 0.0f);
    // A value that combines sides ends here, leaving icon and text both on the whole button area.
    if (mAutoPosition != 1 && mAutoPosition != 2 && mAutoPosition != 4 && mAutoPosition != 8)
        return;
    const Layout layout = ComputeLayout(mAutoPosition, width, height, measure(icon), measure(text), gap);
    text.SetArea(layout.mText);
    icon.SetArea(layout.mIcon);
}

// Runs after the button's own content, so the icon lies on top. It draws the drawable that
// BeforePaintFeature placed, provided the state has not changed in between.
void WithIcon::PaintFeature(juce::Graphics& g)
{
    GetCurrentIcon().Draw(g);
}

// The accessors take the feature as an argument because ButtonComposer keeps the result in a
// static table shared by its buttons. The defaults given here, true and 10, repeat the member
// initialisers and should change with them.
DeclarativeUI::AttributesMap WithIcon::AddAttributesToMap(DeclarativeUI::AttributesMap inMap)
{
    inMap
        .DefAccessors(
            "icon-linked-text-colors", [](const WithIcon& f) { return f.mLinkedTextColors; },
            [](WithIcon& f, bool v) { f.mLinkedTextColors = v; }, true)
        .DefAccessors(
            "icon-auto-position-padding", [](const WithIcon& f) { return double(f.mAutoPositionPadding); },
            [](WithIcon& f, double v) { f.mAutoPositionPadding = float(v); }, 10.0);
    return inMap;
}

} // namespace Corvane::JuceCorvaneLib
