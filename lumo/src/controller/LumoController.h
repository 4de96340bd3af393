#pragma once
// The product's controller: the object the factory's audio module class creates and the host
// drives as component, audio processor and edit controller. BaseController does all of the work;
// the product adds its SysEx convertor and the channel to the standalone application.
//
// Threads: as BaseController (construction and destruction on the host's main thread).

#include "lumo/src/controller/IStandaloneHostConnection.h"
#include "lumo/src/controller/LumoSysexConvertor.h"
#include "lumo/src/controller/StandaloneHostNotifier.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Lumo
{

class LumoController : public VodizivUdo::BaseController,
                       public JuceCorvaneLib::StandaloneHostNotifier,
                       public IStandaloneHostConnection
{
public:
    // Takes the convertor it keeps for its whole life.
    explicit LumoController(std::unique_ptr<LumoSysexConvertor> inSysexConvertor);
    // Destroys the convertor before the base controller.
    ~LumoController() override;

    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(VodizivUdo::BaseController)

    // The stand-alone host application's side.
    // Host calls: they hold the module's message loop, as every host call does.
    void OnStandaloneHostEvent(int32_t inEvent, const void* inPayload) override;
    void SetStandaloneHostListener(JuceCorvaneLib::IStandaloneHostListener* inListener) override;
    int32_t GetRemoteConsoleState(char* outWhy, uint32_t inSize) override;
    bool HasStandaloneHostListener() const override { return GetListener() != nullptr; }
    void SendMidiToStandaloneHost(const uint8_t* inBytes, size_t inSize) override { SendDataBlock3(inBytes, inSize); }

    // Never null.
    ISysexConvertor* GetSysexConvertor() override { return mSysexConvertor.get(); }
    // The controller's messages to the standalone application go through the product's notifier.
    void SendToStandaloneHost(int32_t inMessageId, const void* inBytes, size_t inSize) override
    {
        Send(inMessageId, inBytes, inSize);
    }
    // A step of a generator's "AllRateSynced" list sets the synced value and type the engine
    // plays ("RateSynced", "RateSyncedType"). Loads and restored states bring all three as
    // saved and change nothing.
    // An effect slot filter's frequency, resonance or comb frequency and the same setting of its
    // core, which the engine plays as one value, move together.
    std::vector<std::pair<uint32_t, float>> GetLinkedParamValues(uint32_t inId, float inValue) const override;

private:
    std::optional<std::pair<uint32_t, float>> FilterCoreTwin(const std::string& inName, uint32_t inSlot,
                                                             float inValue) const;
    std::vector<std::pair<uint32_t, float>> SyncedRateValues(const VodizivUdo::ParamDescriptor& inAll, uint32_t inSlot,
                                                             float inValue) const;
    std::unique_ptr<LumoSysexConvertor> mSysexConvertor;
};

} // namespace Corvane::Lumo
