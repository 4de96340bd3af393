/*
 * Shows a free piano roll's notes as handles whose height is their velocity, and edits velocities
 * and selection with the mouse. Mouse handlers build a preview in mWorking from mCommitted and
 * push it into the roll's model, which then shows it as an edit in progress. Release ends the
 * preview: after a press it commits the notes to the roll, after a mere hover it restores the
 * roll's own. Notes and ranges from the roll come in through the listener calls, while parameters
 * drive the transport lines. The roll may be absent, in which case edits stay in this lane.
 */
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreeVelocityRoll.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/FreeVelocityRoll/VelocityHandleSearch.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr float kFreeVelocityRollMaxFloat = 3.4028235e38f;
// Two flags set together because two painters read them: the roll turns the hue of a highlighted
// note, this lane that of a hovered one.
constexpr uint8_t kHoverMarks = FreePianoRollNote::kHighlighted | FreePianoRollNote::kHovered;

// Maps velocity 1 to 0 and 127 to 126/127, about 0.992, so the lowest velocity sits exactly at the
// bottom.
float Velocity01(const FreePianoRollNote& inNote)
{
    return float(int(inNote.mVelocity) - 1) / 127.0f;
}
} // namespace

FreeVelocityRoll* FreeVelocityRoll::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const std::vector<uint32_t> ids = ReadRoleIds(
        inNode, inName, ioShared, {UIStrings::kVelocityRollParams.begin(), UIStrings::kVelocityRollParams.end()});
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const int32_t trackMax = XMLUtils::GetBoundedAttribute<int32_t>("track-max-length", inNode, style, 32,
                                                                    ioShared.mDoubleConstants, 2147483647);
    const std::string rollName = XMLUtils::GetResolvedStringAttribute(ioShared, "free-piano-roll", inNode, style, "");
    Look look;
    const std::pair<const char*, juce::Colour*> colours[] = {
        {"bg-dark", &look.mDark},
        {"bg-light", &look.mLight},
        {"col-inactive-color", &look.mInactive},
        {"lines-color", &look.mLines},
        {"notes-color", &look.mNotes},
        {"hovered-note-color", &look.mHovered},
        {"edited-note-color", &look.mEdited},
        {"track-length-color", &look.mTrackLength},
        {"playback-line-color", &look.mPlayback},
        {"pretty-alpha-color", &look.mPrettyAlphaColour},
        {"selected-note-pretty-alpha-color", &look.mSelectedPrettyAlphaColour},
    };
    // Attributes that are absent leave the defaults that Look was built with.
    for (const auto& [name, colour] : colours)
        if (const auto read = AColour::GetOptionalColourAttribute(name, inNode, style, ioShared))
            *colour = *read;
    look.mDrawCircles = XMLUtils::GetBoolAttribute("notes-draw-circle", inNode, style, true, ioShared.mDoubleConstants);
    look.mPrettyAlpha = XMLUtils::GetBoolAttribute("pretty-alpha", inNode, style, false, ioShared.mDoubleConstants);
    look.mPrettyAlphaAmount =
        XMLUtils::GetBoundedAttribute<float>("pretty-alpha-amount", inNode, style, 0.1f, ioShared.mDoubleConstants, kFreeVelocityRollMaxFloat);
    look.mNotesHeight =
        XMLUtils::GetBoundedAttribute<float>("notes-height", inNode, style, 20.0f, ioShared.mDoubleConstants, kFreeVelocityRollMaxFloat);
    // A negative length becomes 0 before the unsigned conversion, which would otherwise turn it
    // into a huge one.
    return new FreeVelocityRoll(inName, ioShared.mParamControllerGenerator, ids, uint32_t(std::max(trackMax, 0)),
                                rollName, look);
}

// The base registers the distinct bound ids, while mRoleIds keeps the full list with its gaps,
// because a position in it is the role.
FreeVelocityRoll::FreeVelocityRoll(const std::string& inName, IParameterControllerGenerator* inGenerator,
                                   const std::vector<uint32_t>& inRoleIds, uint32_t inTrackMaxLength,
                                   std::string inRollName, const Look& inLook)
    : SmartComponent(inName), IViewControlled(inGenerator, BoundRoleIds(inRoleIds), this), mRoleIds(inRoleIds),
      mTrackMaxLength(inTrackMaxLength), mRollName(std::move(inRollName)), mLook(inLook)
{
    // Brings the list to exactly one entry per role, with missing ones unbound.
    mRoleIds.resize(kRoleCount, kNoParam);
}

