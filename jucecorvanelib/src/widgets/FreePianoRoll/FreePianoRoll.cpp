// The free piano roll's element, parameters, followers, mouse, keys and slots (the painting is in
// FreePianoRollPainting.cpp).
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRoll.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/UIStrings.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollBinding.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollMidiImport.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kFreePianoRollSource = "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRoll";
// Popup types that ShowMessage hands to IMessagePopup::SetType: LoadFile uses this one when
// nothing was loaded, and the next when notes were loaded but the import has something to report.
constexpr int32_t kErrorPopup = 4;
constexpr int32_t kWarningPopup = 5;

} // namespace

// ---- followers ------------------------------------------------------------------------------------

FreePianoRollListener::~FreePianoRollListener()
{
    // mRoll is null when nothing was followed or when the roll went first, since its destructor
    // clears the pointer. Otherwise the roll still holds this address and has to drop it before
    // the object is gone.
    if (mRoll != nullptr)
        mRoll->RemoveListener(*this);
}

// The name is looked up once, at the time of the call, so the roll must already be in
// mSharedComponents; nothing tries again later.
void FreePianoRollListener::Follow(SShared& ioShared, const std::string& inRollName)
{
    const auto found = ioShared.mSharedComponents.find(inRollName);
    if (found == ioShared.mSharedComponents.end())
        return;
    if (auto* roll = dynamic_cast<FreePianoRoll*>(found->second))
        roll->AddListener(*this);
}

// Both ends of the link are set together: the list, which owns nothing, lets the roll notify the
// follower, and the back pointer lets the follower's destructor take itself off the list.
void FreePianoRoll::AddListener(FreePianoRollListener& ioListener)
{
    mListeners.push_back(&ioListener);
    ioListener.mRoll = this;
}

void FreePianoRoll::RemoveListener(FreePianoRollListener& ioListener)
{
    // Removes each entry equal to this address; a follower that isn't in the list leaves it
    // unchanged.
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), &ioListener), mListeners.end());
    ioListener.mRoll = nullptr;
}

void FreePianoRoll::NotifyNotesExcept(const FreePianoRollNoteList& inNotes, const FreePianoRollListener* inExcept)
{
    // Walks a copy, so that a callback that adds or removes followers can't invalidate the loop. A
    // follower added meanwhile is first told at the next notification.
    for (FreePianoRollListener* listener : std::vector<FreePianoRollListener*>(mListeners))
        if (listener != inExcept)
            listener->OnNotesChanged(inNotes);
}

void FreePianoRoll::NotifyRangeExcept(const FreePianoRollRange& inRange, const FreePianoRollListener* inExcept)
{
    for (FreePianoRollListener* listener : std::vector<FreePianoRollListener*>(mListeners))
        if (listener != inExcept)
            listener->OnRangeChanged(inRange);
}

// ---- element ----------------------------------------------------------------------------------------

