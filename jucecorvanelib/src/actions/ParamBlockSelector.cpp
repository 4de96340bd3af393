/*
 * Lets one selector parameter decide which block of parameters a set of controls works on. Create
 * reads the blocks and the targets from an XML node, and AddControlled records for each parameter
 * entry of a target which block family it belongs to. When the selector changes,
 * ParameterValueChanged turns its value into a block index and SelectBlockIndex shifts the ids of
 * the recorded entries by whole blocks, with signals around the shift. The shifts are relative to
 * mCurrentIndex, so that index and the ids held by the targets must change together.
 */
#include "jucecorvanelib/src/actions/ParamBlockSelector.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kParamBlockSelectorSource = "jucecorvanelib/src/actions/ParamBlockSelector";
constexpr int32_t kParamBlockSelectorMaxInt = std::numeric_limits<int32_t>::max();
using Node = rapidxml::xml_node<char>;

// rapidxml gives a name as pointer and length, and the text need not be zero-terminated, hence the
// size.
std::string NodeName(const Node& inNode)
{
    return {inNode.name(), inNode.name_size()};
}
} // namespace

// Builds the action in order: blocks first, then the action, then its targets, since AddControlled
// checks each target against the blocks. Any fault throws, and the unique_ptr frees the half-built
// action; on success the caller receives ownership of the raw pointer.
ParamBlockSelector* ParamBlockSelector::Create(const Node* inNode, const std::string& inName, SShared& ioShared,
                                               const ActionLookup& inActions)
{
    const auto fail = [&](const std::string& inMessage) { throw CException(inName + inMessage, kParamBlockSelectorSource, __LINE__); };
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const int32_t startValue =
        XMLUtils::GetBoundedAttribute<int32_t>("start-value", inNode, nullptr, 1, ioShared.mDoubleConstants, kParamBlockSelectorMaxInt);
    if (startValue < 0)
        fail(": invalid start value.");
    // Each index is a single character: 8 gives '8' and '9', while 9 would give ':' as the second
    // index.
    if (startValue > 8)
        fail(": can't have a start value greater than 8 (the code needs to be changed).");

    ParamBlockPattern::Options options;
    options.mActionTag = "param_block_selector";
    options.mFirstIndex = char('0' + startValue);
    options.mSecondIndex = char('0' + startValue + 1);
    std::vector<ParamBlockPattern::Block> blocks;
    // The attribute may be repeated, and each occurrence may hold several patterns separated by
    // commas. A "block" child, read below, holds exactly one pattern and is not split.
    for (const auto* attribute = inNode->first_attribute(); attribute != nullptr; attribute = attribute->next_attribute())
        if (std::string_view(attribute->name(), attribute->name_size()) == "block-start-param")
            for (const std::string& pattern : ParamBlockPattern::SplitAtCommas(std::string(XMLUtils::AttributeText(attribute))))
                blocks.push_back(ParamBlockPattern::Read(pattern, inName, ioShared, options));
    for (const Node* child = inNode->first_node("block"); child != nullptr; child = child->next_sibling("block"))
    {
        const auto* pattern = XMLUtils::GetRequiredAttribute("block-start-param", child, nullptr, inName);
        blocks.push_back(ParamBlockPattern::Read(std::string(XMLUtils::AttributeText(pattern)), inName, ioShared, options));
    }
    if (blocks.empty())
        fail(": param_block_selector needs at least one block-start-param attribute.");

    const bool firstItemNone =
        XMLUtils::GetBoolAttribute("param-first-item-none", inNode, nullptr, false, ioShared.mDoubleConstants);
    const bool ignoreOutside =
        XMLUtils::GetBoolAttribute("ignore-params-outside-block-range", inNode, nullptr, false, ioShared.mDoubleConstants);
    auto action = std::make_unique<ParamBlockSelector>(inName, ioShared.mParamControllerGenerator,
                                                       uint32_t(parameters.mParamId), blocks, firstItemNone, ignoreOutside);
    // Entry 0 is the selector itself, the only id the constructor hands to IViewControlled.
    const DeclarativeUI::IParameterController* selector = ParameterEdits::ControllerAt(*action, 0);
    const int64_t items = selector != nullptr ? selector->GetDiscreteValueCount() : 0;
    // The product is taken in 64 bits so that it can't overflow before the test. Keeping size
    // times item count within int32_t also keeps the offsets of SelectBlockIndex in range.
    for (const auto& block : blocks)
        if (int64_t(block.mSize) * items > kParamBlockSelectorMaxInt)
            fail(": Block size is way too big, there must be a problem in the parameters you gave.");
    // The attribute is a count and mMaxIndex the last index allowed: 4 allows indices 0 to 3. With
    // 0 or no attribute, mMaxIndex is left untouched.
    if (const int32_t maxBlock =
            XMLUtils::GetBoundedAttribute<int32_t>("max-block", inNode, nullptr, 0, ioShared.mDoubleConstants, kParamBlockSelectorMaxInt);
        maxBlock > 0)
        action->mMaxIndex = maxBlock - 1;

    ForEachChildNode(
        *inNode, ioShared, {},
        [&](Node& inChild) {
            // Other elements are passed over, among them the "block" children already read above.
            const std::string element = NodeName(inChild);
            if (element != "smartcomponent" && element != "action")
                return;
            const std::string title = ioShared.ResolveText(
                XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("title", &inChild, nullptr, inName)));
            const auto* includeChildren = XMLUtils::FindAttribute("include-children", &inChild, nullptr);
            if (element == "action")
            {
                // An empty lookup function is handled like an unknown title, so calling Create
                // without one is fine as long as the node lists no action.
                DeclarativeUI::ISmartComponentListener* found = inActions ? inActions(title) : nullptr;
                if (found == nullptr)
                    fail(": action " + title + " not found.");
                auto* controlled = dynamic_cast<DeclarativeUI::IViewControlled*>(found);
                if (controlled == nullptr)
                    fail(": action \"" + title + "\" is not a IViewControlled.");
                if (includeChildren != nullptr)
                    fail(": include-children is not accepted on actions.");
                action->AddControlled(title, *controlled);
                return;
            }
            const auto found = ioShared.mSharedComponents.find(title);
            if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
                fail(": smartcomponent " + title + " not found.");
            const bool children =
                XMLUtils::GetBoolAttribute("include-children", &inChild, nullptr, false, ioShared.mDoubleConstants);
            // With include-children the component may be a plain container: it is added itself
            // only if it is view controlled, and its children are gathered further down. Without
            // it, the component is the sole target and has to qualify.
            auto* controlled = dynamic_cast<DeclarativeUI::IViewControlled*>(found->second);
            if (!children && controlled == nullptr)
                fail(": if include-children is false, smartcomponent \"" + title + "\" must be a IViewControlled.");
            if (controlled != nullptr)
                action->AddControlled(title, *controlled);
            std::vector<std::string> exclude;
            for (const auto* attribute = inChild.first_attribute(); attribute != nullptr;
                 attribute = attribute->next_attribute())
                if (std::string_view(attribute->name(), attribute->name_size()) == "exclude")
                    for (const std::string& piece : ParamBlockPattern::SplitAtCommas(std::string(XMLUtils::AttributeText(attribute))))
                        exclude.push_back(ioShared.ResolveText(piece));
            if (children)
                action->AddChildrenControlled(*found->second, exclude);
            else if (!exclude.empty())
                fail(": exclude is accepted only if include-children is true");
        },
        0);
    return action.release();
}

