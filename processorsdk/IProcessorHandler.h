#pragma once
// Host callback interface handed to IProcessor::Initialize. Implemented and owned by the host;
// the engine never deletes it. Slot order is part of the binary contract.

#include <cstddef>

namespace Corvane::Processor {

class IProcessorHandler
{
public:
    // Any thread the engine calls from (this engine: the thread that queries parameter names).
    // type 1 = warning, 2 = error, anything else = notice.
    virtual void Log(const char* text, int type) = 0;
    virtual void DumpData(const void* data, size_t size) = 0;
    virtual ~IProcessorHandler() = default;
};

namespace HandlerLogType {
constexpr int kWarning = 1;
constexpr int kError = 2;
} // namespace HandlerLogType

} // namespace Corvane::Processor
