#pragma once
// Identifies the host application from the path of the running executable.
// Threads: any; no state.

#include <cstdint>
#include <string>

namespace Corvane::VodizivUdo
{

// Host code of an executable path (0 when none of the known hosts).
int32_t DetectHostApplicationFromPath(const std::string& inExecutablePath);
// Host code of the running executable.
int32_t DetectHostApplication();
// Coarse host family derived from a host code (0 for hosts without special handling).
int32_t HostFamilyFromCode(int32_t inHostCode);
// Display name of a known host code; empty for code 0.
std::string HostNameFromCode(int32_t inHostCode);
std::string GetRunningExecutablePath();

} // namespace Corvane::VodizivUdo
