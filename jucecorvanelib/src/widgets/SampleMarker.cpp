/*
 * Draws the trim and loop markers of a sample over a zoomable view and turns mouse drags, slots
 * and parameter changes into limited marker values. Positions are fractions of the sample; XOf and
 * ValueOf convert them to and from pixels through the visible range, so a zoom or layout change
 * rebuilds the handles. GetMarkerAt finds the marker under the mouse, mHovered remembers it and
 * the drag edits it. Parameter changes refresh mMarkerValues and then pass through
 * ApplyMarkerValue. Both paths end in SetMarker, which stores the value and may write the
 * parameter.
 */
#include "jucecorvanelib/src/widgets/SampleMarker.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Indexed by ParamRole and compared with the controllers' names, so both order and spelling count.
// The first four entries also line up with the marker kinds, which are cast to roles when a
// marker's parameter is looked up.
constexpr const char* kMarkerRoleNames[SampleMarker::kRoleCount] = {
    "Sample Start", "Sample End", "Loop Start", "Loop End", "Loop Active", "Tune Position", "Feedback"};
// Stands for "not set": a colour equal to this transparent white is replaced by a fallback or, for
// the loop fill, not painted at all.
const juce::Colour kUnsetMarkerColour{0x00FFFFFFu};
} // namespace

SampleMarker* SampleMarker::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(params);
    if (ids.empty())
        throw CException("Missing parameters for component '" + inName + "' ", __FILE__, __LINE__);
    auto marker = std::make_unique<SampleMarker>(inName, ioShared.mParamControllerGenerator, ids);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto number = [&](const char* inAttribute, double inDefault) {
        return XMLUtils::GetDoubleAttribute(inAttribute, inNode, style, ioShared.mDoubleConstants, inDefault,
                                            std::numeric_limits<double>::max());
    };
    const auto flag = [&](const char* inAttribute, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants);
    };
    const auto colour = [&](const char* inAttribute, juce::Colour inDefault) {
        const rapidxml::xml_attribute<char>* attribute = XMLUtils::FindAttribute(inAttribute, inNode, style);
        return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, ioShared) : inDefault;
    };
    // Both attributes set the least loop width, one in samples and one in milliseconds. Each is
    // used by a different sample-length slot, and both slots write the same mMinimumGap.
    if (XMLUtils::FindAttribute("min-loop-w", inNode, style) != nullptr &&
        XMLUtils::FindAttribute("min-loop-w-in-ms", inNode, style) != nullptr)
        throw CException(std::string("[SampleMarker] Attributes") + "min-loop-w" + " and " + "min-loop-w-in-ms" +
                             " are exclusive for component " + inName,
                         __FILE__, __LINE__);
    marker->mMinLoopWidthSamples = int32_t(number("min-loop-w", 0.0));
    marker->mMinLoopWidthMs = float(number("min-loop-w-in-ms", 1.0));
    marker->mMarkerHeightRatio = float(number("marker-height-ratio", 0.15));
    marker->mMarkerColour = colour("sample-marker-color", marker->mMarkerColour);
    marker->mLoopMarkerColour = colour("loop-marker-color", marker->mLoopMarkerColour);
    marker->mFillOutside = flag("fill-outside-markers", true);
    marker->mHideLoopMarkers = flag("hide-loop-markers-when-unactive", false);
    marker->mHoverColour = colour("marker-hover-color", marker->mHoverColour);
    marker->mPreserveLoopSize = flag("preserve-loop-size", false);
    marker->mBottomLine = flag("with-bottom-line", false);
    marker->mLoopFillColour = colour("loop-fill-color", marker->mLoopFillColour);
    marker->mLoopShape = XMLUtils::GetResolvedStringAttribute(ioShared, "loop-markers-shape", inNode, style, "half") ==
                                 "full"
                             ? 1
                             : 0;
    // The colour members were assigned directly above, past the attribute setters that keep this
    // array in step, so it is filled here once both colours are known.
    marker->mMarkerColours = {marker->mMarkerColour, marker->mMarkerColour, marker->mLoopMarkerColour,
                              marker->mLoopMarkerColour};
    return marker.release();
}

