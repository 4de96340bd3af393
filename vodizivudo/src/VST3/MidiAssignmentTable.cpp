#include "vodizivudo/src/VST3/MidiAssignmentTable.h"

#include <cmath>
#include <sstream>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr const char* kHeader = "LUMO_MIDI_ASSIGNMENTS 1";
}

bool MidiAssignmentTable::Assign(uint32_t inParamId, int32_t inController, int32_t inChannel)
{
    if (inController < 0 || inController >= kFirstReservedController || inChannel < 0 || inChannel > 15)
        return false;
    mAssignments[{inController, inChannel}] = MidiAssignment{inParamId, 0.0f, 1.0f};
    return true;
}

void MidiAssignmentTable::RemoveParam(uint32_t inParamId)
{
    for (auto it = mAssignments.begin(); it != mAssignments.end();)
        it = it->second.mParamId == inParamId ? mAssignments.erase(it) : std::next(it);
}

std::optional<MidiAssignment> MidiAssignmentTable::Find(int32_t inController, int32_t inChannel) const
{
    const auto it = mAssignments.find({inController, inChannel});
    if (it == mAssignments.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::pair<int32_t, int32_t>> MidiAssignmentTable::FindControllersOf(uint32_t inParamId) const
{
    std::vector<std::pair<int32_t, int32_t>> found;
    for (const auto& [key, assignment] : mAssignments)
        if (assignment.mParamId == inParamId)
            found.push_back(key);
    return found;
}

bool MidiAssignmentTable::SetRange(int32_t inController, int32_t inChannel, float inMin, float inMax)
{
    const auto it = mAssignments.find({inController, inChannel});
    if (it == mAssignments.end())
        return false;
    it->second.mMin = inMin;
    it->second.mMax = inMax;
    return true;
}

bool MidiAssignmentTable::SetOption(int32_t inController, int32_t inChannel, uint8_t inOption)
{
    const auto it = mAssignments.find({inController, inChannel});
    if (it == mAssignments.end())
        return false;
    it->second.mOption = inOption;
    return true;
}

bool MidiAssignmentTable::RemoveAssignment(uint32_t inParamId, int32_t inController, int32_t inChannel)
{
    const auto it = mAssignments.find({inController, inChannel});
    if (it == mAssignments.end() || it->second.mParamId != inParamId)
        return false;
    mAssignments.erase(it);
    return true;
}

std::string MidiAssignmentTable::ToText() const
{
    std::ostringstream text;
    text.precision(9);
    text << kHeader << '\n';
    for (const auto& [key, assignment] : mAssignments)
    {
        text << key.first << ' ' << key.second << ' ' << assignment.mParamId << ' ' << assignment.mMin << ' '
             << assignment.mMax;
        // Written only when set, so that texts without options stay as they always were.
        if (assignment.mOption != 0)
            text << ' ' << int(assignment.mOption);
        text << '\n';
    }
    return text.str();
}

bool MidiAssignmentTable::FromText(const std::string& inText)
{
    std::istringstream lines(inText);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader)
        return false;
    std::map<std::pair<int32_t, int32_t>, MidiAssignment> parsed;
    while (std::getline(lines, line))
    {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        int64_t controller = -1, channel = -1, id = -1;
        float min = 0, max = 0;
        if (!(fields >> controller >> channel >> id >> min >> max))
            return false;
        int64_t option = 0;
        std::string rest;
        if (!(fields >> std::ws).eof() && (!(fields >> option) || option < 0 || option > 255 || (fields >> rest)))
            return false;
        if (controller < 0 || controller >= kFirstReservedController || channel < 0 || channel > 15 || id < 0 ||
            id > int64_t(0xFFFFFFFEu) || !std::isfinite(min) || !std::isfinite(max) || min < 0 || max > 1)
            return false;
        parsed[{int32_t(controller), int32_t(channel)}] = MidiAssignment{uint32_t(id), min, max, uint8_t(option)};
    }
    mAssignments = std::move(parsed);
    return true;
}

} // namespace Corvane::VodizivUdo
