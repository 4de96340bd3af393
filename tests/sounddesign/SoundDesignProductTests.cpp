// The sound-design window over the product's panel, as a sound designer uses it with the X
// server's pointer and keyboard, in sound-design mode ("sounddesignmode.txt" at "1"): opened
// from the settings menu; the factory bank validated, its groups listed and one finding fixed
// (file and database follow); three user presets renamed at once; a search by a parameter's
// value that lists what the preset files say; and two presets compared into a CSV file. The
// panel runs over a private copy of the bundle's resources and presets.

#include "PanelMenus.h"
#include "ProductBundle.h"
#include "ProductInProcess.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/BottomInfoBar.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/FileQuestions.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/SoundDesignerWindow.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TabExport.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TabPresetValidator.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TabUtils.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/ToolbarSoundDesigner.h"
#include "lumo/src/controller/LumoController.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "tests/presetdb/PresetDbTestUtils.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;
namespace Lib = Corvane::JuceCorvaneLib;
namespace SD = Corvane::JuceCorvaneLib::SoundDesignManager;
namespace fs = std::filesystem;

namespace
{
// This one text is both the folder name under Factory and the entry picked in the pack selector,
// and it also begins the expected "is not valid" message, so it has to equal the bundled bank's
// name exactly.
constexpr const char* kFactoryBank = "Lumo V Factory";
} // namespace

// Each test gets its own folder tree, a product indexed over it, and a panel built on the screen.
// SetUp goes from disk to product to index to panel, and TearDown takes the window and panel away
// again. The helpers look the window up afresh through the panel's toolbar, because it exists only
// between opening and closing. Input goes through the X server, while results are read from the
// controller, the preset files and the database.
class SoundDesignInProduct : public Corvane::Test::DisplayTest
{
protected:
    // The height of 1700 leaves room for the window below the panel: it is placed at row 800 with
    // 880 rows and so ends at 1680. Pointer clicks reach only what lies on the screen.
    static void SetUpTestSuite() { UiSession::StartWithDisplay(1920, 1700); }

    // Files and mode marker must be on disk before the product is made, since it reads the mode
    // and indexes the presets from then on. A failed ASSERT here skips the test body but still
    // runs TearDown, which therefore has to cope with a half-built fixture.
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/sound-design-XXXXXX";
        mFolder = mkdtemp(pattern);
        const fs::path contents = fs::path(ProductTest::ProductBundle()) / "Contents";
        // The copy keeps "preset" beside "Resources" as in the bundle, because the product is
        // given only the Resources path below.
        const fs::path factory = mFolder / "preset" / "Lumo V" / "Factory";
        fs::create_directories(factory);
        fs::copy(contents / "Resources", mFolder / "Resources", fs::copy_options::recursive);
        fs::copy(contents / "preset" / "Lumo V" / "Factory", factory, fs::copy_options::recursive);
        // A planted fault the fix can mend: an underscore in a factory preset's name.
        Lib::PresetData planted;
        // "Acid Bass" serves as a template and stays in the bank; just the copy in memory gets the
        // faulty name, so the new preset differs from it in name alone.
        ASSERT_TRUE(Lib::ReadPresetFile((factory / kFactoryBank / "Acid Bass").string(), planted, 0));
        planted.mId.mName = "Dark_Glass";
        ASSERT_TRUE(Lib::WritePresetFile((factory / kFactoryBank / "Dark_Glass").string(), planted));
        // Three user presets of a pack of their own.
        const fs::path user = mFolder / "preset" / "Lumo V" / "User" / "My Pads";
        fs::create_directories(user);
        for (const char* name : {"Warm One", "Warm Two", "Warm Three"})
        {
            // The copy still carries the factory identity, so name, bank and factory flag are all
            // replaced to agree with the User/My Pads folder the file goes into.
            Lib::PresetData preset = planted;
            preset.mId.mName = name;
            preset.mId.mBank = "My Pads";
            preset.mId.mIsFactory = false;
            ASSERT_TRUE(Lib::WritePresetFile((user / name).string(), preset));
        }
        // The mode is read when the preset manager is made.
        const fs::path marker =
            fs::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane" / "sounddesignmode.txt";
        // This folder lies outside mFolder, so removing the temporary folder does not take the
        // marker along; TearDown deletes it by itself.
        fs::create_directories(marker.parent_path());
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the product is made.
        std::ofstream(marker) << "1";
        fs::create_directories(mFolder / "export");
        // The desktop a export falls back to, away from the real home folder.
        setenv("XDG_DESKTOP_DIR", (mFolder / "desktop").c_str(), 1);

