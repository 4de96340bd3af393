#pragma once
// EQSpectrum ("eq_spectrum"): a spectrum display that draws, over the analysed spectrum and on a dB
// scale of its own ("filter-min-db" .. "filter-max-db", labelled on the right), the response of
// the instrument's filters, with handles that edit them. "filter-curve-type" chooses what:
//   "feedback"     one curve per feedback parameter, whose data the engine fills with one dB value
//                  per pixel column (the width goes to the last parameter); no handles;
//   "force-eq"     the response of a low shelf, a bell and a high shelf, computed here from nine
//                  parameters; a handle per band (frequency across, gain up);
//   "force-filter" a low-pass and a high-pass with their resonances; a handle per section
//                  (frequency across, resonance up);
//   "simple-hp-lp" a band between a high-pass and a low-pass frequency; two handles that never
//                  pass each other.
// The parameters are the element's "multiple_params" children, by title: "Spectrum Stream <n>"
// for the n-th of the "nb-spectrum-streams" streams, the mode's names ("Low Shelf Frequency" ...
// "High Shelf Curve", "Low Pass Frequency" ... "High Pass Resonance") and, with
// "edited-band-param", "Edited_Band", which holds the selected handle. A drag on a handle is one
// gesture of its parameters; a double click sets them back to their defaults.
// Threads: the message thread; the OpenGL pass on the view's render thread (it draws the lines the
// painting built, under their lock).

#include "jucecorvanelib/src/widgets/EQResponseCurves.h"
#include "jucecorvanelib/src/widgets/ColourFade.h"
#include "jucecorvanelib/src/widgets/FrequencyDisplay.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class EQSpectrum : public Spectrum
{
public:
    enum Mode
    {
        kFeedback,
        kForceEq,
        kForceFilter,
        kSimpleHpLp
    };
    // Roles of the mode's parameters, in the order of their names.
    static constexpr std::array<const char*, 9> kEqNames = {
        "Low Shelf Frequency",  "Low Shelf Gain", "Low Shelf Curve",  "Bell Frequency", "Bell Gain",
        "Bell Q",               "High Shelf Frequency", "High Shelf Gain", "High Shelf Curve"};
    static constexpr std::array<const char*, 4> kFilterNames = {"Low Pass Frequency", "Low Pass Resonance",
                                                                "High Pass Frequency", "High Pass Resonance"};
    static constexpr std::array<const char*, 2> kBandNames = {"High Pass Frequency", "Low Pass Frequency"};

    // Null for an unknown "filter-curve-type"; CException (the element name first) for missing
    // attributes, too few or unnamed parameters, or a name the mode does not know.
    static EQSpectrum* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    EQSpectrum(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               const std::vector<uint32_t>& inStreamIds, int inMode, std::vector<uint32_t> inModeIds,
               std::vector<uint32_t> inFeedbackIds, int64_t inResolutionId, int64_t inEditedBandId);

    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback() override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    bool RegisterSlotImpl(const std::string& inName) override;

    int GetMode() const { return mMode; }
    std::size_t GetCurveCount() const { return mCurves.size(); }
    // The curve's values in dB, one per pixel column.
    const std::vector<float>& GetCurve(std::size_t inIndex) const { return mCurves.at(inIndex).mValues; }
    const ColourFade& GetCurveFade(std::size_t inIndex) const { return mCurves.at(inIndex).mFade; }
    const ColourFade& GetFillFade() const { return mFillFade; }
    // The simple bands' parameter tooltip: the selected handle's frequency ("%.0f <unit>", at most
    // 29 characters) and, for the texts, its value text; empty in the other modes or with no
    // handle selected.
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;
    void GetParamDescriptionsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;
    int GetHandleCount() const;
    // The handle's centre in component coordinates (y down).
    juce::Point<float> GetHandlePosition(int inHandle) const;
    // The first handle under the point, -1 when none.
    int HitHandle(juce::Point<float> inPoint) const;
    int GetSelectedHandle() const { return mSelected; }
    float GetScaleBottom() const { return mScaleBottom; }
    float GetScaleTop() const { return mScaleTop; }

private:
    struct Curve
    {
        int64_t mFeedbackId = -1;
        std::vector<float> mValues;
        juce::Colour mColour{0xFFFFE4C4};
        float mThickness = 4.0f;
        bool mShown = true;
        bool mActive = true;
        ColourFade mFade;   // the colour drawn
    };

    // The handle's parameters: frequency, vertical (-1: none), third (-1: none).
    std::array<int64_t, 3> HandleParams(int inHandle) const;
    float Displayed(int64_t inId) const;
    float Normalised(int64_t inId) const;
    void SetNormalised(int64_t inId, float inValue, bool inNotify);
    void ComputeCurve();
    float HandlePositionOnAxis(float inFrequency) const;
    // Polylines of what this layer draws, in pixels with y up: the curves, the band of the
    // simple-hp-lp mode, the fills between pairs of curves.
    void BuildLayer();
    void ResetToDefault(int64_t inId);

    int mMode;
    std::vector<uint32_t> mModeIds;
    int64_t mResolutionId;
    int64_t mEditedBandId;
    std::vector<Curve> mCurves;
    std::vector<std::pair<std::size_t, std::size_t>> mFills;
    juce::Colour mFillColour{0xFFFFE4C4};
    ColourFade mFillFade;
    juce::Colour mLegendColour{0xFFFFE4C4};
    juce::Colour mHandleColour{0xFFFFFFFF};
    juce::Colour mSelectedFill{0xFF555555};
    juce::Colour mSelectedRing{0xFF555555};
    float mScaleBottom = -30.0f;
    float mScaleTop = 20.0f;
    bool mRightClickControl = false;
    bool mSimpleCircle = false;
    bool mResetFrequency = true;
    bool mDirty = true;
    juce::Point<int> mDragOffset;
    juce::Point<int> mMouse;
    int mDragged = -1;
    int mSelected = -1;
    std::vector<int64_t> mGesture;
    // Built by BuildLayer while the layer's lock is held, which the OpenGL pass takes to draw them.
    mutable std::mutex mLayerLock;
    std::vector<std::vector<juce::Point<float>>> mLines;
    std::vector<juce::Colour> mLineColours;
    std::vector<float> mLineWidths;
    std::vector<float> mStrip;
};

} // namespace Corvane::JuceCorvaneLib
