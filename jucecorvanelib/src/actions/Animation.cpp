/*
 * Plays a stepped animation on one widget and decides whether the widget's own visibility changes
 * may go through. Visibility requests arrive through the listener callback or a slot and end in
 * HandleVisibilityRequest, which resets the run and calls StartRun when the type matches the
 * direction. Each timerCallback draws one step and restarts the timer for the next, until the step
 * count is reached and EndRun hides the widget, loops or cleans up. The listener callbacks return
 * true to let the widget carry on with its change and false to hold it back. Once the widget is
 * destroyed, mWidget is null and the timer does nothing.
 */
#include "jucecorvanelib/src/actions/Animation.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/AnimationClock.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <algorithm>
#include <cfloat>
#include <climits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;

namespace
{
// The same key is used to store the strip on the widget and to fetch its single images, so both
// sides must agree on it.
constexpr const char* kStripAttribute = "img-path";
constexpr const char* kContext = "animation";

bool IsButton(const SmartComponent* inWidget)
{
    return dynamic_cast<const Button*>(inWidget) != nullptr;
}
} // namespace

Animation* Animation::Create(const Node& inNode, const std::string& inName, SmartComponent* inWidget, SShared& ioShared)
{
    const auto& constants = ioShared.mDoubleConstants;
    const auto flag = [&](const char* inAttribute, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inAttribute, &inNode, nullptr, inDefault, constants);
    };
    Settings settings;
    settings.mDuration = XMLUtils::GetRequiredBoundedAttribute<int32_t>("time-ms", &inNode, nullptr, constants,
                                                                       INT32_MAX, kContext);
    settings.mStepCount = XMLUtils::GetRequiredBoundedAttribute<int32_t>("nb-step", &inNode, nullptr, constants,
                                                                        INT32_MAX, kContext);
    const auto* type = XMLUtils::FindAttribute("type", &inNode, nullptr);
    ::XMLUtils::CheckRequiredAttribute(type, __FILE__, __LINE__, "type", kContext);
    settings.mType = ioShared.ResolveText(XMLUtils::AttributeText(type));
    settings.mImagePath = XMLUtils::GetResolvedStringAttribute(ioShared, "img-path", &inNode, nullptr, "");
    if (!settings.mImagePath.empty())
    {
        // The leading dot is optional: "png" becomes ".png". An extension given as empty stays
        // empty, and the path is then used as it is.
        settings.mImageExtension = XMLUtils::GetResolvedStringAttribute(ioShared, "img-ext", &inNode, nullptr, ".png");
        if (!settings.mImageExtension.empty() && settings.mImageExtension.front() != '.')
            settings.mImageExtension.insert(0, ".");
    }
    settings.mReversed = flag("reverse", false);
    settings.mResetStepAtEnd = flag("reset-step-at-end", true);
    const bool fading = flag("alpha-fading", false);
    settings.mPreloadImages = flag("preload-images", true);
    settings.mDrawAsImage = flag("draw-as-image", false);
    const bool show = settings.mType == "show";
    // Fading only supplies defaults: 0 to 1 for "show" and 1 to 0 for the other types. Explicit
    // alpha attributes override them, and -1 on either end leaves the widget's transparency alone.
    const float begin = fading ? (show ? 0.0f : 1.0f) : -1.0f;
    const float end = fading ? (show ? 1.0f : 0.0f) : -1.0f;
    settings.mAlphaBegin = XMLUtils::GetBoundedAttribute<float>("alpha-begin", &inNode, nullptr, begin, constants, FLT_MAX);
    settings.mAlphaEnd = XMLUtils::GetBoundedAttribute<float>("alpha-end", &inNode, nullptr, end, constants, FLT_MAX);
    if (const auto* easing = XMLUtils::FindAttribute("easing", &inNode, nullptr))
        settings.mEasing = GetEasingTypeFromName(XMLUtils::AttributeText(easing));
    settings.mTriggerOnSignal = flag("trig-on-signal", false);
    settings.mTriggerEvenFirstTime = flag("trig-even-on-first-time", false);
    settings.mLoop = flag("loop", false);
    settings.mRealTime = flag("real-time", false);

    // Toggling is reported by buttons only, so on any other widget "on" and "off" could not start
    // a run.
    if (settings.mType == "on" || settings.mType == "off")
    {
        if (!IsButton(inWidget))
            throw CException(inName + " should be a button to have access to type on or off", "Create", __LINE__);
    }
    else if (!show && settings.mType != "hide")
        throw CException("Type not known for animation " + inName + ". Enabled are show or hide", "Create", __LINE__);

    // The constructor registers the animation as a listener. If the strip is missing, the throw
    // below destroys it through the unique_ptr, and the destructor unregisters it again.
    auto animation = std::make_unique<Animation>(inName, inWidget, settings);
    if (!settings.mImagePath.empty() &&
        !inWidget->SetImageAttributeFromPath(kStripAttribute, settings.mImagePath + settings.mImageExtension))
        throw CException("Can't find image strip " + settings.mImagePath + " for slider " + inWidget->GetTitle(),
                         __FILE__, __LINE__);
    return animation.release();
}

