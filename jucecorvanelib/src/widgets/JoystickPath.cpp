/*
 * Lets the user draw a path of up to a fixed number of points on a pad, with the coordinates,
 * rates, point count and edited point held in parameters. Create finds these parameters by their
 * titles and lays their ids out in one flat table: four blocks with an entry per point, then the
 * single ones. Mouse handlers and the two slots write parameters; ParameterValueChanged looks the
 * id up in the table and updates the points, the cached state and the linked parameters. Positions
 * are normalised with Y upward, so they are flipped on the way to and from the screen. An id of -1
 * marks an absent parameter, which reads as 0 and ignores writes.
 */
#include "jucecorvanelib/src/widgets/JoystickPath.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
// The title keys in the order they are searched; the first four fill a block of n.
constexpr const char* kKeys[] = {"First Point X",   "First Point Y",           "First Point Rate Synced",
                                 "First Point Rate UnSynced", "Last Active Point Index", "Edited Point",
                                 "Edited X",        "Edited Y",                "Edited Rate Synced",
                                 "Edited Rate UnSynced",      "Feedback Next Point",     "Feedback Position In Segment"};
// Entry k belongs to key k + 4 of kKeys, so the two lists must be changed together.
constexpr JoystickPath::Single kSingleOfKey[] = {
    JoystickPath::kLastActive, JoystickPath::kEditedPoint,    JoystickPath::kEditedX,
    JoystickPath::kEditedY,    JoystickPath::kEditedSynced,   JoystickPath::kEditedUnSynced,
    JoystickPath::kFeedbackNext, JoystickPath::kFeedbackPosition};
constexpr float kRandomScale = 4.656613e-10f;   // 2^-31
} // namespace

JoystickPath* JoystickPath::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto text = [&](std::string_view inAttribute) -> std::optional<std::string> {
        if (const auto* attribute = XMLUtils::FindAttribute(inAttribute, inNode, style))
            return std::string(XMLUtils::AttributeText(attribute));
        return std::nullopt;
    };
    const auto number = [&](std::string_view inAttribute, int inDefault) {
        const auto value = text(inAttribute);
        // Text that is not a number gives 0, not the default; the default is for an absent
        // attribute.
        return value ? std::atoi(value->c_str()) : inDefault;
    };
    // The clamp comes before the cast, which would turn a negative count into a huge unsigned one.
    const auto count = uint32_t(std::max(number("nb-points", 0), 0));
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const std::vector<uint32_t> listed = ParametersAttributes::ListedParamIds(params);
    // With 5 points the blocks take entries 0 to 19 and the single parameters start at 20. The Y
    // of point 2 is at 1 * 5 + 2 = 7, the same place IdOf reads.
    std::vector<int32_t> ids(4 * count + kSingleCount, -1);
    for (size_t p = 0; p < params.mParamNames.size() && p < listed.size(); ++p)
    {
        const std::string& title = params.mParamNames[p];
        // The key may stand anywhere in the title, and the first key that fits wins. Titles
        // without a key are skipped.
        const auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                      [&](const char* inKey) { return title.find(inKey) != std::string::npos; });
        if (key == std::end(kKeys))
            continue;
        const auto k = size_t(key - std::begin(kKeys));
        // Only the parameter of the first point is looked up; the others must have consecutive
        // ids. With 5 points and a first X of id 100, points 0 to 4 get 100 to 104.
        if (k < 4)
            for (uint32_t i = 0; i < count; ++i)
                ids[k * count + i] = int32_t(listed[p] + i);
        else
            ids[4 * count + kSingleOfKey[k - 4]] = int32_t(listed[p]);
    }
    // Positions and feedback are mandatory, while rates, last active point and edited parameters
    // may stay at -1.
    for (uint32_t i = 0; i < 2 * count; ++i)
        if (ids[i] == -1)
            throw std::logic_error("JoystickPath mandatory X or Y param missing");
    if (ids[4 * count + kFeedbackNext] == -1 || ids[4 * count + kFeedbackPosition] == -1)
        throw std::logic_error("JoystickPath mandatory feedback param missing");

    // The constructor takes unsigned ids: -1 passes through as 4294967295 and is cast back to -1
    // there.
    std::vector<uint32_t> layout(ids.begin(), ids.end());
    auto path = std::make_unique<JoystickPath>(count, inName, ioShared.mParamControllerGenerator, layout);
    path->ReadDraggablePointStyle(inNode, ioShared);
    path->SetMinPoints(number("min-points", 1));
    if (text("pt-img-index"))
        path->ShowPointImage(number("pt-img-index", -1));
    if (const auto* colour = XMLUtils::FindAttribute("segment-color", inNode, style))
        path->SetSegmentColour(AColour::GetColourFromAttribute(colour, ioShared));
    return path.release();
}

