/*
 * Shows a four-band equaliser as a curve with one draggable handle per enabled band. Refresh is
 * the hub: it copies the parameters into mBands, updates the filter sections, rebuilds the paths
 * in pixels and repaints, so painting works from prepared state. It runs on construction, on a
 * parameter change, on layout and after mouse edits. A press picks the nearest handle and opens
 * gestures, drags write parameters through ApplyDrag, and the release closes the gestures.
 * mSelectedBand counts from 1, with -1 for none, while the other band indices count from 0.
 */
#include "jucecorvanelib/src/widgets/ivoren1/DeprecatedParamEQ.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/CurveAttributes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kLabelFontHeight = 8.0f;
} // namespace

int DeprecatedParamEQ::FrequencyIndex(int inBand)
{
    // The outer bands take three list entries and the inner ones four, the extra one being the Q:
    // 3 + 4 + 4 + 3 = 14. A band out of range uses the nearest one.
    static constexpr int kFirst[DeprecatedParamEQBands::kBands] = {0, 3, 7, 11};
    return kFirst[std::clamp(inBand, 0, DeprecatedParamEQBands::kBands - 1)];
}

DeprecatedParamEQ* DeprecatedParamEQ::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // Later lookups index the list unchecked, so a short one is refused here; surplus ids are
    // accepted.
    if (params.mParamIds.size() < size_t(kParamCount))
        throw CException("param-eq " + inName + ": needs 14 parameters", "Create", __LINE__);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto has = [&](const char* inName) { return XMLUtils::FindAttribute(inName, inNode, style) != nullptr; };
    const auto number = [&](const char* inName, int inDefault) {
        return CurveAttributes::AtoiAttribute(inNode, style, inName, inDefault);
    };
    Attributes attributes;
    attributes.mColour = AColour::GetOptionalColourAttribute("color", inNode, style, ioShared).value_or(juce::Colour(0u));
    attributes.mPointSize = number("point-size", 10);
    attributes.mDbLines = number("dB-lines", 2);
    attributes.mFreqLines = number("freq-lines", 11);
    // Giving one limit alone would silently pair it with the other's default.
    if (has("min-freq") != has("max-freq"))
        throw CException("param-eq " + inName + ": \"min-freq\" and \"max-freq\" go together", "Create", __LINE__);
    attributes.mMinFrequency = number("min-freq", 12);
    attributes.mMaxFrequency = number("max-freq", 20000);
    // The frequency axis is logarithmic: it needs a positive start and a ratio above 1.
    if (attributes.mMinFrequency <= 0 || attributes.mMaxFrequency <= attributes.mMinFrequency)
        throw CException("param-eq " + inName + ": the range needs 0 < \"min-freq\" < \"max-freq\"", "Create", __LINE__);
    const char* limits[8] = {"min1", "max1", "min2", "max2", "min3", "max3", "min4", "max4"};
    // A missing limit stays -1 and is handed on as such to SetBandRange.
    for (size_t i = 0; i < 8; ++i)
        attributes.mBandLimits[i] = number(limits[i], -1);
    // Exactly 1 switches these on; another number counts as off.
    attributes.mDrawGrid = number("draw-grid", 1) == 1;
    attributes.mDrawGlow = number("draw-glow", 0) == 1;
    const std::string pin = XMLUtils::GetResolvedStringAttribute(ioShared, "pin-image", inNode, style, "");
    auto editor = std::make_unique<DeprecatedParamEQ>(inName, params.mParamIds, attributes,
                                                      ioShared.mParamControllerGenerator);
    // A pin that was named but cannot be found is an error, while no name means plain dots. The
    // unique pointer frees the editor when this throws.
    if (!pin.empty() && !editor->SetImageAttribute("pin-image", pin, false))
        throw CException("Can't find image " + pin + " for param-eq ", "Create", __LINE__);
    return editor.release();
}

