// The switch and parameter-sum features.
#include "jucecorvanelib/src/widgets/sliders/features/SwitchAndSumFeatures.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/sliders/features/DragFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kSwitchAndSumFeaturesSource = "src/widgets/sliders/features/SwitchAndSumFeatures";
} // namespace

// ---- switch --------------------------------------------------------------------------------------------

void WithSwitch::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    ioMap.DefImage("switch-img");
    DefFeatureMember(ioMap, "switch-sensitivity", &WithSwitch::mSwitchSensitivity, 0.0f);
    DefFeatureMember(ioMap, "switch-on-min", &WithSwitch::mSwitchOnMin, true);
    // The setter derives mOffValue as well, so that the two states stay opposite: an on state of 0
    // makes the off value 1.
    ioMap.DefAccessors(
        "switch-on-state", [](const WithSwitch& inSwitch) { return inSwitch.mOnValue; },
        [](WithSwitch& ioSwitch, bool inOn) {
            ioSwitch.mOnValue = inOn ? 1.0f : 0.0f;
            ioSwitch.mOffValue = inOn ? 0.0f : 1.0f;
        },
        1.0f);
    DefFeatureMember(ioMap, "tooltip-on", &WithSwitch::mTooltipOn, std::string());
    DefFeatureMember(ioMap, "tooltip-off", &WithSwitch::mTooltipOff, std::string());
}

void WithSwitch::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                               const SParameterAttribute& inParameters)
{
    ISlider& slider = GetSlider();
    const FeatureAttributes attributes(inNode, ioShared);
    if (attributes.Has("switch-img"))
    {
        const std::string image = attributes.Text("switch-img");
        if (!slider.SetImageAttribute("switch-img", image, false))
            throw CException("Can't find switch image " +
                                 std::string(XMLUtils::AttributeText(
                                     XMLUtils::FindAttribute("switch-img", inNode, attributes.GetStyle()))) +
                                 " for component " + inName,
                             kSwitchAndSumFeaturesSource, __LINE__);
    }
    if (attributes.Has("switch-on-min") && attributes.Has("switch-on-max"))
        throw CException("Can't have both switch-on-min & switch-on-max in Switch Slider " + inName, kSwitchAndSumFeaturesSource, __LINE__);
    // The two attributes are inverses that end in one flag: "switch-on-max" set to true gives
    // mSwitchOnMin false. With neither present, the member keeps its value.
    if (attributes.Has("switch-on-min"))
        mSwitchOnMin = attributes.Flag("switch-on-min", mSwitchOnMin);
    else if (attributes.Has("switch-on-max"))
        mSwitchOnMin = !attributes.Flag("switch-on-max", !mSwitchOnMin);
    mOnValue = attributes.Number("switch-on-state", 1.0f);
    // Only an on state of exactly 1 gives an off value of 0; any other number gives 1.
    mOffValue = mOnValue == 1.0f ? 0.0f : 1.0f;
    mSwitchSensitivity = attributes.Number("switch-sensitivity", 0.15f);
    mSwitchParamIndex = FindParamTitle(inParameters, "Switch");
    if (mSwitchParamIndex == -1)
        throw CException("Can't find switch parameter for component " + inName, kSwitchAndSumFeaturesSource, __LINE__);
    if (attributes.Has("tooltip-on"))
        mTooltipOn = attributes.Text("tooltip-on");
    if (attributes.Has("tooltip-off"))
        mTooltipOff = attributes.Text("tooltip-off");
}

// The image is optional: without a valid one, an engaged switch draws nothing here.
void WithSwitch::PaintFeature(juce::Graphics& g)
{
    if (!mSwitchOn)
        return;
    const ISlider& slider = GetSlider();
    const juce::Image image = slider.GetImageAttribute("switch-img");
    if (image.isValid())
        g.drawImage(image, slider.getLocalBounds().toFloat());
}

// Opens no gesture of its own. During a drag, the switch parameter's gesture opened at the press
// is still open around these writes.
void WithSwitch::Write(int32_t inParamId, float inValue)
{
    GetSlider().SetValueWithMapping(inParamId, true, false, inValue);
}

void WithSwitch::ParameterValueChanged(int32_t inParamId)
{
    ISlider& slider = GetSlider();
    const int32_t switchId = ParamIdAt(slider, mSwitchParamIndex);
    if (inParamId != switchId)
        return;
    // The match is exact: with an on state of 1, a position of 0.99 counts as off.
    mSwitchOn = slider.GetPosition(switchId) == mOnValue;
    const int32_t painted = slider.GetPaintedParamId();
    if (mSwitchOn && slider.GetPosition(painted) != 0.0f)
        Write(painted, EndValue());
    // The slider's own drawing is turned off while engaged, which leaves the area to the image
    // from PaintFeature.
    slider.mPaintingState = mSwitchOn ? ISlider::kPaintNothing : ISlider::kPaintAll;
    slider.repaint();
}

