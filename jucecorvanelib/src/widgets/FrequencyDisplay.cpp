/*
 * Shows one level curve per stream parameter over a frequency and dB grid. A timer drains each
 * bound stream into its curve's analysis, then copies the finished levels to mShown under
 * mDrawLock, from which both the JUCE painting and the OpenGL pass draw. The settings are read
 * from XML first, UpdateLayout sets the number of points from the width, and Configure applies
 * both once a sample rate is known. A change of width or stream rate goes through Configure again
 * and restarts the levels.
 */
#include "jucecorvanelib/src/widgets/FrequencyDisplay.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/StreamParams.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"

#include "jucecorvanelib/src/widgets/OpenGLPixelFrame.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;
using VodizivUdo::FeedbackStream;

namespace
{
// An inverted range marks the dB scale as empty: the first level drawn under auto-scale replaces
// both ends, and until then GetDisplayRange and LevelToY fall back to fixed results.
constexpr float kEmptyLow = FLT_MAX;
constexpr float kEmptyHigh = -FLT_MAX;
constexpr std::size_t kReadChunk = 4096;

void GlColour(juce::Colour inColour)
{
    juce::gl::glColor4f(inColour.getFloatRed(), inColour.getFloatGreen(), inColour.getFloatBlue(),
                        inColour.getFloatAlpha());
}
} // namespace

// Checks what the constructor relies on before building the object. An order of 0 is refused
// because AlphaOf divides by expm1(order), which would then be 0.
Spectrum* Spectrum::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const std::vector<uint32_t> streams = StreamParamIds(parameters);
    if (streams.empty())
        throw CException(inName + ": Stream parameter ID is mandatory.", __FILE__, __LINE__);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const float order = XMLUtils::GetBoundedAttribute<float>("alpha-mapping-order", inNode, style, 4.0f, FLT_MAX);
    if (order == 0.0f)
        throw CException(inName + ": Exponential mapping can't have 0 order (not defined)", __FILE__, __LINE__);
    return new Spectrum(inName, ioShared.mParamControllerGenerator, streams, order);
}

namespace
{
// Takes the first list by value, since that copy becomes the result. The ids of the first list
// keep their places at the front.
std::vector<uint32_t> Joined(std::vector<uint32_t> inFirst, const std::vector<uint32_t>& inSecond)
{
    inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
    return inFirst;
}
} // namespace

// The base class is given both id lists, but only the stream ids get a curve. Each of them must
// lead to a data parameter, or construction throws.
Spectrum::Spectrum(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const std::vector<uint32_t>& inStreamIds, float inAlphaOrder, const std::vector<uint32_t>& inOtherIds)
    : SmartComponent(inName), IViewControlled(inGenerator, Joined(inStreamIds, inOtherIds), this),
      mCurves(inStreamIds.size()), mAlphaOrder(inAlphaOrder)
{
    SetOpenGLRendered(true);
    for (std::size_t i = 0; i < inStreamIds.size(); ++i)
    {
        const DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(inStreamIds[i]));
        if (controller == nullptr || !controller->IsDataParameter())
            throw CException("Spectrum : " + (controller != nullptr ? controller->GetName() : std::to_string(inStreamIds[i])) +
                                 " param must be a stream data.",
                             __FILE__, __LINE__);
        mCurves[i].mParamId = inStreamIds[i];
    }
    mDrawLevels.resize(mCurves.size());
}

Spectrum::~Spectrum()
{
    // Stops the ticks while the curves and their analyses still exist, as timerCallback uses them.
    stopTimer();
}

