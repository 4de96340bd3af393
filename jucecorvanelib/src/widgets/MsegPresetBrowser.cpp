/*
 * Shows a scrolling window of preset buttons and turns a click on one into a preset load through
 * the linked manager. UpdateAfterChildrenLoading collects the child components and listens to the
 * buttons; InitAfterAllGUILoaded then needs the manager to be linked already and checks it against
 * them. Scrolling moves mFirstVisible and RefreshButtons applies it to the buttons. Separately,
 * the bound parameter sets mTarget, which LoadPreset passes to the manager along with the index of
 * the clicked button.
 */
#include "jucecorvanelib/src/widgets/MsegPresetBrowser.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;
using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;

namespace
{
constexpr const char* kMsegPresetBrowserSource = "jucecorvanelib/src/widgets/MsegPresetBrowser";
}

// At most one parameter is bound: the first of a list, otherwise the single id. With neither, the
// browser is still created and mTarget keeps its initial 0.
MsegPresetBrowser* MsegPresetBrowser::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids;
    if (!parameters.mParamIds.empty())
        ids.push_back(parameters.mParamIds.front());
    else if (parameters.mParamId != -1)
        ids.push_back(uint32_t(parameters.mParamId));
    uint64_t step = 1;
    if (const auto* attribute = inNode->first_attribute("scroll-step"))
        step = uint64_t(std::atoi(attribute->value()));
    bool indexAtZero = false;
    if (const auto* attribute = inNode->first_attribute("index-at-zero"))
        indexAtZero = xml_tools::ParseBool(attribute->value(), inNode->name(), "index-at-zero");
    return new MsegPresetBrowser(inName, ioShared.mParamControllerGenerator, ids, step, indexAtZero);
}

MsegPresetBrowser::MsegPresetBrowser(const std::string& inName,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     const std::vector<uint32_t>& inParamIds, uint64_t inScrollStep,
                                     bool inIndexAtZero)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mScrollStep(inScrollStep),
      mIndexAtZero(inIndexAtZero)
{
    RegisterSignal("PresetLoaded", SignatureIndexOf<void()>, &mPresetLoadedSignal);
}

// The buttons are not owned here, so this object has to be removed from their listeners before it
// goes. Pointers already dropped by onSmartComponentDestroyed are not touched.
MsegPresetBrowser::~MsegPresetBrowser()
{
    mSlots.clear();
    for (SmartComponent* button : mPresetButtons)
        button->RemoveListener(this);
    for (SmartComponent* scroll : {mLeftScroll, mRightScroll})
        if (scroll != nullptr)
            scroll->RemoveListener(this);
    mPresetLoadedSignal.disconnect_all_slots();
}

// May run with no slots or preset buttons, but both scroll buttons are required. Numbering starts
// at 1 and stops at the first gap, so with _Slot1, _Slot2 and _Slot4 just two slots are found.
void MsegPresetBrowser::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    mLeftScroll = FindChild(name + "_ScrollLeft", false);
    if (mLeftScroll == nullptr)
        throw CException("Mseg Preset Browser : No left scroll button defined", kMsegPresetBrowserSource, __LINE__);
    mLeftScroll->AddListener(this);
    mRightScroll = FindChild(name + "_ScrollRight", false);
    if (mRightScroll == nullptr)
        throw CException("Mseg Preset Browser : No right scroll button defined", kMsegPresetBrowserSource, __LINE__);
    mRightScroll->AddListener(this);
    mSlots.clear();
    for (int k = 1;; ++k)
    {
        SmartComponent* slot = FindChild(name + "_Slot" + std::to_string(k), false);
        if (slot == nullptr)
            break;
        mSlots.push_back(slot);
    }
    // On a repeated call the buttons found earlier are released first, so that none gets this
    // listener twice.
    for (SmartComponent* button : mPresetButtons)
        button->RemoveListener(this);
    mPresetButtons.clear();
    for (int k = 1;; ++k)
    {
        SmartComponent* button = FindChild(name + "_Preset" + std::to_string(k), false);
        if (button == nullptr)
            break;
        button->AddListener(this);
        mPresetButtons.push_back(button);
    }
}

void MsegPresetBrowser::InitAfterAllGUILoaded(SShared& ioShared)
{
    if (mManager == nullptr)
        throw CException("Mseg Preset Browser : no manager linked.", kMsegPresetBrowserSource, __LINE__);
    // A button's index is used directly as the preset index, so the two counts must agree.
    if (mManager->GetPresetCount() != mPresetButtons.size())
        throw CException("Mseg Preset Browser : Number of buttons and presets don't match.", kMsegPresetBrowserSource, __LINE__);
    SmartComponent* popup = GetRequiredComponent(ioShared, "MessagePopup", "MsegPresetBrowser", {});
    mMessagePopup = dynamic_cast<IMessagePopup*>(popup);
    if (mMessagePopup == nullptr)
        throw CException("[MsegPresetBrowser] Component MessagePopup is not a message popup", kMsegPresetBrowserSource, __LINE__);
    RefreshButtons();
}

