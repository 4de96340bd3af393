/*
 * Keeps a looping gate pattern in two byte arrays and a step count, draws it as a ring and lets
 * the mouse and the slots edit it. Parameter changes enter through ParameterValueChanged, which
 * copies them into the arrays and rebuilds the paths; edits change the same arrays and leave
 * through PublishPattern. Each step has two paths: its own segment, used for hit tests and
 * highlights, and a merged one used for drawing tied runs. The editing methods do not rebuild the
 * merged paths themselves, which is left to ParameterValueChanged and UpdateLayout.
 */
#include "jucecorvanelib/src/widgets/TranceGateSequencerEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace {

// One full turn in radians; angles in this editor start at twelve o'clock and grow clockwise.
constexpr float kGateTurn = 6.2831855f;
constexpr const char* kTranceGateSource = "jucecorvanelib/src/widgets/TranceGateSequencerEditor";

// Turns a list of ids into one id per role. A short list is padded with kNoParam and surplus ids
// are ignored; the roles up to kCountRole are required, so a list of two ids throws for "nb-steps"
// while three are enough.
std::array<uint32_t, TranceGateSequencerEditor::kRoleCount> GateRoleIds(const std::string& inName,
                                                                    const std::vector<uint32_t>& inParamIds)
{
    std::array<uint32_t, TranceGateSequencerEditor::kRoleCount> ids;
    ids.fill(IViewControlled::kNoParam);
    std::copy_n(inParamIds.begin(), std::min(inParamIds.size(), ids.size()), ids.begin());
    for (size_t role = 0; role <= TranceGateSequencerEditor::kCountRole; ++role)
        if (ids[role] == IViewControlled::kNoParam)
            throw CException(inName + ": Missing required parameter " + TranceGateSequencerEditor::RoleNames()[role] + ".",
                             kTranceGateSource, __LINE__);
    return ids;
}

// Drops the unbound roles so that only real parameters are handed to IViewControlled. A position
// in this list no longer tells the role, which is why the editor keeps mIds as well.
std::vector<uint32_t> GateBoundIds(const std::array<uint32_t, TranceGateSequencerEditor::kRoleCount>& inIds)
{
    std::vector<uint32_t> bound;
    for (uint32_t id : inIds)
        if (id != IViewControlled::kNoParam)
            bound.push_back(id);
    return bound;
}

// The index of the value among the parameter's values (its rounded value without names).
int32_t GateValueIndex(const IParameterController& inController)
{
    // With 32 values, 0.5 gives index 16, and 1.0 would give 32 and is clamped to 31, the last
    // valid index.
    const int32_t count = inController.GetDiscreteValueCount();
    const float value = inController.GetValue();
    if (count <= 0)
        return int32_t(std::lround(value));
    return std::clamp(int32_t(std::floor(value * float(count))), 0, count - 1);
}

} // namespace

// The order must match the Role enum, since a role's number is used as an index into this list.
const std::vector<std::string>& TranceGateSequencerEditor::RoleNames()
{
    static const std::vector<std::string> names = {"steps", "ties", "nb-steps", "current-step", "rotate-left",
                                                   "rotate-right"};
    return names;
}

TranceGateSequencerEditor* TranceGateSequencerEditor::Create(const rapidxml::xml_node<char>* inNode,
                                                             const std::string& inName, SShared& ioShared)
{
    const ParamListDescription params = ParametersAttributes::ReadParamListDescription(inNode, inName, ioShared, RoleNames());
    // The ids have to be known before the editor can be constructed, so a temporary component
    // carries the name into the lookup.
    const SmartComponent named(inName);
    const std::vector<int32_t> roles =
        IViewControlledWithParamList::GetParamIdsFromNames(&named, kRoleCount, params.mSupportedNames, params.mIds, params.mTitles);
    std::vector<uint32_t> ids;
    // The lookup marks a role without a parameter with -1, the editor with kNoParam.
    for (int32_t id : roles)
        ids.push_back(id == -1 ? kNoParam : uint32_t(id));
    // The unique_ptr frees the editor if reading the attributes throws; after release the caller
    // owns it.
    auto editor = std::make_unique<TranceGateSequencerEditor>(inName, ioShared.mParamControllerGenerator, ids);
    editor->ReadAttributes(inNode, GetStyleNode(ioShared, inNode->first_attribute("predefined-style")), ioShared);
    return editor.release();
}

