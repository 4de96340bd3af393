/*
 * One object plays both the controller and the engine slots, so a test can pass it for either
 * role. Queries are answered from public fields that the test sets, and deliveries raise a counter
 * and overwrite the "last" fields, so only the latest one can be inspected in detail. The service
 * pointers start out null and are not owned; what they point to must outlive their use. Only
 * mProcessing is atomic, so the other fields need to be set before a second thread starts and read
 * after it ends.
 */
#pragma once
// A controller and engine-slot double for the process-data manager: a fixed table of float
// parameters (ids 0..N-1 in slot 0, engine index = id) plus one data parameter, settable
// reserved ids, values and services, and counters of what the manager delivered.

#include "vodizivudo/src/CorvaneProcessor/IProcessDataController.h"

#include <array>
#include <atomic>
#include <map>
#include <vector>

namespace HostingTest
{

class TestController : public Corvane::VodizivUdo::IProcessDataController, public Corvane::VodizivUdo::IEngineSlots
{
public:
    static constexpr uint32_t kFloatParams = 64;
    static constexpr uint32_t kDataParamId = kFloatParams;   // engine index 10: refuses data

    TestController()
        : mDescriptors(kFloatParams + 1)
    {
        for (uint32_t i = 0; i < kFloatParams; ++i)
        {
            mDescriptors[i].mName = "Param" + std::to_string(i);
            mDescriptors[i].mEngineParamIndex = i;
        }
        // The data parameter shares engine index 10 with the float parameter of id 10; only the
        // descriptor's default value, 64 zero bytes here, tells the two kinds apart.
        auto& data = mDescriptors[kDataParamId];
        data.mName = "Blob";
        data.mEngineParamIndex = 10;
        const uint8_t bytes[64] = {};
        data.mDefaultValue.SetData(bytes, sizeof(bytes));
    }

    void SetParamFromOrigin(int32_t inOrigin, uint32_t inParamId, float inValue) override
    {
        ++mFloatsDelivered;
        mLastOrigin = inOrigin;
        mLastId = inParamId;
        mLastValue = inValue;
    }
    // The id and the bytes are dropped and mLastId keeps the id of the last float, so a test can
    // check only the origin and size of a data block.
    void SetParamDataFromOrigin(int32_t inOrigin, uint32_t, const void*, size_t inSize) override
    {
        ++mDataDelivered;
        mLastOrigin = inOrigin;
        mLastDataSize = inSize;
    }
    void RefreshAfterDrain() override { ++mRefreshes; }
    uint32_t GetSlotCount() const override { return 3; }
    // The array has one entry more than GetSlotCount reports, so slot 3 is still answered from the
    // table; from 4 on the answer is 0.
    int32_t GetSlotInstrumentId(uint32_t inSlot) const override { return inSlot < 4 ? mInstruments[inSlot] : 0; }
    // Ids step by 1000000 per slot and the remainder picks the entry: 2000010 gives Param10,
    // 1000064 the data parameter, and 1000065 null. Ids from 4000000 on become ~0u, which fails
    // the size check.
    const Corvane::VodizivUdo::ParamDescriptor* GetParamDescriptor(uint32_t inParamId) const override
    {
        // Every slot shows the same table.
        const uint32_t index = inParamId < 4000000 ? inParamId % 1000000 : ~0u;
        return index < mDescriptors.size() ? &mDescriptors[index] : nullptr;
    }
    // In slot 0 the indices 0 to 63 map to themselves. Anything else wraps while mAnyEngineIndex
    // is set, so index 70 gives id 6; with the flag off it has no id.
    std::optional<uint32_t> FindParamIdOfEngineIndex(uint32_t inSlot, uint32_t inEngineIndex) const override
    {
        if (inSlot == 0 && inEngineIndex < kFloatParams)
            return inEngineIndex;
        return mAnyEngineIndex ? std::optional<uint32_t>(inEngineIndex % kFloatParams) : std::nullopt;
    }
    bool IsProcessing() const override { return mProcessing.load(); }
    std::optional<uint32_t> GetReservedSlotParamId(uint32_t inIndex, uint32_t inSlot) const override
    {
        return inIndex == 0 && inSlot < 4 ? mNoteDisplayFirst[inSlot] : std::nullopt;
    }
    std::optional<uint32_t> GetReservedInternalParamId(uint32_t inIndex, uint32_t inSlot) const override
    {
        return inIndex == 5 && inSlot == 0 ? mMidiChannelId : std::nullopt;
    }
    // An id without a stored value reads as -1, which lies outside the normalised range and so
    // stands out in a check.
    float GetParamValue(uint32_t inParamId) const override
    {
        const auto found = mValues.find(inParamId);
        return found != mValues.end() ? found->second : -1.0f;
    }
    bool IsMidiLearnModeOn() const override { return mLearn; }
    uint32_t GetFirstMidiHelperId() const override { return mFirstHelper; }
    Corvane::VodizivUdo::IAudioMidiOutput* GetAudioMidiOutput() override { return mOutput; }
    Corvane::VodizivUdo::IAudioMidiAssignments* GetAudioMidiAssignments() override { return mAssignments; }
    Corvane::VodizivUdo::IAudioParamMappings* GetAudioParamMappings() override { return mMappings; }
    // An empty optional equals no id, so nothing is redirected until a test sets mRedirected.
    bool IsHostParamRedirected(uint32_t inParamId) const override { return mRedirected == inParamId; }
    // Both outputs are left untouched when the id is not the redirected one.
    bool GetProxyTarget(uint32_t, uint32_t inParamId, uint32_t& outTarget, float& outValue) const override
    {
        if (mRedirected != inParamId)
            return false;
        outTarget = mProxyTarget;
        outValue = mProxyValue;
        return true;
    }

    // Writes mLastValue just as SetParamFromOrigin does; the counters mDirectValues and
    // mFloatsDelivered tell which way the value came.
    bool SetParameterValueOnSlot(uint32_t, const Corvane::VodizivUdo::ParamDescriptor&, float inValue) override
    {
        ++mDirectValues;
        mLastValue = inValue;
        return true;
    }
    bool SetParameterDataOnSlot(uint32_t, uint32_t, const void*, int32_t) override
    {
        ++mDirectData;
        return true;
    }

    std::vector<Corvane::VodizivUdo::ParamDescriptor> mDescriptors;
    std::array<int32_t, 4> mInstruments{37, 0, 0, 0};
    std::array<std::optional<uint32_t>, 4> mNoteDisplayFirst{};
    std::optional<uint32_t> mMidiChannelId;
    std::map<uint32_t, float> mValues;
    bool mLearn = false;
    std::optional<uint32_t> mRedirected;   // a host parameter the controller redirects
    uint32_t mProxyTarget = 0;
    float mProxyValue = 0.0f;
    uint32_t mFirstHelper = 0xFFFFFFFFu;
    Corvane::VodizivUdo::IAudioMidiOutput* mOutput = nullptr;
    Corvane::VodizivUdo::IAudioMidiAssignments* mAssignments = nullptr;
    Corvane::VodizivUdo::IAudioParamMappings* mMappings = nullptr;
    std::atomic<bool> mProcessing{true};
    bool mAnyEngineIndex = true;
    size_t mFloatsDelivered = 0;
    size_t mDataDelivered = 0;
    size_t mRefreshes = 0;
    size_t mDirectValues = 0;
    size_t mDirectData = 0;
    int32_t mLastOrigin = -1;
    uint32_t mLastId = 0;
    float mLastValue = -1.0f;
    size_t mLastDataSize = 0;
};

} // namespace HostingTest
