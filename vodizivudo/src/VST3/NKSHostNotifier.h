#pragma once
// The controller's channel to hosts that speak the NKS vendor extension: vendor commands sent to
// the host (through the VST2 host callback, or a VST3 host's NKS host interface) and the answers
// to the host's vendor-specific requests.
// Threads: the host's thread that calls the VST2 dispatcher or the controller.

#include "vodizivudo/src/VST3/sdk/AudioEffectX.h"

#include <cstdint>
#include <functional>

namespace Corvane::VodizivUdo
{

class NKSHostNotifier
{
public:
    static constexpr const char* kCapability = "NIMKPIVendorSpecificCallbacks";
    static constexpr uint32_t kTagKI = 0x4B49, kTagNI = 0x4E49, kTagni = 0x6E69, kTagNi = 0x4E69;

    // The NKS host interface's vendor call of a VST3 host: (index, size, payload) -> answer.
    using HostInterfaceCall = std::function<intptr_t(int32_t, intptr_t, void*)>;

    void SetVst2(AudioEffectX* inEffect, audioMasterCallback inHostCallback);
    void SetHostInterface(HostInterfaceCall inCall) { mHostInterface = std::move(inCall); }
    bool HasHostInterface() const { return static_cast<bool>(mHostInterface); }
    // True when a channel to the host exists and the host speaks the extension.
    bool IsNKSHost() const;

    bool SendVendorCommand(int32_t inCommand, const void* inPayload, int32_t inSize);
    bool SendCommand19(uint8_t inA, uint8_t inB);
    bool SendCommand20(uint8_t inA, uint8_t inB);
    bool SendCommand22(uint8_t inA);

    // 1 when the request was handled, 0 otherwise.
    int32_t HandleVendorSpecific(int32_t inIndex, intptr_t inValue, void* inPointer);
    // Read and cleared by the editor's size update.
    bool TakeViewModeChanged();

private:
    AudioEffectX* mEffect = nullptr;
    audioMasterCallback mHostCallback = nullptr;
    bool mViewModeChanged = false;
    HostInterfaceCall mHostInterface;
};

} // namespace Corvane::VodizivUdo
