/*
 * Feeds scrolling signal displays from streams whose addresses arrive as parameter values.
 * Creation sizes and configures the streams; once the children are loaded, the current parameter
 * values are bound and a timer starts. Each active tick reads the streams into waiting queues,
 * moves an equal number of whole columns into the histories, recomputes the geometry and asks for
 * a redraw. mPending carries the columns still to compute, and mDrawLock guards what the drawing
 * reads. The envelope follower reuses all this with one audio stream, one value stream and a
 * threshold parameter.
 */
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/StreamParams.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
// The position in this list is also the stream's index in mStreams and in mParamIds, so audio
// names must come first. One audio and two value streams give AudioStream0, ValStream0,
// ValStream1.
std::vector<std::string> StreamNames(size_t inAudio, size_t inValue)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < inAudio; ++i)
        names.push_back("AudioStream" + std::to_string(i));
    for (size_t i = 0; i < inValue; ++i)
        names.push_back("ValStream" + std::to_string(i));
    return names;
}
} // namespace

StreamFeedbackTracer* StreamFeedbackTracer::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const float seconds = XMLUtils::GetBoundedFloatAttribute(ioShared, "nb-seconds-shown", inNode, style, 3.0f);
    // A missing count reads as 0, so an element may have just one kind of stream; having neither
    // is refused below.
    const auto count = [&](const char* inAttribute) {
        return size_t(XMLUtils::GetBoundedAttribute<unsigned>(inAttribute, inNode, style, 0u, ioShared.mDoubleConstants,
                                                              std::numeric_limits<unsigned>::max()));
    };
    const size_t audio = count("nb-audio-streams");
    const size_t value = count("nb-val-streams");
    if (audio + value == 0)
        throw CException(inName + ": You must specify at least one stream", __FILE__, __LINE__);
    auto tracer = std::make_unique<StreamFeedbackTracer>(
        inName, ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, StreamNames(audio, value)),
        seconds, audio, value);
    // Comes after construction because the attributes are read stream by stream, and the
    // constructor is what sizes the stream list.
    tracer->ReadXMLAttributes(inNode, ioShared);
    return tracer.release();
}

StreamFeedbackTracer::StreamFeedbackTracer(const std::string& inName, DeclarativeUI::ParamListDescription inDescription,
                                           float inSecondsShown, size_t inAudioCount, size_t inValueCount)
    : SmartComponent(inName),
      IViewControlledWithParamList(this, inDescription, uint32_t(inDescription.mSupportedNames.size())),
      mStreams(inAudioCount + inValueCount), mAudioCount(inAudioCount), mSecondsShown(inSecondsShown)
{
    SetOpenGLRendered(true);
    for (size_t s = 0; s < mStreams.size(); ++s)
    {
        Stream& stream = mStreams[s];
        stream.mAudio = s < inAudioCount;
        // Default colours differ by kind; ReadXMLAttributes keeps them when the element gives no
        // colour.
        stream.mColour = juce::Colour(stream.mAudio ? 0xFFFFE4C4u : 0xFFFF0000u);
        // An id of -1 marks a parameter the element did not name. The check covers the streams
        // alone, so a further parameter such as the threshold may be absent.
        if (mParamIds[s] == -1)
            throw CException(inName + ": Missing required parameter " + inDescription.mSupportedNames[s] + ".", __FILE__,
                             __LINE__);
        stream.mParamId = uint32_t(mParamIds[s]);
        const auto* controller = GetParameterController(mParamIds[s]);
        // BindStream takes a stream's address out of this parameter, which an ordinary value
        // parameter could not supply.
        if (!controller->IsDataParameter())
            throw CException("StreamFeedbackTracer : " + controller->GetName() + " param must be a stream data.", __FILE__,
                             __LINE__);
    }
    RegisterSlot<void()>("ClearDisplayBuffers", DeclarativeUI::SignatureIndexOf<void()>, [this] { ClearDisplayBuffers(); });
    // Indices outside the list are ignored. The low byte of the value alone decides, so 256 hides
    // the stream just as 0 does.
    RegisterSlot<void(int, int)>("ShowStream", DeclarativeUI::SignatureIndexOf<void(int, int)>, [this](int inStream, int inValue) {
        if (inStream >= 0 && size_t(inStream) < mStreams.size())
            mStreams[size_t(inStream)].mShown = juce::uint8(inValue) != 0;
    });
}

