/*
 * Draws a live trace of a stream. A parameter notification binds the stream and starts the refresh
 * timer; each refresh drops the samples already shown, reads as many new ones as the clock says
 * are due and lets the OscilloscopeTrace turn them into one value per pixel column. A finished
 * trace is copied into mDisplay under mDisplayLock, the one state shared with the render thread,
 * and both ways of drawing work on their own copy of it. A scope that can no longer be seen stops
 * its refresh timer and remembers this in mPausedHidden, so that it can resume later.
 */
#include "jucecorvanelib/src/widgets/Oscilloscope.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/StreamParams.h"
#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"

#include "jucecorvanelib/src/widgets/OpenGLPixelFrame.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;
using VodizivUdo::FeedbackStream;

namespace
{
// Builds either kind of scope from its node. The unique_ptr keeps ownership until the zoom is
// read, so an exception on the way leaks nothing; after release() the caller owns the scope.
template <class T>
T* CreateScope(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    auto scope = std::make_unique<T>(inName, ioShared.mParamControllerGenerator, StreamParamIds(parameters));
    // The value is copied into a std::string because strtof needs a terminating null, which an XML
    // value with an explicit size need not have. Text that holds no number gives 0, which flattens
    // the trace.
    if (const auto* zoom = XMLUtils::FindAttribute("zoom", inNode, nullptr))
        scope->SetZoom(std::strtof(std::string(zoom->value(), zoom->value_size()).c_str(), nullptr));
    return scope.release();
}

// Formats with six decimals, so 44100 becomes "44100.000000". The longest finite float takes 46
// characters plus a sign, so the buffer holds what PaintTrace passes.
std::string SixDecimals(double inValue)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", inValue);
    return text;
}
} // namespace

Oscilloscope* Oscilloscope::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    return CreateScope<Oscilloscope>(inNode, inName, ioShared);
}

// An empty id list throws from at(0). The second id is optional, and without it mFrequencyParam
// stays -1, which matches no parameter id taken from the list.
Oscilloscope::Oscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           std::vector<uint32_t> inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mStreamParam(inParamIds.at(0))
{
    mDrawable.SetTextColour(juce::Colour(kTextColour));
    if (inParamIds.size() > 1)
    {
        DeclarativeUI::IParameterController* frequencies = GetParameterController(int32_t(inParamIds[1]));
        if (frequencies == nullptr || !frequencies->IsDataParameter())
            throw CException("[Oscilloscope] Paremeter used for frequencies data is not a data.", __FILE__, __LINE__);
        mFrequencyParam = int64_t(inParamIds[1]);
        // One slot per 4-byte float, so a block of 64 bytes gives 16 slots. The size is fixed here
        // and limits later copies; the zeros mean that no note sounds yet.
        mFrequencies.assign(frequencies->GetData().mSize / 4, 0.0f);
    }
}

Oscilloscope::~Oscilloscope()
{
    // Both timers call into this object, so they stop before the members their callbacks use are
    // destroyed.
    stopTimer();
    mInitTimer.stopTimer();
}

void Oscilloscope::UpdateAfterChildrenLoading()
{
    mInitTimer.startTimer(kInitPeriodMs);
    mTrace.SetPeriod(OscilloscopeTrace::kDefaultPeriod);
}

void Oscilloscope::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // The render thread may be copying mDisplay while the layout changes, hence the lock. The new
    // width starts as a flat line until the next finished trace.
    const std::lock_guard<std::mutex> lock(mDisplayLock);
    mDisplay.assign(std::size_t(std::max(getWidth(), 0)), 0.0f);
}

void Oscilloscope::ShowingChanged(bool inShowing)
{
    // A stream that stays silent counts as unchanged and would not be drawn again, so coming back
    // on screen asks for one redraw explicitly.
    if (inShowing)
        mForceRedraw = true;
    UpdateReading();
    // Brings a timer slowed to kHiddenPeriodMs back to full speed. A stopped timer is left to
    // ResumeIfShown, which knows whether it was paused or never started.
    if (inShowing && isTimerRunning())
        startTimer(kRefreshPeriodMs);
    ResumeIfShown();
    SmartComponent::ShowingChanged(inShowing);
}

