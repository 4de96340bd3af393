/*
 * Draws one LFO cycle, morphed between neighbouring shapes of a configurable list, with the
 * playing position and an optional fade curve on top. Layout fills one table per shape, and
 * RebuildCurve mixes two of them into mCurve, which the painting code only reads.
 * ParameterValueChanged copies parameter values into members and rebuilds or repaints only for
 * what changed. The software and OpenGL paths share one trace description and the same overlays.
 * Mouse drags go to a separate drag helper that edits shape and symmetry.
 */
#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
// The numbers index mTables and are also positions in kShapeNames, as ReadShapeOrder stores them,
// so names, tables and constants must keep one order. The two smooth shapes must stay lowest,
// because RebuildCurve compares shape numbers.
constexpr int32_t kSine = 0;
constexpr int32_t kTriangle = 1;
constexpr int32_t kSquare = 2;
constexpr int32_t kSampleAndHold = 3;
constexpr int32_t kSaw = 4;

bool IsSmooth(int32_t inShape)
{
    return inShape == kSine || inShape == kTriangle;
}

// Maps a position in 0..1 to a level in -1..1. Sine and triangle both start at -1, cross zero at
// 0.25 and peak at 0.5; saw falls from 1 to -1, and any number without a case gives the rising
// ramp.
float ShapeSample(int32_t inShape, float inPosition)
{
    switch (inShape)
    {
    case kSine: return std::sin(inPosition * 6.2831855f - 1.5707964f);
    case kTriangle: return inPosition > 0.5f ? 3.0f - 4.0f * inPosition : 4.0f * inPosition - 1.0f;
    case kSquare:
    case kSampleAndHold: return inPosition <= 0.5f ? 1.0f : -1.0f;
    case kSaw: return 1.0f - 2.0f * inPosition;
    default: return 2.0f * inPosition - 1.0f;
    }
}
} // namespace

LfoShapeScreen* LfoShapeScreen::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    return new LfoShapeScreen(inName, ioShared.mParamControllerGenerator, parameters.mParamIds,
                              parameters.mParamNames);
}

// The ids are copied into the base, not moved, because the body still reads them. Each title that
// equals a role name binds that role twice: by id, to recognise changes, and by entry index, to
// follow a later change of id. Unknown titles bind nothing, and of two equal titles the later
// wins.
LfoShapeScreen::LfoShapeScreen(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               std::vector<uint32_t> inParamIds, const std::vector<std::string>& inTitles)
    : OpenGLRenderedSmartComponent(inName), IViewControlled(inGenerator, inParamIds, this)
{
    if (inParamIds.size() > kRoleCount)
        throw CException("[LfoShapeScreen] Too many parameters.", __FILE__, __LINE__);
    mRoleIds.fill(kNoParam);
    mRoleEntries.fill(-1);
    for (size_t i = 0; i < inTitles.size() && i < inParamIds.size(); ++i)
        for (size_t role = 0; role < kRoleCount; ++role)
            if (inTitles[i] == kRoleNames[role])
            {
                mRoleIds[role] = inParamIds[i];
                mRoleEntries[role] = int32_t(i);
            }
    // The slots hold copies of this small lambda, which itself holds only the widget pointer, so
    // they stay valid after the constructor returns.
    const auto showFade = [this](bool inShown) {
        mFadeShown = inShown;
        repaint();
    };
    RegisterSlot<void()>("DisplayFadeCurve", DeclarativeUI::SignatureIndexOf<void()>, [showFade] { showFade(true); });
    RegisterSlot<void()>("HideFadeCurve", DeclarativeUI::SignatureIndexOf<void()>, [showFade] { showFade(false); });
}

