// The step piano roll's element, parameters, signals and slots (the mouse and keys are in
// PianoRollEditing.cpp, the painting in PianoRollPainting.cpp).
#include "jucecorvanelib/src/widgets/PianoRoll.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollBinding.h"
#include "jucecorvanelib/src/widgets/PianoRollWithFloatParams.h"
#include "jucecorvanelib/src/widgets/PianoRuler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kPianoRollSource = "jucecorvanelib/src/widgets/PianoRoll";
// The largest finite float, passed as a bound that leaves finite attribute values practically
// unlimited.
constexpr float kPianoRollMaxFloat = 3.4028235e38f;

// The order is a contract: a name's position is the role number used to index the ids and the
// error texts. A new name must go in at the position of its role constant.
const std::vector<std::string>& DataRoleNames()
{
    static const std::vector<std::string> names = {"IsRunning",       "PositionPointerCurrentStep",
                                                   "PositionPointerInStep", "SequencerState",
                                                   "SequencerParam1State",  "SequencerParam2State",
                                                   "TrackLength",     "SequencerPolyrhythm",
                                                   "OnOff"};
    return names;
}

// atoi reads leading digits and gives 0 for other text, so a malformed count becomes 0 instead of
// an error.
int32_t IntAttribute(const Node* inNode, const Node* inStyle, const char* inName, int32_t inDefault)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
    return attribute != nullptr ? std::atoi(attribute->value()) : inDefault;
}
} // namespace

// Builds the roll in stages: counts, parameter ids, then the data sizes, which can be asked for
// once the roll has its controllers. Signals, slots and looks come last, when the layout is known
// to fit. The unique_ptr destroys the roll if a later check throws.
SmartComponent* PianoRoll::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // The float variant is a different element with its own parameters, so it takes over before
    // the roles are read.
    if (XMLUtils::GetResolvedStringAttribute(ioShared, "param-type", inNode, style, "data") == "float")
        return PianoRollWithFloatParams::Create(inNode, inName, ioShared);
    const int32_t rows = IntAttribute(inNode, style, "rows-count", 4);
    const int32_t steps = IntAttribute(inNode, style, "steps-count", 32);
    // The counts are read as signed numbers so that a negative one is caught here; after the cast
    // to uint32_t it would look like a huge grid.
    if (rows < 0 || steps < 0)
        throw CException("Piano Roll : invalid rows-count or steps-count", kPianoRollSource, __LINE__);
    const bool edit = XMLUtils::GetBoolAttribute("edit", inNode, style, false, ioShared.mDoubleConstants);
    const std::vector<uint32_t> ids = ReadRoleIds(inNode, inName, ioShared, DataRoleNames());
    // Relies on the mandatory roles being consecutive, from kRunningRole to kNotesRole. The
    // remaining roles may be unbound.
    for (size_t role = kRunningRole; role <= kNotesRole; ++role)
        if (ids[role] == kNoParam)
            throw CException("Piano Roll : unable to find mandatory parameter(s) : IsRunning, PositionPointerCurrentStep, "
                             "PositionPointerInStep, SequencerState",
                             kPianoRollSource, __LINE__);
    auto roll = std::make_unique<PianoRoll>(inName, ioShared.mParamControllerGenerator, ids, uint32_t(rows),
                                            uint32_t(steps), edit);
    // One 4-byte float per cell: 4 rows of 32 steps need 512 bytes. Whole grids are written to
    // these parameters, so a different size would not match the cell layout.
    const uint32_t gridBytes = uint32_t(rows) * uint32_t(steps) * 4;
    for (size_t role : {size_t(kNotesRole), size_t(kParam1Role), size_t(kParam2Role)})
        if (roll->IsBound(Role(role)) && roll->RoleController(role)->GetDataSize() != gridBytes)
            throw CException("Piano Roll : Parameter " + DataRoleNames()[role] + " expected size is " +
                                 std::to_string(gridBytes),
                             kPianoRollSource, __LINE__);
    // With polyrhythm the rows run separately, so track length, current step and position hold one
    // float per row: 4 rows need 16 bytes. The track length is checked first because its
    // controller is dereferenced in the loop.
    if (roll->IsBound(kPolyrhythmRole))
    {
        if (!roll->IsBound(kTrackLengthRole))
            throw CException("Piano Roll Polyrhythm : Parameter TrackLength mandatory", kPianoRollSource, __LINE__);
        const uint32_t rowBytes = uint32_t(rows) * 4;
        for (size_t role : {size_t(kTrackLengthRole), size_t(kCurrentStepRole), size_t(kPositionInStepRole)})
            if (roll->RoleController(role)->GetDataSize() != rowBytes)
                throw CException("Piano Roll : Parameter " + DataRoleNames()[role] + " expected size is " +
                                     std::to_string(rowBytes),
                                 kPianoRollSource, __LINE__);
    }
    roll->mGrid.mHasParam1 = roll->IsBound(kParam1Role);
    roll->mGrid.mHasParam2 = roll->IsBound(kParam2Role);
    roll->Initialize();
    roll->ReadAttributes(inNode, style, ioShared);
    return roll.release();
}

