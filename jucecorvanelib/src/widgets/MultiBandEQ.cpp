/*
 * Turns a set of equaliser bands into one response curve with a draggable point per band, and
 * turns mouse actions on the points back into band parameters. UpdateLayout sets a frequency for
 * each pixel column; the bands compute their magnitudes at those frequencies, ComputeCurve
 * combines them into pixel rows, and PaintContent draws the rows. A drag, wheel or double click
 * calls the band, whose change comes back through OnBandChanged to refresh the curve and that
 * band's point. mBands and mPoints run in parallel: one index names a band, its point and its
 * "EditedBand" value. Edits share mGesture, which has to be closed when an action ends.
 */
#include "jucecorvanelib/src/widgets/MultiBandEQ.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/CurveMaths.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
constexpr float kQDragPixels = 600.0f;   // a vertical travel of that many pixels spans Q's range
constexpr int kPointReferenceSize = 26;

// The match is exact and case-sensitive; other text throws.
MultiBandEQBand::Type BandTypeOf(const std::string& inText)
{
    if (inText == "LowShelf")
        return MultiBandEQBand::LowShelf;
    if (inText == "HiShelf")
        return MultiBandEQBand::HiShelf;
    if (inText == "Peak")
        return MultiBandEQBand::Peak;
    throw CException("[MultiBandEQ] Unknown band type : " + inText + ".", __FILE__, __LINE__);
}
} // namespace

MultiBandEQ* MultiBandEQ::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // The names must stay in the order of ParamIndex, whose values index mParamIds.
    auto eq = std::make_unique<MultiBandEQ>(
        inName, ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, {"EditedBand", "Scale"}));
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    if (const auto* grid = inNode->first_attribute("grid-color"))
        eq->mGridColour = AColour::GetColourFromAttribute(grid, ioShared);
    eq->mLineThickness = XMLUtils::GetBoundedFloatAttribute(ioShared, "line-thickness", inNode, style, 2.0f);
    eq->mPrettyAlphaAmount = XMLUtils::GetBoundedFloatAttribute(ioShared, "pretty-alpha-amount", inNode, style, 0.4f);
    eq->mAlphaColour =
        AColour::GetOptionalColourAttribute("alpha-color", inNode, style, ioShared).value_or(juce::Colour(0x00FFFFFFu));
    eq->ReadDraggablePointStyle(inNode, ioShared);
    int index = 0;
    for (const Node* band = inNode->first_node("band"); band != nullptr; band = band->next_sibling("band"), ++index)
    {
        const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(band, inName, ioShared, "param", 5);
        XMLUtils::GetRequiredAttribute("type", band, nullptr, "MultiBandEQ");
        MultiBandEQBand::Settings settings;
        settings.mType = BandTypeOf(XMLUtils::GetResolvedStringAttribute(ioShared, "type", band, nullptr, ""));
        settings.mIndex = index;
        settings.mParamIds = params.mParamIds;
        settings.mTitles = params.mParamNames;
        const auto flag = [&](const char* inName) {
            return XMLUtils::GetBoolAttribute(inName, band, nullptr, false, ioShared.mDoubleConstants);
        };
        settings.mDefaultFreqMapping = flag("default-freq-mapping");
        settings.mDefaultGainMapping = flag("default-gain-mapping");
        settings.mDefaultQMapping = flag("default-q-mapping");
        eq->AddBand(std::make_unique<MultiBandEQBand>(*eq, eq.get(), settings, ioShared.mParamControllerGenerator));
    }
    // A press on a point writes its band index as the discrete value, so 5 bands need a parameter
    // with exactly 5 values. An unbound parameter (-1) skips the check.
    if (const int32_t edited = eq->mParamIds[kEditedBand]; edited != -1)
    {
        const int32_t values = eq->GetParameterController(edited)->GetDiscreteValueCount();
        if (size_t(values) != eq->mBands.size())
            throw CException("multibandeq " + inName + ": the number of bands (" + std::to_string(eq->mBands.size()) +
                                 ") must match the number of values in the EditedBand param (" +
                                 std::to_string(values) + ").",
                             __FILE__, __LINE__);
    }
    return eq.release();
}

MultiBandEQ::MultiBandEQ(const std::string& inName, DeclarativeUI::ParamListDescription inDescription)
    : SmartComponent(inName), IViewControlledWithParamList(this, std::move(inDescription), 2)
{
    RegisterColourSlots();
}

MultiBandEQ::~MultiBandEQ()
{
    // The slots capture this and touch the points, so connections go first. Open gestures are
    // closed while the bands still exist, and the bands go while the object they refer to is still
    // whole.
    DisconnectIncoming();
    mGesture.CloseAll();
    mBands.clear();
    mPoints.clear();
}

