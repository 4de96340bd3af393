#pragma once
// Engine instances kept for reuse, keyed by processor id, and the collector that destroys
// released instances on a thread of its own.
//
// Threads: the cache has no lock of its own; the plug-ins manager calls it from the
// controller's slot management only (never the audio thread). PluginGC::Release on any thread.

#include "jucecorvanelib/src/PresetManager/WorkerThread.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessorInstance.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace Corvane::VodizivUdo
{

class PluginGC : public JuceCorvaneLib::WorkerThread<PluginGC>
{
public:
    PluginGC();
    ~PluginGC();

    // Any thread except the collector's: the instance is destroyed later on the collector.
    void Release(ProcessorInstance&& ioInstance);
    // Collector thread.
    void Execute();
    // Owner's thread: ends the collector and destroys what it still holds.
    void Shutdown();
    // Instances waiting for destruction.
    std::size_t GetPendingCount();

private:
    std::mutex mTrashMutex;
    std::vector<ProcessorInstance> mTrash;
};

class PluginCache
{
public:
    using Map = std::unordered_multimap<int32_t, ProcessorInstance>;
    using Entry = Map::value_type;

    PluginCache();
    ~PluginCache();
    PluginCache(const PluginCache&) = delete;
    PluginCache& operator=(const PluginCache&) = delete;

    // Moves the instance in under its processor id (it gets the enter-cache notice).
    void Add(ProcessorInstance&& ioInstance);
    // Hands the entry to the collector; the next entry in the map's own order.
    Map::iterator Erase(Map::iterator inEntry);
    // The oldest entry of a processor, null when none is cached.
    Entry* FindOldest(int32_t inProcessorId);
    // Takes the entry out (no collector, no notice).
    ProcessorInstance Take(Entry* inEntry);
    // Hands the entry to the collector.
    void Evict(Entry* inEntry);
    // Destroys every cached instance on the calling thread.
    void DestroyAll();

    std::size_t Size() const { return mMap.size(); }
    uint32_t Count(int32_t inProcessorId) const { return static_cast<uint32_t>(mMap.count(inProcessorId)); }
    const std::vector<Entry*>& GetOrder() const { return mOrder; }
    Map& GetMap() { return mMap; }
    PluginGC& GetCollector() { return mCollector; }

private:
    void Unlink(Entry* inEntry);

    PluginGC mCollector;
    Map mMap;
    std::vector<Entry*> mOrder;   // oldest first
};

} // namespace Corvane::VodizivUdo
