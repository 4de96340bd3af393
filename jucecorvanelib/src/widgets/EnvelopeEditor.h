#pragma once
// EnvelopeEditor ("envelopeeditor"): a multi-stage envelope: a start level, three timed stages to
// three levels, a fixed sustain stretch (0.2) and a curved release to an end level, drawn as a
// glowing line over a fading fill with a ring on each of its five points. A press near a point
// (within 0.1 in envelope units) grabs it; the drag changes its stage time (across) and its level
// (up and down), as one edit gesture of both from the press to the release. "y5-locked" keeps
// the end level; the popup-menu modifiers make the drag finer ("mouse-precision-finetune").
//
// Parameters by position: 0 L0, 1 T1, 2 L1, 3 T2, 4 L2, 5 T3, 6 L3 (sustain), 7 T4 (release, the
// time dragging writes), 8 L5, 9 the release shown instead of 7 when the mode is not 0, 10 the mode.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <array>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class EnvelopeEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum Point
    {
        kNone = -1,
        kP0,
        kP1,
        kP2,
        kP3,
        kP5
    };

    static EnvelopeEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    EnvelopeEditor(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator);

    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    // A point in envelope space (x in stage times, y the level) and in pixels, and back.
    juce::Point<float> PointOf(int inPoint) const;
    juce::Point<int> PixelOf(juce::Point<float> inEnvelope) const;
    juce::Point<float> EnvelopeOf(juce::Point<int> inPixel) const;
    int GetGrabbed() const { return mGrabbed; }

    juce::Colour mLineColour{0u};
    bool mY5Locked = false;
    int mPrecision = -1;
    int mFineTunePrecision = -5;

private:
    float Value(int inPosition) const;
    int TimePosition(int inPoint) const;
    int LevelPosition(int inPoint) const;
    void ReadValues();
    bool Ignores() const { return !isEnabled() && !GetReactToMouseWhenDisabled(); }

    std::vector<uint32_t> mIds;
    std::array<float, 4> mTimes{};   // T1, T2, T3, T4
    std::array<float, 5> mLevels{};  // L0, L1, L2, L3, L5
    int mMode = 0;
    int mCurrentPrecision = -1;
    juce::Point<float> mDragStartPointer;
    float mDragStartTime = 0.0f;
    float mDragStartLevel = 0.0f;
    int mGrabbed = kNone;
    int mPointDiameter = 0;
};

} // namespace Corvane::JuceCorvaneLib
