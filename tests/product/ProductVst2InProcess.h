#pragma once
// The product's VST2 entry around an audio module made by its factory linked into the test (the
// bundle's resources), so that a test reaches the controller behind the wrapper. The controller
// runs on the module's message loop as in the bundle, or, for a test that plays the message
// thread itself, without one.

#include "lumo/src/controller/LumoController.h"
#include "tools/host/Vst2Plugin.h"

#include <memory>

namespace ProductTest
{

struct ProductVst2InProcess
{
    // Null plug-in with a failure added when the wrapper cannot be made or prepared.
    ProductVst2InProcess(double inRate, int32_t inMaxBlock, bool inOnMessageLoop);

    std::unique_ptr<Corvane::Host::Vst2Plugin> mPlugin;
    Corvane::Lumo::LumoController* mController = nullptr;
};

} // namespace ProductTest