void MultiBandEQ::RegisterColourSlots()
{
    using Text = const std::string&;
    RegisterSlot<void(Text)>("SetPointsColor", DeclarativeUI::SignatureIndexOf<void(Text)>, [this](Text inText) {
        const juce::Colour colour = AColour::ParseSlotColour(inText);
        // The style keeps the colour too, and only points whose colour differs are repainted.
        mPointStyle.mColour = colour;
        for (auto& point : mPoints)
            if (point->mPointColour != colour)
            {
                point->mPointColour = colour;
                point->repaint();
            }
    });
    RegisterSlot<void(Text)>("SetAlphaColor", DeclarativeUI::SignatureIndexOf<void(Text)>, [this](Text inText) {
        mAlphaColour = AColour::ParseSlotColour(inText);
        repaint();
    });
}

void MultiBandEQ::AddBand(std::unique_ptr<MultiBandEQBand> inBand)
{
    // Read before the move, which leaves inBand null.
    const int index = inBand->GetIndex();
    mBands.push_back(std::move(inBand));
    auto point = std::make_unique<DraggablePoint>(GetTitle() + std::to_string(index), this, index, juce::Point<int>(0, 0),
                                                  kPointReferenceSize);
    // addChildComponent leaves the point invisible; PlacePoint shows it once its band is active.
    // mPoints owns it, the parent only refers to it.
    addChildComponent(point.get());
    mPoints.push_back(std::move(point));
}

// Computes 10^(1 + a * kDecades) as a power of two, 3.321928 being log2(10), with a running from 0
// to 1 across the width. Halfway gives about 548 Hz, the geometric mean of 10 and 30000. A width
// of zero or less gives an empty list.
std::vector<float> MultiBandEQ::ColumnFrequencies(int inWidth)
{
    std::vector<float> columns(size_t(std::max(inWidth, 0)));
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const float a = std::clamp(float(i) / float(inWidth - 1), 0.0f, 1.0f);
        const float f = std::exp2((a * kDecades + 1.0f) * 3.321928f);
        // Keeps float rounding from pushing the end columns just outside the axis.
        columns[i] = std::clamp(f, kMinFrequency, kMaxFrequency);
    }
    return columns;
}

// Linear and not clamped: at a height of 301, 0 dB is row 150 and +30 dB is row -150, above the
// widget.
float MultiBandEQ::RowOf(float inDb, int inHeight)
{
    return ((kMinGain - inDb) / (kMaxGain - kMinGain) + 1.0f) * float(inHeight - 1);
}

float MultiBandEQ::GetScaleFactor() const
{
    const int32_t id = mParamIds[kScale];
    return id == -1 ? 1.0f : GetParameterController(id)->GetValue();
}

// The order matters: the bands need the column frequencies, the curve needs the bands' magnitudes,
// and PlacePoint needs the points' new size to centre them.
void MultiBandEQ::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    mColumnFrequencies = ColumnFrequencies(getWidth());
    mCurve.assign(mColumnFrequencies.size(), 0.0f);
    mMinorColumns.clear();
    mMajorColumns.clear();
    const int side = int(64.0f * GetScale());
    for (auto& point : mPoints)
        point->setBounds(point->getX(), point->getY(), side, side);
    // A line at the first column that reaches each multiple of the decade (major: the decade).
    float decade = 10.0f;
    int exponent = 1;
    float previous = 10.0f;
    for (size_t i = 0; i < mColumnFrequencies.size(); ++i)
    {
        const float f = mColumnFrequencies[i];
        // A line falls where the whole number of decade units changes: from 19.8 to 20.3 Hz it
        // goes from 1 to 2. A column that jumps over several multiples still gets a single line.
        if (std::floor(f / decade) != std::floor(previous / decade))
        {
            mMinorColumns.push_back(int(i));
            // Reaching ten units, for instance 101 Hz with a decade of 10, makes the line major
            // too and moves on to steps of 100. Each major column is thus also in the minor list,
            // which PaintContent relies on.
            if (f / decade >= 10.0f)
            {
                mMajorColumns.push_back(int(i));
                decade = std::pow(10.0f, float(++exponent));
            }
        }
        previous = f;
    }
    for (auto& band : mBands)
    {
        band->SetColumnFrequencies(mColumnFrequencies);
        band->ComputeResponse(false);
    }
    ComputeCurve();
    for (size_t i = 0; i < mPoints.size(); ++i)
        PlacePoint(i);
}

