/*
 * Builds a JSON document out of usage events and one description of the run. An event becomes an
 * object in the "Events" array, stamped with time and revision; a full array goes to the sink with
 * the rest of the document and is then emptied. RecordPresetUsage turns the time between two
 * preset changes into such an event, so it has to run before the current preset is replaced.
 * FlushSessionStatistics goes last: it adds the machine data and hands over what is left.
 */
#include "jucecorvanelib/src/PresetManager/UsageStatistics.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <nlohmann/json.hpp>

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <set>
#include <thread>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace Corvane::JuceCorvaneLib
{

namespace
{

// CPUID leaf 0 returns twelve vendor letters in the order EBX, EDX, ECX, low byte first: on an
// Intel processor "Genu", "ineI" and "ntel". Builds for other processor families give an empty
// text.
std::string CpuVendor()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0)
        return {};
    char vendor[12];
    for (int i = 0; i < 4; ++i)
    {
        vendor[i] = static_cast<char>(ebx >> (8 * i));
        vendor[4 + i] = static_cast<char>(edx >> (8 * i));
        vendor[8 + i] = static_cast<char>(ecx >> (8 * i));
    }
    return std::string(vendor, 12);
#else
    return {};
#endif
}

// Highest frequency of the first processor, in MHz; 0 when the system does not tell.
int64_t CpuSpeedMhz()
{
    std::ifstream file("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    int64_t khz = 0;
    if (file >> khz)
        return khz / 1000;
    return 0;
}

// Counts distinct pairs of socket and core, because /proc/cpuinfo has one block for each logical
// processor: two sockets with four cores of two threads each give 16 blocks but 8 pairs. Without
// core ids in the file, the logical count is used.
int64_t PhysicalCores()
{
    std::ifstream file("/proc/cpuinfo");
    std::set<std::pair<std::string, std::string>> cores;
    std::string line, physical;
    while (std::getline(file, line))
    {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string value = line.size() > colon + 2 ? line.substr(colon + 2) : std::string();
        if (line.rfind("physical id", 0) == 0)
            physical = value;
        else if (line.rfind("core id", 0) == 0)
            cores.insert({physical, value});
    }
    return cores.empty() ? static_cast<int64_t>(std::thread::hardware_concurrency()) : static_cast<int64_t>(cores.size());
}

std::string LocalDate(std::time_t now)
{
    char text[32] = {};
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof(text), "%a %b %e %H:%M:%S %Y", &local);
    std::string date = text;
    date.erase(std::remove(date.begin(), date.end(), '\n'), date.end());
    return date;
}

} // namespace

SessionMachineInfo SessionMachineInfo::Read()
{
    SessionMachineInfo info;
    utsname names{};
    if (uname(&names) == 0)
        info.os = std::string(names.sysname) + " " + names.release;
    info.cpuName = CpuVendor();
    info.cpuSpeedMhz = CpuSpeedMhz();
    info.cpuLogicalCount = static_cast<int64_t>(std::thread::hardware_concurrency());
    info.cpuPhysicalCount = PhysicalCores();
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 when it cannot tell, and ramMb then stays 0. Otherwise 4194304 pages of
    // 4096 bytes, shifted by 20, give 16384 MB.
    if (pages > 0 && pageSize > 0)
        info.ramMb = static_cast<int64_t>((static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)) >> 20);
    return info;
}

UsageStatistics::UsageStatistics()
    : mStatistics(std::make_unique<nlohmann::json>()), mCreated(std::chrono::system_clock::now())
{
}

UsageStatistics::~UsageStatistics() = default;

void UsageStatistics::AddStatisticsEvent(const std::string& category, const std::string& event,
                                         nlohmann::json content, int revision)
{
    // Taken first, because the content is moved into the entry below and the log line in the
    // handler still has to show it.
    const std::string contentText = content.dump();
    try
    {
        // An object's own members become members of the entry, any other value goes under
        // "content", and null adds nothing. The four fixed keys are written afterwards and so win
        // over members of the same name.
        nlohmann::json entry = nlohmann::json::object();
        if (content.is_object())
            entry = std::move(content);
        else if (!content.is_null())
            entry["content"] = std::move(content);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch());
        entry["ts"] = static_cast<int64_t>(seconds.count());
        entry["rev"] = revision;
        entry["Event"] = event;
        entry["Category"] = category;
        nlohmann::json& events = (*mStatistics)["Events"];
        events.push_back(std::move(entry));
        // The sink sees the document with the 256th event in it. Only the event list is emptied,
        // merged members stay; without a sink the events are dropped here.
        if (events.size() >= kMaxHeldEvents)
        {
            if (mSink)
                mSink(*mStatistics);
            events = nlohmann::json::array();
        }
    }
    catch (const std::exception& e)
    {
        PresetLog("stats", 4, "Error while adding stats ", contentText, " : ", e.what());
    }
}

void UsageStatistics::AddStatisticsEvent(const std::string& category, const std::string& event, int revision)
{
    AddStatisticsEvent(category, event, nlohmann::json(), revision);
}

void UsageStatistics::MergeStatistics(const nlohmann::json& patch)
{
    mStatistics->merge_patch(patch);
}

void UsageStatistics::RecordPresetUsage(bool controllerInitialised, const PresetDataId& current, Clock::time_point now)
{
    if (!controllerInitialised)
        return;
    // The first call only starts the clock, and a preset with instrument 0 leaves no event though
    // the clock restarts. The division cuts to whole seconds, so 2.9 s become the text "2".
    if (mPresetWasSet && current.mInstrument != 0)
    {
        const auto seconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now - mLastPresetSetTime).count() /
                             1000000000;
        nlohmann::json content = {
            {"instrument_name", GetInstrumentName(ToInstrumentId(current.mInstrument), true)},
            {"preset_name", current.mName},
            {"type_name", current.mTypeText},
            {"time_used_s", std::to_string(seconds)},
        };
        AddStatisticsEvent("Preset", "Loaded", std::move(content), 2);
    }
    mLastPresetSetTime = now;
    mPresetWasSet = true;
}

void UsageStatistics::FlushSessionStatistics(const SessionMachineInfo& machine)
{
    const auto now = std::chrono::system_clock::now();
    const auto duration = std::chrono::duration_cast<std::chrono::seconds>(now - mCreated).count();
    nlohmann::json session = {
        {"Date", LocalDate(std::chrono::system_clock::to_time_t(now))},
        {"duration_s", static_cast<int32_t>(duration)},
        {"rev", 2},
        {"os", machine.os},
        {"is_64", sizeof(void*) == 8},
        {"cpu_name", machine.cpuName},
        {"cpu_speed_mhz", machine.cpuSpeedMhz},
        {"cpu_logical_nb", machine.cpuLogicalCount},
        {"cpu_physical_nb", machine.cpuPhysicalCount},
        {"ram_mb", machine.ramMb},
    };
    MergeStatistics({{"session_data", std::move(session)}});
    if (mSink)
        mSink(*mStatistics);
}

} // namespace Corvane::JuceCorvaneLib
