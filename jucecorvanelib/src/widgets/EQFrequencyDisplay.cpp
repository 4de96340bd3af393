/*
 * Draws filter curves and draggable handles over a spectrum and turns mouse gestures into
 * parameter changes. The mode decides where a curve comes from: feedback curves arrive as blocks
 * of floats, the EQ and filter modes compute one curve from their parameters, and the simple mode
 * draws a band through its two handles. A parameter change or drag sets mDirty, and the next timer
 * tick while showing recomputes the curve and asks for a repaint. PaintContent then rebuilds the
 * lines with BuildLayer and draws them, and the OpenGL pass strokes the same lines again.
 * mLayerLock guards these shared lines, which are stored with y pointing up from the bottom edge.
 */
#include "jucecorvanelib/src/widgets/EQFrequencyDisplay.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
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
#include <cstdio>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
// The position of a word is the mode number. The handle counts here, the test order in HitHandle
// and the message tables in Create are indexed by the same number, so a new or moved mode has to
// change all of them together.
constexpr const char* kModeWords[] = {"feedback", "force-eq", "force-filter", "simple-hp-lp"};
constexpr int kHandleCounts[] = {0, 3, 2, 2};
constexpr float kHitRadius = 20.0f;
const std::string kStreamPrefix = "Spectrum Stream";

// The pair "a,b" of 1-based curve numbers as 0-based indexes; none without two numbers.
std::optional<std::pair<std::size_t, std::size_t>> ReadPair(const std::string& inText)
{
    // "1,3" becomes the indexes 0 and 2. atoi yields 0 for text that is no number, which the test
    // for values below 1 rejects. The upper limit is not checked here, because only the callers
    // know the number of curves.
    std::vector<std::string> parts;
    SplitString(inText, parts, ",", true);
    if (parts.size() < 2)
        return std::nullopt;
    const int a = std::atoi(parts[0].c_str());
    const int b = std::atoi(parts[1].c_str());
    if (a < 1 || b < 1)
        return std::nullopt;
    return std::make_pair(std::size_t(a - 1), std::size_t(b - 1));
}
} // namespace

EQSpectrum* EQSpectrum::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // Feedback mode assigns parameters by their order, the other modes by their names. A missing
    // attribute throws, while an unknown curve type returns null and makes no display.
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto required = [&](const char* inAttribute) {
        if (XMLUtils::FindAttribute(inAttribute, inNode, style) == nullptr)
            throw CException(inName + ": Attribute (" + std::string(inAttribute) + ") required not defined", __FILE__,
                             __LINE__);
    };
    required("nb-spectrum-streams");
    const std::size_t streams = XMLUtils::GetBoundedAttribute<std::size_t>("nb-spectrum-streams", inNode, style, 0, 64);
    const bool edited = XMLUtils::GetBoolAttribute("edited-band-param", inNode, style, false, ioShared.mDoubleConstants);
    required("filter-curve-type");
    const std::string word = XMLUtils::GetResolvedStringAttribute(ioShared, "filter-curve-type", inNode, style, "");
    const auto found = std::find_if(std::begin(kModeWords), std::end(kModeWords), [&](const char* w) { return word == w; });
    if (found == std::end(kModeWords))
        return nullptr;
    const int mode = int(found - std::begin(kModeWords));
    const std::vector<uint32_t>& ids = parameters.mParamIds;
    const std::size_t n = ids.size();

    std::vector<uint32_t> streamIds(streams, 0);
    std::vector<uint32_t> modeIds;
    std::vector<uint32_t> feedbackIds;
    int64_t resolution = -1;
    int64_t editedBand = -1;
    if (mode == kFeedback)
    {
        required("nb-filter-feedbacks");
        const std::size_t feedbacks = XMLUtils::GetBoundedAttribute<std::size_t>("nb-filter-feedbacks", inNode, style, 0, 64);
        if (n < streams + feedbacks + 1)
            throw CException(inName + ": not enough stream/feedback parameters provided. nb-spectrum-streams = " +
                                 std::to_string(streams) + " . nb-filter-feedbacks = " + std::to_string(feedbacks),
                             __FILE__, __LINE__);
        // The order is streams, then feedbacks, with the resolution last. With 2 streams and 3
        // feedbacks, six ids split into 0 and 1 for the streams, 2 to 4 for the feedbacks and 5
        // for the resolution. Ids between the feedbacks and the last one are not used.
        streamIds.assign(ids.begin(), ids.begin() + std::ptrdiff_t(streams));
        feedbackIds.assign(ids.begin() + std::ptrdiff_t(streams), ids.begin() + std::ptrdiff_t(streams + feedbacks));
        resolution = ids.back();
    }
    else
    {
        static const char* const kShortOf[] = {"", " force EQ", " force Filter", " Hp Lp"};
        const std::size_t roles = mode == kForceEq ? kEqNames.size() : mode == kForceFilter ? kFilterNames.size() : 2;
        // The edited band counts only where it is asked for and the mode has one. With one stream
        // the simple mode needs 1 + 2 = 3 parameters.
        const std::size_t needed = streams + roles + (edited && mode != kSimpleHpLp ? 1 : 0);
        if (n < needed)
            throw CException(inName + ": not enough spectrum stream +" + kShortOf[mode] + " parameters provided.",
                             __FILE__, __LINE__);
        if (parameters.mParamNames.size() != n)
            throw CException(inName + ": Each parameter must be named.", __FILE__, __LINE__);
        // The ids are stored by role, not in the order given, since HandleParams and ComputeCurve
        // address them by fixed index.
        modeIds.assign(roles, 0);
        std::vector<bool> given(roles, false);
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::string& name = parameters.mParamNames[i];
            const auto role = [&](const auto& inNames) -> int {
                for (std::size_t r = 0; r < inNames.size(); ++r)
                    if (name == inNames[r])
                        return int(r);
                return -1;
            };
            const int r = mode == kForceEq ? role(kEqNames) : mode == kForceFilter ? role(kFilterNames) : role(kBandNames);
            if (r >= 0)
            {
                modeIds[std::size_t(r)] = ids[i];
                given[std::size_t(r)] = true;
                continue;
            }
            if (name == "Edited_Band" && mode != kSimpleHpLp)
            {
                // The name is accepted even when "edited-band-param" is off; the id is then
                // dropped after the loop.
                editedBand = ids[i];
                continue;
            }
            if (name.rfind(kStreamPrefix, 0) == 0 && name.size() > kStreamPrefix.size() + 1)
            {
                // One separator character is skipped after the prefix: "Spectrum Stream 2" gives k
                // = 2 and fills entry 1. A number outside 1 to the stream count falls through to
                // the exception.
                const int k = std::atoi(name.c_str() + kStreamPrefix.size() + 1);
                if (k >= 1 && std::size_t(k) <= streams)
                {
                    streamIds[std::size_t(k - 1)] = ids[i];
                    continue;
                }
            }
            static const char* const kModeText[] = {"", "force-eq", "force-filter", "simple-hp-lp"};
            throw CException(inName + ": unknown parameter for " + kModeText[mode] + " mode.", __FILE__, __LINE__);
        }
        // A role no parameter took leaves the display without its curve's input.
        if (std::find(given.begin(), given.end(), false) != given.end())
            throw CException(inName + ": Each parameter of the " + word + " mode must be given.", __FILE__, __LINE__);
        if (!edited)
            editedBand = -1;
    }
    // Held by a unique_ptr until the return, so an exception from the tooltip registration does
    // not leak the display.
    auto display = std::make_unique<EQSpectrum>(inName, ioShared.mParamControllerGenerator, streamIds, mode, modeIds,
                                                feedbackIds, resolution, editedBand);
    // The simple bands show the selected handle's frequency in the parameter tooltip.
    if (mode == kSimpleHpLp)
    {
        display->IViewControlled::mTooltipEnabled = true;
        IViewControlled::RegisterParamTooltip(display.get(), *display, ioShared.mParamTooltipManager, parameters);
    }
    return display.release();
}