StreamFeedbackTracer::~StreamFeedbackTracer()
{
    // The timer and the registered slots both call into this object, so both are cut off before
    // its members go.
    stopTimer();
    DisconnectIncoming();
}

void StreamFeedbackTracer::ReadXMLAttributes(const Node* inNode, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    if (const auto* bipolar = XMLUtils::FindAttribute("bipolar", inNode, style))
        mBipolar = VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(bipolar), ioShared.mDoubleConstants) != 0.0;
    mRelativeMargin = float(XMLUtils::GetDoubleAttribute("y-relative-padding", inNode, style, ioShared.mDoubleConstants,
                                                         0.05, DBL_MAX));
    // Written as a negation so that NaN is refused too. The margin is taken at the top and at the
    // bottom, so 0.5 would leave no usable height; 0.05 of 100 pixels leaves 90.
    if (!(mRelativeMargin >= 0.0f && mRelativeMargin < 0.5f))
    {
        char value[64];
        std::snprintf(value, sizeof value, "%f", double(mRelativeMargin));
        throw CException(std::string("StreamFeedbackTracer: y-relative-padding attribute's value must be 0 <= x < 0.5, but is ") +
                             value,
                         __FILE__, __LINE__);
    }
    for (size_t s = 0; s < mStreams.size(); ++s)
    {
        Stream& stream = mStreams[s];
        // Value streams are numbered from 0 again: with one audio stream, the stream at index 1
        // reads the attributes that begin with ValStream0.
        const std::string prefix = stream.mAudio ? "AudioStream" + std::to_string(s) : "ValStream" + std::to_string(s - mAudioCount);
        const auto name = [&](const char* inSuffix) { return prefix + inSuffix; };
        const auto flag = [&](const char* inSuffix, bool inCurrent) {
            return XMLUtils::GetBoolAttribute(name(inSuffix), inNode, style, inCurrent, ioShared.mDoubleConstants);
        };
        stream.mColour = AColour::GetOptionalColourAttribute(name("-color"), inNode, style, ioShared).value_or(stream.mColour);
        stream.mLineThickness = XMLUtils::GetBoundedFloatAttribute(ioShared, name("-line-thickness"), inNode, style, 2.0f);
        stream.mDefault = float(XMLUtils::GetDoubleAttribute(name("-default"), inNode, style, ioShared.mDoubleConstants, 0.0,
                                                             DBL_MAX));
        stream.mInvert = flag("-invert", false);
        stream.mMirror = flag("-mirror", false);
        if (stream.mAudio)
        {
            stream.mPlain = flag("-plain", false);
            stream.mLineColour = AColour::GetOptionalColourAttribute(name("-line-color"), inNode, style, ioShared)
                                     .value_or(stream.mLineColour);
            // The gradient and the computing type are read for value streams alone; an audio
            // stream draws both extremes.
            continue;
        }
        stream.mGradient = flag("-gradient", false);
        stream.mGradientAlpha = XMLUtils::GetBoundedFloatAttribute(ioShared, name("-gradient-alpha"), inNode, style, 0.7f);
        const std::string kind = XMLUtils::GetStringAttribute(name("-value-computing-type"), inNode, style, "middle");
        if (kind == "middle")
            stream.mKind = ValueKind::Middle;
        else if (kind == "min")
            stream.mKind = ValueKind::Min;
        else if (kind == "max")
            stream.mKind = ValueKind::Max;
        else
            throw CException("StreamFeedbackTracer: Attribute " + name("-value-computing-type") + " - value '" + kind +
                                 "' not expected.",
                             __FILE__, __LINE__);
    }
    mGridColour = AColour::GetOptionalColourAttribute("grid-lines-color", inNode, style, ioShared).value_or(mGridColour);
    mGridThickness = XMLUtils::GetBoundedFloatAttribute(ioShared, "grid-lines-thickness", inNode, style, 1.0f);
    // Both lists are comma separated and each entry is an arithmetic expression, so the layout's
    // constants can be used in them. The x entries are seconds, the y entries stream values.
    for (const auto& [attribute, list] : {std::pair<const char*, std::vector<float>*>{"x-grid-lines", &mXGrid},
                                          std::pair<const char*, std::vector<float>*>{"y-grid-lines", &mYGrid}})
        for (const std::string& part : GetAttributeStringList(ioShared, attribute, inNode, style, ","))
        {
            try
            {
                list->push_back(float(VodizivUdo::ArithmeticExpression::Evaluate(part, ioShared.mDoubleConstants)));
            }
            catch (const std::exception&)
            {
                // Whatever the evaluation throws is replaced by an error that names the entry and
                // its attribute.
                throw CException("Cannot convert " + part + " to float in attribute " + attribute, __FILE__, __LINE__);
            }
        }
}

