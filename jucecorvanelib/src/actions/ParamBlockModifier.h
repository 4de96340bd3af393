#pragma once
// ParamBlockModifier ("param_block_modifier"): copies, moves, swaps and resets whole blocks of
// parameters by block index (a line's settings onto the other line, one effect slot onto another).
// Each block family is named by a parameter pattern holding the block macro, its blocks following
// one another at the family's stride; "block-size" limits the operations to the first parameters
// of each block; "copy_ignore" and "swap_ignore" leave single parameters alone; "group" elements
// gather relocated families, each group then being one index. Every write is one edit of the
// host; "BeforePaste"/"AfterPaste" bracket a copy, "BeforeSwap"/"AfterSwap" a swap.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ParamBlockModifier : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Slots,
                           public DeclarativeUI::Signals
{
public:
    struct Block
    {
        uint32_t mFirst = 0;
        uint32_t mSize = 0;
        std::vector<uint32_t> mCopyIgnore;   // ids of block 0, sorted
        std::vector<uint32_t> mSwapIgnore;
    };
    using Group = std::vector<Block>;

    // CException for the faults of the node (see the refusals of the builder's tests).
    static ParamBlockModifier* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    ParamBlockModifier(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       const std::vector<uint32_t>& inParamIds, std::vector<Group> inGroups, int32_t inMaxIndex,
                       int32_t inBlockSizeLimit);

    void ParameterValueChanged(int32_t) override {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    bool RegisterSignalImpl(const std::string& inName) override;

    void ResetBlock(int32_t inIndex);
    void PasteBlock(int32_t inSource, int32_t inDestination, bool inCut);
    void SwapBlock(int32_t inLeft, int32_t inRight);

private:
    // The parameters of a block an operation handles.
    uint32_t CountOf(const Block& inBlock) const;
    bool IsValid(int32_t inIndex) const;
    // Both indices valid and not the same block; logs why not.
    bool AreTwoBlocks(int32_t inFirst, int32_t inSecond, const char* inSame, const char* inDifferent) const;
    // The block families of an index and the index of the block within them.
    const Group& WorkingList(int32_t inIndex, uint32_t& outBlockIndex) const;
    DeclarativeUI::IParameterController* Controller(uint32_t inParamId) const;
    void Reset(uint32_t inParamId);
    static void Emit(const std::unique_ptr<DeclarativeUI::Signal<void()>>& inSignal);

    std::vector<Group> mGroups;
    bool mMultiGroup = false;
    int32_t mMaxIndex = -1;
    int32_t mBlockSizeLimit = -1;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mBeforePaste, mAfterPaste, mBeforeSwap, mAfterSwap;
};

} // namespace Corvane::JuceCorvaneLib
