#pragma once

// A shared library opened at run time and its functions looked up by name. Owned by one
// holder, which serialises opening, lookups and destruction.

#include <string>

namespace Corvane
{

class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();   // closes the library
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Opens with lazy binding. There are no bundles on this platform: bundle mode opens the
    // file like plain mode. Does not close a library opened before.
    bool Open(const char* path, bool bundleMode = false);
    // Address of the named function, or null (lastError then holds the loader's text).
    // callBundleEntry has no effect without bundles.
    void* GetSymbol(const char* name, bool callBundleEntry = true);

    void* handle = nullptr;
    bool bundleMode = false;
    std::string lastError;
};

} // namespace Corvane
