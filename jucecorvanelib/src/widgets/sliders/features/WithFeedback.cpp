// The feedback feature: its attributes and checks, the history and its statistics, the assigned
// state and the painting of the value fed back.
#include "jucecorvanelib/src/widgets/sliders/features/WithFeedback.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/sliders/features/DragFeatures.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureSupport.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
// Given to CException as the origin of the errors thrown below.
constexpr const char* kWithFeedbackSource = "src/widgets/sliders/features/WithFeedback";
// Passed as the tint in the paint calls below, and built from the slider's "unset" colour value.
const juce::Colour kNoTint(ISlider::kUnsetArgb);

// The parameter's controller when it is a data parameter.
const DeclarativeUI::IParameterController* DataController(const ISlider& inSlider, int32_t inParamId)
{
    // Null tells the callers to treat the parameter as an ordinary one with a position. A
    // controller whose data size is 0 counts as ordinary too.
    if (!inSlider.HasParameterController())
        return nullptr;
    const auto* controller = inSlider.GetParameterController(inParamId);
    return controller != nullptr && controller->GetDataSize() > 0 ? controller : nullptr;
}
} // namespace

// The match is exact, so "Float" or an empty text throws. Both the attribute map's parser and
// SetAttributes go through here, which keeps the accepted words the same for the two.
WithFeedback::FeedbackDataType WithFeedback::ParseDataType(const std::string& inText, const std::string& inName)
{
    if (inText == "float")
        return kFloat;
    if (inText == "byte")
        return kByte;
    throw CException(inName + ": feedback-data-type unknown: " + inText, kWithFeedbackSource, __LINE__);
}

// The defaults given here repeat the member initialisers in the header, so a change to one has to
// be made in the other.
void WithFeedback::AddAttributesToMap(DeclarativeUI::AttributesMap& ioMap)
{
    DefFeatureMember(ioMap, "feedback-hide-main-param", &WithFeedback::mHideMainParam, false);
    DefFeatureMember(ioMap, "feedback-color", &WithFeedback::mColour, juce::Colour(0xFFFF0000u));
    DefFeatureMember(ioMap, "feedback-reverse", &WithFeedback::mReverse, false);
    DefFeatureMember(ioMap, "feedback-display-span", &WithFeedback::mDisplaySpan, false);
    DefFeatureMember(ioMap, "feedback-history-size", &WithFeedback::mHistorySize, size_t(0));
    DefFeatureMember(ioMap, "feedback-smooth-window", &WithFeedback::mSmoothWindow, uint32_t(0));
    DefFeatureMember(ioMap, "feedback-data-type", &WithFeedback::mDataType, kFloat);
    // The entry must exist with its default before its parser is set. The parser turns the word
    // into the enumerator's int32_t value and reports a bad word under the owner's name.
    ioMap.FindOrAdd("feedback-data-type").mParser = DeclarativeUI::AttributesMap::WrapParser(
        [](const std::string& inText, const std::string& inOwner) { return int32_t(ParseDataType(inText, inOwner)); });
    DefFeatureMember(ioMap, "feedback-data-offset", &WithFeedback::mDataOffset, size_t(0));
    DefFeatureMember(ioMap, "feedback-data-size", &WithFeedback::mDataSize, size_t(0));
    DefFeatureMember(ioMap, "feedback-over-modulation", &WithFeedback::mOverModulation, false);
    DefFeatureMember(ioMap, "use-assign-param-as-data", &WithFeedback::mUseAssignParamAsData, false);
    DefFeatureMember(ioMap, "hide-slider-if-not-assigned", &WithFeedback::mHideSliderIfNotAssigned, false);
}

