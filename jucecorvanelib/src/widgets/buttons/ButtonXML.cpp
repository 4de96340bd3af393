// The button's vocabulary: the element's attributes, its attribute table (section "button"), its
// six toggle signals and its named slots.

#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
// Goes with __LINE__ into each CException thrown from the code below, so the error names its
// source.
constexpr const char* kButtonXMLSource = "jucecorvanelib/src/widgets/buttons/Button";
// The largest finite float, handed to the bounded reads of the switch lengths in
// ReadSwitchAttributes so that the bound excludes no finite value.
constexpr float kButtonXMLMaxFloat = std::numeric_limits<float>::max();

// Finds the style named by the element. first_attribute returns null when "predefined-style" is
// not written, and that null goes on to GetStyleNode. The result is passed beside the element to
// the attribute reads below, so a style can supply attributes too.
const Node* StyleOf(const Node* inNode, SShared& ioShared)
{
    return GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
}

// RapidXML can leave names without a terminating zero, depending on its parse flags, so the length
// has to come from name_size().
std::string NodeName(const Node* inNode)
{
    return std::string(inNode->name(), inNode->name_size());
}

// A plain boolean ("true", "false", "1", "0").
std::optional<bool> PlainBool(const Node* inNode, const Node* inStyle, std::string_view inName)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
    // Absent stays distinct from "false". ReadToggleAttributes needs the difference for
    // "monostable" and "istrigonmousedown", where an unwritten attribute must leave the earlier
    // values alone.
    if (attribute == nullptr)
        return std::nullopt;
    return xml_tools::ParseBool(XMLUtils::AttributeText(attribute), NodeName(inNode), inName);
}

// A colour attribute of the toggle attributes: absent is unset, and unset may not be written.
juce::Colour ToggleColour(const Node* inNode, const Node* inStyle, SShared& ioShared, std::string_view inName)
{
    const auto colour = AColour::GetOptionalColourAttribute(inName, inNode, inStyle, ioShared);
    if (!colour.has_value())
        return juce::Colour(ButtonBase::kUnsetArgb);
    // The unset colour doubles as the mark for "not written", so a written colour with that very
    // value could not be told from an absent one. It is rejected with an error instead of being
    // ignored.
    if (ButtonBase::IsUnset(*colour))
        throw CException("Cannot use transparentwhite colour for attribute " + std::string(inName) +
                             " on component " + NodeName(inNode) + "as it is the default value",
                         kButtonXMLSource, __LINE__);
    return *colour;
}

// A colour written as hexadecimal ARGB text; a text that does not convert is the unset colour.
juce::Colour ColourFromSlotText(const std::string& inText)
{
    try
    {
        // Base 16 accepts an optional 0x prefix, and stoul stops at the first character that is
        // not a hexadecimal digit. All eight digits matter: "ffff0000" is opaque red, while
        // "ff0000" has alpha 0 and is fully transparent.
        return juce::Colour(static_cast<juce::uint32>(std::stoul(inText, nullptr, 16)));
    }
    catch (const std::logic_error&)
    {
        // std::invalid_argument (no digits at all, as in "red") and std::out_of_range both derive
        // from std::logic_error, so neither of them leaves the slot that called this.
        return juce::Colour(ButtonBase::kUnsetArgb);
    }
}
} // namespace

