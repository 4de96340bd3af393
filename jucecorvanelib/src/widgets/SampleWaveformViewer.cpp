/*
 * Loads the audio file named by a data parameter and paints its waveform with a glow, growing from
 * a flat line after a load. A parameter change stores the path and starts a short timer; Load then
 * reads the file, resets the zoom, announces the length and starts the growth timer, whose ticks
 * repaint. ComputeWaveform caches the outline, in pixels across and -1 to 1 in height, and mDirty
 * marks that cache as stale. PaintContent rebuilds a stale cache and scales it by the current
 * growth, so a growth step alone needs no new outline.
 */
#include "jucecorvanelib/src/widgets/SampleWaveformViewer.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <boost/filesystem/path.hpp>

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kSfmRead = 0x10;
constexpr int kGrowIntervalMs = 33;
} // namespace

SampleWaveformViewer* SampleWaveformViewer::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(params);
    if (ids.empty())
        throw CException("Missing parameters for component '" + inName + "' ", __FILE__, __LINE__);
    auto viewer = std::make_unique<SampleWaveformViewer>(inName, ioShared.mParamControllerGenerator, ids.front());
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    if (const auto* colour = XMLUtils::FindAttribute("curve-color", inNode, style))
        viewer->mCurveColour = AColour::GetColourFromAttribute(colour, ioShared);
    if (const auto* colour = XMLUtils::FindAttribute("glow-color", inNode, style))
        viewer->mGlowColour = AColour::GetColourFromAttribute(colour, ioShared);
    return viewer.release();
}

SampleWaveformViewer::SampleWaveformViewer(const std::string& inName,
                                           DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : OpenGLRenderedSmartComponent(inName), IViewControlled(inGenerator, {inParamId}, this)
{
    mFile.mInfo = {};
    RegisterSignal("ZoomChanged", DeclarativeUI::SignatureIndexOf<void(double, double)>, &mZoomChanged);
    RegisterSignal("LengthChanged", DeclarativeUI::SignatureIndexOf<void(double)>, &mLengthChanged);
    RegisterSignal("SampleLength", DeclarativeUI::SignatureIndexOf<void(int)>, &mSampleLength);
    RegisterSignal("SampleLengthAndSR", DeclarativeUI::SignatureIndexOf<void(double, double)>, &mSampleLengthAndSR);
    RegisterSignal("EmptySample", DeclarativeUI::SignatureIndexOf<void(int)>, &mEmptySample);
    RegisterSignal("ClickOnEmptyWaveform", DeclarativeUI::SignatureIndexOf<void()>, &mClickOnEmptyWaveform);
    RegisterSlot<void(double, double)>("NewZoom", DeclarativeUI::SignatureIndexOf<void(double, double)>,
                                       [this](double inLength, double inStart) {
                                           mZoomStart = inStart;
                                           mZoomEnd = inStart + inLength;
                                           mDirty = true;
                                       });
}

SampleWaveformViewer::~SampleWaveformViewer()
{
    stopTimer(kLoadTimer);
    stopTimer(kGrowTimer);
    mFile.close();
}

// Stores the path and says at once whether it is empty; the file itself is read later by Load. A
// timer already running is left alone, so several changes before it fires lead to a single load of
// the latest path.
void SampleWaveformViewer::ParameterValueChanged(int32_t inParamId)
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    if (controller == nullptr)
        return;
    const DeclarativeUI::DataBlock data = controller->GetData();
    const auto* begin = reinterpret_cast<const char*>(data.mData);
    // A data parameter keeps a fixed size: the path ends at its first zero byte.
    mRequestedPath = begin == nullptr ? std::string() : std::string(begin, std::find(begin, begin + data.mSize, '\0'));
    mEmptySample(mRequestedPath.empty() ? 1 : 0);
    if (!isTimerRunning(kLoadTimer))
        startTimer(kLoadTimer, 1);
}

void SampleWaveformViewer::InitAfterAllGUILoaded(SShared& ioShared)
{
    OpenGLRenderedSmartComponent::InitAfterAllGUILoaded(ioShared);
    EmitLength();
}