// Fills the members and mSettings from the node and its style, with a default for each attribute,
// and throws on values that the later arithmetic could not take. Nothing is analysed here: the
// settings wait in each curve's analysis until Configure runs.
void Spectrum::InitSpecificFromXML(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    const std::string name = getName().toStdString();
    const auto boolean = [&](std::string_view inAttribute, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inAttribute, inNode, inStyle, inDefault, ioShared.mDoubleConstants);
    };
    const auto number = [&](std::string_view inAttribute, float inDefault) {
        return XMLUtils::GetBoundedAttribute<float>(inAttribute, inNode, inStyle, inDefault, FLT_MAX);
    };
    const auto colour = [&](const std::string& inAttribute, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inAttribute, inNode, inStyle, ioShared).value_or(inDefault);
    };
    const bool display = boolean("display-spectrum", true);
    for (std::size_t i = 0; i < mCurves.size(); ++i)
    {
        // A single curve reads the plain attribute name; several read names ending in -1, -2 and
        // so on, the same one-based numbers that CurveAt takes.
        const std::string suffix = mCurves.size() < 2 ? std::string() : "-" + std::to_string(i + 1);
        mCurves[i].mColour = colour("spectrum-color" + suffix, juce::Colour(0xFFFFE4C4));
        mCurves[i].mOutline = colour("spectrum-outline-color" + suffix, juce::Colour(0xFFFFE4C4));
        mCurves[i].mDisplayed = display;
    }
    mGridColour = colour("grid-color", juce::Colour(0xFF4F4F4F));
    mGridHighlightColour = colour("grid-highlight-color", juce::Colour(0xFF717171));
    mBoldColour = colour("bold-lines-highlight-color", mGridHighlightColour);
    mAmplitudeLabelColour = colour("amplitude-labels-color", mGridHighlightColour);

    // Read as a double because sizes may exceed an int; the bound 1.8e19 stays below 2^64, so the
    // upper end fits the cast.
    const double window = XMLUtils::GetBoundedAttribute<double>("window-size-samples", inNode, inStyle, 16384.0, 1.8e19);
    const uint64_t size = uint64_t(window);
    // A power of two has a single bit set, so clearing its lowest bit leaves 0: 16384 & 16383 is
    // 0, while 12000 & 11999 is 11968 and is refused.
    if (size < 2 || (size & (size - 1)) != 0)
        throw CException(name + ": Parameter window-size-samples must be a power of two.", __FILE__, __LINE__);
    mSettings.mWindowSize = size;
    mAutoScale = boolean("db-auto-scale", false);
    // Under auto-scale min-db and max-db are not read; the range starts empty and grows from the
    // levels drawn.
    if (mAutoScale)
    {
        mMinDb = kEmptyLow;
        mMaxDb = kEmptyHigh;
    }
    else
    {
        mMinDb = number("min-db", -160.0f);
        mMaxDb = number("max-db", 0.0f);
    }
    mExpAlpha = boolean("want-exp-alpha-mapping", false);
    const std::string axis = XMLUtils::GetResolvedStringAttribute(ioShared, "frequency-axis", inNode, inStyle, "log");
    if (axis != "log" && axis != "lin")
        throw CException(name + ": Parameter frequency-axis has unknown value: " + axis + ". Can only be log or lin",
                         __FILE__, __LINE__);
    mSettings.mLogAxis = axis == "log";
    mSettings.mOverlapFactor = number("overlap-factor", -1.0f);
    mSettings.mHopTimeMs = number("hop-size-ms", -1.0f);
    if (mSettings.mOverlapFactor > 0.0f && mSettings.mHopTimeMs > 0.0f)
        throw CException(name + ": hop-size and overlap-factor are exclusive.", __FILE__, __LINE__);
    mPaddingRatio = std::clamp(number("padding-ratio", 0.0f), 0.0f, 0.5f);
    const std::string mode = XMLUtils::GetResolvedStringAttribute(ioShared, "display-mode", inNode, inStyle, "curve");
    const auto found = std::find_if(std::begin(kModeNames), std::end(kModeNames),
                                    [&](const char* inMode) { return mode == inMode; });
    if (found == std::end(kModeNames))
        throw CException(name + ": Parameter display-mode has unknown value: " + mode, __FILE__, __LINE__);
    // The mode is the position of its name in kModeNames, so the order of that table must match
    // the mode constants used in the drawing switches.
    mMode = int(found - std::begin(kModeNames));
    mPrettyAlpha = boolean("fill-pretty-alpha", false);
    mShowFrequencyLabels = boolean("display-frequency-labels", true);
    mShowVerticalLines = boolean("display-vertical-lines", true);
    mShowAmplitudeLabels = boolean("display-amplitude-labels", true);
    mLabelsOnTop = boolean("frequency-labels-on-top", true);
    mFlip = boolean("flip-curve", false);
    // At least 1 Hz, because the logarithmic axis divides by the minimum and takes its logarithm.
    // Configure, PositionOf and BuildGrid apply the same floor.
    mSettings.mMinFrequency = std::max(1.0f, number("min-frequency", 1.0f));
    mSettings.mMaxFrequency = std::min(22050.0f, number("max-frequency", 22050.0f));
    mDbInterval = XMLUtils::GetBoundedAttribute<int>("db-lines-interval", inNode, inStyle, 12, INT32_MAX);
    // The dB loops step by this value and take a remainder by it: 0 would divide by zero, and a
    // negative step would move away from the end of the loop.
    if (mDbInterval < 1)
        throw CException(name + ": Parameter db-lines-interval must be above 0.", __FILE__, __LINE__);
    mClip = boolean("clip-curve-in-bounds", true);
    mSettings.mAveragingMs = number("time-avg-ms", 70.0f);
    mPullPeriodMs = std::max(1, XMLUtils::GetBoundedAttribute<int>("pull-period-ms", inNode, inStyle, 10, INT32_MAX));
    mCurveThickness = number("spectrum-curve-thickness", 4.0f);
    mSettings.mWindowFollowsRate = boolean("window-size-follows-sample-rate", false);
    mSettings.mTiltDbPerOctave = number("tilt-amount", 0.0f);
    mSettings.mTiltCentre = number("tilt-center-frequency", 1000.0f);
    // SetSettings only stores the values; sizes, frequencies and smoothing change at the next
    // Configure.
    for (Curve& curve : mCurves)
        curve.mAnalysis.SetSettings(mSettings);
}

