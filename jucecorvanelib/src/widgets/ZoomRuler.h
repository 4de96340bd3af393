#pragma once
// ZoomRuler ("zoomruler"): the scale strip of a sample view. It keeps the visible part of the
// sample as a range of 0..1, pans it with a sideways drag and zooms it around the pressed point
// with an up-and-down drag, draws a graduated scale of the visible range in user units (0 to
// "max-value"), and publishes each change as "ZoomChanged" (visible length, visible start), the
// signature of the sample views' "NewZoom" slots. Its own "NewZoom" stores a proposal without
// emitting, so two widgets may be connected both ways.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

class ZoomRuler : public DeclarativeUI::SmartComponent
{
public:
    // CException for an infinite "max-zoom-factor".
    static ZoomRuler* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    explicit ZoomRuler(const std::string& inName);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;

    double GetVisibleStart() const { return mVisibleStart; }
    double GetVisibleEnd() const { return mVisibleEnd; }
    double GetMinVisibleLength() const { return mMinVisibleLength; }
    float GetMaxValue() const { return mMaxValue; }

private:
    void Reset();
    void Emit();

    double mVisibleStart = 0.0;
    double mVisibleEnd = 1.0;
    double mZoomAnchor = 0.0;
    juce::Point<int> mLastMouse;
    float mMaxValue = 10.0f;
    double mMinVisibleLength = 1.0 / 512.0;
    bool mDisplayMouse = false;
    DeclarativeUI::Signal<void(double, double)> mZoomChanged;
};

} // namespace Corvane::JuceCorvaneLib
