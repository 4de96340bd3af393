#pragma once
// The plug-in factory of the product: one process-wide factory serving the audio module class
// (the LumoController) and the plug-in compatibility class.
//
// Threads: the host's main thread.

#include "vodizivudo/src/VST3/sdk/IPluginFactory.h"

#include <functional>

namespace Corvane::Lumo
{

class LumoController;

// What the module's GetPluginFactory answers: the factory, built and registered on the first call,
// with one more reference on every later call.
Steinberg::IPluginFactory* GetLumoPluginFactory();

// The audio module's create function: a new controller with its convertor as its IEditController,
// or null (with an error line in the log) when it cannot be built. The context is not used.
Steinberg::FUnknown* CreateLumoControllerInstance(void* inContext);

// The factory's create function: the same controller sharing the module's message loop, which
// then runs its posted work and timers (a controller made by the function above has none: its
// maker dispatches what it posts).
Steinberg::FUnknown* CreateLumoControllerOnMessageLoop(void* inContext);

// The same with another way of building the controller (the step that may throw).
Steinberg::FUnknown* CreateLumoControllerInstanceWith(const std::function<LumoController*()>& inMake);

} // namespace Corvane::Lumo
