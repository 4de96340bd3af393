#pragma once
// The parameter selector (element "param-selector"): shows which parameter one mapping slot of a
// source (a macro) drives, and changes it with a click: a popup menu of the parameters the
// source can drive, by part and section, then "-", which clears the slot, and "Assign", which makes the
// next control touched a destination of the source's macro. The selector keeps no mapping of
// its own: the mapping manager records it under its source and tells it its target; a choice
// goes to the manager, which makes it one change of the mapping. A right click (or a click with
// Ctrl) offers "Delete", which frees the slot. A press while assign mode is on ends it (and
// opens no menu while the mode works on a continuous target). "Assign" publishes the slot's
// target as the one being edited and chooses it for a MIDI controller.
//
//   <param-selector title="Macro 1 Slot 1" param="Macro1" mapping-index="0" arrow-color="FFB0B8C0" .../>
//
// "mapping-index" is the slot (from 0; -1, the default, for a source of one slot; a macro's
// selector with -1 stands for the macro itself: a click makes it the edited macro and asks the
// macro panel to open); "show-popup" (default 1) lets a click open the menu; "indirection"
// (default 0) how many mappings are followed from a chosen parameter that drives others itself;
// "show-prefix" (default 0) puts a part's prefix before its parameters' names in the menu and
// before the target's name in the selector; "arrow-color" (default transparent: none) draws a
// drop-down arrow at the right end while the slot has a target, the text keeping to the rest.
// Every attribute of a smart component applies.
//
// Signals, each with one int, sent when the manager tells the selector its target:
// "SetParamDefined" (1 while the slot drives a parameter, and for every selector in assign
// mode), "SetAssociatedMacroDefined" (1 when the macro shown, the target's or else the source's own,
// drives anything; kept while neither is a macro), "SetNbDiscretizationSteps"
// (2 for a two-item target, else 0), "SetBipolar" (1 for a target whose range runs from below 0
// to above 0), "EnableClick" (1 when the manager has loaded the slot's mappings, to a selector
// that takes clicks). Slot "Reset" clears the slot.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "vodizivudo/src/Macros/MappingRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
}

namespace Corvane::VodizivUdo
{

class BaseController;
class ParamMappingMgr;

class ParamSelector : public JuceCorvaneLib::DeclarativeUI::SmartComponent, public IParamSelectorLabel
{
public:
    static constexpr const char* kNoTargetText = "-";
    // The menu's own items (a section's entries count from 1).
    static constexpr int kResetItem = -1;
    static constexpr int kAssignItem = -2;
    // The menu's parts: the instrument, then the two parts of a two-part preset.
    static constexpr std::array<std::string_view, 3> kPartNames = {"Main", "Part 1", "Part 2"};

    struct Attributes
    {
        bool mShowPopup = true;
        int32_t mMappingIndex = -1;
        int32_t mIndirection = 0;
        bool mShowPrefix = false;
        juce::Colour mArrowColour = juce::Colour(0x00FFFFFFu);
    };

    // CException "[ParamSelector] <title>: no mapping manager" when the controller has none, and
    // "[ParamSelector] <title>: <param> is no mapping source" for a source the manager does not know.
    static ParamSelector* Create(const rapidxml::xml_node<char>& inNode, const std::string& inTitle,
                                 JuceCorvaneLib::SShared& ioShared, BaseController& inController);

    ParamSelector(const std::string& inName, ParamMappingMgr& inManager, uint32_t inSource, const Attributes& inAttributes);
    ~ParamSelector() override;

    // The menu a click opens: a submenu per part ("Main", and "Part 1" and "Part 2" while the
    // current slot may reach them), in each a submenu per section of its parameters (item ids from
    // 1, in the manager's order of candidates), then "-" (kResetItem) and "Assign" (kAssignItem,
    // not while the current slot is a part with nothing to offer).
    juce::PopupMenu BuildMenu() const;
    // What a menu item chosen does (0: nothing, the menu was dismissed).
    void Choose(int inItemId);
    // Clears the slot ("-"), as one step of the history.
    void Reset();
    // Makes this selector's macro the edited one and turns assign mode on.
    void StartAssignMode();
    // The menu a right click opens: item 1 "Delete", enabled while the slot drives a parameter.
    juce::PopupMenu BuildDeleteMenu() const;
    void ChooseDelete(int inItemId);

    void ShowTarget(const SelectorTarget& inTarget) override;
    void ShowAssignMode(bool inOn) override;
    void EnableClick() override;
    int32_t GetMappingIndex() const override { return mAttributes.mMappingIndex; }
    uint32_t GetSource() const { return mSource; }
    // Shows the same slot of another source (a row of the macro panel following the edited macro).
    void SetSource(uint32_t inSource);
    bool IsParamDefined() const { return mParamDefined; }
    const juce::Path& GetArrowPath() const { return mArrowPath; }

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(JuceCorvaneLib::SShared& ioShared) override;
    void UpdateLayout() override;
    void PaintOverlay(juce::Graphics& g) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;

private:
    using IntSignal = JuceCorvaneLib::DeclarativeUI::Signal<void(int)>;
    enum SignalIndex
    {
        kParamDefined,
        kAssociatedMacroDefined,
        kNbDiscretizationSteps,
        kBipolar,
        kEnableClick,
        kSignalCount
    };
    void Send(SignalIndex inSignal, int inValue);
    void SendTarget();
    // Shows what the manager holds in the selector's slot.
    void ShowOwnTarget();
    // Frees the slot as one step of the history.
    void Clear(const std::string& inStepName);
    void SetParamDefined(bool inDefined);
    // The description: the target's whole name before the element's own text.
    void UpdateTooltip();

    ParamMappingMgr& mManager;
    uint32_t mSource;
    Attributes mAttributes;
    std::vector<int32_t> mMenuTargets;   // by item id - 1, as the last menu was built
    std::array<std::unique_ptr<IntSignal>, kSignalCount> mSignals;
    SelectorTarget mTarget;   // as the manager told it; shown again when assign mode ends
    bool mParamDefined = true;
    bool mClickable = true;
    juce::Path mArrowPath;
    std::string mTargetName;                  // the target's whole name, as the selector shows it uncut
    std::optional<std::string> mDescription;  // the element's own "tooltip"
};

} // namespace Corvane::VodizivUdo
