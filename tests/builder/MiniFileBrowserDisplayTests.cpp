// The mini file browser ("mini_file_browser") built from small documents on a private X server:
// the files it lists and in which order, a file opened with the X server's pointer and keys
// through the toolkit's menu, Open... through the file chooser, stepping and look-ups, and the
// refusals of its element.

#include "ViewTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/UIBuilder/MiniFileBrowser.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{
using Corvane::Test::CallSlot;

class Chosen : public DeclarativeUI::Slots
{
public:
    Chosen()
    {
        for (const char* name : {"Path", "Name", "Stem", "Save"})
            RegisterSlot<void(const std::string&)>(name, DeclarativeUI::e_void_string,
                                                   [this, name](const std::string& inText) {
                                                       mHeard.push_back(std::string(name) + " " + inText);
                                                   });
    }
    std::vector<std::string> mHeard;
};

// The menu's entries, separators as "|".
std::string Entries(const juce::PopupMenu& inMenu)
{
    std::string text;
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
        text += it.getItem().isSeparator ? "|" : it.getItem().text.toStdString() + ";";
    return text;
}

class MiniFileBrowserDisplay : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    MiniFileBrowserDisplay()
    {
        for (const char* file : {"presets/b.json", "presets/Default.json", "presets/a.JSON", "presets/notes.txt",
                                 "more/Default.json", "more/c.json"})
            Touch(file);
    }
    ~MiniFileBrowserDisplay() override { MiniFileBrowser::SetFileChooser({}); }
    void Touch(const std::string& inRelative)
    {
        std::filesystem::create_directories(std::filesystem::path(mFolder + "/" + inRelative).parent_path());
        std::ofstream(mFolder + "/" + inRelative) << "{}";
    }
    std::string Path(const std::string& inRelative) const { return mFolder + "/" + inRelative; }
    MiniFileBrowser* BuildBrowser(const std::string& inAttributes, const std::string& inEntries)
    {
        if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300"><mini_file_browser title="Files" x="20" y="20" w="200" h="28" )"
                   R"(bg-color="FF323845" text-color="FFE6E9EF" text-fontsize="14" text-justify="l" )" +
                   inAttributes + ">" + inEntries + "</mini_file_browser></components></rootnode>"))
            return nullptr;
        return dynamic_cast<MiniFileBrowser*>(Find("Files"));
    }
    void Listen(MiniFileBrowser& ioBrowser)
    {
        for (const auto& [signal, slot] : std::vector<std::pair<const char*, const char*>>{
                 {"FilePathChanged", "Path"}, {"FileNameWithExtensionChanged", "Name"}, {"FileNameChanged", "Stem"},
                 {"SaveFile", "Save"}})
            ASSERT_TRUE(DeclarativeUI::SignalConnector(ioBrowser, mChosen).Connect(signal, slot)) << signal;
    }
    std::vector<std::string> Heard() { return std::exchange(mChosen.mHeard, {}); }
    Chosen mChosen;
};

} // namespace

TEST_F(MiniFileBrowserDisplay, ListsEachFolderDefaultFirstAndOpensAFileWithThePointer)
{
    MiniFileBrowser* browser = BuildBrowser(R"(extension="*.JSON;;.Json" empty-selection-text="No preset")",
                                            R"(<folder path="presets"/><separator/><folder path="more"/><separator/><open/>)");
    ASSERT_NE(browser, nullptr) << Error();
    Listen(*browser);
    EXPECT_EQ(browser->GetText(), "");
    EXPECT_EQ(Entries(browser->BuildMenu()), "Default;a;b;|Default;c;|Open...;");
    // The file set: every folder's files by their full paths.
    EXPECT_EQ(browser->GetFiles().size(), 5u);
    EXPECT_EQ(*browser->GetFiles().begin(), Path("more/Default.json"));

    // A press opens the menu; the second entry, picked with the keys, is the current file.
    mView->setTopLeftPosition(0, 0);
    mView->addToDesktop(0);
    mView->setVisible(true);
    UiSession::RunFor(200ms);
    const juce::Point<int> at = browser->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, 20s));
    UiSession::RunFor(300ms);
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Down", "Down", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !browser->GetCurrentFile().empty(); }, 20s));
    EXPECT_EQ(browser->GetCurrentFile(), Path("presets/a.JSON"));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Path " + Path("presets/a.JSON"), "Name a.JSON", "Stem a"}));
    EXPECT_EQ(browser->GetText(), "a");
    // The name on the screen once painted: a text pixel is bright.
    juce::Image shown;
    UiSession::RunUntil(
        [&] {
            shown = Corvane::Test::CaptureScreen(browser->getScreenBounds());
            for (int y = 0; y < shown.getHeight(); ++y)
                for (int x = 0; x < shown.getWidth(); ++x)
                    if (shown.getPixelAt(x, y).getBrightness() > 0.7f)
                        return true;
            return false;
        },
        20s);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(shown, "builder", "mini-file-browser"));
    // With a current file the menu offers no Save or Delete without their entries.
    EXPECT_EQ(Entries(browser->BuildMenu()), "Default;a;b;|Default;c;|Open...;");
}

