// The console's language over its socket: dispatch and its error replies, the tokeniser, help
// texts, completion lists, and the MIDI commands' bytes and refusals.
#include "ConsoleFixture.h"

#include <algorithm>

namespace ConsoleTest
{
namespace
{

using Commands = ConsoleFixture;

// Every command word, in byte order.
const char* const kWords[] = {
    "cc", "click", "debug_repaint", "deletebank", "export", "get", "get1", "get2", "get_preset", "get_preset1",
    "get_preset2", "help", "import", "is_loading_preset", "list", "list_presets", "load", "load1", "load2", "logs",
    "midi", "mouse", "next", "note", "noteplayed", "perf", "prev", "save", "saveas", "saveto", "set", "set1", "set2",
    "show_macro", "signal", "smooth_preset_transition"};

// Joins the words with line feeds between them and none after the last, the form of a completion
// reply. The order of kWords counts, since the reply is compared as one text.
std::string AllWords()
{
    std::string words;
    for (const char* word : kWords)
        words += std::string(words.empty() ? "" : "\n") + word;
    return words;
}

// The reply is a std::string because some rows build theirs at run time, from notFound or
// AllWords().
struct LineCase
{
    const char* line;
    std::string reply;
};

// Replies are compared whole. The number after --complete is the index of the word to complete,
// counted from 0 and without the option itself: "help lo --complete 1" completes "lo", and so does
// the line with the option in front. An index just past the words completes an empty word, so
// "--complete 0" alone lists every command.
TEST_F(Commands, DispatchTokeniserAndCompletion)
{
    const std::string notFound = " not found. Type 'help' for a list of commands.";
    const LineCase cases[] = {
        {"help next", "next :\n    load the next preset in the main slot.\n"},
        {"  help next  ", "next :\n    load the next preset in the main slot.\n"},
        {"help nope", "Error: command 'nope'" + notFound},
        {"nope", "Error: command 'nope'" + notFound},
        {"HELP", "Error: command 'HELP'" + notFound},
        {"", "Error: empty command"},
        // Spaces only are not trimmed: four empty tokens.
        {"   ", "Error: command ''" + notFound},
        // The message keeps all but its final line feed.
        {"help\n\n", "Error: command 'help\n'" + notFound},
        {"help \\x", "Error: can't parse command: unknown escape sequence"},
        {"help \\", "Error: can't parse command: cannot end with escape"},
        {"\"help\" \"ne\"xt", "next :\n    load the next preset in the main slot.\n"},
        {"help\\ next", "Error: command 'help next'" + notFound},
        {"he --complete 0", "help"},
        {"--complete 0", AllWords()},
        {"s --complete 0", "save\nsaveas\nsaveto\nset\nset1\nset2\nshow_macro\nsignal\nsmooth_preset_transition"},
        {"help lo --complete 1", "load\nload1\nload2\nlogs"},
        {"--complete 1 help lo", "load\nload1\nload2\nlogs"},
        {"help --complete 2", ""},
        {"help --complete 3", "Error: internal autocompletion error."},
        {"help --complete -1", "Error: internal autocompletion error."},
        {"help --complete x", "Error: internal autocompletion error."},
        {"help --complete", "Error: internal autocompletion error."},
        {"nope --complete 1", ""},
        {"midi --complete 1", ""},
        {"cc 7 --complete 1", "7"},
        {"cc 1 --complete 1", "1\n10\n11\n12\n13\n14\n15"},
        {"cc x --complete 1", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15"},
        {"note o --complete 1", "on\noff"},
        {"note of --complete 1", "off"},
        {"set --complete 2", "Error: internal autocompletion error"},
        {"show_macro x", "x [param not found]\n"},
        {"show_macro mac --complete 1", "Macro1\nMacro2\nMacro3\nMacro4"},
        {"noteplayed", "[]"},
        {"noteplayed 1", "Error: incorrect number of arguments in command 'note played'\n"},
        {"logs zel", "Error: incorrect number of arguments in command 'logs'\n"},
        {"logs zel info", "[LOG] Category zel updated to info\n"},
    };
    for (const LineCase& c : cases)
    {
        // Names the row in a failure message, since all rows share the one EXPECT below.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Ask(c.line), c.reply);
    }
}

struct HelpCase
{
    const char* word;
    const char* text;
};

// The full list is checked by its two ends and its number of entries, so a change to a middle
// entry shows only if its command is among the cases below.
TEST_F(Commands, HelpTexts)
{
    const std::string list = Ask("help");
    const std::string head = "Available commands: (type 'help <command>' for more info)\n    "
                             "cc channel number value [number value ...] :\n        send one or more MIDI CCs on a channel."
                             "\n    click comp_name :\n";
    // A reply shorter than the head makes substr return what there is, so the comparison fails
    // instead of throwing.
    EXPECT_EQ(list.substr(0, head.size()), head);
    const std::string tail = "\n    smooth_preset_transition on|off:\n        Enabled or disables smooth preset transitions.";
    // Without this stop a short reply would wrap the unsigned subtraction below, and substr would
    // throw.
    ASSERT_GE(list.size(), tail.size());
    EXPECT_EQ(list.substr(list.size() - tail.size()), tail);
    // One entry a command, in byte order of the words.
    size_t entries = 0;
    // A command's usage line is indented by four spaces and its description by eight, so a line
    // feed with eight spaces marks an entry once.
    for (size_t at = list.find("\n        "); at != std::string::npos; at = list.find("\n        ", at + 1))
        ++entries;
    // The length of kWords: a new command changes both, and also the head or tail above if it
    // sorts first or last.
    EXPECT_EQ(entries, 36u);
    // Two spaces: the first argument is empty, the whole list again.
    EXPECT_EQ(Ask("help  next"), list);

    // Texts are matched to the byte, tabs and odd spacing included. Whether one ends in a line
    // feed differs by command: set1, perf, note and is_loading_preset do, the other four do not.
    const HelpCase cases[] = {
        {"set1", "set1 param value [param value ...] :\n    set a parameter's value in Part 1.\n"
                 "    By default, sets the mapped value.\n    If the values ends with a 'n', set the normalized value instead.\n"
                 "    This command accepts as many pairs name/value as you want.\n    Ex: set1 Cutoff 1234.5\n"
                 "    Ex: set1 Cutoff 0.5n\n    Ex: set1 Cutoff 0.5n \"Master Volume\" -6\n"},
        {"get_preset2", "get_preset2:\n    Returns the name and bank of the current preset part2\n"
                        "   Ex: get_preset2\n   > Classic Road\n   > Factory"},
        {"perf", "perf start [recording name]\n\tperf stop\n\tperf dump [filename] [no_named_dps] [only_named_dps]"
                 "\tperf clean_named_dps\n    Controls the recording of performance statistics.\n"
                 "    dump no_named_dps: Do not dump named datapoints\n    dump only_named_dps: Dump only the named datapoints\n"
                 "    clean_named_dps: Clean the named datapoints, in case you want to discard previous values.\n"
                 "    Example:\n        perf start \"Mucho Bello\"\n        #More commands?\n        perf stop\n"
                 "        perf dump \"Perf record - Mucho Bello.json\" no_named_dps\n"},
        {"saveto", "saveto filepath :\n    Save the current preset to the given file.\n /!\\ This does not change ANYTHING about "
                   "the file, only save the current preset to a file.    Use `saveto` to properly retrieve the current state "
                   "into a file.   Ex: saveto \"Extracted Preset\""},
        {"note", "note on|off channel note velo [note velo ...] :\nnote off channel all :\n"
                 "    Press or release MIDI notes on a channel.\n    channel: 0..15, note: 0..127 or A0..C8, velo: 0..127\n"
                 "    Ex: note on 0 C3 100\n    Ex: note on 0 60 100 // same as above\n"
                 "    Ex: note on 0 C3 127 E3 127 G3 127\n    Ex: note off 0 C3 0 E3 0 G3 0\n    Ex: note off 0 all // All Notes Off\n"},
        {"is_loading_preset", "is_loading_preset:\n    Returns 'true' if we are currently loading a preset or its samples.\n"},
        // The examples name the files the product writes: a bank archive, a SysEx dump, the
        // playlist archive by its own extension.
        {"import", "import path_to_file :\n    Import a preset, bank or playlist.\n"
                   "    path_to_file must be an absolute path to an exported file on the disk.\n"
                   "    Ex: import /root/.config/MyBank.zip // Import a bank archive (as export writes it)\n"
                   "    Ex: import /root/Bank.syx // Import a SysEx dump\n    Ex: import /root/MyPlaylist.kplst // Import playlist"},
        {"export", "export bank_name path_to_file :\n    Export a bank to a given location.\n"
                   "    path_to_file must be an absolute path to an exported file on the disk.\n"
                   "    Ex: export 'My Bank' /root/.config/MyBank.zip // Export a bank archive"},
    };
    for (const HelpCase& c : cases)
    {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Ask(std::string("help ") + c.word), c.text);
    }
}

// The messages a line must send, in order; an empty list means that a refused line must send
// nothing.
struct MidiCase
{
    const char* line;
    const char* reply;
    std::vector<std::vector<uint8_t>> sent;
};

// Each row checks both the reply and what reached the host, so a command that answers with an
// error but still sends is caught.
TEST_F(Commands, MidiCommandsSendTheirBytesThroughTheHost)
{
    const char* const ccUsage = "Error: incorrect number of arguments in command 'cc'.\nusage:\ncc channel number value [number value ...] :";
    const char* const noteUsage = "Error: incorrect number of arguments in command 'note'.\nusage:\n"
                                  "note on|off channel note velo [note velo ...] :\nnote off channel all :";
    // The channel is the low half of the status byte: "note off 1 A3 0" gives 0x81. Note names
    // count from C-2 as 0, twelve to an octave, so C3 is 60, A3 is 69 and G8 is 127. "all" becomes
    // controller 0x7B with value 0. A bad later pair stops a whole cc line: "cc 0 74 64 71 300"
    // sends nothing, not even its good first pair. The midi command differs, as its last row
    // shows.
    const MidiCase cases[] = {
        {"cc 0 74 64 71 0", "", {{0xB0, 74, 64}, {0xB0, 71, 0}}},
        {"cc 0 64", ccUsage, {}},
        {"cc 0 64 127 1", ccUsage, {}},
        {"cc 16 1 2", "Error: bad channel: must be between 0 and 15.", {}},
        {"cc -1 1 2", "Error: bad channel: must be between 0 and 15.", {}},
        {"cc 0 128 1", "Error: bad cc/value: must be between 0 and 127.", {}},
        {"cc 0 74 64 71 300", "Error: bad cc/value: must be between 0 and 127.", {}},
        {"note on 0 C3 100", "", {{0x90, 60, 100}}},
        {"note on 0 60 100 C-2 1 G8 2", "", {{0x90, 60, 100}, {0x90, 0, 1}, {0x90, 127, 2}}},
        {"note off 1 A3 0", "", {{0x81, 69, 0}}},
        {"note off 0 all", "", {{0xB0, 0x7B, 0}}},
        {"note off 0 all 5", noteUsage, {}},
        {"note on 0 all", "Error: can't use 'all' for note on. Only note off.", {}},
        {"note up 0 C3 1", "Error: expected 'on' or 'off' after 'note'", {}},
        {"note on 0 c3 1", "Error: bad note/velo : \"c3\" is not a number between 0 and 127.", {}},
        {"cc x 1 2", "Error: bad channel: \"x\" is not a number between 0 and 15.", {}},
        {"cc 0 7a 1", "Error: bad cc/value: \"7a\" is not a number between 0 and 127.", {}},
        {"note on 0 C3 1000", "Error: bad note/velo : \"1000\" is not a number between 0 and 127.", {}},
        {"note on 0 C3", noteUsage, {}},
        {"midi 90 3c 40", "", {{0x90, 0x3C, 0x40}}},
        {"midi B0007F c05", "Error: bad midi message size (should be even): b0007fc05", {}},
        {"midi 9g", "Error: bad midi message: 9g", {}},
        {"midi", "Error: empty midi message.", {}},
        {"midi 3c", "Error: bad midi message : should start with a status byte", {}},
        {"midi f0 01 02", "Error: Unfinished SysEx: missing F7.", {}},
        // The good message before a bad one has gone.
        {"midi c0 05 90 3c", "Error: bad midi message: length does not match status byte.", {{0xC0, 0x05}}},
    };
    for (const MidiCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Ask(c.line), c.reply);
        std::vector<std::vector<uint8_t>> sent;
        // The messages must be taken after every row, refused ones too, or they would count for
        // the next row.
        for (const auto& message : mHost.TakeMidi())
        {
            // Status bytes 0xC0 to 0xDF (program change and channel pressure) carry one data byte,
            // the other channel messages two: 0xC0 0x05 is cut to 2 bytes. A row that sent a SysEx
            // message would need a length of its own.
            const size_t length = message.bytes[0] >= 0xC0 && message.bytes[0] < 0xE0 ? 2 : 3;
            sent.emplace_back(message.bytes, message.bytes + length);
        }
        EXPECT_EQ(sent, c.sent);
    }

    // Without the stand-alone host's listener the MIDI commands refuse.
    mHost.Detach();
    // The bare "midi" shows the order of the checks: it gets the refusal here, not the "empty midi
    // message" it got above, so the listener is looked for before the arguments are read.
    for (const char* line : {"cc 0 1 2", "note on 0 C3 100", "midi 90 3c 40", "midi"})
        EXPECT_EQ(Ask(line), "Error: midi commands only available in standalone.") << line;
}

} // namespace
} // namespace ConsoleTest
