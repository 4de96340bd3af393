#pragma once
// Animation ("animation"): plays a short step animation on one widget. Each of "nb-step" steps
// over "time-ms" shows the next image of an image strip ("img-path") on the widget, sets its
// transparency along an eased curve ("alpha-begin" to "alpha-end", or "alpha-fading"), or both.
// Type "show" lets the widget appear at once and plays afterwards; "hide" plays first and hides
// the widget at the end; "on" and "off" play when the widget, a button, is switched on or off.
// The widget's first visibility change does not animate unless "trig-even-on-first-time".
// Signals: "AnimationStarted", "AnimationEnded", "AnimationLastStep". Slots: "TrigAnimation",
// "SetImgPath" (string), "CancelAnimation", "ResetAnimationCancelled", "SetRelativeSpeed"
// (double, 0 pauses), "SetReversed" (int), "SetEnabled" (int).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class Animation : public DeclarativeUI::ISmartComponentListener,
                  public DeclarativeUI::Slots,
                  public DeclarativeUI::Signals,
                  public juce::Timer
{
public:
    struct Settings
    {
        int32_t mDuration = 0;
        int32_t mStepCount = 0;
        std::string mType;
        std::string mImagePath;
        std::string mImageExtension = ".png";
        bool mReversed = false;
        float mAlphaBegin = -1.0f;
        float mAlphaEnd = -1.0f;
        int32_t mEasing = 0;
        bool mResetStepAtEnd = true;
        bool mTriggerOnSignal = false;
        bool mTriggerEvenFirstTime = false;
        bool mLoop = false;
        bool mRealTime = false;
        bool mPreloadImages = true;
        bool mDrawAsImage = false;
    };

    // CException for a type the widget cannot take, an unknown type or a missing strip.
    static Animation* Create(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                             DeclarativeUI::SmartComponent* inWidget, SShared& ioShared);
    Animation(const std::string& inName, DeclarativeUI::SmartComponent* inWidget, const Settings& inSettings);
    ~Animation() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* inWidget) override;
    bool onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* inWidget, bool inVisible) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inWidget) override;
    void timerCallback() override;

    // Starts a run or lets the request through; whether the widget's own change may go on.
    bool HandleVisibilityRequest(bool inVisible);
    void PreloadImages();
    void SetImagePath(const std::string& inPath);
    void SetRelativeSpeed(double inSpeed);
    void SetReversed(int inValue);

    int32_t GetCurrentStep() const { return mCurrentStep; }
    bool IsRunning() const { return isTimerRunning(); }
    float GetRelativeSpeed() const { return mRelativeSpeed; }

private:
    void StartRun();
    void EndRun();
    void ShowStepImage();
    int StepPeriod() const;
    int64_t ElapsedMilliseconds() const;

    DeclarativeUI::Signal<void()> mStarted, mEnded, mLastStep;
    bool mEnabled = true;
    DeclarativeUI::SmartComponent* mWidget;
    Settings mSettings;
    int64_t mStartTime = 0;
    float mRelativeSpeed = 1.0f;
    bool mSpeedChanged = false;
    bool mFirstRequestSeen = false;
    int32_t mCurrentStep = 0;
    bool mLastRequestedVisibility;
    bool mCancelled = false;
    bool mPendingVisibility = false;
};

} // namespace Corvane::JuceCorvaneLib
