/*
 * Keeps a note grid and a flat set of float parameters in step, with each column's notes spread
 * over a fixed number of voices. RoleNames fixes the order of the parameters, and the offsets it
 * records turn a role position into a step and voice and back. Parameter changes arrive in
 * ParameterValueChanged, which rebuilds the column concerned; edits go the other way through
 * WriteNotesToParameters, which hands out voices from the lowest pitch upwards. The edited note is
 * exchanged with other components as a step and voice pair, with (-1, -1) standing for none.
 */
#include "jucecorvanelib/src/widgets/PianoRollWithFloatParams.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollBinding.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kFloatRollSource = "jucecorvanelib/src/widgets/PianoRollWithFloatParams";
} // namespace

// The order built here is a contract: ParameterValueChanged and the index arithmetic of the other
// methods work on positions in this list. Within a block the step is the outer index, so a voice
// sits at block + step * voices + voice. With 64 steps and 6 voices, pitches start at 3, lengths
// at 387, velocities at 771 and step states at 1155; Pitch_S2_I1 is at 3 + 2 * 6 + 1 = 16.
std::vector<std::string> PianoRollWithFloatParams::RoleNames(uint32_t inSteps, uint32_t inVoices, ParamsIdx& outIndices)
{
    std::vector<std::string> names = {"IsRunning", "PositionPointerCurrentStep", "PositionPointerInStep"};
    const auto family = [&](const char* inPrefix) {
        for (uint32_t s = 0; s < inSteps; ++s)
            for (uint32_t i = 0; i < inVoices; ++i)
                names.push_back(std::string(inPrefix) + "_S" + std::to_string(s) + "_I" + std::to_string(i));
    };
    outIndices.mPitch = names.size();
    family("Pitch");
    outIndices.mLength = names.size();
    family("Length");
    outIndices.mVelocity = names.size();
    family("Velocity");
    outIndices.mStepState = names.size();
    for (uint32_t s = 0; s < inSteps; ++s)
        names.push_back("StepState_S" + std::to_string(s));
    outIndices.mTrackLength = names.size();
    names.push_back("TrackLength");
    outIndices.mOnOff = names.size();
    names.push_back("OnOff");
    return names;
}

PianoRollWithFloatParams* PianoRollWithFloatParams::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Negative attribute values are raised to 0, since the casts to unsigned below would turn them
    // into huge counts.
    const auto integer = [&](const char* inAttribute, int32_t inDefault) {
        return std::max(XMLUtils::GetBoundedAttribute<int32_t>(inAttribute, inNode, style, inDefault,
                                                               ioShared.mDoubleConstants, 2147483647),
                        0);
    };
    const uint32_t rows = uint32_t(integer("rows-count", 128)), steps = uint32_t(integer("steps-count", 64));
    const uint32_t voices = uint32_t(integer("max-steps-per-column", 6));
    const bool edit = XMLUtils::GetBoolAttribute("edit", inNode, style, false, ioShared.mDoubleConstants);
    ParamsIdx indices;
    const std::vector<uint32_t> ids = ReadRoleIds(inNode, inName, ioShared, RoleNames(steps, voices, indices));
    // The size test has to come first, as begin() + 9 is valid only if the list holds that many
    // ids.
    if (ids.size() < 9 || std::any_of(ids.begin(), ids.begin() + 9, [](uint32_t id) { return id == kNoParam; }))
        throw CException("Piano Roll : unable to find mandatory parameter : IsRunning, PositionPointerCurrentStep, "
                         "PositionPointerInStep, Pitch_S_x_Ix, Length_S_x_Ix, and Velocity_S_x_Ix",
                         kFloatRollSource, __LINE__);
    auto roll = std::make_unique<PianoRollWithFloatParams>(inName, ioShared.mParamControllerGenerator, ids, rows, steps,
                                                           voices, edit, indices);
    // The column limit starts as the voice count because WriteNotesToParameters has only that many
    // slots per step.
    roll->mGrid.mOptions.mMaxStepsPerColumn = voices;
    roll->ReadAttributes(inNode, style, ioShared);
    roll->mPitchReset = XMLUtils::GetBoolAttribute("PitchReset", inNode, style, true, ioShared.mDoubleConstants);
    // Ownership passes to the caller here; until then the unique_ptr frees the roll if reading an
    // attribute throws.
    return roll.release();
}

