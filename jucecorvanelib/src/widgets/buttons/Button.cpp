/*
 * Keeps the on/off state of a button and draws what belongs to it: state image, label, icon and
 * switch thumb. Mouse presses and releases go through SetToggleState, which rewrites the plain and
 * hover looks and then tells signals and listeners; painting and hit testing later read the stored
 * mToggleState. The attribute setters have to run before UpdateAfterChildrenLoading, which takes
 * the normal colours from the look, fills in active colours left unset and turns icon pixels into
 * fractions of the button. UpdateFontHeight then places icon and label anew at each layout from
 * those fractions.
 */
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/IComponentFX.h"
#include "jucecorvanelib/src/graphics/ShadowRasterisers.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Writes a look value only when it differs: a change asks the look to repaint.
void SetTextColourIfDiffers(ADrawable& ioLook, juce::Colour inColour)
{
    if (ioLook.mText.GetColour() != inColour)
        ioLook.SetTextColour(inColour);
}
void SetBackgroundIfDiffers(ADrawable& ioLook, juce::Colour inColour)
{
    if (ioLook.mBackground.GetColour() != inColour)
        ioLook.SetBackgroundColour(inColour);
}
void SetBorderIfDiffers(ADrawable& ioLook, juce::Colour inColour)
{
    if (ioLook.mBorder.GetColour() != inColour)
        ioLook.mBorder.SetColour(inColour);
}
// A state's look is made only for a value it does not read already.
void SetTextColourIfDiffers(DeclarativeUI::StateLook& ioLook, juce::Colour inColour)
{
    if (ioLook.Read().mText.GetColour() != inColour)
        ioLook.Get().SetTextColour(inColour);
}
void SetBorderIfDiffers(DeclarativeUI::StateLook& ioLook, juce::Colour inColour)
{
    if (ioLook.Read().mBorder.GetColour() != inColour)
        ioLook.Get().mBorder.SetColour(inColour);
}
// The hover look's background; the unset colour clears it so that the normal look shows through.
void SetHoverBackground(DeclarativeUI::StateLook& ioHover, juce::Colour inColour)
{
    // Get makes the hover look where none exists, while Find returns only an existing one.
    // Clearing therefore goes through Find: a hover look that was never made has no background to
    // clear.
    if (!ButtonBase::IsUnset(inColour))
    {
        if (ioHover.Read().mBackground.GetColour() != inColour)
            ioHover.Get().SetBackgroundColour(inColour);
    }
    else if (ADrawable* hover = ioHover.Find())
        hover->mBackground.ClearColour();
}
} // namespace

Button::Button(const std::string& inName, bool inIsToggle) : ButtonBase(inName), mIsToggle(inIsToggle) {}

Button::~Button()
{
    // The slots reach into the members: no signal may call them once those go.
    DisconnectIncoming();
}

// ---- state -------------------------------------------------------------------------------------

void Button::SetToggleState(bool inState)
{
    // The helpers below take the new state as a parameter because mToggleState still holds the old
    // one until the looks are done. Work that must happen once per change sits inside the two
    // comparisons; colours are applied on every call, which is harmless since they are written
    // only when they differ.
    if (inState != mToggleState)
    {
        if (mComponentFX != nullptr)
        {
            const auto& effects = mComponentFX->GetEffects();
            // Each pair holds the effect's off value first and its on value second. The shorter of
            // the two lists sets the limit, so an effect without a pair keeps its setting and a
            // surplus pair is ignored.
            for (size_t i = 0; i < std::min(effects.size(), mFxStates.size()); ++i)
                effects[i]->SetOn(inState ? mFxStates[i].second : mFxStates[i].first);
        }
        // This must run only on a real change: switching on saves the current text as the normal
        // one, so a second call with true would save the active text and the normal label would be
        // lost.
        SwapLabelAndIcon(inState);
    }
    ApplyStateTextColour(inState);
    ApplyHoverTextColour(inState);
    UpdateToggleDisplay(inState);
    ApplyStateBackground(inState);
    if (mTextGlowActive)
        mDrawable.mText.SetGlow(inState);
    if (inState != mToggleState)
    {
        // The state is stored before anything is emitted, so a slot or listener that asks for it
        // sees the new value, and one that sets the same value again does not enter this branch a
        // second time.
        mToggleState = inState;
        Emit(mToggleStateChangedSignal, inState ? 1 : 0);
        Emit(mToggleStateChangedInvertedSignal, inState ? 0 : 1);
        if (inState)
            Emit(mToggleOnSignal);
        else
            Emit(mToggleOffSignal);
        for (auto* listener : GetListeners())
            listener->onSmartComponentToggled(this);
        repaint();
    }
    // Unlike the change signals above, the two status signals go out on every call, also when the
    // state stays the same.
    Emit(mToggleStatusSignal, inState ? 1 : 0);
    Emit(mToggleStatusInvertedSignal, inState ? 0 : 1);
}