void SampleWaveformViewer::timerCallback(int inTimerId)
{
    if (inTimerId == kLoadTimer)
        Load();
    else if (inTimerId == kGrowTimer)
        Grow();
}

// Runs once per start of kLoadTimer. mLoadedPath is set before the attempt, so a file that fails
// to load is not tried again until a different path has been through here.
void SampleWaveformViewer::Load()
{
    stopTimer(kLoadTimer);
    if (boost::filesystem::path(mRequestedPath) == boost::filesystem::path(mLoadedPath))
        return;
    mDirty = true;
    mLoadedPath = mRequestedPath;
    if (!LoadSampleFile(mRequestedPath))
        return;
    mZoomPending = true;
    // The first tick computes c = 1 and thus an amplitude of about 0. A load during a running
    // animation starts it over on the same timer.
    mGrowth = -0.1f;
    if (!isTimerRunning(kGrowTimer))
        startTimer(kGrowTimer, kGrowIntervalMs);
    repaint();
}

void SampleWaveformViewer::Grow()
{
    // Rises from flat, overshoots a little and settles: 0, 0.317, 0.566 ... 1.004, then 1.
    const float c = 0.9f - mGrowth;
    mAmplitude = 1.0f + c * (std::sin(juce::MathConstants<float>::pi * c) / 6.0f - c * c);
    mGrowth += 0.1f;
    // Repeated adding of 0.1 gathers rounding errors, hence the tolerance. From -0.1 it takes 11
    // ticks, about 363 ms, to get here.
    if (mGrowth >= 1.0f - 1e-4f)
    {
        mAmplitude = 1.0f;
        stopTimer(kGrowTimer);
    }
    repaint();
}

void SampleWaveformViewer::EmitLength()
{
    const double rate = SampleRate();
    mLengthChanged(rate == 0.0 ? 0.0 : mFrameCount / rate);
    mSampleLength(int(mFrameCount));
    mSampleLengthAndSR(mFrameCount, rate);
}

// Returns true once a file with fewer than three channels is open and its frame count is not
// negative; a failed read of the frames then counts as 0 frames. Load passes mRequestedPath itself
// as inPath, so clearing that member empties inPath too, and both branches that clear it return
// without reading inPath again.
bool SampleWaveformViewer::LoadSampleFile(const std::string& inPath)
{
    if (inPath.empty())
    {
        mSamples.clear();
        mRequestedPath.clear();
        return false;
    }
    if (!mRequestedPath.empty() && mFile.open(inPath.c_str(), kSfmRead) && mFile.mInfo.channels < 3)
    {
        if (mFile.mInfo.frames < 0)
        {
            mFile.close();
            mSamples.clear();
            mRequestedPath.clear();
            return false;
        }
        // Both channels into one vector: a stereo file keeps its second.
        mFrameCount = Sndfile::ReadSampleChannels(mFile, mSamples, mSamples, 0) ? double(mSamples.size()) : 0.0;
        mFile.close();
        // The base range is the part of the file that zoom 0..1 maps onto, here the whole file.
        // mZoomPending makes PaintContent send the zoom range once more after the next paint.
        mBaseStart = 0.0;
        mBaseEnd = 1.0;
        mZoomPending = true;
        mZoomStart = 0.0;
        mZoomEnd = 1.0;
        mDirty = true;
        mZoomChanged(1.0, 0.0);
        EmitLength();
        return true;
    }
    mFile.close();
    const std::string reason = mFile.strerror();
    if (!reason.empty())
        CLOG_ERROR("internal", "Failed to read file ", inPath, " with error: ", reason);
    mSamples.clear();
    return false;
}

void SampleWaveformViewer::UpdateLayout()
{
    OpenGLRenderedSmartComponent::UpdateLayout();
    mDirty = true;
    ComputeWaveform();
}