JoystickPath::JoystickPath(uint32_t inPoints, const std::string& inName,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inIds, this), mCount(inPoints)
{
    for (uint32_t id : inIds)
        mIds.push_back(int32_t(id));
    for (uint32_t i = 0; i < mCount; ++i)
    {
        // The points are all created up front and hidden; the last active index later decides
        // which are shown. mPoints keeps plain pointers for access by index, while the unique_ptr
        // gives up ownership at AddNamedChild.
        auto point = std::make_unique<DraggablePoint>(std::to_string(i), this, int(i), juce::Point<int>(), 26);
        point->setSize(80, 80);
        point->setVisible(false);
        point->setInterceptsMouseClicks(true, true);
        point->mPointColour = juce::Colour(0xFFD3D3D3u);
        PointStyle look = point->GetStyle();
        look.mBorderThickness = 1.0f;
        point->SetStyle(look);
        mPoints.push_back(point.get());
        addChildComponent(point.get());
        AddNamedChild(point.release());
    }
    RegisterSlot<void()>("ResetPath", DeclarativeUI::SignatureIndexOf<void()>, [this] { ResetPath(); });
    RegisterSlot<void()>("GenerateRandomPath", DeclarativeUI::SignatureIndexOf<void()>, [this] { GenerateRandomPath(); });
    // Without a seed, rand would give GenerateRandomPath the same sequence on each run.
    std::srand(unsigned(std::time(nullptr)));
}

void JoystickPath::ShowPointImage(int32_t inIndex)
{
    // An index outside the points, such as the default -1, is ignored.
    if (inIndex < 0 || uint32_t(inIndex) >= mCount)
        return;
    DraggablePoint& point = *mPoints[size_t(inIndex)];
    PointStyle look = point.GetStyle();
    if (!look.mDisplayImage)
    {
        look.mDisplayImage = true;
        point.SetStyle(look);
        point.repaint();
    }
    point.SetImageAttribute("bg-image", mPointStyle.mImageName, true);
}

void JoystickPath::ClampPosition(float& ioX, float& ioY) const
{
    ioX = std::clamp(ioX, 0.0f, 1.0f);
    ioY = std::clamp(ioY, 0.0f, 1.0f);
}

int JoystickPath::GetPointSize() const
{
    return int(GetScale() * 80.0f);
}

int32_t JoystickPath::IdOf(Block inBlock, uint32_t inPoint) const
{
    // A point past the end gives -1, which Value and Write accept, instead of an entry of the next
    // block.
    return inPoint < mCount ? mIds[inBlock * mCount + inPoint] : -1;
}

float JoystickPath::Value(int32_t inId) const
{
    return inId != -1 ? GetParameterController(inId)->GetValue() : 0.0f;
}

int32_t JoystickPath::StepOf(int32_t inId) const
{
    if (inId == -1)
        return 0;
    const DeclarativeUI::IParameterController* controller = GetParameterController(inId);
    // A parameter without steps of its own is read as an index among the points. With 5 steps, 0.5
    // gives 0.5 * 4 = 2.
    const int32_t steps = controller->GetDiscreteValueCount() > 1 ? controller->GetDiscreteValueCount() : int32_t(mCount);
    return steps > 1 ? int32_t(std::lround(controller->GetValue() * float(steps - 1))) : 0;
}

void JoystickPath::Write(int32_t inId, bool inNotify, float inValue)
{
    if (inId != -1)
        SetParamValue(inId, inNotify, inValue);
}

// Reverse of StepOf for a parameter with as many steps as there are points: index 2 of 5 gives
// 0.5. A single point gives 0, which avoids dividing by zero.
float JoystickPath::IndexValue(int32_t inIndex) const
{
    return mCount > 1 ? float(inIndex) / float(mCount - 1) : 0.0f;
}

// The usable area is inset by half a point on each side, so a point at an end of the range still
// fits in the pad. With a width of 480 and points of 80, pixel 40 gives 0, 240 gives 0.5 and 440
// gives 1. The result is neither clamped nor flipped; callers do both.
juce::Point<float> JoystickPath::ToParam(juce::Point<int> inPosition) const
{
    const int s = GetPointSize();
    return {(float(inPosition.x) - float(s) / 2.0f) / float(getWidth() - s),
            (float(inPosition.y) - float(s) / 2.0f) / float(getHeight() - s)};
}

