// The table of the console's commands: words, usages and help texts, handlers and completers.
#include "vodizivudo/src/Remote/RemoteController.h"

#include "basictools/stlutils/StringUtils.h"

// The commands on the editor's widgets exist where the plug-in has its editor.
#ifdef LUMO_CONSOLE_UI_COMMANDS
#define LUMO_CONSOLE_UI(inMember) inMember
#else
#define LUMO_CONSOLE_UI(inMember) nullptr
#endif

namespace Corvane::VodizivUdo
{

namespace
{
struct CommandRow
{
    const char* word;
    const char* usage;
    const char* shortHelp;
    std::string longHelp;
    RemoteController::Handler handler;     // null: registered, not implemented
    RemoteController::Completer completer; // null: no completion
};

std::string Substitute(const std::string& inText, const std::string& inFrom, const std::string& inTo)
{
    std::string result;
    size_t start = 0;
    for (size_t at = inText.find(inFrom); at != std::string::npos; at = inText.find(inFrom, start))
    {
        result.append(inText, start, at - start);
        result += inTo;
        start = at + inFrom.size();
    }
    return result + inText.substr(start);
}

const std::string kSetDetails = "    By default, sets the mapped value.\n    If the values ends with a 'n', set the normalized value instead.\n    This command accepts as many pairs name/value as you want.\n    Ex: set Cutoff 1234.5\n    Ex: set Cutoff 0.5n\n    Ex: set Cutoff 0.5n \"Master Volume\" -6\n";
const std::string kGetDetails = "    This command accepts as many parameter names as you want.\n    Returns for each parameter on a separated line:\n    name: mapped_value (normalized_value)\n    Ex: get Cutoff \n    > Cutoff: 441.00 (0.4321)\n    Ex: get Cutoff \"Master Volume\"\n    > Cutoff: 441.00 (0.4321)\n    > Master Volume: -6 (0.0000)\n";
const std::string kLoadDetails = "    Usually you can give only the preset name,\n    but for presets that have the same name,\n    you will need to specify the instrument and/or bank.\n    Ex: load \"Raveze Rerer\" // instrument and bank are deduced\n    Ex: load Saw Factory Pellin // Saw exists also in Brantor and Valdorn\n    Ex: load Saw \"\" Pellin // the bank is deduced\n";
} // namespace

void RemoteController::BuildCommands()
{
    // In the order of registration; help lists them in the map's byte order.
    const CommandRow rows[] = {
        {"help", "help [command] :", "this help. Type 'help <command>' for more info on a specific commmand.", "", &RemoteController::Help, &RemoteController::CompleteHelp},
        {"cc", "cc channel number value [number value ...] :", "send one or more MIDI CCs on a channel.", "    channel: 0..15, number: 0..127, value: 0..127\n    This command accepts as many pairs number/value as you want.\n    Ex: cc 0 64 127 // activate Sustain\n    Ex: cc 0 74 64 71 0 // sets cc 74 to 64 and cc 71 to 0.\n    Ex: cc 1 74 64 71 0 // same thing on channel 1\n", &RemoteController::Cc, &RemoteController::CompleteCc},
        {"note", "note on|off channel note velo [note velo ...] :\nnote off channel all :", "Press or release MIDI notes on a channel.", "    channel: 0..15, note: 0..127 or A0..C8, velo: 0..127\n    Ex: note on 0 C3 100\n    Ex: note on 0 60 100 // same as above\n    Ex: note on 0 C3 127 E3 127 G3 127\n    Ex: note off 0 C3 0 E3 0 G3 0\n    Ex: note off 0 all // All Notes Off\n", &RemoteController::Note, &RemoteController::CompleteNote},
        {"midi", "midi message :", "Send any kind of MIDI message.", "    message : any list of hex digits. spaces are removed.\n    See also the 'note' and 'cc' commands for simpler midi messages.\n    Ex: midi 90 3c 40 // note on C3 velo 64\n    Ex: midi b0007f // CC 0 (mod wheel) to 127\n    Ex: midi f0 ... f7 // sysex \n", &RemoteController::Midi, nullptr},
        {"set", "set param value [param value ...] :", "set a parameter's value in the main slot.", kSetDetails, &RemoteController::Set, &RemoteController::CompleteSet},
        {"set1", "set1 param value [param value ...] :", "set a parameter's value in Part 1.", Substitute(kSetDetails, "Ex: set ", "Ex: set1 "), &RemoteController::Set, &RemoteController::CompleteSet},
        {"set2", "set2 param value [param value ...] :", "set a parameter's value in Part 2.", Substitute(kSetDetails, "Ex: set ", "Ex: set2 "), &RemoteController::Set, &RemoteController::CompleteSet},
        {"get", "get param [param ...] :", "get a parameter's value in the main slot.", kGetDetails, &RemoteController::Get, &RemoteController::CompleteGet},
        {"get1", "get1 param [param ...] :", "get a parameter's value in Part 1.", Substitute(kGetDetails, "Ex: get ", "Ex: get1 "), &RemoteController::Get, &RemoteController::CompleteGet},
        {"get2", "get2 param [param ...] :", "get a parameter's value in Part 2.", Substitute(kGetDetails, "Ex: get ", "Ex: get2 "), &RemoteController::Get, &RemoteController::CompleteGet},
        {"next", "next :", "load the next preset in the main slot.", "", &RemoteController::NextPrev, nullptr},
        {"prev", "prev :", "load the previous preset in the main slot.", "", &RemoteController::NextPrev, nullptr},
        {"load", "load preset [bank] [instrument] :", "load a preset in the main slot.", kLoadDetails, &RemoteController::Load, &RemoteController::CompleteLoad},
        {"load1", "load1 preset [bank] [instrument] :", "load a preset in Part 1.", Substitute(kLoadDetails, "Ex: load ", "Ex: load1 "), &RemoteController::Load, &RemoteController::CompleteLoad},
        {"load2", "load2 preset [bank] [instrument] :", "load a preset in Part 2.", Substitute(kLoadDetails, "Ex: load ", "Ex: load2 "), &RemoteController::Load, &RemoteController::CompleteLoad},
        {"is_loading_preset", "is_loading_preset:", "Returns 'true' if we are currently loading a preset or its samples.", "", &RemoteController::IsLoadingPreset, nullptr},
        {"smooth_preset_transition", "smooth_preset_transition on|off:", "Enabled or disables smooth preset transitions.", "", &RemoteController::SmoothPresetTransition, nullptr},
        {"list", "list [factory_only]:", "List all presets, with their bank and instrument.", "", &RemoteController::List, nullptr},
        {"list_presets", "list_presets [factory|user|all] [bank] [instrument]", "List all presets, with their bank and instrument, with filtering.", "", &RemoteController::ListPresets, nullptr},
        {"get_preset", "get_preset:", "Returns the name and bank of the current preset", "   Ex: get_preset\n   > Classic Road\n   > Factory", &RemoteController::GetPreset, nullptr},
        {"get_preset1", "get_preset1:", "Returns the name and bank of the current preset part1", "   Ex: get_preset1\n   > Classic Road\n   > Factory", &RemoteController::GetPreset, nullptr},
        {"get_preset2", "get_preset2:", "Returns the name and bank of the current preset part2", "   Ex: get_preset2\n   > Classic Road\n   > Factory", &RemoteController::GetPreset, nullptr},
        {"import", "import path_to_file :", "Import a preset, bank or playlist.", "    path_to_file must be an absolute path to an exported file on the disk.\n    Ex: import /root/.config/MyBank.zip // Import a bank archive (as export writes it)\n    Ex: import /root/Bank.syx // Import a SysEx dump\n    Ex: import /root/MyPlaylist.kplst // Import playlist", &RemoteController::Import, nullptr},
        {"export", "export bank_name path_to_file :", "Export a bank to a given location.", "    path_to_file must be an absolute path to an exported file on the disk.\n    Ex: export 'My Bank' /root/.config/MyBank.zip // Export a bank archive", &RemoteController::Export, nullptr},
        {"save", "save :", "Save the current preset.", "", &RemoteController::Save, nullptr},
        {"saveas", "saveas bank name", "Saves the current preset with the specified name in the specified bank.\nThe preset will be saved as Factory if the Sound Design mode is on, otherwise it\nwill save as a User preset.", "    Ex: saveas \"Vintage Factory\" \"So Warm, Much Age\"", &RemoteController::SaveAs, nullptr},
        {"saveto", "saveto filepath :", "Save the current preset to the given file.", " /!\\ This does not change ANYTHING about the file, only save the current preset to a file.    Use `saveto` to properly retrieve the current state into a file.   Ex: saveto \"Extracted Preset\"", &RemoteController::SaveTo, nullptr},
        {"show_macro", "show_macro [param_name] [depth] :", "Display the mappings of a macro or mirrored param from the ParamMappingMgr.", "    If param_name is not given, shows all the macro parameters.\n    depth controls the number of nested levels of mappings displayed.\n    Ex: show_macro __Macro1 \n     __Macro1 \n       |-> _Slot1___Macro1\n       |-> _Slot2___Macro1\n    Ex: show_macro __Macro1 2\n     __Macro1 \n       |-> _Slot1___Macro1\n       |     |-> _Slot1_Cutoff\n       |-> _Slot2___Macro1\n             |-> _Slot2_Brightness\n", &RemoteController::ShowMacro, &RemoteController::CompleteShowMacro},
        {"perf", "perf start [recording name]\n\tperf stop\n\tperf dump [filename] [no_named_dps] [only_named_dps]\tperf clean_named_dps", "Controls the recording of performance statistics.", "    dump no_named_dps: Do not dump named datapoints\n    dump only_named_dps: Dump only the named datapoints\n    clean_named_dps: Clean the named datapoints, in case you want to discard previous values.\n    Example:\n        perf start \"Mucho Bello\"\n        #More commands?\n        perf stop\n        perf dump \"Perf record - Mucho Bello.json\" no_named_dps\n", &RemoteController::Perf, nullptr},
        {"debug_repaint", "debug_repaint [0|1] :", "Enable or disable showing repaint zones.", "", LUMO_CONSOLE_UI(&RemoteController::DebugRepaint), LUMO_CONSOLE_UI(&RemoteController::CompleteDebugRepaint)},
        {"deletebank", "deletebank bank :", "Delete a bank in the Preset Browser.", "", &RemoteController::DeleteBank, nullptr},
        {"mouse", "mouse up|down component :\nmouse hover true|false component :", "Simulate a mouse event on a component.", "", LUMO_CONSOLE_UI(&RemoteController::Mouse), nullptr},
        {"click", "click comp_name :\nclick playlist [0-9] :\nclick smartfilled sc_name index :\nclick smartfilledchild sc_name index :\nclick textbox textbox_name text :", "Simulate a mouse click on a component.", "", LUMO_CONSOLE_UI(&RemoteController::Click), nullptr},
        {"signal", "signal slot_name comp_name :", "Send a signal to the slot slot_name of component comp_name.", " Only works with for signals without arguments.", LUMO_CONSOLE_UI(&RemoteController::SendSignal), nullptr},
        {"logs", "logs category level :", "Update the current log level for a given category.", "Check log.conf for the list of categories and levels.", &RemoteController::Logs, nullptr},
        {"noteplayed", "noteplayed :", "Returns the index of the last note played by the audio engine", "", &RemoteController::NotePlayed, nullptr},
    };
    for (const CommandRow& row : rows)
    {
        Command command{row.usage, row.shortHelp, row.longHelp, {}, {}};
        if (row.handler)
            command.handler = [this, handler = row.handler](const Tokens& inTokens) { return (this->*handler)(inTokens); };
        if (row.completer)
            command.completer = [this, completer = row.completer](const Tokens& inTokens, uint64_t inIndex) {
                return (this->*completer)(inTokens, inIndex);
            };
        mCommands.emplace(row.word, std::move(command));
    }
}

} // namespace Corvane::VodizivUdo
