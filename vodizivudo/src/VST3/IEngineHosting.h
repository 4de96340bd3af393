#pragma once
// What the controller needs of engine hosting: loading the engine libraries named by the
// processor descriptors, handing parameter values to the engine, and processing host blocks.
// The engine-hosting library registers its factory; without one the controller runs no engine.

#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Corvane::VodizivUdo
{

class IEngineHosting
{
public:
    virtual ~IEngineHosting() = default;
    // Message thread: loads the engines; false when they cannot be set up.
    virtual bool Initialize() = 0;
    // Message thread.
    virtual void SetupProcessing(double inSampleRate, int32_t inMaxBlockSize) = 0;
    // Message thread: queues a parameter value (engine index) for the audio thread.
    virtual void PushParameter(uint32_t inEngineIndex, float inValue) = 0;
    // Audio thread: no allocation, no lock.
    virtual void Process(Steinberg::Vst::ProcessData& ioData) = 0;
    virtual uint32_t GetLatencySamples() const = 0;
};

using EngineHostingFactory = std::function<std::unique_ptr<IEngineHosting>()>;
// Called once at load time by the engine-hosting library.
void SetEngineHostingFactory(EngineHostingFactory inFactory);
const EngineHostingFactory& GetEngineHostingFactory();

} // namespace Corvane::VodizivUdo
