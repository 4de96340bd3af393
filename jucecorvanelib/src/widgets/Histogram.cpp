/*
 * Shows one bar per parameter, edits the bars with pointer tools, fills them from preset slots and
 * animates them with a timer. Pointer events go through EditAt to SetBarValue and Write, which
 * sets the parameter; ParameterValueChanged brings parameter changes back to the bars. mDisplayed
 * holds the shown levels, which differ from the parameter values when a shift is set. While the
 * timer runs, incoming values go to mTargets and the bars move towards them. A press opens
 * gestures that stay in mGesture until EndGesture closes them on release or destruction.
 */
#include "jucecorvanelib/src/widgets/Histogram.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IParameterController;
using DeclarativeUI::SignatureIndexOf;
using Node = rapidxml::xml_node<char>;

Histogram* Histogram::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // A single parameter may arrive as mParamId with an empty list; it then becomes a list of one.
    std::vector<uint32_t> ids = parameters.mParamIds;
    if (ids.empty() && parameters.mParamId != -1)
        ids.push_back(uint32_t(parameters.mParamId));
    // The element's own attributes only, read as written.
    const auto text = [inNode](const char* inName) -> const char* {
        const auto* attribute = inNode->first_attribute(inName);
        return attribute != nullptr ? attribute->value() : nullptr;
    };
    // Without "bars-count" exactly 16 parameters are expected. Bars and parameters are paired by
    // position, so any mismatch is refused.
    const int count = text("bars-count") != nullptr ? std::atoi(text("bars-count")) : 16;
    if (count < 0 || size_t(count) != ids.size())
        throw CException("Histogram: The number of bars is different from the number of parameters",
                         "jucecorvanelib/src/widgets/Histogram", 37);
    const bool isSigned = text("signed") != nullptr && std::atoi(text("signed")) == 1;
    // Unlike the atoi reads around it, which give 0 for text that is no number, std::stof throws
    // on it.
    const float shift = text("shift") != nullptr ? std::stof(text("shift")) : 0.0f;
    const bool feedback = text("feedback-mode") != nullptr && std::atoi(text("feedback-mode")) == 1;
    const std::string label = text("tooltip-text") != nullptr ? text("tooltip-text") : "";
    return new Histogram(inName, ioShared.mParamControllerGenerator, ids, isSigned, shift, feedback, label);
}

Histogram::Histogram(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<uint32_t>& inParamIds, bool inSigned, float inShift, bool inFeedbackMode,
                     const std::string& inTooltipLabel)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mIds(inParamIds),
      mBarCount(int(inParamIds.size())), mSigned(inSigned), mShift(inShift), mNeutral(inSigned ? 0.5f : 0.0f),
      mFeedbackMode(inFeedbackMode), mTooltipLabel(inTooltipLabel)
{
    mDisplayed.assign(size_t(mBarCount), mNeutral);
    // These vectors are indexed by bar alongside mDisplayed, so all take its length here.
    mAtPress = mDisplayed;
    mTargets = mDisplayed;
    mLocked.assign(size_t(mBarCount), false);
    RegisterSignal("AnimationTriggered", SignatureIndexOf<void()>, &mAnimationSignal);
    RegisterSlot<void(int)>("SwitchTool", SignatureIndexOf<void(int)>, [this](int inTool) { mTool = inTool; });
    RegisterSlot<void(int)>("SwitchRestriction", SignatureIndexOf<void(int)>,
                            [this](int inMode) { SetRestriction(inMode); });
    RegisterSlot<void()>("Reset", SignatureIndexOf<void()>, [this] { SetAll([](int) { return 0.0f; }); });
    RegisterSlot<void()>("Animate", SignatureIndexOf<void()>, [this] { Animate(); });
    // Index 0 is the first harmonic: a sine has nothing else.
    RegisterSlot<void()>("SineHarmonics", SignatureIndexOf<void()>,
                         [this] { SetAll([](int i) { return i == 0 ? 1.0f : 0.0f; }); });
    RegisterSlot<void()>("SawtoothHarmonics", SignatureIndexOf<void()>,
                         [this] { SetAll([](int i) { return 1.0f / float(i + 1); }); });
    // Odd harmonics fall with the square of their number: bars 1, 3 and 5 get 1, 1/9 and 1/25, the
    // even ones 0.
    RegisterSlot<void()>("TriangleHarmonics", SignatureIndexOf<void()>, [this] {
        SetAll([](int i) { return i % 2 == 0 ? 1.0f / float((i + 1) * (i + 1)) : 0.0f; });
    });
    // Odd harmonics fall with their number: bars 1 to 5 get 1, 0, 1/3, 0 and 1/5.
    RegisterSlot<void()>("SquareHarmonics", SignatureIndexOf<void()>,
                         [this] { SetAll([](int i) { return i % 2 == 0 ? 1.0f / float(i + 1) : 0.0f; }); });
    // Bars 3, 7, 11 and so on get 0.5, half a turn on a scale of 0 to 1: in a sine series these
    // harmonics of a triangle have the opposite sign.
    RegisterSlot<void()>("TrianglePhases", SignatureIndexOf<void()>,
                         [this] { SetAll([](int i) { return i % 4 == 2 ? 0.5f : 0.0f; }); });
    SetRestriction(0);
}