void Spectrum::UpdateAfterChildrenLoading()
{
    // Treats every stream as just changed, which binds each curve to its stream and takes over the
    // stream's sample rate.
    for (const Curve& curve : mCurves)
        ParameterValueChanged(int32_t(curve.mParamId));
}

void Spectrum::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    startTimer(mPullPeriodMs);
}

void Spectrum::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    mPointCount = std::size_t((1.0f - 2.0f * mPaddingRatio) * float(getWidth()));
    Configure(mSampleRate);
}

// Applies one rate and the current point count to all curves, whose frames and levels restart. A
// rate that is not above 0 (or NaN) leaves everything as it was.
void Spectrum::Configure(float inSampleRate)
{
    if (!(inSampleRate > 0.0f))
        return;
    // The OpenGL pass reads the levels and grid lines under the same lock, so it cannot meet a
    // half-rebuilt state.
    const std::lock_guard<std::mutex> lock(mDrawLock);
    mSampleRate = inSampleRate;
    for (std::size_t i = 0; i < mCurves.size(); ++i)
    {
        mCurves[i].mAnalysis.Configure(inSampleRate, mPointCount);
        // Freshly configured levels are all silence; copying them gives mShown the new point count
        // at once, and mHasData keeps the curve undrawn until a frame has been analysed.
        mCurves[i].mShown = mCurves[i].mAnalysis.GetLevels();
        mCurves[i].mHasData = false;
    }
    mStrip.reserve(4 * mPointCount + 8);
    // Two floats per curve point plus the two closing corners fit in here, so filling the polygon
    // while drawing need not allocate.
    mPolygon.reserve(2 * mPointCount + 8);
    // Must follow the loop above: the grid positions use the maximum frequency that the analysis
    // has just worked out.
    BuildGrid();
}

void Spectrum::ShowingChanged(bool inShowing)
{
    UpdateReading();
    // A running timer may be ticking at the slow hidden period; restarting it brings the curve
    // back without waiting for that period to end.
    if (inShowing && isTimerRunning())
        startTimer(mPullPeriodMs);
    ResumeIfShown();
    SmartComponent::ShowingChanged(inShowing);
}

// Restarts only a timer that timerCallback itself stopped for being hidden, so mPausedHidden tells
// that case from a timer stopped for other reasons.
void Spectrum::ResumeIfShown()
{
    if (!mPausedHidden || !ShowingWatcher::CanShow(*this))
        return;
    mPausedHidden = false;
    startTimer(mPullPeriodMs);
}

void Spectrum::UpdateReading()
{
    const bool showing = isShowing();
    for (Curve& curve : mCurves)
        curve.mReading.Update(showing);
}

// Rebinds the curve of this parameter to the stream address that the parameter now holds. The
// timer stops first, and if no address can be read it stays stopped, with the paused mark cleared
// so that showing the component does not start it either.
void Spectrum::ParameterValueChanged(int32_t inParamId)
{
    const auto found = std::find_if(mCurves.begin(), mCurves.end(),
                                    [&](const Curve& inCurve) { return int32_t(inCurve.mParamId) == inParamId; });
    if (found == mCurves.end())
        return;
    stopTimer();
    mPausedHidden = false;
    FeedbackStream* stream = nullptr;
    if (!ReadStreamAddress(GetParameterController(inParamId), stream))
        return;
    found->mReading.Bind(stream);
    // There is one rate for all curves, so a stream with a different rate reconfigures every
    // analysis, not just its own. An equal rate keeps the levels of the other curves.
    if (stream != nullptr && stream->GetSampleRate() > 0.0f && stream->GetSampleRate() != mSampleRate)
        Configure(stream->GetSampleRate());
    UpdateReading();
    startTimer(mPullPeriodMs);
}

