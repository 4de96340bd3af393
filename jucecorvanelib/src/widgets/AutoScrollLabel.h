#pragma once
// A text label (element "autoscroll-label") whose text may be wider than the label. While the
// mouse is over it, the text waits "scroll-delay" milliseconds, slides left one pixel every
// "scroll-period" milliseconds until its end shows, waits half the delay, slides back when
// "reverse-scroll" (the default), waits half the delay and starts again; leaving the label puts
// the text back at its start. A text that fits never moves. The view's message bar writes into
// such a label and starts its slide itself whenever it shows a new text.
//
// The slide is a time line: elapsed runs from 0 by one period per step (backwards on the way
// back); the text's offset is the part of the slide reached after the delay, times the overflow.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

class AutoScrollLabel : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    static constexpr float kMinPeriodMs = 10.0f;
    static constexpr float kMaxPeriodMs = 1000.0f;
    static constexpr float kMinDelayMs = 0.0f;
    static constexpr float kMaxDelayMs = 2000.0f;

    static AutoScrollLabel* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   SShared& ioShared);
    explicit AutoScrollLabel(const std::string& inName);
    ~AutoScrollLabel() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void SetText(std::string_view inText) override;
    // A text set on the drawable itself is measured too.
    void RequestRepaint(IDrawable* inDrawable) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    // One step of the slide.
    void timerCallback() override;

    // Starts the slide from its beginning when the text overflows (the mouse entry, and the
    // message bar after it wrote a text).
    void StartScroll();
    // Stops the slide and puts the text back at its start.
    void ResetScroll();

    bool NeedsScroll() const { return mNeedsScroll; }
    float GetTextWidth() const { return mTextWidth; }
    float GetScrollPeriod() const { return mScrollPeriod; }
    float GetScrollDelay() const { return mScrollDelay; }
    bool GetReverseScroll() const { return mReverseScroll; }
    float GetOffset() const { return mOffset; }
    float GetElapsed() const { return mElapsed; }

private:
    void ReadScrollAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                              SShared& ioShared);
    void UpdateTextWidth();
    void PlaceText(float inOffset);

    bool mNeedsScroll = false;
    float mTextWidth = 0.0f;
    float mScrollDelay = 500.0f;
    float mScrollPeriod = 60.0f;
    bool mReverseScroll = true;
    float mScrollDuration = 0.0f;
    float mMaxOffset = 0.0f;
    float mElapsed = 0.0f;
    float mOffset = 0.0f;
    float mDirection = 0.0f;
    std::string mMeasuredText;
};

} // namespace Corvane::JuceCorvaneLib