// The base class receives the bound ids, while mRoleIds keeps the full list with its gaps, so that
// a role number stays a valid index into it.
PianoRoll::PianoRoll(const std::string& inName, IParameterControllerGenerator* inGenerator,
                     const std::vector<uint32_t>& inRoleIds, uint32_t inRows, uint32_t inSteps, bool inEdit)
    : SmartComponent(inName), IViewControlled(inGenerator, BoundRoleIds(inRoleIds), this), mRoleIds(inRoleIds),
      mGrid(inRows, inSteps), mSelectOnRelease(inEdit), mEdit(inName + " : Notes")
{
}

// Writes through SetData and SetValue leave the edit open, so one may still be pending when the
// roll goes away.
PianoRoll::~PianoRoll()
{
    EndEdit();
}

// Sets the state shown until parameters arrive: tracks as long as the grid and a current step of
// -1, which matches no step. The per-row vectors must get their size here, since later copies
// write into them without resizing.
void PianoRoll::Initialize()
{
    const size_t rows = mGrid.Rows();
    mTrackLengths.assign(rows, float(mGrid.Steps()));
    mCurrentSteps.assign(rows, -1.0f);
    mPositionsInStep.assign(rows, 0.0f);
    RegisterSignal("CurrentEditedNoteOn", SignatureIndexOf<void(int)>, &mNoteOnSignal);
    RegisterSignal("CurrentEditedLength", SignatureIndexOf<void(double)>, &mLengthSignal);
    RegisterSignal("CurrentEditedParam1", SignatureIndexOf<void(double)>, &mParam1Signal);
    RegisterSignal("CurrentEditedParam2", SignatureIndexOf<void(double)>, &mParam2Signal);
    RegisterSignal("CurrentEditedStepInfo", SignatureIndexOf<void(const std::string&)>, &mStepInfoSignal);
    RegisterSignal("CurrentStepChanged", SignatureIndexOf<void(int)>, &mCurrentStepSignal);
    // Makes one slot per cell value. The slot's int argument is ignored; the cell comes from
    // SlotTarget, and the role is captured by value because the lambda outlives this call.
    const auto cellSlot = [this](const char* inName, size_t inRole) {
        RegisterSlot<void(int, float)>(inName, SignatureIndexOf<void(int, float)>, [this, inRole](int, float inValue) {
            // The target may be unset or lie outside the grid, and the index computed below needs
            // a real cell.
            const PianoRollCell target = SlotTarget();
            if (target.mRow < 0 || target.mStep < 0 || !mGrid.Inside(target.mRow, target.mStep))
                return;
            const size_t cell = mGrid.Index(target.mRow, target.mStep);
            if (inRole == kNotesRole)
            {
                // The value arrives as a fraction of the grid: 0.25 of 32 steps is a length of 8.
                // NotifyEditedNote sends the inverse, so a control wired to both agrees with
                // itself.
                const float length = float(mGrid.Steps()) * inValue;
                mGrid.mNotes[cell] = length;
                // The lengths kept for the edit in progress follow the cell, so they do not hold
                // on to the old length.
                mGrid.mPressLength = mGrid.mEditedLength = length;
                SetData(kNotesRole, mGrid.mNotes);
            }
            else if (IsBound(Role(inRole)))
            {
                std::vector<float>& values = inRole == kParam1Role ? mGrid.mParam1 : mGrid.mParam2;
                values[cell] = inValue;
                SetData(inRole, values);
            }
            // Closes the edit opened by SetData, so one slot call makes one complete edit.
            EndEdit();
            repaint();
        });
    };
    cellSlot("CurrentEditedLengthChanged", kNotesRole);
    cellSlot("CurrentEditedParam1Changed", kParam1Role);
    cellSlot("CurrentEditedParam2Changed", kParam2Role);
    // Gives one row the same value in each of its steps, then writes the grid once instead of once
    // per step. The sign is tested before the cast, as a negative row would turn into a large
    // unsigned number.
    RegisterSlot<void(double, int)>("Param1TrackChanged", SignatureIndexOf<void(double, int)>,
                                    [this](double inValue, int inRow) {
                                        if (!IsBound(kParam1Role) || inRow < 0 || uint32_t(inRow) >= mGrid.Rows())
                                            return;
                                        for (uint32_t s = 0; s < mGrid.Steps(); ++s)
                                            mGrid.mParam1[mGrid.Index(inRow, int32_t(s))] = float(inValue);
                                        SetData(kParam1Role, mGrid.mParam1);
                                        EndEdit();
                                    });
}

