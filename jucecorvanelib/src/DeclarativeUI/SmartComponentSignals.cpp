// The named signals and slots of every smart component, created when a connection first asks for
// them: the built-in signals fired by the component, its built-in slots, the names of its
// parameter binding, and the slots that write an attribute of its table.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/IComponentFX.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
using Create = void (*)(SmartComponent&, const std::string&);

// Walks the table from its first entry and runs the creator of the first entry whose whole name
// equals inName, case included. The creators capture nothing and get the component as an argument,
// so one static table serves every component. False means that nothing was registered, and lets
// the caller try its next source of names.
template <size_t N>
bool CreateByName(const std::array<std::pair<std::string_view, Create>, N>& inTable, SmartComponent& ioComponent,
                  const std::string& inName)
{
    for (const auto& [name, create] : inTable)
        if (name == inName)
        {
            create(ioComponent, inName);
            return true;
        }
    return false;
}

// A colour written as text: one hexadecimal number (a 0x prefix and leading blanks allowed) whose
// low 32 bits are ARGB; a text that holds no number, or one beyond 64 bits, is transparent white.
juce::Colour ColourFromText(const std::string& inText)
{
    // stoul throws invalid_argument when the text starts with no number and out_of_range when the
    // number is too large. Both derive from logic_error, so the one handler below covers them.
    try
    {
        // Base 16 accepts the text with or without 0x. The alpha must be written out: "FF00FF00"
        // is opaque green, while "FF0000" becomes 0x00FF0000, a red with alpha 0. Parsing stops at
        // the first character that is not a hexadecimal digit, and what follows is ignored.
        return juce::Colour(static_cast<juce::uint32>(std::stoul(inText, nullptr, 16)));
    }
    catch (const std::logic_error&)
    {
        // PaintDisabledOverlay compares its colour with this same value to decide that there is no
        // overlay to paint.
        return juce::Colour(0x00FFFFFFu);
    }
}

// "TextUnderline" -> "text-underline": capitals are lowered, and a '-' starts each word; a run of
// capitals stays one word whose last capital starts the next word before lower-case letters.
std::string AttributeNameOfSlot(std::string_view inCamelCase)
{
    // Plain ASCII ranges keep the result independent of the locale. Digits count as not upper,
    // which matters for the word breaks below.
    const auto isUpper = [](char inChar) { return inChar >= 'A' && inChar <= 'Z'; };
    std::string name;
    for (size_t i = 0; i < inCamelCase.size(); ++i)
    {
        const char c = inCamelCase[i];
        if (!isUpper(c))
        {
            name += c;
            continue;
        }
        // The first character never gets a dash in front, so "Text" gives "text" and not "-text".
        if (i > 0)
        {
            const bool afterUpper = isUpper(inCamelCase[i - 1]);
            const bool beforeLower = i + 1 < inCamelCase.size() && !isUpper(inCamelCase[i + 1]);
            if (!afterUpper || beforeLower)
                name += '-';
        }
        name += char(c - 'A' + 'a');
    }
    return name;
}

// Writes one attribute through its setter; a value the setter cannot take leaves it unchanged.
void WriteAttribute(SmartComponent& ioComponent, const AttributesMap::Attribute& inAttribute,
                    const std::string& inSlot, const AttributeValue& inValue)
{
    // The exception stops here, so a refused value is logged under the slot's name and does not
    // travel up into the code that fired the signal. Exceptions that do not derive from
    // std::exception still pass through.
    try
    {
        inAttribute.mSetter(ioComponent, inValue);
    }
    catch (const std::exception& error)
    {
        CLOG_ERROR("gui", "Slot ", inSlot, ": ", error.what());
    }
}

