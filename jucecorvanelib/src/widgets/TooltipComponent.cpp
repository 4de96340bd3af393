/*
 * Sizes, places and paints a bubble beside a target widget, filled either with its own text or by
 * a layout component placed inside it. SetContentComponent selects the mode, and a non-null
 * mContent then changes the course of ShowParamInfos, UpdatePosition and PaintContent.
 * ShowParamInfos picks one info, writes its text and colours, sets the size and calls
 * UpdatePosition, whose two placement flags later tell PaintContent where the pointer goes. The
 * owner has to write the target, anchor and offsets before it asks for infos to be shown, because
 * placement reads them at that moment.
 */
#include "jucecorvanelib/src/widgets/TooltipComponent.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Utils/JuceText.h"
#include "jucecorvanelib/src/widgets/ModulationEditor.h"
#include "jucecorvanelib/src/widgets/PopupPlacement.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ParamDisplayInfo;
using DeclarativeUI::SmartComponent;

namespace
{
// The colour of an info that has none of its own.
constexpr juce::uint32 kUnsetColour = 0x00FFFFFFu;
// Space between the target and the bubble, before the offsets.
constexpr int kGap = 5;
} // namespace

TooltipComponent::TooltipComponent(const std::string& inName) : OpenGLRenderedSmartComponent(inName)
{
    GetDrawable().SetRoundedCorners(int(ADrawable::Sides::All));
    // The file's presence is the switch; its content is never read.
    const std::string switchFile = Resources::GetInstance()->GetProgramDataFolder() + "/Corvane/tooltipmode.txt";
    // Tested once per component, so creating or removing the file affects only bubbles built
    // afterwards.
    mShowParamIdentifiers = std::ifstream(switchFile).is_open();
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
    // Drops the cached pointers only; the layouts they point to are not deleted here.
    mContents.clear();
}

void TooltipComponent::SetContentComponent(SmartComponent* inLayout)
{
    // Setting the current layout again must not hide it, hence the second test.
    if (mContent != nullptr && mContent != inLayout)
        mContent->setVisible(false);
    if (inLayout == nullptr)
    {
        // The cache keeps its entries, so a layout dropped here can come back later without a new
        // child search.
        mContent = mContentTitle = mContentValue = nullptr;
        return;
    }
    const std::string key = inLayout->getName().toStdString();
    // Layouts are cached by component name, so names must be unique: a second layout with a name
    // already in the map would bring up the first one.
    if (const auto found = mContents.find(key); found != mContents.end())
    {
        mContent = found->second.mLayout;
        mContentTitle = found->second.mTitle;
        mContentValue = found->second.mValue;
        mContent->setVisible(true);
        return;
    }
    // A layout named "osc" is searched for "osc_param_name" and "osc_param_value". Either result
    // may be null, which ShowParamInfos tests before writing.
    TooltipContent content{inLayout, inLayout->FindChild(key + "_param_name", true),
                           inLayout->FindChild(key + "_param_value", true)};
    // addChildComponent leaves the visible flag alone, so the layout has to be made visible
    // explicitly.
    inLayout->setVisible(true);
    addChildComponent(inLayout);
    mContents.emplace(key, content);
    mContent = content.mLayout;
    mContentTitle = content.mTitle;
    mContentValue = content.mValue;
}