Histogram::~Histogram()
{
    // The timer stops and open gestures are closed while the members they use still exist.
    stopTimer();
    EndGesture();
    mAnimationSignal.disconnect_all_slots();
    DisconnectIncoming();
}

// ---- writing -------------------------------------------------------------------------------------

void Histogram::Write(int inBar, float inValue, bool inNotify)
{
    IParameterController* controller = GetParameterControllerAtIndex(size_t(inBar));
    if (controller == nullptr)
        return;
    // Writes of a press belong to its edit; any other write is an edit of its own.
    const bool own = !mPressed;
    // Outside a press, begin and end enclose this one write. During a press the first write to a
    // controller begins its gesture and records it, so later drags do not begin it twice.
    if (own)
        controller->BeginGesture();
    else if (std::find(mGesture.begin(), mGesture.end(), controller) == mGesture.end())
    {
        controller->BeginGesture();
        mGesture.push_back(controller);
    }
    controller->SetValue(inNotify, inValue);
    if (own)
        controller->EndGesture();
}

void Histogram::EndGesture()
{
    for (IParameterController* controller : mGesture)
        controller->EndGesture();
    // Emptying the list makes a second call harmless, such as the destructor's after a normal
    // release.
    mGesture.clear();
}

void Histogram::SetAll(const std::function<float(int)>& inValueOfBar)
{
    // The whole shape is in mDisplayed before the first controller is notified. Locks and shift
    // are not applied on this path.
    for (int i = 0; i < mBarCount; ++i)
        mDisplayed[size_t(i)] = inValueOfBar(i);
    for (int i = 0; i < mBarCount; ++i)
        Write(i, mDisplayed[size_t(i)], true);
    repaint();
}

// Takes a level as shown on screen and writes the parameter value that displays as that level.
// Locked bars and bars outside the range are left alone.
void Histogram::SetBarValue(int inBar, float inLevel)
{
    if (inBar < 0 || inBar >= mBarCount || mLocked[size_t(inBar)])
        return;
    const IParameterController* controller = GetParameterControllerAtIndex(size_t(inBar));
    if (controller == nullptr)
        return;
    float p = inLevel;
    const int32_t n = controller->GetDiscreteValueCount();
    if (mShift != 0.0f && controller->IsDiscrete() && n >= 1)
    {
        // The inverse of the half-turn that ParameterValueChanged shows.
        const int32_t k = std::clamp(int32_t(inLevel * float(n)), 0, n - 1);
        // The odd step makes up for the rounding of n / 2. With n = 4, level 0.25 is step 1 and is
        // stored as step 3, value 1; with n = 5, step 1 is stored as step 4, and (4 + 2) % 5 leads
        // back to 1.
        p = n == 1 ? 0.0f : float((k + n / 2 + n % 2) % n) / float(n - 1);
        Write(inBar, p, true);
    }
    else
    {
        // With a shift of 0.5 the wrap undoes itself: level 0.75 is stored as 0.25 and shown as
        // 0.75 again.
        if (mShift != 0.0f)
            p = std::fmod(mShift + inLevel, 1.0f);
        Write(inBar, p, false);
    }
    float& shown = mDisplayed[size_t(inBar)];
    if (mShift != 0.0f)
    {
        const float d = std::fmod(mShift + p, 1.0f);
        // Empty and full wrap to the same value, so the level shown before decides: a bar that
        // stood above neutral becomes full, any other empty.
        shown = d == 0.0f && shown > mNeutral ? 1.0f : d;
    }
    else
        shown = p;
}