SampleMarker::SampleMarker(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<uint32_t>& inParamIds)
    : OpenGLRenderedSmartComponent(inName), IViewControlled(inGenerator, inParamIds, this)
{
    mRoleIndex.fill(-1);
    for (size_t i = 0; i < inParamIds.size(); ++i)
    {
        // A parameter finds its role by its controller's name, so its place in the list does not
        // matter. Roles without a parameter keep -1, and when two parameters share a name the
        // later one gets the role.
        const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(i);
        if (controller == nullptr)
            continue;
        for (int32_t role = 0; role < kRoleCount; ++role)
            if (controller->GetName() == kMarkerRoleNames[role])
                mRoleIndex[size_t(role)] = int32_t(i);
    }
    RegisterSignal("OptimalZoom", DeclarativeUI::SignatureIndexOf<void(double, double)>, &mOptimalZoom);
    // While constraints are off, ApplyMarkerValue returns at once: parameter values are shown as
    // they come, and MarkerChanged and the double-click reset have no effect on markers. Dragging
    // does not look at this flag and keeps its own limits.
    const auto constraints = [this](bool inOff) { mConstraintsOff = inOff; };
    RegisterSlot<void()>("DeactivateConstraints", DeclarativeUI::SignatureIndexOf<void()>, [constraints] { constraints(true); });
    RegisterSlot<void()>("ActivateConstraints", DeclarativeUI::SignatureIndexOf<void()>, [constraints] { constraints(false); });
    RegisterSlot<void(int, float)>("MarkerChanged", DeclarativeUI::SignatureIndexOf<void(int, float)>,
                                   [this](int inParamId, float inValue) {
                                       ApplyMarkerValue(inParamId, false, inValue);
                                       Repaint();
                                   });
    const std::pair<const char*, MarkerKind> hovers[] = {
        {"TrimStartHover", TrimStart}, {"TrimEndHover", TrimEnd}, {"LoopStartHover", LoopStart},
        {"LoopEndHover", LoopEnd},     {"NoHover", None}};
    for (const auto& [slot, kind] : hovers)
        RegisterSlot<void()>(slot, DeclarativeUI::SignatureIndexOf<void()>, [this, kind = kind] {
            mHovered = kind;
            Repaint();
        });
    // While locked, ParameterValueChanged still takes over the new marker values but neither
    // limits them nor pushes the neighbours.
    RegisterSlot<void(int)>("LockUpdate", DeclarativeUI::SignatureIndexOf<void(int)>,
                            [this](int inLocked) { mUpdateLocked = inLocked != 0; });
    // Turns the least width into a fraction of the sample, the unit of the markers: 441 samples of
    // 44100 give 0.01. Lengths below 1 give no gap instead of a division by zero, and the cap
    // keeps the gap within the whole sample.
    RegisterSlot<void(int)>("SampleLength", DeclarativeUI::SignatureIndexOf<void(int)>, [this](int inFrames) {
        mMinimumGap = inFrames < 1 ? 0.0f : std::min(float(mMinLoopWidthSamples) / float(inFrames), 1.0f);
    });
    RegisterSlot<void(double, double)>("SampleLengthAndSR", DeclarativeUI::SignatureIndexOf<void(double, double)>,
                                       [this](double inFrames, double inRate) {
                                           // The same gap from milliseconds: 10 ms at 48000 Hz are
                                           // 480 frames, which in a sample of 96000 frames is
                                           // 0.005.
                                           mMinimumGap = inFrames < 1.0 ? 0.0f
                                                                        : std::min(float(inRate) * 0.001f *
                                                                                       mMinLoopWidthMs / float(inFrames),
                                                                                   1.0f);
                                       });
    RegisterSlot<void()>("SendOptimalZoom", DeclarativeUI::SignatureIndexOf<void()>, [this] {
        // The order is length, then start, as NewZoom expects it: trim markers at 0.25 and 0.75
        // send 0.5 and 0.25.
        mOptimalZoom(double(mMarkerValues[TrimEnd] - mMarkerValues[TrimStart]), double(mMarkerValues[TrimStart]));
    });
    RegisterSlot<void(double, double)>("NewZoom", DeclarativeUI::SignatureIndexOf<void(double, double)>,
                                       [this](double inLength, double inStart) {
                                           mVisibleStart = float(inStart);
                                           mVisibleLength = float(inLength);
                                           UpdateMarkerShapes();
                                           Repaint();
                                       });
}

