/*
 * Draws a feedback delay as a row of falling spikes. A change of any of the five parameters makes
 * ParameterValueChanged work out the whole state again: synced or free time, plus the fine time,
 * and the feedback. The result is stored under mGeometryLock. PaintContent and RebuildGeometry
 * both pass it to Echoes, for the toolkit's picture and the OpenGL geometry.
 */
#include "lumo/src/controller/gui/DelayScreen.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::Lumo
{

using namespace juce::gl;

namespace DelayParams
{
constexpr size_t kTime = 0, kFeedback = 1, kFine = 2, kSync = 3, kSyncedTime = 4, kDelayParamCount = 5;
// The synced note values, from 1/32 of a whole note (index 0) to 8 whole notes (index 8).
constexpr int kSyncedValues = 9;
// Index i stands for 2^(i - 5) whole notes: 0 gives 1/32, 5 gives 1 and 8 gives 8.
constexpr int kWholeNoteIndex = 5;
// A spike's half width, in pixels.
constexpr float kHalfSpike = 1.5f;
} // namespace DelayParams

using namespace DelayParams;

DelayScreen* DelayScreen::Create(const Corvane::Lumo::ProductElementContext& inContext)
{
    const std::vector<uint32_t> ids = Corvane::Lumo::ReadParameterList(inContext);
    if (ids.size() < kDelayParamCount)
        throw CException("[delayscreen] " + inContext.mTitle + " takes 5 parameters", __FILE__, __LINE__);
    // One call is enough to seed everything, since a change of any listed parameter reads all
    // five.
    auto* screen = new DelayScreen(inContext.mTitle, inContext.mShared.mParamControllerGenerator, ids);
    // The echoes of the values the view opens with.
    screen->ParameterValueChanged(int32_t(ids[kTime]));
    return screen;
}

DelayScreen::DelayScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         const std::vector<uint32_t>& inParamIds)
    : IFXScreen(inName, inGenerator, inParamIds)
{
}

// With a delay of 500 ms, feedback 0.5 and an inner area of 400 x 200, the step is 500 / 2000 x
// 400 = 100 pixels. Spikes stand at 100, 200, 300 and 400 with heights 200, 100, 50 and 25.
std::vector<juce::Point<float>> DelayScreen::Echoes(float inDelayMs, float inFeedback, float inLeft, float inBottom,
                                                    float inInnerWidth, float inInnerHeight)
{
    std::vector<juce::Point<float>> points;
    points.emplace_back(inLeft, inBottom);
    // Feedback above 1 would make the spikes grow past the inner height.
    const float feedback = std::clamp(inFeedback, 0.0f, 1.0f);
    // Each echo at least a pixel after the one before: closer ones would draw the same pixels.
    const float step = std::max(inDelayMs / kSpanMs * inInnerWidth, 1.0f);
    float level = 1.0f;
    // The minimum step of one pixel makes this loop end even with a delay of 0 and feedback 1,
    // where the level does not fall. With feedback 0 the second level is 0, which leaves a single
    // spike.
    for (float x = step; x <= inInnerWidth && level * inInnerHeight >= 0.5f; x += step, level *= feedback)
    {
        // The left foot does not go back behind the previous spike's right foot, so x never runs
        // backwards when echoes lie closer than a spike's width. The right foot is likewise held
        // at the inner edge.
        points.emplace_back(inLeft + std::max(x - kHalfSpike, points.back().x - inLeft), inBottom);
        points.emplace_back(inLeft + x, inBottom + level * inInnerHeight);
        points.emplace_back(inLeft + std::min(x + kHalfSpike, inInnerWidth), inBottom);
    }
    points.emplace_back(inLeft + inInnerWidth, inBottom);
    return points;
}

void DelayScreen::ParameterValueChanged(int32_t inParamId)
{
    bool known = false;
    for (size_t index = 0; index < kDelayParamCount; ++index)
        known = known || uint32_t(inParamId) == GetParamIdFromIdx(int32_t(index));
    if (!known)
        return;
    const auto controller = [this](size_t inIndex) { return GetParameterControllerAtIndex(int32_t(inIndex)); };
    const bool synced = controller(kSync)->GetValue() > 0.5f;
    float delay = 0.0f;
    if (synced)
    {
        // A whole note is the span; each value is twice the one before.
        const int note = std::clamp(int(std::lround(controller(kSyncedTime)->GetValue() * (kSyncedValues - 1))), 0,
                                    kSyncedValues - 1);
        delay = kSpanMs * std::exp2(float(note - kWholeNoteIndex));
    }
    else
        delay = controller(kTime)->ToPlain(controller(kTime)->GetValue());
    // The fine time applies in both modes. A negative one can take the sum below zero, hence the
    // floor where the delay is stored.
    delay += controller(kFine)->ToPlain(controller(kFine)->GetValue());
    // The controllers are read before locking, so the lock covers just the store and the dirty
    // mark.
    const std::lock_guard<std::mutex> lock(mGeometryLock);
    mSynced = synced;
    mDelayMs = std::max(delay, 0.0f);
    mFeedback = controller(kFeedback)->GetValue();
    MarkGeometryDirty();
}

int32_t DelayScreen::GetHorizontalDragParamId()
{
    // Picks the parameter that currently sets the delay time, so a drag moves what the screen
    // shows.
    return int32_t(GetParamIdFromIdx(int32_t(mSynced ? kSyncedTime : kTime)));
}

void DelayScreen::PaintContent(juce::Graphics& g)
{
    std::vector<juce::Point<float>> points;
    juce::Point<float> margins;
    {
        const std::lock_guard<std::mutex> lock(mGeometryLock);
        margins = mMargins;
        points = Echoes(mDelayMs, mFeedback, margins.x, margins.y, mInnerSize.x, mInnerSize.y);
    }
    PaintLineOverFill(g, points, margins.y, mInnerSize.y + margins.y);
}

void DelayScreen::ComputeMargins(float inWidth, float inHeight)
{
    mMargins = {0.06f * inWidth, 0.1f * inHeight};
}

void DelayScreen::RebuildGeometry()
{
    const auto points = Echoes(mDelayMs, mFeedback, mMargins.x, mMargins.y, mInnerSize.x, mInnerSize.y);
    OpenGLGraphicalUtility::StrokePolyline(points, 2.0f * GetViewScale(), mLineStrip);
    // The echo line starts and ends on the baseline, so it bounds the filled area without extra
    // corner points.
    mFillOutline = points;
}

void DelayScreen::DrawFill()
{
    // Passing the baseline keeps the transparent edge of the fade level across the width.
    DrawFadingFill(mMargins.y);
}

} // namespace Corvane::JuceCorvaneLib::Lumo