void StreamFeedbackTracer::UpdateAfterChildrenLoading()
{
    // The parameters may already hold their values, so each is handled as if it had just changed.
    // The call is virtual, which also gives the envelope follower its first threshold.
    for (const int32_t id : mParamIds)
        if (id != -1)
            ParameterValueChanged(id);
    startTimer(kIdlePeriodMs);
}

void StreamFeedbackTracer::BindStream(int32_t inParamId)
{
    const auto found = std::find_if(mStreams.begin(), mStreams.end(),
                                    [&](const Stream& inStream) { return int32_t(inStream.mParamId) == inParamId; });
    if (found == mStreams.end())
        return;
    VodizivUdo::FeedbackStream* stream = nullptr;
    // Without a usable address the stream keeps its earlier binding.
    if (!ReadStreamAddress(GetParameterController(inParamId), stream) || stream == nullptr)
        return;
    found->mReading.Bind(stream);
    const float rate = stream->GetSampleRate();
    // One rate serves all streams, so a different one restarts every history. A NaN on either side
    // leaves things as they are.
    if (rate != mRate && !std::isnan(rate) && !std::isnan(mRate))
        ResetHistory(rate);
    // Lets the newly bound reading begin at once if the widget is showing.
    UpdateReading();
}

void StreamFeedbackTracer::ParameterValueChanged(int32_t inParamId)
{
    BindStream(inParamId);
}

void StreamFeedbackTracer::ResetHistory(float inRate)
{
    // The negated test turns away zero, negative and NaN rates, none of which gives a usable
    // history length.
    if (!(inRate > 0.0f))
        return;
    mRate = inRate;
    const std::lock_guard<std::mutex> lock(mDrawLock);
    for (Stream& stream : mStreams)
    {
        const auto capacity = size_t(mSecondsShown * mRate);
        // The buffer is created full of the default value: 3 seconds at a rate of 1000 give 3000
        // values. The picture therefore starts as a flat line, and new values push old ones out
        // from the first insertion on.
        stream.mHistory = boost::circular_buffer<float>(capacity, capacity, stream.mDefault);
        stream.mWaiting.clear();
        // What waits is less than the engine's ring (0.2 s) and a column: no growth per tick.
        stream.mWaiting.reserve(size_t(0.25f * mRate) + capacity / size_t(std::max(getWidth(), 1)) + 16);
    }
    // The entire width has to be computed again, since no column matches the new history.
    mPending = size_t(std::max(getWidth(), 0));
}

void StreamFeedbackTracer::ClearDisplayBuffers()
{
    const std::lock_guard<std::mutex> lock(mDrawLock);
    // Overwrites the values but keeps the length. Samples still waiting are not dropped and enter
    // the history with the next columns.
    for (Stream& stream : mStreams)
        std::fill(stream.mHistory.begin(), stream.mHistory.end(), stream.mDefault);
    mPending = size_t(std::max(getWidth(), 0));
}

void StreamFeedbackTracer::UpdateReading()
{
    const bool showing = isShowing();
    bool began = false;
    // Update stands on the left of the || so that it runs for every stream; the other way round,
    // the first one to begin would keep the rest from being updated.
    for (Stream& stream : mStreams)
        began = stream.mReading.Update(showing) || began;
    // Shown again: the histories start afresh from what arrives now.
    if (began)
        ResetHistory(mRate);
}