// Collects the toggle attributes into a record without touching a button, which lets Create learn
// mIsToggle before it constructs one. Later image and click attributes overwrite what earlier,
// more general ones filled in, so the order of the reads is part of the result.
// CircularButton::Create reads its attributes through this method as well.
Button::ToggleAttributes Button::ReadToggleAttributes(const Node* inNode, SShared& ioShared)
{
    const Node* style = StyleOf(inNode, ioShared);
    // Gives an empty string for an absent attribute, so an attribute written as "" counts as
    // absent in the tests below.
    const auto text = [&](std::string_view inName) {
        return XMLUtils::GetResolvedStringAttribute(ioShared, inName, inNode, style, "");
    };
    ToggleAttributes record;
    if (const std::string path = text("img-path"); !path.empty())
    {
        // Looked up only in this branch: "no-hover-img" has no effect without "img-path".
        const bool noHover = PlainBool(inNode, style, "no-hover-img").value_or(false);
        // With "img-path" set to "knob" the names are knobOn.png, knobOff.png, knobHoverOn.png and
        // knobHoverOff.png. With "no-hover-img" the hover states reuse knobOn.png and knobOff.png.
        record.mImageOn = path + "On.png";
        record.mImageOff = path + "Off.png";
        record.mImageHoverOn = noHover ? record.mImageOn : path + "HoverOn.png";
        record.mImageHoverOff = noHover ? record.mImageOff : path + "HoverOff.png";
    }
    // A single image also replaces the hover image of its state, even one derived from "img-path".
    // With "img-path" "knob" and "img-on" "lit.png", both on images become lit.png, and
    // knobHoverOn.png is dropped unless "img-hover-on" names it.
    if (const std::string on = text("img-on"); !on.empty())
        record.mImageOn = record.mImageHoverOn = on;
    if (const std::string off = text("img-off"); !off.empty())
        record.mImageOff = record.mImageHoverOff = off;
    if (const std::string disabled = text("img-disable"); !disabled.empty())
        record.mImageDisabled = disabled;
    // The hover images must be read after "img-on" and "img-off", which would otherwise overwrite
    // them.
    if (const std::string hoverOff = text("img-hover-off"); !hoverOff.empty())
        record.mImageHoverOff = hoverOff;
    if (const std::string hoverOn = text("img-hover-on"); !hoverOn.empty())
        record.mImageHoverOn = hoverOn;

    if (const auto monostable = PlainBool(inNode, style, "monostable"); monostable.has_value())
    {
        // One attribute sets two fields: "true" gives mIsToggle false and mClickOnMouseDown true,
        // "false" gives the reverse. When it is not written, both keep the defaults of the record.
        record.mIsToggle = !*monostable;
        record.mClickOnMouseDown = *monostable;
    }
    record.mRightClickOnly = PlainBool(inNode, style, "right-click-only").value_or(false);
    record.mLeftClickOnly = PlainBool(inNode, style, "left-click-only").value_or(false);
    // Either flag may come from the style, so an element can end up here while writing only one of
    // them itself.
    if (record.mRightClickOnly && record.mLeftClickOnly)
        throw CException("Does not support both left-click-only and right-click-only used together.", kButtonXMLSource,
                         __LINE__);
    // Read after "monostable" so that the explicit value wins: "monostable" true with
    // "istrigonmousedown" false leaves both mIsToggle and mClickOnMouseDown false.
    if (const auto onDown = PlainBool(inNode, style, "istrigonmousedown"); onDown.has_value())
        record.mClickOnMouseDown = *onDown;

    record.mTextActive = text("text-active");
    record.mIconTextActive = XMLUtils::GetStringAttribute("icon-text-active", inNode, style, "");
    record.mTextGlowActive = PlainBool(inNode, style, "text-glow-active").value_or(false);
    record.mHoverText = text("hover-text");
    // From here on, an unset colour in the record means that the attribute was not written,
    // because ToggleColour throws when the unset value is written out.
    record.mTextColourActive = ToggleColour(inNode, style, ioShared, "text-color-active");
    record.mTextColourHover = ToggleColour(inNode, style, ioShared, "text-color-hover");
    record.mTextColourHoverActive = ToggleColour(inNode, style, ioShared, "text-color-hover-active");
    record.mBackgroundActive = ToggleColour(inNode, style, ioShared, "bg-active-color");
    record.mBorderActive = ToggleColour(inNode, style, ioShared, "border-active-color");
    record.mBorderHover = ToggleColour(inNode, style, ioShared, "border-hover-color");
    record.mBorderHoverActive = ToggleColour(inNode, style, ioShared, "border-hover-active-color");
    record.mHoverActiveColour = ToggleColour(inNode, style, ioShared, "hover-active-color");

    // Effects are numbered from 1 without gaps. The loop ends at the first missing or empty one,
    // so with "fx1" and "fx3" written only "fx1" is read.
    for (int n = 1;; ++n)
    {
        const std::string effect = text("fx" + std::to_string(n));
        if (effect.empty())
            break;
        // The flags are named after the value of the attribute, not its number: "fx1" set to
        // "glow" is controlled by "glow-on", "glow-on-state-off" and "glow-on-state-on".
        const std::string on = effect + "-on";
        const auto both = XMLUtils::GetOptionalPrefixedBool(ioShared, on, {}, inNode, style);
        // An effect with none of its flags written is on in both states. "glow-on" false with
        // "glow-on-state-on" true gives the pair (false, true).
        bool whileOff = both.value_or(true);
        whileOff = XMLUtils::GetOptionalPrefixedBool(ioShared, on + "-state-off", {}, inNode, style).value_or(whileOff);
        const bool whileOn =
            XMLUtils::GetOptionalPrefixedBool(ioShared, on + "-state-on", {}, inNode, style).value_or(whileOff);
        // The pair holds the off state first, then the on state. Each effect adds exactly one
        // pair, so element 0 belongs to "fx1", element 1 to "fx2" and so on.
        record.mFxStates.emplace_back(whileOff, whileOn);
    }
    return record;
}