// Reverse of ToParam, cut to whole pixels. Y is expected downward, already flipped.
juce::Point<int> JoystickPath::CentreOf(float inX, float inY) const
{
    const int s = GetPointSize();
    return {int(float(s) / 2.0f + inX * float(getWidth() - s)), int(float(s) / 2.0f + inY * float(getHeight() - s))};
}

void JoystickPath::SetPointPosition(uint32_t inPoint, float inX, float inY)
{
    DraggablePoint& point = *mPoints[inPoint];
    const juce::Point<int> centre = CentreOf(inX, inY);
    // This is the centre as a share of the whole pad, without the inset: 40 of 480 gives about
    // 0.083, where the parameter is 0. An empty pad is skipped to avoid dividing by zero.
    if (getWidth() > 0 && getHeight() > 0)
        point.mNormalisedPosition = {float(centre.x) / float(getWidth()), float(centre.y) / float(getHeight())};
    const int w = point.getWidth();
    point.setTopLeftPosition(int(float(centre.x) - float(w) / 2.0f), int(float(centre.y) - float(w) / 2.0f));
}

void JoystickPath::OnPointDragged(DraggablePoint& /*ioPoint*/, int inIndex, juce::Point<int> inCentre,
                                  const juce::MouseEvent& inEvent)
{
    juce::Point<float> at = ToParam(inCentre);
    at.y = 1.0f - at.y;
    const float x0 = Value(IdOf(kX, 0)), y0 = Value(IdOf(kY, 0));
    // Near the first point, within 0.05 on both axes, the dragged point takes its exact position,
    // which makes it easy to close the path. Shift turns this off, and the first point is left out
    // because it would stick to its own old position.
    if (inIndex != 0 && !inEvent.mods.isShiftDown() && std::abs(x0 - at.x) < 0.05f && std::abs(y0 - at.y) < 0.05f)
        at = {x0, y0};
    else
        ClampPosition(at.x, at.y);
    // The component is not moved here; ParameterValueChanged places it from the parameters.
    Write(IdOf(kX, uint32_t(inIndex)), true, at.x);
    Write(IdOf(kY, uint32_t(inIndex)), true, at.y);
}

// Callers check first that more than the minimum of points is active. The new last point also
// becomes the edited one, so the selection does not stay on a hidden point.
void JoystickPath::RemoveLastPoint()
{
    --mLastActive;
    const float v = IndexValue(mLastActive);
    Write(IdOf(kLastActive), true, v);
    Write(IdOf(kEditedPoint), true, v);
}

void JoystickPath::OnPointMouseDown(DraggablePoint& /*ioPoint*/, int inIndex, juce::Point<int> /*inCentre*/,
                                    const juce::MouseEvent& inEvent)
{
    // With a minimum of 2, the point at index 1 stays and only a last index of 2 or more can be
    // removed. It is the last point that goes, whichever one was clicked.
    if (inEvent.mods.isPopupMenu() && uint32_t(mLastActive) > uint32_t(mMinPoints - 1))
        RemoveLastPoint();
    else if (inEvent.mods.isLeftButtonDown() && IdOf(kEditedPoint) != -1)
        Write(IdOf(kEditedPoint), true, IndexValue(inIndex));
}

void JoystickPath::OnPointDoubleClicked(DraggablePoint& /*ioPoint*/, int inIndex, const juce::MouseEvent& /*inEvent*/)
{
    // Only the first point is centred by a double click.
    if (inIndex != 0)
        return;
    Write(IdOf(kX, 0), true, 0.5f);
    Write(IdOf(kY, 0), true, 0.5f);
}

void JoystickPath::mouseDown(const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isPopupMenu() && uint32_t(mLastActive) > uint32_t(mMinPoints - 1))
    {
        RemoveLastPoint();
        return;
    }
    // When the last point is already active, a click on the pad adds nothing.
    if (!inEvent.mods.isLeftButtonDown() || mLastActive >= int32_t(mCount) - 1)
        return;
    juce::Point<float> at = ToParam(inEvent.getPosition());
    // Raised before the writes, because ParameterValueChanged pulls an edited index above
    // mLastActive back. The position is written last, to the point that has just become active.
    ++mLastActive;
    const float v = IndexValue(mLastActive);
    Write(IdOf(kEditedPoint), true, v);
    Write(IdOf(kLastActive), true, v);
    at.y = 1.0f - at.y;
    ClampPosition(at.x, at.y);
    Write(IdOf(kX, uint32_t(mLastActive)), true, at.x);
    Write(IdOf(kY, uint32_t(mLastActive)), true, at.y);
}

