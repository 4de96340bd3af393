#pragma once
// The controller browser of the third-generation controller: six navigation states with what
// runs when one is left and entered, the global colour of the display (from the state and the
// part being controlled, sent as message kind 0), and the slots its XML wires to the buttons.
// Threads: the message thread.

#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"

namespace Corvane::VodizivUdo
{

class Tastra3Browser : public MidiControllerBrowser
{
public:
    enum State : int
    {
        kBrowsingPresets = 0,
        kBrowsingFilters,
        kAddingOrReplacingPart,
        kRemovePart2,
        kKeyboardSettings,
        kEditPreset,
        kNoState,
    };
    static constexpr uint32_t kWhite = 0xFFFFFFFF, kBlue = 0xFF00BCFA, kOrange = 0xFFFF792F, kGreen = 0xFF2AFF86;

    Tastra3Browser(const std::string& inName, OutputHWManager& ioManager);

    bool OnEvent(const HardwareEvent& inEvent) override;
    int GetState() const override { return mState; }
    void SetState(int inState, bool inFromUndo) override;
    int GetStateCount() const override { return kNoState; }
    void OnControlledSlotSet(int inPart) override;
    uint32_t GetSlotColour(int inPart) const override;
    void ShowPresetBrowsing() override { GoTo(kBrowsingPresets); }
    void ShowAddOrReplacePart() override { GoTo(kAddingOrReplacingPart); }
    void ShowRemovePart() override { GoTo(kRemovePart2); }
    void ShowKeyboardSettings() override { GoTo(kKeyboardSettings); }
    void ShowEditPreset() override { GoTo(kEditPreset); }
    void HotswapSlot(int inPart) override;
    bool IsReady() const override { return !(mChangingState && mEnteringState != kBrowsingPresets); }
    void RefreshHardware(bool inForce) override;
    void OnLeaveState(int inOld, int inNew, bool inFromUndo) override;
    void OnEnterState(int inNew) override;
    void OnPartsChanged() override;

    void UpdateGlobalColor();
    uint32_t GetGlobalColour() const { return mGlobalColour; }

private:
    void GoTo(int inState);
    uint32_t PartColour(int32_t inPart) const;

    int mState = kBrowsingPresets;
    int mEnteringState = kNoState;
    int mFilterCategory = 0;
    uint32_t mStateColour = kWhite;
    uint32_t mKeyboardSettingsColour = kOrange;
    uint32_t mEditPresetColour = kOrange;
    uint32_t mGlobalColour = kBlue;
    std::string mSavedPresetPath;
    int mSavedPart = 0;
};

} // namespace Corvane::VodizivUdo
