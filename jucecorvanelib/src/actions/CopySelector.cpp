#include "jucecorvanelib/src/actions/CopySelector.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/CopyIcon.h"

#include <algorithm>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kSource = "jucecorvanelib/src/actions/CopySelector";
}

CopySelector* CopySelector::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    const uint64_t count = uint64_t(std::max(ParameterEdits::RawInteger(inNode, "nb-components", 6), 0));
    auto action = std::make_unique<CopySelector>(inName, ioShared.mParamControllerGenerator, ids, count,
                                                 ParameterEdits::RawFlag(inNode, "show-on-copy"));
    action->mTransactionName = ParameterEdits::RawText(inNode, "transaction_name").value_or("");
    const auto copy = ParameterEdits::RawText(inNode, "copy-text"), copied = ParameterEdits::RawText(inNode, "copied-text"),
               paste = ParameterEdits::RawText(inNode, "paste-text");
    if (copy && copied && paste)
    {
        action->mCopyText = *copy;
        action->mCopiedText = *copied;
        action->mPasteText = *paste;
    }
    for (const auto* child = inNode->first_node("component"); child != nullptr; child = child->next_sibling("component"))
    {
        const std::string name = ParameterEdits::RawText(child, "name").value_or("");
        const auto found = ioShared.mSharedComponents.find(name);
        if (found == ioShared.mSharedComponents.end())
            throw CException("[Copy Selector] Component " + name + " does not exist.", kSource, __LINE__);
        auto* icon = dynamic_cast<CopyIcon*>(found->second);
        if (icon == nullptr)
            throw CException("[Copy Selector] Component " + name + " is not an CopyIcon.", kSource, __LINE__);
        action->mIcons.push_back(icon);
        icon->AddListener(action.get());
        icon->SetText(action->mCopyText);
    }
    action->mResetToFirstIndex =
        XMLUtils::GetBoolAttribute("reset-to-first-index", inNode, nullptr, true, ioShared.mDoubleConstants);
    return action.release();
}

CopySelector::CopySelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<uint32_t>& inParamIds, uint64_t inCount, bool inShowOnCopy)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inParamIds, nullptr), mCount(inCount),
      mGroupFlags(inCount, false), mShowOnCopy(inShowOnCopy)
{
    RegisterSlot<void()>("PasteDone", DeclarativeUI::e_void_void, [this] { PasteDone(); });
    RegisterSignal("TrigCopy", DeclarativeUI::e_void_void, &mTrigCopy);
    RegisterSignal("TrigPaste", DeclarativeUI::e_void_void, &mTrigPaste);
}

CopySelector::~CopySelector()
{
    for (CopyIcon* icon : mIcons)
        icon->RemoveListener(this);
    if (mPendingStep != nullptr)
        mPendingStep->EndTransaction();
}

void CopySelector::Write(size_t inEntry, float inValue)
{
    if (DeclarativeUI::IParameterController* controller = ParameterEdits::ControllerAt(*this, int64_t(inEntry)))
        ParameterEdits::WriteValue(*this, controller->GetParamId(), true, inValue);
}

void CopySelector::SelectIndex(uint64_t inIndex)
{
    if (DeclarativeUI::IParameterController* index = ParameterEdits::ControllerAt(*this, 0))
        Write(0, ParameterEdits::IndexValue(int32_t(inIndex), index->GetDiscreteValueCount()));
    mCurrentIndex = inIndex;
    if (mPhase == 0)
    {
        for (size_t i = 1; i <= mIcons.size(); ++i)
            Write(i, i == inIndex ? 1.0f : 0.0f);
        return;
    }
    // A paste onto an item of the source's group reaches the whole group.
    const bool group = mCurrentIndex > 0 && GroupFlag(mCurrentIndex - 1);
    for (size_t i = 1; i <= mIcons.size(); ++i)
        Write(i, (group ? GroupFlag(i - 1) : i == inIndex) ? 1.0f : 0.0f);
}

void CopySelector::RefreshIcons()
{
    for (CopyIcon* icon : mIcons)
    {
        icon->SetCopyMode(mPhase);
        icon->SetText(mPhase == 0 ? mCopyText : icon->GetIndex() == mCurrentIndex ? mCopiedText : mPasteText);
        icon->repaint();
    }
}

void CopySelector::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    auto* clicked = dynamic_cast<CopyIcon*>(inComponent);
    if (clicked == nullptr || std::find(mIcons.begin(), mIcons.end(), clicked) == mIcons.end())
        return;
    const uint64_t index = clicked->GetIndex();
    SelectIndex(index);
    if (mPhase == 0)
    {
        mTrigCopy();
        mPhase = 1;
        if (mShowOnCopy)
            for (CopyIcon* icon : mIcons)
                icon->setVisible(true);
        clicked->StartFlash();
        RefreshIcons();
        return;
    }
    DeclarativeUI::IUndoTransactions* undo =
        mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr;
    if (undo != nullptr && mPendingStep == nullptr && !undo->IsTransactionOpen())
    {
        std::string name = mTransactionName.empty() ? mName : mTransactionName;
        if (const size_t at = name.find('@'); !mTransactionName.empty() && at != std::string::npos)
            name.replace(at, 1, std::to_string(index));
        undo->BeginTransaction(name);
        mPendingStep = undo;
    }
    mTrigPaste();
}

void CopySelector::PasteDone()
{
    if (mPendingStep != nullptr)
        mPendingStep->EndTransaction();
    mPendingStep = nullptr;
    const bool group = mCurrentIndex > 0 && GroupFlag(mCurrentIndex - 1);
    for (size_t k = 0; k < mIcons.size(); ++k)
    {
        const bool pasted = group ? GroupFlag(k) : k + 1 == mCurrentIndex;
        if (pasted)
            mIcons[k]->StartFlash();
        else if (mShowOnCopy && mIcons[k]->GetStatus() != 3)
            mIcons[k]->setVisible(false);
    }
    mPhase = 0;
    if (mResetToFirstIndex)
        SelectIndex(0);
    RefreshIcons();
}

void CopySelector::ParameterValueChanged(int32_t inParamId)
{
    const auto& entries = GetEntries();
    for (size_t p = mCount + 1; p < entries.size() && p <= 2 * mCount; ++p)
        if (entries[p].mParamId == uint32_t(inParamId) && entries[p].mController != nullptr)
            mGroupFlags[p - mCount - 1] = entries[p].mController->GetValue() > 0.0f;
}

void CopySelector::onSmartComponentDestroyed(DeclarativeUI::SmartComponent*)
{
    mIcons.clear();
}

} // namespace Corvane::JuceCorvaneLib
