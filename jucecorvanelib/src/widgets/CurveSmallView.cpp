/*
 * Draws a curve read from a data parameter, together with trails and a fading sweep that follow
 * other parameters. The constructor binds parameter ids by title, and UpdateAfterChildrenLoading
 * then fixes the point count and history length that later updates rely on. A parameter change
 * leads to ParameterValueChanged, which rebuilds the curve path, the trails and the tracking
 * gradient in that order and asks for a repaint. PaintContent computes no geometry and strokes
 * what the last update left behind.
 */
#include "jucecorvanelib/src/widgets/CurveSmallView.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/CurveMaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

CurveSmallView::Attributes CurveSmallView::ReadAttributes(const rapidxml::xml_node<char>* inNode, SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    Attributes attributes;
    if (const auto* colour = XMLUtils::FindAttribute("color", inNode, style))
    {
        attributes.mColourText = std::string(XMLUtils::AttributeText(colour));
        attributes.mColour = AColour::GetColourFromAttribute(colour, ioShared);
    }
    return attributes;
}

CurveSmallView* CurveSmallView::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const Attributes attributes = ReadAttributes(inNode, ioShared);
    return new CurveSmallView(inName, params.mParamIds, params.mParamNames, attributes.mColour,
                              ioShared.mParamControllerGenerator);
}