TEST_F(MiniFileBrowserDisplay, OpenStepAndLookUpChooseFilesAndResetEmptiesTheName)
{
    MiniFileBrowser* browser = BuildBrowser(R"(extension=".json" empty-selection-text="No preset")",
                                            R"(<folder path="presets"/><folder path="more"/><open text="Find..."/><save/>)");
    ASSERT_NE(browser, nullptr) << Error();
    Listen(*browser);
    // Open... asks the file chooser with the extensions' filter; the file need not lie in a folder.
    std::string asked;
    MiniFileBrowser::SetFileChooser([&](const std::string& inTitle, const std::string& inFilter,
                                        std::function<void(std::string)> inChosen) {
        asked = inTitle + " " + inFilter;
        inChosen(Path("elsewhere.json"));
    });
    browser->onOpenSelected();
    EXPECT_EQ(asked, "Find a file *.json");
    EXPECT_EQ(browser->GetCurrentFile(), Path("elsewhere.json"));
    EXPECT_EQ(Entries(browser->BuildMenu()), "Default;a;b;Default;c;Find...;Save;");
    browser->onSaveSelected();
    Heard();

    // next from a file outside the set: the first of the set; prev from the first wraps.
    const auto step = [&](const char* inWay) {
        ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "SetFile", std::string(inWay)));
    };
    step("next");
    EXPECT_EQ(browser->GetCurrentFile(), Path("more/Default.json"));
    step("prev");
    EXPECT_EQ(browser->GetCurrentFile(), Path("presets/b.json"));
    // A name: the first folder that holds it.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "SetFile", std::string("Default.json")));
    EXPECT_EQ(browser->GetCurrentFile(), Path("presets/Default.json"));
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "SetFile", std::string("missing.json")));
    EXPECT_EQ(browser->GetCurrentFile(), Path("presets/Default.json"));
    // Reset shows the empty text and empties the names, but the path stays for the next step.
    Heard();
    ASSERT_TRUE(CallSlot<void()>(*browser, "ResetFileName"));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Name ", "Stem "}));
    EXPECT_EQ(browser->GetText(), "No preset");
    step("next");
    EXPECT_EQ(browser->GetCurrentFile(), Path("presets/a.JSON"));
}

TEST_F(MiniFileBrowserDisplay, ItsElementRefusesWhatCannotWork)
{
    std::filesystem::create_directories(Path("folder"));
    struct Row
    {
        const char* mEntries;
        const char* mError;
    };
    for (const Row& row : std::vector<Row>{
             {"<folder/>", "Attribute (path) required not defined"},
             {R"(<folder path="presets/b.json"/>)", "is not a directory."},
             {R"(<folder path="nowhere"/>)", "doesn't exist. Add create-if-doesnt-exist=\"1\" to this node"},
             {"<file/>", "MiniFileBrowser : invalid sub-node file"},
             {R"(<folder path="folder" is-read-only="1"/><save_as extension=".json"/>)",
              "Mandatory component TextInputPopup"},
             {R"(<folder path="folder"/><delete/>)", "Mandatory component MessagePopup"},
         })
    {
        SCOPED_TRACE(row.mEntries);
        EXPECT_EQ(BuildBrowser("", row.mEntries), nullptr);
        EXPECT_NE(Error().find(row.mError), std::string::npos) << Error();
    }
    // A missing folder that may be made is made when the menu opens.
    MiniFileBrowser* browser = BuildBrowser("", R"(<folder path="made" create-if-doesnt-exist="1"/>)");
    ASSERT_NE(browser, nullptr) << Error();
    EXPECT_FALSE(std::filesystem::exists(Path("made")));
    browser->BuildMenu();
    EXPECT_TRUE(std::filesystem::is_directory(Path("made")));
}
