// The text slider: its attributes, the text it shows, the value-name analysis, the typed value and
// its painting (brackets, arrow glyph, span bars, marker text and range bars).
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/TypedValue.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Passed with __LINE__ to the errors raised while the attributes are read, so that they name this
// source.
constexpr const char* kTextSliderSource = "src/widgets/sliders/views/TextSlider";
// Precisions are held unsigned, while printf's "%.*f" and FormatValue take a signed count. They
// are capped at this value before the cast so that a huge one cannot turn negative.
constexpr int32_t kTextSliderMaxInt = std::numeric_limits<int32_t>::max();
// The glyph of the icon font that stands for the arrows.
const char* const kDefaultArrowIcon = "\xee\xa9\x8a";   // U+EA4A

// The leading number of a text (0 without one).
double LeadingNumber(const std::string& inText)
{
    // strtod skips leading blanks and stops at the first character that does not continue the
    // number, so "12 dB" reads as 12.
    return std::strtod(inText.c_str(), nullptr);
}

// A name made of the characters of a typed number only.
bool IsNumericName(const std::string& inName)
{
    // This tests the character set, not the syntax: an empty name passes too, and LeadingNumber
    // then reads it as 0.
    return inName.find_first_not_of(TextSlider::kNumberCharacters) == std::string::npos;
}

// The values the steps' names show, where they show values with their units ("46.7 ms",
// "1.00 s"): none unless every name either shows a value or holds no number at all ("Off"), and
// two names show values.
std::optional<std::vector<std::optional<TypedValue>>> ValuesShownBySteps(const std::vector<std::string>& inNames)
{
    // Stays parallel to inNames, with an empty entry for a name without a value, so that an index
    // into it is also a step index. "Off", "10 ms", "1.00 s" gives three entries, the first one
    // empty.
    std::vector<std::optional<TypedValue>> values;
    size_t withValue = 0;
    for (const std::string& name : inNames)
    {
        values.push_back(ReadTypedValue(name));
        // A digit in a name that could not be read as a value drops the whole list, since the
        // number may then be a mere label and not a quantity to compare with.
        if (values.back())
            ++withValue;
        else if (name.find_first_of("0123456789") != std::string::npos)
            return std::nullopt;
    }
    // The minimum of two also guarantees NearestShownStep an entry with a value to take its unit
    // from.
    if (withValue < 2)
        return std::nullopt;
    return values;
}

// The step whose shown value lies nearest the typed one, a number without a unit read in the unit
// of the step shown now (of the first step with a value when that one shows none); none when the
// unit typed is not one of that quantity.
std::optional<size_t> NearestShownStep(const std::vector<std::optional<TypedValue>>& inValues, size_t inShown,
                                       const TypedValue& inTyped)
{
    // Points into inValues, so the vector has to outlive its use here.
    const TypedValue* reference = inShown < inValues.size() && inValues[inShown] ? &*inValues[inShown] : nullptr;
    // The loop has no bound of its own: it ends because ValuesShownBySteps hands out lists with at
    // least two values. A list without one would run past the end.
    for (size_t i = 0; reference == nullptr; ++i)
        if (inValues[i])
            reference = &*inValues[i];
    const std::optional<double> typed = ValueInUnit(inTyped, reference->mUnit);
    if (!typed)
        return std::nullopt;
    // The wanted value and the steps' values are multiplied by the scale of their own unit before
    // they are compared, so steps named in ms and in s can be ranked together.
    const double wanted = *typed * UnitScale(reference->mUnit);
    std::optional<size_t> nearest;
    double distance = 0.0;
    // Steps without a value, such as "Off", can't be picked by distance. The comparison is strict,
    // so of two steps equally near the earlier one stays.
    for (size_t i = 0; i < inValues.size(); ++i)
        if (inValues[i])
            if (const double d = std::abs(inValues[i]->mNumber * UnitScale(inValues[i]->mUnit) - wanted);
                !nearest || d < distance)
                nearest = i, distance = d;
    return nearest;
}

// Prints with a fixed number of decimals: 1.5 with precision 3 gives "1.500". snprintf ends the
// text within the buffer, so at most 63 characters come back, however large the precision.
std::string Fixed(double inValue, uint32_t inPrecision)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", int(std::min<uint32_t>(inPrecision, kTextSliderMaxInt)), inValue);
    return text;
}