void SampleWaveformViewer::ComputeWaveform()
{
    mDirty = false;
    const int width = getWidth();
    if (width < 0 || mSamples.empty())
    {
        mPoints.clear();
        mBottomEdge.clear();
        mTopEdge.clear();
        return;
    }
    const double n = mFrameCount;
    // Zoom is relative to the base range. For 44100 frames, the full base range and a zoom of 0.5
    // to 0.75, start is 0.5 and visible 11025; at a width of 500 that is 22.05 frames a pixel, so
    // the envelope is used.
    const double start = mBaseStart + (mBaseEnd - mBaseStart) * mZoomStart;
    const double visible = (mBaseEnd - mBaseStart) * (mZoomEnd - mZoomStart) * n;
    const auto limited = [](float inValue) { return std::clamp(inValue, -1.0f, 1.0f); };
    if (visible > double(width))
    {
        // One column a pixel of the lowest and highest value, each column also covering the
        // last frame of the one before it.
        mLineMode = false;
        // A width of 0 is caught before the subtraction, since -1 as a size_t would be a huge
        // count.
        const size_t columns = width == 0 ? 0 : size_t(width - 1);
        mBottomEdge.assign(columns, 0.0f);
        mTopEdge.assign(columns, 0.0f);
        if (width < 2)
            return;
        const double s = start * n;
        const double r = visible / double(width);
        const double last = std::min(n, double(mSamples.size())) - 1.0;
        for (size_t i = 0; i < columns; ++i)
        {
            // Sharing a frame between neighbouring columns keeps the strip free of breaks. With r
            // = 10 and s = 0 the first column reads frames 0 to 9 and the second 9 to 19.
            double lo = std::max(double(i) * r + s - 1.0, 0.0);
            const double hi = std::min(double(i + 1) * r + s, last);
            // From here on the columns lie past the end of the sample and keep the 0 they were
            // assigned, a flat line.
            if (hi < lo)
                break;
            lo = std::min(lo, last);
            const auto first = size_t(lo);
            const auto end = size_t(hi);
            float minimum = mSamples[first];
            float maximum = mSamples[first];
            for (size_t k = first; k < end; ++k)
            {
                minimum = std::min(minimum, mSamples[k]);
                if (mSamples[k] >= maximum)
                    maximum = mSamples[k];
            }
            // The sign flips because y grows downwards: a maximum of 0.5 is stored as -0.5 and, at
            // height 100 and full growth, lands 20 pixels above the middle.
            mBottomEdge[i] = limited(-minimum);
            mTopEdge[i] = limited(-maximum);
        }
        return;
    }
    mLineMode = true;
    mPoints.clear();
    if (visible <= 1.0)
    {
        mPoints = {{0.0f, 0.0f}, {float(width), 0.0f}};
        return;
    }
    // One point a frame, from the first visible one to the first past the right edge.
    mPoints.reserve(size_t(std::ceil(visible)) + 1);
    const double q = double(width) / visible;
    // Shifts the points left by the fraction of a frame, so the first lies on or before the left
    // edge. With 4.5 visible frames in 90 pixels, q is 20 and the points fall at -10, 10, 30, 50,
    // 70 and 90.
    const double offset = std::floor(visible) - visible;
    const auto first = int64_t(n * start);
    for (int64_t k = 0;; ++k)
    {
        const int64_t frame = first + k;
        if (frame < 0 || frame >= int64_t(mSamples.size()))
            break;
        const float x = float((double(k) + offset) * q);
        mPoints.push_back({x, -limited(mSamples[size_t(frame)])});
        if (x >= float(width))
            break;
    }
    // The frames ran out before the right edge, so the last point is pulled past it: 4 visible
    // frames in 100 pixels, the last four of the sample, give 0, 25, 50 and 75, and the 75 becomes
    // 101.
    if (!mPoints.empty() && mPoints.back().x < float(width))
        mPoints.back().x = float(width + 1);
}