void SampleMarker::Repaint()
{
    repaint();
}

float SampleMarker::XOf(float inValue) const
{
    // With a width of 400 and a visible range that starts at 0.25 and is 0.5 long, the value 0.5
    // lands at x = 200. Values outside the visible range give x outside the component, and the
    // visible length must not be zero.
    return mMargin + (inValue - mVisibleStart) * mDrawingWidth / mVisibleLength;
}

float SampleMarker::ValueOf(float inX) const
{
    // The inverse of XOf: in the same view x = 100 gives 100 * 0.5 / 400 + 0.25 = 0.375. The
    // result is not limited to 0..1, so mouseDrag clamps it.
    return (inX - mMargin) * mVisibleLength / mDrawingWidth + mVisibleStart;
}

int32_t SampleMarker::RoleParamId(ParamRole inRole) const
{
    const int32_t index = mRoleIndex[size_t(inRole)];
    return index < 0 ? -1 : int32_t(GetParamIdFromIdx(index));
}

int32_t SampleMarker::RoleOfIndex(int32_t inIndex) const
{
    for (int32_t role = 0; role < kRoleCount; ++role)
        if (mRoleIndex[size_t(role)] == inIndex)
            return role;
    return -1;
}

float SampleMarker::RoleValue(ParamRole inRole) const
{
    return GetParameterController(RoleParamId(inRole))->GetValue();
}

// ---- geometry --------------------------------------------------------------------------------

void SampleMarker::UpdateMarkerShape(MarkerKind inKind)
{
    // Handles are triangles whose upright edge lies on the marker line and whose tip points into
    // the marked range. With a height of 100 and a ratio of 0.15, trim handles take y 0 to 15 with
    // the tip at 7.5, and loop handles take 85 to 100. The loop tip sits at the bottom edge for
    // shape 0 and at 92.5, halfway up the handle, for shape 1.
    const float h = float(getHeight());
    const float r = mMarkerHeightRatio;
    const float e = XOf(mMarkerValues[size_t(inKind)]);
    const float y3 = mLoopShape == 0 ? h : (1.0f - r / 2.0f) * h;
    std::vector<Triangle>& shape = mHandleShapes[size_t(inKind)];
    shape.clear();
    switch (inKind)
    {
    case TrimStart: shape.push_back({{{e, h * r}, {e + h * r, h * r / 2.0f}, {e, 0.0f}}}); break;
    case TrimEnd: shape.push_back({{{e, h * r}, {e - h * r, h * r / 2.0f}, {e, 0.0f}}}); break;
    case LoopStart: shape.push_back({{{e, (1.0f - r) * h}, {e, h}, {e + h * r, y3}}}); break;
    case LoopEnd: shape.push_back({{{e, (1.0f - r) * h}, {e, h}, {e - h * r, y3}}}); break;
    case None: break;
    }
}

void SampleMarker::UpdateMarkerShapes()
{
    for (const MarkerKind kind : {TrimStart, TrimEnd, LoopStart, LoopEnd})
        UpdateMarkerShape(kind);
    Repaint();
}

void SampleMarker::UpdateLayout()
{
    OpenGLRenderedSmartComponent::UpdateLayout();
    mMargin = 0.0f;
    // XOf needs the margin and the drawing width, so both are set before the shapes are rebuilt.
    mDrawingWidth = float(getWidth()) - 2.0f * mMargin;
    UpdateMarkerShapes();
}