// The roles are resolved twice because base classes are initialised before mIds and cannot read
// it. A missing required role therefore throws before IViewControlled is constructed.
TranceGateSequencerEditor::TranceGateSequencerEditor(const std::string& inName, IParameterControllerGenerator* inGenerator,
                                                     const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName), IViewControlled(inGenerator, GateBoundIds(GateRoleIds(inName, inParamIds)), this),
      mIds(GateRoleIds(inName, inParamIds))
{
}

TranceGateSequencerEditor::~TranceGateSequencerEditor()
{
    DisconnectIncoming();
}

void TranceGateSequencerEditor::ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                               const rapidxml::xml_node<char>* inFallback, const SShared& inShared)
{
    // An attribute found neither on the element nor in the fallback style leaves the colour as it
    // was.
    const auto read = [&](const char* inName, juce::Colour& ioColour) {
        if (const auto colour = AColour::GetOptionalColourAttribute(inName, inNode, inFallback, inShared))
            ioColour = *colour;
    };
    read("step-off-color", mStepOffColour);
    read("step-on-color", mStepOnColour);
    read("step-hover-color", mStepHoverColour);
    // The hover colour is also the default for hovered on steps, so this copy has to come after
    // reading the first and before reading the second.
    mStepHoverOnColour = mStepHoverColour;
    read("step-hover-on-color", mStepHoverOnColour);
    read("step-current-color-on", mCurrentStepOnColour);
    read("step-current-color-off", mCurrentStepOffColour);
}

bool TranceGateSequencerEditor::RegisterSlotImpl(const std::string& inName)
{
    using Text = const std::string&;
    // The member pointer is captured by value and called on this editor each time the slot fires;
    // returning true reports the name as handled.
    const auto pattern = [&](void (TranceGateSequencerEditor::*inOperation)()) {
        RegisterSlot<void()>(inName, SignatureIndexOf<void()>, [this, inOperation] { (this->*inOperation)(); });
        return true;
    };
    const auto colour = [&](juce::Colour TranceGateSequencerEditor::*inMember) {
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>, [this, inMember](Text inText) {
            this->*inMember = AColour::ParseSlotColour(inText);
            repaint();
        });
        return true;
    };
    if (inName == "RotateLeft")
        return pattern(&TranceGateSequencerEditor::RotateLeft);
    if (inName == "RotateRight")
        return pattern(&TranceGateSequencerEditor::RotateRight);
    if (inName == "DuplicateSequence")
        return pattern(&TranceGateSequencerEditor::DuplicateSequence);
    if (inName == "SetStepOnColor")
        return colour(&TranceGateSequencerEditor::mStepOnColour);
    if (inName == "SetCurrentStepOnColor")
        return colour(&TranceGateSequencerEditor::mCurrentStepOnColour);
    return SmartComponent::RegisterSlotImpl(inName);
}