// Multiplying linear magnitudes adds their levels in dB, so the start value 1 stands for 0 dB and
// no active band gives a flat line. Two bands of magnitude 2 make 4, about 12 dB, or roughly row
// 30 at a height of 301. The result is stored as rows, not as levels.
void MultiBandEQ::ComputeCurve()
{
    mCurve.assign(mColumnFrequencies.size(), 1.0f);
    for (const auto& band : mBands)
        if (band->IsActive())
        {
            const auto& magnitudes = band->GetMagnitudes();
            // The second bound covers a band whose response has fewer columns than the curve.
            for (size_t i = 0; i < mCurve.size() && i < magnitudes.size(); ++i)
                mCurve[i] *= magnitudes[i];
        }
    // The floor of 0.000001, or -120 dB, keeps log10 away from zero.
    for (float& c : mCurve)
        c = RowOf(20.0f * std::log10(std::max(c, 0.000001f)), getHeight());
}

void MultiBandEQ::PlacePoint(size_t inIndex)
{
    // AddBand stores the band before its point, so a change reported in between finds no point to
    // place.
    if (inIndex >= mPoints.size())
        return;
    DraggablePoint& point = *mPoints[inIndex];
    const MultiBandEQBand& band = *mBands[inIndex];
    point.setVisible(band.IsActive());
    if (!band.IsActive())
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float f = std::clamp(band.GetFrequency(), kMinFrequency, kMaxFrequency);
    // The inverse of ColumnFrequencies: 1 kHz is 2 decades above 10 Hz, so 2 / 3.477 = 0.575 of
    // the width.
    const float x = std::clamp((std::log10(f) - 1.0f) / kDecades, 0.0f, 1.0f) * (w - 1.0f);
    const float y = RowOf(band.GetGain(), getHeight());
    // The stored position is the centre as a fraction of the size; without a size the division
    // would fail, so the old fraction stays.
    if (w > 0.0f && h > 0.0f)
        point.mNormalisedPosition = {x / w, y / h};
    const float side = float(point.getWidth());
    point.setTopLeftPosition(int(x - side / 2.0f), int(y - side / 2.0f));
}

