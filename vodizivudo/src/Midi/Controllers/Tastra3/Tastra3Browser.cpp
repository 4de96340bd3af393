/*
 * Runs the controller's navigation as a state machine and derives the global display colour from
 * it. GoTo and SetState store the new state first and then call ApplyStateChange; the leave and
 * enter hooks load presets, reset the part selection and show or hide pages. mSavedPart and
 * mSavedPresetPath carry what a later undo needs from one state to another. Colours set by slots,
 * part changes and slot selection meet in UpdateGlobalColor, which sends a message when the result
 * differs from the last one.
 */
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3Browser.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Midi/Controllers/SysexMessage.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include <cstdio>

namespace Corvane::VodizivUdo
{

namespace DUI = JuceCorvaneLib::DeclarativeUI;

namespace
{
constexpr int kDisplayButtons = 8;

std::string RgbText(uint32_t inColour)
{
    // Eight bytes are enough because the mask drops the top byte and leaves six digits plus the
    // terminator: 0xFFFF792F becomes "FF792F".
    char text[8];
    std::snprintf(text, sizeof(text), "%06X", inColour & 0xFFFFFFu);
    return text;
}
} // namespace

Tastra3Browser::Tastra3Browser(const std::string& inName, OutputHWManager& ioManager)
    : MidiControllerBrowser(inName, ioManager)
{
    RegisterSlot<void(int)>("SetKeyboardSettingsSlot", DUI::e_void_int, [this](int inSlot) {
        // A single-part preset stays blue whatever the slot. The colour is stored in any state but
        // shows while mState is kKeyboardSettings.
        mKeyboardSettingsColour = mHWManager.IsMultiPreset() ? (inSlot != 0 ? kGreen : kOrange) : kBlue;
        UpdateGlobalColor();
    });
    RegisterSlot<void(int)>("SetEditPresetControl", DUI::e_void_int, [this](int inControl) {
        mEditPresetColour = inControl == 0 ? kOrange : inControl == 1 ? kGreen : kBlue;
        UpdateGlobalColor();
    });
    RegisterSlot<void(int)>("SetCurrentFilterCategory", DUI::e_void_int, [this](int inCategory) {
        // Stored for the next entry into kBrowsingFilters, where OnEnterState applies it.
        if (inCategory >= 0 && inCategory <= 5)
            mFilterCategory = inCategory;
        else
            CLOG_ERROR("controllers ", "[Tastra3Browser] Trying to set a filter category that does not exists. ",
                       inCategory);
    });
    RegisterSlot<void(int)>("SplitShortcutPressed", DUI::e_void_int,
                            [this](int inValue) { mHWManager.OnSplitShortcut(inValue > 0); });
    RegisterSlot<void(int, int)>("PartShortcutPressed", DUI::e_void_int_int,
                                 [this](int inPart, int inValue) { mHWManager.OnPartShortcut(inPart, inValue > 0); });
    RegisterSlot<void()>("EnterEditPresetState", DUI::e_void_void, [this] { GoTo(kEditPreset); });
    RegisterSlot<void()>("EnterKeyboardSettingsState", DUI::e_void_void, [this] { GoTo(kKeyboardSettings); });
}

// Callers pass State constants, so there is no range check, and the move counts as not coming from
// undo.
void Tastra3Browser::GoTo(int inState)
{
    CLOG_DEBUG("controllers", "Tastra3Browser.cpp:", __LINE__, " [SetState] Set state ", inState);
    if (mState == inState)
        return;
    const int old = mState;
    // Set before the hooks run, so that UpdateGlobalColor, which they call, already works with the
    // new state.
    mState = inState;
    ApplyStateChange(old, inState, false);
}

void Tastra3Browser::SetState(int inState, bool inFromUndo)
{
    // States 0 to 5 pass; kNoState, which is 6, is refused like any other number outside that
    // range.
    if (inState < 0 || inState >= kNoState)
    {
        CLOG_ERROR("controllers ", "[Tastra3Browser] Trying to set a state that does not exists. ", inState);
        return;
    }
    CLOG_DEBUG("controllers", "Tastra3Browser.cpp:", __LINE__, " [SetState] Set state ", inState);
    if (mState == inState)
        return;
    const int old = mState;
    mState = inState;
    ApplyStateChange(old, inState, inFromUndo);
}

bool Tastra3Browser::OnEvent(const HardwareEvent& inEvent)
{
    // Here the encoder confirms the removal: turning is swallowed, and the release rather than the
    // press removes part 2 and returns to the presets. Other events go to the base class.
    if (mState == kRemovePart2)
    {
        if (inEvent.type == HardwareEvent::kEncoderTurn)
            return true;
        if (inEvent.type == HardwareEvent::kEncoderPress)
        {
            if (!inEvent.pressed)
            {
                mHWManager.RemoveSlotOnCurrentPreset(2);
                GoTo(kBrowsingPresets);
            }
            return true;
        }
    }
    return MidiControllerBrowser::OnEvent(inEvent);
}

uint32_t Tastra3Browser::PartColour(int32_t inPart) const
{
    return inPart == 1 ? kOrange : inPart == 2 ? kGreen : kBlue;
}

uint32_t Tastra3Browser::GetSlotColour(int inPart) const
{
    return PartColour(inPart);
}

void Tastra3Browser::UpdateGlobalColor()
{
    // Holds for the states without a colour of their own, such as kBrowsingPresets;
    // OnControlledSlotSet keeps it up to date.
    uint32_t colour = mStateColour;
    if (mState == kBrowsingFilters)
        colour = PartColour(mHWManager.GetSelectedPart());
    else if (mState == kKeyboardSettings)
        colour = mKeyboardSettingsColour;
    else if (mState == kEditPreset)
        colour = mEditPresetColour;
    // Callers also run this after changes that do not matter to the current state, and the
    // comparison saves a repeated message.
    if (colour == mGlobalColour)
        return;
    mGlobalColour = colour;
    CLOG_DEBUG("controllers", "Tastra3Browser.cpp:", __LINE__, " [UpdateGlobalColor] Set global color: ",
               RgbText(colour));
    SysexMessage message(0);
    message.SetColour(0, colour);
    SendToHardware(message.Serialize());
}

void Tastra3Browser::OnControlledSlotSet(int inSlot)
{
    const bool multi = mHWManager.IsMultiPreset();
    const int32_t part = mHWManager.GetSelectedPart();
    int value = inSlot;
    // A selected part decides first, then browsing another preset, then a single-part preset, and
    // last the slot itself. For a multi preset with slot 5 and neither of the first two, an error
    // is logged and the previous mStateColour stays.
    if (part == 2)
        mStateColour = kGreen;
    else if (part == 1)
        mStateColour = kOrange;
    else if (mHWManager.IsBrowsingOtherPreset())
    {
        mStateColour = kWhite;
        value = 0;
    }
    else if (!multi)
        mStateColour = kBlue;
    else if (inSlot >= 0 && inSlot <= 2)
        mStateColour = PartColour(inSlot);
    else
        CLOG_ERROR("controllers ", "[Tastra3Browser] Slot does not exist ", inSlot);
    UpdateGlobalColor();
    mControlledSlotChanged(value);
    const uint32_t slotColour = inSlot == 0 ? kBlue : multi ? (inSlot == 1 ? kOrange : kGreen) : kBlue;
    char text[12];
    // Eight lower-case digits without a prefix, such as "ffff792f" for orange, which is a form the
    // popup's SetParamValueColor slot can parse.
    std::snprintf(text, sizeof(text), "%x", slotColour);
    mControlledSlotColorChanged(text);
}

void Tastra3Browser::HotswapSlot(int inPart)
{
    MidiControllerBrowser::HotswapSlot(inPart);
    // Part 0 gets the base class's work without a change of state.
    if (inPart > 0)
        GoTo(kAddingOrReplacingPart);
}

void Tastra3Browser::RefreshHardware(bool inForce)
{
    // Unless forced, this works only during a state change. It blanks kinds 1 to 8 with the same
    // message a hidden button sends.
    if (!inForce && !mChangingState)
        return;
    for (int k = 0; k < kDisplayButtons; ++k)
    {
        SysexMessage message(uint32_t(k + 1));
        message.SetByte(0, 0);
        SendToHardware(message.Serialize());
    }
}

void Tastra3Browser::OnLeaveState(int inOld, int inNew, bool inFromUndo)
{
    // IsReady reads this while a change runs and lets kBrowsingPresets through as a target.
    // OnEnterState resets it.
    mEnteringState = inNew;
    switch (inOld)
    {
    case kBrowsingFilters:
        mHWManager.SetInBrowser(false);
        // Moving on to replace a part keeps the selection, because OnEnterState checks it before
        // saving the temporary preset.
        if (inNew != kAddingOrReplacingPart && mHWManager.GetSelectedPart() != 0)
            mHWManager.ResetPartSelection();
        if (inNew == kBrowsingPresets && !inFromUndo)
            mHWManager.LoadHighlightedPreset();
        break;
    case kAddingOrReplacingPart:
        // Going to the filters keeps the part selection, which UpdateGlobalColor uses there, and
        // the saved preset path.
        if (inNew == kBrowsingFilters)
            break;
        // Read before ResetPartSelection below; undoing the removal passes it to HotswapSlot.
        if (inNew == kRemovePart2)
            mSavedPart = mHWManager.GetSelectedPart();
        mHWManager.ResetPartSelection();
        // Undo loads the preset saved on entry, and clearing the path keeps it from being loaded a
        // second time.
        if (inFromUndo && inNew != kRemovePart2 && !mSavedPresetPath.empty())
        {
            mHWManager.LoadPresetFile(mSavedPresetPath);
            mSavedPresetPath.clear();
        }
        break;
    case kRemovePart2:
        // mState is already the undo target, so if that is kAddingOrReplacingPart, the GoTo inside
        // HotswapSlot returns at once instead of starting a nested change.
        if (inFromUndo)
            HotswapSlot(mSavedPart);
        break;
    case kKeyboardSettings:
    case kEditPreset: mHWManager.OnBrowserPageShown(false); break;
    default: break;
    }
    UpdateGlobalColor();
}

void Tastra3Browser::OnEnterState(int inNew)
{
    switch (inNew)
    {
    case kBrowsingPresets:
        mHWManager.CopyPresetModifiedFlag();
        mHWManager.RefreshFromPreset(false);
        break;
    case kBrowsingFilters:
        mHWManager.SetInBrowser(true);
        mHWManager.SetFilterCategory(mFilterCategory);
        break;
    case kAddingOrReplacingPart:
        // This copy is what OnLeaveState loads when the replacement is undone.
        if (mHWManager.GetSelectedPart() != 0)
            mSavedPresetPath = mHWManager.SaveTemporaryPreset();
        break;
    case kKeyboardSettings:
    case kEditPreset: mHWManager.OnBrowserPageShown(true); break;
    default: break;
    }
    mEnteringState = kNoState;
    UpdateGlobalColor();
}

void Tastra3Browser::OnPartsChanged()
{
    // The same choice the SetKeyboardSettingsSlot slot makes for slot 0.
    mKeyboardSettingsColour = mHWManager.IsMultiPreset() ? kOrange : kBlue;
    UpdateGlobalColor();
}

} // namespace Corvane::VodizivUdo
