// The console of an instance whose bundle's GUI document is missing, emptied or replaced by text,
// which then has no preset browser (the render tool plays the bundle's copy as the stand-alone
// application, in a process of its own): every command on presets is answered that presets are
// not available and why, in the words of the panel's error screen; completions offer nothing; the
// hardware's preset controls are set as any parameter and do nothing; what needs no browser (the
// sound's parameters and name, a save into a bank or a file) is done as with one.
#include "BundleCopy.h"
#include "ConsoleFixture.h"
#include "RunProgram.h"

#include <filesystem>
#include <ostream>
#include <string>

#include <unistd.h>

namespace ConsoleTest
{
namespace
{

namespace fs = std::filesystem;

struct Damage
{
    const char* mName;
    const char* mBytes;   // null: the file removed
    const char* mWhy;
};

void PrintTo(const Damage& inDamage, std::ostream* outStream)
{
    *outStream << inDamage.mName;
}

const Damage kDamages[] = {
    {"Missing", nullptr, "is missing."},
    {"Emptied", "", "is damaged: it is empty."},
    {"ReplacedByText", "not what it should be", "is damaged: it is not a document the panel can read."},
};

class ConsoleWithoutGuiDocument : public ::testing::TestWithParam<Damage>
{
};

TEST_P(ConsoleWithoutGuiDocument, PresetCommandsSayPresetsAreNotAvailableAndWhy)
{
    const Damage& damage = GetParam();
    const ProductTest::BundleCopy bundle(std::string("console-") + damage.mName);
    if (damage.mBytes == nullptr)
        bundle.Remove("Lumo V_gui.xml");
    else
        bundle.Replace("Lumo V_gui.xml", damage.mBytes);
    const fs::path scratch = fs::path(bundle.GetBundle()).parent_path();
    ProductTest::RunningProgram render;
    ASSERT_TRUE(render.Start({LUMO_RENDER_TOOL, "--plugin", bundle.GetBundle(), "--console", "300", "-o",
                              (scratch / "render.wav").string()},
                             {}, (scratch / "render.log").string()));
    auto peer = ConnectToConsole();
    ASSERT_TRUE(peer) << "the console does not answer";
    const auto ask = [&](const std::string& inLine) { return AskConsole(peer.get(), inLine); };

    const std::string notice = "Error: Presets are not available. The plug-in's file Lumo V_gui.xml " +
                               std::string(damage.mWhy) + "\nIt belongs to " + bundle.GetBundle() + ".";
    const std::string archive = (scratch / "Mine.zip").string();
    for (const std::string& line :
         {std::string("next"), std::string("prev"), std::string("load \"Bell Tower\""), std::string("load2 \"Bell Tower\""),
          std::string("list"), std::string("list_presets user"), std::string("import ") + LUMO_SYSEX_DUMP,
          "export Mine " + archive, std::string("save"), std::string("deletebank Mine")})
        EXPECT_EQ(ask(line), notice) << line;
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_EQ(ask("load Bell --complete 1"), "");
    EXPECT_EQ(ask("load Bell Lumo --complete 2"), "");

    // The hardware's preset controls, as the console sets them.
    for (const char* control : {"Browse Preset", "Validate Preset", "Browse Filter", "Next Preset", "HW Controller Shift"})
        EXPECT_EQ(ask(std::string("set \"") + control + "\" 1n"), "\"" + std::string(control) + "\" -> 1.000000n\n") << control;
    EXPECT_EQ(ask("get_preset"), "Init\nDefault");

    EXPECT_EQ(ask("set MasterVolume -6"), "\"MasterVolume\" -> -6.000000 (0.477571n)\n");
    EXPECT_EQ(ask("saveas Mine One"), "saved");
    EXPECT_EQ(ask("saveto " + (scratch / "One").string()), "");
    EXPECT_TRUE(fs::is_regular_file(scratch / "One"));
    EXPECT_EQ(ask("is_loading_preset"), "false");
    render.Stop();
}

INSTANTIATE_TEST_SUITE_P(GuiDocument, ConsoleWithoutGuiDocument, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& inInfo) { return std::string(inInfo.param.mName); });

} // namespace
} // namespace ConsoleTest
