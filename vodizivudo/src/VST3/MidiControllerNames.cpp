/*
 * Maps saved hardware-controller names to current ones and finds a name's value among the choice's
 * items. The two steps are separate: the lookup does not apply the renaming, so a caller with an
 * old name has to rename it first.
 */
#include "vodizivudo/src/VST3/MidiControllerNames.h"

#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/VST3/StartupChoices.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace Corvane::VodizivUdo
{

namespace
{
// Names of older states (whole names, compared exactly) and what they are called now.
constexpr std::pair<std::string_view, std::string_view> kRenamedControllers[] = {
    {"Tastra 3", "Tastra mk3"},   {"Tastra 25", "Tastra"}, {"Tastra 49", "Tastra"},
    {"Tastra 61", "Tastra"},      {"Tastra 88", "Tastra"}, {"Kibo MKII", "Kibo mkII"},
    {"Tastra mkII 88", "Tastra mkII"},
};

bool IsNonZeroDigit(char inChar)
{
    return inChar >= '1' && inChar <= '9';
}

// Each " dd " (digits 1-9) becomes one space; matches do not overlap, as a left-to-right scan finds them.
std::string WithoutKeyCounts(const std::string& inName)
{
    std::string result;
    result.reserve(inName.size());
    for (size_t i = 0; i < inName.size();)
    {
        // The closing space is part of the match, so "Kibo 49 mkII" becomes "Kibo mkII", while a
        // count at the end, as in "Tastra mkII 88", stays and needs its entry in the rename table.
        if (i + 3 < inName.size() && inName[i] == ' ' && IsNonZeroDigit(inName[i + 1]) &&
            IsNonZeroDigit(inName[i + 2]) && inName[i + 3] == ' ')
        {
            result += ' ';
            i += 4;
            continue;
        }
        result += inName[i++];
    }
    return result;
}
} // namespace

std::string RenameSavedMidiController(const std::string& inSavedName)
{
    for (const auto& [saved, current] : kRenamedControllers)
        if (inSavedName == saved)
            return std::string(current);
    return inSavedName;
}

std::optional<float> FindMidiControllerItemValue(const std::string& inName, const std::vector<std::string>& inItems)
{
    std::vector<std::string> items;
    items.reserve(inItems.size());
    for (const std::string& item : inItems)
        items.push_back(ToUpperAscii(item));
    // Only the searched name loses its key count; an item that contains one between spaces can
    // therefore not match.
    return StepValueOfName(items, ToUpperAscii(WithoutKeyCounts(inName)));
}

} // namespace Corvane::VodizivUdo