FreePianoRoll* FreePianoRoll::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto integer = [&](const char* inAttribute, int32_t inDefault) {
        return XMLUtils::GetBoundedAttribute<int32_t>(inAttribute, inNode, style, inDefault, ioShared.mDoubleConstants,
                                                      2147483647);
    };
    const int32_t rows = integer("rows-count", 128);
    if (rows < 1 || rows > 128)
        throw CException("Number of rows should be between 1 and 128 to be a valid piano roll", kFreePianoRollSource,
                         __LINE__);
    const int32_t minNote = integer("min-midi-note", 0);
    // The top row's pitch is minNote + rows - 1 and may not pass 127. With 100 rows a minimum of
    // 28 gives 128 and is accepted (pitches 28 to 127), while 29 is refused.
    if (rows + minNote > 128)
        throw CException("Minimum midi note should be smaller than 128 - " + std::to_string(rows), kFreePianoRollSource,
                         __LINE__);
    // A negative minimum passes the sum test above, so it needs a test of its own.
    if (minNote < 0)
        throw CException("Minimum midi note should positive or null", kFreePianoRollSource, __LINE__);
    const int32_t trackMax = integer("track-max-length", 32);
    // Zero is accepted here, which is why the code that divides by the track length tests it
    // first.
    if (trackMax < 0)
        throw CException("Track length note should positive or null", kFreePianoRollSource, __LINE__);

    // Controller indexes this list with the Role enumerators, so the order of the ids has to match
    // that enum.
    const std::vector<uint32_t> ids = ReadRoleIds(
        inNode, inName, ioShared, {UIStrings::kPianoRollParams.begin(), UIStrings::kPianoRollParams.end()});
    // Held by a unique_ptr so that a throw further down frees the roll; the last line releases it,
    // and the caller then owns the raw pointer.
    auto roll = std::make_unique<FreePianoRoll>(inName, ioShared.mParamControllerGenerator, ids, uint32_t(rows), minNote,
                                                uint32_t(trackMax));
    // Can only be tested once the roll exists, because the controller is reached through it. A
    // missing parameter is refused with the same message as one of the wrong size.
    const IParameterController* data = roll->Controller(kDataRole);
    if (data == nullptr || data->GetDataSize() != kFreePianoRollBlobSize)
        throw CException("data param must be size of " + std::to_string(kFreePianoRollBlobSize) +
                             " because you have specified " + std::to_string(kFreePianoRollCapacity) +
                             " notes, you can change it with the attribute 'nb-notes'.",
                         kFreePianoRollSource, __LINE__);
    roll->ReadColours(inNode, style, ioShared);
    // JUCE gives keyboard focus only to components that ask for it; without this the grab in
    // mouseDown would have no effect and keyPressed would get no keys.
    roll->setWantsKeyboardFocus(true);
    return roll.release();
}

FreePianoRoll::FreePianoRoll(const std::string& inName, IParameterControllerGenerator* inGenerator,
                             const std::vector<uint32_t>& inRoleIds, uint32_t inRows, int32_t inMinMidiNote,
                             uint32_t inTrackMaxLength)
    : SmartComponent(inName), IViewControlled(inGenerator, BoundRoleIds(inRoleIds), this), mRoleIds(inRoleIds),
      mModel(inRows, inMinMidiNote, inTrackMaxLength), mEdit(inName + " : Notes")
{
    // Pads a short list with kNoParam, so Controller can index it with each role without a bounds
    // check.
    mRoleIds.resize(kRoleCount, kNoParam);
    // The model knows nothing of parameters or followers: it reports through these four callbacks,
    // and the roll does the writing, notifying and repainting. They capture this, which is sound
    // because the model is a member and can't outlive the roll.
    mModel.mOnCommit = [this](const FreePianoRollNoteList& inNotes) { WriteNotes(inNotes); };
    mModel.mOnNotesChanged = [this](const FreePianoRollNoteList& inNotes) {
        NotifyNotesExcept(inNotes, nullptr);
        repaint();
    };
    mModel.mOnRange = [this](const FreePianoRollRange& inRange) {
        NotifyRangeExcept(inRange, nullptr);
        RepaintCursorStrip();
    };
    mModel.mOnTrackLength = [this](uint32_t inLength) { WriteTrackLength(inLength); };
}

FreePianoRoll::~FreePianoRoll()
{
    // Closes an edit still open if the roll is destroyed in the middle of a gesture, so the host
    // isn't left with an unfinished one.
    EndEdit();
    // Clears the back pointers, or a follower that outlives the roll would call RemoveListener on
    // a destroyed object.
    for (FreePianoRollListener* listener : mListeners)
        listener->mRoll = nullptr;
}

void FreePianoRoll::ReadColours(const Node* inNode, const Node* inStyle, const SShared& inShared)
{
    const std::pair<const char*, juce::Colour*> colours[] = {
        {"bg-dark", &mColours.mDark},
        {"bg-light", &mColours.mLight},
        {"col-inactive-color", &mColours.mInactive},
        {"lines-color", &mColours.mLines},
        {"notes-color", &mColours.mNotes},
        {"edited-note-color", &mColours.mEdited},
        {"track-length-color", &mColours.mTrackLength},
        {"playback-line-color", &mColours.mPlayback},
        {"cursor-color", &mColours.mCursor},
    };
    // A colour for which nothing is read keeps the default set in Colours.
    for (const auto& [name, colour] : colours)
        if (const auto read = AColour::GetOptionalColourAttribute(name, inNode, inStyle, inShared))
            *colour = *read;
}

