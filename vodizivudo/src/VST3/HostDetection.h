#pragma once
// Identifies the host application from the path of the running executable.
// Threads: any; no state.

#include <cstdint>
#include <string>

namespace Corvane::VodizivUdo
{

// Host code of an executable path (0 when none of the known hosts). Texts are found without
// regard to case. Under the system's audio-unit hosting service the executable says nothing of
// the host: inBundleName, the name of the main bundle, is tested in its place.
int32_t DetectHostApplicationFromPath(const std::string& inExecutablePath, const std::string& inBundleName = {});
// Host code of the running executable.
int32_t DetectHostApplication();
// Coarse host family derived from a host code (0 for hosts without special handling).
int32_t HostFamilyFromCode(int32_t inHostCode);
// Display name of a known host code; empty for code 0.
std::string HostNameFromCode(int32_t inHostCode);
std::string GetRunningExecutablePath();
// The main bundle's name; empty on platforms without application bundles.
std::string GetMainBundleName();

} // namespace Corvane::VodizivUdo
