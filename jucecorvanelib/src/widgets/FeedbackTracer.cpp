/*
 * Turns blocks of samples into a scrolling trace and draws it either by shader or with
 * juce::Graphics, from the same geometry. A parameter change is decoded into floats, Append trims
 * the oldest samples and adds the new ones as slope-compressed points, and PublishTrace converts
 * the points to pixels for the render thread. Whatever alters those pixels (samples, size,
 * polarity, clearing) has to end in PublishTrace, since the OpenGL pass reads the published copy
 * and not the history. repaint() refreshes the software layer, while RequestFrame asks for the
 * OpenGL one.
 */
#include "jucecorvanelib/src/widgets/FeedbackTracer.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/widgets/OpenGLPixelFrame.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
// With a segment slope of 0.1 the margin is 0.1 x 0.08 + 0.001 = 0.009, so slopes from 0.091 to
// 0.109 still join the last point. On a flat segment the floor alone leaves 0.001, which lets
// small noise be absorbed.
constexpr float kSlopeTolerance = 0.08f;
constexpr float kSlopeFloor = 0.001f;
// A history counts as varied once one of its points lies this far or more from the oldest one.
constexpr float kFlatTolerance = 0.001f;
// Spare zeros after the vertices: a strip of 64 points can always be read whole.
constexpr size_t kSpareFloats = 128;

} // namespace

// The tracer stays in a unique_ptr until the return, so an exception on the way frees it. After
// that the caller owns the raw pointer.
FeedbackTracer* FeedbackTracer::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    auto tracer = std::make_unique<FeedbackTracer>(inName, uint32_t(params.mParamId), ioShared.mParamControllerGenerator);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto colour = [&](const char* inAttribute, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inAttribute, inNode, style, ioShared).value_or(inDefault);
    };
    const auto flag = [&](const char* inAttribute, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants);
    };
    const auto count = [&](const char* inAttribute, unsigned inDefault) {
        return XMLUtils::GetBoundedAttribute<unsigned>(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants,
                                                       std::numeric_limits<unsigned>::max());
    };
    FeedbackTracer& t = *tracer;
    t.mFeedbackColour = colour("feedback-color", t.mFeedbackColour);
    t.mCentreColour = colour("center-color", t.mCentreColour);
    t.mGraduationColour = colour("graduation-color", t.mGraduationColour);
    // The default is the graduation colour just read, so this line has to follow the one above.
    t.mGridColour = colour("grid-color", t.mGraduationColour);
    t.mGlowSize = XMLUtils::GetBoundedFloatAttribute(ioShared, "glow-size", inNode, style, 0.0f);
    t.mLineThickness = XMLUtils::GetBoundedFloatAttribute(ioShared, "line-thickness", inNode, style, 1.0f);
    t.mWidthRelative = flag("line-thickness-relative-to-width", true);
    t.mPretty = flag("pretty", true);
    t.mPrettyDoubleGradient = flag("pretty-double-gradient", false);
    t.mBipolar = flag("bipolar", false);
    t.mWithAlpha = flag("with-alpha", false);
    t.mWithAlphaDoubleGradient = flag("with-alpha-double-gradient", false);
    t.mGraduationGradient = flag("graduation-gradient", false);
    t.mPulse = flag("pulse", false);
    t.mColumns = count("horizontal-grid", 1);
    t.mRows = count("vertical-grid", 1);
    const std::string type = XMLUtils::GetResolvedStringAttribute(ioShared, "feedback-data-type", inNode, style, "float");
    if (type != "float" && type != "byte")
        throw CException(inName + ": feedback-data-type unknown: " + type, __FILE__, __LINE__);
    t.mByteData = type == "byte";
    // Zero stands for "not given" and is replaced by the controller's data size when there is a
    // parameter. If it is still zero afterwards, Vertices() returns an empty list and no trace is
    // drawn.
    t.mHistorySize = count("feedback-history-size", 0);
    if (t.mHistorySize == 0 && params.mParamId != -1)
        if (const auto* controller = t.GetParameterController(params.mParamId); controller->GetDataSize() > 0)
            t.mHistorySize = controller->GetDataSize();
    return tracer.release();
}

