#pragma once
// The generic pieces of a controller's screens: a button of the device with a toggle state, a
// pulse (monostable) mode and a long press; a full-screen page; and the tab group, an action that
// ties buttons together like tabs, each showing the components of its state.
// Threads: the message thread, like the whole component tree.

#include "vodizivudo/src/Midi/Controllers/SysexComponent.h"

#include <set>

namespace Corvane::VodizivUdo
{

class MidiControllerBrowser;
class OutputHWManager;

class SysexButton : public SysexComponent
{
public:
    static constexpr int kLongPressMs = 500;

    SysexButton(std::string_view inName, std::optional<uint64_t> inControlIndex);

    void timerCallback(int inTimerId) override;
    bool OnEvent(const HardwareEvent& inEvent) override;
    virtual void SetToggle(bool inOn, bool inNotify);
    // "index", "text-active", "color-active", "monostable", "action-on-long-press".
    virtual void SetAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared);
    virtual void OnLongPress();

    bool IsToggled() const { return mToggled; }
    const std::optional<uint64_t>& GetControlIndex() const { return mControlIndex; }
    void SetMonostable(bool inMonostable) { mMonostable = inMonostable; }
    JuceCorvaneLib::DeclarativeUI::Signal<void()>& ToggleOnSignal() { return mToggleOn; }
    JuceCorvaneLib::DeclarativeUI::Signal<void()>& ToggleOffSignal() { return mToggleOff; }

protected:
    std::optional<uint64_t> mControlIndex;
    std::string mTextActive;
    std::optional<uint32_t> mColourActive;
    bool mToggled = false;
    bool mMonostable = false;
    bool mLongPressFired = false;
    bool mActionOnLongPress = false;

    JuceCorvaneLib::DeclarativeUI::Signal<void()> mToggleOn;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mToggleOff;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mToggleStatus;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mButtonPressed;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mButtonLongPressed;
};

// A page of the display; it cannot exist without the manager's controller browser.
class SysexScreen : public SysexComponent
{
public:
    // Throws "[SYXML] Controller browser not initialized " when the manager has no browser.
    SysexScreen(std::string_view inName, OutputHWManager& ioManager);
    virtual void UpdateScreenContent(bool inDisplay) = 0;

protected:
    OutputHWManager& mHWManager;
    MidiControllerBrowser* mBrowser;
};

class SysexTabGroup : public ISysexAction
{
public:
    static constexpr uint64_t kNone = ~uint64_t(0);

    explicit SysexTabGroup(std::string_view inName);
    ~SysexTabGroup() override;

    // "all-off-idx", then the "default" and "controller" children.
    void SetAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared);
    void OnTreeBuilt(SysexShared& ioShared) override;
    void SetState(uint64_t inIndex, bool inExclusive, bool inNotify);
    uint64_t GetCurrentIndex() const { return mCurrentIndex; }

private:
    struct TabState
    {
        std::set<SysexComponent*> mComponents;
        std::unique_ptr<JuceCorvaneLib::DeclarativeUI::Signal<void(int)>> mActivated;
    };

    void ParseControllerChild(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared);
    TabState& StateOf(uint64_t inIndex);

    std::vector<SysexButton*> mButtons;
    std::map<SysexButton*, TabState> mStates;
    std::vector<boost::signals2::scoped_connection> mConnections;
    uint64_t mCurrentIndex = kNone;
    uint64_t mDefaultIndex = 0;
    uint64_t mAllOffIndex = kNone;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mStateChanged;
};

} // namespace Corvane::VodizivUdo