// The slots that take the attribute's name first: the name is looked up at every call.
template <class Value>
std::function<void(const std::string&, Value)> NamedAttributeSlot(SmartComponent& ioComponent, const std::string& inSlot,
                                                                   AttributeValue (*inMake)(Value))
{
    // The slot keeps a bare pointer to the component, so it must not be called after the component
    // is gone.
    SmartComponent* component = &ioComponent;
    return [component, inSlot, inMake](const std::string& inAttribute, Value inValue) {
        // The name is an argument of the slot and can differ from call to call, so a missing or
        // read-only attribute can only be found out now. Either case is logged and nothing is
        // written; RegisterSetAttributeSlot makes the same two checks once, at connection time,
        // for the slots named after an attribute.
        const AttributesMap::Attribute* attribute = component->GetAttributesMap().FindAttribute(inAttribute);
        if (attribute == nullptr)
            CLOG_ERROR("gui", "Slot ", inSlot, ": attribute '", inAttribute, "' not found in component ",
                       component->GetTitle());
        else if ((attribute->mFlags & AttributeFlags::ReadOnly) != 0)
            CLOG_ERROR("gui", "Slot ", inSlot, ": attribute '", inAttribute, "' is read only in component ",
                       component->GetTitle());
        else
            WriteAttribute(*component, *attribute, inSlot, inMake(inValue));
    };
}
} // namespace

// The signature comes from the type of the field passed in, so the index registered with the
// signal cannot disagree with the signal object itself. A new built-in signal therefore needs only
// its field and a line in the table of RegisterSignalImpl.
template <class Sig>
void SmartComponent::CreateBuiltInSignal(SignalPtr<Sig>& ioSignal, const std::string& inName)
{
    // The field must be filled before the registration, which receives only the bare pointer. The
    // field keeps the object, and the pointer is good only while it does.
    ioSignal = std::make_unique<Signal<Sig>>();
    RegisterSignal(inName, SignatureIndexOf<Sig>, ioSignal.get());
}

// Tries the built-in table first and then the listener, so a listener cannot replace a built-in
// signal by answering to its name. The result is false when neither knows the name.
bool SmartComponent::RegisterSignalImpl(const std::string& inName)
{
    using S = SmartComponent;
    // In the order they are compared.
    static const std::array<std::pair<std::string_view, Create>, 20> kSignals = {{
        {"ComponentChanged", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mComponentChanged, n); }},
        {"MouseDown", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mMouseDown, n); }},
        {"MouseDownVoid", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mMouseDownVoid, n); }},
        {"MouseUpVoid", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mMouseUpVoid, n); }},
        {"MouseClick", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mMouseClick, n); }},
        {"MouseDoubleClickVoid",
         [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mMouseDoubleClickVoid, n); }},
        {"MouseHover", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mMouseHover, n); }},
        {"IsVisible", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mIsVisible, n); }},
        {"IsNotVisible", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mIsNotVisible, n); }},
        {"SwitchToVisible", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mSwitchToVisible, n); }},
        {"SwitchToNotVisible",
         [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mSwitchToNotVisible, n); }},
        {"HeightChanged", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mHeightChanged, n); }},
        {"WidthChanged", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mWidthChanged, n); }},
        {"ComponentDraggedY",
         [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mComponentDraggedY, n); }},
        {"TextChanged", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mTextChanged, n); }},
        {"TextChangedVoid", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mTextChangedVoid, n); }},
        {"VisibilityChanged",
         [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mVisibilityChanged, n); }},
        {"IsShown", [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mIsShown, n); }},
        {"EnablementChanged",
         [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mEnablementChanged, n); }},
        {"NewTooltipMessage",
         [](S& c, const std::string& n) { c.CreateBuiltInSignal(c.mBuiltInSignals.mNewTooltipMessage, n); }},
    }};
    if (CreateByName(kSignals, *this, inName))
        return true;
    // Without a listener the && stops at the null test, and an unknown name is simply refused.
    return mRegisterSignalSlotListener != nullptr &&
           mRegisterSignalSlotListener->onSmartComponentSignalRegistered(this, inName);
}