// kNoParam becomes an empty id list instead of a list holding kNoParam. Such a tracer can still be
// fed through Append, which is public.
FeedbackTracer::FeedbackTracer(const std::string& inName, uint32_t inParamId,
                               DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamId == kNoParam ? std::vector<uint32_t>{} : std::vector<uint32_t>{inParamId}, this),
      mClock(std::chrono::steady_clock::now())
{
    SetOpenGLRendered(true);
    std::random_device seed;
    // A start offset of 0 to 0.99 seconds for the shader's time, so that several tracers created
    // together do not usually pulse in step.
    mPhase = float(seed() % 100u) * 0.01f;
}

FeedbackTracer::~FeedbackTracer()
{
    // Done while this class's members still exist, because the slot lambdas capture this and write
    // to them.
    DisconnectIncoming();
}

bool FeedbackTracer::RegisterSlotImpl(const std::string& inName)
{
    using Text = const std::string&;
    if (inName == "SetFeedbackColor")
        RegisterSlot<void(Text)>(inName, DeclarativeUI::SignatureIndexOf<void(Text)>, [this](Text inText) {
            mFeedbackColour = AColour::ParseSlotColour(inText);
            repaint();
            RequestFrame();
        });
    else if (inName == "SetBipolar" || inName == "SetUnipolar")
    {
        // One lambda serves both slots by flipping the test. "SetUnipolar" with 1 gives true !=
        // true, so bipolar is off; with 0 it gives false != true, so bipolar is on. "SetBipolar"
        // compares with false and takes the value as it is.
        const bool bipolarOnZero = inName == "SetUnipolar";
        RegisterSlot<void(int)>(inName, DeclarativeUI::SignatureIndexOf<void(int)>, [this, bipolarOnZero](int inValue) {
            mBipolar = (inValue != 0) != bipolarOnZero;
            // The published heights depend on the polarity, so they are rebuilt before the
            // repaint.
            PublishTrace();
            repaint();
        });
    }
    else if (inName == "ShowFeedback")
        RegisterSlot<void(int)>(inName, DeclarativeUI::SignatureIndexOf<void(int)>, [this](int inValue) {
            // A repeated value changes nothing, so showing a visible trace again keeps its
            // history.
            if ((inValue != 0) == mShown)
                return;
            mShown = inValue != 0;
            // Hiding drops the history, and Append ignores samples while hidden. A trace shown
            // again therefore starts empty at the right edge instead of joining old samples to new
            // ones across the gap.
            if (!mShown)
                Clear();
            repaint();
        });
    else
        return SmartComponent::RegisterSlotImpl(inName);
    return true;
}

// Needs the width to be set, and must run once: a second call would divide again. A thickness of 2
// at width 200 becomes 0.01, which ThicknessInPixels() turns back into 2 pixels there and into 4
// at width 400.
void FeedbackTracer::UpdateAfterChildrenLoading()
{
    // From now on the thickness is a share of the width.
    if (mWidthRelative && getWidth() > 0)
        mLineThickness /= float(getWidth());
}

void FeedbackTracer::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // The published points are in pixels of the old size, so a new layout has to rebuild them even
    // when no sample arrived.
    PublishTrace();
}

float FeedbackTracer::ThicknessInPixels() const
{
    return mWidthRelative ? mLineThickness * float(getWidth()) : mLineThickness * GetScale();
}

// Count and history are emptied together because Vertices() places the trace by the count. The
// publish that follows leaves the OpenGL pass with zero points, so it fills the background and
// stops.
void FeedbackTracer::Clear()
{
    mSampleCount = 0;
    mHistory.clear();
    PublishTrace();
}

