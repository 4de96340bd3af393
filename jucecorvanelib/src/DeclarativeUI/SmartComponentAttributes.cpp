// The attribute table of every smart component (section "smartcomponent"); widget classes start
// their own tables as copies of it. The title is the name of the component's drawable.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

AttributesMap& AttributesMap::DefImage(std::string_view inName)
{
    const std::string name(inName);
    Attribute record;
    record.mType = AttributeType::String;
    record.mDefault = AttributeValue(std::string());
    record.mGetter = [name](const AttributesHolder& inHolder) {
        return AttributeValue(dynamic_cast<const SmartComponent&>(inHolder).GetImageAttributeText(name));
    };
    record.mSetter = [name](AttributesHolder& ioHolder, const AttributeValue& inValue) {
        const std::string& text = inValue;
        dynamic_cast<SmartComponent&>(ioHolder).SetImageAttribute(name, text, true);
    };
    record.mFlags = AttributeFlags::Image;
    FindOrAdd(inName) = std::move(record);
    return *this;
}

struct SmartComponentAttributes
{
    using C = SmartComponent;

    static AttributesMap Build()
    {
        const auto tooltip = [](AttributesMap& ioTable) -> AttributesMap& {
            return ioTable.DefReadWrite("tooltip", &C::mTooltip, "");
        };
        // Every drawable attribute acts on the component's own drawable, and again behind
        // "hover-" and "disable-" on the hover and disabled drawables.
        AttributesMap table("smartcomponent");
        table.DefSubMap("", &C::mDrawable, ADrawable::GetClassAttributesMap())
            .DefSubMap<C, ADrawable>(
                "hover-", [](const C& c) -> const ADrawable& { return c.mHoverLook.Read(); },
                [](C& c) -> ADrawable& { return c.mHoverLook.Get(); }, ADrawable::GetClassAttributesMap(),
                AttributeFlags::ReadsThrough)
            .DefSubMap<C, ADrawable>(
                "disable-", [](const C& c) -> const ADrawable& { return c.mDisabledLook.Read(); },
                [](C& c) -> ADrawable& { return c.mDisabledLook.Get(); }, ADrawable::GetClassAttributesMap(),
                AttributeFlags::ReadsThrough);
        table
            .DefAccessors(
                "title", [](const C& c) -> const std::string& { return c.mDrawable.GetName(); },
                [](C& c, const std::string& v) {
                    c.mDrawable.SetName(v);
                    c.setName(ToJuceString(v));
                },
                std::string(),
                AttributeFlags::NotCopied)
            .DefAccessors(
                "x", [](const juce::Component& c) { return c.getX(); },
                [](juce::Component& c, int v) { c.setBounds(v, c.getY(), c.getWidth(), c.getHeight()); }, 0)
            .DefAccessors(
                "y", [](const juce::Component& c) { return c.getY(); },
                [](juce::Component& c, int v) { c.setBounds(c.getX(), v, c.getWidth(), c.getHeight()); }, 0)
            .DefAccessors(
                "w", [](const juce::Component& c) { return c.getWidth(); }, [](C& c, int v) { c.SetWidth(v); }, 0)
            .DefAccessors(
                "h", [](const juce::Component& c) { return c.getHeight(); }, [](C& c, int v) { c.SetHeight(v); }, 0)
            .DefImage("bg-image")
            .DefImage("bg-image-hover")
            .DefImage("disable-bg-image")
            .DefReadWrite("bg-image-margin-x", &C::mBgImageMarginX, 0.0f)
            .DefReadWrite("bg-image-margin-y", &C::mBgImageMarginY, 0.0f)
            .DefReadWrite("bg-image-corners", &C::mBgImageCorners, false)
            // The state colours read the nearest colour set along the state's chain.
            .DefAccessors(
                "hover-color", [](const C& c) { return c.mHoverLook.Read().mBackground.GetColour(); },
                [](C& c, juce::Colour v) {
                    // Transparent white stands for "no hover colour".
                    const bool unset = v == juce::Colour(0x00FFFFFFu);
                    if (!unset)
                        c.mHoverLook.Get().mBackground.SetColour(v);
                    else if (ADrawable* hover = c.mHoverLook.Find())
                        hover->mBackground.ClearColour();
                    c.SetRepaintsOnMouseActivity(!unset);
                },
                juce::Colour(0x00FFFFFFu), AttributeFlags::ReadsThrough)
            .DefAccessors(
                "bg-disable-color", [](const C& c) { return c.mDisabledLook.Read().mBackground.GetColour(); },
                [](C& c, juce::Colour v) { c.mDisabledLook.Get().mBackground.SetColour(v); }, juce::Colour(0x00FFFFFFu),
                AttributeFlags::ReadsThrough)
            .DefAccessors(
                "text-disable-color", [](const C& c) { return c.mDisabledLook.Read().mText.GetColour(); },
                [](C& c, juce::Colour v) { c.mDisabledLook.Get().SetTextColour(v); }, juce::Colour(0x00FFFFFFu),
                AttributeFlags::ReadsThrough)
            .DefAccessors(
                "border-disable-color", [](const C& c) { return c.mDisabledLook.Read().mBorder.GetColour(); },
                [](C& c, juce::Colour v) { c.mDisabledLook.Get().mBorder.SetColour(v); }, juce::Colour(0x00FFFFFFu),
                AttributeFlags::ReadsThrough)
            .DefAccessors(
                "disable", [](const C& c) { return !c.isEnabled(); }, [](C& c, bool v) { c.setEnabled(!v); }, false);
        tooltip(table)
            .DefReadWrite("react-to-mouse-when-disabled", &C::mReactToMouseWhenDisabled, false)
            .DefAccessors(
                "url", [](const C& c) -> const std::string& { return c.GetUrl(); },
                [](C& c, const std::string& v) { c.SetUrl(v); }, std::string());
        tooltip(table)
            .DefReadWrite("tooltip-delay-ms", &C::mTooltipDelayMs, 350)
            .DefReadWrite("check-bounds", &C::mCheckBounds, true)
            .DefAccessors(
                "should-save-bounds", [](const C& c) { return c.GetShouldSaveBounds(); },
                [](C& c, bool v) { c.SetShouldSaveBounds(v); }, true)
            .DefAccessors(
                "alpha-hit-test", [](const C& c) { return !c.mIgnoreAlphaInHitTest; },
                [](C& c, bool v) { c.mIgnoreAlphaInHitTest = !v; }, true)
            .DefReadWrite("alpha-hit-test-threshold", &C::mAlphaHitTestThreshold, 64.0f / 255.0f)
            .DefAccessors(
                "intercept-mouse", [](const C& c) { return InterceptsSelf(c); },
                [](C& c, bool v) { c.setInterceptsMouseClicks(v, InterceptsChildren(c)); }, true)
            .DefAccessors(
                "allow-click-on-children", [](const C& c) { return InterceptsChildren(c); },
                [](C& c, bool v) { c.setInterceptsMouseClicks(InterceptsSelf(c), v); }, false)
            .DefAccessors(
                "hide", [](const C& c) { return !c.isVisible(); }, [](C& c, int v) { c.CloseOrOpen(v); }, false)
            .DefAccessors(
                "is-resizing", [](const C& c) { return c.mResizeMode != C::None; },
                [](C& c, bool v) { c.mResizeMode = v ? C::Resizing : C::None; }, true)
            .DefAccessors(
                "using-scale", [](const C& c) { return c.mResizeMode == C::UsingScale; },
                [](C& c, bool v) {
                    if (v)
                        c.mResizeMode = C::UsingScale;
                },
                false)
            .DefAccessors(
                "using-desktop-scale", [](const C& c) { return c.mResizeMode == C::UsingDesktopScale; },
                [](C& c, bool v) {
                    if (v)
                        c.mResizeMode = C::UsingDesktopScale;
                },
                false)
            .DefAccessors(
                "save-buffer-to-image",
                [](const C& c) { return c.getCachedComponentImage() != nullptr; },
                [](juce::Component& c, bool v) { c.setBufferedToImage(v); }, false)
            .DefAccessors(
                "is-opaque", [](const juce::Component& c) { return c.isOpaque(); },
                [](juce::Component& c, bool v) { c.setOpaque(v); }, false)
            .DefAccessors(
                "fit-height-to-text", [](const C& c) { return c.GetFitHeightToText(); },
                [](C& c, bool v) { c.SetFitHeightToText(v); }, false)
            .DefAccessors(
                "fit-width-to-text", [](const C& c) { return c.GetFitWidthToText(); },
                [](C& c, bool v) { c.SetFitWidthToText(v); }, false)
            .DefReadWrite("padding-for-fit-to-text", &C::mPaddingForFitToText, 0);
        DefFlex(table, "flex", &FlexItemSettings::flex, -1);
        DefFlex(table, "flex-order", &FlexItemSettings::order, 0);
        DefFlex(table, "flex-margin-left", &FlexItemSettings::marginLeft, 0);
        DefFlex(table, "flex-margin-right", &FlexItemSettings::marginRight, 0);
        DefFlex(table, "flex-margin-top", &FlexItemSettings::marginTop, 0);
        DefFlex(table, "flex-margin-bottom", &FlexItemSettings::marginBottom, 0);
        DefFlex(table, "min-width", &FlexItemSettings::minWidth, 0);
        DefFlex(table, "max-width", &FlexItemSettings::maxWidth, -1);
        DefFlex(table, "min-height", &FlexItemSettings::minHeight, 0);
        DefFlex(table, "max-height", &FlexItemSettings::maxHeight, -1);
        DefFlex(table, "align-self", &FlexItemSettings::alignSelf, juce::FlexItem::AlignSelf::autoAlign);
        DefFlex(table, "force-scale-resize", &FlexItemSettings::forceScaleResize, true);
        table
            .DefAccessors(
                "bring-to-front-on-click", [](const juce::Component& c) { return c.isBroughtToFrontOnMouseClick(); },
                [](juce::Component& c, bool v) { c.setBroughtToFrontOnMouseClick(v); }, false)
            .DefAccessors(
                "juceRepaintOnMouseActivity", [](const C& c) { return c.GetRepaintsOnMouseActivity(); },
                [](C& c, bool v) { c.SetRepaintsOnMouseActivity(v); }, false);
        return table;
    }

    // A field of the flex-item settings, stored without comparison or repaint.
    template <typename T>
    static void DefFlex(AttributesMap& ioTable, std::string_view inName, T FlexItemSettings::*inField, T inDefault)
    {
        ioTable.DefAccessors(
            inName, [inField](const C& c) { return c.mFlexItem.*inField; },
            [inField](C& c, T v) { c.mFlexItem.*inField = v; }, AttributeValue(inDefault));
    }

    static bool InterceptsSelf(const C& inComponent)
    {
        bool self = false;
        bool children = false;
        inComponent.getInterceptsMouseClicks(self, children);
        return self;
    }

    static bool InterceptsChildren(const C& inComponent)
    {
        bool self = false;
        bool children = false;
        inComponent.getInterceptsMouseClicks(self, children);
        return children;
    }
};

const AttributesMap& SmartComponent::GetAttributesMap() const
{
    static const AttributesMap table = SmartComponentAttributes::Build();
    return table;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
