#pragma once
// Module entry and exit of a plug-in shared library on Linux. The functions are defined in
// LinuxModuleEntry.cpp, which each plug-in module compiles in (lumo_add_vst3_bundle does so),
// because a static library's unreferenced objects would not be linked into the module.

namespace Corvane::VodizivUdo {

// The handle the host's dlopen gave ModuleEntry, null outside ModuleEntry ... ModuleExit.
// (The module file's path comes from the basic tools' GetDyLibFullPath.)
void* GetModuleHandle();

} // namespace Corvane::VodizivUdo