void FeedbackTracer::ParamIdChangedAtIndex(size_t inIndex, uint32_t /*inParamId*/)
{
    // Samples of the former parameter must not run on into those of the new one. With nothing
    // collected yet there is nothing to clear.
    if (inIndex == 0 && mSampleCount > 0)
    {
        Clear();
        repaint();
    }
}

void FeedbackTracer::ParameterValueChanged(int32_t /*inParamId*/)
{
    if (!mShown || mParamControllers.empty() || mParamControllers.front().mController == nullptr)
        return;
    const DeclarativeUI::DataBlock data = mParamControllers.front().mController->GetData();
    if (data.mData == nullptr)
        return;
    std::vector<float> samples;
    // Bytes are scaled by 1/255, so 0 gives 0.0, 51 gives about 0.2 and 255 gives about 1.0.
    if (mByteData)
        for (uint32_t i = 0; i < data.mSize; ++i)
            samples.push_back(float(data.mData[i]) * 0.003921569f);
    else
    {
        // The division drops an incomplete float at the end: 10 bytes give 2 samples. Copying with
        // memcpy avoids reading the byte block through a float pointer, which would need suitable
        // alignment.
        samples.resize(data.mSize / sizeof(float));
        std::memcpy(samples.data(), data.mData, samples.size() * sizeof(float));
    }
    Append(samples);
}

// Removes inExcess samples from the oldest end. Runs are counted in samples, so the cut may fall
// inside a segment; its start is then moved to the cut instead of dropping the whole segment. The
// last remaining point is kept with a run of 0, so Append still has a value to continue from.
void FeedbackTracer::Trim(float inExcess)
{
    float e = inExcess;
    while (e > 0.0f && !mHistory.empty())
    {
        Point& front = mHistory.front();
        // After a pop the new front still carries the run that led to it from the removed point.
        // The excess is taken from that run first.
        if (e <= front.mRun)
        {
            front.mRun -= e;
            return;
        }
        if (mHistory.size() == 1)
        {
            front.mRun = 0.0f;
            return;
        }
        Point& second = mHistory[1];
        e -= front.mRun;
        // Linear interpolation between the two points. With front value 0, second value 1 over a
        // run of 4 and e = 1, the front becomes (0 - 1) x 3 / 4 + 1 = 0.25 and the second run
        // becomes 3.
        if (e < second.mRun)
        {
            // The front moves along its segment to the cut.
            front.mValue = (front.mValue - second.mValue) * (second.mRun - e) / second.mRun + second.mValue;
            front.mRun = 0.0f;
            second.mRun -= e;
            return;
        }
        mHistory.pop_front();
    }
}