void Button::SwapLabelAndIcon(bool inState)
{
    // Switching on saves the current label before replacing it, and switching off puts the saved
    // one back.
    const auto swapLabel = [&] {
        if (inState)
        {
            mSavedText = GetText();
            SetText(mTextActive);
        }
        else
            SetText(mSavedText);
    };
    bool iconSwapped = false;
    // An active icon text makes the two texts independent: mTextActive goes to the label and
    // mIconTextActive to the icon. Without it there is only mTextActive, which replaces the icon's
    // text if there is an icon and the label's otherwise.
    if (!mIconTextActive.empty())
    {
        if (!mTextActive.empty())
            swapLabel();
        if (mIcon.mHasIcon)
        {
            if (inState)
            {
                mSavedIconText = mIcon.mText;
                mIcon.mText = mIconTextActive;
            }
            else
                mIcon.mText = mSavedIconText;
            iconSwapped = true;
        }
    }
    else if (!mTextActive.empty())
    {
        if (mIcon.mHasIcon)
        {
            if (inState)
            {
                mSavedText = mIcon.mText;
                mIcon.mText = mTextActive;
            }
            else
                mIcon.mText = mSavedText;
            iconSwapped = true;
        }
        else
            swapLabel();
    }
    if (iconSwapped)
    {
        // An icon whose new text is empty stops counting as an icon. The layout is redone because
        // another text has another width, which moves the label as well.
        mIcon.mHasIcon = !mIcon.mText.empty();
        UpdateFontHeight();
    }
}

void Button::ApplyStateTextColour(bool inState)
{
    if (mHasStateTextColours)
        SetTextColourIfDiffers(mDrawable, inState ? mTextColourActive : mTextColour);
}

void Button::ApplyHoverTextColour(bool inState)
{
    if (IsUnset(mTextColourHover) || !IsEnabledHere())
        return;
    // In the on state the colour is picked in this order: the active hover colour, then the active
    // text colour if state colours are in use, then the plain hover colour. The off state takes
    // the plain hover colour directly.
    juce::Colour colour = mTextColourHover;
    if (inState)
    {
        if (!IsUnset(mTextColourHoverActive))
            colour = mTextColourHoverActive;
        else if (mHasStateTextColours)
            colour = mTextColourActive;
    }
    SetTextColourIfDiffers(mHoverLook, colour);
}

void Button::UpdateToggleDisplay(bool inState)
{
    if (mHasStateBorders)
        SetBorderIfDiffers(mDrawable, inState ? mBorderColourActive : mBorderColour);
    // The normal border above follows the state even while the button is disabled; the hover
    // border is left alone then, and mouseEnter applies it again later.
    if (IsUnset(mBorderColourHover) || !IsEnabledHere())
        return;
    juce::Colour colour = mBorderColourHover;
    if (inState)
    {
        if (!IsUnset(mBorderColourHoverActive))
            colour = mBorderColourHoverActive;
        else if (mHasStateBorders)
            colour = mBorderColourActive;
    }
    SetBorderIfDiffers(mHoverLook, colour);
}

