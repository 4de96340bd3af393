/*
 * Turns the audio frames of one memory slot into a lowest and highest value per pixel and paints
 * these columns either as thin vertical strips or as wider bars. Both paint methods start from
 * VisibleColumns, which passes the followed sample and the zoom range to ComputeColumns; the bar
 * variant then groups the result through ComputeBars. No columns are kept between paints, so a new
 * zoom, slot, size or colour needs just a repaint. Zoom is held as two fractions of the sample's
 * length and returns to the whole sample when the sample changes.
 */
#include "jucecorvanelib/src/widgets/SampleViewer.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The curve through x0 and x1 whose first and second derivatives are the central differences at
// both ends, at t in 0..1.
float QuinticAt(float inXm1, float inX0, float inX1, float inX2, float inT)
{
    // The terms in d and e cancel out at t = 1, where the sum comes to inX1, so neighbouring
    // segments meet. For the frames 0, 0, 1, 1 at t = 0.5, the coefficients from c5 down to c1 are
    // 2, -5, 3, 0.5 and 0.5, and the result is 0.5.
    const float d = inX1 - inX0;
    const float e = inX2 - inXm1;
    const float c5 = (inXm1 - inX2) + 3.0f * d;
    const float c4 = 2.5f * e - 7.5f * d;
    const float c3 = 4.5f * d - 1.5f * e;
    const float c2 = 0.5f * (inXm1 + inX1) - inX0;
    const float c1 = 0.5f * (inX1 - inXm1);
    return ((((c5 * inT + c4) * inT + c3) * inT + c2) * inT + c1) * inT + inX0;
}
} // namespace

namespace
{
// A viewer of the class on the slot its element names, with the curve colours read; its style node.
template <class Viewer>
std::unique_ptr<Viewer> MakeViewer(const rapidxml::xml_node<char>& inNode, const std::string& inName, SShared& ioShared,
                                   MultiSampleMemory* inMemory, const rapidxml::xml_node<char>*& outStyle)
{
    const uint64_t slot = MultiSampleMemory::ReadListenSlotAttribute(inNode, ioShared);
    auto viewer = std::make_unique<Viewer>(inName, inMemory, slot);
    outStyle = GetStyleNode(ioShared, inNode.first_attribute("predefined-style"));
    ReadColourAttributeWithStates(viewer->mCurveColour, "curve-color", &inNode, outStyle, ioShared, viewer.get());
    return viewer;
}
} // namespace

SampleViewer* SampleViewer::Create(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                   SShared& ioShared, MultiSampleMemory* inMemory)
{
    const rapidxml::xml_node<char>* style = nullptr;
    return MakeViewer<SampleViewer>(inNode, inName, ioShared, inMemory, style).release();
}

DiscreteSampleViewer* DiscreteSampleViewer::Create(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                                   SShared& ioShared, MultiSampleMemory* inMemory)
{
    const rapidxml::xml_node<char>* style = nullptr;
    // The viewer stays in its unique_ptr until the attributes are read, so an exception on the way
    // frees it; release() then hands ownership to the caller.
    auto viewer = MakeViewer<DiscreteSampleViewer>(inNode, inName, ioShared, inMemory, style);
    constexpr float kMax = std::numeric_limits<float>::max();
    viewer->mBarWidth = XMLUtils::GetBoundedAttribute<float>("bar-width", &inNode, style, viewer->mBarWidth, kMax);
    viewer->mBarPadding = XMLUtils::GetBoundedAttribute<float>("bar-padding", &inNode, style, viewer->mBarPadding, kMax);
    return viewer.release();
}

SampleViewer::SampleViewer(const std::string& inName, MultiSampleMemory* inMemory, uint64_t inSlot)
    : OpenGLRenderedSmartComponent(inName), Listener(inMemory, inSlot)
{
    RegisterSignal("ZoomChanged", DeclarativeUI::SignatureIndexOf<void(double, double)>, &mZoomChanged);
    RegisterSignal("LengthChanged", DeclarativeUI::SignatureIndexOf<void(double)>, &mLengthChanged);
    RegisterSignal("SampleLength", DeclarativeUI::SignatureIndexOf<void(int)>, &mSampleLength);
    RegisterSignal("SampleLengthAndSR", DeclarativeUI::SignatureIndexOf<void(double, double)>, &mSampleLengthAndSR);
    // The length comes first and the start second, the order in which mZoomChanged sends them too:
    // (0.25, 0.5) shows the range 0.5 to 0.75.
    RegisterSlot<void(double, double)>("NewZoom", DeclarativeUI::SignatureIndexOf<void(double, double)>,
                                       [this](double inLength, double inStart) {
                                           mZoomStart = inStart;
                                           mZoomEnd = inStart + inLength;
                                           repaint();
                                       });
    RegisterSlot<void(int)>("ListenSlot", DeclarativeUI::SignatureIndexOf<void(int)>, [this](int inSlot) {
        if (mMemory == nullptr)
            return;
        // The cast through int64_t keeps the sign, so -1 becomes the largest uint64_t.
        // OnSampleChanged then resets the zoom and publishes the length for the newly followed
        // slot.
        FollowSlot(uint64_t(int64_t(inSlot)));
        OnSampleChanged(mSlot);
    });
    RegisterSlot<void(const std::string&)>(
        "SetCurveColor", DeclarativeUI::SignatureIndexOf<void(const std::string&)>, [this](const std::string& inText) {
            char* end = nullptr;
            // The text is read as hexadecimal ARGB and has to be a number to its end: "FF00FF00"
            // is opaque green, while "#FF00FF00" gives 0, transparent black.
            const unsigned long long value = std::strtoull(inText.c_str(), &end, 16);
            const bool number = end != inText.c_str() && *end == '\0';
            mCurveColour.mNormal = juce::Colour(number ? uint32_t(value) : 0u);
            repaint();
        });
}

