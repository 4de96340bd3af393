// The slider base: construction, its signals and slots, the values it writes with their snapping,
// the parameter changes it shows, value texts and tooltips.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/math/mapping/PotardMappingFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IParameterController;
using MappingTools::MappingVariant;

namespace
{
// A member of the attribute record as a member of the slider, which has attributes.
template <class T>
T ISlider::*Own(T ISliderAttribute::*inMember)
{
    // The address of an inherited member has the type of the base that declares it, so the map
    // would deduce ISliderAttribute as the owner; the implicit conversion to a member of the
    // derived class fixes the owner as ISlider.
    return inMember;
}

// The value written with that many decimals and read back.
float RoundedAt(int32_t inPrecision, float inValue)
{
    // Going through the formatter makes a snapped value equal to the number its text shows at the
    // same precision.
    return std::stof(MappingTools::FormatValueWithPrecision(inPrecision, inValue));
}
} // namespace

ISlider::ISlider(const std::string& inName, const ISliderAttribute& inAttributes,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), ISliderAttribute(inAttributes)
{
    // The mapping has to be in place before the residual below is worked out from it.
    if (!mCustomMapping)
        if (auto* controller = ControllerOf(-1))
            mMapping = controller->GetMapping();
    mDragStartPosition = GetPosition(-1);
    // GetPosition has already applied the reversal, so it is undone here: the mapping works on the
    // controller's value, not on the position shown.
    ComputeFineResidual(mMapping.ToPlain(mReverse ? 1.0f - mDragStartPosition : mDragStartPosition));
    RegisterSliderSignalsAndSlots();
    if (mMappingPrecision != -1)
    {
        mMapping.precision = mMappingPrecision;
        // Without a fine precision of its own the coarse one serves for both, so fine and coarse
        // moves round alike.
        mMapping.fineTunePrecision = mFineTunePrecision != -1 ? mFineTunePrecision : mMappingPrecision;
    }
    if (mAutomaticResetMs != -1)
        mTimerReset.mDurationMs = mAutomaticResetMs;
}

ISlider::~ISlider()
{
    // The timers stop and an open gesture ends while the slider's members are still alive; nothing
    // may fire into it during the rest of the destruction.
    mTimerReset.stopTimer();
    mTimerHover.stopTimer();
    EndGesture();
    // The slots reach into this slider: no signal may call them once it goes.
    DisconnectIncoming();
}

void ISlider::RegisterSliderSignalsAndSlots()
{
    using DeclarativeUI::SignatureIndexOf;
    // The slider owns the signal and the registry gets a plain pointer to it, so the signal must
    // not be replaced after it is registered.
    mValueScaledChangedSignal = std::make_unique<DeclarativeUI::Signal<void(double, double)>>();
    RegisterSignal("ValueScaledChanged", SignatureIndexOf<void(double, double)>, mValueScaledChangedSignal.get());
    mMouseWheelMoveSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
    RegisterSignal("MouseWheelMove", SignatureIndexOf<void(int)>, mMouseWheelMoveSignal.get());

    RegisterSlot<void(int)>("SetParamIdxToPaint", SignatureIndexOf<void(int)>,
                            [this](int inIndex) { SetParamIdxToPaint(inIndex); });
    // The argument is the disabling flag: 1 turns the wheel off, 0 or less turns it on. The
    // accumulated offset is dropped either way, so a leftover part of a step doesn't count towards
    // the next one.
    RegisterSlot<void(int)>("DisableWheel", SignatureIndexOf<void(int)>, [this](int inValue) {
        mUseWheel = inValue <= 0;
        mWheelDragOffset = 0.0f;
        if (mUseWheel)
            mDragParamId = -1;
    });
    RegisterSlot<void(const std::string&)>("SetSliderTooltip", SignatureIndexOf<void(const std::string&)>,
                                           [this](const std::string& inText) { mStandardTooltip = inText; });
    RegisterSlot<void(int)>("Reverse", SignatureIndexOf<void(int)>, [this](int inValue) { mReverse = inValue > 0; });
}

