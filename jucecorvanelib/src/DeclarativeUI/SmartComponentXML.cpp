// Reading a smart component's generic attributes from its XML element: placement and size from
// layout expressions over the build's constants, behaviour flags, regions, tooltip, clipping,
// fitting, popup position and look-and-feel; then the widget's own attributes.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "basictools/stlutils/StringUtils.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/DrawableImage.h"
#include "jucecorvanelib/src/graphics/DrawableLine.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// A coordinate a document's expression gave, in whole pixels: beyond a million pixels it is held at
// a million (no view is that large, and an int could not hold every such value); not a number is 0.
int32_t WholePixels(double inValue)
{
    // The self-comparison is false just for not-a-number, which must be caught first because
    // converting it to an int is undefined. The cast drops the fraction toward zero, so 74.5
    // becomes 74 and -0.5 becomes 0.
    constexpr double kLimit = 1e6;
    return inValue == inValue ? int32_t(std::clamp(inValue, -kLimit, kLimit)) : 0;
}

using Node = rapidxml::xml_node<char>;
using VodizivUdo::ArithmeticExpression;

// Shared by the whole process, not held per component. It stays false until the first component
// reaches step 31 of InitLookAndBehaviourFromXML.
bool gHostCodeTwoFlagSet = false;

// The attribute readers of one element and its style node.
struct Reader
{
    // These are borrowed pointers and a reference, so a Reader is built on the stack of one
    // reading method and must not outlive it. The style pointer can be null when the element names
    // no style.
    const Node* mNode;
    const Node* mStyle;
    SShared& mShared;

    const rapidxml::xml_attribute<char>* Find(std::string_view inName) const
    {
        return XMLUtils::FindAttribute(inName, mNode, mStyle);
    }
    bool Has(std::string_view inName) const { return Find(inName) != nullptr; }
    // With an absent name this hands a null attribute on, so the callers here ask Has first or go
    // through CheckRequiredAttribute.
    std::string_view Text(std::string_view inName) const { return XMLUtils::AttributeText(Find(inName)); }
    std::string Resolved(std::string_view inName) const { return mShared.ResolveText(Text(inName)); }
    // Evaluates the raw attribute text against the numeric constants as they stand at this moment,
    // so the same expression gives another value once PW, FILL or THIS_W has been changed.
    double Expression(std::string_view inName) const
    {
        return ArithmeticExpression::Evaluate(Text(inName), mShared.mDoubleConstants);
    }
    // For pieces already cut out of a longer attribute, such as the four parts of an excluded
    // region, which have no attribute name of their own.
    double ExpressionText(std::string_view inText) const
    {
        return ArithmeticExpression::Evaluate(inText, mShared.mDoubleConstants);
    }
    std::string ElementName() const { return std::string(mNode->name(), mNode->name_size()); }
    // Unlike ExpressionBool, this takes no constants, so the attribute has to be a literal boolean
    // and not an expression.
    bool StrictBool(std::string_view inName) const { return xml_tools::ParseBool(Text(inName), ElementName(), inName); }
    // Absent: the default.
    bool ExpressionBool(std::string_view inName, bool inDefault) const
    {
        if (!Has(inName))
            return inDefault;
        return ArithmeticExpression::ParseBool(Text(inName), ElementName(), inName, mShared.mDoubleConstants);
    }
    int BoundedInt(std::string_view inName, int inDefault) const
    {
        return XMLUtils::GetBoundedAttribute<int>(inName, mNode, mStyle, inDefault, mShared.mDoubleConstants, INT_MAX);
    }
    float BoundedFloat(std::string_view inName, float inDefault) const
    {
        return XMLUtils::GetBoundedAttribute<float>(inName, mNode, mStyle, inDefault, mShared.mDoubleConstants,
                                                    FLT_MAX);
    }
    juce::Colour Colour(std::string_view inName) const
    {
        return AColour::GetColourFromAttribute(Find(inName), mShared);
    }
};

// The file and line recorded are those of this helper, not of the caller, so the message itself
// has to say which component and which rule failed.
[[noreturn]] void Fail(const std::string& inMessage)
{
    throw CException(inMessage, __FILE__, __LINE__);
}

// std::to_string writes six decimals, so 12.5 shows as 12.500000 in the error messages.
std::string Number(double inValue)
{
    return std::to_string(inValue);
}

// Overwrites any earlier value. The map belongs to the build and not to one component, so a value
// set here stays visible to whatever is read next until it is replaced or erased.
void SetConstant(SShared& ioShared, const char* inName, double inValue)
{
    ioShared.mDoubleConstants[inName] = inValue;
}