// Copies what changed from the controllers into the editor; an id of -1 means every bound
// parameter.
void TranceGateSequencerEditor::ParameterValueChanged(int32_t inParamId)
{
    const auto read = [&](uint32_t inId, Steps& outSteps) {
        const DataBlock data = GetParameterController(int32_t(inId))->GetData();
        // At most 32 bytes are copied. A shorter block leaves the remaining steps as they were,
        // and a null one changes nothing.
        if (data.mData != nullptr)
            std::memcpy(outSteps.data(), data.mData, std::min<size_t>(data.mSize, outSteps.size()));
    };
    const bool all = inParamId == -1;
    // An unbound optional role is never matched, not even when everything is read, so no
    // controller is looked up for it.
    const auto is = [&](Role inRole) { return IdOf(inRole) != kNoParam && (all || uint32_t(inParamId) == IdOf(inRole)); };
    if (is(kStepsRole))
        read(IdOf(kStepsRole), mStepOn);
    if (is(kTiesRole))
        read(IdOf(kTiesRole), mTies);
    // Merging needs both arrays, so it runs once after both have been read.
    if (is(kStepsRole) || is(kTiesRole))
        MergeLayout();
    if (is(kCountRole))
    {
        const float value = GetParameterController(int32_t(IdOf(kCountRole)))->GetValue();
        // Maps 0..1 to 2..32 steps: 0 gives 2, 0.5 gives trunc(15.5) + 2 = 17, and 1.0 gives 31,
        // clamped to 30, plus 2 = 32.
        mParamStepCount = std::clamp(int(std::trunc(value * 31.0f)), 0, kMaxSteps - kMinSteps) + kMinSteps;
        if (mParamStepCount != mStepCount)
        {
            mStepCount = mParamStepCount;
            FullLayout();
        }
    }
    if (is(kCurrentStepRole))
        mCurrentStep = uint32_t(std::max(0, GateValueIndex(*GetParameterController(int32_t(IdOf(kCurrentStepRole))))));
    // Triggers act only on a change of their own parameter and at an index above 0. A full read
    // must not rotate the pattern, and neither must the trigger's return to 0.
    if (!all && is(kRotateLeftRole) && GateValueIndex(*GetParameterController(inParamId)) > 0)
        RotateLeft();
    if (!all && is(kRotateRightRole) && GateValueIndex(*GetParameterController(inParamId)) > 0)
        RotateRight();
    repaint();
}

juce::Rectangle<float> TranceGateSequencerEditor::RingBounds() const
{
    const float w = float(getWidth()), h = float(getHeight());
    // Leaves a margin of two scaled pixels on each side. At scale 1 a 100 by 80 component gives a
    // diameter of 76 at (12, 2); one too small gives an empty rectangle, for which Segment returns
    // an empty path.
    const float diameter = std::max(0.0f, std::min(w, h) - 4.0f * GetScale());
    return {(w - diameter) / 2.0f, (h - diameter) / 2.0f, diameter, diameter};
}

juce::Path TranceGateSequencerEditor::Segment(float inStart, float inEnd) const
{
    juce::Path path;
    const juce::Rectangle<float> ring = RingBounds();
    // The hole takes 80 % of the radius. Trimming both ends leaves a gap of twice kGap between
    // neighbours.
    if (!ring.isEmpty())
        path.addPieSegment(ring, inStart + kGap, inEnd - kGap, 0.8f);
    return path;
}

void TranceGateSequencerEditor::FullLayout()
{
    const float angle = kGateTurn / float(mStepCount);
    float end = 0.0f;
    for (int i = 0; i < mStepCount; ++i)
    {
        const float start = end;
        end = start + angle;
        mRecords[size_t(i)].mSegment = Segment(start, end);
        // The end angle is stored without the gap, so that StepAtAngle covers the whole circle and
        // each angle belongs to some step.
        mRecords[size_t(i)].mEndAngle = end;
    }
    MergeLayout();
}

void TranceGateSequencerEditor::MergeLayout()
{
    // Clears the records beyond the step count too, so none keeps a path from a longer pattern.
    // Steps inside a run stay empty, as only its first step gets a path.
    for (StepRecord& record : mRecords)
        record.mDraw.clear();
    const float angle = kGateTurn / float(mStepCount);
    int pos = 0;
    float start = 0.0f;
    while (pos < mStepCount)
    {
        int run = 1;
        // An off step is drawn alone whatever its tie says, and the last step never joins step 0.
        // With four steps on, on, on, off and ties 1, 1, 0, 0, the loop moves j from 0 to 2, step
        // 0 gets a segment three steps long, and step 3 gets its own.
        if (mStepOn[size_t(pos)] != 0 && pos < mStepCount - 1 && mTies[size_t(pos)] != 0)
        {
            int j = pos;
            while (j + 1 < mStepCount && mStepOn[size_t(j + 1)] != 0 && mTies[size_t(j)] != 0)
                ++j;
            run = j - pos + 1;
        }
        const float end = start + angle * float(run);
        mRecords[size_t(pos)].mDraw = Segment(start, end);
        pos += run;
        start = end;
    }
}

void TranceGateSequencerEditor::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    FullLayout();
    repaint();
}

