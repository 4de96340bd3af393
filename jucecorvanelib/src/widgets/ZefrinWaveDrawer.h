#pragma once
// The wave drawer ("zefrin-wavedrawer"): a row of drawbar-like sliders, one image per bound
// parameter ("image" with the slider's number in brackets), each at the height its value gives.
// A press or drag gives the slider nearest the pointer the value of the pointer's height, so a
// sweep across the row draws a shape; with the command key held the first slider touched keeps
// taking the edits. A press to the release is one edit gesture of every bound parameter; a double
// click resets the nearest slider (with shift, all). With "nb-sliders" other than the number of
// parameters the drawer shows every slider at mid height and takes no input.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ZefrinWaveDrawer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // CException without "image" or "nb-sliders".
    static ZefrinWaveDrawer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    ZefrinWaveDrawer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<uint32_t>& inParamIds, int32_t inSliderCount, std::string inImageName);

    // Makes the sliders; CException when a slider's image is missing.
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;

    // The slider nearest a point of the drawer, and the value its height gives.
    int32_t FindNearestSlider(float inX, float inY) const;
    float PointerValue(float inY) const;
    bool IsInert() const { return mInert; }
    // The slider child of a slider index (null before the sliders exist).
    DeclarativeUI::SmartComponent* GetSlider(int32_t inIndex) const;
    int32_t GetSliderBaseX(int32_t inIndex) const;

private:
    void PlaceSlider(int32_t inKey);
    int32_t ChooseSlider(const juce::MouseEvent& inEvent);
    void WritePointer(const juce::MouseEvent& inEvent);

    std::vector<int32_t> mParamIds;
    int32_t mSliderCount = 0;
    bool mInert = false;
    bool mLaidOut = false;
    int mInitialWidth = 0;
    std::string mImageName;
    std::map<int32_t, DeclarativeUI::SmartComponent*> mSliders;
    std::map<int32_t, int32_t> mSliderX;
    int32_t mLockedIndex = -1;
};

} // namespace Corvane::JuceCorvaneLib
