#pragma once
// VocalFilterComponentXY ("vocalfilter"): a circular two-parameter control: a dot dragged inside
// the disc centred in the component (radius sqrt(w h / 4)), with a translucent circle through the
// dot around the centre. First parameter X (left 0, right 1), second Y (bottom 0, top 1). A drag
// is one edit gesture of both. The slot "initcurrentxy" moves a dot still at the exact centre to
// X 0.6, Y 0.4, unless a preset or a state is being applied. Its colour is the "fg-" fill.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"

#include <rapidxml/rapidxml.hpp>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
struct SShared;

class VocalFilterComponentXY : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static VocalFilterComponentXY* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                          SShared& ioShared, IPresetManager* inPresetManager);
    VocalFilterComponentXY(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator, IPresetManager* inPresetManager);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void visibilityChanged() override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void ResetParamsToDefault(bool inNotify) override;

    void InitCurrentXY();
    // The dot in display terms: x from the left, y from the top.
    juce::Point<float> GetDot() const { return {mX, mY}; }

private:
    void Write(size_t inIndex, float inValue);

    IPresetManager* mPresetManager;
    float mX = 0.5f;
    float mY = 0.5f;
    bool mPressed = false;
    int mReferenceHeight = 0;
    EditGestureGroup mGesture;
};

} // namespace Corvane::JuceCorvaneLib
