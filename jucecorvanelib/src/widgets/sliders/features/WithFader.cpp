// The fader feature: its attributes and checks, slots, hit test, jump to the pointer, drag
// sensitivity, popup tracking and painting.
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ShadowRasterisers.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <climits>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kWithFaderSource = "src/widgets/sliders/features/WithFader";
// Used as the upper bound for float attributes, so in effect they have no upper limit.
constexpr float kWithFaderMaxFloat = std::numeric_limits<float>::max();
const std::string kNextIcon = "\xEF\x81\xB7";   // U+F077
const std::string kPrevIcon = "\xEF\x81\xB8";   // U+F078

// Common exit for the checks below. The reported source line is the one of this throw for every
// caller, so the message has to identify the problem. Being noreturn, it can end a function such
// as ParseShape that must return a value.
[[noreturn]] void Fail(const std::string& inMessage)
{
    throw CException(inMessage, kWithFaderSource, __LINE__);
}

// Half-open test: the left and top edges belong to the area, the right and bottom ones do not. An
// area with no width or height therefore contains nothing.
bool Inside(juce::Rectangle<float> inArea, float inX, float inY)
{
    return inArea.getX() <= inX && inX < inArea.getRight() && inArea.getY() <= inY && inY < inArea.getBottom();
}
} // namespace

// Accepts exactly these three spellings, case included, and throws for any other text. The
// attribute map and SetAttributes both use it, so they agree on names and errors.
WithFader::SShape WithFader::ParseShape(const std::string& inText, const std::string& inName)
{
    if (inText == "rectangle")
        return kRectangle;
    if (inText == "circle")
        return kCircle;
    if (inText == "moustache-box")
        return kMoustacheBox;
    Fail(inName + ": Fader shape " + inText + " doesn't exist.");
}

void WithFader::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    ioMap.DefImage("fader-image").DefImage("fader-image-hover").DefImage("fader-image-disabled");
    DefFeatureMember(ioMap, "fader-size", &WithFader::mSize, 0.0f);
    DefFeatureMember(ioMap, "fader-moustache-box-external-size", &WithFader::mMoustacheBoxExternalSize, 0.0f);
    DefFeatureMember(ioMap, "fader-shape", &WithFader::mShape, kRectangle);
    // The member is an enumeration but the attribute is text, so the entry gets a parser that
    // turns the shape's name into its number.
    ioMap.FindOrAdd("fader-shape").mParser = DeclarativeUI::AttributesMap::WrapParser(
        [](const std::string& inText, const std::string& inOwner) { return int32_t(ParseShape(inText, inOwner)); });
    DefFeatureMember(ioMap, "fader-hover-size-ratio", &WithFader::mHoverSizeRatio, 1.0f);
    DefFeatureMember(ioMap, "fader-color", &WithFader::mColour, juce::Colour(0x00000000u));
    DefFeatureMember(ioMap, "fader-border-color", &WithFader::mBorderColour, juce::Colour(0x00000000u));
    DefFeatureMember(ioMap, "fader-hover-border-color", &WithFader::mHoverBorderColour, juce::Colour(0x00000000u));
    DefFeatureMember(ioMap, "fader-glow", &WithFader::mGlow, false);
    DefFeatureMember(ioMap, "fader-glow-size", &WithFader::mGlowSize, 17.0f);
    DefFeatureMember(ioMap, "fader-border-thickness", &WithFader::mBorderThickness, 0.0f);
    DefFeatureMember(ioMap, "fader-hover-border-thickness", &WithFader::mHoverBorderThickness, 0.0f);
    DefFeatureMember(ioMap, "fader-corners-size", &WithFader::mCornersSize, 0.0f);
    DefFeatureMember(ioMap, "jump-to-mouse", &WithFader::mJumpToMouse, true);
    DefFeatureMember(ioMap, "fader-with-text", &WithFader::mWithText, false);
    DefFeatureMember(ioMap, "enable-hit-test", &WithFader::mEnableHitTest, false);
    DefFeatureMember(ioMap, "fader-padding-width", &WithFader::mPaddingWidth, 0);
    DefFeatureMember(ioMap, "fader-padding-height", &WithFader::mPaddingHeight, 0);
    DefFeatureMember(ioMap, "fader-display-arrows", &WithFader::mDisplayArrows, false);
    DefFeatureMember(ioMap, "fader-display-arrows-hover-only", &WithFader::mDisplayArrowsHoverOnly, false);
    DefFeatureMember(ioMap, "fader-arrows-size", &WithFader::mArrowsSize, -1.0f);
    DefFeatureMember(ioMap, "fader-arrows-color", &WithFader::mArrowsColour, juce::Colour(0xFFFFFFFFu));
    DefFeatureMember(ioMap, "fader-arrow-next-icon", &WithFader::mNextIcon, kNextIcon);
    DefFeatureMember(ioMap, "fader-arrow-prev-icon", &WithFader::mPrevIcon, kPrevIcon);
    DefFeatureMember(ioMap, "fader-arrows-spacing", &WithFader::mArrowsSpacing, 0.0f);
    DefFeatureMember(ioMap, "fader-hit-box-expand", &WithFader::mHitBoxExpand, 0.0f);
}

