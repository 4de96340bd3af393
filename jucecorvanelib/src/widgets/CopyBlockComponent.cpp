/*
 * Offers the other blocks in a menu on a press and turns the chosen id into a pair of block
 * indexes for a signal. Create checks the attributes and the bound parameter;
 * UpdateAfterChildrenLoading and ParameterValueChanged fill mBlockOrder, which TargetOf reads when
 * a choice is made. Control runs from mouseDown through BuildMenu to an asynchronous callback,
 * then through Choose and TargetOf to the two signals. Blocks count from 1 in mIndex, the labels
 * and the menu ids, but from 0 in mBlockOrder and in the emitted pair.
 */
#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"

#include <limits>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCopyBlockComponentSource = "jucecorvanelib/src/widgets/CopyBlockComponent";
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// The pieces of the text at every separator, empty pieces kept.
std::vector<std::string> SplitKeepingEmpty(const std::string& inText, char inSeparator)
{
    std::vector<std::string> pieces;
    // An empty text gives no piece at all, where the code below would give one empty piece.
    // Callers read the empty list as "not set".
    if (inText.empty())
        return pieces;
    size_t start = 0;
    for (size_t at = inText.find(inSeparator); at != std::string::npos; at = inText.find(inSeparator, start))
    {
        pieces.push_back(inText.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last separator counts even when it is empty: "a,,b," gives "a", "", "b"
    // and "".
    pieces.push_back(inText.substr(start));
    return pieces;
}
} // namespace

CopyBlockComponent* CopyBlockComponent::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                               SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto& constants = ioShared.mDoubleConstants;
    const int32_t index = XMLUtils::GetRequiredBoundedAttribute<int32_t>("index", inNode, nullptr, constants, kMaxInt, inName);
    const int32_t count =
        XMLUtils::GetRequiredBoundedAttribute<int32_t>("nb-blocks", inNode, nullptr, constants, kMaxInt, inName);
    // The result is dropped here; the text that is used comes from the resolving read that
    // follows.
    XMLUtils::GetRequiredAttribute("block-name", inNode, nullptr, inName);
    const std::string blockName = XMLUtils::GetResolvedStringAttribute(ioShared, "block-name", inNode, nullptr, "");
    const bool letters = XMLUtils::GetBoolAttribute("use-letters", inNode, nullptr, false, constants);
    std::vector<std::string> indexNames =
        SplitKeepingEmpty(XMLUtils::GetResolvedStringAttribute(ioShared, "index-names", inNode, nullptr, ""), ',');

    // An empty list passes and leaves the labels to letters or numbers. Empty pieces count, so
    // "a,,c" fits three blocks.
    if (!indexNames.empty() && int32_t(indexNames.size()) != count)
        throw CException("CopyBlockComponent: index names must contain as many indexes as the number of blocks",
                         kCopyBlockComponentSource, __LINE__);
    // Held by a unique_ptr until the end, so that an exception from a check below also deletes the
    // widget.
    auto widget = std::make_unique<CopyBlockComponent>(inName, ioShared.mParamControllerGenerator,
                                                       uint32_t(parameter.mParamId), blockName, index, count, letters,
                                                       std::move(indexNames));
    if (const DeclarativeUI::IParameterController* bound = ParameterEdits::ControllerAt(*widget, 0))
    {
        if (!bound->IsDataParameter())
            throw CException("CopyBlockComponent: parameter should be a data.", kCopyBlockComponentSource, __LINE__);
        // Fewer bytes than blocks pass: with four blocks, three bytes are accepted and five throw.
        if (int64_t(bound->GetDataSize()) > count)
            throw CException("CopyBlockComponent: parameter data size > number of slot. Should be " +
                                 std::to_string(count) + " bytes.",
                             kCopyBlockComponentSource, __LINE__);
    }
    if (parameter.mParamId != -1)
        IViewControlled::ResetParamIds(inNode, inName, ioShared, parameter, *widget, false);
    std::vector<std::string> items = GetAttributeStringList(ioShared, "menu-item-names", inNode, nullptr, ";");
    if (!items.empty() && int32_t(items.size()) != count)
        throw CException("The number of item names (" + std::to_string(items.size()) +
                             ") must be the same than the number of block (" + std::to_string(count) + ")",
                         kCopyBlockComponentSource, __LINE__);
    widget->mMenuItemNames = std::move(items);
    widget->SetToggleAttributes(ReadToggleAttributes(inNode, ioShared));
    // From here the caller owns the widget.
    return widget.release();
}

CopyBlockComponent::CopyBlockComponent(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       uint32_t inParamId, std::string inBlockName, int32_t inIndex, int32_t inBlockCount,
                                       bool inUseLetters, std::vector<std::string> inIndexNames)
    : Button(inName, false), IViewControlled(inGenerator, {inParamId}, this), mBlockName(std::move(inBlockName)),
      mIndex(inIndex), mBlockCount(inBlockCount), mUseLetters(inUseLetters), mIndexNames(std::move(inIndexNames))
{
    // The value counts from 1. One that names no block, such as 0, makes BuildMenu leave no entry
    // out.
    RegisterSlot<void(int)>("SetIndex", DeclarativeUI::e_void_int, [this](int inValue) { mIndex = inValue; });
    RegisterSignal("PerformCopyPaste", DeclarativeUI::e_void_int_int, &mCopySignal);
    RegisterSignal("CopyItemClickedVoid", DeclarativeUI::e_void_void, &mClickedSignal);
}