// Builds the icon record for one of two exclusive layouts: a fixed one from icon-x, icon-y, icon-w
// and icon-h, or an automatic one from margins and ordering. Mixing them throws CException. The
// caller decides beforehand whether the button has an icon, since the record returned here says
// that it has.
Button::IconAttributes Button::ReadIconAttributes(const Node* inNode, SShared& ioShared)
{
    const Node* style = StyleOf(inNode, ioShared);
    const std::string name = NodeName(inNode);
    // Tests presence, not value, and looks in the style as well. So "vertical-icon" written as
    // "false" in a style still conflicts with "icon-x" on the element.
    const auto has = [&](std::string_view inName) { return XMLUtils::FindAttribute(inName, inNode, style) != nullptr; };
    const auto number = [&](std::string_view inName, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inName, inNode, style, inDefault);
    };
    IconAttributes icon;
    // Set even when "icon-text" is empty, whereas SetIconText derives the flag from the text.
    icon.mHasIcon = true;
    // The font name already in the new record serves as the default, so that name is defined in
    // one place, with the type.
    icon.mFontName = XMLUtils::GetResolvedStringAttribute(ioShared, "icon-font", inNode, style, icon.mFontName);
    icon.mSize = number("icon-fontsize", 0.0f);
    icon.mText = XMLUtils::GetResolvedStringAttribute(ioShared, "icon-text", inNode, style, "");
    // One of the four is enough to choose the fixed layout, and those left out default to 0. With
    // only "icon-x" and "icon-y" written, width and height are 0.
    if (has("icon-x") || has("icon-y") || has("icon-w") || has("icon-h"))
    {
        if (has("icon-margin") || has("icon-margin-before") || has("icon-margin-after") || has("vertical-icon") ||
            has("text-before-icon"))
            throw CException(name + ": icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and "
                                    "text-before-icon.",
                             kButtonXMLSource, __LINE__);
        // "text-margin-after" is not among the conflicts above and is not read in this layout, so
        // here it neither raises an error nor has an effect.
        icon.mAutoLayout = false;
        icon.mX = number("icon-x", 0.0f);
        icon.mY = number("icon-y", 0.0f);
        icon.mW = number("icon-w", 0.0f);
        icon.mH = number("icon-h", 0.0f);
    }
    else
    {
        if (has("icon-margin"))
        {
            if (has("icon-margin-before") || has("icon-margin-after"))
                throw CException(name + ": Can't set icon-margin if icon-margin-before or icon-margin-after is set.",
                                 kButtonXMLSource, __LINE__);
            // Shorthand for equal margins on both sides. Combining it with a one-sided margin is
            // refused above, so there is no precedence between them to remember.
            icon.mMarginBefore = icon.mMarginAfter = number("icon-margin", -1.0f);
            // Marks the margins as taken from the attributes as written. When no margin attribute
            // is present, the flag and the margins keep the defaults of the record.
            icon.mMarginsNormalised = false;
        }
        else
        {
            if (has("icon-margin-before"))
            {
                // The two sides are independent: writing only one leaves the other at its default.
                icon.mMarginBefore = number("icon-margin-before", -1.0f);
                icon.mMarginsNormalised = false;
            }
            if (has("icon-margin-after"))
            {
                icon.mMarginAfter = number("icon-margin-after", -1.0f);
                icon.mMarginsNormalised = false;
            }
        }
        icon.mTextMarginAfter = number("text-margin-after", 0.0f);
        icon.mVertical = PlainBool(inNode, style, "vertical-icon").value_or(false);
        icon.mTextBeforeIcon = PlainBool(inNode, style, "text-before-icon").value_or(false);
    }
    // Degrees to radians with the constant the stored settings were made with.
    icon.mRotation = number("icon-rotation", 0.0f) * 0.017453294f;
    // The comparison is in radians: 90 degrees is about 1.5708 and the limit of 360 degrees about
    // 6.2832. For a larger angle the attribute is read again in degrees, with 360 as the bound.
    // The result is dropped, so that call matters only for the range check inside it.
    if (icon.mRotation > 360.0f * 0.017453294f)
        XMLUtils::GetBoundedFloatAttribute(ioShared, "icon-rotation", inNode, style, 0.0f, 360.0f);
    return icon;
}