void StreamFeedbackTracer::ShowingChanged(bool inShowing)
{
    // Nothing was computed while hidden, so all columns count as outdated.
    mPending = size_t(std::max(getWidth(), 0));
    UpdateReading();
    ResumeIfShown();
    SmartComponent::ShowingChanged(inShowing);
}

void StreamFeedbackTracer::ResumeIfShown()
{
    // Acts only when a tick stopped the timer for being hidden, so a display that is already
    // running keeps its own pace.
    if (!mPausedHidden || !ShowingWatcher::CanShow(*this))
        return;
    mPausedHidden = false;
    startTimer(kIdlePeriodMs);
}

void StreamFeedbackTracer::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    const std::lock_guard<std::mutex> lock(mDrawLock);
    const auto w = size_t(std::max(getWidth(), 0));
    // The margin applies twice: a height of 100 with 0.05 leaves 90 between margins of 5.
    mMargin = mRelativeMargin * float(getHeight());
    mUsableHeight = float(getHeight()) - 2.0f * mMargin;
    mPending = w;
    // The points are zero until the next ComputeGeometry, which the full pending width above makes
    // compute every column.
    for (Stream& stream : mStreams)
        stream.mPoints.assign(stream.mAudio ? 2 * w : w, {0.0f, 0.0f});
    mVertices.reserve(8 * w + 16);
}

void StreamFeedbackTracer::timerCallback()
{
    // The period depends on the outcome of the tick, so the timer is started again at the end. The
    // one path that leaves it stopped sets mPausedHidden, and ResumeIfShown takes over from there.
    stopTimer();
    // A window shown or hidden as a whole tells no component: the tick looks for itself. Hidden
    // (its page closed, the editor closed) it stops until it may show again; in a minimised window
    // it looks now and then.
    UpdateReading();
    if (!isShowing() && !ShowingWatcher::CanShow(*this))
    {
        mPausedHidden = true;
        return;
    }
    // A single unbound stream keeps the whole display idle, because the streams advance together.
    const bool bound = std::all_of(mStreams.begin(), mStreams.end(),
                                   [](const Stream& inStream) { return inStream.mReading.Get() != nullptr; });
    if (bound && isShowing())
    {
        PullStreamData();
        repaint();
        TriggerOpenGLRepaint();
        startTimer(kActivePeriodMs);
    }
    else
        startTimer(kIdlePeriodMs);
}

void StreamFeedbackTracer::PullStreamData()
{
    const int width = getWidth();
    if (width <= 0 || mRate <= 0.0f)
        return;
    size_t available = SIZE_MAX;
    for (Stream& stream : mStreams)
    {
        VodizivUdo::FeedbackStream* source = stream.mReading.Get();
        // Samples already taken from earlier streams stay in their waiting queues for a later
        // tick.
        if (source == nullptr)
            return;
        mScratch.resize(source->GetCapacity() + 1);
        const size_t read = source->Read(mScratch.data(), mScratch.size());
        // Inversion happens before storing, so minimum and maximum are later found on the inverted
        // values: 0.2 is kept as 0.8.
        for (size_t i = 0; i < read; ++i)
            stream.mWaiting.push_back(stream.mInvert ? 1.0f - mScratch[i] : mScratch[i]);
        // The shortest queue sets the pace, which keeps all streams aligned in time.
        available = std::min(available, stream.mWaiting.size());
    }
    // Whole columns only; a window of fewer values than columns takes one value a column.
    const auto total = size_t(mSecondsShown * mRate);
    // 3000 values over 400 pixels give 7.5, cut to 7. If 100 values are waiting, 14 columns take
    // 98 and 2 stay for the next tick. At 4000 pixels the quotient is cut to 0 and raised to 1.
    const size_t perColumn = std::max<size_t>(1, size_t(float(total) / float(width)));
    const size_t columns = available / perColumn;
    const size_t take = columns * perColumn;
    {
        const std::lock_guard<std::mutex> lock(mDrawLock);
        for (Stream& stream : mStreams)
        {
            // If more arrived than the history can hold, the newest part alone is inserted; the
            // erase below removes the entire batch all the same.
            const size_t keep = std::min(take, stream.mHistory.capacity());
            stream.mHistory.insert(stream.mHistory.end(), stream.mWaiting.begin() + std::ptrdiff_t(take - keep),
                                   stream.mWaiting.begin() + std::ptrdiff_t(take));
            stream.mWaiting.erase(stream.mWaiting.begin(), stream.mWaiting.begin() + std::ptrdiff_t(take));
        }
        // Adds to columns not computed yet instead of replacing them, up to the full width.
        mPending = std::min(mPending + columns, size_t(width));
    }
    // Called after the block has released the lock, since ComputeGeometry takes the same mutex. It
    // runs even without new columns, so a change of layout still gets its points.
    ComputeGeometry();
}

