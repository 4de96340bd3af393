/*
 * Resets, copies, cuts and swaps blocks of consecutive parameters. Create reads the blocks from
 * XML and works out which ids to bind; the slots then take block indices. With one group, an index
 * is a distance: parameter k of block b has the id mFirst + mSize * b + k. With two or more
 * groups, the index picks the group, whose blocks carry their own first ids. WorkingList hides
 * this difference from the edits, which check their indices first and hold an UndoStep while they
 * write through ParameterEdits.
 */
#include "jucecorvanelib/src/actions/ParamBlockModifier.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/actions/ParamBlockPattern.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kParamBlockModifierSource = "jucecorvanelib/src/actions/ParamBlockModifier";
constexpr int32_t kParamBlockModifierMaxInt = std::numeric_limits<int32_t>::max();
using Node = rapidxml::xml_node<char>;

// The ids of an ignore list: its "multiple_params" children, named with the first block's index.
std::vector<uint32_t> ReadIgnoreList(const Node& inList, const std::string& inName, SShared& ioShared, char inFirstIndex)
{
    std::vector<uint32_t> ids;
    // The macro stands for the first index while the names are resolved, so the ids read belong to
    // the first block. It is taken out again on both ways out, so later texts do not see it.
    ioShared.mStringConstants[ParamBlockPattern::kMacro] = std::string(1, inFirstIndex);
    try
    {
        for (const Node* entry = inList.first_node("multiple_params"); entry != nullptr;
             entry = entry->next_sibling("multiple_params"))
        {
            const auto* param = XMLUtils::GetRequiredAttribute("param", entry, nullptr, inName);
            ids.push_back(uint32_t(ParamBlockPattern::ParamId(ioShared, inName, ioShared.ResolveText(XMLUtils::AttributeText(param)))));
        }
    }
    catch (...)
    {
        ioShared.mStringConstants.erase(ParamBlockPattern::kMacro);
        throw;
    }
    ioShared.mStringConstants.erase(ParamBlockPattern::kMacro);
    // A list element that names no parameter is refused rather than taken as an empty list.
    if (ids.empty())
        throw CException("No parameters found to add to the list of parameters to ignore", kParamBlockModifierSource, __LINE__);
    // PasteBlock and SwapBlock search these lists with binary_search, which needs them sorted.
    std::sort(ids.begin(), ids.end());
    return ids;
}
} // namespace