DeprecatedParamEQ::DeprecatedParamEQ(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                                     const Attributes& inAttributes,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mParamIds(inParamIds),
      mAttributes(inAttributes), mGridColour(inAttributes.mColour.withAlpha(juce::uint8(0x80)))
{
    const int point = inAttributes.mPointSize;
    // The grid needs room for labels at the left and below, and for half a handle at the top. With
    // a point size of 10 the right margin is 10 and the top one 5.
    mLeftMargin = inAttributes.mDrawGrid ? 35 : 0;
    mBottomMargin = inAttributes.mDrawGrid ? 14 : 0;
    mRightMargin = inAttributes.mDrawGrid ? point : 1;
    mTopMargin = inAttributes.mDrawGrid ? point / 2 : 1;
    mBands.SetRange(inAttributes.mMinFrequency, inAttributes.mMaxFrequency);
    // Limits lie in pairs: band 2 takes entries 4 and 5, "min3" and "max3".
    for (int band = 0; band < DeprecatedParamEQBands::kBands; ++band)
        mBands.SetBandRange(band, inAttributes.mBandLimits[size_t(2 * band)], inAttributes.mBandLimits[size_t(2 * band + 1)]);
    SetClickOnMouseDown(true);
    // There is no real size yet; UpdateLayout repeats this once there is one.
    Refresh();
}

DeprecatedParamEQ::~DeprecatedParamEQ()
{
    // Ends gestures still open if the widget goes away during a drag.
    mGesture.CloseAll();
}

float DeprecatedParamEQ::ValueAt(int inListIndex) const
{
    // Takes a position in the parameter list, not a parameter id.
    return GetParameterController(int32_t(mParamIds[size_t(inListIndex)]))->GetValue();
}

void DeprecatedParamEQ::Write(int inListIndex, float inValue)
{
    SetParamValue(int32_t(mParamIds[size_t(inListIndex)]), true, inValue);
}

void DeprecatedParamEQ::Refresh()
{
    for (int band = 0; band < DeprecatedParamEQBands::kBands; ++band)
    {
        const auto b = size_t(band);
        mBands.mFrequency[b] = ValueAt(FrequencyIndex(band));
        mBands.mGain[b] = ValueAt(GainIndex(band));
        // The Q array covers the peak bands alone, so band 1 uses entry 0.
        if (IsPeak(band))
            mBands.mQ[b - 1] = ValueAt(QIndex(band));
        // Rounds up, so a value above 0 means on: 0.2 becomes 1.
        mBands.mEnabled[b] = int(std::ceil(ValueAt(OnIndex(band))));
    }
    // Needs the values read above, and BuildCurve in turn asks the updated sections for
    // magnitudes.
    mBands.UpdateSections();
    BuildCurve();
    repaint();
}

void DeprecatedParamEQ::ParameterValueChanged(int32_t)
{
    // Reads the whole set again whichever parameter changed, since the curve combines all bands.
    Refresh();
}

void DeprecatedParamEQ::UpdateAfterChildrenLoading()
{
    // The height at load is the reference from which stroke width and pin size are scaled later.
    mReferenceHeight = getHeight();
    mPinImageWidth = GetImageAttribute("pin-image").isValid() ? GetImageAttribute("pin-image").getWidth() : 0;
}

void DeprecatedParamEQ::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // The paths hold pixel positions, so a new size makes them stale.
    Refresh();
}

float DeprecatedParamEQ::RowOf(double inLevel) const
{
    const double plotH = PlotHeight();
    // Level 0 lands in the middle and plus or minus kDbRange on the edges. With the bottom at 205
    // and a plot height of 200, level 0 gives row 105. The clamp lets a curve beyond the range run
    // along the edge.
    const double row = double(getHeight() - mBottomMargin) - (kDbRange + inLevel) * plotH / (2.0 * kDbRange);
    return float(std::clamp(row, double(mTopMargin), double(mTopMargin) + plotH));
}

juce::Point<int> DeprecatedParamEQ::HandleOf(int inBand) const
{
    const auto b = size_t(inBand);
    const int x = int(mBands.FrequencyToX(inBand, mBands.mFrequency[b], PlotLeft(), PlotWidth()));
    // A gain of 0.75 in a plot 200 high lies 50 pixels below the top margin. GainValueAt is the
    // inverse and must change along with this.
    return {x, int((1.0f - mBands.mGain[b]) * float(PlotHeight())) + mTopMargin};
}