// Most options pass the member's current value as the default, so an absent attribute leaves it
// alone. The shape list must be read before the parameters, because the shape position is scaled
// by the list's length.
void LfoShapeScreen::InitSpecificFromXML(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    const auto& constants = ioShared.mDoubleConstants;
    mUnipolar = XMLUtils::GetBoolAttribute("unipolar", inNode, inStyle, false, constants);
    mGlow = XMLUtils::GetBoolAttribute("draw-glow", inNode, inStyle, mGlow, constants);
    mDrawSampleAndHold = XMLUtils::GetBoolAttribute("draw-snh", inNode, inStyle, mDrawSampleAndHold, constants);
    if (const auto colour = AColour::GetOptionalColourAttribute("fade-color", inNode, inStyle, ioShared))
        mFadeColour = *colour;
    if (const auto colour = AColour::GetOptionalColourAttribute("feedback-color", inNode, inStyle, ioShared))
        mFeedbackColour = *colour;
    mLineThickness = float(XMLUtils::GetBoundedAttribute<double>("line-thickness", inNode, inStyle, mLineThickness,
                                                                 constants, DBL_MAX));
    mFeedbackWidth = float(XMLUtils::GetBoundedAttribute<double>("feedback-width", inNode, inStyle, mFeedbackWidth,
                                                                 constants, DBL_MAX));
    // The attribute gives the dot's diameter in pixels; 8 % of the height unless given.
    const float height = float(std::max(getHeight(), 1));
    const auto diameter = float(XMLUtils::GetBoundedAttribute<double>("feedback-point-size", inNode, inStyle,
                                                                      0.08 * height, constants, DBL_MAX));
    // Kept as a radius relative to the height, so the dot scales when the screen is resized: 16
    // pixels at a height of 200 give 0.04. The height was raised to at least 1 to avoid dividing
    // by zero.
    mFeedbackPointSize = diameter * 0.5f / height;
    if (XMLUtils::FindAttribute("feedback-type", inNode, inStyle) != nullptr)
    {
        const std::string type = XMLUtils::GetStringAttribute("feedback-type", inNode, inStyle, {});
        const auto found = std::find(kFeedbackTypeNames.begin(), kFeedbackTypeNames.end(), type);
        if (found == kFeedbackTypeNames.end())
            throw CException(getName().toStdString() + ": feedback-type: '" + type + "' unknown.", __FILE__, __LINE__);
        // The position in the name list is the type number that the painting code compares with
        // kPoint.
        mFeedbackType = int(found - kFeedbackTypeNames.begin());
    }
    ReadShapeOrder(inNode, inStyle, ioShared);
    // The values the screen opens with, over the shapes just read.
    ParameterValueChanged(-1);
    RebuildCurve();
    repaint();
}

// Translates the names into shape numbers in a local list first, so an unknown name throws with
// the old order still in place. Without the attribute the order stays as it is.
void LfoShapeScreen::ReadShapeOrder(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    if (XMLUtils::FindAttribute("waveforms", inNode, inStyle) == nullptr)
        return;
    std::vector<std::string> names;
    SplitString(XMLUtils::GetResolvedStringAttribute(ioShared, "waveforms", inNode, inStyle, {}), names, ",");
    std::vector<int32_t> order;
    for (const std::string& name : names)
    {
        const auto found = std::find_if(kShapeNames.begin(), kShapeNames.end(),
                                        [&](const char* inShape) { return name == inShape; });
        if (found == kShapeNames.end())
            throw CException(getName().toStdString() + ": waveforms: '" + name + "' not found.", __FILE__, __LINE__);
        order.push_back(int32_t(found - kShapeNames.begin()));
    }
    // A list of commas alone names nothing to draw.
    if (order.empty())
        throw CException(getName().toStdString() + ": waveforms: no shape given.", __FILE__, __LINE__);
    // The list must never be empty: other methods compute size() - 1 unsigned, which would wrap.
    mShapeOrder = std::move(order);
}