// A fader needs something to take its size from: an image or a fader-size that is not 0. mSize
// must be set before this call. Empty text leaves the current image as it is, and non-empty text
// has to be accepted by the slider as an image.
void WithFader::CheckFaderImage(const std::string& inImage)
{
    ISlider& slider = GetSlider();
    if (!inImage.empty())
    {
        if (!slider.SetImageAttribute("fader-image", inImage, false))
            Fail("Fader image " + inImage + " doesn't exist.");
    }
    else if (!(mSize != 0.0f))
        Fail("Fader " + slider.GetTitle() + " needs a fader-image or a fader-size");
}

// Hover and disabled images are variants of the fader image and are refused without one. Empty
// text means the variant is not used and is accepted first, so a fader without any images passes.
void WithFader::CheckDependentImage(const char* inAttribute, const std::string& inImage,
                                    const std::string& inFaderImage)
{
    if (inImage.empty())
        return;
    ISlider& slider = GetSlider();
    if (inFaderImage.empty())
        Fail("Fader " + slider.GetTitle() + " needs a fader-image to have a " + inAttribute);
    // The attribute name chooses both where the image is stored and which error is reported.
    if (!slider.SetImageAttribute(inAttribute, inImage, false))
    {
        if (std::string(inAttribute) == "fader-image-hover")
            Fail("Fader hover image " + inImage + " doesn't exists.");
        Fail("Fader disabled image " + inImage + " doesn't exist.");
    }
}

