/*
 * Keeps one outcome per path in a process-wide table, each with its own mutex. LoadOnce finds or
 * creates the entry under the table mutex, then runs the virtual Load under the entry's mutex
 * alone and records the result, turning an exception into kFailed.
 */
#include "basictools/MultiThreadLoader.h"

#include "basictools/Log.h"

#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>

namespace Corvane
{

namespace
{

struct LoadEntry
{
    std::mutex mutex;
    int state = MultiThreadLoader::kNotLoaded;
};

std::mutex sTableMutex;
std::map<std::string, std::unique_ptr<LoadEntry>> sTable;

// Thread names hold at most 15 bytes plus the terminator.
constexpr size_t kMaxThreadNameBytes = 15;

} // namespace

int MultiThreadLoader::LoadOnce(const std::string& filePath, const std::string& argument)
{
    std::unique_lock<std::mutex> tableLock(sTableMutex);
    auto& slot = sTable[filePath];
    if (!slot)
        slot = std::make_unique<LoadEntry>();
    LoadEntry& entry = *slot;
    std::lock_guard<std::mutex> entryLock(entry.mutex);
    // The entry is already locked here, so no other loader can slip in first. It stays valid
    // without the table lock because nothing erases entries.
    tableLock.unlock();

    if (entry.state != kNotLoaded)
        return entry.state;
    path = filePath;
    try
    {
        entry.state = Load(argument);
    }
    catch (const std::exception& error)
    {
        CLOG_ERROR("description", "[XML] Error on parse file ", filePath, " : ", error.what());
        entry.state = kFailed;
    }
    catch (...)
    {
        CLOG_ERROR("description", "[XML] Error on parse file ", filePath);
        entry.state = kFailed;
    }
    return entry.state;
}

int MultiThreadLoader::GetLoadState(const std::string& filePath)
{
    std::lock_guard<std::mutex> tableLock(sTableMutex);
    const auto found = sTable.find(filePath);
    if (found == sTable.end())
        return kNotLoaded;
    std::lock_guard<std::mutex> entryLock(found->second->mutex);
    return found->second->state;
}

void SetCurrentThreadName(const char* name, size_t length)
{
    std::string text(name, length);
    if (text.size() > kMaxThreadNameBytes)
    {
        // Cut before a UTF-8 continuation byte rather than inside a character.
        size_t cut = kMaxThreadNameBytes;
        // Index 15 exists because the text is longer than that. If a two-byte character fills
        // bytes 14 and 15, the cut moves back to 14 and drops it whole.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    // The call refuses a longer name instead of shortening it, hence the cut above.
    pthread_setname_np(pthread_self(), text.c_str());
}

} // namespace Corvane
