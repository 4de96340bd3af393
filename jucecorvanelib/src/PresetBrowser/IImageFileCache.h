#pragma once

// The image manager's cache as the preset browser sees it: a bank picture that is deleted or
// replaced must be read again from its file. The image manager registers itself for the life of
// the loaded bundle; until it does, nothing is cached and nothing needs dropping.
// Threads: any (the registration is atomic; the cache serialises its own entries).

#include <string>

namespace Corvane::JuceCorvaneLib
{

class IImageFileCache
{
public:
    virtual ~IImageFileCache() = default;
    // Drops every cached image whose file is the given path (compared in canonical form).
    virtual void ForgetImageFile(const std::string& path) = 0;
};

// Null unregisters. The cache must stay alive while it is registered.
void SetImageFileCache(IImageFileCache* cache);
IImageFileCache* GetImageFileCache();
// Forgets the file in the registered cache; logged and skipped when none is registered.
void ForgetCachedImageFile(const std::string& path);

} // namespace Corvane::JuceCorvaneLib