void DeprecatedParamEQ::BuildCurve()
{
    mCurvePath.clear();
    mFillPath.clear();
    const int left = PlotLeft(), plotW = PlotWidth();
    const double minimum = mBands.GetMinFrequency();
    const double ratio = double(mBands.GetMaxFrequency()) / minimum;
    const auto level = [&](double inFrequency) { return 20.0 * std::log10(mBands.GetMagnitude(inFrequency)); };
    const float baseline = float(PlotHeight()) / 2.0f;
    mCurvePath.startNewSubPath(float(left), RowOf(level(minimum)));
    mFillPath.startNewSubPath(0.0f, baseline);
    // Flat means the first band's gain is centred and each later band is off or centred too.
    bool flat = mBands.mGain[0] == 0.5f;
    for (size_t b = 1; b < size_t(DeprecatedParamEQBands::kBands); ++b)
        flat = flat && (mBands.mEnabled[b] == 0 || mBands.mGain[b] == 0.5f);
    std::vector<float> rows;
    for (int x = left + 1; x <= left + plotW - 1; ++x)
    {
        // Equal pixel steps are equal frequency ratios: with 12 .. 20000 Hz the middle column is
        // about 490 Hz, not 10006.
        const double frequency = minimum * std::pow(ratio, double(x - left) / double(plotW));
        // For a flat curve the response is computed for the first column and then reused.
        rows.push_back(flat && !rows.empty() ? rows.front() : RowOf(level(frequency)));
    }
    if (!flat)
        rows = ParamEQResponse::Smoothed(rows);
    if (!rows.empty())
    {
        // The fill reaches from x = 0 to the full width, past the plot's own edges, and closes
        // along the baseline.
        mFillPath.lineTo(0.0f, rows.front());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // Row 0 belongs to the column after the left edge, where the loop above began.
            const float x = float(left + 1 + int(i));
            mCurvePath.lineTo(x, rows[i]);
            mFillPath.lineTo(x, rows[i]);
        }
        mFillPath.lineTo(float(getWidth()), rows.back());
    }
    mFillPath.lineTo(float(getWidth()), baseline);
    mFillPath.closeSubPath();
}

// The display paints over its parent's background: its own drawable gives only the fill's colour.
void DeprecatedParamEQ::PaintContent(juce::Graphics& g)
{
    const float scale = mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
    if (mAttributes.mDrawGrid)
    {
        PaintGrid(g);
        g.setColour(mAttributes.mColour);
        g.drawRoundedRectangle(float(PlotLeft()), float(PlotTop()), float(PlotWidth()) - 1.5f,
                               float(PlotHeight() - 1), 4.0f, 2.0f);
    }
    g.setColour(mAttributes.mColour);
    if (mAttributes.mDrawGlow)
        ALookAndFeel::GetInstance()->StrokePathWithGlow(g, mCurvePath, mAttributes.mColour, 3.0f * scale, 30.0f * scale);
    else
        g.strokePath(mCurvePath, juce::PathStrokeType(3.0f * scale));
    const juce::Colour fill = mDrawable.mForeground.GetColour();
    // Half the fill's opacity: an alpha of 200 becomes 100.
    const auto half = juce::uint8(std::min(255L, std::lrint(double(fill.getAlpha()) / 2.0)));
    if (!g.getClipBounds().isEmpty() && !mFillPath.isEmpty())
    {
        // Runs vertically from three quarters of the height to one quarter, with the clear stop in
        // the middle. The fill thus fades out near the centre line and keeps half opacity beyond
        // both ends.
        juce::ColourGradient gradient(fill.withAlpha(half), 0.0f, 0.75f * float(getHeight()), fill.withAlpha(half), 0.0f,
                                      0.25f * float(getHeight()), false);
        gradient.addColour(0.5, fill.withAlpha(juce::uint8(0)));
        g.setGradientFill(gradient);
        g.fillPath(mFillPath);
    }
    // Drawn last so that the handles lie over curve and fill.
    PaintHandles(g);
}