void Histogram::ParameterValueChanged(int32_t inParamId)
{
    const auto found = std::find(mIds.begin(), mIds.end(), uint32_t(inParamId));
    if (found == mIds.end())
        return;
    // The position of the id in mIds is the bar's index; ids not in the list were dropped above.
    const size_t i = size_t(found - mIds.begin());
    const IParameterController* controller = GetParameterControllerAtIndex(i);
    if (controller == nullptr)
        return;
    float v = controller->GetValue();
    if (mShift != 0.0f)
    {
        const int32_t n = controller->GetDiscreteValueCount();
        if (controller->IsDiscrete() && n >= 1)
        {
            // Step k is stored as k / (n - 1), and v * n finds it again: with n = 4, 2/3 gives
            // 2.67 and step 2, while 1 gives 4 and is clamped to 3.
            const int32_t k = std::clamp(int32_t(v * float(n)), 0, n - 1);
            v = n == 1 ? 0.0f : float((k + n / 2) % n) / float(n - 1);
        }
        else
        {
            v = std::fmod(mShift + v, 1.0f);
            // A full bar stays full after the wrap.
            if (mDisplayed[i] > mNeutral && v == 0.0f)
                v = 1.0f;
        }
    }
    // A change during the animation moves the target and restarts the curve, so the next tick
    // begins again from neutral. mDisplayed is left to the timer.
    if (isTimerRunning())
    {
        mTargets[i] = v;
        mAnimationStep = 0;
    }
    else
        mDisplayed[i] = v;
    repaint();
}

// ---- editing -------------------------------------------------------------------------------------

int Histogram::BarAt(int inX) const
{
    const int width = getWidth();
    if (width <= 0 || mBarCount == 0)
        return 0;
    const int x = std::min(inX, width);
    // With 16 bars over 320 pixels, x = 45 gives 720 / 320, bar 2. Positions left of the component
    // give bar 0; the right edge would give 16 and is held at 15.
    return std::min((x > 0 ? mBarCount * x : 0) / width, mBarCount - 1);
}

float Histogram::LevelAt(int inY) const
{
    const int height = getHeight();
    if (height <= 0)
        return 0.0f;
    const int y = std::max(std::min(inY, height), 0);
    // Pixels count downwards, levels upwards: at height 200, y = 50 is level 0.75. Positions
    // outside are held to 0 and 1.
    return std::min(float(height - y) / float(height), 1.0f);
}

void Histogram::EditAt(int inX, int inY, juce::ModifierKeys inModifiers)
{
    int tool = mTool;
    // Tool 4 chooses by the modifier keys. The raw flag test comes first and so wins over Shift,
    // and Shift over Alt. The choice is made anew on each call, so it can change in the middle of
    // a drag.
    if (tool == 4)
    {
        if ((inModifiers.getRawFlags() & 0x22) != 0)
            tool = 2;
        else if (inModifiers.isShiftDown())
            tool = 1;
        else if (inModifiers.isAltDown())
            tool = 3;
        else
            tool = 0;
    }
    mCurrentBar = BarAt(inX);
    mCurrentLevel = LevelAt(inY);
    UpdateTooltip(inX);
    const int low = std::min(mPressBar, mCurrentBar);
    const int high = std::max(mPressBar, mCurrentBar);
    // The start level belongs to the lower bar whichever way the pointer was dragged, so the line
    // below can run from left to right.
    const float startLevel = mPressBar <= mCurrentBar ? mPressLevel : mCurrentLevel;
    const float endLevel = mPressBar <= mCurrentBar ? mCurrentLevel : mPressLevel;
    switch (tool)
    {
    case 0: SetBarValue(mCurrentBar, mCurrentLevel); break;
    case 1:
        // One bar has no slope, and the division by high - low would be by zero. Otherwise the
        // levels are interpolated: from bar 2 at 0.2 to bar 6 at 1.0, bar 4 gets 0.2 + 2 * 0.8 / 4
        // = 0.6.
        if (mPressBar == mCurrentBar)
            SetBarValue(mCurrentBar, mCurrentLevel);
        else
            for (int bar = low; bar <= high; ++bar)
                SetBarValue(bar, startLevel + float(bar - low) * (endLevel - startLevel) / float(high - low));
        break;
    case 2:
        for (int bar = std::max(low, 0); bar <= high; ++bar)
            SetBarValue(bar, mNeutral);
        break;
    case 3:
        // The press itself changes nothing with this tool: it takes the levels and the pointer
        // height as the starting point for the drag.
        if (!mDragged)
        {
            mLastY = float(inY);
            mAtPress = mDisplayed;
        }
        else
        {
            const float dy = mLastY - float(inY);
            mLastY = float(inY);
            for (int bar = 0; bar < mBarCount; ++bar)
            {
                float& value = mAtPress[size_t(bar)];
                // Neutral bars are not scaled, so bars that were unused at the press stay unused.
                if (value == mNeutral)
                    continue;
                // Each move multiplies the kept level: 20 pixels up at height 200 turns 0.5 into
                // 0.55. The kept level may pass 1, as only the written one is clamped, so the bars
                // keep their proportions when the pointer comes back.
                value *= 1.0f + dy / float(getHeight());
                SetBarValue(bar, std::clamp(value, 0.0f, 1.0f));
            }
        }
        break;
    default: break;
    }
    repaint();
}