FreeVelocityRoll::~FreeVelocityRoll() = default;

bool FreeVelocityRoll::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "SelectedVelocityRangeChanged")
        return SmartComponent::RegisterSignalImpl(inName);
    // The signature states the two ints that EmitVelocityRange sends; a listener must take the
    // same pair.
    RegisterSignal(inName, SignatureIndexOf<void(int, int)>, &mVelocityRangeSignal);
    return true;
}

void FreeVelocityRoll::InitAfterAllGUILoaded(SShared& ioShared)
{
    Follow(ioShared, mRollName);
}

void FreeVelocityRoll::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    repaint();
}

// Like the roll's colouring but with a higher floor for saturation: velocity 0 keeps 0.3 of the
// saturation and 0.6 of the brightness.
juce::Colour FreeVelocityRoll::GetNoteColour(float inVelocity) const
{
    const juce::Colour base = mLook.mNotes;
    const juce::Colour saturated =
        base.withSaturation(std::min(1.0f, base.getSaturation() * (0.3f + 0.7f * inVelocity)));
    return saturated.withBrightness(std::min(1.0f, saturated.getBrightness() * (0.6f + 0.4f * inVelocity)));
}

// ---- the roll and the followers -------------------------------------------------------------------

void FreeVelocityRoll::OnNotesChanged(const FreePianoRollNoteList& inNotes)
{
    // Ends a running preview: with mEditing left set, the next Release would copy the outdated
    // mWorking over the list just received.
    mEditing = false;
    mCommitted = inNotes;
    EmitVelocityRange(mCommitted);
    repaint();
}

void FreeVelocityRoll::OnRangeChanged(const FreePianoRollRange& inRange)
{
    mSelection = inRange;
    repaint();
}

// Installs the list as the roll's edit in progress without touching its committed notes. The press
// anchors and hovered index are reset because the roll's own mouse state does not apply here; an
// index of -1 also keeps its drag guide from being drawn.
void FreeVelocityRoll::PushToRoll(const FreePianoRollNoteList& inNotes)
{
    FreePianoRoll* roll = GetRoll();
    if (roll == nullptr)
        return;
    FreePianoRollModel& model = roll->GetModel();
    model.mWorking = inNotes;
    model.mEditing = true;
    model.mDownBeat = model.mDownRow = 0.0f;
    model.mHoveredIndex = -1;
    // This lane is named as the exception because its own OnNotesChanged would end the edit that
    // is being pushed.
    roll->NotifyNotesExcept(model.mWorking, this);
    roll->repaint();
}

void FreeVelocityRoll::SetRange(const FreePianoRollRange& inRange)
{
    // Stored before the roll is looked up, so the lane keeps its range even without one.
    mSelection = inRange;
    if (FreePianoRoll* roll = GetRoll())
    {
        roll->GetModel().mSelection = inRange;
        roll->NotifyRangeExcept(inRange, this);
        roll->repaint();
    }
}

// Without a selected note the signal carries 128 and -1; a lowest value above the highest tells
// listeners that the selection is empty. Selected velocities of 40, 90 and 64 give 40 and 90.
void FreeVelocityRoll::EmitVelocityRange(const FreePianoRollNoteList& inNotes)
{
    int lowest = 128, highest = -1;
    for (const FreePianoRollNote& note : inNotes)
        if (note.IsSelected())
        {
            lowest = std::min(lowest, int(note.mVelocity));
            highest = std::max(highest, int(note.mVelocity));
        }
    mVelocityRangeSignal(lowest, highest);
}

// The handles are built in the order of mCommitted, so the result can index that list directly. A
// negative result means that no handle was hit.
int32_t FreeVelocityRoll::HitTest(float inX, float inY) const
{
    std::vector<Widgets::VelocityRollNote> handles;
    handles.reserve(mCommitted.mCount);
    for (const FreePianoRollNote& note : mCommitted)
        handles.push_back({note.mStart, note.mLength, note.mVelocity, note.mFlags});
    return Widgets::FindVelocityHandle(float(getWidth()), float(getHeight()), int32_t(mTrackMaxLength), handles.data(),
                                       uint32_t(handles.size()), inX, inY);
}

// ---- mouse ----------------------------------------------------------------------------------------

