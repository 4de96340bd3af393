/*
 * Draws a time ruler divided into musical steps, with grid lines and bar.beat labels whose density
 * follows the available width. Create builds one of three rulers from XML: a fixed one, one that a
 * parameter switches between the step grid and a free axis, or one whose resolution a parameter
 * picks. StepLevel ranks each step from 0 (bar start) to 4 (finest), and ComputeLevels decides
 * which ranks have room for a line or a label. Painting only reads those flags, so ComputeLevels
 * has to run again after a change of width, resolution or step count.
 */
#include "jucecorvanelib/src/widgets/SyncedTimeRuler.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/CurveMaths.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The resolutions of the controlled ruler by its parameter's step.
constexpr int32_t kResolutions[] = {32, 24, 16, 12, 8, 6, 4};
// The grid lines' alpha below the band, by level (0.5, 0.4, 0.3, 0.25, 0.2 of 255).
constexpr uint8_t kGridAlpha[] = {128, 102, 76, 64, 51};

// StepLevel's beat arithmetic is used for these values only; another resolution gets bar lines and
// no finer ones.
bool IsKnownResolution(int32_t inResolution)
{
    return std::find(std::begin(kResolutions), std::end(kResolutions), inResolution) != std::end(kResolutions);
}

// The text may be an expression using the shared named constants; the result is cut towards zero,
// so 7.9 gives 7.
int32_t EvaluatedInt(const rapidxml::xml_attribute<char>* inAttribute, const SShared& inShared)
{
    return int32_t(VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(inAttribute), inShared.mDoubleConstants));
}
} // namespace

// The caller owns the returned ruler. A missing height or length throws, and so does a missing
// resolution when no parameter is bound.
SyncedTimeRuler* SyncedTimeRuler::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared)
{
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto* height = XMLUtils::FindAttribute("ruler_height", inNode, style);
    if (height == nullptr)
        throw CException("Time Ruler - undefined ruler height", __FILE__, __LINE__);
    const auto* length = XMLUtils::FindAttribute("length", inNode, style);
    if (length == nullptr)
        throw CException("Synced Time Ruler - undefined length", __FILE__, __LINE__);
    const bool bound = inNode->first_attribute("param") != nullptr || inNode->first_node("multiple_params") != nullptr;
    const auto* defaultZoom = XMLUtils::FindAttribute("default_zoom", inNode, style);
    const float zoom = defaultZoom != nullptr
                           ? float(VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(defaultZoom),
                                                                             ioShared.mDoubleConstants))
                           : 1.0f;
    const auto* resolutionAttribute = XMLUtils::FindAttribute("resolution", inNode, style);
    if (resolutionAttribute == nullptr && !bound)
        throw CException("Synced Time Ruler - undefined resolution", __FILE__, __LINE__);
    const int32_t resolution = resolutionAttribute != nullptr ? EvaluatedInt(resolutionAttribute, ioShared) : 0;
    const int32_t rulerHeight = EvaluatedInt(height, ioShared);
    // Held by a smart pointer until the end, so that an exception while reading the remaining
    // attributes still frees the ruler.
    std::unique_ptr<SyncedTimeRuler> ruler;
    SyncedTimeRulerControlled* controlled = nullptr;
    uint32_t controlledId = 0;
    if (bound)
    {
        const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
        if (!params.mParamIds.empty())
            ruler = std::make_unique<SyncableTimeRuler>(inName, rulerHeight, zoom, resolution,
                                                        ioShared.mParamControllerGenerator, params.mParamIds);
        else
        {
            controlledId = uint32_t(params.mParamId);
            auto owned = std::make_unique<SyncedTimeRulerControlled>(inName, rulerHeight, zoom,
                                                                     ioShared.mParamControllerGenerator, controlledId);
            // The raw pointer stays valid after the move, since ruler then owns the same object.
            controlled = owned.get();
            ruler = std::move(owned);
        }
    }
    else
        ruler = std::make_unique<SyncedTimeRuler>(inName, rulerHeight, zoom, resolution);
    // The length counts steps, so the time axis runs in steps and not in seconds.
    ruler->mLength = EvaluatedInt(length, ioShared);
    ruler->mMaxZoomFactor = ruler->mLength;
    ruler->mMaxTime = float(ruler->mLength);
    // Has to follow the assignment of mLength, from which the step count for the parameter's
    // current resolution is derived. Without a controller the call changes nothing, and the ruler
    // keeps resolution 32 with one step per unit of length.
    if (controlled != nullptr)
        controlled->ParameterValueChanged(int32_t(controlledId));
    ruler->ReadZoomAttributes(inNode, style);
    // Read last so that it replaces the zoom limit set above. Unlike the other numbers here it is
    // parsed as a plain decimal integer, not as an expression.
    if (const auto* maxZoom = XMLUtils::FindAttribute("max-synced-zoom", inNode, style))
        ruler->mMaxZoomFactor = int32_t(std::strtol(std::string(XMLUtils::AttributeText(maxZoom)).c_str(), nullptr, 10));
    return ruler.release();
}

