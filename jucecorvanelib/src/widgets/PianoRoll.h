#pragma once
// PianoRoll (element "pianoroll"): the step sequencer's note editor, a grid of pitch rows by steps
// (PianoRollGrid). A click on an empty cell adds a one-step note, a right or Ctrl click deletes
// one (a right drag erases), the middle of a note moves it (Alt copies), its edges resize it, its
// top quarter drags its first parameter (Shift: the second), each row's track-length line drags
// its length; with "multi-select" a drag on empty cells selects by rubber band and the gestures
// act on the selection, with "free-draw" a drag paints one note a column. The release writes the
// grids to the parameters: one edit of the host and one undo step a gesture. The grid shows the
// sequencer's playback position per row.
//
// This class is the "data" flavour: the note grid and the two parameter grids are data
// parameters of rows x steps floats (roles "SequencerState", "SequencerParam1State",
// "SequencerParam2State"); PianoRollWithFloatParams keeps the same grid in float parameters.
// Roles by list position: 0 "IsRunning", 1 "PositionPointerCurrentStep", 2
// "PositionPointerInStep", 3 the note grid, 4 and 5 the parameter grids, 6 "TrackLength", 7
// "SequencerPolyrhythm", 8 "OnOff".
// Signals: "CurrentEditedNoteOn" (int), "CurrentEditedLength", "CurrentEditedParam1",
// "CurrentEditedParam2" (double), "CurrentEditedStepInfo" (string), "CurrentStepChanged" (int).
// Slots: "CurrentEditedLengthChanged", "CurrentEditedParam1Changed", "CurrentEditedParam2Changed"
// (int, float), "Param1TrackChanged" (double, int).
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"
#include "jucecorvanelib/src/widgets/PianoRollGrid.h"

#include <memory>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch>
class xml_node;
}

namespace Corvane::JuceCorvaneLib
{
struct SShared;

class PianoRoll : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum EditMode : int32_t
    {
        kNone,
        kResizeStart,
        kResizeEnd,
        kMove,
        kTrackLength,
        kFirstParamDrag,
        kSecondParamDrag,
        kRubberBand,
        kFreeDraw
    };
    enum Role : size_t
    {
        kRunningRole,
        kCurrentStepRole,
        kPositionInStepRole,
        kNotesRole,
        kParam1Role,
        kParam2Role,
        kTrackLengthRole,
        kPolyrhythmRole,
        kOnOffRole,
        kRoleCount
    };
    struct Look
    {
        juce::Colour mDark{0xff4c4c4cu}, mLight{0xff545454u}, mInactive{0xff404040u}, mLines{0xff404040u},
            mSteps{0xff202020u}, mEdited{0xffffffffu}, mTrackLength{0xffffffffu}, mPlayback{0xffff4040u};
        bool mShowParamInStep = false, mShowSelectedStep = true, mParam1AsNote = false, mParam2AsVelocity = false;
        bool mColorKeyRows = false;
        int32_t mKeyRowsOffset = 0;
        bool mDragTopStep = true, mHalfSteps = false, mDelKey = false, mSelectAll = false, mResizing = true;
        float mParam1Sensitivity = 0.004f, mParam2Sensitivity = 0.004f;
    };

    // The element: "param-type" "float" builds a PianoRollWithFloatParams, anything else this
    // flavour. CException for a missing role, a grid of another size or contradicting attributes.
    static DeclarativeUI::SmartComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared);
    PianoRoll(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
              const std::vector<uint32_t>& inRoleIds, uint32_t inRows, uint32_t inSteps, bool inEdit);
    ~PianoRoll() override;

    // The attributes of the element (then of its style); CException for free draw with
    // multi-select or with more than one note a column.
    void ReadAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                        const SShared& inShared);

    void ParameterValueChanged(int32_t inParamId) override;
    virtual void WriteNotesToParameters();
    virtual void NotifyEditedNote();
    virtual int32_t GetNoteCount() const { return 127; }
    virtual bool ChangeNoteParam(int32_t inRow, int32_t inStep, float inDelta);
    virtual juce::Colour GetNoteColour(float inSecondParam) const;

    void Open() override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void PaintContent(juce::Graphics& g) override;
    // The hit test: the last touched cell and the edit mode a press there starts.
    void UpdateHoverMode(float inX, float inY, bool inShift);

    PianoRollGrid& GetGrid() { return mGrid; }
    const PianoRollGrid& GetGrid() const { return mGrid; }
    int32_t GetEditMode() const { return mEditMode; }
    const std::vector<float>& GetTrackLengths() const { return mTrackLengths; }
    bool IsActive() const { return mActive; }
    // The note names "C-2" .. "G8" by MIDI note.
    static std::string NoteName(int32_t inNote);

protected:
    bool IsBound(Role inRole) const { return inRole < mRoleIds.size() && mRoleIds[inRole] != kNoParam; }
    DeclarativeUI::IParameterController* RoleController(size_t inPosition) const;
    // The transport roles 0 to 2: whether anything changed.
    bool ApplyTransport(size_t inRole);
    void SetData(size_t inPosition, const std::vector<float>& inValues);
    void SetValue(size_t inPosition, float inValue);
    void EndEdit() { mEdit.Close(); }
    void Initialize();
    void DrawNote(juce::Graphics& g, const std::string& inLabel, juce::Justification inJustification, float inX,
                  float inY, float inLength, float inCellWidth, float inCellHeight, float inSecondParam);

    std::vector<uint32_t> mRoleIds;
    PianoRollGrid mGrid;
    Look mLook;
    bool mSelectOnRelease;   // the "edit" flag: a click selects the note it leaves
    std::vector<float> mTrackLengths;
    std::vector<float> mCurrentSteps;
    std::vector<float> mPositionsInStep;
    bool mPolyrhythm = false;
    bool mActive = true;
    bool mRunning = false;
    int32_t mEditMode = kNone;
    uint32_t mBand[4] = {0, 0, 0, 0};   // first column, first row, columns, rows
    juce::Point<int> mPressOrigin;
    juce::Point<float> mPressPosition;
    UndoableEdit mEdit;
    DeclarativeUI::Signal<void(int)> mNoteOnSignal;
    DeclarativeUI::Signal<void(double)> mLengthSignal;
    DeclarativeUI::Signal<void(double)> mParam1Signal;
    DeclarativeUI::Signal<void(double)> mParam2Signal;
    DeclarativeUI::Signal<void(const std::string&)> mStepInfoSignal;
    DeclarativeUI::Signal<void(int)> mCurrentStepSignal;

private:
    // The cell a slot edits: the selected note, else the last touched cell.
    PianoRollCell SlotTarget() const;
    int32_t HalfStepStart(int32_t inRow, float inHalf) const;
};

} // namespace Corvane::JuceCorvaneLib