PianoRollWithFloatParams::PianoRollWithFloatParams(const std::string& inName, IParameterControllerGenerator* inGenerator,
                                                   const std::vector<uint32_t>& inRoleIds, uint32_t inRows,
                                                   uint32_t inSteps, uint32_t inVoices, bool inEdit,
                                                   const ParamsIdx& inIndices)
    : PianoRoll(inName, inGenerator, inRoleIds, inRows, inSteps, inEdit), mVoices(inVoices), mIndices(inIndices)
{
    Initialize();
    std::fill(mGrid.mNotes.begin(), mGrid.mNotes.end(), 0.0f);
    // 1 is also the value to which ReadColumnFromParameters resets the pitch cells when
    // mPitchReset is on.
    std::fill(mGrid.mParam1.begin(), mGrid.mParam1.end(), 1.0f);
    std::fill(mGrid.mParam2.begin(), mGrid.mParam2.end(), 0.8f);
    // The pitch and velocity grids are always there.
    mGrid.mHasParam1 = mGrid.mHasParam2 = true;
    mGrid.mNoteCount = GetNoteCount();
    RegisterSignal("CurentNoteChanged", SignatureIndexOf<void(int, int)>, &mCurrentNoteSignal);
    // The lambda captures this, so the slot must not be called after the roll is gone. Its
    // arguments are step and then voice, the same order the signal sends.
    RegisterSlot<void(int, int)>("SetEditedNote", SignatureIndexOf<void(int, int)>,
                                 [this](int inStep, int inVoice) { SetEditedNote(inStep, inVoice); });
}

// Returns -1 for an unbound role, which callers use: as a pitch it places no note, and as a track
// length it becomes 0 after adding 1.
int32_t PianoRollWithFloatParams::IndexAt(size_t inPosition) const
{
    const IParameterController* controller = At(inPosition);
    return controller != nullptr ? StepIndexOf(*controller) : -1;
}