// The ruler is not ready to paint after construction: Create still has to set its length and its
// time span.
SyncedTimeRuler::SyncedTimeRuler(const std::string& inName, int32_t inRulerHeight, float inDefaultZoom,
                                 int32_t inResolution)
    : TimeRuler(inName, 0.0f, inRulerHeight, inDefaultZoom), mResolution(inResolution)
{
}

// Ranks a step by the coarsest division it falls on: 0 for a bar, 1 for a quarter of a bar, 2 to 4
// for finer ones. At resolution 32, step 32 gives 0, step 8 gives 1, step 2 gives 3 and step 1
// gives 4.
int32_t SyncedTimeRuler::StepLevel(int32_t inStep, int32_t inResolution)
{
    if (inResolution <= 0)
        return inStep == 0 ? 0 : 4;
    const int32_t inBar = inStep % inResolution;
    if (inBar == 0)
        return 0;
    // A resolution outside the grid's own has bars and nothing finer worth a line.
    const int32_t quarter = inResolution / 4;
    if (!IsKnownResolution(inResolution) || quarter == 0)
        return 4;
    const int32_t r = inBar % quarter;
    if (r == 0)
        return 1;
    // Only 8 gets here with a remainder: its quarter is 2 steps, so odd steps are level 2. At 6
    // the quarter is 1 step, which makes each step inside a bar level 1.
    if (inResolution == 6 || inResolution == 8)
        return 2;
    // Triplet resolutions split the quarter in three, the others in four. For 24 that is 6 / 3 = 2
    // steps and for 32 it is 8 / 4 = 2, so odd steps fall to level 4; for 12 and 16 it is 1, so
    // nothing reaches level 4.
    const int32_t d = inResolution % 3 == 0 ? quarter / 3 : quarter / 4;
    return d == 0 || r % d == 0 ? 3 : 4;
}

// Builds "bar", "bar.beat" or "bar.beat.part", all counted from 1. An empty string means that the
// step has no number of its own.
std::string SyncedTimeRuler::FormatBarBeatLabel(int32_t inStep, int32_t inResolution)
{
    const std::string bar = std::to_string(inStep / std::max(inResolution, 1) + 1);
    switch (inResolution)
    {
    case 4: return inStep % 4 == 0 ? bar : bar + "." + std::to_string(inStep % 4 + 1);
    case 6: return inStep % 6 == 0 ? bar : std::string();
    case 8:
    {
        const int32_t r = inStep % 8;
        if (r % 2 != 0)
            return {};
        return r == 0 ? bar : bar + "." + std::to_string(r / 2 + 1);
    }
    case 12:
    case 16:
    case 24:
    case 32:
    {
        // At 16, step 22 lies in bar 2 with r = 6, so beat 6 / 4 + 1 = 2 and u = 2, which gives
        // "2.2.3".
        const int32_t quarter = inResolution / 4;
        const int32_t r = inStep % inResolution;
        if (r == 0)
            return bar;
        std::string text = bar + "." + std::to_string(r / quarter + 1);
        const int32_t u = r % quarter;
        if (inResolution == 24 || inResolution == 32)
        {
            // At 24 and 32 the third number counts pairs of steps: at 32, step 42 has r = 10 and u
            // = 2 and reads "2.2.2", while step 41 stays empty.
            if (u % 2 != 0)
                return {};
            return u == 0 ? text : text + "." + std::to_string(u / 2 + 1);
        }
        return u == 0 ? text : text + "." + std::to_string(u + 1);
    }
    default: return {};
    }
}

