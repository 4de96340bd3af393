// The modulation display: assign mode, the amount's painting, its drags with their dead zones, its
// tooltip entry, and the "HasModulation" signal.
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/sliders/features/DragFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kWithModulationDisplaySource = "src/widgets/sliders/features/WithModulationDisplay";
constexpr int kFineModifiers = 0x22;   // ctrl or the right button

// Each pass clears the lowest set bit, so the loop runs once per set bit: 0x22 becomes 0x20, then
// 0, giving 2. Zero gives 0.
uint32_t BitCount(uint32_t inFlags)
{
    uint32_t count = 0;
    for (; inFlags != 0; inFlags &= inFlags - 1)
        ++count;
    return count;
}
} // namespace

void WithModulationDisplay::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    WithFeedback::AddAttributesToMap(ioMap);
    DefFeatureMember(ioMap, "mod-color", &WithModulationDisplay::mModColor, juce::Colour(0xFFE88723u));
    DefFeatureMember(ioMap, "mod-inactive-color", &WithModulationDisplay::mModInactiveColor, juce::Colour(0xFFA0A0A0u));
    DefFeatureMember(ioMap, "mod-no-amount-color", &WithModulationDisplay::mModNoAmountColor, juce::Colour(0xFFA0A0A0u));
    DefFeatureMember(ioMap, "mod-hover-color", &WithModulationDisplay::mModHoverColor, juce::Colour(0x00FFFFFFu));
    // Both click masks share one registration; the fallbacks are mask 0 (no key needed) and mask 1
    // (shift in JUCE's flags). The lambdas copy the member pointer because they outlive the loop's
    // list.
    for (const auto& [name, member, fallback] :
         {std::tuple{"mod-amount-click", &WithModulationDisplay::mAmountClickMods, uint32_t(0)},
          std::tuple{"mod-base-click", &WithModulationDisplay::mBaseClickMods, uint32_t(1)}})
    {
        ioMap.DefAccessors(
            name, [member = member](const WithModulationDisplay& f) { return f.*member; },
            [member = member](WithModulationDisplay& f, uint32_t inValue) { f.*member = inValue; }, fallback);
        // The attribute is written as modifier names, so a parser of its own turns the text into
        // the bit mask.
        ioMap.FindOrAdd(name).mParser = DeclarativeUI::AttributesMap::WrapParser(
            [](const std::string& inText) { return ParseMouseModifiers(inText); });
    }
    DefFeatureMember(ioMap, "mod-reverse", &WithModulationDisplay::mModReverse, false);
    DefFeatureMember(ioMap, "mod-range-multiplier", &WithModulationDisplay::mRangeMultiplier, 1.0f);
    DefFeatureMember(ioMap, "mod-dead-zone", &WithModulationDisplay::mDeadZone, 0.075f);
    DefFeatureMember(ioMap, "show-empty-amount", &WithModulationDisplay::mShowEmptyAmount, false);
    DefFeatureMember(ioMap, "use-dest-index-as-feedback-offset", &WithModulationDisplay::mUseDestIndexAsFeedbackOffset,
                     false);
    DefFeatureMember(ioMap, "mod-assign-always-on", &WithModulationDisplay::mAssignAlwaysOn, false);
}