// Finds the slot in four steps: the built-in table, the effect slots, the listener, and last the
// slots derived from attribute names. The order decides who owns a name: "SetText" is in the
// table, so it never reaches the last step, which would look for an attribute called "text". The
// slots capture the component's bare pointer and must not outlive it.
bool SmartComponent::RegisterSlotImpl(const std::string& inName)
{
    using S = SmartComponent;
    using Text = const std::string&;
    // The built-in slots that act on the component itself, in the order they are compared.
    static const std::array<std::pair<std::string_view, Create>, 37> kSlots = {{
        {"SetImage",
         [](S& c, Text n) { c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) { p->SetImageAttributeFromPath("image", v); }); }},
        {"SetBackgroundImage",
         [](S& c, Text n) { c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) { p->SetBackgroundImageSlot("bg-image", v); }); }},
        {"SetBackgroundImageHover",
         [](S& c, Text n) {
             c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) { p->SetBackgroundImageSlot("bg-image-hover", v); });
         }},
        {"SetBackgroundAndHoverImages",
         [](S& c, Text n) {
             // An empty path clears both images. Otherwise the hover image is set only when the
             // background image was accepted, so a path that fails for the first is not tried for
             // the second.
             c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) {
                 if (v.empty())
                 {
                     p->RemoveImageAttribute("bg-image");
                     p->RemoveImageAttribute("bg-image-hover");
                 }
                 else if (p->SetImageAttribute("bg-image", v, true))
                     p->SetImageAttribute("bg-image-hover", v, true);
             });
         }},
        {"UpdateOnColorChanged", [](S& c, Text n) { c.RegisterSlot<void()>(n, e_void_void, [p = &c] { p->UpdateOnColorChanged(); }); }},
        {"OpenComponent", [](S& c, Text n) { c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text) { p->Open(); }); }},
        {"CloseComponent", [](S& c, Text n) { c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text) { p->Close(); }); }},
        {"OpenComponentVoid", [](S& c, Text n) { c.RegisterSlot<void()>(n, e_void_void, [p = &c] { p->Open(); }); }},
        {"CloseComponentVoid", [](S& c, Text n) { c.RegisterSlot<void()>(n, e_void_void, [p = &c] { p->Close(); }); }},
        {"OpenOrCloseVoid",
         [](S& c, Text n) { c.RegisterSlot<void()>(n, e_void_void, [p = &c] { p->CloseOrOpen(p->isVisible() ? 1 : 0); }); }},
        {"OpenOrClose", [](S& c, Text n) { c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->OpenOrClose(v); }); }},
        {"CloseOrOpen", [](S& c, Text n) { c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->CloseOrOpen(v); }); }},
        {"SetHeight", [](S& c, Text n) { c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->SetHeight(v); }); }},
        {"SetWidth", [](S& c, Text n) { c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->SetWidth(v); }); }},
        {"SetEnabled", [](S& c, Text n) { c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->setEnabled(v > 0); }); }},
        {"SetDisabled", [](S& c, Text n) { c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->setEnabled(v <= 0); }); }},
        {"SetEnabledVoid", [](S& c, Text n) { c.RegisterSlot<void()>(n, e_void_void, [p = &c] { p->setEnabled(true); }); }},
        {"SetDisabledVoid", [](S& c, Text n) { c.RegisterSlot<void()>(n, e_void_void, [p = &c] { p->setEnabled(false); }); }},
        // 0.003921569 is the float nearest to 1/255: 0 transparent, 255 opaque.
        {"SetAlpha",
         [](S& c, Text n) { c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->SetAlpha(float(v) * 0.003921569f, false); }); }},
        {"SetInterceptMouseClick",
         [](S& c, Text n) {
             // The second flag governs the children: with 0 or less, clicks pass through the
             // component and its children alike. The next two slots keep it true, so there the
             // children still receive clicks.
             c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->setInterceptsMouseClicks(v > 0, v > 0); });
         }},
        {"SetInterceptMouseClickAllowClickOnChildren",
         [](S& c, Text n) {
             c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->setInterceptsMouseClicks(v > 0, true); });
         }},
        {"SetNotInterceptMouseClickAllowClickOnChildren",
         [](S& c, Text n) {
             // Only 0 turns interception on here; a negative value turns it off just as a positive
             // one does.
             c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->setInterceptsMouseClicks(v == 0, true); });
         }},
        {"TooltipDisplayOnlyParamName",
         [](S& c, Text n) {
             c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) { p->mTooltipDisplayOnlyParamName = v > 0; });
         }},
        {"SetText", [](S& c, Text n) { c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) { p->SetText(v); }); }},
        {"SetTextUpperCase",
         [](S& c, Text n) {
             c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) {
                 std::string upper = v;
                 // Works byte by byte, so the length stays the same. The cast to unsigned char is
                 // required: toupper is undefined for negative values other than EOF, which a
                 // plain char above 127 can be.
                 for (char& ch : upper)
                     ch = char(std::toupper(static_cast<unsigned char>(ch)));
                 p->SetText(upper);
             });
         }},
        // The look slots act on the drawable of the state shown when they are called.
        {"SetTextColor",
         [](S& c, Text n) {
             c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) {
                 // PaintContent tints black SVG background icons with the text colour of the
                 // current drawable, so this can recolour the icon along with the text.
                 p->GetCurrentDrawable()->SetTextColour(ColourFromText(v));
                 p->RepaintPaintedBounds();
             });
         }},
        {"SetTextDisableColor",
         [](S& c, Text n) {
             c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) {
                 // Unlike its neighbours, this one addresses the disabled drawable whatever state
                 // is shown, so the colour can be prepared while the component is still enabled.
                 p->GetDisabledDrawable().SetTextColour(ColourFromText(v));
                 p->RepaintPaintedBounds();
             });
         }},
        {"SetBackgroundColor",
         [](S& c, Text n) {
             c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) {
                 // The background is the first thing PaintContent fills, beneath the image, noise,
                 // border and text. While mContentImage is valid PaintContent returns before that
                 // fill, and the new colour does not show.
                 p->GetCurrentDrawable()->mBackground.SetColour(ColourFromText(v));
                 p->RepaintPaintedBounds();
             });
         }},
        {"SetBorderColor",
         [](S& c, Text n) {
             c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) {
                 p->GetCurrentDrawable()->mBorder.SetColour(ColourFromText(v));
                 p->RepaintPaintedBounds();
             });
         }},
        {"DisplayBorder",
         [](S& c, Text n) {
             c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) {
                 p->GetCurrentDrawable()->SetBorderEnabled(v > 0);
                 p->RepaintPaintedBounds();
             });
         }},
        {"SetForegroundColor",
         [](S& c, Text n) {
             c.RegisterSlot<void(Text)>(n, e_void_string, [p = &c](Text v) {
                 // PaintContent fills the foreground last, over the text and the extra drawables,
                 // so an opaque colour covers them and a low alpha only tints them.
                 p->GetCurrentDrawable()->mForeground.SetColour(ColourFromText(v));
                 p->RepaintPaintedBounds();
             });
         }},
        {"SetUnderlined",
         [](S& c, Text n) {
             c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) {
                 p->GetCurrentDrawable()->mText.SetUnderline(v > 0);
                 p->RepaintPaintedBounds();
             });
         }},
        {"SimulateMouseClick",
         [](S& c, Text n) {
             c.RegisterSlot<void()>(n, e_void_void, [p = &c] {
                 // The press may take the component away, as the return key's may.
                 const juce::Component::SafePointer<SmartComponent> alive(p);
                 // Press and release share one event, so both report the same position. After the
                 // press the component may be deleted; the check relies on the local SafePointer,
                 // which JUCE sets to null in that case.
                 const juce::MouseEvent event = SyntheticMouseEvent();
                 p->mouseDown(event);
                 if (alive != nullptr)
                     p->mouseUp(event);
             });
         }},
        {"SimulateMouseDown",
         [](S& c, Text n) { c.RegisterSlot<void()>(n, e_void_void, [p = &c] { p->mouseDown(SyntheticMouseEvent()); }); }},
        {"SimulateMouseUp",
         [](S& c, Text n) { c.RegisterSlot<void()>(n, e_void_void, [p = &c] { p->mouseUp(SyntheticMouseEvent()); }); }},
        {"SimulateMouseHover",
         [](S& c, Text n) {
             c.RegisterSlot<void(int)>(n, e_void_int, [p = &c](int v) {
                 if (v > 0)
                     p->mouseEnter(SyntheticMouseEvent());
                 else
                     p->mouseExit(SyntheticMouseEvent());
                 // The flag changes after the enter or exit handler has run, so the handler still
                 // sees the previous value. The repaint comes last so that it is asked for with
                 // the new value in place.
                 p->mForcedHover = v > 0;
                 if (p->mRepaintsOnMouseActivity)
                     p->repaint();
             });
         }},
    }};
    if (CreateByName(kSlots, *this, inName))
        return true;
    // Comes before the listener, so the name of an effect the component has now is taken here. A
    // number beyond the present effects is refused without a log line and goes on to the listener.
    if (RegisterEffectSlot(inName))
        return true;
    if (mRegisterSignalSlotListener != nullptr && mRegisterSignalSlotListener->onSmartComponentSlotRegistered(this, inName))
        return true;
    // Stays last because it logs a warning for a "Set" name without a matching attribute; by now
    // the listener has had its chance to claim the name.
    return RegisterSetAttributeSlot(inName);
}