void WithSwitch::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    if (!mTooltipOn.empty() && !mTooltipOff.empty())
        return;
    ISlider& slider = GetSlider();
    const int32_t switchId = ParamIdAt(slider, mSwitchParamIndex);
    const float state = slider.GetPosition(switchId);
    const std::string* text = nullptr;
    if (state != 0.0f && !mTooltipOn.empty())
        text = &mTooltipOn;
    else if (state == 0.0f && !mTooltipOff.empty())
        text = &mTooltipOff;
    if (text == nullptr)
        return;
    // The switch's entry replaces the last one in the list; an empty list just gains an entry.
    if (!ioInfos.empty())
        ioInfos.pop_back();
    ioInfos.push_back(MakeDisplayEntry(slider, switchId, *text, juce::Colour(ISlider::kUnsetArgb), false));
}

// Gives the mouse position along the drag axis, in the slider's own coordinates even if the event
// came from another component. The const_cast is there because JUCE takes a non-const component
// pointer.
float WithSwitch::MouseCoordinate(const juce::MouseEvent& inEvent) const
{
    const ISlider& slider = GetSlider();
    const auto position = inEvent.getEventRelativeTo(const_cast<ISlider*>(&slider)).position;
    return slider.mDragDirection == ISliderAttribute::kHorizontal ? position.x : position.y;
}

// Changes the switch in either direction, as inOn says. The anchor moves to the mouse so that the
// next movement is measured from here; otherwise the travel that crossed the threshold would count
// again, and the slider's value would jump by it right after a release of the switch.
void WithSwitch::Engage(const juce::MouseEvent& inEvent, bool inOn)
{
    ISlider& slider = GetSlider();
    mMouseAnchor = MouseCoordinate(inEvent);
    mSwitchOn = inOn;
    Write(ParamIdAt(slider, mSwitchParamIndex), inOn ? mOnValue : mOffValue);
    slider.mPaintingState = inOn ? ISlider::kPaintNothing : ISlider::kPaintAll;
}

