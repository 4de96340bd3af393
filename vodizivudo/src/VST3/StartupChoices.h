#pragma once
// Decisions of the controller's start-up that depend only on what it found: the hardware
// controller to use, the value of a name among a stepped parameter's value names, and the
// host-dependent switches of the engine data.
// Threads: any; no state.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

// The hardware controller: without a device, the preferred one when a configuration exists for
// it, else the generic one; with one device, that device; with several, the output manager's
// current device when a preference is stored, else the first device.
std::string ChooseMidiControllerName(const std::vector<std::string>& inDevices, const std::string& inPreferred,
                                     bool inPreferredHasConfiguration, const std::string& inCurrentDevice);

// i / (n - 1) for the name found at position i of n names (0 when n = 1); none when absent.
std::optional<float> StepValueOfName(const std::vector<std::string>& inNames, const std::string& inName);

struct EngineDataSwitches
{
    bool mFirst = true;
    bool mSecond = false;
};
// The switches as a host changes them: one host turns the first off, another family turns the
// second on unless one of the maker's own wrappers runs the plug-in.
EngineDataSwitches ApplyHostToEngineDataSwitches(EngineDataSwitches inSwitches, int32_t inHostCode,
                                                 bool inMakerWrapper);

// The names the maker's own wrappers report as host application.
bool IsMakerWrapperName(const std::string& inHostName);

} // namespace Corvane::VodizivUdo