EQSpectrum::EQSpectrum(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       const std::vector<uint32_t>& inStreamIds, int inMode, std::vector<uint32_t> inModeIds,
                       std::vector<uint32_t> inFeedbackIds, int64_t inResolutionId, int64_t inEditedBandId)
    : Spectrum(inName, inGenerator, inStreamIds, 4.0f, [&] {
          // The base class is constructed before the members, so this list reads the id vectors
          // before the initialisers below move them away. A negative resolution or edited band
          // means that the parameter is not present, and it is left out.
          std::vector<uint32_t> others = inFeedbackIds;
          others.insert(others.end(), inModeIds.begin(), inModeIds.end());
          if (inResolutionId >= 0)
              others.push_back(uint32_t(inResolutionId));
          if (inEditedBandId >= 0)
              others.push_back(uint32_t(inEditedBandId));
          return others;
      }()),
      mMode(inMode), mModeIds(std::move(inModeIds)), mResolutionId(inResolutionId), mEditedBandId(inEditedBandId)
{
    // Feedback mode has one curve for each feedback parameter; the other modes have exactly one,
    // which ComputeCurve and BuildLayer reach as the front element.
    mCurves.resize(mMode == kFeedback ? inFeedbackIds.size() : 1);
    for (std::size_t k = 0; k < inFeedbackIds.size(); ++k)
        mCurves[k].mFeedbackId = inFeedbackIds[k];
    // With an edited band a handle is selected from the start, before any value arrives or any
    // click is made.
    if (mEditedBandId >= 0)
        mSelected = 0;
}

