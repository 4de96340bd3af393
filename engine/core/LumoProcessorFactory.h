#pragma once
// The engine library's factory: hands out DsplibProcessor<Processor::Lumo> objects.
// Threads: the host's loading thread.

#include "processorsdk/IProcessorFactory.h"

namespace Corvane::Processor {

class LumoProcessorFactory final : public IProcessorFactory
{
public:
    static constexpr const char* kVersion = "1.9.4.6366";
    static constexpr const char* kVendor = "Corvane";
    static constexpr const char* kName = "Lumo V";

    LumoProcessorFactory();

    uint32_t GetInterfaceVersion() override;
    IProcessor* CreateProcessor() override;
};

} // namespace Corvane::Processor