// Fills ioSwitch over its present values, which act as the defaults for the colours and positions.
// Without "switch" only mOn changes and the other switch attributes are not looked at, so a
// mistake in one of them raises no error.
void Button::ReadSwitchAttributes(const Node* inNode, SShared& ioShared, SwitchAttributes& ioSwitch)
{
    const Node* style = StyleOf(inNode, ioShared);
    ioSwitch.mOn = XMLUtils::GetBoolAttribute("switch", inNode, style, false, ioShared.mDoubleConstants);
    if (!ioSwitch.mOn)
        return;
    // Width, height, shadow and border lengths share these bounds, so a change here affects them
    // all.
    const auto number = [&](std::string_view inName) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inName, inNode, style, 0.0f, kButtonXMLMaxFloat);
    };
    const auto colour = [&](std::string_view inName, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inName, inNode, style, ioShared).value_or(inDefault);
    };
    // GetSidesFromAttribute gets only non-empty text; an absent or empty attribute keeps
    // inDefault.
    const auto sides = [&](std::string_view inName, int inDefault) {
        const std::string value = XMLUtils::GetResolvedStringAttribute(ioShared, inName, inNode, style, "");
        return value.empty() ? inDefault : ADrawable::GetSidesFromAttribute(value, NodeName(inNode), 2);
    };
    ioSwitch.mWidth = number("switch-w");
    ioSwitch.mHeight = number("switch-h");
    ioSwitch.mColour = colour("switch-color", ioSwitch.mColour);
    // Handled apart from the other colours because the record also has to say whether this one was
    // written, which is what mInactiveColourSet keeps.
    if (const auto inactive = AColour::GetOptionalColourAttribute("switch-inactive-color", inNode, style, ioShared))
    {
        ioSwitch.mInactiveColour = *inactive;
        ioSwitch.mInactiveColourSet = true;
    }
    ioSwitch.mPosition = sides("switch-position", ioSwitch.mPosition);
    ioSwitch.mPositionActive = sides("switch-position-active", ioSwitch.mPositionActive);
    ioSwitch.mShadowRadius = number("switch-shadow-radius");
    ioSwitch.mShadowX = number("switch-shadow-x");
    ioSwitch.mShadowY = number("switch-shadow-y");
    ioSwitch.mShadowColour = colour("switch-shadow-color", ioSwitch.mShadowColour);
    ioSwitch.mBorderThickness = number("switch-border-thickness");
    ioSwitch.mBorderColour = colour("switch-border-color", ioSwitch.mBorderColour);
}

