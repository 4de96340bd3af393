/*
 * Keeps an active parameter and a value text for each control, and shows either a title view or a
 * value view of the active one. The slots change that state, then UpdateScreenContent picks the
 * view: parameter 0 means none and gives the title. The two derived screens supply the parameter
 * names and the title texts. Both views overwrite the same two lines, so the colours from the
 * document are saved in OnTreeBuilt before either view is to use them.
 */
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3ParamControlScreen.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include <array>

namespace Corvane::VodizivUdo
{

namespace DUI = JuceCorvaneLib::DeclarativeUI;

namespace
{
constexpr uint16_t kSettingsIcon = 66, kEditIcon = 77;
constexpr const char* kSplitPrompt = "PRESS A KEY TO SET SPLIT POINT";
} // namespace

// The size of the parameter vector is the control count from here on. Each control starts with
// parameter 0 and an empty text, so the title view comes first.
Tastra3ParamControlScreen::Tastra3ParamControlScreen(std::string_view inName, OutputHWManager& ioManager,
                                                     size_t inControlCount)
    : Tastra3Screen2L(inName, ioManager), mControlParams(inControlCount, 0), mValueTexts(inControlCount)
{
    RegisterSlot<void(int)>("SetActiveControl", DUI::e_void_int, [this](int inControl) {
        // A negative number becomes a huge size_t, so one comparison rejects both ends of the
        // range.
        if (size_t(inControl) < GetControlCount())
        {
            SetActiveControl(size_t(inControl));
            UpdateScreenContent(true);
        }
        else
            CLOG_ERROR("controllers", "[SYXML] Tastra3 Param Control Screen ", mName,
                       " - Trying to update the active control with a non existing value ", inControl);
    });
    RegisterSlot<void(int, int)>("SetControlActiveParam", DUI::e_void_int_int, [this](int inControl, int inParam) {
        // Parameter 0 is accepted and takes the control back to having none; 4 is the highest.
        if (size_t(inControl) < GetControlCount() && size_t(inParam) < kParamCount)
        {
            SetControlParam(size_t(inControl), size_t(inParam));
            UpdateScreenContent(true);
        }
        else
            CLOG_ERROR("controllers", "[SYXML] Tastra3 Param Control Screen ", mName,
                       " - Trying to set an active parameter that does not exists ", inParam, " for control ",
                       inControl);
    });
    // The parameter counts from 0 here, from 1 in the control.
    RegisterSlot<void(const std::string&, int, int)>(
        "SetParamValue", DUI::e_void_string_int_int, [this](const std::string& inText, int inControl, int inParam) {
            // A value for a parameter that is not the active one is dropped: 0 here is accepted
            // only while the control holds 1. A control out of range reads as 5, which 4 + 1 would
            // match, but SetValueText then ignores it.
            if (GetControlParam(size_t(inControl)) == size_t(inParam) + 1)
                SetValueText(size_t(inControl), inText);
        });
}

void Tastra3ParamControlScreen::OnTreeBuilt(SysexShared& ioShared)
{
    Tastra3Screen2L::OnTreeBuilt(ioShared);
    // The colours the document gave the two lines: the title's and the parameter name's.
    mTitleLine = mLine1;
    // The views replace both lines, texts and colours, so this is the last moment to keep them.
    mValueLineStyle = mLine2;
}

bool Tastra3ParamControlScreen::OnEvent(const HardwareEvent& inEvent)
{
    // Back is not held up here, so it works with or without an active parameter.
    if (IsControlParamNone(mActiveControl) &&
        (inEvent.type == HardwareEvent::kEncoderTurn || inEvent.type == HardwareEvent::kEncoderPress))
        return true;
    // Acts on the press; the release is passed on, as is any Back on a screen that clears
    // mBackReturnsToMain.
    if (inEvent.type == HardwareEvent::kBack && inEvent.pressed && mBackReturnsToMain && mBrowser != nullptr)
    {
        mBrowser->ShowPresetBrowsing();
        return true;
    }
    return false;
}

void Tastra3ParamControlScreen::SetActiveControl(size_t inControl)
{
    if (inControl < GetControlCount())
        mActiveControl = inControl;
}

size_t Tastra3ParamControlScreen::GetControlParam(size_t inControl) const
{
    // kParamCount is one past the last valid parameter, so it cannot be mistaken for a stored one.
    return inControl < GetControlCount() ? mControlParams[inControl] : kParamCount;
}

// Only stores the number. The control's value text stays, and the value view shows it until
// SetValueText brings another.
void Tastra3ParamControlScreen::SetControlParam(size_t inControl, size_t inParam)
{
    if (inControl < GetControlCount() && inParam < kParamCount)
        mControlParams[inControl] = inParam;
}

bool Tastra3ParamControlScreen::IsControlParamNone(size_t inControl) const
{
    // A control out of range gives false, the same answer as one with an active parameter.
    return inControl < GetControlCount() && mControlParams[inControl] == 0;
}

std::string Tastra3ParamControlScreen::GetValueText(size_t inControl) const
{
    // An empty result means either a control out of range or one that has no text yet.
    return inControl < GetControlCount() ? mValueTexts[inControl] : std::string();
}

void Tastra3ParamControlScreen::SetValueText(size_t inControl, const std::string& inText)
{
    // An unchanged text ends here, so a repeated value causes no display.
    if (inControl >= GetControlCount() || mValueTexts[inControl] == inText)
        return;
    mValueTexts[inControl] = inText;
    // The text of another control is only stored; ShowValueLines picks it up once that control is
    // active.
    if (inControl == mActiveControl)
        SetLineText(mLine1, inText);
    Display(false);
}

void Tastra3ParamControlScreen::UpdateScreenContent(bool inDisplay)
{
    // SetActiveControl keeps the index in range, so this stops only a screen built with no
    // controls, whose vectors are empty.
    if (mActiveControl >= GetControlCount())
        return;
    if (IsControlParamNone(mActiveControl))
        ShowTitle();
    else
        ShowValueLines();
    if (inDisplay)
        Display(false);
}

void Tastra3ParamControlScreen::ShowValueLines()
{
    // The title view leaves an icon and a coloured first line behind. Both are cleared here, so
    // the value appears without the document's title colour.
    mIconLeft.reset();
    mLine1 = ScreenLine();
    SetLineText(mLine1, mValueTexts[mActiveControl]);
    mLine2 = mValueLineStyle;
    SetLineText(mLine2, GetParamName(mActiveControl, mControlParams[mActiveControl]));
    mValueLine = true;
}

// The reverse of ShowValueLines: here the first line takes the saved style and the second starts
// from a plain one.
void Tastra3ParamControlScreen::ShowTitleLines(uint16_t inIcon, const std::string& inTitle, const std::string& inText)
{
    mIconLeft = inIcon;
    mLine1 = mTitleLine;
    SetLineText(mLine1, inTitle);
    mLine2 = ScreenLine();
    SetLineText(mLine2, inText);
    mValueLine = false;
}

// ---- the keyboard settings -------------------------------------------------------------------

Tastra3KeyboardSettingsScreen::Tastra3KeyboardSettingsScreen(std::string_view inName, OutputHWManager& ioManager)
    : Tastra3ParamControlScreen(inName, ioManager, 2)
{
    // Back is left to the components around it.
    mBackReturnsToMain = false;
}

// The control is ignored because both parts have the same four parameters. Parameter 3 gives
// "TRANSPOSE"; 0 and numbers past the table give an empty name.
std::string_view Tastra3KeyboardSettingsScreen::GetParamName(size_t, size_t inParam) const
{
    static constexpr std::array<std::string_view, kParamCount> kNames = {"", "LOW KEY", "HIGH KEY", "TRANSPOSE",
                                                                         "OCTAVE"};
    return inParam < kNames.size() ? kNames[inParam] : std::string_view();
}

void Tastra3KeyboardSettingsScreen::ShowTitle()
{
    // Without a browser the preset counts as a single one, and the manager is not asked.
    const bool multi = mBrowser != nullptr && mHWManager.IsMultiPreset();
    // The split prompt comes before the part text. Controls count from 0 and parts from 1, so
    // control 1 of a two-part preset reads "EDITING PART 2".
    ShowTitleLines(kSettingsIcon, "KEYBOARD SETTINGS",
                   mSplitShortcutShown ? kSplitPrompt
                   : multi             ? "EDITING PART " + std::to_string(GetActiveControl() + 1)
                                       : "EDITING PRESET");
}

// ---- the preset editing ------------------------------------------------------------------------

Tastra3EditPresetScreen::Tastra3EditPresetScreen(std::string_view inName, OutputHWManager& ioManager)
    : Tastra3ParamControlScreen(inName, ioManager, 3)
{
}

// The same number means different things per control: volume is parameter 2 for the parts
// (controls 0 and 1) and 4 for the master (control 2). Parts have no name for 3 and 4, and those
// entries stay empty.
std::string_view Tastra3EditPresetScreen::GetParamName(size_t inControl, size_t inParam) const
{
    static constexpr std::array<std::string_view, kParamCount> kPart = {"", "PAN", "VOLUME", "", ""};
    static constexpr std::array<std::string_view, kParamCount> kMaster = {"", "BASS", "MID", "TREBLE", "VOLUME"};
    if (inParam >= kParamCount)
        return {};
    return inControl == 2 ? kMaster[inParam] : kPart[inParam];
}

void Tastra3EditPresetScreen::ShowTitle()
{
    const size_t active = GetActiveControl();
    // Control 2 is the master, in step with GetParamName; controls 0 and 1 read as parts 1 and 2.
    ShowTitleLines(kEditIcon, "EDIT PRESET", active == 2 ? "EDITING MASTER" : "EDITING PART " + std::to_string(active + 1));
}

} // namespace Corvane::VodizivUdo