// Ignores the slot it is told and reads mSlot. The full range is announced before the length, so
// receivers have it by the time the new length arrives.
void SampleViewer::OnSampleChanged(uint64_t)
{
    mZoomStart = 0.0;
    mZoomEnd = 1.0;
    mZoomChanged(1.0, 0.0);
    const SampleData* sample = mMemory != nullptr ? mMemory->GetSample(mSlot) : nullptr;
    if (sample != nullptr && sample->channels > 0)
    {
        mLengthChanged(double(float(sample->frames) / sample->sampleRate));
        mSampleLength(int(sample->frames));
        mSampleLengthAndSR(double(sample->frames), double(sample->sampleRate));
    }
    else
    {
        // Without a usable sample the rate is sent as 1, so a receiver that divides frames by rate
        // gets 0 and not 0 / 0.
        mSampleLength(0);
        mSampleLengthAndSR(0.0, 1.0);
    }
    repaint();
}

void SampleViewer::mouseEnter(const juce::MouseEvent& inEvent)
{
    OpenGLRenderedSmartComponent::mouseEnter(inEvent);
    if (mCurveColour.mHover)
        repaint();
}

void SampleViewer::mouseExit(const juce::MouseEvent& inEvent)
{
    OpenGLRenderedSmartComponent::mouseExit(inEvent);
    if (mCurveColour.mHover)
        repaint();
}

void SampleViewer::UpdateLayout()
{
    OpenGLRenderedSmartComponent::UpdateLayout();
    repaint();
}

void SampleViewer::ComputeColumns(const SampleData& inSample, double inZoomStart, double inZoomEnd, float inInnerWidth,
                                  std::array<std::vector<WaveformColumn>, 2>& outColumns)
{
    for (auto& columns : outColumns)
        columns.clear();
    const uint64_t n = inSample.frames;
    const double visible = (inZoomEnd - inZoomStart) * double(n);
    const int count = visible <= 0.0 ? 0 : int(inInnerWidth);
    if (count < 1 || inSample.channels < 1)
        return;
    // Frames per pixel, which picks the method below. With 1000 frames, a zoom of 0.25 to 0.75 and
    // a width of 100, 500 frames are visible, the step is 5 and the first column covers frames 250
    // to 254.
    const float step = float(visible / double(count));
    // Frames before the start or past the end count as silence, since the curve asks for one
    // neighbour before its position and two after it.
    const auto frame = [n](const std::vector<float>& inData, int64_t inIndex) {
        return inIndex < 0 || uint64_t(inIndex) >= n ? 0.0f : inData[size_t(inIndex)];
    };
    for (int channel = 0; channel < std::min(inSample.channels, 2); ++channel)
    {
        const std::vector<float>& data = channel == 0 ? inSample.firstChannel : inSample.secondChannel;
        std::vector<WaveformColumn>& columns = outColumns[size_t(channel)];
        columns.resize(size_t(count));
        float q = float(inZoomStart * double(n));
        if (step >= 1.0f)
        {
            // Columns take half-open ranges, and the next starts where the last ended, so no frame
            // between them is skipped or counted twice. A step of 2.5 from frame 0 ends at 2, 5, 7
            // and 10, giving columns of 2, 3, 2 and 3 frames.
            int64_t start = int64_t(q);
            for (int j = 0; j < count; ++j)
            {
                q += step;
                const int64_t end = std::min<int64_t>(int64_t(q), int64_t(n));
                WaveformColumn& column = columns[size_t(j)];
                column.x = float(j);
                // Inverted limits mark a column that gets no frames: max stays below min, which
                // PaintContent tests for and ComputeBars filters out with lo <= hi.
                column.min = std::numeric_limits<float>::max();
                column.max = -std::numeric_limits<float>::max();
                for (int64_t i = std::clamp<int64_t>(start, 0, int64_t(n)); i < std::clamp<int64_t>(end, 0, int64_t(n)); ++i)
                {
                    column.min = std::min(column.min, data[size_t(i)]);
                    column.max = std::max(column.max, data[size_t(i)]);
                }
                start = end;
            }
        }
        else
        {
            for (int j = 0; j < count; ++j, q += step)
            {
                // floor, unlike a cast, rounds down below zero too, which keeps t in 0..1: q =
                // -0.25 gives i = -1 and t = 0.75.
                const int64_t i = int64_t(std::floor(q));
                const float t = q - float(i);
                const float y = QuinticAt(frame(data, i - 1), frame(data, i), frame(data, i + 1), frame(data, i + 2), t);
                columns[size_t(j)] = {float(j), y, y};
            }
        }
    }
}