void Button::ReadIconAndSwitch(const Node* inNode, SShared& ioShared, bool inIsIconElement)
{
    const Node* style = StyleOf(inNode, ioShared);
    // For an icon element "is-icon" is not evaluated, so writing it as "false" there does not
    // remove the icon.
    if (inIsIconElement || XMLUtils::GetBoolAttribute("is-icon", inNode, style, false, ioShared.mDoubleConstants))
        SetIconAttributes(ReadIconAttributes(inNode, ioShared));
    // Read into a local record first, so that a button without a switch keeps its own switch
    // settings untouched.
    SwitchAttributes thumb;
    ReadSwitchAttributes(inNode, ioShared, thumb);
    if (thumb.mOn)
        SetSwitchAttributes(thumb);
}

Button* Button::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // The toggle attributes come first because the constructor needs mIsToggle.
    const ToggleAttributes toggle = ReadToggleAttributes(inNode, ioShared);
    // The unique_ptr frees the button if a later step throws, for example on incompatible icon
    // attributes. The release at the end hands ownership to the caller.
    auto button = std::make_unique<Button>(inName, toggle.mIsToggle);
    button->SetToggleAttributes(toggle);
    button->ReadIconAndSwitch(inNode, ioShared, NodeName(inNode) == "icon-button");
    return button.release();
}

// ---- setters -----------------------------------------------------------------------------------

void Button::SetTextColourActive(juce::Colour inColour)
{
    mTextColourActive = inColour;
    // Raised before the two calls below so that they already run with state colours in force. Both
    // get the current state, whichever state the new colour is for.
    mHasStateTextColours = true;
    ApplyStateTextColour(mToggleState);
    ApplyHoverTextColour(mToggleState);
}

void Button::SetTextColourInactive(juce::Colour inColour)
{
    mTextColour = inColour;
    mHasStateTextColours = true;
    ApplyStateTextColour(mToggleState);
    ApplyHoverTextColour(mToggleState);
}

void Button::SetTextActive(const std::string& inText)
{
    mTextActive = inText;
    // An empty active text is stored but not shown. Clearing it while the button is on therefore
    // leaves the present label in place.
    if (mToggleState && !inText.empty())
        SetText(inText);
}

void Button::SetTextInactive(const std::string& inText)
{
    // The off label is remembered even while the button is on. SetText is held back in that case
    // so that the label of the on state is not replaced.
    mSavedText = inText;
    if (!mToggleState)
        SetText(inText);
}

void Button::SetBackgroundColourActive(juce::Colour inColour)
{
    mBackgroundColourActive = inColour;
    mHasStateBackgrounds = true;
    // While the button is off, the colour and the flag are only stored, and the visible background
    // stays as it is.
    if (mToggleState)
        ApplyStateBackground(true);
}

void Button::SetBackgroundColourInactive(juce::Colour inColour)
{
    mBackgroundColour = inColour;
    mHasStateBackgrounds = true;
    // The off background is written straight into mDrawable. Doing so while the button is on would
    // replace the background shown for that state.
    if (!mToggleState)
        SetBackgroundColourOfLook(mDrawable, inColour);
}

void Button::SetBorderColourActive(juce::Colour inColour)
{
    mBorderColourActive = inColour;
    mHasStateBorders = true;
    // Unlike the backgrounds, borders are refreshed without a test of the state:
    // UpdateToggleDisplay receives the current one, whichever border colour changed.
    UpdateToggleDisplay(mToggleState);
}

void Button::SetBorderColourInactive(juce::Colour inColour)
{
    mBorderColour = inColour;
    mHasStateBorders = true;
    UpdateToggleDisplay(mToggleState);
}

void Button::SetIconText(const std::string& inText)
{
    mIcon.mText = inText;
    // The presence of the icon follows its text: an empty text removes the icon, and a later
    // non-empty one brings it back.
    mIcon.mHasIcon = !inText.empty();
    UpdateFontHeight();
}

// Keeps the size as a fraction of the button width: 24 pixels on a width of 120 store 0.2. Without
// a width the divisor is 1, which avoids a division by zero and stores the number as given.
void Button::SetIconSize(float inPixels)
{
    const float width = float(getWidth());
    mIcon.mSize = inPixels / (width > 0.0f ? width : 1.0f);
    UpdateFontHeight();
}

