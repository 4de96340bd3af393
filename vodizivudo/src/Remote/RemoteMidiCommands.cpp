// The console's MIDI commands: the messages go to the stand-alone host, which plays them into the
// instrument as MIDI input. Inside a host application there is none and the commands refuse.
#include "vodizivudo/src/Remote/RemoteController.h"

#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::VodizivUdo
{

namespace
{
// Turns console words into raw MIDI bytes and hands them to the controller one message at a time.
// Cc and Note build channel messages from decimal arguments checked by ParseMidiByte, Midi decodes
// hex digits, and all three end in SendMidiBytes, which splits the buffer by status byte.
// ParseMidiByte throws on bad input and its callers turn the exception into reply text. Cc and
// Note parse the whole line before sending, so one bad argument means that nothing goes out. An
// empty string is the reply for success.
constexpr const char* kNotStandalone = "Error: midi commands only available in standalone.";

// Bytes of a message by its status byte; SysEx (F0) runs to its F7.
size_t MessageLength(uint8_t inStatus)
{
    // Statuses 0x80 to 0xBF and 0xE0 to 0xEF carry two data bytes, 0xC0 to 0xDF carry one: 0x92
    // gives 3, 0xC5 gives 2. SendMidiBytes has already refused values below 0x80, which would also
    // give 3 here.
    if (inStatus < 0xC0 || (inStatus >= 0xE0 && inStatus < 0xF0))
        return 3;
    if (inStatus < 0xE0)
        return 2;
    switch (inStatus)
    {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    // The remaining system statuses, such as 0xF8, stand alone. 0xF0 would land here too, which is
    // why SendMidiBytes measures SysEx itself.
    default:
        return 1;
    }
}

std::vector<std::string> ChannelCandidates()
{
    std::vector<std::string> channels;
    for (int channel = 0; channel < 16; ++channel)
        channels.push_back(std::to_string(channel));
    return channels;
}
} // namespace

uint8_t RemoteController::ParseMidiByte(const std::string& inText, uint32_t inMaximum)
{
    // The cap at 127 keeps the top bit clear, so a result can't be taken for a status byte inside
    // a message.
    const uint32_t maximum = std::min<uint32_t>(inMaximum, 127);
    const std::string range = "between 0 and " + std::to_string(maximum) + ".";
    // Whole decimal numbers only: the library's conversion takes "12ab" as 12 and answers "abc"
    // with its own name as the reason.
    const bool negative = !inText.empty() && inText[0] == '-';
    const std::string digits = negative ? inText.substr(1) : inText;
    // The limit of three digits also keeps std::stoi from overflowing: "005" gives 5, while "0005"
    // is refused as not a number.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("\"" + inText + "\" is not a number " + range);
    const int value = std::stoi(digits);
    // The sign was split off above so that "-5" gets the range message and not the "is not a
    // number" one. "-0" is refused here as well.
    if (negative || static_cast<uint32_t>(value) > maximum)
        throw std::out_of_range("must be " + range);
    return static_cast<uint8_t>(value);
}

// Sends as it parses, so messages ahead of a bad one have already gone out when the error is
// returned: 90 3C 40 3C sends the note, then fails on the last 3C. Running status is not accepted;
// each message needs its own status byte. An empty buffer sends nothing and counts as success.
std::string RemoteController::SendMidiBytes(const std::vector<uint8_t>& inBytes)
{
    size_t position = 0;
    size_t sent = 0;
    while (position < inBytes.size())
    {
        const uint8_t status = inBytes[position];
        if (status < 0x80)
            return "Error: bad midi message : should start with a status byte";
        size_t length = 0;
        if (status == 0xF0)
        {
            const auto end = std::find(inBytes.begin() + static_cast<std::ptrdiff_t>(position), inBytes.end(), 0xF7);
            if (end == inBytes.end())
                return "Error: Unfinished SysEx: missing F7.";
            // The length covers both F0 and F7: for F0 7E F7 at position 0 it is 2 - 0 + 1 = 3.
            length = static_cast<size_t>(end - inBytes.begin()) - position + 1;
        }
        else
        {
            length = MessageLength(status);
            if (inBytes.size() - position < length)
                return "Error: bad midi message: length does not match status byte.";
        }
        // Asked again for each message, so that if the listener goes away midway the reply tells
        // how many were already sent.
        if (!mController->HasStandaloneHostListener())
            return "Error: no stand-alone host takes the console's MIDI; " + std::to_string(sent) + " of the messages were sent.";
        mController->SendMidiToStandaloneHost(inBytes.data() + position, length);
        position += length;
        ++sent;
    }
    return {};
}

std::string RemoteController::Cc(const Tokens& inTokens)
{
    if (!mController->HasStandaloneHostListener())
        return kNotStandalone;
    // Word, channel and whole number/value pairs make an even count: "cc 0 7 100" has 4 tokens and
    // passes, "cc 0 7" has 3 and doesn't.
    if (inTokens.size() < 4 || inTokens.size() % 2 != 0)
        return "Error: incorrect number of arguments in command 'cc'.\nusage:\n" + GetUsage("cc");
    uint8_t channel = 0;
    try
    {
        channel = ParseMidiByte(inTokens[1], 15);
    }
    catch (const std::logic_error& error)
    {
        // Both exceptions ParseMidiByte throws itself derive from std::logic_error, so one handler
        // serves for bad text and for a value out of range.
        return std::string("Error: bad channel: ") + error.what();
    }
    std::vector<uint8_t> bytes;
    try
    {
        for (size_t at = 2; at + 1 < inTokens.size(); at += 2)
        {
            const uint8_t number = ParseMidiByte(inTokens[at], 127);
            const uint8_t value = ParseMidiByte(inTokens[at + 1], 127);
            // The channel goes into the low four bits of the status: channel 2, number 7, value
            // 100 become B2 07 64.
            bytes.insert(bytes.end(), {static_cast<uint8_t>(0xB0 + channel), number, value});
        }
    }
    catch (const std::logic_error& error)
    {
        return std::string("Error: bad cc/value: ") + error.what();
    }
    return SendMidiBytes(bytes);
}

std::string RemoteController::Note(const Tokens& inTokens)
{
    if (!mController->HasStandaloneHostListener())
        return kNotStandalone;
    const std::string countError = "Error: incorrect number of arguments in command 'note'.\nusage:\n" + GetUsage("note");
    if (inTokens.size() <= 3)
        return countError;
    const bool on = inTokens[1] == "on";
    if (!on && inTokens[1] != "off")
        return "Error: expected 'on' or 'off' after 'note'";
    uint8_t channel = 0;
    try
    {
        channel = ParseMidiByte(inTokens[2], 15);
    }
    catch (const std::logic_error& error)
    {
        return std::string("Error: bad channel: ") + error.what();
    }
    if (inTokens[3] == "all")
    {
        if (on)
            return "Error: can't use 'all' for note on. Only note off.";
        if (inTokens.size() != 4)
            return countError;
        // Controller 0x7B with value 0 is the standard All Notes Off message, so one message
        // replaces a note off for each key. It needs no velocity, hence the exact count of four
        // tokens.
        return SendMidiBytes({static_cast<uint8_t>(0xB0 + channel), 0x7B, 0x00});
    }
    // With on/off in front of the channel the count of whole pairs is odd here: "note on 0 60 100"
    // has 5 tokens.
    if (inTokens.size() < 5 || inTokens.size() % 2 == 0)
        return countError;
    const auto status = static_cast<uint8_t>((on ? 0x90 : 0x80) + channel);
    // The lookup from name to number is filled on the first note command that gets this far and
    // kept in the member for later ones.
    if (mNoteNames.empty())
    {
        mNoteNames.reserve(128);
        for (int note = 0; note < 128; ++note)
            mNoteNames.emplace(kMidiNoteNames[static_cast<size_t>(note)], static_cast<uint8_t>(note));
    }
    std::vector<uint8_t> bytes;
    try
    {
        for (size_t at = 3; at + 1 < inTokens.size(); at += 2)
        {
            const auto named = mNoteNames.find(inTokens[at]);
            // A known note name wins; other text must be a decimal number from 0 to 127, so a
            // misspelt name is reported as not a number.
            const uint8_t note = named != mNoteNames.end() ? named->second : ParseMidiByte(inTokens[at], 127);
            const uint8_t velocity = ParseMidiByte(inTokens[at + 1], 127);
            bytes.insert(bytes.end(), {status, note, velocity});
        }
    }
    catch (const std::logic_error& error)
    {
        return std::string("Error: bad note/velo : ") + error.what();
    }
    return SendMidiBytes(bytes);
}

std::string RemoteController::Midi(const Tokens& inTokens)
{
    // Joining the tokens first makes "90 3c 40" and "903c40" the same message.
    std::string text;
    for (size_t at = 1; at < inTokens.size(); ++at)
        text += inTokens[at];
    if (!mController->HasStandaloneHostListener())
        return kNotStandalone;
    text = ToLowerAscii(text);
    if (text.empty())
        return "Error: empty midi message.";
    if (text.find_first_not_of("0123456789abcdef") != std::string::npos)
        return "Error: bad midi message: " + text;
    if (text.size() % 2 != 0)
        return "Error: bad midi message size (should be even): " + text;
    std::vector<uint8_t> bytes;
    // The checks above leave only complete pairs of hex digits, so std::stoi can't throw and each
    // result fits a byte.
    for (size_t at = 0; at < text.size(); at += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16)));
    return SendMidiBytes(bytes);
}

std::string RemoteController::CompleteCc(const Tokens& inTokens, uint64_t inIndex)
{
    return inIndex == 1 ? CompletePrefix(TokenAt(inTokens, 1), ChannelCandidates(), true) : std::string();
}

std::string RemoteController::CompleteNote(const Tokens& inTokens, uint64_t inIndex)
{
    // Only on/off and the channel have a fixed set of choices; note and velocity positions get an
    // empty completion.
    if (inIndex == 1)
        return CompletePrefix(TokenAt(inTokens, 1), {"on", "off"}, true);
    if (inIndex == 2)
        return CompletePrefix(TokenAt(inTokens, 2), ChannelCandidates(), true);
    return {};
}

} // namespace Corvane::VodizivUdo