// Keeps one sample per pixel column, so 100 pixels sample the positions 0, 0.01 up to 0.99. Tables
// and curve must have the same length before RebuildCurve runs, since it indexes the tables modulo
// the curve's length. A width of zero leaves all of them empty.
void LfoShapeScreen::UpdateLayout()
{
    const int width = std::max(getWidth(), 0);
    const float step = width > 0 ? 1.0f / float(width) : 0.0f;
    for (size_t shape = 0; shape < mTables.size(); ++shape)
    {
        std::vector<float>& table = mTables[shape];
        table.resize(size_t(width));
        float position = 0.0f;
        for (float& sample : table)
        {
            sample = ShapeSample(int32_t(shape), position);
            position = std::min(position + step, 1.0f);
        }
    }
    mCurve.assign(size_t(width), 0.0f);
    RebuildCurve();
    OpenGLRenderedSmartComponent::UpdateLayout();
    repaint();
}

// Call it for bound roles only: the id is looked up and the controller dereferenced without a
// check.
float LfoShapeScreen::ValueOf(Role inRole) const
{
    return GetParameterController(int32_t(mRoleIds[size_t(inRole)]))->GetValue();
}

// Only the setting chosen by the Setting parameter shows its live value; the others show their
// defaults. Returns false when the choice is unchanged, unless forced. With Setting unbound the
// stored index stays in force.
bool LfoShapeScreen::ReadSettings(bool inAlways)
{
    const int32_t index = mRoleIds[kSetting] == kNoParam
                              ? mSettingIndex
                              : ParameterEdits::ValueIndex(*GetParameterController(int32_t(mRoleIds[kSetting])));
    if (!inAlways && index == mSettingIndex)
        return false;
    mSettingIndex = index;
    for (size_t setting = 0; setting < mSettings.size(); ++setting)
    {
        // Relies on the setting roles following kSmooth in the same order as mSettings.
        const uint32_t id = mRoleIds[kSmooth + setting];
        if (id == kNoParam)
            continue;
        const DeclarativeUI::IParameterController* controller = GetParameterController(int32_t(id));
        mSettings[setting] = int32_t(setting) == index ? controller->GetValue() : controller->GetDefaultValue();
    }
    return true;
}

// Takes over a live value only for the setting currently chosen. Smoothing is baked into mCurve
// and needs a rebuild, whereas the fade is only an overlay and needs a repaint while it is shown.
// Key tracking affects nothing drawn.
void LfoShapeScreen::SettingChanged(Role inRole)
{
    const auto setting = size_t(inRole - kSmooth);
    if (inRole == kKeyTrack || int32_t(setting) != mSettingIndex)
        return;
    const float value = ValueOf(inRole);
    if (value == mSettings[setting])
        return;
    mSettings[setting] = value;
    if (inRole == kSmooth)
        RebuildCurve();
    if (inRole == kSmooth || mFadeShown)
        repaint();
}

// A negative id means the opening read and forces all settings to be loaded. Unbound roles keep
// their member values, so the comparisons below see no change for them.
void LfoShapeScreen::ParameterValueChanged(int32_t inParamId)
{
    // The settings: all of them as the screen opens, then as the Setting step or the setting
    // shown changes.
    const auto id = uint32_t(inParamId);
    bool settingsChanged = false;
    if (inParamId < 0)
        settingsChanged = ReadSettings(true);
    else if (id == mRoleIds[kSetting])
        settingsChanged = ReadSettings(false);
    else
        for (const Role role : {kSmooth, kKeyTrack, kFade})
            if (id == mRoleIds[role])
                SettingChanged(role);
    // Every other shown role is read again: a change of any of them redraws the cycle.
    const float shape = mRoleIds[kShape] == kNoParam ? mShapePosition
                                                     : ValueOf(kShape) * float(mShapeOrder.size() - 1);
    const float symmetry = mRoleIds[kSymmetry] == kNoParam ? mSymmetry : ValueOf(kSymmetry);
    const float phase = mRoleIds[kPhase] == kNoParam ? mPhase : ValueOf(kPhase);
    const bool unipolar = mRoleIds[kUnipolar] == kNoParam ? mUnipolar : ValueOf(kUnipolar) > 0.0f;
    // The engine's playing position and, on a sample-and-hold cycle, its value.
    if (const float played = mRoleIds[kPhaseFeedback] == kNoParam ? mPhaseFeedback : ValueOf(kPhaseFeedback);
        played != mPhaseFeedback)
    {
        // The playing position moves only an overlay or the trace's feedback, so the curve isn't
        // rebuilt.
        mPhaseFeedback = played;
        repaint();
    }
    if (const float value = mRoleIds[kValueFeedback] == kNoParam ? mValueFeedback : ValueOf(kValueFeedback);
        value != mValueFeedback)
    {
        mValueFeedback = value;
        // The held value shows only when sample-and-hold takes part in the cycle, as the last
        // rebuild determined.
        if (mSampleAndHoldWeight > 0.0f)
            repaint();
    }
    // Feedback changes usually end here, which spares a rebuild of the whole curve for every
    // movement of the playing position.
    if (!settingsChanged && shape == mShapePosition && symmetry == mSymmetry && phase == mPhase &&
        unipolar == mUnipolar)
        return;
    mShapePosition = shape;
    mSymmetry = symmetry;
    mPhase = phase;
    mUnipolar = unipolar;
    RebuildCurve();
    repaint();
}