void Button::ApplyStateBackground(bool inState)
{
    if (!mHasStateBackgrounds)
        return;
    const bool on = inState;
    SetBackgroundIfDiffers(mDrawable, on ? mBackgroundColourActive : mBackgroundColour);
    // The hover look's own background is read once, before the first write to it below. A later
    // read would find the active colour put there by the on state and take it for the original. A
    // look without a colour of its own is remembered as unset, so switching off clears the hover
    // background again.
    if (!mHoverBackgroundCaptured)
    {
        const std::optional<juce::Colour> own = mHoverLook.Read().mBackground.GetOwnColour();
        mHoverBackgroundColour = own.has_value() ? *own : juce::Colour(kUnsetArgb);
        mHoverBackgroundCaptured = true;
    }
    if (on)
        SetHoverBackground(mHoverLook, IsUnset(mHoverActiveColour) ? mBackgroundColourActive : mHoverActiveColour);
    else
        SetHoverBackground(mHoverLook, mHoverBackgroundColour);
}

ADrawable* Button::GetCurrentDrawable()
{
    // A pressed momentary button shows its plain look, hovered or not.
    if (!mIsToggle && mToggleState && IsEnabledHere())
        return &mDrawable;
    return SmartComponent::GetCurrentDrawable();
}

juce::Image Button::GetImageForState(bool inState) const
{
    // A disabled button without a valid "img-disable" goes on to the images of its state, hovered
    // or not.
    if (IsDisabledHere())
        if (juce::Image disabled = GetImageAttribute("img-disable"); disabled.isValid())
            return disabled;
    const bool hovered = IsHovered();
    if (inState)
        return GetImageAttribute(hovered ? "img-hover-on" : "img-on");
    return GetImageAttribute(hovered ? "img-hover-off" : "img-off");
}

// ---- attributes applied ------------------------------------------------------------------------

void Button::SetToggleAttributes(const ToggleAttributes& inAttributes)
{
    const std::pair<const char*, const std::string*> images[] = {
        {"img-on", &inAttributes.mImageOn},
        {"img-off", &inAttributes.mImageOff},
        {"img-hover-on", &inAttributes.mImageHoverOn},
        {"img-hover-off", &inAttributes.mImageHoverOff},
        {"img-disable", &inAttributes.mImageDisabled},
    };
    // An empty path means the image was not given and is skipped; a path that cannot be loaded
    // throws before any of the values below are taken over. The size is read from "img-on"
    // afterwards, so the images have to be set first.
    for (const auto& [name, path] : images)
        if (!path->empty() && !SetImageAttribute(name, *path, true))
            throw CException("Can't find image for button " + getName().toStdString(),
                             "jucecorvanelib/src/widgets/buttons/Button", __LINE__);
    SetSizeFromImage("img-on");
    mClickOnMouseDown = inAttributes.mClickOnMouseDown;
    mHasStateTextColours = true;
    mTextColourActive = inAttributes.mTextColourActive;
    ApplyStateTextColour(mToggleState);
    mTextColourHover = inAttributes.mTextColourHover;
    mTextColourHoverActive = inAttributes.mTextColourHoverActive;
    mHasStateBackgrounds = true;
    mBackgroundColourActive = inAttributes.mBackgroundActive;
    // Only the on state is applied here. The normal background is taken from the look in
    // UpdateAfterChildrenLoading, so mBackgroundColour may not hold it yet.
    if (mToggleState)
        ApplyStateBackground(true);
    mHasStateBorders = true;
    mBorderColourActive = inAttributes.mBorderActive;
    UpdateToggleDisplay(mToggleState);
    mBorderColourHover = inAttributes.mBorderHover;
    mBorderColourHoverActive = inAttributes.mBorderHoverActive;
    SetTextActive(inAttributes.mTextActive);
    mIconTextActive = inAttributes.mIconTextActive;
    mRightClickOnly = inAttributes.mRightClickOnly;
    mLeftClickOnly = inAttributes.mLeftClickOnly;
    mHoverActiveColour = inAttributes.mHoverActiveColour;
    mTextGlowActive = inAttributes.mTextGlowActive;
    mDrawable.mText.SetGlow(mToggleState);
    mHoverText = inAttributes.mHoverText;
    mFxStates = inAttributes.mFxStates;
}

