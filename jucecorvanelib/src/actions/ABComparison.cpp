/*
 * Exchanges two parameter settings through the parameters' controllers. Create turns the node's
 * named parameters into an id list, and the constructor binds those ids and splits them into plain
 * values and data blocks. From then on ParameterValueChanged keeps the current copy in step with
 * the controllers, so SwitchStates can put that copy aside while it writes the stored one out, and
 * DuplicateCurrentState can copy it over the stored one. The id list has to end with the view
 * parameter: ComparedIds, Create and the constructor share that rule. Until a change or
 * ResyncStates reads the controllers, both copies hold starting values only.
 */
#include "jucecorvanelib/src/actions/ABComparison.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IParameterController;
using DeclarativeUI::IParameterControllerGenerator;

namespace
{
// Ids with the top bit set are internal; those below are host ids.
constexpr uint32_t kFirstInternal = 0x80000000u;
} // namespace

ABComparison* ABComparison::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // The later of two entries of one name counts.
    std::map<std::string, uint32_t> named;
    // The two lists run in parallel, so the shorter one bounds the loop.
    for (size_t i = 0; i < parameters.mParamNames.size() && i < parameters.mParamIds.size(); ++i)
        named[parameters.mParamNames[i]] = parameters.mParamIds[i];
    // Entered after the list, so the node's own parameter wins over a list entry of the same name.
    if (!parameters.mName.empty() && parameters.mParamId != -1)
        named[parameters.mName] = uint32_t(parameters.mParamId);
    const auto lastHost = named.find("LastVSTParam");
    const auto lastInternal = named.find("LastInternalParam");
    const auto view = named.find("ABView");
    if (lastHost == named.end() || lastInternal == named.end() || view == named.end() ||
        ioShared.mParamControllerGenerator == nullptr)
        throw CException("[AB Comparison] last VST, last Internal, AB View, and preset loading params must be defined.",
                         "Create", 0);
    std::vector<uint32_t> ids =
        ComparedIds(*ioShared.mParamControllerGenerator, lastHost->second, lastInternal->second, view->second);
    const auto loading = named.find("PresetLoading");
    if (loading == named.end())
        return new ABComparison(inName, ioShared.mParamControllerGenerator, ids);
    // Bound, so that its changes are heard, but not compared.
    ids.erase(std::remove(ids.begin(), ids.end() - 1, loading->second), ids.end() - 1);
    // Inserted before the last element, since the constructor takes the last id as the view
    // parameter. With ids 0, 1, 2, 7 (7 the view) and loading id 1, the list becomes 0, 2, 1, 7.
    ids.insert(ids.end() - 1, loading->second);
    return new ABComparison(inName, ioShared.mParamControllerGenerator, ids, loading->second);
}

// Host ids come first and internal ids after them, so the list ascends up to the view id, which is
// added even if it is no setting parameter. The result is therefore never empty.
std::vector<uint32_t> ABComparison::ComparedIds(IParameterControllerGenerator& inGenerator, uint32_t inLastHost,
                                                uint32_t inLastInternal, uint32_t inView)
{
    std::vector<uint32_t> ids;
    if (inLastHost < kFirstInternal)
        for (uint32_t id = 0; id <= inLastHost; ++id)
            if (id != inView && inGenerator.IsSettingParameter(id))
                ids.push_back(id);
    // The test against 0 ends the loop when the last id is 0xFFFFFFFF: the increment then wraps to
    // 0, which would still be below the limit.
    if (inLastInternal >= kFirstInternal)
        for (uint32_t id = kFirstInternal; id <= inLastInternal && id != 0; ++id)
            if (id != inView && inGenerator.IsSettingParameter(id))
                ids.push_back(id);
    ids.push_back(inView);
    return ids;
}