void Spectrum::timerCallback()
{
    UpdateReading();
    // Hidden (another effect's page, a closed editor: the pages of every slot's effects hold a
    // screen each) it stops until it may show again and gives its frames back (the stream is not
    // read meanwhile, so the frames would not go on where they stopped); in a minimised window it
    // only looks now and then whether it shows again.
    const bool showing = isShowing();
    if (!showing && !ShowingWatcher::CanShow(*this))
    {
        stopTimer();
        mPausedHidden = true;
        for (Curve& curve : mCurves)
            curve.mAnalysis.ReleaseFrame();
        return;
    }
    // Restarts the timer only when the period really changes.
    const auto tickEvery = [this](int inPeriodMs) {
        if (getTimerInterval() != inPeriodMs)
            startTimer(inPeriodMs);
    };
    if (!showing)
    {
        tickEvery(std::max(mPullPeriodMs, kHiddenPeriodMs));
        return;
    }
    // A single curve without a stream holds back all of them: nothing is read in this tick, and
    // the next one looks again.
    if (std::any_of(mCurves.begin(), mCurves.end(), [](const Curve& inCurve) { return inCurve.mReading.Get() == nullptr; }))
    {
        tickEvery(mPullPeriodMs);
        return;
    }
    bool analysed = false;
    std::size_t arrived = 0;
    mScratch.resize(kReadChunk);
    for (Curve& curve : mCurves)
    {
        std::size_t taken = 0;
        // Reads in chunks of up to kReadChunk samples until the stream has no more. A curve that
        // is switched off is drained too, so it does not work through a backlog of old samples
        // when it is switched on again.
        while ((taken = curve.mReading.Get()->Read(mScratch.data(), mScratch.size())) > 0)
        {
            arrived += taken;
            if (curve.mDisplayed && curve.mAnalysis.Push(mScratch.data(), taken))
                analysed = true;
        }
    }
    // The next period depends on how many samples arrived over all curves together, and is set
    // even when no frame was completed.
    tickEvery(mPace.Next(mPullPeriodMs, arrived));
    if (!analysed)
        return;
    {
        // Only the copy is made under the lock. The transforms above ran without it, so drawing
        // does not have to wait for them.
        const std::lock_guard<std::mutex> lock(mDrawLock);
        for (Curve& curve : mCurves)
        {
            curve.mShown = curve.mAnalysis.GetLevels();
            curve.mHasData = curve.mAnalysis.HasData();
        }
    }
    RepaintAfterAnalysis();
}

// Asks for both ways of drawing, since the JUCE painting and the OpenGL pass are triggered
// separately.
void Spectrum::RepaintAfterAnalysis()
{
    repaint();
    TriggerOpenGLRepaint();
}

// Under auto-scale a click forgets the range, which otherwise only widens; the next OpenGL pass
// builds it again from the current levels. With a fixed scale the click does nothing.
void Spectrum::mouseDown(const juce::MouseEvent& /*inEvent*/)
{
    if (!mAutoScale)
        return;
    {
        const std::lock_guard<std::mutex> lock(mDrawLock);
        mMinDb = kEmptyLow;
        mMaxDb = kEmptyHigh;
    }
    RepaintAfterAnalysis();
}

// Maps the one-based index of the slots to a curve: with two curves 1 is the first, while 0 and 3
// give null. The lower bound is tested first, so a negative index never reaches the unsigned cast.
Spectrum::Curve* Spectrum::CurveAt(int inOneBased)
{
    return inOneBased >= 1 && std::size_t(inOneBased) <= mCurves.size() ? &mCurves[std::size_t(inOneBased - 1)] : nullptr;
}

// Compares the name with the slots of this class, registers a handler for a match, and passes
// other names on to the base class. An index that fits no curve changes nothing.
bool Spectrum::RegisterSlotImpl(const std::string& inName)
{
    using Text = const std::string&;
    const auto redraw = [this] { RepaintAfterAnalysis(); };
    if (inName == "SetSpectrumColor")
        RegisterSlot<void(Text)>(inName, DeclarativeUI::SignatureIndexOf<void(Text)>, [this, redraw](Text inText) {
            for (Curve& curve : mCurves)
                curve.mColour = AColour::ParseSlotColour(inText);
            redraw();
        });
    else if (inName == "SetSpectrumColorForIndex" || inName == "SetSpectrumOutlineColorForIndex")
    {
        const bool outline = inName == "SetSpectrumOutlineColorForIndex";
        RegisterSlot<void(Text, int)>(inName, DeclarativeUI::SignatureIndexOf<void(Text, int)>,
                                      [this, redraw, outline](Text inText, int inIndex) {
                                          if (Curve* curve = CurveAt(inIndex))
                                              (outline ? curve->mOutline : curve->mColour) = AColour::ParseSlotColour(inText);
                                          redraw();
                                      });
    }
    else if (inName == "DisplaySpectrum")
        RegisterSlot<void(int, int)>(inName, DeclarativeUI::e_void_int_int, [this, redraw](int inIndex, int inShow) {
            if (Curve* curve = CurveAt(inIndex))
            {
                // Levels restart only on the change from off to on, so the smoothing does not
                // carry on from before the pause. Asking for an already displayed curve leaves its
                // levels alone.
                if (inShow > 0 && !curve->mDisplayed)
                    curve->mAnalysis.ResetLevels();
                curve->mDisplayed = inShow > 0;
            }
            redraw();
        });
    else if (inName == "SetdBScale")
        RegisterSlot<void(int, int)>(inName, DeclarativeUI::e_void_int_int, [this](int inMinimum, int inMaximum) {
            {
                // The numbers are taken as given, without a check of their order; LevelToY and
                // AlphaOf return 0 for a range that is empty or reversed.
                const std::lock_guard<std::mutex> lock(mDrawLock);
                mMinDb = float(inMinimum);
                mMaxDb = float(inMaximum);
            }
            repaint();
        });
    else
        return SmartComponent::RegisterSlotImpl(inName);
    return true;
}

