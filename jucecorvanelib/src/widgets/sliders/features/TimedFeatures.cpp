// The auto-fade and auto-fold features and their animations.
#include "jucecorvanelib/src/widgets/sliders/features/TimedFeatures.h"

#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
// Frame period of both fades. While the component is merely shown, timerCallback runs at the idle
// time instead, so each switch between the two phases must restart the timer with the right
// period.
constexpr int kFramePeriodMs = 17;
constexpr int kFoldPeriodMs = 10;
// Clock instants are in nanoseconds while the attributes are in milliseconds, so elapsed times are
// divided by this and limits multiplied by it.
constexpr int64_t kNanosecondsPerMs = 1000000;
} // namespace

// ---- auto-fade --------------------------------------------------------------------------------------------

WithAutoFade::FadeTimer::FadeTimer(int64_t inFadeInMs, int64_t inIdleMs, int64_t inFadeOutMs,
                                   bool inHideWhenTransparent, DeclarativeUI::SmartComponent& ioComponent,
                                   MonotonicClock inClock)
    : mFadeInMs(inFadeInMs), mIdleMs(inIdleMs), mFadeOutMs(inFadeOutMs), mHideWhenTransparent(inHideWhenTransparent),
      mComponent(ioComponent), mClock(std::move(inClock))
{
}

// The running timer doubles as the "not fully hidden" state: it is stopped only at the end of a
// fade-out. A stopped timer therefore means a fade-in from zero, and a running one means fading
// in, shown or fading out.
void WithAutoFade::FadeTimer::StartFadeIn()
{
    const int64_t now = mClock();
    if (!isTimerRunning())
    {
        mFadeInStart = now;
        mFadingIn = true;
        startTimer(kFramePeriodMs);
        // The component was made invisible at the end of the last fade-out, so it must be visible
        // again before the first alpha steps.
        if (mHideWhenTransparent)
            mComponent.setVisible(true);
        return;
    }
    // A change while shown moves the start of the idle time. With 100 ms idle and changes at 0 and
    // 80 ms, the fade-out cannot begin before 180 ms.
    mIdleStart = now;
    if (!mFadingOut)
        return;
    // The fade-in goes on from the alpha the fade-out reached.
    mFadingIn = true;
    // timerCallback tests mFadingIn first, so both flags must change together for only one fade to
    // be active. The timer already runs at the frame period here.
    mFadingOut = false;
    const float alpha =
        1.0f - float(now - mFadeOutStart) * 1e-9f / (float(mFadeOutMs) * 0.001f);
    // Back-dates the start so that the next tick continues at the same alpha. With both times at
    // 100 ms and 40 ms of fade-out done, alpha is 0.6, the start is set 60 ms ago, and the next
    // tick computes 60 / 100 or slightly more.
    mFadeInStart = now - int64_t(float(mFadeInMs) * 1000000.0f * alpha);
}

void WithAutoFade::FadeTimer::ForceFadeIn(bool inForce)
{
    if (!inForce)
    {
        // Clearing the flag starts no fade by itself; a later timerCallback finds the idle time
        // exceeded and begins the fade-out.
        mForceFadeIn = false;
        return;
    }
    mIdleStart = mClock();
    mForceFadeIn = true;
    // A component that is fading in or shown needs no restart, as the flag alone keeps
    // timerCallback from starting a fade-out.
    if (!isTimerRunning() || mFadingOut)
        StartFadeIn();
}

// One tick of the cycle: fade-in, idle wait, fade-out, stop. Alpha is computed from clock instants
// rather than by counting ticks, so late or dropped ticks do not lengthen a fade.
void WithAutoFade::FadeTimer::timerCallback()
{
    const int64_t now = mClock();
    if (mFadingIn)
    {
        const int64_t elapsed = (now - mFadeInStart) / kNanosecondsPerMs;
        if (elapsed > mFadeInMs)
        {
            mFadingIn = false;
            mComponent.SetAlpha(1.0f, false);
            // Nothing moves while shown, so the timer slows to one check per idle time. The lower
            // limit of 1 keeps the period positive when the idle time is 0.
            startTimer(int(std::max<int64_t>(1, mIdleMs)));
        }
        else
            mComponent.SetAlpha(mFadeInMs > 0 ? float(elapsed) / float(mFadeInMs) : 1.0f, false);
    }
    else if (mFadingOut)
    {
        const int64_t elapsed = (now - mFadeOutStart) / kNanosecondsPerMs;
        if (elapsed > mFadeOutMs)
        {
            mFadingOut = false;
            mComponent.SetAlpha(0.0f, false);
            if (mHideWhenTransparent)
                mComponent.setVisible(false);
            stopTimer();
        }
        else
            mComponent.SetAlpha(1.0f - float(elapsed) / float(mFadeOutMs), false);
    }
    else if (now - mIdleStart > mIdleMs * kNanosecondsPerMs && !mForceFadeIn)
    {
        mFadingOut = true;
        mFadeOutStart = now;
        // Returns from the idle period to the frame period; otherwise the fade-out would advance
        // in idle-time steps.
        startTimer(kFramePeriodMs);
    }
}