void Button::UpdateAfterChildrenLoading()
{
    // The look's colours at this moment become the normal, off-state colours. An active colour
    // left unset takes the normal one, so toggling does not change that part of the look.
    mTextColour = mDrawable.mText.GetColour();
    if (IsUnset(mTextColourActive))
        mTextColourActive = mTextColour;
    mBackgroundColour = mDrawable.mBackground.GetColour();
    if (IsUnset(mBackgroundColourActive))
        mBackgroundColourActive = mBackgroundColour;
    mBorderColour = mDrawable.mBorder.GetColour();
    if (IsUnset(mBorderColourActive))
        mBorderColourActive = mBorderColour;
    if (!IsUnset(mForegroundColour))
        mForegroundColour = mDrawable.mForeground.GetColour();
    // Sizes given in pixels become fractions of the button, so the icon grows with it: 16 pixels
    // on a width of 200 become 0.08, which is 24 pixels at a width of 300. A size of 0 or less
    // takes the label's font size. This may run only once per set of icon attributes, since a
    // second pass would divide the fractions again.
    if (mIcon.mHasIcon)
    {
        const float width = float(getWidth());
        const float height = float(getHeight());
        if (width > 0.0f)
            mIcon.mSize = mIcon.mSize <= 0.0f ? mDrawable.mText.GetFontSize() / width : mIcon.mSize / width;
        if (!mIcon.mAutoLayout && width > 0.0f && height > 0.0f)
        {
            mIcon.mX /= width;
            mIcon.mY /= height;
            // A width or height of 0 means the rest of the button. The position has to be a
            // fraction by now: with x at 20 of 200 pixels it is 0.1, and the width becomes 0.9.
            mIcon.mW = mIcon.mW == 0.0f ? 1.0f - mIcon.mX : mIcon.mW / width;
            mIcon.mH = mIcon.mH == 0.0f ? 1.0f - mIcon.mY : mIcon.mH / height;
        }
    }
    UpdateFontHeight();
}

void Button::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    // Tells the starting state to whatever is connected, without a toggle and so without the
    // change signals.
    Emit(mToggleStatusSignal, mToggleState ? 1 : 0);
    Emit(mToggleStatusInvertedSignal, mToggleState ? 0 : 1);
}

void Button::UpdateLayout()
{
    // The base goes first because the icon is placed by the button's size and the label's text
    // area.
    SmartComponent::UpdateLayout();
    UpdateFontHeight();
}

void Button::SetIconAttributes(const IconAttributes& inIcon)
{
    // Replaces the whole icon, so its sizes and margins count as given until they are normalised
    // later. A typeface that cannot be loaded leaves the font that came with the attributes.
    mIcon = inIcon;
    if (const juce::Typeface::Ptr typeface = AFont::GetInstance()->LoadFont(mIcon.mFontName); typeface != nullptr)
        mIcon.mFont = juce::Font(typeface);
    const float height = mIcon.mSize <= 0.0f ? mDrawable.mText.GetFontSize() : mIcon.mSize;
    mIcon.mFont.setHeight(std::clamp(height, 0.1f, 10000.0f));
    // An icon button gets its own basic look here: all four corners rounded, an opaque black
    // background, a translucent white one on hover and a half-transparent white for the disabled
    // state. Backgrounds set earlier on these looks are overwritten.
    mDrawable.SetRoundedCorners(15);
    mHoverLook.Get().SetBackgroundColour(juce::Colour(0x44FFFFFFu));
    mDrawable.SetBackgroundColour(juce::Colour(0xFF000000u));
    mDisableColour = juce::Colour(0x80FFFFFFu);
}

// ---- icon layout -------------------------------------------------------------------------------