// The colour with the tint laid over it (a transparent colour gives the tint).
juce::Colour Tinted(juce::Colour inColour, juce::Colour inTint)
{
    return inColour.overlaidWith(inTint);
}

// The corner size counts for the rounded form alone; the colour or gradient must already be set on
// g.
void FillBar(juce::Graphics& g, juce::Rectangle<float> inBar, float inCorner, bool inRounded)
{
    if (inRounded)
        g.fillRoundedRectangle(inBar, inCorner);
    else
        g.fillRect(inBar);
}
} // namespace

// The editor is added with addChildComponent, which leaves it invisible until it is shown
// explicitly. JUCE does not take ownership of the child: the unique_ptr member keeps it alive, and
// this slider listens to its events.
TextSlider::TextSlider(const std::string& inName, const ISliderAttribute& inAttributes,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds)
    : ISlider(inName, inAttributes, inGenerator, inParamIds),
      mTextEditor(std::make_unique<juce::TextEditor>(juce::String()))
{
    mTextEditor->addListener(this);
    addChildComponent(mTextEditor.get());
}

const DeclarativeUI::AttributesMap& TextSlider::GetAttributesMap() const
{
    using Map = DeclarativeUI::AttributesMap;
    // Built once, at the first call, and shared by the text sliders from then on. It must
    // therefore depend on the class and not on the state of the instance that happens to call
    // first. The base map is passed in as the parent of this one.
    static const Map table = [this] {
        Map map("textslider", ISlider::GetAttributesMap());
        map.DefReadWrite("display-mapping", &TextSlider::mDisplayMapping, true)
            .DefReadWrite("display-unit", &TextSlider::mDisplayUnit, false)
            .DefReadWrite("unit", &TextSlider::mUnit, "")
            .DefReadWrite("precision-displayed", &TextSlider::mPrecisionDisplayed, 3u)
            .DefReadWrite("adapt-precision", &TextSlider::mAdaptPrecision, false)
            .DefReadWrite("span-height", &TextSlider::mSpanHeight, 0.2f)
            .DefReadWrite("rounded-span", &TextSlider::mRoundedSpan, false)
            .DefReadWrite("value-marker", &TextSlider::mValueMarker, false);
        return map;
    }();
    return table;
}

// Some attributes take the member's present value as their fallback, others a fixed default. The
// order matters in two places: display-mapping decides whether the unit and adapt-precision
// attributes are read at all, and display-arrows does the same for the arrow attributes.
void TextSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const FeatureAttributes attributes(inNode, ioShared);
    const std::string name = GetTitle();
    mDisplayMapping = attributes.Flag("display-mapping", mDisplayMapping);
    if (mDisplayMapping)
    {
        mDisplayUnit = attributes.Flag("display-unit", mDisplayUnit);
        // The unit attribute is taken when display-unit is present, whichever value that flag has.
        if (attributes.Has("display-unit"))
            mUnit = attributes.Text("unit", mUnit);
        mAdaptPrecision = attributes.Flag("adapt-precision", mAdaptPrecision);
    }
    mDisplayParamText = attributes.Flag("display-param-text", mDisplayParamText);
    mDisplayTooltip = attributes.Flag("display-tooltip", false);
    // A negative precision is refused as no decimals.
    mPrecisionDisplayed = uint32_t(std::max(attributes.Bounded<int32_t>("precision-displayed", 3, kTextSliderMaxInt), 0));
    // The attribute may be repeated, one entry for each position: "0.5;Half" shows "Half" at
    // position 0.5. The split is at the first semicolon, so the text may contain more of them, and
    // a later entry for the same position replaces the earlier one.
    for (const auto* attribute = inNode->first_attribute("text-for-value"); attribute != nullptr;
         attribute = attribute->next_attribute("text-for-value"))
    {
        const std::string value(attribute->value(), attribute->value_size());
        const size_t separator = value.find(';');
        if (separator == std::string::npos)
            throw CException("text-for-value attribute malformed in " + name + ". Should be 'value_in_float;text'.",
                             kTextSliderSource, __LINE__);
        // The part before the semicolon may be an expression using the shared constants. The
        // result is narrowed to float because ComputeText looks it up with a float position: 0.1
        // as a double would not equal 0.1f.
        const auto key =
            float(VodizivUdo::ArithmeticExpression::Evaluate(value.substr(0, separator), ioShared.mDoubleConstants));
        mTextForValue[key] = value.substr(separator + 1);
    }
    mSpanHeight = attributes.Number("span-height", 0.2f);
    mRoundedSpan = attributes.Flag("rounded-span", false);
    mBipolarSpanEqualThickness = attributes.Flag("bipolar-span-equal-thickness", false);
    mValueMarker = attributes.Flag("value-marker", false);
    mFuzzyMarkerSpan = attributes.Flag("fuzzy-marker-span", mFuzzyMarkerSpan);
    mKbdEditable = attributes.Flag("kbd-editable", mKbdEditable);
    mDisplayArrows = attributes.Flag("display-arrows", false);
    // arrows-color is required once arrows are displayed; without them its absence is accepted.
    if (mDisplayArrows)
    {
        if (!attributes.Has("arrows-color"))
            XMLUtils::CheckRequiredAttribute(nullptr, kTextSliderSource, __LINE__, "arrows-color", name);
        mArrowsColour = attributes.Colour("arrows-color", juce::Colour(kUnsetArgb));
        mArrowsHoverColour = attributes.Colour("arrows-hover-color", juce::Colour(kUnsetArgb));
        // PaintContent picks the arrow colour by hover state, so the slider has to repaint when
        // the mouse enters or leaves. Without a hover colour that repaint isn't requested here.
        if (!IsUnset(mArrowsHoverColour))
            SetRepaintsOnMouseActivity(true);
        mArrowIcon = attributes.Text("arrow-icon", kDefaultArrowIcon);
        // A negative size means "as high as the component", see GetArrowsHeight.
        mArrowsSize = attributes.Number("arrows-size", -1.0f);
        mArrowsFont = AFont::GetInstance()->GetFont(attributes.Text("arrows-font", kFontIcons));
    }
    mTextPrefix = attributes.Text("text-prefix", mTextPrefix);
    mShowTextEditorOnClick = attributes.Flag("show-text-editor-on-click", false);
}

