// The configuration files: the factory file and its layouts, the user file with its defaults,
// controller files with includes, saving both lists, export and import.

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include "tests/common/LogCapture.h"
#include "tests/midi/MidiTestUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::MidiDocument;
using Corvane::Test::ReadTextFile;
using Corvane::Test::WriteTextFile;

namespace
{
// Adds nothing to the base class, so the tests below exercise the behaviour of
// BasicMidiAssignmentManager itself.
class FilesTestManager : public BasicMidiAssignmentManager
{
};

// Keeps the order of the list, so comparing the result checks the order of the configurations as
// well as their names. The suffix tells a factory configuration from a user configuration of the
// same name, since the two can stand side by side.
std::vector<std::string> Names(const MidiConfigManager::ConfigList& inList)
{
    std::vector<std::string> names;
    for (const MidiAssignmentConfig& config : inList)
        names.push_back(config.GetName() + (config.factory ? " (factory)" : ""));
    return names;
}

// Joins the pieces as raw text without escaping: inAssignments goes in as ready markup, and a name
// must not hold quotes, ampersands or angle brackets or the document would not parse.
std::string ConfigElement(const std::string& inName, const std::string& inAssignments = "", const char* inFactory = "0")
{
    return "<midiconfig name=\"" + inName + "\" factory=\"" + inFactory + "\">" + inAssignments + "</midiconfig>";
}
} // namespace

TEST(MidiConfigFiles, TheFactoryFileHoldsTheLayoutsAndGetsEmpty)
{
    Corvane::Test::MidiFolders folders("factory_layouts");
    // The three elements are marked factory="0", yet the list below shows them as factory
    // configurations: loading the factory file decides the flag, not the attribute.
    WriteTextFile(GetFactoryPluginPrefMidiPath(),
                  MidiDocument(ConfigElement("Default", "<assignment controller=\"7\" paramid=\"3\" channel=\"0\"/>") +
                               ConfigElement("Tastra") + ConfigElement("Kibo 3")));
    FilesTestManager manager;
    EXPECT_TRUE(manager.LoadAllMIDIConfigs(true));
    // "Default" in the file is listed as "Generic", the others follow in file order, and "Empty"
    // is added last although the file does not hold it.
    EXPECT_EQ(Names(manager.GetConfigs()), (std::vector<std::string>{"Generic (factory)", "Tastra (factory)",
                                                                     "Kibo 3 (factory)", "Empty (factory)"}));
    EXPECT_TRUE(manager.GetMidiConfig(MidiConfigManager::kEmptyConfigKey).readOnly);
    // The entry was written under "Default", so finding controller 7 on channel 0 through the
    // Generic key shows that the assignments move along with the changed name.
    EXPECT_EQ(manager.GetMidiConfig(MidiConfigManager::kGenericConfigKey).FindCC(7, 0)->paramId, 3);
}

TEST(MidiConfigFiles, AnUnknownFactoryLayoutEndsTheRead)
{
    Corvane::Test::MidiFolders folders("factory_unknown");
    Corvane::Test::LogCapture log({"midi"}, "midi_files_factory");
    // The unknown name stands between two known ones on purpose: Tastra shows what happens to
    // content before it, Kibo 3 what happens to content after it.
    WriteTextFile(GetFactoryPluginPrefMidiPath(), MidiDocument(ConfigElement("Tastra") + ConfigElement("Organ") + ConfigElement("Kibo 3")));
    FilesTestManager manager;
    // Calls the loader of a single file directly, so its failure is visible in the return value
    // and no "Empty" is added to the list.
    EXPECT_FALSE(manager.LoadMIDIConfigs(GetFactoryPluginPrefMidiPath(), true));
    // What was read before the unknown layout stays stored. The read stops there, so Kibo 3 is not
    // reached although its name is valid.
    EXPECT_EQ(Names(manager.GetConfigs()), (std::vector<std::string>{"Tastra (factory)"}));
    EXPECT_TRUE(log.Contains("The factory midi config Organ is not recognized as one of the expected layout"));
    EXPECT_TRUE(log.Contains("Failed to load factory MIDI Config on file "));
}