// The base layout runs first because the buttons copy the bounds of the slots. The test covers
// layout passes that come before the children are collected.
void MsegPresetBrowser::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    if (!mSlots.empty() && !mPresetButtons.empty() && mLeftScroll != nullptr && mRightScroll != nullptr)
        RefreshButtons();
}

// Button i goes to slot i - mFirstVisible: with 3 slots and a first visible index of 2, buttons 2,
// 3 and 4 fill slots 0, 1 and 2. The others are hidden and sent to the back.
void MsegPresetBrowser::RefreshButtons()
{
    if (mLeftScroll == nullptr || mRightScroll == nullptr)
        return;
    const uint64_t slots = mSlots.size();
    for (size_t i = 0; i < mPresetButtons.size(); ++i)
    {
        SmartComponent& button = *mPresetButtons[i];
        if (i >= mFirstVisible && i < mFirstVisible + slots)
        {
            button.setVisible(true);
            // Passing false raises the button without taking the keyboard focus.
            button.toFront(false);
            button.setBounds(mSlots[size_t(i - mFirstVisible)]->getBounds());
        }
        else
        {
            button.setVisible(false);
            button.toBack();
        }
    }
    // A scroll button is disabled once the window touches its end of the list.
    mLeftScroll->setEnabled(mFirstVisible != 0);
    mRightScroll->setEnabled(mFirstVisible + slots != mPresetButtons.size());
}

// Maps the value to a step by truncation: with 4 steps, 0.5 gives 2, while 1.0 gives 4 and is
// capped at 3. Without a controller the previous target stays.
void MsegPresetBrowser::ParameterValueChanged(int32_t)
{
    const DeclarativeUI::IParameterController* controller =
        mParamControllers.empty() ? nullptr : GetParameterControllerAtIndex(0);
    if (controller == nullptr)
        return;
    const int32_t steps = std::max(controller->GetDiscreteValueCount(), 1);
    const int64_t step = std::min<int64_t>(int64_t(controller->GetValue() * float(steps)), steps - 1);
    // With "index-at-zero" the target equals the step; otherwise it is one lower, so step 0 gives
    // -1 and step 3 gives 2.
    mTarget = step + (mIndexAtZero ? 1 : 0) - 1;
}

void MsegPresetBrowser::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    const uint64_t slots = mSlots.size();
    const uint64_t presets = mPresetButtons.size();
    // Must precede the comparisons, since the scroll pointers may be null and a null component
    // would then match one.
    if (inComponent == nullptr)
        return;
    if (inComponent == mLeftScroll)
    {
        if (mFirstVisible != 0)
        {
            // The indices are unsigned, so the comparison keeps the subtraction from wrapping:
            // from 2 with a step of 3 the window goes to 0.
            mFirstVisible = mFirstVisible < mScrollStep ? 0 : mFirstVisible - mScrollStep;
            RefreshButtons();
        }
        return;
    }
    if (inComponent == mRightScroll)
    {
        if (mFirstVisible + slots != presets)
        {
            // The last move is shortened to keep the slots filled: with 10 presets, 4 slots, a
            // first index of 5 and a step of 3, the result is min(6, 8) = 6.
            mFirstVisible = std::min(presets - slots, mFirstVisible + mScrollStep);
            RefreshButtons();
        }
        return;
    }
    for (size_t i = 0; i < mPresetButtons.size(); ++i)
        if (mPresetButtons[i] == inComponent)
            LoadPreset(i);
}

// Opens an undo transaction only if none is open; otherwise the load happens inside the caller's
// transaction, which is left for the caller to end.
void MsegPresetBrowser::LoadPreset(size_t inIndex)
{
    if (mManager == nullptr)
        return;
    DeclarativeUI::IUndoTransactions* undo =
        mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr;
    const bool opened = undo != nullptr && !undo->IsTransactionOpen();
    if (opened)
    {
        undo->BeginTransaction("MSEG Envelope : Preset Load");
        // The same function is given for both sides of the recorded change, so that the signal can
        // accompany the transaction in either direction. The direct call after a successful load
        // below announces the load itself.
        const auto loaded = [this] {
            mPresetLoadedSignal();
            return true;
        };
        undo->AddFunctionChange(loaded, loaded, "MSEG Envelope : Preset Load");
    }
    // On failure the signal is not sent from here, and the manager's last error is shown if the
    // popup has been found.
    if (mManager->LoadPreset(inIndex, mTarget))
        mPresetLoadedSignal();
    else if (mMessagePopup != nullptr)
    {
        const std::string text = LocalPresetManager::ErrorText(mManager->GetLastError());
        mMessagePopup->SetType(4);
        mMessagePopup->SetMessage(text);
        mMessagePopup->FitToMessage(text);
        mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
        mMessagePopup->Open();
    }
    // Reached after a failed load too, so a transaction opened here does not stay open.
    if (opened)
        undo->EndTransaction();
}

// Whichever component is destroyed, all button pointers are dropped. RefreshButtons then returns
// at once and UpdateLayout skips it, so neither uses a stale button pointer.
void MsegPresetBrowser::onSmartComponentDestroyed(SmartComponent*)
{
    mPresetButtons.clear();
    mLeftScroll = nullptr;
    mRightScroll = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
