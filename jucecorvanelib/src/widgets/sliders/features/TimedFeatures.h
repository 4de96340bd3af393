#pragma once
// Two features animated by message-loop timers:
// - WithAutoFade ("autofade"): the slider is transparent until its painted value changes, fades
//   in over "fade-in-time-ms", stays for "idle-time-ms" after the last change and fades out over
//   "fade-out-time-ms" (hidden then with "hide-when-transparent"); the slot "SetForceFadeIn" keeps
//   it shown while its argument is not 0.
// - WithAutoFoldFader ("autofold"): a fader drawn with the insets "fader-padding-fold-width" and
//   "-height" while the mouse is away, unfolding to its own insets with an eased animation of
//   "fold-animation-duration-ms" when the mouse enters it, folding back when it leaves.
// Threads: the message thread; instants from a monotonic clock.

#include "jucecorvanelib/src/widgets/sliders/features/CallbackHelpers.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"

#include <limits>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

class WithAutoFade : public SliderFeature
{
public:
    class FadeTimer : public juce::Timer
    {
    public:
        FadeTimer(int64_t inFadeInMs, int64_t inIdleMs, int64_t inFadeOutMs, bool inHideWhenTransparent,
                  DeclarativeUI::SmartComponent& ioComponent, MonotonicClock inClock);
        void timerCallback() override;
        // A fade-in from the current alpha (or the idle time restarted when already shown).
        void StartFadeIn();
        void ForceFadeIn(bool inForce);

        int64_t mFadeOutStart = 0;
        int64_t mIdleStart = 0;
        int64_t mFadeInStart = 0;
        int64_t mFadeInMs;
        int64_t mIdleMs;
        int64_t mFadeOutMs;
        bool mFadingIn = false;
        bool mFadingOut = false;
        bool mForceFadeIn = false;
        bool mHideWhenTransparent;
        DeclarativeUI::SmartComponent& mComponent;
        MonotonicClock mClock;
    };

    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);
    void ParameterValueChanged(int32_t inParamId);

    int32_t mFadeInTimeMs = 100;
    int32_t mIdleTimeMs = 100;
    int32_t mFadeOutTimeMs = 100;
    bool mHideWhenTransparent = false;
    int32_t mLastParamId = -1;
    float mLastValue = std::numeric_limits<float>::infinity();
    std::unique_ptr<FadeTimer> mFadeTimer;
    // The clock of the timers made afterwards.
    MonotonicClock mClock = MonotonicNanoseconds;
};

class WithAutoFoldFader : public WithFader
{
public:
    struct Padding
    {
        float mHeight = 0.0f;
        float mWidth = 0.0f;
    };

    ~WithAutoFoldFader() override;
    static void AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap);
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                       const SParameterAttribute& inParameters);

    void AnimateTo(Padding inTarget);
    void AnimationStep();
    // The eased fraction of a quadratic ease-in-out.
    static float Ease(float inFraction);

    MouseListener mHoverListener;
    Timer mAnimationTimer;
    int64_t mAnimationStart = 0;
    Padding mFoldPadding;
    Padding mUnfoldPadding;
    Padding mTargetPadding;
    Padding mStartPadding;
    uint64_t mFoldAnimationDurationMs = 500;
    MonotonicClock mClock = MonotonicNanoseconds;

private:
    ISlider* mListened = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