void WithAutoFade::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    DefFeatureMember(ioMap, "fade-in-time-ms", &WithAutoFade::mFadeInTimeMs, 100);
    DefFeatureMember(ioMap, "idle-time-ms", &WithAutoFade::mIdleTimeMs, 100);
    DefFeatureMember(ioMap, "fade-out-time-ms", &WithAutoFade::mFadeOutTimeMs, 100);
    DefFeatureMember(ioMap, "hide-when-transparent", &WithAutoFade::mHideWhenTransparent, false);
}

void WithAutoFade::SetAttributes(const Node* inNode, const std::string& /*inName*/, SShared& ioShared,
                                 const SParameterAttribute& /*inParameters*/)
{
    const FeatureAttributes attributes(inNode, ioShared);
    // Reads the number as a double and cuts its fraction, so 99.9 becomes 99.
    const auto whole = [&](const char* inAttribute, int32_t inDefault) {
        return int32_t(attributes.Bounded<double>(inAttribute, double(inDefault)));
    };
    mFadeInTimeMs = whole("fade-in-time-ms", mFadeInTimeMs);
    mIdleTimeMs = whole("idle-time-ms", mFadeInTimeMs);
    mFadeOutTimeMs = whole("fade-out-time-ms", mFadeOutTimeMs);
    mHideWhenTransparent = attributes.Bounded<double>("hide-when-transparent", mHideWhenTransparent ? 1.0 : 0.0) != 0.0;
    ISlider& slider = GetSlider();
    mFadeTimer = std::make_unique<FadeTimer>(mFadeInTimeMs, mIdleTimeMs, mFadeOutTimeMs, mHideWhenTransparent, slider,
                                             mClock);
    // The slot looks up mFadeTimer when it is called, so it acts on the current timer even if
    // SetAttributes has replaced it since.
    slider.RegisterSlot<void(int)>("SetForceFadeIn", DeclarativeUI::SignatureIndexOf<void(int)>,
                                   [this](int inValue) {
                                       if (mFadeTimer)
                                           mFadeTimer->ForceFadeIn(inValue != 0);
                                   });
    slider.SetAlpha(0.0f, false);
}

// Starts a fade-in only when the painted value differs from the one stored by the last call and
// the painted parameter is the one that call reported. The infinite initial mLastValue makes any
// finite first value count as different.
void WithAutoFade::ParameterValueChanged(int32_t inParamId)
{
    const ISlider& slider = GetSlider();
    const float value = slider.GetPosition(slider.GetPaintedParamId());
    const int32_t previous = std::exchange(mLastParamId, inParamId);
    if (value != mLastValue && slider.GetPaintedParamId() == previous && mFadeTimer)
        mFadeTimer->StartFadeIn();
    mLastValue = value;
}

// ---- auto-fold --------------------------------------------------------------------------------------------

WithAutoFoldFader::~WithAutoFoldFader()
{
    // The timer callback captures this, so it is stopped before the members go. mListened is null
    // when SetAttributes never ran.
    mAnimationTimer.stopTimer();
    // The slider part outlives its features.
    if (mListened != nullptr)
        mListened->removeMouseListener(&mHoverListener);
}

