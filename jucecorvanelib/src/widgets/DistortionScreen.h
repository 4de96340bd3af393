#pragma once
// DistortionScreen ("distortion-screen"): the transfer curve of a distortion, a hyperbolic tangent
// from the bottom-left to the top-right corner that steepens with the drive (its one parameter,
// normalised), over four tiles in the background colour parted by a cross; the curve in the
// foreground colour. No mouse input of its own.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

class DistortionScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static DistortionScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    SShared& ioShared);
    DistortionScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     uint32_t inParamId);

    // The steepness of the drive's curve: 1 below 0, 6 from 1, between along a table of 11 steps.
    static float DriveOf(float inValue);

    void ParameterValueChanged(int32_t inParamId) override;
    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    float GetDrive() const { return mDrive; }

private:
    float mLineWidth = 3.0f;
    float mDrive = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