void JoystickPath::UpdateLayout()
{
    const int s = GetPointSize();
    for (uint32_t i = 0; i < mCount; ++i)
    {
        // The size comes first, since SetPointPosition uses the width of the point to centre it.
        mPoints[i]->setSize(s, s);
        SetPointPosition(i, Value(IdOf(kX, i)), 1.0f - Value(IdOf(kY, i)));
    }
    repaint();
}

void JoystickPath::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    // The last active index goes first because the edited index is checked against it. The edited
    // coordinates and rates are left out: handling them would write their values over those of the
    // edited point.
    for (Single single : {kLastActive, kEditedPoint, kFeedbackNext, kFeedbackPosition})
        if (IdOf(single) != -1)
            ParameterValueChanged(IdOf(single));
    UpdateLayout();
}

juce::Point<float> JoystickPath::PointCentre(const DraggablePoint& inPoint)
{
    const int half = inPoint.getWidth() / 2;
    return {float(inPoint.getX() + half), float(inPoint.getY() + half)};
}

std::optional<juce::Rectangle<float>> JoystickPath::DotBounds() const
{
    const int32_t idx = mFeedbackNext;
    const float c = mFeedbackPosition;
    // No dot while the position still rests on the first point, or when the next point is out of
    // range.
    if (idx == 0 || (idx == 1 && c == 0.0f) || idx >= int32_t(mCount))
        return std::nullopt;
    const float d = GetScale() * mDotSize;
    // The feedback names the point ahead and the share of the segment covered: next point 2 at
    // 0.25 is three quarters of point 1 plus one quarter of point 2.
    const juce::Point<float> at = PointCentre(*mPoints[size_t(idx - 1)]) * (1.0f - c) + PointCentre(*mPoints[size_t(idx)]) * c;
    return juce::Rectangle<float>(at.x - d / 2.0f, at.y - d / 2.0f, d, d);
}

void JoystickPath::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const float scale = GetScale();
    const auto w = float(getWidth()), h = float(getHeight());
    if (mDrawAxes)
    {
        g.setColour(juce::Colour(0xFFD3D3D3u).withAlpha(uint8_t(0x59)));
        g.drawLine(w / 2.0f, 0.0f, w / 2.0f, h, 4.0f * scale);
        g.drawLine(0.0f, h / 2.0f, w, h / 2.0f, 4.0f * scale);
    }
    g.setColour(mSegmentColour);
    // Segments join active points only: a last index of 2 draws 0 to 1 and 1 to 2. The dot is then
    // filled in the same colour.
    for (int32_t i = 0; i < mLastActive && size_t(i + 1) < mPoints.size(); ++i)
        g.drawLine({PointCentre(*mPoints[size_t(i)]), PointCentre(*mPoints[size_t(i + 1)])}, 4.0f * scale);
    if (const auto dot = DotBounds())
        g.fillEllipse(*dot);
}