void WithAutoFoldFader::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    WithFader::AddAttributesToMap(ioMap);
    ioMap.DefAccessors(
        "fader-padding-fold-height", [](const WithAutoFoldFader& f) { return f.mFoldPadding.mHeight; },
        [](WithAutoFoldFader& f, float inValue) { f.mFoldPadding.mHeight = inValue; }, 0.0f);
    ioMap.DefAccessors(
        "fader-padding-fold-width", [](const WithAutoFoldFader& f) { return f.mFoldPadding.mWidth; },
        [](WithAutoFoldFader& f, float inValue) { f.mFoldPadding.mWidth = inValue; }, 0.0f);
    ioMap.DefAccessors(
        "fold-animation-duration-ms", [](const WithAutoFoldFader& f) { return uint32_t(f.mFoldAnimationDurationMs); },
        [](WithAutoFoldFader& f, uint32_t inValue) { f.mFoldAnimationDurationMs = inValue; }, uint32_t(500));
}

// Order matters: WithFader reads its own insets into mPaddingWidth and mPaddingHeight, these are
// saved as the unfolded target, and only then are the folded insets put in their place. The fader
// thus starts folded.
void WithAutoFoldFader::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                      const SParameterAttribute& inParameters)
{
    WithFader::SetAttributes(inNode, inName, ioShared, inParameters);
    mUnfoldPadding = {float(mPaddingHeight), float(mPaddingWidth)};
    const FeatureAttributes attributes(inNode, ioShared);
    mFoldPadding.mHeight = attributes.Number("fader-padding-fold-height", mFoldPadding.mHeight);
    mFoldPadding.mWidth = attributes.Number("fader-padding-fold-width", mFoldPadding.mWidth);
    mFoldAnimationDurationMs =
        uint64_t(attributes.Number("fold-animation-duration-ms", float(mFoldAnimationDurationMs)));
    mPaddingWidth = int32_t(mFoldPadding.mWidth);
    mPaddingHeight = int32_t(mFoldPadding.mHeight);
    mAnimationTimer.mCallback = [this] { AnimationStep(); };
    mHoverListener.mOnEnter = [this](const juce::MouseEvent&) { AnimateTo(mUnfoldPadding); };
    mHoverListener.mOnExit = [this](const juce::MouseEvent&) { AnimateTo(mFoldPadding); };
    mListened = &GetSlider();
    // The second argument also delivers events from nested child components.
    mListened->addMouseListener(&mHoverListener, true);
}

// Starts from the insets as they are now, so reversing half way does not jump. Folding back from 6
// while unfolding from 2 to 10 starts at 6 and takes the full duration again.
void WithAutoFoldFader::AnimateTo(Padding inTarget)
{
    mTargetPadding = inTarget;
    mStartPadding = {float(mPaddingHeight), float(mPaddingWidth)};
    mAnimationStart = mClock();
    mAnimationTimer.startTimer(kFoldPeriodMs);
}

// Two parabolas that meet at 0.5 with equal value and slope: 0.25 gives 0.125, 0.5 gives 0.5 and
// 0.75 gives 0.875.
float WithAutoFoldFader::Ease(float inFraction)
{
    return inFraction < 0.5f ? 2.0f * inFraction * inFraction : inFraction * (4.0f - 2.0f * inFraction) - 1.0f;
}

void WithAutoFoldFader::AnimationStep()
{
    const int64_t now = mClock();
    if (now > mAnimationStart + int64_t(mFoldAnimationDurationMs) * kNanosecondsPerMs)
    {
        // Takes the target itself, so the animation ends exactly there whatever the last eased
        // step was.
        mPaddingWidth = int32_t(mTargetPadding.mWidth);
        mPaddingHeight = int32_t(mTargetPadding.mHeight);
        mAnimationTimer.stopTimer();
    }
    else
    {
        // Nanoseconds times 1e-6 are milliseconds. At 125 of 500 ms, x is 0.25 and y is 0.125, so
        // an inset going from 0 to 8 is 1. Fractions of a unit are cut because the insets are
        // integers.
        const float x = float(now - mAnimationStart) * 1e-6f / float(mFoldAnimationDurationMs);
        const float y = Ease(x);
        mPaddingWidth = int32_t(mStartPadding.mWidth + y * (mTargetPadding.mWidth - mStartPadding.mWidth));
        mPaddingHeight = int32_t(mStartPadding.mHeight + y * (mTargetPadding.mHeight - mStartPadding.mHeight));
    }
    GetSlider().RepaintPaintedBounds();
}

} // namespace Corvane::JuceCorvaneLib