void EQSpectrum::InitSpecificFromXML(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    Spectrum::InitSpecificFromXML(inNode, inStyle, ioShared);
    const auto colour = [&](const std::string& inAttribute, juce::Colour inDefault) {
        return AColour::GetOptionalColourAttribute(inAttribute, inNode, inStyle, ioShared).value_or(inDefault);
    };
    const auto number = [&](const std::string& inAttribute, float inDefault) {
        return XMLUtils::GetBoundedAttribute<float>(inAttribute, inNode, inStyle, inDefault, FLT_MAX);
    };
    const float thickness = number("filter-curve-thickness", 4.0f);
    for (std::size_t k = 0; k < mCurves.size(); ++k)
    {
        // A single curve reads the plain attribute names. With several, curve 1 reads
        // "filter-color-1" and so on, and the common thickness stands in where a curve has none of
        // its own.
        const std::string suffix = mCurves.size() > 1 ? "-" + std::to_string(k + 1) : std::string();
        mCurves[k].mColour = colour("filter-color" + suffix, juce::Colour(0xFFFFE4C4));
        mCurves[k].mThickness = mCurves.size() > 1 ? number("filter-curve-thickness" + suffix, thickness) : thickness;
    }
    mRightClickControl = XMLUtils::GetBoolAttribute("enable-right-click-control", inNode, inStyle, false, ioShared.mDoubleConstants);
    mScaleBottom = number("filter-min-db", -30.0f);
    mScaleTop = number("filter-max-db", 20.0f);
    mLegendColour = colour("filter-legend-color", juce::Colour(0xFFFFE4C4));
    mFillColour = colour("fill-between-filters-color", juce::Colour(0xFFFFE4C4));
    mHandleColour = colour("filter-control-points-color", juce::Colour(0xFFFFFFFF));
    mSelectedFill = colour("filter-control-selected-point-fill-color", juce::Colour(0xFF555555));
    mSelectedRing = colour("filter-control-selected-point-border-color", juce::Colour(0xFF555555));
    // Read from the element only, not from the style. A pair that names a curve outside the list
    // is ignored.
    if (const auto* fill = inNode->first_attribute("fill-between-filters"))
        if (const auto pair = ReadPair(std::string(fill->value(), fill->value_size()));
            pair && pair->first < mCurves.size() && pair->second < mCurves.size())
            mFills.push_back(*pair);
    // Shown curves and added fills fade in over that time (one step a pull), eased in.
    const float fadeIn = number("fill-between-filters-fadein", 0.0f);
    // A fade of 500 with a pull period of 40 takes 12 steps. The inner limit prevents a division
    // by zero, the outer one makes a fade at least one step long.
    const int steps = std::max(1, int(fadeIn / float(std::max(GetPullPeriod(), 1))));
    for (Curve& curve : mCurves)
    {
        curve.mFade.mSteps = steps;
        curve.mFade.mEasing = 1;
        curve.mFade.Set(curve.mColour);
    }
    mFillFade.mSteps = steps;
    mFillFade.mEasing = 1;
    // Without a fill at the start the fade rests at zero opacity, so the first fill added by the
    // slot grows from invisible.
    mFillFade.Set(mFills.empty() ? mFillColour.withAlpha(juce::uint8(0)) : mFillColour);
    mSimpleCircle = XMLUtils::GetResolvedStringAttribute(ioShared, "point-style", inNode, inStyle, "double-circle") ==
                    "simple-circle";
    mResetFrequency = XMLUtils::GetBoolAttribute("reset-frequency", inNode, inStyle, true, ioShared.mDoubleConstants);
}

void EQSpectrum::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    // The list is cleared before the mode test, so a display with no selected simple band leaves
    // it empty rather than with old entries.
    ioInfos.clear();
    if (mMode != kSimpleHpLp || mSelected < 0 || mSelected > 1)
        return;
    const auto id = int32_t(mModeIds[std::size_t(mSelected)]);
    const DeclarativeUI::IParameterController* controller = GetParameterController(id);
    // The unit is what follows the number in the parameter's own value text ("300 Hz").
    const std::string valueText = controller->GetValueText();
    // Only the unit is taken from the value text; the number is printed anew without decimals. A
    // value of 1234.6 whose text ends in " Hz" reads "1235 Hz". When there is no unit the shorter
    // format is chosen, and printf ignores the surplus argument.
    const auto space = valueText.rfind(' ');
    const std::string unit = space == std::string::npos ? std::string() : valueText.substr(space + 1);
    char text[64];
    std::snprintf(text, sizeof text, unit.empty() ? "%.0f" : "%.0f %s", double(Displayed(id)), unit.c_str());
    DeclarativeUI::ParamDisplayInfo info;
    info.mParamId = id;
    info.mTitle = GetParamDisplayName(-1);
    info.mText = std::string(text).substr(0, 29);
    info.mColour = mTooltipColour;
    info.mValueNumber = std::to_string(controller->GetValue());
    info.mParamName = GetParamName(id);
    ioInfos.push_back(std::move(info));
}

void EQSpectrum::GetParamDescriptionsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    ioInfos.clear();
    if (mMode != kSimpleHpLp || mSelected < 0 || mSelected > 1)
        return;
    const auto id = int32_t(mModeIds[std::size_t(mSelected)]);
    DeclarativeUI::ParamDisplayInfo info;
    info.mParamId = id;
    info.mTitle = GetParamDisplayName(id);
    info.mText = GetParamValueText(id);
    info.mColour = mTooltipColour;
    ioInfos.push_back(std::move(info));
}

int EQSpectrum::GetHandleCount() const
{
    return kHandleCounts[mMode];
}

float EQSpectrum::Normalised(int64_t inId) const
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(inId));
    // A parameter without a controller counts as 0 here and in Displayed, so the drawing code can
    // use both without a test of its own.
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

float EQSpectrum::Displayed(int64_t inId) const
{
    const DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(inId));
    return controller != nullptr ? controller->ToPlain(std::clamp(controller->GetValue(), 0.0f, 1.0f)) : 0.0f;
}

void EQSpectrum::SetNormalised(int64_t inId, float inValue, bool inNotify)
{
    // Clamping here lets the drag code pass positions beyond the edges. An id without a controller
    // is silently skipped.
    if (DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(inId)))
        controller->SetValue(inNotify, std::clamp(inValue, 0.0f, 1.0f));
}

std::array<int64_t, 3> EQSpectrum::HandleParams(int inHandle) const
{
    // Entry 0 is the frequency, entry 1 the gain or resonance, entry 2 the curve or Q; -1 marks a
    // place the mode has no parameter for. In the EQ mode handle 1 takes the ids stored at 3, 4
    // and 5. Callers test for negative ids before they use the later entries.
    switch (mMode)
    {
    case kForceEq:
        return {mModeIds[std::size_t(3 * inHandle)], mModeIds[std::size_t(3 * inHandle + 1)],
                mModeIds[std::size_t(3 * inHandle + 2)]};
    case kForceFilter: return {mModeIds[std::size_t(2 * inHandle)], mModeIds[std::size_t(2 * inHandle + 1)], -1};
    case kSimpleHpLp: return {mModeIds[std::size_t(inHandle)], -1, -1};
    default: return {-1, -1, -1};
    }
}