// Reads each attribute from the node with its predefined style as the second source. The order
// matters in several places: size before the image checks, image checks before the size taken from
// an image, and colour before hover colour. Wrong combinations throw, so a fader that gets through
// has a usable size or image.
void WithFader::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                              const SParameterAttribute& /*inParameters*/)
{
    ISlider& slider = GetSlider();
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    const auto text = [&](const char* inAttribute, std::string_view inDefault) {
        return XMLUtils::GetResolvedStringAttribute(ioShared, inAttribute, inNode, style, inDefault);
    };
    const auto number = [&](const char* inAttribute, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inAttribute, inNode, style, inDefault, kWithFaderMaxFloat);
    };
    // Works in place: the variable's current value is the default, so an absent attribute changes
    // nothing.
    const auto flag = [&](const char* inAttribute, bool& ioValue) {
        ioValue = XMLUtils::GetBoolAttribute(inAttribute, inNode, style, ioValue, constants);
    };
    const auto colour = [&](const char* inAttribute, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inAttribute, inNode, style, ioShared).value_or(inDefault);
    };
    // Negative numbers become 0, as does an absent attribute, so the paddings read here never
    // enlarge the handle: -5 is stored as 0.
    const auto integer = [&](const char* inAttribute) {
        return std::max(0, XMLUtils::GetBoundedAttribute<int32_t>(inAttribute, inNode, style, 0, constants,
                                                                  std::numeric_limits<int32_t>::max()));
    };

    const std::string image = text("fader-image", "");
    const std::string hover = text("fader-image-hover", "");
    const std::string disabled = text("fader-image-disabled", "");
    // CheckFaderImage tests mSize, so it has to be read before the image checks.
    mSize = number("fader-size", 0.0f);
    mMoustacheBoxExternalSize = number("fader-moustache-box-external-size", 0.0f);
    mShape = ParseShape(text("fader-shape", "rectangle"), inName);
    CheckFaderImage(image);
    CheckDependentImage("fader-image-hover", hover, image);
    CheckDependentImage("fader-image-disabled", disabled, image);
    // Without a fader-size, the handle takes the image's extent along the drag direction: a 20 by
    // 40 image gives 20 on a horizontal slider and 40 otherwise.
    if (!(mSize != 0.0f))
    {
        int width = 0, height = 0;
        if (!slider.GetImageSizeAttribute("fader-image", width, height))
            Fail("Can't get size of image: " + image);
        // The one size is used for all three images, so variants have to match the fader image in
        // both dimensions. This is checked only when the size comes from the image; an explicit
        // fader-size skips it.
        for (const auto& [attribute, name] : {std::pair<const char*, const std::string&>{"fader-image-hover", hover},
                                              std::pair<const char*, const std::string&>{"fader-image-disabled", disabled}})
        {
            // A variant that was not given has no image to compare.
            if (!slider.GetImageAttribute(attribute).isValid())
                continue;
            int otherWidth = 0, otherHeight = 0;
            if (!slider.GetImageSizeAttribute(attribute, otherWidth, otherHeight))
                Fail("Can't get size of image: " + name);
            if (otherWidth != width || otherHeight != height)
                Fail(std::string("The sizes of images fader-image and ") + attribute + " do not match");
        }
        mSize = float(slider.mDragDirection == ISliderAttribute::kHorizontal ? width : height);
    }

    mColour = colour("fader-color", mColour);
    // Falls back to the fader colour just read, so without its own attribute hovering does not
    // change the fill.
    mHoverColour = colour("fader-hover-color", mColour);
    flag("jump-to-mouse", mJumpToMouse);
    // -1 stands for "not given". Giving a size switches the glow on, and fader-glow, read
    // afterwards, can still switch it off: a size of 8 alone glows, a size of 8 with fader-glow
    // false does not.
    const float glowSize = number("fader-glow-size", -1.0f);
    mGlowSize = glowSize == -1.0f ? 17.0f : glowSize;
    mGlow = mGlow || glowSize != -1.0f;
    flag("fader-glow", mGlow);
    mHoverSizeRatio = number("fader-hover-size-ratio", mHoverSizeRatio);
    mCornersSize = number("fader-corners-size", mCornersSize);
    flag("fader-with-text", mWithText);
    flag("fader-with-static-text", mWithStaticText);
    if (mWithText && mWithStaticText)
        Fail(inName + ": cannot have both fader-display-text and fader-display-static-text.");
    flag("enable-hit-test", mEnableHitTest);
    mHitBoxExpand = number("fader-hit-box-expand", mHitBoxExpand);
    mBorderThickness = number("fader-border-thickness", mBorderThickness);
    mBorderColour = colour("fader-border-color", mBorderColour);
    mHoverBorderThickness = number("fader-hover-border-thickness", mHoverBorderThickness);
    mHoverBorderColour = colour("fader-hover-border-color", mHoverBorderColour);
    mShadowColour = colour("fader-shadow-color", juce::Colour(0xFF000000u));
    mShadowSize = number("fader-shadow-size", 0.0f);
    mShadowX = number("fader-shadow-x", 0.0f);
    mShadowY = number("fader-shadow-y", 0.0f);
    mPaddingWidth = integer("fader-padding-width");
    mPaddingHeight = integer("fader-padding-height");
    // An explicit drag-release-pos is left as it is, and only then can the fader be told to
    // override it during its own drags. Without one, the release position follows the automatic
    // reset: at the value when mAutomaticResetMs is -1, at the middle otherwise.
    if (XMLUtils::FindAttribute("drag-release-pos", inNode, style) != nullptr)
        flag("fader-force-drag-release-pos", mForceDragReleasePos);
    else
        slider.mDragReleasePos =
            slider.mAutomaticResetMs == -1 ? ISliderAttribute::kReleaseAtValue : ISliderAttribute::kReleaseAtMiddle;

    using DeclarativeUI::SignatureIndexOf;
    using Text = const std::string&;
    // Registers a slot that sets one colour member from text. The pointer to member is copied into
    // the inner lambda because that lambda outlives this call; the captured this ties the slot to
    // the feature's lifetime.
    const auto colourSlot = [&](const char* inSlot, juce::Colour WithFader::*inMember) {
        slider.RegisterSlot<void(Text)>(inSlot, SignatureIndexOf<void(Text)>, [this, inMember](Text inText) {
            this->*inMember = AColour::ParseSlotColour(inText);
            GetSlider().repaint();
        });
    };
    colourSlot("SetFaderColor", &WithFader::mColour);
    colourSlot("SetFaderHoverColor", &WithFader::mHoverColour);
    colourSlot("SetFaderBorderColor", &WithFader::mBorderColour);
    colourSlot("SetFaderHoverBorderColor", &WithFader::mHoverBorderColour);
    // Uses the same check as loading does, so a name the slider does not accept throws from the
    // slot, before the repaint.
    slider.RegisterSlot<void(Text)>("SetFaderImage", SignatureIndexOf<void(Text)>, [this](Text inText) {
        CheckFaderImage(inText);
        GetSlider().repaint();
    });
    for (const char* attribute : {"fader-image-hover", "fader-image-disabled"})
    {
        const std::string slot = std::string(attribute) == "fader-image-hover" ? "SetFaderImageHover" : "SetFaderImageDisabled";
        // image is copied because the slot runs long after this method has returned, so the check
        // for an existing fader image uses the name read here. attribute points to a string
        // literal and stays valid.
        slider.RegisterSlot<void(Text)>(slot, SignatureIndexOf<void(Text)>, [this, attribute, image](Text inText) {
            CheckDependentImage(attribute, inText, image);
            GetSlider().repaint();
        });
    }

    flag("fader-display-arrows", mDisplayArrows);
    flag("fader-display-arrows-hover-only", mDisplayArrowsHoverOnly);
    // The arrow attributes are looked up only when arrows can appear, so other faders do not load
    // the icon font.
    if (mDisplayArrows || mDisplayArrowsHoverOnly)
    {
        try
        {
            mArrowsFont = AFont::GetInstance()->GetFont(text("fader-arrows-font", "fontawesome-webfont.ttf"));
        }
        catch (const CException&)
        {
            // If the icon font cannot be obtained, the fader is still built, with arrows in the
            // default typeface. DrawArrows sets the height at each paint.
            mArrowsFont = juce::Font(mArrowsSize);
        }
        mArrowsSize = number("fader-arrows-size", mArrowsSize);
        mArrowsColour = colour("fader-arrows-color", mArrowsColour);
        mNextIcon = text("fader-arrow-next-icon", kNextIcon);
        mPrevIcon = text("fader-arrow-prev-icon", kPrevIcon);
        mArrowsSpacing = number("fader-arrows-spacing", mArrowsSpacing);
    }
    flag("fader-tooltip-tracking", mTooltipTracking);
}