void WithModulationDisplay::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                          const SParameterAttribute& inParameters)
{
    WithFeedback::SetAttributes(inNode, inName, ioShared, inParameters);
    const FeatureAttributes attributes(inNode, ioShared);
    mModColor = attributes.Colour("mod-color", mModColor);
    mModInactiveColor = attributes.Colour("mod-inactive-color", mModInactiveColor);
    mModNoAmountColor = attributes.Colour("mod-no-amount-color", mModNoAmountColor);
    mModHoverColor = attributes.Colour("mod-hover-color", mModHoverColor);
    // An absent or empty text leaves the mask as it is; parsing it regardless would overwrite the
    // default.
    if (const std::string amount = attributes.Text("mod-amount-click"); !amount.empty())
        mAmountClickMods = ParseMouseModifiers(amount);
    if (const std::string base = attributes.Text("mod-base-click"); !base.empty())
        mBaseClickMods = ParseMouseModifiers(base);
    // The amount is mandatory, since painting, drags and tooltip all resolve it through this
    // index; -1 stops the setup here, before any signal or slot is registered.
    mModAmountIndex = FindParamTitle(inParameters, "mod-amount");
    if (mModAmountIndex == -1)
        throw CException("(" + inName + ") : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ",
                         kWithModulationDisplaySource, __LINE__);
    // Optional: -1 stays in the member and makes IsActive answer true.
    mModActivatedIndex = FindParamTitle(inParameters, "mod-activated");
    mModReverse = attributes.Flag("mod-reverse", mModReverse);
    mRangeMultiplier = attributes.Number("mod-range-multiplier", mRangeMultiplier);
    mDeadZone = attributes.Number("mod-dead-zone", mDeadZone);
    mShowEmptyAmount = attributes.Flag("show-empty-amount", mShowEmptyAmount);
    mUseDestIndexAsFeedbackOffset = attributes.Flag("use-dest-index-as-feedback-offset", mUseDestIndexAsFeedbackOffset);
    mAssignAlwaysOn = attributes.Flag("mod-assign-always-on", mAssignAlwaysOn);
    // Read only for a slider that hides while unassigned; otherwise the flag keeps its value and
    // SetAssignMode leaves the visibility alone.
    if (mHideSliderIfNotAssigned)
        mShowSliderWhenAssigning = attributes.Flag("show-slider-when-assigning", mShowSliderWhenAssigning);

    ISlider& slider = GetSlider();
    // This feature owns the signal and the slider is handed the raw pointer, so the object has to
    // stay in place while it is registered.
    mHasModulationSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
    slider.RegisterSignal("HasModulation", DeclarativeUI::SignatureIndexOf<void(int)>, mHasModulationSignal.get());
    // Builds a slot for one colour member. The member pointer is captured by value because the
    // returned lambda outlives this call, and an equal colour returns early to spare a repaint.
    const auto colourSlot = [this](juce::Colour WithModulationDisplay::*inMember) {
        return [this, inMember](const std::string& inText) {
            const juce::Colour colour = AColour::ParseSlotColour(inText);
            if (this->*inMember == colour)
                return;
            this->*inMember = colour;
            RepaintForSlot();
        };
    };
    // Shared by the three polarity slots, each of which keeps its own copy. SetAmountPolarity
    // treats any nonzero number as bipolar.
    const auto polarity = [this](bool inBipolar) {
        if (mBipolarAmount == inBipolar)
            return;
        mBipolarAmount = inBipolar;
        RepaintForSlot();
    };
    using DeclarativeUI::SignatureIndexOf;
    slider.RegisterSlot<void(const std::string&)>("SetModColor", SignatureIndexOf<void(const std::string&)>,
                                                  colourSlot(&WithModulationDisplay::mModColor));
    slider.RegisterSlot<void(const std::string&)>("SetModHoverColor", SignatureIndexOf<void(const std::string&)>,
                                                  colourSlot(&WithModulationDisplay::mModHoverColor));
    slider.RegisterSlot<void()>("SetAmountUnipolar", SignatureIndexOf<void()>, [polarity] { polarity(false); });
    slider.RegisterSlot<void()>("SetAmountBipolar", SignatureIndexOf<void()>, [polarity] { polarity(true); });
    slider.RegisterSlot<void(int)>("SetAmountPolarity", SignatureIndexOf<void(int)>,
                                   [polarity](int inValue) { polarity(inValue != 0); });
    slider.RegisterSlot<void(int)>("ShowHideModulation", SignatureIndexOf<void(int)>,
                                   [this](int inValue) { SetAssignMode(inValue != 0); });
    // Comes last because SetAssignMode uses the amount index and sends the signal created above.
    // With false on a fresh object it returns at once; with true it enters assign mode, which then
    // stays on.
    SetAssignMode(mAssignAlwaysOn);
}

int32_t WithModulationDisplay::AmountId() const
{
    return ParamIdAt(GetSlider(), mModAmountIndex);
}

