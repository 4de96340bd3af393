/*
 * Connects the screens of a hardware controller to the OutputHWManager. Named slots turn screen
 * actions into manager calls, named signals carry the browsing situation back, and outgoing bytes
 * pass through one signal to the hardware display. State changes run through ApplyStateChange,
 * which keeps the history that UndoState walks back. A derived class holds the current state
 * itself and supplies it through GetState and SetState.
 */
#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include <sstream>

namespace Corvane::VodizivUdo
{

namespace DUI = JuceCorvaneLib::DeclarativeUI;

namespace
{
// The mInstrument value that marks a preset made of two parts. With any other value, mInstrument
// is itself the kind of the single part.
constexpr int32_t kMidiControllerBrowserMultiPresetKind = 60;
}

MidiControllerBrowser::MidiControllerBrowser(const std::string& inName, OutputHWManager& ioManager)
    : SysexComponent(inName), mHWManager(ioManager)
{
    std::ostringstream address;
    address << static_cast<const void*>(this);
    CLOG_INFO("controllers", "[OutputHWManager] inBrowser ", address.str());
    mHWManager.SetSysexBrowser(this);
    // Signals are registered by address under the names used for wiring, so renaming one breaks
    // the connections made by that name.
    RegisterSignal("StateChanged", DUI::e_void_int, &mStateChanged);
    RegisterSignal("LikeChanged", DUI::e_void_int, &mLikeChanged);
    RegisterSignal("ShowSlotControls", DUI::e_void_int, &mShowSlotControls);
    RegisterSignal("ControlledSlotChanged", DUI::e_void_int, &mControlledSlotChanged);
    RegisterSignal("ControlledSlotColorChanged", DUI::e_void_string, &mControlledSlotColorChanged);
    RegisterSignal("HotswappedSlotChanged", DUI::e_void_int, &mHotswappedSlotChanged);
    RegisterSignal("LoadedPresetName", DUI::e_void_string, &mLoadedPresetName);
    RegisterSignal("IsCurrentPresetHighlighted", DUI::e_void_int, &mIsCurrentPresetHighlighted);
    RegisterSignal("PresetMultiChanged", DUI::e_void_int, &mPresetMultiChanged);
    RegisterSignal("LikedModeChanged", DUI::e_void_int, &mLikedModeChanged);
    RegisterSignal("RefreshFilters", DUI::e_void_void, &mRefreshFilters);
    RegisterSignal("SetTextForAddOrReplaceSlot", DUI::e_void_string, &mSetTextForAddOrReplaceSlot);
    RegisterSignal("SetTextAddPartButton", DUI::e_void_string, &mSetTextAddPartButton);

    RegisterSlot<void()>("UndoState", DUI::e_void_void, [this] { UndoState(); });
    // False marks a forward change, as opposed to the true that UndoState passes.
    RegisterSlot<void(int)>("ChangeState", DUI::e_void_int, [this](int inState) { SetState(inState, false); });
    RegisterSlot<void()>("SelectNextPreset", DUI::e_void_void, [this] { mHWManager.BrowsePreset(1, true); });
    RegisterSlot<void()>("SelectPreviousPreset", DUI::e_void_void, [this] { mHWManager.BrowsePreset(-1, true); });
    // The filter numbers do not follow the order of these lines: types 0, genres 1, banks 2 and
    // instruments 3.
    RegisterSlot<void()>("OpenTypesFilter", DUI::e_void_void, [this] { mHWManager.OpenFilterMode(0); });
    RegisterSlot<void()>("OpenInstrumentsFilter", DUI::e_void_void, [this] { mHWManager.OpenFilterMode(3); });
    RegisterSlot<void()>("OpenGenresFilter", DUI::e_void_void, [this] { mHWManager.OpenFilterMode(1); });
    RegisterSlot<void()>("OpenBanksFilter", DUI::e_void_void, [this] { mHWManager.OpenFilterMode(2); });
    RegisterSlot<void(int)>("SetLikedFilter", DUI::e_void_int, [this](int inValue) { mHWManager.SetLikedFilter(inValue); });
    RegisterSlot<void()>("LikeHighlightedPreset", DUI::e_void_void, [this] { mHWManager.LikeHighlightedPreset(); });
    // The manager selects the part first, so the hook already runs with the new selection.
    RegisterSlot<void(int)>("SetControlledSlot", DUI::e_void_int, [this](int inPart) {
        mHWManager.SelectControlledPart(inPart);
        OnControlledSlotSet(inPart);
    });
    RegisterSlot<void(int)>("SetHotswappedSlot", DUI::e_void_int, [this](int inPart) { HotswapSlot(inPart); });
    RegisterSlot<void(int)>("RemoveInstrumentFromSlot", DUI::e_void_int, [this](int inPart) { RemoveSlot(inPart); });
    RegisterSlot<void()>("ValidateHighlightedPreset", DUI::e_void_void, [this] { mHWManager.ValidateHighlightedPreset(); });

    // SendToHardware only emits this signal; the connection made here is what takes the bytes to
    // the manager.
    mMessageOut.connect([this](const std::vector<uint8_t>& inBytes) { mHWManager.WriteHardwareDisplay(inBytes); });
}

MidiControllerBrowser::~MidiControllerBrowser()
{
    DisconnectIncoming();
    // Another browser may have registered itself in the meantime, and clearing the pointer without
    // this test would detach that one.
    if (mHWManager.GetSysexBrowser() == this)
        mHWManager.SetSysexBrowser(nullptr);
}

// Only a refresh is consumed here. The false returned for other events tells the caller that they
// were not handled.
bool MidiControllerBrowser::OnEvent(const HardwareEvent& inEvent)
{
    if (inEvent.type != HardwareEvent::kRefresh)
        return false;
    RefreshHardware(true);
    Display(true);
    return true;
}

void MidiControllerBrowser::SendToHardware(const std::vector<uint8_t>& inBytes)
{
    mMessageOut(inBytes);
}

void MidiControllerBrowser::OnControlledSlotSet(int) {}

uint32_t MidiControllerBrowser::GetSlotColour(int) const
{
    return 0x00FFFFFFu;
}

void MidiControllerBrowser::HotswapSlot(int inPart)
{
    mHWManager.SelectMappingSlotFromHardware(inPart);
}

void MidiControllerBrowser::RemoveSlot(int inPart)
{
    mHWManager.RemoveSlotOnCurrentPreset(inPart);
}

void MidiControllerBrowser::ApplyStateChange(int inOld, int inNew, bool inFromUndo)
{
    if (inOld == inNew)
        return;
    // Going forward records the state being left: 0 to 2 to 5 leaves the history {0, 2}. Reaching
    // state 0 clears it, since home has nothing to go back to. While going back nothing is
    // recorded, or each undo would add the state it has just left and the next one would return
    // there.
    if (!mGoingBack)
    {
        if (inNew == 0)
            mStateHistory.clear();
        else
            mStateHistory.push_back(inOld);
    }
    // The flag covers both hooks, leaving before entering. The signal follows once it is cleared,
    // so its followers see a finished change.
    mChangingState = true;
    OnLeaveState(inOld, inNew, inFromUndo);
    OnEnterState(inNew);
    mChangingState = false;
    mStateChanged(inNew);
}

void MidiControllerBrowser::UndoState()
{
    if (GetState() != 0)
    {
        // Outside the home state with no history, the request is ignored and the state stays as it
        // is.
        if (mStateHistory.empty())
            return;
        const int previous = mStateHistory.back();
        // The entry is removed here because ApplyStateChange leaves the history alone while
        // mGoingBack is set. From state 5 with {0, 2}, the first undo goes to 2 and the next to 0.
        mStateHistory.pop_back();
        mGoingBack = true;
        SetState(previous, true);
        mGoingBack = false;
        return;
    }
    if (mHWManager.IsBrowsingOtherPreset())
        mHWManager.ShowLoadedPresetAgain();
    else
        mHWManager.SendSoftConnect(false);
}

void MidiControllerBrowser::UpdateAddPartButtonText()
{
    const int32_t part = mHWManager.GetSelectedPart();
    // With no part selected the button keeps its last text.
    if (part == 0)
        return;
    const JuceCorvaneLib::PresetDataId& loaded = mHWManager.GetLoadedPresetId();
    // A multi preset alone is not enough for "PART 2": its second part must also hold an
    // instrument.
    mSetTextAddPartButton(loaded.mInstrument == kMidiControllerBrowserMultiPresetKind && loaded.mInstrumentPart2 != 0 ? "PART 2"
                                                                                                   : "ADD P2");
}

// While another preset is browsed, its first part stands in for the selected part and the other
// part stays as loaded. With a loaded multi preset of kinds 3 and 7 and a browsed single preset of
// kind 5, selecting part 1 gives {5, 7}, part 2 gives {3, 5}, and no part gives {5, 0}. Here 0
// means that there is no second part.
std::pair<int32_t, int32_t> MidiControllerBrowser::GetPartKinds() const
{
    const JuceCorvaneLib::PresetDataId& loaded = mHWManager.GetLoadedPresetId();
    const auto partsOf = [](const JuceCorvaneLib::PresetDataId& inId) {
        return inId.mInstrument == kMidiControllerBrowserMultiPresetKind ? std::pair<int32_t, int32_t>(inId.mInstrumentPart1, inId.mInstrumentPart2)
                                                    : std::pair<int32_t, int32_t>(inId.mInstrument, 0);
    };
    if (!mHWManager.IsBrowsingOtherPreset())
        return partsOf(loaded);
    const auto [browsedFirst, browsedSecond] = partsOf(mHWManager.GetBrowsedPreset().mId);
    switch (mHWManager.GetSelectedPart())
    {
    case 1: return {browsedFirst, partsOf(loaded).second};
    case 2: return {partsOf(loaded).first, browsedFirst};
    default: return {browsedFirst, browsedSecond};
    }
}

} // namespace Corvane::VodizivUdo