void Histogram::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    UpdateTooltip(inEvent.getPosition().x);
}

void Histogram::mouseDown(const juce::MouseEvent& inEvent)
{
    // Set before EditAt, so that the first write already joins the gesture of the press.
    mPressed = true;
    mPressBar = BarAt(inEvent.getPosition().x);
    mPressLevel = LevelAt(inEvent.getPosition().y);
    EditAt(inEvent.getPosition().x, inEvent.getPosition().y, inEvent.mods);
}

void Histogram::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!mPressed)
        return;
    // Set before EditAt, which tells the press from the drags by this flag.
    mDragged = true;
    EditAt(inEvent.getPosition().x, inEvent.getPosition().y, inEvent.mods);
}

void Histogram::mouseUp(const juce::MouseEvent&)
{
    mPressed = false;
    mDragged = false;
    mPressBar = -1;
    mCurrentBar = -1;
    EndGesture();
}

void Histogram::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    const int bar = BarAt(inEvent.getPosition().x);
    // Writes the default even to a locked bar, since the lock is checked in SetBarValue.
    // mDisplayed is not changed here but through ParameterValueChanged.
    if (const IParameterController* controller = GetParameterControllerAtIndex(size_t(bar)))
        Write(bar, controller->GetDefaultValue(), true);
}

void Histogram::UpdateTooltip(int inX)
{
    if (mBarCount == 0)
        return;
    const int bar = BarAt(inX);
    std::string value;
    if (const IParameterController* controller = GetParameterControllerAtIndex(size_t(bar)); controller != nullptr &&
                                                                                           controller->IsDiscrete())
    {
        const auto& names = controller->GetValueNames();
        const int32_t n = controller->GetDiscreteValueCount();
        const int32_t index = std::clamp(int32_t(controller->GetValue() * float(n)), 0, std::max(n - 1, 0));
        if (size_t(index) < names.size())
            value = names[size_t(index)];
    }
    // Continuous parameters and steps without a name show the bar's level with three decimals, as
    // in "Harmonic 3 Level: 0.333".
    if (value.empty())
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.3f", double(mDisplayed[size_t(bar)]));
        value = text;
    }
    mTooltip = "Harmonic " + std::to_string(bar + 1) + " " + (mTooltipLabel.empty() ? "Level" : mTooltipLabel) +
               ": " + value;
}

void Histogram::SetRestriction(int inMode)
{
    mRestriction = inMode;
    // A power of two has a single bit set: 8 & 7 is 0, while 6 & 5 is 4.
    const auto powerOfTwo = [](int inValue) { return inValue > 0 && (inValue & (inValue - 1)) == 0; };
    for (int i = 0; i < mBarCount; ++i)
    {
        const int h = i + 1;
        bool locked = false;
        // Mode 1 leaves harmonics 1, 3, 5 free, mode 2 leaves 2, 4, 6, mode 3 leaves 1, 2, 4, 8
        // and mode 4 leaves 3, 6, 12, 24; other modes lock nothing. Locked bars keep their values.
        switch (inMode)
        {
        case 1: locked = i % 2 == 1; break;
        case 2: locked = i % 2 == 0; break;
        case 3: locked = !powerOfTwo(h); break;
        case 4: locked = !(h % 3 == 0 && powerOfTwo(h / 3)); break;
        default: break;
        }
        mLocked[size_t(i)] = locked;
    }
    repaint();
}