CurveSmallView::CurveSmallView(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                               const std::vector<std::string>& inTitles, juce::Colour inColour,
                               DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mColour(inColour)
{
    // Moves a channel two sevenths of the way to white: 0 becomes 72 and 255 stays 255. The alpha
    // is passed on unchanged.
    const auto lighter = [](juce::uint8 inChannel) { return juce::uint8(255.0f - (255.0f - inChannel) * 0.71428573f); };
    mTrailColour = juce::Colour(lighter(inColour.getRed()), lighter(inColour.getGreen()), lighter(inColour.getBlue()),
                                inColour.getAlpha());
    // Ids and titles belong together by position, so the loop ends with the shorter list. An id
    // that stays -1 marks its feature as absent, which the update methods test for.
    for (size_t i = 0; i < inParamIds.size() && i < inTitles.size(); ++i)
    {
        const std::string& title = inTitles[i];
        const auto id = int32_t(inParamIds[i]);
        if (title == "Curve")
            mCurveId = id;
        else if (title == "Tracking")
            mTrackingId = id;
        else if (title == "Remanence")
            mRemanenceId = id;
        else if (title == "Quantization")
            mQuantisationId = id;
        else if (title == "Active")
            mActiveId = id;
        else
            CLOG("parameters", 4, "[CurveSmallView] Invalid param name for curve view");
    }
}

int CurveSmallView::StepCountOfIndex(int inIndex)
{
    static constexpr int kSteps[7] = {16, 12, 8, 6, 4, 3, 2};
    // Index 0 and anything beyond 7 give 0, which DisplayedIndex takes as no quantisation.
    return inIndex >= 1 && inIndex <= 7 ? kSteps[inIndex - 1] : 0;
}

void CurveSmallView::UpdateAfterChildrenLoading()
{
    if (mCurveId == -1)
        throw CException("Not curve param id for curve-small-view " + GetTitle(),
                         "jucecorvanelib/src/widgets/CurveSmallView", __LINE__);
    // Four bytes make one float. The count is fixed here, and IsCurveParamDataValid later refuses
    // data of another length because the drawing code indexes by this count.
    mPointCount = int(GetParameterController(mCurveId)->GetDataSize() / 4);
    // Scales a position in -1..1 to a point index: with 128 points the half span is 63.5, so
    // position 1 gives (1 + 1) * 63.5 = 127.
    mHalfSpan = float(mPointCount - 1) / 2.0f;
    // 32 voices of four-byte floats take 128 bytes per history step, so a block of 1280 bytes
    // holds 10 positions for each voice.
    if (mRemanenceId != -1)
        mHistoryLength = int(GetParameterController(mRemanenceId)->GetDataSize() / 128);
    if (mTrackingId != -1)
    {
        // UpdateTracking returns early while this list is empty, so it has to be sized before the
        // first ParameterValueChanged below.
        mAges.assign(size_t(std::max(0, mPointCount)), 0);
        mHeadIndex = 0;
    }
    // The marker size in UpdateRemanence is relative to this height, so it has to be taken before
    // the first update.
    mReferenceHeight = getHeight();
    // The curve shows at once, before the first change of a parameter.
    ParameterValueChanged(-1);
}

std::vector<float> CurveSmallView::ReadCurveData() const
{
    if (mCurveId == -1)
        return {};
    const DeclarativeUI::DataBlock block = GetParameterController(mCurveId)->GetData();
    // A trailing part of fewer than four bytes is dropped, and a missing block gives an empty
    // vector.
    std::vector<float> values(block.mData != nullptr ? block.mSize / 4 : 0);
    if (!values.empty())
        std::memcpy(values.data(), block.mData, values.size() * sizeof(float));
    return values;
}

bool CurveSmallView::IsCurveParamDataValid()
{
    if (mCurveId == -1)
        return false;
    const DeclarativeUI::IParameterController* controller = GetParameterController(mCurveId);
    const DeclarativeUI::DataBlock block = controller->GetData();
    if (block.mData == nullptr)
    {
        CLOG("parameters", 4, "[CurveSmallView] [IsCurveParamDataValid] Data not found for parameter");
        return false;
    }
    if (block.mSize <= 3 || int(block.mSize / 4) != mPointCount)
    {
        CLOG("parameters", 4, "[CurveSmallView] [IsCurveParamDataValid] Data number incorrect", controller->GetName());
        return false;
    }
    return true;
}

int CurveSmallView::DisplayedIndex(int inPoint) const
{
    // With 16 steps a bucket is 48 / 16 = 3 points wide, so point 7 falls in bucket 7 / 3 = 2 and
    // shows sample 6. Without steps the bucket is one point and the index comes back unchanged.
    const float bucket = mStepCount != 0 ? 48.0f / float(mStepCount) : 1.0f;
    const int whole = std::max(1, int(bucket));
    return int(float(inPoint / whole) * bucket);
}

float CurveSmallView::RowOf(float inValue) const
{
    const float h = float(getHeight());
    // At a height of 100 the value 0.5 lands on row 25 and -1 on row 100. The row is cut to a
    // whole pixel, and values outside -1..1 are held at the edges.
    return std::clamp(float(int((0.5f - 0.5f * inValue) * h)), 0.0f, h);
}

void CurveSmallView::UpdateStepCount()
{
    if (mQuantisationId != -1)
        mStepCount = StepCountOfIndex(CurveMaths::ValueIndexOf(*GetParameterController(mQuantisationId)));
}

void CurveSmallView::ParameterValueChanged(int32_t /*inParamId*/)
{
    // The id is ignored and everything is rebuilt on any change. The step count comes first
    // because the curve and the trails both read it through DisplayedIndex.
    UpdateStepCount();
    // Cleared before the check, so invalid data leaves an empty curve rather than the previous
    // one.
    mCurvePath.clear();
    if (!IsCurveParamDataValid())
        return;
    const std::vector<float> values = ReadCurveData();
    const auto y = [&](int inPoint) {
        return RowOf(values[size_t(std::min(DisplayedIndex(inPoint), mPointCount - 1))]);
    };
    mCurvePath.startNewSubPath(0.0f, y(0));
    for (int i = 0; i < mPointCount; ++i)
        mCurvePath.lineTo(float(i), y(i));
    // The path is built with the point index as x and stretched afterwards: at a width of 256 and
    // 128 points, point 64 moves to x = 128. Rows are already pixels and keep their scale of 1.
    mCurvePath.applyTransform(juce::AffineTransform::scale(float(getWidth()) / float(mPointCount), 1.0f));
    UpdateRemanence();
    UpdateTracking();
    repaint();
}

juce::uint8 CurveSmallView::AlphaOfAge(int inAge)
{
    // An age of 20 gives an opacity of 0.8 and an alpha of 204; from 100 on the point is
    // invisible.
    const float opacity = 1.0f - 0.01f * float(inAge);
    if (opacity <= 0.0f)
        return 0;
    if (opacity >= 1.0f)
        return 255;
    return juce::uint8(std::lround(255.0f * opacity));
}

void CurveSmallView::UpdateTracking()
{
    if (mTrackingId == -1 || mAges.empty())
        return;
    if (mActiveId != -1)
    {
        // While inactive the ages stand still, so the fade resumes where it stopped, and
        // PaintContent leaves the curve out.
        mActive = GetParameterController(mActiveId)->GetValue() > 0.0f;
        if (!mActive)
            return;
    }
    // Ageing counts updates, not time. It runs before the sweep is zeroed so that freshly passed
    // points end at exactly 0, and it stops at 100, where the alpha is already 0.
    for (int& age : mAges)
        age = std::min(100, age + 1);
    const auto* tracking = GetParameterController(mTrackingId);
    const float f = tracking->ToPlain(tracking->GetValue());
    float position = f;
    mDirection = 0;
    // Positions lie within -1..1, so an offset of 100 either way is told apart by the threshold of
    // 50: 100.5 means moving right at 0.5, and -99.5 means moving left at 0.5.
    if (f > 50.0f)
    {
        mDirection = 1;
        position = f - 100.0f;
    }
    else if (f < -50.0f)
    {
        mDirection = -1;
        position = f + 100.0f;
    }
    const int n = int(mAges.size());
    const int head = std::clamp(int(std::lround((position + 1.0f) * mHalfSpan)), 0, n - 1);
    const int previous = std::clamp(mHeadIndex, 0, n - 1);
    // Both ends are included and clipped to the list. A range whose end lies before its start,
    // such as 0 to -1, does nothing.
    const auto zero = [&](int inFrom, int inTo) {
        for (int k = std::max(0, inFrom); k <= std::min(n - 1, inTo); ++k)
            mAges[size_t(k)] = 0;
    };
    // Without a direction the whole curve counts as fresh.
    if (mDirection == 0)
        zero(0, n - 1);
    else if (previous == head)
        zero(head, head);
    else if (previous < head)
    {
        // Zeroing the whole range between the old and new head keeps the sweep unbroken when an
        // update skips points: from 20 to 24, points 20 to 24 become 0.
        if (mDirection == 1)
            zero(previous, head);
        else
        {
            // The head moved left yet ended further right, so it wrapped at the left edge: with
            // 128 points, going from 5 to 120 refreshes 0 to 4 and 120 to 127.
            zero(0, previous - 1);
            zero(head, n - 1);
        }
    }
    else if (mDirection == -1)
        zero(head, previous);
    else
    {
        // The mirrored wrap at the right edge: going from 120 to 5 refreshes 120 to 127 and 0 to
        // 4.
        zero(previous, n - 1);
        zero(0, head - 1);
    }
    mHeadIndex = head;
    RebuildGradient();
}

void CurveSmallView::RebuildGradient()
{
    const int n = int(mAges.size());
    const juce::Colour rgb = mColour;
    const auto stopColour = [&](int inAge) { return rgb.withAlpha(AlphaOfAge(inAge)); };
    mTrackingGradient = juce::ColourGradient(stopColour(mAges.front()), 0.0f, 0.0f, stopColour(mAges.back()),
                                             float(getWidth()), 0.0f, false);
    // This return also protects the loop below, whose step would be 0 without a direction and
    // which would then never end.
    if (mDirection == 0)
    {
        mTrackingGradient = juce::ColourGradient(rgb.withAlpha(juce::uint8(255)), 0.0f, 0.0f,
                                                 rgb.withAlpha(juce::uint8(255)), float(getWidth()), 0.0f, false);
        return;
    }
    const auto add = [&](int inIndex, int inAge) {
        // The index over the point count is the same share of the width that the curve's x scaling
        // uses, so colours line up with their points.
        mTrackingGradient.addColour(double(inIndex) / double(n), stopColour(inAge));
    };
    bool falling = false;
    int count = 0;
    const int step = mDirection;
    // Walks in the direction of movement, so ages fall towards the head and jump up behind it. The
    // bounds keep k + step inside the list.
    for (int k = step > 0 ? 0 : n - 1; step > 0 ? k <= n - 2 : k >= 1; k += step)
    {
        const int a = mAges[size_t(k)], b = mAges[size_t(k + step)];
        if (!falling && b < a)
        {
            // Marks where a fall in age begins; the gradient blends on from here.
            add(k, a);
            falling = true;
            count = 0;
        }
        else if (count >= 11 && b < a)
        {
            // Long falls get a further stop no sooner than 11 points after the last one, which
            // follows the fade without a stop at every point.
            add(k, b);
            count = 0;
        }
        if (b > a)
        {
            // Two stops on neighbouring points give the head a sharp edge instead of a slow blend
            // into the old part.
            add(k, a);
            add(k + step, b);
            falling = false;
            count = 0;
        }
        ++count;
    }
}

void CurveSmallView::UpdateRemanence()
{
    // Emptied before the checks, so an early return leaves no stale trails or markers.
    for (auto& trail : mTrailPaths)
        trail.clear();
    mMarkerPath.clear();
    if (mRemanenceId == -1 || mHistoryLength == 0 || mPointCount <= 0)
        return;
    const DeclarativeUI::DataBlock block = GetParameterController(mRemanenceId)->GetData();
    if (block.mData == nullptr)
    {
        CLOG("parameters", 4, "[CurveSmallView] [UpdateRemanence] Data not found for parameter");
        return;
    }
    const size_t floats = block.mSize / 4;
    std::vector<float> history(floats);
    std::memcpy(history.data(), block.mData, floats * sizeof(float));
    const std::vector<float> values = ReadCurveData();
    if (int(values.size()) != mPointCount)
        return;
    // A view loaded at a height of 100 and now 150 high has s = 1.5, which makes the marker radius
    // 12.
    const float s = mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
    const float q = float(getWidth()) / float(mPointCount);
    const auto y = [&](int inPoint) {
        return RowOf(values[size_t(std::clamp(DisplayedIndex(std::clamp(inPoint, 0, mPointCount - 1)), 0,
                                              mPointCount - 1))]);
    };
    // One path per history step is shared by the voices, so that PaintContent can give each step
    // its own opacity. Entry 0 stays empty because l starts at 1.
    mTrailPaths.resize(size_t(mHistoryLength));
    const size_t m = size_t(mHistoryLength);
    for (size_t voice = 0; voice < 32 && voice * m < floats; ++voice)
    {
        // A current index of 0 or -1 skips the voice altogether, its trail included.
        int p = int(history[voice * m]);
        if (p == 0 || p == -1)
            continue;
        // A circle of four quarter arcs from the top, clockwise.
        const juce::Point<float> c{float(p) * q, y(p)};
        const float r = 8.0f * s, k = 4.4f * s;
        mMarkerPath.startNewSubPath(c.x, c.y - r);
        mMarkerPath.cubicTo(c.x + k, c.y - r, c.x + r, c.y - k, c.x + r, c.y);
        mMarkerPath.cubicTo(c.x + r, c.y + k, c.x + k, c.y + r, c.x, c.y + r);
        mMarkerPath.cubicTo(c.x - k, c.y + r, c.x - r, c.y + k, c.x - r, c.y);
        mMarkerPath.cubicTo(c.x - r, c.y - k, c.x - k, c.y - r, c.x, c.y - r);
        mMarkerPath.closeSubPath();
        for (size_t l = 1; l < m && voice * m + l < floats; ++l)
        {
            const int o = int(history[voice * m + l]);
            juce::Path& trail = mTrailPaths[l];
            // When the older index lies to the right, no line joins the two, so a jump back does
            // not draw across the view.
            if (p < o)
                trail.startNewSubPath(float(o), y(o));
            else
            {
                trail.startNewSubPath(float(p), y(p));
                // Follows the curve point by point instead of cutting straight across. A history
                // of 20, 17, 15 puts 20 to 17 in the first trail and 17 to 15 in the second, as p
                // moves on to o.
                for (int index = p; index >= o; --index)
                    trail.lineTo(float(index), y(index));
            }
            p = o;
        }
    }
    // Trails were built in point indices and are stretched here; the markers already applied q to
    // their centres, so their circles are not distorted.
    for (auto& trail : mTrailPaths)
        trail.applyTransform(juce::AffineTransform::scale(q, 1.0f));
}

void CurveSmallView::PaintContent(juce::Graphics& g)
{
    const juce::PathStrokeType thin(1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    if (mRemanenceId != -1)
    {
        // Alpha drops by a fifth per step: 255, 204, 163, 130. As the first path is empty, the
        // newest visible trail is drawn at 204.
        int alpha = 255;
        for (const auto& trail : mTrailPaths)
        {
            g.setColour(mTrailColour.withAlpha(juce::uint8(alpha)));
            g.strokePath(trail, thin);
            alpha = std::min(255, int(std::lround(float(alpha) * 0.8f)));
        }
    }
    const juce::PathStrokeType line(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    if (mTrackingId == -1)
        g.setColour(mColour);
    else if (mActive)
        g.setGradientFill(mTrackingGradient);
    else
        return;
    g.strokePath(mCurvePath, line);
}

} // namespace Corvane::JuceCorvaneLib