// Entry indices stay fixed while ids may move, so the roles are found again by index. Without
// this, changes under the new id would not be recognised.
void LfoShapeScreen::ParamIdChangedAtIndex(size_t inIndex, uint32_t inParamId)
{
    for (size_t role = 0; role < kRoleCount; ++role)
        if (mRoleEntries[role] == int32_t(inIndex))
            mRoleIds[role] = inParamId;
}

bool LfoShapeScreen::TakesDrags() const
{
    return isEnabled() || GetReactToMouseWhenDisabled();
}

void LfoShapeScreen::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!TakesDrags())
        return;
    // With one of the two edits bound the host's edit of its parameter is the undo step, named
    // after it; with both, one step holds a drag that changes direction.
    const bool both = mRoleIds[kShapeEdit] != kNoParam && mRoleIds[kSymmetryEdit] != kNoParam;
    mDrag.Down(inEvent, both && mParameterControllerGenerator != nullptr
                            ? mParameterControllerGenerator->GetUndoTransactions()
                            : nullptr);
}

void LfoShapeScreen::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!TakesDrags())
        return;
    mDrag.Drag(inEvent, *this, DragParams());
    SmartComponent::mouseDrag(inEvent);
}

// Horizontal movement edits symmetry and vertical movement edits shape, with -1 for an unbound
// axis. The id is looked up at each call, so a changed binding takes effect.
ScreenDrag::ParamOfAxis LfoShapeScreen::DragParams()
{
    return [this](bool inHorizontal) {
        const uint32_t id = mRoleIds[inHorizontal ? kSymmetryEdit : kShapeEdit];
        return id == kNoParam ? -1 : int32_t(id);
    };
}

void LfoShapeScreen::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    mDrag.ParamsToDisplay(*this, DragParams(), ioInfos);
}

void LfoShapeScreen::InitAfterAllGUILoaded(SShared& ioShared)
{
    OpenGLRenderedSmartComponent::InitAfterAllGUILoaded(ioShared);
    if (mRoleIds[kShapeEdit] != kNoParam || mRoleIds[kSymmetryEdit] != kNoParam)
        ScreenDrag::RegisterTooltip(*this, *this, ioShared);
}

// Also while disabled: an edit that began stays open no longer than the press.
void LfoShapeScreen::mouseUp(const juce::MouseEvent& inEvent)
{
    mDrag.Up(inEvent, *this, *this);
}