float PianoRollWithFloatParams::ValueAt(size_t inPosition) const
{
    const IParameterController* controller = At(inPosition);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

// The exact comparison lets WriteNotesToParameters go through the whole grid while setting only
// the parameters whose value differs.
void PianoRollWithFloatParams::WriteIfChanged(size_t inPosition, float inValue)
{
    const IParameterController* controller = At(inPosition);
    if (controller != nullptr && controller->GetValue() != inValue)
        SetValue(inPosition, inValue);
}

// Rebuilds a whole column rather than one cell, because a changed pitch moves a note to another
// row and the old one has to be emptied. Afterwards the column holds just what its step state and
// voices describe.
void PianoRollWithFloatParams::ReadColumnFromParameters(uint32_t inStep)
{
    if (inStep >= mGrid.Steps())
        return;
    const int32_t rows = int32_t(mGrid.Rows()), step = int32_t(inStep);
    // Read before the loop as the filler for cells without a note when mResetParam2 is off; voice
    // 0 supplies it for the whole column.
    const float firstVelocity = ValueAt(mIndices.mVelocity + inStep * mVoices);
    for (int32_t r = 0; r < rows; ++r)
    {
        const size_t cell = mGrid.Index(r, step);
        mGrid.mNotes[cell] = 0.0f;
        mGrid.mParam2[cell] = mGrid.mOptions.mResetParam2 ? 0.0f : firstVelocity;
        if (mPitchReset)
            mGrid.mParam1[cell] = 1.0f;
    }
    // A step that is off, or whose state is unbound and so reads 0, stays empty whatever its
    // voices hold.
    if (!(ValueAt(mIndices.mStepState + inStep) > 0.5f))
        return;
    for (uint32_t i = 0; i < mVoices; ++i)
    {
        const size_t voice = inStep * mVoices + i;
        const int32_t pitch = IndexAt(mIndices.mPitch + voice);
        // An index of rows or above, like the -1 of an unbound role, means that the voice has no
        // note here.
        if (pitch < 0 || pitch > rows - 1)
            continue;
        const int32_t length = std::max(IndexAt(mIndices.mLength + voice), 0);
        // Row 0 is the highest pitch, so pitch 60 of 128 rows lands in row 67. If two voices share
        // a pitch, the later one overwrites the cell.
        const size_t cell = mGrid.Index(rows - 1 - pitch, step);
        // The index counts from 0 for the shortest note: index 3 is 4 steps, or 2 steps when an
        // index unit is half a step.
        mGrid.mNotes[cell] = mLook.mHalfSteps ? float(length + 1) * 0.5f : float(length + 1);
        mGrid.mParam1[cell] = float(pitch) / float(rows);
        mGrid.mParam2[cell] = ValueAt(mIndices.mVelocity + voice);
    }
}

void PianoRollWithFloatParams::ParameterValueChanged(int32_t inParamId)
{
    const auto found = std::find(mRoleIds.begin(), mRoleIds.end(), uint32_t(inParamId));
    if (found == mRoleIds.end())
        return;
    const size_t position = size_t(found - mRoleIds.begin());
    // Transport roles come first in the list and leave the notes alone, so they return before the
    // edit state is checked, repainting only if ApplyTransport reports a change.
    if (position <= kPositionInStepRole)
    {
        if (ApplyTransport(position))
            repaint();
        return;
    }
    // OnOff and TrackLength lie behind the step states, so both must be ruled out before the
    // open-ended test against mStepState.
    if (position == mIndices.mOnOff)
        mActive = ValueAt(position) >= 0.5f;
    else if (position == mIndices.mTrackLength)
    {
        const float length = float(IndexAt(position) + 1);
        std::fill(mTrackLengths.begin(), mTrackLengths.end(), length);
    }
    else if (position >= mIndices.mStepState)
        ReadColumnFromParameters(uint32_t(position - mIndices.mStepState));
    else
    {
        // Tests the blocks from the last to the first to find the one holding the position. With
        // 64 steps and 6 voices, position 400 is in the length block at 387, and (400 - 387) / 6
        // gives step 2. The max guards the division when there are no voices.
        const size_t block = position >= mIndices.mVelocity ? mIndices.mVelocity
                             : position >= mIndices.mLength ? mIndices.mLength
                                                            : mIndices.mPitch;
        ReadColumnFromParameters(uint32_t((position - block) / std::max<uint32_t>(mVoices, 1)));
    }
    // The reload may have removed or moved the note being edited; keeping the edit state would
    // leave a gesture acting on an empty cell.
    if (mGrid.mEdited.IsSet() && !(mGrid.Length(mGrid.mEdited.mRow, mGrid.mEdited.mStep) > 0.0f))
    {
        mCurrentNote = mGrid.mSelected = {};
        mGrid.ClearEdit();
        mGrid.mSelection.clear();
    }
    // One vanished note is enough to drop the whole selection, so that group edits never work on a
    // partly stale list.
    if (std::any_of(mGrid.mSelection.begin(), mGrid.mSelection.end(),
                    [&](const PianoRollCell& c) { return !(mGrid.Length(c.mRow, c.mStep) > 0.0f); }))
        mGrid.mSelection.clear();
    repaint();
}

// Numbers each column's notes from the bottom row up, so voice 0 is the lowest pitch; VoiceOf
// counts the same way and must change together with this. Notes beyond mVoices are not written.
void PianoRollWithFloatParams::WriteNotesToParameters()
{
    const int32_t rows = int32_t(mGrid.Rows());
    for (uint32_t c = 0; c < mGrid.Steps(); ++c)
    {
        uint32_t voice = 0;
        for (int32_t r = rows - 1; r >= 0 && voice < mVoices; --r)
        {
            const size_t cell = mGrid.Index(r, int32_t(c));
            const float length = mGrid.Length(r, int32_t(c));
            if (!(length > 0.0f))
                continue;
            const int32_t note = rows - 1 - r;
            mGrid.mParam1[cell] = rows + 1 == 1 ? 0.0f : float(note) / float(rows);
            const size_t at = c * mVoices + voice;
            // With half steps this undoes the reading formula: length 2 gives int(2 * 2 - 1) = 3,
            // written as 3 / 127, and index 3 reads back as (3 + 1) * 0.5 = 2.
            WriteIfChanged(mIndices.mLength + at, float(int32_t(2.0f * length - 1.0f)) / 127.0f);
            WriteIfChanged(mIndices.mPitch + at, mGrid.mParam1[cell]);
            WriteIfChanged(mIndices.mVelocity + at, mGrid.mParam2[cell]);
            ++voice;
        }
        const bool holdsNote = voice > 0;
        // Spare voices are parked at pitch 1. With mPitchReset off they keep the pitch they had.
        if (mPitchReset)
            for (; voice < mVoices; ++voice)
                WriteIfChanged(mIndices.mPitch + c * mVoices + voice, 1.0f);
        WriteIfChanged(mIndices.mStepState + c, holdsNote ? 1.0f : 0.0f);
    }
    if (IParameterController* length = At(mIndices.mTrackLength))
    {
        // A data parameter takes the lengths of the individual rows; a plain one can carry only
        // the first row's, normalised so that 1 step is 0 and the full grid is 1. With 16 steps,
        // length 9 gives 8 / 15. A single-step grid writes 0 to avoid dividing by zero.
        if (length->IsDataParameter())
            SetData(mIndices.mTrackLength, mTrackLengths);
        else
            WriteIfChanged(mIndices.mTrackLength,
                           mGrid.Steps() > 1 ? (mTrackLengths.front() - 1.0f) / float(mGrid.Steps() - 1) : 0.0f);
    }
}

// Counts the notes below the cell, which are the lower pitches. With notes in rows 80, 90 and 100
// of a column, row 100 is voice 0 and row 80 is voice 2.
int32_t PianoRollWithFloatParams::VoiceOf(int32_t inRow, int32_t inStep) const
{
    int32_t voice = 0;
    for (int32_t r = inRow + 1; r < int32_t(mGrid.Rows()); ++r)
        if (mGrid.Length(r, inStep) > 0.0f)
            ++voice;
    return voice;
}

// Receivers first get (-1, -1) to forget the previous notes, then one step and voice pair for each
// selected note, or for the edited note if nothing is selected. Cells outside the grid or without
// a note are left out.
void PianoRollWithFloatParams::NotifyEditedNote()
{
    PianoRoll::NotifyEditedNote();
    mCurrentNoteSignal(-1, -1);
    const auto tell = [&](const PianoRollCell& inCell) {
        if (mGrid.Inside(inCell.mRow, inCell.mStep) && mGrid.Length(inCell.mRow, inCell.mStep) > 0.0f)
            mCurrentNoteSignal(inCell.mStep, VoiceOf(inCell.mRow, inCell.mStep));
    };
    if (mGrid.mSelection.empty())
    {
        const PianoRollCell edited = mGrid.mEdited;
        if (!edited.IsSet())
            return;
        // IsSet rejects only (-1, -1), so a cell with a single negative coordinate still gets here
        // and needs this further test.
        if ((edited.mRow >= 0 && edited.mStep >= 0) || !mCurrentNote.IsSet())
            tell(edited);
        else if (mCurrentNote.IsSet())
        {
            mCurrentNote.mRow = -1;
            mCurrentNoteSignal(-1, -1);
        }
        return;
    }
    mCurrentNoteSignal(-1, -1);
    for (const PianoRollCell& note : mGrid.mSelection)
        tell(note);
}

// The counterpart of the signal: (-1, -1) clears the edit and the selection, while another pair
// out of range changes nothing. It does not call NotifyEditedNote, so a note set from outside is
// not signalled back from here.
void PianoRollWithFloatParams::SetEditedNote(int32_t inStep, int32_t inVoice)
{
    if (inStep == -1 && inVoice == -1)
    {
        mCurrentNote = mGrid.mSelected = {};
        mGrid.ClearEdit();
        mGrid.mSelection.clear();
    }
    else if (inStep >= 0 && inVoice >= 0 && uint32_t(inStep) < mGrid.Steps() && uint32_t(inVoice) < mVoices)
    {
        const int32_t pitch = IndexAt(mIndices.mPitch + size_t(inStep) * mVoices + size_t(inVoice));
        if (pitch >= 0 && pitch <= int32_t(mGrid.Rows()) - 1)
        {
            const int32_t row = int32_t(mGrid.Rows()) - 1 - pitch;
            mGrid.mEdited = {row, inStep};
            // Equal lengths mean no pending stretch. If the cell holds no note both are 0, and
            // PaintContent draws no edit outline.
            mGrid.mPressLength = mGrid.mEditedLength = mGrid.Length(row, inStep);
            // mCurrentNote keeps the voice in its row field, unlike mSelected, which holds a real
            // grid row.
            mCurrentNote = {inVoice, inStep};
            mGrid.mSelected = {row, inStep};
        }
    }
    repaint();
}

// Changes the velocity grid, since the pitch grid follows from a note's row. Only the grid is
// altered here; the parameters receive the value through WriteNotesToParameters.
bool PianoRollWithFloatParams::ChangeNoteParam(int32_t inRow, int32_t inStep, float inDelta)
{
    const bool changed = mGrid.ChangeParam(mGrid.mParam2, mGrid.mParam2Start, inRow, inStep, inDelta);
    if (changed)
        repaint();
    return changed;
}

// Velocity scales the saturation between 40 and 100 percent of the note colour's own: 0 gives 0.4,
// 0.5 gives 0.7 and 1 leaves it unchanged. The cap keeps larger velocities within the valid range.
juce::Colour PianoRollWithFloatParams::VelocityColour(juce::Colour inNotes, float inVelocity)
{
    return inNotes.withSaturation(std::min(1.0f, (0.4f + 0.6f * inVelocity) * inNotes.getSaturation()));
}

juce::Colour PianoRollWithFloatParams::GetNoteColour(float inVelocity) const
{
    return VelocityColour(mLook.mSteps, inVelocity);
}

} // namespace Corvane::JuceCorvaneLib