// ---- geometry -----------------------------------------------------------------------------------------------

float WithFader::ReferenceRatio() const
{
    const ISlider& slider = GetSlider();
    const float height = float(slider.getHeight());
    return slider.mReferenceHeight > 0.0f ? height / slider.mReferenceHeight : 1.0f;
}

// Shared by painting, hit testing, the jump and the popup, so all of them place the handle at the
// painted position and differ only in thickness.
juce::Rectangle<float> WithFader::GetHandleBounds(float inThickness) const
{
    const ISlider& slider = GetSlider();
    return slider.GetThumbBounds(slider.GetPaintedPosition(), inThickness);
}

// The drawn handle changes size with fader-hover-size-ratio while hovered or dragged. HitThickness
// leaves that ratio out, so the area that reacts does not change under the pointer.
float WithFader::PaintingThickness() const
{
    const ISlider& slider = GetSlider();
    return mSize * (slider.IsHoveredOrDragged() ? mHoverSizeRatio : 1.0f) * slider.GetScale();
}

// The expansion is added to the whole thickness before scaling, not to each side: a size of 20, an
// expansion of 6 and a ratio of 1.5 give 39.
float WithFader::HitThickness() const
{
    return (mHitBoxExpand + mSize) * ReferenceRatio();
}

// PaintFeature uses this for the fill and DrawShape for the border, so both change to their hover
// colours under the same condition.
bool WithFader::HoverColouring() const
{
    const ISlider& slider = GetSlider();
    return slider.IsHovered() && !slider.IsMouseOverSlider();
}