ParamBlockModifier* ParamBlockModifier::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const auto fail = [&](const std::string& inMessage) { throw CException(inName + inMessage, kParamBlockModifierSource, __LINE__); };
    const Node* style = GetStyleNode(ioShared, XMLUtils::FindAttribute("predefined-style", inNode, nullptr));
    // Without the attribute the digits count from 1, so the first two indices are '1' and '2'.
    const int32_t startValue =
        XMLUtils::GetBoundedAttribute<int32_t>("start-value", inNode, nullptr, 1, ioShared.mDoubleConstants, kParamBlockModifierMaxInt);
    const bool letters =
        XMLUtils::GetBoolAttribute("use-alphabetical-index", inNode, nullptr, false, ioShared.mDoubleConstants);
    if (startValue < 0)
        fail(": invalid start value.");
    // An index is a single character: 8 still leaves '9' for the second one, 9 would need two
    // characters. Letters do not use the start value, so it is not limited for them.
    if (startValue >= 9 && !letters)
        fail(": can't have a start value greater than 8 (the code needs to be changed).");
    const auto* blockSizeAttribute = XMLUtils::FindAttribute("block-size", inNode, style);

    ParamBlockPattern::Options options;
    options.mActionTag = "param_block_modifier";
    options.mFirstIndex = letters ? 'A' : char('0' + startValue);
    options.mSecondIndex = letters ? 'B' : char('0' + startValue + 1);
    options.mCheckBlockStart = blockSizeAttribute == nullptr;
    // blocks and patterns grow together, so the place of a name in patterns is also the place of
    // its block.
    std::vector<Block> blocks;
    std::vector<std::string> patterns;
    const auto addBlock = [&](const std::string& inPattern) {
        const ParamBlockPattern::Block read = ParamBlockPattern::Read(inPattern, inName, ioShared, options);
        blocks.push_back({read.mFirst, read.mSize, {}, {}});
        patterns.push_back(inPattern);
    };
    // The attribute may stand several times on the node, and each one may hold a comma list, so
    // the whole attribute list is walked instead of asking for the name once.
    for (const auto* attribute = inNode->first_attribute(); attribute != nullptr; attribute = attribute->next_attribute())
        if (std::string_view(attribute->name(), attribute->name_size()) == "block-start-param")
            for (const std::string& pattern : ParamBlockPattern::SplitAtCommas(std::string(XMLUtils::AttributeText(attribute))))
                addBlock(pattern);
    // Children are taken in document order, after the attributes. A copy_ignore or swap_ignore
    // must therefore follow the block element it refers to, or its name is not found.
    for (const Node* child = inNode->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string_view element(child->name(), child->name_size());
        if (element != "block" && element != "copy_ignore" && element != "swap_ignore")
            continue;
        const std::string pattern(
            XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("block-start-param", child, nullptr, inName)));
        if (element == "block")
        {
            addBlock(pattern);
            continue;
        }
        const std::string resolved = ParamBlockPattern::ResolveLeavingMacro(pattern, ioShared);
        const auto named = std::find(patterns.begin(), patterns.end(), resolved);
        if (named == patterns.end())
            throw CException(resolved + " is not a valid param name", kParamBlockModifierSource, __LINE__);
        // If a pattern was given twice, the first block gets the list. A second list of the same
        // kind for a block replaces the earlier one.
        Block& block = blocks[size_t(named - patterns.begin())];
        (element == "copy_ignore" ? block.mCopyIgnore : block.mSwapIgnore) =
            ReadIgnoreList(*child, inName, ioShared, options.mFirstIndex);
    }
    if (blocks.empty())
        fail(": param_block_modifier needs at least one block-start-param attribute.");

    const int32_t maxBlock =
        XMLUtils::GetRequiredBoundedAttribute<int32_t>("max-block", inNode, nullptr, ioShared.mDoubleConstants, kParamBlockModifierMaxInt, inName);
    // -1 stands for no limit, so that blocks are handled in their full size; 0 is a valid limit
    // and touches no parameter.
    const int32_t blockSize =
        blockSizeAttribute != nullptr
            ? XMLUtils::ReadBoundedValue<int32_t>(*blockSizeAttribute, "block-size", ioShared.mDoubleConstants, kParamBlockModifierMaxInt, {})
            : -1;
    if (blockSizeAttribute != nullptr && blockSize < 0)
        fail(": param_block_modifier block-size must not be negative");

    std::vector<Group> groups;
    ForEachChildNode(
        *inNode, ioShared, "group",
        [&](Node& inGroup) {
            Group group;
            for (size_t n = 1;; ++n)
            {
                // The names are numbered from 1, and the first number missing or empty ends the
                // group. A gap therefore hides the names after it.
                const std::string first = XMLUtils::GetResolvedStringAttribute(
                    ioShared, "first-param-block-" + std::to_string(n), &inGroup, style, "");
                if (first.empty())
                    break;
                if (n > blocks.size())
                    fail(": a group names more first parameters than there are blocks");
                // A copy: the group's block takes its size and ignore lists from the block of the
                // same number and changes only where it starts.
                Block block = blocks[n - 1];
                const uint32_t moved = uint32_t(ParamBlockPattern::ParamId(ioShared, inName, first));
                // The ignore lists move along with the block. With a first id of 100 and an
                // ignored 103, a block moved to 140 ignores 143. Unsigned arithmetic wraps, so a
                // move down to 60 correctly gives 63.
                for (auto* list : {&block.mCopyIgnore, &block.mSwapIgnore})
                    for (uint32_t& id : *list)
                        id += moved - block.mFirst;
                // Set after the lists, which need the old first id for their distance.
                block.mFirst = moved;
                group.push_back(std::move(block));
            }
            // Copy and swap pair the blocks of two groups by position, so the groups must match in
            // number.
            if (!groups.empty() && groups.front().size() != group.size())
                fail(": every group must name as many blocks");
            groups.push_back(std::move(group));
        },
        0);
    // Without group elements the blocks themselves form the single group, and the indices run
    // through repeated blocks.
    if (groups.empty())
        groups.push_back(blocks);
    // A greater limit would reach into the parameters of the next block. An equal one is allowed.
    for (const Block& block : blocks)
        if (blockSize >= 0 && uint32_t(blockSize) > block.mSize)
            fail(": param_block_modifier block-size is greater than the size of the block");

    // The same rule as CountOf, needed here before the object exists.
    const auto count = [blockSize](const Block& inBlock) { return blockSize < 0 ? inBlock.mSize : uint32_t(blockSize); };
    std::vector<uint32_t> ids;
    // Several groups name their blocks outright, so max-block adds no ids here.
    if (groups.size() >= 2)
    {
        for (const Group& group : groups)
            for (const Block& block : group)
                for (uint32_t k = 0; k < count(block); ++k)
                    ids.push_back(block.mFirst + k);
    }
    else
    {
        // The blocks are repeated at distances of mSize, even if the limit binds fewer. A first id
        // of 100, size 10, limit 4 and max-block 3 give 100 to 103, 110 to 113 and 120 to 123.
        for (const Block& block : groups.front())
            for (int32_t b = 0; b < maxBlock; ++b)
                for (uint32_t k = 0; k < count(block); ++k)
                    ids.push_back(block.mFirst + block.mSize * uint32_t(b) + k);
    }
    // The count becomes the highest valid index, so 3 gives 2. For a count of 0 it is -1, and
    // IsValid then refuses every index.
    return new ParamBlockModifier(inName, ioShared.mParamControllerGenerator, ids, std::move(groups),
                                  maxBlock > 0 ? maxBlock - 1 : -1, blockSize);
}