// A missing constant reads as 0 instead of failing. Step 4 relies on this: with no sibling
// constants set, offsets count from the parent's origin. The lookup uses find so that reading does
// not add an entry.
double Constant(const SShared& inShared, const char* inName)
{
    const auto found = inShared.mDoubleConstants.find(inName);
    return found == inShared.mDoubleConstants.end() ? 0.0 : found->second;
}

// Built on the first call and kept for the life of the process. Keys are compared exactly, so a
// different case or spelling is not found.
const std::map<std::string, juce::FlexItem::AlignSelf>& AlignSelfKeywords()
{
    static const std::map<std::string, juce::FlexItem::AlignSelf> keywords = {
        {"auto-align", juce::FlexItem::AlignSelf::autoAlign},
        {"flex-start", juce::FlexItem::AlignSelf::flexStart},
        {"flex-end", juce::FlexItem::AlignSelf::flexEnd},
        {"center", juce::FlexItem::AlignSelf::center},
        {"stretch", juce::FlexItem::AlignSelf::stretch},
    };
    return keywords;
}

// A whole base-10 integer with an optional sign, as the popup position needs it.
bool IsInteger(const std::string& inText)
{
    // The first character is tested by hand because strtol would skip leading blanks. The cast to
    // unsigned char is needed because isdigit is undefined for negative char values.
    if (inText.empty() || !(inText[0] == '-' || inText[0] == '+' || std::isdigit(static_cast<unsigned char>(inText[0]))))
        return false;
    char* end = nullptr;
    // The text passes only if strtol consumed all of it: "-15" does, "12px" stops at the p, and a
    // lone "-" converts nothing, leaving the end pointer at the sign.
    std::strtol(inText.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

} // namespace

bool SmartComponent::GetHostCodeTwoFlag()
{
    return gHostCodeTwoFlagSet;
}

// Works out position and size first, then hands over to InitLookAndBehaviourFromXML. The order
// matters: the drawables take their bounds from the component, regions are divided by its size,
// and each step may use constants set by an earlier one. The component should already be inside
// its parent, or PW, PH, the sibling edges and the bounds check are skipped.
void SmartComponent::InitFromXML(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    // 1. The predefined style: every attribute is looked up on the element, then on the style.
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const Reader r{inNode, style, ioShared};
    const std::string title = GetTitle();
    juce::Component* parent = getParentComponent();

    // 2. The parent's size and the previous sibling's edges as layout constants.
    if (parent != nullptr)
    {
        SetConstant(ioShared, "PW", parent->getWidth());
        SetConstant(ioShared, "PH", parent->getHeight());
        auto* smartParent = dynamic_cast<SmartComponent*>(parent);
        if (smartParent != nullptr && !smartParent->mNamedChildren.empty())
        {
            // The parent's last added name must still be that of the sibling before this one when
            // this runs, since all P-constants for edges are taken from it.
            SmartComponent* previous = smartParent->FindChild(smartParent->mLastAddedChildName, false);
            if (previous == nullptr)
                Fail("Error when getting previous component of component " + title);
            const auto b = previous->getBounds();
            SetConstant(ioShared, "PXB", b.getX());
            SetConstant(ioShared, "PXE", b.getX() + b.getWidth());
            // The halving is done on integers: a sibling at 10 with width 25 has its centre at 22,
            // not 22.5.
            SetConstant(ioShared, "PXC", b.getX() + b.getWidth() / 2);
            SetConstant(ioShared, "PYB", b.getY());
            SetConstant(ioShared, "PYE", b.getY() + b.getHeight());
            SetConstant(ioShared, "PYC", b.getY() + b.getHeight() / 2);
        }
        if (smartParent != nullptr && smartParent->IsFlexContainer())
        {
            // These attributes are read only under a flex container; under another parent they are
            // ignored and the flex item keeps what it had.
            mFlexItem.order = r.BoundedInt("flex-order", 0);
            mFlexItem.flex = r.BoundedInt("flex", -1);
            mFlexItem.minWidth = r.BoundedInt("min-width", 0);
            mFlexItem.maxWidth = r.BoundedInt("max-width", -1);
            mFlexItem.minHeight = r.BoundedInt("min-height", 0);
            mFlexItem.maxHeight = r.BoundedInt("max-height", -1);
            mFlexItem.marginLeft = r.BoundedInt("flex-margin-left", 0);
            mFlexItem.marginRight = r.BoundedInt("flex-margin-right", 0);
            mFlexItem.marginTop = r.BoundedInt("flex-margin-top", 0);
            mFlexItem.marginBottom = r.BoundedInt("flex-margin-bottom", 0);
            mFlexItem.forceScaleResize = r.ExpressionBool("force-scale-resize", true);
            const std::string word = XMLUtils::GetResolvedStringAttribute(ioShared, "align-self", inNode, style,
                                                                          "auto-align");
            // The lookup runs on the resolved text, and the default word is itself a key of the
            // table, so leaving the attribute out cannot fail here.
            const auto found = AlignSelfKeywords().find(word);
            if (found == AlignSelfKeywords().end())
                Fail(word + ": '" + word + "' doesn't exist.");
            mFlexItem.alignSelf = found->second;
        }
    }

    // 3. The background image gives the default size.
    double imageW = getWidth();
    double imageH = getHeight();
    if (r.Has("bg-image"))
    {
        const std::string image = r.Resolved("bg-image");
        if (!SetImageAttribute("bg-image", image, true))
            Fail("Can't find background image " + std::string(r.Text("bg-image")) + " for component " + title);
        SetSizeFromImage("bg-image");
        // The normal image also serves as the hover image until step 16 finds one of its own, so
        // that step has to stay after this one.
        SetImageAttribute("bg-image-hover", image, true);
        // From here -1 means the image's size is unknown. If it stays so and no offset replaces
        // the defaults, step 6 demands explicit w and h attributes.
        imageW = -1;
        imageH = -1;
        // The length test comes first so that size() - 4 cannot wrap around on a short name.
        // Vector images have no pixel size, so theirs comes from the drawable's bounds; other
        // images are asked for their width and height.
        if (image.size() > 3 && image.compare(image.size() - 4, 4, ".svg") == 0)
        {
            if (juce::Drawable* drawable = CorvaneImageManager::GetInstance()->GetDrawable(image))
            {
                imageW = drawable->getDrawableBounds().getWidth();
                imageH = drawable->getDrawableBounds().getHeight();
            }
        }
        else
        {
            int w = 0;
            int h = 0;
            if (GetImageSizeAttribute("bg-image", w, h))
            {
                imageW = w;
                imageH = h;
            }
        }
    }

    // 4. Offsets from the previous sibling.
    double x = -1;
    double y = -1;
    double defaultW = imageW;
    double defaultH = imageH;
    const bool offsetX = r.Has("offset-x");
    const bool offsetY = r.Has("offset-y");
    if (offsetX || offsetY)
    {
        // The offset is measured from the sibling's far edge, while an axis without an offset
        // lines up with its near edge. With PXB 20, PXE 120 and PYB 40, offset-x="10" alone gives
        // x = 130 and y = 40.
        x = offsetX ? r.Expression("offset-x") + Constant(ioShared, "PXE") : Constant(ioShared, "PXB");
        y = offsetY ? r.Expression("offset-y") + Constant(ioShared, "PYE") : Constant(ioShared, "PYB");
        // A component placed by offset takes the sibling's size by default, even over its own
        // image's: edges 20 and 120 give a width of 100. The image size is kept apart in imageW
        // and imageH because "scale" still needs it.
        defaultW = Constant(ioShared, "PXE") - Constant(ioShared, "PXB");
        defaultH = Constant(ioShared, "PYE") - Constant(ioShared, "PYB");
    }

    // 5. Position: "x" over "center-x" over "offset-x".
    const bool centreX = r.Has("center-x") && !offsetX && !r.Has("x");
    if (centreX)
        x = r.Expression("center-x");
    const bool centreY = r.Has("center-y") && !offsetY && !r.Has("y");
    if (centreY)
        y = r.Expression("center-y");
    // Here -1 stands for no position yet, so x becomes a required attribute when neither an offset
    // nor a centre supplied one.
    if (x == -1)
        XMLUtils::CheckRequiredAttribute(r.Find("x"), __FILE__, __LINE__, "x", title);
    // Read last so that an explicit x replaces a position derived from an offset.
    if (r.Has("x"))
        x = r.Expression("x");
    if (y == -1)
        XMLUtils::CheckRequiredAttribute(r.Find("y"), __FILE__, __LINE__, "y", title);
    if (r.Has("y"))
        y = r.Expression("y");

    // 6. Size; "FILL" is the room left in the parent while each is evaluated.
    const double pw = Constant(ioShared, "PW");
    const double ph = Constant(ioShared, "PH");
    // For a centred component the room is twice the distance to the nearer edge, so that both
    // sides fit. In a parent 300 wide with the centre at 100, FILL is 2 * min(200, 100) = 200; for
    // a left edge at 100 it is also 200, but counted to the right only.
    SetConstant(ioShared, "FILL", centreX ? 2 * std::min(pw - x, x) : pw - x);
    double w = defaultW;
    if (defaultW == -1)
        XMLUtils::CheckRequiredAttribute(r.Find("w"), __FILE__, __LINE__, "w", title);
    // "scale" is a keyword and not an expression, so it must be kept away from the evaluator. The
    // width then waits until the height is known.
    const bool scaleW = r.Has("w") && r.Text("w") == "scale";
    if (r.Has("w") && !scaleW)
        w = r.Expression("w");
    // FILL is reused for the vertical axis, so this has to come after the width expression and
    // before the height expression.
    SetConstant(ioShared, "FILL", centreY ? 2 * std::min(ph - y, y) : ph - y);
    double h = defaultH;
    if (defaultH == -1)
        XMLUtils::CheckRequiredAttribute(r.Find("h"), __FILE__, __LINE__, "h", title);
    // Both image dimensions are tested because one is multiplied and the other divides. The -1 for
    // an unknown size and a size of 0 are both refused.
    const auto requireImageSize = [&] {
        if (!(imageW > 0 && imageH > 0))
            Fail(title + ": 'scale' is available only when using an image to deduce the size.");
    };
    if (r.Has("h") && r.Text("h") == "scale")
    {
        requireImageSize();
        if (scaleW)
            Fail(title + ": can't use 'scale' for both w and h.");
        // Keeps the image's proportions: a 200 by 50 image with w = 100 gives h = 50 * 100 / 200 =
        // 25.
        h = imageH * w / imageW;
    }
    else if (r.Has("h"))
        h = r.Expression("h");
    // Written as a negation so that not-a-number is refused too. It precedes the width scaling,
    // which multiplies by this height.
    if (!(h > 0))
        Fail("Height is negative or null for component " + title + " (h=" + Number(h) + ")");
    if (scaleW)
    {
        requireImageSize();
        // The reverse of the height rule: a 200 by 50 image with h = 20 gives w = 20 * 200 / 50 =
        // 80.
        w = h * imageW / imageH;
    }
    // Past this point both sizes are above zero, which the divisions by W and H in
    // InitLookAndBehaviourFromXML depend on.
    if (!(w > 0))
        Fail("Width is negative or null for component " + title + " (w=" + Number(w) + ")");

    // 7 to 10. Behaviour flags read on the way.
    if (r.Has("check-bounds"))
        mCheckBounds = r.StrictBool("check-bounds");
    if (r.Has("should-save-bounds"))
        SetShouldSaveBounds(r.StrictBool("should-save-bounds"));
    const bool isResizing = r.Has("is-resizing") && r.Expression("is-resizing") > 0;
    const bool desktop = r.Has("using-desktop-scale") && r.StrictBool("using-desktop-scale");
    const bool scale = r.ExpressionBool("using-scale", false);
    if (r.Has("is-resizing") || r.Has("using-desktop-scale") || scale)
    {
        if (scale && desktop)
            Fail(title + ": Can't use both 'using-scale' and 'using-desktop-scale'");
        // Scaling wins over desktop scaling, which wins over plain resizing. When one of the
        // attributes is present but switched off, as with is-resizing="0", the mode is set to
        // None; when none is present the earlier mode stays.
        mResizeMode = scale ? UsingScale : desktop ? UsingDesktopScale : isResizing ? Resizing : None;
    }
    if (r.Has("save-buffer-to-image"))
        setBufferedToImage(r.StrictBool("save-buffer-to-image"));
    if (r.Has("is-opaque"))
        setOpaque(r.StrictBool("is-opaque"));

    // 11. Placement, checked against the parent when the build and the component ask for it.
    if (centreX)
        x -= w / 2;
    if (centreY)
        y -= h / 2;
    if (ioShared.mCheckBounds && mCheckBounds && parent != nullptr)
    {
        const std::string parentName = parent->getName().toStdString();
        if (!(x >= 0))
            Fail("Position X is negative for component " + title + " (x=" + Number(x) + ")");
        if (y < 0)
            Fail("Position Y is negative for component " + title + " (y=" + Number(y) + ")");
        // The check uses the unrounded values, so it is stricter than the final pixels: x = 0.5
        // and w = 99.6 fail in a parent 100 wide, though they would be stored as 0 and 99.
        if (x + w > parent->getWidth())
            Fail("Horizontal Bounds Failure: " + title + " (x:" + Number(x) + ",w:" + Number(w) +
                 ",right:" + Number(x + w) + ") Parent : " + parentName + " (w:" + std::to_string(parent->getWidth()) +
                 ")\n");
        if (y + h > parent->getHeight())
            Fail("Vertical Bounds Failure: " + title + " (y:" + Number(y) + ",h:" + Number(h) + ",bot:" +
                 Number(y + h) + ") Parent : " + parentName + " (h:" + std::to_string(parent->getHeight()) + ")\n");
    }
    // The placement as read from the document is kept apart from the live bounds, already in whole
    // pixels.
    mXmlBounds[0] = WholePixels(x);
    mXmlBounds[1] = WholePixels(y);
    mXmlBounds[2] = WholePixels(w);
    mXmlBounds[3] = WholePixels(h);
    setBounds(mXmlBounds[0], mXmlBounds[1], mXmlBounds[2], mXmlBounds[3]);

    // 12. The component's own size for the expressions of its drawables.
    SetConstant(ioShared, "THIS_W", getWidth());
    SetConstant(ioShared, "THIS_H", getHeight());

    InitLookAndBehaviourFromXML(inNode, style, ioShared, w, h);
}

// Needs the component's bounds and the THIS_W and THIS_H constants already set, and a width and
// height above zero. It erases those two constants near its end, so whatever uses them has to be
// read before step 32.
void SmartComponent::InitLookAndBehaviourFromXML(const rapidxml::xml_node<char>* inNode,
                                                 const rapidxml::xml_node<char>* inStyle, SShared& ioShared,
                                                 double inWidth, double inHeight)
{
    const Reader r{inNode, inStyle, ioShared};
    const std::string title = GetTitle();
    const double W = inWidth;
    const double H = inHeight;

    // 13. The look of the three states.
    InitDrawablesFromXML(inNode, inStyle, ioShared);

    // 14. A region the component does not paint, as fractions of its size.
    if (r.Has("excluded-region"))
    {
        std::vector<std::string> parts;
        SplitString(r.Resolved("excluded-region"), parts, ",", true);
        if (parts.size() != 4)
            Fail("Excluded region must explicit x, y, w & h coordinates for component " + title);
        const double ew = r.ExpressionText(parts[2]);
        const double eh = r.ExpressionText(parts[3]);
        // The letter c centres the region on that axis: in a width of 200, a region 50 wide starts
        // at (200 - 50) / 2 = 75.
        const double ex = parts[0] == "c" ? (W - ew) / 2 : r.ExpressionText(parts[0]);
        const double ey = parts[1] == "c" ? (H - eh) / 2 : r.ExpressionText(parts[1]);
        // Stored as fractions so that the region follows later size changes: a start of 75 and a
        // width of 50 in 200 become 0.375 and 0.25.
        mExcludedRegion[0] = float(ex / W);
        mExcludedRegion[1] = float(ey / H);
        mExcludedRegion[2] = float(ew / W);
        mExcludedRegion[3] = float(eh / H);
    }

    // 15. Painting beyond the edges (shadows, glows).
    if (r.Has("extend-painting-bounds-by"))
    {
        std::vector<std::string> parts;
        SplitString(r.Resolved("extend-painting-bounds-by"), parts, ",", true);
        // Text that resolves to no parts leaves the painting bounds alone instead of failing; a
        // list of another length than four is an error.
        if (!parts.empty())
        {
            if (parts.size() != 4)
                Fail("Extended painting bounds must explicit l, t, r & b offsets for component " + title);
            const double l = r.ExpressionText(parts[0]);
            const double t = r.ExpressionText(parts[1]);
            const double rr = r.ExpressionText(parts[2]);
            const double b = r.ExpressionText(parts[3]);
            // The first two are an origin and the last two a size, all relative to the component.
            // With W = 100, 10 on the left and 20 on the right give an origin of -0.1 and a width
            // of 1.3.
            mPaintingBounds[0] = -l / W;
            mPaintingBounds[1] = -t / H;
            mPaintingBounds[2] = 1 + (l + rr) / W;
            mPaintingBounds[3] = 1 + (t + b) / H;
        }
    }

    // 16. Hit testing, mouse and the hover background image.
    if (r.Has("alpha-hit-test"))
        mIgnoreAlphaInHitTest = !r.StrictBool("alpha-hit-test");
    if (r.Has("alpha-hit-test-threshold"))
        mAlphaHitTestThreshold = float(std::atof(std::string(r.Text("alpha-hit-test-threshold")).c_str()));
    // Acts only when interception is switched off; the component then lets clicks through, and its
    // children still receive them only if allow-click-on-children is on.
    if (r.Has("intercept-mouse") && !r.ExpressionBool("intercept-mouse", true))
        setInterceptsMouseClicks(false, r.ExpressionBool("allow-click-on-children", false));
    // Two spellings are accepted. hover-bg-image wins when both are present, and the other is then
    // not read.
    const char* hoverImageName = r.Has("hover-bg-image") ? "hover-bg-image" : "bg-image-hover";
    if (r.Has(hoverImageName))
    {
        const std::string image = r.Resolved(hoverImageName);
        if (!SetImageAttribute("bg-image-hover", image, true))
            Fail("Can't find background image hover " + image + " for component " + title);
    }

    // 17. Background image options.
    mBgImageCorners = r.ExpressionBool("bg-image-corners", false);
    // A margin as wide as the component or wider is dropped without an error, and the member keeps
    // its earlier value.
    if (const float margin = r.BoundedFloat("bg-image-margin-x", 0.0f); margin < getWidth())
        mBgImageMarginX = margin;
    if (const float margin = r.BoundedFloat("bg-image-margin-y", 0.0f); margin < getHeight())
        mBgImageMarginY = margin;

    // 18. Colours of the states.
    InitStateColoursFromXML(inNode, inStyle, ioShared);
    if (r.Has("disable-color"))
        mDisableColour = r.Colour("disable-color");
    if (r.Has("opengl-overlay-color"))
        mOpenGLOverlayColour = r.Colour("opengl-overlay-color");

    // 19 to 22. Enablement, url, rotation, tooltip, hiding.
    if (r.Has("disable"))
        setEnabled(!XMLUtils::ParseBoolAttribute(r.Find("disable"), r.ElementName(), ioShared.mDoubleConstants,
                                                 ioShared.mStringConstants, ioShared.mMacroMode));
    if (r.Has("react-to-mouse-when-disabled"))
        mReactToMouseWhenDisabled = r.ExpressionBool("react-to-mouse-when-disabled", false);
    if (r.Has("url"))
        SetUrl(r.Resolved("url"));
    SetRotation(r.BoundedFloat("rotate", 0.0f));
    if (r.Has("tooltip"))
        mTooltip = r.Resolved("tooltip");
    // These are read without asking Has, so an absent attribute sets the default shown here and
    // does not keep an earlier value.
    mTooltipDelayMs = r.BoundedInt("tooltip-delay-ms", 350);
    mTooltipOffsetX = r.BoundedFloat("tooltip-offset-x", 1.0f);
    mTooltipOffsetXLeft = r.BoundedFloat("tooltip-offset-x-left", 1.0f);
    mTooltipOffsetY = r.BoundedFloat("tooltip-offset-y", 1.0f);
    mTooltipOnLeft = r.ExpressionBool("tooltip-on-left", false);
    if (r.Has("tooltip-container"))
    {
        const std::string name = r.Resolved("tooltip-container");
        // The container is looked up by name among components already registered, so it has to be
        // registered before this element is read.
        const auto found = ioShared.mSharedComponents.find(name);
        if (found == ioShared.mSharedComponents.end())
            Fail("The tooltip container " + name + " has not been found.");
        mTooltipContainer = found->second;
    }
    // Evaluated as a number: anything above zero hides the component, while zero or a negative
    // result leaves it as it is.
    if (r.Has("hide") && r.Expression("hide") > 0)
        Close();

    // 23. Clipping the children to the outline.
    if (r.Has("clip-children") && r.StrictBool("clip-children"))
    {
        if (r.Has("excluded-region"))
            Fail(title + ": excluded-region and clip-children are incompatible");
        mClipChildren = true;
        mClipInsideBorders = r.Has("clip-inside-borders") && r.StrictBool("clip-inside-borders");
    }
    else
        mClipChildren = false;

    // 24. Window flags and hosting.
    setBroughtToFrontOnMouseClick(r.Has("bring-to-front-on-click") && r.StrictBool("bring-to-front-on-click"));
    // Comes after the general disable attribute and can only add to it: a hosted build may hide or
    // disable a component here, but does not show or enable one.
    if (ioShared.mHosted)
    {
        if (r.Has("hide-if-hosted") && r.StrictBool("hide-if-hosted"))
            Close();
        if (r.Has("disable-if-hosted") && r.StrictBool("disable-if-hosted"))
            setEnabled(false);
    }

    // 25. Noise over the background.
    if (r.ExpressionBool("bg-noise", false))
    {
        mBgNoise = true;
        // The texture is required only while the noise is switched on, so an element with bg-noise
        // off may leave it out.
        XMLUtils::CheckRequiredAttribute(r.Find("bg-noise-texture"), __FILE__, __LINE__, "bg-noise-texture", "");
        SetImageAttribute("bg-noise-texture", r.Resolved("bg-noise-texture"), true);
        mBgNoiseAlpha = r.BoundedFloat("bg-noise-alpha", 1.0f);
    }

    // 26. Fitting the size to the text.
    InitTextFittingFromXML(inNode, inStyle, ioShared);

    // 27. Where popups opened from this component appear.
    const std::string popup = XMLUtils::GetResolvedStringAttribute(ioShared, "popup-position", inNode, inStyle, "");
    if (!popup.empty())
    {
        std::vector<std::string> parts;
        SplitString(popup, parts, ",", true);
        // The value must be exactly two integers, so "10,-5" gives the position 10, -5. Both parts
        // are checked before conversion so that the error names the component.
        if (parts.size() != 2)
            Fail("Poupup position must be defined as a string \"x,y\" for component " + title);
        if (!IsInteger(parts[0]) || !IsInteger(parts[1]))
            Fail("x and y position for popup must be integers for component " + title);
        mPopupPosition = {std::stoi(parts[0]), std::stoi(parts[1])};
    }

    // 28. A look-and-feel of the component's own.
    const Node* lookAndFeel = inNode->first_node("lookandfeel");
    if (lookAndFeel == nullptr && inStyle != nullptr)
        lookAndFeel = inStyle->first_node("lookandfeel");
    if (lookAndFeel != nullptr)
    {
        auto own = std::make_unique<BaseLookAndFeel>(title, getLookAndFeel());
        // JUCE components do not own their look-and-feel. The old one is detached first because
        // the assignment below destroys it while the component would still refer to it.
        if (mLookAndFeel != nullptr)
            setLookAndFeel(nullptr);
        mLookAndFeel = std::move(own);
        mLookAndFeel->InitFromXML(lookAndFeel, ioShared);
        // Installed only after it has been filled from the XML, because JUCE notifies the
        // component at this call and the new settings should be in place by then.
        setLookAndFeel(mLookAndFeel.get());
    }

    // 29. Effects around and inside the outline.
    if (auto effects = ComponentFXStack::ReadFromXML(*this, mDrawable, inNode, inStyle, ioShared))
        mComponentFX = std::move(effects);

    // 30. The widget's own attributes.
    InitSpecificFromXML(inNode, inStyle, ioShared);

    // 31. The host flag, once per process.
    static const bool once = [&] {
        gHostCodeTwoFlagSet = ioShared.mHostApplicationCode == 2;
        return true;
    }();
    (void)once;

    // 32. The component's own size is no constant of its siblings.
    ioShared.mDoubleConstants.erase("THIS_W");
    ioShared.mDoubleConstants.erase("THIS_H");

    // 33. Child drawables are read in their own sizes' terms.
    if (const Node* graphics = inNode->first_node("graphics"))
    {
        // For the child drawables this component takes the parent's role: PW and PH become its own
        // unrounded size. The sibling edges and FILL are removed because they describe the
        // component's surroundings, not its inside. A later component with a parent sets PW and PH
        // afresh in step 2.
        SetConstant(ioShared, "PW", W);
        SetConstant(ioShared, "PH", H);
        for (const char* name : {"PXB", "PXE", "PXC", "PYB", "PYE", "PYC", "FILL"})
            ioShared.mDoubleConstants.erase(name);
        InitGraphicsFromXML(*graphics, ioShared);
    }
}

void SmartComponent::ReadClickOnMouseDown(const rapidxml::xml_node<char>* inNode,
                                          const rapidxml::xml_node<char>* inStyle)
{
    // Without the attribute the member keeps its value. The element's name is passed along with
    // the attribute's name to identify the place to the parser.
    if (const auto* attribute = XMLUtils::FindAttribute("istrigonmousedown", inNode, inStyle))
        mClickOnMouseDown = xml_tools::ParseBool(XMLUtils::AttributeText(attribute),
                                                 std::string(inNode->name(), inNode->name_size()), "istrigonmousedown");
}

void SmartComponent::InitDrawablesFromXML(const rapidxml::xml_node<char>* inNode,
                                          const rapidxml::xml_node<char>* inStyle, SShared& ioShared)
{
    // Starts at 0, 0 because the drawable lives in the component's own coordinates. The component
    // must already have its bounds when this is called.
    mDrawable.SetBounds({0.0f, 0.0f, float(getWidth()), float(getHeight())});
    mDrawable.InitFromXML(inNode, inStyle, ioShared, "", false);
    // Hovering changes the look when the element gives a hover look.
    if (XMLUtils::HasPrefixedAttribute("hover-", inNode, inStyle))
    {
        // Uses the same reader as the normal look, with the prefix selecting the attributes. Mouse
        // repaints are switched on along with it, since the look has to change when the pointer
        // enters or leaves.
        mHoverLook.Get().InitFromXML(inNode, inStyle, ioShared, "hover-", false);
        SetRepaintsOnMouseActivity(true);
    }
    if (XMLUtils::HasPrefixedAttribute("disable-", inNode, inStyle))
        mDisabledLook.Get().InitFromXML(inNode, inStyle, ioShared, "disable-", false);
}

void SmartComponent::InitStateColoursFromXML(const rapidxml::xml_node<char>* inNode,
                                             const rapidxml::xml_node<char>* inStyle, SShared& ioShared)
{
    const Reader r{inNode, inStyle, ioShared};
    // The layers notify their repaint handler only when the colour changes.
    if (r.Has("hover-color"))
        mHoverLook.Get().mBackground.SetColour(r.Colour("hover-color"));
    if (r.Has("bg-disable-color"))
        mDisabledLook.Get().mBackground.SetColour(r.Colour("bg-disable-color"));
    if (r.Has("text-disable-color"))
        mDisabledLook.Get().SetTextColour(r.Colour("text-disable-color"));
    if (r.Has("border-disable-color"))
        mDisabledLook.Get().mBorder.SetColour(r.Colour("border-disable-color"));
}

void SmartComponent::InitGraphicsFromXML(const rapidxml::xml_node<char>& inGraphics, SShared& ioShared)
{
    for (const Node* child = inGraphics.first_node(); child != nullptr; child = child->next_sibling())
    {
        // The node list can also hold text or comments between the elements; these are passed
        // over, as they have neither a tag nor a title.
        if (child->type() != rapidxml::node_element)
            continue;
        const Node* style = GetStyleNode(ioShared, child->first_attribute("predefined-style"));
        const rapidxml::xml_attribute<char>* titleAttribute = child->first_attribute("title");
        // Checked before the tag is looked at, because the title both names the new drawable and
        // appears in the error for an unknown type.
        XMLUtils::CheckRequiredAttribute(titleAttribute, __FILE__, __LINE__, "title", "");
        const std::string title = ioShared.ResolveText(XMLUtils::AttributeText(titleAttribute));
        const std::string_view tag(child->name(), child->name_size());
        std::unique_ptr<IDrawable> drawable;
        if (tag == "drawable")
            drawable = std::make_unique<ADrawable>(title);
        else if (tag == "line")
            drawable = std::make_unique<DrawableLine>(title);
        else if (tag == "drawable-image")
            drawable = std::make_unique<DrawableImage>(title);
        else
            throw CException("Unknown drawable type : " + std::string(tag) + " for drawable " + title,
                             "GetSmartComponentAttribute", __LINE__);
        // Each drawable starts with the component's full area, set before its attributes are read.
        drawable->SetBounds({0.0f, 0.0f, float(getWidth()), float(getHeight())});
        drawable->InitFromXML(child, style, ioShared, "", true);
        // Ownership passes to the component, and the drawables are added in document order.
        AddDrawable(std::move(drawable));
    }
}

void SmartComponent::InitTextFittingFromXML(const rapidxml::xml_node<char>* inNode,
                                            const rapidxml::xml_node<char>* inStyle, SShared& ioShared)
{
    const Reader r{inNode, inStyle, ioShared};
    const bool fitHeight = r.ExpressionBool("fit-height-to-text", false);
    const bool fitWidth = r.ExpressionBool("fit-width-to-text", false);
    // Read from the drawable and not from the attribute, so it also reflects whatever
    // InitDrawablesFromXML set up.
    const bool multiline = mDrawable.mText.GetLayoutMode() == TextDrawable::LayoutMode::Multiline;
    if (fitHeight && fitWidth)
        Fail(GetTitle() + ": fit-height-to-text and fit-width-to-text are incompatible");
    if (fitHeight)
    {
        if (mDrawable.mText.GetEllipsize())
            Fail(GetTitle() + ": fit-height-to-text=\"1\" is not compatible with ellipsize=\"1\"");
        // The flag is set for single-line text as well, but the padding is read and the height
        // fitted at once only for multiline text.
        SetFitHeightToText(true);
        if (multiline)
        {
            mPaddingForFitToText = r.BoundedInt("padding-for-fit-to-text", 0);
            FitHeightToText(mDrawable.GetText(), 0);
        }
    }
    else if (fitWidth)
    {
        if (multiline)
            Fail(GetTitle() + ": fit-width-to-text and text-multiline are incompatible");
        SetFitWidthToText(true);
        // The padding has to be stored before the fitting call that follows it.
        mPaddingForFitToText = r.BoundedInt("padding-for-fit-to-text", 0);
        FitWidthToText();
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
