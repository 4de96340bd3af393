#pragma once
// CopyBlockComponent ("copyblockcomp"): a button on one of several identical blocks (the lines,
// the effect slots). A press opens a menu of the other blocks; choosing one emits
// "PerformCopyPaste"(this block, chosen block), both counted from 0, inside one named undo step
// ("Copy <block> <label> into <block> <label>") so that the whole copy is undone at once, then
// "CopyItemClickedVoid". The widget copies nothing itself: the description connects the signal
// to what copies. Bound to a data parameter, the bytes of that parameter give the order of the
// blocks and the chosen item is looked up through it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class CopyBlockComponent : public Button, public DeclarativeUI::IViewControlled
{
public:
    // CException for index names or menu item names whose count is not the number of blocks, a
    // bound parameter that holds no data or more bytes than there are blocks.
    static CopyBlockComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    CopyBlockComponent(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       uint32_t inParamId, std::string inBlockName, int32_t inIndex, int32_t inBlockCount,
                       bool inUseLetters, std::vector<std::string> inIndexNames);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void UpdateAfterChildrenLoading() override;
    void ParameterValueChanged(int32_t inParamId) override;

    // The label of block k (from 1): its index name, its letter, or its number.
    std::string Label(int32_t inBlock) const;
    // The menu a press shows (its items' ids are the blocks, from 1), and the one of the last press.
    juce::PopupMenu BuildMenu() const;
    const juce::PopupMenu& GetMenu() const { return mMenu; }
    // What choosing the item of that id does (a dismissed menu gives 0: nothing).
    void Choose(int32_t inItemId);
    int32_t GetIndex() const { return mIndex; }

private:
    int32_t TargetOf(int32_t inItemId) const;

    std::string mBlockName;
    std::vector<std::string> mMenuItemNames;
    int32_t mIndex;
    int32_t mBlockCount;
    std::vector<uint8_t> mBlockOrder;
    DeclarativeUI::Signal<void(int, int)> mCopySignal;
    DeclarativeUI::Signal<void()> mClickedSignal;
    bool mUseLetters;
    std::vector<std::string> mIndexNames;
    juce::PopupMenu mMenu;
};

} // namespace Corvane::JuceCorvaneLib
