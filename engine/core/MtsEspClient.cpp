/*
 * Binds the C functions of an optional shared library at run time and registers with it. Queries
 * depend on mLoaded, which stays false when the library cannot be opened or its function table has
 * a gap.
 */
#include "engine/core/MtsEspClient.h"

#include <dlfcn.h>

#include <cstdlib>

namespace Corvane::engine {

namespace {

template <class F>
F Lookup(void* library, const char* name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

} // namespace

MtsEspClient::MtsEspClient()
{
    const char* overridePath = std::getenv(kLibraryEnvironmentVariable);
    // An override that is set but empty counts as unset.
    const char* path = (overridePath != nullptr && overridePath[0] != '\0') ? overridePath : kStandardLibraryPath;
    mLibrary = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (mLibrary == nullptr)
        return;
    mApi.mRegisterClient = Lookup<MtsEspApi::RegisterClient>(mLibrary, "MTS_RegisterClient");
    mApi.mDeregisterClient = Lookup<MtsEspApi::DeregisterClient>(mLibrary, "MTS_DeregisterClient");
    mApi.mHasMaster = Lookup<MtsEspApi::HasMaster>(mLibrary, "MTS_HasMaster");
    mApi.mShouldFilterNote = Lookup<MtsEspApi::ShouldFilterNote>(mLibrary, "MTS_ShouldFilterNote");
    mApi.mRetuningInSemitones = Lookup<MtsEspApi::RetuningInSemitones>(mLibrary, "MTS_RetuningInSemitones");
    Register();
}

MtsEspClient::MtsEspClient(const MtsEspApi& api) : mApi(api)
{
    Register();
}

void MtsEspClient::Register()
{
    // One symbol that was not found disables the whole table, so no query meets a null pointer.
    mLoaded = mApi.IsComplete();
    if (mLoaded)
        mApi.mRegisterClient();
}

MtsEspClient::~MtsEspClient()
{
    if (mLoaded)
        mApi.mDeregisterClient();
    // Deregistering calls into the library, so closing it comes last.
    if (mLibrary != nullptr)
        dlclose(mLibrary);
}

} // namespace Corvane::engine