int TranceGateSequencerEditor::StepAtPoint(juce::Point<float> inPoint) const
{
    // The second argument of contains is the tolerance for flattening curves, not a margin around
    // the segment.
    for (int i = 0; i < mStepCount; ++i)
        if (mRecords[size_t(i)].mSegment.contains(inPoint, 1.0f))
            return i;
    return -1;
}

int TranceGateSequencerEditor::StepAtAngle(juce::Point<float> inPoint) const
{
    const float w = float(getWidth()), h = float(getHeight());
    // Passing x first and y upwards makes zero point to twelve o'clock and angles grow clockwise.
    // In a 100 by 100 component the point (0, 50) gives -1.571, which becomes 4.712 after adding a
    // turn; with six steps of 1.047 that is step 4, which ends at 5.236.
    const float theta = std::fmod(std::atan2(inPoint.x - w / 2.0f, h / 2.0f - inPoint.y) + kGateTurn, kGateTurn);
    for (int i = 0; i < mStepCount; ++i)
        if (mRecords[size_t(i)].mEndAngle >= theta)
            return i;
    // Reached when rounding in the summed angles leaves the last end just below the pointer's
    // angle.
    return mStepCount - 1;
}

bool TranceGateSequencerEditor::hitTest(int inX, int inY)
{
    return StepAtPoint({float(inX), float(inY)}) >= 0;
}

void TranceGateSequencerEditor::mouseMove(const juce::MouseEvent& inEvent)
{
    // During a drag mHoveredStep is the step the drag last reached, so hover tracking must not
    // touch it.
    if (mDragMode != kNoDrag)
        return;
    const int step = StepAtPoint(inEvent.position);
    if (step >= 0 && (!mHovering || step != mHoveredStep))
    {
        mHoveredStep = step;
        mHovering = true;
        repaint();
    }
    else if (step < 0 && mHovering)
    {
        mHovering = false;
        mHoveredStep = 0;
        repaint();
    }
}

void TranceGateSequencerEditor::mouseExit(const juce::MouseEvent& /*inEvent*/)
{
    if (!mHovering)
        return;
    mHovering = false;
    repaint();
}

void TranceGateSequencerEditor::SwitchOff(int inStep)
{
    // A tie belongs to the step it starts from, so both the tie leading into this step and the one
    // leading out are cleared: for step 5 these are entries 4 and 5.
    mStepOn[size_t(inStep)] = 0;
    if (inStep > 0)
        mTies[size_t(inStep - 1)] = 0;
    mTies[size_t(inStep)] = 0;
}

void TranceGateSequencerEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    const int step = StepAtPoint(inEvent.position);
    // Remembered even for a miss, because mouseDrag and mouseUp do nothing for a press that began
    // off the segments.
    mPressedOnStep = step >= 0;
    if (!mPressedOnStep)
        return;
    mPressedStep = mHoveredStep = step;
    mHovering = true;
    // Taken before the press changes anything: it later decides between switching on and
    // extending, and whether the release switches the step off.
    mPressedWasOn = mStepOn[size_t(step)] != 0;
    const bool right = inEvent.mods.isRightButtonDown();
    // A left press on an on step changes nothing yet, since it may start a drag that extends the
    // gate; mouseUp settles the plain click.
    if (mPressedWasOn && right)
        SwitchOff(step);
    else if (!mPressedWasOn && !right)
        mStepOn[size_t(step)] = 1;
    else
        return;
    PublishPattern();
}

void TranceGateSequencerEditor::ApplyMove(int inStep, bool inBackwards)
{
    const auto step = size_t(inStep);
    if (mDragMode == kErase)
    {
        SwitchOff(inStep);
        return;
    }
    mStepOn[step] = 1;
    if (mDragMode != kExtend)
        return;
    // The tie between two neighbours is stored on the lower one, so moving from 5 back to 4 and
    // from 4 on to 5 both set entry 4. Crossing between the last step and step 0 sets no tie, as a
    // gate does not run over the seam.
    if (inBackwards)
        mTies[step] = inStep < mStepCount - 1 ? 1 : 0;
    else if (inStep > 0)
        mTies[step - 1] = 1;
}