// Returns null for a role with no parameter bound to it, so callers must test the result before
// they use it.
IParameterController* FreePianoRoll::Controller(Role inRole) const
{
    const uint32_t id = mRoleIds[inRole];
    return id == kNoParam ? nullptr : GetParameterController(int32_t(id));
}

void FreePianoRoll::UpdateAfterChildrenLoading()
{
    // Every 40 ms, about 25 times a second, timerCallback repaints the cursor strip.
    startTimer(40);
}

void FreePianoRoll::InitAfterAllGUILoaded(SShared& ioShared)
{
    // Kept for ShowMessage, which searches the view for its popup. Without a root view it stays
    // null and messages are dropped.
    const auto found = ioShared.mSharedComponents.find(std::string(UIStrings::kRootView));
    mViewTop = found != ioShared.mSharedComponents.end() ? found->second : nullptr;
}

// ---- parameters -------------------------------------------------------------------------------------

void FreePianoRoll::EndEdit()
{
    mEdit.Close();
}

void FreePianoRoll::WriteNotes(const FreePianoRollNoteList& inNotes)
{
    IParameterController* data = Controller(kDataRole);
    if (data == nullptr)
        return;
    const std::vector<uint8_t> blob = WriteNoteBlob(inNotes);
    // Must come before SetData, so that the change falls inside the edit. The edit stays open
    // until EndEdit, which is how the several commits of one drag become a single undo step.
    mEdit.Open(data, mParameterControllerGenerator);
    data->SetData({blob.data(), uint32_t(blob.size())}, false);
}

void FreePianoRoll::WriteTrackLength(uint32_t inLength)
{
    const uint32_t max = mModel.mTrackMaxLength;
    if (IParameterController* length = Controller(kTrackLengthRole))
    {
        mEdit.Open(length, mParameterControllerGenerator);
        // Maps lengths 1 to max onto 0 to 1: with a maximum of 32, a length of 16 gives 15/31,
        // about 0.48, and 32 gives 1. A maximum of 0 or 1 would make the divisor zero or less, so
        // 0 is written instead.
        length->SetValue(false, max > 1 ? float(inLength - 1) / float(max - 1) : 0.0f);
    }
    // Done even when no parameter is bound, so the length still takes effect in the display and
    // the model.
    mTransport.SetTrackLength(inLength, *this, mModel.mTrackMaxLength, GetScale());
    mModel.mTrackLength = inLength;
}

void FreePianoRoll::RepaintCursorStrip()
{
    // The timer goes on ticking while the roll is hidden, so the strip is repainted only when it
    // can be seen.
    if (isShowing())
        RepaintBeats(*this, mModel.mTrackMaxLength, GetScale(), mModel.DisplayedRange().mStart);
}

void FreePianoRoll::timerCallback()
{
    RepaintCursorStrip();
}

void FreePianoRoll::ParameterValueChanged(int32_t inParamId)
{
    // A negative role means the id belongs to none of the roll's roles, and the change is ignored.
    const int32_t role = RoleOfParam(mRoleIds, inParamId, GetEntries().size());
    if (role < 0)
        return;
    const IParameterController& controller = *GetParameterController(inParamId);
    const uint32_t beats = mModel.mTrackMaxLength;
    switch (Role(role))
    {
    case kRunningRole: mTransport.SetPlaying(controller.GetValue() >= 0.5f, *this, beats, GetScale()); break;
    // The parameter runs from 0 to 1 over the whole track: 0.25 of 32 beats is beat 8.
    case kPositionRole: mTransport.SetPosition(float(beats) * controller.GetValue(), *this, beats, GetScale()); break;
    case kDataRole:
    {
        const DataBlock data = controller.GetData();
        mModel.ReceiveNotes(ReadNoteBlob(data.mData, data.mSize));
        repaint();
        break;
    }
    case kTrackLengthRole:
        // The counterpart of WriteTrackLength: steps count from 0 and lengths from 1, so step 15
        // means 16 beats. A negative step index is taken as 0, which keeps the length at 1 or
        // more.
        mTransport.SetTrackLength(uint32_t(std::max(StepIndexOf(controller), 0) + 1), *this, beats, GetScale());
        mModel.mTrackLength = mTransport.mTrackLength;
        break;
    case kScaleRole:
    case kScaleModeRole:
    {
        // SetScale takes scale and mode together, so a change of either reads both again; one that
        // isn't bound counts as step 0.
        const IParameterController* scale = Controller(kScaleRole);
        const IParameterController* mode = Controller(kScaleModeRole);
        // Writes the snapped notes: no edit of the user's, so no undo step of its own.
        mModel.SetScale(scale != nullptr ? StepIndexOf(*scale) : 0, mode != nullptr ? StepIndexOf(*mode) : 0);
        EndEdit();
        repaint();
        break;
    }
    default: break;
    }
}