void WithFeedback::SetAttributes(const Node* inNode, const std::string& inName, SShared& ioShared,
                                 const SParameterAttribute& inParameters)
{
    ISlider& slider = GetSlider();
    const FeatureAttributes attributes(inNode, ioShared);
    // The current member values serve as the fallbacks for the colour and the flags, so the
    // header's initialisers decide what an absent attribute means.
    mColour = attributes.Colour("feedback-color", mColour);
    mOverModulation = attributes.Flag("feedback-over-modulation", mOverModulation);
    mReverse = attributes.Flag("feedback-reverse", mReverse);
    mHideMainParam = attributes.Flag("feedback-hide-main-param", mHideMainParam);
    mDisplaySpan = attributes.Flag("feedback-display-span", mDisplaySpan);
    mSmoothSpan = attributes.Flag("feedback-smooth-span", mSmoothSpan);
    // An index of -1 means that no parameter carries the title. ParameterValueChanged and
    // PaintFeature test for it before they look up an id.
    mFeedbackIndex = FindParamTitle(inParameters, "feedback");
    mAssignedIndex = FindParamTitle(inParameters, "assigned");
    mSmoothWindow = attributes.Bounded<uint32_t>("feedback-smooth-window", mSmoothWindow);
    mDataType = ParseDataType(attributes.Text("feedback-data-type", "float"), inName);
    mDataOffset = attributes.Bounded<uint64_t>("feedback-data-offset", 0);
    // The size check below and Window() read this copy, not mDataOffset, so the copy has to be set
    // before the check runs.
    mCurrentDataOffset = mDataOffset;
    mDataSize = attributes.Bounded<uint64_t>("feedback-data-size", 0);
    mUseAssignParamAsData = attributes.Flag("use-assign-param-as-data", mUseAssignParamAsData);
    mHideSliderIfNotAssigned = attributes.Flag("hide-slider-if-not-assigned", mHideSliderIfNotAssigned);
    mHistorySize = attributes.Bounded<uint64_t>("feedback-history-size", 0);

    // A float takes 4 bytes, so a window of 6 bytes is refused while 8 gives two values. A size of
    // 0 passes and is replaced further down by the rest of the data.
    if (mDataType == kFloat && mDataSize % 4 != 0)
        throw CException(inName + ": feedback-data-size must be a multiple of 4 for float data-type. Got " +
                             std::to_string(mDataSize) + " bytes.",
                         kWithFeedbackSource, __LINE__);
    // The bounds can be checked only for a data parameter. With an ordinary parameter, or none,
    // the offset and size stay as read.
    if (mFeedbackIndex != -1)
        if (const auto* data = DataController(slider, ParamIdAt(slider, mFeedbackIndex)))
        {
            const size_t size = data->GetDataSize();
            // With 16 bytes of data, offset 8 and size 12, the window would end at 20 and the
            // attributes are refused.
            if (size < mCurrentDataOffset + mDataSize)
                throw CException(inName + ": bad data size. Param has size " + std::to_string(size) +
                                     ", feedback-data-offset is " + std::to_string(mCurrentDataOffset) +
                                     ", feedback-data-size is " + std::to_string(mDataSize) +
                                     "(total: " + std::to_string(mCurrentDataOffset + mDataSize) + ").",
                                 kWithFeedbackSource, __LINE__);
            // An unset history size becomes the number of bytes after the offset: 32 bytes of data
            // with offset 8 give 24. A data parameter thereby gets a non-zero history size, which
            // sends ParameterValueChanged and PaintFeature down their history branches. This must
            // follow the bounds check, or an offset beyond the data would make the subtraction
            // wrap.
            if (mHistorySize == 0)
                mHistorySize = size - mCurrentDataOffset;
            if (mDataSize == 0)
                mDataSize = size - mCurrentDataOffset;
        }
    // -1 lies outside the 0 to 1 range of values and means "no statistics yet". PaintFeature tests
    // the mean for it.
    mRecord.mMinimum = mRecord.mMaximum = mRecord.mMean = -1.0f;

    // Shared by the two slots below. SetAssigned returns early when the state is unchanged, so the
    // repaint here is what makes every slot call redraw. The slots capture this, so the feature
    // has to outlive their registration.
    const auto show = [this](bool inAssigned) {
        SetAssigned(inAssigned);
        GetSlider().repaint();
    };
    slider.RegisterSlot<void(int)>("ShowHideFeedback", DeclarativeUI::SignatureIndexOf<void(int)>,
                                   [show](int inValue) { show(inValue > 0); });
    // The mirror image of the slot above: 0 shows the feedback here and hides it there, and 1 does
    // the opposite.
    slider.RegisterSlot<void(int)>("HideShowFeedback", DeclarativeUI::SignatureIndexOf<void(int)>,
                                   [show](int inValue) { show(inValue < 1); });
    // Setting the colour already in use returns before the repaint.
    slider.RegisterSlot<void(const std::string&)>(
        "SetFeedbackColor", DeclarativeUI::SignatureIndexOf<void(const std::string&)>, [this](const std::string& inText) {
            const juce::Colour colour = AColour::ParseSlotColour(inText);
            if (colour == mColour)
                return;
            mColour = colour;
            GetSlider().repaint();
        });
}

