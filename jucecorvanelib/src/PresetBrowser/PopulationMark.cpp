#include "jucecorvanelib/src/PresetBrowser/PopulationMark.h"

#include "basictools/FileReplace.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::atomic<int> gMarksHeld{0};

std::string HostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0)
        return {};
    return name;
}
} // namespace

std::string GetPopulationMarkHolder()
{
    return std::to_string(::getpid()) + "@" + HostName();
}

bool IsPopulationMarkAbandoned(const std::string& holder)
{
    const size_t at = holder.find('@');
    if (at == std::string::npos || at == 0 || at > 10 || holder.substr(at + 1) != HostName() ||
        !std::all_of(holder.begin(), holder.begin() + static_cast<std::ptrdiff_t>(at), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const long pid = std::strtol(holder.substr(0, at).c_str(), nullptr, 10);
    if (pid == ::getpid())
        return gMarksHeld.load() == 0;
    return IsWriterProcessGone(pid);
}

void NotePopulationMarkTaken()
{
    ++gMarksHeld;
}

void NotePopulationMarkReleased()
{
    --gMarksHeld;
}

} // namespace Corvane::JuceCorvaneLib