void SampleWaveformViewer::PaintContent(juce::Graphics& g)
{
    if (mLineMode ? mPoints.empty() : mTopEdge.empty())
        mDirty = true;
    if (mDirty)
        ComputeWaveform();
    const auto w = float(getWidth());
    const auto h = float(getHeight());
    const float middle = h / 2.0f;
    const float amplitude = h * mAmplitude * 0.4f;
    const float glow = h * mAmplitude * 0.05f;
    const float line = 2.0f * GetScale();

    g.setColour(mCurveColour.withAlpha(uint8_t(std::nearbyint(mCurveColour.getAlpha() / 2.0))));
    g.drawLine(0.0f, middle, w, middle, line / 2.0f);

    juce::Path waveform;
    const bool lines = mLineMode && mPoints.size() >= 2;
    const bool edges = !mLineMode && mTopEdge.size() == mBottomEdge.size() && !mTopEdge.empty();
    std::vector<std::pair<float, float>> columnEnds;   // per column of the envelope: top, bottom
    if (lines)
    {
        waveform.startNewSubPath(mPoints[0].x, mPoints[0].y * amplitude + middle);
        for (size_t i = 1; i < mPoints.size(); ++i)
            waveform.lineTo(mPoints[i].x, mPoints[i].y * amplitude + middle);
    }
    else if (edges)
    {
        // A strip that zig-zags between the two edges, one column a pixel.
        columnEnds.reserve(mTopEdge.size());
        for (size_t i = 0; i < mTopEdge.size(); ++i)
        {
            // One pixel outwards on both sides keeps a silent column 2 pixels tall.
            const float top = mTopEdge[i] * amplitude + middle - 1.0f;
            const float bottom = mBottomEdge[i] * amplitude + middle + 1.0f;
            columnEnds.emplace_back(top, bottom);
            if (i == 0)
                waveform.startNewSubPath(float(i), top);
            else
                waveform.lineTo(float(i), top);
            waveform.lineTo(float(i), bottom);
        }
    }
    g.setColour(mCurveColour);
    g.strokePath(waveform, juce::PathStrokeType(line));

    // The glow fades from the waveform outwards over a twentieth of the height.
    const juce::Colour glowColour = mGlowColour.withAlpha(1.0f);
    // At a glow height of 0 the two ends of a gradient would coincide, so the glow is left out.
    if (lines && glow > 0.0f)
        for (size_t i = 1; i < mPoints.size(); ++i)
        {
            const juce::Point<float> p(mPoints[i - 1].x, mPoints[i - 1].y * amplitude + middle);
            const juce::Point<float> q(mPoints[i].x, mPoints[i].y * amplitude + middle);
            for (const float side : {glow, -glow})
            {
                juce::Path quad;
                quad.addQuadrilateral(p.x, p.y, q.x, q.y, q.x, q.y + side, p.x, p.y + side);
                const float y = (p.y + q.y) / 2.0f;
                g.setGradientFill(juce::ColourGradient(glowColour.withAlpha(0.2f), 0.0f, y, glowColour.withAlpha(0.0f),
                                                       0.0f, y + side, false));
                g.fillPath(quad);
            }
        }
    else if (edges && glow > 0.0f)
        for (size_t i = 0; i < columnEnds.size(); ++i)
        {
            const auto [top, bottom] = columnEnds[i];
            const float x = float(i);
            g.setGradientFill(juce::ColourGradient(glowColour.withAlpha(uint8_t(26)), x, top, glowColour.withAlpha(0.0f),
                                                   x, top - glow, false));
            g.fillRect(juce::Rectangle<float>(x, top - glow, 1.0f, glow));
            g.setGradientFill(juce::ColourGradient(glowColour.withAlpha(uint8_t(26)), x, bottom,
                                                   glowColour.withAlpha(0.0f), x, bottom + glow, false));
            g.fillRect(juce::Rectangle<float>(x, bottom, 1.0f, glow));
        }

    if (mZoomPending)
    {
        // Cleared before the signal goes out, so a receiver that causes another paint does not set
        // it off again. An empty range is not sent.
        mZoomPending = false;
        if (mZoomEnd != mZoomStart)
            mZoomChanged(mZoomEnd - mZoomStart, mZoomStart);
    }
}

void SampleWaveformViewer::mouseDown(const juce::MouseEvent& inEvent)
{
    // With no path the click becomes a signal of its own and the base class does not see it.
    if (mRequestedPath.empty())
        mClickOnEmptyWaveform();
    else
        OpenGLRenderedSmartComponent::mouseDown(inEvent);
}

} // namespace Corvane::JuceCorvaneLib
