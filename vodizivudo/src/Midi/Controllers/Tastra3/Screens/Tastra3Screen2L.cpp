/*
 * Turns preset, split and parameter state into two-line display messages, and encoder events into
 * preset browsing. XML attributes, slots, browser signals and hardware events fill shared members
 * such as mLine1, mLine2 and the icons; DisplayImpl then picks a message kind from them and sends
 * it. The preset screen recomputes its lines and icons in UpdateScreenContent, while the popup
 * stores the fields of an event and formats them when it is drawn. The XML has to be read before
 * events arrive, because it sets the popup's event type and the preset screen's hotswap mode.
 */
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3Screen2L.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include <map>

namespace Corvane::VodizivUdo
{

namespace DUI = JuceCorvaneLib::DeclarativeUI;

namespace
{
// Message kinds passed to Tastra3Format by the DisplayImpl methods; the icons present, the
// value-line flag or the popup's event type decide between them.
constexpr uint8_t kPlainKind = 12, kValueLineKind = 14, kLeftIconKind = 16, kTwoIconsKind = 17, kPopupKind = 24,
                  kPartShiftKind = 27, kParamKind = 28, kParamStyleKind = 29;
// Fallback for the popup's value colour when SetParamValueColor gets text that does not parse as
// hex.
constexpr uint32_t kUnreadableColour = 0x00FFFFFF;
constexpr const char* kTastra3Screen2LSplitPrompt = "PRESS A KEY TO SET SPLIT POINT";

// An absent attribute leaves the line's colour and its hasColour flag as they were.
void ReadLineColour(ScreenLine& ioLine, const rapidxml::xml_node<char>& inNode, const char* inName,
                    SysexShared& ioShared)
{
    if (const auto* colour = inNode.first_attribute(inName))
    {
        ioLine.colour = ParseSysexColour(&ioShared, std::string(XMLUtils::AttributeText(colour)));
        ioLine.hasColour = true;
    }
}
} // namespace

Tastra3Screen2L::Tastra3Screen2L(std::string_view inName, OutputHWManager& ioManager) : SysexScreen(inName, ioManager)
{
    RegisterSlot<void(const std::string&, int)>("SetLineText", DUI::e_void_string_int,
                                                [this](const std::string& inText, int inIndex) {
                                                    const auto index = uint8_t(inIndex);
                                                    if (index == 0)
                                                        SetLineText(mLine1, inText);
                                                    else if (index == 1)
                                                        SetLineText(mLine2, inText);
                                                    else
                                                        CLOG_ERROR("controllers", "Cannot change line text at index=",
                                                                   int(index), " on Tastra3Screen2L ", mName);
                                                    Display(true);
                                                });
    // The prompt outlives its release by kSplitPromptMs. Passing 1 shows it at once; a 0 after
    // that starts the 250 ms timer and leaves the display alone until timerCallback redraws it. A
    // second 0 finds previous false, so it cancels the timer and redraws immediately.
    RegisterSlot<void(int)>("DisplaySplitShortcut", DUI::e_void_int, [this](int inShown) {
        if (isTimerRunning(kSplitPromptTimer))
            stopTimer(kSplitPromptTimer);
        const bool previous = mSplitShortcutShown;
        mSplitShortcutShown = inShown > 0;
        if (inShown <= 0 && previous)
            startTimer(kSplitPromptTimer, kSplitPromptMs);
        else
            UpdateScreenContent(true);
    });
}

// Words match exactly, case included. Any other word, the empty one too, gives no icon, and
// DisplayImpl then picks a kind with fewer icons.
std::optional<uint16_t> Tastra3Screen2L::IconOfWord(const std::string& inWord)
{
    static const std::map<std::string, uint16_t> kIcons = {{"edit", 77}, {"delete", 70}, {"settings", 66}};
    const auto found = kIcons.find(inWord);
    return found == kIcons.end() ? std::nullopt : std::optional<uint16_t>(found->second);
}

void Tastra3Screen2L::SetLineText(ScreenLine& ioLine, std::string_view inText)
{
    // The line gets its own copy, so callers may pass a view of a temporary string. The line's
    // colour is not touched.
    ioLine.text = std::string(Tastra3Format::FirstLine(inText));
}

// Both lines and both icons are overwritten, so a word that maps to no icon clears the earlier
// one. Colours change just when their attribute is there.
void Tastra3Screen2L::ReadScreenAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared)
{
    SetLineText(mLine1, XMLUtils::GetResolvedStringAttribute(ioShared, "text-l1", &inNode, nullptr, ""));
    SetLineText(mLine2, XMLUtils::GetResolvedStringAttribute(ioShared, "text-l2", &inNode, nullptr, ""));
    ReadLineColour(mLine1, inNode, "color-l1", ioShared);
    ReadLineColour(mLine2, inNode, "color-l2", ioShared);
    mIconLeft = IconOfWord(XMLUtils::GetResolvedStringAttribute(ioShared, "icon-left", &inNode, nullptr, ""));
    mIconRight = IconOfWord(XMLUtils::GetResolvedStringAttribute(ioShared, "icon-right", &inNode, nullptr, ""));
}