        mProduct = std::make_unique<ProductTest::ProductInProcess>(48000.0, 256, false, (mFolder / "Resources").string());
        ASSERT_TRUE(mProduct->mPlugin);
        mController = mProduct->mController;
        ASSERT_TRUE(Manager().IsSoundDesignMode());
        mBrowser = dynamic_cast<Lib::PresetBrowserController*>(&Manager().GetPresetBrowserController());
        ASSERT_NE(mBrowser, nullptr);
        // The controller's messages are dispatched by the predicate itself while the index is
        // being built. Going on earlier would let the selector, the searches and the SQL checks
        // see an incomplete database.
        ASSERT_TRUE(UiSession::RunUntil(
            [&] {
                mController->DispatchMessages();
                return !mBrowser->IsDatabaseBusy();
            },
            60s));
        mBuilder = std::make_unique<Corvane::Lumo::LumoUIBuilder>(*mController, &mRoot, 0);
        ASSERT_TRUE(mBuilder->BuildUI((mFolder / "Resources" / "Lumo V_gui.xml").string(), "")) << mBuilder->GetLastError();
        mRoot.setTopLeftPosition(0, 0);
        mRoot.addToDesktop(0);
        mRoot.setVisible(true);
        ASSERT_TRUE(UiSession::RunUntil([&] { return mRoot.isShowing(); }, 10s));
    }
    void TearDown() override
    {
        // The answerers set by the test capture its local variables by reference, and those are
        // gone by now, so the hook is cleared before anything else happens.
        SD::SetFileQuestionAnswerer(nullptr);
        if (Window() != nullptr)
            Window()->closeButtonPressed();
        // Window() finds the window through the toolbar inside mRoot, so the wait has to come
        // before the builder is reset.
        UiSession::RunUntil([&] { return Window() == nullptr; }, 10s);
        mBuilder.reset();
        // With an error code the filesystem calls report a failure there instead of throwing out
        // of the teardown.
        std::error_code ignored;
        fs::remove(fs::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane" / "sounddesignmode.txt",
                   ignored);
        fs::remove_all(mFolder, ignored);
    }

    Lib::PresetManager& Manager() { return *mController->GetPresetManager(); }
    // Walks the preset tree at each call and returns the first db.db3 it meets, or an empty string
    // when there is none.
    std::string Database() const
    {
        for (const auto& entry : fs::recursive_directory_iterator(mFolder / "preset"))
            if (entry.path().filename() == "db.db3")
                return entry.path().string();
        return {};
    }
    Lib::BrowserToolbarPreset* Toolbar()
    {
        // A std::function is used because the lambda calls itself. The search goes depth first and
        // stops at the first toolbar; the cast at its end gives every return the same type, which
        // the deduced return type needs.
        std::function<Lib::BrowserToolbarPreset*(juce::Component&)> search = [&](juce::Component& c) {
            if (auto* toolbar = dynamic_cast<Lib::BrowserToolbarPreset*>(&c))
                return toolbar;
            for (juce::Component* child : c.getChildren())
                if (auto* found = search(*child))
                    return found;
            return static_cast<Lib::BrowserToolbarPreset*>(nullptr);
        };
        return search(mRoot);
    }
    // Null while the toolbar is missing or no window is open. Controller(), PageAt() and the page
    // helpers dereference the result unchecked, so they may be called only while the window is
    // open.
    SD::SoundDesignerWindow* Window() { return Toolbar() != nullptr ? Toolbar()->GetSoundDesignWindow() : nullptr; }
    SD::SoundDesignerModeController& Controller() { return Window()->GetController(); }
    // The index is the tab's position: 0 validation, 1 utilities, 2 export. A page of another type
    // makes the reference cast throw std::bad_cast, which fails the test at once.
    template <typename Page> Page& PageAt(int index)
    {
        return dynamic_cast<Page&>(*Window()->GetTabs().getTabContentComponent(index));
    }
    // Also true before a task has started, so the waits for a task below pair it with the message
    // or finding that the task leaves behind.
    bool Idle() { return Controller().mTaskState.load() == SD::eTask_Idle; }
    std::string Message() { return Controller().GetMessage().first; }

    static void MoveTo(juce::Point<int> inAt) { ASSERT_TRUE(XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)})); }
    // A failed ASSERT in these static helpers returns from the helper alone; the calling test goes
    // on and fails at its next check.
    static void Click(juce::Component& inComponent)
    {
        // The screen position is taken only once the component shows, as the bounds of a hidden
        // one would send the pointer to the wrong place. The pauses let the message loop handle
        // the move before the press, and the press before the caller looks at the result.
        ASSERT_TRUE(UiSession::RunUntil([&] { return inComponent.isShowing(); }, 10s)) << inComponent.getName();
        MoveTo(inComponent.getScreenBounds().getCentre());
        UiSession::RunFor(100ms);
        ASSERT_TRUE(XdoTool({"click", "1"}));
        UiSession::RunFor(100ms);
    }
    // The first click into a window that has not the X focus only focuses the window.
    static void Type(juce::Component& inField, const std::string& inText)
    {
        // Passing true also counts focus in a child, which matters for fields that wrap an inner
        // editor. A field that already has the focus is not clicked again.
        for (int attempt = 0; attempt < 3 && !inField.hasKeyboardFocus(true); ++attempt)
        {
            Click(inField);
            UiSession::RunUntil([&] { return inField.hasKeyboardFocus(true); }, 2s);
        }
        ASSERT_TRUE(inField.hasKeyboardFocus(true)) << inField.getName();
        // The keys are sent to the X server and may still be on their way when this returns, so
        // the test waits for the text of the prefix and value fields before it uses them.
        ASSERT_TRUE(XdoTool({"type", "--delay", "20", inText}));
    }
    static void ChooseMenuItem(const juce::String& inText) { ProductTest::ChooseMenuItemByText(inText); }
    // What follows a choice depends on the visible page: on the validation page it starts a
    // validation, on the utilities page the test expects no task.
    void ChoosePack(const std::string& inPack)
    {
        Click(Window()->GetToolbar().GetPackSelector());
        ChooseMenuItem(juce::String::fromUTF8(inPack.c_str()));
        ASSERT_EQ(Controller().mPackName, inPack);
    }
    // A name that matches no tab clicks nothing, and the assertion at the end then fails.
    void ShowPage(const juce::String& inName)
    {
        auto& bar = Window()->GetTabs().getTabbedButtonBar();
        for (int i = 0; i < bar.getNumTabs(); ++i)
            if (bar.getTabButton(i)->getButtonText() == inName)
                Click(*bar.getTabButton(i));
        ASSERT_EQ(Window()->GetTabs().getCurrentTabName(), inName);
    }
    // The window's picture once two captures 200 ms apart are the same.
    // inSkipTop: rows at the top left out (a temporary folder's name).
    juce::Image Settled(int inSkipTop = 0)
    {
        // The first capture has nothing to be compared with, so at least two are taken. If the
        // picture never comes to rest within 20 s, the last capture is returned all the same and
        // the comparison with the stored picture decides.
        juce::Image shot, last;
        UiSession::RunUntil(
            [&] {
                UiSession::RunFor(200ms);
                shot = Corvane::Test::CaptureScreen(Window()->getScreenBounds().withTrimmedTop(inSkipTop));
                const bool settled = last.isValid() && Corvane::Test::ComparePictures(shot, last, 0).mDifferingPixels == 0;
                last = shot;
                return settled;
            },
            20s);
        return shot;
    }
    // Queries the database file by its path and not through the browser's model, so the checks see
    // what was really stored.
    std::string Sql(const std::string& inQuery) { return Lib::Test::TrimLines(Lib::Test::RunSqlite3(Database(), inQuery)); }

    // Members are destroyed in reverse order: the builder before the root component it fills, and
    // both before the product that supplies the controller.
    std::unique_ptr<ProductTest::ProductInProcess> mProduct;
    Corvane::Lumo::LumoController* mController = nullptr;
    Lib::PresetBrowserController* mBrowser = nullptr;
    Corvane::VodizivUdo::VuvorViewComp mRoot;
    std::unique_ptr<Corvane::Lumo::LumoUIBuilder> mBuilder;
    fs::path mFolder;
};

