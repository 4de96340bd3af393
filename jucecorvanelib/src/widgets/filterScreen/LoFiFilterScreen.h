#pragma once
// LoFiFilterScreen ("filterscreen_lofi"): the screen of the lo-fi effect: the spectra of its input
// ("audio-input") and output ("audio-output") streams, a marker at the Nyquist frequency of the
// effect's sampling frequency ("freq", half of it), and the low-pass shapes of its pre-filter and
// post-filter ("pre-filter-on", "pre-filter-freq", "post-filter-on", "post-filter-freq": a cutoff
// up to four octaves either side of the marker; an effect without one of the filters names
// neither of its two parameters). With "freq-divides" the "freq" parameter's plain value divides
// that rate (in Hz) into the sampling frequency, as a sample-rate reducer's factor does. The slot "SetDisplayMode" ("pre-filter",
// "post-filter", "idle": back to neither 300 ms later) chooses which filter stands out. A drag
// across the screen moves "freq-cont", up and down "jitter" (one undo step).
// Like the spectrum, the layers are painted in software over the OpenGL pass, which draws them
// beneath (and they show alone without OpenGL).
// Threads: the message thread; the OpenGL pass reads the curves under a lock the message thread
// holds while it rebuilds them.

#include "jucecorvanelib/src/graphics/ColourWithStates.h"
#include "jucecorvanelib/src/widgets/FrequencyDisplay.h"
#include "jucecorvanelib/src/widgets/filterScreen/ScreenDrag.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class LoFiFilterScreen : public Spectrum
{
public:
    enum Control
    {
        kFreq,
        kFreqCont,
        kJitter,
        kPreOn,
        kPreFreq,
        kPostOn,
        kPostFreq,
        kControlCount
    };
    enum Mode
    {
        kNone = 0,
        kPreFilter = 1,
        kPostFilter = 2
    };
    static constexpr int kIdleDelayMs = 300;

    // CException "<name> param not defined" for each parameter the element does not name (of a
    // filter's two, only when it names the other).
    static LoFiFilterScreen* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    LoFiFilterScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<uint32_t>& inStreamIds, const std::vector<uint32_t>& inControlIds);
    ~LoFiFilterScreen() override;

    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback() override;
    void PaintContent(juce::Graphics& g) override;
    void RenderOpenGLWithinParentContext() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    // Also tells the listeners (the message bar follows the value).
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // The parameters of the two directions; while dragged, the one the drag moves.
    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override;
    // None: the bar names the values only (a screen has no current parameter of its own).
    void GetParamDescriptionsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override { ioInfos.clear(); }
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    // What "SetDisplayMode" does with its text.
    void SetDisplayMode(const std::string& inText);
    int GetMode() const { return mMode; }
    float GetNyquist() const { return mNyquist; }
    // The cutoff of a filter at that offset (octaves from the Nyquist frequency), in range.
    float CutoffOf(float inOffset) const;
    float GetPreOffset() const { return mPreOffset; }
    float GetPostOffset() const { return mPostOffset; }
    bool IsPreOn() const { return mPreOn; }
    bool IsPostOn() const { return mPostOn; }
    // The marker's x in points; none before the band edges exist.
    std::optional<float> MarkerX() const;
    // A filter's curve, one point per band edge (y up from the bottom edge).
    std::vector<juce::Point<float>> FilterCurve(float inOffset) const;

private:
    struct Layers
    {
        std::vector<juce::Point<float>> mPre, mPost;
        std::optional<float> mMarker;
        int mMode = kNone;
        bool mPreOn = false, mPostOn = false;
    };
    void Rebuild();
    // The order and alphas of the two curves for the mode: (curve, alpha factor, filled) in
    // drawing order.
    struct Stroke
    {
        const std::vector<juce::Point<float>>* mCurve;
        float mAlpha;
        bool mFilled;
    };
    static std::vector<Stroke> Strokes(const Layers& inLayers);

    std::vector<uint32_t> mControls;
    int mMode = kNone;
    float mNyquist = 22050.0f;
    bool mPreOn = false;
    float mPreOffset = 0.0f;
    bool mPostOn = false;
    float mPostOffset = 0.0f;
    ColourWithStates mNyquistColour{juce::Colour(0xFFFFFFFFu)};
    float mNyquistThickness = 1.5f;
    ColourWithStates mFilterColour{juce::Colour(0xFF0000FFu)};
    float mFilterThickness = 2.0f;
    float mFreqDivides = 0.0f;   // 0: "freq" is the sampling frequency
    bool mIdlePending = false;
    std::chrono::system_clock::time_point mIdleTime;
    // The parameter a drag of each direction moves.
    ScreenDrag::ParamOfAxis DragParams();
    ScreenDrag mDrag;
    std::mutex mLayerLock;
    Layers mLayers;                 // what both paths draw
    std::vector<float> mVertices;   // the OpenGL pass's scratch
};

} // namespace Corvane::JuceCorvaneLib