void Button::UpdateFontHeight()
{
    // Without a width there is nothing to divide by, so the layout waits for a later call.
    const float width = float(getWidth());
    if (!mIcon.mHasIcon || width <= 0.0f)
        return;
    if (mAutoIconFontHeight)
    {
        const float target = std::clamp(width * mIcon.mSize, 0.1f, 10000.0f);
        if (mIcon.mFont.getHeight() != target)
            mIcon.mFont.setHeight(target);
    }
    // Margins come in pixels and are divided by the first width that is not zero; the flag keeps
    // later layouts from dividing them again. The value -1 means automatic and has to stay exactly
    // -1, because the cases below compare with it.
    if (!mIcon.mMarginsNormalised)
    {
        if (mIcon.mMarginBefore != -1.0f)
            mIcon.mMarginBefore /= width;
        if (mIcon.mMarginAfter != -1.0f)
            mIcon.mMarginAfter /= width;
        mIcon.mMarginsNormalised = true;
    }
    mIconRightAligned = false;
    // A fixed icon box is used as it is, and the label keeps its own area.
    if (!mIcon.mAutoLayout)
    {
        mIconArea = {mIcon.mX, mIcon.mY, mIcon.mW, mIcon.mH};
        return;
    }
    const float height = float(getHeight());
    const juce::Rectangle<float> textArea = mDrawable.mText.GetArea();
    juce::Rectangle<float> label = textArea;
    // The icon's boxes are fractions of the button while the label's are pixels, so the glyph
    // width is divided by the button width here and label edges are multiplied by it below.
    const float glyph = std::ceil(mIcon.mFont.getStringWidthFloat(ToJuceString(mIcon.mText))) / width;
    const float textMarginAfter = mIcon.mTextMarginAfter * GetScale();
    juce::Rectangle<float> icon{0.0f, 0.0f, 0.0f, 1.0f};
    if (mIcon.mText.empty())
        label = label.withRight(width - textMarginAfter);
    else if (GetText().empty())
        icon = {mIcon.mMarginBefore == -1.0f ? 0.5f - glyph / 2.0f : mIcon.mMarginBefore, 0.0f, glyph, 1.0f};
    else if (mIcon.mVertical)
    {
        // The upper part starts at a tenth of the height and the lower one at 0.45, each half the
        // height tall. At a height of 100 the upper box covers 10 to 60 and the lower 45 to 95, so
        // the boxes overlap a little.
        icon = {0.5f - glyph / 2.0f, mIcon.mTextBeforeIcon ? 0.45f : 0.1f, glyph, 0.5f};
        label = {0.0f, (mIcon.mTextBeforeIcon ? 0.1f : 0.45f) * height, width, height / 2.0f};
    }
    else if (!mIcon.mTextBeforeIcon)
    {
        const float before = mIcon.mMarginBefore == -1.0f ? 8.0f / width : mIcon.mMarginBefore;
        const float after = mIcon.mMarginAfter == -1.0f ? 8.0f / width : mIcon.mMarginAfter;
        // The glyph starts at the margin but never to the right of where it would be centred. Its
        // box runs from the left edge to the glyph's end and is drawn right-aligned. With a width
        // of 200, a 20 pixel glyph and automatic margins of 8, the end is 0.04 + 0.1 = 0.14 and
        // the label starts at (0.14 + 0.04) * 200 = 36.
        const float end = std::min(0.5f - glyph / 2.0f, before) + glyph;
        icon = {0.0f, 0.0f, end, 1.0f};
        mIconRightAligned = true;
        const float left = (end + after) * width;
        label = juce::Rectangle<float>(left, textArea.getY(), std::max(0.0f, width - textMarginAfter - left),
                                       textArea.getHeight());
    }
    else
    {
        const float before = mIcon.mMarginBefore == -1.0f ? 8.0f / width : mIcon.mMarginBefore;
        const float after = mIcon.mMarginAfter == -1.0f ? 8.0f / width : mIcon.mMarginAfter;
        // The mirrored case: with a width of 200, a 20 pixel glyph and margins of 8, the icon
        // starts at 1 - 0.14 = 0.86 and the label ends at (0.86 - 0.04) * 200 = 164. The max keeps
        // the label's width from going negative on a narrow button.
        icon = {1.0f - (after + glyph), 0.0f, glyph, 1.0f};
        label = juce::Rectangle<float>(0.0f, textArea.getY(), std::max(0.0f, (icon.getX() - before) * width),
                                       textArea.getHeight());
    }
    mIconArea = icon;
    if (label != textArea)
    {
        mDrawable.mText.SetArea(label);
        // The hover and disabled looks need the same area, or the label would jump when the state
        // changes. They are read first, so a look that already shows this area is not made for it.
        for (DeclarativeUI::StateLook* look : {&mHoverLook, &mDisabledLook})
            if (look->Read().mText.GetArea() != label)
                look->Get().mText.SetArea(label);
    }
}

