#pragma once
// SlidingTabbedGroupControlled ("sliding_tabbed_group"): a tabbed group bound to the parameter of
// its "default" child whose tab changes are animated: the page of the old tab slides out while
// the new one slides in, horizontally ("horizontal-sliding", the default) or vertically, over
// "time-ms" in 50 ms ticks along the "easing" curve. Going to a lower tab the new page enters
// from the left or top, to a higher one from the right or bottom; with "circular-order" the
// shorter way around the tabs decides. Every tab has one page. "SwitchVisible" and
// "ChangeFinishedForComponent" tell the new tab when the old page closes, "ChangeFinished" when
// the new page has settled. Pages that are blurable components are blurred along the slide while
// they move, by 4% of their width (or height) times the eased distance of the tick.
// Threads: the message thread.

#include "jucecorvanelib/src/actions/TabbedGroup.h"

#include <juce_events/juce_events.h>

namespace Corvane::JuceCorvaneLib
{

class SlidingTabbedGroupControlled : public TabbedGroupControlled, public juce::Timer
{
public:
    static constexpr int32_t kIntervalMs = 50;

    // CException without a "default" child naming a parameter.
    static SlidingTabbedGroupControlled* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                SShared& ioShared);
    using TabbedGroupControlled::TabbedGroupControlled;
    ~SlidingTabbedGroupControlled() override;

    void InitFromXML(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared) override;
    // Whatever it is asked, slides to the parameter's tab (placed at once the first time).
    void SetCurrentTab(int32_t inIndex, bool inByClick) override;
    void OnParameterChanged(int32_t inParamId) override;
    void ParameterValueChanged(int32_t inParamId) override { OnParameterChanged(inParamId); }
    // CException when a tab has more than one page.
    void onAllGUILoaded() override;
    // One tick of the slide.
    void timerCallback() override;

    int32_t GetNumSteps() const { return mNumSteps; }
    int32_t GetEasing() const { return mEasing; }
    bool IsHorizontal() const { return mHorizontal; }
    bool IsCircular() const { return mCircularOrder; }
    bool IsBackward() const { return mBackward; }
    int32_t GetCurrentIdx() const { return mCurrentIdx; }
    int32_t GetTargetIdx() const { return mTargetIdx; }

private:
    DeclarativeUI::SmartComponent* Page(int32_t inTab) const;
    void SlideTo(int32_t inTab);
    // Blurs the page when it can blur; the size is its extent along the slide times the factor.
    void SetPageBlur(DeclarativeUI::SmartComponent* inPage, float inFactor) const;
    static void ClearPageBlur(DeclarativeUI::SmartComponent* inPage);

    int32_t mTimeMs = 0;
    int32_t mNumSteps = 1;
    int32_t mEasing = 0;
    int32_t mCurrentIdx = 0;
    int32_t mTargetIdx = 0;
    int32_t mStep = 0;
    float mLastEased = 0.0f;
    bool mBackward = true;
    bool mInitialised = false;
    bool mCircularOrder = false;
    bool mHorizontal = true;
};

} // namespace Corvane::JuceCorvaneLib