bool CopyBlockComponent::RegisterSlotImpl(const std::string& inName)
{
    if (inName != "SetMenuItemNames")
        return Button::RegisterSlotImpl(inName);
    // Unlike the attribute read in Create, the slot takes a list of any length. An empty text
    // clears the list, which brings the generated texts back.
    RegisterSlot<void(const std::string&)>("SetMenuItemNames", DeclarativeUI::e_void_string,
                                           [this](const std::string& inText) { mMenuItemNames = SplitKeepingEmpty(inText, ';'); });
    return true;
}

void CopyBlockComponent::UpdateAfterChildrenLoading()
{
    if (HasParameterController())
    {
        // Starts from the identity order, 0, 1, 2, 3 for four blocks, so that TargetOf has a full
        // order to read until ParameterValueChanged replaces it.
        mBlockOrder.clear();
        for (int32_t k = 0; k < mBlockCount; ++k)
            mBlockOrder.push_back(uint8_t(k));
    }
    Button::UpdateAfterChildrenLoading();
}

void CopyBlockComponent::ParameterValueChanged(int32_t /*inParamId*/)
{
    const DeclarativeUI::IParameterController* bound = ParameterEdits::ControllerAt(*this, 0);
    if (bound == nullptr)
        return;
    const DeclarativeUI::DataBlock data = bound->GetData();
    // The bytes are copied, so later lookups do not depend on the controller's buffer. A null
    // pointer makes the range zero bytes long and leaves the order empty.
    mBlockOrder.assign(data.mData, data.mData + (data.mData != nullptr ? data.mSize : 0));
}

std::string CopyBlockComponent::Label(int32_t inBlock) const
{
    // Index names win over letters and numbers; a block outside the list gets an empty label.
    if (!mIndexNames.empty())
        return inBlock >= 1 && size_t(inBlock) <= mIndexNames.size() ? mIndexNames[size_t(inBlock - 1)] : std::string();
    // Block 1 gives "A" and block 26 gives "Z"; a number outside that range gives "0".
    if (mUseLetters)
        return inBlock >= 1 && inBlock <= 26 ? std::string(1, char('A' + inBlock - 1)) : std::string("0");
    return std::to_string(inBlock);
}

juce::PopupMenu CopyBlockComponent::BuildMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&const_cast<CopyBlockComponent*>(this)->getLookAndFeel());
    for (int32_t k = 1; k <= mBlockCount; ++k)
    {
        // The widget's own block is left out without renumbering the rest: with mIndex 2 of four
        // blocks the ids are 1, 3 and 4.
        if (k == mIndex)
            continue;
        // A list set by "SetMenuItemNames" may be short: the missing entries take the generated text.
        const std::string text = size_t(k) <= mMenuItemNames.size() ? mMenuItemNames[size_t(k - 1)]
                                                                    : "Copy to " + mBlockName + " " + Label(k);
        menu.addItem(k, text, true, false);
    }
    return menu;
}

void CopyBlockComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    Button::mouseDown(inEvent);
    if (!isEnabled() && !GetReactToMouseWhenDisabled())
        return;
    // Built anew at each press, because the slots can change mIndex and the item names in between.
    mMenu = BuildMenu();
    // Plug-in hosts allow no modal loop: the choice arrives once the menu closes.
    mMenu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                        [safe = juce::Component::SafePointer<CopyBlockComponent>(this)](int inChoice) {
                            // The widget may be deleted while the menu is open; the SafePointer
                            // then reads as null.
                            if (safe == nullptr)
                                return;
                            safe->Choose(inChoice);
                            safe->repaint();
                        });
}

int32_t CopyBlockComponent::TargetOf(int32_t inItemId) const
{
    const int32_t source = mIndex - 1;
    if (!HasParameterController())
        return inItemId - 1;
    // Turns the id into a place among the other blocks, counted from 0. Ids above mIndex drop by
    // one more because the own block has no entry: with mIndex 2, item 1 gives 0, item 3 gives 1
    // and item 4 gives 2.
    const int32_t position = (0 < mIndex && mIndex < inItemId && mIndex <= mBlockCount) ? inItemId - 2 : inItemId - 1;
    std::vector<int32_t> others(size_t(std::max(mBlockCount - 1, 0)), 0);
    size_t filled = 0;
    // Lists the blocks in parameter order without the source. With mIndex 2 and the order 2, 0, 3,
    // 1 the list is 2, 0, 3, so item 3 (position 1) targets block 0. The size test stops the
    // writes when the order holds more other blocks than there are places.
    for (const uint8_t block : mBlockOrder)
        if (int32_t(block) != source && filled < others.size())
            others[filled++] = block;
    // Both lookups below depend on these ranges: source indexes mBlockOrder and position indexes
    // others.
    if (source < 0 || size_t(source) >= mBlockOrder.size() || position < 0 || position >= mBlockCount - 1)
        return position;
    const int32_t target = others[size_t(position)];
    return target == source ? mBlockOrder[size_t(source)] : target;
}

void CopyBlockComponent::Choose(int32_t inItemId)
{
    if (inItemId < 1 || inItemId > mBlockCount)
        return;
    // A named local, so that the step stays open until the function returns and encloses what the
    // connected slots do in both signals.
    ParameterEdits::UndoStep step(mParameterControllerGenerator, "Copy " + mBlockName + " " + Label(mIndex) + " into " +
                                                                        mBlockName + " " + Label(inItemId));
    mCopySignal(mIndex - 1, TargetOf(inItemId));
    mClickedSignal();
}

} // namespace Corvane::JuceCorvaneLib