float Button::GetIconSize() const
{
    // The inverse of SetIconSize: a width of 120 and a stored 0.2 give 24. Without a width the
    // stored number is returned as it is, matching the divisor of 1 used there.
    return getWidth() > 0 ? float(getWidth()) * mIcon.mSize : mIcon.mSize;
}

void Button::SetBackgroundColourOfLook(ADrawable& ioLook, juce::Colour inColour)
{
    // SetBackgroundColour runs only when the colour really changes.
    if (ioLook.mBackground.GetColour() != inColour)
        ioLook.SetBackgroundColour(inColour);
}

// ---- signals, slots, attribute table -----------------------------------------------------------

bool Button::RegisterSignalImpl(const std::string& inName)
{
    // Only the signal that is asked for gets made. Any other name goes to SmartComponent, whose
    // result then tells the caller whether it was accepted.
    if (inName == "ToggleStateChanged")
        MakeSignal(mToggleStateChangedSignal, inName);
    else if (inName == "ToggleStateChangedInverted")
        MakeSignal(mToggleStateChangedInvertedSignal, inName);
    else if (inName == "ToggleOn")
        MakeSignal(mToggleOnSignal, inName);
    else if (inName == "ToggleOff")
        MakeSignal(mToggleOffSignal, inName);
    else if (inName == "ToggleStatus")
        MakeSignal(mToggleStatusSignal, inName);
    else if (inName == "ToggleStatusInverted")
        MakeSignal(mToggleStatusInvertedSignal, inName);
    else
        return SmartComponent::RegisterSignalImpl(inName);
    return true;
}

