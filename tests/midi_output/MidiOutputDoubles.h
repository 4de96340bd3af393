/*
 * The manager under test is given a HostDouble and a RecordingFactory, and they form a closed loop
 * without devices or timers. A parameter change makes the manager call Schedule, the task waits in
 * the host's queue until the test calls Tick, and what the manager then sends ends up in the
 * PortRecord. Factory and ports hold that record by reference, so it must be declared before the
 * manager and outlive it. Folder supplies the description files the manager loads, and Sysex
 * builds the messages a test expects to find in the record.
 */
#pragma once
// Doubles of what the MIDI output manager talks to: a port factory whose ports record every
// message (their device list set by the test), and a controller that answers for a few named
// parameters and runs the manager's scheduled ticks when the test says so.

#include "vodizivudo/src/Midi/OutputMidiManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <unistd.h>

namespace MidiOutputTest
{

using Bytes = std::vector<uint8_t>;

// What every port of one factory wrote, in order, and the devices the factory lists.
struct PortRecord
{
    // Guards mSent alone; the other fields are read and written without it. Mutable so that the
    // const Sent() can lock it.
    mutable std::mutex mMutex;
    std::vector<Bytes> mSent;
    // Read afresh at each listing and opening, so a test can make a device vanish by assigning a
    // new list while a port is open.
    std::vector<std::string> mDevices{"Midi Through Port-0"};
    std::vector<int32_t> mOpened;   // device indexes, in opening order
    int mClosed = 0;
    int mUnlocks = 0;
    int mLocks = 0;
    bool mRefuseLock = false;   // LockPort answers false
    bool mCanSpeak = false;
    bool mFailSends = false;
    bool mRefuseOpen = false;   // the devices are listed but none opens

    std::vector<Bytes> Sent() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSent;
    }
    // Empties the messages only: mOpened, the counters and the refusal flags keep their values,
    // and a test that needs them fresh resets them itself.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSent.clear();
    }
};

class RecordingPort : public Corvane::VodizivUdo::IMidiOutputPort
{
public:
    explicit RecordingPort(PortRecord& ioRecord) : mRecord(ioRecord) {}
    // A port has no close call; being destroyed is what counts as closing.
    ~RecordingPort() override { ++mRecord.mClosed; }
    bool LockPort() override
    {
        // Counted before the answer, so mLocks is the number of attempts, refused ones included.
        ++mRecord.mLocks;
        return !mRecord.mRefuseLock;
    }
    bool UnlockPort() override
    {
        ++mRecord.mUnlocks;
        return true;
    }
    bool CanSpeak() const override { return mRecord.mCanSpeak; }
    bool SendMessageNow(const uint8_t* inBytes, size_t inSize) override
    {
        std::lock_guard<std::mutex> lock(mRecord.mMutex);
        // A refused message leaves no trace in mSent.
        if (mRecord.mFailSends)
            return false;
        mRecord.mSent.emplace_back(inBytes, inBytes + inSize);
        return true;
    }

private:
    PortRecord& mRecord;
};

class RecordingFactory : public Corvane::VodizivUdo::IMidiOutputPortFactory
{
public:
    explicit RecordingFactory(PortRecord& ioRecord) : mRecord(ioRecord) {}
    std::string GetOpenFailureMessage(const std::string& inName) const override { return "Couldn't open port " + inName + "."; }
    std::vector<std::string> GetDeviceNames() const override { return mRecord.mDevices; }
    std::unique_ptr<Corvane::VodizivUdo::IMidiOutputPort> CreatePort(int32_t inIndex) override
    {
        // With two devices, index 1 opens and index 2 gives null. A refused opening is not entered
        // in mOpened.
        if (inIndex < 0 || size_t(inIndex) >= mRecord.mDevices.size() || mRecord.mRefuseOpen)
            return nullptr;
        mRecord.mOpened.push_back(inIndex);
        return std::make_unique<RecordingPort>(mRecord);
    }

private:
    PortRecord& mRecord;
};