SampleMarker::MarkerKind SampleMarker::GetMarkerAt(float inX, float inY) const
{
    const bool loopHidden = mHideLoopMarkers && !mLoopActive;
    MarkerKind found = None;
    // Leaving out the last two kinds drops the hidden loop handles; this relies on the trim kinds
    // coming first.
    const int kinds = loopHidden ? 2 : 4;
    for (int kind = 0; kind < kinds && found == None; ++kind)
        for (const Triangle& t : mHandleShapes[size_t(kind)])
        {
            // Barycentric test on the edges c - a and b - a.
            const juce::Point<float> v0 = t[2] - t[0], v1 = t[1] - t[0], v2 = juce::Point<float>(inX, inY) - t[0];
            // The point is written as a + u * (c - a) + w * (b - a), and it lies inside when u and
            // w are not negative and their sum is at most 1. A triangle without area, as in a
            // component of zero height, makes the denominator zero and is skipped.
            const float d00 = v0.x * v0.x + v0.y * v0.y, d01 = v0.x * v1.x + v0.y * v1.y;
            const float d11 = v1.x * v1.x + v1.y * v1.y, d20 = v2.x * v0.x + v2.y * v0.y;
            const float d21 = v2.x * v1.x + v2.y * v1.y;
            const float denominator = d00 * d11 - d01 * d01;
            if (denominator == 0.0f)
                continue;
            const float u = (d11 * d20 - d01 * d21) / denominator;
            const float w = (d00 * d21 - d01 * d20) / denominator;
            if (u >= 0.0f && w >= 0.0f && u + w <= 1.0f)
            {
                found = MarkerKind(kind);
                break;
            }
        }
    if (found == None)
    {
        // Away from the handles, the marker line itself can be grabbed. The upper half offers the
        // trim markers and the lower half the loop markers; hidden loop markers leave the whole
        // height to the trim pair. The reach equals the handle size, 15 pixels for a height of 100
        // and a ratio of 0.15, and the start marker is tried first.
        const bool top = inY <= float(getHeight()) / 2.0f || loopHidden;
        for (const MarkerKind kind : top ? std::array<MarkerKind, 2>{TrimStart, TrimEnd}
                                         : std::array<MarkerKind, 2>{LoopStart, LoopEnd})
            if (std::abs(XOf(mMarkerValues[size_t(kind)]) - inX) < float(getHeight()) * mMarkerHeightRatio)
            {
                found = kind;
                break;
            }
    }
    // Markers on top of each other are pulled apart from the one that can move.
    const float trimStartX = XOf(mMarkerValues[TrimStart]);
    // With both trim markers at the left edge the start would always be found first, yet it has no
    // room to move left and the end blocks it on the right. Handing out the end marker keeps the
    // pair separable.
    if (found == TrimStart && XOf(mMarkerValues[TrimEnd]) <= trimStartX + 1.5f && trimStartX == 0.0f)
        found = TrimEnd;
    const float loopStartX = XOf(mMarkerValues[LoopStart]);
    // The same for a loop squeezed against the trim start: only its end can still move away.
    if (found == LoopStart && loopStartX <= trimStartX + 1.5f && XOf(mMarkerValues[LoopEnd]) <= loopStartX + 1.5f)
        found = LoopEnd;
    return found;
}

// ---- editing ---------------------------------------------------------------------------------

void SampleMarker::SetMarker(MarkerKind inKind, float inValue, bool inWrite)
{
    // The value is stored before the parameter is written, so code that runs in response to the
    // write finds the new value here. Markers whose role has no parameter still move on screen.
    mMarkerValues[size_t(inKind)] = inValue;
    UpdateMarkerShape(inKind);
    const int32_t id = RoleParamId(ParamRole(inKind));
    if (inWrite && id != -1)
        SetParamValue(id, false, inValue);
}

bool SampleMarker::hitTest(int inX, int inY)
{
    // Claiming only the spots where a marker can be grabbed lets the mouse reach components behind
    // the rest of the area.
    return SmartComponent::hitTest(inX, inY) && GetMarkerAt(float(inX), float(inY)) != None;
}

void SampleMarker::mouseMove(const juce::MouseEvent& inEvent)
{
    // The drag and the double click act on this stored marker and do not search again. JUCE sends
    // no mouseMove while a button is held, so a drag keeps its marker even when it crosses another
    // one.
    mHovered = GetMarkerAt(inEvent.position.x, inEvent.position.y);
    setMouseCursor(mHovered != None ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    Repaint();
}

void SampleMarker::mouseExit(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mHovered = None;
    Repaint();
}

void SampleMarker::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDoubleClick(inEvent);
    if (mHovered == None)
        return;
    // The default value goes through the usual limits, and forcing makes SetMarker write the
    // parameter even when the limits leave the value unchanged.
    const int32_t id = RoleParamId(ParamRole(mHovered));
    if (id != -1)
        ApplyMarkerValue(id, true, GetParameterController(id)->GetDefaultValue());
}

