#pragma once
// The plug-in's side of the maker's hardware keyboard controllers: what the controller's screen
// shows and the answers to its events. The manager never writes MIDI: a screen message is the
// value of the reserved data parameter "Hardware Display" and the soft-connect state that of
// "HardwareSendSoftConnect"; the MIDI output manager turns their changes into the messages the
// controller's description prescribes.
//
// A controller with a SysEx UI ("controllers/browser/<name>-generated.xml" beside the controller
// descriptions) gets a screen tree built from it: the manager offers hardware events to its
// browser and refreshes it when the preset changes; other controllers get plain text lines.
//
// Limits what reaches the controller: a parameter stays on display 2 s and is re-sent at most
// once per 33 ms; browsing shows a preset at once and loads it 300 ms after the last step.
// Threads: the message thread (the controller calls it from there; its timers are the
// controller's delayed tasks, which run there).

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "vodizivudo/src/Midi/Controllers/HardwareEvent.h"
#include "vodizivudo/src/Midi/Controllers/SysexComponent.h"
#include "vodizivudo/src/VST3/ControllerServices.h"

#include <array>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class PresetBrowserController;
}

namespace Corvane::VodizivUdo
{

class BaseController;
class MidiControllerBrowser;
class SysexUIBuilder;

class OutputHWManager : public IOutputHWManager,
                        public JuceCorvaneLib::IOutputHWManager,
                        public SysexTimers,
                        public UndoSystem::Listener
{
public:
    enum Timer : int
    {
        kParamDisplayEnd = 0,
        kParamRefresh = 1,
        kParamRefreshAgain = 2,
        kLoadBrowsedPreset = 8,
        kParamHold = 9,
    };
    static constexpr int kParamDisplayMs = 2000, kRefreshMs = 33, kLoadDelayMs = 300, kParamHoldMs = 200;

    explicit OutputHWManager(BaseController& ioController);
    ~OutputHWManager() override;

    // ---- what the controller asks (VodizivUdo::IOutputHWManager) --------------------------------
    bool BuildSysexBrowser(const std::string& inControllerName, bool inForceRebuild) override;
    void RefreshBrowser(bool inFull) override;
    void RefreshParts() override;
    UndoSystem::Listener* GetUndoListener() override { return this; }
    void OnUndoHistoryChanged() override { RefreshUndoRedoLeds(); }
    void UpdateUndoRedoLed(bool inUndo, bool inPressed) override;
    void UpdateSaveLed(bool inPressed) override;
    void RefreshUndoRedoLeds() override;
    void SendSoftConnect(bool inActive) override;
    bool GetSaveIndicator() const override { return mPresetModified; }
    void SetSaveIndicator(bool inModified) override;
    void RefreshScreen() override;
    void NotifyPluginStops() override;
    void OnMidiControllerValue(uint32_t inParamId, int32_t inController, bool inKnob, bool inAccepted,
                               float inValue) override;
    void ShowScreenMessage(const std::string& inText) override;
    // With screens, each becomes their hardware event (turn, press, button, Back, refresh).
    void BrowsePresetsFromHardware(int32_t inSteps) override;
    void ValidatePresetFromHardware(bool inPressed) override;
    void OnContextButton(int32_t inIndex, bool inPressed) override;
    void OnBackButton(bool inPressed) override;
    void OnSoftConnect() override;
    void ShowPartOctaveOrTranspose(int32_t inPart, const std::string& inValueText, bool inTranspose,
                                   int32_t inSteps) override;

    // ---- what the preset browser asks (JuceCorvaneLib::IOutputHWManager) -------------------------
    void ShowCurrentPreset(bool inResetBrowsing) override;
    void ShowPreset(const JuceCorvaneLib::PresetData& inPreset) override;
    void ShowBrowseTexts(const JuceCorvaneLib::BrowseDisplayTexts& inTexts) override;
    void NotifyPartAction(int32_t inPart) override;
    void NotifyPartsChanged() override;
    void NotifyBrowserOpened() override {}
    void SetLikedMode(bool inLiked) override;
    void SetFilterBrowsing(bool inBrowsing) override { mFilterBrowsing = inBrowsing; }
    bool IsTastra3() const override;
    void NotifyFilterListsChanged() override;
    std::string GetFavoriteMark() const override { return "F "; }

    void timerCallback(int inTimerId) override;

    // ---- the screens ------------------------------------------------------------------------------
    // The message, cut to the parameter's data size, becomes "Hardware Display"; remembered, it is
    // shown again when a temporary display ends.
    void SetHardwareDisplayText(const std::string& inMessage, bool inRemember);
    void WriteHardwareDisplay(const std::vector<uint8_t>& inBytes);
    // Keyed lines in ascending key order: key, text, 0; the texts of keys 1 and 2 cut to 16 bytes.
    static std::string EncodeScreenLines(const std::map<uint8_t, std::string>& inLines);
    // "C-2" for note 0, "C3" for 60, "G8" for 127.
    static std::string NoteName(int32_t inNote);

    // The screen tree's browser (set by its constructor, null while there is none).
    MidiControllerBrowser* GetSysexBrowser() const { return mSysexBrowser; }
    void SetSysexBrowser(MidiControllerBrowser* inBrowser) { mSysexBrowser = inBrowser; }
    SysexComponent* GetRootComponent() const { return mRootComponent.get(); }
    // Offers the event to the browser's tree; whether some component handled it.
    bool DispatchHardwareEvent(const HardwareEvent& inEvent);
    // Builds the tree from a SysEx UI document; false (logged) when it cannot be read or built.
    bool BuildSysexBrowserFromXML(const std::string& inPath);

    // ---- what the browser and its screens use ------------------------------------------------
    const JuceCorvaneLib::PresetData& GetBrowsedPreset() const { return mBrowsedPreset; }
    const JuceCorvaneLib::PresetDataId& GetLoadedPresetId() const { return mCurrentPreset.mId; }
    bool IsBrowsingOtherPreset() const { return mBrowsingOtherPreset; }
    bool IsPresetModified() const { return mPresetModified; }
    // The browsed preset holds two parts.
    bool IsMultiPreset() const;
    bool IsLoadedPresetMulti() const;
    // The part the preset browser fills (0 none, 1 or 2).
    int32_t GetSelectedPart() const;
    std::string GetPresetDisplayName(const JuceCorvaneLib::PresetData& inPreset) const;
    // Highlights the preset step places from the highlighted one; with inLoad it is loaded once no
    // further step came for 300 ms.
    void BrowsePreset(int32_t inStep, bool inLoad);
    void OnBrowserEncoderPress(bool inPressed);
    void ShowLoadedPresetAgain();
    void RefreshFromPreset(bool inShowBrowsing);
    void CopyPresetModifiedFlag();
    void LoadHighlightedPreset();
    void ValidateHighlightedPreset();
    void LikeHighlightedPreset();
    void SetLikedFilter(int inValue);
    void OpenFilterMode(int inMode);
    void SetInBrowser(bool inInBrowser);
    void SetFilterCategory(int inCategory);
    void SelectControlledPart(int inPart);
    void SelectMappingSlotFromHardware(int inSlot);
    void ResetPartSelection();
    void RemoveSlotOnCurrentPreset(int inPart);
    void LoadPresetFile(const std::string& inPath);
    std::string SaveTemporaryPreset();
    void OnSplitShortcut(bool inPressed);
    void OnPartShortcut(int inPart, bool inPressed);
    // With the part shortcuts on, the octave and transpose buttons' LEDs show on which side of zero
    // the shortcut part's settings are, in that part's colour.
    void UpdatePartShortcutLEDs();

protected:
    ITimerScheduler* GetTimerScheduler() const override { return mScheduler.get(); }

private:
    JuceCorvaneLib::PresetBrowserController& GetBrowserController() const;
    std::optional<uint32_t> FindReserved(std::string_view inName) const;
    void SetReservedFloat(std::string_view inName, float inValue);
    void SendParameterDisplay();
    void ShowLikeChange();
    void SetShortcutLEDColour(std::string_view inSource, std::string_view inLed);

    BaseController* mController;
    // The controller's delayed tasks run the timers of the manager and of its screen tree.
    std::shared_ptr<ITimerScheduler> mScheduler;
    std::string mDisplayText;
    std::string mParamName;
    std::string mParamValueText;
    int32_t mParamController = 0;
    uint32_t mParamId = 0;
    float mParamValue = 0.0f;
    bool mParamStyle = false;
    bool mParamShown = false;
    JuceCorvaneLib::PresetData mCurrentPreset;
    JuceCorvaneLib::PresetData mBrowsedPreset;
    bool mBrowsingOtherPreset = false;
    bool mPresetModified = false;
    bool mFilterBrowsing = false;
    bool mInBrowser = false;
    int mFilterMode = 0;
    uint32_t mFilterCategory = 5;
    int32_t mSelectedPart = 0;
    // The part (0 or 1) whose settings the octave and transpose shortcuts move.
    int32_t mShortcutPart = 0;
    // The undo and redo LEDs' last states (0 off, 1 available, 2 held; -1 not written yet).
    int32_t mUndoLedState = -1;
    int32_t mRedoLedState = -1;
    int32_t mBrowsedIndex = -1;
    std::string mSysexControllerName;

    // Declared before the builder: the builder (and its actions) go first, then the tree.
    std::unique_ptr<SysexComponent> mRootComponent;
    std::unique_ptr<SysexUIBuilder> mBuilder;
    MidiControllerBrowser* mSysexBrowser = nullptr;
};

// Installs the manager as the controller's hardware-controller manager.
void InstallOutputHWManager();

} // namespace Corvane::VodizivUdo
