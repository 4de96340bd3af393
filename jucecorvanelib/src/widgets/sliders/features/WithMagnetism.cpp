// The magnetism feature: the zone map and its readers, the magnetic drag, the wheel jumps between
// magnets and the zone tooltips.
#include "jucecorvanelib/src/widgets/sliders/features/WithMagnetism.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using VodizivUdo::ArithmeticExpression;
constexpr const char* kWithMagnetismSource = "src/widgets/sliders/features/WithMagnetism";
// Handed to the number readers as their bound, so in practice sizes and values are not limited
// there.
constexpr float kWithMagnetismMaxFloat = std::numeric_limits<float>::max();

// Marked noreturn because the callers go on as if the tested condition could no longer hold.
[[noreturn]] void Fail(const std::string& inName, const std::string& inText)
{
    throw CException("(" + inName + ")" + inText, kWithMagnetismSource, __LINE__);
}

// One magnet while the zones are being generated. The attributes of a <magnet-values> node fill a
// model, which is copied for each number in its list.
struct MagnetValue
{
    float mValue = 0.0f;
    float mWidth = 0.1f;
    std::string mTooltip;
    bool mUseTooltipAfter = false;
};

// The interval includes its start and excludes its end, so neighbouring zones do not both claim
// their shared border. The equality test comes first so that a zone of zero length still holds its
// single point: 0.2 to 0.2 holds 0.2.
bool Holds(float inFrom, float inTo, float inX)
{
    return inX == inFrom || (inFrom < inX && inX < inTo);
}
} // namespace

// Without a controller there is no mapping, and the number is taken as already normalised. Either
// way the result is clamped to 0 to 1.
float WithMagnetism::Normalised(float inDisplayed) const
{
    const ISlider& slider = GetSlider();
    if (!slider.HasParameterController())
        return std::clamp(inDisplayed, 0.0f, 1.0f);
    const auto mapping = slider.GetParameterController(-1)->GetMapping();
    return std::clamp(mapping.ToNormalized(inDisplayed), 0.0f, 1.0f);
}

// Turns the magnets into zones on two axes: the drag distance and the value it produces. A range
// zone moves along both, whereas a magnet zone uses up drag distance at a fixed value. A magnet at
// 0.5 of width 0.1 gives drag 0 to 0.5 for values 0 to 0.5, drag 0.5 to 0.6 held at 0.5, and drag
// 0.6 to 1.1 for values 0.5 to 1.
void WithMagnetism::GenerateMagnetValues(const std::string& inName, const Node& inNode, SShared& ioShared)
{
    std::vector<MagnetValue> values;
    ForEachChildNode(
        inNode, ioShared, "magnet-values",
        [&](Node& inMagnets) {
            const auto& constants = ioShared.mDoubleConstants;
            MagnetValue model;
            model.mWidth = XMLUtils::GetBoundedAttribute<float>("dead-zone-size", &inMagnets, nullptr, 0.1f, constants,
                                                                 kWithMagnetismMaxFloat);
            model.mTooltip = XMLUtils::GetResolvedStringAttribute(ioShared, "tooltip", &inMagnets, nullptr, "");
            model.mUseTooltipAfter = XMLUtils::GetBoolAttribute("use-tooltip-after", &inMagnets, nullptr, false, constants);
            const auto* normalised = inMagnets.first_attribute("norm-values");
            const auto* mapped = inMagnets.first_attribute("mapped-values");
            // The two null tests are equal when both attributes are present or both are absent,
            // and either case is an error.
            if ((normalised == nullptr) == (mapped == nullptr))
                Fail(inName, " magnet-values: needs either norm-values or mapped-values attribute.");
            std::vector<std::string> items;
            SplitString(XMLUtils::AttributeText(normalised != nullptr ? normalised : mapped), items, ",");
            for (const std::string& item : items)
            {
                MagnetValue value = model;
                // Each item is an expression that may use the shared constants. It is mapped only
                // after it has been evaluated.
                value.mValue = float(ArithmeticExpression::Evaluate(item, constants));
                if (mapped != nullptr)
                    value.mValue = Normalised(value.mValue);
                values.push_back(std::move(value));
            }
        },
        0);
    // The loop below builds each range from the previous magnet, so it needs rising values.
    // Several nodes may have added theirs in any order, and the stable sort keeps equal magnets in
    // the order read.
    std::stable_sort(values.begin(), values.end(),
                     [](const MagnetValue& inA, const MagnetValue& inB) { return inA.mValue < inB.mValue; });
    // No magnet follows the last one to lend its tooltip, so the final range takes the last
    // magnet's own.
    if (!values.empty())
        values.back().mUseTooltipAfter = true;
    // e is the value and d the drag distance reached so far. pending is the tooltip the previous
    // magnet claims for the range after it. It is optional so that an empty claimed text differs
    // from no claim.
    float e = 0.0f;
    float d = 0.0f;
    std::optional<std::string> pending;
    for (const MagnetValue& m : values)
    {
        // A magnet at 0, at 1 or equal to the one before adds no zones, since the range leading to
        // it would be empty or nothing would follow it.
        if (m.mValue == e || m.mValue == 1.0f)
            continue;
        const float rangeEnd = d + (m.mValue - e);
        // The range before a magnet is as long in drag as in value, and shows that magnet's
        // tooltip unless the previous one claimed it. The true in the next line marks the magnet
        // to be skipped at the start of a drag.
        mZones.push_back({d, rangeEnd, e, m.mValue, false, pending.value_or(m.mTooltip)});
        mZones.push_back({rangeEnd, rangeEnd + m.mWidth, m.mValue, m.mValue, true, m.mTooltip});
        e = m.mValue;
        d = rangeEnd + m.mWidth;
        pending = m.mUseTooltipAfter ? std::optional<std::string>(m.mTooltip) : std::nullopt;
    }
    // Closes the gap up to 1. With no magnets left after the skipping, this one zone covers the
    // whole range from 0 to 1.
    if (e < 1.0f)
        mZones.push_back({d, d + (1.0f - e), e, 1.0f, false,
                          pending.value_or(values.empty() ? std::string() : values.back().mTooltip)});
}