Animation::Animation(const std::string& inName, SmartComponent* inWidget, const Settings& inSettings)
    : ISmartComponentListener(inName),
      mWidget(inWidget),
      mSettings(inSettings),
      // Until a request: what the widget was asked to show.
      mLastRequestedVisibility(inWidget->GetRequestedVisibility())
{
    // The widget is dereferenced here and in the initializers, so it must not be null at
    // construction; it becomes null only through onSmartComponentDestroyed.
    mWidget->AddListener(this);
    RegisterSignal("AnimationStarted", DeclarativeUI::e_void_void, &mStarted);
    RegisterSignal("AnimationEnded", DeclarativeUI::e_void_void, &mEnded);
    RegisterSignal("AnimationLastStep", DeclarativeUI::e_void_void, &mLastStep);
    // Plays the request that onSmartComponentVisibilityChanged stored. Before such a request the
    // stored value is false, so a trigger then counts as a request to hide.
    RegisterSlot<void()>("TrigAnimation", DeclarativeUI::e_void_void, [this] {
        if (mSettings.mTriggerOnSignal)
            HandleVisibilityRequest(mPendingVisibility);
    });
    RegisterSlot<void(const std::string&)>("SetImgPath", DeclarativeUI::e_void_string,
                                    [this](const std::string& inPath) { SetImagePath(inPath); });
    // Cancelling does not stop a run in progress; it makes the next call of
    // HandleVisibilityRequest do nothing.
    RegisterSlot<void()>("CancelAnimation", DeclarativeUI::e_void_void, [this] { mCancelled = true; });
    RegisterSlot<void()>("ResetAnimationCancelled", DeclarativeUI::e_void_void, [this] { mCancelled = false; });
    RegisterSlot<void(double)>("SetRelativeSpeed", DeclarativeUI::e_void_double,
                               [this](double inSpeed) { SetRelativeSpeed(inSpeed); });
    RegisterSlot<void(int)>("SetReversed", DeclarativeUI::e_void_int, [this](int inValue) { SetReversed(inValue); });
    RegisterSlot<void(int)>("SetEnabled", DeclarativeUI::e_void_int, [this](int inValue) { mEnabled = inValue != 0; });
}

Animation::~Animation()
{
    stopTimer();
    if (mWidget != nullptr)
        mWidget->RemoveListener(this);
}

int64_t Animation::ElapsedMilliseconds() const
{
    return (AnimationClock::Now() - mStartTime) / 1000000;
}

// Steps are spread so that the last one falls at the end of the duration: 500 ms and 11 steps give
// 500 / 10 = 50 ms, or 25 ms at speed 2. The speed must not be 0, as the cast of the resulting
// infinity to int is undefined; callers check this first.
int Animation::StepPeriod() const
{
    // A single step has no interval between steps: it takes the whole time.
    const float intervals = float(std::max(mSettings.mStepCount - 1, 1)) * mRelativeSpeed;
    return std::max(1, int(float(mSettings.mDuration) / intervals));
}