void Tastra3Screen2L::timerCallback(int inTimerId)
{
    if (inTimerId == kSplitPromptTimer)
    {
        // A timer with an id repeats until it is stopped, so without this the screen would be
        // redrawn every 250 ms. mSplitShortcutShown is false by now, and the redraw brings back
        // the normal second line.
        stopTimer(kSplitPromptTimer);
        UpdateScreenContent(true);
        return;
    }
    SysexComponent::timerCallback(inTimerId);
}

void Tastra3Screen2L::DisplayImpl()
{
    // The right icon counts only beside a left one: with mIconRight alone, the value-line or plain
    // kind goes out without icons. The extra values are cut to their low byte and ordered left,
    // right, selected.
    if (mIconLeft && mIconRight)
        SendToHardware(Tastra3Format::TwoLineMsg(kTwoIconsKind, mLine1, mLine2,
                                                 {*mIconLeft & 0xFFu, *mIconRight & 0xFFu, mSelectedIcon & 0xFFu}));
    else if (mIconLeft)
        SendToHardware(Tastra3Format::TwoLineMsg(kLeftIconKind, mLine1, mLine2, {*mIconLeft & 0xFFu}));
    else
        SendToHardware(Tastra3Format::TwoLineMsg(mValueLine ? kValueLineKind : kPlainKind, mLine1, mLine2));
}

// ---- the preset screen -------------------------------------------------------------------------

Tastra3BrowsePresetsScreen::Tastra3BrowsePresetsScreen(std::string_view inName, OutputHWManager& ioManager)
    : Tastra3Screen2L(inName, ioManager)
{
    RegisterSlot<void(int)>("SetSelectedIcon", DUI::e_void_int, [this](int inIcon) {
        // The cast makes a negative number very large, so one comparison covers both ends: 2 is
        // kept, while 3 and -1 become 0.
        mSelectedIcon = unsigned(inIcon) <= 2 ? uint16_t(inIcon) : 0;
        Display(false);
    });
    // Both connections are scoped members, so the handlers that capture this are cut off when the
    // screen is destroyed.
    mPresetUpdated = mBrowser->mPresetUpdated.connect([this] { UpdateScreenContent(true); });
    mPresetModifiedChanged = mBrowser->mPresetModifiedChanged.connect([this] {
        RefreshFirstLine();
        Display(false);
    });
}

void Tastra3BrowsePresetsScreen::ReadScreenAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared)
{
    Tastra3Screen2L::ReadScreenAttributes(inNode, ioShared);
    mHotswapSlot = XMLUtils::GetBoolAttribute("is-hotswap-slot", &inNode, nullptr, false, ioShared.mDoubleConstants);
}