// Returns a copy made under the lock, so the caller may keep it while the timer goes on. An index
// past the last curve throws from at().
std::vector<float> Spectrum::GetShownLevels(std::size_t inIndex) const
{
    const std::lock_guard<std::mutex> lock(mDrawLock);
    return mCurves.at(inIndex).mShown;
}

std::pair<float, float> Spectrum::GetDisplayRange() const
{
    if (mMaxDb != kEmptyHigh && mMinDb != kEmptyLow)
        return {std::max(mMinDb, -280.0f), std::min(mMaxDb, 36.0f)};
    return {-220.0f, -180.0f};
}

float Spectrum::TextHeight() const
{
    return mDrawable.mText.GetFont().getHeight();
}

// Gives the x of a frequency in point units, one per pixel. All analyses share settings and rate,
// so the first one's maximum serves for every curve; there must be at least one curve.
float Spectrum::PositionOf(float inFrequency) const
{
    const SpectrumAnalysis& analysis = mCurves.front().mAnalysis;
    const float minimum = std::max(1.0f, mSettings.mMinFrequency);
    const float maximum = analysis.GetMaxFrequency();
    const float points = float(mPointCount);
    if (mSettings.mLogAxis)
    {
        const float decades = SpectrumAnalysis::FastLog10(maximum / minimum);
        // k is the number of pixels per octave, as 0.30103 is log10(2). From 1 to 1024 Hz over
        // 1001 points the decades are 3.0103 and k is 100, so 32 Hz, five octaves up, lies at x =
        // 500.
        const float k = decades > 0.0f ? (points - 1.0f) * 0.30103f / decades : 0.0f;
        return k * (SpectrumAnalysis::FastLog2(inFrequency) + SpectrumAnalysis::FastLog2(1.0f / minimum));
    }
    // With 1000 points from 1000 to 21000 Hz, 6000 Hz lies at 5000 * 1000 / 20000 = 250. A range
    // without width puts everything at 0.
    return maximum > minimum ? (inFrequency - minimum) * points / (maximum - minimum) : 0.0f;
}

// Rebuilds the vertical lines for the current width and range. It takes no lock because Configure
// calls it with mDrawLock held.
void Spectrum::BuildGrid()
{
    mThinLines.clear();
    mBoldLines.clear();
    if (mCurves.empty() || mPointCount == 0)
        return;
    const float minimum = std::max(1.0f, mSettings.mMinFrequency);
    const float maximum = mCurves.front().mAnalysis.GetMaxFrequency();
    if (mSettings.mLogAxis)
    {
        const int thin = int(std::floor(0.0001f * maximum - 1.0f)) - int(std::ceil(0.1f * minimum - 1.0f)) + 27;
        // The small addend pushes an exact multiple of ten to the next one: a minimum of 20 gives
        // ceil(2.000001) = 3 and starts at 30, while a minimum of 1 starts at 10.
        int64_t value = 10 * int64_t(std::ceil(0.1f * minimum + 0.000001f));
        int64_t limit = 100;
        int64_t step = 10;
        for (int i = 0; i < thin; ++i)
        {
            // At 100, 1000 and so on the step grows tenfold and the walk jumps to twice that
            // value, since the decade itself belongs to the bold lines: after 90 comes 200, then
            // 300.
            if (value >= limit)
            {
                value = 2 * limit;
                limit *= 10;
                step *= 10;
            }
            // Dropping the lowest bit maps both 8 and 9 to 8, so 80, 90, 800 and 900 are marked
            // short: they stand just left of a bold line and would run through its label.
            mThinLines.push_back({PositionOf(float(value)), ((value / step) & ~int64_t(1)) == 8, {}});
            value += step;
        }
        for (const int bold : {100, 1000, 10000})
            mBoldLines.push_back({PositionOf(float(bold)), false,
                                  bold < 1000 ? std::to_string(bold) + "Hz" : std::to_string(bold / 1000) + "kHz"});
        return;
    }
    // From 1 to 22047 Hz there are 22 whole kilohertz, 4 of them bold (5, 10, 15 and 20 kHz),
    // which leaves 18 thin lines.
    const int kilohertz = int(std::floor(0.001f * maximum)) - int(std::floor(0.001f * minimum));
    const int bold = int(std::floor(0.2f * float(kilohertz)));
    float value = 1000.0f;
    for (int i = 0; i < kilohertz - bold; ++i)
    {
        mThinLines.push_back({PositionOf(value), false, {}});
        const float next = value + 1000.0f;
        // Steps over multiples of 5 kHz, which are drawn bold: from 4000 the next would be 5000,
        // so the value goes to 6000. The margin of 0.5 absorbs float rounding.
        value = std::fmod(next * 0.001f, 5.0f) < 0.5f ? value + 2000.0f : next;
    }
    for (int i = 1; i <= bold; ++i)
        mBoldLines.push_back({PositionOf(5000.0f * float(i)), false, std::to_string(5 * i) + "kHz"});
}

