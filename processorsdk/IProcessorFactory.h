#pragma once
// The factory that an engine library hands out through its exported GetProcessorFactory.
// Layout: vtable, then three 256-byte zero-terminated texts (version, vendor, name): 776 bytes.
// Created with ordinary new, released with ordinary delete, on the host's loading thread.

#include <cstdint>

namespace Corvane::Processor {

class IProcessor;

class IProcessorFactory
{
public:
    virtual uint32_t GetInterfaceVersion() = 0;   // 0: newest processor interface implemented
    virtual IProcessor* CreateProcessor() = 0;    // 1: a new processor, or null without memory
    virtual ~IProcessorFactory() = default;       // 2, 3

    char mVersionString[256];
    char mVendorString[256];
    char mNameString[256];

protected:
    IProcessorFactory() = default;
};

static_assert(sizeof(IProcessorFactory) == 776);

// The exports a host looks up by name: the engine's factory (required) and an optional
// pre-processor factory (this engine library does not export one).
using GetProcessorFactoryFunction = IProcessorFactory* (*)();
constexpr const char* kGetProcessorFactoryName = "GetProcessorFactory";
constexpr const char* kGetPreProcessorFactoryName = "GetPreProcessorFactory";

} // namespace Corvane::Processor