bool WithModulationDisplay::IsActive() const
{
    // The test is strict: a position of exactly 0.5 counts as off.
    return mModActivatedIndex == -1 || GetSlider().GetPosition(ParamIdAt(GetSlider(), mModActivatedIndex)) > 0.5f;
}

// Both PaintFeature and ComputeDraggedValue take the value from here, so an override moves the
// drawn span and the sticking points together.
float WithModulationDisplay::GetMainValue() const
{
    return GetSlider().GetPosition(-1);
}

void WithModulationDisplay::RepaintForSlot()
{
    if (mAssignMode && GetSlider().GetPosition(AmountId()) != 0.5f)
        GetSlider().repaint();
}

// Outside assign mode just the feedback is drawn. In assign mode the amount's span comes first and
// the feedback goes on top of it, if mOverModulation is set.
void WithModulationDisplay::PaintFeature(juce::Graphics& g)
{
    if (!mAssignMode)
    {
        WithFeedback::PaintFeature(g);
        return;
    }
    ISlider& slider = GetSlider();
    // Maps the stored 0..1 to a signed -1..1 with 0.5 as none: 0.75 gives 0.5, or -0.5 with
    // mod-reverse. A range multiplier of 2 then makes that 1.0 before AdjustDisplayedAmount.
    float amount = 2.0f * slider.GetPosition(AmountId()) - 1.0f;
    if (mModReverse)
        amount = -amount;
    if (amount == 0.0f && !mShowEmptyAmount)
        return;
    // Precedence: the inactive colour beats the hover colour, which beats the other two. A hover
    // colour with zero alpha, as by default, means no hover effect.
    juce::Colour colour = amount == 0.0f ? mModNoAmountColor : mModColor;
    if (!IsActive())
        colour = mModInactiveColor;
    else if (mModHoverColor.getAlpha() != 0 && slider.IsMouseOverSlider())
        colour = mModHoverColor;
    slider.PaintValueSpan(g, colour, slider.GetMidiTint(AmountId()), mBipolarAmount, GetMainValue(),
                          AdjustDisplayedAmount(amount * mRangeMultiplier));
    if (mOverModulation)
        WithFeedback::PaintFeature(g);
}

// Every path returns false; the one effect is to swap ioParamId for the amount's id. With the
// default masks a plain click edits the amount, while a click with shift leaves the parameter as
// it came.
bool WithModulationDisplay::HandleMouseAction(int32_t /*inKind*/, const juce::MouseEvent& inEvent, int32_t& ioParamId)
{
    if (!mAssignMode)
        return false;
    const auto mods = uint32_t(inEvent.mods.getRawFlags());
    // Nonzero when a required key is not held. Extra keys and the mouse button bits in the raw
    // flags do not matter.
    if ((mAmountClickMods & ~mods) != 0)
        return false;
    // When both masks match, the one with more keys wins and a tie goes to the base. Without the
    // count, an amount mask that contains the base mask could not be reached.
    if ((mBaseClickMods & ~mods) == 0 && BitCount(mBaseClickMods) >= BitCount(mAmountClickMods))
        return false;
    if (const int32_t amount = AmountId(); amount != -1)
        ioParamId = amount;
    return false;
}

float WithModulationDisplay::GetDragSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float /*inPosition*/)
{
    if (!mAssignMode || inParamId != AmountId())
        return ISlider::kAttributeSensitivity;
    // PaintFeature negates a reversed amount, so the drag is negated too and the drawn span
    // follows the mouse.
    const float sign = mModReverse ? -1.0f : 1.0f;
    if ((inEvent.mods.getRawFlags() & kFineModifiers) != 0)
        return sign * ISlider::kAttributeSensitivity;
    // A delta of 375 covers the whole 0..1 range; 75 moves the amount by 0.2.
    return sign / 375.0f;
}