void SampleViewer::VisibleColumns(std::array<std::vector<WaveformColumn>, 2>& outColumns) const
{
    for (auto& columns : outColumns)
        columns.clear();
    const SampleData* sample = mMemory != nullptr ? mMemory->GetSample(mSlot) : nullptr;
    if (sample != nullptr && sample->channels > 0)
        ComputeColumns(*sample, mZoomStart, mZoomEnd, float(getWidth()), outColumns);
}

void SampleViewer::PaintContent(juce::Graphics& g)
{
    std::array<std::vector<WaveformColumn>, 2> columns;
    VisibleColumns(columns);
    // With a height of 100 the base class margin is 5 at top and bottom, k is 45 and the centre
    // 50, so a value of 1 reaches y = 5 and -1 reaches 95.
    const float innerHeight = float(getHeight()) - 2.0f * VerticalMargin();
    const float k = innerHeight * 0.5f;
    const float centre = float(getHeight()) * 0.5f;
    g.setColour(mCurveColour.GetColour());
    // One column a pixel from the maximum down to the minimum, at least four scaled pixels thick
    // (y grows downwards here, so a maximum lies above the centre).
    for (const std::vector<WaveformColumn>& channel : columns)
        for (WaveformColumn column : channel)
        {
            if (column.max < column.min)   // a column without frames
                column.min = column.max = 0.0f;
            const float top = centre - column.max * k;
            const float low = std::max(centre - column.min * k, top + 4.0f * GetScale());
            g.fillRect(juce::Rectangle<float>(column.x, top, 1.0f, low - top));
        }
}

std::vector<DiscreteSampleViewer::Bar> DiscreteSampleViewer::ComputeBars(
    const std::array<std::vector<WaveformColumn>, 2>& inColumns, float inHeight, float inBarWidth, float inPadding)
{
    std::vector<Bar> bars;
    const float step = inBarWidth + inPadding;
    const auto n = inColumns[0].size();
    if (step <= 0.0f || n == 0)
        return bars;
    // The last bar needs no padding after it, hence the added inPadding: 96 columns with bars of 6
    // and gaps of 4 give 100 / 10 = 10 bars, the last from 90 to 96.
    const auto count = size_t((float(n) + inPadding) / step);
    // Half a bar width stays free at both ends for the extension added below. At height 100 and
    // bar width 6, k is 47, so full scale spans 0 to 100 and silence 47 to 53, as tall as the bar
    // is wide.
    const float k = (inHeight - inBarWidth) * 0.5f;
    const float half = inBarWidth * 0.5f;
    float edge = 0.0f;
    for (size_t b = 0; b < count; ++b)
    {
        const float next = edge + step;
        float lo = std::numeric_limits<float>::max();
        float hi = -std::numeric_limits<float>::max();
        for (const std::vector<WaveformColumn>& channel : inColumns)
            for (size_t i = size_t(edge); i < std::min(size_t(next), channel.size()); ++i)
            {
                lo = std::min(lo, channel[i].min);
                hi = std::max(hi, channel[i].max);
            }
        if (lo <= hi)   // a range without frames gives no bar
        {
            // From hi above the middle to lo below it, half a bar width further at each end.
            const float middle = inHeight * 0.5f;
            bars.push_back({edge, middle - (hi * k + half), middle - (lo * k - half)});
        }
        edge = next;
    }
    return bars;
}

void DiscreteSampleViewer::PaintContent(juce::Graphics& g)
{
    std::array<std::vector<WaveformColumn>, 2> columns;
    VisibleColumns(columns);
    const float scale = GetScale();
    const float width = mBarWidth * scale;
    // Capped at about half the bar width; a bar width of zero makes the radius negative, which
    // selects the plain rectangle below.
    const float radius = std::min(GetDrawable().GetRoundedCornersSize(), width * 0.5f - 1.1920929e-7f);
    g.setColour(mCurveColour.GetColour());
    for (const Bar& bar : ComputeBars(columns, float(getHeight()), width, mBarPadding * scale))
    {
        const juce::Rectangle<float> area(bar.x, bar.top, width, bar.bottom - bar.top);
        if (radius > 0.0f)
            g.fillRoundedRectangle(area, radius);
        else
            g.fillRect(area);
    }
}

} // namespace Corvane::JuceCorvaneLib