// The steps build on each other and cannot be reordered freely: the export folder chosen first
// receives the search's CSV file, the fixed preset belongs to the bank searched later, and the
// search's result list supplies the two presets to compare.
TEST_F(SoundDesignInProduct, ValidateFixRenameSearchAndCompare)
{
    // The settings menu opens the window with its three pages, the validation page first.
    Click(*mRoot.FindChild("Toolbar_Settings_Button", true));
    ChooseMenuItem("Open Sound Design Window ");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Window() != nullptr && Window()->isShowing(); }, 10s));
    EXPECT_EQ(Window()->getName(), "Sound Design Manager");
    ASSERT_EQ(Window()->GetTabs().getNumTabs(), 3);
    EXPECT_EQ(Window()->GetTabs().getTabNames(), juce::StringArray({"Validation", "Utilities", "Export"}));
    EXPECT_EQ(Controller().mCurrentTab, 0);
    EXPECT_EQ(Window()->GetToolbar().GetRefreshButton().getButtonText(), "Validate/Refresh");
    // The designer puts it below the panel.
    Window()->setBounds(0, 800, 1400, 880);
    ASSERT_TRUE(UiSession::RunUntil([&] { return Window()->GetBottomBar().isShowing(); }, 10s));

    // The export folder is chosen once, on the export page; the page's label shows it.
    ShowPage("Export");
    // Stands in for the file dialog and answers within the call, which is why the label can be
    // checked right after the click. It stays in place until another answerer is set.
    SD::SetFileQuestionAnswerer([&](const SD::FileQuestion& question, SD::FileAnswer answer) {
        EXPECT_EQ(question.kind, SD::FileQuestionKind::OpenFolder);
        answer((mFolder / "export").string());
    });
    Click(PageAt<SD::TabExport>(2).GetSelectFolderButton());
    EXPECT_EQ(PageAt<SD::TabExport>(2).GetExportFolderLabel().getText().toStdString(),
              "Export path: " + (mFolder / "export").string());
    EXPECT_EQ(Controller().ResolveExportFolder(), (mFolder / "export").string());
    ShowPage("Validation");

    // Choosing the factory bank validates it: its findings stand in groups by kind.
    ChoosePack(kFactoryBank);
    // The planted "Dark_Glass" guarantees at least one error, so a non-empty list together with an
    // idle task means that the validation has ended.
    ASSERT_TRUE(UiSession::RunUntil([&] { return Idle() && !Controller().mErrors.Empty(); }, 120s)) << Message();
    auto& validation = PageAt<SD::TabPresetValidator>(0);
    EXPECT_EQ(Message(), std::string(kFactoryBank) + " is not valid");
    // Findings are keyed by kind and the page shows one group for each key, hence the equal
    // counts.
    ASSERT_EQ(validation.GetErrors().mGroups.size(), Controller().mErrors.mFindings.size());
    SD::GroupPresetToValidate* names = nullptr;
    // The group is looked up by its kind, since its position shifts with whatever other findings
    // the bank has.
    for (const auto& group : validation.GetErrors().mGroups)
        if (group->GetKind() == 4)
            names = group.get();
    ASSERT_NE(names, nullptr);
    // The number in brackets is the count of findings, so this also expects that no bundled preset
    // of the bank has an underscore in its name.
    EXPECT_EQ(names->GetTitle().getText(), "[Preset] name should not contain _ (1) ");
    EXPECT_TRUE(names->GetFixAllButton().isShowing());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(), "sounddesign", "validation-page"));

    // The row's "Fix": the preset is saved under its corrected name, the old file and row go.
    const fs::path bank = mFolder / "preset" / "Lumo V" / "Factory" / kFactoryBank;
    // Confirms that the row exists beforehand; otherwise the count of 0 after the fix would prove
    // nothing.
    ASSERT_EQ(Sql("SELECT count(*) FROM Preset_Id WHERE name = 'Dark_Glass';"), "1");
    // Row 0 is the planted preset, the group's only finding. A list box returns null for a row it
    // is not displaying, hence the check below.
    auto* row = dynamic_cast<SD::LinePresetToValidate*>(names->GetList().getComponentForRowNumber(0));
    ASSERT_NE(row, nullptr);
    Click(row->GetFixButton());
    ASSERT_TRUE(UiSession::RunUntil([&] { return Idle() && Message() == "Fixed Dark Glass"; }, 20s)) << Message();
    EXPECT_FALSE(fs::exists(bank / "Dark_Glass"));
    EXPECT_TRUE(fs::exists(bank / "Dark Glass"));
    EXPECT_EQ(Sql("SELECT count(*) FROM Preset_Id WHERE name = 'Dark_Glass';"), "0");
    EXPECT_EQ(Sql("SELECT count(*) FROM Preset_Id WHERE name = 'Dark Glass';"), "1");
    // No new validation has run, so the fix itself must have taken the finding off the list.
    EXPECT_EQ(Controller().mErrors.Count(4), 0u);

    // Utilities: the three user presets get a prefix.
    ShowPage("Utilities");
    EXPECT_FALSE(Window()->GetToolbar().GetRefreshButton().isVisible());
    auto& utilities = PageAt<SD::TabUtils>(1);
    ChoosePack("My Pads");
    EXPECT_TRUE(Idle());
    // The blank at the end belongs to the prefix: "Warm One" becomes "SD Warm One".
    Type(utilities.GetAffixEditor(), "SD ");
    ASSERT_TRUE(UiSession::RunUntil([&] { return utilities.GetAffixEditor().getText() == "SD "; }, 10s));
    Click(utilities.GetAffixButton());
    ASSERT_TRUE(UiSession::RunUntil([&] { return Idle() && Message() == "Affix Changed"; }, 30s)) << Message();
    // Preset_Id.pack holds the key of a row in Packs, so the bank name is reached by a join.
    // Alphabetical order puts "Three" before "Two".
    EXPECT_EQ(Sql("SELECT pi.name FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE p.name = 'My Pads' "
                  "ORDER BY pi.name;"),
              "SD Warm One\nSD Warm Three\nSD Warm Two");
    EXPECT_EQ(fs::exists(mFolder / "preset" / "Lumo V" / "User" / "My Pads" / "Warm One"), false);

    // A search by value over the factory bank lists the presets whose files hold such a value.
    ChoosePack(kFactoryBank);
    // Built from the preset files alone, so the expected list does not depend on the database that
    // the search uses. Files that do not read as presets are passed over.
    std::map<std::string, std::map<std::string, float>> values;   // parameter -> preset -> value
    for (const auto& entry : fs::directory_iterator(bank))
    {
        Lib::PresetData preset;
        if (Lib::ReadPresetFile(entry.path().string(), preset, 0))
            for (const auto& [name, value] : preset.mValues)
                values[name][preset.mId.mName] = value;
    }
    // The parameter that splits the bank most evenly at 0.5.
    std::string parameter;
    std::size_t bestSplit = 0;
    for (const auto& [name, byPreset] : values)
    {
        std::size_t above = 0;
        for (const auto& [preset, value] : byPreset)
            above += value >= 0.5f ? 1 : 0;
        // The smaller side counts: 7 of 10 presets at or above 0.5 give a split of 3, and 10 of 10
        // give 0. As bestSplit starts at 0, a parameter that puts all presets on one side is never
        // chosen, so the search has to both find and leave out presets.
        const std::size_t split = std::min(above, byPreset.size() - above);
        if (split > bestSplit)
            parameter = name, bestSplit = split;
    }
    ASSERT_FALSE(parameter.empty());
    std::vector<std::string> expected;
    // The inner map is ordered by preset name, so expected comes out sorted; the found names are
    // sorted below to match.
    for (const auto& [preset, value] : values[parameter])
        if (value >= 0.5f)
            expected.push_back(preset);
    Type(utilities.GetParameterEditor().GetTextEditor(), parameter);
    Click(utilities.GetOperatorBox());
    ChooseMenuItem(">=");
    Type(utilities.GetValueEditor(), "0.5");
    ASSERT_TRUE(UiSession::RunUntil([&] { return utilities.GetValueEditor().getText() == "0.5"; }, 10s));
    EXPECT_EQ(utilities.GetParameterButton().getButtonText(), "GET");
    Click(utilities.GetParameterButton());
    // Waits for the message with whatever count it has, so a wrong number fails in the comparison
    // below with both texts shown, and not as a timeout.
    ASSERT_TRUE(UiSession::RunUntil([&] { return Idle() && Message().find("presets match") != std::string::npos; }, 30s))
        << Message();
    std::vector<std::string> found;
    for (const auto& row : mBrowser->GetFilters().mPresetList)
        found.push_back(row.id.mName);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << parameter;
    EXPECT_EQ(Message(), std::to_string(expected.size()) + " presets match. See the result list");
    EXPECT_TRUE(fs::exists(mFolder / "export" / (parameter + ".csv")));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(), "sounddesign", "utilities-page"));

    // Export: two presets of the result list compared, their differences into the chosen file.
    ShowPage("Export");
    // The chosen split promises only one match, while the comparison needs rows 0 and 1.
    ASSERT_GE(found.size(), 2u);
    ASSERT_NE(mBrowser->GetBrowserView(), nullptr);
    // The selection is set in the model, without clicks. The order of the paths it yields also
    // decides the order of the preset columns in the file.
    mBrowser->GetModel().mSelectedRows = {0, 1};
    const std::vector<std::string> compared = mBrowser->GetSelectedPresetPaths();
    ASSERT_EQ(compared.size(), 2u);
    std::string proposed;
    const fs::path csv = mFolder / "export" / "chosen_diff.csv";
    // The answer differs from the proposed name on purpose: the file read below exists only if the
    // export follows the answer and not its own proposal.
    SD::SetFileQuestionAnswerer([&](const SD::FileQuestion& question, SD::FileAnswer answer) {
        proposed = question.initialPath;
        answer(csv.string());
    });
    auto& exports = PageAt<SD::TabExport>(2);
    Click(exports.GetExportDiffButton());
    ASSERT_TRUE(UiSession::RunUntil([&] { return Idle() && Message() == "Export done"; }, 30s)) << Message();
    EXPECT_EQ(proposed, (mFolder / "export" / "presets_diff.csv").string());
    std::ifstream in(csv);
    std::string header;
    // Takes the header and its line end off the stream. For "\nInfo\n" to be found in the rest, at
    // least one more line, which may be blank, has to stand before that title.
    std::getline(in, header);
    Lib::PresetData first, second;
    // A failed read leaves the name empty, and the header comparison below then fails.
    Lib::ReadPresetFile(compared[0], first, 0);
    Lib::ReadPresetFile(compared[1], second, 0);
    EXPECT_EQ(header, "Preset,\"" + first.mId.mName + "\",\"" + second.mId.mName + "\"");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    for (const char* table : {"\nInfo\n", "\nMetadata\n", "\nModified Parameters\n", "\nAdded Parameters\n",
                              "\nModified Data Parameters\n", "\nAdded Data Parameters\n"})
        EXPECT_NE(text.find(table), std::string::npos) << table << text.substr(0, 400);
    // The 60 rows left out at the top hold the export path, whose folder name changes with each
    // run.
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(60), "sounddesign", "export-page"));

    // The close button's callback takes the window away.
    Window()->closeButtonPressed();
    // The toolbar may let go of the window only after the callback has returned, so its
    // disappearance is waited for.
    ASSERT_TRUE(UiSession::RunUntil([&] { return Window() == nullptr; }, 10s));
}