// Height above the bottom edge, growing upwards; callers flip it where needed. With -160 to 0 dB
// over 320 pixels, -40 dB gives 120 * 320 / 160 = 240. Without clipping, a level outside the range
// gives a height outside the component.
float Spectrum::LevelToY(float inDb, float inHeight) const
{
    if (!(mMaxDb > mMinDb))
        return 0.0f;
    const float level = mClip ? std::clamp(inDb, mMinDb, mMaxDb) : inDb;
    return (level - mMinDb) * inHeight / (mMaxDb - mMinDb);
}

// Opacity from 0 at the lowest to 1 at the highest level, clamped even when the curve itself is
// not clipped. The exponential form keeps both ends but darkens the middle: order 4 at half range
// gives expm1(2) / expm1(4), about 0.12.
float Spectrum::AlphaOf(float inDb) const
{
    if (!(mMaxDb > mMinDb))
        return 0.0f;
    const float level = std::clamp(inDb, mMinDb, mMaxDb);
    const float linear = (level - mMinDb) / (mMaxDb - mMinDb);
    if (!mExpAlpha)
        return linear;
    return std::expm1(linear * mAlphaOrder) / std::expm1(mAlphaOrder);
}

void Spectrum::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const float h = float(getHeight());
    const float text = TextHeight();
    // The toolkit's painting lies over the OpenGL pass: what shows on screen is this picture.
    PaintGridSoftware(g);
    PaintCurves(g);
    if (mShowFrequencyLabels)
    {
        g.setColour(mGridHighlightColour);
        const juce::Font font = mDrawable.mText.GetFont();
        g.setFont(font);
        const float w = float(getWidth());
        for (const GridLine& line : mBoldLines)
        {
            // Centred on its line, but kept inside the screen: the labels of the edges lean inwards.
            const float width = std::ceil(font.getStringWidthFloat(line.mLabel)) + 2.0f;
            const float left = std::max(0.0f, std::min(line.mX - width / 2.0f, w - width));
            const juce::Rectangle<float> area(left, mLabelsOnTop ? 0.0f : h - 0.8f * text, width, text);
            g.drawText(line.mLabel, area, mLabelsOnTop ? juce::Justification::centred : juce::Justification::centredBottom,
                       false);
        }
    }
    // In gradient mode every column fills the whole height and level shows as opacity, so a dB
    // scale along the side would have no meaning.
    if (mMode == kGradient || !mShowAmplitudeLabels)
        return;
    const auto [lo, hi] = GetDisplayRange();
    g.setColour(mAmplitudeLabelColour);
    g.setFont(mDrawable.mText.GetFont());
    // Starts at a multiple of the interval: a top of 7 with interval 12 gives 7 - 7 = 0. The
    // remainder of a negative top is negative, so -5 also starts at 0, above the range; its y is
    // then negative and the test below drops it.
    for (int value = int(hi) - int(hi) % mDbInterval; value > int(lo); value -= mDbInterval)
    {
        if (value == int(hi))
            continue;
        const float y = (hi - float(value)) * h / (hi - lo);
        // Levels within about one text height of the top get no label; GridRectangles leaves out
        // their lines by the same rule.
        if (y <= 1.1f * text)
            continue;
        const int top = mFlip ? int(h - y - 0.5f * text) : int(y - 0.5f * text);
        g.drawText(std::to_string(value) + "dB", juce::Rectangle<int>(0, top, int(3.0f * text), int(text)),
                   juce::Justification::centredRight, false);
    }
}