void SampleMarker::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (mHovered == None)
        return;
    const float p = std::clamp(ValueOf(inEvent.position.x), 0.0f, 1.0f);
    const float g = mMinimumGap;
    // These are references into mMarkerValues, so after a SetMarker on a neighbour the lines below
    // read its moved value.
    float& trimStart = mMarkerValues[TrimStart];
    float& trimEnd = mMarkerValues[TrimEnd];
    float& loopStart = mMarkerValues[LoopStart];
    float& loopEnd = mMarkerValues[LoopEnd];
    float w = 0.0f;
    switch (mHovered)
    {
    case TrimStart:
        // The start stops one gap before the trim end: with the end at 0.5 and a gap of 0.01, a
        // mouse at 0.6 gives 0.49. Loop markers that would fall outside are pushed along, and the
        // flag notes that this happened while the loop was inactive.
        w = p < 0.0f ? 0.0f : std::min({trimEnd - g, 1.0f, p});
        if (loopStart < w)
        {
            SetMarker(LoopStart, w, true);
            mLoopMovedWhileInactive = !mLoopActive;
        }
        if (loopEnd < w + g)
        {
            SetMarker(LoopEnd, w + g, true);
            mLoopMovedWhileInactive = !mLoopActive;
        }
        // Uses the loop start as just pushed: at 0.4 with a loop size of 0.2 the end would go to
        // 0.6, but a trim end at 0.5 holds it there.
        if (mPreserveLoopSize)
            SetMarker(LoopEnd, std::min(loopStart + mLoopSize, trimEnd), true);
        break;
    case TrimEnd:
    {
        const float lower = std::max(0.0f, trimStart + g);
        w = p < lower ? lower : std::min(1.0f, p);
        if (loopStart > w - g)
        {
            SetMarker(LoopStart, w - g, true);
            mLoopMovedWhileInactive = !mLoopActive;
        }
        if (loopEnd > w)
        {
            SetMarker(LoopEnd, w, true);
            mLoopMovedWhileInactive = !mLoopActive;
        }
        break;
    }
    case LoopStart:
    {
        const float l = std::max(trimStart, p);
        // The loop end must move first, because the limit below is taken from it. With the old end
        // still in place, a loop of fixed size could not be dragged to the right past that end.
        if (mPreserveLoopSize)
            SetMarker(LoopEnd, std::min(mLoopSize + l, trimEnd), true);
        w = std::min(std::max(0.0f, loopEnd - g), l);
        break;
    }
    // The lower bound is applied last and wins: with the loop start at 0.4 and a gap of 0.01, a
    // mouse at 0.3 gives 0.41.
    case LoopEnd: w = std::max(std::min(loopStart + g, 1.0f), std::min(trimEnd, p)); break;
    case None: return;
    }
    SetMarker(mHovered, w, true);
    // Measured after each drag step, so a loop shortened by the trim end goes on with its shorter
    // size.
    mLoopSize = std::max(loopEnd - loopStart, g);
    Repaint();
}

