/*
 * Keeps one assignment per (controller, channel) pair in an ordered map and converts the whole map
 * to and from text. Assign creates or replaces an entry, while the setters change only an entry
 * that already exists. Searches by parameter scan the map, since one parameter may sit under
 * several keys. ToText and FromText share a line format in which a shorter line means defaults for
 * the fields left out. Neither the edits nor the text conversion touch the modified flag, so
 * callers mark it themselves.
 */
#include "vodizivudo/src/VST3/MidiAssignmentTable.h"

#include <cmath>
#include <sstream>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr const char* kHeader = "LUMO_MIDI_ASSIGNMENTS 1";
// Must equal the highest value in MidiTakeoverMode, now kGlobal; SetValueHandling and FromText
// refuse a mode above it.
constexpr int32_t kLastTakeoverMode = 5;

bool HasValueHandling(const MidiAssignment& inAssignment)
{
    return inAssignment.mTakeover != 0 || inAssignment.mRelative || inAssignment.mOnlyIfChanged;
}

// Reads "takeover relative onlyIfChanged": a mode of MidiTakeoverMode and two 0/1 flags.
bool ReadValueHandling(std::istream& ioFields, MidiAssignment& outAssignment)
{
    // Read as 64-bit numbers so that 4294967296 fails the range test instead of being narrowed to
    // 0.
    int64_t takeover = 0, relative = 0, onlyIfChanged = 0;
    if (!(ioFields >> takeover >> relative >> onlyIfChanged) || takeover < 0 || takeover > kLastTakeoverMode ||
        (relative != 0 && relative != 1) || (onlyIfChanged != 0 && onlyIfChanged != 1))
        return false;
    outAssignment.mTakeover = int32_t(takeover);
    outAssignment.mRelative = relative == 1;
    outAssignment.mOnlyIfChanged = onlyIfChanged == 1;
    return true;
}
} // namespace

bool MidiAssignmentTable::IsAssignable(int32_t inController, int32_t inChannel)
{
    return inController >= 0 && inController < kFirstReservedController && inChannel >= 0 && inChannel <= 15;
}

bool MidiAssignmentTable::Assign(uint32_t inParamId, int32_t inController, int32_t inChannel)
{
    if (!IsAssignable(inController, inChannel))
        return false;
    // Creates the entry, with takeover 0, if the key is new. The old takeover is read while the
    // replacement is built, before the entry is overwritten; option, range and flags start afresh,
    // and a parameter that held this controller loses it.
    MidiAssignment& entry = mAssignments[{inController, inChannel}];
    entry = MidiAssignment{inParamId, 0.0f, 1.0f, 0, entry.mTakeover, false, false};
    return true;
}

void MidiAssignmentTable::RemoveParam(uint32_t inParamId)
{
    // erase returns the iterator after the removed entry, so the loop must not advance it again.
    // The scan goes on to the end because several controllers can drive the parameter.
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

// Stores the range as given. FromText takes only finite values with the minimum at least 0 and the
// maximum at most 1, so callers must stay within that for the text to load again.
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

bool MidiAssignmentTable::SetValueHandling(int32_t inController, int32_t inChannel, int32_t inTakeover, bool inRelative,
                                           bool inOnlyIfChanged)
{
    const auto it = mAssignments.find({inController, inChannel});
    // Both tests come before the first write, so a refused call changes none of the three fields.
    if (it == mAssignments.end() || inTakeover < 0 || inTakeover > kLastTakeoverMode)
        return false;
    it->second.mTakeover = inTakeover;
    it->second.mRelative = inRelative;
    it->second.mOnlyIfChanged = inOnlyIfChanged;
    return true;
}

std::string MidiAssignmentTable::ToText() const
{
    std::ostringstream text;
    // Nine significant digits bring a float back exactly, so a table equals itself after a round
    // trip through text.
    text.precision(9);
    text << kHeader << '\n';
    for (const auto& [key, assignment] : mAssignments)
    {
        text << key.first << ' ' << key.second << ' ' << assignment.mParamId << ' ' << assignment.mMin << ' '
             << assignment.mMax;
        // Written only when set, so that texts without them stay as they always were; the value
        // handling follows the option.
        const bool handling = HasValueHandling(assignment);
        // The option holds its place even when it is 0: controller 7, channel 0, parameter 42 over
        // the full range with takeover 1 gives "7 0 42 0 1 0 1 0 0".
        if (assignment.mOption != 0 || handling)
            text << ' ' << int(assignment.mOption);
        if (handling)
            text << ' ' << assignment.mTakeover << ' ' << int(assignment.mRelative) << ' '
                 << int(assignment.mOnlyIfChanged);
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
    // Lines are collected aside and replace the table only after the last one has passed. The
    // header alone gives an empty table.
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
        MidiAssignment assignment;
        std::string rest;
        // Skipping blanks first tells a line that ends here from one with another field; trailing
        // spaces therefore do no harm.
        if (!(fields >> std::ws).eof() && (!(fields >> option) || option < 0 || option > 255))
            return false;
        // Once anything follows the option, all three value-handling fields are required, and a
        // tenth field refuses the text.
        if (!(fields >> std::ws).eof() && (!ReadValueHandling(fields, assignment) || (fields >> rest)))
            return false;
        // The id 0xFFFFFFFF is left out because it is the default of an assignment without a
        // parameter.
        if (controller < 0 || controller >= kFirstReservedController || channel < 0 || channel > 15 || id < 0 ||
            id > int64_t(0xFFFFFFFEu) || !std::isfinite(min) || !std::isfinite(max) || min < 0 || max > 1)
            return false;
        assignment.mParamId = uint32_t(id);
        assignment.mMin = min;
        assignment.mMax = max;
        assignment.mOption = uint8_t(option);
        // When two lines name the same controller and channel, the later one wins.
        parsed[{int32_t(controller), int32_t(channel)}] = assignment;
    }
    mAssignments = std::move(parsed);
    return true;
}

} // namespace Corvane::VodizivUdo
