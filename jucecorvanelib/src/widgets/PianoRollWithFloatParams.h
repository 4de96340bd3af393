#pragma once
// PianoRollWithFloatParams ("pianoroll" with "param-type" "float"): the step piano roll whose
// notes live in float parameters: for every step a fixed number of voices, each with a pitch
// ("Pitch_S<s>_I<i>": the note number, its last value meaning no note), a length ("Length_S<s>_I<i>":
// half steps minus one) and a velocity ("Velocity_S<s>_I<i>"), and a "StepState_S<s>" per step
// (on when the step holds a note), then "TrackLength" and "OnOff". The grid is the working copy:
// a column is read again whenever one of its parameters changes, and an edit writes back every
// parameter whose value differs (one edit of the host each, one undo step a gesture). The second
// parameter grid holds the velocities. Signal "CurentNoteChanged" and slot "SetEditedNote"
// (step, voice).
// Threads: message thread.

#include "jucecorvanelib/src/widgets/PianoRoll.h"

namespace Corvane::JuceCorvaneLib
{

class PianoRollWithFloatParams : public PianoRoll
{
public:
    struct ParamsIdx
    {
        size_t mPitch = 3, mLength = 0, mVelocity = 0, mStepState = 0, mTrackLength = 0, mOnOff = 0;
    };

    static PianoRollWithFloatParams* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                            SShared& ioShared);
    // The role names of rows, steps and voices, in list order.
    static std::vector<std::string> RoleNames(uint32_t inSteps, uint32_t inVoices, ParamsIdx& outIndices);

    PianoRollWithFloatParams(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<uint32_t>& inRoleIds, uint32_t inRows, uint32_t inSteps, uint32_t inVoices,
                             bool inEdit, const ParamsIdx& inIndices);

    void ParameterValueChanged(int32_t inParamId) override;
    void WriteNotesToParameters() override;
    void NotifyEditedNote() override;
    int32_t GetNoteCount() const override { return 128; }
    bool ChangeNoteParam(int32_t inRow, int32_t inStep, float inDelta) override;
    juce::Colour GetNoteColour(float inVelocity) const override;
    // The note colour's saturation scaled by 0.4 + 0.6 x velocity (at most 1); hue, brightness and
    // alpha kept.
    static juce::Colour VelocityColour(juce::Colour inNotes, float inVelocity);
    virtual void ReadColumnFromParameters(uint32_t inStep);
    void SetEditedNote(int32_t inStep, int32_t inVoice);

    bool mPitchReset = true;

private:
    DeclarativeUI::IParameterController* At(size_t inPosition) const { return RoleController(inPosition); }
    int32_t IndexAt(size_t inPosition) const;
    float ValueAt(size_t inPosition) const;
    void WriteIfChanged(size_t inPosition, float inValue);
    // The voice that holds the note of the row in its column: the notes below it counted.
    int32_t VoiceOf(int32_t inRow, int32_t inStep) const;

    uint32_t mVoices;
    ParamsIdx mIndices;
    PianoRollCell mCurrentNote;   // step, voice
    DeclarativeUI::Signal<void(int, int)> mCurrentNoteSignal;
};

} // namespace Corvane::JuceCorvaneLib
