#pragma once
// The process-wide list of initialised controllers that keeps the user-interface toolkit's shared
// services (the default look-and-feel, the image manager) alive: the first initialise brings them
// up, the terminate of the last controller destroys them.
//
// Threads: the host's main thread only (initialize and terminate run there); no lock.

#include <cstddef>
#include <vector>

namespace Corvane::VodizivUdo
{

// Called by initialize: logs whether the toolkit was already up and adds the controller to the
// list (once, also when a wrapper initialises it again).
void AddLiveController(const void* inController);

// Called by terminate: removes the controller; when none remains, destroys the shared services.
void ShutdownGuiToolkit(const void* inController);

// Called by the destructor: drops a controller whose initialise failed and that was never
// terminated, so that a later object at the same address is not taken for it. Logs nothing.
void ForgetLiveController(const void* inController);

size_t GetLiveControllerCount();
// The controllers in the list, oldest first.
std::vector<const void*> GetLiveControllers();

// The editor library's release of the shared services (the look-and-feel and the image manager),
// run by the terminate of the last controller; none by default.
using GuiToolkitRelease = void (*)();
void SetGuiToolkitRelease(GuiToolkitRelease inRelease);

} // namespace Corvane::VodizivUdo
