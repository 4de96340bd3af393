#pragma once
// The editors of one row of the MIDI assignment list: the channel selector, the controller number
// editor and the range's minimum and maximum sliders. Each acts on the MIDI configuration manager
// for the (controller, channel) of its row and never on the list: the list hears of the change
// through the manager's notifications and rebuilds the row later (never inside the editor's call).
// A moved assignment keeps its range. In controller-edit mode (fallback) they work on the
// current fallback configuration.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/sliders/IUncontrolledSlider.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMidiAssignmentManager;

namespace DeclarativeUI
{
class IParameterController;
}

// What the row's configuration says of (cc, channel): the parameter (-1 for none) and the range.
struct MidiRowAssignment
{
    int32_t paramId = -1;
    float min = 0.0f;
    float max = 1.0f;
};
MidiRowAssignment ReadRowAssignment(IMidiAssignmentManager& inManager, int32_t inCC, int32_t inChannel,
                                    bool inFallback);

// Moves the assignment of (cc, channel) to (newCC, newChannel) with its range; the parameter that
// held the new controller loses it. A cc of -1 (a row with no controller yet) gives the new
// controller to inUnassignedParamId over the whole range.
void MoveRowAssignment(IMidiAssignmentManager& ioManager, int32_t inCC, int32_t inChannel, int32_t inNewCC,
                       int32_t inNewChannel, bool inFallback, int32_t inUnassignedParamId = -1);

// The empty common base of the two selectors.
class MidiAssignementWidgetBase
{
public:
    virtual ~MidiAssignementWidgetBase() = default;

    IMidiAssignmentManager* mManager = nullptr;
    int32_t mCC = -1;
    int32_t mChannel = -1;
    // True while its own edit is being sent to the manager.
    bool mEditingAssignment = false;
    bool mFallback = false;
};

// A click opens the channels 1 to 16; the chosen one takes the row's assignment over.
class MidiAssignementChannel : public MidiAssignementWidgetBase, public DeclarativeUI::SmartComponent
{
public:
    MidiAssignementChannel(const std::string& inName, IMidiAssignmentManager* inManager, int32_t inCC,
                           int32_t inChannel, bool inFallback);
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // The channel menu's choice (1 to 16; 0: dismissed).
    void ChooseChannel(int inItem);
};

// The controller number typed and validated (Return or a click elsewhere); Escape brings the last
// committed text back. Numbers are held to 0..127. On the row of a learn target that has no
// controller yet (cc -1, shown as "-") the typed controller is assigned to that parameter on the
// first channel, as a controller moved while learning would be.
class MidiAssignementCC : public MidiAssignementWidgetBase, public TextBox
{
public:
    MidiAssignementCC(const std::string& inName, IMidiAssignmentManager* inManager, int32_t inCC, int32_t inChannel,
                      bool inFallback, int32_t inLearnParamId = -1);
    void NotifyTextValidated(bool inEmit) override;
    void Commit();

    std::string mCommittedText;
    // The learn target of a row without a controller (-1 otherwise).
    int32_t mLearnParamId = -1;
};

// The range's minimum or maximum: a vertical drag moves it in steps of 1/127 (0.01 a pixel) and
// writes the range at once; the value shows as the parameter would display it.
class MidiMinMaxSlider : public IUncontrolledSlider
{
public:
    MidiMinMaxSlider(const std::string& inName, IMidiAssignmentManager* inManager,
                     DeclarativeUI::IParameterController* inController, int32_t inCC, int32_t inChannel, bool inIsMax,
                     bool inFallback);

    float GetValue() override { return mShownValue; }
    void SetValue(float inValue) override;
    // The value and text again from the configuration.
    void RefreshFromConfig();
    std::string FormatValue(float inValue) const;
    bool IsMax() const { return mIsMax; }

private:
    IMidiAssignmentManager* mManager;
    DeclarativeUI::IParameterController* mController;
    int32_t mCC;
    int32_t mChannel;
    bool mIsMax;
    bool mFallback;
    float mShownValue = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
