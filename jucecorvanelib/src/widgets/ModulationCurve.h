#pragma once
// ModulationCurve ("modulation-curve"): a small graph of a modulation shape: two axis arrows and a
// quadratic curve from a start level at the left edge of the unit square to an end level at its
// right edge, bent by a control point. Its four parameters, in list order: start level, bend
// position, bend level, end level. Three handles sit on the start
// point, the control point and the end point; a press within 0.141 of one grabs it (the lower
// handle on a tie) and moves it to the pointer at once, as one edit gesture of its parameters
// until the release.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <array>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ModulationCurve : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static ModulationCurve* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    ModulationCurve(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                    DeclarativeUI::IParameterControllerGenerator* inGenerator);

    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    // Reads back the parameters of one handle (1 start, 2 control point, 3 end).
    void RefreshHandleValues(int inHandle);
    // A value point in pixels, and a pixel as a value point.
    juce::Point<int> PixelOf(juce::Point<float> inValue) const;
    juce::Point<float> ValueOf(juce::Point<int> inPixel) const;
    // Start level, bend position, bend level, end level.
    const std::array<float, 4>& GetValues() const { return mValues; }
    int GetDraggedHandle() const { return mDragged; }

    juce::Colour mLineColour{0u};
    juce::Colour mArrowColour{0u};
    juce::Colour mBackgroundColour{0u};

private:
    bool Ignores() const { return !isEnabled() && !GetReactToMouseWhenDisabled(); }
    // The list positions of a handle's parameters.
    std::vector<int> PositionsOf(int inHandle) const;
    void MoveHandle(juce::Point<float> inValue);
    float Read(int inPosition) const;

    std::vector<uint32_t> mIds;
    std::array<float, 4> mValues{};
    int mDragged = -1;
};

} // namespace Corvane::JuceCorvaneLib