void TextSlider::InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                                     SShared& ioShared)
{
    ISlider::InitSpecificFromXML(inNode, inStyle, ioShared);
    const auto hover = AColour::GetOptionalColourAttribute("text-color-hover", inNode, inStyle, ioShared);
    // The attribute applies while the hover look still has the text colour of the normal look. A
    // hover look that already brings a different text colour keeps it. The base initialisation has
    // to run first, as both looks are compared here.
    if (!hover || IsUnset(*hover) || mHoverLook.Read().mText.GetColour() != mDrawable.mText.GetColour())
        return;
    mHoverLook.Get().mText.SetColour(*hover);
    SetRepaintsOnMouseActivity(true);
}

// ---- the text -------------------------------------------------------------------------------------

std::string TextSlider::ComputeText()
{
    // The sources are tried in order: the formatted position when mapping is off, a text-for-value
    // entry, the controller's own text, then the step name or the fixed-point value with its unit.
    // The prefix precedes the result in every case.
    const int32_t id = GetPaintedParamId();
    const float v = GetPosition(id);
    if (!mDisplayMapping)
        return mTextPrefix + FormatValue(id, v, false, false, int32_t(std::min<uint32_t>(mPrecisionDisplayed, kTextSliderMaxInt)));
    // The match is on the exact float position; a position just beside an entry falls through to
    // the ordinary text.
    if (const auto found = mTextForValue.find(v); found != mTextForValue.end())
        return mTextPrefix + found->second;
    const auto* controller = ControllerOf(id);
    if (controller == nullptr)
        return mTextPrefix;
    if (mDisplayParamText)
        return mTextPrefix + controller->GetValueText();
    std::string text;
    if (controller->IsDiscrete())
    {
        const auto& names = controller->GetValueNames();
        // The cast turns a negative index into a very large one, so the single comparison below
        // covers both ends. A step without a name gives an empty text.
        const auto index = size_t(StepIndex(v, controller->GetDiscreteValueCount()));
        text = index < names.size() ? names[index] : std::string();
    }
    else
        text = Fixed(double(GetDisplayValue(id)), mPrecisionDisplayed);
    // The slider's own unit wins over the parameter's; when both are empty, no trailing blank is
    // added.
    if (mDisplayUnit)
        if (const std::string unit = mUnit.empty() ? GetParameterUnit(id) : mUnit; !unit.empty())
            text += " " + unit;
    return mTextPrefix + text;
}