void DeprecatedParamEQ::PaintGrid(juce::Graphics& g) const
{
    const int left = PlotLeft(), top = PlotTop(), plotW = PlotWidth(), plotH = PlotHeight(), height = getHeight();
    const int labelW = left - 2;
    const double minimum = mBands.GetMinFrequency();
    const double ratio = double(mBands.GetMaxFrequency()) / minimum;
    g.setFont(juce::Font(kLabelFontHeight));
    const auto label = [&](const std::string& inText, int inX, int inY, int inW) {
        g.setColour(mAttributes.mColour);
        g.drawText(inText, inX, inY, inW, int(kLabelFontHeight), juce::Justification::centred, false);
    };
    const int lines = mAttributes.mFreqLines;
    // A negative count drops the frequency labels and lines; 0 leaves the minimum's label, as the
    // loop and its division do not run.
    if (lines >= 0)
    {
        label(ParamEQResponse::LabelOf(minimum) + "Hz", left - labelW / 2, height - 8, labelW);
        for (int i = 1; i <= lines; ++i)
        {
            // With 11 lines on a plot 440 wide the steps are 40 pixels. The last step gets a label
            // but no line.
            const int x = int(std::floor(double(left) + double(plotW) * i / lines));
            if (i < lines)
            {
                g.setColour(mGridColour);
                g.drawLine(float(x), float(top), float(x), float(height - mBottomMargin));
                label(ParamEQResponse::LabelOf(minimum * std::pow(ratio, double(i) / lines)), x - 3 - labelW / 2,
                      height - 8, labelW);
            }
            else
                label(ParamEQResponse::LabelOf(mBands.GetMaxFrequency()), x - 12 - labelW / 2, height - 8,
                      mRightMargin + labelW);
        }
    }
    const int half = mAttributes.mDbLines;
    // Testing half > 0 also keeps 0 from being a divisor. A setting of 2 gives five labels, but
    // lines at the inner three levels alone.
    for (int i = -half; i <= half && half > 0; ++i)
    {
        const double level = double(kDbRange) * i / half;
        // The same mapping as RowOf, so the lines agree with the curve; change both together.
        const int y = int(std::floor(double(height - mBottomMargin) - (kDbRange + level) * plotH / (2.0 * kDbRange)) + 0.5);
        if (i > -half && i < half)
        {
            g.setColour(i == 0 ? mAttributes.mColour : mGridColour);
            g.drawLine(float(left), float(y), float(left + plotW - 1), float(y));
        }
        label(ParamEQResponse::LabelOf(level) + " db", 0, y - 4, left - 4);
    }
}

void DeprecatedParamEQ::PaintHandles(juce::Graphics& g) const
{
    const juce::Image pin = mPinImageWidth > 0 ? GetImageAttribute("pin-image") : juce::Image();
    const int size = mAttributes.mPointSize;
    for (int band = 0; band < DeprecatedParamEQBands::kBands; ++band)
    {
        if (mBands.mEnabled[size_t(band)] == 0)
            continue;
        const juce::Point<int> at = HandleOf(band);
        g.setColour(mAttributes.mColour);
        if (pin.isValid() && mReferenceHeight > 0)
        {
            // Multiplied before dividing to keep integer precision: a pin 40 wide at twice the
            // reference height becomes 80. It is drawn square whatever the image's height.
            const int side = getHeight() * mPinImageWidth / mReferenceHeight;
            g.drawImage(pin, at.x - side / 2, at.y - side / 2, side, side, 0, 0, pin.getWidth(), pin.getHeight());
            continue;
        }
        g.fillEllipse(float(at.x - size / 2), float(at.y - size / 2), float(size), float(size));
        g.drawText(std::to_string(band + 1), at.x - size / 2, at.y + size / 2 + 2, size, 10,
                   juce::Justification::centred, true);
    }
}

// ---- the mouse ----------------------------------------------------------------------------------

float DeprecatedParamEQ::FrequencyValueAt(int inX) const
{
    // Valid only with a band selected, because the mapping depends on the band's own range.
    return std::clamp(mBands.XToFrequencyValue(mSelectedBand - 1, inX, PlotLeft(), PlotWidth()), 0.0f, 1.0f);
}

float DeprecatedParamEQ::GainValueAt(int inY) const
{
    // The top of the plot is 1 and the bottom 0; a pointer outside stays at the nearer end.
    return std::clamp(1.0f - float(inY - PlotTop()) / float(std::max(1, PlotHeight())), 0.0f, 1.0f);
}

