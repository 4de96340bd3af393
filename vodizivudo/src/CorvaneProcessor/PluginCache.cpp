/*
 * Holds idle engine instances in a multimap by processor id, and beside it a list of pointers to
 * those entries, oldest first. Map nodes keep their address when the table grows, so a pointer
 * holds until its entry is erased, and each removal must drop both. Erase and Evict pass the
 * instance to the collector, whose Release parks it and wakes the thread that destroys it in
 * Execute; Take hands it back to the caller instead.
 */
#include "vodizivudo/src/CorvaneProcessor/PluginCache.h"

#include "basictools/Log.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{
void NotifyEnterCache(ProcessorInstance& ioInstance)
{
    PlugInHandler* handler = ioInstance.mHandler.get();
    // Interface versions below 6 get no notice: the cast to IProcessor_V6 is made only from that
    // version on.
    if (handler != nullptr && handler->GetProcessor() != nullptr && handler->GetInfo().mVersion >= 6)
        static_cast<Processor::IProcessor_V6*>(handler->GetProcessor())->NotifyAddedToCache();
}
} // namespace

PluginGC::PluginGC()
{
    mTrash.reserve(10);
}

PluginGC::~PluginGC()
{
    Shutdown();
}

void PluginGC::Shutdown()
{
    // The thread is stopped first, so the last Execute runs here and destroys what was still
    // waiting.
    StopThread();
    Execute();
}

void PluginGC::Release(ProcessorInstance&& ioInstance)
{
    {
        std::lock_guard<std::mutex> lock(mTrashMutex);
        mTrash.push_back(std::move(ioInstance));
    }
    Wake();
}

void PluginGC::Execute()
{
    std::lock_guard<std::mutex> lock(mTrashMutex);
    CLOG_DEBUG("timing", "PluginGC::Execute ", mTrash.size());
    while (!mTrash.empty())
        mTrash.pop_back();
}

std::size_t PluginGC::GetPendingCount()
{
    std::lock_guard<std::mutex> lock(mTrashMutex);
    return mTrash.size();
}

PluginCache::PluginCache()
{
    mMap.max_load_factor(1.0f);
    mCollector.StartThread("PluginGC");
}

PluginCache::~PluginCache()
{
    DestroyAll();
}

void PluginCache::Add(ProcessorInstance&& ioInstance)
{
    NotifyEnterCache(ioInstance);
    const int32_t id = ioInstance.mProcessorId;
    // An equal key goes after the entries of that key already there.
    auto it = mMap.emplace(id, std::move(ioInstance));
    mOrder.push_back(&*it);
}

void PluginCache::Unlink(Entry* inEntry)
{
    mOrder.erase(std::remove(mOrder.begin(), mOrder.end(), inEntry), mOrder.end());
}

PluginCache::Map::iterator PluginCache::Erase(Map::iterator inEntry)
{
    Entry* entry = &*inEntry;
    if (entry->second.mHandler != nullptr)
        mCollector.Release(std::move(entry->second));
    Unlink(entry);
    return mMap.erase(inEntry);
}

PluginCache::Entry* PluginCache::FindOldest(int32_t inProcessorId)
{
    for (Entry* entry : mOrder)
        if (entry->first == inProcessorId)
            return entry;
    return nullptr;
}

ProcessorInstance PluginCache::Take(Entry* inEntry)
{
    ProcessorInstance instance = std::move(inEntry->second);
    Unlink(inEntry);
    auto range = mMap.equal_range(inEntry->first);
    // Several entries can share the key, so the one to erase is found by its address.
    for (auto it = range.first; it != range.second; ++it)
        if (&*it == inEntry)
        {
            mMap.erase(it);
            break;
        }
    return instance;
}

void PluginCache::Evict(Entry* inEntry)
{
    ProcessorInstance instance = Take(inEntry);
    if (instance.mHandler != nullptr)
        mCollector.Release(std::move(instance));
}

void PluginCache::DestroyAll()
{
    // The pointers go first, as clearing the map would leave them dangling.
    mOrder.clear();
    mMap.clear();
}

} // namespace Corvane::VodizivUdo