struct HostDouble : Corvane::VodizivUdo::IOutputMidiHost
{
    void ListenTo(uint32_t inId) override { mListened.insert(inId); }
    void StopListeningTo(uint32_t inId) override { mListened.erase(inId); }
    Corvane::VodizivUdo::ParamValue GetCurrentValue(uint32_t inId) const override
    {
        // An id the test gave no value reads as 0.
        const auto found = mValues.find(inId);
        return Corvane::VodizivUdo::ParamValue(found == mValues.end() ? 0.0f : found->second);
    }
    int32_t GetDiscreteValueCount(uint32_t inId) const override
    {
        const auto found = mDiscrete.find(inId);
        return found == mDiscrete.end() ? 0 : found->second;
    }
    uint32_t ResolveParamName(const std::string& inName) const override
    {
        const auto found = mNames.find(inName);
        return found == mNames.end() ? Corvane::VodizivUdo::kUnknownParamName : found->second;
    }
    bool IsApplyingHostChange() const override { return mHostChange; }
    // The delay is stored, never waited out; nothing runs until Tick.
    void Schedule(std::chrono::milliseconds inDelay, std::function<void()> inTask) override
    {
        mScheduled.emplace_back(inDelay, std::move(inTask));
    }
    bool IsMessageThread() const override { return true; }
    void OnPortStateChanged(uint32_t inState) override { mPortStates.push_back(inState); }
    void OnControllerChanged(const std::string& inName) override { mControllers.push_back(inName); }
    void OnControllerLeaving(const std::string& inName) override
    {
        // Noted first, then the hook runs inside the manager's own call, so a test can change a
        // parameter while the old controller is still being left.
        mLeaving.push_back(inName);
        if (mOnLeaving)
            mOnLeaving();
    }
    std::string GetSavedControllerName() const override { return mSaved; }
    void OnPortOpenFailed(const std::string& inName) override { mFailedPorts.push_back(inName); }

    // Runs the 1 ms ticks scheduled so far (not those they schedule); how many ran.
    size_t Tick()
    {
        // Due tasks are moved out before any runs, because a task may call Schedule and grow
        // mScheduled. What it adds waits for the next Tick.
        std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> due;
        // Entries of 0 or 1 ms are taken in their order; one of 50 ms stays queued however often
        // Tick is called. Erasing already yields the next entry, so only a kept one steps the
        // iterator.
        for (auto it = mScheduled.begin(); it != mScheduled.end();)
            if (it->first.count() <= 1)
            {
                due.push_back(std::move(*it));
                it = mScheduled.erase(it);
            }
            else
                ++it;
        for (auto& task : due)
            task.second();
        // Zero tells a loop that drains the queue that no tick was waiting.
        return due.size();
    }

    std::set<uint32_t> mListened;
    std::map<uint32_t, float> mValues;
    std::map<uint32_t, int32_t> mDiscrete;
    std::map<std::string, uint32_t> mNames;
    bool mHostChange = false;
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> mScheduled;
    std::vector<uint32_t> mPortStates;
    std::vector<std::string> mControllers;
    std::vector<std::string> mLeaving;
    std::function<void()> mOnLeaving;   // runs while the controller is being left
    std::vector<std::string> mFailedPorts;
    std::string mSaved;
};

// A folder of its own for the description files of one test.
struct Folder
{
    // Process id and test name keep parallel runs apart. The name comes from the running test, so
    // a Folder can only be built while one runs, as a fixture member or a local.
    std::filesystem::path mPath =
        std::filesystem::path(LUMO_BINARY_DIR) / ("midi-output-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() { std::filesystem::create_directories(mPath); }
    ~Folder()
    {
        // Takes the error in place of an exception, which must not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    std::string Write(const std::string& inName, const std::string& inRootContent) const
    {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is returned. Writing the same name again replaces the content.
        std::ofstream(mPath / inName) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" << inRootContent
                                      << "</rootnode>\n";
        return (mPath / inName).string();
    }
};

// F0, the manufacturer identifier, the body, F7.
inline Bytes Sysex(const Bytes& inBody)
{
    // A body of 7F 42 becomes F0, the identifier bytes, 7F, 42, F7; the body bytes are taken as
    // they are, without a range check.
    Bytes message{0xF0};
    message.insert(message.end(), Corvane::VodizivUdo::kSysexManufacturerId.begin(),
                   Corvane::VodizivUdo::kSysexManufacturerId.end());
    message.insert(message.end(), inBody.begin(), inBody.end());
    message.push_back(0xF7);
    return message;
}

} // namespace MidiOutputTest