// The vertical value has two meanings: an absolute gain in a plain drag, and the movement since
// the press in a popup drag. The latter changes the Q alone and does nothing on a band without
// one.
void DeprecatedParamEQ::ApplyDrag(float inFrequencyValue, float inVerticalValue, bool inPopup)
{
    const int band = mSelectedBand - 1;
    if (!inPopup)
    {
        Write(FrequencyIndex(band), inFrequencyValue);
        Write(GainIndex(band), inVerticalValue);
    }
    else if (IsPeak(band))
        Write(QIndex(band), std::clamp(mQAtPress - inVerticalValue, 0.0f, 1.0f));
}

void DeprecatedParamEQ::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!TakesMouse())
        return;
    const juce::Point<int> mouse = inEvent.getPosition();
    mSelectedBand = -1;
    float best = 100000.0f;
    for (int band = 0; band < DeprecatedParamEQBands::kBands; ++band)
    {
        const auto b = size_t(band);
        const float dx = float(mBands.FrequencyToX(band, mBands.mFrequency[b], PlotLeft(), PlotWidth())) - float(mouse.x);
        const float dy = float(PlotTop()) + (1.0f - mBands.mGain[b]) * float(PlotHeight()) - float(mouse.y);
        const float distance = dx * dx + dy * dy;
        // Disabled bands cannot be picked, as they have no visible handle. On equal distances the
        // lower band wins.
        if (distance < best && mBands.mEnabled[b] != 0)
        {
            mSelectedBand = band + 1;
            best = distance;
        }
    }
    if (mSelectedBand != -1)
    {
        const bool pin = mPinImageWidth > 0 && mReferenceHeight > 0;
        const double reach = double(getHeight()) * 0.5 * mPinImageWidth / std::max(1, mReferenceHeight);
        // Distances are squared here. A pin is hit within half its drawn width; a dot of size 10
        // has the limit 30, about 5.5 pixels.
        if (pin ? best > float(int(reach * reach)) : best > float(3 * mAttributes.mPointSize))
            mSelectedBand = -1;
    }
    if (mSelectedBand != -1)
    {
        const int band = mSelectedBand - 1;
        // Gestures open before the first write below. The Q's opens in a plain drag too, because
        // the modifiers are read again on each move and the kind of drag can change midway.
        mGesture.Open(GetParameterController(int32_t(mParamIds[size_t(FrequencyIndex(band))])));
        mGesture.Open(GetParameterController(int32_t(mParamIds[size_t(GainIndex(band))])));
        if (IsPeak(band))
        {
            mGesture.Open(GetParameterController(int32_t(mParamIds[size_t(QIndex(band))])));
            // Kept with the press position, so each move is measured from the press and rounding
            // does not add up.
            mQAtPress = mBands.mQ[size_t(band - 1)];
        }
        mPressY = mouse.y;
        const bool popup = inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown();
        // A popup press passes 0 as movement, so it leaves the Q where it was.
        ApplyDrag(FrequencyValueAt(mouse.x), popup ? 0.0f : GainValueAt(mouse.y), popup);
        Refresh();
    }
    SmartComponent::mouseDown(inEvent);
}

void DeprecatedParamEQ::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!TakesMouse())
        return;
    if (mSelectedBand != -1)
    {
        const juce::Point<int> mouse = inEvent.getPosition();
        const bool popup = inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown();
        // Movement as a share of the plot's height, at most one full height either way.
        const float vertical =
            popup ? std::clamp(float(mouse.y - mPressY) / float(std::max(1, PlotHeight())), -1.0f, 1.0f)
                  : GainValueAt(mouse.y);
        ApplyDrag(FrequencyValueAt(mouse.x), vertical, popup);
        Refresh();
    }
    SmartComponent::mouseDrag(inEvent);
}

void DeprecatedParamEQ::mouseUp(const juce::MouseEvent& inEvent)
{
    // A gesture begun ends with its release, even when the view was disabled meanwhile.
    if (mSelectedBand != -1)
    {
        mGesture.CloseAll();
        mSelectedBand = -1;
    }
    // The base class hears of the release only while the view takes the mouse, unlike the gestures
    // closed above.
    if (TakesMouse())
        SmartComponent::mouseUp(inEvent);
}

} // namespace Corvane::JuceCorvaneLib
