/*
 * Keeps the four layers of a composite drawable in step with it: context and repaint handler are
 * handed to each layer as they are, while the parent link is split so that each layer points at
 * its counterpart in the parent.
 */
#include "jucecorvanelib/src/graphics/ADrawable.h"

namespace Corvane::JuceCorvaneLib {

ADrawable::ADrawable(const ADrawable& inOther)
    : IDrawable(inOther),
      mBackground(inOther.mBackground),
      mBorder(inOther.mBorder),
      mText(inOther.mText),
      mForeground(inOther.mForeground),
      mRoundedCornersSize(inOther.mRoundedCornersSize),
      mRoundedCorners(inOther.mRoundedCorners),
      mBorderEnabled(inOther.mBorderEnabled),
      mTextDisplay(inOther.mTextDisplay),
      mBorderOffset(inOther.mBorderOffset),
      mBorderStyle(inOther.mBorderStyle)
{
    // These calls run after the layers are copied and also reset the layers' links, so the copy
    // does not inherit or repaint through the source's surroundings.
    SetParent(nullptr);
    SetContext(nullptr);
    SetRepaintHandler(nullptr);
}

void ADrawable::PlaceLayers(const juce::Rectangle<float>& inArea)
{
    ForEachLayer([&](IDrawable& ioLayer) { ioLayer.SetBounds(inArea); });
}

void ADrawable::SetBounds(const juce::Rectangle<float>& inBounds)
{
    StoreBounds(inBounds);
    // The layers receive the effective area as their bounds, not the raw inBounds.
    PlaceLayers(GetArea());
}

void ADrawable::SetArea(const juce::Rectangle<float>& inArea)
{
    StoreArea(inArea);
    PlaceLayers(inArea);
}

void ADrawable::SetParent(IDrawable* inParent)
{
    // A parent of another type counts as none, which also keeps the static_cast in GetParent
    // valid.
    auto* parent = dynamic_cast<ADrawable*>(inParent);
    mParent = parent;
    mBackground.SetParent(parent != nullptr ? &parent->mBackground : nullptr);
    mBorder.SetParent(parent != nullptr ? &parent->mBorder : nullptr);
    mText.SetParent(parent != nullptr ? &parent->mText : nullptr);
    mForeground.SetParent(parent != nullptr ? &parent->mForeground : nullptr);
}

void ADrawable::SetContext(CorvaneContext* inContext)
{
    mContext = inContext;
    ForEachLayer([&](IDrawable& ioLayer) { ioLayer.SetContext(inContext); });
}

void ADrawable::SetRepaintHandler(RepaintHandler* inHandler)
{
    mRepaintHandler = inHandler;
    ForEachLayer([&](IDrawable& ioLayer) { ioLayer.SetRepaintHandler(inHandler); });
}

void ADrawable::SetFont(const juce::Font& inFont, bool inAlsoSetFontSize)
{
    mText.SetFont(inFont);
    // The font size is passed in points, not in the pixel height of the font.
    if (inAlsoSetFontSize)
        mText.SetFontSize(inFont.getHeightInPoints());
}

} // namespace Corvane::JuceCorvaneLib