void MultiBandEQ::MarkSelection()
{
    const int32_t id = mParamIds[kEditedBand];
    if (id == -1)
        return;
    const int selected = CurveMaths::ValueIndexOf(*GetParameterController(id));
    for (size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->SetFilled(int(i) == selected);
}

void MultiBandEQ::ParameterValueChanged(int32_t inParamId)
{
    // Unbound roles hold -1 in mParamIds, so an id of -1 would otherwise match one of them.
    if (inParamId == -1)
        return;
    // Band parameters don't come this way; their changes arrive through OnBandChanged.
    if (inParamId == mParamIds[kEditedBand])
        MarkSelection();
    else if (inParamId == mParamIds[kScale])
        repaint();
}

void MultiBandEQ::OnBandChanged(MultiBandEQBand& /*ioBand*/, int inIndex)
{
    // The curve is recombined from the magnitudes each band already holds, and only the changed
    // band's point needs to move.
    ComputeCurve();
    PlacePoint(size_t(inIndex));
    repaint();
}

void MultiBandEQ::PaintContent(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const float middle = float(h) / 2.0f;
    const float scale = GetScaleFactor();
    g.setColour(GetDrawable().mBackground.GetColour());
    g.fillRect(0, 0, w, h);
    g.setColour(mGridColour);
    g.fillRect(0.0f, middle - 1.0f, float(w), 2.0f);
    // Before the first layout there is no curve, and y(0) below would read past the end.
    if (mCurve.empty())
        return;
    // Stretches the distance from the middle: with the middle at 150 and a scale of 2, row 100 is
    // drawn at 50.
    const auto y = [&](size_t inColumn) { return (mCurve[inColumn] - middle) * scale + middle; };
    const juce::Colour minorColour = mGridColour.withAlpha(juce::uint8(std::min(255, int(std::lround(mGridColour.getAlpha() * 0.5)))));
    juce::Path curve;
    curve.startNewSubPath(0.0f, y(0));
    size_t major = 0, minor = 0;
    // Starting at 1 misses no grid line: column 0 lies at 10 Hz, where UpdateLayout's count
    // begins, so it isn't listed.
    for (size_t j = 1; j < mCurve.size(); ++j)
    {
        // Major is tested first and advances both positions, because the same column is next in
        // the minor list; otherwise minor would stick there and later minor lines would be lost.
        if (major < mMajorColumns.size() && int(j) == mMajorColumns[major])
        {
            g.setColour(mGridColour);
            g.fillRect(int(j), 0, 1, h);
            ++major;
            ++minor;
        }
        else if (minor < mMinorColumns.size() && int(j) == mMinorColumns[minor])
        {
            g.setColour(minorColour);
            g.fillRect(int(j), 0, 1, h);
            ++minor;
        }
        curve.lineTo(float(j), y(j));
    }
    const juce::Colour curveColour = GetDrawable().mForeground.GetColour();
    // The copy is closed along the middle line, so peaks and dips are both filled towards it,
    // while the stroke below uses the open curve.
    juce::Path area = curve;
    area.lineTo(float(w), middle);
    area.lineTo(0.0f, middle);
    area.closeSubPath();
    // Transparent white means that no fill colour was set, so the curve's colour is used.
    const juce::Colour fill = mAlphaColour == juce::Colour(0x00FFFFFFu) ? curveColour : mAlphaColour;
    const float p = mPrettyAlphaAmount;
    // Maps 0..1 to 0..255, so the default 0.4 gives 102; values outside that range are capped.
    const auto alpha = juce::uint8(p <= 0.0f ? 0 : p >= 1.0f ? 255 : int(std::lround(p * 255.0f)));
    if (mCurve.size() > 1 && !g.getClipBounds().isEmpty())
    {
        // Both ends carry the full alpha and the halfway stop has none, which makes the fill fade
        // towards the middle.
        juce::ColourGradient gradient(fill.withAlpha(alpha), 0.0f, 0.0f, fill.withAlpha(alpha), 0.0f, float(h), false);
        gradient.addColour(0.5, fill.withAlpha(juce::uint8(0)));
        g.setGradientFill(gradient);
        g.fillPath(area);
    }
    g.setColour(curveColour);
    g.strokePath(curve, juce::PathStrokeType(mLineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void MultiBandEQ::OnPointMouseDown(DraggablePoint& /*ioPoint*/, int inIndex, juce::Point<int> /*inCentre*/,
                                   const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown())
        mLastQDragHeight = inEvent.getEventRelativeTo(this).position.y;
    // Taken relative to this widget, because the point itself can move under the mouse. It is the
    // start that the first Q step is measured from.
    if (const int32_t id = mParamIds[kEditedBand]; id != -1)
    {
        SetParamDiscreteValue(id, inIndex, false);
        MarkSelection();
    }
}

void MultiBandEQ::OnPointDragged(DraggablePoint& /*ioPoint*/, int inIndex, juce::Point<int> inCentre,
                                 const juce::MouseEvent& inEvent)
{
    MultiBandEQBand& band = *mBands.at(size_t(inIndex));
    const int w = getWidth();
    const int h = getHeight();
    if (inEvent.mods.isLeftButtonDown())
    {
        // Avoids an empty lookup and a division by h - 1 = 0.
        if (mColumnFrequencies.empty() || h < 2)
            return;
        const int column = std::clamp(inCentre.x, 0, w - 1);
        // 0 is the top row and 1 the bottom: at a height of 301, y = 75 gives 0.25, and so -15 +
        // 0.75 * 30 = 7.5 dB.
        const float height = float(std::clamp(inCentre.y, 0, h - 1)) / float(h - 1);
        band.SetFrequencyAndGain(mColumnFrequencies[size_t(column)], kMinGain + (1.0f - height) * (kMaxGain - kMinGain),
                                 mGesture);
    }
    else if (inEvent.mods.isRightButtonDown() || inEvent.mods.isCtrlDown())
    {
        const float y = inEvent.getEventRelativeTo(this).position.y;
        // Each event adds only the travel since the last one: 60 pixels down give +0.1, or -0.1
        // for a band with negative gain.
        float delta = (y - mLastQDragHeight) / kQDragPixels;
        mLastQDragHeight = y;
        if (band.GetGain() < 0.0f)
            delta = -delta;
        band.AddToQ(delta, mGesture);
    }
}

void MultiBandEQ::OnPointMouseUp(DraggablePoint&, int, juce::Point<int>, const juce::MouseEvent&)
{
    // The edits of a drag stay open in mGesture between events, so the release is what ends them.
    mGesture.CloseAll();
}

void MultiBandEQ::OnPointDoubleClicked(DraggablePoint& /*ioPoint*/, int inIndex, const juce::MouseEvent& /*inEvent*/)
{
    MultiBandEQBand& band = *mBands.at(size_t(inIndex));
    // Passing the current frequency back leaves it as it is while the gain goes to 0 dB.
    band.SetFrequencyAndGain(band.GetFrequency(), 0.0f, mGesture);
    mGesture.CloseAll();
}

void MultiBandEQ::OnPointMouseWheel(DraggablePoint& /*ioPoint*/, int inIndex, const juce::MouseEvent& /*inEvent*/,
                                    const juce::MouseWheelDetails& inWheel)
{
    MultiBandEQBand& band = *mBands.at(size_t(inIndex));
    float delta = inWheel.deltaY;
    // Flips the sign when just one of the two holds; a cut band with a reversed wheel keeps it, as
    // the two cancel out.
    if ((band.GetGain() < 0.0f) != inWheel.isReversed)
        delta = -delta;
    band.AddToQ(delta, mGesture);
    // A wheel turn has no release event, so each one closes its own gesture.
    mGesture.CloseAll();
}

} // namespace Corvane::JuceCorvaneLib