bool StreamFeedbackTracer::DrawsWithOpenGL() const
{
    const CorvaneContext* context = GetDrawableContext();
    return context != nullptr && context->mOpenGLContext != nullptr;
}

// ---- the envelope follower ----------------------------------------------------------------------

EnvFollowerVisualizer* EnvFollowerVisualizer::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // The order of the names matters: the first two become the audio and the value stream, and
    // ParameterValueChanged looks for the threshold at index 2.
    auto visualizer = std::make_unique<EnvFollowerVisualizer>(
        inName, ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared,
                                                               {"audio-in", "env-follower-out", "threshold"}));
    visualizer->ReadXMLAttributes(inNode, ioShared);
    return visualizer.release();
}

EnvFollowerVisualizer::EnvFollowerVisualizer(const std::string& inName, DeclarativeUI::ParamListDescription inDescription)
    : StreamFeedbackTracer(inName, std::move(inDescription), 4.0f, 1, 1)
{
    RegisterSlot<void(int)>("DisplayEnvFollowerThreshold", DeclarativeUI::SignatureIndexOf<void(int)>, [this](int inValue) {
        mDisplayThreshold = inValue > 0;
        repaint();
        TriggerOpenGLRepaint();
    });
}

void EnvFollowerVisualizer::ReadXMLAttributes(const Node* inNode, SShared& ioShared)
{
    StreamFeedbackTracer::ReadXMLAttributes(inNode, ioShared);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    mThresholdColour = AColour::GetOptionalColourAttribute("threshold-color", inNode, style, ioShared).value_or(mThresholdColour);
    mDisplayThreshold = XMLUtils::GetBoolAttribute("DisplayEnvFollowerThreshold", inNode, style, mDisplayThreshold,
                                                   ioShared.mDoubleConstants);
}

void EnvFollowerVisualizer::ParameterValueChanged(int32_t inParamId)
{
    // Everything but the threshold is a stream. The test for -1 keeps an absent threshold, whose
    // id is -1 as well, from matching.
    if (inParamId == -1 || inParamId != mParamIds[2])
    {
        BindStream(inParamId);
        return;
    }
    const auto* controller = GetParameterController(inParamId);
    const float db = controller->ToPlain(std::clamp(controller->GetValue(), 0.0f, 1.0f));
    // Decibels to linear gain through a power of two, the factor being log2(10) / 20: 0 gives 1,
    // -20 gives 0.1 and -6 about 0.5.
    const float threshold = std::exp2(db * 0.1660964f);
    const bool changed = threshold != mThreshold && !std::isnan(threshold) && !std::isnan(mThreshold);
    mThreshold = threshold;
    // The new value is stored even while the line is hidden, so the line stands at the right
    // height when it is switched on.
    if (changed && mDisplayThreshold)
    {
        repaint();
        TriggerOpenGLRepaint();
    }
}

float EnvFollowerVisualizer::ThresholdLineY() const
{
    // The thickness is taken off the range so that the line fits entirely at 1: with height 100
    // and thickness 2 it then covers 98 to 100.
    return (float(getHeight()) - ThresholdLineThickness()) * mThreshold;
}

} // namespace Corvane::JuceCorvaneLib
