#pragma once
// Doubles for the parameter application tests: a mapping manager that records what it is asked,
// an editor view and a hardware manager that keep what they show, and a scoped edit of a shipped
// parameter's descriptor.

#include "vodizivudo/src/VST3/BaseController.h"
#include "HardwareManagerDouble.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ControllerTest
{

struct MappingManagerDouble : Corvane::VodizivUdo::IParamMappingManager
{
    std::optional<uint32_t> GetMappedParamId(uint32_t) const override { return std::nullopt; }
    std::optional<uint32_t> GetMappedParamIdAt(const std::string&, bool) const override { return std::nullopt; }
    size_t GetMappingsOfParam(uint32_t inId, MappingList& outEntries) const override
    {
        if (mMapped.count(inId) == 0)
            return 0;
        outEntries[0] = {inId, inId + 1};
        return 1;
    }
    void ClearSlot(uint32_t) override {}
    void SwapSlotRecords(uint32_t) override {}
    bool IsBusy() const override { return mBusy; }
    bool IsPartSelected(uint32_t inSlot) const override { return inSlot < 3 && mSelected[inSlot]; }
    void UpdateMacroDrivenParams(uint32_t) override { mCalls.push_back("plain"); }
    void UpdateMacroDrivenParamsFromSource(uint32_t, int32_t inKind) override
    {
        mCalls.push_back("source " + std::to_string(inKind));
    }
    void UpdateMappingTargets(uint32_t, int32_t inKind) override { mCalls.push_back("targets " + std::to_string(inKind)); }
    std::optional<uint32_t> FindDescriptorTarget(const Corvane::VodizivUdo::ParamDescriptor&, uint32_t) const override
    {
        mCalls.push_back("find");
        return mTarget;
    }
    void UpdateTarget(uint32_t inTarget, int32_t inKind) override
    {
        mCalls.push_back("target " + std::to_string(inTarget) + " " + std::to_string(inKind));
    }
    void FollowParamInSelector(uint32_t) override { mCalls.push_back("selector"); }
    bool AddTransferredParam(uint32_t inId) override { return !mTransferred.insert(inId).second; }

    bool mBusy = false;
    std::array<bool, 3> mSelected{};
    std::set<uint32_t> mMapped;
    std::optional<uint32_t> mTarget;
    std::set<uint32_t> mTransferred;
    mutable std::vector<std::string> mCalls;
};

struct EditorViewDouble : Corvane::VodizivUdo::IEditorView
{
    void ShowPartEditor(uint32_t) override {}
    void AnnounceForAccessibility(const std::string& inText) override { mAnnounced.push_back(inText); }
    std::vector<std::string> mAnnounced;
};

struct HardwareDouble : HardwareManagerDouble
{
    void ShowScreenMessage(const std::string& inText) override { mShown->push_back(inText); }
    // Owned by the test: the controller owns (and destroys) the manager.
    std::vector<std::string>* mShown = nullptr;
};

// Changes a shipped parameter's descriptor for the time of a test; every field comes back.
class DescriptorEdit
{
public:
    explicit DescriptorEdit(const Corvane::VodizivUdo::BaseParameter& inParam)
        : mDescriptor(const_cast<Corvane::VodizivUdo::ParamDescriptor&>(inParam.GetDescriptor())), mSaved(mDescriptor)
    {
    }
    ~DescriptorEdit() { mDescriptor = mSaved; }
    DescriptorEdit(const DescriptorEdit&) = delete;
    DescriptorEdit& operator=(const DescriptorEdit&) = delete;
    Corvane::VodizivUdo::ParamDescriptor* operator->() { return &mDescriptor; }

private:
    Corvane::VodizivUdo::ParamDescriptor& mDescriptor;
    Corvane::VodizivUdo::ParamDescriptor mSaved;
};

} // namespace ControllerTest