void FreeVelocityRoll::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    // The old marks are removed before the new hit is marked, so at most one note carries them.
    for (FreePianoRollNote& note : mCommitted)
        note.mFlags = uint8_t(note.mFlags & ~kHoverMarks);
    const int32_t hit = HitTest(inEvent.position.x, inEvent.position.y);
    if (hit >= 0)
        mCommitted[size_t(hit)].mFlags |= kHoverMarks;
    setMouseCursor(hit >= 0 ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
    mWorking = mCommitted;
    PushToRoll(mWorking);
    // A hover counts as an edit so that leaving the lane can undo it, but mPressed stays false,
    // which makes Release take the path that stores nothing.
    mEditing = true;
    repaint();
}

void FreeVelocityRoll::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    // A component without size would otherwise divide by zero.
    const float w = float(std::max(getWidth(), 1)), h = float(std::max(getHeight(), 1));
    const int32_t hit = HitTest(inEvent.position.x, inEvent.position.y);
    // The press is kept in beats across and as a fraction of the height down: x = 160 of 320
    // pixels with 32 beats is beat 16.
    mPressBeat = inEvent.position.x * float(mTrackMaxLength) / w;
    mPressY = inEvent.position.y / h;
    mEditing = true;
    mPressed = true;
    // A press beside the handles drops the selection, places the cursor on the nearest whole beat
    // as an empty range, and starts a rubber band.
    if (hit < 0)
    {
        for (FreePianoRollNote& note : mCommitted)
            note.mFlags = 0;
        const float at = std::round(mPressBeat);
        SetRange({at, at});
        mBandActive = true;
    }
    else if (mCommitted[size_t(hit)].IsSelected())
    {
        // Pressing a handle that is already selected keeps the whole selection, so that the drag
        // moves all of it.
        for (FreePianoRollNote& note : mCommitted)
            note.mFlags = uint8_t(note.mFlags & ~kHoverMarks);
    }
    else
    {
        for (FreePianoRollNote& note : mCommitted)
            note.mFlags = 0;
        FreePianoRollNote& note = mCommitted[size_t(hit)];
        note.SetSelected(true);
        // The range grows to whole beats around the note: 2.3 to 3.1 becomes 2 to 4.
        SetRange({std::floor(note.mStart), std::ceil(note.End())});
    }
    // The changed selection has to be in mWorking before it is pushed and reported, and mCommitted
    // keeps it as the starting point for the drag.
    mWorking = mCommitted;
    PushToRoll(mWorking);
    repaint();
    EmitVelocityRange(mWorking);
}

void FreeVelocityRoll::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    const float w = float(std::max(getWidth(), 1)), h = float(std::max(getHeight(), 1));
    if (mBandActive)
    {
        const float beat = inEvent.position.x * float(mTrackMaxLength) / w, y = inEvent.position.y / h;
        // The band is stored with its smaller edges first, so dragging left or up works like
        // dragging right or down.
        mBand[0] = std::min(mPressBeat, beat);
        mBand[1] = std::min(mPressY, y);
        mBand[2] = std::fabs(mPressBeat - beat);
        mBand[3] = std::fabs(mPressY - y);
        const float left = mBand[0], right = mBand[0] + mBand[2], top = mBand[1], bottom = mBand[1] + mBand[3];
        for (FreePianoRollNote& note : mWorking)
        {
            // The hit box of a handle is 0.05 beat wide and 5% of the height tall. Velocity 1
            // gives d = 0 and a box from 0.95 to 1.0 of the height; velocity 127 gives d of about
            // 0.9425 and a box from 0.0075 to 0.0575.
            const float d = float(int(note.mVelocity) - 1) * 0.95f / 127.0f;
            // Selects on a real overlap in both directions; touching edges do not count. A note
            // that the band no longer covers is deselected again.
            note.SetSelected(std::min(note.mStart + 0.05f, right) - std::max(left, note.mStart) > 0.0f &&
                             std::min(1.0f - d, bottom) - std::max(0.95f - d, top) > 0.0f);
        }
        SetRange({std::round(left), std::round(right)});
        EmitVelocityRange(mWorking);
    }
    else
    {
        // Each drag event starts again from the notes as they were at the press, since the offset
        // is measured from there. Building on mWorking would add it repeatedly, and a note held at
        // a limit would lose its distance to the others.
        mWorking = mCommitted;
        const float r = std::nearbyint(inEvent.position.y - mPressY * h);
        // Moving up is positive, and 95% of the height covers 127 steps: 19 pixels up in a height
        // of 200 give 19 x 127 / 190 = 12.7, cut to 12.
        const int delta = int(-r * 127.0f / (0.95f * h));
        for (FreePianoRollNote& note : mWorking)
            if (note.IsSelected())
                note.mVelocity = uint8_t(
                    int(note.mVelocity) + std::min(std::max(delta, 1 - int(note.mVelocity)), 127 - int(note.mVelocity)));
        EmitVelocityRange(mWorking);
    }
    PushToRoll(mWorking);
    repaint();
}