// Makes room first, then compresses the new samples onto the end. The slope of the last segment is
// recovered from the history, so a line that continues from one block into the next can go on
// extending the same point.
void FeedbackTracer::Append(const std::vector<float>& inSamples)
{
    if (!mShown || inSamples.empty())
        return;
    mSampleCount += unsigned(inSamples.size());
    // Capping the count at the history size keeps the unsigned subtraction in Vertices() from
    // wrapping. With a size of 100, a count of 95 and 10 new samples, 5 old ones are trimmed and
    // the count ends at 100.
    if (mSampleCount > mHistorySize)
    {
        const float excess = float(mSampleCount - mHistorySize);
        mSampleCount = mHistorySize;
        Trim(excess);
    }
    float slope = 0.0f;
    if (mHistory.size() >= 2)
    {
        const Point& last = mHistory.back();
        const Point& previous = mHistory[mHistory.size() - 2];
        // FLT_MAX stands for an unknown slope. An ordinary sample slope is far outside its 8 %
        // margin, so the next sample starts a point of its own.
        slope = last.mRun != 0.0f ? (last.mValue - previous.mValue) / last.mRun : FLT_MAX;
    }
    else if (mHistory.size() == 1)
        slope = FLT_MAX;
    else
        mHistory.push_back({0.0f, inSamples.front()});
    float anchor = mHistory.back().mValue;
    float distance = 1.0f;
    for (const float m : inSamples)
    {
        // The slope is measured from the anchor, where the segment began in this block, and not
        // from the previous sample. Small steps in one direction thus cannot drift away unnoticed:
        // from anchor 0.2, a third sample of 0.5 gives (0.5 - 0.2) / 3 = 0.1.
        const float t = (m - anchor) / distance;
        Point& last = mHistory.back();
        // With a single start point there is no segment to extend, so the first sample of an empty
        // history is stored twice, as the start and as the end of a run of 1. The run limit also
        // closes straight segments after kMaxRun samples.
        if (mHistory.size() > 1 && last.mRun < float(kMaxRun) &&
            std::abs(slope - t) <= std::abs(slope) * kSlopeTolerance + kSlopeFloor)
        {
            last.mRun += 1.0f;
            last.mValue = m;
            distance += 1.0f;
        }
        else
        {
            // The slope into the new point becomes the reference for the samples that follow it.
            mHistory.push_back({1.0f, m});
            slope = t;
            anchor = m;
            distance = 1.0f;
        }
    }
    // A full history that stays flat at one value asks for no new frame.
    const float front = mHistory.front().mValue;
    const bool varied = std::any_of(mHistory.begin(), mHistory.end(),
                                    [front](const Point& inPoint) { return std::abs(inPoint.mValue - front) >= kFlatTolerance; });
    PublishTrace();
    // A flat history at its most compact needs about one point per 8 samples, so 800 samples allow
    // up to 102 points. More than that means that older, finer segments are still scrolling out,
    // and the trace keeps asking for frames until they are gone.
    if (mSampleCount < mHistorySize || mHistory.size() > size_t(mSampleCount / 8 + 2) || varied)
    {
        mLastFlatValue = -1.0f;
        RequestFrame();
        repaint();
        return;
    }
    const float flat = mHistory.back().mValue;
    // -1 marks that no flat trace has been requested since the last moving one. The first flat
    // block therefore still gets its frame, and later ones at the same value get none.
    const bool changed = mLastFlatValue == -1.0f || flat != mLastFlatValue;
    mLastFlatValue = flat;
    if (changed)
    {
        RequestFrame();
        repaint();
    }
}

// The counter is exposed through GetFrameRequests(), which makes the saving for flat traces
// observable.
void FeedbackTracer::RequestFrame()
{
    ++mFrameRequests;
    TriggerOpenGLRepaint();
}

std::vector<float> FeedbackTracer::Vertices() const
{
    std::vector<float> vertices;
    if (mHistory.empty() || mHistorySize == 0)
        return vertices;
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float t = ThicknessInPixels();
    // A history that is not yet full leaves its left part blank. With size 100, count 25 and width
    // 200, the trace starts at x = 150 and a sample is 2 pixels wide.
    const float x0 = std::floor(float(mHistorySize - mSampleCount) * w / float(mHistorySize));
    const float k = w / float(mHistorySize);
    const auto y = [&](const Point& inPoint) {
        const float v = mBipolar ? inPoint.mValue : 2.0f * inPoint.mValue - 1.0f;
        // With height 100, thickness 2 and unipolar value 0.75, v is 0.5 and the height is 0.5 x
        // 96 + 2 = 50. TracePoints() maps this to its place above the bottom.
        return v * (h - 2.0f * t) + t;
    };
    vertices.push_back(x0);
    vertices.push_back(y(mHistory.front()));
    float run = 0.0f;
    // The start vertex plus this loop give at most kMaxVertices vertices. Runs are summed up to
    // point j - 1, so x belongs to the same point as the height beside it.
    for (size_t j = 1; j < mHistory.size() && j < kMaxVertices; ++j)
    {
        run += mHistory[j - 1].mRun;
        vertices.push_back(x0 + run * k);
        vertices.push_back(y(mHistory[j - 1]));
    }
    return vertices;
}