juce::Rectangle<float> Button::GetSwitchThumbArea(bool inState) const
{
    const float scale = GetScale();
    const float w = mSwitch.mWidth * scale;
    const float h = mSwitch.mHeight * scale;
    const float freeX = float(getWidth()) - w;
    const float freeY = float(getHeight()) - h;
    // The thumb keeps the same gap to the edges, half the free space of the tighter direction. A
    // 26 by 26 thumb in a 60 by 30 button at scale 1 leaves 34 and 4 free, so the gap is 2:
    // position 4 puts it at (2, 2) and position 8 at (32, 2). Position 2 puts it at the bottom,
    // and an unlisted value at the origin.
    const float inset = std::min(freeX / 2.0f, freeY / 2.0f);
    juce::Point<float> at;
    switch (inState ? mSwitch.mPositionActive : mSwitch.mPosition)
    {
    case 1:
    case 4: at = {inset, inset}; break;
    case 2: at = {inset, freeY - inset}; break;
    case 8: at = {freeX - inset, inset}; break;
    default: break;
    }
    return {at.x, at.y, w, h};
}

// ---- painting ----------------------------------------------------------------------------------

void Button::SetOverrideColour(juce::Colour inColour)
{
    if (inColour == mOverrideColour)
        return;
    mOverrideColour = inColour;
}

void Button::PaintContent(juce::Graphics& g)
{
    // The order of painting is the stacking order: the override colour lies under the image, and
    // the icon and switch come on top of the base's content.
    if (mOverrideColour.getARGB() != kUnsetArgb)
    {
        g.setColour(mOverrideColour);
        g.fillRect(getLocalBounds());
    }
    PaintStateImage(g);
    SmartComponent::PaintContent(g);
    PaintIcon(g);
    PaintSwitch(g);
}

void Button::PaintStateImage(juce::Graphics& g)
{
    const juce::Rectangle<float> bounds = getLocalBounds().toFloat();
    if (const juce::Image image = GetToggleImage(mToggleState); image.isValid())
    {
        g.drawImage(image, bounds);
        const juce::Colour tint = mHoverLook.Read().mBackground.GetColour();
        if (IsHovered() && !isMouseButtonDown() && IsEnabledHere() && tint.getAlpha() != 0)
        {
            g.setColour(tint);
            // The last argument makes JUCE fill the image's alpha channel with the current colour,
            // so the tint follows the image's shape and leaves its transparent parts alone. The
            // disabled tint below works the same way.
            g.drawImage(image, bounds, juce::RectanglePlacement::stretchToFit, true);
        }
        if (IsDisabledHere())
        {
            g.setColour(mDisableColour);
            g.drawImage(image, bounds, juce::RectanglePlacement::stretchToFit, true);
        }
        return;
    }
    std::string key;
    if (IsDisabledHere())
        key = "img-disable";
    else
        key = mToggleState ? (IsHovered() ? "img-hover-on" : "img-on") : (IsHovered() ? "img-hover-off" : "img-off");
    const std::string file = GetImageAttributeText(key);
    // Reached only without a valid bitmap. The length check keeps the offset of the comparison
    // from wrapping around on short names.
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0)
        if (juce::Drawable* drawable = CorvaneImageManager::GetInstance()->GetDrawable(file); drawable != nullptr)
        {
            // The black parts of the drawing take the label's colour for this one draw. Black has
            // to be put back afterwards, because the next paint looks for black again.
            drawable->replaceColour(juce::Colours::black, mDrawable.mText.GetColour());
            drawable->drawWithin(g, bounds, juce::RectanglePlacement::centred, 1.0f);
            drawable->replaceColour(mDrawable.mText.GetColour(), juce::Colours::black);
        }
}

void Button::PaintIcon(juce::Graphics& g)
{
    if (!mIcon.mHasIcon || mIcon.mText.empty())
        return;
    juce::Colour colour = mDrawable.mText.GetColour();
    // A disabled icon starts from the disabled look's own text colour, or the normal one if that
    // has none, and is washed with the disable colour. The hover colour gives way when the button
    // is on and has state colours.
    if (IsDisabledHere())
    {
        const std::optional<juce::Colour> own = mDisabledLook.Read().mText.GetOwnColour();
        colour = (own.has_value() ? *own : colour).overlaidWith(mDisableColour);
    }
    else if (IsHovered() && !IsUnset(mTextColourHover) && !(mHasStateTextColours && mToggleState))
        colour = mTextColourHover;
    const float width = float(getWidth());
    const float height = float(getHeight());
    const juce::Rectangle<float> box{mIconArea.getX() * width, mIconArea.getY() * height,
                                     mIconArea.getWidth() * width, mIconArea.getHeight() * height};
    // The saved state undoes the rotation at the end of the method, so that the switch painted
    // next is not turned as well. The angle is in radians, around the centre of the icon's box.
    const juce::Graphics::ScopedSaveState state(g);
    if (mIcon.mRotation > 0.0f)
        g.addTransform(juce::AffineTransform::rotation(mIcon.mRotation, box.getCentreX(), box.getCentreY()));
    g.setColour(colour);
    g.setFont(mIcon.mFont);
    g.drawText(ToJuceString(mIcon.mText), box,
               mIconRightAligned ? juce::Justification::centredRight : juce::Justification::centred, false);
}