void Tastra3BrowsePresetsScreen::RefreshFirstLine()
{
    std::string name = mHWManager.GetPresetDisplayName(mHWManager.GetBrowsedPreset());
    // The star belongs to the current preset and is left off while another one is being browsed: a
    // modified "Piano" reads "Piano*", but moving on to "Organ" shows plain "Organ".
    if (!mHWManager.IsBrowsingOtherPreset() && mHWManager.IsPresetModified())
        name += "*";
    SetLineText(mLine1, name);
}

void Tastra3BrowsePresetsScreen::UpdateScreenContent(bool inDisplay)
{
    if (mBrowser == nullptr)
        return;
    RefreshFirstLine();
    const auto [first, second] = mBrowser->GetPartKinds();
    mIconLeft = Tastra3Format::InstrumentIcon(first);
    mIconRight = Tastra3Format::InstrumentIcon(second);
    // With one instrument, a hotswap screen repeats its icon on the right, so DisplayImpl can use
    // the two-icon kind, the one that also carries mSelectedIcon.
    if (mHotswapSlot && !mIconRight)
        mIconRight = Tastra3Format::InstrumentIcon(first);
    // A hotswap screen keeps the second line it got from the XML or the SetLineText slot.
    if (!mHotswapSlot)
    {
        const JuceCorvaneLib::PresetDataId& id = mHWManager.GetBrowsedPreset().mId;
        // The split prompt wins, then the subtype, then the type text when the subtype is empty. A
        // preset update arriving while the shortcut is held therefore keeps the prompt.
        SetLineText(mLine2, mSplitShortcutShown ? kTastra3Screen2LSplitPrompt : !id.mSubtype.empty() ? id.mSubtype : id.mTypeText);
    }
    if (inDisplay)
        Display(false);
}

bool Tastra3BrowsePresetsScreen::OnEvent(const HardwareEvent& inEvent)
{
    if (mBrowser == nullptr)
        return false;
    if (inEvent.type == HardwareEvent::kEncoderTurn)
    {
        mHWManager.BrowsePreset(inEvent.step, false);
        return true;
    }
    if (inEvent.type != HardwareEvent::kEncoderPress)
        return false;
    // The action waits for the release. The press does nothing but is still reported as handled
    // below.
    if (!inEvent.pressed)
    {
        if (mHotswapSlot)
            mHWManager.OnBrowserEncoderPress(false);
        else
            mHWManager.BrowsePreset(0, true);
    }
    return true;
}

// ---- the popup ---------------------------------------------------------------------------------

Tastra3Popup::Tastra3Popup(std::string_view inName, OutputHWManager& ioManager) : Tastra3Screen2L(inName, ioManager)
{
    mParamColour = mBrowser->GetSlotColour(0);
    mDisplayOnRequest = true;
    RegisterSlot<void(const std::string&)>("SetParamValueColor", DUI::e_void_string, [this](const std::string& inText) {
        size_t used = 0;
        try
        {
            // Base 16 needs no prefix: "ffff792f" gives 0xFFFF792F. std::stoul throws when it
            // finds no digits or the number is too large, and the catch then sets the fallback.
            // The colour is stored without a redraw and appears the next time the popup is drawn.
            const unsigned long value = std::stoul(inText, &used, 16);
            mParamColour = used > 0 ? uint32_t(value) : kUnreadableColour;
        }
        catch (const std::exception&)
        {
            mParamColour = kUnreadableColour;
        }
    });
    RegisterSlot<void()>("DisplayPopup", DUI::e_void_void, [this] {
        // Raised before Display, as in OnEvent, because mDisplayOnRequest marks this screen as one
        // drawn on request.
        mDisplayRequested = true;
        Display(true);
    });
}