// ---- signals and slots ------------------------------------------------------------------------------

bool FreePianoRoll::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "HoveredNote")
        return SmartComponent::RegisterSignalImpl(inName);
    // Made at the first request and then reused, so registering again doesn't destroy a signal
    // already handed out. The roll owns it, and until it exists EmitHoveredNote does nothing.
    if (!mHoveredNoteSignal)
        mHoveredNoteSignal = std::make_unique<Signal<void(int)>>();
    RegisterSignal("HoveredNote", SignatureIndexOf<void(int)>, mHoveredNoteSignal.get());
    return true;
}

bool FreePianoRoll::RegisterSlotImpl(const std::string& inName)
{
    // Registers a slot that runs one model command without arguments. The slot runs long after
    // this function has returned, so it captures the member pointer by value.
    const auto command = [&](void (FreePianoRollModel::*inCommand)()) {
        RegisterSlot<void()>(inName, SignatureIndexOf<void()>, [this, inCommand] {
            (mModel.*inCommand)();
            if (inCommand == &FreePianoRollModel::Duplicate)
                mModel.UpdateFirstSelected();
            // The command may have opened an edit through mOnCommit; closing it here makes each
            // slot call an undo step of its own.
            EndEdit();
            repaint();
        });
        return true;
    };
    if (inName == "clear")
        return command(&FreePianoRollModel::Clear);
    if (inName == "legato")
        return command(&FreePianoRollModel::Legato);
    if (inName == "applyscale")
        return command(&FreePianoRollModel::ApplyScale);
    if (inName == "duplicate")
        return command(&FreePianoRollModel::Duplicate);
    if (inName == "transpose")
    {
        RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>, [this](int inSemitones) {
            mModel.Transpose(inSemitones);
            EndEdit();
            repaint();
        });
        return true;
    }
    if (inName == "loadfile")
    {
        using Text = const std::string&;
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>, [this](Text inPath) { LoadFile(inPath); });
        return true;
    }
    return SmartComponent::RegisterSlotImpl(inName);
}

void FreePianoRoll::LoadFile(const std::string& inPath)
{
    // The import is given the roll's rows, lowest pitch and track length, the limits the notes
    // have to fit.
    const FreePianoRollImport imported =
        ImportMidiFile(inPath, {mModel.mRows, mModel.mMinMidiNote, mModel.mTrackMaxLength});
    // Returns before ReplaceNotes, so a failed import leaves the present notes as they were.
    if (!imported.mError.empty())
    {
        ShowMessage(kErrorPopup, imported.mError);
        return;
    }
    mModel.ReplaceNotes(imported.mNotes);
    EndEdit();
    repaint();
    // Shown after the notes are in place: the report accompanies an import that succeeded, and an
    // empty one opens no popup.
    if (const std::string report = imported.Report(); !report.empty())
        ShowMessage(kWarningPopup, report);
}

void FreePianoRoll::ShowMessage(int32_t inType, const std::string& inText)
{
    // The popup is searched for at the first message, not at construction, because the view must
    // be loaded first. The flag is set even if the search finds nothing, so it isn't repeated;
    // while mViewTop is null it stays unset and a later message tries again.
    if (!mPopupLooked && mViewTop != nullptr)
    {
        mMessagePopup = dynamic_cast<IMessagePopup*>(mViewTop->FindChild("MessagePopup", true));
        mPopupLooked = true;
    }
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetType(inType);
    mMessagePopup->SetMessage(inText);
    mMessagePopup->Open();
}