const DeclarativeUI::AttributesMap& ISlider::GetAttributesMap() const
{
    using Map = DeclarativeUI::AttributesMap;
    // Built once on the first call and shared by all sliders; it extends the SmartComponent table,
    // so that one's attributes stay available.
    static const Map table =
        Map("slider", SmartComponent::GetAttributesMap())
            .DefReadWrite("horizontal", Own(&ISlider::mDragDirection), kVertical)
            .DefReadWrite("reverse", Own(&ISlider::mReverse), false)
            .DefReadWrite("mapping-precision-finetune", Own(&ISlider::mFineTunePrecision), -1)
            .DefReadWrite("fine-tune", Own(&ISlider::mFineTune), true)
            .DefReadWrite("show-standard-tooltip", Own(&ISlider::mStandardTooltip), "")
            .DefReadWrite("follow-mouse", Own(&ISlider::mFollowMouse), false)
            .DefReadWrite("unbounded-drag", Own(&ISlider::mUnboundedDrag), true)
            .DefReadWrite("drag-release-pos", Own(&ISlider::mDragReleasePos), kReleaseAtClick)
            .DefReadWrite("value-wrap", Own(&ISlider::mValueWrap), false)
            .DefReadWrite("discrete-value-offset", Own(&ISlider::mDiscreteValueOffset), 0)
            .DefReadWrite("use-wheel", Own(&ISlider::mUseWheel), false)
            .DefReadWrite("wheel-nb-items-offset", Own(&ISlider::mWheelItemsOffset), 1)
            .DefReadWrite("discrete-wheel", Own(&ISlider::mDiscreteWheel), false)
            .DefReadWrite("discrete-wheel-step-mapped", Own(&ISlider::mWheelMappedStep), 0.1f)
            .DefReadWrite("slider-tooltip", Own(&ISlider::mSliderTooltip), true);
    return table;
}

// Splits 0..1 into equal bins: with 5 steps 0.5 gives floor(2.5) = 2, and 1.0 gives 5, which is
// capped to 4. Positions outside the range land on the first or last step, and a count of 0 gives
// 0.
int32_t ISlider::StepIndex(float inPosition, int32_t inCount)
{
    return std::max(0, std::min(inCount - 1, int32_t(std::floor(inPosition * float(inCount)))));
}

const std::string& ISlider::GetTypeName() const
{
    // Static because a reference is returned and must outlive the call.
    static const std::string kNone;
    return kNone;
}

// ---- lookups ---------------------------------------------------------------------------------------

IParameterController* ISlider::ControllerOf(int32_t inParamId) const
{
    if (!HasParameterController())
        return nullptr;
    return GetParameterController(inParamId);
}

int32_t ISlider::GetCurrentParamId() const
{
    // An id of -1 asks for the controller of the current parameter; the same -1 is returned when
    // there is none.
    const auto* controller = ControllerOf(-1);
    return controller != nullptr ? int32_t(controller->GetParamId()) : -1;
}

int32_t ISlider::GetPaintedParamId() const
{
    return int32_t(GetParamIdFromIdx(mPaintedParamIdx));
}

bool ISlider::MidiLearnTakesMouse()
{
    const DeclarativeUI::MidiAssignable* state = FindMidiAssignable(-1);
    return state != nullptr && state->TakesMouse();
}

juce::Colour ISlider::GetMidiOverlayColour(int32_t inParamId)
{
    const DeclarativeUI::MidiAssignable* state = FindMidiAssignable(inParamId);
    return state != nullptr ? state->GetOverlayColour() : juce::Colour();
}

bool ISlider::PaintMidiOverlay(juce::Graphics& g)
{
    return IViewControlled::PaintMidiOverlay(g, GetPaintedParamId());
}

float ISlider::GetPosition(int32_t inParamId) const
{
    const auto* controller = ControllerOf(inParamId);
    const float value = controller != nullptr ? controller->GetValue() : 0.0f;
    // Everything that draws or drags works with this position, while the controller keeps the
    // unreversed value. With no controller the value counts as 0, so a reversed slider stands at
    // 1.
    return mReverse ? 1.0f - value : value;
}

float ISlider::GetPaintedPosition() const
{
    const int32_t id = GetPaintedParamId();
    // An index other than 0 that has no parameter is painted at 0. Index 0 goes on with -1, which
    // means the current parameter.
    if (id == -1 && mPaintedParamIdx != 0)
        return 0.0f;
    return std::clamp(GetPosition(id), 0.0f, 1.0f);
}

MappingVariant ISlider::GetMappingFor(int32_t inParamId) const
{
    // A custom mapping holds for every parameter of the slider; otherwise each parameter brings
    // its own.
    if (mCustomMapping)
        return mMapping;
    const auto* controller = ControllerOf(inParamId);
    return controller != nullptr ? controller->GetMapping() : MappingVariant();
}