// The cycle morphed from shape A to shape B by the fraction of the shape position; the part before
// the symmetry point is stretched over the first half of the tables, the rest over the second.
void LfoShapeScreen::RebuildCurve()
{
    const size_t count = mCurve.size();
    if (count == 0)
        return;
    const size_t last = mShapeOrder.size() - 1;
    // With four shapes, position 1.5 mixes entries 1 and 2 half and half. At position 3 both picks
    // are entry 3 and the fraction is 0.
    const size_t k = std::min(size_t(std::max(mShapePosition, 0.0f)), last);
    const int32_t shapeA = mShapeOrder[k];
    const int32_t shapeB = mShapeOrder[std::min(k + 1, last)];
    const float f = std::fmod(mShapePosition, 1.0f);
    const std::vector<float>& a = mTables[size_t(shapeA)];
    const std::vector<float>& b = mTables[size_t(shapeB)];
    // Counts fully whenever shape A is sample-and-hold, even while fading away from it; as shape B
    // it counts by the fraction.
    mSampleAndHoldWeight = shapeA == kSampleAndHold ? 1.0f : shapeB == kSampleAndHold ? f : 0.0f;

    const float n = float(count);
    const float s = mSymmetry * n;
    const float half = n / 2.0f;
    const float quarter = n / 4.0f;
    // Smooth shapes start a quarter cycle later, so that all of them start their cycle at zero.
    const float g = shapeA < shapeB ? ((1.0f - 2.0f * f) * quarter) / (1.0f - f) : 0.0f;
    float offset = 0.0f;
    if (IsSmooth(shapeA) && IsSmooth(shapeB))
        offset = quarter;
    else if (IsSmooth(shapeA) != IsSmooth(shapeB))
    {
        // Only one of the two is smooth here, and smooth shapes have the lowest numbers, so shapeA
        // <= shapeB means that A is the smooth one. The start then slides from a quarter to zero,
        // or the other way round, and arrives at fraction 0.5 without a jump.
        if (f >= 0.5f)
            offset = IsSmooth(shapeA) ? 0.0f : quarter;
        else
            offset = shapeA <= shapeB ? g : half * f;
    }
    for (size_t i = 0; i < count; ++i)
    {
        // The offset is measured in table samples, so it is scaled by twice the symmetry to suit
        // the stretched first part. The phase must not be negative, because fmod keeps the sign
        // and the result becomes an unsigned index.
        const float p = std::fmod(offset * 2.0f * s * (1.0f / n) + float(i) + mPhase * n, n);
        // With 100 samples and symmetry 0.25, p = 10 reads table position 20 and p = 40 reads 60.
        // Symmetry 0 always takes the first branch and symmetry 1 the second, so neither divides
        // by zero.
        const float warped = p >= s ? (p - s) * (half / (n - s)) + half : p * half * (1.0f / s);
        const size_t whole = size_t(warped);
        const float t = warped - float(whole);
        const size_t i0 = whole % count;
        // The last sample interpolates towards the first, which closes the cycle.
        const size_t i1 = (whole + 1) % count;
        const float va = a[i1] * t + a[i0] * (1.0f - t);
        const float vb = b[i1] * t + b[i0] * (1.0f - t);
        mCurve[i] = (vb - va) * f + va;
    }
    // The smoothing in the Smooth parameter's own units: a time constant of half that many cycles.
    if (mSettings[0] > 0.0f && mRoleIds[kSmooth] != kNoParam)
    {
        const float value = GetParameterController(int32_t(mRoleIds[kSmooth]))->ToPlain(mSettings[0]);
        // The floor keeps the exponent finite when the plain value is zero or less.
        const float r = std::max(value * 0.5f, 0.000001f);
        // A one-pole low-pass: a plain value of 0.1 over 100 samples gives a time constant of 5
        // samples and a coefficient of about 0.18. It starts from 0, not from the end of the
        // cycle.
        const float a = 1.0f - std::exp(-1.0f / (r * n));
        float y = 0.0f;
        for (float& sample : mCurve)
        {
            y += (sample - y) * a;
            sample = y;
        }
    }
}