float EQSpectrum::HandlePositionOnAxis(float inFrequency) const
{
    // The result is a fraction of the axis, and it is not clamped: a frequency below the minimum
    // gives a negative one. The minimum is raised to at least 1 so that the logarithm never
    // divides by zero. On a logarithmic axis from 20 to 20000, 200 lies at about log(10) /
    // log(1000), a third of the way.
    const float minimum = std::max(1.0f, GetSettings().mMinFrequency);
    const float maximum = GetAnalysis(0).GetMaxFrequency();
    if (GetSettings().mLogAxis)
    {
        const float span = SpectrumAnalysis::FastLog10(maximum / minimum);
        return span != 0.0f ? SpectrumAnalysis::FastLog10(inFrequency / minimum) / span : 0.0f;
    }
    return maximum > minimum ? (inFrequency - minimum) / (maximum - minimum) : 0.0f;
}

juce::Point<float> EQSpectrum::GetHandlePosition(int inHandle) const
{
    // Feedback mode, a bad index or a display without spectra gives the origin. Otherwise the
    // height is worked out from the bottom edge and flipped to screen coordinates at the end.
    if (mMode == kFeedback || inHandle < 0 || inHandle >= GetHandleCount() || GetSpectrumCount() == 0)
        return {};
    const float h = float(getHeight());
    const float columns = float(GetPointCount()) - 1.0f;
    const auto params = HandleParams(inHandle);
    const float x = columns * HandlePositionOnAxis(Displayed(params[0]));
    float y = 0.0f;
    switch (mMode)
    {
    case kForceEq: y = h * std::clamp(Normalised(params[1]), 0.0f, 1.0f); break;
    // The resonance uses only the upper half of the display: with height 200, a value of 0.5 gives
    // 150 from the bottom, so 50 on the screen. mouseDrag holds the inverse, and the two have to
    // change together.
    case kForceFilter: y = h * (0.5f + 0.5f * std::clamp(Normalised(params[1]), 0.0f, 1.0f)); break;
    // The simple handles have a fixed height, a fifth of the way down, and are shifted right by
    // the side padding that mouseDrag takes off again.
    default: return {x + float(getWidth()) * GetPaddingRatio(), h - 0.8f * h};
    }
    return {x, h - y};
}

int EQSpectrum::HitHandle(juce::Point<float> inPoint) const
{
    // The first handle within reach wins, so this order settles overlaps. In the simple mode
    // handle 1 is tried before handle 0. Squared distances are compared, which saves the square
    // root.
    static const int kOrder[][3] = {{}, {0, 1, 2}, {0, 1}, {1, 0}};
    const float radius = kHitRadius * GetScale();
    for (int i = 0; i < GetHandleCount(); ++i)
    {
        const int k = kOrder[mMode][i];
        if (GetHandlePosition(k).getDistanceSquaredFrom(inPoint) < radius * radius)
            return k;
    }
    return -1;
}

void EQSpectrum::UpdateLayout()
{
    Spectrum::UpdateLayout();
    // The width goes out as the wanted resolution, without notification. It matters because
    // BuildLayer draws a curve only when it has exactly one value for each pixel column.
    if (mMode == kFeedback && mResolutionId >= 0)
        if (DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(mResolutionId)))
            controller->SetValue(false, std::clamp(controller->ToNormalised(float(getWidth())), 0.0f, 1.0f));
    mDirty = true;
    repaint();
}

void EQSpectrum::ParameterValueChanged(int32_t inParamId)
{
    bool handled = false;
    // The three tests below do not exclude one another; the base class sees only an id that none
    // of them took.
    for (Curve& curve : mCurves)
        if (curve.mFeedbackId == inParamId)
        {
            const DeclarativeUI::IParameterController* controller = GetParameterController(inParamId);
            const DeclarativeUI::DataBlock data = controller != nullptr ? controller->GetData() : DeclarativeUI::DataBlock{};
            // Whole floats only: a block of 10 bytes gives 2 values. Null data gives an empty
            // curve, which then counts as inactive.
            const std::size_t count = data.mData != nullptr ? data.mSize / sizeof(float) : 0;
            curve.mValues.resize(count);
            if (count > 0)
                std::memcpy(curve.mValues.data(), data.mData, count * sizeof(float));
            double sum = 0.0;
            for (const float v : curve.mValues)
                sum += v;
            // A curve is active while the mean of its values stays below 60; four values must add
            // up to less than 240. A hidden curve still stores its data and state, so it can be
            // shown later without a new block.
            curve.mActive = count > 0 && sum < 60.0 * double(count);
            if (curve.mShown)
                repaint();
            handled = true;
            break;
        }
    if (std::find(mModeIds.begin(), mModeIds.end(), uint32_t(inParamId)) != mModeIds.end())
    {
        // Only marked here. Several changes between two timer ticks then cost a single
        // computation.
        mDirty = true;
        handled = true;
    }
    if (mEditedBandId >= 0 && inParamId == int32_t(mEditedBandId))
    {
        // Turns the normalised value back into a handle index: with three handles 0.5 * 2 rounds
        // to handle 1, with two handles the value is 0 or 1. mouseDown writes the same scale in
        // the other direction.
        const int steps = std::max(1, GetHandleCount() - 1);
        mSelected = std::clamp(int(std::lround(Normalised(mEditedBandId) * float(steps))), 0, GetHandleCount() - 1);
        repaint();
        handled = true;
    }
    if (!handled)
        Spectrum::ParameterValueChanged(inParamId);
}

