#pragma once
// LfoShapeScreen ("lfoscreen"): one cycle of an LFO waveform. The bound
// parameters take their roles from their titles ("Shape", "Symmetry", "Phase", "Unipolar" and the
// other names of kRoleNames; other titles are bound but play no part). The shape parameter
// morphs along the element's "waveforms" (default Sine, Triangle, Square, SampleAndHold), the
// symmetry moves the middle of the cycle, the phase shifts it; "unipolar" (or the Unipolar
// parameter above 0) draws the curve above a zero line at the bottom instead of around the middle.
// "DisplayFadeCurve" and "HideFadeCurve" show and hide the fade-in over the cycle: the area right
// of a ramp from the bottom left corner to the Fade parameter's place along the top edge, in
// "fade-color" (white unless said).
// An OpenGL-rendered component: what it paints is kept in a texture of the view's OpenGL pass and
// painted again only when a value or its size changed; without OpenGL the toolkit paints it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include <array>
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
    void PaintContent(juce::Graphics& g) override;

    // The id bound to the role, kNoParam when none.
    uint32_t GetRoleParam(Role inRole) const { return mRoleIds[size_t(inRole)]; }
    const std::vector<int32_t>& GetShapeOrder() const { return mShapeOrder; }
    bool IsUnipolar() const { return mUnipolar; }
    bool IsFadeShown() const { return mFadeShown; }
    // The fade overlay's corners (none while hidden).
    std::optional<juce::Path> FadeOverlay() const;
    // One value in -1..1 per pixel of width.
    const std::vector<float>& GetCurve() const { return mCurve; }

private:
    void RebuildCurve();
    float ValueOf(Role inRole) const;

    std::array<uint32_t, kRoleCount> mRoleIds;
    std::vector<int32_t> mShapeOrder = {0, 1, 2, 3};
    // Position along the shape order: its integer part the shape, its fraction the morph.
    float mShapePosition = 0.0f;
    float mSymmetry = 0.5f;
    float mPhase = 0.0f;
    bool mUnipolar = false;
    bool mFadeShown = false;
    float mFade = 0.0f;
    juce::Colour mFadeColour{0xFFFFFFFFu};
    // One cycle of each shape, one sample per pixel of width.
    std::array<std::vector<float>, kShapeNames.size()> mTables;
    std::vector<float> mCurve;
};

} // namespace Corvane::JuceCorvaneLib