void TooltipComponent::ShowParamInfos(const std::vector<ParamDisplayInfo>& inInfos)
{
    if (inInfos.empty())
        return;
    const auto flagged = std::find_if(inInfos.begin(), inInfos.end(), [](const auto& inInfo) { return inInfo.mShown; });
    const ParamDisplayInfo& info = flagged != inInfos.end() ? *flagged : inInfos.front();

    if (mContent != nullptr)
    {
        // The bubble takes the layout's size first, because UpdatePosition works from the current
        // width and height.
        setSize(mContent->getWidth(), mContent->getHeight());
        if (mContentTitle != nullptr)
            mContentTitle->SetText(info.mTitle);
        if (mContentValue != nullptr)
            mContentValue->SetText(info.mText);
        // In layout mode the anchor is refreshed from the target on every call; in text mode the
        // value written by the owner is used as it stands.
        if (mTarget != nullptr)
            mAnchor = mTarget->GetPopupPosition();
        UpdatePosition();
        SetText("");
        // This colour has zero alpha, so no bubble background shows behind the layout.
        GetDrawable().mBackground.SetColour(juce::Colour(kUnsetColour));
        repaint();
        return;
    }

    ADrawable& look = GetDrawable();
    look.mBackground.SetColour(mBackgroundColour);
    // The whole ARGB value is compared, so opaque white counts as a colour of its own and only
    // transparent white falls back to the default.
    look.SetTextColour(info.mColour.getARGB() == kUnsetColour ? mDefaultTextColour : info.mColour);
    std::string text = info.mText;
    // With the text "50 %", the name "Cutoff" and the number "64" the bubble reads "50 %
    // [Cutoff:64]".
    if (mShowParamIdentifiers && !info.mValueNumber.empty())
        text += " [" + info.mParamName + ":" + info.mValueNumber + "]";
    // An empty text keeps the bubble as it was (with the new colours).
    if (text.empty())
        return;

    // The height is the input here and only the width is computed, so the owner must have set a
    // height before the first text.
    mLineHeight = float(getHeight());
    mPointerInset = mPointerWidth = mLineHeight * 0.33333334f;
    const float textWidth = std::ceil(look.mText.GetFont().getStringWidthFloat(ToJuceString(text)));
    // The body is at least two line heights wide, and the pointer is added on top. With a height
    // of 30 and a text 50 wide: max(60, 21 + 50) = 71, plus 10 for the pointer, gives about 81; a
    // text 20 wide gives 60 + 10 = 70.
    const float width = std::max(2.0f * mLineHeight, 0.7f * mLineHeight + textWidth) + mPointerWidth;
    setSize(int(width), int(mLineHeight));
    // A one-shot request to choose the side afresh. Without it the side found by the last
    // UpdatePosition is tried first again, so the bubble does not hop across while a value
    // changes.
    if (mPlacementRequested)
    {
        mPlacementRequested = false;
        mPlaceOnLeft = false;
    }
    UpdatePosition();
    // 15 % of the height whatever the zoom: the setter stores pixels divided by the scale.
    look.SetRoundedCornersSize(0.15f * mLineHeight);
    // The text, the look and the size repaint what they change: the same infos again paint
    // nothing (under OpenGL the bubble's texture stays as it is).
    SetText(text);
}

void TooltipComponent::UpdatePosition()
{
    juce::Component* parent = getParentComponent();
    SmartComponent* target = mTarget;
    const int w = getWidth();
    const int h = getHeight();
    juce::Rectangle<int> targetSize;
    juce::Point<int> targetPosition;
    if (target != nullptr)
    {
        targetSize = target->getBoundsInParent();
        // The target may sit in another parent than the bubble, so its position is converted to
        // the bubble's parent, the space setBounds works in.
        if (parent != nullptr)
            targetPosition = parent->getLocalPoint(target->getParentComponent(), target->getPosition());
    }
    const int tw = targetSize.getWidth();
    const int th = targetSize.getHeight();
    const int tx = targetPosition.x;
    const int ty = targetPosition.y;

    // An anchor overrides the search for a free place and returns before the placement flags are
    // computed, so they keep their last values.
    if (HasAnchor() && target != nullptr && parent != nullptr)
    {
        if (mContent != nullptr)
        {
            const juce::Point<int> anchor = parent->getLocalPoint(target, mAnchor);
            int x = anchor.x + int(mOffsetX);
            // Flips to the other side when the right edge would leave the parent. With a parent
            // 400 wide, a bubble of 120, an anchor at 350, a target 40 wide and no offsets, 470 is
            // too far and x becomes 350 - 160 = 190.
            if (x + w > parent->getWidth())
                x = anchor.x + int(mOffsetXLeft) - (w + target->getWidth());
            setBounds(x, anchor.y - h / 2, w, h);
        }
        else
        {
            // The text-mode anchor is relative to the target's top left corner and is multiplied
            // by the scale here.
            const float scale = GetScale();
            setBounds(tx + int(float(mAnchor.x) * scale), ty + int(float(mAnchor.y) * scale), w, h);
        }
        return;
    }
    if (parent == nullptr)
        return;
    // Centres the bubble on the target's middle: with ty 100, th 20 and h 30 the top is 100 + 10 -
    // 15 = 95.
    const int top = ty + th / 2 + int(mOffsetY) - h / 2;
    const juce::Rectangle<int> right(tx + tw + kGap + int(mOffsetX), top, w, h);
    const juce::Rectangle<int> left(tx - kGap + int(mOffsetXLeft) - w, top, w, h);
    const juce::Rectangle<int> under(tx + (tw - w) / 2, ty + th + kGap, w, h);
    const juce::Rectangle<int> over(tx + (tw - w) / 2, ty - kGap - h, w, h);
    const bool leftFirst = mPlaceOnLeft || (target != nullptr && target->GetTooltipOnLeft());
    // The order is the order of preference; under and over come last whichever side leads.
    std::vector<juce::Rectangle<int>> places =
        leftFirst ? std::vector<juce::Rectangle<int>>{left, right, under, over}
                  : std::vector<juce::Rectangle<int>>{right, left, under, over};
    juce::Rectangle<int> place = places.front();
    if (target != nullptr)
    {
        // The target's value beside it (in its cell) shows what the bubble shows: the bubble may
        // lie over it.
        const auto* controlled = dynamic_cast<const DeclarativeUI::IViewControlled*>(target);
        // The first entry stands for the target's parameter; a target without entries gets
        // kNoParam, which matches nothing below.
        const uint32_t shownId = controlled != nullptr && !controlled->GetEntries().empty()
                                     ? controlled->GetEntries().front().mParamId
                                     : DeclarativeUI::IViewControlled::kNoParam;
        const auto sameValue = [shownId, target](const juce::Component& inComponent) {
            const auto* other = dynamic_cast<const DeclarativeUI::IViewControlled*>(&inComponent);
            return shownId != DeclarativeUI::IViewControlled::kNoParam && other != nullptr && !other->GetEntries().empty() &&
                   other->GetEntries().front().mParamId == shownId &&
                   inComponent.getParentComponent() == target->getParentComponent();
        };
        // Nor over a modulation pop-up open beside the target.
        std::vector<juce::Rectangle<int>> popUps;
        // Walks the visible tree, leaving out this bubble and anything under a hidden component. A
        // pop-up found ends its branch, since its rectangle already covers what it holds.
        std::function<void(const juce::Component&)> findPopUps = [&](const juce::Component& inComponent) {
            if (!inComponent.isVisible() || &inComponent == this)
                return;
            if (dynamic_cast<const IModulationEditor*>(&inComponent) != nullptr)
            {
                // The candidate places are in the parent's coordinates, so the pop-up's area has
                // to be converted before the two can be compared.
                popUps.push_back(parent->getLocalArea(&inComponent, inComponent.getLocalBounds()));
                return;
            }
            for (const juce::Component* child : inComponent.getChildren())
                findPopUps(*child);
        };
        for (const juce::Component* child : parent->getChildren())
            findPopUps(*child);
        const auto overPopUp = [&popUps](juce::Rectangle<int> inPlace) {
            return std::any_of(popUps.begin(), popUps.end(),
                               [&](const juce::Rectangle<int>& inPopUp) { return inPopUp.intersects(inPlace); });
        };
        place = PlacePopupBeside(*this, *target, places, overPopUp, sameValue);
    }
    else if (!leftFirst && right.getRight() <= parent->getWidth())
        place = right;
    else
        place = left;
    // The side the bubble points from, by where it lies (a place may have been moved on).
    mPlaceOnLeft = place.getRight() <= tx;
    // For a target from x 100 to 140, a place from 15 to 95 is on the left, one starting at 145 is
    // on the right, and one from 80 to 160 overlaps the target's columns and so lies over or under
    // it.
    mPlaceOverOrUnder = !mPlaceOnLeft && place.getX() < tx + tw;
    setBounds(place);
}

