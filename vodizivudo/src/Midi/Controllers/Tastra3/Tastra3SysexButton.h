#pragma once
// The eight display buttons of the third-generation controller (their look, icon, colour and two
// short text lines, sent as message kinds 1 to 8) and its Back button.
// Threads: the message thread.

#include "vodizivudo/src/Midi/Controllers/SysexButton.h"

namespace Corvane::VodizivUdo
{

enum class Tastra3ButtonStyle : int32_t
{
    Default = 0,
    Folded = 1,
    Active = 2,
    ActiveTab = 3,
    FoldedTab = 4,   // "folded-tab"
    On = 5,
};

class Tastra3SysexButton : public SysexButton
{
public:
    explicit Tastra3SysexButton(std::string_view inName);

    void OnTreeBuilt(SysexShared& ioShared) override;
    void DisplayImpl() override;
    // Then "style", "icon" and "icon-active".
    void SetAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared) override;
    // Line 1 is the active text while toggled (when there is one), else the text; line 0 is empty.
    virtual std::string GetLineText(int inLine) const;

    static std::optional<uint16_t> IconOfWord(const std::string& inWord);
    static Tastra3ButtonStyle StyleOfWord(const std::string& inWord);

protected:
    Tastra3ButtonStyle mStyle = Tastra3ButtonStyle::Default;
    std::optional<uint16_t> mIcon;
    std::optional<uint16_t> mIconActive;

private:
    boost::signals2::scoped_connection mHiddenConnection;
};

// Back: its press and release toggle it (ToggleOn on the press, ToggleOff on the release).
class Tastra3BackButton : public SysexButton
{
public:
    explicit Tastra3BackButton(std::string_view inName) : SysexButton(inName, std::nullopt) {}
    bool OnEvent(const HardwareEvent& inEvent) override;
};

} // namespace Corvane::VodizivUdo