std::optional<juce::Path> LfoShapeScreen::FadeOverlay() const
{
    if (!mFadeShown)
        return std::nullopt;
    const float w = float(getWidth()), h = float(getHeight());
    juce::Path overlay;
    // The area under a ramp that climbs from the bottom left to the full height at the fade value,
    // then stays there: a fade of 0.25 on 200 pixels reaches the top at x = 50.
    overlay.addQuadrilateral(0.0f, h, std::clamp(mSettings[2], 0.0f, 1.0f) * w, 0.0f, w, 0.0f, w, h);
    return overlay;
}

// Leaves a tenth of the height free at both ends: at 100 pixels, -1, 0 and 1 lie 10, 50 and 90
// above the bottom.
float LfoShapeScreen::HeightOf(float inValue) const
{
    const float h = float(getHeight());
    return (inValue * 0.5f + 0.5f) * 0.8f * h + 0.1f * h;
}

// Undoes the shift by the phase that RebuildCurve applied, so the marker sits on the drawn curve:
// feedback 0.1 with phase 0.3 gives 0.8. Exactly 0 is left unshifted.
float LfoShapeScreen::PlayedPosition() const
{
    if (mPhaseFeedback == 0.0f)
        return 0.0f;
    const float x = mPhaseFeedback - mPhase;
    return x < 0.0f ? x + 1.0f : x;
}

// A pure sample-and-hold cycle is hidden unless its drawing is switched on; a partial morph into
// it is still traced.
bool LfoShapeScreen::TracesCurve() const
{
    return !mCurve.empty() && !(mSampleAndHoldWeight == 1.0f && !mDrawSampleAndHold);
}

int LfoShapeScreen::TraceMargin() const
{
    const float scale = GetScale();
    // Uses the same 3 and 6 units as the thickness and glow in BuildFunctionTrace; change them
    // together.
    return int(std::ceil(std::max(3.0f * scale, mGlow ? 6.0f * scale : 0.0f)));
}

FunctionTrace LfoShapeScreen::BuildFunctionTrace() const
{
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float scale = GetScale();
    FunctionTrace trace;
    trace.mVertices.reserve(2 * mCurve.size() + 128);
    for (size_t i = 0; i < mCurve.size(); ++i)
    {
        trace.mVertices.push_back(float(i));
        trace.mVertices.push_back(HeightOf(mCurve[i]));
    }
    trace.mPointCount = int(mCurve.size());
    // A strip's upload reads 64 points from its first.
    trace.mVertices.resize(trace.mVertices.size() + 128, 0.0f);
    trace.mLooped = true;
    trace.mThickness = 3.0f * scale;
    trace.mGlowSize = mGlow ? 6.0f * scale : 0.0f;
    trace.mFillUnderCurve = true;
    trace.mAlphaFill = true;
    trace.mBipolar = !mUnipolar;
    trace.mColour = mDrawable.mForeground.GetColour();
    // A dot is drawn apart: the trace shows no feedback then.
    trace.mCurveFeedback = trace.mFillFeedback = mFeedbackType != kPoint;
    // The point type is no trace style, so a valid scanner type stands in while both feedback
    // switches are off.
    trace.mFeedbackType = mFeedbackType == kPoint ? kSmoothScanner : mFeedbackType;
    // A negative width selects a quarter of the screen.
    trace.mFeedbackWidth = mFeedbackWidth >= 0.0f ? mFeedbackWidth * scale : w / 4.0f;
    trace.mFeedbackX0 = trace.mFeedbackX1 = PlayedPosition() * w;
    trace.mFeedbackColour = mFeedbackColour.value_or(trace.mColour);
    trace.mMarginBottom = 0.1f * h;
    return trace;
}

