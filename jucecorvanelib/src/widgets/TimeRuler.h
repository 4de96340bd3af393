#pragma once
// TimeRuler ("timeruler"): a horizontal time axis from 0 at its left edge to "max_time" at its
// right edge, labelled at intervals chosen by the room a label needs. It zooms and scrolls by
// changing its own bounds in its parent, which acts as the viewport: at zoom z it is z times the
// width the parent gives it and its x (never positive) selects what shows. A sideways drag in its
// band scrolls, an up-and-down drag zooms about the pressed point (past a dead zone of half the
// band); the trackpad may scroll and pinch. Each change it makes is published as "ZoomChanged"
// (visible length, visible start; fractions of the axis), the signature of the sample views'
// "NewZoom" slots; its own "NewZoom" takes a window without emitting, so two widgets may be
// connected both ways. Slots "AutoZoom" (double), "ResetZoom", "NewZoom", "SetMaxValue" (double),
// "SetMaxValueInt" (int); signal "AutoZoomReset" on a double click when it is asked to delegate.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

class TimeRuler : public DeclarativeUI::SmartComponent
{
public:
    // CException for a missing "max_time" or "ruler_height", or both "max-zoom-factor" and
    // "min-time-interval".
    static TimeRuler* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    TimeRuler(const std::string& inName, float inMaxTime, int32_t inRulerHeight, float inDefaultZoom);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void mouseMagnify(const juce::MouseEvent& inEvent, float inScale) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;

    // Zoom z (the default one when z is not above 0), shown from the axis' start; announced.
    void ResetZoomTo(float inZoom);
    // A window from outside (visible length, visible start), not announced.
    void NewZoom(double inVisible, double inStart);
    void SetMaxValue(float inValue);

    float GetZoom() const { return mZoom; }
    float GetMaxTime() const { return mMaxTime; }
    int32_t GetMaxZoomFactor() const { return mMaxZoomFactor; }
    // The width its parent shows (its unzoomed width).
    int32_t GetBaseWidth() const { return mBaseWidth; }
    // Moves the axis by so many pixels, kept within its range (not announced).
    void ScrollBy(int inDx);
    const std::vector<float>& GetMarkerIntervals() const { return mMarkerIntervals; }
    // The (minor, major) label intervals for a width: the first interval whose two steps are
    // wider than a label, and the next one.
    std::pair<float, float> ChooseIntervals(float inPixelsPerUnit, float inLabelWidth) const;

protected:
    // "zoom_reset" (with "auto_zoom_reset" only then), "trackpad-scroll" and "trackpad-zoom".
    void ReadZoomAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle);
    // The band's background and the labelled marks of the free axis.
    void PaintFreeAxis(juce::Graphics& g);
    // The band's background.
    void PaintBand(juce::Graphics& g);
    void ApplyZoom();
    void Notify();
    int BandHeight() const { return int(float(getHeight()) * mBandRatio); }
    // The pointer's screen x, confined to the display of the press while the pointer is hidden.
    int ScreenX(const juce::MouseEvent& inEvent) const;

    DeclarativeUI::Signal<void(double, double)> mZoomChanged;
    DeclarativeUI::Signal<void()> mAutoZoomResetSignal;
    float mMaxTime;
    float mBandRatio = 1.0f;
    int32_t mRulerHeight;
    int32_t mBaseWidth = 0;
    float mZoom = 1.0f;
    float mAnchorRatio = 0.0f;
    int32_t mAnchorX = 0;
    int32_t mLastDragX = 0;
    int32_t mLastDragY = 0;
    bool mDragMoved = false;
    int32_t mLastHeight = 0;
    int32_t mLastWidth = 0;
    bool mMouseIsDown = false;
    bool mZoomReset = false;
    bool mAutoZoomReset = false;
    float mDefaultZoom;
    int32_t mMaxZoomFactor = 256;
    float mMinTimeInterval = -1.0f;
    bool mDisplayMouse = true;
    bool mTrackpadScroll = false;
    bool mTrackpadZoom = false;
    juce::Colour mMarkerTextColour = juce::Colours::white;
    juce::Colour mMarkerLineColour = juce::Colours::white;
    // The unit that the label of 0 names ("unit", none by default).
    std::string mUnit;
    std::vector<float> mMarkerIntervals{0.125f, 0.25f, 0.5f, 1.0f, 5.0f, 10.0f, 20.0f, 100.0f, 500.0f, 1000.0f};
    bool mSettingBounds = false;
    bool mNotifying = false;
    juce::Rectangle<int> mPressDisplay;
};

} // namespace Corvane::JuceCorvaneLib
