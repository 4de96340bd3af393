/*
 * Turns threshold, ratio and make-up into a transfer curve and draws it twice, once for the
 * toolkit and once for OpenGL. ParameterValueChanged stores the three values under mGeometryLock
 * and marks the geometry dirty. PaintContent and RebuildGeometry then each compute Curve from
 * those values and the current layout, so both pictures follow the same state.
 */
#include "lumo/src/controller/gui/CompressorScreen.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::Lumo
{

using namespace juce::gl;

namespace
{
// Positions in the "param" list. Position 1 has no name here because it serves horizontal drags
// alone, but it still counts towards the five.
constexpr size_t kThreshold = 0, kRatio = 2, kRatioCurve = 3, kMakeUp = 4, kParamCount = 5;
}

CompressorScreen* CompressorScreen::Create(const Corvane::Lumo::ProductElementContext& inContext)
{
    const std::vector<uint32_t> ids = Corvane::Lumo::ReadParameterList(inContext);
    // Every position is read: a shorter list would read past it.
    if (ids.size() < kParamCount)
        throw CException("[compressorscreen] " + inContext.mTitle + " takes 5 parameters", __FILE__, __LINE__);
    auto* screen = new CompressorScreen(inContext.mTitle, inContext.mShared.mParamControllerGenerator, ids);
    // The curve of the values the view opens with.
    for (const size_t index : {kThreshold, kRatio, kMakeUp})
        screen->ParameterValueChanged(int32_t(ids[index]));
    return screen;
}

CompressorScreen::CompressorScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   const std::vector<uint32_t>& inParamIds)
    : IFXScreen(inName, inGenerator, inParamIds)
{
}

// Below the threshold output equals input; above it the excess is divided by the ratio. With
// threshold 0.5 and ratio 4, full input gives 0.5 + 0.5 / 4 = 0.625, a reduction of 0.375, so
// make-up lifts the whole curve by 0.1875 and it ends at 0.8125.
std::vector<juce::Point<float>> CompressorScreen::Curve(float inThreshold, float inRatio, bool inMakeUp,
                                                        float inInnerWidth, float inInnerHeight, float inMarginY)
{
    // Half of the gain reduction at full input level lifts the curve with make-up.
    const float makeUp = inMakeUp ? 0.5f + 0.5f * ((inThreshold - 1.0f) / inRatio - inThreshold) : 0.0f;
    // A negative inner width counts as zero. The loop includes i = 0, so there is at least one
    // point, which RebuildGeometry needs for points.front().
    const int count = std::max(0, int(std::floor(inInnerWidth)));
    std::vector<juce::Point<float>> points;
    points.reserve(size_t(count) + 1);
    float input = 0.0f;
    for (int i = 0; i <= count; ++i, input += 1.0f / inInnerWidth)
    {
        const float output = input <= inThreshold ? input : inThreshold + (input - inThreshold) / inRatio;
        points.emplace_back(float(i), (output + makeUp) * inInnerHeight + inMarginY);
    }
    return points;
}

void CompressorScreen::ParameterValueChanged(int32_t inParamId)
{
    const std::vector<uint32_t> ids = {GetParamIdFromIdx(int32_t(kThreshold)), GetParamIdFromIdx(int32_t(kRatio)),
                                       GetParamIdFromIdx(int32_t(kMakeUp))};
    const auto id = uint32_t(inParamId);
    const std::lock_guard<std::mutex> lock(mGeometryLock);
    if (id == ids[0])
        mThreshold = GetParameterController(inParamId)->GetValue();
    else if (id == ids[1])
    {
        // The ratio's own value is normalised; the controller at kRatioCurve supplies the mapping
        // to the plain ratio that Curve divides by.
        const float value = std::clamp(GetParameterController(inParamId)->GetValue(), 0.0f, 1.0f);
        mRatio = GetParameterControllerAtIndex(kRatioCurve)->ToPlain(value);
    }
    else if (id == ids[2])
        mMakeUp = GetParameterController(inParamId)->GetValue() > 0.5f;
    else
        return;
    // Reached with the lock still held, so MarkGeometryDirty must not take mGeometryLock itself.
    MarkGeometryDirty();
}

void CompressorScreen::PaintContent(juce::Graphics& g)
{
    std::vector<juce::Point<float>> points;
    juce::Point<float> margins;
    {
        // The points and margins are taken under the lock; the painting itself then runs without
        // holding up the OpenGL pass.
        const std::lock_guard<std::mutex> lock(mGeometryLock);
        points = Curve(mThreshold, mRatio, mMakeUp, mInnerSize.x, mInnerSize.y, mMargins.y);
        margins = mMargins;
    }
    PaintLineOverFill(g, points, margins.y, mInnerSize.y + margins.y);
}

void CompressorScreen::ComputeMargins(float inWidth, float inHeight)
{
    mMargins = {0.13f * inWidth, 0.1f * inHeight};
}

void CompressorScreen::RebuildGeometry()
{
    // The OpenGL pass calls this with mGeometryLock held. The mutex is not recursive, so locking
    // it here again would be an error.
    const auto points = Curve(mThreshold, mRatio, mMakeUp, mInnerSize.x, mInnerSize.y, mMargins.y);
    OpenGLGraphicalUtility::StrokePolyline(points, 2.0f * GetViewScale(), mLineStrip);
    mFillOutline = points;
    // Closes the area under the curve: down to the baseline at the inner width, back to x = 0,
    // then up to the curve's start, which make-up can raise above the baseline.
    mFillOutline.emplace_back(mInnerSize.x, mMargins.y);
    mFillOutline.emplace_back(0.0f, mMargins.y);
    mFillOutline.emplace_back(0.0f, points.front().y);
}

void CompressorScreen::DrawFill()
{
    DrawFadingFill(0.0f);
}

} // namespace Corvane::JuceCorvaneLib::Lumo
