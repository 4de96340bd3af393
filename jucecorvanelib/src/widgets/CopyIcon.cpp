/*
 * Colours a round marker by status, with hover and a timed flash laid over it. Create reads the
 * colours and flags, and UpdateStatus or SetCopyMode then changes the status and calls Apply.
 * Apply writes the colours to the drawable and also records them in mCurrentText and
 * mCurrentCircle. Hovering in mouseEnter and the flash in timerCallback change the drawable alone,
 * so the recorded pair is what the flash returns to. Visibility under mShowOnCopy depends on
 * mStatus and mCopyMode together.
 */
#include "jucecorvanelib/src/widgets/CopyIcon.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kFlashTicks = 25;   // p = 0, 0.04 .. 0.96, then 1.0: 26 ticks a cycle
constexpr int kFlashCycles = 3;
}

CopyIcon* CopyIcon::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    // The style node is the second place to look for most attributes below, after the node itself.
    const auto* style = GetStyleNode(ioShared, XMLUtils::FindAttribute("predefined-style", inNode, nullptr));
    const auto colour = [&](const char* inAttribute) {
        const auto* attribute = XMLUtils::FindAttribute(inAttribute, inNode, style);
        return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, ioShared) : juce::Colour();
    };
    const auto flag = [&](const char* inAttribute) {
        const auto* attribute = XMLUtils::FindAttribute(inAttribute, inNode, style);
        // Only a text that atoi reads as 1 turns the flag on; "true" reads as 0 and leaves it off.
        return attribute != nullptr && std::atoi(std::string(XMLUtils::AttributeText(attribute)).c_str()) == 1;
    };
    // The order follows the members of Colours. The last two circles stay empty here and are set
    // once the active colour has been darkened.
    Colours colours{colour("default-color"), colour("selected-color"), colour("active-color"),
                    colour("default-circle-color"), {}, {}};
    const juce::Colour active = colour("active-circle-color");
    const bool hover = flag("hover"), showOnCopy = flag("show-on-copy");
    uint64_t index = 1;
    // The expression is cut to a whole number, so 2.9 gives 2. Without the attribute the index is
    // 1.
    if (const auto* attribute = XMLUtils::FindAttribute("index", inNode, style))
        index = uint64_t(std::trunc(VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(attribute),
                                                                                ioShared.mDoubleConstants)));
    auto icon = std::make_unique<CopyIcon>(inName, index, hover, showOnCopy);
    // Red, green and blue times 1 / 1.3, truncated.
    const auto darker = [](juce::Colour inColour) {
        // A level of 200 becomes 153 and 255 becomes 196; alpha is passed on unscaled.
        const auto scale = [](uint8_t inLevel) { return uint8_t(float(inLevel) / 1.3f); };
        return juce::Colour(scale(inColour.getRed()), scale(inColour.getGreen()), scale(inColour.getBlue()),
                            inColour.getAlpha());
    };
    colours.mSelectedCircle = darker(active);
    colours.mActiveCircle = darker(active);
    icon->mColours = colours;
    icon->mScStyle = XMLUtils::GetBoolAttribute("sc-style", inNode, style, false, ioShared.mDoubleConstants);
    const std::string copy = XMLUtils::GetResolvedStringAttribute(ioShared, "tooltip-copy", inNode, style, "");
    const std::string paste = XMLUtils::GetResolvedStringAttribute(ioShared, "tooltip-paste", inNode, style, "");
    // The tooltips are taken as a pair: with just one of them given, both stay empty and
    // SetCopyMode changes neither the tooltip nor the status.
    if (!copy.empty() && !paste.empty())
    {
        icon->mCopyTooltip = copy;
        icon->mPasteTooltip = paste;
        icon->mTooltip = copy;
    }
    return icon.release();
}

CopyIcon::CopyIcon(const std::string& inName, uint64_t inIndex, bool inHover, bool inShowOnCopy)
    : SmartComponent(inName), mIndex(inIndex), mHover(inHover), mShowOnCopy(inShowOnCopy)
{
    RegisterSlot<void(int, int)>("UpdateStatus", DeclarativeUI::e_void_int_int,
                                 [this](int inIndex, int inStatus) { UpdateStatus(inIndex, inStatus); });
}

juce::Colour CopyIcon::HoverColour()
{
    const juce::Colour hover = GetHoverLook().Read().mBackground.GetColour();
    // The test is on the whole ARGB value, so a colour with zero alpha but other channels set is
    // still returned as it is.
    return hover.getARGB() != 0 ? hover : juce::Colour(0x00FFFFFFu);
}

void CopyIcon::SetColours(juce::Colour inText, juce::Colour inCircle)
{
    GetDrawable().SetTextColour(inText);
    GetDrawable().SetBackgroundColour(inCircle);
}