void Button::PaintSwitch(juce::Graphics& g)
{
    if (!mSwitch.mOn)
        return;
    const float scale = GetScale();
    const juce::Rectangle<float> thumb = GetSwitchThumbArea(mToggleState);
    const juce::Colour fill =
        !mToggleState && mSwitch.mInactiveColourSet && !IsUnset(mSwitch.mInactiveColour) ? mSwitch.mInactiveColour
                                                                                          : mSwitch.mColour;
    juce::Path shape;
    if (mDrawable.HasRoundedCorners())
    {
        const int corners = mDrawable.GetRoundedCorners();
        const float radius = mDrawable.GetRoundedCornersSize();
        // The corner bits are edges: 1 top, 2 bottom, 4 left, 8 right. A corner is round only when
        // both of its edges are set, so 5 rounds the top left alone and 13 both top corners.
        shape.addRoundedRectangle(thumb.getX(), thumb.getY(), thumb.getWidth(), thumb.getHeight(), radius, radius,
                                  (corners & 5) == 5, (corners & 9) == 9, (corners & 6) == 6, (corners & 10) == 10);
    }
    else
        shape.addRectangle(thumb);
    if (mSwitch.mShadowRadius > 0.0f)
    {
        // The radius is cut to whole pixels and kept at 1 or more, since a JUCE drop shadow needs
        // a positive one: 0.5 at scale 1 would become 0. The shadow is drawn before the fill so
        // that it lies beneath the thumb.
        const juce::DropShadow shadow(mSwitch.mShadowColour, std::max(1, int(mSwitch.mShadowRadius * scale)),
                                      {int(mSwitch.mShadowX * scale), int(mSwitch.mShadowY * scale)});
        shadow.drawForPath(g, shape);
    }
    g.setColour(fill);
    g.fillPath(shape);
    if (mSwitch.mBorderThickness > 0.0f)
    {
        g.setColour(mSwitch.mBorderColour);
        g.strokePath(shape, juce::PathStrokeType(mSwitch.mBorderThickness * scale));
    }
}

void Button::PaintDisabledOverlay(juce::Graphics& g)
{
    // PaintStateImage already shows the disabled state on an image, so the base's overlay would be
    // a second one on top.
    if (GetImageForState(mToggleState).isValid())
        return;
    SmartComponent::PaintDisabledOverlay(g);
}

// ---- input -------------------------------------------------------------------------------------

bool Button::PassesClickFilter(const juce::MouseEvent& inEvent) const
{
    // If both flags are set, the left-only one decides.
    if (mLeftClickOnly)
        return !IsPopupClick(inEvent);
    if (mRightClickOnly)
        return IsPopupClick(inEvent);
    return true;
}

void Button::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IsDisabledHere() && !mReactToMouseWhenDisabled)
        return;
    // The state changes before the base handles the press. For a momentary button this press turns
    // it on, and mouseUp turns it off.
    if (mClickOnMouseDown && PassesClickFilter(inEvent))
        SetToggleState(!mToggleState);
    SmartComponent::mouseDown(inEvent);
}

