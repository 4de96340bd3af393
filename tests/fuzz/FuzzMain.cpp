// The libFuzzer program of every target: started as fuzz_<name> (a link to it), it runs the body of
// that target (FuzzTargets.h, and FuzzGuiTargets.h with LUMO_FUZZ_GUI).
#ifdef LUMO_FUZZ_GUI
#include "FuzzGuiTargets.h"
#else
#include "FuzzTargets.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

Corvane::Fuzz::Body gBody = nullptr;

template <size_t N>
Corvane::Fuzz::Body Find(const Corvane::Fuzz::Target (&inTargets)[N], const std::string& inName)
{
    for (const Corvane::Fuzz::Target& target : inTargets)
        if (inName == target.mName)
            return target.mBody;
    return nullptr;
}

template <size_t N>
void List(const Corvane::Fuzz::Target (&inTargets)[N])
{
    for (const Corvane::Fuzz::Target& target : inTargets)
        std::fprintf(stderr, " fuzz_%s", target.mName);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* inArgc, char*** inArgv)
{
    const std::string program = *inArgc > 0 ? (*inArgv)[0] : "";
    const std::string called = program.substr(program.find_last_of('/') + 1);
    const std::string name = called.rfind("fuzz_", 0) == 0 ? called.substr(5) : called;
    gBody = Find(Corvane::Fuzz::kTargets, name);
#ifdef LUMO_FUZZ_GUI
    if (gBody == nullptr)
        gBody = Find(Corvane::Fuzz::kGuiTargets, name);
#endif
    if (gBody == nullptr)
    {
        std::fprintf(stderr, "%s: no fuzz target of that name; start it as one of:", called.c_str());
        List(Corvane::Fuzz::kTargets);
#ifdef LUMO_FUZZ_GUI
        List(Corvane::Fuzz::kGuiTargets);
#endif
        std::fprintf(stderr, "\n");
        std::exit(1);
    }
#ifdef LUMO_FUZZ_ENGINE_LIBRARY
    // The engine's target renders the engine library built with the fuzzers' coverage.
    if (name == "engine_automation")
        Corvane::Fuzz::UseEngineLibrary(LUMO_FUZZ_ENGINE_LIBRARY);
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    return gBody(inData, inSize);
}
