#pragma once
// VuMeter ("vumeter"): a self-contained level meter, older than the IVuMeter family and apart from
// it. It shows its parameter's level on the peak-programme-meter scale (or, with
// "use-param-mapping", through the parameter's own value curve) as a plain bar in "bg-color" with a
// moving edge in "edge-color" ("edge-size" pixels), as the "fg-image" revealed in proportion, or as
// one image of a strip of "image-nb" per level step. Its ballistics: after a rise the level falls
// to zero over "time-to-zero" ms ("go-back-to-zero"); with "show-peak" the level is smoothed and a
// peak marker holds for "time-show-peak" ms, then falls toward the level, drawn as the image meter
// draws its peak (from "peak-image", or filled with "bg-color" without one). Both fall by one
// shared step per 40 ms tick.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/VuMeterImages.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class VuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    static constexpr int kTickMs = 40;

    // CException "Can't find image[ strip] <path> for vumeter <name>" for an image that does not load.
    static VuMeter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    VuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);
    ~VuMeter() override;

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;

    // One update of the ballistics; a tick also counts the decay and the peak hold down.
    void Update(bool inTick);
    // The parameter's value as a display position.
    float MappedValue() const;

    float GetLevel() const { return mLevel; }
    float GetPeak() const { return mPeak; }
    int32_t GetDecayTicks() const { return mDecayTicks; }
    int32_t GetImageIndex() const { return mImageIndex; }
    int32_t GetPeakImageIndex() const { return mPeakImageIndex; }
    int32_t GetImageCount() const { return mImageCount; }
    bool IsTicking() const { return isTimerRunning(); }
    // The bar's rectangle for the current level.
    juce::Rectangle<int> BarArea() const;

private:
    void timerCallback() override { Update(true); }
    void SetAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared);
    void RepaintIfShowing();

    bool mVertical = true;
    bool mInvert = false;
    float mPeakInput = 0.0f;
    float mLevel = 0.0f;
    float mPeak = 0.0f;
    float mStep = 0.0f;
    bool mGoBackToZero = true;
    int32_t mDecayTicks = 400 / kTickMs;
    int32_t mDecayCounter = 0;
    int32_t mPeakHoldCounter = 0;
    bool mShowPeak = false;
    int32_t mPeakCursorSize = 3;
    int32_t mPeakHoldTicks = 400 / kTickMs;
    int32_t mImageCount = 0;
    int32_t mImageIndex = 1;
    float mPeakCursorFraction = 0.1f;
    std::vector<VuMeterImages::PeakImage> mPeakImages;
    int32_t mPeakImageIndex = -1;
    bool mUseParamMapping = false;
    int32_t mEdgeSize = 4;
    int32_t mEdgePixels = 0;
    juce::Colour mEdgeColour{0x00ffffff};
};

} // namespace Corvane::JuceCorvaneLib