// ---- mouse and keys ---------------------------------------------------------------------------------

float FreePianoRoll::BeatAt(float inX) const
{
    // In a roll 800 pixels wide with 32 beats, x = 200 is beat 8. The result isn't clamped: a drag
    // beyond the left edge gives a negative beat, and one beyond the right edge more than the
    // track's length.
    return getWidth() > 0 ? float(mModel.mTrackMaxLength) * inX / float(getWidth()) : 0.0f;
}

float FreePianoRoll::RowAt(float inY) const
{
    // Component y grows downwards and rows grow upwards, hence height minus y. With 128 rows in
    // 256 pixels, y = 64 gives row 96, y = 256 gives 0 and y = 0 gives 128, one more than the last
    // row's index.
    return getHeight() > 0 ? float(mModel.mRows) * (float(getHeight()) - inY) / float(getHeight()) : 0.0f;
}

FreePianoRollModel::Modifiers FreePianoRoll::ModsOf(const juce::MouseEvent& inEvent) const
{
    // The command key drags velocities; the popup-menu press (the right button, or Control with
    // the left one where Control is not the command key) edits nothing.
    const juce::ModifierKeys mods = inEvent.mods;
    return {mods.isShiftDown(), mods.isPopupMenu(), mods.isAltDown(), mods.isCommandDown()};
}

void FreePianoRoll::EmitHoveredNote(int32_t inPitch)
{
    if (mHoveredNoteSignal)
        (*mHoveredNoteSignal)(inPitch);
}

void FreePianoRoll::UpdateCursor()
{
    // Depends on mDragMode alone, so mouseMove calls it after HoverTest.
    switch (mModel.mDragMode)
    {
    case FreePianoRollModel::kResizeStart: setMouseCursor(juce::MouseCursor::LeftEdgeResizeCursor); break;
    case FreePianoRollModel::kResizeEnd: setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor); break;
    case FreePianoRollModel::kMove: setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor); break;
    case FreePianoRollModel::kVelocity: setMouseCursor(juce::MouseCursor::UpDownResizeCursor); break;
    default: setMouseCursor(juce::MouseCursor::NormalCursor); break;
    }
}

void FreePianoRoll::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    const juce::Point<int> at = inEvent.getPosition();
    // Read before HoverTest, which may change the index; the comparison below needs the old value.
    const int32_t before = mModel.mHoveredIndex;
    const float pxPerBeat = mModel.mTrackMaxLength > 0 ? float(getWidth()) / float(mModel.mTrackMaxLength) : 0.0f;
    // Emitted at every move, ahead of the early return below, so the signal goes out even when the
    // hovered index stays the same.
    EmitHoveredNote(mModel.HoverTest(BeatAt(float(at.x)), RowAt(float(at.y)), ModsOf(inEvent), pxPerBeat, GetScale()));
    UpdateCursor();
    if (before == mModel.mHoveredIndex)
        return;
    FreePianoRollNoteList& notes = mModel.Current();
    // The old index can be -1 for no note, or lie past the end if the list has become shorter, so
    // both bounds are tested before the flag is cleared.
    if (before >= 0 && uint32_t(before) < notes.mCount)
        notes[size_t(before)].mFlags &= uint8_t(~FreePianoRollNote::kHovered);
    if (mModel.mHoveredIndex >= 0 && uint32_t(mModel.mHoveredIndex) < notes.mCount)
        notes[size_t(mModel.mHoveredIndex)].mFlags |= FreePianoRollNote::kHovered;
    // The hovered flag is part of the note list that followers receive, so they have to be told
    // although no pitch or length changed.
    NotifyNotesExcept(notes, nullptr);
    repaint();
}

void FreePianoRoll::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    EmitHoveredNote(-1);
}

void FreePianoRoll::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    // Makes the keys that follow a click on the roll arrive in keyPressed.
    grabKeyboardFocus();
    const float pxPerBeat = mModel.mTrackMaxLength > 0 ? float(getWidth()) / float(mModel.mTrackMaxLength) : 0.0f;
    // Anything this commits leaves its edit open; mouseUp closes it once the gesture is over.
    mModel.Press(BeatAt(inEvent.position.x), RowAt(inEvent.position.y), ModsOf(inEvent), pxPerBeat, GetScale());
    repaint();
}

