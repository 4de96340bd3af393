// Accessibility entries with their keyboard shortcuts, bank pictures replaced on disk, and the
// development copies of the description files that a rebuild makes.
#include "basictools/Resources.h"
#include "jucecorvanelib/src/UIBuilder/AccessibilityEntries.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BankImage.h"
#include "jucecorvanelib/src/UIBuilder/BaseView.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/common/LogCapture.h"
#include "tests/declarativeui/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::ErrorOf;

namespace
{

// Each text is parsed once and compared with a summed modifier value and a lower-case key code.
// One bad token voids the whole entry: Ctrl+Enter yields 0 and 0, and the valid Ctrl before it is
// dropped too.
TEST(Shortcuts, TokensGiveTheToolkitsModifiersAndTheKey)
{
    // Off macOS, JUCE gives commandModifier the same value as ctrlModifier, so the Cmd rows then
    // expect the Ctrl bit.
    const int shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier,
              alt = juce::ModifierKeys::altModifier, command = juce::ModifierKeys::commandModifier;
    const struct
    {
        const char* text;
        // A sum rather than a union of bits: a repeated Ctrl counts twice, so Ctrl+Ctrl+A expects
        // 2 * ctrl.
        int modifiers;
        int key;
    } cases[] = {
        {"Ctrl+S", ctrl, 's'},           {"Cmd+Shift+Z", command + shift, 'z'}, {"Command+Alt+1", command + alt, '1'},
        {"Ctrl+Ctrl+A", 2 * ctrl, 'a'}, {"Ctrl+Enter", 0, 0},                 {"Q", 0, 'q'},
    };
    // Has to exist before the first parse, because the message checked after the loop is logged
    // while Ctrl+Enter is parsed.
    Corvane::Test::LogCapture log({"common"}, "builder_shortcuts");
    for (const auto& c : cases)
    {
        const ShortcutEntry entry = ParseShortcut(c.text);
        EXPECT_EQ(entry.mModifiers, c.modifiers) << c.text;
        EXPECT_EQ(entry.mKey, c.key) << c.text;
    }
    EXPECT_TRUE(log.Contains("Enter : invalid token while parsing Ctrl+Enter as a shorcut string")) << log.All();
    // Only the key is lowered and the modifier keeps its spelling. The shortcut map in the next
    // test is keyed by this form.
    EXPECT_EQ(NormaliseShortcut("Ctrl+S"), "Ctrl+s");
}

class AccessibilityEntriesTest : public Corvane::Test::BuilderTest
{
};

// Loads the layer's children one at a time, so that the accepted entries can be checked before the
// one that must be refused.
TEST_F(AccessibilityEntriesTest, ComponentsGetTheirTextsAndShortcutsOnce)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><label title="Save" x="0" y="0" w="1" h="1"/>
        <label title="Undo" x="0" y="0" w="1" h="1"/></components></gui>)"));
    Corvane::Test::XmlDocs docs;
    // Ghost has no matching component in the view, and Undo's Ctrl+s differs from Save's Ctrl+S
    // only in the case of the key.
    const auto* layer = docs.Parse(R"(<accessibilitylayer title="Main">
        <smartcomponent title="Save" name="Save preset" description="Saves" shortcut="Ctrl+S"/>
        <smartcomponent title="Ghost" shortcut="Ctrl+G"/>
        <accessibilitylayer title="Inner"/>
        <smartcomponent title="Undo" shortcut="Ctrl+s"/></accessibilitylayer>)");
    AccessibilityEntries entries(mBuilder->GetShared());
    std::vector<std::string> names, layers;
    const auto loadLayer = [&](const rapidxml::xml_node<char>&, const std::string& inTitle, int) { layers.push_back(inTitle); };
    const rapidxml::xml_node<char>* child = layer->first_node();
    // Stops after Save, Ghost and Inner, leaving child on Undo for the duplicate check below.
    for (int i = 0; i < 3; ++i, child = child->next_sibling())
        entries.LoadChild(*child, names, loadLayer);
    // A title is listed even when no component carries it; nested layers go to the callback
    // instead.
    EXPECT_EQ(names, (std::vector<std::string>{"Save", "Ghost"}));
    EXPECT_EQ(layers, std::vector<std::string>{"Inner"});
    EXPECT_EQ(entries.GetLayerCount(), 1);
    const auto* save = Find("Save");
    EXPECT_EQ(save->getTitle(), "Save preset");
    EXPECT_EQ(save->getDescription(), "Saves");
    // The help text shows the shortcut as written in the XML, while the map holds it normalised.
    EXPECT_EQ(save->getHelpText(), "Shortcut: Ctrl+S . ");
    ASSERT_EQ(entries.GetShortcuts().count("Ctrl+s"), 1u);
    EXPECT_EQ(entries.GetShortcuts().at("Ctrl+s").mComponent, save);
    EXPECT_EQ(entries.GetShortcuts().count("Ctrl+g"), 0u);   // no such component
    EXPECT_EQ(ErrorOf([&] { entries.LoadChild(*child, names, loadLayer); }),
              "[AccessibilityLayersManager] The shortcut Ctrl+s is already used ");
    const auto* other = docs.Parse(R"(<button title="X"/>)");
    EXPECT_EQ(ErrorOf([&] { entries.LoadChild(*other, names, loadLayer); }),
              "[AccessibilityLayersManager] Unknown node button ");
}

class BankImages : public Corvane::Test::BuilderTest
{
protected:
    static juce::Image Square(juce::Colour inColour)
    {
        juce::Image image(juce::Image::ARGB, 8, 8, true);
        image.clear(image.getBounds(), inColour);
        return image;
    }
    // Must match the path ReplaceBankImage writes to: the bank's name plus .png, directly in the
    // folder.
    std::string Picture(const std::string& inBank) const { return mFolder + "/" + inBank + ".png"; }
};

