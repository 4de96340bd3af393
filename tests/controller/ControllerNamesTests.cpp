// The hardware controllers that the controller description files declare, as the "MIDI Controller"
// choice lists them: the default controller first, the main file's controllers, then the new
// names of its includes; the shipped file names every controller the MIDI configurations know.

#include "vodizivudo/src/Midi/ControllerDescriptionNames.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using Corvane::VodizivUdo::ParseControllerNames;
namespace fs = std::filesystem;

namespace
{
struct Folder
{
    fs::path mPath = fs::path(LUMO_BINARY_DIR) / ("controller-names-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(mPath); }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(mPath, ignored);
    }
    std::string Write(const std::string& inName, const std::string& inRootContent) const
    {
        std::ofstream(mPath / inName) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" << inRootContent
                                      << "</rootnode>\n";
        return (mPath / inName).string();
    }
};
} // namespace

TEST(ControllerNames, DefaultControllerThenControllersThenNewNamesOfTheIncludes)
{
    Folder folder;
    folder.Write("extra.xml", "<controller name=\"Pads\"/><controller name=\"Keys 49\"/>"
                              "<include controllers=\"deeper.xml\"/>");
    folder.Write("deeper.xml", "<controller name=\"Faders\"/><include controllers=\"extra.xml\"/>");
    const std::string main =
        folder.Write("main.xml", "<defaultcontroller name=\"Keys 49\"/><controller name=\"Keys 49\"/>"
                                 "<midiconfig name=\"Keys 49\"/><include controllers=\"extra.xml\"/>"
                                 "<include controllers=\"missing.xml\"/>");
    // The default controller declared again is listed twice; an include that includes back ends
    // there, and a missing include adds nothing.
    EXPECT_EQ(ParseControllerNames(main, true),
              (std::vector<std::string>{"Keys 49", "Keys 49", "Pads", "Faders"}));
}

TEST(ControllerNames, IncludesAreReadOnlyFromInsideTheFolderOfTheIncludingFile)
{
    Folder folder;
    fs::create_directories(folder.mPath / "main" / "sub");
    const std::string outside = folder.Write("outside.xml", "<controller name=\"Outside\"/>");
    folder.Write("main/sub/inner.xml", "<controller name=\"Inner\"/>");
    fs::create_symlink(outside, folder.mPath / "main" / "link.xml");
    std::string includes;
    for (const std::string& name : {std::string("../outside.xml"), outside, std::string("sub/../../outside.xml"),
                                    std::string("link.xml"), std::string("sub/./inner.xml")})
        includes += "<include controllers=\"" + name + "\"/>";
    const std::string main =
        folder.Write("main/main.xml", "<defaultcontroller name=\"Keys\"/><controller name=\"Pads\"/>" + includes);
    EXPECT_EQ(ParseControllerNames(main, true), (std::vector<std::string>{"Keys", "Pads", "Inner"}));
}

TEST(ControllerNames, FilesWithoutControllersGiveNoneAndRequiredPartsThrow)
{
    Folder folder;
    EXPECT_TRUE(ParseControllerNames((folder.mPath / "none.xml").string(), true).empty());
    EXPECT_TRUE(ParseControllerNames(folder.Write("configs.xml", "<midiconfig name=\"A\"/>"), true).empty());
    // An included file needs no default controller; a main file does.
    EXPECT_EQ(ParseControllerNames(folder.Write("part.xml", "<controller name=\"Pads\"/>"), false),
              std::vector<std::string>{"Pads"});
    EXPECT_THROW(ParseControllerNames(folder.Write("nodefault.xml", "<controller name=\"Pads\"/>"), true),
                 Corvane::CException);
    EXPECT_THROW(ParseControllerNames(folder.Write("noname.xml", "<defaultcontroller name=\"A\"/><controller/>"),
                                      true),
                 Corvane::CException);
    EXPECT_THROW(ParseControllerNames(folder.Write("broken.xml", "<controller name=\"A\">"), true),
                 Corvane::CException);
}

// The shipped file: the configuration toolbar places these controllers of the MIDI configurations
// in this order, and each must be one of the choice's items.
TEST(ControllerNames, TheShippedFileNamesTheControllersOfTheMidiConfigurations)
{
    const auto names = ParseControllerNames(
        std::string(LUMO_SOURCE_DIR) + "/data/resources/controllers/controllers.prefmidi.xml", true);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Generic MIDI Controller");
    for (int32_t model : {0, 5, 6, 7, 8, 9, 10, 11, 12, 13})
    {
        const std::string name = Corvane::JuceCorvaneLib::GetMidiControllerModelName(model);
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
}
