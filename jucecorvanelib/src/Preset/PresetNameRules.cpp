#include "jucecorvanelib/src/Preset/PresetNameRules.h"

#include <set>

namespace Corvane::JuceCorvaneLib
{

int CheckNameValidity(const std::string& name)
{
    // Folder names the preset library uses for itself.
    static const std::set<std::string> reserved = {"Factory", "User", "FactoryEdit", "Playlists", "Tags", "Shared", "tmp"};
    if (name.empty())
        return 1;
    if (name.front() == ' ' || name.back() == ' ')
        return 2;
    if (name.front() == '.' || name.back() == '.')
        return 3;
    if (reserved.count(name) != 0)
        return 4;
    return 0;
}

std::string GetNameValidityMessage(int result, const std::string& noun)
{
    switch (result)
    {
    case 0:
        return {};
    case 1:
        return "This " + noun + " name cannot be empty.";
    case 2:
        return "This " + noun + " name cannot start or end with a space.";
    case 3:
        return "This " + noun + " name cannot start or end with a dot.";
    case 4:
        return "This " + noun + " name cannot be used because it's reserved by the system.";
    case 5:
        return "This " + noun + " already exists.";
    default:
        return "This " + noun + " name is not allowed.";
    }
}

} // namespace Corvane::JuceCorvaneLib
