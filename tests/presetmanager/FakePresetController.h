/*
 * Stands in for the real controller by keeping state in maps and logging calls as text. Values
 * written with set 1 wait in a staged map until a commit copies them into the live map; other sets
 * write live directly. Posted tasks queue up until a test drains them, and TakeCalls hands over
 * the log so a test can compare the order of steps. Tests steer results through the public fields,
 * for example to make a push throw. One mutex guards the queue, the log and the value maps, so
 * worker threads can call in while the test thread inspects them.
 */
#pragma once
// A controller for the preset manager's tests: parameters are a map of values per set, the
// message thread is the thread that built it and its posted tasks run when the test says so,
// and every step-2 call is recorded by name.

#include "jucecorvanelib/src/PresetManager/IPresetManagerController.h"
#include "jucecorvanelib/src/PresetManager/ISysexConvertor.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace PresetManagerTest
{

using Corvane::JuceCorvaneLib::InstrumentId;
using Corvane::JuceCorvaneLib::ReservedParamTable;
using Corvane::VodizivUdo::ParamDescriptor;
using Corvane::VodizivUdo::ParamValue;

class FakeController : public Corvane::JuceCorvaneLib::IPresetManagerController
{
public:
    bool IsMessageThread() const override { return std::this_thread::get_id() == mMessageThread; }
    void PostToMessageThread(std::function<void()> inTask) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPosted.push_back(std::move(inTask));
    }
    // Message thread: runs what was posted; the number run.
    size_t RunPosted()
    {
        size_t count = 0;
        // Runs until the queue is empty, so a task posted by a running task is run in the same
        // call. If A posts B, the result is 2.
        for (;;)
        {
            std::function<void()> task;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                if (mPosted.empty())
                    return count;
                task = std::move(mPosted.front());
                mPosted.pop_front();
            }
            // The lock is released before the task runs, because a task may post, record or write
            // values, and each of those takes the same non-recursive mutex. The task is already
            // off the queue, so if it throws, the later ones stay queued.
            task();
            ++count;
        }
    }
    size_t PostedCount()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mPosted.size();
    }

    bool IsInitialised() const override { return true; }
    bool IsRestoringHostState() const override { return mRestoring; }
    bool IsApplyingPresetValues() const override { return mApplying; }
    void SetApplyingPresetValues(bool inApplying) override { mApplying = inApplying; }
    bool IsPresetLoading() const override { return mLoading; }
    void SetPresetLoadingFlag(bool inLoading) override
    {
        // Unlike the applying flag, this one is also logged, so a test can check where loading
        // starts and ends among the other steps.
        mLoading = inLoading;
        Record(inLoading ? "loading on" : "loading off");
    }

    std::optional<uint32_t> GetReservedParamId(ReservedParamTable inTable, uint32_t inIndex,
                                               uint32_t inPart) const override
    {
        // The key is table, index and part together. The map is read without the mutex, so fill it
        // before other threads use the controller.
        const auto found = mReserved.find({int(inTable), inIndex, inPart});
        if (found == mReserved.end())
            return std::nullopt;
        return found->second;
    }
    void SetParamValue(int32_t inOrigin, uint32_t inId, const ParamValue& inValue) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Keeps every call in order, repeats included, while the live map holds just the last
        // value. The origin is ignored, and mOnWrite is not called on this path.
        mSet.emplace_back(inId, inValue);
        mLive[inId] = inValue;
    }
    float GetParamValue(uint32_t inId) const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = mLive.find(inId);
        // A missing id and a value that is not a float both read as 0. Use ReadParamValue to tell
        // them apart.
        return found != mLive.end() && found->second.IsFloat() ? found->second.GetFloat() : 0.0f;
    }
    uint32_t GetParamItemCount(uint32_t inId) const override
    {
        const auto found = mItemCounts.find(inId);
        return found != mItemCounts.end() ? found->second : 0;
    }
    uint32_t GetSlotCount() const override { return 3; }
    InstrumentId GetSlotInstrument(uint32_t inSlot, int32_t) const override
    {
        // Slots 3 and up give 0 instead of reading past the array.
        return inSlot < 3 ? mInstruments[inSlot] : 0;
    }
    std::optional<ParamValue> ReadParamValue(uint32_t inId, int32_t inSet) const override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set 1 is the staged map and any other number means live. A staged value is not looked up
        // in live when missing.
        const auto& values = inSet == 1 ? mStaged : mLive;
        const auto found = values.find(inId);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
    bool WriteParamValue(uint32_t inId, const ParamValue& inValue, int32_t inSource, int32_t inSet) override
    {
        // The hook runs before the value is stored, so it still sees the old one. It runs without
        // the lock, which lets it call Live, Staged or other locking methods without blocking
        // itself.
        if (mOnWrite)
            mOnWrite();
        std::lock_guard<std::mutex> lock(mMutex);
        (inSet == 1 ? mStaged : mLive)[inId] = inValue;
        mSources[inId] = inSource;
        return true;
    }
    const ParamDescriptor& GetFallbackDescriptor() const override { return mFallback; }

    void CommitLoadTimeParameters(uint32_t inSlot) override
    {
        // Record takes the mutex itself, so it has to come before the lock below.
        Record("commit " + std::to_string(inSlot));
        std::lock_guard<std::mutex> lock(mMutex);
        // Staged values overwrite live ones and other live ids keep theirs: live {1: a, 2: b} with
        // staged {2: c} becomes {1: a, 2: c}. The slot goes into the log alone; the whole staged
        // map is committed whichever slot is given.
        for (const auto& [id, value] : mStaged)
            mLive[id] = value;
        mStaged.clear();
    }
    bool PushParametersToEngines(uint32_t inSlot) override
    {
        // Logged before the throw, so a failed push still shows up in the calls.
        Record("push " + std::to_string(inSlot));
        if (mThrowOnPush)
            throw std::runtime_error("engine refused");
        return true;
    }
    bool RunSlotParameterRules(uint32_t inSlot) override
    {
        Record("rules " + std::to_string(inSlot));
        return mRulesChange;
    }
    void LockSlotEngines(uint32_t inSlot) override { Record("lock " + std::to_string(inSlot)); }
    void SetSlotEnginesLocked(bool inLock, uint32_t inSlot) override
    {
        // Locking gives the same text as LockSlotEngines, so the log does not tell the two apart.
        Record(std::string(inLock ? "lock " : "unlock ") + std::to_string(inSlot));
    }
    void MarkSlotChanged(uint32_t inSlot, int32_t inReason) override
    {
        Record("changed " + std::to_string(inSlot) + " " + std::to_string(inReason));
    }
    void RequestHostParamRestart() override { Record("restart"); }
    void BeginPresetChangeUndo(uint32_t) override { Record("undo begin"); }
    void EndPresetChangeUndo(const std::string&) override { Record("undo end"); }
    void DropPresetChangeUndo() override { Record("undo drop"); }
    bool RemapMacroSet(uint32_t inSlot, uint32_t inSet) override
    {
        // Kept in its own list, not in the call log, so remaps do not disturb comparisons of step
        // order.
        mRemaps.emplace_back(inSlot, inSet);
        return inSlot == mRemapChangesSlot;
    }
    ISysexConvertor* GetSysexConvertor(const std::string&) override { return mConvertor; }
    void ShowPartEditor(uint32_t inPart) override { Record("show part " + std::to_string(inPart)); }
    void SetMappingFocusedPart(uint32_t inPart) override { Record("mapping part " + std::to_string(inPart)); }

    void Record(const std::string& inCall)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back(inCall);
    }
    std::vector<std::string> TakeCalls()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Empties the log as it returns it, so each call gives what was recorded since the
        // previous one.
        return std::exchange(mCalls, {});
    }
    std::map<uint32_t, ParamValue> Live()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLive;
    }
    std::map<uint32_t, ParamValue> Staged()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mStaged;
    }

    std::thread::id mMessageThread = std::this_thread::get_id();
    // Mutable because the const readers lock it too.
    mutable std::mutex mMutex;
    std::deque<std::function<void()>> mPosted;
    std::vector<std::string> mCalls;
    std::atomic<bool> mRestoring{false};
    std::atomic<bool> mApplying{false};
    std::atomic<bool> mLoading{false};
    bool mThrowOnPush = false;
    bool mRulesChange = false;
    // Slot for which RemapMacroSet reports a change. The default lies outside slots 0 to 2, so
    // none of them does until a test sets it.
    uint32_t mRemapChangesSlot = 99;
    std::map<std::tuple<int, uint32_t, uint32_t>, uint32_t> mReserved;
    std::map<uint32_t, uint32_t> mItemCounts;
    std::vector<std::pair<uint32_t, ParamValue>> mSet;
    std::map<uint32_t, ParamValue> mLive;
    std::map<uint32_t, ParamValue> mStaged;
    // Last source written per id, shared by both sets.
    std::map<uint32_t, int32_t> mSources;
    std::vector<std::pair<uint32_t, uint32_t>> mRemaps;
    InstrumentId mInstruments[3] = {37, 0, 0};
    ParamDescriptor mFallback;
    std::function<void()> mOnWrite;
    ISysexConvertor* mConvertor = nullptr;
};

} // namespace PresetManagerTest