TEST(MidiConfigFiles, TheUserFileGivesConfigurationsAndDefaults)
{
    Corvane::Test::MidiFolders folders("user_file");
    Corvane::Test::LogCapture log({"midi"}, "midi_files_user");
    // "Live" and "Other" are given as controller defaults without being configurations of this
    // file: a default is kept by name and need not exist in the list. The element named "Empty" is
    // there to be dropped, because that name is reserved for the factory configuration.
    WriteTextFile(GetPluginPrefMidiPath(),
                  MidiDocument("<defaultmidiconfig deprecated=\"1\" name=\"Mine\" factory=\"0\"/>"
                               "<defaultconfigcontrollers midicontrollername=\"Kibo 3\" config=\"Live\"/>"
                               "<defaultconfigcontrollers midicontrollername=\"Nobody\" config=\"Other\"/>" +
                               ConfigElement("Empty") + ConfigElement("Mine", "<assignment controller=\"5\" paramid=\"2\" channel=\"1\"/>")));
    FilesTestManager manager;
    EXPECT_TRUE(manager.LoadAllMIDIConfigs(true));
    // This test writes no factory file; the load still succeeds and the list then holds no factory
    // entry, not even "Empty".
    EXPECT_EQ(Names(manager.GetConfigs()), (std::vector<std::string>{"Mine"}));
    EXPECT_EQ(manager.GetDefaultConfigKey().name, "Mine");
    EXPECT_FALSE(manager.GetDefaultConfigKey().factory);
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Mine");
    // The arguments after the first are controller 5 and channel 1, as in the file. The lookup
    // answers without an explicit selection because loading has already made the default
    // configuration the current one.
    EXPECT_EQ(manager.LookUpCCAssignment(1, 5, 1).paramId, 2);
    // Controller defaults are kept by model index: "Kibo 3" is index 10. The unknown "Nobody" is
    // logged and falls back to index 0, which is why "Other" turns up there.
    EXPECT_EQ(manager.GetControllerDefaultConfigName(10), "Live");
    EXPECT_EQ(manager.GetControllerDefaultConfigName(0), "Other");
    EXPECT_TRUE(log.Contains("Unknown midi controller name required Nobody"));
}