// Gives the dot's centre and radius in pixels, or nothing when the position is 0, another feedback
// type is set or there is no curve.
std::optional<std::pair<juce::Point<float>, float>> LfoShapeScreen::FeedbackDot() const
{
    if (mPhaseFeedback == 0.0f || mFeedbackType != kPoint || mCurve.empty())
        return std::nullopt;
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float x = PlayedPosition() * w;
    float up = 0.0f;
    if (mSampleAndHoldWeight == 0.0f)
    {
        // Along the curve, between its samples; past the last one towards the first.
        const size_t count = mCurve.size();
        // On 100 samples, x = 99.5 lies halfway between sample 99 and sample 0.
        const size_t k = size_t(std::max(x, 0.0f)) % count;
        const float t = x - std::floor(x);
        up = HeightOf(mCurve[k] * (1.0f - t) + mCurve[(k + 1) % count] * t);
    }
    else
    {
        // A held value is the engine's.
        const float v = 2.0f * mValueFeedback - 1.0f;
        up = mUnipolar ? v * 0.8f * h + 0.1f * h : (v * 0.8f * h + h) / 2.0f;
    }
    // Heights were measured upwards, while JUCE's y axis points down.
    return std::make_pair(juce::Point<float>(x, h - up), mFeedbackPointSize * h);
}

void LfoShapeScreen::PaintContent(juce::Graphics& g)
{
    ADrawable& drawable = *GetCurrentDrawable();
    drawable.mBackground.FillShape(g, drawable.ComputeShape(std::nullopt));
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float scale = GetScale();
    // The zero line, heights measured upwards from the bottom edge.
    const float zero = mUnipolar ? h - (0.1f * h - 3.0f * scale) : h / 2.0f;
    const float thickness = mLineThickness * scale;
    const juce::Colour border = drawable.mBorder.GetColour();
    // Draws the line at 80 % of the border's alpha, so 255 becomes 204.
    g.setColour(border.withAlpha(juce::uint8(std::min(255L, std::lround(border.getAlpha() * 0.8f)))));
    g.fillRect(juce::Rectangle<float>(0.0f, zero - 0.5f * thickness, w, thickness));
    // In the texture the program traces the curve, and the overlays follow.
    if (IsPaintingTexture())
        return;
    // The image at its own alpha, not the zero line's.
    g.setOpacity(1.0f);
    if (TracesCurve())
        g.drawImage(mTraceCache.Render(BuildFunctionTrace(), getWidth(), getHeight(), TraceMargin()),
                    juce::Rectangle<float>(0.0f, 0.0f, w, h));
    PaintOverlays(g);
}

void LfoShapeScreen::PaintOverOpenGL(juce::Graphics& g)
{
    PaintOverlays(g);
}

// Shared by both painting paths; the fade goes last and so covers the dot.
void LfoShapeScreen::PaintOverlays(juce::Graphics& g)
{
    if (const auto dot = FeedbackDot())
    {
        g.setColour(mDrawable.mForeground.GetColour());
        g.fillEllipse(juce::Rectangle<float>(2.0f * dot->second, 2.0f * dot->second).withCentre(dot->first));
    }
    if (const auto overlay = FadeOverlay())
    {
        g.setColour(mFadeColour);
        g.fillPath(*overlay);
    }
}

void LfoShapeScreen::RenderOpenGLIntoTexture(float inWidth, float inHeight)
{
    const auto now = std::chrono::steady_clock::now();
    // The first frame adds no time. The clock advances before the early return below, so an
    // animation doesn't leap when the trace reappears.
    if (mLastFrame)
        mTime += float(std::chrono::duration_cast<std::chrono::microseconds>(now - *mLastFrame).count()) * 0.000001f;
    mLastFrame = now;
    if (!TracesCurve())
        return;
    // Puts the origin at the bottom left with y upwards, as the trace's heights expect.
    juce::gl::glOrtho(0, inWidth, 0, inHeight, -10, 10);
    DrawFunctionTrace(GetDrawableContext(), BuildFunctionTrace(), {0.0f, 0.0f, inWidth, inHeight}, TraceMargin(), mTime);
    OpenGLGraphicalUtility::CheckGLError(__FILE__, __LINE__);
}

} // namespace Corvane::JuceCorvaneLib