void FreePianoRoll::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    const float row = RowAt(inEvent.position.y);
    // The third argument is the vertical distance from the press in pixels, positive downwards;
    // the height goes with it to give it a scale.
    const bool edited = mModel.Drag(BeatAt(inEvent.position.x), row, inEvent.position.y - inEvent.mouseDownPosition.y,
                                    float(getHeight()), ModsOf(inEvent));
    const int32_t hovered = mModel.mHoveredIndex;
    const FreePianoRollNoteList& notes = mModel.Current();
    // Reports the pitch of the hovered note if the index is valid, otherwise that of the row under
    // the mouse: row 12.7 with a lowest pitch of 36 gives 12 + 36 = 48.
    EmitHoveredNote(hovered >= 0 && uint32_t(hovered) < notes.mCount ? int32_t(notes[size_t(hovered)].mPitch)
                                                                     : int32_t(row) + mModel.mMinMidiNote);
    if (edited)
        repaint();
}

void FreePianoRoll::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    // Saved before Release, which may reset the mode, because the repaint test below asks which
    // gesture has just ended.
    const int32_t mode = mModel.mDragMode;
    mModel.Release(BeatAt(inEvent.position.x), RowAt(inEvent.position.y));
    // Comes after Release so that notes committed there still belong to the gesture's edit.
    EndEdit();
    if (mode != FreePianoRollModel::kNone && mode != FreePianoRollModel::kShiftClick)
        repaint();
}

void FreePianoRoll::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    const float pxPerBeat = mModel.mTrackMaxLength > 0 ? float(getWidth()) / float(mModel.mTrackMaxLength) : 0.0f;
    const juce::Point<int> at = inEvent.getPosition();
    mModel.DoubleClick(BeatAt(float(at.x)), RowAt(float(at.y)), RowAt(inEvent.position.y), ModsOf(inEvent), pxPerBeat,
                       GetScale());
    // A double click can commit notes of its own, so it closes its edit itself.
    EndEdit();
    repaint();
}

bool FreePianoRoll::keyPressed(const juce::KeyPress& inKey)
{
    const juce::ModifierKeys mods = inKey.getModifiers();
    const int code = inKey.getKeyCode();
    // Accepts either Control or the command key; on macOS these are two different keys, elsewhere
    // JUCE treats them as one.
    const bool command = mods.isCtrlDown() || mods.isCommandDown();
    bool handled = true;
    if (command && (code == 'A' || code == 'a'))
        mModel.SelectAll();
    else if (command && (code == 'C' || code == 'c'))
        mModel.CopySelection();
    else if (command && (code == 'X' || code == 'x'))
        mModel.Cut();
    else if (command && (code == 'D' || code == 'd'))
    {
        mModel.TakeOverEdit(true);
        mModel.Duplicate();
        mModel.UpdateFirstSelected();
    }
    else if (command && (code == 'V' || code == 'v'))
    {
        mModel.Paste(false);
        mModel.UpdateFirstSelected();
    }
    else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        mModel.DeleteSelected();
        mModel.UpdateFirstSelected();
    }
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey ||
             code == juce::KeyPress::rightKey)
    {
        const auto arrow = code == juce::KeyPress::upKey     ? FreePianoRollModel::Arrow::kUp
                           : code == juce::KeyPress::downKey ? FreePianoRollModel::Arrow::kDown
                           : code == juce::KeyPress::leftKey ? FreePianoRollModel::Arrow::kLeft
                                                             : FreePianoRollModel::Arrow::kRight;
        // The model decides whether the arrow key did anything, and its answer becomes the result
        // of this method.
        handled = mModel.NudgeBy(arrow, mods.isShiftDown(), mods.isCommandDown());
    }
    else
        handled = false;
    EndEdit();
    if (handled)
        repaint();
    // False tells JUCE that the key wasn't used, so it can be offered to the parent components.
    return handled;
}

} // namespace Corvane::JuceCorvaneLib