// Ends a press or a hover, with inGesture telling them apart. The lane first takes over its
// preview, then hands it to the roll or makes the roll show its own notes again, and clears its
// state last.
void FreeVelocityRoll::Release(bool inGesture)
{
    // Skipped when the roll has sent new notes in the meantime, since mWorking then belongs to an
    // older list.
    if (mEditing)
        mCommitted = mWorking;
    mBandActive = false;
    std::fill(std::begin(mBand), std::end(mBand), 0.0f);
    if (FreePianoRoll* roll = GetRoll())
    {
        FreePianoRollModel& model = roll->GetModel();
        model.mEditing = false;
        if (inGesture)
        {
            model.mCommitted = mCommitted;
            model.CommitNotes(model.mCommitted);
            model.UpdateFirstSelected();
        }
        else
        {
            // A hover alone changes no note: the roll shows its own notes again, nothing stored.
            for (FreePianoRollNote& note : mCommitted)
                note.mFlags = uint8_t(note.mFlags & ~kHoverMarks);
            // Passing no exception includes this lane, which thus gets the roll's committed notes
            // back as well.
            roll->NotifyNotesExcept(model.mCommitted, nullptr);
        }
        model.mDownBeat = model.mDownRow = 0.0f;
        model.mHoveredIndex = -1;
        roll->EndEdit();
        roll->repaint();
    }
    mEditing = false;
    mPressed = false;
    repaint();
}

void FreeVelocityRoll::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    Release(mPressed);
}

void FreeVelocityRoll::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    // Leaving with a button held does not end the gesture, because JUCE goes on sending the drag
    // and the final mouseUp to this component.
    if (!inEvent.mods.isAnyMouseButtonDown())
        Release(mPressed);
}

// ---- parameters -----------------------------------------------------------------------------------

void FreeVelocityRoll::ParameterValueChanged(int32_t inParamId)
{
    const int32_t role = RoleOfParam(mRoleIds, inParamId, GetEntries().size());
    if (role < 0)
        return;
    const IParameterController& controller = *GetParameterController(inParamId);
    switch (Role(role))
    {
    // The running state arrives as a float and counts as on from 0.5.
    case kRunningRole: mTransport.SetPlaying(controller.GetValue() >= 0.5f, *this, mTrackMaxLength, GetScale()); break;
    case kPositionRole:
        // The position is a fraction of the track: 0.25 of 32 beats is beat 8.
        mTransport.SetPosition(controller.GetValue() * float(mTrackMaxLength), *this, mTrackMaxLength, GetScale());
        break;
    case kTrackLengthRole:
        // The steps count from 0 and the lengths from 1, so step 15 means 16 beats. A negative
        // step is raised to 0 before the unsigned conversion.
        mTransport.SetTrackLength(uint32_t(std::max(StepIndexOf(controller), 0) + 1), *this, mTrackMaxLength, GetScale());
        break;
    default: break;
    }
}

// ---- painting -------------------------------------------------------------------------------------

