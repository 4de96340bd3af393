#pragma once
// FreePianoRoll (element "freepianoroll"): a free-form piano roll of beats by MIDI pitches on
// which notes of any start and length are drawn (double click), moved (alt: copied), resized at
// either edge, selected (click, shift, rubber band, ctrl/cmd+A) and given their velocity (cmd
// drag); the keyboard copies, cuts, pastes, duplicates, deletes and nudges them. Its notes live in
// the "Data" parameter (the roll is its only writer); "IsRunning", "CurentPosition",
// "TrackLength", "Scale" and "ScaleMode" feed it. Slots: "clear", "legato", "loadfile" (a
// Standard MIDI File), "duplicate", "applyscale", "transpose" (int); signal "HoveredNote" (int, the
// pitch under the mouse, -1 when it leaves). Each gesture, key and slot that changes the notes is
// one edit of the host and one undo step. The velocity roll and the range display follow it
// through FreePianoRollListener.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/EditGestureGroup.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollBinding.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollModel.h"

#include <juce_events/juce_events.h>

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
class FreePianoRoll;
class IMessagePopup;

// A widget that follows a roll's notes and displayed range. The link is undone from either side
// when one of the two goes.
class FreePianoRollListener
{
public:
    virtual ~FreePianoRollListener();
    virtual void OnNotesChanged(const FreePianoRollNoteList& inNotes) = 0;
    virtual void OnRangeChanged(const FreePianoRollRange& inRange) = 0;
    FreePianoRoll* GetRoll() const { return mRoll; }

protected:
    // Finds the roll by name among the build's named components and follows it (nothing when it
    // is missing or of another kind).
    void Follow(SShared& ioShared, const std::string& inRollName);

private:
    friend class FreePianoRoll;
    FreePianoRoll* mRoll = nullptr;
};

class FreePianoRoll : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    enum Role : size_t
    {
        kRunningRole,
        kPositionRole,
        kDataRole,
        kTrackLengthRole,
        kScaleRole,
        kScaleModeRole,
        kRoleCount
    };
    struct Colours
    {
        juce::Colour mDark{0xFF4C4C4Cu}, mLight{0xFF545454u}, mInactive{0xFF404040u}, mLines{0xFF404040u},
            mNotes{0xFF202020u}, mEdited{0xFFFFFFFFu}, mTrackLength{0xFFFFFFFFu}, mPlayback{0xFFFF4040u},
            mCursor{0xFFFFFFFFu};
    };

    // CException for an attribute out of range or a "Data" parameter of another size.
    static FreePianoRoll* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    FreePianoRoll(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                  const std::vector<uint32_t>& inRoleIds, uint32_t inRows, int32_t inMinMidiNote,
                  uint32_t inTrackMaxLength);
    ~FreePianoRoll() override;

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void ParameterValueChanged(int32_t inParamId) override;
    void timerCallback() override;
    virtual void RepaintCursorStrip();
    // "notes-color" by velocity v (0..1): saturation times 0.2 + 0.8 v, brightness times 0.6 + 0.4 v.
    virtual juce::Colour GetNoteColour(float inVelocity) const;

    // Replaces the notes by those of a Standard MIDI File; failures and a partial import go to the
    // view's message popup.
    void LoadFile(const std::string& inPath);

    void AddListener(FreePianoRollListener& ioListener);
    void RemoveListener(FreePianoRollListener& ioListener);
    // The followers but one told of notes or a range (the velocity roll tells the others).
    void NotifyNotesExcept(const FreePianoRollNoteList& inNotes, const FreePianoRollListener* inExcept);
    void NotifyRangeExcept(const FreePianoRollRange& inRange, const FreePianoRollListener* inExcept);
    // Closes the edit of a gesture: the host's edits and the undo step end.
    void EndEdit();

    FreePianoRollModel& GetModel() { return mModel; }
    const Colours& GetColours() const { return mColours; }
    const FreePianoRollTransport& GetTransport() const { return mTransport; }
    // Beats and rows of a point of the component (rows counted from the bottom).
    float BeatAt(float inX) const;
    float RowAt(float inY) const;

private:
    void ReadColours(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                     const SShared& inShared);
    FreePianoRollModel::Modifiers ModsOf(const juce::MouseEvent& inEvent) const;
    void UpdateCursor();
    void EmitHoveredNote(int32_t inPitch);
    DeclarativeUI::IParameterController* Controller(Role inRole) const;
    void WriteNotes(const FreePianoRollNoteList& inNotes);
    void WriteTrackLength(uint32_t inLength);
    void ShowMessage(int32_t inType, const std::string& inText);

    std::vector<uint32_t> mRoleIds;
    FreePianoRollModel mModel;
    Colours mColours;
    FreePianoRollTransport mTransport;
    std::vector<FreePianoRollListener*> mListeners;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mHoveredNoteSignal;
    DeclarativeUI::SmartComponent* mViewTop = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    bool mPopupLooked = false;
    UndoableEdit mEdit;
};

} // namespace Corvane::JuceCorvaneLib