void Button::mouseUp(const juce::MouseEvent& inEvent)
{
    if (IsDisabledHere() && !mReactToMouseWhenDisabled)
        return;
    // A momentary button goes off before the hover test below, so that it does not stay on when
    // the mouse is released outside it. If it is off already, only the status signals are sent.
    if (!mIsToggle)
        SetToggleState(false);
    // A release outside the button does not count as a click, and the base does not hear of it.
    // Touch is exempt from the hover test.
    if (!IsHovered() && inEvent.source.getType() != juce::MouseInputSource::InputSourceType::touch)
        return;
    // An Alt-click of the debug tools selects the button, their Shift-click moves it.
    const bool debugClick = (mDebugInspected && inEvent.mods.isAltDown()) || (mDebugSelected && inEvent.mods.isShiftDown());
    // A button that toggles on the press must not toggle back on the release.
    if (mIsToggle && !mClickOnMouseDown && !debugClick && PassesClickFilter(inEvent))
        SetToggleState(!mToggleState);
    SmartComponent::mouseUp(inEvent);
}

bool Button::HasDistinctHoverImage() const
{
    const std::string hoverOff = GetImageAttributeText("img-hover-off");
    if (hoverOff.empty())
        return false;
    // An SVG counts as distinct even when hover and normal name the same file.
    if (hoverOff != GetImageAttributeText("img-off"))
        return true;
    return hoverOff.size() > 4 && hoverOff.compare(hoverOff.size() - 4, 4, ".svg") == 0;
}

void Button::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (!IsUnset(mToggleState ? mTextColourHoverActive : mTextColourHover))
    {
        // The hover colours are not applied while the button is disabled, so a toggle made in that
        // time has not reached the hover look; entering catches up on it.
        ApplyStateTextColour(mToggleState);
        ApplyHoverTextColour(mToggleState);
        repaint();
    }
    if (!IsUnset(mToggleState ? mBorderColourHoverActive : mBorderColourHover))
    {
        UpdateToggleDisplay(mToggleState);
        repaint();
    }
    if (HasDistinctHoverImage())
        repaint();
    if (!mHoverText.empty())
    {
        // The text goes into the hover look only, and the plain look keeps its label.
        mHoverLook.Get().SetText(mHoverText);
        repaint();
    }
    SmartComponent::mouseEnter(inEvent);
}

void Button::mouseExit(const juce::MouseEvent& inEvent)
{
    const bool anyHoverLook = !IsUnset(mToggleState ? mTextColourHoverActive : mTextColourHover) ||
                              !IsUnset(mToggleState ? mBorderColourHoverActive : mBorderColourHover) ||
                              mHoverLook.Read().mBackground.GetOwnColour().has_value() || HasDistinctHoverImage();
    // A repaint is asked for only if one of the hover settings can have changed what is shown.
    if (anyHoverLook)
        repaint();
    if (!mHoverText.empty())
    {
        const std::string& text = mToggleState ? mTextActive : mSavedText;
        // An empty stored text means there is nothing to restore, and the label stays as it is.
        if (!text.empty())
            SetText(text);
        repaint();
    }
    SmartComponent::mouseExit(inEvent);
}

bool Button::hitTest(int inX, int inY)
{
    if (!juce::Component::hitTest(inX, inY))
        return false;
    if (mIgnoreAlphaInHitTest)
        return true;
    // The image of the state is used and not its hover variant, so hovering does not change which
    // points count as hits.
    const juce::Image image = GetImageAttribute(mToggleState ? "img-on" : "img-off");
    if (image.isValid() && getWidth() > 0 && getHeight() > 0)
    {
        // The point is scaled from the button to the image: 25 on a 50 pixel wide button is column
        // 50 of a 100 pixel image. Multiplying before dividing matters with whole numbers, as 25 /
        // 50 would give 0.
        const int x = inX * image.getWidth() / getWidth();
        const int y = inY * image.getHeight() / getHeight();
        return image.getPixelAt(x, y).getFloatAlpha() >= mAlphaHitTestThreshold;
    }
    // Without an image, a plain background that is fully transparent lets the mouse through to
    // what lies behind.
    return mDrawable.mBackground.GetColour().getAlpha() != 0;
}

void Button::enablementChanged()
{
    SmartComponent::enablementChanged();
    repaint();
    // A button with an image shows its disabled state while painting; one without gets the disable
    // colour as its foreground, and its stored foreground back when it is enabled again.
    if ((IsDisabledHere() && GetImageAttribute("img-disable").isValid()) || GetImageForState(mToggleState).isValid())
        return;
    mDrawable.mForeground.SetColour(IsDisabledHere() ? mDisableColour : mForegroundColour);
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
