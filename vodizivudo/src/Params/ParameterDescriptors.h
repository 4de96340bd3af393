#pragma once
// The descriptor table of one instrument: its VST and internal parameters, indexed by
// position, name, engine index and MIDI controller, and pre-sorted by persistence behaviour.
//
// Filled once by the content loader's task (one thread), then only read, from any thread,
// without locks. Descriptors live in deques so the references held by the pre-sorted lists stay
// valid however many descriptors are appended.

#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/Params/NumericConstants.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::MappingTools
{
class IPotardMappingCustom;
}

namespace Corvane::VodizivUdo
{

constexpr uint32_t kInternalParamBit = 0x80000000u;
constexpr uint32_t kParamIdSlotFactor = 1000000u;
// Parameters appended by the loader after the XML's own: 94 reserved VST parameters and 63
// automatic internal ones.
constexpr uint32_t kReservedVstParamCount = 94;
constexpr uint32_t kAutomaticInternalParamCount = 63;
constexpr uint32_t kMidiHelperChannels = 16;
constexpr uint32_t kMidiHelperControllers = 130;

inline bool IsInternalIndex(uint32_t inIndex) noexcept
{
    return (inIndex & kInternalParamBit) != 0;
}

class ParameterDescriptors
{
public:
    using IndexedDescriptor = std::pair<uint32_t, const ParamDescriptor*>;
    using IndexedList = std::vector<IndexedDescriptor>;

    enum class List
    {
        kVst,
        kInternal,
    };

    // Persistence lists of one transmission group (indexes without bit 31).
    struct TransmissionGroup
    {
        IndexedList mState;
        IndexedList mPreset;
    };

    ParameterDescriptors();
    ~ParameterDescriptors();
    ParameterDescriptors(const ParameterDescriptors&) = delete;
    ParameterDescriptors& operator=(const ParameterDescriptors&) = delete;

    // --- Filling (the content loader's thread) ---
    void Reserve(size_t inVstCount, size_t inInternalCount);
    // Throws CException "<name>: duplicate parameter name." before anything is appended.
    void AddDescriptor(List inList, ParamDescriptor inDescriptor, uint32_t inIndex);
    // Next index of the list: its length, with bit 31 for the internal list.
    uint32_t NextIndex(List inList) const;
    ItemList* CreateItemList();
    // Throws CException "Custom mapping '<name>' already defined".
    void AddCustomMapping(const std::string& inName, std::unique_ptr<MappingTools::IPotardMappingCustom> inMapping);
    MappingTools::IPotardMappingCustom* FindCustomMapping(const std::string& inName) const;
    void RegisterMidiController(const std::string& inName, int32_t inController);
    void RegisterChannelController(const std::string& inName, int32_t inChannel, int32_t inController);
    bool SetDescriptorPlugInsBinding(uint32_t inParamIndex, std::optional<uint32_t> inSecondEngineIndex,
                                     uint32_t inEngineIndex);
    bool SetShouldBeSentToEngine(uint32_t inParamIndex, bool inShouldBeSent);
    void SetFirstMIDIHelper(uint32_t inIndex) { mFirstMIDIHelper = inIndex; }
    // The indexes [inFirst, inEnd) of the list that the loader's own parameters hold (internal ones
    // with or without their bit).
    void SetLoaderRange(List inList, uint32_t inFirst, uint32_t inEnd);
    void SetVersion(uint8_t inMajor, uint8_t inMinor, uint8_t inBugfix) { mVersion = {inMajor, inMinor, inBugfix}; }
    void SetGeneratedVersion(std::string inText) { mGeneratedVersion = std::move(inText); }
    // The loader's mandatory checks adjust the flags of a few descriptors after they were read;
    // the persistence lists are refiled so they keep agreeing with the flags. False when the
    // name is unknown.
    bool ModifyFlags(const std::string& inName, uint64_t inClear, uint64_t inSet);

    // --- Reading (any thread) ---
    // Out of range: logs and answers the fallback descriptor.
    const ParamDescriptor& GetDescriptor(uint32_t inParamIndex) const;
    // Out of range: throws CException "GetDescriptorForCorvaneMandatoryParameter".
    const ParamDescriptor& GetDescriptorForCorvaneMandatoryParameter(uint32_t inParamIndex) const;
    bool IsReservedParam(uint32_t inParamIndex) const;
    std::optional<uint32_t> FindParamIndexByName(std::string_view inName) const;
    std::optional<uint32_t> FindParamIndexOfEngineIndex(uint32_t inEngineIndex) const;
    std::optional<uint32_t> GetMidiControllerParam(int32_t inController, int32_t inChannel) const;
    std::optional<uint32_t> GetChannelControllerParam(int32_t inChannel, int32_t inController) const;