// mMultiGroup is taken from mGroups because inGroups has already been moved from. This relies on
// mGroups being declared before it.
ParamBlockModifier::ParamBlockModifier(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       const std::vector<uint32_t>& inParamIds, std::vector<Group> inGroups,
                                       int32_t inMaxIndex, int32_t inBlockSizeLimit)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inParamIds, nullptr), mGroups(std::move(inGroups)),
      mMultiGroup(mGroups.size() >= 2), mMaxIndex(inMaxIndex), mBlockSizeLimit(inBlockSizeLimit)
{
    using DeclarativeUI::e_void_int;
    using DeclarativeUI::e_void_int_int;
    RegisterSlot<void(int)>("ResetBlock", e_void_int, [this](int inIndex) { ResetBlock(inIndex); });
    RegisterSlot<void(int, int)>("CutPasteBlock", e_void_int_int, [this](int inFrom, int inTo) { PasteBlock(inFrom, inTo, true); });
    RegisterSlot<void(int, int)>("CopyPasteBlock", e_void_int_int,
                                 [this](int inFrom, int inTo) { PasteBlock(inFrom, inTo, false); });
    RegisterSlot<void(int, int)>("SwapBlock", e_void_int_int, [this](int inLeft, int inRight) { SwapBlock(inLeft, inRight); });
}

bool ParamBlockModifier::RegisterSignalImpl(const std::string& inName)
{
    // Signals are made when their name is first asked for; Emit skips those that nobody wanted. An
    // unknown name gives false.
    std::unique_ptr<DeclarativeUI::Signal<void()>>* signal = inName == "BeforePaste" ? &mBeforePaste
                                                            : inName == "AfterPaste" ? &mAfterPaste
                                                            : inName == "BeforeSwap" ? &mBeforeSwap
                                                            : inName == "AfterSwap"  ? &mAfterSwap
                                                                                     : nullptr;
    if (signal == nullptr)
        return false;
    // A name asked for again keeps its signal, so connections already made to it stay valid.
    if (*signal == nullptr)
        *signal = std::make_unique<DeclarativeUI::Signal<void()>>();
    RegisterSignal(inName, DeclarativeUI::e_void_void, signal->get());
    return true;
}

