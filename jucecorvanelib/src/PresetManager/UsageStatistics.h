#pragma once

// The usage-statistics document of one plug-in instance: events (presets used and for how
// long, conversions, hardware actions) and, at the end, a description of the run and of the
// computer. Kept in memory, at most kMaxHeldEvents events of it: a full list goes to a statistics
// sink of this machine, if one is set, and starts again, and at the end the document goes there.
// An instance that restores states or changes presets for hours so holds a bounded amount.
// Nothing is sent anywhere.
// Message thread only: the document has no lock.

#include "jucecorvanelib/src/Preset/PresetDataId.h"

// The document is kept behind a pointer, so that the preset manager's many includers do not parse
// the whole JSON library.
#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

// What the session description says of the computer.
struct SessionMachineInfo
{
    std::string os;
    std::string cpuName;
    int64_t cpuSpeedMhz = 0;
    int64_t cpuLogicalCount = 0;
    int64_t cpuPhysicalCount = 0;
    int64_t ramMb = 0;

    static SessionMachineInfo Read();
};

class UsageStatistics
{
public:
    using Clock = std::chrono::steady_clock;
    // Receives the document each time its event list is full and, finished, at the end; it stays
    // on this machine.
    using Sink = std::function<void(const nlohmann::json&)>;
    static constexpr size_t kMaxHeldEvents = 256;

    UsageStatistics();
    ~UsageStatistics();

    // Errors (for instance "Events" that is no array) are logged in category "stats" and the
    // event is dropped.
    void AddStatisticsEvent(const std::string& category, const std::string& event, nlohmann::json content,
                            int revision);
    void AddStatisticsEvent(const std::string& category, const std::string& event, int revision);
    // JSON merge patch (RFC 7396).
    void MergeStatistics(const nlohmann::json& patch);

    // Before a new preset becomes current and at the end of the instance: the time the current
    // preset was used. Nothing at all while the controller is not initialised.
    void RecordPresetUsage(bool controllerInitialised, const PresetDataId& current, Clock::time_point now = Clock::now());
    void FlushSessionStatistics(const SessionMachineInfo& machine = SessionMachineInfo::Read());

    void SetSink(Sink sink) { mSink = std::move(sink); }
    const nlohmann::json& GetDocument() const { return *mStatistics; }

private:
    std::unique_ptr<nlohmann::json> mStatistics;
    std::chrono::system_clock::time_point mCreated;
    Clock::time_point mLastPresetSetTime;
    bool mPresetWasSet = false;
    Sink mSink;
};

} // namespace Corvane::JuceCorvaneLib
