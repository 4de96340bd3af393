#include "jucecorvanelib/src/Preset/PresetNameRules.h"

#include "jucecorvanelib/src/Preset/PresetBankArchive.h"

#include <locale>

namespace Corvane::JuceCorvaneLib
{

const std::string AllowedNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
const std::string ExtraTextCharacters = "+,;:!?=<>#/\\\"";
const std::unordered_set<std::string> ReservedSystemNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

int CheckNameValidity(const std::string& name)
{
    if (name.empty())
        return 1;
    std::string upper = name;
    std::use_facet<std::ctype<char>>(std::locale()).toupper(&upper[0], &upper[0] + upper.size());
    if (ReservedSystemNames.count(upper) != 0)
        return 4;
    if (name.front() == ' ' || name.back() == ' ')
        return 2;
    if (name.front() == '.' || name.back() == '.')
        return 3;
    return 0;
}

int CheckFileNameValidity(const std::string& name)
{
    constexpr int kNotOnePathComponent = 6;
    const int code = CheckNameValidity(name);
    return code == 0 && !IsSinglePathComponent(name) ? kNotOnePathComponent : code;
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
