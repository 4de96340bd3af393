/*
 * Paints one menu row for a velocity preset and notes whether a press on it asked for a delete.
 * The rows share one VelocityCurveMenuState, so a press only sets a flag there and the result
 * depends on reading that flag together with the row's id once the menu closes. Highlighting isn't
 * stored: each paint asks the parent wrapper again.
 */
#include "jucecorvanelib/src/widgets/ivoren1/VelocityCurvePopupItem.h"

#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const char* const kDeleteGlyph = "\xEE\xA4\x85";   // U+E905 of the icon font
} // namespace

VelocityCurvePopupItem::VelocityCurvePopupItem(const std::string& inName, bool inIsUser, bool inIsCurrent,
                                               std::shared_ptr<VelocityCurveMenuState> inMenuState)
    : SmartComponent(inName), mIsUser(inIsUser), mIsCurrent(inIsCurrent), mMenuState(std::move(inMenuState))
{
}

juce::Colour VelocityCurvePopupItem::CurrentBackground(juce::Colour inHoverColour)
{
    // The channel's distance to 255 is divided by 1.2 and the result is cut to an integer: 195
    // becomes 205, and 0 becomes 42 (from 42.5).
    const auto lighter = [](juce::uint8 inChannel) { return juce::uint8(int(255.0 - (255.0 - inChannel) / 1.2)); };
    return juce::Colour(lighter(inHoverColour.getRed()), lighter(inHoverColour.getGreen()),
                        lighter(inHoverColour.getBlue()), inHoverColour.getAlpha());
}

bool VelocityCurvePopupItem::IsHighlighted() const
{
    // Outside a menu wrapper the cast gives null and the row counts as not highlighted.
    const auto* wrapper = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return wrapper != nullptr && wrapper->isItemHighlighted();
}

void VelocityCurvePopupItem::PaintContent(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const bool highlighted = IsHighlighted();
    const ADrawable& look = GetDrawable();
    g.fillAll(highlighted ? mHoverColour.value_or(juce::Colour(0x00FFFFFFu)) : look.mBackground.GetColour());
    // The lower limit keeps a row of height 0 from asking for a font of height 0.
    g.setFont(look.mText.GetFont().withHeight(juce::jlimit(0.1f, 10000.0f, 0.55f * float(h))));
    g.setColour(highlighted || mIsCurrent ? mSelectedTextColour : look.mText.GetColour());
    g.drawText(ToJuceString(GetTitle()), juce::Rectangle<int>(int(0.09 * w), 0, int(0.9 * w), h),
               juce::Justification::centredLeft, true);
    if (!mIsUser)
        return;
    // Centred on the last tenth, also where the glyph is wider than it (a fitted text would drop it).
    const juce::Font icon = mIconFont.withHeight(juce::jlimit(0.1f, 10000.0f, 0.7f * float(h)));
    const juce::Rectangle<int> mark(int(0.9 * w), 0, int(0.1 * w), h);
    g.setFont(icon);
    // The y argument is the baseline, hence the shift by half of ascent minus descent: centre 10,
    // ascent 8 and descent 2 give baseline 13, so the glyph spans 5 to 15.
    g.drawSingleLineText(juce::String::fromUTF8(kDeleteGlyph), mark.getCentreX(),
                         juce::roundToInt(float(mark.getCentreY()) + (icon.getAscent() - icon.getDescent()) / 2.0f),
                         juce::Justification::horizontallyCentred);
}

void VelocityCurvePopupItem::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    // Not taken: the menu closes with this row's id on the release.
    if (mIsUser && mMenuState != nullptr && juce::roundToInt(inEvent.position.x) > 0.93 * getWidth())
        mMenuState->mDeleteRequested = true;
}

} // namespace Corvane::JuceCorvaneLib
