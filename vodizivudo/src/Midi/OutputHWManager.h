#pragma once
// The plug-in's side of the maker's hardware keyboard controllers: what the controller's screen
// shows and the answers to its events. The manager never writes MIDI: a screen message is the
// value of the reserved data parameter "Hardware Display" and the soft-connect state that of
// "HardwareSendSoftConnect"; the MIDI output manager turns their changes into the messages the
// controller's description prescribes.
//
// A controller with a SysEx UI ("controllers/browser/<name>-generated.xml" beside the controller
// descriptions) gets a screen tree built from it: the manager offers hardware events to its
// browser and refreshes it when the preset changes. The entry-level keyboard ("Tastra Essential
// mk3") has no such document: the manager composes its screens (a screen code, keyed lines and
// the four screen buttons' bar) and drives its browsing states (TastraE3Browser). Other
// controllers get plain text lines.
//
// Limits what reaches the controller: a parameter stays on display 2 s and is re-sent at most
// once per 33 ms; browsing shows a preset at once and loads it 300 ms after the last step.
// Threads: the message thread (the controller calls it from there; its timers are the
// controller's delayed tasks, which run there).

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/IOutputHWManager.h"
#include "vodizivudo/src/Midi/Controllers/HardwareEvent.h"
#include "vodizivudo/src/Midi/Controllers/SysexComponent.h"
#include "vodizivudo/src/Midi/Controllers/TastraE3Browser.h"
#include "vodizivudo/src/VST3/ControllerServices.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
                        public UndoSystem::Listener,
                        private TastraE3Browser::IHost
{
public:
    enum Timer : int
    {
        kParamDisplayEnd = 0,
        kParamRefresh = 1,
        kParamRefreshAgain = 2,
        kTooltipText = 3,
        kLikedEnd = 5,
        kScreenSet = 6,
        kLedRefresh = 7,
        kLoadBrowsedPreset = 8,
        kParamHold = 9,
    };
    static constexpr int kTooltipMs = 300;
    static constexpr int kParamDisplayMs = 2000, kRefreshMs = 33, kLoadDelayMs = 300, kParamHoldMs = 200,
                         kLedRefreshMs = 100, kLikedMs = 2000;
    // The entry-level keyboard's screens: the main screen, the popup line and the button bar,
    // sent in this order; an empty one is not sent.
    using ScreenSet = std::array<std::string, 3>;

    explicit OutputHWManager(BaseController& ioController);
    ~OutputHWManager() override;

    // ---- what the controller asks (VodizivUdo::IOutputHWManager) --------------------------------
    bool BuildSysexBrowser(const std::string& inControllerName, bool inForceRebuild) override;
    // After a build: the screens (redrawn whole with inFull) and the current preset; while Shift is
    // held with Previous or Next, the filter being walked instead.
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
    void KeepSourceValue(uint32_t inParamId, float inValue) override;
    // The value kept for a hardware or macro source; none past the last index kept in its table.
    std::optional<float> GetSourceValue(uint32_t inParamId) const;
    void RefreshPreset(bool inResetBrowsing) override { ShowCurrentPreset(inResetBrowsing); }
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
    // The browser's view opened: it selects its first preset when it has none selected.
    void NotifyBrowserOpened() override;
    void SetLikedMode(bool inLiked) override;
    // A preset was liked or unliked: the screens' like mark follows; a text display shows
    // "Liked <name>" (or "Unliked <name>") for 2 s, then the preset again. False, and nothing
    // shown, on a controller whose description asks for no like animation.
    bool ShowLiked(bool inLiked, const std::string& inPresetName);
    void SetFilterBrowsing(bool inBrowsing) override;
    bool IsTastra3() const override;
    void NotifyFilterListsChanged() override;
    std::string GetFavoriteMark() const override { return "F "; }
    bool IsKibo3() const override;
    bool IsShowingPlaylist() override;
    void ShowPlaylistPreset(const JuceCorvaneLib::BrowseDisplayTexts& inTexts) override;
    void UpdateBrowserState() override { ShowCurrentPreset(false); }

    void timerCallback(int inTimerId) override;

    // ---- the entry-level keyboard ------------------------------------------------------------
    bool IsTastraEssentialMk3() const override;
    // One screen code byte, the keyed lines in ascending key order (key, text, 0; texts whole),
    // then a closing 1 when asked.
    static std::string EncodeScreen(uint8_t inCode, const std::map<uint8_t, std::string>& inLines, bool inClosing);
    // Screen 1: the icon (one byte) as key 1 and the text as key 2.
    static std::string EncodePopupLine(uint8_t inIcon, const std::string& inText);
    // Screen 3: for button i (0-3), key 16(i+1) the style byte, the next key the text, the one
    // after the icon byte.
    static std::string EncodeButtonBar(const std::array<ScreenButtonLabel, 4>& inLabels);
    // The text cut to inWidth bytes with half the rest in spaces before it, and one space after
    // it when the rest is odd.
    static std::string CentreText(const std::string& inText, size_t inWidth);
    // At most one set each 33 ms: a set arriving meanwhile waits, replacing any that waited.
    void SendScreenSet(const ScreenSet& inSet);
    const ScreenSet& GetScreenSet() const { return mScreenSet; }
    TastraE3Browser& GetEntryLevelBrowser() { return mEntryLevelBrowser; }
    // The range editor: the four range ends and the split (or "Multi Part") as the popup; with
    // inEditing, the end of inField with its note.
    void ShowSplitInfo(int32_t inField, bool inEditing);
    void ShowPartRanges() override;
    int32_t GetRangeEditField() const override { return mRangeEditField; }
    int32_t GetEditedPartOnScreen() const override;
    void ShowPartOctave(int32_t inPart) override;
    void ShowPartMidiChannel(int32_t inPart) override;
    void ShowEditingPart(int32_t inPart, const std::string& inText) override;
    void ShowRemovePart2Prompt() override;
    void ShowSplitPointPrompt() override;
    void OpenRangeEditor() override;
    void OnPartCycled(int32_t inPart) override;
    void OnPartSelectionChanged() override;
    // Off, the note's name, or nothing after the label for a note of 128 or more; a screen tree
    // gets it as its split-point event.
    void ShowSplitPoint(int32_t inNote, bool inEnabled) override;
    // "Adding Part n" or "Replacing Part n" (the current preset has that part) becomes the
    // target's text; the keyboard fills that part until its slot is reset.
    void SetPartSlotTarget(int32_t inSlot) override;
    const std::string& GetPartTargetText() const { return mPartTargetText; }
    void ShowTwoLineMessage(const std::string& inLine1, const std::string& inLine2, uint8_t inByte3) override;
    void ResetMappingSlot() override;
    // Leaves one filter level (true); at the top, leaves filter browsing (false). The screens of
    // the third-generation keyboard show a category's own list at the top and leave it to their
    // browser's states.
    bool BrowseBack() override;
    // LED states 0-3 of the screen buttons 0-3 ("HardwareDisplayLEDControl1" to 4).
    void SetHardwareScreenButtonLEDState(int32_t inIndex, int32_t inState);
    // The part button's LED: which parts a two-part preset plays, or the part being edited.
    void UpdatePartLEDState();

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
    // Builds the tree of the named controller from the SysEx UI document at the path; false
    // (logged) when it cannot be read or built, or holds no browser, and then no tree is kept.
    bool BuildSysexBrowserAt(const std::string& inPath, const std::string& inControllerName);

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
    // The name a screen shows for a preset; while a part is filled, the part's name ("Browse to
    // load" without one).
    std::string GetPresetDisplayName(const JuceCorvaneLib::PresetData& inPreset) const;
    // A playlist's two lines: the song, then the entry browsed to (shown another preset or asked
    // for the selected one) or the entry loaded.
    std::pair<std::string, std::string> GetPlaylistLines(bool inShowsOther, bool inUseSelected) const;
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
    // Only the liked presets (1), or every preset (0).
    void SetLikedFilter(int inValue);
    // The names of the preset browser's playlists, in its order (none without playlists).
    std::vector<std::string> GetPlaylistNames() const;
    // Choosing a playlist from the controller is not offered yet: logged.
    void SetActivePlaylist();
    // The controller shows (true) or leaves (false) its keyboard settings or its preset editing.
    void OnBrowserPageShown(bool inShown);
    // The browser's filter buttons: clears the filters and opens the category of mode 0 types,
    // 1 genres, 2 banks or 3 instruments.
    void OpenFilterMode(int inMode);
    void SetInBrowser(bool inInBrowser);
    // Opens the filter category 0 types, 1 genres, 2 sound banks or 3 instruments of the preset
    // browser (each value remembers its own selection); any other is logged.
    void SetFilterCategory(int inCategory);
    uint32_t GetFilterCategory() const { return mFilterCategory; }
    // The filter value remembered for the category opened last (none without a category).
    std::string GetRememberedFilterSelection() const;
    void RememberFilterSelection(const std::string& inValue);
    // Whether the next filter information highlights the remembered value again.
    bool IsFilterSelectionRestorePending() const { return mRestoreFilterSelection; }
    void SetFilterSelectionRestore(bool inRestore) { mRestoreFilterSelection = inRestore; }
    // While filters are browsed: mode 1 moves inStep values (a turn), mode 0 highlights the value
    // at position inStep (a remembered one).
    void BrowseFilter(int32_t inStep, int32_t inMode, float inValue);
    // The release applies the highlighted filter value.
    void OnFilterEncoderPress(bool inPressed) { ValidateFilter(inPressed); }
    // The preset browser's controller; null without a preset manager or without a browser (its GUI
    // document could not be read): the screens then show the current sound, and what browses,
    // loads or likes presets does nothing.
    JuceCorvaneLib::PresetBrowserController* FindBrowserController() const;
    void SelectControlledPart(int inPart);
    void SelectMappingSlotFromHardware(int inSlot);
    void ResetPartSelection();
    void RemoveSlotOnCurrentPreset(int inPart);
    void LoadPresetFile(const std::string& inPath);
    // The current sound as a preset file in the temporary folder: its path, empty (logged) when
    // it could not be written.
    std::string SaveTemporaryPreset();
    void OnSplitShortcut(bool inPressed);
    void OnPartShortcut(int inPart, bool inPressed);
    // With the part shortcuts on, the octave and transpose buttons' LEDs show on which side of zero
    // the shortcut part's settings are, in that part's colour.
    void UpdatePartShortcutLEDs();

protected:
    ITimerScheduler* GetTimerScheduler() const override { return mScheduler.get(); }

private:
    // What the entry-level states ask (TastraE3Browser::IHost).
    void ShowBrowserSelection() override;
    // The browser's first preset, selected when the controller's port is known, and shown unless
    // the controller chooses filtering itself; the entry-level keyboard browses presets (or the
    // part it fills) again.
    void SelectFirstPreset() override;
    void ShowBrowserStep(int32_t inStep, bool inLoadLater) override { BrowsePreset(inStep, inLoadLater); }
    void ShowFilterStep(int32_t inStep) override;
    void ShowPresetForPartTarget() override;
    void LoadBrowsedPreset() override { LoadHighlightedPreset(); }
    void BrowseFilter(int32_t inSteps, float inValue) override;
    void ValidateFilter(bool inPressed) override;
    void ChangePartNoteRange(int32_t inSteps) override;
    void ChangePartMidiChannel(int32_t inPart, int32_t inSteps) override;
    void ChangePartOctave(int32_t inPart, int32_t inSteps) override;
    void SelectMappingSlot(int32_t inPart) override;
    void RemovePart2() override;
    int32_t& RangeEditField() override { return mRangeEditField; }
    bool& RangeEditing() override { return mRangeEditing; }
    bool HasPresetBrowser() override { return FindBrowserController() != nullptr; }
    bool IsPlaylistActive() override;
    float GetPartSelection() override;
    bool IsCurrentPresetTwoPart() override;
    bool IsSelectedPresetFavourite() override;
    void SetScreenButtonLed(int32_t inIndex, int32_t inState) override
    {
        SetHardwareScreenButtonLEDState(inIndex, inState);
    }

    // The entry-level preset screen: name, type (or the controlled part) and its category code;
    // the part and screen-button LEDs follow the current preset.
    void ShowEntryLevelPreset(const JuceCorvaneLib::PresetData& inPreset, bool inResetBrowsing);
    void ShowEntryLevelFilter(const JuceCorvaneLib::BrowseDisplayTexts& inTexts);
    // A text display's preset lines: the instrument (or the part filled), "*" and the name when
    // it is the loaded preset, the sub-type, the liked mark; in a playlist, the song and entry.
    void ShowPresetAsText(const JuceCorvaneLib::PresetData& inPreset);
    // A text display's filter lines: the category between "<" and ">" (the value instead on the
    // controller that shows an icon), the value centred, a third line.
    void ShowFilterAsText(const JuceCorvaneLib::BrowseDisplayTexts& inTexts);
    std::string ScreenInstrumentName(const JuceCorvaneLib::PresetData& inPreset, int32_t inSlot) const;
    // The parameter on display: its name (shortened from 14 bytes on), value text and position,
    // screen 20 for a knob-takeover assignment, 21 otherwise.
    std::string EntryLevelParameterScreen() const;
    // The part (1 or 2) the preset browser fills from the hardware; 0 none.
    int32_t PartSlotBeingFilled() const { return mPartSlot; }
    // The keyboard's state, part LED and preset screen for the part selected (0 both).
    void ShowPartSelection(int32_t inPart);
    // The part LED and the four screen-button LEDs, at most each 100 ms.
    void RefreshEntryLevelLeds();
    // The bar of the current labels, after the state has set them again.
    std::string UpdatedButtonBar();
    // Shift is held with Previous or Next held, or with a preset step pending.
    bool IsShiftNavigationHeld(const JuceCorvaneLib::PresetBrowserController& inBrowser) const;
    // A normalised reserved value; none without the parameter.
    std::optional<float> ReservedFloat(std::string_view inName) const;
    // Writes state / (items) to an LED parameter that must have inItems values.
    bool WriteLed(std::string_view inName, int32_t inState, size_t inItems, const char* inFunction,
                  const char* inWhat);
    std::optional<uint32_t> FindReserved(std::string_view inName) const;
    void SetReservedFloat(std::string_view inName, float inValue);
    void SendParameterDisplay();
    // A macro (a parameter with mapping slots) none of whose slots drives a parameter.
    bool IsUnassignedMacro(uint32_t inParamId, const ParamDescriptor& inDescriptor) const;
    // Tells a screen reader the parameter on display (while the preset manager exists).
    void AnnounceParameter();
    // The value text on display, marked while the assignment has not taken the value.
    std::string ParamValueShown() const;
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
    // Whether the value on display was taken, and whether the parameter moves silently.
    bool mParamApplied = true;
    // The name on display changed since it was last told; when something was last told.
    bool mParamNameChanged = true;
    std::chrono::steady_clock::time_point mLastAnnounce = std::chrono::steady_clock::now();
    bool mParamSilent = false;
    // The parameter on display is a macro that drives nothing: "Unassigned", its value 0-127.
    bool mParamUnassignedMacro = false;
    // A parameter whose value text is a tooltip of its instrument: the slot's "TOOLTIP_TEXT" (-1
    // while none is on display), and the "TOOLTIP_UPDATE" that asks for it with the value.
    int32_t mTooltipTextParam = -1;
    int32_t mTooltipUpdateParam = -1;
    int32_t mTooltipUpdateValue = -1;
    // The value text of the parameter on display: a tooltip asked for (empty until its text
    // comes), or the descriptor's text of the value.
    std::string ParamValueText(const ParamDescriptor& inDescriptor, float inValue);
    // The text "TOOLTIP_TEXT" holds, up to its first zero byte.
    std::string TooltipText() const;
    // The loaded and the browsed preset: only their identities and parts are read, and the loaded
    // one is kept without its values.
    JuceCorvaneLib::PresetData mCurrentPreset;
    JuceCorvaneLib::PresetData mBrowsedPreset;
    bool mBrowsingOtherPreset = false;
    bool mPresetModified = false;
    // Per slot, the sources' values by index within the slot: plain parameters, then internal ones.
    std::array<std::array<std::vector<float>, 2>, 3> mSourceValues;
    bool mFilterBrowsing = false;
    bool mInBrowser = false;
    int mFilterMode = 0;
    uint32_t mFilterCategory = 5;
    static constexpr size_t kFilterCategories = 5;
    std::array<std::string, kFilterCategories> mFilterSelections;
    bool mRestoreFilterSelection = false;
    int32_t mSelectedPart = 0;
    // The part (0 or 1) whose settings the octave and transpose shortcuts move.
    int32_t mShortcutPart = 0;
    // The undo and redo LEDs' last states (0 off, 1 available, 2 held; -1 not written yet).
    int32_t mUndoLedState = -1;
    int32_t mRedoLedState = -1;
    int32_t mBrowsedIndex = -1;

    // The entry-level keyboard: the last screen set and whether one waits for timer 6, whether
    // an LED refresh waits for timer 7, the range editor's field and mode, the last part LED.
    ScreenSet mScreenSet;
    bool mScreensPending = false;
    bool mLedRefreshPending = false;
    int32_t mRangeEditField = 0;
    bool mRangeEditing = false;
    int32_t mControlledPart = 0;
    std::string mPartTargetText;
    int32_t mPartSlot = 0;
    TastraE3Browser mEntryLevelBrowser{*this};

    // Declared before the builder: the builder (and its actions) go first, then the tree.
    std::unique_ptr<SysexComponent> mRootComponent;
    std::unique_ptr<SysexUIBuilder> mBuilder;
    MidiControllerBrowser* mSysexBrowser = nullptr;
};

// A multi preset of the two-part instrument with both parts filled.
bool IsCompleteTwoPartPreset(const JuceCorvaneLib::PresetDataId& inId);

// Installs the manager as the controller's hardware-controller manager.
void InstallOutputHWManager();

} // namespace Corvane::VodizivUdo