void CopyIcon::Apply(int inStatus)
{
    juce::Colour text, circle;
    switch (inStatus)
    {
        case 0: text = mColours.mDefaultText, circle = mColours.mDefaultCircle; break;
        case 1: text = mColours.mSelectedText, circle = mColours.mSelectedCircle; break;
        case 2: text = mColours.mDefaultText, circle = mHover ? HoverColour() : mColours.mDefaultCircle; break;
        case 3: text = mColours.mActiveText, circle = mColours.mActiveCircle; break;
        // An unknown status leaves both colours default-constructed, which is transparent black.
        default: break;
    }
    SetColours(text, circle);
    // Recorded for the flash, which blends from these colours and restores them at its end.
    mCurrentText = text;
    mCurrentCircle = circle;
}

void CopyIcon::UpdateStatus(int inIndex, int inStatus)
{
    // The slot counts from 0 and mIndex from 1, so inIndex 0 reaches the icon with index 1.
    // Widening before the addition keeps the largest int from overflowing.
    if (uint64_t(int64_t(inIndex) + 1) != mIndex)
        return;
    bool applied = false;
    if (mShowOnCopy)
    {
        // Both tests need the status from before the call, so mStatus is written after them.
        // Becoming active shows the icon; leaving the active status hides it, except in paste
        // mode.
        if (inStatus == 3 && mStatus != 3)
        {
            setVisible(true);
            mStatus = 3;
            Apply(3);
            applied = true;
        }
        else if (inStatus != 3 && mStatus == 3 && mCopyMode != 1)
            setVisible(false);
    }
    if (!applied)
    {
        mStatus = inStatus;
        Apply(inStatus);
    }
    repaint();
}

void CopyIcon::SetCopyMode(int inMode)
{
    if (inMode == 0 && !mCopyTooltip.empty())
    {
        // This reads the mode being left, which is why mCopyMode is stored at the very end.
        if (mShowOnCopy && mCopyMode != 1 && mStatus == 3)
            setVisible(false);
        mStatus = 0;
        Apply(0);
        repaint();
        mTooltip = mCopyTooltip;
    }
    else if (inMode == 1 && !mPasteTooltip.empty())
        mTooltip = mStatus == 3 ? std::string("Cancel Copy/Paste") : mPasteTooltip;
    mCopyMode = inMode;
}

void CopyIcon::StartFlash()
{
    mAnimating = true;
    // The tick and cycle counts are not reset here: a finished flash leaves both at 0, and a call
    // during a flash carries on from the current tick.
    startTimer(20);
}

void CopyIcon::paint(juce::Graphics& g)
{
    if (mScStyle)
    {
        SmartComponent::paint(g);
        return;
    }
    // The fill of the nearest look up the parents that sets one.
    juce::Colour fill;
    // The search begins with the icon itself, so its own circle colour wins unless it is fully
    // transparent. With no match the fill stays transparent.
    for (juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(c); smart != nullptr && !smart->GetDrawable().mBackground.GetColour().isTransparent())
        {
            fill = smart->GetDrawable().mBackground.GetColour();
            break;
        }
    const float w = float(getWidth()), h = float(getHeight());
    g.setColour(fill);
    // The ellipse takes three quarters of each side, centred: in a 40 by 40 icon it is 30 wide and
    // starts at 5, 5.
    g.fillEllipse(w / 8.0f, h / 8.0f, 0.75f * w, 0.75f * h);
    GetDrawable().PaintText(g);
}

void CopyIcon::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (mHover)
    {
        // Apply comes first because it sets the circle too; the hover colour must then replace it.
        // Only the drawable gets that colour, so mouseExit can return to the status's colours
        // through Apply.
        Apply(mStatus);
        GetDrawable().SetBackgroundColour(HoverColour());
    }
    SmartComponent::mouseEnter(inEvent);
}

void CopyIcon::mouseExit(const juce::MouseEvent& inEvent)
{
    if (mHover)
        Apply(mStatus);
    SmartComponent::mouseExit(inEvent);
}

void CopyIcon::timerCallback()
{
    if (!mAnimating)
    {
        stopTimer();
        return;
    }
    float p = float(mTicks) * 0.04f;
    ++mTicks;
    // The 26th tick closes the cycle. Setting p to 1 makes it end exactly on the active colours.
    if (mTicks > kFlashTicks)
    {
        mTicks = 0;
        ++mCycles;
        p = 1.0f;
    }
    // An active icon already has the active colours as its current ones, so a blend from those
    // would show no change; it starts from the selected ones instead.
    const juce::Colour startText = mStatus == 3 ? mColours.mSelectedText : mCurrentText;
    const juce::Colour startCircle = mStatus == 3 ? mColours.mSelectedCircle : mCurrentCircle;
    SetColours(startText.interpolatedWith(mColours.mActiveText, p), startCircle.interpolatedWith(mColours.mActiveCircle, p));
    // Three cycles of 26 ticks at 20 ms take about 1.6 seconds. The blend is then undone, and a
    // show-on-copy icon that is neither active nor in paste mode disappears.
    if (mCycles >= kFlashCycles)
    {
        stopTimer();
        mAnimating = false;
        mCycles = 0;
        SetColours(mCurrentText, mCurrentCircle);
        if (mShowOnCopy && mStatus != 3 && mCopyMode != 1)
            setVisible(false);
    }
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
