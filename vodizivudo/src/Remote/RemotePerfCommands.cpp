// The console's "perf" command: recordings of the performance manager, its report and its named
// data points.
#include "vodizivudo/src/Remote/RemoteController.h"

#include "vodizivudo/src/VST3/BaseController.h"

namespace Corvane::VodizivUdo
{

// Picks an action by the second token and forwards it to the controller's performance manager,
// answering with text for success and failure alike. The manager is fetched anew on each call, and
// without one the command refuses before it looks at its arguments. The optional third token
// serves as recording name, file name or data point name, depending on the action.
std::string RemoteController::Perf(const Tokens& inTokens)
{
    PerformanceManagerImpl* manager = mController->GetPerformanceManager();
    if (!manager)
        return "Error: no access to perf manager.";
    if (inTokens.size() < 2)
        return "Error: incorrect number of arguements in command 'perf'";
    const std::string& command = inTokens[1];
    const std::string argument = inTokens.size() > 2 ? inTokens[2] : std::string();
    if (command == "stop")
    {
        manager->StopRecording();
        return "Stopped recording performance statistics.";
    }
    if (command == "start")
    {
        manager->StartRecording(argument.empty() ? "FromZel" : argument.c_str());
        return "Started recording performance statistics.";
    }
    if (command == "dump")
    {
        const std::string file = argument.empty() ? "perflog.json" : argument;
        Performance::DumpOptions options;
        // Switches apply in order and unknown words are passed over. With no_named_dps followed by
        // only_named_dps the named points are included again; in the reverse order all three
        // options end up false.
        for (size_t at = 2; at < inTokens.size(); ++at)
        {
            if (inTokens[at] == "no_named_dps")
                options.includeNamedDataPoints = false;
            else if (inTokens[at] == "only_named_dps")
            {
                options.includeAudio = false;
                options.includeRender = false;
                options.includeNamedDataPoints = true;
            }
        }
        // failure is declared in the condition so that it is still in scope for the return that
        // quotes it.
        if (std::string failure; !manager->DumpStatistics(file.c_str(), options, &failure))
            return "Error: could not dump performance statistics to file '" + file + "': " + failure;
        return "Dumped performance statistics to file '" + file + "'.";
    }
    if (command == "clean_named_dps")
    {
        manager->CleanNamedDataPoints();
        return "Cleaned the named data points.";
    }
    if (command == "get_named_dp_value")
    {
        const auto point = manager->GetNamedDataPoint(argument);
        // An unknown data point is answered with the plain text "null", without the "Error:"
        // prefix of the other refusals.
        return point ? std::to_string(point->value) : "null";
    }
    return "Error: unknown perf command '" + command + "'";
}

} // namespace Corvane::VodizivUdo