void FreeVelocityRoll::DrawNote(juce::Graphics& g, const FreePianoRollNote& inNote, bool inHovered, float inStepWidth)
{
    const float h = float(getHeight()), scale = GetScale();
    const float nh = mLook.mNotesHeight * scale, x0 = inNote.mStart * inStepWidth, lengthPx = inNote.mLength * inStepWidth;
    const float v = Velocity01(inNote);
    const bool selected = inNote.IsSelected();
    const float thickness = selected ? 2.0f : 1.0f;
    g.setColour(inHovered ? mLook.mHovered : mLook.mEdited);
    // A note no longer than its handle is wide gets no line, as the circle already covers its
    // length.
    if (lengthPx > nh)
    {
        // The centre of the circle drawn below: with a height of 220 and a handle of 20, velocity
        // 1 gives 10 + 200 = 210.
        const float y = float(int(0.5f * nh + (h - nh) * (1.0f - v)));
        // With circles the line starts at the circle's right edge, so it does not run through one
        // that is not filled.
        g.drawLine(mLook.mDrawCircles ? x0 + nh : x0, y, x0 + lengthPx, y, thickness);
        if (mLook.mPrettyAlpha)
        {
            const juce::Colour c = selected ? mLook.mSelectedPrettyAlphaColour : mLook.mPrettyAlphaColour;
            const float amount = mLook.mPrettyAlphaAmount;
            // Limits the amount to 0 to 1 before scaling it to a byte; 0.1 becomes 26.
            const uint8_t a = amount <= 0.0f ? 0 : amount >= 1.0f ? 255 : uint8_t(std::lround(amount * 255.0f));
            // The gradient is anchored to the lane and not to the note: strongest at the top, gone
            // at 90% of the height. High velocities therefore get a more visible fill.
            g.setGradientFill(juce::ColourGradient(c.withAlpha(a), 0.0f, 0.0f, c.withAlpha(uint8_t(0)), 0.0f, 0.9f * h,
                                                   false));
            g.fillRect(juce::Rectangle<float>(x0, y, lengthPx, h));
        }
    }
    if (mLook.mDrawCircles)
    {
        juce::Colour marker = GetNoteColour(v);
        if (inHovered)
            marker = marker.withRotatedHue(0.5f);
        const juce::Rectangle<float> circle(x0, (1.0f - v) * (h - nh), nh, nh);
        g.setColour(marker);
        if (selected)
            g.fillEllipse(circle);
        // Drawn inward by half the line's thickness, so the outline stays within the handle's
        // square.
        g.drawEllipse(circle.reduced(thickness * 0.5f), thickness);
    }
}

void FreeVelocityRoll::PaintContent(juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    if (mTrackMaxLength == 0)
        return;
    const float stepWidth = float(width) / float(mTrackMaxLength), scale = GetScale();
    // At least four beats are needed for a bar count other than 0, by which the width is divided.
    if (mTrackMaxLength >= 4)
    {
        const uint32_t bars = mTrackMaxLength / 4;
        const float barWidth = float(width) / float(bars);
        for (uint32_t b = 0; b < bars; ++b)
        {
            g.setColour(b % 2 == 0 ? mLook.mDark : mLook.mLight);
            g.fillRect(juce::Rectangle<float>(float(b) * barWidth, 0.0f, barWidth, float(height)));
        }
    }
    if (height > 0)
    {
        g.setColour(mLook.mLines);
        for (uint32_t i = 0; i < mTrackMaxLength; ++i)
            g.fillRect(int(float(i) * stepWidth + 0.5f), 0, 1, height);
    }
    const FreePianoRollNoteList& notes = Shown();
    // Draws the notes that meet a condition. Three passes put plain notes at the bottom, selected
    // ones above them and the hovered one on top, so overlapping handles do not hide the one being
    // pointed at.
    const auto pass = [&](auto inWanted) {
        for (const FreePianoRollNote& note : notes)
            if (inWanted(note))
                DrawNote(g, note, (note.mFlags & FreePianoRollNote::kHovered) != 0, stepWidth);
    };
    pass([](const FreePianoRollNote& n) { return (n.mFlags & (FreePianoRollNote::kSelected | FreePianoRollNote::kHovered)) == 0; });
    pass([](const FreePianoRollNote& n) { return n.IsSelected() && (n.mFlags & FreePianoRollNote::kHovered) == 0; });
    pass([](const FreePianoRollNote& n) { return (n.mFlags & FreePianoRollNote::kHovered) != 0; });

    float x = float(mTransport.mTrackLength) * stepWidth;
    // At the full width the line would lie outside the lane, so it moves inside.
    if (x == float(width))
        x -= 2.0f * scale;
    if (height > 0)
    {
        g.setColour(mLook.mTrackLength);
        g.fillRect(int(x), 0, 1, height);
    }
    g.setColour(mLook.mInactive);
    // Covers the handles beyond the track length as well, because it is painted after them.
    g.fillRect(juce::Rectangle<float>(x + 1.0f, 0.0f, float(width) - 1.0f - x, float(height)));
    if (mTransport.mPlaying && height > 0)
    {
        g.setColour(mLook.mPlayback);
        g.fillRect(int(mTransport.mPosition * stepWidth), 0, 1, height);
    }
    if (mBandActive)
    {
        g.setColour(juce::Colours::white);
        // Across, the band is in beats; down, it is a fraction of the height from the top, the
        // units in which mouseDrag stores it.
        g.drawRect(juce::Rectangle<float>(mBand[0] * stepWidth, mBand[1] * float(height), mBand[2] * stepWidth,
                                          mBand[3] * float(height)),
                   2.0f);
    }
}

} // namespace Corvane::JuceCorvaneLib