ABComparison::ABComparison(const std::string& inName, IParameterControllerGenerator* inGenerator,
                           const std::vector<uint32_t>& inParamIds, uint32_t inLoadingParam)
    : IViewControlled(inGenerator, inParamIds, nullptr),
      ISmartComponentListener(inName),
      mLoadingParam(inLoadingParam),
      mAlive(std::make_shared<ABComparison*>(this))
{
    RegisterSlot<void()>("SwitchStates", DeclarativeUI::e_void_void, [this] { SwitchStates(); });
    RegisterSlot<void()>("DuplicateState", DeclarativeUI::e_void_void, [this] { DuplicateCurrentState(); });
    RegisterSignal("StartSwitchingStates", DeclarativeUI::e_void_int, &mStartSwitchingStates);
    mViewParam = inParamIds.empty() ? kNoParam : inParamIds.back();
    mControllers.reserve(GetEntries().size());
    // These are bare pointers, valid only while the entries keep their controllers.
    for (const ParamControllerEntry& entry : GetEntries())
        if (entry.mController != nullptr)
            mControllers.emplace_back(entry.mParamId, entry.mController.get());
    // The compared ids come ascending (the view parameter last, wherever its id lies): the maps
    // below fill at their ends without a search each.
    std::stable_sort(mControllers.begin(), mControllers.end(),
                     [](const auto& inA, const auto& inB) { return inA.first < inB.first; });
    // The sort is stable, so of two entries with one id the first bound stays.
    mControllers.erase(std::unique(mControllers.begin(), mControllers.end(),
                                   [](const auto& inA, const auto& inB) { return inA.first == inB.first; }),
                       mControllers.end());
    // Leaves out the last id, so a switch does not exchange the view parameter. Writing the bound
    // as i + 1 also copes with an empty list, where size() - 1 would wrap around. The loading id
    // may stand out of order here, but it is skipped below and does not disturb the insertion at
    // the end.
    for (size_t i = 0; i + 1 < inParamIds.size(); ++i)
    {
        const uint32_t id = inParamIds[i];
        const IParameterController* controller = Controller(id);
        if (controller == nullptr || id == mLoadingParam)
            continue;
        if (controller->IsDataParameter())
            mData.insert_or_assign(mData.end(), id, std::make_unique<DataEntry>());
        else
        {
            mCurrentValues.insert_or_assign(mCurrentValues.end(), id, 0.0f);
            mStoredValues.insert_or_assign(mStoredValues.end(), id, controller->GetDefaultValue());
        }
    }
}

// Undo steps hold only a weak pointer to mAlive, so once it is cleared and released their calls do
// nothing.
ABComparison::~ABComparison()
{
    DisconnectIncoming();
    *mAlive = nullptr;
}

IParameterController* ABComparison::Controller(uint32_t inParamId) const
{
    const auto found = std::lower_bound(mControllers.begin(), mControllers.end(), inParamId,
                                        [](const auto& inEntry, uint32_t inId) { return inEntry.first < inId; });
    return found == mControllers.end() || found->first != inParamId ? nullptr : found->second;
}

// Asks the controller for its present size at each call: a block of 6000 bytes gives 5120, an
// unbound id gives 0 and so copies nothing.
uint32_t ABComparison::DataLength(uint32_t inParamId) const
{
    const IParameterController* controller = Controller(inParamId);
    return controller == nullptr ? 0 : std::min(controller->GetData().mSize, kMaxDataSize);
}

void ABComparison::ParameterValueChanged(int32_t inParamId)
{
    // While SwitchStates runs, a notification from its own SetData would put B into mCurrent
    // before A has been saved from there, and A would be lost.
    if (mSwitching)
        return;
    // Internal ids arrive as negative numbers; the cast restores them, -2147483648 becoming
    // 0x80000000.
    const uint32_t id = uint32_t(inParamId);
    IParameterController* controller = Controller(id);
    if (controller == nullptr)
        return;
    if (id == mLoadingParam)
    {
        // Only the fall from loading to not loading resyncs. The loading id is in neither map, so
        // the calls ResyncStates makes back into this method do not reach this branch.
        const bool loading = controller->GetValue() > 0.5f;
        if (mLoading && !loading)
            ResyncStates();
        mLoading = loading;
        return;
    }
    if (const auto value = mCurrentValues.find(id); value != mCurrentValues.end())
    {
        value->second = controller->GetValue();
        return;
    }
    if (const auto data = mData.find(id); data != mData.end())
    {
        const DeclarativeUI::DataBlock block = controller->GetData();
        const uint32_t length = std::min(block.mSize, kMaxDataSize);
        // A null or empty block leaves the bytes kept earlier as they are.
        if (block.mData != nullptr && length > 0)
        {
            std::memcpy(data->second->mSwap.data(), block.mData, length);
            std::memcpy(data->second->mCurrent.data(), block.mData, length);
        }
    }
}

void ABComparison::WriteValue(uint32_t inParamId, float inValue)
{
    IParameterController* controller = Controller(inParamId);
    if (controller == nullptr)
        return;
    // An edit of its own for the host: its automation and undo see a complete gesture.
    controller->BeginGesture();
    controller->SetValue(false, inValue);
    controller->EndGesture();
}

// Mirrors the value, 0 becoming 1 and 1 becoming 0. Only the undo and redo of a switch call it.
void ABComparison::FlipViewParam()
{
    if (IParameterController* view = Controller(mViewParam))
        WriteValue(mViewParam, 1.0f - view->GetValue());
}