bool WithSwitch::HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId)
{
    ISlider& slider = GetSlider();
    const int32_t switchId = ParamIdAt(slider, mSwitchParamIndex);
    if (ioParamId == switchId)
        return false;
    auto* switchController = slider.HasParameterController() ? slider.GetParameterController(switchId) : nullptr;
    switch (inKind)
    {
    case ISlider::kPress:
        mMouseAnchor = MouseCoordinate(inEvent);
        // The gesture stays open until the mouse is released, so switching on and off within one
        // drag belongs to a single edit.
        if (switchController != nullptr)
            switchController->BeginGesture();
        return false;
    case ISlider::kRelease:
        if (!inEvent.mouseWasDraggedSinceMouseDown())
        {
            mSwitchOn = false;
            Write(switchId, EndValue());
            slider.mPaintingState = ISlider::kPaintAll;
        }
        // Comes after the write for a plain click, which therefore still falls inside the gesture.
        if (switchController != nullptr)
            switchController->EndGesture();
        return false;
    case ISlider::kDrag:
    {
        const float v = slider.GetPosition(ioParamId);
        const float coordinate = MouseCoordinate(inEvent);
        // Screen y grows downwards, hence the swapped subtraction: moving up from y 100 to y 80
        // gives a movement of +20.
        const float movement =
            slider.mDragDirection == ISliderAttribute::kHorizontal ? coordinate - mMouseAnchor : mMouseAnchor - coordinate;
        const float u = slider.GetEffectiveSensitivity(inEvent, ioParamId, v) * movement;
        const float r = slider.ComputeDraggedValue(ioParamId, v, u).mValue;
        if (mSwitchOn)
        {
            // Positive when the mouse pulls back from the end, whichever end it is. With a
            // sensitivity of 0.15, an offset of 0.16 releases a switch at the minimum, while -0.16
            // leaves it engaged.
            const float away = mSwitchOnMin ? u : -u;
            if (away > mSwitchSensitivity)
                Engage(inEvent, false);
        }
        else
        {
            const float c = std::clamp(r, 0.0f, 1.0f);
            // Reaching the end and engaging take separate events. With the switch at the minimum,
            // the value at 0.1 and a result of -0.2, this event only writes 0. Once both the old
            // and new values are 0, a further offset of -0.16 passes a sensitivity of 0.15 and
            // engages.
            if (c != EndValue() || v != EndValue())
                slider.SetValueWithMapping(ioParamId, true, false, c);
            else if (std::abs(u) > mSwitchSensitivity)
                Engage(inEvent, true);
            // The anchor stays put while the value does not change, so small movements past the
            // end add up towards the threshold. Moving it at every event would lose them.
            if (c != v)
                mMouseAnchor = coordinate;
        }
        slider.repaint();
        return true;
    }
    case ISlider::kDoubleClick:
        if (mSwitchOn)
        {
            mSwitchOn = false;
            Write(switchId, mOffValue);
        }
        return false;
    case ISlider::kWheelDrag:
    {
        const float v = slider.GetPosition(ioParamId);
        const float w = slider.GetDragOffset(inEvent);
        if (mSwitchOn)
        {
            if (v == EndValue())
                return false;
            Engage(inEvent, false);
            return true;
        }
        // The wheel has no threshold: with the value exactly on the switch's end, one step further
        // out engages at once.
        if ((mSwitchOnMin && v == 0.0f && w <= 0.0f) || (!mSwitchOnMin && v == 1.0f && w > 0.0f))
        {
            Engage(inEvent, true);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// ---- parameter sum -------------------------------------------------------------------------------------

void WithParamSum::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                 const SParameterAttribute& inParameters)
{
    mBaseIndex = FindParamTitle(inParameters, "sum-base");
    mOffsetIndex = FindParamTitle(inParameters, "sum-offset");
    if (mBaseIndex == -1 || mOffsetIndex == -1)
        throw CException("(" + inName +
                             ") WithParamSum misses multiple-param with title \"sum-base\" or \"sum-offset\"",
                         kSwitchAndSumFeaturesSource, __LINE__);
    // A missing title gives -1, which becomes index 0, the slider's first parameter.
    mResultIndex = std::max(0, FindParamTitle(inParameters, "sum-result"));
    const FeatureAttributes attributes(inNode, ioShared);
    mMappedValues = attributes.Flag("sum-mapped-values", mMappedValues);
    // An absent or empty type leaves mOffsetType as it was, kBipolar by default.
    const std::string type = attributes.Text("sum-offset-type");
    if (type == "positive")
        mOffsetType = kPositive;
    else if (type == "negative")
        mOffsetType = kNegative;
    else if (type == "bipolar")
        mOffsetType = kBipolar;
    else if (!type.empty())
        throw CException("(" + inName + ") WithParamSum invalid offset type " + type, kSwitchAndSumFeaturesSource, __LINE__);
}

float WithParamSum::Value(int32_t inIndex, bool inMapped) const
{
    const ISlider& slider = GetSlider();
    const int32_t id = ParamIdAt(slider, inIndex);
    const float value = slider.GetPosition(id);
    // Without a controller there is no mapping to apply, so the normalised position is returned
    // even if a mapped value was asked for.
    if (!inMapped || !slider.HasParameterController())
        return value;
    return slider.GetParameterController(id)->GetMapping().ToPlain(value);
}

float WithParamSum::GetBaseValue() const
{
    return Value(mBaseIndex, mMappedValues);
}

float WithParamSum::GetResultValue() const
{
    return Value(mResultIndex, mMappedValues);
}

float WithParamSum::GetOffsetValue() const
{
    const float v = Value(mOffsetIndex, mMappedValues);
    // A displayed value carries its own sign, so the offset type plays no part here.
    if (mMappedValues)
        return v;
    // A stored 0.25 reads as 0.25 when positive, -0.25 when negative and -0.5 when bipolar, where
    // 0.5 means no offset.
    switch (mOffsetType)
    {
    case kPositive:
        return v;
    case kNegative:
        return -v;
    case kBipolar:
        return 2.0f * v - 1.0f;
    }
    return 0.0f;
}

void WithParamSum::Write(int32_t inIndex, float inValue, bool& ioGuard)
{
    ISlider& slider = GetSlider();
    const int32_t id = ParamIdAt(slider, inIndex);
    float value = inValue;
    if (mMappedValues && slider.HasParameterController())
        value = slider.GetParameterController(id)->GetMapping().ToNormalized(value);
    // Compared once clamped: a sum beyond the range that stays pinned at its end writes nothing.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == slider.GetPosition(id))
        return;
    // The guard makes ParameterValueChanged ignore notifications that arrive during this write.
    // Without it, a base of 0.8 and an offset of 0.5 would write a result clamped to 1, and that
    // change would in turn cut the offset to 0.2.
    ioGuard = true;
    slider.SetValueWithMapping(id, true, false, value);
    ioGuard = false;
}

void WithParamSum::SetResult(float inValue)
{
    Write(mResultIndex, inValue, mSettingResult);
}

void WithParamSum::SetOffset(float inValue)
{
    float value = inValue;
    // Undoes the conversion in GetOffsetValue: -0.5 is stored as 0.25 when bipolar, and -0.3 as
    // 0.3 when negative. A difference the type cannot express, such as -0.3 when positive, is
    // clamped to 0 in Write.
    if (!mMappedValues)
        value = mOffsetType == kBipolar ? inValue * 0.5f + 0.5f : mOffsetType == kNegative ? -inValue : inValue;
    Write(mOffsetIndex, value, mSettingOffset);
}

// A changed offset moves the result, while a changed base or result moves the offset; the base
// itself is not written. If the base goes to 0.6 with the result at 0.7, the offset becomes 0.1,
// stored as 0.55 when bipolar. With mUpdateOffset false, only offset changes have an effect.
void WithParamSum::ParameterValueChanged(int32_t inParamId)
{
    if (mSettingResult || mSettingOffset)
        return;
    ISlider& slider = GetSlider();
    if (inParamId == ParamIdAt(slider, mOffsetIndex))
    {
        SetResult(GetBaseValue() + GetOffsetValue());
        return;
    }
    if ((inParamId == ParamIdAt(slider, mBaseIndex) || inParamId == ParamIdAt(slider, mResultIndex)) && mUpdateOffset)
        SetOffset(GetResultValue() - GetBaseValue());
}

} // namespace Corvane::JuceCorvaneLib
