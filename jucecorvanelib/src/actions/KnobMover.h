#pragma once
// Knob mover ("knob-mover"): a reveal ("show") or conceal ("hide") over a panel. Fakes of the
// panel's sliders ("knob" children) sweep from the middle of their travel to the value they show
// (or back), and fakes of other widgets ("smartcomponent" children) fade in (or out), on an
// overlay (the "component") over the real widgets' places, in "nb-step" ticks over "time-ms".
// Slots "StartAnimation", "StopAnimation"; signals "AnimationEnded", "AnimationLastStep".
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
class Slider;

// A slider's look at a position of its own.
class FakeSlider : public DeclarativeUI::SmartComponent
{
public:
    explicit FakeSlider(Slider& inSlider);
    void PaintContent(juce::Graphics& g) override;
    Slider& GetSlider() const { return mSlider; }

    float mEnd = 0.0f;
    float mStart = 1.0f;
    float mCurrent = 1.0f;

private:
    Slider& mSlider;
};

// A widget's content painted with the fake's own transparency.
class FakeComponent : public DeclarativeUI::SmartComponent
{
public:
    explicit FakeComponent(DeclarativeUI::SmartComponent& inWidget);
    void PaintContent(juce::Graphics& g) override;
    DeclarativeUI::SmartComponent& GetWidget() const { return mWidget; }

private:
    DeclarativeUI::SmartComponent& mWidget;
};

class KnobMover : public DeclarativeUI::ISmartComponentListener,
                  public DeclarativeUI::Slots,
                  public DeclarativeUI::Signals,
                  public juce::Timer
{
public:
    // CException for a type other than "show" or "hide", a child that names no widget, a "knob"
    // that is not a slider and an unknown child.
    static KnobMover* Create(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                             DeclarativeUI::SmartComponent* inHost, SShared& ioShared);
    KnobMover(const std::string& inName, DeclarativeUI::SmartComponent* inHost, int32_t inDuration,
              int32_t inStepCount, std::string inType);
    ~KnobMover() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void timerCallback() override;

    void GetComponents(const rapidxml::xml_node<char>& inNode, SShared& ioShared);
    void StartAnimation();
    void StopAnimation() { stopTimer(); }

    const std::vector<FakeSlider*>& GetFakeSliders() const { return mFakeSliders; }
    const std::vector<FakeComponent*>& GetFakeComponents() const { return mFakeComponents; }
    int32_t GetStep() const { return mStep; }

private:
    void DestroyFakes();
    std::vector<DeclarativeUI::SmartComponent*> AllFakes() const;

    DeclarativeUI::Signal<void()> mEnded, mLastStep;
    DeclarativeUI::SmartComponent* mHost;
    int32_t mDuration;
    int32_t mStepCount;
    std::string mType;
    std::vector<FakeSlider*> mFakeSliders;         // owned
    std::vector<FakeComponent*> mFakeComponents;   // owned
    int32_t mStep = 0;
};

} // namespace Corvane::JuceCorvaneLib