std::vector<juce::Point<float>> FeedbackTracer::TracePoints() const
{
    // The heights of Vertices() span -1..1 of the inner height: back to pixels above the bottom.
    const std::vector<float> vertices = Vertices();
    const float h = float(getHeight());
    const float t = ThicknessInPixels();
    const float inner = h - 2.0f * t;
    std::vector<juce::Point<float>> points;
    for (size_t i = 0; i + 1 < vertices.size(); i += 2)
    {
        // The clamp holds values outside the range at the edge of the inner area, and a zero inner
        // height avoids the division. Continuing the example of height 100, the vertex height 50
        // gives v = 0.5 and 2 + 1.5 x 0.5 x 96 = 74 pixels above the bottom.
        const float v = inner != 0.0f ? std::clamp((vertices[i + 1] - t) / inner, -1.0f, 1.0f) : 0.0f;
        points.push_back({vertices[i], t + (v + 1.0f) * 0.5f * inner});
    }
    return points;
}

void FeedbackTracer::PublishTrace()
{
    // The points are computed before the lock is taken, so the render thread waits just for the
    // copy.
    const std::vector<juce::Point<float>> points = TracePoints();
    const std::lock_guard<std::mutex> lock(mDrawLock);
    mDrawn.clear();
    for (const auto& point : points)
        OpenGLGraphicalUtility::AppendPoint(mDrawn, point);
    // The count covers real points and not the zeros added next, so drawing code must go by it and
    // not by the vector's size.
    mDrawnCount = int(points.size());
    mDrawn.resize(mDrawn.size() + kSpareFloats, 0.0f);
    mBackground = GetDrawable().mBackground.GetColour();
}

float FeedbackTracer::GridLineAlpha(unsigned inLine, unsigned inColumns)
{
    if (inColumns <= 11)
        return 1.0f;
    if (inColumns == 32)
        return inLine % 8 == 4 ? 0.675f : inLine % 4 != 0 ? 0.35f : 1.0f;
    if (inColumns == 16)
        return inLine % 4 == 0 ? 1.0f : 0.35f;
    if (inColumns == 12)
        return inLine % 3 == 0 ? 1.0f : 0.35f;
    return inLine % 8 == 0 ? 1.0f : 0.35f;
}

void FeedbackTracer::PaintBar(juce::Graphics& g, float inFraction, juce::Colour inColour, juce::Colour inPlain,
                              bool inGradient) const
{
    const float t = ThicknessInPixels();
    const float w = float(getWidth());
    const float innerHeight = float(getHeight()) - 2.0f * t;
    // inFraction counts from the top. With height 104 and thickness 4, a fraction of 0.5 gives y =
    // 0.5 x 96 + 3 = 51 and a bar 2 pixels high, centred on the middle at 52.
    const juce::Rectangle<float> bar(t, float(std::lround(inFraction * innerHeight + 0.75f * t)), w - 2.0f * t,
                                     std::ceil(t / 2.0f));
    if (inGradient)
    {
        // Transparent at both ends and full in the middle. The uint8 cast picks one of the
        // withAlpha overloads, as a plain 0 would be ambiguous between uint8 and float.
        juce::ColourGradient gradient(inPlain.withAlpha(juce::uint8(0)), t, 0.0f, inPlain.withAlpha(juce::uint8(0)),
                                      w - t, 0.0f, false);
        gradient.addColour(0.5, inColour);
        g.setGradientFill(gradient);
    }
    else
        g.setColour(inColour);
    g.fillRect(bar);
}