TEST(MidiConfigFiles, ControllerFilesReadTheirIncludesNamesAndEditableEntries)
{
    Corvane::Test::MidiFolders folders("controller_files");
    const std::string controllers = folders.Resources() + "/controllers/controllers.prefmidi.xml";
    // Controller 20 names its parameter and needs the resolver, while controller 21 gives the id
    // directly. Only the first is marked editable, which decides below what a save writes. The
    // include stands before the Kibo 3 element so that the expected order shows when included
    // files are read.
    WriteTextFile(controllers,
                  MidiDocument("<defaultmidiconfig name=\"Kibo 3\" factory=\"1\"/><include controllers=\"extra.xml\"/>" +
                               ConfigElement("Kibo 3", "<assignment controller=\"20\" param=\"Cutoff\" channel=\"0\" "
                                                "editable=\"1\"/><assignment controller=\"21\" paramid=\"9\" "
                                                "channel=\"0\"/>")));
    WriteTextFile(folders.Resources() + "/controllers/extra.xml", MidiDocument(ConfigElement("Pipit")));
    // Stands in for the parameter table: "Cutoff" becomes id 40, and -1 means that the name is
    // unknown.
    const MidiParamNameResolver resolver = [](const std::string& inName) { return inName == "Cutoff" ? 40 : -1; };
    FilesTestManager manager;
    Corvane::Test::RecordingListener listener;
    manager.AddListener(&listener);
    ASSERT_TRUE(manager.LoadFallbackMIDIConfigs(controllers, resolver, false));
    // Kibo 3 comes first although the include precedes it in the file, so included files are read
    // after the including file's own configurations. Both are listed as factory in spite of
    // factory="0" in the elements.
    EXPECT_EQ(Names(manager.GetFallbackConfigs()),
              (std::vector<std::string>{"Kibo 3 (factory)", "Pipit (factory)"}));
    // The defaultmidiconfig element selects the fallback configuration during the load, and the
    // listener is told once, not once per file read.
    EXPECT_EQ(manager.GetCurrentFallbackMidiConfigName(), "Kibo 3");
    EXPECT_EQ(manager.LookUpCCAssignment(1, 20, 0).paramId, 40);
    EXPECT_EQ(listener.fallbackChanged, 1);

    // The user's edit of the editable entry, saved in the controller layout and read back.
    manager.SetMIDICCAssigned(41, 20, 0, true);
    manager.SetMIDICCAssigned(42, 21, 0, true);   // not editable: not saved
    // Passing true writes the controller layout: it carries version 2, leaves out the default
    // configuration element and keeps the editable entries alone, so controller 21 must be absent.
    ASSERT_TRUE(manager.SaveMIDIConfigs(GetControllersPrefMidiPath(), true));
    const std::string saved = ReadTextFile(GetControllersPrefMidiPath());
    EXPECT_NE(saved.find("version=\"2\""), std::string::npos);
    EXPECT_EQ(saved.find("defaultmidiconfig"), std::string::npos);
    EXPECT_EQ(saved.find("controller=\"21\""), std::string::npos) << saved;

    // A second manager starts without the edits held in memory, so what it finds comes from the
    // files. The order matters: the base file is loaded first, then the saved file is laid over it
    // with true as the last argument.
    FilesTestManager fresh;
    ASSERT_TRUE(fresh.LoadFallbackMIDIConfigs(controllers, resolver, false));
    ASSERT_TRUE(fresh.LoadFallbackMIDIConfigs(GetControllersPrefMidiPath(), resolver, true));
    // Controller 20 goes from 40 to the saved 41. Controller 21 still has the 9 of the base file,
    // since the edit to 42 was not written.
    EXPECT_EQ(fresh.LookUpCCAssignment(1, 20, 0).paramId, 41);
    EXPECT_EQ(fresh.LookUpCCAssignment(1, 21, 0).paramId, 9);
    // The listener is declared after the manager and so destroyed before it; taking it out here
    // keeps the manager from holding a pointer to a dead object.
    manager.RemoveListener(&listener);
}

// A shared configuration file could otherwise make the plug-in read any XML file on disk.
TEST(MidiConfigFiles, IncludesAreReadOnlyFromInsideTheFolderOfTheIncludingFile)
{
    Corvane::Test::MidiFolders folders("include_outside");
    Corvane::Test::LogCapture log({"midi"}, "midi_files_include");
    const std::string folder = folders.Resources() + "/controllers";
    const std::string outside = folders.Resources() + "/outside.xml";
    WriteTextFile(outside, MidiDocument(ConfigElement("Outside")));
    WriteTextFile(folder + "/sub/inner.xml", MidiDocument(ConfigElement("Inner")));
    // The link lies inside the folder by name but leads outside it, so a check on the path text
    // alone would let it through. create_symlink makes no parent directories, so the folder has to
    // exist by now.
    std::filesystem::create_symlink(outside, folder + "/link.xml");
    std::string includes;
    // Four ways out of the folder and one that stays in: a parent step, an absolute path, a
    // descent that climbs back out, a symbolic link, and last "sub/./inner.xml", which has a dot
    // step but resolves to a file inside.
    for (const std::string& name : {std::string("../outside.xml"), outside, std::string("sub/../../outside.xml"),
                                    std::string("link.xml"), std::string("sub/./inner.xml")})
        includes += "<include controllers=\"" + name + "\"/>";
    const std::string controllers = folder + "/controllers.prefmidi.xml";
    WriteTextFile(controllers, MidiDocument(includes + ConfigElement("Main")));
    FilesTestManager manager;
    // Refused includes do not make the load fail: the including file's own configurations and the
    // accepted include are still stored.
    ASSERT_TRUE(manager.LoadFallbackMIDIConfigs(controllers, [](const std::string&) { return -1; }, false));
    EXPECT_EQ(Names(manager.GetFallbackConfigs()), (std::vector<std::string>{"Main (factory)", "Inner (factory)"}));
    EXPECT_TRUE(log.Contains("Included file outside the folder of " + controllers + ", not read: ../outside.xml"));
}