// The zones come from the node's own <magnet-values>, or else from the style's if the node has no
// <zone>, or else from the <zone> elements of both. They are then sorted, scaled if asked, and
// searched for tooltips.
void WithMagnetism::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                  const SParameterAttribute& /*inParameters*/)
{
    const FeatureAttributes attributes(inNode, ioShared);
    const Node* style = attributes.GetStyle();
    const bool zones = inNode->first_node("zone") != nullptr;
    if (inNode->first_node("magnet-values") != nullptr)
    {
        if (zones)
            Fail(inName, " WithMagnetism: <zone> and <magnet-values> are exclusive.");
        GenerateMagnetValues(inName, *inNode, ioShared);
    }
    else if (style != nullptr && style->first_node("magnet-values") != nullptr && !zones)
    {
        if (style->first_node("zone") != nullptr)
            Fail(inName, " WithMagnetism: <zone> and <magnet-values> are exclusive.");
        GenerateMagnetValues(inName, *style, ioShared);
    }
    else
    {
        // The ends of the last zone read. They are captured by reference, so a zone without a
        // start of its own continues from there, even from the node's zones into the style's.
        float dragEnd = 0.0f;
        float valueEnd = 0.0f;
        const auto readZone = [&](Node& inZone) {
            const auto& constants = ioShared.mDoubleConstants;
            const auto number = [&](const char* inAttribute) {
                return XMLUtils::GetOptionalBoundedAttribute<float>(inAttribute, &inZone, nullptr, constants, kWithMagnetismMaxFloat);
            };
            MagnetZone zone;
            // The first attribute found decides: val, mapped-val, val-to, then mapped-val-to. With
            // none of them the zone is a point at the value where the previous one ended.
            if (const auto val = number("val"))
                zone.mValueFrom = zone.mValueTo = *val;
            else if (const auto mappedVal = number("mapped-val"))
                zone.mValueFrom = zone.mValueTo = Normalised(*mappedVal);
            else if (const auto valTo = number("val-to"))
            {
                zone.mValueTo = *valTo;
                zone.mValueFrom = number("val-from").value_or(valueEnd);
            }
            else if (const auto mappedTo = number("mapped-val-to"))
            {
                zone.mValueTo = Normalised(*mappedTo);
                const auto mappedFrom = number("mapped-val-from");
                zone.mValueFrom = mappedFrom ? Normalised(*mappedFrom) : valueEnd;
            }
            else
                zone.mValueFrom = zone.mValueTo = valueEnd;
            // A size continues from the previous zone: after a drag end of 0.3, a size of 0.2
            // gives 0.3 to 0.5. Without a size or a "to", the drag is as long as the value span,
            // which a point does not have, hence the error for points.
            if (const auto size = number("size"))
            {
                zone.mDragFrom = dragEnd;
                zone.mDragTo = dragEnd + *size;
            }
            else if (const auto to = number("to"))
            {
                zone.mDragTo = *to;
                zone.mDragFrom = number("from").value_or(dragEnd);
            }
            else if (zone.IsPoint())
                Fail(inName, " WithMagnetism: zones with val or mapped-val must have a size or from/to attributes");
            else
            {
                zone.mDragFrom = dragEnd;
                zone.mDragTo = dragEnd + (zone.mValueTo - zone.mValueFrom);
            }
            zone.mSkipAtDragStart = XMLUtils::GetBoolAttribute("skip-at-drag-start", &inZone, nullptr, false, constants);
            // A value range over no drag distance would make the interpolation in ValueAtDrag
            // divide by zero.
            if (zone.mDragFrom == zone.mDragTo && !zone.IsPoint())
                Fail(inName, " WithMagnetism: punctual zone can't have a val-from and a val-to");
            if (zone.mDragFrom > zone.mDragTo)
                Fail(inName, " WithMagnetism: zone attribute 'to' must be greater than attribute 'from'.");
            if (!zone.IsPoint() && zone.mSkipAtDragStart)
                Fail(inName, " WithMagnetism: skip-at-drag-start is only for zones with a single 'val'.");
            zone.mTooltip = XMLUtils::GetResolvedStringAttribute(ioShared, "tooltip", &inZone, nullptr, "");
            // The running ends have to be taken before the zone is moved into the list.
            dragEnd = zone.mDragTo;
            valueEnd = zone.mValueTo;
            mZones.push_back(std::move(zone));
        };
        ForEachChildNode(*inNode, ioShared, "zone", readZone, 0);
        if (style != nullptr)
            ForEachChildNode(*style, ioShared, "zone", readZone, 0);
    }
    // Zones with explicit from and to may be written in any order. Later code relies on the
    // sorting: the last zone's mDragTo is used as the total length, and lookups return the first
    // match.
    std::stable_sort(mZones.begin(), mZones.end(), [](const MagnetZone& inA, const MagnetZone& inB) {
        return inA.mDragFrom != inB.mDragFrom ? inA.mDragFrom < inB.mDragFrom : inA.mDragTo < inB.mDragTo;
    });
    if (mZones.empty())
        Fail(inName, " WithMagnetism: need at least one <zone>.");
    const float normalize = attributes.Number("normalize-drag", 0.0f);
    if (normalize != 0.0f)
    {
        // One factor scales every zone, so their proportions stay. With a total of 1.1 and a
        // target of 1, the drag 0.5 to 0.6 becomes about 0.455 to 0.545.
        const float k = normalize / mZones.back().mDragTo;
        for (MagnetZone& zone : mZones)
        {
            zone.mDragFrom *= k;
            zone.mDragTo *= k;
        }
    }
    // The slider keeps its own tooltip only when no zone brings one.
    GetSlider().mSliderTooltip =
        std::none_of(mZones.begin(), mZones.end(), [](const MagnetZone& inZone) { return !inZone.mTooltip.empty(); });
}

