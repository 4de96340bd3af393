// A smart component's look: its base drawable with the hover and disabled variants, the drawable
// of the state shown, the repaints its drawables ask for, and its text with the size fitted to it.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Drawables work in the component's own coordinates, so the origin stays at 0, 0 and only a change
// of size matters to them.
void SmartComponent::UpdateDrawableBounds()
{
    const juce::Rectangle<float> bounds(0.0f, 0.0f, float(getWidth()), float(getHeight()));
    mDrawable.SetBounds(bounds);
    for (const auto& drawable : mDrawables)
        drawable->SetBounds(bounds);
}

void SmartComponent::SetDrawableContext(CorvaneContext* inContext)
{
    mDrawableContext = inContext;
    // The hover and disabled looks find it through their parent link.
    mDrawable.SetContext(inContext);
    for (const auto& drawable : mDrawables)
        drawable->SetContext(inContext);
}

IDrawable* SmartComponent::FindDrawable(const std::string& inName) const
{
    for (const auto& drawable : mDrawables)
        if (drawable->GetName() == inName)
            return drawable.get();
    return nullptr;
}

// Takes ownership. The pointer must not be null, as it is used at once.
void SmartComponent::AddDrawable(std::unique_ptr<IDrawable> inDrawable)
{
    inDrawable->SetRepaintHandler(this);
    inDrawable->SetContext(mDrawableContext);
    mDrawables.push_back(std::move(inDrawable));
    repaint();
}

std::vector<std::unique_ptr<IDrawable>> SmartComponent::TakeDrawables()
{
    std::vector<std::unique_ptr<IDrawable>> taken = std::move(mDrawables);
    mDrawables.clear();
    for (const auto& drawable : taken)
    {
        // The taken drawables can outlive this component, so the links back to it and to its
        // context are cut before they are handed over.
        drawable->SetRepaintHandler(nullptr);
        drawable->SetContext(nullptr);
    }
    repaint();
    return taken;
}

// Disabled wins over hover: a component in both states shows the disabled look.
ADrawable* SmartComponent::GetCurrentDrawable()
{
    if (IsDisabledHere())
        return &mDisabledLook.Get();
    if (IsHovered())
        return &mHoverLook.Get();
    return &mDrawable;
}

// A state counts only if it has an image of its own: disabled and hovered with just
// "bg-image-hover" set gives "bg-image-hover", and with neither set gives "bg-image".
std::string SmartComponent::GetCurrentBackgroundImageKey() const
{
    if (IsDisabledHere() && mImageAttributes.count("disable-bg-image") != 0)
        return "disable-bg-image";
    if (IsHovered() && mImageAttributes.count("bg-image-hover") != 0)
        return "bg-image-hover";
    return "bg-image";
}

void SmartComponent::RequestRepaint(IDrawable* inDrawable)
{
    // Only the look on show and its four parts, or an added drawable, may cause a repaint; a
    // change in the hover look while the base look shows is ignored.
    ADrawable* current = GetCurrentDrawable();
    bool known = inDrawable == current || inDrawable == &current->mBackground || inDrawable == &current->mBorder ||
                 inDrawable == &current->mText || inDrawable == &current->mForeground;
    for (const auto& drawable : mDrawables)
        known = known || inDrawable == drawable.get();
    if (!known)
        return;
    // The container rounds outward, so a span from 1.5 to 10.2 repaints 1 to 11. Painted bounds
    // are in the parent's coordinates: bounds starting at (95, 45) with the component at (100, 50)
    // start at (-5, -5) here.
    const juce::Rectangle<int> area = inDrawable->GetArea().getSmallestIntegerContainer().getIntersection(
        GetPaintedBounds() - getPosition());
    if (!area.isEmpty())
        repaint(area);
}

juce::Path SmartComponent::GetShape()
{
    return GetCurrentDrawable()->ComputeShape(std::nullopt).ToPath();
}

juce::Path SmartComponent::GetInnerShape()
{
    return GetCurrentDrawable()->GetInnerShape().ToPath();
}

void SmartComponent::SetText(std::string_view inText)
{
    // The same text again sends no signals and fits nothing.
    if (inText == mDrawable.GetText())
        return;
    mDrawable.SetText(inText);
    Fire(mBuiltInSignals.mTextChanged, mDrawable.GetText());
    Fire(mBuiltInSignals.mTextChangedVoid);
    // Height fitting takes precedence, and then the width stays as it is even if mFitWidthToText
    // is set.
    if (mDrawable.mText.GetLayoutMode() == TextDrawable::LayoutMode::Multiline && mFitHeightToText)
        FitHeightToText(mDrawable.GetText(), 0);
    else if (mFitWidthToText)
        FitWidthToText();
    RepaintPaintedBounds();
}

void SmartComponent::FitHeightToText(const std::string& inText, int inExtra)
{
    // An empty text counts as one line of the font, so the component keeps a height.
    const double height = inText.empty() ? double(mDrawable.mText.GetFont().getHeight())
                                         : double(mDrawable.mText.GetTextBounds(inText, false).getHeight());
    const int fitted = int(std::ceil(height)) + inExtra;
    RecordBoundsInParent(getBounds().withHeight(fitted));
    SetHeight(fitted + 2 * mPaddingForFitToText);
}

void SmartComponent::FitWidthToText()
{
    // The added spaces leave a margin on both sides that grows with the font. A measured width of
    // 41.3 with padding 4 gives 42 + 8 = 50.
    const juce::String text = ToJuceString(" " + mDrawable.GetText() + " ");
    const int fitted = int(std::ceil(mDrawable.mText.GetFont().getStringWidthFloat(text))) + 2 * mPaddingForFitToText;
    RecordBoundsInParent(getBounds().withWidth(fitted));
    SetWidth(fitted);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
