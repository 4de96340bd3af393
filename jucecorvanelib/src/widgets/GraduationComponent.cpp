/*
 * Computes and paints the marks of a value scale. InitSpecificFromXML settles the mapping, steps,
 * distances and style. UpdateGraduations turns them into mMajors and mMinors, lists of positions
 * along the scale in component pixels, and PaintContent only draws those lists. Anything that
 * changes the size, scale or mapping must therefore be followed by UpdateGraduations, or the old
 * marks stay on screen. Distances from the XML are unscaled and are multiplied by GetScale when
 * used.
 */
#include "jucecorvanelib/src/widgets/GraduationComponent.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

GraduationComponent* GraduationComponent::Create(const rapidxml::xml_node<char>*, const std::string& inName, SShared&)
{
    return new GraduationComponent(inName);
}

GraduationComponent::GraduationComponent(const std::string& inName) : SmartComponent(inName) {}

void GraduationComponent::InitSpecificFromXML(const rapidxml::xml_node<char>* inNode,
                                              const rapidxml::xml_node<char>* inStyle, SShared& ioShared)
{
    const auto& constants = ioShared.mDoubleConstants;
    const auto integer = [&](const char* inName, int inDefault) {
        return XMLUtils::GetBoundedAttribute<int>(inName, inNode, inStyle, inDefault, constants, INT_MAX);
    };
    const auto number = [&](const char* inName, float inDefault) {
        return XMLUtils::GetBoundedFloatAttribute(ioShared, inName, inNode, inStyle, inDefault);
    };
    mPadding = integer("padding", 0);
    const bool ownMapping = XMLUtils::FindAttribute("mapping-type", inNode, inStyle) != nullptr ||
                            XMLUtils::FindAttribute("mapping-min", inNode, inStyle) != nullptr ||
                            XMLUtils::FindAttribute("mapping-max", inNode, inStyle) != nullptr;
    // The range comes from either the parameter or the element's own attributes. Giving both is an
    // error, so neither source silently wins.
    if (const auto* param = XMLUtils::FindAttribute("param", inNode, inStyle))
    {
        if (ownMapping)
            throw CException("Graduation component " + GetTitle() +
                                 ": can't define mapping-type, mapping-min or mapping-max if param is defined.",
                             "jucecorvanelib/src/widgets/GraduationComponent", 76);
        const ParamNameAndId found = ParametersAttributes::GetParamNode(inNode, GetTitle(), param, ioShared);
        // The controller is needed just long enough to read its mapping. Without a generator or a
        // controller, mMapping keeps its default.
        if (ioShared.mParamControllerGenerator != nullptr)
            if (auto controller = ioShared.mParamControllerGenerator->CreateParameterController(uint32_t(found.mParamId),
                                                                                               nullptr, nullptr))
                mMapping = controller->GetMapping();
    }
    else if (ownMapping)
        MappingTools::PotardMappingUtils::SetMappingFromName(
            mMapping, XMLUtils::GetResolvedStringAttribute(ioShared, "mapping-type", inNode, inStyle, "linear"), -1,
            number("mapping-min", 0.0f), number("mapping-max", 1.0f));
    // Read after the mapping is chosen, because both branches above can replace the whole mapping,
    // precision included.
    if (XMLUtils::FindAttribute("mapping-precision", inNode, inStyle) != nullptr)
        mMapping.precision = integer("mapping-precision", -1);
    mStep = number("graduation-step", 0.1f);
    mSubOn = XMLUtils::FindAttribute("sub-graduation-step", inNode, inStyle) != nullptr;
    mSubStep = number("sub-graduation-step", 0.05f);
    mFactor = number("factor", 1.0f);
    mMinDistance = integer("min-distance", 15);
    mSubMinDistance = integer("sub-graduation-min-distance", 5);
    const std::string style = XMLUtils::GetResolvedStringAttribute(ioShared, "style", inNode, inStyle, "bottom-to-top");
    // The order is part of the logic: IsVertical takes indices 0 and 1 as vertical, and
    // UpdateGraduations takes 1 and 2 as running from the top or left.
    static const char* kStyles[4] = {"bottom-to-top", "top-to-bottom", "left-to-right", "right-to-left"};
    const auto found = std::find(std::begin(kStyles), std::end(kStyles), style);
    if (found == std::end(kStyles))
        throw CException("Graduation component " + GetTitle() + ": unknown style '" + style + "'.",
                         "jucecorvanelib/src/widgets/GraduationComponent", 108);
    mStyle = int(found - std::begin(kStyles));
    if (const auto* draw = XMLUtils::FindAttribute("draw-text", inNode, inStyle))
        mDrawText = VodizivUdo::ArithmeticExpression::ParseBool(XMLUtils::AttributeText(draw), "graduation",
                                                                "draw-text", constants);
    mLineWidth = number("graduation-line-width", 8.0f);
    mSubLineWidth = number("sub-graduation-line-width", 6.0f);
    // The default is half the major line width, so mLineWidth must be read first: a width of 8
    // gives a distance of 4.
    mLineDistance = number("graduation-line-distance", mLineWidth / 2.0f);
    if (const auto colour = AColour::GetOptionalColourAttribute("graduation-color", inNode, inStyle, ioShared))
    {
        mColour = *colour;
        mColourSet = true;
    }
}