// Levels are switched on from coarse to fine, a finer one only if the coarser one fits, so labels
// and lines never skip a rank. Labels demand more free room than lines do.
void SyncedTimeRuler::ComputeLevels(int inWidth)
{
    const juce::Font font = mDrawable.mText.GetFont();
    const float width = float(inWidth);
    const int32_t steps = int32_t(mMaxTime);
    const int32_t r = mResolution;
    const int32_t bars = r > 0 ? steps / r : 0;
    const int32_t rem = r > 0 ? steps % r : 0;
    // Whole bars count four beats each, plus the complete beats of the last partial bar: 40 steps
    // at 16 make 2 bars and 8 steps, hence 8 + 2 = 10 beats.
    const int32_t beats = int32_t(std::floor(float(rem) / (float(r) * 0.25f))) + 4 * bars;
    const bool fineResolution = r == 24 || r == 32;
    // Number of steps at level 3 or coarser. It is 0 for 4, 6 and 8, so the level 3 test passes
    // for them, without effect because StepLevel never returns 3 there.
    const int32_t finerCount = r == 12 || r == 16 ? steps : fineResolution ? steps / 2 : 0;

    const float barWidth = std::ceil(font.getStringWidthFloat("XX.X"));
    const float fullWidth = std::ceil(font.getStringWidthFloat("X.X.X"));
    mLabelLevels.fill(false);
    if (0.85f * width >= float(bars) * barWidth)
    {
        mLabelLevels[0] = true;
        if (0.3f * width >= float(beats) * barWidth)
        {
            mLabelLevels[1] = true;
            if ((r == 6 || r == 8) && barWidth * mMaxTime <= 0.3f * width)
                mLabelLevels[2] = true;
            else if (0.3f * width >= float(finerCount) * fullWidth)
            {
                mLabelLevels[3] = true;
                mLabelLevels[4] = fineResolution && fullWidth * mMaxTime <= 0.3f * width;
            }
        }
    }

    // Lines need about 30 pixels each within 70 % of the width.
    mGridLevels.fill(false);
    // Bar lines stay on at any width. With 64 steps at 16 there are 16 beats, so beat lines need
    // 480 pixels within 70 %, a width of about 686.
    mGridLevels[0] = true;
    if (30.0f * float(beats) <= 0.7f * width)
    {
        mGridLevels[1] = true;
        if ((r == 6 || r == 8) && 30.0f * float(steps) <= 0.7f * width)
            mGridLevels[2] = true;
        else if (30.0f * float(finerCount) <= 0.7f * width)
        {
            mGridLevels[3] = true;
            mGridLevels[4] = fineResolution && 30.0f * float(steps) <= 0.7f * width;
        }
    }
}

void SyncedTimeRuler::UpdateLayout()
{
    TimeRuler::UpdateLayout();
    ComputeLevels(getWidth());
}

void SyncedTimeRuler::PaintContent(juce::Graphics& g)
{
    PaintGrid(g);
}