// Collects the grid as rectangles with y growing upwards from the bottom edge, the way OpenGL
// draws them, so that both paintings share one layout. Flipping and the room for labels are
// already worked in. It locks nothing, since the OpenGL pass calls it under mDrawLock.
void Spectrum::GridRectangles(std::vector<GridRectangle>& outRectangles) const
{
    outRectangles.clear();
    const float h = float(getHeight());
    const float s = GetScale();
    const float text = TextHeight();
    const float points = float(mPointCount);
    const auto [lo, hi] = GetDisplayRange();
    if (mMode != kGradient && hi > lo)
    {
        // The dB labels are 3 text heights wide, so the lines begin a little to the right of them.
        const float margin = mShowAmplitudeLabels ? 3.2f * text : 0.0f;
        for (int value = int(hi) - int(hi) % mDbInterval; value > int(lo); value -= mDbInterval)
        {
            const float y = (float(value) - lo) * h / (hi - lo);
            if (h - y <= 1.1f * text)
                continue;
            // The flipped line takes off its own thickness as well, because a rectangle is given
            // by its lower edge.
            const float bottom = mFlip ? h - y - s : y;
            outRectangles.push_back({{margin, bottom, points - margin, s}, mGridColour});
        }
    }
    if (!mShowVerticalLines)
        return;
    const float room = mShowFrequencyLabels ? text : 0.0f;
    for (const GridLine& line : mThinLines)
    {
        // Thin lines normally run the full height; only the short ones leave the label row free.
        // With a height of 300 and a text of 12, labels on top leave 0 to 288 and labels below
        // leave 12 to 300.
        const float cut = line.mShort ? room : 0.0f;
        outRectangles.push_back({{line.mX, mLabelsOnTop ? 0.0f : cut, s, h - cut}, mGridColour});
    }
    for (const GridLine& line : mBoldLines)
        outRectangles.push_back({{line.mX, mLabelsOnTop ? 0.0f : room, 2.0f * s, h - room}, mBoldColour});
}

// Uses its own vector, as mDrawGrid belongs to the OpenGL pass.
void Spectrum::PaintGridSoftware(juce::Graphics& g)
{
    const float h = float(getHeight());
    std::vector<GridRectangle> rectangles;
    GridRectangles(rectangles);
    for (const GridRectangle& rectangle : rectangles)
    {
        const juce::Rectangle<float>& r = rectangle.mArea;
        g.setColour(rectangle.mColour);
        // Turns the upward y into JUCE's downward one. getBottom() is y plus height, here the
        // upper edge: for a height of 300, a line at 240 of thickness 1 starts at 300 - 241 = 59.
        g.fillRect(juce::Rectangle<float>(r.getX(), h - r.getBottom(), r.getWidth(), r.getHeight()));
    }
}

// The JUCE counterpart of the curve part of RenderOpenGLWithinParentContext, with the same modes
// and skipping rules, so a change to one belongs in the other too. It uses the dB range as it
// stands and does not widen it.
void Spectrum::PaintCurves(juce::Graphics& g)
{
    const float h = float(getHeight());
    const float s = GetScale();
    const std::lock_guard<std::mutex> lock(mDrawLock);
    const auto screenY = [&](float inY) { return mFlip ? inY : h - inY; };
    for (const Curve& curve : mCurves)
    {
        if (!curve.mHasData || !curve.mDisplayed || curve.mShown.empty())
            continue;
        // A fully transparent curve colour leaves nothing to draw, except in the outlined mode,
        // where the outline has its own colour.
        if (mMode != kPlainCurveOutlined && curve.mColour.getAlpha() == 0)
            continue;
        juce::Path line;
        for (std::size_t j = 0; j < curve.mShown.size(); ++j)
        {
            const juce::Point<float> at(float(j), screenY(LevelToY(curve.mShown[j], h)));
            if (j == 0)
                line.startNewSubPath(at);
            else
                line.lineTo(at);
        }
        // Closes the curve along the lowest level, or along the top edge when flipped, to get the
        // area under it.
        juce::Path area(line);
        area.lineTo(float(curve.mShown.size()), screenY(0.0f));
        area.lineTo(0.0f, screenY(0.0f));
        area.closeSubPath();
        const auto columns = [&] {
            for (std::size_t j = 0; j < curve.mShown.size(); ++j)
            {
                g.setColour(curve.mColour.withAlpha(std::min(1.0f, curve.mColour.getFloatAlpha() * AlphaOf(curve.mShown[j]))));
                g.fillRect(juce::Rectangle<float>(float(j), 0.0f, 1.0f, h));
            }
        };
        switch (mMode)
        {
        case kCurve: g.setColour(curve.mColour); g.strokePath(line, juce::PathStrokeType(s * mCurveThickness)); break;
        case kGradient: columns(); break;
        case kCurveGradient:
        {
            // The clip to the area under the curve lasts for this block only; without the saved
            // state it would cut off the following curves as well.
            const juce::Graphics::ScopedSaveState save(g);
            g.reduceClipRegion(area);
            columns();
            break;
        }
        // Covers both filled modes; the outline comes after the fill so that it stays on top.
        default:
            if (mPrettyAlpha)
                g.setGradientFill(juce::ColourGradient(curve.mColour, 0.0f, screenY(h), curve.mColour.withAlpha(0.0f), 0.0f,
                                                       screenY(0.0f), false));
            else
                g.setColour(curve.mColour);
            g.fillPath(area);
            if (mMode == kPlainCurveOutlined)
            {
                g.setColour(curve.mOutline);
                g.strokePath(line, juce::PathStrokeType(s * mCurveThickness));
            }
        }
    }
}

