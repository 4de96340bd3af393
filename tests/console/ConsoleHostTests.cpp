// The console through the stand-alone host: the frames byte for byte, parameters set and read,
// presets loaded and stepped, a note played through the engine, a second console taking over and
// the instance going while a peer is connected.
#include "ConsoleFixture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace ConsoleTest
{
namespace
{

using Console = ConsoleFixture;
using Corvane::IPC::Test::ClientFrame;
using Corvane::IPC::Test::WaitFor;

// The request is built by hand here, not with ClientFrame, so that the layout of the bytes is
// itself under test.
TEST_F(Console, AnswersTheFramesByteForByte)
{
    // A sender named tester asking for an answer to "help next": the body in one frame.
    const std::string body = "source:tester\nreply:1\nmessage:help next";
    // The body is 39 bytes long, so its length fits the lowest byte and the three higher ones are
    // zero. A body of 256 bytes or more would need those too.
    std::string frame = std::string(1, static_cast<char>(body.size())) + std::string(3, '\0') + body;
    ASSERT_TRUE(mPeer->Write(frame));
    EXPECT_EQ(mPeer->ReadFrame(), AnswerFrame("next :\n    load the next preset in the main slot.\n"));
    // Without a reply line the command runs and nothing is answered: the next answer is the
    // next command's.
    ASSERT_TRUE(mPeer->Write(ClientFrame("tester", "logs zel info", nullptr) + ClientFrame("tester", "noteplayed")));
    // Had the command without a reply line been answered, that answer would be read here first and
    // the comparison would fail. Both frames go out in one write, so the console also has to split
    // them by their length fields.
    EXPECT_EQ(mPeer->ReadFrame(), AnswerFrame("[]"));
}

// One command line and the answer expected. SetsAndReadsParameters compares the reply as a prefix,
// the other tests that use this type compare it whole.
struct ValueCase
{
    const char* line;
    const char* reply;
};

TEST_F(Console, SetsAndReadsParameters)
{
    // The lines run in order on one instance, so later ones see what earlier ones set. "get
    // PolyMode" reads the 1 left by "set PolyMode 1 Bogus 2": the unknown name does not undo the
    // pair before it, and the refused 2 changes nothing. A trailing n marks a normalised value,
    // and the number ends at the first character that does not belong to it, so 0.5xyzn is 0.5.
    // "inf" ends in another letter and is therefore checked against the displayed range.
    const ValueCase cases[] = {
        {"set MasterVolume 0.5n", "\"MasterVolume\" -> 0.500000n\n"},
        {"set MasterVolume 0.5xyzn", "\"MasterVolume\" -> 0.500000n\n"},
        {"set MasterVolume 1.5n", "Error: bad normalized value for param MasterVolume: 1.5n\n"},
        // Only the last character decides: "nan" is a normalised value.
        {"set MasterVolume nan", "Error: bad normalized value for param MasterVolume: nan\n"},
        {"set MasterVolume inf", "Error: bad mapped value for param MasterVolume: inf.\nShould be between -80.000000 and 24.000000.\n"},
        {"set MasterVolume 25", "Error: bad mapped value for param MasterVolume: 25.\nShould be between -80.000000 and 24.000000.\n"},
        {"set MasterVolume abc", "Error: incorrect value for param MasterVolume: abc\n"},
        {"set mastervolume 1", "Error: invalid parameter name: mastervolume\n"},
        {"set MasterVolume", "Error: incorrect number of arguments in command 'set'.\nusage: set param value [param value ...] :"},
        {"get", "Error: incorrect number of arguments in command 'get'.\nusage: get param [param ...] :"},
        {"set PolyMode 1 Bogus 2", "\"PolyMode\" -> 1.000000 (1.000000n)\nError: invalid parameter name: Bogus\n"},
        {"set PolyMode 2", "Error: bad discrete value for param PolyMode: 2.\nParam has 2 values.\n"},
        {"get PolyMode", "PolyMode: 1.000000(1.000000)\n"},
        {"set PolyMode 0 \"\" 1", "\"PolyMode\" -> 0.000000 (0.000000n)\nError: empty argument.\n"},
        {"get1 MasterVolume", "Error: invalid parameter name: MasterVolume\n"},
        {"set MasterVolume --complete 2", "Range:-80.000000...24.000000\nCurrent:"},
        {"set masterv --complete 1", "MasterVolume\nMasterVolumeLock"},
    };
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        const std::string reply = Ask(c.line);
        // The answer is cut to the length of the expected text, since usage texts and the current
        // value go on after it. A shorter answer still fails, as nothing is cut from it.
        EXPECT_EQ(reply.substr(0, std::string(c.reply).size()), c.reply);
    }

    // A displayed value set is read back as that value, and the controller has it.
    const std::string set = Ask("set MasterVolume -12");
    EXPECT_EQ(set.rfind("\"MasterVolume\" -> -12.000000 (", 0), 0u) << set;
    const std::string got = Ask("get MasterVolume");
    ASSERT_EQ(got.rfind("MasterVolume: ", 0), 0u) << got;
    // 14 is the length of "MasterVolume: ". The conversion stops at the bracket that opens the
    // normalised value.
    EXPECT_NEAR(std::strtof(got.c_str() + 14, nullptr), -12.0f, 0.01f) << got;
    // What follows the bracket is the normalised number, then n and a closing bracket; strtod
    // below stops at the n.
    const std::string normalised = set.substr(set.find('(') + 1);
    Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
    // The controller knows parameters by id and title, not by the console's names, so the id is
    // looked up by the title "Master Volume", which is spelt with a space. Without a match the id
    // stays kNoParamId and the assertion after the loop ends the test.
    for (Steinberg::int32 i = 0; i < mPlugin->GetController()->getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        mPlugin->GetController()->getParameterInfo(i, info);
        if (std::u16string(reinterpret_cast<const char16_t*>(info.title)) == u"Master Volume")
            id = info.id;
    }
    ASSERT_NE(id, Steinberg::Vst::kNoParamId);
    // The console prints six decimals, so the value read from its text can differ from the
    // controller's by rounding; the tolerance leaves room for that.
    EXPECT_NEAR(mPlugin->GetController()->getParamNormalized(id), std::strtod(normalised.c_str(), nullptr), 1e-5);
}

// The refusals come first and name the argument at fault. An empty bank argument is skipped, not
// looked up: with "" as the bank the complaint is about the instrument. The argument after
// --complete is the position of the word to complete.
TEST_F(Console, LoadsAndStepsPresets)
{
    EXPECT_EQ(Ask("load"), "Error: incorrect number of arguments in command 'load'.\nusage: load preset [bank] [instrument]");
    EXPECT_EQ(Ask("load Nothing-Like-This"), "Error: preset not found.");
    EXPECT_EQ(Ask("load \"Funk Clavinet\" \"No Such Bank\""), "Error: unknown bank No Such Bank");
    EXPECT_EQ(Ask("load \"Funk Clavinet\" \"\" Nobody"), "Error: unknown instrument Nobody");
    EXPECT_EQ(Ask("load2 \"Funk Clavinet\""), "Error: loading a preset into Part 2 is not available.");
    // Answered once the load has ended: what is asked next sees the loaded preset.
    EXPECT_EQ(Ask("load \"Funk Clavinet\""), "");
    EXPECT_EQ(Ask("get_preset"), "Funk Clavinet\nLumo V Factory");
    EXPECT_EQ(Ask("get_preset x"), "Error: You don't need to provide arguments to this command.\n");
    // A single preset has no part presets.
    EXPECT_EQ(Ask("get_preset1"), "");
    EXPECT_EQ(Ask("get_preset2"), "");
    // Completion gives the bare name, without the quotes that the command line needs around a name
    // with a space.
    EXPECT_EQ(Ask("load \"Funk C\" --complete 1"), "Funk Clavinet");
    // The instrument the database lists the preset under.
    const std::string instruments = Ask("load \"Funk Clavinet\" \"\" Lu --complete 3");
    EXPECT_EQ(instruments.rfind("Lumo", 0), 0u) << instruments;

    // Stepping runs through the browser's list and back.
    const std::string first = Ask("next");
    // Fatal, because the name is cut out of this text below and the step back is compared with it.
    ASSERT_EQ(first.rfind("Loaded preset: ", 0), 0u) << first;
    const std::string second = Ask("next");
    ASSERT_EQ(second.rfind("Loaded preset: ", 0), 0u) << second;
    EXPECT_NE(second, first);
    // 15 is the length of "Loaded preset: ", so what remains is the preset's name. The first line
    // of get_preset must be that name, which shows the step really loaded it.
    const std::string name = second.substr(15);
    EXPECT_EQ(Ask("get_preset").rfind(name + "\n", 0), 0u) << Ask("get_preset");
    // From the second preset one step back is the first again, so the whole answer must be the
    // same text as before.
    EXPECT_EQ(Ask("prev"), first);
}

TEST_F(Console, ListsPresetsAndSetsTheLoaderUp)
{
    const std::string factory = Ask("list_presets factory");
    EXPECT_NE(factory.find("\"Funk Clavinet\" \"Lumo V Factory\" \""), std::string::npos) << factory.substr(0, 300);
    EXPECT_EQ(factory.back(), '\n');
    // Holds only while the data folder has no user preset, so tests sharing the folder have to
    // delete the banks they save.
    EXPECT_EQ(Ask("list_presets user"), "");
    EXPECT_EQ(Ask("list factory_only"), factory);
    const std::string all = Ask("list");
    EXPECT_GE(all.size(), factory.size());
    // An unknown instrument is told in words, while an unknown bank, asked for below, just gives
    // an empty list.
    EXPECT_EQ(Ask("list_presets all \"Lumo V Factory\" Nobody"), "Could not find instrument Nobody");
    EXPECT_EQ(Ask("list_presets factory \"No Such Bank\""), "");
    // The switch takes on and off in lower case only; "On" is refused like a missing argument.
    const ValueCase cases[] = {
        {"smooth_preset_transition on", "Successfully enabled smooth preset transition"},
        {"smooth_preset_transition off", "Successfully disabled smooth preset transition"},
        {"smooth_preset_transition", "Error: invalid parameter, please use 'on' or 'off'"},
        {"smooth_preset_transition On", "Error: invalid parameter, please use 'on' or 'off'"},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(Ask(c.line), c.reply) << c.line;
    // Idle once a load has ended.
    EXPECT_EQ(Ask("load \"Funk Clavinet\""), "");
    EXPECT_TRUE(WaitFor([&] { return Ask("is_loading_preset") == "false"; }));
}

// Two ways of saving are checked: saveto writes a file at any path and saveas adds a preset to a
// user bank, which the browser then lists. The bank is deleted at the end so that the user list is
// empty again for other tests.
TEST_F(Console, SavesTheSoundAsAUserPresetAndToAFile)
{
    EXPECT_EQ(Ask("saveas Bank"), "Error: incorrect number of arguments in command 'saveas'.\nusage: saveas bank instrument");
    EXPECT_EQ(Ask("saveto"), "Error: missing argument for command 'saveto'.\nusage: saveto filepath");
    // The process id in the name keeps runs side by side out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("lumo-console-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Extracted Preset").string();
    EXPECT_EQ(Ask("saveto \"" + path + "\""), "");
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove_all(folder);

    EXPECT_EQ(Ask("saveas \"Console Bank\" \"Console Sound\""), "saved");
    EXPECT_TRUE(WaitFor([&] { return Ask("list_presets user").find("\"Console Sound\" \"Console Bank\"") != std::string::npos; }))
        << Ask("list_presets user");

    // The user bank goes with its presets; the factory bank stays, and the answer says so.
    EXPECT_EQ(Ask("deletebank"), "Error: incorrect number of arguments in command 'deletebank'.\n");
    // Taken before the refused deletion and compared after it, so a preset lost despite the
    // refusal would show.
    const std::string factory = Ask("list_presets factory");
    EXPECT_EQ(Ask("deletebank Factory"), "Error: Factory is not a user bank: nothing was deleted.");
    EXPECT_EQ(Ask("list_presets factory"), factory);
    EXPECT_EQ(Ask("deletebank \"Console Bank\""), "Deleted bank Console Bank");
    EXPECT_EQ(Ask("list_presets user").find("\"Console Bank\""), std::string::npos) << Ask("list_presets user");
}

// Every bank or preset name from the console meets the save dialog's rules, every path is used
// as given, and every answer says what was done or why nothing was.
TEST_F(Console, NamesStayInsideTheirFolderAndEveryAnswerIsTrue)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("lumo-console-names-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Where an escaping name would land: no such folder may appear.
    const fs::path outside = folder / "outside";
    // Sixteen steps up reach the root from any folder at most sixteen levels deep; steps beyond
    // the root stay there. With the root's slash taken off, a path such as /tmp/x/outside becomes
    // "../" sixteen times and then tmp/x/outside, which leads to the same place from wherever a
    // bank's folder lies.
    std::string up;
    for (int n = 0; n < 16; ++n)
        up += "../";
    const std::string escape = up + outside.relative_path().string();
    const std::string missingRoot = "/lumo-console-missing-" + std::to_string(::getpid());
    const std::string preset = (folder / "preset").string();
    // An empty file, used below as if it were a folder: saveto must name it as the part of the
    // path that is no folder.
    std::ofstream(preset) << "";
    // Three files are left empty and junk.vosx gets text, so the archive import meets both nothing
    // to read and something that is no archive.
    for (const char* name : {"empty.kplst", "empty.KPLST", "empty.syx", "junk.vosx"})
        std::ofstream(folder / name) << (std::string(name) == "junk.vosx" ? "not an archive" : "");
    // A folder with an archive's extension: the extension alone must not make it an import source
    // or a target for saveto.
    fs::create_directories(folder / "folder.vosx");
    const std::string at = folder.string() + "/";

    struct Case
    {
        std::string line;
        std::string reply;   // a prefix when it ends with "..."
    };
    // Where a name breaks two rules the answer shows which is checked first. The escaping name
    // begins with dots and also holds slashes, and is answered for the dot; with "x/" in front
    // only the slash rule is left to refuse it. The lengths tried are 25 characters for a bank,
    // one above its limit of 24, and 300 for a preset, far above its 32.
    const Case cases[] = {
        {"saveas \"" + escape + "\" Sound", "Error: This bank name cannot start or end with a dot. Nothing was saved."},
        {"saveas \"" + outside.string() + "\" Sound", "Error: This bank name cannot hold a slash or a backslash. Nothing was saved."},
        {"saveas Bank \"" + escape + "/OUTSIDE\"", "Error: This preset name cannot start or end with a dot. Nothing was saved."},
        {"saveas Bank \"x/" + escape + "/OUTSIDE\"", "Error: This preset name cannot hold a slash or a backslash. Nothing was saved."},
        {"saveas Bank \"a\\\\b\"", "Error: This preset name cannot hold a slash or a backslash. Nothing was saved."},
        // The editor's fields take no control character and no longer name: neither does the console.
        {"saveas Bank \"a\x01b\"", "Error: This preset name cannot hold a control character (a tab, a line break or another). Nothing was saved."},
        {"saveas Bank \"a\tb\"", "Error: This preset name cannot hold a control character (a tab, a line break or another). Nothing was saved."},
        {"saveas Bank \"a\x7f" "b\"", "Error: This preset name cannot hold a control character (a tab, a line break or another). Nothing was saved."},
        {"saveas \"Ba\tnk\" Sound", "Error: This bank name cannot hold a control character (a tab, a line break or another). Nothing was saved."},
        {"saveas Bank " + std::string(300, 'x'), "Error: This preset name cannot be longer than 32 characters. Nothing was saved."},
        {"saveas " + std::string(25, 'b') + " Sound", "Error: This bank name cannot be longer than 24 characters. Nothing was saved."},
        {"saveas .. Sound", "Error: This bank name cannot start or end with a dot. Nothing was saved."},
        {"saveas Bank ..", "Error: This preset name cannot start or end with a dot. Nothing was saved."},
        {"saveas \"\" Sound", "Error: This bank name cannot be empty. Nothing was saved."},
        {"saveas \" Bank\" Sound", "Error: This bank name cannot start or end with a space. Nothing was saved."},
        {"saveas Bank con", "Error: This preset name cannot be used because it's reserved by the system. Nothing was saved."},
        {"saveas factory Sound", "Error: factory is a reserved bank name Nothing was saved."},
        {"deletebank \"" + escape + "\"", "Error: This bank name cannot start or end with a dot. Nothing was deleted."},
        {"deletebank \"" + outside.string() + "\"", "Error: This bank name cannot hold a slash or a backslash. Nothing was deleted."},
        {"deletebank ..", "Error: This bank name cannot start or end with a dot. Nothing was deleted."},
        {"deletebank \"Lumo V Factory\"", "Error: Lumo V Factory is not a user bank: nothing was deleted."},
        {"deletebank Nowhere", "Error: Nowhere is not a user bank: nothing was deleted."},
        // A path of the user's own: no folder is made for it.
        {"saveto " + missingRoot + "/dir/x",
         "Error: failed to save preset to " + missingRoot + "/dir/x: the folder " + missingRoot + "/dir does not exist; nothing was written"},
        {"saveto \"" + at + "folder.vosx\"", "Error: failed to save preset to " + at + "folder.vosx: it is a folder; nothing was written"},
        {"saveto \"" + preset + "/x\"", "Error: failed to save preset to " + preset + "/x: " + preset + " is not a folder; nothing was written"},
        {"import /etc/passwd",
         "Error: cannot import /etc/passwd: the name has no extension (a preset, bank, playlist or SysEx file is expected)"},
        {"import /tmp/dir.d/file", "Error: cannot import /tmp/dir.d/file: the file does not exist"},
        {"import " + missingRoot + ".syx", "Error: cannot import " + missingRoot + ".syx: the file does not exist"},
        {"import \"" + at + "folder.vosx\"", "Error: cannot import " + at + "folder.vosx: it is not a regular file"},
        {"import \"" + at + "empty.kplst\"",
         "Error: Couldn't import playlist " + at + "empty.kplst: the archive is refused: the file is no zip archive or holds nothing"},
        {"import \"" + at + "empty.syx\"", "Error: The Sysex file could not be converted."},
        // Only the exact playlist extension is a playlist; the rest goes to the preset import.
        {"import \"" + at + "empty.KPLST\"", "Error: An error occured while importing " + at + "empty.KPLST: ..."},
        {"import \"" + at + "junk.vosx\"", "Error: An error occured while importing " + at + "junk.vosx: ..."},
        {"perf dump /proc/version", "Error: could not dump performance statistics to file '/proc/version': ..."},
        {"perf dump " + missingRoot + "/perf.json",
         "Error: could not dump performance statistics to file '" + missingRoot + "/perf.json': cannot open the file for writing: No such file or directory"},
    };
    // Both lists are taken before the refused commands and compared after them: none of the cases
    // may add or remove a preset.
    const std::string factory = Ask("list_presets factory");
    const std::string user = Ask("list_presets user");
    for (const Case& c : cases)
    {
        const std::string reply = Ask(c.line);
        // An expected reply ending in "..." is compared up to the dots, for answers whose reason
        // is worded elsewhere. The size check comes first because the sizes are unsigned: on a
        // shorter text the subtraction would wrap round.
        const bool prefix = c.reply.size() > 3 && c.reply.compare(c.reply.size() - 3, 3, "...") == 0;
        if (prefix)
            EXPECT_EQ(reply.rfind(c.reply.substr(0, c.reply.size() - 3), 0), 0u) << c.line << "\n" << reply;
        else
            EXPECT_EQ(reply, c.reply) << c.line;
    }
    // The answers alone do not prove that nothing was written, so the places the names and paths
    // point to are looked at too.
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(missingRoot));
    EXPECT_EQ(Ask("list_presets factory"), factory);
    EXPECT_EQ(Ask("list_presets user"), user);
    fs::remove_all(folder);
}

// Each import has to bring back something that is not listed at that moment, so the order of
// saving, exporting, deleting and importing matters. Both banks are deleted at the end, as the
// data folder outlives the test.
TEST_F(Console, ImportsAndExportsBanksAndSysexDumps)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("lumo-console-exchange-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string missing = (folder / "missing").string();
    const ValueCase refusals[] = {
        {"import", "Error: incorrect number of arguments in command 'import'.\nusage:\nimport path_to_file :"},
        {"export Bank", "Error: incorrect number of arguments in command 'export'.\nusage:\nexport bank_name path_to_file :"},
        // Without the editor the browser has no toolbar: nothing is saved, and the answer says so.
        {"save", "Error: nothing was saved: saving in place needs the preset browser's toolbar (the editor is not open)"},
    };
    for (const ValueCase& c : refusals)
        EXPECT_EQ(Ask(c.line), c.reply) << c.line;

    // A bank goes out to a file, is deleted, and comes back from the file.
    EXPECT_EQ(Ask("saveas \"Exchange Bank\" \"Exchange Sound\""), "saved");
    const std::string archive = (folder / "Exchange Bank.vosx").string();
    EXPECT_EQ(Ask("export \"Exchange Bank\" \"" + archive + "\""), "Export ok !");
    ASSERT_TRUE(std::filesystem::exists(archive));
    EXPECT_EQ(Ask("deletebank \"Exchange Bank\""), "Deleted bank Exchange Bank");
    // Checked before the import: if the preset were still listed, the wait after the import would
    // succeed without it.
    EXPECT_EQ(Ask("list_presets user").find("\"Exchange Sound\""), std::string::npos);
    EXPECT_EQ(Ask("import \"" + archive + "\""), "");
    EXPECT_TRUE(WaitFor([&] { return Ask("list_presets user").find("\"Exchange Sound\" \"Exchange Bank\"") != std::string::npos; }))
        << Ask("list_presets user");
    // The folder of this path does not exist. Only the start of the answer is compared, as the
    // reason follows it.
    const std::string refused = Ask("export \"Exchange Bank\" \"" + missing + "/x/out.vosx\"");
    EXPECT_EQ(refused.rfind("Error : Something went wrong during the export of bank Exchange Bank : ", 0), 0u) << refused;

    // A SysEx dump becomes presets of the user's SysEx bank.
    const std::string dump = (folder / "Dump.SYX").string();
    std::filesystem::copy_file(LUMO_SYSEX_DUMP, dump);
    // (The bank takes a number when an earlier run of the test left one of that name.)
    EXPECT_EQ(Ask("import \"" + dump + "\""), "");
    std::string sysexBank;
    EXPECT_TRUE(WaitFor([&] {
        const std::string user = Ask("list_presets user");
        // The text searched for begins at the quote closing the preset's name, and three
        // characters on the bank's name begins. In "A" "User_Sysex" the match is at 2, the name
        // starts at 5 and its closing quote is at 15, so 15 - 2 - 3 gives its 10 characters.
        // Searching by the start of the name also finds a bank that took a number.
        const size_t at = user.find("\" \"User_Sysex");
        if (at != std::string::npos)
            sysexBank = user.substr(at + 3, user.find('"', at + 3) - at - 3);
        return !sysexBank.empty();
    })) << Ask("list_presets user");
    EXPECT_EQ(Ask("deletebank " + sysexBank), "Deleted bank " + sysexBank);
    EXPECT_EQ(Ask("deletebank \"Exchange Bank\""), "Deleted bank Exchange Bank");
    std::filesystem::remove_all(folder);
}

TEST_F(Console, ANoteOfTheConsolePlaysThroughTheEngine)
{
    // Silence first, so the sound measured below can only come from the note. A failed block would
    // give -1 and fail here as well.
    EXPECT_EQ(RenderPeak(4), 0.0f);
    EXPECT_EQ(Ask("note on 0 C3 100"), "");
    // The note is waiting in the host at this point; the next RenderPeak takes it and hands it to
    // the engine with its first block.
    EXPECT_EQ(mHost.GetMidiCount(), 1u);
    // Twenty blocks of 512 samples at 48 kHz are about 0.21 s, which gives the note time to rise
    // above the threshold.
    EXPECT_GT(RenderPeak(20), 0.01f);
    EXPECT_EQ(Ask("note off 0 all"), "");
}

TEST_F(Console, PerfRecordsAndDumpsAReportThatReadsBack)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("lumo-console-perf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Perf record - Mucho Bello.json").string();
    // Run in order: the stop ends the recording that the start began. The name is sent with its
    // inner quotes escaped by backslashes, and the report read below must hold it with plain
    // quotes.
    const ValueCase cases[] = {
        {"perf", "Error: incorrect number of arguements in command 'perf'"},
        {"perf jump", "Error: unknown perf command 'jump'"},
        {"perf start \"Mucho \\\"Bello\\\"\"", "Started recording performance statistics."},
        {"perf stop", "Stopped recording performance statistics."},
        {"perf get_named_dp_value Nothing", "null"},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(Ask(c.line), c.reply) << c.line;
    // The engine's creation time is one of the instance's named values.
    EXPECT_NE(Ask("perf get_named_dp_value \"Audio Engine Creation\""), "null");
    // Dumped after the stop: the finished recording is kept and can still be written.
    EXPECT_EQ(Ask("perf dump \"" + path + "\" only_named_dps"), "Dumped performance statistics to file '" + path + "'.");
    std::ifstream file(path);
    // Text that is not valid JSON makes parse throw, which fails the test.
    const nlohmann::json report = nlohmann::json::parse(file);
    const auto& test = report["testSuites"][0]["tests"][0];
    EXPECT_EQ(test["name"], "Mucho \"Bello\"");
    bool engine = false;
    for (const auto& point : test["dataPoints"])
        engine = engine || point["name"] == "Audio Engine Creation";
    EXPECT_TRUE(engine);

    // Every block rendered while a recording runs is in its report.
    const std::string blocks = (folder / "blocks.json").string();
    EXPECT_EQ(Ask("perf start Blocks"), "Started recording performance statistics.");
    // Writes the recording to the same file, reads it back and counts the values of the total
    // time, one for each block. A report without that point counts as 0 and is no failure, so the
    // caller can try again.
    const auto countBlocks = [&] {
        Ask("perf dump \"" + blocks + "\" no_named_dps");
        std::ifstream in(blocks);
        const nlohmann::json dumped = nlohmann::json::parse(in);
        size_t count = 0;
        for (const auto& point : dumped["testSuites"][0]["tests"][0]["dataPoints"])
        {
            if (point["name"] == "AudioProcessing:total time")
                count = point["values"].size();
            // Blocks of one size are written once.
            if (point["name"] == "AudioProcessing:NumSamples")
                EXPECT_EQ(point["values"], nlohmann::json::array({512}));
        }
        return count;
    };
    // Each pass renders four blocks and adds the count of its own dump. A pass whose dump holds no
    // block yet adds 0 and the next one renders more; the wait ends when the sum reaches 4.
    size_t recorded = 0;
    EXPECT_TRUE(WaitFor([&] {
        RenderPeak(4);
        recorded += countBlocks();
        return recorded >= 4;
    }));
    EXPECT_EQ(Ask("perf stop"), "Stopped recording performance statistics.");
    std::filesystem::remove_all(folder);
}

TEST_F(Console, ASecondConsoleTakesOverTheSocket)
{
    EXPECT_EQ(Ask("noteplayed"), "[]");
    // The first console goes once the second exists: the second serves within a few passes.
    ASSERT_TRUE(mHost.OpenRemoteConsole());
    // Connect retries for up to 20 s, which covers the time in which the first console lets go of
    // the socket. The old peer is closed only after the new one has been answered, so a client
    // still connected must not hold up the change.
    mPeer = Connect();
    ASSERT_TRUE(mPeer);
    EXPECT_EQ(Ask("help next"), "next :\n    load the next preset in the main slot.\n");
}

// Going away must not wait for a client: neither for the rest of a frame nor for an idle peer to
// hang up.
TEST_F(Console, TheInstanceGoesWhileAPeerIsConnected)
{
    auto second = Connect();
    ASSERT_TRUE(second);
    // An unfinished frame on one connection, an idle other: the instance still goes.
    ASSERT_TRUE(second->Write(std::string("\x40\x00\x00\x00source", 10)));
    // The same order as in TearDown, which runs again afterwards and finds the host detached and
    // the plug-in gone. The module stays loaded until then.
    mHost.Detach();
    mPlugin.reset();
    // Both peers have to see their connection closed from the console's side, the one with the
    // unfinished frame as well as the idle one.
    EXPECT_TRUE(second->WaitClosed());
    EXPECT_TRUE(mPeer->WaitClosed());
}

} // namespace
} // namespace ConsoleTest