bool Animation::HandleVisibilityRequest(bool inVisible)
{
    if (!mEnabled)
        return false;
    // The cancellation is used up by this one request, so the following one animates again.
    if (mCancelled)
    {
        mCancelled = false;
        return false;
    }
    mLastRequestedVisibility = inVisible;
    if (mWidget == nullptr)
        return true;
    CLOG("gui", 2, "I'm visible ", inVisible ? 1 : 0, " :", mWidget->GetTitle(), " for animation ", mName);
    // A new request restarts from the first step, even if an earlier run was still going.
    mCurrentStep = 0;
    mStartTime = AnimationClock::Now();
    stopTimer();
    const std::string& type = mSettings.mType;
    if (inVisible)
    {
        // The qualified call bypasses any override in the widget's class. The widget is therefore
        // showing already when "show" returns false.
        mWidget->juce::Component::setVisible(true);
        if (type == "show")
        {
            StartRun();
            return false;
        }
        return type == "hide";
    }
    // False keeps the widget on screen during the run; EndRun hides it afterwards. The other types
    // let it disappear at once.
    if (type == "hide")
    {
        StartRun();
        return false;
    }
    return true;
}

void Animation::StartRun()
{
    PreloadImages();
    if (mSettings.mDrawAsImage)
    {
        // Its picture is made now: the view paints without a pass over its frozen components.
        mWidget->SetFrozen(true);
        mWidget->RefreshCachedImages();
    }
    // The start signal goes out before the first step is drawn. That step is drawn directly
    // instead of one period later, unless the speed is 0; then the run waits until the speed is
    // raised.
    mStarted();
    if (mRelativeSpeed != 0.0f)
        timerCallback();
}

bool Animation::onSmartComponentVisibilityChanged(SmartComponent*, bool inVisible)
{
    if (!mEnabled)
        return true;
    // The first request is passed on but remembered, so that the comparison below has the right
    // state for the second one.
    if (!mFirstRequestSeen)
    {
        mFirstRequestSeen = true;
        if (!mSettings.mTriggerEvenFirstTime)
        {
            mLastRequestedVisibility = inVisible;
            return true;
        }
    }
    // A repeated request must not reach the widget: a second hide during a "hide" run would
    // otherwise cut the run short.
    if (inVisible == mLastRequestedVisibility)
        return false;
    if (!mSettings.mTriggerOnSignal)
        return HandleVisibilityRequest(inVisible);
    mPendingVisibility = inVisible;
    // The direction that this type does not animate passes at once; the other waits for the
    // "TrigAnimation" slot.
    if ((mSettings.mType == "hide" && inVisible) || (mSettings.mType == "show" && !inVisible))
    {
        mLastRequestedVisibility = inVisible;
        return true;
    }
    return false;
}

void Animation::onSmartComponentToggled(SmartComponent* inWidget)
{
    const auto* button = dynamic_cast<const Button*>(inWidget);
    if (button == nullptr || mWidget == nullptr)
        return;
    const bool on = button->GetToggleState();
    // This path skips StartRun, so "on" and "off" runs neither preload images nor send
    // "AnimationStarted".
    if ((on && mSettings.mType == "on") || (!on && mSettings.mType == "off"))
    {
        mCurrentStep = 0;
        stopTimer();
        timerCallback();
    }
}

void Animation::onSmartComponentDestroyed(SmartComponent* inWidget)
{
    if (inWidget != mWidget)
        return;
    // Clearing the pointer also keeps the destructor from calling RemoveListener on a widget that
    // is gone.
    stopTimer();
    mWidget = nullptr;
}

void Animation::timerCallback()
{
    if (mWidget == nullptr)
        return;
    const int32_t steps = mSettings.mStepCount;
    // The step follows the clock instead of the tick count, so late ticks skip steps: with 10
    // steps over 500 ms, 260 ms give 5.2, hence step 5. A duration of 0 ends the run immediately.
    if (mSettings.mRealTime)
        mCurrentStep = mSettings.mDuration > 0
                           ? int32_t(float(steps) * float(ElapsedMilliseconds()) / float(mSettings.mDuration))
                           : steps;
    if (mCurrentStep >= steps)
    {
        EndRun();
        return;
    }
    if (mCurrentStep == steps - 1)
        mLastStep();
    if (mSettings.mAlphaBegin >= 0.0f && mSettings.mAlphaEnd >= 0.0f)
    {
        // Dividing by steps - 1 lets the last step reach the end value exactly. From 1 to 0 in 5
        // steps, step 1 gives 1 - 0.25 = 0.75, which then passes through the easing. A single step
        // goes straight to the end value.
        const float progress = steps > 1 ? float(mCurrentStep) / float(steps - 1) : 1.0f;
        const float t = mSettings.mAlphaBegin + (mSettings.mAlphaEnd - mSettings.mAlphaBegin) * progress;
        mWidget->setAlpha(ApplyEasing(mSettings.mEasing, t));
    }
    if (!mSettings.mImagePath.empty() && !mSettings.mDrawAsImage)
        ShowStepImage();
    mWidget->RepaintPaintedBounds();
    ++mCurrentStep;
    // Once the speed has been changed, the start time moves along with each step, so that
    // SetRelativeSpeed can subtract the time already spent on the current one.
    if (mSpeedChanged)
        mStartTime = AnimationClock::Now();
    if (mRelativeSpeed != 0.0f)
        startTimer(StepPeriod());
}