void SampleMarker::ApplyMarkerValue(int32_t inParamId, bool inForced, float inValue)
{
    const auto& entries = GetEntries();
    int32_t index = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].mParamId == uint32_t(inParamId))
            index = int32_t(i);
    if (index < 0 || mConstraintsOff)
        return;
    const float g = mMinimumGap;
    const float v = inValue;
    float e = v;
    MarkerKind kind = None;
    switch (RoleOfIndex(index))
    {
    case SampleStartRole:
        // Keeps the start one gap before the trim end: an incoming 0.8 with the end at 0.5 and a
        // gap of 0.01 becomes 0.49. Loop markers left of the result are carried along to it.
        e = v < 0.0f ? 0.0f : std::min(std::max(mMarkerValues[TrimEnd] - g, 0.0f), v);
        if (mMarkerValues[LoopStart] < e)
            SetMarker(LoopStart, e, true);
        if (mMarkerValues[LoopEnd] < e)
            SetMarker(LoopEnd, e, true);
        kind = TrimStart;
        break;
    case SampleEndRole:
    {
        const float lower = std::min(mMarkerValues[TrimStart] + g, 1.0f);
        e = v < lower ? lower : std::min(1.0f, v);
        if (mMarkerValues[LoopEnd] > e)
            SetMarker(LoopEnd, e, true);
        if (mMarkerValues[LoopStart] > e)
            SetMarker(LoopStart, e, true);
        kind = TrimEnd;
        break;
    }
    case LoopStartRole:
        // The gap to the loop end is applied first and the trim start last, so the trim start wins
        // when both cannot be kept. The loop end below is treated the same way with the trim end.
        e = std::max(std::min(mMarkerValues[LoopEnd] - g, v), mMarkerValues[TrimStart]);
        kind = LoopStart;
        break;
    case LoopEndRole:
        e = std::min(std::max(mMarkerValues[LoopStart] + g, v), mMarkerValues[TrimEnd]);
        kind = LoopEnd;
        break;
    default: return;
    }
    // The parameter is written back only when the limits changed the value or the caller insists;
    // otherwise it already holds this value or the caller did not ask for a write.
    SetMarker(kind, e, inForced || e != v);
    Repaint();
}

const DeclarativeUI::AttributesMap& SampleMarker::GetAttributesMap() const
{
    // The marker colours also colour the handles they draw (from the next painting on).
    static const DeclarativeUI::AttributesMap table =
        DeclarativeUI::AttributesMap("samplemarker", SmartComponent::GetAttributesMap())
            .DefAccessors(
                "sample-marker-color", [](const SampleMarker& m) { return m.mMarkerColour; },
                [](SampleMarker& m, juce::Colour v) {
                    m.mMarkerColour = m.mMarkerColours[TrimStart] = m.mMarkerColours[TrimEnd] = v;
                },
                juce::Colour(0xFFFFFFFFu))
            .DefAccessors(
                "loop-marker-color", [](const SampleMarker& m) { return m.mLoopMarkerColour; },
                [](SampleMarker& m, juce::Colour v) {
                    m.mLoopMarkerColour = m.mMarkerColours[LoopStart] = m.mMarkerColours[LoopEnd] = v;
                },
                juce::Colour(0xFFFFFFFFu))
            .DefReadWrite("marker-hover-color", &SampleMarker::mHoverColour, juce::Colour(0x00FFFFFFu))
            .DefReadWrite("loop-fill-color", &SampleMarker::mLoopFillColour, juce::Colour(0x00FFFFFFu));
    return table;
}

void SampleMarker::ParameterValueChanged(int32_t inParamId)
{
    const auto& entries = GetEntries();
    int32_t index = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].mParamId == uint32_t(inParamId))
            index = int32_t(i);
    if (index < 0)
        return;
    const float v = GetParameterController(inParamId)->GetValue();
    switch (RoleOfIndex(index))
    {
    case LoopActiveRole:
    {
        const bool wasActive = mLoopActive;
        mLoopActive = v > 0.0f;
        // Trim drags may have pushed the loop while its markers were hidden. On the first
        // activation after that, the loop is spread over the whole trimmed range, and the flag is
        // cleared so that later activations leave it alone.
        if (mHideLoopMarkers && !wasActive && mLoopMovedWhileInactive && v > 0.0f)
        {
            if (const int32_t id = RoleParamId(LoopStartRole); id != -1)
                SetParamValue(id, true, mMarkerValues[TrimStart]);
            if (const int32_t id = RoleParamId(LoopEndRole); id != -1)
                SetParamValue(id, true, mMarkerValues[TrimEnd]);
            mLoopMovedWhileInactive = false;
        }
        Repaint();
        return;
    }
    case FeedbackRole: mPlaybackPosition = v; Repaint(); return;
    case TunePositionRole: mTunePosition = v; Repaint(); return;
    default: break;
    }
    for (const MarkerKind kind : {TrimStart, TrimEnd, LoopStart, LoopEnd})
        if (RoleParamId(ParamRole(kind)) != -1)
        {
            // All bound markers are read again, not just the changed one, because the limits below
            // are taken from the neighbours.
            mMarkerValues[size_t(kind)] = RoleValue(ParamRole(kind));
            UpdateMarkerShape(kind);
        }
    if (mUpdateLocked)
        return;
    // Limiting may write other parameters. If those writes lead back into this method, the lock
    // lets the nested call refresh the values and stops it before it would limit them again.
    mUpdateLocked = true;
    ApplyMarkerValue(inParamId, false, v);
    mUpdateLocked = false;
    mLoopSize = std::max(mMarkerValues[LoopEnd] - mMarkerValues[LoopStart], mMinimumGap);
    Repaint();
}