// Accepts a name only if it is exactly the prefix plus the plain decimal number of a present
// effect, and registers a slot that switches that effect on for values above 0 and off otherwise.
bool SmartComponent::RegisterEffectSlot(const std::string& inName)
{
    // "ActivateComponentFX_<n>" for the effects the component has now, n from 1.
    static constexpr std::string_view kPrefix = "ActivateComponentFX_";
    // The size test also refuses the bare prefix, so the number taken below holds at least one
    // character.
    if (mComponentFX == nullptr || inName.size() <= kPrefix.size() || inName.compare(0, kPrefix.size(), kPrefix) != 0)
        return false;
    const std::string number = inName.substr(kPrefix.size());
    // With digits only and at most nine of them, the largest value is 999999999. That fits a
    // 32-bit unsigned long, so the stoul below cannot throw.
    if (!std::all_of(number.begin(), number.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) || number.size() > 9)
        return false;
    const size_t n = size_t(std::stoul(number));
    // Writing the number back refuses leading zeros: "01" parses to 1, which prints as "1" and
    // differs. Each effect thus has a single valid slot name.
    if (n < 1 || n > mComponentFX->GetEffects().size() || std::to_string(n) != number)
        return false;
    // The slot keeps the zero-based index, 1 for "ActivateComponentFX_2", and not a pointer to the
    // effect. If the stack is rearranged, the slot acts on whichever effect holds that position at
    // the call.
    RegisterSlot<void(int)>(inName, e_void_int, [p = this, index = n - 1](int v) {
        // The stack may have changed since the connection: an index it no longer has changes nothing.
        if (p->mComponentFX != nullptr && index < p->mComponentFX->GetEffects().size())
        {
            IComponentFX& effect = *p->mComponentFX->GetEffects()[index];
            // The old state is read before it is overwritten so that the cache is released only on
            // a change from off to on. Sending 1 again to an active effect leaves its cache alone.
            const bool wasOn = effect.mOn;
            effect.mOn = v > 0;
            if (!wasOn && effect.mOn)
                effect.ReleaseCache();
        }
        p->RepaintPaintedBounds();
    });
    return true;
}

