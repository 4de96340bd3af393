/*
 * Keeps controller addresses in one static list, comparing them but never reading through them,
 * and runs a registered callback when a shutdown call removes the last one. AddLiveController and
 * ShutdownGuiToolkit bracket a controller's life; ForgetLiveController takes an entry out without
 * running the callback. Both removals share the step that trims the list's memory.
 */
#include "vodizivudo/src/VST3/GuiToolkitLifetime.h"

#include "basictools/Log.h"

#include <algorithm>
#include <vector>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr size_t kMinimumCapacity = 8;

std::vector<const void*>& LiveControllers()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::vector<const void*> controllers;
    return controllers;
}

GuiToolkitRelease gToolkitRelease = nullptr;

// A list that held many controllers gives its memory back once most are gone.
void ShrinkAfterRemoval(std::vector<const void*>& ioList)
{
    // With room for 16, 8 entries keep it and 7 move to a list with room for 8.
    if (ioList.capacity() <= 2 * ioList.size())
        return;
    std::vector<const void*> smaller;
    // Reserving first lets assign fill this room instead of allocating for the exact size.
    smaller.reserve(std::max(ioList.size(), kMinimumCapacity));
    smaller.assign(ioList.begin(), ioList.end());
    ioList.swap(smaller);
}
} // namespace

void AddLiveController(const void* inController)
{
    auto& controllers = LiveControllers();
    if (!controllers.empty())
        CLOG("gui", 4, "JUCE already initialized, ", controllers.size(), " running.");
    else
        CLOG("gui", 2, "JUCE INITIALIZE GUI");
    if (std::find(controllers.begin(), controllers.end(), inController) == controllers.end())
        controllers.push_back(inController);
}

void ShutdownGuiToolkit(const void* inController)
{
    auto& controllers = LiveControllers();
    const auto it = std::find(controllers.begin(), controllers.end(), inController);
    const bool found = it != controllers.end();
    if (found)
    {
        controllers.erase(it);
        ShrinkAfterRemoval(controllers);
    }
    // A controller that is not in the list stops here even when the list is empty, so a repeated
    // shutdown does not run the release twice.
    if (!found || !controllers.empty())
    {
        CLOG("gui", 4, "JUCE shutdowned asked, still ", controllers.size(), " running.");
        return;
    }
    CLOG("gui", 2, "JUCE SHUTDOWN GUI ", controllers.size(), " instance");
    // The toolkit's message manager itself stays up (the module's message loop owns it).
    if (gToolkitRelease != nullptr)
        gToolkitRelease();
}

void SetGuiToolkitRelease(GuiToolkitRelease inRelease)
{
    gToolkitRelease = inRelease;
}

void ForgetLiveController(const void* inController)
{
    auto& controllers = LiveControllers();
    const auto it = std::find(controllers.begin(), controllers.end(), inController);
    if (it != controllers.end())
    {
        controllers.erase(it);
        ShrinkAfterRemoval(controllers);
    }
}

size_t GetLiveControllerCount() { return LiveControllers().size(); }

std::vector<const void*> GetLiveControllers() { return LiveControllers(); }

} // namespace Corvane::VodizivUdo