// ---- painting --------------------------------------------------------------------------------

void SampleMarker::PaintContent(juce::Graphics& g)
{
    const float width = float(getWidth());
    const float height = float(getHeight());
    if (mFillOutside)
    {
        juce::Colour outside = mDrawable.mForeground.GetColour();
        if (outside == kUnsetMarkerColour)
            outside = juce::Colour::fromRGBA(211, 211, 211, 51);
        g.setColour(outside);
        // The outside areas are painted first so that fill, markers and position lines lie on top
        // of them.
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(0.0f, 0.0f, XOf(mMarkerValues[TrimStart]), height));
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(XOf(mMarkerValues[TrimEnd]), 0.0f, width, height));
    }
    const float lw = std::max(1.0f / std::max(GetScale(), 1.0f), 2.0f);
    if (LoopVisible() && mLoopFillColour != kUnsetMarkerColour && XOf(mMarkerValues[LoopEnd]) >= 0.0f &&
        XOf(mMarkerValues[LoopStart]) <= width)
    {
        g.setColour(mLoopFillColour);
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(XOf(mMarkerValues[LoopStart]), 0.0f,
                                                             XOf(mMarkerValues[LoopEnd]), height));
    }
    for (const MarkerKind kind : {TrimStart, TrimEnd, LoopStart, LoopEnd})
    {
        const bool loop = kind == LoopStart || kind == LoopEnd;
        if (loop && !LoopVisible())
            continue;
        juce::Colour colour = mMarkerColours[size_t(kind)];
        if (kind == mHovered)
            colour = mHoverColour != kUnsetMarkerColour ? mHoverColour : colour.interpolatedWith(juce::Colours::white, 0.5f);
        // Applied after the hover colour, so a hovered marker of an inactive loop is also drawn at
        // 40 percent opacity, 102 of 255.
        if (loop && !mLoopActive)
            colour = colour.withAlpha(uint8_t(102));
        g.setColour(colour);
        const float x = XOf(mMarkerValues[size_t(kind)]);
        g.fillRect(juce::Rectangle<float>(x - lw / 2.0f, 0.0f, lw, height));
        for (const Triangle& t : mHandleShapes[size_t(kind)])
        {
            juce::Path path;
            path.addTriangle(t[0], t[1], t[2]);
            g.fillPath(path);
        }
    }
    if (mBottomLine && XOf(mMarkerValues[TrimEnd]) >= 0.0f && XOf(mMarkerValues[TrimStart]) <= width)
    {
        g.setColour(mMarkerColours[TrimStart]);
        g.fillRect(juce::Rectangle<float>::leftTopRightBottom(XOf(mMarkerValues[TrimStart]), height - lw,
                                                             XOf(mMarkerValues[TrimEnd]), height));
    }
    if (RoleParamId(TunePositionRole) != -1)
    {
        g.setColour(juce::Colours::white.withAlpha(0.4f));
        g.fillRect(juce::Rectangle<float>(XOf(mTunePosition) - lw / 2.0f, 0.0f, lw, height));
    }
    // The two end positions count as not playing, so the line appears only strictly between them.
    if (mPlaybackPosition != 0.0f && mPlaybackPosition != 1.0f)
    {
        g.setColour(mMarkerColours[TrimStart].withAlpha(0.8f));
        g.fillRect(juce::Rectangle<float>(XOf(mPlaybackPosition) - lw / 2.0f, 0.0f, lw, height));
    }
}

} // namespace Corvane::JuceCorvaneLib
