// The engine cache rules of the plug-ins manager: what is kept, what is evicted, preloading.
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <list>

namespace Corvane::VodizivUdo
{

// The new map replaces the old one whole, so a processor missing from inLimits loses its earlier
// limits. Nothing is evicted or preloaded here; InitializeEngineCache does that.
void PlugInsManager::SetEngineCacheLimits(const std::unordered_map<int32_t, EngineCacheLimits>& inLimits)
{
    mCacheLimits = inLimits;
    mCacheLimits.max_load_factor(1.0f);
}

int32_t PlugInsManager::FindMainProcessorId() const
{
    const ProcessorDescriptor main = ProcessorDescriptors::GetInstance()->FindMain();
    if (!main.mIsMain)
        CLOG_ERROR("description", "ProcessorDescriptors: main processor not found.");
    return main.mProcessorId;
}

// Walks the cache order from its front and evicts the first entry whose processor has more
// instances than its preload count: with a preload count of 2 an entry goes at 3 instances and
// stays at 2. Returns false when no entry qualifies.
bool PlugInsManager::EvictFromCache()
{
    for (PluginCache::Entry* entry : mCache.GetOrder())
    {
        const int32_t id = entry->first;
        // Operator [] adds a default entry for a processor without limits, so even this lookup can
        // make mCacheLimits grow.
        if (CountInstances(id) > mCacheLimits[id].mPreloadCount)
        {
            mCache.Evict(entry);
            return true;
        }
    }
    return false;
}

// Takes the instance over in either case and returns true when it was cached. The main processor
// is kept whatever the budget and its maximum count say; another one needs a count below its
// maximum and, when the budget is full, an entry that EvictFromCache can give up.
bool PlugInsManager::AddToCacheOrDestroy(ProcessorInstance&& ioInstance)
{
    const auto start = std::chrono::steady_clock::now();
    // Copied before the instance is moved away, because the log line at the end still needs it.
    const std::string name = ioInstance.mHandler != nullptr ? ioInstance.mHandler->GetName() : std::string("Unknown");
    const int32_t id = ioInstance.mProcessorId;
    const uint32_t count = CountInstances(id);
    const uint32_t total = CountInstancesInUse() + static_cast<uint32_t>(mCache.Size());
    const bool isMain = id == FindMainProcessorId();
    bool cached = true;
    if (!isMain && (mCacheBudget == 0 || count >= mCacheLimits[id].mMaximumCount))
        cached = false;
    else if (total >= mCacheBudget && !EvictFromCache() && !isMain)
        cached = false;
    if (cached)
        mCache.Add(std::move(ioInstance));
    else
        mCache.GetCollector().Release(std::move(ioInstance));
    CLOG_DEBUG("timing", "AddToCacheOrDestroy ", name, " ",
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), " ms");
    return cached;
}

// Runs on a pool thread and fills only the record it was given. For a processor other than the
// main one, the instrument is the first part of its path-like full name that maps to a nonzero id;
// 0 remains when none does.
void PlugInsManager::PreloadInstance(int32_t inProcessorId, ProcessorInstance& ioInstance)
{
    const ProcessorDescriptor descriptor = ProcessorDescriptors::GetInstance()->GetDescriptor(inProcessorId);
    int32_t instrument = 0;
    if (descriptor.mIsMain)
        instrument = kProductInstrumentId;
    else
        for (const auto& part : std::filesystem::path(descriptor.mProcessorFullName))
            if ((instrument = static_cast<int32_t>(JuceCorvaneLib::GetInstrumentIdFromName(part.string()))) != 0)
                break;
    if (!CreateInstanceInSlot(ioInstance, inProcessorId, instrument, false))
        CLOG_ERROR("init", "Failed to create processor for ", descriptor.mProcessorInstanceName);
}

void PlugInsManager::InitializeEngineCache()
{
    if (mCacheBudget == 0)
    {
        mCache.DestroyAll();
        return;
    }
    // Room for the budget without rehashing later.
    PluginCache::Map& map = mCache.GetMap();
    if (mCacheBudget > map.bucket_count() * map.max_load_factor())
    {
        // The entries are taken out from the front of the order and added again in that sequence,
        // so the map is empty while it reserves its buckets.
        std::vector<ProcessorInstance> kept;
        while (!mCache.GetOrder().empty())
            kept.push_back(mCache.Take(mCache.GetOrder().front()));
        map.reserve(mCacheBudget);
        for (ProcessorInstance& instance : kept)
            mCache.Add(std::move(instance));
    }
    for (auto& [id, limits] : mCacheLimits)
    {
        limits.mPreloadCount = std::min(limits.mPreloadCount, limits.mMaximumCount);
        uint32_t inMain = 0;
        {
            const SlotReadGuard guard(*this);
            for (const ProcessorInstance& instance : mMainInstances)
                inMain += instance.mProcessorId == id ? 1 : 0;
        }
        // Main instances count against the maximum too: with a maximum of 3, one in a main slot
        // and four cached, two are evicted.
        while (inMain + mCache.Count(id) > limits.mMaximumCount)
            mCache.Evict(mCache.FindOldest(id));
    }
    const uint32_t occupied = CountOccupiedMainSlots();
    // Goes in map order, not by age: with a budget of 8, 3 occupied slots and 7 entries, two are
    // erased.
    for (auto it = map.begin(); it != map.end() && map.size() + occupied > mCacheBudget;)
        it = mCache.Erase(it);
    CLOG_NOTICE("init", "Initializing audio engine cache...");

    boost::asio::thread_pool pool(4);
    // A list, because the posted tasks keep references to its records while more are appended; a
    // vector would move them.
    std::list<std::pair<int32_t, ProcessorInstance>> created;
    // Counts the instances already posted as well, since the cache itself does not grow before the
    // join. With a budget of 8, 3 cached and 2 occupied there is room for 3; posting 2 leaves room
    // for 1.
    uint32_t cachedCount = static_cast<uint32_t>(mCache.Size());
    for (auto& [id, limits] : mCacheLimits)
    {
        limits.mPreloadCount = std::min(limits.mPreloadCount, limits.mMaximumCount);
        const uint32_t have = CountInstances(id);
        const uint32_t need = limits.mPreloadCount > have ? limits.mPreloadCount - have : 0;
        const uint32_t used = cachedCount + occupied;
        const uint32_t room = mCacheBudget > used ? mCacheBudget - used : 0;
        const uint32_t k = std::min(room, need);
        for (uint32_t i = 0; i < k; ++i)
        {
            created.emplace_back(id, ProcessorInstance());
            auto& record = created.back();
            boost::asio::post(pool, [this, &record] { PreloadInstance(record.first, record.second); });
        }
        cachedCount += k;
    }
    const auto start = std::chrono::steady_clock::now();
    // The records may be read only after this join. Those whose creation left no handler are
    // dropped.
    pool.join();
    for (auto& record : created)
        if (record.second.mHandler != nullptr)
            mCache.Add(std::move(record.second));
    CLOG_DEBUG("timing", "Create ", created.size(), " engines in cache ",
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), " ms");
}

} // namespace Corvane::VodizivUdo