void Animation::ShowStepImage()
{
    // Steps count from 0 but strip images from 1: reversed with 10 steps, step 0 shows image 10
    // and step 9 shows image 1.
    const int index = mSettings.mReversed ? mSettings.mStepCount - 1 - mCurrentStep : mCurrentStep;
    mWidget->SetContentImage(mWidget->GetImageFromStripAttribute(kStripAttribute, index + 1));
}

void Animation::EndRun()
{
    // Listeners are told first, while the widget still shows and the step is not yet reset.
    mEnded();
    if (mSettings.mResetStepAtEnd)
        mCurrentStep = 0;
    if (mSettings.mDrawAsImage)
        mWidget->SetFrozen(false);
    stopTimer();
    if (!mLastRequestedVisibility)
        mWidget->juce::Component::setVisible(false);
    // A loop replays the last request and keeps the strip image; without a loop, a null image
    // removes the last picture, but only if the step is reset too.
    if (mSettings.mLoop)
        HandleVisibilityRequest(mLastRequestedVisibility);
    else if (mSettings.mResetStepAtEnd)
    {
        mWidget->SetContentImage(juce::Image());
        mWidget->RepaintPaintedBounds();
    }
}

void Animation::PreloadImages()
{
    if (!mSettings.mPreloadImages || mWidget == nullptr)
        return;
    for (int index = 1; index <= mSettings.mStepCount && !mSettings.mImagePath.empty(); ++index)
        mWidget->GetImageFromStripAttribute(kStripAttribute, index);
}

void Animation::SetImagePath(const std::string& inPath)
{
    mSettings.mImagePath = inPath;
    if (mWidget == nullptr)
        return;
    // Unlike in Create, a missing strip is only logged here, and the widget's picture is left as
    // it was.
    if (inPath.empty() || !mWidget->SetImageAttributeFromPath(kStripAttribute, inPath + mSettings.mImageExtension))
    {
        CLOG("gui", 4, "Can't find image strip ", inPath, " for slider ", mWidget->GetTitle());
        return;
    }
    if (!mSettings.mDrawAsImage)
    {
        ShowStepImage();
        mWidget->RepaintPaintedBounds();
    }
}

void Animation::SetRelativeSpeed(double inSpeed)
{
    mSpeedChanged = true;
    if (inSpeed == 0.0)
    {
        stopTimer();
        mRelativeSpeed = 0.0f;
        return;
    }
    const float previous = mRelativeSpeed;
    mRelativeSpeed = float(inSpeed);
    // Leaving a pause draws the current step at once. Otherwise the timer gets what remains of the
    // new period: 50 ms with 20 already spent leaves 30.
    if (previous == 0.0f)
        timerCallback();
    else
        startTimer(std::max(1, StepPeriod() - int(ElapsedMilliseconds())));
}

void Animation::SetReversed(int inValue)
{
    const bool reversed = inValue > 0;
    if (reversed == mSettings.mReversed)
        return;
    mSettings.mReversed = reversed;
    // Mirroring the step keeps the picture in place while the direction turns: with 10 steps, step
    // 3 becomes 6, and reversed step 6 shows the same image 4.
    if (isTimerRunning())
        mCurrentStep = mSettings.mStepCount - 1 - mCurrentStep;
    else
        HandleVisibilityRequest(true);
}

} // namespace Corvane::JuceCorvaneLib