float ISlider::HoverDependent(float inNormal, float inHover) const
{
    // With the animation the value is blended by the hover amount: from 10 to 20 at an amount of
    // 0.25 gives 12.5. Without it the value switches at once.
    if (mHoverAnimation)
        return inNormal + (inHover - inNormal) * mHoverAmount;
    return IsHoveredOrDragged() ? inHover : inNormal;
}

void ISlider::ComputeFineResidual(float inMappedValue)
{
    // A precision of -1 means no rounding, so a residual left from an earlier value must not
    // survive.
    if (mMapping.precision == -1)
    {
        mFineResidual = 0.0f;
        return;
    }
    // What the fine digits add to the coarse value: 3.24 with precisions 1 and 2 gives 3.24 - 3.2
    // = 0.04. SetNormalizedValue adds it back after coarse rounding, so a coarse move keeps the
    // fine setting.
    mFineResidual = RoundedAt(mMapping.fineTunePrecision, inMappedValue) - RoundedAt(mMapping.precision, inMappedValue);
}

// ---- values ----------------------------------------------------------------------------------------

float ISlider::SetNormalizedValue(int32_t inParamId, const MappingVariant& inMapping, bool inFine, float inPosition)
{
    // Without a controller nothing is written, no signal goes out and the caller gets its position
    // back unchanged.
    auto* controller = ControllerOf(inParamId);
    if (controller == nullptr)
        return inPosition;
    float p = mReverse ? 1.0f - inPosition : inPosition;
    const int32_t count = controller->IsDiscrete() ? controller->GetDiscreteValueCount() : 0;
    if (count >= 1)
    {
        const int32_t index = StepIndex(p, count);
        // The steps are spread so that the last one is exactly 1: with 4 steps 0.6 falls in step 2
        // and is written as 2/3. A single step would divide by zero, so it is written as 0.
        // StepIndex finds the same step again from the written value.
        p = count == 1 ? 0.0f : float(index) / float(count - 1);
        if (mDiscreteParameterValueChangedSignal)
            (*mDiscreteParameterValueChangedSignal)(index);
    }
    else if (inMapping.precision != -1)
    {
        const bool painted = int32_t(controller->GetParamId()) == GetPaintedParamId();
        // Snapping can be limited to the painted parameter (kSnapMain) or to the others
        // (kSnapFeatures), which matters when one slider controls several.
        const bool snaps = mSnapToPrecision == kSnapAll || (mSnapToPrecision == kSnapMain && painted) ||
                           (mSnapToPrecision == kSnapFeatures && !painted);
        if (snaps)
        {
            // Rounding is done on plain values, since even steps there need not be even in 0..1.
            // With a residual of 0.04 and precision 1, a coarse move to 4.61 gives 4.6 + 0.04 =
            // 4.64.
            float v = inMapping.ToPlain(p);
            if (inFine)
                v = RoundedAt(inMapping.fineTunePrecision, v);
            else
                v = RoundedAt(inMapping.precision, v) + mFineResidual;
            // Rounding or the added residual can push the value just past the end of the range, so
            // it is clamped.
            p = std::clamp(inMapping.ToNormalized(v), 0.0f, 1.0f);
        }
    }
    const auto id = int32_t(controller->GetParamId());
    // The controller is written before any signal goes out, and the signals carry the snapped
    // value rather than the requested one.
    controller->SetValue(true, p);
    if (mValueScaledChangedSignal)
        (*mValueScaledChangedSignal)(double(id), double(inMapping.ToPlain(p)));
    if (mParameterValueChangedSignal)
        (*mParameterValueChangedSignal)(double(p));
    if (mParameterValueChangedWithParamIdSignal)
        (*mParameterValueChangedWithParamIdSignal)(id, p);
    // Back in slider direction, so the caller learns where the slider really ended up after
    // snapping.
    return mReverse ? 1.0f - p : p;
}

float ISlider::SetValueWithMapping(int32_t inParamId, bool inUseSliderMapping, bool inFine, float inPosition)
{
    const MappingVariant mapping = inUseSliderMapping && mCustomMapping ? mMapping : GetMappingFor(inParamId);
    return SetNormalizedValue(inParamId, mapping, inFine, inPosition);
}

void ISlider::SetParamIdxToPaint(int32_t inIndex)
{
    mPaintedParamIdx = inIndex;
    const uint32_t id = GetParamIdFromIdx(inIndex);
    // The new parameter is shown through the usual change path, which returns early when the index
    // has no parameter.
    ParameterValueChanged(id == kNoParam ? -1 : int32_t(id));
}

