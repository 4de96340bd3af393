#pragma once
// ParamBlockSelector ("param_block_selector"): one set of widgets and parameter-bound actions
// edits one of several blocks of parameters laid out alike (the LFOs, the lines), the block
// chosen by a discrete selector parameter. Each block family is named by a parameter pattern
// holding the block macro; when the selector changes, every registered target is re-bound by the
// distance between the current block and the chosen one, so its widgets show and edit the chosen
// block's parameters. "BlockUpdating" (1, then 0) brackets a change, "BlockUpdated" follows it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/actions/ParamBlockPattern.h"

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class ParamBlockSelector : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Signals
{
public:
    // The action of that title built so far in the same actions node, or null.
    using ActionLookup = std::function<DeclarativeUI::ISmartComponentListener*(const std::string&)>;

    struct Target
    {
        DeclarativeUI::IViewControlled* mTarget = nullptr;
        std::vector<int32_t> mBlockOfIndex;   // position in the block list, -1 for none
    };

    // CException (after the action's name) for the faults of the node: see the refusals of the
    // builder's tests.
    static ParamBlockSelector* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      SShared& ioShared, const ActionLookup& inActions);

    ParamBlockSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       uint32_t inSelectorId, std::vector<ParamBlockPattern::Block> inBlocks, bool inFirstItemNone,
                       bool inIgnoreOutside);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    // Tells the multi-point envelope editors among the targets when a change is under way.
    void onAllGUILoaded() override;

    void AddControlled(const std::string& inTitle, DeclarativeUI::IViewControlled& ioTarget);
    void AddChildrenControlled(DeclarativeUI::SmartComponent& inComponent, const std::vector<std::string>& inExclude);
    void SelectBlockIndex(int32_t inIndex);

    int32_t GetCurrentBlockIndex() const { return mCurrentIndex; }
    // Every parameter the targets edit at one of the selectable blocks.
    std::vector<uint32_t> GetReachableParamIds() const;
    const std::vector<Target>& GetTargets() const { return mTargets; }

private:
    std::string BlockList();

    DeclarativeUI::Signal<void(int)> mBlockUpdating;
    DeclarativeUI::Signal<void()> mBlockUpdated;
    std::vector<ParamBlockPattern::Block> mBlocks;
    int32_t mCurrentIndex = 0;
    int32_t mMaxIndex = -1;
    bool mFirstItemNone = false;
    bool mIgnoreOutside = false;
    uint32_t mSelectorId;
    std::vector<Target> mTargets;
};

} // namespace Corvane::JuceCorvaneLib