TEST(MidiConfigFiles, TheUserFileIsSavedWithDefaultsFirstAndWithoutFactoryConfigurations)
{
    Corvane::Test::MidiFolders folders("save_user");
    WriteTextFile(GetFactoryPluginPrefMidiPath(), MidiDocument(ConfigElement("Generic")));
    FilesTestManager manager;
    manager.LoadAllMIDIConfigs(true);
    // Set in the order 10, then 2, so that the file order checked below must come from the model
    // index and not from the order of the calls.
    manager.SetControllerDefaultConfigName(10, "B");
    manager.SetControllerDefaultConfigName(2, "A");
    for (const char* name : {"A", "B"})
    {
        MidiAssignmentConfig config;
        config.SetName(name);
        config.factory = false;
        // The arguments are controller 1, channel 0 and parameter 3; the first flag is the one
        // that makes an entry ignored.
        config.AssignCC(1, 0, 3, false, false);
        manager.StoreMidiConfig({name, false}, config, false);
    }
    ASSERT_TRUE(manager.SaveAllMIDIConfigs());
    const std::string saved = ReadTextFile(GetPluginPrefMidiPath());
    // No default configuration was chosen, so the element is written with an empty name rather
    // than left out.
    const size_t defaults = saved.find("<defaultmidiconfig deprecated=\"1\" name=\"\" factory=\"0\"");
    const size_t controller2 = saved.find("midicontrollername=\"Generic 9 Knobs + 9 Faders\" config=\"A\"");
    const size_t controller10 = saved.find("midicontrollername=\"Kibo 3\" config=\"B\"");
    const size_t a = saved.find("<midiconfig name=\"A\"");
    const size_t b = saved.find("<midiconfig name=\"B\"");
    ASSERT_NE(defaults, std::string::npos) << saved;
    EXPECT_LT(defaults, controller2);
    EXPECT_LT(controller2, controller10);
    EXPECT_LT(controller10, a);
    EXPECT_LT(a, b);
    // find returns npos, the largest size_t, for missing text. In the chain above a missing middle
    // piece fails the next comparison, but a missing last one would pass "a < b", so b needs its
    // own check.
    EXPECT_NE(b, std::string::npos);
    // The closing quote belongs to the search text: "Generic 9 Knobs + 9 Faders" is rightly in the
    // file as a controller name, and searching for "Generic" alone would find it.
    EXPECT_EQ(saved.find("Generic\""), std::string::npos);
    EXPECT_EQ(saved.find("Empty"), std::string::npos);
}