TEST_F(BankImages, PicturesAreReplacedWholeAndRemoved)
{
    ASSERT_TRUE(ReplaceBankImage(mFolder, "Mine", Square(juce::Colours::red)));
    // The second call meets an existing picture, so it covers replacement and not just creation.
    ASSERT_TRUE(ReplaceBankImage(mFolder, "Mine", Square(juce::Colours::blue)));
    const juce::Image read = juce::ImageFileFormat::loadFrom(juce::File(Picture("Mine")));
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.getPixelAt(3, 3), juce::Colours::blue);
    // The new picture is first written beside the old one under this name; after a success nothing
    // of it may remain.
    EXPECT_FALSE(std::filesystem::exists(Picture("Mine") + ".new"));

    // A null image asks for removal, and removing a picture that is not there still counts as
    // success.
    EXPECT_TRUE(ReplaceBankImage(mFolder, "Mine", juce::Image()));
    EXPECT_FALSE(std::filesystem::exists(Picture("Mine")));
    EXPECT_TRUE(ReplaceBankImage(mFolder, "Mine", juce::Image()));   // already gone
}

TEST_F(BankImages, ForeignNamesAndFailedWritesChangeNothing)
{
    // Names that are empty, are a parent reference or contain a separator are refused before they
    // can lead out of the folder.
    for (const char* name : {"../Escape", "", "..", "a/b"})
        EXPECT_FALSE(ReplaceBankImage(mFolder, name, Square(juce::Colours::red))) << name;
    EXPECT_FALSE(std::filesystem::exists(mFolder + "/../Escape.png"));

    ASSERT_TRUE(ReplaceBankImage(mFolder, "Kept", Square(juce::Colours::green)));
    // A folder in the way of the new file makes the write fail: the old picture stays.
    std::filesystem::create_directory(Picture("Kept") + ".new");
    // The file inside keeps the folder from being removed by a plain delete, which works only on
    // an empty one.
    std::ofstream(Picture("Kept") + ".new/blocker") << "x";
    EXPECT_FALSE(ReplaceBankImage(mFolder, "Kept", Square(juce::Colours::red)));
    EXPECT_EQ(juce::ImageFileFormat::loadFrom(juce::File(Picture("Kept"))).getPixelAt(1, 1), juce::Colours::green);
}

// The copy list "<resources>/tmp/xml_files.txt" ("source;destination" lines) is read only while
// the marker "devmode.txt" exists, and its files are copied only into the resources folder.
TEST(DevelopmentCopies, RunOnlyBehindTheirMarkerAndIntoTheResourcesFolder)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("builder-copies-" + std::to_string(::getpid()));
    const fs::path resources = root / "Resources";
    const fs::path marker = fs::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane" / "devmode.txt";
    const auto write = [](const fs::path& inPath, const std::string& inText) {
        fs::create_directories(inPath.parent_path());
        std::ofstream(inPath) << inText;
    };
    // A missing file reads as an empty string, so a comparison with the expected text fails
    // instead of throwing.
    const auto read = [](const fs::path& inPath) {
        std::ifstream file(inPath);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // The resources object is shared by the whole process, so its folder is put back at the end
    // for later tests.
    const std::string previous = Corvane::Resources::GetInstance()->GetResourcesFolder();
    Corvane::Resources::GetInstance()->SetResourcesFolder(resources.string());
    write(root / "edited/panel.xml", "new");
    write(resources / "gui_xml/panel.xml", "old");
    // Four lines: a destination inside the resources folder, one that leaves it through "..", the
    // folder itself, and a line without a separator.
    write(resources / "tmp/xml_files.txt", (root / "edited/panel.xml").string() + ";" +
                                               (resources / "gui_xml/panel.xml").string() + "\n" +
                                               (root / "edited/panel.xml").string() + ";" +
                                               (resources / "../Outside/panel.xml").string() + "\n" +
                                               (root / "edited/panel.xml").string() + ";" + resources.string() +
                                               "\nno separator\n");
    // A marker left from an earlier run would switch the copies on; removing an absent file is no
    // error.
    fs::remove(marker);
    {
        BaseView plain(nullptr, nullptr, true);
        EXPECT_TRUE(plain.GetXmlFileCopies().empty());
        plain.CopyXmlFiles();
        EXPECT_EQ(read(resources / "gui_xml/panel.xml"), "old");
    }
    // Written before the second view is constructed, since its list is already expected right
    // after construction.
    write(marker, "");
    {
        Corvane::Test::LogCapture log({"gui"}, "builder_development_copies");
        BaseView development(nullptr, nullptr, true);
        // Copies are grouped by source: the three valid lines share edited/panel.xml, giving one
        // key with three destinations, and the line without a separator adds nothing.
        ASSERT_EQ(development.GetXmlFileCopies().size(), 1u);
        EXPECT_EQ(development.GetXmlFileCopies().begin()->second.size(), 3u);
        development.CopyXmlFiles();
        EXPECT_EQ(read(resources / "gui_xml/panel.xml"), "new");
        // Resources/../Outside resolves to this folder, which must not even be created.
        EXPECT_FALSE(fs::exists(root / "Outside"));
        EXPECT_TRUE(fs::is_directory(resources));
        // Of three destinations one is copied; the outside path and the folder itself each log an
        // error, which makes 2.
        EXPECT_EQ(log.Count("Error while copying xml file "), 2u) << log.All();
    }
    fs::remove(marker);
    Corvane::Resources::GetInstance()->SetResourcesFolder(previous);
    fs::remove_all(root);
}

} // namespace
