/*
 * Holds one atomic, non-owning pointer to the registered image cache and forwards requests to
 * forget a file.
 */
#include "jucecorvanelib/src/PresetBrowser/IImageFileCache.h"

#include "basictools/Log.h"

#include <atomic>

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::atomic<IImageFileCache*> gImageFileCache{nullptr};
}

void SetImageFileCache(IImageFileCache* cache)
{
    gImageFileCache.store(cache);
}

IImageFileCache* GetImageFileCache()
{
    return gImageFileCache.load();
}

void ForgetCachedImageFile(const std::string& path)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // unregisters meanwhile.
    if (IImageFileCache* cache = gImageFileCache.load())
        cache->ForgetImageFile(path);
    else
        CLOG_DEBUG("preset", "[ForgetCachedImageFile] no image manager, nothing cached for ", path);
}

} // namespace Corvane::JuceCorvaneLib