void GraduationComponent::UpdateAfterChildrenLoading()
{
    // Without a graduation colour the marks take the text colour. Setting the flag fixes that
    // choice, so a later call does not read the text colour again.
    if (!mColourSet)
    {
        mColour = mDrawable.mText.GetColour();
        mColourSet = true;
    }
    UpdateGraduations();
}

void GraduationComponent::UpdateLayout()
{
    UpdateGraduations();
}

float GraduationComponent::PositionOf(double inValue, float inOrigin, float inDirection, float inSpan) const
{
    // The mapping may run from high to low, while std::clamp needs its bounds in ascending order.
    // Values outside the range land on the nearer end of the scale.
    const float lo = std::min(mMapping.min, mMapping.max), hi = std::max(mMapping.min, mMapping.max);
    const float t = std::clamp(mMapping.ToNormalized(std::clamp(float(inValue), lo, hi)), 0.0f, 1.0f);
    return inOrigin + inDirection * t * inSpan;
}

void GraduationComponent::AddMinor(float inPosition, float inScale)
{
    // The distance is measured from the last minor mark kept, not the last one tried, and must be
    // strictly greater. Equal positions are thus dropped even when the minimum distance is 0.
    if (mMinors.empty() || std::abs(inPosition - mMinors.back()) > float(mSubMinDistance) * inScale)
        mMinors.push_back(inPosition);
}

void GraduationComponent::UpdateGraduations()
{
    mMajors.clear();
    mMinors.clear();
    const float s = GetScale();
    const float length = float(IsVertical() ? getHeight() : getWidth());
    const float p = float(mPadding) * s, span = length - 2.0f * p;
    const bool forwards = mStyle == 1 || mStyle == 2;
    // With height 200, padding 10 and scale 1, the span is 180. Bottom-to-top starts at 190 and
    // goes up, so normalised 0.5 falls at 190 - 90 = 100; top-to-bottom starts at 10.
    const float origin = forwards ? p : span + p, direction = forwards ? 1.0f : -1.0f;
    const double a = mMapping.ToPlain(0.0f), b = mMapping.ToPlain(1.0f);
    const double lo = std::min(a, b), hi = std::max(a, b);
    const bool falling = b < a;
    // Both steps take the sign of the range, so the loops below walk from a towards b in either
    // direction.
    const double g = falling ? -double(mStep) : double(mStep);
    const double u0 = falling ? -double(mSubStep) : double(mSubStep);
    const auto position = [&](double inValue) { return PositionOf(inValue, origin, direction, span); };
    mMajors.push_back({origin, float(mFactor * a)});
    // A zero step would never leave the first value, so the loop below could not end.
    if (g == 0.0)
        return;
    if (mSubOn && u0 != 0.0)
        for (int k = 1; falling ? k * u0 > g : k * u0 < g; ++k)
            AddMinor(position(k * u0), s);
    // Marks sit on multiples of the step, not on offsets from the start. From 3 with step 2, 1.5
    // rounds to 2 and the first mark is 4. From 1 with step 4, the nearest multiple is 0, which is
    // not past the start, so the first mark is again 4.
    const double f = std::round(a / g) * g;
    const double first = mMapping.ToNormalized(float(f)) > 0.0f ? f : f + g;
    double m = first;
    // Each value is computed from first and a counter instead of adding g repeatedly, so rounding
    // errors do not build up along the scale.
    for (int i = 1; m > lo && m < hi; m = first + g * i++)
    {
        const float at = position(m);
        // Too close to the last major mark kept: the value loses its label, and the loop moves on
        // without its sub-marks.
        if (std::abs(at - mMajors.back().mPosition) <= float(mMinDistance) * s)
        {
            if (mSubOn)
                AddMinor(at, s);
            continue;
        }
        mMajors.push_back({at, float(mFactor * m)});
        if (!mSubOn || u0 == 0.0)
            continue;
        // The sub-marks stop short of the next major: step 1 with sub-step 0.25 gives offsets
        // 0.25, 0.5 and 0.75.
        for (int k = 1; falling ? k * u0 > g : k * u0 < g; ++k)
        {
            const double v = m + k * u0;
            if (!falling && !(v > lo && v < hi))
                break;
            AddMinor(position(v), s);
        }
    }
    // The loop left m at or beyond the end of the range, and PositionOf clamps it, so this is the
    // far end of the scale.
    const float last = position(m);
    // The end mark takes precedence over a crowded neighbour. The size test protects the start
    // mark, which stays even on a very short scale.
    if (mMajors.size() >= 2 && std::abs(mMajors.back().mPosition - last) < float(mMinDistance) * s)
        mMajors.pop_back();
    // Labelled from b, since m may have stepped past the end.
    mMajors.push_back({last, float(mFactor * b)});
    repaint();
}

