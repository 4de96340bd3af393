#pragma once
// Joystick, element "joystick": a pad driving two parameters (X first, Y second) at once, the
// stick shown as one frame of an image strip laid out as a square grid (Y upward), or as a
// diamond with "rotate". A drag moves both from where it started (250 pixels per range, 4000 with
// ctrl or the right button), one edit of each; a double click centres both.
// Threads: the message thread.

#include "basictools/math/mapping/MappingVariant.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

class Joystick : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // The element's creator; CException for an image that is not found or a missing count or
    // mapping bound.
    static Joystick* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    Joystick(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
             const std::vector<uint32_t>& inParamIds);

    // The frame (from 1) of a position of the stick in a strip of inCount frames.
    static int32_t FrameOf(float inX, float inY, int32_t inCount, bool inRotate);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void PaintContent(juce::Graphics& g) override;
    void SetSizeFromImage(const std::string& inImageAttribute) override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void ParameterValueChanged(int32_t inParamId) override;
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;
    std::string GetParamValueText(int32_t inParamId) override;

    int32_t mImageNb = 0;
    float mGuiOldValueNormalizedX = 0.5f;
    float mGuiOldValueNormalizedY = 0.5f;
    int32_t mCurrentImage = 1;
    MappingTools::MappingVariant mMappingX;
    MappingTools::MappingVariant mMappingY;
    bool mRotate = false;

private:
    juce::Point<float> mPressPosition;
    float Value(int32_t inIndex) const;
    float Displayed(int32_t inIndex) const;
    bool IgnoresMouse() const { return !isEnabled() && !mReactToMouseWhenDisabled; }
    // The MIDI-learn state of an axis (0 X, 1 Y); null without parameters.
    DeclarativeUI::MidiAssignable* MidiStateOf(int32_t inAxis)
    {
        const uint32_t id = GetParamIdFromIdx(inAxis);
        return FindMidiAssignable(id == kNoParam ? -1 : int32_t(id));
    }
    // True while MIDI learn shows on either axis.
    bool MidiLearnTakesMouse();
    bool mGestureBegun = false;
};

} // namespace Corvane::JuceCorvaneLib