void EQSpectrum::timerCallback()
{
    Spectrum::timerCallback();
    // While the display is not showing the mark stays set, so the work is done on the first tick
    // after it appears.
    if (!mDirty || !isShowing())
        return;
    if (mMode == kForceEq || mMode == kForceFilter)
        ComputeCurve();
    mDirty = false;
    repaint();
    TriggerOpenGLRepaint();
}

void EQSpectrum::ComputeCurve()
{
    if (GetSpectrumCount() == 0)
        return;
    std::vector<float>& values = mCurves.front().mValues;
    // The band edges of the first analysis give the frequency at each pixel column, which puts the
    // curve on the same axis as the spectrum. Columns past the last edge keep frequency 0. The
    // result has one value per column, the size BuildLayer asks for.
    const std::vector<float>& edges = GetAnalysis(0).GetBandEdges();
    std::vector<float> frequencies(std::size_t(std::max(getWidth(), 0)), 0.0f);
    for (std::size_t j = 0; j < frequencies.size() && j < edges.size(); ++j)
        frequencies[j] = edges[j];
    values.assign(frequencies.size(), 0.0f);
    if (frequencies.empty())
        return;
    if (mMode == kForceEq)
    {
        // Frequencies and gains go in as plain values, the shelf curves in normalised form; Q
        // passes through its own conversion. The indexes are the role order fixed in Create.
        EQResponse::Equaliser eq;
        eq.mLowFrequency = Displayed(mModeIds[0]);
        eq.mLowGain = Displayed(mModeIds[1]);
        eq.mLowCurve = std::clamp(Normalised(mModeIds[2]), 0.0f, 1.0f);
        eq.mBellFrequency = Displayed(mModeIds[3]);
        eq.mBellGain = Displayed(mModeIds[4]);
        eq.mBellQ = EQResponse::BellQ(Normalised(mModeIds[5]));
        eq.mHighFrequency = Displayed(mModeIds[6]);
        eq.mHighGain = Displayed(mModeIds[7]);
        eq.mHighCurve = std::clamp(Normalised(mModeIds[8]), 0.0f, 1.0f);
        EQResponse::EqualiserCurve(eq, frequencies.data(), frequencies.size(), values.data());
        return;
    }
    EQResponse::FilterPair filters;
    filters.mLowPassFrequency = Displayed(mModeIds[0]);
    filters.mLowPassResonance = EQResponse::Resonance(Normalised(mModeIds[1]));
    filters.mHighPassFrequency = Displayed(mModeIds[2]);
    filters.mHighPassResonance = EQResponse::Resonance(Normalised(mModeIds[3]));
    const auto* lowPass = GetParameterController(int32_t(mModeIds[0]));
    const auto* highPass = GetParameterController(int32_t(mModeIds[2]));
    // A filter parked at the end of its range counts as off: the low-pass at its highest
    // frequency, the high-pass at its lowest. A missing controller also switches the filter off.
    filters.mLowPassOn = lowPass != nullptr && filters.mLowPassFrequency < lowPass->ToPlain(1.0f);
    filters.mHighPassOn = highPass != nullptr && filters.mHighPassFrequency > highPass->ToPlain(0.0f);
    EQResponse::FilterCurve(filters, frequencies.data(), frequencies.size(), values.data());
}

void EQSpectrum::BuildLayer()
{
    // The caller must hold mLayerLock; the mutex is not recursive, so this method may not take it
    // itself. Lines, colours and widths are parallel lists, and each push to one needs a push to
    // the other two.
    const float h = float(getHeight());
    const float span = mScaleTop - mScaleBottom;
    mLines.clear();
    mLineColours.clear();
    mLineWidths.clear();
    const std::size_t width = std::size_t(std::max(getWidth(), 0));
    std::vector<std::vector<juce::Point<float>>> points(mCurves.size());
    for (std::size_t k = 0; k < mCurves.size(); ++k)
    {
        const Curve& curve = mCurves[k];
        if (curve.mValues.size() != width || !curve.mActive || span == 0.0f)
            continue;
        // Maps decibels to a height from the bottom: with a scale of -30 to 20 and height 200, 0
        // dB lies at 200 * 30 / 50 = 120. The points are also built for hidden curves, since a
        // fill still fading can need them.
        for (std::size_t j = 0; j < width; ++j)
            points[k].push_back({float(j), h * (curve.mValues[j] - mScaleBottom) / span});
        if (!curve.mShown && !curve.mFade.IsRunning())
            continue;
        // The step is taken here, once for a drawn curve, so the speed of a fade follows the
        // drawings; PaintContent asks for the next one while a fade runs.
        mCurves[k].mFade.Advance();
        mLines.push_back(points[k]);
        mLineColours.push_back(curve.mFade.mCurrent);
        mLineWidths.push_back(curve.mThickness);
    }
    // The fills: closed outlines along one curve and back along the other.
    for (const auto& [a, b] : mFills)
        if (a < points.size() && b < points.size() && !points[a].empty() && points[a].size() == points[b].size() &&
            ((mCurves[a].mShown && mCurves[b].mShown) || mFillFade.IsRunning()))
        {
            mFillFade.Advance();
            std::vector<juce::Point<float>> outline = points[a];
            // Going back along the second curve makes the outline enclose the area between the
            // two; appending it forwards would cross that area.
            outline.insert(outline.end(), points[b].rbegin(), points[b].rend());
            mLines.push_back(outline);
            mLineColours.push_back(mFillFade.mCurrent);
            mLineWidths.push_back(0.0f);   // a fill
        }
    if (mMode != kSimpleHpLp)
        return;
    const float d = float(getWidth()) * GetPaddingRatio();
    // GetHandlePosition answers in screen coordinates, so its y is turned back to the upward
    // direction of the stored lines.
    const auto gl = [h](juce::Point<float> inScreen) { return juce::Point<float>(inScreen.x, h - inScreen.y); };
    const juce::Point<float> h0 = gl(GetHandlePosition(0));
    const juce::Point<float> h1 = gl(GetHandlePosition(1));
    const float hp = Displayed(mModeIds[0]);
    const float lp = Displayed(mModeIds[1]);
    // The flanks rise and fall over the padding width d. With the first frequency below the second
    // the top is flat between the handles, and with equal ones it is a single peak.
    std::vector<juce::Point<float>> band{{h0.x - d, 0.0f}};
    if (hp < lp)
        band.insert(band.end(), {h0, h1});
    else if (hp == lp)
        band.push_back(h0);
    else if (h0.y + h1.y != 0.0f && d != 0.0f)
        band.push_back({((h0.x - d) * h0.y + (h1.x + d) * h1.y) / (h0.y + h1.y),
                        h0.y * h1.y * (h1.x + 2.0f * d - h0.x) / (d * (h0.y + h1.y))});
    band.push_back({h1.x + d, 0.0f});
    mLines.push_back(band);
    mLineColours.push_back(mCurves.front().mColour);
    mLineWidths.push_back(mCurves.front().mThickness);
}