void WithFeedback::ClearHistory()
{
    // The values and the record are reset together. If the old record stayed, PaintFeature would
    // go on drawing statistics of values that are gone instead of falling back to the data window.
    mHistory.clear();
    mRecord.mMinimum = mRecord.mMaximum = mRecord.mMean = -1.0f;
}

void WithFeedback::SetAssigned(bool inAssigned)
{
    // Repeated notifications with the same state stop here, so they neither clear the history nor
    // touch the painting state.
    if (inAssigned == mAssigned)
        return;
    mAssigned = inAssigned;
    // Values gathered before the switch-off must not enter the statistics of the next assignment,
    // so the history starts empty again.
    if (!inAssigned && mHistorySize != 0)
        ClearHistory();
    ISlider& slider = GetSlider();
    // While the feedback is shown it takes the place of the slider's own value. Switching it off
    // brings the full painting back.
    if (mHideMainParam)
        slider.mPaintingState = inAssigned ? ISlider::kPaintWithoutValue : ISlider::kPaintAll;
    slider.repaint();
}

// Needs a valid mFeedbackIndex, which both callers check first. With the reversal on, a position
// of 0.3 gives 0.7.
float WithFeedback::FeedbackValue() const
{
    const float value = GetSlider().GetPosition(ParamIdAt(GetSlider(), mFeedbackIndex));
    return mReverse ? 1.0f - value : value;
}

// Returns a view into the controller's block, not a copy, so callers use it at once. When the
// block is null or too short for the window, the block itself comes back without the offset, which
// is why callers still check mSize before reading. With 16 bytes, offset 8 and size 8, the result
// is the last 8 bytes.
DeclarativeUI::DataBlock WithFeedback::Window(const DeclarativeUI::IParameterController& inController) const
{
    const DeclarativeUI::DataBlock block = inController.GetData();
    if (block.mData == nullptr || block.mSize < mCurrentDataOffset + mDataSize)
        return block;
    return {block.mData + mCurrentDataOffset, uint32_t(mDataSize)};
}