void FeedbackTracer::PaintContent(juce::Graphics& g)
{
    // The toolkit's layer lies over the OpenGL pass: with an OpenGL context the background and the
    // trace are drawn there, and only the grid, the bars and the zero line are painted here.
    const CorvaneContext* context = GetDrawableContext();
    const bool openGL = context != nullptr && context->mOpenGLContext != nullptr;
    if (!openGL)
        SmartComponent::PaintContent(g);
    const float w = float(getWidth());
    const float h = float(getHeight());
    juce::Colour last = mGridColour;
    // The bound is inclusive because n columns have n + 1 lines. The colour of the last line is
    // kept for the top and bottom edges; with zero columns these take the plain grid colour.
    for (unsigned i = 0; i <= mColumns && mColumns > 0; ++i)
    {
        last = mGridColour.withMultipliedAlpha(GridLineAlpha(i, mColumns));
        g.setColour(last);
        g.drawRect(juce::Rectangle<float>(1.0f + float(i) * (w - 2.0f) / float(mColumns), 1.0f, 2.0f, h - 2.0f), 1.0f);
    }
    g.setColour(last);
    g.drawRect(juce::Rectangle<float>(1.0f, 1.0f, w - 2.0f, 2.0f), 1.0f);
    g.drawRect(juce::Rectangle<float>(1.0f, h - 1.0f, w - 2.0f, 2.0f), 1.0f);
    g.setColour(mGridColour.withMultipliedAlpha(0.35f));
    for (unsigned j = 1; j < mRows; ++j)
        g.drawRect(juce::Rectangle<float>(1.0f, 1.0f + float(j) * (h - 2.0f) / float(mRows), w - 2.0f, 2.0f), 1.0f);
    if (mGraduationColour.getAlpha() != 0)
    {
        const juce::Colour c = mGraduationColour.withMultipliedAlpha(mShown ? 1.0f : 0.1f);
        // The list leaves out the place of the zero line, 0.5 when bipolar and 1 when unipolar,
        // since that bar is painted separately below.
        for (const float f : mBipolar ? std::vector<float>{1.0f, 0.75f, 0.25f, 0.0f} : std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f})
            PaintBar(g, f, c, mGraduationColour, mGraduationGradient);
    }
    const juce::Colour centre = mCentreColour == kUnsetColour ? mGraduationColour : mCentreColour;
    PaintBar(g, mBipolar ? 0.5f : 1.0f, centre.withMultipliedAlpha(mShown ? 1.0f : 0.5f), centre, mGraduationGradient);
    if (!openGL)
        PaintTrace(g);
}