// Takes the amount at the drag's base and the travel since, and returns the amount to set plus a
// rebase flag. Sticking works by withholding mDeadZone of travel after a crossing: first at 0.5,
// then at the amounts where the modulated range meets 0 or 1. The second stage starts from the
// first one's result. Other parameters and a zero dead zone get kNoDraggedValue.
DraggedValue WithModulationDisplay::ComputeDraggedValue(int32_t inParamId, float inBase, float inDelta)
{
    if (inParamId != AmountId() || mDeadZone == 0.0f)
        return {ISlider::kNoDraggedValue, false};
    const float s = inBase;
    const float n = s + inDelta;
    const float z = mDeadZone;
    float v = n;
    bool rebase = false;
    bool zeroCrossing = true;
    if (s > 0.5f && n <= 0.5f)
    {
        // With s = 0.6 and z = 0.075, a delta of -0.15 gives n = 0.45 and v = min(0.525, 0.5), so
        // the amount holds at 0.5. At -0.2, v = 0.475, below 0.49, and rebase is set. The 0.01
        // margin keeps rebase off while the amount is still held.
        v = std::min(n + z, 0.5f);
        rebase = v < 0.49f;
    }
    else if (s < 0.5f && n >= 0.5f)
    {
        v = std::max(n - z, 0.5f);
        rebase = v > 0.51f;
    }
    else if (s == 0.5f)
        rebase = std::abs(inDelta) > 0.01f;
    else
        zeroCrossing = false;
    const float m = GetMainValue();
    // Near value 0 or 1 the range end is met at an amount of about 0.5, the same spot as the zero
    // crossing. Going on would withhold the dead zone twice.
    if (zeroCrossing && (m < 0.02f || m > 0.98f))
        return {v, rebase};
    // The far end of the modulated range for an amount value.
    const auto end = [m](float inAmount) { return m + 2.0f * inAmount - 1.0f; };
    // a is the range end after the first stage, b the one at the base; comparing them tells which
    // limit was crossed and in which direction.
    const float a = end(v);
    const float b = end(s);
    bool below = a < 0.0f;
    bool above = a > 1.0f;
    if (a < 0.0f && 0.0f <= b)
    {
        // (1 - m) / 2 is the amount whose range end is exactly 0. For m = 0.3 it is 0.35: from s =
        // 0.4 to n = 0.32, v = min(0.395, 0.35) holds at 0.35. At n = 0.2, v = 0.275 and the end
        // is -0.15, so below becomes true.
        v = std::min(v + z, (1.0f - m) * 0.5f);
        below = end(v) + 0.02f < 0.0f;
    }
    else if (b < 0.0f && 0.0f <= a)
    {
        // The way back up over 0. Subtracting 0.02 keeps below true until the end is clear of the
        // limit, so a held amount does not count as having changed sides.
        v = std::max(v - z, (1.0f - m) * 0.5f);
        below = end(v) - 0.02f < 0.0f;
    }
    else if (b <= 1.0f && 1.0f < a)
    {
        // 1 - m / 2 is the amount whose range end is exactly 1: 0.85 for m = 0.3, as 0.3 + 1.7 - 1
        // = 1.
        v = std::max(v - z, 1.0f - m * 0.5f);
        above = end(v) - 0.02f > 1.0f;
    }
    else if (a <= 1.0f && 1.0f < b)
    {
        v = std::min(v + z, 1.0f - m * 0.5f);
        above = end(v) + 0.02f > 1.0f;
    }
    // Rebase when the range end has left the side of 0 or of 1 on which the base had it; a rebase
    // from the zero crossing is kept.
    rebase = rebase || below != (b < 0.0f) || above != (b > 1.0f);
    return {v, rebase};
}

void WithModulationDisplay::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    if (!mAssignMode)
        return;
    ISlider& slider = GetSlider();
    const int32_t amount = AmountId();
    std::string text = slider.GetParamValueText(amount);
    // Flips the sign in the text to match the reversed painting: "-12" becomes "12" and "12"
    // becomes "-12". Text that parses as 0, or not as a number, stays as it is, so no "-0"
    // appears.
    if (mModReverse)
    {
        if (!text.empty() && text.front() == '-')
            text.erase(0, 1);
        else if (std::strtod(text.c_str(), nullptr) > 0.0)
            text.insert(0, "-");
    }
    ioInfos.push_back(MakeDisplayEntry(slider, amount, std::move(text), mModColor, false));
}