// Draws the grid and then the curves in component pixels with y upwards. The lock is held to the
// end because levels, grid lines and dB range are all read here, and auto-scale also writes the
// range. Nothing is drawn when no pixel frame can be begun.
void Spectrum::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    if (BeginPixelFrame(*this) == nullptr)
        return;
    const std::lock_guard<std::mutex> lock(mDrawLock);
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float s = GetScale();

    GridRectangles(mDrawGrid);
    for (const GridRectangle& rectangle : mDrawGrid)
    {
        GlColour(rectangle.mColour);
        glRectf(rectangle.mArea.getX(), rectangle.mArea.getY(), rectangle.mArea.getRight(), rectangle.mArea.getBottom());
    }
    // Reverses the projection so that y = 0 lies at the top and the curve code below stays the
    // same for both directions. The grid has to be drawn before this, as GridRectangles has
    // already flipped its lines.
    if (mFlip)
    {
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, double(w), double(h), 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }

    for (Curve& curve : mCurves)
    {
        if (!curve.mHasData || !curve.mDisplayed || curve.mShown.empty())
            continue;
        if (mMode != kPlainCurveOutlined && curve.mColour.getAlpha() == 0)
            continue;
        // The only place where the auto-scale range grows. It starts from the inverted empty
        // range, so the first level sets both ends; silence at -300 dB counts as -280.
        if (mAutoScale)
            for (const float v : curve.mShown)
            {
                mMinDb = std::max(std::min(mMinDb, v), -280.0f);
                mMaxDb = std::min(std::max(mMaxDb, v), 36.0f);
            }
        OpenGLGraphicalUtility::Polyline line;
        line.reserve(curve.mShown.size());
        for (std::size_t j = 0; j < curve.mShown.size(); ++j)
            line.push_back({float(j), LevelToY(curve.mShown[j], h)});
        mPolygon.clear();
        // The polygon is a flat list of x, y pairs: the curve from left to right, then the two
        // bottom corners. Its vertex count is therefore size() / 2 in the calls below.
        for (const auto& point : line)
            OpenGLGraphicalUtility::AppendPoint(mPolygon, point);
        OpenGLGraphicalUtility::AppendPoint(mPolygon, {float(line.size()), 0.0f});
        OpenGLGraphicalUtility::AppendPoint(mPolygon, {0.0f, 0.0f});
        // Reuses mStrip, which has to be cleared first because it still holds the stroke drawn
        // before.
        const auto strip = [&](juce::Colour inColour) {
            mStrip.clear();
            OpenGLGraphicalUtility::StrokePolyline(line, s * mCurveThickness, mStrip);
            DrawStrip(mStrip, inColour.getARGB());
        };
        const auto columns = [&] {
            for (std::size_t j = 0; j < curve.mShown.size(); ++j)
            {
                GlColour(curve.mColour.withAlpha(std::min(1.0f, curve.mColour.getFloatAlpha() * AlphaOf(curve.mShown[j]))));
                glRectf(float(j), 0.0f, float(j + 1), h);
            }
        };
        // One quad over the whole component, with the curve's colour along y = h fading to
        // transparent at y = 0. It is handed to StencilFill together with the polygon.
        const auto gradient = [&] {
            glBegin(GL_QUADS);
            GlColour(curve.mColour);
            glVertex2f(0.0f, h);
            glVertex2f(w, h);
            GlColour(curve.mColour.withAlpha(0.0f));
            glVertex2f(w, 0.0f);
            glVertex2f(0.0f, 0.0f);
            glEnd();
        };
        const auto fill = [&] {
            if (mPrettyAlpha)
                OpenGLGraphicalUtility::StencilFill(mPolygon.data(), int(mPolygon.size() / 2), 0, 0, gradient, GL_TRIANGLE_FAN);
            else
                OpenGLGraphicalUtility::FillPath(mPolygon, {0.0f, 0.0f, w, h}, curve.mColour, GL_TRIANGLE_FAN);
        };
        switch (mMode)
        {
        case kCurve: strip(curve.mColour); break;
        case kGradient: columns(); break;
        case kCurveGradient:
            OpenGLGraphicalUtility::StencilFill(mPolygon.data(), int(mPolygon.size() / 2), 0, 0, columns, GL_TRIANGLE_FAN);
            break;
        case kPlainCurve: fill(); break;
        // The outlined mode: the stroke follows the fill and uses the outline colour.
        default:
            fill();
            strip(curve.mOutline);
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