void GraduationComponent::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const juce::Font font = mDrawable.mText.GetFont();
    g.setFont(font);
    const float s = GetScale();
    const juce::Colour text = mDrawable.mText.GetColour();
    const auto label = [&](float inValue) { return juce::String(MappingTools::FormatValueWithPrecision(mMapping.precision, inValue)); };
    if (!IsVertical())
    {
        for (const float x : mMinors)
        {
            g.setColour(mColour);
            g.fillRect(x, 0.0f, 1.0f, 2.0f);
        }
        for (const Major& major : mMajors)
        {
            g.setColour(mColour);
            g.fillRect(major.mPosition, 0.0f, 1.0f, 2.0f);
            if (!mDrawText)
                continue;
            const juce::String textOf = label(major.mLabel);
            // Rounded up so the text fits its box. A width of 21 at position 100 starts at 100 -
            // 10 = 90.
            const int width = int(std::ceil(font.getStringWidthFloat(textOf)));
            g.setColour(text);
            g.drawText(textOf, int(major.mPosition - float(width / 2)), 0, width, getHeight(), juce::Justification::centred,
                       false);
        }
        return;
    }
    // Horizontal sizes are worked out in unscaled units and multiplied by s when drawn, while the
    // mark positions are already in pixels. The lower limit avoids a division by zero.
    const float w = float(getWidth()) / std::max(0.001f, s);
    const int majorLength = int(mLineWidth), minorLength = int(mSubLineWidth), gap = int(mLineDistance);
    // Indents a minor mark so that it is centred on the major ones: widths 8 and 6 give 1, so on
    // the left a minor mark covers 1 to 7 and a major one 0 to 8.
    const int half = int((mLineWidth - mSubLineWidth) / 2.0f);
    const int32_t flags = mDrawable.mText.GetJustification();
    const juce::Justification justification(flags != 0 ? flags : juce::Justification::centred);
    const bool left = justification.testFlags(juce::Justification::left);
    const bool right = justification.testFlags(juce::Justification::right);
    const auto mark = [&](float inY, int inLength, bool inMajor) {
        const float x = left ? float(inMajor ? 0 : half) : (right ? w - float(inLength) - float(inMajor ? 0 : half) : 0.0f);
        g.setColour(mColour);
        g.fillRect(x * s, inY, float(inLength) * s, 2.0f * s);
        // Centred text gets a mark at both edges, with the label between them.
        if (!left && !right)
            g.fillRect((w - float(inLength)) * s, inY, float(inLength) * s, 2.0f * s);
        return x;
    };
    for (const float y : mMinors)
        mark(y, minorLength, false);
    for (const Major& major : mMajors)
    {
        const float x = mark(major.mPosition, majorLength, true);
        if (!mDrawText)
            continue;
        // With the default sizes and w = 50, left-justified labels run from 12 to 50.
        // Right-justified ones run from 0 to 38, as the mark starts at 42.
        const float from = left ? float(majorLength + gap) : 0.0f;
        const float to = left ? w : (right ? x - float(gap) : w);
        g.setColour(text);
        g.drawText(label(major.mLabel), int(from * s), int(major.mPosition - font.getHeight() / 2.0f), int((to - from) * s),
                   int(font.getHeight()), justification, false);
    }
}

} // namespace Corvane::JuceCorvaneLib
