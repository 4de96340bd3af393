/*
 * Copies the library's identity texts into the factory at construction and leaves building the
 * engine to the SDK adapter around Lumo.
 */
#include "engine/core/LumoProcessorFactory.h"

#include <cstring>
#include <new>

#include "engine/core/Lumo.h"
#include "processorsdk/tools/DsplibProcessor.h"

namespace Corvane::Processor {

using LumoProcessor = DsplibProcessor<Lumo, true>;

// Each text must fit its destination together with its terminator, since strcpy checks no length.
LumoProcessorFactory::LumoProcessorFactory()
{
    // Only the texts and their terminators are written.
    std::strcpy(mVersionString, kVersion);
    std::strcpy(mVendorString, kVendor);
    std::strcpy(mNameString, kName);
}

uint32_t LumoProcessorFactory::GetInterfaceVersion()
{
    return kEngineInterfaceVersion;
}

IProcessor* LumoProcessorFactory::CreateProcessor()
{
    return LumoProcessor::Create();
}

} // namespace Corvane::Processor
