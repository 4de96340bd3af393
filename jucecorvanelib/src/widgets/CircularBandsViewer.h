#pragma once
// CircularBandsViewer ("circular-bands-view"): the levels of n bands (n >= 4, "nb-bands") as a
// closed, rounded shape around the centre: each band owns a direction (the centres of n equal
// sectors, clockwise from the top), and the shape passes through one point per band at a distance
// of 0.035 to 0.46 of the smaller side as the band's parameter ("Band0" .. "Band<n-1>") goes from
// 0 to 1, the points joined by cubic segments that make a circle of equal levels. The shape is
// filled with a radial gradient of "curve-color" and outlined; both grow more opaque as the mean
// level rises. A passive display: it redraws when a band or its size changes.
// The shape is painted in software, the toolkit's layer that shows over the OpenGL pass (and alone
// without OpenGL), and drawn in the OpenGL pass beneath.
// Threads: the message thread; the OpenGL pass on the view's render thread (it draws the outline the
// message thread built, under its lock).

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <mutex>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class CircularBandsViewer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    // CException "<name>: You must have at least 4 bands" for fewer than 4 bands.
    static CircularBandsViewer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared);
    CircularBandsViewer(const std::string& inName, DeclarativeUI::ParamListDescription inDescription, uint32_t inBands,
                        juce::Colour inColour);

    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;

    std::size_t GetBandCount() const { return mAngles.size(); }
    float GetAngle(std::size_t inBand) const { return mAngles.at(inBand); }
    // The shape's point for each band, in component coordinates (y down).
    std::vector<juce::Point<float>> Anchors() const;
    // 1 + (mean level - 1)^3: 0 with every band at 0, 1 with every band at 1.
    float GetLevel() const;

private:
    // The closed outline: 20 points a segment.
    std::vector<juce::Point<float>> Outline() const;
    static float EaseInOut(float inLevel);

    juce::Colour mColour;
    std::vector<float> mAngles;
    std::mutex mDrawLock;
    std::vector<juce::Point<float>> mOutline;   // y up, for the OpenGL pass
    float mLevel = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