// Reached from ShowingChanged and from mShowingWatcher. The flag is set only where timerCallback
// stopped itself, so a scope without a stream is not started here, and a second call does nothing.
void Oscilloscope::ResumeIfShown()
{
    if (!mPausedHidden || !ShowingWatcher::CanShow(*this))
        return;
    mPausedHidden = false;
    startTimer(kRefreshPeriodMs);
}

void Oscilloscope::UpdateReading()
{
    if (mReading.Update(isShowing()))
    {
        // Old samples would not join up with the new ones, and the clock restarts so that the time
        // spent not reading is not counted as samples due: ten seconds at 44100 Hz would ask for
        // 441000.
        mTrace.Clear();
        mLastRead = std::chrono::steady_clock::now();
    }
}

// Polls by replaying a change of the stream parameter. It stops on the tick after a stream was
// bound, since the check comes before the attempt.
void Oscilloscope::InitTimer::timerCallback()
{
    if (mOwner.mReading.Get() != nullptr)
        stopTimer();
    else
        mOwner.ParameterValueChanged(int32_t(mOwner.mStreamParam));
}

void Oscilloscope::ParameterValueChanged(int32_t inParamId)
{
    if (uint32_t(inParamId) == mStreamParam)
    {
        // Refreshing stops first and starts again only at the end of this branch, so an unreadable
        // or null address leaves the scope idle.
        stopTimer();
        mPausedHidden = false;
        FeedbackStream* stream = nullptr;
        if (!ReadStreamAddress(GetParameterController(inParamId), stream))
            return;
        mReading.Bind(stream);
        if (stream == nullptr)
            return;
        // A stream without a rate leaves the trace at its previous rate. With one, the old samples
        // go and the period is worked out again from the known notes.
        if (stream->GetSampleRate() > 0.0f)
        {
            mTrace.SetSampleRate(stream->GetSampleRate());
            mTrace.Clear();
            mTrace.SetPeriod(OscilloscopeTrace::DisplayPeriod(mFrequencies, mTrace.GetPeriod()));
        }
        UpdateReading();
        mLastRead = std::chrono::steady_clock::now();
        startTimer(kRefreshPeriodMs);
    }
    else if (int64_t(inParamId) == mFrequencyParam)
    {
        const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
        const DeclarativeUI::DataBlock data = controller != nullptr ? controller->GetData() : DeclarativeUI::DataBlock{};
        // The smaller of the two sizes bounds the copy, so neither buffer is overrun. A shorter
        // block leaves the remaining slots as they were, and a missing one copies nothing.
        const std::size_t count = std::min<std::size_t>(mFrequencies.size(), data.mData != nullptr ? data.mSize / 4 : 0);
        if (count > 0)
            std::memcpy(mFrequencies.data(), data.mData, count * sizeof(float));
        // The period is not changed here but at the next visible refresh, just before new samples
        // are taken.
        mFrequenciesChanged = true;
    }
}

void Oscilloscope::timerCallback()
{
    UpdateReading();
    // Must come before SetSamplesRead and Append below: it removes what the last trace used, going
    // by the sample count of that earlier refresh.
    mTrace.DropShown();
    const bool showing = isShowing();
    // Hidden (its page closed, the editor closed) it stops until it may show again; in a minimised
    // window it only looks now and then whether it shows again.
    if (!showing && !ShowingWatcher::CanShow(*this))
    {
        stopTimer();
        mPausedHidden = true;
        return;
    }
    if (!showing && getTimerInterval() != kHiddenPeriodMs)
        startTimer(kHiddenPeriodMs);
    if (mFrequenciesChanged && showing)
    {
        mTrace.SetPeriod(OscilloscopeTrace::DisplayPeriod(mFrequencies, mTrace.GetPeriod()));
        mFrequenciesChanged = false;
    }
    std::size_t arrived = 0;
    if (mReading.IsReading())
    {
        const auto now = std::chrono::steady_clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - mLastRead).count();
        if (elapsed > 0)
        {
            mLastRead = now;
            // Time turned into samples: 20 ms at 44100 Hz are about 882.
            const int due = int(float(elapsed) * 1e-9f * mTrace.GetSampleRate());
            mTrace.SetSamplesRead(due);
            if (due > 0)
            {
                mScratch.resize(std::size_t(due));
                const std::size_t taken = mReading.Get()->Read(mScratch.data(), mScratch.size());
                arrived = taken;
                mTrace.Append(mScratch.data(), taken);
                // The number really read replaces the number due. When the stream gave nothing,
                // the number due stays and the trace's phase goes on by the clock.
                if (taken > 0)
                    mTrace.SetSamplesRead(int(taken));
            }
        }
    }
    if (showing)
    {
        const int period = mPace.Next(kRefreshPeriodMs, arrived);
        // Setting the same interval again would restart the countdown, so the timer is touched
        // only when the interval changes.
        if (getTimerInterval() != period)
            startTimer(period);
    }
    // Both other results leave mDisplay and mForceRedraw alone, so a requested redraw stays
    // pending until enough samples are there.
    if (mTrace.Update(getWidth(), showing, mForceRedraw) != OscilloscopeTrace::Result::kRedraw)
        return;
    {
        const std::lock_guard<std::mutex> lock(mDisplayLock);
        mDisplay = mTrace.GetDisplay();
    }
    mForceRedraw = false;
    repaint();
    TriggerOpenGLRepaint();
}