// Undoes the step the pointer is leaving by restoring it from the snapshot. After extending from 3
// to 5, going back to 4 restores step 5 and then entry 4, the tie that led to it.
void TranceGateSequencerEditor::RevertMove(int inPrevious, bool inBackwards)
{
    const auto prev = size_t(inPrevious);
    mStepOn[prev] = mSnapshotOn[prev];
    if (mSnapshotOn[prev] == 0)
    {
        if (inPrevious > 0)
            mTies[prev - 1] = 0;
        mTies[prev] = 0;
    }
    // Moving backwards undoes forward painting, which reached the step through the tie before it;
    // moving forwards undoes the opposite, through the step's own tie.
    if (inBackwards)
    {
        if (inPrevious > 0)
            mTies[prev - 1] = mSnapshotTies[prev - 1];
    }
    else
        mTies[prev] = inPrevious < mSnapshotCount - 1 && inPrevious < mStepCount - 1 ? mSnapshotTies[prev] : 0;
}

void TranceGateSequencerEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!mPressedOnStep || mStepCount <= 0)
        return;
    // The drag follows the angle alone, so the pointer may wander into the centre or outside the
    // ring without losing its step.
    const int next = StepAtAngle(inEvent.position);
    const int previous = mHoveredStep;
    mHoveredStep = next;
    mHovering = true;
    // Neighbours wrap around the ring: with 16 steps, going from 15 to 0 is forwards. With two
    // steps both tests hold and the move counts as backwards.
    const bool backwards = next == (previous - 1 + mStepCount) % mStepCount;
    const bool forwards = next == (previous + 1) % mStepCount;
    // Staying on the same step or jumping over several paints nothing, but the step just reached
    // is still where the next move is measured from.
    if (!backwards && !forwards)
        return;
    if (mDragMode == kNoDrag)
    {
        // The mode is fixed by the first move to a neighbour and lasts until release; the right
        // button erases whatever the pressed step was.
        mDragMode = inEvent.mods.isRightButtonDown() ? kErase : (mPressedWasOn ? kExtend : kSwitchOn);
        mReverting = false;
        mDragBackwards = backwards;
        mSnapshotCount = mStepCount;
        // The snapshot already contains the change made by the press, so undoing the whole drag
        // keeps the pressed step as the press left it.
        mSnapshotOn = mStepOn;
        mSnapshotTies = mTies;
        ApplyMove(next, backwards);
    }
    else
    {
        // Each turn switches between painting and undoing. After pressing 3 and dragging to 5,
        // moving back to 4 undoes 5, and turning forwards again paints 5 once more.
        if (backwards != mDragBackwards)
        {
            mDragBackwards = backwards;
            mReverting = !mReverting;
        }
        if (mReverting)
            RevertMove(previous, backwards);
        else
            ApplyMove(next, backwards);
    }
    // Back at the pressed step nothing is left to undo, so moving on in the same direction paints
    // the other side of it. This must follow the undo above, which still concerns the step just
    // left.
    if (mReverting && mHoveredStep == mPressedStep)
        mReverting = false;
    PublishPattern();
}

void TranceGateSequencerEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    // Completes a left click on an on step. Once a drag has reached a neighbour a mode is set, and
    // the release then leaves the pressed step alone.
    if (mDragMode == kNoDrag && mPressedOnStep && mPressedWasOn && !inEvent.mods.isRightButtonDown() && mStepCount > 0 &&
        StepAtPoint(inEvent.position) == mPressedStep)
    {
        SwitchOff(mPressedStep);
        PublishPattern();
    }
    mDragMode = kNoDrag;
    mPressedOnStep = false;
}

void TranceGateSequencerEditor::PaintHighlightedStep(juce::Graphics& g, int inStep, juce::Colour inColour)
{
    const juce::Path& segment = mRecords[size_t(inStep)].mSegment;
    g.setColour(inColour);
    g.fillPath(segment);
    juce::Path outside;
    outside.addRectangle(getLocalBounds().toFloat());
    outside.addPath(segment);
    // Under the even-odd rule the component's rectangle plus the segment means everything except
    // the segment. Clipping to that keeps later fills from covering the highlight.
    outside.setUsingNonZeroWinding(false);
    g.reduceClipRegion(outside);
}

