#pragma once
// CableManager, element "cablemanager": a patch panel. Its input jacks ("<name> In <i>",
// CableInput) and output jacks ("<name> Out <w>", CableOutput) lie anywhere among its
// descendants; input i is bound to one discrete parameter of the manager's list, whose value
// index names the output it is plugged into (at most "none-index": unplugged; an output stands
// at the index of its "out-target" among the value names of the first parameter). So patches
// are saved, recalled, automated and undone as parameters.
//
// One cable (a hanging rope) per input is drawn to its output. Dragging a plug patches: from an
// unplugged input to an output, from a plugged input to another input (or into empty space:
// unplugged), from an output to an input; a drag from an input is one undo transaction. A
// context click on a jack opens its menu (the sub-menus of "input-submenu" and "output-submenu"
// children, "Remove Connection", "Bypass Default Connection", "Remove Connections"). A jack that
// stops showing unplugs its cables. A 25 ms timer moves the ropes and the pointer pushing them.
// Slots "SetInputMenuItemEnabled", "SetInputSubMenuEnabled", "SetOutputMenuItemEnabled",
// "SetOutputSubMenuEnabled" (int, int) enable the menus' entries.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/CableRope.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class CableInput;
class CableOutput;
class IPresetUndoTransactions;
struct SShared;

class CableManager : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     private juce::Timer
{
public:
    struct MenuItem
    {
        int32_t mIndex = 0;
        bool mEnabled = true;
    };
    struct SubMenu
    {
        std::string mTitle;
        std::vector<MenuItem> mItems;
        bool mEnabled = true;
    };
    enum DragState
    {
        kIdle = 0,
        kFromUnpluggedInput = 1,
        kFromPluggedInput = 2,
        kFromOutput = 3,
    };

    // The element's creator (the caller owns the result); the undo system (none: drags are no
    // transactions) is the editor's. CException for a bad element.
    static CableManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                IPresetUndoTransactions* inUndo);

    CableManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<uint32_t>& inParamIds, int inInputs, int inOutputs, int inNoneIndex,
                 const CablePhysics& inPhysics);
    ~CableManager() override;

    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inJack, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inJack, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inJack, const juce::MouseEvent& inEvent) override;
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* inJack, bool inShowing) override;

    // The value index of input i's parameter: clamp(int(value x n), 0, n - 1), 0 when n < 1.
    int32_t ValueIndexOf(size_t inInput) const;
    // Plugs input i into the output at that value index (at most the none index: unplugs).
    void Connect(size_t inInput, int32_t inValueIndex);
    // The cable of input i (null beyond the inputs).
    const CableRope* GetCable(size_t inInput) const;
    const CableRope& GetDragCable() const { return *mDragCable; }
    int GetDragState() const { return mDragState; }
    const std::vector<SubMenu>& GetInputSubMenus() const { return mInputSubMenus; }
    const std::vector<SubMenu>& GetOutputSubMenus() const { return mOutputSubMenus; }
    // The centre of a jack in the manager's coordinates.
    juce::Point<int> CentreOf(const juce::Component& inJack) const;
    const CablePhysics& GetPhysics() const { return *mPhysics; }

private:
    void timerCallback() override;
    void AddSubMenu(const rapidxml::xml_node<char>& inChild, const rapidxml::xml_node<char>* inStyle, bool inInputs);
    void UpdateCable(size_t inInput);
    int InputIndexOf(const juce::Component* inJack) const;
    int OutputIndexOf(const juce::Component* inJack) const;
    juce::Point<int> ToManager(const juce::Component& inComponent, juce::Point<int> inPoint) const;
    void ShowBorders(bool inInputs, bool inOutputs, bool inOn);
    static void RedrawIfMoved(CableRope& ioRope);
    void ShowInputMenu(size_t inInput);
    void ShowOutputMenu(int32_t inValueIndex);
    static void SetItemEnabled(std::vector<SubMenu>& ioMenus, int inItem, bool inEnabled);

    std::vector<uint32_t> mParamIds;
    int mInputCount;
    int mOutputCount;
    int mNoneIndex;
    int32_t mDragSourceIndex;
    std::unique_ptr<CablePhysics> mPhysics;
    std::vector<std::unique_ptr<CableRope>> mCables;
    std::unique_ptr<CableRope> mDragCable;
    std::vector<CableInput*> mInputs;
    std::vector<CableOutput*> mOutputs;
    int mDragState = kIdle;
    bool mTransactionOpen = false;
    std::vector<SubMenu> mInputSubMenus;
    std::vector<SubMenu> mOutputSubMenus;
    IPresetUndoTransactions* mUndo = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
