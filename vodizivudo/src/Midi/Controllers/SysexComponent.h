#pragma once
// The tree of components that a hardware controller's display is driven by. A component stands
// for a page, a list, a popup or a control of the device: it keeps what it shows, renders itself
// into a screen message when displayed, and may take hardware events. Messages go up the tree to
// the controller browser, which sends them; events come down from the hardware-controller manager
// through the browser, first to a component, then to its children in order.
//
// Rendering is throttled per component: a display renders at once and starts the 66 ms refresh
// timer; displays while it runs only mark a refresh, rendered once when it fires.
// Components and actions carry named signals and slots, which the controller's XML wires.
// Threads: the message thread (timers fire there, see SysexTimers.h); nothing is locked.

#include "jucecorvanelib/src/DeclarativeUI/BasicShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "vodizivudo/src/Midi/Controllers/HardwareEvent.h"
#include "vodizivudo/src/Midi/Controllers/SysexTimers.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::VodizivUdo
{

class SysexComponent;
class ISysexAction;

// The build context of a controller's screens: the constants of its XML and the names of its
// components and actions (one name space for signals and slots).
class SysexShared : public JuceCorvaneLib::BasicShared
{
public:
    // Throw "[SYXML] '<name>' not found in components and actions." for an unknown name.
    JuceCorvaneLib::DeclarativeUI::Signals* GetSignalSource(const std::string& inName) override;
    JuceCorvaneLib::DeclarativeUI::Slots* GetSlotTarget(const std::string& inName) override;
    JuceCorvaneLib::DeclarativeUI::Signals& GetSignals(const std::string& inName);
    JuceCorvaneLib::DeclarativeUI::Slots& GetSlots(const std::string& inName);

    std::map<std::string, SysexComponent*> mComponents;
    std::map<std::string, ISysexAction*> mActions;
    std::map<std::string, JuceCorvaneLib::DeclarativeUI::Signals*> mSignals;
    std::map<std::string, JuceCorvaneLib::DeclarativeUI::Slots*> mSlots;
};

// A colour text of the controller's XML: a colour constant of the build (when there is one) or a
// hexadecimal ARGB or RGB number; anything else throws "Attribute color malformed <text>".
uint32_t ParseSysexColour(const SysexShared* inShared, const std::string& inText);

class SysexComponent : public SysexTimers,
                       public JuceCorvaneLib::DeclarativeUI::Signals,
                       public JuceCorvaneLib::DeclarativeUI::Slots
{
public:
    static constexpr int kRefreshTimer = 0;
    static constexpr int kLongPressTimer = 1;
    static constexpr int kRefreshMs = 66;

    explicit SysexComponent(std::string_view inName);
    ~SysexComponent() override;

    void timerCallback(int inTimerId) override;
    // Once on every component after the whole tree and its actions exist.
    virtual void OnTreeBuilt(SysexShared& ioShared);
    virtual void SetBuilt();
    // Builds this component's screen message and sends it (SendToHardware); nothing in the base.
    virtual void DisplayImpl();
    virtual bool DisplaysChildren() const { return mDisplaysChildren; }
    // True when the event is handled.
    virtual bool OnEvent(const HardwareEvent& inEvent);
    // Passes a serialised message toward the device: up to the parent (dropped at a plain root).
    virtual void SendToHardware(const std::vector<uint8_t>& inBytes);

    // "text", "color" and "hide" of the element.
    void ReadAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared);
    void UpdateVisibility();
    // Renders when built and effectively visible (throttled), then the children when asked.
    void Display(bool inRecursive);
    // False when this component or an ancestor is hidden; else this component's OnEvent, then
    // its children's, depth first, until one handles it.
    bool DispatchEvent(const HardwareEvent& inEvent);

    void AddChild(std::unique_ptr<SysexComponent> inChild);
    // The root's scheduler runs the timers of the whole tree.
    void SetTimerScheduler(std::shared_ptr<ITimerScheduler> inScheduler) { mScheduler = std::move(inScheduler); }
    bool IsEffectivelyVisible() const;

    const std::string& GetName() const { return mName; }
    const std::string& GetText() const { return mText; }
    const std::optional<uint32_t>& GetColour() const { return mColour; }
    bool IsVisible() const { return mVisible; }
    void SetVisible(bool inVisible);
    bool IsBuilt() const { return mBuilt; }
    SysexComponent* GetParent() const { return mParent; }
    const std::vector<std::unique_ptr<SysexComponent>>& GetChildren() const { return mChildren; }

protected:
    ITimerScheduler* GetTimerScheduler() const override;

    std::string mName;
    std::string mText;
    std::optional<uint32_t> mColour;
    bool mVisible = true;
    bool mBuilt = false;
    bool mDisplayRequested = false;
    bool mDisplaysChildren = true;
    SysexComponent* mParent = nullptr;
    std::vector<std::unique_ptr<SysexComponent>> mChildren;
    bool mRefreshPending = false;
    bool mDisplayOnRequest = false;
    // The colour parser of the build, kept for the "SetColor" slot.
    const SysexShared* mShared = nullptr;
    std::shared_ptr<ITimerScheduler> mScheduler;

    JuceCorvaneLib::DeclarativeUI::Signal<void()> mShown;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mHidden;
    JuceCorvaneLib::DeclarativeUI::Signal<void(int)> mVisibilityChanged;
};

// A non-visual element of the controller's XML (the tab group).
class ISysexAction : public JuceCorvaneLib::DeclarativeUI::Signals, public JuceCorvaneLib::DeclarativeUI::Slots
{
public:
    explicit ISysexAction(std::string_view inName) : mName(inName) {}
    ~ISysexAction() override = default;
    virtual void OnTreeBuilt(SysexShared& /*ioShared*/) {}
    const std::string& GetName() const { return mName; }

protected:
    std::string mName;
};

} // namespace Corvane::VodizivUdo
