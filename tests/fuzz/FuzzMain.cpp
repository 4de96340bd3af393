// The libFuzzer entry of one target; LUMO_FUZZ_BODY names its body (FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    return Corvane::Fuzz::LUMO_FUZZ_BODY(inData, inSize);
}