// The base class hears of every parameter, but the text is refreshed just for the painted one.
void TextSlider::ParameterValueChanged(int32_t inParamId)
{
    ISlider::ParameterValueChanged(inParamId);
    if (inParamId == GetPaintedParamId())
        ShowValue();
}

void TextSlider::PrePaint()
{
    ISlider::PrePaint();
    // The text shows the value this paint reads from the controller, as a knob's drawing does: a
    // value written without a word to the slider, or one the slider was told of and then written
    // again before the paint, shows as it is now.
    ShowValue();
}

void TextSlider::ShowValue()
{
    // Compared with what the text was made for, not with the slider's note of its position: the
    // note also moves at changes the text does not take (those of the default parameter), and a
    // write the slider was not told of leaves it behind.
    const int32_t id = GetPaintedParamId();
    const float position = GetPosition(id);
    // An empty text forces a refresh even if id and position match, so the first text is made
    // whatever the initial notes hold.
    if (id == mShownParamId && position == mShownPosition && !GetText().empty())
        return;
    mShownParamId = id;
    mShownPosition = position;
    // In tooltip mode the text comes from the entry for the painted parameter in the list
    // GetParamsToDisplay fills. If the list has no such entry, the previous text stays.
    if (mDisplayTooltip)
    {
        mParamInfos.clear();
        GetParamsToDisplay(mParamInfos);
        for (const auto& info : mParamInfos)
            if (info.mParamId == id)
            {
                SetText(info.mText);
                break;
            }
    }
    else
        SetText(ComputeText());
    RepaintPaintedBounds();
}

// The index is stored first so that the calls after it work on the new parameter. The analysis
// must be redone here because ApplyTypedText relies on its two results describing the painted
// parameter's names.
void TextSlider::SetParamIdxToPaint(int32_t inIndex)
{
    mPaintedParamIdx = inIndex;
    ParameterValueChanged(GetPaintedParamId());
    AnalyseValueNames();
    ParameterValueChanged(GetPaintedParamId());
}

// Finds out whether the step names are plain numbers and how they are ordered, for ApplyTypedText.
// "10", "20", "50" is numeric and increasing, "8", "4", "2" decreasing, "1", "3", "2" unordered.
void TextSlider::AnalyseValueNames()
{
    mValueNamesOrder = kUnordered;
    const auto* controller = ControllerOf(GetPaintedParamId());
    if (controller == nullptr || !controller->IsDiscrete() || controller->GetValueNames().empty())
    {
        mNumericValueNames = false;
        return;
    }
    const auto& names = controller->GetValueNames();
    mNumericValueNames = IsNumericName(names.front());
    if (names.size() < 2)
    {
        mValueNamesOrder = kIncreasing;
        return;
    }
    // Both start true and are struck out by the first pair that contradicts them. The comparisons
    // are strict, so two equal neighbours leave the names unordered.
    bool increasing = true;
    bool decreasing = true;
    for (size_t i = 1; i < names.size(); ++i)
    {
        if (!IsNumericName(names[i]))
            mNumericValueNames = false;
        // Once a name isn't numeric the remaining pairs are not compared. The order found then
        // means nothing, so it must be read together with mNumericValueNames, as ApplyTypedText
        // does.
        if (!mNumericValueNames)
            continue;
        const auto previous = float(LeadingNumber(names[i - 1]));
        const auto current = float(LeadingNumber(names[i]));
        increasing = increasing && current > previous;
        decreasing = decreasing && current < previous;
    }
    mValueNamesOrder = increasing ? kIncreasing : decreasing ? kDecreasing : kUnordered;
}

// The unit visible in the text comes first, since that is what a typed bare number refers to.
// After it come the slider's own unit, the controller's, and at last GetParameterUnit. The result
// may be empty.
std::string TextSlider::ShownUnit()
{
    const int32_t id = GetPaintedParamId();
    const std::string text = ComputeText();
    // The prefix is cut off first so that digits in it are not taken for the value. The min keeps
    // substr from throwing if the text is shorter than the prefix.
    if (const auto shown = ReadTypedValue(text.substr(std::min(mTextPrefix.size(), text.size())));
        shown && !shown->mUnit.empty())
        return shown->mUnit;
    if (!mUnit.empty())
        return mUnit;
    const auto* controller = ControllerOf(id);
    const std::string unit = controller != nullptr ? controller->GetUnit() : std::string();
    return unit.empty() ? GetParameterUnit(id) : unit;
}