void WithModulationDisplay::ParameterValueChanged(int32_t inParamId)
{
    WithFeedback::ParameterValueChanged(inParamId);
    ISlider& slider = GetSlider();
    // Recomputed at each notification when there is an assigned parameter. In assign mode the
    // plain value stays unpainted, and a slider without an assignment is opened so that its amount
    // can be edited.
    if (mAssignedIndex != -1)
    {
        if (mAssignMode)
        {
            slider.mPaintingState = ISlider::kPaintWithoutValue;
            if (mShowSliderWhenAssigning && !mAssigned)
                slider.Open();
        }
        else
            slider.mPaintingState = mAssigned && mHideMainParam ? ISlider::kPaintWithoutValue : ISlider::kPaintAll;
    }
    if (!mAssignMode)
        return;
    const int32_t amountId = AmountId();
    const int32_t activatedId = mModActivatedIndex == -1 ? -1 : ParamIdAt(slider, mModActivatedIndex);
    float amount = 0.5f;
    bool active = true;
    bool changed = false;
    // If one parameter carries both titles, it lands in this branch, which is why the activated
    // state is compared here as well.
    if (inParamId == amountId)
    {
        amount = slider.GetPosition(amountId);
        active = activatedId == -1 || slider.GetPosition(activatedId) > 0.5f;
        changed = amount != mLastAmount || (activatedId == inParamId && active != mLastActive);
    }
    else if (activatedId != -1 && inParamId == activatedId)
    {
        amount = slider.GetPosition(amountId);
        active = slider.GetPosition(activatedId) > 0.5f;
        changed = active != mLastActive;
    }
    else
        return;
    if (changed)
        slider.repaint();
    // Stored before the signal goes out. The signal is sent even when neither value changed, so
    // receivers can get the same number repeatedly.
    mLastAmount = amount;
    mLastActive = active;
    (*mHasModulationSignal)(active && amount != 0.5f ? 1 : 0);
}

void WithModulationDisplay::SetAssignMode(bool inOn)
{
    // mod-assign-always-on blocks leaving the mode, not entering it; otherwise the call from
    // SetAttributes could not switch it on.
    if ((mAssignAlwaysOn && mAssignMode) || inOn == mAssignMode)
        return;
    mAssignMode = inOn;
    ISlider& slider = GetSlider();
    if (mShowSliderWhenAssigning)
    {
        // Opens a hidden slider on entry; on exit closes it only if it has no assignment, as an
        // assigned one stays visible in its own right.
        if (inOn && !slider.isVisible())
            slider.Open();
        else if (!inOn && slider.isVisible() && !mAssigned)
            slider.Close();
    }
    const float amount = slider.GetPosition(AmountId());
    const float main = slider.GetPosition(slider.GetPaintedParamId());
    // Null until SetAttributes has created the signal.
    if (mHasModulationSignal)
        (*mHasModulationSignal)(amount != 0.5f && inOn ? 1 : 0);
    slider.mPaintingState = inOn || (mAssigned && mHideMainParam) ? ISlider::kPaintWithoutValue : ISlider::kPaintAll;
    // The repaint is skipped when the value rests at neutral and there is no amount: a unipolar
    // slider at 0 with amount 0.5 is left alone, a bipolar one at 0 is repainted.
    const float neutral = slider.IsBipolar() ? 0.5f : 0.0f;
    if (!(main == neutral && amount == 0.5f))
        slider.repaint();
}

void WithModulationDisplay::SetDestinationIndex(uint64_t inIndex)
{
    if (mUseDestIndexAsFeedbackOffset)
    {
        // Each destination has a block of mDataSize entries: size 2, offset 3 and index 5 give 13.
        // The history is cleared because it was gathered at the previous offset.
        mCurrentDataOffset = size_t(mDataSize * inIndex + mDataOffset);
        ClearHistory();
        if (mAssigned)
            GetSlider().repaint();
    }
    mDestinationIndex = size_t(inIndex);
}

} // namespace Corvane::JuceCorvaneLib
