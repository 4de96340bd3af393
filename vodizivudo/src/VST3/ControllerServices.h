#pragma once
// What the controller needs of the services it creates or is given: the MIDI output to a
// hardware controller, the hardware controller's screens, the remote text console and the pop-ups
// of the open editor. The libraries that build those services implement these interfaces and
// install their creation functions; a service whose creator is not installed is not available.
// Threads: message thread, unless an operation says otherwise.

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "vodizivudo/src/VST3/IParamMappingManager.h"
#include "vodizivudo/src/VST3/UndoSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Steinberg
{
class IPlugView;
namespace Vst
{
class EditorView;
}
}

namespace Corvane::JuceCorvaneLib
{
class IMidiAssignmentManager;
class ISamplesManager;
class PresetDataId;
class UIBuilder;
class ViewComp;
}

namespace Corvane::VodizivUdo
{

class BaseController;
class IAudioMidiOutput;

// One MIDI output port towards a hardware controller. Messages are whole MIDI messages (a status
// byte and its data, or a complete system-exclusive message). The sends answer whether the port
// has a device; the manager that owns the port keeps its writers apart.
class IMidiOutputPort
{
public:
    virtual ~IMidiOutputPort() = default;
    // Exclusive use of the hardware controller's port.
    virtual bool LockPort() = 0;
    virtual bool UnlockPort() = 0;
    // Writes one message now.
    virtual bool SendMessageNow(const uint8_t* /*inBytes*/, size_t /*inSize*/) { return false; }
    // Writes the messages in order, stopping at the first that fails; true for none.
    virtual bool SendBlockOfMessagesNow(const std::vector<std::vector<uint8_t>>& inMessages)
    {
        for (const std::vector<uint8_t>& message : inMessages)
            if (!SendMessageNow(message.data(), message.size()))
                return false;
        return true;
    }
    // Tells the hardware that this instance stops using it.
    virtual bool SendSoftDisconnect() { return false; }
    // 0 when this instance does not hold the port.
    virtual int32_t GetLockState() const { return 0; }
    // Whether the hardware may be addressed now.
    virtual bool CanSpeak() const { return false; }
};

// Opens the output ports of the MIDI output devices it lists.
class IMidiOutputPortFactory
{
public:
    virtual ~IMidiOutputPortFactory() = default;
    // The text that tells the user why the named port could not be opened.
    virtual std::string GetOpenFailureMessage(const std::string& inPortName) const = 0;
    // The MIDI output devices present now, in the order their indexes count.
    virtual std::vector<std::string> GetDeviceNames() const { return {}; }
    // The open port of the device at that index of GetDeviceNames, or of that device identifier;
    // null (logged) when it cannot be opened.
    virtual std::unique_ptr<IMidiOutputPort> CreatePort(int32_t /*inDeviceIndex*/) { return nullptr; }
    virtual std::unique_ptr<IMidiOutputPort> CreatePortByName(const std::string& /*inIdentifier*/) { return nullptr; }
};

class IOutputMidiManager
{
public:
    virtual ~IOutputMidiManager() = default;
    // False when the port cannot be opened.
    virtual bool OpenPort(const std::string& inPortName) = 0;
    // The port tried last.
    virtual std::string GetPortName() const = 0;
    virtual IMidiOutputPortFactory* GetPortFactory() = 0;
    // Null when no port is open.
    virtual IMidiOutputPort* GetCurrentOutputPort() = 0;
    // Whether the current hardware controller's description asks to be told of a port failure.
    virtual bool WantsPortFailureNotice() const = 0;

    // Start-up: the controllers file (the callback runs once it is read), the assignment manager
    // whose configurations the ports follow, the ports, and the MIDI output devices found. A
    // manager without device discovery finds none.
    virtual void LoadControllersFile(const std::string& /*inPath*/, std::function<void()> /*inDone*/) {}
    virtual void ConnectAssignmentManager(JuceCorvaneLib::IMidiAssignmentManager* /*inManager*/) {}
    virtual void PreparePorts() {}
    virtual std::vector<std::string> FindDevices() { return {}; }
    virtual std::string GetCurrentDeviceName() const { return {}; }
    // The ports the current controller uses: the ones opened, else the first its description names.
    virtual std::string GetInputPortName() const { return {}; }
    virtual std::string GetOutputPortName() const { return {}; }