TEST(MidiConfigFiles, ImportRenamesClashesAndExportWritesTheCurrentConfigurationUnderItsNewName)
{
    Corvane::Test::MidiFolders folders("import_export");
    FilesTestManager manager;
    MidiAssignmentConfig piano;
    piano.SetName("Piano");
    piano.factory = false;
    // Stored without assignments, so that any replacement by the imported "Piano", which has
    // controller 3, can be seen later.
    manager.StoreMidiConfig({"Piano", false}, piano, false);

    const std::string one = folders.Root() + "/one.xml";
    WriteTextFile(one, MidiDocument(ConfigElement("Piano", "<assignment controller=\"3\" paramid=\"1\" channel=\"0\"/>")));
    std::string name = "untouched";
    ASSERT_TRUE(manager.ImportMIDIConfigFromFile(one, name));
    EXPECT_EQ(name, "Piano_1");
    // The same file again: "Piano" and "Piano_1" are both taken now, and the result is
    // "Piano_1_1", not "Piano_2". An edited factory configuration is numbered differently,
    // counting up from the original name.
    ASSERT_TRUE(manager.ImportMIDIConfigFromFile(one, name));
    EXPECT_EQ(name, "Piano_1_1");
    // A factory configuration of a user configuration's name does not replace it.
    const std::string factory = folders.Root() + "/factory.xml";
    WriteTextFile(factory, MidiDocument(ConfigElement("Piano", "", "1")));
    ASSERT_TRUE(manager.ImportMIDIConfigFromFile(factory, name));
    EXPECT_NE(name, "Piano");
    // The stored "Piano" had no assignments and the one in one.xml has controller 3, so an empty
    // map shows that the imports did not overwrite it.
    EXPECT_TRUE(manager.GetMidiConfig({"Piano", false}).ccAssignments.empty());

    const std::string two = folders.Root() + "/two.xml";
    WriteTextFile(two, MidiDocument(ConfigElement("X") + ConfigElement("Y")));
    // With more than one configuration in the file there is no single name to report, so the name
    // comes back empty while the import succeeds and stores them.
    ASSERT_TRUE(manager.ImportMIDIConfigFromFile(two, name));
    EXPECT_EQ(name, "");
    EXPECT_TRUE(manager.HasMidiConfig({"Y", false}));

    manager.SetCurrentMidiConfigName({"Piano_1", false});
    const std::string exported = folders.Root() + "/live.xml";
    // "Piano_1" came from one.xml, so controller 3 must appear in the export. The new name goes
    // into the file alone; the configuration in memory keeps its own, as the last check shows.
    ASSERT_TRUE(manager.ExportCurrentMIDIConfigOnFile(exported, "Live Set"));
    const std::string text = ReadTextFile(exported);
    EXPECT_NE(text.find("<midiconfig name=\"Live Set\" factory=\"0\""), std::string::npos) << text;
    EXPECT_NE(text.find("controller=\"3\""), std::string::npos);
    EXPECT_EQ(text.find("version"), text.find("version=\"1.0\""));
    EXPECT_EQ(manager.GetCurrentMidiConfig(false).GetName(), "Piano_1");
}

// Names are kept as 127 bytes: an imported or renamed configuration whose kept name another user
// configuration holds takes a free name instead of replacing it, however long, and a cut never
// ends inside a UTF-8 character.
TEST(MidiConfigFiles, LongNamesNeverTakeTheNameOfAnotherUserConfiguration)
{
    Corvane::Test::MidiFolders folders("long_names");
    FilesTestManager manager;
    // 120 bytes leave room for a suffix: with "_1" the name is 122 bytes long, below the limit of
    // 127, so nothing is cut.
    const std::string longName(120, 'a');
    MidiAssignmentConfig held;
    held.SetName(longName);
    manager.StoreMidiConfig({longName, false}, held, false);

    const std::string file = folders.Root() + "/long.xml";
    WriteTextFile(file, MidiDocument(ConfigElement(longName, "<assignment controller=\"3\" paramid=\"1\" channel=\"0\"/>")));
    std::string name;
    ASSERT_TRUE(manager.ImportMIDIConfigFromFile(file, name));
    EXPECT_EQ(name, longName + "_1");
    EXPECT_TRUE(manager.GetMidiConfig({longName, false}).ccAssignments.empty()) << "the held one was replaced";

    const std::string full(127, 'b');
    MidiAssignmentConfig other;
    other.SetName(full);
    manager.StoreMidiConfig({full, false}, other, false);
    // The 131 bytes asked for are cut to 127 and then equal the held name. To fit "_1" within the
    // limit the base is cut again to 125 bytes, giving 125 + 2 = 127.
    EXPECT_EQ(manager.FreeUserConfigName(full + "tail"), std::string(125, 'b') + "_1");
    EXPECT_EQ(manager.FreeUserConfigName("free"), "free");
    // No configuration named "Empty" is stored here; the name is refused because it is reserved.
    EXPECT_EQ(manager.FreeUserConfigName("Empty"), "Empty_1");
    // Two-byte characters: 63 of them and a half would be 127 bytes.
    std::string accents;
    for (int i = 0; i < 70; ++i)
        accents += "\xC3\xA9";
    // The 70 characters take 140 bytes. A cut at 127 would split the 64th, so it moves back to the
    // end of the 63rd: 63 * 2 = 126.
    EXPECT_EQ(MidiConfigManager::CutConfigName(accents).size(), 126u);
}

