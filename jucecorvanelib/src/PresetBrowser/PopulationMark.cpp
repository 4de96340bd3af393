/*
 * Builds the holder text for the database's update mark and judges whether a given holder is gone.
 * The text carries process, host and population number, so the check compares hosts first, then
 * asks about another process by its id, or looks for its own populations in a shared set under a
 * lock.
 */
#include "jucecorvanelib/src/PresetBrowser/PopulationMark.h"

#include "basictools/FileReplace.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <unistd.h>

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::mutex gHeldLock;
std::set<std::string> gHeld;   // the holders of this process's populations, under gHeldLock

std::string HostName()
{
    // The zeroed buffer and the byte held back keep a truncated name terminated.
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0)
        return {};
    return name;
}
} // namespace

std::string MakePopulationMarkHolder()
{
    static std::atomic<unsigned long long> populations{0};
    return std::to_string(::getpid()) + "@" + HostName() + "#" + std::to_string(++populations);
}

bool IsPopulationMarkAbandoned(const std::string& holder)
{
    // For "412@studio#3" the process id is the three characters before the "@".
    const size_t at = holder.find('@');
    if (at == std::string::npos || at == 0 || at > 10 ||
        !std::all_of(holder.begin(), holder.begin() + static_cast<std::ptrdiff_t>(at), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // The population follows the host ("#<n>"); an earlier version's holder names the process alone.
    if (holder.substr(at + 1, holder.find('#', at) - at - 1) != HostName())
        return false;
    const long pid = std::strtol(holder.substr(0, at).c_str(), nullptr, 10);
    // This process plainly runs, so only the set tells an ended population from a live one.
    if (pid == ::getpid())
    {
        const std::lock_guard<std::mutex> lock(gHeldLock);
        return gHeld.count(holder) == 0;
    }
    return IsWriterProcessGone(pid);
}

void NotePopulationMarkTaken(const std::string& holder)
{
    const std::lock_guard<std::mutex> lock(gHeldLock);
    gHeld.insert(holder);
}

void NotePopulationMarkReleased(const std::string& holder)
{
    const std::lock_guard<std::mutex> lock(gHeldLock);
    gHeld.erase(holder);
}

} // namespace Corvane::JuceCorvaneLib
