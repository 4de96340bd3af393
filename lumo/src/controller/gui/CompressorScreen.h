#pragma once
// The compressor screen (element "compressorscreen"): the transfer curve of a compressor, from
// its threshold, ratio and make-up switch, drawn as an effect screen; horizontal drags move the
// threshold, vertical ones the ratio. Its "param" list, in order: threshold (its normalised value
// is the curve's threshold), the parameter horizontal drags change, the ratio, the parameter
// whose value curve turns the ratio into its plain value (and vertical drags change), the
// make-up switch (on above 0.5). The view paints its widgets over its OpenGL pass, so the
// screen's section would hide what it draws there: the toolkit also paints the curve, its line
// over the area under it, on the screen's background.
// Threads: as IFXScreen.

#include "lumo/src/controller/gui/IFXScreen.h"
#include "lumo/src/controller/gui/ProductElements.h"

namespace Corvane::JuceCorvaneLib::Lumo
{

class CompressorScreen : public IFXScreen
{
public:
    // CException "[compressorscreen] <title> takes 5 parameters" with fewer.
    static CompressorScreen* Create(const Corvane::Lumo::ProductElementContext& inContext);

    CompressorScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<uint32_t>& inParamIds);

    // The curve's points in an inner area of the size above the vertical margin: x from 0 up to
    // the inner width in steps of one pixel, y up from the bottom.
    static std::vector<juce::Point<float>> Curve(float inThreshold, float inRatio, bool inMakeUp, float inInnerWidth,
                                                 float inInnerHeight, float inMarginY);

    void ParameterValueChanged(int32_t inParamId) override;
    void PaintContent(juce::Graphics& g) override;

    float GetThreshold() const { return mThreshold; }
    float GetRatio() const { return mRatio; }
    bool GetMakeUp() const { return mMakeUp; }

protected:
    void ComputeMargins(float inWidth, float inHeight) override;
    void RebuildGeometry() override;
    void DrawFill() override;
    int32_t GetHorizontalDragParamId() override { return int32_t(GetParamIdFromIdx(1)); }
    int32_t GetVerticalDragParamId() override { return int32_t(GetParamIdFromIdx(3)); }

private:
    float mThreshold = 0.0f;
    float mRatio = 1.0f;
    bool mMakeUp = false;
};

} // namespace Corvane::JuceCorvaneLib::Lumo
