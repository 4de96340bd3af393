#pragma once
// SampleMarker ("samplemarker"): the overlay of a sample view that shows and edits the trim start
// and end and the loop start and end of one sample, each a normalised position held by a
// parameter ("Sample Start", "Sample End", "Loop Start", "Loop End"), with "Loop Active", "Tune
// Position" and "Feedback" (the playback position) shown. It shades what lies outside the trim,
// fills the loop, keeps the markers in order (a minimum gap from the sample's length) and follows
// the visible range from "NewZoom". It is drawn as an OpenGL-rendered component: painted into its
// texture in the view's OpenGL pass, or painted as any component without OpenGL.
// Threads: message thread (painting included).

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

class SampleMarker : public OpenGLRenderedSmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum MarkerKind
    {
        TrimStart = 0,
        TrimEnd = 1,
        LoopStart = 2,
        LoopEnd = 3,
        None = 4
    };
    enum ParamRole
    {
        SampleStartRole,
        SampleEndRole,
        LoopStartRole,
        LoopEndRole,
        LoopActiveRole,
        TunePositionRole,
        FeedbackRole,
        kRoleCount
    };

    // CException for no parameters and for both "min-loop-w" and "min-loop-w-in-ms".
    static SampleMarker* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    SampleMarker(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<uint32_t>& inParamIds);

    bool hitTest(int inX, int inY) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void UpdateLayout() override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    // The marker and loop colours, read and changed at run time ("SetAttributeColor").
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;

    MarkerKind GetMarkerAt(float inX, float inY) const;
    void ApplyMarkerValue(int32_t inParamId, bool inForced, float inValue);
    float GetMarkerValue(MarkerKind inKind) const { return mMarkerValues[size_t(inKind)]; }
    MarkerKind GetHovered() const { return mHovered; }
    float GetMinimumGap() const { return mMinimumGap; }
    // Pixel of a normalised position, and back (the visible range applied).
    float XOf(float inValue) const;
    float ValueOf(float inX) const;

    int32_t mMinLoopWidthSamples = 0;
    float mMinLoopWidthMs = 1.0f;
    float mMarkerHeightRatio = 0.15f;
    bool mFillOutside = true;
    bool mHideLoopMarkers = false;
    bool mBottomLine = false;
    int32_t mLoopShape = 0;   // 0 half, 1 full
    bool mPreserveLoopSize = false;
    juce::Colour mMarkerColour{0xFFFFFFFFu};
    juce::Colour mLoopMarkerColour{0xFFFFFFFFu};
    juce::Colour mHoverColour{0x00FFFFFFu};
    juce::Colour mLoopFillColour{0x00FFFFFFu};

private:
    using Triangle = std::array<juce::Point<float>, 3>;

    void Repaint();
    void UpdateMarkerShape(MarkerKind inKind);
    void UpdateMarkerShapes();
    // Stores the value, rebuilds its handle and writes the role's parameter (not notifying).
    void SetMarker(MarkerKind inKind, float inValue, bool inWrite);
    int32_t RoleParamId(ParamRole inRole) const;
    int32_t RoleOfIndex(int32_t inIndex) const;
    float RoleValue(ParamRole inRole) const;
    bool LoopVisible() const { return mLoopActive || !mHideLoopMarkers; }

    std::array<float, 4> mMarkerValues{0.0f, 1.0f, 0.0f, 1.0f};
    std::array<juce::Colour, 4> mMarkerColours;
    std::array<std::vector<Triangle>, 4> mHandleShapes;
    MarkerKind mHovered = None;
    float mTunePosition = 0.5f;
    float mPlaybackPosition = 0.0f;
    float mMargin = 0.0f;
    float mDrawingWidth = 0.0f;
    float mVisibleStart = 0.0f;
    float mVisibleLength = 1.0f;
    float mMinimumGap = 0.0f;
    std::array<int32_t, kRoleCount> mRoleIndex;
    bool mLoopActive = false;
    bool mUpdateLocked = false;
    bool mLoopMovedWhileInactive = false;
    float mLoopSize = 0.0f;
    bool mConstraintsOff = false;
    DeclarativeUI::Signal<void(double, double)> mOptimalZoom;
};

} // namespace Corvane::JuceCorvaneLib