void ISlider::RefreshMapping(size_t inIndex, uint32_t inParamId)
{
    // mMapping follows only the painted parameter; GetMappingFor asks the controllers for the
    // others.
    if (int32_t(inIndex) != mPaintedParamIdx)
        return;
    if (const auto* controller = ControllerOf(int32_t(inParamId)))
        mMapping = controller->GetMapping();
}

void ISlider::ParameterValueChanged(int32_t inParamId)
{
    // An id of -1 stands for any parameter and passes the test; a change of a parameter that isn't
    // painted is ignored.
    const uint32_t painted = GetParamIdFromIdx(mPaintedParamIdx);
    if (painted == kNoParam || (inParamId != -1 && uint32_t(inParamId) != painted))
        return;
    const float position = GetPosition(int32_t(painted));
    // The exact comparison keeps repeated notifications of the same position from repainting and
    // signalling again. Setting mLastPaintedPosition to -1, which no position in 0..1 equals,
    // forces the next one through.
    if (position == mLastPaintedPosition)
        return;
    if (mMoveInParent)
        MoveInParent(position);
    // Noted before the signal goes out, so a listener that causes another notification of the same
    // position ends at the comparison above instead of looping.
    mLastPaintedPosition = position;
    RepaintPaintedBounds();
    if (mParameterValueChangedSignal)
        (*mParameterValueChangedSignal)(double(position));
}

void ISlider::PrePaint()
{
    // The drawing reads the controller: the note would hold a position no longer shown, and the
    // next change told of the noted value would neither repaint nor tell the value signals.
    if (GetPosition(GetPaintedParamId()) != mLastPaintedPosition)
        mLastPaintedPosition = -1.0f;
}

void ISlider::MoveInParent(float inPosition)
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    if (mDragDirection == kHorizontal)
    {
        // The slider itself is the moving part, so its travel is the parent's size less its own:
        // 200 and 20 leave 180, and half way is x = 90. ParameterValueChanged hands in a position
        // that is already reversed, so the second reversal here cancels it and the place follows
        // the controller's value.
        const int travel = parent->getWidth() - getWidth();
        const int x = int(float(travel) * (mReverse ? 1.0f - inPosition : inPosition));
        if (x != getX())
            setTopLeftPosition(x, getY());
    }
    else
    {
        const int travel = parent->getHeight() - getHeight();
        // y grows downwards, so the highest value has to give y 0.
        const int y = int(float(travel) * (mReverse ? inPosition : 1.0f - inPosition));
        if (y != getY())
            setTopLeftPosition(getX(), y);
    }
    RememberChildBounds();
}

void ISlider::UpdateAfterChildrenLoading()
{
    // Forces the first update through even if the position equals the one noted before.
    mLastPaintedPosition = -1.0f;
    ParameterValueChanged(GetCurrentParamId());
    mReferenceHeight = float(getHeight());
}

void ISlider::UpdateResizeCursor()
{
    // A disabled slider shows its parent's cursor, as if it weren't there; without a parent the
    // cursor stays as it is.
    if (isEnabled())
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    else if (auto* parent = getParentComponent())
        setMouseCursor(parent->getMouseCursor());
}

// The thumb travels over the size less its own, so it stays inside at both ends. Vertically the
// position is measured from the bottom: height 100, thumb 20 and position 0.75 give a top of 80 *
// 0.25 = 20.
juce::Rectangle<float> ISlider::GetThumbBounds(float inPosition, float inThumbSize) const
{
    const auto width = float(getWidth());
    const auto height = float(getHeight());
    if (mDragDirection == kHorizontal)
        return {(width - inThumbSize) * inPosition, 0.0f, inThumbSize, height};
    return {0.0f, (height - inThumbSize) * (1.0f - inPosition), width, inThumbSize};
}

// ---- texts -----------------------------------------------------------------------------------------

std::string ISlider::GetValueText(int32_t inParamId)
{
    return ValueTextAt(inParamId, GetPosition(inParamId));
}