    const std::deque<ParamDescriptor>& GetVstDescriptors() const { return mVstParamDescriptors; }
    const std::deque<ParamDescriptor>& GetInternalDescriptors() const { return mInternalParamDescriptors; }
    size_t GetVstParamCount() const { return mVstParamDescriptors.size(); }
    size_t GetInternalParamCount() const { return mInternalParamDescriptors.size(); }
    const ParamDescriptor& GetFallbackDescriptor() const { return mFallbackDescriptor; }

    const IndexedList& GetMappingRoleList() const { return mMappingRoleList; }
    const IndexedList& GetPrefFileList() const { return mPrefFileList; }
    const std::vector<const ParamDescriptor*>& GetVersionedList() const { return mVersionedList; }
    const std::vector<uint32_t>& GetStateOnlyList() const { return mStateOnlyList; }
    const std::vector<uint32_t>& GetUnsavedList() const { return mUnsavedList; }
    const std::vector<uint32_t>& GetOptimizedLoadList() const { return mOptimizedLoadList; }
    const IndexedList& GetEngineListenerList() const { return mEngineListenerList; }
    const TransmissionGroup& GetInternalFloatGroup() const { return mInternalFloatGroup; }
    const TransmissionGroup& GetInternalDataGroup() const { return mInternalDataGroup; }
    const TransmissionGroup& GetVstGroup() const { return mVstGroup; }
    const std::set<uint32_t>& GetStreamSet() const { return mStreamSet; }
    size_t GetItemListCount() const { return mItemLists.size(); }
    const std::string& GetGeneratedVersion() const { return mGeneratedVersion; }
    uint32_t GetFirstMIDIHelper() const { return mFirstMIDIHelper; }
    const std::array<uint8_t, 3>& GetVersion() const { return mVersion; }

private:
    const ParamDescriptor* FindDescriptor(uint32_t inParamIndex) const;
    ParamDescriptor* FindDescriptor(uint32_t inParamIndex);
    void Classify(uint32_t inIndex, const ParamDescriptor& inStored);
    void ReclassifyAll();
    static void MarkMidiControllerParam(ParamDescriptor& ioDescriptor);

    std::deque<ParamDescriptor> mVstParamDescriptors;
    std::map<int32_t, std::vector<std::optional<uint32_t>>> mMidiControllers;
    std::map<std::pair<int32_t, int32_t>, uint32_t> mChannelControllers;
    std::deque<ParamDescriptor> mInternalParamDescriptors;
    IndexedList mMappingRoleList;
    IndexedList mPrefFileList;
    std::vector<const ParamDescriptor*> mVersionedList;
    std::vector<uint32_t> mStateOnlyList;
    std::vector<uint32_t> mUnsavedList;
    std::vector<uint32_t> mOptimizedLoadList;
    IndexedList mEngineListenerList;
    TransmissionGroup mInternalFloatGroup;
    TransmissionGroup mInternalDataGroup;
    TransmissionGroup mVstGroup;
    std::set<uint32_t> mStreamSet;
    std::vector<std::unique_ptr<ItemList>> mItemLists;
    tsl::robin_map<std::string, std::unique_ptr<MappingTools::IPotardMappingCustom>, TransparentStringHash,
                   std::equal_to<>>
        mCustomMappings;
    std::string mGeneratedVersion;
    ParamDescriptor mFallbackDescriptor;
    uint32_t mFirstMIDIHelper = ~0u;
    // [first, end) of the loader's own parameters in each list; empty when not recorded.
    std::pair<uint32_t, uint32_t> mVstLoaderRange{0, 0};
    std::pair<uint32_t, uint32_t> mInternalLoaderRange{0, 0};
    std::array<uint8_t, 3> mVersion{};
    tsl::robin_map<std::string, uint32_t, TransparentStringHash, std::equal_to<>> mNameMap;
    std::map<uint32_t, uint32_t> mEngineIndexMap;
};

} // namespace Corvane::VodizivUdo
