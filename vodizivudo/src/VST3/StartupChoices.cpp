/*
 * Pure decision functions for start-up: each works only on its arguments and the constants below,
 * so the caller gathers devices, names and host data first and applies the result itself.
 */
#include "vodizivudo/src/VST3/StartupChoices.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr const char* kGenericMidiController = "Generic MIDI Controller";
constexpr int32_t kDigitalPerformerCode = 14;
constexpr int32_t kFirstLiveCode = 1, kLastLiveCode = 4;
const char* const kMakerWrapperNames[] = {"VST2 Wrapper", "VST3-AU Wrapper", "Standalone Corvane",
                                          "Corvane AAX Wrapper"};
} // namespace

std::string ChooseMidiControllerName(const std::vector<std::string>& inDevices, const std::string& inPreferred,
                                     bool inPreferredHasConfiguration, const std::string& inCurrentDevice)
{
    if (inDevices.empty())
        return !inPreferred.empty() && inPreferredHasConfiguration ? inPreferred : kGenericMidiController;
    if (inDevices.size() == 1)
        return inDevices.front();
    // With several devices the preferred name itself is not returned: its presence only hands the
    // choice to inCurrentDevice, which is not looked up in the list.
    return !inPreferred.empty() ? inCurrentDevice : inDevices.front();
}

std::optional<float> StepValueOfName(const std::vector<std::string>& inNames, const std::string& inName)
{
    const auto found = std::find(inNames.begin(), inNames.end(), inName);
    if (found == inNames.end())
        return std::nullopt;
    // A single name would divide 0 by 0 below.
    if (inNames.size() == 1)
        return 0.0f;
    // The third of four names has index 2 and gives 2 / 3; the last gives 1. Of duplicate names
    // the first counts.
    return float(found - inNames.begin()) / float(inNames.size() - 1);
}

EngineDataSwitches ApplyHostToEngineDataSwitches(EngineDataSwitches inSwitches, int32_t inHostCode,
                                                 bool inMakerWrapper)
{
    if (inHostCode == kDigitalPerformerCode)
        inSwitches.mFirst = false;
    // Both ends belong to the range, so codes 1, 2, 3 and 4 qualify.
    if (inHostCode >= kFirstLiveCode && inHostCode <= kLastLiveCode && !inMakerWrapper)
        inSwitches.mSecond = true;
    return inSwitches;
}

bool IsMakerWrapperName(const std::string& inHostName)
{
    return std::any_of(std::begin(kMakerWrapperNames), std::end(kMakerWrapperNames),
                       [&inHostName](const char* inName) { return inHostName == inName; });
}

} // namespace Corvane::VodizivUdo