// Reading the user's file again before a save keeps the configuration being edited: its name,
// its assignments and its modified flag.
TEST(MidiConfigFiles, ReadingTheUserFileAgainKeepsTheConfigurationBeingEdited)
{
    Corvane::Test::MidiFolders folders("reload_user");
    // The empty default name matters: reading it again must not deselect the configuration being
    // edited. "Saved Elsewhere" exists in this file alone and so proves that the reload read it.
    WriteTextFile(folders.Tmp() + "/plugin.prefmidi.xml",
                  MidiDocument("<defaultmidiconfig name=\"\" factory=\"0\"/>" + ConfigElement("Saved Elsewhere")));
    FilesTestManager manager;
    MidiAssignmentConfig mine;
    mine.SetName("Mine");
    manager.StoreMidiConfig({"Mine", false}, mine, false);
    manager.SetCurrentMidiConfigName({"Mine", false});
    // The arguments are parameter 5, controller 7 and channel 0, with false for the current rather
    // than the fallback configuration. The call also sets the modified flag checked after the
    // reload.
    ASSERT_TRUE(manager.SetMIDICCAssigned(5, 7, 0, false));
    ASSERT_TRUE(manager.ReloadUserMidiConfigs());
    EXPECT_TRUE(manager.HasMidiConfig({"Saved Elsewhere", false}));
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Mine");
    EXPECT_TRUE(manager.GetCurrentMidiConfig(false).modified);
    EXPECT_EQ(manager.GetCurrentMidiConfig(false).GetCCAssignmentInfo(7, 0).paramId, 5);
    // The readers' lookup is published apart from the configuration, so it is checked separately:
    // a reload that restored the configuration alone would leave readers with old assignments.
    EXPECT_EQ(manager.LookUpCCAssignment(0, 7, 0).paramId, 5);
}

TEST(MidiConfigFiles, FilesThatCannotBeReadStoreNothing)
{
    Corvane::Test::MidiFolders folders("broken");
    Corvane::Test::LogCapture log({"midi", "description"}, "midi_files_broken");
    const std::string broken = folders.Root() + "/broken.xml";
    // Neither element is closed, so parsing itself fails. The next file is well-formed XML with
    // the wrong root, which is reported by a different message.
    WriteTextFile(broken, "<rootnode><midiconfig name=\"A\">");
    FilesTestManager manager;
    EXPECT_FALSE(manager.LoadMIDIConfigs(broken, false));
    EXPECT_TRUE(log.Contains("[XML] Error on parse midi config file " + broken + " : Failed to parse file"));
    const std::string notRoot = folders.Root() + "/other.xml";
    WriteTextFile(notRoot, "<other/>");
    EXPECT_FALSE(manager.LoadMIDIConfigs(notRoot, false));
    EXPECT_TRUE(log.Contains(" Error on opening XML file : filename_plug_prefmidi = " + notRoot));
    const std::string missingAttribute = folders.Root() + "/missing.xml";
    // Here the document parses, but its second element lacks a required attribute. "A" comes
    // before that element and stays stored even though the load returns false.
    WriteTextFile(missingAttribute, MidiDocument(ConfigElement("A") + "<defaultconfigcontrollers config=\"x\"/>"));
    EXPECT_FALSE(manager.LoadMIDIConfigs(missingAttribute, false));
    EXPECT_TRUE(log.Contains("Attribute (midicontrollername) required not defined"));
    EXPECT_EQ(Names(manager.GetConfigs()), (std::vector<std::string>{"A"}));
    std::string name;
    EXPECT_FALSE(manager.ImportMIDIConfigFromFile(broken, name));
}