// Fills the looks and the grid's options from the node and its style. Combinations that contradict
// each other are rejected at the end, after the options involved have been read.
void PianoRoll::ReadAttributes(const Node* inNode, const Node* inStyle, const SShared& inShared)
{
    const std::pair<const char*, juce::Colour*> colours[] = {
        {"bg-dark", &mLook.mDark},           {"bg-light", &mLook.mLight},
        {"col-inactive-color", &mLook.mInactive}, {"lines-color", &mLook.mLines},
        {"steps-color", &mLook.mSteps},      {"edited-note-color", &mLook.mEdited},
        {"track-length-color", &mLook.mTrackLength}, {"playback-line-color", &mLook.mPlayback},
    };
    // A colour that is not given leaves the default already in mLook.
    for (const auto& [name, colour] : colours)
        if (const auto read = AColour::GetOptionalColourAttribute(name, inNode, inStyle, inShared))
            *colour = *read;
    const auto flag = [&](const char* inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, inStyle, inDefault, inShared.mDoubleConstants);
    };
    const auto number = [&](const char* inName, float inDefault) {
        return XMLUtils::GetBoundedAttribute<float>(inName, inNode, inStyle, inDefault, inShared.mDoubleConstants, kPianoRollMaxFloat);
    };
    const auto integer = [&](const char* inName, int32_t inDefault) {
        return XMLUtils::GetBoundedAttribute<int32_t>(inName, inNode, inStyle, inDefault, inShared.mDoubleConstants,
                                                      2147483647);
    };
    PianoRollGridOptions& options = mGrid.mOptions;
    options.mStepEdit = flag("enable-step-edit", true);
    mLook.mShowParamInStep = flag("show-param-in-step", false);
    mLook.mShowSelectedStep = flag("show-selected-step", true);
    mLook.mParam1AsNote = flag("show-param1-as-note", false);
    mLook.mParam2AsVelocity = flag("show-param2-as-velocity", false);
    options.mResetParam2 = flag("reset-param2", true);
    options.mParam1Default = number("param1-default-val", 0.0f);
    options.mParam2Default = number("param2-default-val", 0.0f);
    mLook.mParam1Sensitivity = number("param1-sensitivity", 0.004f);
    mLook.mParam2Sensitivity = number("param2-sensitivity", 0.004f);
    mLook.mColorKeyRows = flag("color-key-rows", false);
    mLook.mKeyRowsOffset = integer("color-key-rows-offset", 0);
    options.mMultiSelect = flag("multi-select", false);
    options.mFreeDraw = flag("free-draw", false);
    mLook.mDragTopStep = flag("enable-drag-top-step", true);
    mLook.mHalfSteps = flag("length-in-half-steps", false);
    // Read as signed and raised to 0 before the cast, so that a negative attribute does not become
    // a huge limit.
    options.mMaxStepsPerColumn = uint32_t(std::max(integer("max-steps-per-column", int32_t(options.mMaxStepsPerColumn)), 0));
    mLook.mDelKey = flag("enable-del-key", false);
    // Selecting everything needs multi-select, so the attribute has no effect without it.
    mLook.mSelectAll = options.mMultiSelect && flag("enable-select-all", false);
    mLook.mResizing = flag("enable-notes-resizing", true);
    // Free drawing excludes both selecting several notes and stacking steps in a column, so these
    // settings stop the creation.
    if (options.mFreeDraw && options.mMultiSelect)
        throw CException(getName().toStdString() + " : can't have both free-draw mode and multiselect", kPianoRollSource,
                         __LINE__);
    if (options.mFreeDraw && options.mMaxStepsPerColumn > 1)
        throw CException(getName().toStdString() + " : can't be both polyphonic and free-draw mode", kPianoRollSource,
                         __LINE__);
    // Keyboard focus is requested just when one of the key commands is enabled; otherwise the roll
    // leaves it to other components.
    setWantsKeyboardFocus(mLook.mDelKey || mLook.mSelectAll);
}