void EQSpectrum::PaintContent(juce::Graphics& g)
{
    Spectrum::PaintContent(g);
    const float h = float(getHeight());
    const float s = GetScale();
    // The lock covers the rebuild as well as the drawing, so the OpenGL pass never reads
    // half-built lines.
    const std::lock_guard<std::mutex> lock(mLayerLock);
    BuildLayer();
    // A fade takes one step a drawing: the next drawing follows while one runs.
    if (mFillFade.IsRunning() ||
        std::any_of(mCurves.begin(), mCurves.end(), [](const Curve& inCurve) { return inCurve.mFade.IsRunning(); }))
        repaint();
    for (std::size_t i = 0; i < mLines.size(); ++i)
    {
        juce::Path path;
        for (std::size_t j = 0; j < mLines[i].size(); ++j)
        {
            // Back from the upward y of the stored lines to the screen's downward y.
            const juce::Point<float> at(mLines[i][j].x, h - mLines[i][j].y);
            if (j == 0)
                path.startNewSubPath(at);
            else
                path.lineTo(at);
        }
        g.setColour(mLineColours[i]);
        if (mLineWidths[i] > 0.0f)
            g.strokePath(path, juce::PathStrokeType(s * mLineWidths[i]));
        else
        {
            path.closeSubPath();
            g.fillPath(path);
        }
    }
    // The handles.
    for (int k = 0; k < GetHandleCount(); ++k)
    {
        const juce::Point<float> p = GetHandlePosition(k);
        // The same radius as in HitHandle, so a handle looks hovered exactly where a press can
        // reach it.
        const bool hovered = p.getDistanceSquaredFrom(mMouse.toFloat()) < (kHitRadius * s) * (kHitRadius * s);
        const auto disc = [&](juce::Colour inColour, float inRadius) {
            g.setColour(inColour);
            g.fillEllipse(p.x - inRadius * s, p.y - inRadius * s, 2.0f * inRadius * s, 2.0f * inRadius * s);
        };
        const auto ring = [&](juce::Colour inColour, float inRadius) {
            g.setColour(inColour);
            g.drawEllipse(p.x - inRadius * s, p.y - inRadius * s, 2.0f * inRadius * s, 2.0f * inRadius * s, 2.0f * s);
        };
        if (mSimpleCircle)
        {
            if (k == mSelected)
            {
                // In the simple style a selected handle is a large disc with a ring, dimmed to
                // half brightness until the mouse is near it.
                disc(hovered ? mSelectedFill : mSelectedFill.withMultipliedBrightness(0.5f), 16.0f);
                ring(mSelectedRing, 16.0f);
            }
            else
                disc(mHandleColour, hovered ? 16.0f : 9.0f);
        }
        else if (hovered || k == mSelected)
        {
            ring(mHandleColour, 20.0f);
            disc(mHandleColour, 8.0f);
        }
        else
        {
            ring(mHandleColour, 14.0f);
            ring(mHandleColour, 8.0f);
        }
    }
    // The dB labels of the curves' scale, on the right.
    const float text = TextHeight();
    const int step = GetDbInterval();
    const int top = int(mScaleTop);
    g.setColour(mLegendColour);
    g.setFont(mDrawable.mText.GetFont());
    // The labels start at the highest multiple of the step at or below a positive top. For a scale
    // of -30 to 20 with step 6 the levels run 18, 12 and down to -24; the bottom itself gets none.
    for (int level = top - top % step; level > int(mScaleBottom); level -= step)
    {
        // Skipping equal scale ends also prevents the division by zero in the next line.
        if (level == top || mScaleTop == mScaleBottom)
            continue;
        const float y = (mScaleTop - float(level)) * h / (mScaleTop - mScaleBottom);
        // A label too close to the upper edge, or above it, is left out.
        if (y > 1.1f * text)
            g.drawText(std::to_string(level) + "dB",
                       juce::Rectangle<float>(float(getWidth()) - 3.0f * text, y - text / 2.0f, 3.0f * text, text),
                       juce::Justification::centredRight, false);
    }
}