void TooltipComponent::PaintContent(juce::Graphics& g)
{
    if (mContent != nullptr)
    {
        SmartComponent::PaintContent(g);
        return;
    }
    const float width = float(getWidth());
    const float height = float(getHeight());
    const float l = mLineHeight;
    const float p = mPointerWidth;
    const float i = mPointerInset;
    // The triangle's tip is at half the height on the side facing the target. With a line height
    // of 30 its base runs from y 10 to y 20, 10 pixels in from the edge.
    juce::Path bubble;
    if (mPlaceOverOrUnder)
        ;
    else if (!mPlaceOnLeft)
        bubble.addTriangle(0.0f, l / 2.0f, p, i, p, l - i);
    else
        bubble.addTriangle(width, l / 2.0f, width - p, l - i, width - p, i);
    // The body starts after the pointer strip only when the pointer is on the left edge; without a
    // pointer it takes the full width, so no empty strip remains.
    const float bodyX = mPlaceOnLeft || mPlaceOverOrUnder ? 0.0f : p;
    const float bodyWidth = mPlaceOverOrUnder ? width : width - p;
    ADrawable& look = GetDrawable();
    const float r = look.GetRoundedCornersSize();
    bubble.addRoundedRectangle(bodyX, 0.0f, bodyWidth, height, r, r, true, true, true, true);
    g.setColour(look.mBackground.GetColour());
    g.fillPath(bubble);

    g.setColour(look.mText.GetColour());
    g.setFont(look.mText.GetFont());
    // Centred in the body and not in the whole bubble, so the pointer strip does not shift the
    // text; text that is too long ends in an ellipsis.
    g.drawText(ToJuceString(GetText()), juce::Rectangle<float>(bodyX, 0.0f, bodyWidth, height),
               juce::Justification::centred, true);
}

} // namespace Corvane::JuceCorvaneLib