// Turns a typed text into a normalized value and writes it as an edit. False means the text was
// refused and no value was applied; true is also returned when there is no controller, in which
// case nothing is written. Discrete parameters go through a step index, continuous ones through
// the parameter's mapping.
bool TextSlider::ApplyTypedText(const std::string& inText)
{
    // A text without a number would read as 0: it is refused, the value stays.
    const std::optional<TypedValue> typedValue = ReadTypedValue(inText);
    if (!typedValue)
        return false;
    const int32_t painted = GetPaintedParamId();
    const auto* controller = ControllerOf(painted);
    if (controller == nullptr)
        return true;
    const auto& names = controller->GetValueNames();
    // Numeric names carry no units, so they are left to the ordered search below.
    const auto steps = controller->IsDiscrete() && !mNumericValueNames ? ValuesShownBySteps(names) : std::nullopt;
    // Read in the unit shown (the steps' own units are compared below): a unit of another quantity
    // is refused.
    const std::optional<double> inShownUnit = steps ? std::optional<double>(typedValue->mNumber)
                                                    : ValueInUnit(*typedValue, ShownUnit());
    if (!inShownUnit)
        return false;
    const auto typed = float(*inShownUnit);
    float value = 0.0f;
    if (controller->IsDiscrete())
    {
        std::optional<size_t> index;
        size_t count = names.size();
        if (mNumericValueNames && !names.empty())
        {
            // Takes the first name that reaches the typed number in the direction of the order.
            // With "10", "20", "50", typing 15 picks 20; with "8", "4", "2", typing 5 picks 4.
            // Unordered names need an exact match.
            for (size_t i = 0; i < names.size() && !index; ++i)
            {
                // Narrowed to float like the typed number, so that equal numbers compare equal.
                const auto name = float(LeadingNumber(names[i]));
                if ((mValueNamesOrder == kIncreasing && name >= typed) ||
                    (mValueNamesOrder == kDecreasing && name <= typed) ||
                    (mValueNamesOrder == kUnordered && name == typed))
                    index = i;
            }
            // Past the end of an ordered list the last step is taken, so 60 picks "50" above; in
            // an unordered list there is no nearest end and the text is refused.
            if (!index && mValueNamesOrder == kUnordered)
                return false;
            if (!index)
                index = names.size() - 1;
        }
        else
        {
            // The count comes from the controller here, since the names may be fewer or absent; a
            // negative count becomes 0.
            count = size_t(std::max(controller->GetDiscreteValueCount(), 0));
            // A number that is a step's name picks that step; where the steps show values (Glide's
            // times), the step whose value is nearest; else the step of that index.
            const juce::String text = juce::String(inText).trim();
            for (size_t i = 0; i < names.size() && !index; ++i)
                if (IsNumericName(names[i]) && text == ToJuceString(names[i]))
                    index = i;
            if (!index && steps)
            {
                // The step at the present position supplies the unit for a number typed without
                // one.
                index = NearestShownStep(*steps, size_t(StepIndex(GetPosition(painted), int32_t(count))), *typedValue);
                if (!index)
                    return false;
            }
            if (!index)
            {
                // The index counts from 0 and decimals are dropped: 2.9 gives step 2, while 0.5
                // and negative numbers give step 0.
                const auto whole = int64_t(std::trunc(double(typed)));
                index = whole >= 1 ? size_t(whole) : 0;
            }
        }
        // Steps are spread evenly over 0 to 1: index 1 of 3 gives 0.5. A single step or none gives
        // 0, which also avoids dividing by zero.
        value = count <= 1 ? 0.0f : float(double(*index) / double(count - 1));
    }
    else
        value = GetMappingFor(painted).ToNormalized(typed);
    // These two exceptions count as a refused text; others pass on to the caller.
    try
    {
        // The typed value is the parameter's: the slider's direction is undone before it is written.
        WriteAsEdit(*this, GetCurrentParamId(), mReverse ? 1.0f - value : value);
    }
    catch (const std::out_of_range&)
    {
        std::cout << "std::out_of_range" << std::endl;
        return false;
    }
    catch (const std::invalid_argument&)
    {
        std::cout << "std::invalid_argument" << std::endl;
        return false;
    }
    return true;
}

// ---- painting --------------------------------------------------------------------------------------