void ParamBlockModifier::Emit(const std::unique_ptr<DeclarativeUI::Signal<void()>>& inSignal)
{
    if (inSignal != nullptr)
        (*inSignal)();
}

uint32_t ParamBlockModifier::CountOf(const Block& inBlock) const
{
    return mBlockSizeLimit < 0 ? inBlock.mSize : uint32_t(mBlockSizeLimit);
}

bool ParamBlockModifier::IsValid(int32_t inIndex) const
{
    // With several groups an index must also have its group: for a highest index of 7 and two
    // groups, 0 and 1 are valid.
    return inIndex >= 0 && inIndex <= mMaxIndex && (!mMultiGroup || size_t(inIndex) < mGroups.size());
}

const ParamBlockModifier::Group& ParamBlockModifier::WorkingList(int32_t inIndex, uint32_t& outBlockIndex) const
{
    // The index must have passed IsValid, as it is used unchecked. With several groups the block
    // index is 0, which cancels the mSize * b part of the callers' id sum.
    outBlockIndex = mMultiGroup ? 0 : uint32_t(inIndex);
    return mMultiGroup ? mGroups[size_t(inIndex)] : mGroups.front();
}

DeclarativeUI::IParameterController* ParamBlockModifier::Controller(uint32_t inParamId) const
{
    return ParameterEdits::ControllerOf(*this, inParamId);
}

void ParamBlockModifier::Reset(uint32_t inParamId)
{
    // Parameters without a controller, or not resettable, are left alone. A data parameter is
    // emptied, any other goes to its default value.
    DeclarativeUI::IParameterController* controller = Controller(inParamId);
    if (controller == nullptr || !ParameterEdits::IsResettable(*controller))
        return;
    if (controller->IsDataParameter())
        ParameterEdits::WriteData(*this, inParamId, {}, true);
    else
        ParameterEdits::WriteValue(*this, inParamId, true, controller->GetDefaultValue());
}

bool ParamBlockModifier::AreTwoBlocks(int32_t inFirst, int32_t inSecond, const char* inSame, const char* inDifferent) const
{
    // Both indices are checked before they are compared, so two equal invalid ones are logged as
    // invalid. A refused request changes nothing.
    for (const int32_t index : {inFirst, inSecond})
        if (!IsValid(index))
        {
            CLOG("gui", 4, "Trying to reset slot: ", index, " whereas mMaxIndex=", mMaxIndex);
            return false;
        }
    if (inFirst == inSecond)
    {
        CLOG("gui", 4, inSame, inFirst, inDifferent, inFirst);
        return false;
    }
    return true;
}

void ParamBlockModifier::ResetBlock(int32_t inIndex)
{
    if (!IsValid(inIndex))
    {
        CLOG("gui", 4, "Trying to reset slot: ", inIndex, " whereas mMaxIndex=", mMaxIndex);
        return;
    }
    // Lives until the method returns, so it spans the writes of the whole block.
    const ParameterEdits::UndoStep step(mParameterControllerGenerator, mName);
    uint32_t b = 0;
    for (const Block& block : WorkingList(inIndex, b))
        for (uint32_t k = 0; k < CountOf(block); ++k)
            Reset(block.mFirst + block.mSize * b + k);
}