void Tastra3Popup::ReadScreenAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared)
{
    Tastra3Screen2L::ReadScreenAttributes(inNode, ioShared);
    static const std::map<std::string, int32_t> kTypes = {
        {"param-value", kParamValue}, {"split-point", kSplitPoint}, {"part-shift", kPartShift}};
    const auto found = kTypes.find(XMLUtils::GetResolvedStringAttribute(ioShared, "event-type", &inNode, nullptr, ""));
    mEventType = found == kTypes.end() ? kPlain : found->second;
}

bool Tastra3Popup::OnEvent(const HardwareEvent& inEvent)
{
    // A popup takes the one event type its XML names. kPlain maps to -1 instead of an event type;
    // such a popup is brought up by the DisplayPopup slot.
    const int32_t accepted = mEventType == kParamValue   ? HardwareEvent::kParameter
                             : mEventType == kSplitPoint ? HardwareEvent::kSplitPoint
                             : mEventType == kPartShift  ? HardwareEvent::kPartShift
                                                         : -1;
    if (inEvent.type != accepted)
        return false;
    if (inEvent.type == HardwareEvent::kParameter)
    {
        // The texts are copied because DisplayImpl may read them again after the event is gone.
        mParamStyle = inEvent.styleFlag;
        mParamName = std::string(inEvent.paramName);
        mValueText = std::string(inEvent.valueText);
        mParamValue = inEvent.value127;
    }
    else if (inEvent.type == HardwareEvent::kSplitPoint)
    {
        // split packs two things: the low byte is the note, and 256 or more means on. 316 is 256 +
        // 60, so it gives note 60 and "ON"; a bare 60 gives the same note and "OFF".
        mSplitNote = uint8_t(inEvent.split & 0xFF);
        SetLineText(mLine2, inEvent.split < 256 ? "OFF" : "ON");
    }
    else
    {
        mPart = inEvent.part;
        mPartText = std::string(inEvent.text);
        mTransposition = inEvent.transposition;
        mAmount = inEvent.amount;
    }
    mDisplayRequested = true;
    Display(true);
    return true;
}

void Tastra3Popup::DisplayImpl()
{
    switch (mEventType)
    {
    case kPartShift:
    {
        // Local lines leave the configured texts in mLine1 and mLine2 intact. Part 2 with
        // mTransposition set reads "Part 2 - Transp".
        ScreenLine line1{"Part " + std::to_string(mPart) + (mTransposition ? " - Transp" : " - Oct"), mLine1.colour,
                         mLine1.hasColour};
        ScreenLine line2{std::string(Tastra3Format::FirstLine(mPartText)), mLine2.colour, mLine2.hasColour};
        if (mBrowser != nullptr)
        {
            // The part's own colour takes precedence over a line colour from the XML.
            line2.colour = mBrowser->GetSlotColour(mPart);
            line2.hasColour = true;
        }
        // The extra value reflects the sign of the amount, not its size: -3 sends 81, 0 sends 82
        // and 5 sends 83.
        SendToHardware(Tastra3Format::TwoLineMsg(kPartShiftKind, line1, line2,
                                                 {mAmount < 0 ? 81u : mAmount == 0 ? 82u : 83u}));
        break;
    }
    case kSplitPoint:
    {
        const std::string note = mSplitNote < 128 ? OutputHWManager::NoteName(mSplitNote) : std::string();
        const ScreenLine line1{mLine1.text + " " + note, mLine1.colour, mLine1.hasColour};
        SendToHardware(Tastra3Format::TwoLineMsg(kPopupKind, line1, mLine2));
        break;
    }
    case kParamValue:
        // mLine1 and mLine2 play no part here: the content is that of the last parameter event,
        // with the colour held in mParamColour.
        SendToHardware(Tastra3Format::PopupLinesMsg(
            {mValueText, mParamName, mParamValue, mParamColour, true, mParamStyle ? kParamStyleKind : kParamKind}));
        break;
    default: SendToHardware(Tastra3Format::TwoLineMsg(kPopupKind, mLine1, mLine2)); break;
    }
}

} // namespace Corvane::VodizivUdo
