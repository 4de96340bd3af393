/*
 * Parses a line-based text of MIDI controller assignments into a configuration, all or nothing.
 * The prefix test is a quick check of the format; the reader compares the whole header line, then
 * builds a local configuration that replaces the caller's only once every line has passed.
 */
#include "vodizivudo/src/VST3/LegacyMidiAssignments.h"

#include <cmath>
#include <sstream>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr const char* kHeader = "LUMO_MIDI_ASSIGNMENTS 1";
// Those versions never assigned the channel-mode controllers (120 and above).
constexpr int64_t kLegacyMidiAssignmentsFirstReservedController = 120;

struct Handling
{
    int64_t takeover = 0, relative = 0, onlyIfChanged = 0;
};

bool ReadHandling(std::istream& ioFields, Handling& outHandling)
{
    // Masking with ~1 leaves zero only for 0 and 1, so 2 and -1 are both refused.
    return bool(ioFields >> outHandling.takeover >> outHandling.relative >> outHandling.onlyIfChanged) &&
           outHandling.takeover >= JuceCorvaneLib::kTakeoverNone &&
           outHandling.takeover <= JuceCorvaneLib::kTakeoverGlobal && (outHandling.relative & ~int64_t(1)) == 0 &&
           (outHandling.onlyIfChanged & ~int64_t(1)) == 0;
}
} // namespace

bool IsLegacyMidiAssignmentText(const std::string& inText)
{
    return inText.compare(0, std::char_traits<char>::length(kHeader), kHeader) == 0;
}

bool ReadLegacyMidiAssignmentText(const std::string& inText, JuceCorvaneLib::MidiAssignmentConfig& outConfig)
{
    std::istringstream lines(inText);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader)
        return false;
    JuceCorvaneLib::MidiAssignmentConfig config;
    config.readOnly = false;
    while (std::getline(lines, line))
    {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        // Signed 64-bit fields hold negative input and a full 32-bit id unchanged, so the range
        // checks see the real values before the casts narrow them.
        int64_t controller = -1, channel = -1, id = -1, option = 0;
        float min = 0, max = 0;
        Handling handling;
        std::string rest;
        if (!(fields >> controller >> channel >> id >> min >> max))
            return false;
        if (!(fields >> std::ws).eof() && (!(fields >> option) || option < 0 || option > 255))
            return false;
        // The handling fields come as a set of three after the option: "7 0 100 0 1 5" is
        // accepted, but adding "0 1" fails for want of the third.
        if (!(fields >> std::ws).eof() && (!ReadHandling(fields, handling) || (fields >> rest)))
            return false;
        // A NaN would pass both range comparisons, hence the finite tests.
        if (controller < 0 || controller >= kLegacyMidiAssignmentsFirstReservedController || channel < 0 || channel > 15 || id < 0 ||
            id > int64_t(0xFFFFFFFEu) || !std::isfinite(min) || !std::isfinite(max) || min < 0 || max > 1)
            return false;
        config.AssignCC(int32_t(controller), int32_t(channel), uint32_t(id), false, handling.onlyIfChanged == 1);
        config.SetCCRange(int32_t(controller), int32_t(channel), min, max);
        JuceCorvaneLib::MidiCCAssignment& entry = *config.FindCC(int32_t(controller), int32_t(channel));
        entry.takeover = int32_t(handling.takeover);
        entry.isRelative = handling.relative == 1 ? 1 : 0;
    }
    // A text with nothing but the header also gets here and leaves the caller an empty
    // configuration.
    outConfig = std::move(config);
    return true;
}

} // namespace Corvane::VodizivUdo