float TextSlider::GetArrowsHeight() const
{
    // A size from the attribute is scaled with the interface, while the component's height is used
    // as it is. Zero is a valid size, not a request for the default.
    return mArrowsSize >= 0.0f ? mArrowsSize * GetScale() : float(getHeight());
}

juce::Rectangle<float> TextSlider::GetTextArea() const
{
    // The text's area is relative to the drawable, so the drawable's position is added to get the
    // place in the component.
    const ADrawable& drawable = mDrawable;
    return drawable.mText.GetArea() + drawable.GetArea().getPosition();
}

// Makes room for the marker text and the arrows by changing the present text area. The marker case
// halves whatever height it finds, 20 becoming 10.5 and then 5.75 on another call, so it must
// start from a freshly laid out area.
void TextSlider::PlaceTextArea()
{
    auto area = mDrawable.mText.GetArea();
    if (mValueMarker)
        area.setHeight(area.getHeight() * 0.5f + 0.5f);
    // The width is measured from the component, not from the old width, keeping half the arrows'
    // height free at the right: width 100, arrows 21 high and x at 4 leave 100 - 10 - 4 = 86.
    if (mDisplayArrows)
        area.setWidth(std::max(0.0f, float(getWidth()) - std::trunc(GetArrowsHeight() * 0.5f) - area.getX()));
    if (mValueMarker || mDisplayArrows)
        mDrawable.mText.SetArea(area);
}