void JoystickPath::ParameterValueChanged(int32_t inParamId)
{
    const auto found = std::find(mIds.begin(), mIds.end(), inParamId);
    // -1 is tested separately because the table holds it for absent parameters, so the search
    // would find it.
    if (inParamId == -1 || found == mIds.end())
    {
        repaint();
        return;
    }
    const auto position = uint32_t(found - mIds.begin());
    const uint32_t n = mCount;
    if (position >= 4 * n)
    {
        switch (Single(position - 4 * n))
        {
        case kLastActive:
            // The upper limit is applied last, so the number of points wins over a larger minimum.
            mLastActive = std::min(std::max(mMinPoints - 1, StepOf(inParamId)), int32_t(n) - 1);
            for (uint32_t i = 0; i < n; ++i)
                mPoints[i]->setVisible(int32_t(i) <= mLastActive);
            // Keeps the edited point in step with the path: the first point when it stands alone,
            // otherwise point 1 if the first was selected.
            if (IdOf(kEditedPoint) != -1)
            {
                if (mLastActive == 0)
                    Write(IdOf(kEditedPoint), true, 0.0f);
                else if (mEdited == 0)
                    Write(IdOf(kEditedPoint), true, IndexValue(1));
            }
            break;
        case kEditedPoint:
        {
            const int32_t e = StepOf(inParamId);
            // An index beyond the active points is replaced by the last active one. The method
            // returns with mEdited unchanged and leaves the switch to the handling of the
            // corrected value.
            if (mLastActive != 0 && e > mLastActive)
            {
                Write(inParamId, true, IndexValue(mLastActive));
                return;
            }
            if (mLastActive == 0 && e != 0)
            {
                Write(inParamId, true, 0.0f);
                return;
            }
            if (e == mEdited || e < 0 || uint32_t(e) >= n)
                break;
            mPoints[size_t(mEdited)]->SetCircled(false);
            mEdited = e;
            mPoints[size_t(mEdited)]->SetCircled(true);
            // Copies the values of the newly edited point to the edited parameters. mEdited is
            // already switched, so if one of these is handled as a change, it goes to the new
            // point and not to the old one.
            const auto mirror = [&](Single inMirror, Block inBlock) {
                if (IdOf(inMirror) != -1 && IdOf(inBlock, uint32_t(e)) != -1)
                    Write(IdOf(inMirror), false, Value(IdOf(inBlock, uint32_t(e))));
            };
            mirror(kEditedX, kX);
            mirror(kEditedY, kY);
            mirror(kEditedSynced, kSynced);
            mirror(kEditedUnSynced, kUnSynced);
            break;
        }
        // The opposite direction of the mirror: a change of an edited parameter goes to the same
        // value of the edited point.
        case kEditedX: Write(IdOf(kX, uint32_t(mEdited)), true, Value(inParamId)); break;
        case kEditedY: Write(IdOf(kY, uint32_t(mEdited)), true, Value(inParamId)); break;
        case kEditedSynced: Write(IdOf(kSynced, uint32_t(mEdited)), true, Value(inParamId)); break;
        case kEditedUnSynced: Write(IdOf(kUnSynced, uint32_t(mEdited)), true, Value(inParamId)); break;
        case kFeedbackNext: mFeedbackNext = StepOf(inParamId); break;
        case kFeedbackPosition: mFeedbackPosition = Value(inParamId); break;
        case kSingleCount: break;
        }
    }
    else
    {
        // With 5 points, entry 7 is block 1, point 2. There is no division by zero, as an entry
        // below 4 * n needs n to be at least 1.
        const auto block = Block(position / n);
        const uint32_t k = position % n;
        if (block == kX || block == kY)
        {
            // Both coordinates are read again, since a change of either one moves the point.
            float x = Value(IdOf(kX, k)), y = 1.0f - Value(IdOf(kY, k));
            ClampPosition(x, y);
            SetPointPosition(k, x, y);
        }
        const Single mirror = block == kX ? kEditedX : block == kY ? kEditedY : block == kSynced ? kEditedSynced : kEditedUnSynced;
        // Only the edited point feeds the edited parameters; a change of another point leaves them
        // alone.
        if (int32_t(k) == mEdited && IdOf(mirror) != -1)
            Write(IdOf(mirror), false, Value(inParamId));
    }
    repaint();
}

void JoystickPath::ResetPath()
{
    // Goes back to the minimum number of points: a minimum of 2 out of 5 writes 0.25, which is
    // index 1. Positions stay as they are.
    Write(IdOf(kLastActive), true, mCount == 1 ? 0.0f : float(mMinPoints - 1) / float(mCount - 1));
    for (Block block : {kUnSynced, kSynced})
        if (IdOf(block, 0) != -1)
        {
            // The default of the first point's rate is used for the whole block.
            const float value = GetParameterController(IdOf(block, 0))->GetDefaultValue();
            for (uint32_t i = 0; i < mCount; ++i)
                Write(IdOf(block, i), false, value);
        }
}

void JoystickPath::GenerateRandomPath()
{
    // With one point or none, the modulo and the division below would be by zero.
    if (mCount <= 1)
    {
        Write(IdOf(kLastActive), true, 0.0f);
        return;
    }
    // Picks a last index from 1 to mCount - 1: with 5 points, rand % 4 + 1 gives 1 to 4. The loop
    // starts at 1, so the first point keeps its position and rates.
    const auto k = uint32_t(std::rand()) % (mCount - 1) + 1;
    Write(IdOf(kLastActive), true, float(k) / float(mCount - 1));
    for (uint32_t i = 1; i <= k; ++i)
    {
        Write(IdOf(kX, i), true, float(std::rand()) * kRandomScale);
        Write(IdOf(kY, i), true, float(std::rand()) * kRandomScale);
        // One random value serves both rates, so the synced and unsynced settings get the same
        // normalised position.
        const float t = float(std::rand()) * kRandomScale;
        Write(IdOf(kSynced, i), true, t);
        Write(IdOf(kUnSynced, i), true, t);
    }
}

} // namespace Corvane::JuceCorvaneLib
