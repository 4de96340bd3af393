// The libFuzzer entry of one target; LUMO_FUZZ_BODY names its body (FuzzTargets.h, or
// FuzzGuiTargets.h with LUMO_FUZZ_GUI).
#ifdef LUMO_FUZZ_GUI
#include "FuzzGuiTargets.h"
#else
#include "FuzzTargets.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    return Corvane::Fuzz::LUMO_FUZZ_BODY(inData, inSize);
}

#ifdef LUMO_FUZZ_ENGINE_LIBRARY
// The engine's program renders the engine library built with the fuzzers' coverage.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Corvane::Fuzz::UseEngineLibrary(LUMO_FUZZ_ENGINE_LIBRARY);
    return 0;
}
#endif
