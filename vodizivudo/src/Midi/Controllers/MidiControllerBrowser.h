#pragma once
// The component of a controller's screen tree through which hardware events enter and screen
// messages leave: the frame of the browser's state machine (current state, history of the states
// left, enter and leave hooks), the signals that publish the preset browsing situation to the
// screens the XML wires, the slots the controller's buttons trigger, and the one exit of screen
// messages toward the device (the reserved data parameter "Hardware Display").
// Threads: the message thread.

#include "vodizivudo/src/Midi/Controllers/SysexComponent.h"

#include <deque>
#include <utility>

namespace Corvane::VodizivUdo
{

class OutputHWManager;

// The filter choice shown on the controller: the value text and its category text.
struct FilterInfo
{
    std::string mValue;
    std::string mCategory;
};

class MidiControllerBrowser : public SysexComponent
{
public:
    MidiControllerBrowser(const std::string& inName, OutputHWManager& ioManager);
    ~MidiControllerBrowser() override;

    bool OnEvent(const HardwareEvent& inEvent) override;
    void SendToHardware(const std::vector<uint8_t>& inBytes) override;

    virtual int GetState() const = 0;
    virtual void SetState(int inState, bool inFromUndo) = 0;
    virtual int GetStateCount() const = 0;
    virtual void OnControlledSlotSet(int inPart);
    virtual uint32_t GetSlotColour(int inPart) const;
    virtual void ShowPresetBrowsing() {}
    virtual void ShowAddOrReplacePart() {}
    virtual void ShowRemovePart() {}
    virtual void ShowKeyboardSettings() {}
    virtual void ShowEditPreset() {}
    virtual void HotswapSlot(int inPart);
    virtual void RemoveSlot(int inPart);
    virtual bool IsReady() const { return true; }
    virtual void RefreshHardware(bool /*inForce*/) {}
    virtual void OnLeaveState(int /*inOld*/, int /*inNew*/, bool /*inFromUndo*/) {}
    virtual void OnEnterState(int /*inNew*/) {}
    virtual void OnPartsChanged() {}

    // Goes back to the last state left; in the home state shows the loaded preset again or hands
    // the controller back.
    void UndoState();
    void UpdateAddPartButtonText();
    // The instruments of the two parts the screens show (see the browse-presets screen).
    std::pair<int32_t, int32_t> GetPartKinds() const;

    // Signals the manager and the screens emit and follow.
    JuceCorvaneLib::DeclarativeUI::Signal<void(const std::vector<uint8_t>&)> mMessageOut;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mPresetUpdated;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mPresetModifiedChanged;
    JuceCorvaneLib::DeclarativeUI::Signal<void(const FilterInfo&)> mFiltersChanged;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mStateChanged, mLikeChanged, mShowSlotControls,
        mControlledSlotChanged, mHotswappedSlotChanged, mIsCurrentPresetHighlighted, mPresetMultiChanged,
        mLikedModeChanged;
    JuceCorvaneLib::DeclarativeUI::Signal<void(const std::string&)> mControlledSlotColorChanged, mLoadedPresetName,
        mSetTextForAddOrReplaceSlot, mSetTextAddPartButton;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mRefreshFilters;

protected:
    void ApplyStateChange(int inOld, int inNew, bool inFromUndo);

    OutputHWManager& mHWManager;
    bool mChangingState = false;
    bool mGoingBack = false;
    std::deque<int> mStateHistory;
};

} // namespace Corvane::VodizivUdo