// Without enable-hit-test the whole slider takes the mouse. With it, only the handle does, and a
// fader with neither an image nor a colour takes none, as there is nothing visible to grab.
bool WithFader::HitTest(int inX, int inY)
{
    if (!mEnableHitTest)
        return true;
    if (!GetSlider().GetImageAttribute("fader-image").isValid() && mColour.getARGB() == 0)
        return false;
    return Inside(GetHandleBounds(HitThickness()), float(inX), float(inY));
}

// Overrides the sensitivity in one case only: a discrete parameter on a vertical slider that does
// not follow the mouse. All other cases, including ctrl and the right button, answer
// kAttributeSensitivity.
float WithFader::GetDragSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float /*inPosition*/)
{
    if (inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown())
        return ISlider::kAttributeSensitivity;
    const ISlider& slider = GetSlider();
    if (!slider.HasParameterController())
        return ISlider::kAttributeSensitivity;
    const auto* controller = slider.GetParameterController(inParamId);
    if (controller->IsDiscrete() && controller->GetDiscreteValueCount() > 0 &&
        slider.mDragDirection == ISliderAttribute::kVertical && !slider.mFollowMouse)
        return 0.5f / float(std::max(1, slider.getHeight()));
    return ISlider::kAttributeSensitivity;
}

// Does three jobs in turn: swaps the release position for the length of a forced drag, repaints on
// hover changes, and moves the value to a press beside the handle. It returns true only after such
// a jump, where the press has been dealt with in full.
bool WithFader::HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId)
{
    ISlider& slider = GetSlider();
    const bool forced = mForceDragReleasePos && !slider.IsMouseOverSlider();
    // Restores what the forced press below saved, so the override lasts for one gesture.
    if (forced && inKind == ISlider::kRelease)
    {
        slider.mDragReleasePos = ISliderAttribute::DragReleasePos(mSavedDragReleasePos);
        return false;
    }
    if (forced && inKind == ISlider::kPress)
    {
        // Has to be saved before the override. This branch does not return, so a forced press can
        // still jump.
        mSavedDragReleasePos = slider.mDragReleasePos;
        slider.mDragReleasePos =
            slider.mAutomaticResetMs == -1 ? ISliderAttribute::kReleaseAtValue : ISliderAttribute::kReleaseAtMiddle;
    }
    if (inKind == ISlider::kEnterExit)
    {
        // Without a differing fill or border colour this method has no reason to repaint on enter
        // and exit.
        if (mHoverColour != mColour || mHoverBorderColour != mBorderColour)
            slider.repaint();
        return false;
    }
    if (inKind != ISlider::kPress || !mJumpToMouse || ioParamId != slider.GetPaintedParamId())
        return false;
    // A press on the handle must not jump, or grabbing it off-centre would shift the value before
    // any drag. The hit area is used, so the expanded border counts as handle too.
    if (Inside(GetHandleBounds(HitThickness()), inEvent.position.x, inEvent.position.y))
        return false;
    // -1 is not the id of a particular parameter here, so the slider's current one takes its place
    // before the value is set.
    const int32_t paramId = ioParamId == -1 ? slider.GetCurrentParamId() : ioParamId;
    if (!slider.HasParameterController())
        return false;
    // Turns the pointer into a position. Vertical sliders grow upwards while y grows downwards,
    // hence the inversion: y 50 at a height of 200 gives 0.75. The limit of 1 on width and height
    // avoids a division by zero.
    const float target = slider.mDragDirection == ISliderAttribute::kHorizontal
                             ? inEvent.position.x / float(std::max(1, slider.getWidth()))
                             : std::clamp(1.0f - inEvent.position.y / float(std::max(1, slider.getHeight())), 0.0f, 1.0f);
    // The jump is the press of a gesture the release ends; the drag goes on from the new value.
    slider.BeginDrag(inEvent, paramId, target);
    slider.mMouseParamId = paramId;
    const float value = slider.ComputeDraggedValue(paramId, target, 0.0f).mValue;
    slider.SetValueWithMapping(paramId, true, false, value);
    return true;
}