TEST(MidiConfigFiles, SavingAFactoryLayoutToTheResourcesKeepsTheOtherFactoryContent)
{
    Corvane::Test::MidiFolders folders("save_resources");
    // Tastra's takeover mode is there to show that saving another layout leaves its details
    // intact. "Default" is the file's name for Generic, the layout about to be saved.
    WriteTextFile(GetFactoryPluginPrefMidiPath(),
                  MidiDocument(ConfigElement("Tastra", "<assignment controller=\"5\" paramid=\"2\" channel=\"0\" "
                                                "takeover=\"hook\"/>") +
                               ConfigElement("Default", "<assignment controller=\"6\" paramid=\"2\" channel=\"0\"/>")));
    FilesTestManager manager;
    manager.LoadAllMIDIConfigs(true);
    MidiAssignmentConfig generic;
    generic.SetName("Generic");
    generic.AssignCC(9, 0, 4, false, false);
    EXPECT_TRUE(manager.SaveMidiConfig(generic, true));
    MidiAssignmentConfig organ;
    organ.SetName("Organ");
    // "Organ" is not one of the expected layouts, so the save is refused; the file read back below
    // still holds what the first save wrote.
    EXPECT_FALSE(manager.SaveMidiConfig(organ, true));

    // A new manager reads the file from disk, so the checks cover what was written and not what
    // the first manager still holds.
    FilesTestManager fresh;
    EXPECT_TRUE(fresh.LoadAllMIDIConfigs(true));
    EXPECT_EQ(fresh.GetMidiConfig({"Tastra", true}).FindCC(5, 0)->takeover, kTakeoverHook);
    const MidiAssignmentConfig& saved = fresh.GetMidiConfig(MidiConfigManager::kGenericConfigKey);
    EXPECT_EQ(saved.FindCC(9, 0)->paramId, 4);
    // Saving replaces the whole Generic layout instead of merging: controller 6 of the old content
    // is gone, and FindCC answers a missing entry with a null pointer.
    EXPECT_EQ(saved.FindCC(6, 0), nullptr);
}

TEST(MidiConfigFiles, TheShippedFactoryFileHoldsTheThreeLayoutsOfHostParameters)
{
    Corvane::Test::MidiFolders folders("shipped");
    // The shipped file is copied to the test's factory path, so the manager works on the copy.
    WriteTextFile(GetFactoryPluginPrefMidiPath(),
                  ReadTextFile(std::string(LUMO_SOURCE_DIR) + "/data/resources/plugin.prefmidi.xml"));
    Corvane::Test::LogCapture log({"midi", "description"}, "midi_files_shipped");
    FilesTestManager manager;
    ASSERT_TRUE(manager.LoadAllMIDIConfigs(true)) << log.All();
    EXPECT_EQ(Names(manager.GetConfigs()), (std::vector<std::string>{"Generic (factory)", "Kibo 3 (factory)",
                                                                     "Tastra (factory)", "Empty (factory)"}));
    EXPECT_FALSE(log.Contains("Error")) << log.All();

    // Host parameter ids are positions in the [vst] list of the id order file.
    std::vector<std::string> hostParams;
    std::istringstream order(ReadTextFile(std::string(LUMO_SOURCE_DIR) + "/vodizivudo/src/Params/tools/param_order.txt"));
    bool inHost = false;
    // Each section line switches reading on or off, and only "[vst]" switches it on. Empty lines
    // and lines starting with '#' take no position, so skipping them keeps the index of each name
    // equal to its parameter id.
    for (std::string line; std::getline(order, line);)
    {
        if (!line.empty() && line[0] == '[')
            inHost = line == "[vst]";
        else if (inHost && !line.empty() && line[0] != '#')
            hostParams.push_back(line);
    }
    for (const MidiAssignmentConfig& config : manager.GetConfigs())
        for (const auto& [key, entry] : config.ccAssignments)
        {
            SCOPED_TRACE(config.GetName() + " controller key " + std::to_string(key));
            // The order of the checks matters: a negative id cast to size_t becomes a huge number,
            // and the index used last is valid only once both bounds have been asserted.
            ASSERT_GE(entry.paramId, 0);
            ASSERT_LT(size_t(entry.paramId), hostParams.size());
            // Lines starting with '-' stay in the list because they hold a position, but no
            // shipped assignment may point to one.
            EXPECT_NE(hostParams[size_t(entry.paramId)][0], '-');
        }
    // Controller 7 is the MIDI channel volume. at() throws if the id lies outside the list, where
    // operator[] would be undefined.
    EXPECT_EQ(hostParams.at(size_t(manager.GetMidiConfig(MidiConfigManager::kGenericConfigKey).FindCC(7, 0)->paramId)),
              "MasterVolume");
}