// Finds the name in a table built once for all buttons and lets its entry register the slot.
// Entries are plain function pointers, so the outer lambdas capture nothing and take the button as
// an argument. The inner ones keep a raw pointer to it, so a slot must not be called once the
// button is gone. Keep the array length equal to the list: with fewer entries it still compiles,
// leaving empty names with null functions.
bool Button::RegisterSlotImpl(const std::string& inName)
{
    using B = Button;
    using Text = const std::string&;
    using Make = void (*)(B&, Text);
    // Every slot but the six that only switch the state repaints the button.
    static const std::array<std::pair<std::string_view, Make>, 19> kSlots = {{
        {"SwitchOn", [](B& b, Text n) { b.RegisterSlot<void()>(n, DeclarativeUI::e_void_void, [p = &b] { p->SetToggleState(true); }); }},
        {"SwitchOff", [](B& b, Text n) { b.RegisterSlot<void()>(n, DeclarativeUI::e_void_void, [p = &b] { p->SetToggleState(false); }); }},
        {"SetSwitchColor",
         [](B& b, Text n) {
             b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) {
                 p->mSwitch.mColour = ColourFromSlotText(v);
                 p->repaint();
             });
         }},
        {"InverseToggleState",
         [](B& b, Text n) { b.RegisterSlot<void()>(n, DeclarativeUI::e_void_void, [p = &b] { p->SetToggleState(!p->mToggleState); }); }},
        {"ChangeToggleState",
         [](B& b, Text n) { b.RegisterSlot<void(int)>(n, DeclarativeUI::e_void_int, [p = &b](int v) { p->SetToggleState(v != 0); }); }},
        {"ChangeToggleStateReversed",
         [](B& b, Text n) { b.RegisterSlot<void(int)>(n, DeclarativeUI::e_void_int, [p = &b](int v) { p->SetToggleState(v == 0); }); }},
        {"ChangeToggleStateBasedOnMiddle",
         [](B& b, Text n) { b.RegisterSlot<void(double)>(n, DeclarativeUI::e_void_double, [p = &b](double v) { p->SetToggleState(v > 0.5); }); }},
        {"SetTextInactive",
         [](B& b, Text n) { b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) { p->SetTextInactive(v); p->repaint(); }); }},
        {"SetTextActive",
         [](B& b, Text n) { b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) { p->SetTextActive(v); p->repaint(); }); }},
        {"SetTextColorInactive",
         [](B& b, Text n) {
             b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) { p->SetTextColourInactive(ColourFromSlotText(v)); p->repaint(); });
         }},
        {"SetTextColorActive",
         [](B& b, Text n) {
             b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) { p->SetTextColourActive(ColourFromSlotText(v)); p->repaint(); });
         }},
        {"SetTextColorHover",
         [](B& b, Text n) {
             b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) { p->mTextColourHover = ColourFromSlotText(v); p->repaint(); });
         }},
        {"SetBackgroundColorInactive",
         [](B& b, Text n) {
             b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) { p->SetBackgroundColourInactive(ColourFromSlotText(v)); p->repaint(); });
         }},
        {"SetBackgroundColorActive",
         [](B& b, Text n) {
             b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) { p->SetBackgroundColourActive(ColourFromSlotText(v)); p->repaint(); });
         }},
        {"SetBackgroundColorHover",
         [](B& b, Text n) {
             b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) {
                 const juce::Colour colour = ColourFromSlotText(v);
                 // The unset colour must not be painted as if it were a real one, so it clears the
                 // hover background instead. Find() may return null, in which case there is
                 // nothing to clear.
                 if (!IsUnset(colour))
                     p->mHoverLook.Get().SetBackgroundColour(colour);
                 else if (ADrawable* hover = p->mHoverLook.Find())
                     hover->mBackground.ClearColour();
                 p->mHoverBackgroundColour = colour;
                 p->repaint();
             });
         }},
        {"SetBorderColorInactive",
         [](B& b, Text n) {
             b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) { p->SetBorderColourInactive(ColourFromSlotText(v)); p->repaint(); });
         }},
        {"SetBorderColorActive",
         [](B& b, Text n) {
             b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) { p->SetBorderColourActive(ColourFromSlotText(v)); p->repaint(); });
         }},
        {"SetIconText",
         [](B& b, Text n) { b.RegisterSlot<void(Text)>(n, DeclarativeUI::e_void_string, [p = &b](Text v) { p->SetIconText(v); p->repaint(); }); }},
        {"DisplayHoverImage",
         [](B& b, Text n) {
             // Any value above 0 forces the hover look; 0 and negative values end it.
             b.RegisterSlot<void(int)>(n, DeclarativeUI::e_void_int, [p = &b](int v) { p->mForcedHover = v > 0; p->repaint(); });
         }},
    }};
    // Names are compared exactly, including case. A name that is not in the table is left to the
    // base class.
    for (const auto& [name, make] : kSlots)
        if (name == inName)
        {
            make(*this, inName);
            return true;
        }
    return SmartComponent::RegisterSlotImpl(inName);
}

