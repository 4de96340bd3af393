#pragma once
// The two-line screens of the third-generation controller: the generic screen (lines from the XML
// and the "SetLineText" slot, the split-point prompt), the preset screen the main encoder browses
// presets from, and the popup that shows one hardware event when it arrives.
// Threads: the message thread.

#include "vodizivudo/src/Midi/Controllers/SysexButton.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3Format.h"

namespace Corvane::VodizivUdo
{

class Tastra3Screen2L : public SysexScreen
{
public:
    static constexpr int kSplitPromptTimer = 1;
    static constexpr int kSplitPromptMs = 250;

    Tastra3Screen2L(std::string_view inName, OutputHWManager& ioManager);

    void timerCallback(int inTimerId) override;
    void DisplayImpl() override;
    void UpdateScreenContent(bool /*inDisplay*/) override {}
    // "text-l1", "text-l2", "color-l1", "color-l2", "icon-left", "icon-right".
    virtual void ReadScreenAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared);

    static std::optional<uint16_t> IconOfWord(const std::string& inWord);
    const ScreenLine& GetLine(int inIndex) const { return inIndex == 0 ? mLine1 : mLine2; }

protected:
    void SetLineText(ScreenLine& ioLine, std::string_view inText);

    bool mSplitShortcutShown = false;
    ScreenLine mLine1;
    ScreenLine mLine2;
    std::optional<uint16_t> mIconLeft;
    std::optional<uint16_t> mIconRight;
    uint16_t mSelectedIcon = 0;
    bool mValueLine = false;
};

class Tastra3BrowsePresetsScreen : public Tastra3Screen2L
{
public:
    Tastra3BrowsePresetsScreen(std::string_view inName, OutputHWManager& ioManager);

    bool OnEvent(const HardwareEvent& inEvent) override;
    void UpdateScreenContent(bool inDisplay) override;
    // Then "is-hotswap-slot".
    void ReadScreenAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared) override;

private:
    void RefreshFirstLine();

    bool mHotswapSlot = false;
    boost::signals2::scoped_connection mPresetUpdated;
    boost::signals2::scoped_connection mPresetModifiedChanged;
};

class Tastra3Popup : public Tastra3Screen2L
{
public:
    enum EventType : int32_t
    {
        kPlain = 0,
        kParamValue = 1,   // "param-value"
        kSplitPoint = 2,   // "split-point"
        kPartShift = 3,    // "part-shift"
    };

    Tastra3Popup(std::string_view inName, OutputHWManager& ioManager);

    void DisplayImpl() override;
    bool OnEvent(const HardwareEvent& inEvent) override;
    // Then "event-type".
    void ReadScreenAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared) override;

private:
    int32_t mEventType = kPlain;
    bool mParamStyle = false;
    std::string mParamName;
    std::string mValueText;
    uint8_t mParamValue = 0;
    uint32_t mParamColour = 0;
    uint8_t mSplitNote = 0;
    int32_t mPart = 0;
    std::string mPartText;
    bool mTransposition = false;
    int32_t mAmount = 0;
};

} // namespace Corvane::VodizivUdo