void ParamBlockModifier::PasteBlock(int32_t inSource, int32_t inDestination, bool inCut)
{
    // Refused requests leave here, before an undo step is opened or a signal sent.
    if (!AreTwoBlocks(inSource, inDestination, "inSrcIdx: ", "must be different than inDestIdx:"))
        return;
    const ParameterEdits::UndoStep step(mParameterControllerGenerator, mName);
    // The paste signals belong to copying; a cut sends neither of them.
    if (!inCut)
        Emit(mBeforePaste);
    uint32_t s = 0, d = 0;
    const Group& sources = WorkingList(inSource, s);
    const Group& destinations = WorkingList(inDestination, d);
    // Blocks are paired by their place in the group. With a single group, both references are to
    // the same list and just the block indices differ.
    for (size_t j = 0; j < sources.size() && j < destinations.size(); ++j)
    {
        const Block& from = sources[j];
        const Block& to = destinations[j];
        for (uint32_t k = 0; k < CountOf(from); ++k)
        {
            // For a first id of 100 and size 10, parameter 3 goes from block 2 to block 0 as 123
            // to 103.
            const uint32_t ps = from.mFirst + from.mSize * s + k, pd = to.mFirst + to.mSize * d + k;
            // The ignore list holds ids of the first block, so the test uses mFirst + k and leaves
            // out the block's distance. Ignored parameters keep their value at the destination.
            if (!std::binary_search(from.mCopyIgnore.begin(), from.mCopyIgnore.end(), from.mFirst + k))
                if (DeclarativeUI::IParameterController* source = Controller(ps))
                {
                    if (source->IsDataParameter())
                        ParameterEdits::WriteData(*this, pd, source->GetData(), true);
                    else
                        ParameterEdits::WriteValue(*this, pd, true, source->GetValue());
                }
            // Comes after the copy, which still needs the source's value. It applies to ignored
            // parameters too, so a cut clears them without passing them on.
            if (inCut)
                Reset(ps);
        }
    }
    if (!inCut)
        Emit(mAfterPaste);
}

void ParamBlockModifier::SwapBlock(int32_t inLeft, int32_t inRight)
{
    if (!AreTwoBlocks(inLeft, inRight, "inLIdx: ", "must be different than inRIdx:"))
        return;
    const ParameterEdits::UndoStep step(mParameterControllerGenerator, mName);
    Emit(mBeforeSwap);
    uint32_t l = 0, r = 0;
    const Group& lefts = WorkingList(inLeft, l);
    const Group& rights = WorkingList(inRight, r);
    for (size_t j = 0; j < lefts.size() && j < rights.size(); ++j)
    {
        const Block& left = lefts[j];
        const Block& right = rights[j];
        // Both sides are read in full before the first write, since writing one side directly
        // would destroy the value the other side still has to receive.
        std::vector<std::pair<uint32_t, float>> values;
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> data;
        for (uint32_t k = 0; k < CountOf(left); ++k)
        {
            // The list of the left block decides for both sides; an ignored parameter stays in
            // place left and right.
            if (std::binary_search(left.mSwapIgnore.begin(), left.mSwapIgnore.end(), left.mFirst + k))
                continue;
            const uint32_t pl = left.mFirst + left.mSize * l + k, pr = right.mFirst + right.mSize * r + k;
            DeclarativeUI::IParameterController* a = Controller(pl);
            DeclarativeUI::IParameterController* b = Controller(pr);
            // A pair is swapped whole or not at all, so that no value ends up on both sides.
            if (a == nullptr || b == nullptr)
                continue;
            if (a->IsDataParameter())
            {
                const auto bytes = [](const DeclarativeUI::IParameterController& inController) {
                    // The bytes are copied out, because the writes below change the parameters
                    // they come from. A null pointer counts as empty, whatever size is given.
                    const DeclarativeUI::DataBlock block = inController.GetData();
                    return std::vector<uint8_t>(block.mData, block.mData + (block.mData != nullptr ? block.mSize : 0));
                };
                data.emplace_back(pr, bytes(*a));
                data.emplace_back(pl, bytes(*b));
            }
            else
            {
                // Crosswise: with 5 on the left and 9 on the right, the right id is noted with 5
                // and the left id with 9.
                values.emplace_back(pr, a->GetValue());
                values.emplace_back(pl, b->GetValue());
            }
        }
        // Written for one pair of blocks before the next pair is read, plain values first and data
        // after them.
        for (const auto& [id, value] : values)
            ParameterEdits::WriteValue(*this, id, false, value);
        for (const auto& [id, bytes] : data)
            ParameterEdits::WriteData(*this, id, {bytes.data(), uint32_t(bytes.size())}, false);
    }
    // Sent while the undo step is still held, as is the signal before the swap.
    Emit(mAfterSwap);
}

} // namespace Corvane::JuceCorvaneLib