// Sends the edited note's state again, so that connected controls match the roll when it appears.
void PianoRoll::Open()
{
    setVisible(true);
    NotifyEditedNote();
}

// Null means the role is unbound or out of range. Callers that start from an optional role must
// test for it.
IParameterController* PianoRoll::RoleController(size_t inPosition) const
{
    if (inPosition >= mRoleIds.size() || mRoleIds[inPosition] == kNoParam)
        return nullptr;
    return GetParameterController(int32_t(mRoleIds[inPosition]));
}

// Opens the edit and leaves it open, so several writes can belong to one edit; the caller ends it
// with EndEdit. An unbound role is skipped silently.
void PianoRoll::SetData(size_t inPosition, const std::vector<float>& inValues)
{
    if (IParameterController* controller = RoleController(inPosition))
    {
        mEdit.Open(controller, mParameterControllerGenerator);
        controller->SetData({reinterpret_cast<const uint8_t*>(inValues.data()), uint32_t(inValues.size() * 4)}, false);
    }
}

// The counterpart of SetData for single-value parameters, with the same duty on the caller to end
// the edit. The value is passed on unscaled, so the caller normalises it.
void PianoRoll::SetValue(size_t inPosition, float inValue)
{
    if (IParameterController* controller = RoleController(inPosition))
    {
        mEdit.Open(controller, mParameterControllerGenerator);
        controller->SetValue(false, inValue);
    }
}

// A selected cell goes before the last touched one. The result can still be unset, which the
// caller has to check.
PianoRollCell PianoRoll::SlotTarget() const
{
    return mGrid.mSelected.IsSet() ? mGrid.mSelected : mGrid.mLastTouched;
}

// ---- parameters in and out -------------------------------------------------------------------------

bool PianoRoll::ApplyTransport(size_t inRole)
{
    // Dereferenced without a test, so the role passed in must be bound. The return value tells the
    // caller whether a repaint is needed.
    const IParameterController& controller = *RoleController(inRole);
    const size_t rows = mGrid.Rows();
    const auto copyRows = [&](std::vector<float>& ioRows) {
        const DataBlock data = controller.GetData();
        // Takes the smaller size so that neither block is overrun; rows beyond a short block keep
        // their values.
        const size_t bytes = std::min<size_t>(data.mSize, rows * 4);
        // Equal bytes count as no change, which spares a repaint when the host repeats a position.
        if (data.mData == nullptr || std::memcmp(ioRows.data(), data.mData, bytes) == 0)
            return false;
        std::memcpy(ioRows.data(), data.mData, bytes);
        return true;
    };
    switch (inRole)
    {
    case kRunningRole: mRunning = controller.GetValue() >= 0.5f; return true;
    case kCurrentStepRole:
    {
        bool changed = false;
        if (controller.IsDataParameter())
            changed = copyRows(mCurrentSteps);
        else
        {
            // One value serves all rows: with 32 steps, 1.0 gives 31 and 0.5 gives 15.5, fractions
            // being kept. The 64-bit subtraction keeps a grid of 0 steps from wrapping, so it
            // gives 0.
            const float v = float(std::max<int64_t>(int64_t(mGrid.Steps()) - 1, 0)) * controller.GetValue();
            changed = std::any_of(mCurrentSteps.begin(), mCurrentSteps.end(), [&](float s) { return s != v; });
            if (changed)
                std::fill(mCurrentSteps.begin(), mCurrentSteps.end(), v);
        }
        // The first row stands for the whole roll in this signal, and the cast drops the fraction:
        // 15.5 is sent as 15.
        if (changed && !mCurrentSteps.empty())
            mCurrentStepSignal(int(mCurrentSteps.front()));
        return changed;
    }
    case kPositionInStepRole:
    {
        if (controller.IsDataParameter())
            return copyRows(mPositionsInStep);
        // The value is used as it is, as the fraction of the current step, and copied to each row.
        const float v = controller.GetValue();
        const bool changed = std::any_of(mPositionsInStep.begin(), mPositionsInStep.end(), [&](float p) { return p != v; });
        std::fill(mPositionsInStep.begin(), mPositionsInStep.end(), v);
        return changed;
    }
    default: return false;
    }
}