// The layers go from back to front: the base content, focus brackets, arrow, MIDI overlay, and
// last the disabled overlay, which has to lie over the rest.
void TextSlider::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const auto width = float(getWidth());
    const auto a = float(GetBracketsHeight());
    ADrawable& drawable = *GetCurrentDrawable();
    // A corner selection, or all four corners of a corner size, keeps the brackets away.
    const bool rounded = drawable.HasRoundedCorners() ? drawable.GetRoundedCorners() != 0
                                                      : drawable.GetRoundedCornersSize() > 0.0f;
    // The brackets mark keyboard focus and stay away while the text is being edited.
    if (mHasKeyboardFocus && !mIsEditing && !rounded)
    {
        // Each arm is 15 percent of the bracket height, so 3 pixels for a height of 20.
        const float arm = 0.15f * a;
        juce::Path brackets;
        const auto corner = [&](juce::Point<float> inFrom, juce::Point<float> inCorner, juce::Point<float> inTo) {
            brackets.startNewSubPath(inFrom);
            brackets.lineTo(inCorner);
            brackets.lineTo(inTo);
        };
        corner({0.0f, arm}, {0.0f, 0.0f}, {arm, 0.0f});
        corner({width - arm, 0.0f}, {width, 0.0f}, {width, arm});
        corner({width, a - arm}, {width, a}, {width - arm, a});
        corner({arm, a}, {0.0f, a}, {0.0f, a - arm});
        g.setColour(drawable.mText.GetColour());
        g.strokePath(brackets, juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    if (mDisplayArrows)
    {
        const juce::Colour colour =
            IsHovered() && !IsUnset(mArrowsHoverColour) ? mArrowsHoverColour : mArrowsColour;
        if (colour.getAlpha() != 0)
        {
            const float s = GetArrowsHeight();
            const juce::Font font = mArrowsFont.withHeight(s);
            const juce::String icon = ToJuceString(mArrowIcon);
            // At least as wide as the icon is high, and wider if the glyph needs it, so that it
            // isn't squeezed against the right edge.
            const int side = int(std::max(font.getStringWidthFloat(icon), s));
            g.setColour(colour);
            g.setFont(font);
            g.drawText(icon, getWidth() - side, 0, side, getHeight(), juce::Justification(1), false);
        }
    }
    // PaintMidiOverlay is not asked at all while the slider is disabled.
    if (isEnabled() && PaintMidiOverlay(g))
        g.fillRect(0.0f, 0.0f, width, a);
    PaintDisabledOverlay(g);
}

// Draws the span from the centre outwards, with inLength as a signed fraction of the half width:
// positive goes right, negative left. A symmetric span gets a second bar mirrored about the
// centre.
void TextSlider::PaintValueSpan(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, bool inSymmetric,
                                float /*inStart*/, float inLength)
{
    g.setColour(Tinted(inColour, inOverlay));
    const auto height = float(getHeight());
    const float cx = float(getWidth()) / 2.0f;
    const float half = cx - 1.0f;
    const auto bar = [&](float inThickness, float inAmount) {
        // A rounded bar starts one radius before the centre and its ends are taken out of the
        // travel, so a length of 0 still shows a round dot there.
        const float r = mRoundedSpan ? inThickness / 2.0f : 0.0f;
        const float extent = (half - 2.0f * r) * inAmount;
        // With width 102 and square ends, half is 50: an amount of 0.5 fills 25 pixels from x 51,
        // and -0.5 fills 25 from x 26. The min moves the left edge for negative amounts, as a
        // rectangle's width must not be negative.
        FillBar(g, {cx - r + std::min(extent, 0.0f), height - inThickness - 1.0f, std::abs(extent) + 2.0f * r,
                    inThickness},
                r, mRoundedSpan);
    };
    const float thickness = mSpanHeight * height;
    bar(thickness, inLength);
    // Both bars share the bottom edge, one pixel above the component's, so a thinner mirrored bar
    // looks lower rather than centred.
    if (inSymmetric)
        bar(mBipolarSpanEqualThickness ? thickness : thickness / 2.0f, -inLength);
}

void TextSlider::PaintValueMarker(juce::Graphics& g, juce::Colour inColour, juce::Colour inOverlay, int32_t inParamId,
                                  float inPosition)
{
    if (!mValueMarker)
        return;
    const TextDrawable& text = GetCurrentDrawable()->mText;
    // An id of -1 stands for the painted parameter.
    const int32_t id = inParamId == -1 ? GetPaintedParamId() : inParamId;
    g.setFont(text.GetFont());
    g.setColour(Tinted(inColour, inOverlay));
    // The marker takes the lower half, which PlaceTextArea keeps free of the main text. The
    // division is whole: a height of 21 gives a strip of 10 starting at y 10.
    const int half = getHeight() / 2;
    g.drawText(FormatValue(id, inPosition, mDisplayMapping, mDisplayUnit,
                           int32_t(std::min<uint32_t>(mPrecisionDisplayed, kTextSliderMaxInt))),
               0, half, getWidth(), half, juce::Justification(text.GetJustification()), true);
}

void TextSlider::PaintValueRange(juce::Graphics& g, const ValueRangeRecord& inRecord, juce::Colour inColour,
                                 juce::Colour /*inOverlay*/, int32_t inParamId)
{
    // Without the fuzzy span the range is reduced to its mean, drawn as an ordinary marker text.
    if (!mFuzzyMarkerSpan)
    {
        PaintValueMarker(g, inColour, inColour, inParamId, inRecord.mMean);
        return;
    }
    // A minimum above the maximum denotes a range with nothing in it, so nothing is drawn.
    if (inRecord.mMinimum > inRecord.mMaximum)
        return;
    const auto alphaAt = [&](float inPosition) {
        // The colour's own alpha is scaled by the position, so the bar fades towards low values:
        // position 0.5 with alpha 200 gives 100. The cap keeps the result within a byte.
        return juce::uint8(std::min(255, int(std::lround(inPosition * float(inColour.getAlpha())))));
    };
    const juce::Colour c1 = inColour.withAlpha(alphaAt(inRecord.mMinimumPosition));
    const juce::Colour c2 = inColour.withAlpha(alphaAt(inRecord.mMaximumPosition));
    const auto height = float(getHeight());
    const float bh = mSpanHeight * height;
    const float r = mRoundedSpan ? bh / 2.0f : 0.0f;
    const float y = height - bh - 1.0f;
    // Rounded ends take one radius at either side, so the range is laid out over what remains.
    const float span = float(getWidth()) - 2.0f * r;
    // With width 100, square ends and a range of 0.2 to 0.7, the bar starts at 20, 80 pixels
    // remain, and 30 are cut off the right, leaving 50. The first min keeps the start inside the
    // span, the second keeps the width from going negative.
    const float a = std::min(inRecord.mMinimum * span, span);
    const float x = a + r;
    const float rest = span - a;
    const float width = rest - std::min((1.0f - inRecord.mMaximum) * span, rest);
    // Both ends have the same y, so the colour runs horizontally along exactly the bar's length.
    g.setGradientFill(juce::ColourGradient(c1, x, y, c2, x + width, y, false));
    FillBar(g, {x, y, width, bh}, r, mRoundedSpan);
}

} // namespace Corvane::JuceCorvaneLib