ValueRangeRecord WithFeedback::ComputeRecord(const std::vector<float>& inHistory, size_t inHistorySize,
                                             uint32_t inSmoothWindow, bool inReverse)
{
    ValueRangeRecord record;
    const size_t w = inHistory.size();
    // An empty history gives a default record, and the return also keeps the mean below from
    // dividing by zero.
    if (w == 0)
        return record;
    const float n = float(inHistorySize);
    // The opposite ends of the value range are the starting points, which relies on the values
    // lying within 0 to 1.
    record.mMinimum = 1.0f;
    record.mMaximum = 0.0f;
    size_t minimumAt = 0;
    size_t maximumAt = 0;
    // The walk goes from the newest value to the oldest with strict comparisons, so a later equal
    // value does not replace a newer one already recorded.
    for (size_t i = w; i-- > 0;)
    {
        if (inHistory[i] < record.mMinimum)
        {
            record.mMinimum = inHistory[i];
            minimumAt = i;
        }
        if (inHistory[i] > record.mMaximum)
        {
            record.mMaximum = inHistory[i];
            maximumAt = i;
        }
    }
    // Positions are fractions of the full history length, with the newest value at 1 even while
    // the history is still filling. With a length of 4 and two values held, index 1 gives (1 + 4 -
    // 2 + 1) / 4 = 1 and index 0 gives 0.75.
    record.mMinimumPosition = (float(minimumAt) + n - float(w) + 1.0f) / n;
    record.mMaximumPosition = (float(maximumAt) + n - float(w) + 1.0f) / n;
    // The mean covers the newest values only. A window of 3 averages the last 3 of 10 values. With
    // only 2 values held, or a window of 0, it averages all of them.
    const size_t count = inSmoothWindow != 0 && w >= inSmoothWindow ? inSmoothWindow : w;
    float sum = 0.0f;
    for (size_t i = w - count; i < w; ++i)
        sum += inHistory[i];
    record.mMean = sum / float(count);
    // The reversal applies to the finished statistics, and the history itself keeps the values as
    // received.
    if (inReverse)
    {
        record.mMinimum = 1.0f - record.mMinimum;
        record.mMaximum = 1.0f - record.mMaximum;
        record.mMean = 1.0f - record.mMean;
    }
    return record;
}

// The two parts are tested independently, because one parameter id may match both titles. The
// first part updates the value or the history, the second the assigned state.
void WithFeedback::ParameterValueChanged(int32_t inParamId)
{
    ISlider& slider = GetSlider();
    if (mFeedbackIndex != -1 && inParamId == ParamIdAt(slider, mFeedbackIndex))
    {
        // Without a history, mRecord.mMean simply remembers the last value, so that the repaint
        // can cover both the old marker and the new one. It starts at -1, so the first value
        // differs from it and is drawn.
        if (mHistorySize == 0)
        {
            const float value = FeedbackValue();
            if (value != mRecord.mMean)
            {
                slider.RepaintMarkerChange(mRecord.mMean, value);
                mRecord.mMean = value;
            }
        }
        else if (mAssigned)
        {
            // The history grows only while the feedback is assigned. One change of a data
            // parameter adds a whole window of values, one change of an ordinary parameter adds a
            // single position.
            if (const auto* data = DataController(slider, inParamId))
            {
                const DeclarativeUI::DataBlock window = Window(*data);
                // The byte factor is 1/255, so 255 becomes about 1 and 51 about 0.2.
                if (mDataType == kByte)
                    for (uint32_t i = 0; i < window.mSize; ++i)
                        mHistory.push_back(float(window.mData[i]) * 0.003921569f);
                else
                    for (uint32_t i = 0; i + 4 <= window.mSize; i += 4)
                    {
                        // The loop condition leaves out an incomplete float at the end of the
                        // window. The bytes are copied because the data pointer need not be
                        // aligned for a float.
                        float value = 0.0f;
                        std::memcpy(&value, window.mData + i, sizeof value);
                        mHistory.push_back(value);
                    }
            }
            else
                mHistory.push_back(slider.GetPosition(inParamId));
            // The newest values stay.
            if (mHistory.size() > mHistorySize)
                mHistory.erase(mHistory.begin(), mHistory.begin() + std::ptrdiff_t(mHistory.size() - mHistorySize));
            // The record is computed afresh from the trimmed history. When it comes out equal to
            // the one held, nothing is repainted.
            const ValueRangeRecord record = ComputeRecord(mHistory, mHistorySize, mSmoothWindow, mReverse);
            if (record != mRecord)
            {
                // The old record is kept aside because the repaint needs the range to erase as
                // well as the one to draw.
                const ValueRangeRecord old = mRecord;
                mRecord = record;
                slider.RepaintValueRange(old, record);
            }
        }
    }
    if (mAssignedIndex != -1 && inParamId == ParamIdAt(slider, mAssignedIndex))
    {
        bool assigned = slider.GetPosition(inParamId) > 0.5f;
        if (mUseAssignParamAsData)
        {
            // One data block can carry the state of several destinations, one byte each. The index
            // is compared with the size before the byte is read, so an index past the end counts
            // as not assigned.
            const auto* data = DataController(slider, inParamId);
            const DeclarativeUI::DataBlock block = data != nullptr ? data->GetData() : DeclarativeUI::DataBlock();
            assigned = mDestinationIndex < block.mSize && block.mData[mDestinationIndex] != 0;
        }
        SetAssigned(assigned);
        // This must follow SetAssigned, since it acts on the updated mAssigned. It runs even when
        // the state did not change, and the visibility tests limit Open and Close to a real
        // mismatch.
        if (mHideSliderIfNotAssigned)
        {
            if (mAssigned && !slider.isVisible())
                slider.Open();
            else if (!mAssigned && slider.isVisible())
                slider.Close();
        }
    }
}