// INT_MAX in both coordinates means the feature has no position to offer. With tracking on, the
// point lies on the padded right edge of the handle, at half its height, and so moves with the
// value.
juce::Point<int> WithFader::GetFeaturePopupPosition() const
{
    if (!mTooltipTracking)
        return {INT_MAX, INT_MAX};
    const ISlider& slider = GetSlider();
    const float thickness = std::round(float(slider.getHeight()) * mSize *
                                       (slider.IsHoveredOrDragged() ? mHoverSizeRatio : 1.0f) /
                                       std::max(1.0f, slider.mReferenceHeight));
    const auto area = GetHandleBounds(thickness);
    return {juce::roundToInt(area.getRight() - float(mPaddingWidth) * slider.GetScale()),
            juce::roundToInt(area.getCentreY())};
}

// ---- painting ------------------------------------------------------------------------------------------------

void WithFader::PaintFeature(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const bool hovered = slider.IsHovered();
    const juce::Image hoverImage = slider.GetImageAttribute("fader-image-hover");
    const juce::Image image = hovered && hoverImage.isValid() ? hoverImage : slider.GetImageAttribute("fader-image");
    const juce::Image disabledImage = slider.GetImageAttribute("fader-image-disabled");
    const auto area = GetHandleBounds(PaintingThickness());
    // A hover colour of all zeros counts as unset and falls back to the normal fill.
    const juce::Colour fill = HoverColouring() && mHoverColour.getARGB() != 0 ? mHoverColour : mColour;
    if (!slider.isEnabled() && disabledImage.isValid())
        DrawImage(g, disabledImage, area, false);
    else if (image.isValid())
        DrawImage(g, image, area, true);
    else if (fill.getARGB() != 0)
        DrawShape(g, area, fill);
    if (mDisplayArrows || (mDisplayArrowsHoverOnly && hovered))
        DrawArrows(g, area);
}

void WithFader::DrawImage(juce::Graphics& g, const juce::Image& inImage, juce::Rectangle<float> inArea, bool inOverlay)
{
    // Grows the area outwards to whole pixels, with each edge rounded on its own: 10.3 to 30.2
    // becomes 10 to 31. Rounding the width instead could cut off the last pixel column.
    const int x0 = int(std::floor(inArea.getX()));
    const int y0 = int(std::floor(inArea.getY()));
    const juce::Rectangle<int> box(x0, y0, int(std::ceil(inArea.getRight())) - x0, int(std::ceil(inArea.getBottom())) - y0);
    g.setColour(juce::Colours::white);
    g.drawImage(inImage, box.toFloat());
    ISlider& slider = GetSlider();
    if (slider.PaintMidiOverlay(g))
        g.drawImage(inImage, box.toFloat(), juce::RectanglePlacement::stretchToFit, true);
    // Transparent white is the value that means no disabled colour has been set.
    if (inOverlay && !slider.isEnabled() && slider.GetDisabledColour().getARGB() != 0x00FFFFFFu)
    {
        g.setColour(slider.GetDisabledColour());
        g.fillRect(box);
    }
}