void SyncedTimeRuler::PaintGrid(juce::Graphics& g)
{
    PaintBand(g);
    // Guards the division below; the negated comparison also turns away a NaN time span.
    if (!(mMaxTime > 0.0f) || getWidth() <= 0)
        return;
    const float ppu = float(getWidth()) / mMaxTime;
    const int band = BandHeight();
    const juce::Font font = mDrawable.mText.GetFont();
    g.setFont(font);
    const int labelWidth =
        int(std::max(std::ceil(font.getStringWidthFloat("XX.X")), std::ceil(font.getStringWidthFloat("X.X.X"))));
    for (int32_t s = 0; float(s) < mMaxTime; ++s)
    {
        const int32_t level = StepLevel(s, mResolution);
        if (!mGridLevels[size_t(level)])
            continue;
        const int x = int(float(s) * ppu);
        g.setColour(mMarkerLineColour);
        if (getHeight() > 0)
            g.fillRect(x, 0, 1, getHeight());
        if (band < getHeight())
        {
            g.setColour(mMarkerLineColour.withAlpha(kGridAlpha[level]));
            g.fillRect(x, band, 1, getHeight() - band);
        }
    }
    // Labels get a second pass so that no later grid line is drawn across them.
    g.setColour(mMarkerTextColour);
    const float offset = 10.0f * GetScale();
    for (int32_t s = 0; float(s) < mMaxTime; ++s)
    {
        // With 16 steps to the bar, steps 0, 64 and 128 keep their labels "1", "5" and "9".
        const int32_t level = StepLevel(s, mResolution);
        // Every fourth bar keeps its number where bar labels are too dense.
        const bool shown = mLabelLevels[size_t(level)] || (level == 0 && mResolution > 0 && s % (4 * mResolution) == 0);
        if (!shown)
            continue;
        g.drawFittedText(FormatBarBeatLabel(s, mResolution), int(offset + float(s) * ppu), 0, labelWidth, band / 2,
                         juce::Justification::centredLeft, 1);
    }
}

SyncableTimeRuler::SyncableTimeRuler(const std::string& inName, int32_t inRulerHeight, float inDefaultZoom,
                                     int32_t inResolution, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     const std::vector<uint32_t>& inParamIds)
    : SyncedTimeRuler(inName, inRulerHeight, inDefaultZoom, inResolution),
      IViewControlled(inGenerator, inParamIds, this),
      mParamIds(inParamIds)
{
}

void SyncableTimeRuler::PaintContent(juce::Graphics& g)
{
    if (mSynced)
        PaintGrid(g);
    else
        PaintFreeAxis(g);
}

// The first id alone drives the switch; changes of the other bound parameters are ignored here. If
// no controller is found, the previous mode stays.
void SyncableTimeRuler::ParameterValueChanged(int32_t inParamId)
{
    if (mParamIds.empty() || inParamId != int32_t(mParamIds.front()))
        return;
    if (const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId))
        mSynced = CurveMaths::ValueIndexOf(*controller) != 0;
    repaint();
}

// Starts at 32, the unit in which the length is counted, until the parameter's value is applied.
SyncedTimeRulerControlled::SyncedTimeRulerControlled(const std::string& inName, int32_t inRulerHeight,
                                                     float inDefaultZoom,
                                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                     uint32_t inParamId)
    : SyncedTimeRuler(inName, inRulerHeight, inDefaultZoom, 32), IViewControlled(inGenerator, {inParamId}, this)
{
}

void SyncedTimeRulerControlled::ParameterValueChanged(int32_t inParamId)
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
    if (controller == nullptr)
        return;
    // The clamp keeps an out-of-range parameter value inside the table.
    const int index = std::clamp(CurveMaths::ValueIndexOf(*controller), 0, int(std::size(kResolutions)) - 1);
    mResolution = kResolutions[index];
    mMaxZoomFactor = 32;
    // The same musical length in steps of the new resolution: a length of 128 at 16 gives 64.
    // Multiplying before the integer division matters, as 16 / 32 alone would be 0; a remainder is
    // dropped.
    mMaxTime = float(mResolution * mLength / 32);
    // A parameter change does not go through UpdateLayout, so the flags are refreshed here before
    // the repaint.
    ComputeLevels(getWidth());
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