// ---- animation -----------------------------------------------------------------------------------

void Histogram::Animate()
{
    // While an animation runs mDisplayed holds intermediate levels, and a restart would take those
    // as the targets.
    if (isTimerRunning())
        return;
    mTargets = mDisplayed;
    mDisplayed.assign(size_t(mBarCount), mNeutral);
    mAnimationStep = 0;
    startTimer(50);
    mAnimationSignal();
    repaint();
}

void Histogram::timerCallback()
{
    const float t = 0.1f * float(mAnimationStep);
    // Quartic ease from 0 to 1, with both halves meeting at 0.5 when t = 0.5. A tick adds 0.1 to
    // t, so t reaches 1 at step 10, about half a second after the start.
    const float e = t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - 8.0f * std::pow(t - 1.0f, 4.0f);
    bool reached = true;
    for (int i = 0; i < mBarCount; ++i)
    {
        const float target = mTargets[size_t(i)];
        float& value = mDisplayed[size_t(i)];
        if (mSigned && target < 0.5f)
        {
            // Bars below the middle fall from 0.5 and stop at their target: for 0.2 the step at t
            // = 0.4 gives about 0.34, and at t = 0.5 the result 0.1 is held at 0.2.
            value = std::max(mNeutral + (target - 1.0f) * e, target);
            reached = reached && value <= target;
        }
        else
        {
            value = std::min(target * e + mNeutral, target);
            reached = reached && value >= target;
        }
    }
    if (reached || mBarCount == 0)
    {
        // All bars have arrived; the copy leaves exactly the target levels before the timer stops.
        mDisplayed = mTargets;
        stopTimer();
    }
    ++mAnimationStep;
    repaint();
}

// ---- painting ------------------------------------------------------------------------------------

void Histogram::PaintContent(juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    g.fillAll(mDrawable.mBackground.GetColour());
    if (mBarCount == 0)
        return;
    const juce::Colour bar = mDrawable.mForeground.GetColour();
    const float pitch = float(width) / float(mBarCount);
    // Two pixels of each pitch stay free as a gap: 320 pixels and 16 bars give a pitch of 20 and
    // bars 18 wide, with bar index 2 at x = 41.
    const int barWidth = int(pitch - 2.0f);
    for (int i = 0; i < mBarCount; ++i)
    {
        const int x = int(std::lround(float(i) * pitch)) + 1;
        const float v = mDisplayed[size_t(i)];
        int top = 0;
        int extent = 0;
        bool upward = true;
        if (!mSigned)
        {
            // The bar stands on the bottom edge: at height 200 a level of 0.25 gives top 150 and
            // extent 50.
            top = std::max(0, int(float(height) * (1.0f - v)));
            extent = height - top;
        }
        else if (v >= 0.5f)
        {
            // Upward from the middle: at height 200 a level of 0.75 gives m = 50, so 50 rows from
            // 51. A level of 0.5 gives extent 0 and draws no bar.
            const int m = int(float(height) * (1.0f - v));
            top = m + 1;
            extent = height / 2 - m;
        }
        else
        {
            // Downward from the middle: at height 200 a level of 0.25 fills 50 rows from 100.
            top = height / 2;
            extent = int(float(height) * (0.5f - v));
            upward = false;
        }
        if (!mFeedbackMode)
        {
            // A faint column over the full height marks the bar's place even when its extent is 0.
            g.setColour(bar.withAlpha(juce::uint8(0x1A)));
            g.fillRect(x, 0, barWidth, height);
        }
        if (extent == 0)
            continue;
        g.setColour(mLocked[size_t(i)] ? bar.withAlpha(juce::uint8(0x80)) : bar);
        if (!mFeedbackMode)
            g.fillRect(x, top, barWidth, extent);
        else if (upward)
            g.fillRect(x, top - 4, barWidth, 4);
        else
            g.fillRect(x, top + extent, barWidth, 4);
    }
    if (!mFeedbackMode)
    {
        g.setColour(bar);
        // The baseline is drawn last, over the bars: in the middle for signed bars, on the bottom
        // row otherwise.
        g.fillRect(0, mNeutral == 0.5f ? height / 2 : height - 1, width, 1);
    }
}

} // namespace Corvane::JuceCorvaneLib