// Maps the id to its role, copies the new value into the roll's own state and repaints. The other
// methods work on these copies, so a change that is not copied here stays invisible to them.
void PianoRoll::ParameterValueChanged(int32_t inParamId)
{
    const auto found = std::find(mRoleIds.begin(), mRoleIds.end(), uint32_t(inParamId));
    if (found == mRoleIds.end() || size_t(found - mRoleIds.begin()) >= kRoleCount)
        return;
    const size_t role = size_t(found - mRoleIds.begin());
    const IParameterController& controller = *RoleController(role);
    const auto copyGrid = [&](std::vector<float>& ioGrid) {
        const DataBlock data = controller.GetData();
        // Limited to the smaller of the two blocks, so unexpected data cannot write past the grid;
        // cells beyond a short block stay as they were.
        if (data.mData != nullptr)
            std::memcpy(ioGrid.data(), data.mData, std::min<size_t>(data.mSize, ioGrid.size() * 4));
    };
    switch (role)
    {
    case kRunningRole:
    case kCurrentStepRole:
    case kPositionInStepRole:
        // Transport values arrive often during playback, so an unchanged one returns without a
        // repaint.
        if (!ApplyTransport(role))
            return;
        break;
    case kNotesRole:
        copyGrid(mGrid.mNotes);
        // The edited cell and its drag offsets refer to the notes just replaced, so they are
        // dropped.
        mGrid.mEdited = {};
        mGrid.mStepOffset = mGrid.mEndOffset = mGrid.mRowOffset = 0;
        mGrid.mEditedLength = 0.0f;
        break;
    case kParam1Role: copyGrid(mGrid.mParam1); break;
    case kParam2Role: copyGrid(mGrid.mParam2); break;
    case kTrackLengthRole:
        if (controller.IsDataParameter())
        {
            const DataBlock data = controller.GetData();
            if (data.mData != nullptr)
                std::memcpy(mTrackLengths.data(), data.mData, std::min<size_t>(data.mSize, mTrackLengths.size() * 4));
        }
        else
        {
            // A length is its step index plus one: index 15 gives 16 steps, the same for each row.
            // If the rows already have it, no repaint follows.
            const float length = float(StepIndexOf(controller) + 1);
            if (std::all_of(mTrackLengths.begin(), mTrackLengths.end(), [&](float l) { return l == length; }))
                return;
            std::fill(mTrackLengths.begin(), mTrackLengths.end(), length);
        }
        break;
    case kPolyrhythmRole:
        mPolyrhythm = controller.GetValue() >= 0.5f;
        // Without polyrhythm the rows share one length, and the longest wins: 16, 12, 32 and 8 all
        // become 32.
        if (!mPolyrhythm && !mTrackLengths.empty())
            std::fill(mTrackLengths.begin(), mTrackLengths.end(),
                      *std::max_element(mTrackLengths.begin(), mTrackLengths.end()));
        // Brings the parameters into line with the lengths just changed, then closes the edit
        // those writes opened.
        WriteNotesToParameters();
        EndEdit();
        break;
    case kOnOffRole: mActive = controller.GetValue() >= 0.5f; break;
    default: return;
    }
    repaint();
}

