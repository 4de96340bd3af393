#pragma once
// LfoShapeScreen ("lfoscreen"): one cycle of an LFO waveform. The bound
// parameters take their roles from their titles ("Shape", "Symmetry", "Phase", "Unipolar" and the
// other names of kRoleNames; other titles are bound but play no part). The shape parameter
// morphs along the element's "waveforms" (default Sine, Triangle, Square, SampleAndHold), the
// symmetry moves the middle of the cycle, the phase shifts it; "unipolar" (or the Unipolar
// parameter above 0) draws the curve above a zero line at the bottom instead of around the middle.
// "DisplayFadeCurve" and "HideFadeCurve" show and hide the fade-in over the cycle: the area right
// of a ramp from the bottom left corner to the fade's place along the top edge, in "fade-color"
// (white unless said).
// Of the three settings Smooth, KeyTrack and Fade the step of the Setting parameter (the first
// without one) shows the current value; the others count with their parameters' defaults. A
// smoothing above 0 runs the cycle through a one-pole low-pass from 0 at its left edge, its time
// the Smooth parameter's plain value / 2 cycles; the key tracking changes nothing drawn.
// The cycle is traced by "common/FunctionTracer" as a looped curve (line, glow unless "draw-glow"
// is off, and a fill under it, towards the zero line when bipolar) with the engine's playing
// position ("PhaseFeedback") shown as a dot ("feedback-type" "point", the default) or a scanner
// or bar in "feedback-color" ("smooth-scanner", "hard-scanner", "vertical-bar"); "ValueFeedback"
// places the dot on a sample-and-hold cycle, which "draw-snh" off leaves undrawn.
// A drag edits: upwards "ShapeEdit", to the right "SymmetryEdit" (600 pixels cross the range; the
// first 16 pixels choose the direction; a parameter of a few values steps through them), as one
// edit of the host and one undo step; not while it (or a parent) is disabled, unless
// "react-to-mouse-when-disabled". A block selector's re-binding moves the roles with their
// parameters.
// An OpenGL-rendered component: what it paints is kept in a texture of the view's OpenGL pass and
// painted again only when a value or its size changed; in the texture the program draws the
// trace with OpenGL between the background and the dot and fade. Without OpenGL the toolkit
// paints it all, the trace computed in software by the program's formulas.
// Threads: the message thread; the OpenGL layer on the view's render thread (message thread held).

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/graphics/FunctionTracer.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"
#include "jucecorvanelib/src/widgets/filterScreen/ScreenDrag.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class LfoShapeScreen : public OpenGLRenderedSmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum Role
    {
        kShape,
        kSymmetry,
        kShapeEdit,
        kSymmetryEdit,
        kUnipolar,
        kPhase,
        kSetting,
        kSmooth,
        kKeyTrack,
        kFade,
        kPhaseFeedback,
        kValueFeedback,
        kRoleCount
    };
    static constexpr std::array<const char*, kRoleCount> kRoleNames = {
        "Shape", "Symmetry", "ShapeEdit", "SymmetryEdit", "Unipolar", "Phase",
        "Setting", "Smooth", "KeyTrack", "Fade", "PhaseFeedback", "ValueFeedback"};
    // Shape codes are the indexes of their names.
    static constexpr std::array<const char*, 6> kShapeNames = {"Sine", "Triangle", "Square",
                                                               "SampleAndHold", "Saw", "Ramp"};
    // "feedback-type" texts; the index is the type.
    enum FeedbackType
    {
        kSmoothScanner,
        kHardScanner,
        kVerticalBar,
        kPoint
    };
    static constexpr std::array<const char*, 4> kFeedbackTypeNames = {"smooth-scanner", "hard-scanner",
                                                                      "vertical-bar", "point"};

    // The element's creator: the parameters of its "param" attribute. The caller owns the result;
    // CException for a bad parameter list or too many parameters.
    static LfoShapeScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                  SShared& ioShared);

    // Each title that is a role name binds that role to the id at its position (a later title of
    // the same role wins). CException "[LfoShapeScreen] Too many parameters." beyond kRoleCount ids.
    LfoShapeScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::vector<uint32_t> inParamIds, const std::vector<std::string>& inTitles);

    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void ParamIdChangedAtIndex(size_t inIndex, uint32_t inParamId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    // Also tells the listeners (the message bar follows the value).
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // The edits of the two directions; while dragged, the one the drag moves.
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;
    // None: the bar names the values only (a screen has no current parameter of its own).
    void GetParamDescriptionsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override { ioInfos.clear(); }
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    bool HasOpenGLLayer() const override { return true; }
    void RenderOpenGLIntoTexture(float inWidth, float inHeight) override;
    void PaintOverOpenGL(juce::Graphics& g) override;

    // What the program traces for the current values: the curve's points (y up, 64 spare points
    // after them) and its uniforms.
    FunctionTrace BuildFunctionTrace() const;
    // The program's strips reach this far past the last point.
    int TraceMargin() const;
    // Whether the curve is traced (not on a plain sample-and-hold cycle with "draw-snh" off).
    bool TracesCurve() const;
    // The playing position's dot (centre, y down, and radius), when the type is "point" and the
    // engine plays.
    std::optional<std::pair<juce::Point<float>, float>> FeedbackDot() const;
    int GetFeedbackType() const { return mFeedbackType; }
    // The played fraction of the cycle as shown: 0 while the engine reports no phase.
    float PlayedPosition() const;

    // The id bound to the role, kNoParam when none.
    uint32_t GetRoleParam(Role inRole) const { return mRoleIds[size_t(inRole)]; }
    const std::vector<int32_t>& GetShapeOrder() const { return mShapeOrder; }
    bool IsUnipolar() const { return mUnipolar; }
    bool IsFadeShown() const { return mFadeShown; }
    // The setting shown (0 smooth, 1 key tracking, 2 fade) and the values the screen draws with.
    int32_t GetSettingIndex() const { return mSettingIndex; }
    float GetSettingValue(size_t inSetting) const { return mSettings[inSetting]; }
    // The fade overlay's corners (none while hidden).
    std::optional<juce::Path> FadeOverlay() const;
    // One value in -1..1 per pixel of width.
    const std::vector<float>& GetCurve() const { return mCurve; }

private:
    // The software trace's last picture: a still shape (its feedback a point, or where it was)
    // is traced once.
    FunctionTraceCache mTraceCache;
    // "waveforms": the shape order; CException for a name that is not a shape, or none.
    void ReadShapeOrder(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                        SShared& ioShared);
    void RebuildCurve();
    float ValueOf(Role inRole) const;
    bool TakesDrags() const;
    // The Setting parameter's step and the three setting values again (each its parameter's
    // value when it is the one shown, else its default; unbound ones keep theirs), when the step
    // changed or always; whether it read them.
    bool ReadSettings(bool inAlways);
    // A change of a setting's own parameter: counted only while it is the one shown.
    void SettingChanged(Role inRole);
    // The height of a curve value above the bottom edge.
    float HeightOf(float inValue) const;
    // The dot and the fade over the trace.
    void PaintOverlays(juce::Graphics& g);

    std::array<uint32_t, kRoleCount> mRoleIds;
    // The entry each role is bound through, -1 when none.
    std::array<int32_t, kRoleCount> mRoleEntries;
    // The parameter a drag of each direction moves.
    ScreenDrag::ParamOfAxis DragParams();
    ScreenDrag mDrag{600.0f, true};
    std::vector<int32_t> mShapeOrder = {0, 1, 2, 3};
    // Position along the shape order: its integer part the shape, its fraction the morph.
    float mShapePosition = 0.0f;
    float mSymmetry = 0.5f;
    float mPhase = 0.0f;
    bool mUnipolar = false;
    bool mFadeShown = false;
    int32_t mSettingIndex = 0;
    std::array<float, 3> mSettings = {0.0f, 0.0f, 0.0f};   // smooth, key tracking, fade
    juce::Colour mFadeColour{0xFFFFFFFFu};
    bool mGlow = true;
    bool mDrawSampleAndHold = true;
    float mLineThickness = 1.0f;   // of the zero line
    std::optional<juce::Colour> mFeedbackColour;   // the foreground's unless set
    float mFeedbackWidth = -1.0f;   // a quarter of the width unless set
    float mFeedbackPointSize = 0.05f;   // the dot's radius, a fraction of the height
    int mFeedbackType = kPoint;
    float mPhaseFeedback = 0.0f;
    float mValueFeedback = 0.0f;
    // How much of a sample-and-hold cycle the curve is: 1 on it, the morph's share next to it.
    float mSampleAndHoldWeight = 0.0f;
    // The program's running time (render thread).
    std::optional<std::chrono::steady_clock::time_point> mLastFrame;
    float mTime = 0.0f;
    // One cycle of each shape, one sample per pixel of width.
    std::array<std::vector<float>, kShapeNames.size()> mTables;
    std::vector<float> mCurve;
};

} // namespace Corvane::JuceCorvaneLib