// The table is a function-level static, built on the first call and shared from then on. This
// works because its accessors receive the button as a parameter and capture none. The base call is
// qualified, so the parent table is SmartComponent's own, whatever the derived type.
const DeclarativeUI::AttributesMap& Button::GetAttributesMap() const
{
    using C = juce::Colour;
    // The default of the colour attributes here, so a colour equal to it reads as not set.
    const C unset(kUnsetArgb);
    // Attributes whose change needs further work go through a setter, such as "bg-active-color";
    // those that are only stored use DefReadWrite. A new attribute that affects the display or the
    // font height belongs in the first group.
    static const DeclarativeUI::AttributesMap table =
        DeclarativeUI::AttributesMap("button", SmartComponent::GetAttributesMap())
            .DefImage("img-on")
            .DefImage("img-off")
            .DefImage("img-disable")
            .DefImage("img-hover-on")
            .DefImage("img-hover-off")
            .DefAccessors(
                "monostable", [](const Button& b) { return !b.mIsToggle; }, [](Button& b, bool v) { b.mIsToggle = !v; },
                false)
            .DefReadWrite("istrigonmousedown", &Button::mClickOnMouseDown, false)
            .DefReadWrite("right-click-only", &Button::mRightClickOnly, false)
            .DefReadWrite("left-click-only", &Button::mLeftClickOnly, false)
            .DefAccessors(
                "text-color-active", [](const Button& b) { return b.mTextColourActive; },
                [](Button& b, C v) { b.SetTextColourActive(v); }, unset)
            .DefAccessors(
                "text-active", [](const Button& b) { return b.mTextActive; },
                [](Button& b, const std::string& v) { b.SetTextActive(v); }, std::string())
            .DefReadWrite("text-color-hover", &Button::mTextColourHover, unset)
            .DefReadWrite("text-color-hover-active", &Button::mTextColourHoverActive, unset)
            .DefAccessors(
                "bg-active-color", [](const Button& b) { return b.mBackgroundColourActive; },
                [](Button& b, C v) { b.SetBackgroundColourActive(v); }, unset)
            .DefReadWrite("border-hover-color", &Button::mBorderColourHover, unset)
            .DefAccessors(
                "border-active-color", [](const Button& b) { return b.mBorderColourActive; },
                [](Button& b, C v) { b.SetBorderColourActive(v); }, unset)
            .DefReadWrite("border-hover-active-color", &Button::mBorderColourHoverActive, unset)
            .DefReadWrite("hover-active-color", &Button::mHoverActiveColour, unset)
            .DefReadWrite("hover-text", &Button::mHoverText, std::string())
            .DefAccessors(
                "is-icon", [](const Button& b) { return b.mIcon.mHasIcon; },
                [](Button& b, bool v) { b.mIcon.mHasIcon = v; }, false)
            .DefAccessors(
                "icon-text", [](const Button& b) { return b.mIcon.mText; },
                [](Button& b, const std::string& v) { b.SetIconText(v); }, std::string())
            .DefReadWrite("icon-text-active", &Button::mIconTextActive, std::string())
            .DefAccessors(
                "icon-font", [](const Button& b) { return b.mIcon.mFontName; },
                [](Button& b, const std::string& v) {
                    b.mIcon.mFontName = v;
                    // If the typeface cannot be loaded, the previous font stays in use although
                    // the new name is already stored.
                    if (const auto typeface = AFont::GetInstance()->LoadFont(v); typeface != nullptr)
                        b.mIcon.mFont = juce::Font(typeface);
                    // Must follow the replacement of the font, since a newly made juce::Font
                    // brings its own height. UpdateFontHeight then starts from a height of 1 with
                    // the old and the new font alike.
                    b.mIcon.mFont.setHeight(1.0f);
                    b.UpdateFontHeight();
                },
                std::string("fontawesome-webfont.ttf"))
            .DefAccessors(
                "icon-fontsize", [](const Button& b) { return double(b.GetIconSize()); },
                [](Button& b, double v) { b.SetIconSize(float(v)); }, 0.0)
            .DefAccessors(
                "vertical-icon", [](const Button& b) { return b.mIcon.mVertical; },
                [](Button& b, bool v) {
                    b.mIcon.mVertical = v;
                    // Called after the flag is stored, so that the font height is worked out for
                    // the new arrangement.
                    b.UpdateFontHeight();
                },
                false)
            .DefAccessors(
                "text-before-icon", [](const Button& b) { return b.mIcon.mTextBeforeIcon; },
                [](Button& b, bool v) {
                    b.mIcon.mTextBeforeIcon = v;
                    // As with "vertical-icon", the new value has to be in place before the font
                    // height is worked out.
                    b.UpdateFontHeight();
                },
                false)
            .DefAccessors(
                "switch-inactive-color", [](const Button& b) { return b.mSwitch.mInactiveColour; },
                [](Button& b, C v) { b.mSwitch.mInactiveColour = v; }, unset)
            .DefAccessors(
                "switch-border-thickness", [](const Button& b) { return double(b.mSwitch.mBorderThickness); },
                [](Button& b, double v) { b.mSwitch.mBorderThickness = float(v); }, 0.0)
            .DefAccessors(
                "switch-border-color", [](const Button& b) { return b.mSwitch.mBorderColour; },
                [](Button& b, C v) { b.mSwitch.mBorderColour = v; }, unset);
    return table;
}

} // namespace Corvane::JuceCorvaneLib