// Writes the roll's state to its bound parameters but leaves the edit open, so the caller must end
// it.
void PianoRoll::WriteNotesToParameters()
{
    // An empty grid has nothing to write, and without rows the call to front() below would be
    // undefined.
    if (mGrid.Rows() * mGrid.Steps() == 0)
        return;
    SetData(kNotesRole, mGrid.mNotes);
    if (IsBound(kParam1Role))
        SetData(kParam1Role, mGrid.mParam1);
    if (IsBound(kParam2Role))
        SetData(kParam2Role, mGrid.mParam2);
    if (IParameterController* length = RoleController(kTrackLengthRole))
    {
        // A single-value track length takes the first row's, normalised: 16 of 32 steps gives 15 /
        // 31, the inverse of the reading in ParameterValueChanged. One step would divide by 0, so
        // 0 is written.
        if (length->IsDataParameter())
            SetData(kTrackLengthRole, mTrackLengths);
        else
            SetValue(kTrackLengthRole, mGrid.Steps() > 1 ? (mTrackLengths.front() - 1.0f) / float(mGrid.Steps() - 1) : 0.0f);
    }
}

// Reports the cell where the edited note stands now, its drag offsets included. An empty cell
// sends 0 on the note signal and no length or parameter values.
void PianoRoll::NotifyEditedNote()
{
    const int32_t rows = int32_t(mGrid.Rows()), steps = int32_t(mGrid.Steps());
    // The upper bound is kept at 0 or more, because clamp needs its bounds in order even when the
    // grid has no rows. The empty grid is dealt with after this.
    const int32_t row = std::clamp(mGrid.mEdited.mRow + mGrid.mRowOffset, 0, std::max(rows - 1, 0));
    const int32_t step = std::clamp(mGrid.mEdited.mStep + mGrid.mStepOffset, 0, std::max(steps - 1, 0));
    if (rows == 0 || steps == 0)
    {
        mNoteOnSignal(0);
        return;
    }
    mStepInfoSignal("[" + std::to_string(row) + "," + std::to_string(step) + "]");
    const float length = mGrid.Length(row, step);
    // Written as a negation so that a length that is not a number counts as no note too.
    if (!(length > 0.0f))
    {
        mNoteOnSignal(0);
        return;
    }
    mNoteOnSignal(1);
    // Sent as a fraction of the grid: a length of 8 in 32 steps gives 0.25, the form the length
    // slot takes back.
    mLengthSignal(double(length / float(steps)));
    const size_t cell = mGrid.Index(row, step);
    if (IsBound(kParam1Role))
        mParam1Signal(double(mGrid.mParam1[cell]));
    if (IsBound(kParam2Role))
        mParam2Signal(double(mGrid.mParam2[cell]));
}

// Changes the grid and repaints but does not call SetData, so the caller has to write the
// parameter itself. The result tells whether there is anything to write.
bool PianoRoll::ChangeNoteParam(int32_t inRow, int32_t inStep, float inDelta)
{
    const bool changed = mGrid.ChangeParam(mGrid.mParam1, mGrid.mParam1Start, inRow, inStep, inDelta);
    if (changed)
        repaint();
    return changed;
}

// The second parameter becomes the opacity of the step colour: 0.5 gives 127.5, rounded to 128.
// The ends are handled before the cast, since a value outside 0 to 255 would not fit the byte.
juce::Colour PianoRoll::GetNoteColour(float inSecondParam) const
{
    const uint8_t alpha = inSecondParam <= 0.0f ? 0 : inSecondParam >= 1.0f ? 255 : uint8_t(std::lround(inSecondParam * 255.0f));
    return mLook.mSteps.withAlpha(alpha);
}

// Notes outside the MIDI range take the name of the nearest end: 130 is labelled as 127.
std::string PianoRoll::NoteName(int32_t inNote)
{
    return PianoRuler::NoteLabel(std::clamp(inNote, 0, 127));
}

} // namespace Corvane::JuceCorvaneLib
