/*
 * Draws a display button as a single hardware message and toggles the Back button on its press and
 * release. SetAttributes turns XML words into a style and icons; DisplayImpl combines them with
 * the toggle state, the colour and the lines from GetLineText, which a subclass can override.
 * Control index n is sent as message kind n + 1, and without an index nothing is sent. Hiding a
 * built button blanks it on the hardware.
 */
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3SysexButton.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Midi/Controllers/SysexMessage.h"

#include <array>
#include <map>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr size_t kMaxLineBytes = 10;
// Indexes start at 0, so 0 to 7 become message kinds 1 to 8.
constexpr uint64_t kLastControlIndex = 7;

// Style codes by style: with an icon off, on; without an icon off, on.
constexpr std::array<std::array<uint8_t, 4>, 6> kStyleCodes = {{
    {10, 12, 1, 1},
    {4, 6, 4, 6},
    {2, 3, 2, 3},
    {5, 7, 5, 7},
    {5, 6, 5, 6},
    {11, 11, 3, 3},
}};
} // namespace

Tastra3SysexButton::Tastra3SysexButton(std::string_view inName) : SysexButton(inName, std::nullopt)
{
    mHiddenConnection = mHidden.connect([this] {
        if (!mBuilt || !mControlIndex)
            return;
        SysexMessage message(uint32_t(*mControlIndex + 1));
        message.SetByte(0, 0);
        SendToHardware(message.Serialize());
        // Stopped so that a later refresh does not draw the hidden button again.
        stopTimer(kRefreshTimer);
    });
}

std::optional<uint16_t> Tastra3SysexButton::IconOfWord(const std::string& inWord)
{
    static const std::map<std::string, uint16_t> kIcons = {
        {"arrow-top", 1},       {"arrow-bottom", 2},     {"validate", 15}, {"delete", 16},
        {"favorite-empty", 17}, {"favorite-filled", 18}, {"search", 22},   {"edit", 24}};
    const auto found = kIcons.find(inWord);
    return found == kIcons.end() ? std::nullopt : std::optional<uint16_t>(found->second);
}

Tastra3ButtonStyle Tastra3SysexButton::StyleOfWord(const std::string& inWord)
{
    static const std::map<std::string, Tastra3ButtonStyle> kStyles = {{"folded", Tastra3ButtonStyle::Folded},
                                                                      {"active", Tastra3ButtonStyle::Active},
                                                                      {"active-tab", Tastra3ButtonStyle::ActiveTab},
                                                                      {"folded-tab", Tastra3ButtonStyle::FoldedTab},
                                                                      {"on", Tastra3ButtonStyle::On}};
    const auto found = kStyles.find(inWord);
    // An unknown or empty word falls back to Default, the first row of kStyleCodes.
    return found == kStyles.end() ? Tastra3ButtonStyle::Default : found->second;
}

void Tastra3SysexButton::SetAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared)
{
    SysexButton::SetAttributes(inNode, ioShared);
    mStyle = StyleOfWord(XMLUtils::GetResolvedStringAttribute(ioShared, "style", &inNode, nullptr, ""));
    mIcon = IconOfWord(XMLUtils::GetResolvedStringAttribute(ioShared, "icon", &inNode, nullptr, ""));
    mIconActive = IconOfWord(XMLUtils::GetResolvedStringAttribute(ioShared, "icon-active", &inNode, nullptr, ""));
    // While toggled, DisplayImpl looks at mIconActive alone, so without this copy the icon would
    // vanish when the button is switched on.
    if (!mIconActive && mIcon)
        mIconActive = mIcon;
}

void Tastra3SysexButton::OnTreeBuilt(SysexShared&)
{
    // An index that is too high is logged and nothing more: 8 would still be sent, as kind 9.
    if (mControlIndex && *mControlIndex > kLastControlIndex)
        CLOG_ERROR("midi", "Condition failed  => [Tastra3SysexButton] Index assignment must be within 1..8 (inclusive)\n",
                   "in file : ", __FILE__, ":", __LINE__, "\n(title=", mName, ")");
}

std::string Tastra3SysexButton::GetLineText(int inLine) const
{
    if (inLine == 0)
        return {};
    return mToggled && !mTextActive.empty() ? mTextActive : mText;
}

void Tastra3SysexButton::DisplayImpl()
{
    if (!mControlIndex)
        return;
    SysexMessage message(uint32_t(*mControlIndex + 1));
    const std::optional<uint32_t>& colour = mToggled ? mColourActive : mColour;
    const std::optional<uint16_t>& icon = mToggled ? mIconActive : mIcon;
    const auto& codes = kStyleCodes[size_t(mStyle)];
    // The style's enum value picks the row, so enum and table must keep the same order. Within a
    // row, icon buttons use entries 0 and 1 and text buttons 2 and 3. Default, toggled and without
    // an icon, is 2 + 1 = 3, which gives code 1; with an icon and off it is entry 0, code 10.
    message.SetByte(0, codes[(mIcon ? 0 : 2) + (mToggled ? 1 : 0)]);
    message.SetByte(2, colour ? 1 : 0);
    if (icon)
        message.SetByte(3, *icon & 0xFF);
    if (colour)
        message.SetColour(4, *colour);
    const std::string line1 = GetLineText(1).substr(0, kMaxLineBytes);
    const std::string line0 = GetLineText(0).substr(0, kMaxLineBytes);
    // A button with an icon sends no text. Otherwise byte 1 holds the number of non-empty lines, 0
    // to 2.
    if (!mIcon)
    {
        message.SetByte(1, (line1.empty() ? 0 : 1) + (line0.empty() ? 0 : 1));
        message.SetText(5, line1);
        message.SetText(6, line0);
    }
    SendToHardware(message.Serialize());
}

bool Tastra3BackButton::OnEvent(const HardwareEvent& inEvent)
{
    if (inEvent.type != HardwareEvent::kBack)
        return false;
    // Press and release are both handled, so the toggle follows the physical button.
    SetToggle(inEvent.pressed, true);
    return true;
}

} // namespace Corvane::VodizivUdo