// Builds one path for the shape and draws in layers from back to front: shadow, glow, fill,
// border, disabled tint, text. Paddings, border and shadow scale with GetScale, while corners,
// glow and the circle scale with ReferenceRatio.
void WithFader::DrawShape(juce::Graphics& g, juce::Rectangle<float> inArea, juce::Colour inFill)
{
    ISlider& slider = GetSlider();
    const float scale = slider.GetScale();
    const float k = ReferenceRatio();
    const float padW = scale * float(mPaddingWidth);
    const float padH = scale * float(mPaddingHeight);
    // The area left after taking the padding off both sides. Padding larger than the handle gives
    // a size of 0, not a negative one.
    const juce::Rectangle<float> inner(inArea.getX() + padW, inArea.getY() + padH,
                                       std::max(0.0f, inArea.getWidth() - 2.0f * padW),
                                       std::max(0.0f, inArea.getHeight() - 2.0f * padH));
    const bool hoverColours = HoverColouring();
    const juce::Colour border = hoverColours && mHoverBorderColour.getARGB() != 0 ? mHoverBorderColour : mBorderColour;
    const float borderWidth = hoverColours && mHoverBorderThickness != 0.0f ? mHoverBorderThickness : mBorderThickness;
    const float corners = mCornersSize * k;
    const auto centre = inArea.getCentre();
    juce::Path path;
    switch (mShape)
    {
    case kRectangle:
        if (corners > 0.0f)
            path.addRoundedRectangle(inner, corners);
        else
            path.addRectangle(inner);
        break;
    case kCircle:
    {
        // The diameter comes from mSize and not from inArea, so neither the hover ratio nor the
        // padding changes the circle; only its centre follows the handle.
        const float d = mSize * k;
        path.addEllipse(centre.x - d * 0.5f, centre.y - d * 0.5f, d, d);
        break;
    }
    case kMoustacheBox:
    {
        // Two boxes in one path, so shadow and glow are made from the combined shape. The outer
        // one has its own thickness and is centred on the handle; the middle one has half the
        // handle's width and its full height. A handle from 10 to 50 has its middle box from 20 to
        // 40.
        const auto outer = slider.GetThumbBounds(slider.GetPaintedPosition(), mMoustacheBoxExternalSize * k)
                               .withCentre(centre);
        const juce::Rectangle<float> middle(inArea.getX() + inArea.getWidth() / 4.0f, inArea.getY(),
                                            std::max(0.0f, inArea.getWidth() / 2.0f), inArea.getHeight());
        for (const auto& box : {outer, middle})
        {
            if (corners > 0.0f)
                path.addRoundedRectangle(box, corners);
            else
                path.addRectangle(box);
        }
        break;
    }
    }
    if (mShadowSize > 0.0f && mShadowColour.getAlpha() != 0)
        DrawShadowForPath(juce::DropShadow(mShadowColour, std::max(1, int(mShadowSize * scale)),
                                           {int(mShadowX * scale), int(mShadowY * scale)}),
                          g, path, false);
    if (mGlow)
        ALookAndFeel::GetInstance()->DrawPathGlow(g, path, inFill, mGlowSize * k);
    const juce::Colour overlay = slider.GetMidiOverlayColour();
    // The overlay is composited onto the fill first, so the shape is filled once and its edges are
    // not blended twice.
    g.setColour(overlay.getAlpha() != 0 ? inFill.overlaidWith(overlay) : inFill);
    g.fillPath(path);
    if (borderWidth > 0.0f && mShape != kMoustacheBox)
    {
        // A border that is switched on keeps a width of at least 0.1, however small the scale.
        const float s = std::max(borderWidth * scale, 0.1f);
        g.setColour(border);
        if (mShape == kCircle)
        {
            // A stroke lies half on each side of its line, so the line is moved in by half the
            // width to keep the border inside the fill. A diameter of 30 with a stroke of 2 is
            // drawn at 28, covering radii from 13 to 15.
            const float d = mSize * k - s;
            g.drawEllipse(centre.x - d * 0.5f, centre.y - d * 0.5f, d, d, s);
        }
        else
        {
            const juce::Rectangle<float> line(inner.getX() + s * 0.5f, inner.getY() + s * 0.5f,
                                              std::max(0.0f, inner.getWidth() - s), std::max(0.0f, inner.getHeight() - s));
            // The stroke is centred on the line, as the rounded one is.
            juce::Path outline;
            if (corners > 0.0f)
                outline.addRoundedRectangle(line, corners);
            else
                outline.addRectangle(line);
            g.strokePath(outline, juce::PathStrokeType(s));
        }
    }
    if (!slider.isEnabled() && slider.GetDisabledColour().getARGB() != 0x00FFFFFFu)
    {
        g.setColour(slider.GetDisabledColour());
        // With the glow on, the tint is enlarged by the glow size so that the glow is dimmed along
        // with the handle.
        g.fillRect(mGlow ? inner.expanded(mGlowSize * k) : inner);
    }
    std::string text;
    // SetAttributes refuses both text options together, so the order of these tests decides
    // nothing for a fader it has set up.
    if (mWithStaticText)
        text = slider.GetText();
    else if (mWithText && slider.HasParameterController())
        text = slider.GetParameterController(-1)->GetValueText();
    if (!text.empty())
    {
        g.setFont(slider.GetDrawable().mText.GetFont());
        g.setColour(slider.GetDrawable().mText.GetColour());
        g.drawText(ToJuceString(text), inner, juce::Justification::centred, true);
    }
}

