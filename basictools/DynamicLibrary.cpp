/*
 * Wraps dlopen, dlsym and dlclose around one handle and copies the loader's text into lastError
 * when a call fails.
 */
#include "basictools/DynamicLibrary.h"

#include <dlfcn.h>

namespace Corvane
{

namespace
{

std::string LoaderError()
{
    // Reading the error also clears it, so it is read once and kept.
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string("unknown loader error");
}

} // namespace

DynamicLibrary::~DynamicLibrary()
{
    if (handle != nullptr)
    {
        dlclose(handle);
        handle = nullptr;
    }
}

bool DynamicLibrary::Open(const char* path, bool bundle)
{
    bundleMode = bundle;
    handle = dlopen(path, RTLD_LAZY);
    if (handle == nullptr)
        lastError = LoaderError();
    return handle != nullptr;
}

void* DynamicLibrary::GetSymbol(const char* name, bool)
{
    if (handle == nullptr)
    {
        lastError = "library not open";
        return nullptr;
    }
    // Drops an older error, so that text read after a null result belongs to this lookup.
    dlerror();
    void* address = dlsym(handle, name);
    if (address == nullptr)
        lastError = LoaderError();
    return address;
}

} // namespace Corvane