void TranceGateSequencerEditor::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    // Restores the clip that the highlights cut away once painting is done.
    juce::Graphics::ScopedSaveState state(g);
    const auto on = [&](int inStep) { return mStepOn[size_t(inStep)] != 0; };
    // Highlights go before the merged segments because each removes its area from the clip; the
    // current step takes precedence over a hovered one.
    if (int(mCurrentStep) < mStepCount)
        PaintHighlightedStep(g, int(mCurrentStep), on(int(mCurrentStep)) ? mCurrentStepOnColour : mCurrentStepOffColour);
    if (mHovering && mHoveredStep != int(mCurrentStep) && mHoveredStep < mStepCount)
        PaintHighlightedStep(g, mHoveredStep, on(mHoveredStep) ? mStepHoverOnColour : mStepHoverColour);
    for (int i = 0; i < mStepCount; ++i)
        if (!mRecords[size_t(i)].mDraw.isEmpty())
        {
            // The first step's state colours the whole path, since a run of several steps contains
            // only on steps.
            g.setColour(on(i) ? mStepOnColour : mStepOffColour);
            g.fillPath(mRecords[size_t(i)].mDraw);
        }
}

void TranceGateSequencerEditor::RotateLeft()
{
    const auto end = size_t(std::clamp(mStepCount, 0, kMaxSteps));
    if (end > 1)
    {
        // Only the active steps turn, and each tie travels with its step: 1, 0, 0, 1 becomes 0, 0,
        // 1, 1. Entries beyond the step count stay in place.
        std::rotate(mStepOn.begin(), mStepOn.begin() + 1, mStepOn.begin() + long(end));
        std::rotate(mTies.begin(), mTies.begin() + 1, mTies.begin() + long(end));
    }
    PublishPattern();
}

void TranceGateSequencerEditor::RotateRight()
{
    const auto end = size_t(std::clamp(mStepCount, 0, kMaxSteps));
    if (end > 1)
    {
        // The last active step becomes the first: 1, 0, 0, 1 becomes 1, 1, 0, 0.
        std::rotate(mStepOn.begin(), mStepOn.begin() + long(end) - 1, mStepOn.begin() + long(end));
        std::rotate(mTies.begin(), mTies.begin() + long(end) - 1, mTies.begin() + long(end));
    }
    PublishPattern();
}

void TranceGateSequencerEditor::DuplicateSequence()
{
    const int n = mParamStepCount;
    // The doubled pattern has to fit into 32 steps, so more than 16 are refused and nothing is
    // published.
    if (n > kMaxSteps / 2 || n < 1)
        return;
    std::copy_n(mStepOn.begin(), n, mStepOn.begin() + n);
    std::copy_n(mTies.begin(), n, mTies.begin() + n);
    // The old last step is now followed by another one, so a tie left there would join the two
    // copies.
    mTies[size_t(n - 1)] = 0;
    mStepCount = 2 * n;
    // The parameter counts from the minimum: 8 steps doubled to 16 are sent as index 14.
    SetParamDiscreteValue(int32_t(IdOf(kCountRole)), 2 * n - kMinSteps, true);
    PublishPattern();
}

// Sends the step array, then the ties, then the count. The arrays go out whole, with the entries
// beyond the active steps included.
void TranceGateSequencerEditor::PublishPattern()
{
    SetParamData(int32_t(IdOf(kStepsRole)), DataBlock{mStepOn.data(), uint32_t(mStepOn.size())}, true);
    SetParamData(int32_t(IdOf(kTiesRole)), DataBlock{mTies.data(), uint32_t(mTies.size())}, true);
    const auto count = int32_t(mStepCount);
    uint8_t bytes[sizeof(count)];
    // The count travels as the four raw bytes of the integer in native byte order, and is the
    // number of steps itself, not the index less kMinSteps.
    std::memcpy(bytes, &count, sizeof(count));
    SetParamData(int32_t(IdOf(kCountRole)), DataBlock{bytes, uint32_t(sizeof(bytes))}, true);
}

} // namespace Corvane::JuceCorvaneLib