ParamBlockSelector::ParamBlockSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       uint32_t inSelectorId, std::vector<ParamBlockPattern::Block> inBlocks,
                                       bool inFirstItemNone, bool inIgnoreOutside)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, {inSelectorId}, nullptr), mBlocks(std::move(inBlocks)),
      mFirstItemNone(inFirstItemNone), mIgnoreOutside(inIgnoreOutside), mSelectorId(inSelectorId)
{
    RegisterSignal("BlockUpdated", DeclarativeUI::e_void_void, &mBlockUpdated);
    RegisterSignal("BlockUpdating", DeclarativeUI::e_void_int, &mBlockUpdating);
}

// Text for the error of AddControlled. The second name of each line is the first parameter after
// the block, so that id is itself outside the range.
std::string ParamBlockSelector::BlockList()
{
    DeclarativeUI::IParameterControllerGenerator* generator = mParameterControllerGenerator;
    const auto name = [generator](uint32_t inId) { return generator != nullptr ? generator->ParamNameOf(inId) : std::string(); };
    std::string list;
    for (size_t i = 0; i < mBlocks.size(); ++i)
    {
        const uint32_t first = mBlocks[i].mFirst, after = first + mBlocks[i].mSize;
        list += std::string(i > 0 ? "  or " : "") + "between " + name(first) + " (id " + std::to_string(first) + ") and " +
                name(after) + " (id " + std::to_string(after) + ").\n";
    }
    return list;
}