// The wrapped call usually captures this, so the check has to come before it. The result is true
// even when the action is gone and nothing ran.
std::function<bool()> ABComparison::WhileAlive(std::function<void()> inCall) const
{
    std::weak_ptr<ABComparison*> alive = mAlive;
    return [alive, call = std::move(inCall)] {
        if (const auto self = alive.lock(); self && *self != nullptr)
            call();
        return true;
    };
}

void ABComparison::SwitchStates()
{
    DeclarativeUI::IUndoTransactions* undo =
        mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr;
    bool suspended = false;
    if (undo != nullptr && undo->IsRecording() && !undo->IsApplyingChange())
    {
        // A switch is its own inverse, so one function serves as both undo and redo.
        const auto again = [this] {
            SwitchStates();
            FlipViewParam();
        };
        undo->BeginTransaction("Switch A / B");
        undo->AddFunctionChange(WhileAlive(again), WhileAlive(again), "Switch A / B");
        undo->EndTransaction();
        // Keeps the parameter writes below from being recorded as steps of their own beside the
        // switch.
        undo->SetRecording(false);
        suspended = true;
    }
    mStartSwitchingStates(1);
    mSwitching = true;

    std::map<uint32_t, float> kept = mCurrentValues;
    for (const auto& [id, value] : mStoredValues)
    {
        const auto current = kept.emplace(id, 0.0f).first;
        // Equal values are not written, so the host sees gestures only for real differences: A 0.3
        // and B 0.7 writes 0.7, while 0.3 and 0.3 writes nothing.
        if (value != current->second)
            WriteValue(id, value);
    }
    mCurrentValues = mStoredValues;
    mStoredValues = std::move(kept);

    for (auto& [id, entry] : mData)
    {
        // Read before SetData, so the same number of bytes is sent and exchanged. The controller
        // gets B first, then the two blocks trade places through mSwap.
        const uint32_t length = DataLength(id);
        if (IParameterController* controller = Controller(id); controller != nullptr && length > 0)
            controller->SetData({entry->mStored.data(), length}, false);
        std::memcpy(entry->mSwap.data(), entry->mStored.data(), length);
        std::memcpy(entry->mStored.data(), entry->mCurrent.data(), length);
        std::memcpy(entry->mCurrent.data(), entry->mSwap.data(), length);
    }

    mSwitching = false;
    mStartSwitchingStates(0);
    // Only a call that turned recording off turns it on again; one run from the history leaves it
    // alone.
    if (suspended)
        undo->SetRecording(true);
}

void ABComparison::DuplicateCurrentState()
{
    DeclarativeUI::IUndoTransactions* undo =
        mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr;
    if (undo != nullptr && !undo->IsApplyingChange())
    {
        // Snapshot of B before it is overwritten, shared so that copies of the undo function need
        // not copy the blocks. A needs none, because duplicating does not change it.
        auto values = std::make_shared<std::map<uint32_t, float>>(mStoredValues);
        auto blocks = std::make_shared<std::map<uint32_t, Block>>();
        for (const auto& [id, entry] : mData)
            (*blocks)[id] = entry->mStored;
        const auto restore = [this, values, blocks] {
            mStoredValues = *values;
            for (auto& [id, entry] : mData)
                if (const auto block = blocks->find(id); block != blocks->end())
                    std::memcpy(entry->mStored.data(), block->second.data(), DataLength(id));
        };
        undo->BeginTransaction("Duplicate A / B");
        // Redo runs the duplication again, copying A as it stands at that moment.
        undo->AddFunctionChange(WhileAlive([this] { DuplicateCurrentState(); }), WhileAlive(restore),
                                "Duplicate A / B");
        undo->EndTransaction();
    }
    CopyCurrentOverStored();
}

void ABComparison::CopyCurrentOverStored()
{
    mStoredValues = mCurrentValues;
    for (auto& [id, entry] : mData)
        std::memcpy(entry->mStored.data(), entry->mCurrent.data(), DataLength(id));
}

// Sends each id through ParameterValueChanged, which reads the controller, so it has no effect on
// A while mSwitching is set. The ids are gathered first because that method writes into the maps.
void ABComparison::ResyncStates()
{
    std::vector<uint32_t> ids;
    for (const auto& [id, value] : mCurrentValues)
        ids.push_back(id);
    for (const auto& [id, entry] : mData)
        ids.push_back(id);
    for (const uint32_t id : ids)
        ParameterValueChanged(int32_t(id));
    // Opening the editor is not an edit: no undo step.
    CopyCurrentOverStored();
}

} // namespace Corvane::JuceCorvaneLib