// Needs at least one zone, which its callers check first. The reference points into mZones and
// stays valid while the list is unchanged.
const MagnetZone& WithMagnetism::ZoneOfValue(float inValue) const
{
    // The first zone in drag order wins. With a range 0 to 0.5, a magnet at 0.5 and a range from
    // 0.5, the value 0.5 finds the magnet, because the first range excludes its end.
    for (const MagnetZone& zone : mZones)
        if (Holds(zone.mValueFrom, zone.mValueTo, inValue))
            return zone;
    // For a value that no zone holds, the nearer neighbour is chosen, with a tie staying at the
    // lower zone. The value 1 usually lands here, since a range ending at 1 excludes it, and then
    // the last zone below is returned.
    const MagnetZone* below = nullptr;
    for (const MagnetZone& zone : mZones)
    {
        if (zone.mValueFrom < inValue)
            below = &zone;
        else if (below == nullptr || std::abs(zone.mValueFrom - inValue) < std::abs(inValue - below->mValueTo))
            return zone;
    }
    return below != nullptr ? *below : mZones.front();
}

float WithMagnetism::ValueAtDrag(float inDrag) const
{
    // A range interpolates linearly: drag 0.8 in a zone of drag 0.6 to 1.1 and values 0.5 to 1
    // gives 0.5 + 0.5 * 0.2 / 0.5 = 0.7. A point gives its one value over its whole length.
    for (const MagnetZone& zone : mZones)
        if (Holds(zone.mDragFrom, zone.mDragTo, inDrag))
        {
            if (zone.mDragFrom != zone.mDragTo && !zone.IsPoint())
                return zone.mValueFrom +
                       (zone.mValueTo - zone.mValueFrom) * (inDrag - zone.mDragFrom) / (zone.mDragTo - zone.mDragFrom);
            return zone.mValueFrom;
        }
    // A distance before, after or between the zones is returned unchanged.
    return inDrag;
}