void EQSpectrum::RenderOpenGLWithinParentContext()
{
    Spectrum::RenderOpenGLWithinParentContext();
    // What the toolkit's layer paints over this pass holds the curves and handles too: the pass
    // draws the curves again for the pictures that read it.
    using namespace juce::gl;
    const CorvaneContext* context = GetDrawableContext();
    if (context == nullptr || context->mOpenGLContext == nullptr)
        return;
    // Uses the lines from the last PaintContent; until one has run there is nothing to draw.
    const std::lock_guard<std::mutex> lock(mLayerLock);
    for (std::size_t i = 0; i < mLines.size(); ++i)
    {
        // Fills carry the width 0 and are skipped, so this pass repeats only the strokes.
        if (mLineWidths[i] <= 0.0f)
            continue;
        mStrip.clear();
        OpenGLGraphicalUtility::StrokePolyline(mLines[i], GetScale() * mLineWidths[i], mStrip);
        DrawStrip(mStrip, mLineColours[i].getARGB());
    }
}

void EQSpectrum::mouseMove(const juce::MouseEvent& inEvent)
{
    mMouse = inEvent.getPosition();
}

void EQSpectrum::mouseDown(const juce::MouseEvent& inEvent)
{
    mMouse = inEvent.position.roundToInt();
    const int hit = HitHandle(mMouse.toFloat());
    if (hit >= 0)
    {
        // A press that misses all handles ends the dragging state but keeps the selection.
        mDragged = mSelected = hit;
        const juce::Point<float> p = GetHandlePosition(hit);
        // Keeps the handle from jumping to the pointer: with the handle at x 100 and the press at
        // 95 the offset is 5, and a move to 105 puts the handle at 110.
        mDragOffset = {int(p.x) - mMouse.x, int(p.y) - mMouse.y};
        // One gesture of the handle's parameters until the release.
        for (const int64_t id : HandleParams(hit))
            if (id >= 0)
                if (DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(id)))
                {
                    controller->BeginGesture();
                    // Only ids whose gesture really began are remembered, so mouseUp can end
                    // exactly these.
                    mGesture.push_back(id);
                }
    }
    else
    {
        mDragged = -1;
        mDragOffset = {};
    }
    // Handles 0, 1 and 2 become 0, 0.5 and 1 in the EQ mode; with two handles the index is already
    // the normalised value.
    if (mSelected >= 0 && mEditedBandId >= 0)
        SetNormalised(mEditedBandId, mMode == kForceEq ? float(mSelected) / 2.0f : float(mSelected), false);
    repaint();
}

void EQSpectrum::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (mDragged < 0 || (!isEnabled() && !GetReactToMouseWhenDisabled()))
        return;
    mMouse = inEvent.getPosition();
    const juce::Point<int> at = mMouse + mDragOffset;
    const int w = getWidth();
    const float h = float(getHeight());
    const std::vector<float>& edges = GetAnalysis(0).GetBandEdges();
    int column = 0;
    if (mMode == kSimpleHpLp)
    {
        const float p = GetPaddingRatio();
        // The pointer is held inside the padded area and the left padding taken off. For width 400
        // and padding ratio 0.1, x is limited to 40 to 359, which gives columns 0 to 319.
        column = int(std::clamp(float(at.x), float(w) * p, float(w) * (1.0f - p) - 1.0f) - float(w) * p);
    }
    else
        column = std::clamp(at.x, 0, std::max(w - 1, 0));
    // The frequency is read from the same edges that the curve is computed on; a column past them
    // gives 0.
    const float f = std::size_t(column) < edges.size() ? edges[std::size_t(column)] : 0.0f;
    const auto params = HandleParams(mDragged);
    const auto normalisedOf = [&](int64_t inId, float inPlain) {
        const DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(inId));
        return controller != nullptr ? controller->ToNormalised(inPlain) : 0.0f;
    };
    switch (mMode)
    {
    case kForceEq:
        // With right-click control on, a drag with that button leaves frequency and gain alone.
        if (inEvent.mods.isPopupMenu() && mRightClickControl)
            break;
        SetNormalised(params[0], normalisedOf(params[0], f), true);
        // The top edge is 1 and the bottom edge 0, the inverse of GetHandlePosition; SetNormalised
        // cuts off positions outside the display.
        SetNormalised(params[1], 1.0f - float(at.y) / h, true);
        break;
    case kForceFilter:
        SetNormalised(params[0], normalisedOf(params[0], f), true);
        // Measured over the upper half only: with height 200, y 50 gives 0.5, and everything from
        // the middle down ends at 0.
        SetNormalised(params[1], 1.0f - float(at.y) / float(getHeight() / 2), true);
        break;
    case kSimpleHpLp:
        // Each handle is stopped at the other one's frequency, so a drag can bring them together
        // but not past each other.
        if (mDragged == 0)
            SetNormalised(mModeIds[0], normalisedOf(mModeIds[0], std::min(f, Displayed(mModeIds[1]))), true);
        else
            SetNormalised(mModeIds[1], normalisedOf(mModeIds[1], std::max(f, Displayed(mModeIds[0]))), true);
        break;
    default: break;
    }
    mDirty = true;
    repaint();
}