std::string ISlider::ValueTextAt(int32_t inParamId, float inPosition)
{
    const auto* controller = ControllerOf(inParamId);
    if (controller == nullptr)
        return {};
    if (controller->IsDiscrete())
    {
        const int32_t count = controller->GetDiscreteValueCount();
        // Steps count from 0; an offset of 1 makes the first one read "1".
        return std::to_string(StepIndex(inPosition, count) + mDiscreteValueOffset);
    }
    const MappingVariant mapping = GetMappingFor(inParamId);
    const float value = mapping.ToPlain(mReverse ? 1.0f - inPosition : inPosition);
    // Only the digits come from the slider's own settings when they were given; the value is still
    // worked out with the parameter's mapping.
    const MappingVariant& precisions = mPrecisionGiven ? mMapping : mapping;
    const int32_t coarse = precisions.precision;
    const int32_t fine = precisions.fineTunePrecision;
    // Without extra fine digits there is nothing to trim, and the coarse text stands with its
    // zeros.
    if (fine <= coarse)
        return MappingTools::FormatValueWithPrecision(coarse, value);
    std::string text = MappingTools::FormatValueWithPrecision(fine, value);
    // Extra digits that are all zeros go, and the point with them when nothing is left after it.
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return text;
    // The coarse decimals are kept even when they are zeros. With precisions 1 and 3, "2.500"
    // becomes "2.5", "2.000" becomes "2.0" and "2.050" becomes "2.05".
    const size_t keep = point + 1 + size_t(std::max(coarse, 0));
    size_t end = text.size();
    while (end > keep && text[end - 1] == '0')
        --end;
    // Reached with no coarse decimals: "2.000" is trimmed to "2." and then loses the point as
    // well.
    if (end == point + 1)
        end = point;
    return text.substr(0, end);
}

float ISlider::GetDisplayValue(int32_t inParamId) const
{
    const auto* controller = ControllerOf(inParamId);
    if (controller == nullptr)
        return 0.0f;
    const float position = GetPosition(inParamId);
    // Discrete parameters give their step number with the offset, the same counting as in
    // ValueTextAt.
    if (controller->IsDiscrete())
        return float(StepIndex(position, controller->GetDiscreteValueCount()) + mDiscreteValueOffset);
    return GetMappingFor(inParamId).ToPlain(position);
}

std::string ISlider::GetParameterUnit(int32_t inParamId) const
{
    const auto* controller = ControllerOf(inParamId);
    if (controller == nullptr || controller->IsDiscrete())
        return {};
    // The host's text of the value ends with the unit after a blank.
    const std::string full = controller->GetValueText();
    // The last blank is the one that counts: "3.5 dB" gives "dB". A text without a blank, or with
    // nothing after it, gives no unit.
    const size_t blank = full.rfind(' ');
    return blank != std::string::npos && blank + 1 < full.size() ? full.substr(blank + 1) : std::string();
}

std::string ISlider::FormatValue(int32_t inParamId, float inPosition, bool inUseParameterText, bool inWithUnit,
                                 int32_t inPrecision)
{
    // Two kinds of text: with a parameter and its text wanted, the position is turned into a name
    // or plain value; otherwise the number passed in is printed as it is.
    if (inParamId != -1 && inUseParameterText)
    {
        const auto* controller = ControllerOf(inParamId);
        if (controller == nullptr)
            return {};
        if (controller->IsDiscrete())
        {
            const auto& names = controller->GetValueNames();
            const int32_t index = StepIndex(inPosition, controller->GetDiscreteValueCount());
            // The list of names may be shorter than the number of steps; a step without a name
            // falls through to its number.
            if (size_t(index) < names.size())
                return names[size_t(index)];
        }
        std::string text = ValueTextAt(inParamId, inPosition);
        if (const std::string unit = inWithUnit ? GetParameterUnit(inParamId) : std::string(); !unit.empty())
            text += " " + unit;
        return text;
    }
    char text[64];
    // snprintf cuts a text that is too long for the buffer and still terminates it. A negative
    // precision would be ignored by the format and give six decimals, so it is raised to 0.
    std::snprintf(text, sizeof text, "%.*f", std::max(inPrecision, 0), double(inPosition));
    return text;
}

void ISlider::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    if (!mSliderTooltip)
    {
        // Switching the tooltip off also removes entries that were already in the list.
        ioInfos.clear();
        return;
    }
    IViewControlled::GetParamsToDisplay(ioInfos);
    if (ioInfos.empty())
        return;
    const size_t at = mStandardTooltip.find('@');
    if (at == std::string::npos)
        return;
    auto& last = ioInfos.back();
    // The first '@' marks the place of the value: "Gain @ now" around "3.5" gives "Gain 3.5 now".
    // Only the last entry is wrapped, and a tooltip without '@' leaves the entries as they are.
    last.mText = mStandardTooltip.substr(0, at) + last.mText + mStandardTooltip.substr(at + 1);
}

} // namespace Corvane::JuceCorvaneLib