// Only observes the mouse and returns false in every case. The flags it sets tell
// ComputeDraggedValue whether the value has moved since the press.
bool WithMagnetism::HandleMouseAction(int32_t inKind, const juce::MouseEvent& /*inEvent*/, int32_t& ioParamId)
{
    const ISlider& slider = GetSlider();
    if (ioParamId != ParamIdAt(slider, slider.mPaintedParamIdx))
    {
        // -1 is no possible position, so it marks that no press on the painted parameter is
        // remembered.
        mPressValue = -1.0f;
        return false;
    }
    const float value = slider.GetPosition(ioParamId);
    if (inKind == ISlider::kPress)
    {
        mPressValue = value;
        mPressedUnmoved = true;
        mJustMoved = false;
    }
    else if (inKind == ISlider::kDrag)
    {
        // mJustMoved is true for the single drag event that first sees a changed value. It must be
        // computed before mPressedUnmoved is cleared in the next line, otherwise it could not
        // become true.
        mJustMoved = mPressedUnmoved && value != mPressValue;
        mPressedUnmoved = mPressedUnmoved && value == mPressValue;
    }
    return false;
}

// Converts the base value to a drag distance, adds the mouse movement there and converts back. The
// magnets hold the value because the movement is added on the drag axis.
DraggedValue WithMagnetism::ComputeDraggedValue(int32_t inParamId, float inBase, float inDelta)
{
    const ISlider& slider = GetSlider();
    // The sentinel says that this feature has no value to offer for the parameter.
    if (mZones.empty() || inParamId != ParamIdAt(slider, slider.mPaintedParamIdx))
        return {ISlider::kNoDraggedValue, false};
    const MagnetZone& zone = ZoneOfValue(inBase);
    // Inside a magnet the value does not tell the drag distance, so the middle is assumed: a
    // magnet at 0.5 to 0.6 starts from 0.55, and a movement of 0.03 still stays in it. With
    // skip-at-drag-start and a value not moved before this step, the distance starts from the edge
    // in the direction of the movement, so the magnet does not hold back the start of a drag.
    float x = 0.0f;
    if (zone.mDragFrom == zone.mDragTo)
        x = zone.mDragFrom + inDelta;
    else if (!zone.IsPoint())
        x = zone.mDragFrom +
            (zone.mDragTo - zone.mDragFrom) * (inBase - zone.mValueFrom) / (zone.mValueTo - zone.mValueFrom) + inDelta;
    else if (zone.mSkipAtDragStart && (mPressedUnmoved || mJustMoved))
        x = (inDelta > 0.0f ? zone.mDragTo : zone.mDragFrom) + inDelta;
    else
        x = (zone.mDragFrom + zone.mDragTo) * 0.5f + inDelta;
    if (slider.mValueWrap)
    {
        const float length = mZones.back().mDragTo;
        // fmod keeps the sign of its argument, hence the added length: with a length of 1.1, a
        // distance of -0.1 becomes 1.0.
        x = std::fmod(x, length);
        if (x < 0.0f)
            x += length;
    }
    // The flag is set only for the first move away from a magnet that is skipped at the start of a
    // drag.
    return {ValueAtDrag(x), zone.mSkipAtDragStart && mJustMoved};
}