void EQSpectrum::mouseUp(const juce::MouseEvent& inEvent)
{
    mMouse = inEvent.position.roundToInt();
    mDragged = -1;
    for (const int64_t id : mGesture)
        if (DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(id)))
            controller->EndGesture();
    mGesture.clear();
}

void EQSpectrum::ResetToDefault(int64_t inId)
{
    DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(inId));
    if (controller == nullptr)
        return;
    // The reset forms a complete gesture of its own, separate from the ids collected in mGesture.
    controller->BeginGesture();
    controller->SetValue(true, controller->GetDefaultValue());
    controller->EndGesture();
}

void EQSpectrum::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    const int hit = HitHandle(mMouse.toFloat());
    if (hit < 0)
        return;
    const auto params = HandleParams(hit);
    switch (mMode)
    {
    case kForceEq:
        if (inEvent.mods.isPopupMenu() && mRightClickControl)
        {
            // The right button resets only the third parameter of the EQ handle, the curve or Q,
            // which dragging does not change.
            ResetToDefault(params[2]);
            break;
        }
        if (mResetFrequency)
            ResetToDefault(params[0]);
        ResetToDefault(params[1]);
        break;
    case kForceFilter:
        if (mResetFrequency)
            ResetToDefault(params[0]);
        ResetToDefault(params[1]);
        break;
    case kSimpleHpLp: ResetToDefault(params[0]); break;
    default: break;
    }
    mDirty = true;
    repaint();
}

bool EQSpectrum::RegisterSlotImpl(const std::string& inName)
{
    using Text = const std::string&;
    // Slots count curves from 1; anything outside the list gives null. The slots below copy this
    // helper, because they run long after this function has returned.
    const auto curveAt = [this](int inOneBased) -> Curve* {
        return inOneBased >= 1 && std::size_t(inOneBased) <= mCurves.size() ? &mCurves[std::size_t(inOneBased - 1)] : nullptr;
    };
    if (inName == "DisplayFilter")
        RegisterSlot<void(int, int)>(inName, DeclarativeUI::e_void_int_int, [this, curveAt](int inCurve, int inShow) {
            if (Curve* curve = curveAt(inCurve))
            {
                // Hidden at once, shown by fading in.
                curve->mShown = inShow >= 1;
                if (curve->mShown)
                    curve->mFade.StartTowards(curve->mColour);
                else
                    curve->mFade.Set(curve->mColour.withAlpha(juce::uint8(0)));
            }
            repaint();
        });
    else if (inName == "SetFilterMindB" || inName == "SetFilterMaxdB")
    {
        const bool top = inName == "SetFilterMaxdB";
        RegisterSlot<void(int)>(inName, DeclarativeUI::SignatureIndexOf<void(int)>, [this, top](int inValue) {
            (top ? mScaleTop : mScaleBottom) = float(inValue);
            // A repaint is enough, since BuildLayer maps the decibel values to pixels at each
            // drawing and the curve itself does not change.
            repaint();
        });
    }
    else if (inName == "FillBetweenFilters")
        RegisterSlot<void(Text, int)>(inName, DeclarativeUI::SignatureIndexOf<void(Text, int)>, [this](Text inText, int inOn) {
            const auto pair = ReadPair(inText);
            if (!pair || pair->first >= mCurves.size() || pair->second >= mCurves.size())
                return;
            // "1,2" and "2,1" mean the same area, so both orders are compared; adding a fill twice
            // or removing an absent one changes nothing.
            const auto found = std::find_if(mFills.begin(), mFills.end(), [&](const auto& inFill) {
                return inFill == *pair || inFill == std::make_pair(pair->second, pair->first);
            });
            if (inOn != 0 && found == mFills.end())
            {
                mFills.push_back(*pair);
                mFillFade.StartTowards(mFillColour);
            }
            else if (inOn == 0 && found != mFills.end())
            {
                mFills.erase(found);
                mFillFade.Set(mFillColour.withAlpha(juce::uint8(0)));
            }
            repaint();
        });
    else if (inName == "SetFillBetweenFiltersColor" || inName == "SetControlPointsColor" ||
             inName == "SetFilterControlSelectedPointBorderColor")
    {
        // The reference is bound to a member, so the slot can keep it after this function returns,
        // for as long as the display lives.
        juce::Colour& target = inName == "SetFillBetweenFiltersColor" ? mFillColour
                               : inName == "SetControlPointsColor"    ? mHandleColour
                                                                      : mSelectedRing;
        RegisterSlot<void(Text)>(inName, DeclarativeUI::SignatureIndexOf<void(Text)>, [this, &target](Text inText) {
            target = AColour::ParseSlotColour(inText);
            // Fills are drawn with the fade's current colour, so a new fill colour has to go
            // through the fade; the handle colours are read directly at drawing.
            if (&target == &mFillColour)
                mFillFade.StartTowards(mFillColour);
            repaint();
        });
    }
    else if (inName == "SetFilterColor")
        RegisterSlot<void(Text, int)>(inName, DeclarativeUI::SignatureIndexOf<void(Text, int)>,
                                      [this, curveAt](Text inText, int inCurve) {
                                          if (Curve* curve = curveAt(inCurve))
                                          {
                                              curve->mColour = AColour::ParseSlotColour(inText);
                                              curve->mFade.StartTowards(curve->mColour);
                                          }
                                          repaint();
                                      });
    else
        return Spectrum::RegisterSlotImpl(inName);
    return true;
}

} // namespace Corvane::JuceCorvaneLib