// Fills mBlockOfIndex in parallel with the target's entries: the block family of each entry, or -1
// for one that never moves. The ids are matched against block 0 of each family, so targets must be
// added before any shift. Only a pointer to the target is kept, so the target must outlive its use
// here.
void ParamBlockSelector::AddControlled(const std::string& inTitle, DeclarativeUI::IViewControlled& ioTarget)
{
    Target target{&ioTarget, {}};
    const auto& entries = ioTarget.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const uint32_t id = entries[i].mParamId;
        int32_t found = -1;
        for (size_t b = 0; b < mBlocks.size() && id != kNoParam; ++b)
        {
            // For a block starting at 10 with size 15, id 24 belongs and 25 does not. Testing the
            // lower bound first keeps the unsigned subtraction from wrapping.
            if (id < mBlocks[b].mFirst || id - mBlocks[b].mFirst >= mBlocks[b].mSize)
                continue;
            // The search goes on after a match for this test alone. An overlap is noticed only
            // when a target holds a parameter lying in both blocks.
            if (found >= 0)
                throw CException(mName + ": blocks managed by the same param_block_selector can't overlap !", kParamBlockSelectorSource,
                                 __LINE__);
            found = int32_t(b);
        }
        if (found < 0 && id != kNoParam && !mIgnoreOutside)
            throw CException("ParamBlockSelector '" + mName + "': Bad parameter in target \"" + inTitle + "\":\n  Got param " +
                                 ioTarget.GetParamName(int32_t(id)) + " (id " + std::to_string(id) +
                                 ").\n  But expected a param " + BlockList() + "  You might want to add \"" + inTitle +
                                 "\" to the exclude list, or check the block-start-param attributes.\n",
                             kParamBlockSelectorSource, __LINE__);
        target.mBlockOfIndex.push_back(found);
    }
    mTargets.push_back(std::move(target));
}

// Walks the whole tree below the component. An excluded name drops that child together with
// everything under it, while a child that is not view controlled is still searched for deeper
// ones.
void ParamBlockSelector::AddChildrenControlled(DeclarativeUI::SmartComponent& inComponent,
                                               const std::vector<std::string>& inExclude)
{
    for (const auto& named : inComponent.GetNamedChildren())
    {
        if (named.child == nullptr || std::find(inExclude.begin(), inExclude.end(), named.name) != inExclude.end())
            continue;
        if (auto* controlled = dynamic_cast<DeclarativeUI::IViewControlled*>(named.child.get()))
            AddControlled(named.name, *controlled);
        AddChildrenControlled(*named.child, inExclude);
    }
}

