// The run-time attribute tables of the drawables: the fill, stroke and text layers and the
// composite drawable that reaches its layers' tables behind their prefixes. Getters give the
// inherited value (lengths times the scale of their holder); setters write the drawable's own
// value and ask for a repaint when it changed, except where a comment says otherwise.
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/graphics/ADrawable.h"

namespace Corvane::JuceCorvaneLib {

using DeclarativeUI::AttributesMap;

namespace {

// Transparent white: the declared default of the colour entries.
const juce::Colour kUnsetColour(0x00FFFFFFu);

// "color", "gradient" and the gradient fields, shared by the fill and the stroke.
template <class D>
void AddPaintAttributes(AttributesMap& ioTable)
{
    // D must offer GetColour, SetColour, GetGradientEnabled, SetGradientEnabled, GetGradient and
    // GetOwnGradientForWrite. Both FilledDrawable and StrokeDrawable are used with it, so a
    // changed signature has to change in both.
    ioTable
        .DefAccessors(
            "color", [](const D& d) { return d.GetColour(); }, [](D& d, juce::Colour v) { d.SetColour(v); },
            kUnsetColour)
        .DefAccessors(
            "gradient", [](const D& d) { return d.GetGradientEnabled(); },
            [](D& d, bool v) { d.SetGradientEnabled(v); }, false);
    // Reading and writing take different paths: the const accessor returns the gradient in effect,
    // while writes go to the drawable's own gradient. Writing through the first would risk
    // altering an inherited one.
    Gradient::AddAttributesToMap<D>(
        ioTable, [](D& d) -> Gradient& { return d.GetOwnGradientForWrite(); },
        [](const D& d) -> const Gradient& { return d.GetGradient(); }, {});
}

// A flag of the text layer that stands for one layout mode or one case: true selects it, false
// goes back to the plain one.
template <class E>
void AddTextChoice(AttributesMap& ioTable, std::string_view inName, E (TextDrawable::*inGet)() const,
                   void (TextDrawable::*inSet)(E), E inChoice, E inPlain)
{
    // Several flags can share one underlying value, so false selects inPlain whatever was active
    // before. The accessors capture the member pointers and choices by value because they live on
    // in a static table after this call has returned.
    ioTable.DefAccessors(
        inName, [inGet, inChoice](const TextDrawable& d) { return (d.*inGet)() == inChoice; },
        [inSet, inChoice, inPlain](TextDrawable& d, bool v) { (d.*inSet)(v ? inChoice : inPlain); }, false);
}

// One side of the text layer's effective area, stored back as the layer's area; no repaint.
void AddTextAreaSide(AttributesMap& ioTable, std::string_view inName, float (*inGet)(juce::Rectangle<float>),
                     void (*inSet)(juce::Rectangle<float>&, float))
{
    // The entry belongs to ADrawable although the area lives in its text layer. The sides are
    // passed as plain function pointers, so the lambdas handed in must not capture anything.
    ioTable.DefAccessors(
        inName, [inGet](const ADrawable& d) { return inGet(d.mText.GetArea()); },
        [inSet](ADrawable& d, float v) {
            // The whole rectangle is written back, so setting one side also fixes the other three
            // at their present effective values. With an effective area of x 4, y 2, width 100 and
            // height 20, setting "text-x" to 10 stores 10, 2, 100, 20.
            juce::Rectangle<float> area = d.mText.GetArea();
            inSet(area, v);
            d.mText.SetArea(area);
        },
        0.0);
}

} // namespace

// Prefers the request text AFont has for the typeface and falls back to the typeface name when
// that is empty. The "font" and "text-font" getters use it because their setters pass a string of
// this kind to AFont::GetFont.
std::string TextDrawable::GetFontName(const juce::Font& inFont)
{
    const std::string typeface = inFont.getTypefaceName().toStdString();
    const std::string request = AFont::GetInstance()->GetRequestForTypeface(typeface);
    return request.empty() ? typeface : request;
}

const AttributesMap& FilledDrawable::GetClassAttributesMap()
{
    // The lambda runs once, on the first call, and the static then keeps the finished table for
    // the rest of the program. Callers may therefore hold the returned reference, and entries have
    // to be added before the return inside the lambda. The other tables here are built the same
    // way.
    static const AttributesMap table = [] {
        AttributesMap built("filled-drawable");
        AddPaintAttributes<FilledDrawable>(built);
        return built;
    }();
    return table;
}

const AttributesMap& StrokeDrawable::GetClassAttributesMap()
{
    using D = StrokeDrawable;
    static const AttributesMap table = [] {
        AttributesMap built("stroke-drawable");
        built
            .DefAccessors(
                "thickness", [](const D& d) { return d.GetThickness(); }, [](D& d, float v) { d.SetThickness(v); },
                0.0)
            .DefAccessors(
                "dash-length", [](const D& d) { return d.GetDashLength(); },
                [](D& d, float v) { d.SetDashLength(v); }, 0.0);
        // Adds the same paint entries as the fill has. Through the composite drawable's "border-"
        // prefix they are reached as "border-color" and "border-gradient".
        AddPaintAttributes<D>(built);
        return built;
    }();
    return table;
}

const AttributesMap& TextDrawable::GetClassAttributesMap()
{
    using D = TextDrawable;
    static const AttributesMap table = [] {
        // The names here carry "text-" themselves, or are just "text", so the composite drawable
        // mounts this table with an empty prefix. A new entry needs the same beginning, or it
        // would land among the drawable's own names.
        AttributesMap built("text-drawable");
        built
            .DefAccessors(
                "text", [](const D& d) -> const std::string& { return d.GetText(); },
                [](D& d, const std::string& v) { d.SetText(v); }, std::string())
            .DefAccessors(
                "text-ellipsize", [](const D& d) { return d.GetEllipsize(); },
                [](D& d, bool v) { d.SetEllipsize(v); }, false)
            .DefAccessors(
                "text-font", [](const D& d) { return GetFontName(d.GetFont()); },
                [](D& d, const std::string& v) { d.SetFont(AFont::GetInstance()->GetFont(v)); },
                juce::Font::getDefaultSansSerifFontName().toStdString())
            .DefAccessors(
                "text-fontsize", [](const D& d) { return d.GetFontSize(); }, [](D& d, float v) { d.SetFontSize(v); },
                double(kDefaultFontSize))
            .DefAccessors(
                "text-color", [](const D& d) { return d.GetColour(); }, [](D& d, juce::Colour v) { d.SetColour(v); },
                kUnsetColour)
            .DefAccessors(
                "text-justify", [](const D& d) { return d.GetJustification(); },
                [](D& d, int v) { d.SetJustification(v); }, kDefaultJustification)
            .DefAccessors(
                "text-rotate", [](const D& d) { return d.GetRotation(); }, [](D& d, float v) { d.SetRotation(v); },
                0.0)
            .DefAccessors(
                "text-rotate-style", [](const D& d) { return unsigned(d.GetRotationStyle()); },
                [](D& d, unsigned v) { d.SetRotationStyle(Rotation(v)); }, 0u);
        // The stored value is an int, but attribute text is converted by
        // GetJustificationFromAttribute, so the entry defined above is given that parser.
        built.FindOrAdd("text-justify").mParser = AttributesMap::WrapParser(&D::GetJustificationFromAttribute);
        // Multiline and fitted are two views of one layout mode and cannot both be true. Setting
        // "text-fitted" after "text-multiline" makes the latter read false, and setting
        // "text-multiline" to false after that goes to SingleLine, which ends the fitted mode too.
        AddTextChoice(built, "text-multiline", &D::GetLayoutMode, &D::SetLayoutMode, LayoutMode::Multiline,
                      LayoutMode::SingleLine);
        AddTextChoice(built, "text-fitted", &D::GetLayoutMode, &D::SetLayoutMode, LayoutMode::Fitted,
                      LayoutMode::SingleLine);
        // These setters run in any layout mode, unlike the short forms in ReadShortTextForms,
        // which are read only when the mode is Fitted. The limits can thus be set before the mode
        // is.
        built
            .DefAccessors(
                "text-fitted-max-lines", [](const D& d) { return d.GetFittedMaxLines(); },
                [](D& d, int v) { d.SetFittedMaxLines(v); }, kDefaultFittedMaxLines)
            .DefAccessors(
                "text-fitted-max-amount", [](const D& d) { return d.GetFittedMaxAmount(); },
                [](D& d, float v) { d.SetFittedMaxAmount(v); }, 0.0)
            .DefAccessors(
                "text-auto-reduce-fontsize", [](const D& d) { return d.GetAutoReduceFontSize(); },
                [](D& d, bool v) { d.SetAutoReduceFontSize(v); }, false);
        // The three case flags share one TextCase, so the last one set decides. Setting
        // "text-lowercase" to false while the text is upper case gives None, not upper case.
        AddTextChoice(built, "text-uppercase", &D::GetCase, &D::SetCase, TextCase::Upper, TextCase::None);
        AddTextChoice(built, "text-lowercase", &D::GetCase, &D::SetCase, TextCase::Lower, TextCase::None);
        AddTextChoice(built, "text-titlecase", &D::GetCase, &D::SetCase, TextCase::Title, TextCase::None);
        built
            .DefAccessors(
                "text-char-spacing", [](const D& d) { return d.GetCharSpacing(); },
                [](D& d, float v) { d.SetCharSpacing(v); }, 0.0)
            .DefAccessors(
                "text-glow", [](const D& d) { return d.GetGlow(); }, [](D& d, bool v) { d.SetGlow(v); }, false)
            .DefAccessors(
                "text-underline", [](const D& d) { return d.GetUnderline(); },
                [](D& d, bool v) { d.SetUnderline(v); }, false)
            .DefAccessors(
                "text-flip-horizontally", [](const D& d) { return d.GetFlipHorizontally(); },
                [](D& d, bool v) { d.SetFlipHorizontally(v); }, false);
        return built;
    }();
    return table;
}

const AttributesMap& ADrawable::GetClassAttributesMap()
{
    using D = ADrawable;
    static const AttributesMap table = [] {
        AttributesMap built("drawable");
        // Each layer's table is reached behind its prefix, so "color" of the background becomes
        // "bg-color" and "thickness" of the stroke becomes "border-thickness". Calling the layers'
        // functions here also makes sure their tables are built before this one refers to them.
        built.DefSubMap("bg-", &D::mBackground, FilledDrawable::GetClassAttributesMap())
            .DefSubMap("fg-", &D::mForeground, FilledDrawable::GetClassAttributesMap())
            .DefSubMap("", &D::mText, TextDrawable::GetClassAttributesMap())
            .DefSubMap("border-", &D::mBorder, StrokeDrawable::GetClassAttributesMap());
        // These entries belong to the drawable itself, even where the name looks like a layer's:
        // "border-style" and "border-offset" share the stroke layer's prefix. The stroke table
        // should therefore not gain a "style" or "offset" of its own. "text" is also in the text
        // layer's table, but this entry goes through the drawable's SetText.
        built
            .DefAccessors(
                "title", [](const D& d) -> const std::string& { return d.GetName(); },
                [](D& d, const std::string& v) { d.SetName(v); }, std::string())
            .DefAccessors(
                "border", [](const D& d) { return d.GetBorderEnabled(); },
                [](D& d, bool v) { d.SetBorderEnabled(v); }, false)
            .DefAccessors(
                "border-style", [](const D& d) { return d.GetBorderStyle(); },
                [](D& d, int v) { d.SetBorderStyle(v); }, int(Sides::All))
            .DefAccessors(
                "rounded-corners", [](const D& d) { return d.GetRoundedCorners(); },
                [](D& d, int v) { d.SetRoundedCorners(v); }, 0)
            .DefAccessors(
                "rounded-corners-size", [](const D& d) { return d.GetRoundedCornersSize(); },
                [](D& d, float v) { d.SetRoundedCornersSize(v); }, 0.0)
            .DefAccessors(
                "border-offset", [](const D& d) { return d.GetBorderOffset(); },
                [](D& d, float v) { d.SetBorderOffset(v); }, 0.0)
            .DefAccessors(
                "text", [](const D& d) -> const std::string& { return d.GetText(); },
                [](D& d, const std::string& v) { d.SetText(v); }, std::string())
            .DefAccessors(
                "ellipsize", [](const D& d) { return d.mText.GetEllipsize(); },
                [](D& d, bool v) { d.mText.SetEllipsize(v); }, false);
        // Lets the int entry accept the letter form, with the same limit of two letters as
        // InitFromXML uses. "tl" becomes Top | Left, and an unknown letter throws with the owner's
        // name in the message.
        built.FindOrAdd("rounded-corners").mParser = AttributesMap::WrapParser(
            [](const std::string& inText, const std::string& inOwner) { return GetSidesFromAttribute(inText, inOwner, 2); });
        // Setting x or y moves the area and keeps its size, and negative positions are accepted.
        AddTextAreaSide(
            built, "text-x", [](juce::Rectangle<float> r) { return r.getX(); },
            [](juce::Rectangle<float>& r, float v) { r.setX(v); });
        AddTextAreaSide(
            built, "text-y", [](juce::Rectangle<float> r) { return r.getY(); },
            [](juce::Rectangle<float>& r, float v) { r.setY(v); });
        // A negative width is stored as 0, so -5 gives an empty area rather than an inverted one;
        // the height below follows the same rule.
        AddTextAreaSide(
            built, "text-w", [](juce::Rectangle<float> r) { return r.getWidth(); },
            [](juce::Rectangle<float>& r, float v) { r.setWidth(std::max(0.0f, v)); });
        AddTextAreaSide(
            built, "text-h", [](juce::Rectangle<float> r) { return r.getHeight(); },
            [](juce::Rectangle<float>& r, float v) { r.setHeight(std::max(0.0f, v)); });
        // Apart from "text-display", these entries reach values the text layer's table also
        // offers, often under a shorter name: "fontsize" and "text-fontsize" both work on the font
        // size of mText, and "fitted-horizontal-squeeze" is its "text-fitted-max-amount". There is
        // no second copy to keep in step. The colour and the font are set through the drawable's
        // own SetTextColour and SetFont instead of directly on the layer.
        built
            .DefAccessors(
                "text-color", [](const D& d) { return d.mText.GetColour(); },
                [](D& d, juce::Colour v) { d.SetTextColour(v); }, kUnsetColour)
            .DefAccessors(
                "text-justify", [](const D& d) { return d.mText.GetJustification(); },
                [](D& d, int v) { d.mText.SetJustification(v); }, TextDrawable::kDefaultJustification)
            .DefAccessors(
                "text-display", [](const D& d) { return d.GetTextDisplay(); },
                [](D& d, bool v) { d.SetTextDisplay(v); }, true)
            .DefAccessors(
                "fitted-max-lines", [](const D& d) { return d.mText.GetFittedMaxLines(); },
                [](D& d, int v) { d.mText.SetFittedMaxLines(v); }, TextDrawable::kDefaultFittedMaxLines)
            .DefAccessors(
                "fitted-horizontal-squeeze", [](const D& d) { return d.mText.GetFittedMaxAmount(); },
                [](D& d, float v) { d.mText.SetFittedMaxAmount(v); }, 0.0)
            .DefAccessors(
                "fontsize", [](const D& d) { return d.mText.GetFontSize(); },
                [](D& d, float v) { d.mText.SetFontSize(v); }, double(TextDrawable::kDefaultFontSize))
            .DefAccessors(
                "font", [](const D& d) { return TextDrawable::GetFontName(d.mText.GetFont()); },
                [](D& d, const std::string& v) { d.SetFont(AFont::GetInstance()->GetFont(v), false); },
                juce::Font::getDefaultSansSerifFontName().toStdString())
            .DefAccessors(
                "underline", [](const D& d) { return d.mText.GetUnderline(); },
                [](D& d, bool v) { d.mText.SetUnderline(v); }, false)
            .DefAccessors(
                "uppercase", [](const D& d) { return d.mText.GetCase() == TextDrawable::TextCase::Upper; },
                [](D& d, bool v) {
                    // As with "text-uppercase", false means None and so also drops a lower or
                    // title case.
                    d.mText.SetCase(v ? TextDrawable::TextCase::Upper : TextDrawable::TextCase::None);
                },
                false);
        // The drawable defines its own "text-justify" entry above, so it is given the parser here
        // as well as in the text layer's table.
        built.FindOrAdd("text-justify").mParser = AttributesMap::WrapParser(&TextDrawable::GetJustificationFromAttribute);
        return built;
    }();
    return table;
}

} // namespace Corvane::JuceCorvaneLib
