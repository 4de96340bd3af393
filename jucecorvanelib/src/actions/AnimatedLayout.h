#pragma once
// Animated layout ("animated-layout"): a layout whose components glide to the places it gives
// them. A visible component (the first item excepted) takes its new size at once and moves from
// where it stands to its new position over "time-ms" (500 ms unless a "smartcomponent" child of
// the element names one of the layout's components with "time-ms" and "nb-step"). The container
// grows at once but shrinks only when a move ends, so that moving components are not cut off;
// following a tabbed group, a component the group hides stays visible until the moves are over.
// Threads: the message thread.

#include "jucecorvanelib/src/actions/Layout.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace Corvane::JuceCorvaneLib
{

// One timed move of a layout component, in its container's coordinates.
struct LayoutMove
{
    int32_t mStartX = -1;
    int32_t mStartY = -1;
    int32_t mTargetX = -1;
    int32_t mTargetY = -1;
    int32_t mTickCount = -1;
    int32_t mItemIndex = -1;
    int64_t mPreviousTick = 0;   // monotonic nanoseconds; 0: no tick yet
    double mElapsed = 0.0;       // whole milliseconds counted so far

    // An ended move stays in place until all have ended.
    void Reset() { *this = LayoutMove{}; }
    bool IsStill() const { return mStartX == mTargetX && mStartY == mTargetY; }
};

class AnimatedLayout : public Layout, public juce::Timer
{
public:
    // CException "[LAYOUT] Unknown node <name>" for a child other than "smartcomponent".
    static AnimatedLayout* Create(const rapidxml::xml_node<char>& inNode, const std::string& inName, SShared& ioShared,
                                  DeclarativeUI::SmartComponent* inRoot);
    AnimatedLayout(const std::string& inName, const LayoutAttribute& inAttribute);
    ~AnimatedLayout() override;

    bool onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* inComponent, bool inVisible) override;
    void ResizeLayout(DeclarativeUI::SmartComponent* inComponent) override;
    void SetComponentBounds(DeclarativeUI::SmartComponent* inComponent, int inX, int inY, int inWidth,
                            int inHeight) override;
    void SetLayoutSize(int inWidth, int inHeight) override;
    void timerCallback() override;

    bool IsMoving() const { return !mMoves.empty(); }
    const std::vector<LayoutMove>& GetMoves() const { return mMoves; }
    int32_t GetDuration() const { return mDuration; }
    int32_t GetStepCount() const { return mStepCount; }
    juce::Point<int> GetPendingSize() const { return {mPendingWidth, mPendingHeight}; }

protected:
    using Placer = std::function<void(DeclarativeUI::SmartComponent&, int, int, int, int)>;
    // Reads the timing of the "smartcomponent" children that name a component of the layout
    // (the last one wins); inContext opens the text of a refused child.
    void ReadTiming(const rapidxml::xml_node<char>& inNode, const std::string& inContext);
    // Fits the container to the items shown and hands each item's new place to inPlace.
    void Fit(const Placer& inPlace, const char* inFunction, const char* inFile);
    void StartMove(const LayoutMove& inMove);
    // The first item whose component bears the name; -1 for none.
    int ItemIndexOf(const juce::String& inName) const;

    int32_t mPendingWidth = -1;
    int32_t mPendingHeight = -1;
    int32_t mDuration = 500;
    int32_t mStepCount = 10;
    std::vector<LayoutMove> mMoves;
};

} // namespace Corvane::JuceCorvaneLib