// Shared by the normal and the hover background slots. An empty path removes the attribute, and
// the repaint is asked for in both cases, whether or not the image could be set.
void SmartComponent::SetBackgroundImageSlot(const std::string& inAttribute, const std::string& inImage)
{
    if (inImage.empty())
        RemoveImageAttribute(inAttribute);
    else
        SetImageAttribute(inAttribute, inImage, true);
    RepaintPaintedBounds();
}

// Handles two families of slots: four fixed names that take the attribute's name as their first
// argument, and "Set" followed by an attribute's name in camel case. The fixed names must be
// compared first, since the second family would read "SetAttributeInt" as an attribute called
// "attribute-int".
bool SmartComponent::RegisterSetAttributeSlot(std::string_view inName)
{
    // The slots outlive this call, while the view only borrows the caller's characters, so they
    // capture this copy for their log messages.
    const std::string name(inName);
    if (inName == "SetAttributeDouble")
    {
        RegisterSlot(inName, e_void_string_double,
                     NamedAttributeSlot<double>(*this, name, [](double v) { return AttributeValue(v); }));
        return true;
    }
    if (inName == "SetAttributeColor")
    {
        // The text is converted at each call. A text that holds no number therefore writes
        // transparent white; it does not leave the attribute as it was.
        RegisterSlot(inName, e_void_string_string,
                     NamedAttributeSlot<const std::string&>(
                         *this, name, [](const std::string& v) { return AttributeValue(ColourFromText(v)); }));
        return true;
    }
    if (inName == "SetAttributeInt")
    {
        RegisterSlot(inName, e_void_string_int,
                     NamedAttributeSlot<int>(*this, name, [](int v) { return AttributeValue(int64_t(v)); }));
        return true;
    }
    if (inName == "SetAttributeStr")
    {
        // Has the same signature as "SetAttributeColor" and differs only in the conversion: here
        // the text is handed on unparsed.
        RegisterSlot(inName, e_void_string_string,
                     NamedAttributeSlot<const std::string&>(*this, name, [](const std::string& v) { return AttributeValue(v); }));
        return true;
    }
    // The length test refuses "Set" alone, which would leave an empty attribute name.
    if (inName.size() < 4 || inName.substr(0, 3) != "Set")
        return false;

    // "SetTextUnderline" loses its first three characters and becomes "text-underline".
    const std::string attributeName = AttributeNameOfSlot(inName.substr(3));
    const AttributesMap::Attribute* attribute = GetAttributesMap().FindAttribute(attributeName);
    if (attribute == nullptr)
    {
        CLOG_WARNING("gui", "Slot ", inName, ": attribute '", attributeName, "' not found in component '", GetTitle(), "'");
        return false;
    }
    // Checked only here: the slots registered below call the setter without looking at the flags
    // again.
    if ((attribute->mFlags & AttributeFlags::ReadOnly) != 0)
    {
        CLOG_ERROR("gui", "Slot ", inName, ": attribute '", attributeName, "' is read only in component '", GetTitle(), "'");
        return false;
    }
    // Tables live as long as the process, so the slot keeps the record found now.
    SmartComponent* component = this;
    // The attribute's type fixes the argument the slot takes, and so the signature it is
    // registered under: double for Float, text for String and Colour, int for the rest.
    switch (attribute->mType)
    {
    case AttributeType::Float:
        RegisterSlot<void(double)>(inName, e_void_double, [component, attribute, name](double v) {
            WriteAttribute(*component, *attribute, name, AttributeValue(v));
        });
        break;
    case AttributeType::String:
        RegisterSlot<void(const std::string&)>(inName, e_void_string, [component, attribute, name](const std::string& v) {
            WriteAttribute(*component, *attribute, name, AttributeValue(v));
        });
        break;
    case AttributeType::Colour:
        RegisterSlot<void(const std::string&)>(inName, e_void_string, [component, attribute, name](const std::string& v) {
            WriteAttribute(*component, *attribute, name, AttributeValue(ColourFromText(v)));
        });
        break;
    // Every remaining type is written as a 64-bit integer. If its setter throws on that,
    // WriteAttribute logs the error under the slot's name.
    default:
        RegisterSlot<void(int)>(inName, e_void_int, [component, attribute, name](int v) {
            WriteAttribute(*component, *attribute, name, AttributeValue(int64_t(v)));
        });
        break;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