    // Sends the current values of the parameters bound to the connected controller's items.
    virtual void ResendCurrentValues() {}
    // The items of that controller number (every item for -1) follow the user's current MIDI
    // configuration again.
    virtual void RefreshAssignments(int32_t /*inControllerNumber*/) {}
    // How a completed RPN/NRPN value becomes a parameter value (MidiRPN::Format); the controller
    // builds its output manager with the unsigned format.
    virtual int32_t GetRPNFormat() const { return 1; }
    // Capability flags of the connected hardware controller's description; 0 without one.
    virtual uint32_t GetCurrentControllerCapabilities() const { return 0; }
    // Start-up: the names of the hardware-controller descriptions of a controllers file; none
    // from a manager that cannot read them.
    virtual std::vector<std::string> ReadControllerFiles(const std::string& /*inPath*/, bool /*inFlag*/) { return {}; }
    // The user or the hardware chose another hardware controller: its description becomes the
    // current one and its port is opened; false when no port is open afterwards.
    virtual bool SelectControllerByName(const std::string& /*inName*/) { return false; }
    // What engine hosting queues for the hardware on the audio thread; null without it.
    virtual IAudioMidiOutput* GetAudioMidiOutput() { return nullptr; }
};

class IOutputHWManager
{
public:
    virtual ~IOutputHWManager() = default;
    // Builds the browser and screens of the named hardware controller; whether it built them.
    virtual bool BuildSysexBrowser(const std::string& inControllerName, bool inForceRebuild) = 0;
    virtual void RefreshBrowser(bool inFull) = 0;
    // Updates the hardware state of parts 0 and 1.
    virtual void RefreshParts() = 0;
    // The manager's listener of the undo history (its feedback to the hardware).
    virtual UndoSystem::Listener* GetUndoListener() = 0;
    // Start-up: the MIDI controller choice is known; the soft connect may be prepared, then sent.
    virtual void PrepareSoftConnect(bool /*inReady*/) {}
    virtual void SendSoftConnect(bool /*inActive*/) {}
    // Whether the hardware shows that the preset has unsaved changes.
    virtual bool GetSaveIndicator() const { return false; }
    virtual void SetSaveIndicator(bool /*inModified*/) {}
    virtual void RefreshScreen() {}
    // The value of a hardware or macro source, kept for the controller's screens by slot and by
    // the source's index within it (plain and internal parameters apart).
    virtual void KeepSourceValue(uint32_t /*inParamId*/, float /*inValue*/) {}
    // A preset was applied: the hardware shows the preset manager's current preset.
    virtual void RefreshPreset(bool /*inResetBrowsing*/) {}
    // Recomputes the save button's light: dim while the preset can be saved and has changes, lit
    // while the button is held.
    virtual void UpdateSaveLed(bool /*inPressed*/) {}
    // terminate, or another controller chosen: the current one leaves the plug-in's mode.
    virtual void NotifyPluginStops() {}
    // A MIDI controller drove a parameter: whether its takeover mode is knob, whether the value
    // was taken, and the value.
    virtual void OnMidiControllerValue(uint32_t /*inParamId*/, int32_t /*inController*/, bool /*inKnob*/,
                                       bool /*inAccepted*/, float /*inValue*/)
    {
    }
    // A temporary message on the controller's screen.
    virtual void ShowScreenMessage(const std::string& /*inText*/) {}
    // The browser's selection a second after a hardware browse step (its index in the result
    // list, -1 for none, and the preset); false when the controller's screens do not take it,
    // and the browser then selects the preset itself.
    virtual bool OfferPresetSelection(int32_t /*inIndex*/, const JuceCorvaneLib::PresetDataId& /*inPreset*/)
    {
        return false;
    }
    // The entry-level controller's split-point prompt (part button held on a two-part preset),
    // and the range editor its release opens.
    virtual void ShowSplitPointPrompt() {}
    virtual void OpenRangeEditor() {}
    // Two lines and a code byte on the entry-level controller's screen, kept as its screen.
    virtual void ShowTwoLineMessage(const std::string& /*inLine1*/, const std::string& /*inLine2*/,
                                    uint8_t /*inByte3*/)
    {
    }
    // The part button chose the edited part (0 the whole instrument, 1 or 2).
    virtual void OnPartCycled(int32_t /*inPart*/) {}
    // "MapControllerTab" changed from elsewhere than the part button (the editor, the host): the
    // hardware shows the part it now selects.
    virtual void OnPartSelectionChanged() {}
    // The split point (note 0-127; 128 and above: none) and whether the split is on.
    virtual void ShowSplitPoint(int32_t /*inNote*/, bool /*inEnabled*/) {}
    // The part the preset browser fills from now on (1 or 2; 0: none, the current preset again).
    virtual void SetPartSlotTarget(int32_t /*inSlot*/) {}
    // What the controller's hardware hook hands over: the browse encoder turned by steps and
    // pressed, a display button (0-7) or Back pressed or released, and the hardware's request to
    // connect again.
    virtual void BrowsePresetsFromHardware(int32_t /*inSteps*/) {}
    virtual void ValidatePresetFromHardware(bool /*inPressed*/) {}
    virtual void OnContextButton(int32_t /*inIndex*/, bool /*inPressed*/) {}
    virtual void OnBackButton(bool /*inPressed*/) {}
    virtual void OnSoftConnect() {}
    // A part's octave or transposition moved from the hardware: its new value's text.
    virtual void ShowPartOctaveOrTranspose(int32_t /*inPart*/, const std::string& /*inValueText*/,
                                           bool /*inTranspose*/, int32_t /*inSteps*/)
    {
    }
    // A part's MIDI channel moved from the hardware: the part-editing screen with the channel's text.
    virtual void ShowEditingPart(int32_t /*inPart*/, const std::string& /*inText*/) {}
    // The key-range end the range editor moves (0 part 1 low, 1 part 1 high, 2 part 2 low,
    // 3 part 2 high; -1 none), and its display after a move.
    virtual int32_t GetRangeEditField() const { return -1; }
    virtual void ShowPartRanges() {}
    // The part-edit screen of a two-part controller: the part it edits (0 or 1), -1 when none shows.
    virtual int32_t GetEditedPartOnScreen() const { return -1; }
    // The undo and redo buttons' LEDs: off when there is nothing to undo or redo, brighter while
    // the button is held.
    virtual void UpdateUndoRedoLed(bool /*inUndo*/, bool /*inPressed*/) {}
    virtual void RefreshUndoRedoLeds() {}
};

// An entry of a menu the controller shows through the editor: an item (ids from 1) or, with
// entries of its own, a sub-menu.
struct MenuEntry
{
    std::string mText;
    int32_t mId = 0;
    std::vector<MenuEntry> mSubMenu;
};

// What the controller tells the open editor view; the editor library implements it.
class IEditorView
{
public:
    virtual ~IEditorView() = default;
    // Shows the menu at the mouse position; the choice is not reported.
    virtual void ShowMenuAtMouse(const std::vector<MenuEntry>& /*inEntries*/) {}
    // A widget's value was set, or its edit gesture began or ended.
    virtual void OnGuiValueSet(uint32_t /*inParamId*/, float /*inExtra*/) {}
    virtual void OnGuiEditBegan(uint32_t /*inParamId*/, float /*inExtra*/) {}
    virtual void OnGuiEditEnded(uint32_t /*inParamId*/, float /*inExtra*/) {}
    // Shows the editor of a part (1 or 2), rebuilt when the part's instrument changed.
    virtual void ShowPartEditor(uint32_t inPart) = 0;
    // A hardware controller moves parameters: the slot UI builders hide their tooltips at once and
    // clear their parameter-value displays.
    virtual void HideSlotTooltips() {}
    // Builds a part's instrument GUI (slot 1 or 2) from "<instrument>_gui.xml" into the editor's
    // "Slot <n> View"; light: the side panel of "BuildSidePanel_gui.xml". Whether it was built.
    virtual bool BuildSlotGui(uint32_t /*inSlot*/, const std::string& /*inInstrument*/, bool /*inLight*/,
                              bool /*inCaseCheck*/)
    {
        return false;
    }
    // Takes a part's instrument GUI down (its UI builder and view content); with inNotify the
    // part's "GUI Visible" parameter follows unless the controller is terminating.
    virtual void UnloadSlotGui(uint32_t /*inSlot*/, bool /*inNotify*/) {}
    // terminate: the view tells its host-side handler that it goes away (one wrapper needs it).
    virtual void NotifyViewRemoved() {}
    // terminate: the view releases the UI builders and the root component it built; the
    // controller forgets the view afterwards.
    virtual void ReleaseEditor() {}
    // The editor takes the size of that name (a value name of "GUI Size": a resolution of its
    // GUI file).
    virtual void SetGuiSize(const std::string& /*inName*/) {}
    // Hands the text to the screen reader as an announcement of medium priority.
    virtual void AnnounceForAccessibility(const std::string& /*inText*/) {}
    // What the hardware controller's display shows now (a moved parameter's name and value; empty
    // when the display ends).
    virtual void SetHardwareStatusText(const std::string& /*inText*/) {}
    // The editor root component and whether it or one of its children holds the keyboard focus.
    virtual bool HasRootComponent() const { return false; }
    virtual bool RootHasKeyboardFocus() const { return false; }
    virtual void GrabRootKeyboardFocus() {}
    // A preset was loaded while the instrument itself is edited: the GUIs of parts 1 and 2 follow.
    virtual void RebuildPartGuis() {}
    // A slot's samples manager was made while the editor is open: the editor's missing-sample
    // popup, when it has one, lists its missing samples from now on.
    virtual void RegisterSamplesManager(JuceCorvaneLib::ISamplesManager& /*ioManager*/) {}
    // The main view's UI builder and root view while the editor's GUI is built; null otherwise.
    virtual JuceCorvaneLib::UIBuilder* GetMainUIBuilder() const { return nullptr; }
    virtual JuceCorvaneLib::ViewComp* GetRootView() const { return nullptr; }
};

// The controller's editor: the root component and the UI builders it keeps for the controller's
// life, and the views it makes for the host. The editor library implements it; the controller
// creates it on the first createView and destroys it at terminate (after ReleaseEditor).
class IControllerEditor : public IEditorView
{
public:
    // A new view on the root component (the GUI is loaded first when it is not); null when the
    // GUI cannot be shown. The caller owns the reference.
    virtual Steinberg::IPlugView* CreateView() = 0;
    // The view the host released.
    virtual void OnViewDestroyed(Steinberg::Vst::EditorView* inView) = 0;
    // Of two views at once, the one the user turned to shows the panel, the other its picture.
    virtual void ShowRootIn(Steinberg::Vst::EditorView* inView) { (void)inView; }
    // The view left its host window: the panel goes to another view when one is left.
    virtual void OnViewRemoved(Steinberg::Vst::EditorView* inView) { (void)inView; }
    // Builds the root component and slot 0's builder from the GUI file (option 0 for the editor);
    // whether the GUI was built.
    virtual bool LoadGuiXML(int32_t inOption) = 0;
    // Rebuilds the open view's GUI: 0 without a view, else whether the build succeeded.
    virtual int32_t RebuildEditor() = 0;
};

class IRemoteController
{
public:
    virtual ~IRemoteController() = default;
    // A slot received another instrument: what the console keeps of the slot goes.
    virtual void ClearSlotTable(uint32_t /*inSlot*/) {}
    // A keyboard note's parameter changed: above 0 the note sounds.
    virtual void SetNotePlayed(uint32_t /*inNote*/, bool /*inPlayed*/) {}
    // Why the console does not listen (no text while it does); outWaiting when another process of
    // the same user serves its name and it takes over once that one ends.
    virtual std::string GetListenProblem(bool& outWaiting) const
    {
        outWaiting = false;
        return {};
    }
};

// The pop-ups of the editor while its UI builder exists.
class IEditorPopups
{
public:
    virtual ~IEditorPopups() = default;
    // The builder's shared component "MessagePopup", when it is one.
    virtual JuceCorvaneLib::IMessagePopup* FindMessagePopup() = 0;
    // Sends the editor view's signal (message 0) to the standalone application, when the view
    // has a channel to it.
    virtual void SignalStandaloneHost() {}
};

// Creation functions of the services, installed by their libraries.
// The sound preview: a short stream (a pack's demo song) mixed into the plug-in's output with a
// short fade at start and stop.
class ISoundPreviewPlayer
{
public:
    virtual ~ISoundPreviewPlayer() = default;
    // The stream to play; a new one while playing replaces the running preview at once.
    virtual void SetUrl(const std::string& inUrl) = 0;
    // true opens the stream and plays it, false fades the preview out.
    virtual void Open(bool inPlay) = 0;
    // Host set-up, outside processing: the largest block that RenderPreview will be given.
    virtual void Prepare(int inMaxBlock) = 0;
    // Audio thread, no lock and no allocation: adds the preview into the channels; whether it
    // played in this block.
    virtual bool RenderPreview(float* const* ioChannels, int inChannels, int inSamples) = 0;
    // Releases what the audio thread no longer reads; false once nothing waits to be released.
    virtual bool ServicePreviewTimer() = 0;
};

struct ControllerServiceFactories
{
    std::function<std::unique_ptr<IOutputMidiManager>(BaseController&)> mOutputMidiManager;
    std::function<std::unique_ptr<IOutputHWManager>(BaseController&)> mOutputHWManager;
    std::function<std::unique_ptr<IRemoteController>(BaseController&, const std::string& inConsoleName)>
        mRemoteController;
    std::function<std::unique_ptr<IParamMappingManager>(BaseController&)> mParamMappingMgr;
    std::function<std::unique_ptr<IControllerEditor>(BaseController&)> mEditor;
    std::function<std::unique_ptr<ISoundPreviewPlayer>(BaseController&)> mSoundPreviewPlayer;
};
ControllerServiceFactories& GetControllerServiceFactories();

} // namespace Corvane::VodizivUdo
