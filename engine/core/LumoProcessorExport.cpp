#include <new>

#include "engine/core/LumoProcessorFactory.h"

// The library's one export. A host calls it once and releases the factory with delete.
extern "C" __attribute__((visibility("default"))) Corvane::Processor::IProcessorFactory* GetProcessorFactory()
{
    return new (std::nothrow) Corvane::Processor::LumoProcessorFactory();
}