void WithFeedback::PaintFeature(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    if (mFeedbackIndex == -1 || !mAssigned)
        return;
    const int32_t id = ParamIdAt(slider, mFeedbackIndex);
    // The neutral point from which spans are drawn: the middle of a bipolar slider, the start of
    // any other.
    const float base = slider.IsBipolar() ? 0.5f : 0.0f;
    float value = 0.0f;
    // A disabled slider shows its own painted position in place of the feedback.
    if (!slider.isEnabled())
        value = slider.GetPaintedPosition();
    else if (mHistorySize == 0)
        value = FeedbackValue();
    else if (mRecord.mMean != -1.0f)
    {
        // Without the span display, the whole range of minimum, maximum and mean is drawn and the
        // painting is complete.
        if (!mDisplaySpan)
        {
            slider.PaintValueRange(g, mRecord, mColour, kNoTint, id);
            return;
        }
        if (mSmoothSpan && mRecord.mMean < mRecord.mMaximum)
        {
            // The range from the neutral point to the maximum is drawn first, so the span up to
            // the mean lies on top of it. The change is made on a copy, because
            // ParameterValueChanged compares new records with mRecord.
            ValueRangeRecord fromBase = mRecord;
            fromBase.mMinimum = base;
            slider.PaintValueRange(g, fromBase, mColour, kNoTint, id);
        }
        // The last argument is a signed length: a mean of 0.3 on a bipolar slider gives -0.2, a
        // span going down from the middle.
        slider.PaintValueSpan(g, mColour, kNoTint, false, base, mRecord.mMean - base);
        return;
    }
    else
    {
        // No statistics yet: the newest value of the data window, when it holds one.
        const auto* data = DataController(slider, id);
        // An ordinary parameter has no window to read, so nothing is drawn until its first value
        // has entered the history.
        if (data == nullptr)
            return;
        const DeclarativeUI::DataBlock window = Window(*data);
        if (mDataType == kByte)
        {
            if (window.mSize == 0)
                return;
            value = float(window.mData[window.mSize - 1]) * 0.003921569f;
        }
        else
        {
            if (window.mSize < 4)
                return;
            // Picks the last complete float. With 14 bytes, 14 / 4 is 3, so the copy starts at
            // byte 8.
            std::memcpy(&value, window.mData + (window.mSize / 4 - 1) * 4, sizeof value);
        }
        // The window holds raw values, so the reversal is applied here. FeedbackValue() already
        // includes it for the branch that uses it.
        if (mReverse)
            value = 1.0f - value;
    }
    // Reached with a single value, either as a span from the neutral point or as a marker.
    if (mDisplaySpan)
        slider.PaintValueSpan(g, mColour, kNoTint, false, base, value - base);
    else
        slider.PaintValueMarker(g, mColour, kNoTint, id, value);
}

} // namespace Corvane::JuceCorvaneLib
