#pragma once
// RangeSelector, element "rangeselector": a range of notes laid over its one child (a keyboard,
// named after the selector with "_Child"), kept in two normalised parameters, the start
// ("param-id-start") and the stop ("param-id-stop", never below the start). The parts of the
// child outside the range are shaded; a marker at each end (the images "selector-img-path1" and
// "selector-img-path2", else a triangle and a line in "selector-color") is grabbed within the top
// 10 pixels and dragged along the child's width, one edit gesture per drag event; a marker dragged
// past the other one moves that one instead, so the range never inverts. "split-param-stop" and
// "split-param-start" name parameters copied into the stop or the start whenever they change.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class RangeSelector : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // The element's creator (the caller owns the result); CException for missing parameters and
    // values outside 0..1 or in the wrong order.
    static RangeSelector* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    RangeSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                  const std::vector<uint32_t>& inParamIds);
    ~RangeSelector() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintOverlay(juce::Graphics& g) override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;

    // The marker of the start (0) or the stop (1), in the selector's coordinates.
    float MarkerX(int inMarker) const;
    float GetGrabTolerance() const { return mGrabTolerance; }
    int32_t GetGrabbedParam() const { return mGrabbedParam; }
    bool IsDragging() const { return mDragging; }

private:
    float ValueOf(int inMarker) const;
    void Write(int32_t inParamId, float inValue);

    juce::Component* mChild = nullptr;
    bool mDragging = false;
    int32_t mGrabbedParam = 0;
    std::optional<int32_t> mSplitStop;
    std::optional<int32_t> mSplitStart;
    int mReferenceWidth = 1;
    float mGrabTolerance = 10.0f;
    std::vector<juce::Image> mMarkers;
    juce::Colour mMarkerColour{0x00FFFFFFu};
};

} // namespace Corvane::JuceCorvaneLib