bool WithMagnetism::HandleMouseWheel(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel,
                                     int32_t& /*ioParamId*/)
{
    // Inertial events are left out, so the run-on after a flick does not leap from magnet to
    // magnet.
    if (inWheel.isInertial || mZones.empty())
        return false;
    // The horizontal delta is read only when shift is the sole flag set. Together with another
    // modifier the vertical one is used.
    float w = inEvent.mods.getRawFlags() == juce::ModifierKeys::shiftModifier ? inWheel.deltaX : inWheel.deltaY;
    if (w == 0.0f)
        return false;
    if (inWheel.isReversed)
        w = -w;
    ISlider& slider = GetSlider();
    const float u = slider.GetPosition(-1);
    const MagnetZone& zone = ZoneOfValue(u);
    if (zone.mDragFrom == zone.mDragTo)
        return false;
    // Within a range the ordinary wheel handling goes on. The jump is considered only at the
    // border the wheel is pushing against, or from inside a magnet.
    if (!zone.IsPoint() && !((u == zone.mValueFrom && w <= 0.0f) || (u == zone.mValueTo && w > 0.0f)))
        return false;
    const MagnetZone* target = nullptr;
    float best = 0.0f;
    for (const MagnetZone& other : mZones)
    {
        if (&other == &zone)
            continue;
        // Finds the nearest zone on the drag axis that lies wholly beyond the current one in the
        // wheel's direction.
        const bool beyond = w > 0.0f ? other.mDragFrom >= zone.mDragTo : other.mDragTo <= zone.mDragFrom;
        const float gap = w > 0.0f ? other.mDragFrom - zone.mDragTo : zone.mDragFrom - other.mDragTo;
        if (beyond && (target == nullptr || gap < best))
        {
            target = &other;
            best = gap;
        }
    }
    // Nothing lies further in that direction, and the event is reported as handled.
    if (target == nullptr)
        return true;
    // The target is entered by its near side: its start going up, its end going down.
    const float end = w > 0.0f ? target->mValueFrom : target->mValueTo;
    // A range next to a magnet begins at the magnet's own value, so a jump there would not move
    // anything and the ordinary wheel takes over. Two adjoining magnets at 0.5 and 0.8 do jump
    // from one to the other.
    if ((w > 0.0f && u >= end) || (w <= 0.0f && u <= end))
        return false;
    auto* controller = slider.GetParameterController(-1);
    // The jump is a complete edit of its own, so the write has to sit between the paired gesture
    // calls.
    controller->BeginGesture();
    slider.SetNormalizedValue(-1, slider.GetMappingFor(-1), false, end);
    controller->EndGesture();
    return true;
}

// Replaces each {expression} or {expression:precision} in the template by its value. outText is
// written only on success, so the caller's text is untouched after a failure.
bool WithMagnetism::ExpandTooltip(const std::string& inTemplate, float inValue, const MagnetZone& inZone,
                                  float inMapped, std::string& outText) const
{
    VodizivUdo::NumericConstants variables;
    variables["nval"] = double(inValue);
    // zval is the place within the zone: a value of 0.6 in a range of 0.5 to 1 gives 0.2. A point
    // has no width to divide by and gets 1.
    variables["zval"] = inZone.IsPoint() ? 1.0 : double((inValue - inZone.mValueFrom) / (inZone.mValueTo - inZone.mValueFrom));
    variables["mval"] = double(inMapped);
    std::string text = inTemplate;
    size_t from = 0;
    try
    {
        while (true)
        {
            const size_t open = text.find('{', from);
            if (open == std::string::npos)
                break;
            // An opening brace without a closing one ends the search, and the rest of the text
            // stays as written.
            const size_t close = text.find('}', open);
            if (close == std::string::npos)
                break;
            const std::string inner = text.substr(open + 1, close - open - 1);
            const size_t colon = inner.find(':');
            // "{mval:2}" asks for a precision of 2, and without a colon -1 is passed. A precision
            // that is not a number makes stoi throw, which ends in the catch below.
            const int32_t precision = colon == std::string::npos ? -1 : std::stoi(inner.substr(colon + 1));
            const double value = ArithmeticExpression::Evaluate(inner.substr(0, colon), variables);
            const std::string formatted = MappingTools::FormatValueWithPrecision(precision, float(value));
            text.replace(open, close - open + 1, formatted);
            // The search resumes after the inserted text, so the result is not scanned for braces
            // again.
            from = open + formatted.size();
        }
    }
    catch (const std::exception&)
    {
        return false;
    }
    outText = std::move(text);
    return true;
}

void WithMagnetism::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    ISlider& slider = GetSlider();
    if (mZones.empty())
        return;
    const float u = slider.GetPosition(-1);
    const MagnetZone& zone = ZoneOfValue(u);
    if (zone.mTooltip.empty())
    {
        // The qualified name runs ISlider's own version directly and not an override, so the zone
        // without a tooltip gets the plain display.
        slider.ISlider::GetParamsToDisplay(ioInfos);
        return;
    }
    std::string text;
    // A template that cannot be evaluated is logged and adds no entry to the list.
    if (!ExpandTooltip(zone.mTooltip, u, zone, slider.GetDisplayValue(-1), text))
    {
        CLOG("gui", CLog::kError, slider.GetTitle(), "Failed to evaluate expression ", zone.mTooltip);
        return;
    }
    ioInfos.push_back(MakeDisplayEntry(slider, ParamIdAt(slider, slider.mPaintedParamIdx), std::move(text),
                                       slider.mTooltipColour, false));
}

} // namespace Corvane::JuceCorvaneLib