// Places the arrows outside the handle's padded edges, so they move with the handle and with its
// padding. The caller decides whether they are shown.
void WithFader::DrawArrows(juce::Graphics& g, juce::Rectangle<float> inArea)
{
    const ISlider& slider = GetSlider();
    const float scale = slider.GetScale();
    g.setColour(mArrowsColour);
    // Works on a copy, as the height depends on the current scale and mArrowsFont should keep its
    // own.
    juce::Font font = mArrowsFont;
    font.setHeight(mArrowsSize * scale);
    g.setFont(font);
    const float padW = scale * float(mPaddingWidth);
    const float padH = scale * float(mPaddingHeight);
    const float gap = scale * mArrowsSpacing;
    const int fh = juce::roundToInt(font.getHeight());
    const juce::String next = ToJuceString(mNextIcon);
    const juce::String prev = ToJuceString(mPrevIcon);
    const float wn = font.getStringWidthFloat(next);
    const float wp = font.getStringWidthFloat(prev);
    if (slider.mDragDirection == ISliderAttribute::kHorizontal)
    {
        const int y = juce::roundToInt(inArea.getY() + (inArea.getHeight() - font.getHeight()) / 2.0f);
        // The icon's width is subtracted so that it ends one gap before the padded left edge. With
        // the handle from 100 to 140, a padding of 4, a gap of 2 and an icon 10 wide, prev spans
        // 92 to 102 and next starts at 138.
        g.drawText(prev, juce::roundToInt(inArea.getX() + padW - wp - gap), y, juce::roundToInt(wp), fh,
                   juce::Justification::left, false);
        g.drawText(next, juce::roundToInt(inArea.getRight() - padW + gap), y, juce::roundToInt(wn), fh,
                   juce::Justification::left, false);
        return;
    }
    const int x = juce::roundToInt(inArea.getX() + (inArea.getWidth() - wn) / 2.0f);
    // On a vertical slider values grow upwards, so prev goes below the handle and next above it.
    g.drawText(prev, x, juce::roundToInt(inArea.getBottom() - padH + gap), juce::roundToInt(wn), fh,
               juce::Justification::left, false);
    // Moves up by the icon's height and the gap: a top at 50, a padding of 4, a gap of 2 and a
    // height of 12 give 40, so the icon ends at 52, one gap above the padded edge at 54.
    g.drawText(next, x, juce::roundToInt(inArea.getY() + padH - (gap + float(fh))), juce::roundToInt(wn), fh,
               juce::Justification::left, false);
}

} // namespace Corvane::JuceCorvaneLib
