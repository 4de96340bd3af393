#pragma once
// The two interfaces through which NKS hosts reach the plug-in: the vendor calls of the NKS
// extension and the metadata (parameter pages) written into a host stream. Declared here with
// the identifiers those hosts ask for; the plug-in controller implements both.
// Threads: the host's thread that calls them (normally the message thread).

#include "vodizivudo/src/VST3/sdk/FUnknown.h"

#include <cstdint>

namespace nks
{

class INKS1Plugin : public Steinberg::FUnknown
{
public:
    // The host's vendor call (opcode, value, pointer) -> the answer of the plug-in's NKS channel.
    virtual Steinberg::int32 ForwardNKSVendorCall(Steinberg::int32 inOpcode, intptr_t inValue, void* inPointer) = 0;
    LUMO_INTERFACE_IID(0x45AF934E, 0x684C90A4, 0x35B541BF, 0xAE283044);
};

class INKSMetadataPlugin : public Steinberg::FUnknown
{
public:
    // Writes the parameter pages into the stream: kResultOk (0) written, kResultFalse (1) not.
    virtual Steinberg::tresult WriteNKSMetadata(Steinberg::IBStream* inStream) = 0;
    LUMO_INTERFACE_IID(0x75162E5F, 0x614BC246, 0x87446887, 0x07FDE453);
};

} // namespace nks