std::vector<float> Oscilloscope::GetDisplay() const
{
    std::vector<float> values;
    CopyDisplay(values);
    return values;
}

void Oscilloscope::CopyDisplay(std::vector<float>& outValues) const
{
    // assign reuses the capacity of outValues, so a caller that keeps its vector does not allocate
    // for each frame.
    const std::lock_guard<std::mutex> lock(mDisplayLock);
    outValues.assign(mDisplay.begin(), mDisplay.end());
}

void Oscilloscope::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    PaintTrace(g, true);
}

void Oscilloscope::PaintTrace(juce::Graphics& g, bool inWithTexts)
{
    if (inWithTexts)
    {
        g.setColour(mDrawable.mText.GetColour());
        g.drawText("Sample rate : " + SixDecimals(mTrace.GetSampleRate()) + " Hz", juce::Rectangle<int>(10, 10, 300, 30),
                   juce::Justification::topLeft, true);
        g.drawText("Period : " + SixDecimals(mTrace.GetPeriod()) + " s", juce::Rectangle<int>(10, 40, 300, 30),
                   juce::Justification::topLeft, true);
    }
    std::vector<float> values;
    CopyDisplay(values);
    const int w = int(values.size());
    if (w < 1)
        return;
    const int h2 = getHeight() / 2;
    juce::Path path;
    path.startNewSubPath(0.0f, float(h2));
    // y grows downwards, so the value is negated: at height 200 and zoom 1 a value of 0.5 lands at
    // int(-50) + 100 = 50, above the middle.
    for (int i = 0; i + 1 < w; ++i)
        path.lineTo(float(i), float(int(values[std::size_t(i)] * float(-h2) * mZoom) + h2));
    g.setColour(juce::Colour(kTraceColour));
    g.strokePath(path, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

OpenGLOscilloscope* OpenGLOscilloscope::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    return CreateScope<OpenGLOscilloscope>(inNode, inName, ioShared);
}

OpenGLOscilloscope::OpenGLOscilloscope(const std::string& inName,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       std::vector<uint32_t> inParamIds)
    : Oscilloscope(inName, inGenerator, std::move(inParamIds))
{
    SetOpenGLRendered(true);
}

void OpenGLOscilloscope::PaintContent(juce::Graphics& g)
{
    // Calls the base of Oscilloscope directly, because Oscilloscope::PaintContent would paint the
    // texts too.
    SmartComponent::PaintContent(g);
    // The toolkit's painting lies over the OpenGL pass: the trace is painted as the software
    // oscilloscope paints it (without its texts), the glowing band drawn beneath.
    PaintTrace(g, false);
}

// Builds pairs of lines with the same number of points, then fills the space between them from the
// widest, faintest glow to the narrow bright core, so that the core ends up on top. It works on
// mDrawn, a copy of the columns, and so holds no lock while drawing.
void OpenGLOscilloscope::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    CorvaneContext* context = BeginPixelFrame(*this, 10.0);
    if (context == nullptr)
        return;
    CopyDisplay(mDrawn);
    const int w = int(mDrawn.size());

    const float mid = float(getHeight() / 2);
    // Half the width of the core, 3.4 at scale 1 and never below 1.5, so that it stays visible on
    // small scales.
    const float l = std::max(3.4f * context->mScale, 1.5f);
    const float zoom = GetZoom();
    using Line = std::vector<juce::Point<float>>;
    Line topGlow{{0.0f, 1.3f * mid}}, bottomGlow{{0.0f, 0.7f * mid}}, centre{{0.0f, mid}};
    Line upperNear{{0.0f, 1.1f * mid}}, lowerNear{{0.0f, 0.9f * mid}}, trace{{0.0f, mid}};
    Line upperEdge{{0.0f, mid + l}}, lowerEdge{{0.0f, mid - l}};
    float top = mid;
    float bottom = mid;
    // The wide glow follows the trace coarsely, with one point per segment. At width 300 a segment
    // is 20 columns, and the point made at i = 19 is set back by 10 to x = 9, near the segment's
    // middle. Below 15 columns the segment is 0, and the test in the loop then avoids the modulo.
    const int segment = w / 15;
    for (int i = 1; i + 1 < w; ++i)
    {
        const float v = mDrawn[std::size_t(i)];
        const float a = v * zoom * mid + mid;
        upperNear.push_back({float(i), a + 0.1f * mid});
        lowerNear.push_back({float(i), a - 0.1f * mid});
        trace.push_back({float(i), a});
        // u is the rise to the next column and n the normal of that slope, scaled to length l. A
        // flat trace gives (0, l), a rise of 1 about (-0.71 l, 0.71 l), so the core keeps its
        // thickness on steep parts.
        const float u = zoom * mid * (mDrawn[std::size_t(i) + 1] - v);
        const float norm = std::sqrt(1.0f + u * u);
        const juce::Point<float> n{-u * l / norm, l / norm};
        upperEdge.push_back(juce::Point<float>{float(i), a} + n);
        lowerEdge.push_back(juce::Point<float>{float(i), a} - n);
        top = std::max(top, a);
        bottom = std::min(bottom, a);
        if (segment > 0 && i % segment == segment - 1)
        {
            const int x = std::max(0, i - w / 30);
            topGlow.push_back({float(x), top + 0.3f * mid});
            bottomGlow.push_back({float(x), bottom - 0.3f * mid});
            centre.push_back({float(x), mDrawn[std::size_t(x)] * mid * zoom + mid});
            // The extremes start again from the current value, so a peak widens the glow of its
            // own segment and not of those after it.
            top = bottom = a;
        }
    }
    const float last = float(std::max(w - 1, 0));
    topGlow.push_back({last, top + 0.3f * mid});
    bottomGlow.push_back({last, bottom - 0.3f * mid});
    centre.push_back({last, (top + bottom) / 2.0f});

    const auto colour = [](uint32_t inArgb) {
        glColor4f(float((inArgb >> 16) & 0xFF) / 255.0f, float((inArgb >> 8) & 0xFF) / 255.0f,
                  float(inArgb & 0xFF) / 255.0f, float(inArgb >> 24) / 255.0f);
    };
    // Quads between two lines, each line's points in its own colour (the colours blend across).
    const auto fillBetween = [&](const Line& a, uint32_t inA, const Line& b, uint32_t inB) {
        // Points are joined by index, so lines of different length cannot be paired.
        if (a.size() != b.size() || a.size() < 2)
            return;
        glBegin(GL_QUADS);
        for (std::size_t i = 0; i + 1 < a.size(); ++i)
        {
            // The four corners go round the quad, along a backwards and along b forwards; another
            // order would make its sides cross.
            colour(inA);
            glVertex2f(a[i + 1].x, a[i + 1].y);
            glVertex2f(a[i].x, a[i].y);
            colour(inB);
            glVertex2f(b[i].x, b[i].y);
            glVertex2f(b[i + 1].x, b[i + 1].y);
        }
        glEnd();
    };
    glEnable(GL_LINE_SMOOTH);
    fillBetween(topGlow, 0x0046FFC6, centre, 0x1446FFC6);
    fillBetween(bottomGlow, 0x0046FFC6, centre, 0x1446FFC6);
    fillBetween(upperNear, 0x0046FFC6, trace, 0x3346FFC6);
    fillBetween(lowerNear, 0x0046FFC6, trace, 0x3346FFC6);
    fillBetween(upperEdge, 0x0D46FFC6, trace, 0xFF46FFC6);
    fillBetween(lowerEdge, 0x0D46FFC6, trace, 0xFF46FFC6);
    glDisable(GL_LINE_SMOOTH);
}

} // namespace Corvane::JuceCorvaneLib