void FeedbackTracer::PaintTrace(juce::Graphics& g) const
{
    // The software twin of "common/FeedbackTracer" (without its pulse, which needs frames).
    const std::vector<juce::Point<float>> points = TracePoints();
    if (points.size() < 2)
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float t = ThicknessInPixels();
    const float thickness = std::max(0.8f * t, 1.0f);
    const float glow = mGlowSize * GetScale() * 0.6f;
    juce::Path line;
    // The points have y going up while juce::Graphics has it going down, hence h - y here and in
    // the base of the fill.
    line.startNewSubPath(points.front().x, h - points.front().y);
    for (size_t i = 1; i < points.size(); ++i)
        line.lineTo(points[i].x, h - points[i].y);
    const juce::Colour colour = mFeedbackColour;
    const float left = points.front().x;
    const float right = points.back().x;
    if (mWithAlpha)
    {
        const float base = mBipolar ? h / 2.0f : h - t;
        juce::Path area = line;
        area.lineTo(right, base);
        area.lineTo(left, base);
        area.closeSubPath();
        const juce::Colour fill = colour.withMultipliedAlpha(0.25f);
        // The right end is kept at least one pixel from the left so that the gradient has a length
        // even when the points share one x.
        juce::ColourGradient gradient(mWithAlphaDoubleGradient ? fill.withAlpha(juce::uint8(0)) : fill, left, 0.0f, fill,
                                      std::max(right, left + 1.0f), 0.0f, false);
        g.setGradientFill(gradient);
        g.fillPath(area);
    }
    if (glow > 0.0f)
    {
        g.setColour(colour.withMultipliedAlpha(0.2f));
        // The glow spreads to both sides of the line, so it adds twice to the stroke width.
        g.strokePath(line, juce::PathStrokeType(thickness + 2.0f * glow, juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
    }
    // The line: fading in from the oldest end with the double gradient, turning white at its
    // newest end when pretty.
    juce::ColourGradient gradient(mPrettyDoubleGradient ? colour.withAlpha(juce::uint8(0)) : colour, left, 0.0f,
                                  mPretty ? colour.interpolatedWith(juce::Colours::white, 0.7f) : colour,
                                  std::max(right, left + 1.0f), 0.0f, false);
    // Keeps the plain colour up to 85 % of the length, so that the change to white is confined to
    // the newest 15 %.
    if (mPretty)
        gradient.addColour(0.85, colour);
    g.setGradientFill(gradient);
    g.strokePath(line, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    juce::ignoreUnused(w);
}

void FeedbackTracer::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    CorvaneContext* context = BeginPixelFrame(*this, double(getWidth()));
    if (context == nullptr)
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    // Held until the end of the pass because the draw call reads mDrawn in place, and a publish in
    // between could reallocate it.
    const std::lock_guard<std::mutex> lock(mDrawLock);
    // Filled before the point count is tested, so a cleared trace still gets its background.
    OpenGLGraphicalUtility::FillRect(0.0f, 0.0f, w, h, mBackground.getARGB());
    if (mDrawnCount < 2)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The time grows by the gap since the previous drawn trace, in seconds, so the pulse follows
    // the clock and not the frame rate.
    mElapsed += float(std::chrono::duration_cast<std::chrono::microseconds>(now - mClock).count()) * 0.000001f;
    mClock = now;
    const float time = mElapsed + mPhase;
    const float t = ThicknessInPixels();
    const float thickness = std::max(0.8f * t, 1.0f);
    const float glow = mGlowSize * GetScale() * 0.6f;
    CorvaneContext::UseShaderProgram(context, "common/FeedbackTracer");
    if (juce::OpenGLShaderProgram* program = context->GetCurrentProgram())
    {
        const juce::Colour colour = mFeedbackColour;
        const auto uniforms = [&](juce::OpenGLShaderProgram& ioProgram) {
            const GLuint id = ioProgram.getProgramID();
            const auto setInt = [id](const char* inName, bool inValue) {
                glUniform1i(glGetUniformLocation(id, inName), inValue ? 1 : 0);
            };
            glUniform1f(glGetUniformLocation(id, "time"), time);
            glUniform1f(glGetUniformLocation(id, "thickness"), thickness);
            glUniform1f(glGetUniformLocation(id, "glow_size"), glow);
            setInt("white_right", mPretty);
            setInt("curve_gradient_opacity", mPrettyDoubleGradient);
            setInt("fill_with_alpha", mWithAlpha);
            setInt("fill_gradient_opacity", mWithAlphaDoubleGradient);
            setInt("pulse", mPulse);
            setInt("bipolar", mBipolar);
            glUniform4f(glGetUniformLocation(id, "color"), colour.getFloatRed(), colour.getFloatGreen(),
                        colour.getFloatBlue(), colour.getFloatAlpha());
            // The same base line as in PaintTrace, measured here from the bottom: the middle when
            // bipolar, one thickness up when unipolar.
            glUniform1f(glGetUniformLocation(id, "base_y"), mBipolar ? h / 2.0f : t);
            glUniform1f(glGetUniformLocation(id, "trace_x0"), mDrawn[0]);
            // Points are stored as x, y pairs, so with 5 points the last x is at index 8, ahead of
            // the spare zeros.
            glUniform1f(glGetUniformLocation(id, "trace_x1"), mDrawn[size_t(2 * (mDrawnCount - 1))]);
        };
        OpenGLGraphicalUtility::DrawSegmentsWithShader(mDrawn.data(), mDrawnCount, int(std::max(glow, t)), w, h,
                                                       uniforms, *program);
    }
    // Puts the default program back even when the tracer's own was not available, so later drawing
    // does not inherit it.
    CorvaneContext::UseShaderProgram(context, CorvaneContext::kDefaultProgram);
}

} // namespace Corvane::JuceCorvaneLib
