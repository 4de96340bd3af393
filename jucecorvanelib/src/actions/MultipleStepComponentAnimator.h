#pragma once
// Multiple-step component animator ("ms-component-animator"): plays, for each listed component, a
// sequence of steps, each carrying it from an initial to a final rectangle (fractions of the root
// component's size) in its own time and easing. Forward plays step 0 to the last, each from its
// initial to its final rectangle; backward the reverse. A request while a component moves sends it
// back along its path. Components are drawn through a transform, never moved or resized.
// Slots "animate" (int: > 0 forward, else backward), "animateVoid", "interuptVoid"; signals
// "mscompanim_isrunning" (int), "mscompanim_ended", "mscompanim_direction" (int). A bound
// "...Position..." parameter asks for a direction, a "...Disable..." one makes requests jump to
// their end, as do all requests while a tutorial runs (the tutorial's outlines stay on their
// components).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class MultipleStepComponentAnimator : public DeclarativeUI::ISmartComponentListener,
                                      public DeclarativeUI::Slots,
                                      public DeclarativeUI::Signals,
                                      public DeclarativeUI::IViewControlled,
                                      public juce::Timer
{
public:
    struct AnimationStep
    {
        juce::Rectangle<double> mInitial;   // fractions of the root's width and height
        juce::Rectangle<double> mFinal;
        double mDuration = 0.0;   // milliseconds
        int32_t mEasing = 0;
        bool mDrawAsImage = true;
        bool mToFront = false;
        bool mNoStart = false;
    };
    struct StepRun
    {
        int32_t mStep = 0;
        int32_t mDirection = 1;   // 1 forward, 0 backward
        juce::Rectangle<double> mStart;
        juce::Rectangle<double> mTarget;
        double mDuration = 0.0;
        int32_t mEasing = 0;
        int64_t mPreviousTick = 0;
        double mElapsed = 0.0;
        bool mRunning = true;
    };
    using Component = DeclarativeUI::SmartComponent;

    // CException for a root or a child component that does not exist, a child without "title",
    // and a faulty expression or boolean.
    static MultipleStepComponentAnimator* Create(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                                 SShared& ioShared, Component* inViewRoot);
    MultipleStepComponentAnimator(const std::string& inName, Component& inRoot,
                                  DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                  const std::vector<uint32_t>& inParamIds, const std::vector<std::string>& inParamNames);
    ~MultipleStepComponentAnimator() override;

    void onSmartComponentClicked(Component*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(Component* inComponent) override;
    void onSmartComponentDestroyed(Component* inComponent) override;
    void onAllGUILoaded() override;
    void timerCallback() override;
    void ParameterValueChanged(int32_t inParamId) override;

    void Animate(int inValue);
    void Interrupt();
    void AnimateComponent(Component& ioComponent, int32_t inDirection);
    void StartStep(Component& ioComponent, int32_t inDirection, int64_t inStep);
    void SetStepState(Component& ioComponent, size_t inStep, bool inAtEnd);

    const std::map<Component*, StepRun>& GetRuns() const { return mRuns; }
    const std::map<Component*, std::vector<AnimationStep>>& GetSteps() const { return mSteps; }
    bool GetDirection() const { return mDirection; }
    bool IsDisabled() const { return mDisabled; }
    // Set by the tutorial player for the time a tutorial runs; components on their way are put
    // at the end of their path at once.
    void SetTutorialRunning(bool inRunning);
    bool IsTutorialRunning() const { return mTutorialRunning; }

private:
    juce::Rectangle<double> Scaled(const juce::Rectangle<double>& inFractions) const;
    static void DrawAt(Component& ioComponent, const juce::Rectangle<double>& inArea);
    bool FirstStepDrawsAsImage(Component& inComponent) const;
    void Stopped(bool inEnded);

    Component* mRoot;
    int32_t mDisableParam = -1;
    int32_t mPositionParam = -1;
    bool mDisabled = false;
    bool mTutorialRunning = false;
    bool mOneWay = false;
    bool mInitialised = false;
    bool mDirection = false;
    std::map<Component*, StepRun> mRuns;
    std::map<Component*, std::vector<AnimationStep>> mSteps;
    std::map<Component*, uint64_t> mInitialSteps;
    std::map<Component*, uint64_t> mCurrentSteps;
    DeclarativeUI::Signal<void(int)> mIsRunning;
    DeclarativeUI::Signal<void()> mEnded;
    DeclarativeUI::Signal<void(int)> mDirectionSignal;
};

} // namespace Corvane::JuceCorvaneLib
