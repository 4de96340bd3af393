#pragma once
// FreeVelocityRoll (element "freevelocityroll"): the velocity lane under a free piano roll (named
// by "free-piano-roll"). Every note of the roll shows at its time with a marker and a line at the
// height of its velocity; a click selects a note, a drag on empty space selects by rubber band (the
// first 0.05 beat of a note counts), and a vertical drag on a selected note's marker changes the
// velocity of every selected note. The gesture shows live in the roll; the release hands the
// result to the roll, which stores it (one edit, one undo step). "SelectedVelocityRangeChanged"
// (int, int) tells the lowest and highest selected velocity, (128, -1) with none selected. Its own
// parameters: "IsRunning", "CurentPosition", "TrackLength".
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRoll.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class FreeVelocityRoll : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::IViewControlled,
                         public FreePianoRollListener
{
public:
    enum Role : size_t
    {
        kRunningRole,
        kPositionRole,
        kTrackLengthRole,
        kRoleCount
    };
    struct Look
    {
        juce::Colour mDark{0xFF4C4C4Cu}, mLight{0xFF545454u}, mInactive{0xFF404040u}, mLines{0xFF404040u},
            mNotes{0xFF202020u}, mHovered{0xFFFFFFFFu}, mEdited{0xFFFFFFFFu}, mTrackLength{0xFFFFFFFFu},
            mPlayback{0xFFFF4040u}, mPrettyAlphaColour{0xFFFFFFFFu}, mSelectedPrettyAlphaColour{0xFFFFFFFFu};
        bool mDrawCircles = true;
        bool mPrettyAlpha = false;
        float mPrettyAlphaAmount = 0.1f;
        float mNotesHeight = 20.0f;
    };

    static FreeVelocityRoll* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    FreeVelocityRoll(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<uint32_t>& inRoleIds, uint32_t inTrackMaxLength, std::string inRollName,
                     const Look& inLook);
    ~FreeVelocityRoll() override;

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    void OnNotesChanged(const FreePianoRollNoteList& inNotes) override;
    void OnRangeChanged(const FreePianoRollRange& inRange) override;
    // "notes-color" by velocity v (0..1): saturation times 0.3 + 0.7 v, brightness times 0.6 + 0.4 v.
    virtual juce::Colour GetNoteColour(float inVelocity) const;

    // The note whose velocity handle is under the point (pixels), -1 for none.
    int32_t HitTest(float inX, float inY) const;
    const FreePianoRollNoteList& Shown() const { return mEditing ? mWorking : mCommitted; }

private:
    void PushToRoll(const FreePianoRollNoteList& inNotes);
    void SetRange(const FreePianoRollRange& inRange);
    void EmitVelocityRange(const FreePianoRollNoteList& inNotes);
    void Release(bool inGesture);
    void DrawNote(juce::Graphics& g, const FreePianoRollNote& inNote, bool inHovered, float inStepWidth);

    std::vector<uint32_t> mRoleIds;
    uint32_t mTrackMaxLength;
    std::string mRollName;
    Look mLook;
    FreePianoRollTransport mTransport;
    bool mEditing = false;
    bool mPressed = false;
    FreePianoRollNoteList mCommitted;
    FreePianoRollNoteList mWorking;
    bool mBandActive = false;
    float mPressBeat = 0.0f, mPressY = 0.0f;
    float mBand[4] = {0.0f, 0.0f, 0.0f, 0.0f};   // beat, y / H, width in beats, height in y / H
    FreePianoRollRange mSelection;
    DeclarativeUI::Signal<void(int, int)> mVelocityRangeSignal;
};

} // namespace Corvane::JuceCorvaneLib