void ParamBlockSelector::ParameterValueChanged(int32_t inParamId)
{
    if (uint32_t(inParamId) != mSelectorId)
        return;
    const DeclarativeUI::IParameterController* selector = ParameterEdits::ControllerAt(*this, 0);
    if (selector == nullptr)
        return;
    int32_t index = ParameterEdits::ValueIndex(*selector);
    // The first item stands for no block: choosing it leaves the targets on the block they had,
    // and item 1 becomes index 0.
    if (mFirstItemNone)
    {
        if (index == 0)
            return;
        --index;
    }
    // Compared as unsigned, a negative index counts as huge and is refused too when a maximum is
    // set. Indices past the maximum leave the current block in place.
    if (index == mCurrentIndex || (mMaxIndex >= 0 && uint32_t(index) > uint32_t(mMaxIndex)))
        return;
    SelectBlockIndex(index);
}

// Moves the targets by the difference between the new and the current index. With size 15, going
// from index 0 to 2 adds 30 to an id, and going from 2 to 1 takes 15 off. BlockUpdating brackets
// the shift with 1 and 0, and BlockUpdated comes last, when ids and mCurrentIndex agree again.
void ParamBlockSelector::SelectBlockIndex(int32_t inIndex)
{
    const int32_t steps = inIndex - mCurrentIndex;
    mBlockUpdating(1);
    for (const Target& target : mTargets)
        target.mTarget->OffsetParamIdsPerIndex([&](size_t inEntry) {
            const int32_t block = inEntry < target.mBlockOfIndex.size() ? target.mBlockOfIndex[inEntry] : -1;
            // The multiplication is unsigned so that a negative step wraps instead of overflowing:
            // -1 step of size 15 converts back to -15. Entries without a block get offset 0.
            return block >= 0 ? int32_t(uint32_t(steps) * mBlocks[size_t(block)].mSize) : 0;
        });
    mCurrentIndex = inIndex;
    mBlockUpdating(0);
    mBlockUpdated();
}

// Lists the ids the targets can take over all selectable blocks, not just the current one. Without
// a selector controller a single block is assumed. An id shared by two targets appears twice.
std::vector<uint32_t> ParamBlockSelector::GetReachableParamIds() const
{
    const DeclarativeUI::IParameterController* selector = ParameterEdits::ControllerAt(*this, 0);
    int32_t blocks = selector != nullptr ? selector->GetDiscreteValueCount() - (mFirstItemNone ? 1 : 0) : 1;
    if (mMaxIndex >= 0)
        blocks = std::min(blocks, mMaxIndex + 1);
    std::vector<uint32_t> ids;
    for (const Target& target : mTargets)
    {
        const auto& entries = target.mTarget->GetEntries();
        for (size_t i = 0; i < entries.size() && i < target.mBlockOfIndex.size(); ++i)
        {
            const int32_t block = target.mBlockOfIndex[i];
            if (block < 0 || entries[i].mParamId == kNoParam)
                continue;
            // Entries hold their shifted ids, so the distance is counted from mCurrentIndex: at
            // index 1 an entry on id 25 with size 15 gives 10 for k = 0 and 40 for k = 2.
            for (int32_t k = 0; k < blocks; ++k)
                ids.push_back(entries[i].mParamId + uint32_t(k - mCurrentIndex) * mBlocks[size_t(block)].mSize);
        }
    }
    return ids;
}

// Connects the envelope editors among the targets to BlockUpdating, so that they are told when a
// shift begins and ends. Other targets are skipped, but an editor that can't be connected is an
// error.
void ParamBlockSelector::onAllGUILoaded()
{
    for (const Target& target : mTargets)
    {
        auto* editor = dynamic_cast<BasicMultiPointEnvelopEditor*>(target.mTarget->GetControlledComponent());
        if (editor == nullptr)
            continue;
        if (!DeclarativeUI::SignalConnector(*this, *editor).Connect("BlockUpdating", "UpdatingParamBlock"))
            throw CException("Cannot connect signal BlockUpdating from ParamBlockSelector to slot UpdatingParamBlock "
                             "from BasicMultiPointEnvelopEditor",
                             "onAllGUILoaded", __LINE__);
    }
}

} // namespace Corvane::JuceCorvaneLib
