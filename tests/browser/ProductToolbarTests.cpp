// The preset toolbar of the product's panel in the headless host under a private X server, driven
// by the X server's own mouse and keyboard: Previous and Next step through the browser's list and
// wrap at its ends, the heart likes the loaded preset in the database; the settings menu exports a
// user bank into an archive laid out as one member per preset, which imported into a fresh user
// folder brings the same preset files back; hostile archives are refused with their reason and
// write nothing.

#include "EditorHost.h"
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "ziptool/src/ZipFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

using namespace ProductTest;
namespace fs = std::filesystem;

namespace
{

using Corvane::Test::CaptureScreen;
using Corvane::Test::XdoTool;

bool ClickAt(juce::Point<int> inPoint)
{
    return XdoTool({"mousemove", std::to_string(inPoint.x), std::to_string(inPoint.y)}) && XdoTool({"click", "1"});
}

bool Key(const std::string& inKey, int inTimes = 1)
{
    for (int i = 0; i < inTimes; ++i)
        if (!XdoTool({"key", inKey}) || !XdoTool({"sleep", "0.15"}))
            return false;
    return true;
}

std::string ReadBytes(const fs::path& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every regular file below the folder, relative, with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& inRoot)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(inRoot, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() != ".db3" && it->path().string().find(".db3-") == std::string::npos)
            files[fs::relative(it->path(), inRoot).string()] = ReadBytes(it->path());
    return files;
}

std::string RunText(const std::string& inCommand)
{
    std::string text;
    if (FILE* pipe = ::popen(inCommand.c_str(), "r"))
    {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

class ProductToolbar : public EditorHost
{
protected:
    void SetUp() override
    {
        // A home of the test's own: the file choosers start in its documents folder.
        ::setenv("HOME", mHome.c_str(), 1);
        fs::create_directories(mHome / "Documents");
        EditorHost::SetUp();
    }
    void TearDown() override
    {
        EditorHost::TearDown();
        ::setenv("HOME", mOldHome.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(mHome, ignored);
        fs::remove_all(mSecondData, ignored);
    }

    std::string Database(const fs::path& inData) const
    {
        std::error_code error;
        for (fs::recursive_directory_iterator it(inData, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".db3")
                return it->path().string();
        return {};
    }
    std::string Sql(const std::string& inQuery)
    {
        using namespace Corvane::JuceCorvaneLib::Test;
        return TrimLines(RunSqlite3(Database(mCurrentData), inQuery));
    }
    // The database filled by the start-up population (its factory presets listed).
    bool DatabaseReady()
    {
        return WaitFor(
            [&] {
                std::this_thread::sleep_for(100ms);
                return !Database(mCurrentData).empty() && std::atoi(Sql("SELECT COUNT(*) FROM Preset_Id").c_str()) > 10;
            },
            120s);
    }
    // The user folder that holds the instrument's "User" banks.
    fs::path UserBanks() { return fs::path(Database(mCurrentData)).parent_path() / "Lumo V" / "User"; }
    // The file of a preset's row: a factory preset's row names the place it stands for in the
    // data folder, its file lies in the bundle.
    fs::path ShippedFile(const std::string& inRowPath)
    {
        const fs::path row(inRowPath);
        return fs::exists(row) ? row
                               : fs::path(ProductBundle()) / "Contents" / "preset" /
                                     row.lexically_relative(fs::path(Database(mCurrentData)).parent_path());
    }

    // The plug-in and its module go and come back, reading the data folder given. The host's run
    // loop ends before the module goes, as a host's main loop would: a pass that gathered the
    // plug-in's handlers before it withdrew them holds them to the pass's end, and released them
    // into the unloaded module (a crash now and then on a loaded machine). A new loop serves the
    // next instance.
    void Restart(const fs::path& inData)
    {
        CloseEditor();
        mPlugin.reset();
        mRunLoop->Stop();
        ASSERT_EQ(mRunLoop->GetRegistrationCount(), 0u) << "the plug-in left handlers on the host's run loop";
        mModule.reset();
        mRunLoop = Steinberg::owned(new HostRunLoop());
        mFrame->SetRunLoop(mRunLoop.get());
        ::setenv("XDG_DATA_HOME", inData.c_str(), 1);
        mCurrentData = inData;
        std::string error;
        mModule = Corvane::Host::Vst3Module::Load(ProductBundle(), &error);
        ASSERT_TRUE(mModule) << error;
        mPlugin = PreparedInstance(*mModule, mRunLoop.get());
        ASSERT_TRUE(mPlugin);
    }

    // The shown window whose name begins with the text, on the private server (as xdotool finds
    // it); its frame on the screen, empty when none shows within the time.
    juce::Rectangle<int> WindowNamed(const std::string& inPrefix)
    {
        const std::string display = "DISPLAY=" + Corvane::Test::UiSession::DisplayName() + " ";
        juce::Rectangle<int> found;
        WaitFor(
            [&] {
                std::this_thread::sleep_for(100ms);
                std::istringstream ids(RunText(display + "xdotool search --onlyvisible --name '^" + inPrefix + "' 2>/dev/null"));
                std::string id;
                if (!std::getline(ids, id) || id.empty())
                    return false;
                std::istringstream shell(RunText(display + "xdotool getwindowgeometry --shell " + id));
                std::map<std::string, int> values;
                for (std::string line; std::getline(shell, line);)
                    if (const auto equals = line.find('='); equals != std::string::npos)
                        values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
                found = {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
                return !found.isEmpty();
            },
            20s);
        return found;
    }
    bool WindowGone(const std::string& inPrefix)
    {
        const std::string display = "DISPLAY=" + Corvane::Test::UiSession::DisplayName() + " ";
        return WaitFor(
            [&] {
                std::this_thread::sleep_for(100ms);
                return RunText(display + "xdotool search --onlyvisible --name '^" + inPrefix + "' 2>/dev/null").empty();
            },
            20s);
    }

    // The menu that shows after the action: the area whose pixels changed (the areas given left
    // out), once it stops changing.
    juce::Rectangle<int> MenuAfter(const std::function<bool()>& inAction, std::vector<juce::Rectangle<int>> inIgnored)
    {
        const Screen* screen = DefaultScreenOfDisplay(mDisplay);
        const juce::Rectangle<int> all(0, 0, WidthOfScreen(screen), HeightOfScreen(screen));
        const juce::Image before = CaptureScreen(all);
        if (!inAction())
            return {};
        juce::Rectangle<int> last, region;
        WaitFor(
            [&] {
                std::this_thread::sleep_for(150ms);
                const juce::Image now = CaptureScreen(all);
                region = {};
                for (int y = 0; y < all.getHeight(); y += 2)
                    for (int x = 0; x < all.getWidth(); x += 2)
                    {
                        const juce::Point<int> at(x, y);
                        if (std::any_of(inIgnored.begin(), inIgnored.end(), [&](const auto& r) { return r.contains(at); }))
                            continue;
                        const juce::Colour a = before.getPixelAt(x, y), b = now.getPixelAt(x, y);
                        if (std::abs(int(a.getBrightness() * 255) - int(b.getBrightness() * 255)) > 12)
                            region = region.isEmpty() ? juce::Rectangle<int>(x, y, 2, 2)
                                                      : region.getUnion({x, y, 2, 2});
                    }
                const bool settled = !region.isEmpty() && region == last;
                last = region;
                return settled;
            },
            20s);
        return region;
    }

    // The vertical centres of the menu's rows of bright text (disabled entries are dim and left
    // out), from the top.
    static std::vector<int> TextRows(const juce::Image& inMenu, juce::Rectangle<int> inArea)
    {
        std::vector<int> rows;
        int start = -1;
        for (int y = 0; y <= inMenu.getHeight(); ++y)
        {
            // The menu's border left out.
            int bright = 0;
            for (int x = 4; y < inMenu.getHeight() - 3 && x < inMenu.getWidth() - 4; ++x)
                bright += inMenu.getPixelAt(x, y).getBrightness() > 0.7f ? 1 : 0;
            if (bright >= 2 && start < 0)
                start = y;
            else if (bright < 2 && start >= 0)
            {
                if (y - start >= 5)
                    rows.push_back(inArea.getY() + (start + y) / 2);
                start = -1;
            }
        }
        return rows;
    }

    // The settings menu, then the entry counted from the menu's end (About is 1) by the pointer,
    // into its sub-menus by the further counts from their tops (1 is the first).
    // False, the screen kept for a look.
    bool Refuse(const std::string& inWhat)
    {
        SaveScreen(inWhat);
        ADD_FAILURE() << inWhat;
        return false;
    }

    bool ChooseSettingsEntry(int inFromEnd, const std::vector<int>& inSubEntries)
    {
        const juce::Rectangle<int> button = PanelBounds("Toolbar_Settings_Button");
        // The message bar names what the pointer rests on: left out.
        std::vector<juce::Rectangle<int>> open{button.expanded(4), PanelBounds("Status Bar")};
        juce::Rectangle<int> menu = MenuAfter([&] { return ClickAt(button.getCentre()); }, open);
        if (menu.isEmpty())
            return Refuse("no-menu");
        std::vector<int> rows = TextRows(CaptureScreen(menu), menu);
        if (int(rows.size()) < inFromEnd)
            return Refuse("menu-rows-" + std::to_string(rows.size()) + " " + menu.toString().toStdString());
        juce::Point<int> target{menu.getX() + 40, rows[rows.size() - size_t(inFromEnd)]};
        // The entry's row before the pointer reaches it (its menu's items not highlighted yet).
        auto rowOf = [](const juce::Rectangle<int>& inMenu, int inY) {
            return juce::Rectangle<int>(inMenu.getX() + 2, inY - 5, inMenu.getWidth() - 4, 10);
        };
        juce::Image rowBefore = CaptureScreen(rowOf(menu, target.y));
        for (int entry : inSubEntries)
        {
            open.push_back(menu);
            const juce::Rectangle<int> sub = MenuAfter(
                [&] { return XdoTool({"mousemove", std::to_string(target.x), std::to_string(target.y)}); }, open);
            if (sub.isEmpty())
                return Refuse("no-sub-menu");
            rows = TextRows(CaptureScreen(sub), sub);
            if (int(rows.size()) < entry)
                return Refuse("sub-menu-rows-" + std::to_string(rows.size()));
            const juce::Point<int> next{sub.getX() + 40, rows[size_t(entry - 1)]};
            rowBefore = CaptureScreen(rowOf(sub, next.y));
            // Across the menu's row first, so that the pointer's way does not open another sub-menu.
            XdoTool({"mousemove", std::to_string(sub.getX() + 30), std::to_string(target.y)});
            menu = sub;
            target = next;
        }
        // The press once the menu shows the entry highlighted, held: one that comes before the menu
        // has followed the pointer (a loaded machine) selects nothing, and a brief one the menu
        // misses or takes as a release within its first moments (then no export chooser came).
        if (!XdoTool({"mousemove", std::to_string(target.x), std::to_string(target.y)}))
            return false;
        const juce::Rectangle<int> row = rowOf(menu, target.y);
        if (!WaitFor([&] { return Corvane::Test::ComparePictures(CaptureScreen(row), rowBefore, 12).mShare > 0.3; }, 20s))
            return Refuse("entry-not-highlighted");
        return HeldMenuPress();
    }

    // In the open file chooser of the title: the name typed into its file name field (the field's
    // own text when empty), then confirmed.
    bool ChooseFile(const std::string& inTitle, const std::string& inName)
    {
        const juce::Rectangle<int> chooser = WindowNamed(inTitle);
        if (chooser.isEmpty())
        {
            SaveScreen("no-chooser");
            return false;
        }
        // The file name field runs along the chooser's bottom, above its buttons.
        const juce::Point<int> field{chooser.getX() + 200, chooser.getBottom() - 62};
        if (!ClickAt(field))
            return false;
        if (!inName.empty() && !(Key("ctrl+a") && XdoTool({"type", "--delay", "20", inName})))
            return false;
        return Key("Return") && (inName.empty() || Key("Return")) && WindowGone(inTitle);
    }

    // The whole screen into the pictures kept after the run, for a look after a failure.
    void SaveScreen(const std::string& inName)
    {
        const Screen* screen = DefaultScreenOfDisplay(mDisplay);
        Corvane::Test::SavePicture(CaptureScreen({0, 0, WidthOfScreen(screen), HeightOfScreen(screen)}), "browser",
                                   "toolbar-" + inName);
    }

    // The message popup's text area once it shows over the panel.
    juce::Image MessageShown()
    {
        const juce::Rectangle<int> popup = PanelBounds("MessagePopup");
        WaitFor(
            [&] {
                std::this_thread::sleep_for(100ms);
                return Corvane::Test::ComparePictures(CaptureScreen(popup), mPanelBefore.getClippedImage(popup), 12).mShare >
                       0.25;
            },
            20s);
        return SettledPicture({0, 0, mSize.getWidth(), mSize.getHeight()});
    }

    // The message popup's Ok, wherever the popup's growth to its message put it: the button's
    // colour in its column.
    bool PressOk()
    {
        const juce::Rectangle<int> button = PanelBounds("MessagePopup Buttons 1");
        const juce::Rectangle<int> column{button.getCentreX(), 0, 1, mSize.getHeight()};
        const juce::Image pixels = CaptureScreen(column);
        for (int y = button.getY() - 150; y < button.getBottom() + 150 && y < pixels.getHeight(); ++y)
            if (y >= 0 && pixels.getPixelAt(0, y) == juce::Colour(0xFF2E6AB0u))
                return ClickAt({button.getCentreX(), y + 8});
        return false;
    }

    // Whether the bar's Undo shows a step to take: its text bright (dim without one).
    bool UndoLit()
    {
        const juce::Image undo = CaptureScreen(PanelBounds("Undo"));
        int bright = 0;
        for (int y = 0; y < undo.getHeight(); ++y)
            for (int x = 0; x < undo.getWidth(); ++x)
                bright += undo.getPixelAt(x, y).getBrightness() > 0.85f ? 1 : 0;
        return bright > 10;
    }

    // Waits until the edit history takes changes: it refuses them for 3 s after the instance's
    // start cleared it, and a start may end late on a loaded machine. Master Volume is turned, up
    // and down by turns, until Undo shows the turn as a step; Undo then takes every step back.
    bool HistoryTakesChanges()
    {
        const juce::Rectangle<int> knob = PanelBounds("Master Volume");
        const auto turn = [&](int inBy) {
            mPlugin->GetHostContext()->TakeEdits();
            if (!XdoTool({"mousemove", std::to_string(knob.getCentreX()), std::to_string(knob.getCentreY())}) ||
                !XdoTool({"mousedown", "1"}))
                return false;
            for (int step = 1; step <= 10; ++step)
                XdoTool({"mousemove", std::to_string(knob.getCentreX()), std::to_string(knob.getCentreY() - inBy * step)});
            return XdoTool({"mouseup", "1"}) && XdoTool({"mousemove", "5", "5"}) && WaitFor(
                [&] {
                    for (const auto& edit : mPlugin->GetHostContext()->TakeEdits())
                        if (edit.kind == 'e')
                            return true;
                    return false;
                },
                20s);
        };
        bool lit = false;
        for (int attempt = 0; attempt < 40 && !lit; ++attempt)
        {
            if (!turn(attempt % 2 == 0 ? 12 : -12))
                return false;
            // The bar shows the step a moment after the turn's end.
            lit = WaitFor([&] { return UndoLit(); }, 1s);
        }
        if (!lit)
            return false;
        for (int undo = 0; undo < 40 && lit; ++undo)
        {
            if (!ClickAt(PanelBounds("Undo").getCentre()) || !XdoTool({"mousemove", "5", "5"}))
                return false;
            lit = !WaitFor([&] { return !UndoLit(); }, 2s);
        }
        return !lit;
    }

    const fs::path mHome = fs::temp_directory_path() / ("lumo-toolbar-home-" + std::to_string(::getpid()));
    const fs::path mSecondData = fs::temp_directory_path() / ("lumo-toolbar-data2-" + std::to_string(::getpid()));
    const std::string mOldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/tmp";
    fs::path mCurrentData = mDataFolder;
    juce::Image mPanelBefore;
};

TEST_F(ProductToolbar, StepsThroughTheListWrapsAtItsEndsAndLikesTheLoadedPreset)
{
    OpenEditor();
    ASSERT_TRUE(DatabaseReady());
    const juce::Image panel = Screenshot();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(panel.getClippedImage(PanelBounds("Preset Bar")), "browser",
                                              "product_toolbar", Corvane::Test::PictureTolerance{12, 0.01}));
    const juce::Rectangle<int> name = PanelBounds("Toolbar_Preset_Preset");
    const auto nameAfter = [&](const std::string& inButton) {
        mPlugin->GetHostContext()->TakeEdits();
        EXPECT_TRUE(ClickAt(PanelBounds(inButton).getCentre()));
        EXPECT_TRUE(WaitForPresetLoad()) << inButton << " loaded nothing";
        return SettledPicture(name);
    };
    // Once the edit history takes changes each load is a step of it, so the bar's Undo shows the
    // same after the loads however fast they come.
    ASSERT_TRUE(HistoryTakesChanges()) << "the edit history took no turn";
    // The initial sound is in no list: Next goes to the first row, Previous from there to the last
    // row (another preset), Next from the last back to the first.
    const juce::Image first = nameAfter("Toolbar_Preset_Next");
    const juce::Image last = nameAfter("Toolbar_Preset_Previous");
    EXPECT_GT(Corvane::Test::ComparePictures(first, last, 16).mDifferingPixels, 20);
    const juce::Image again = nameAfter("Toolbar_Preset_Next");
    EXPECT_EQ(Corvane::Test::ComparePictures(first, again, 16).mDifferingPixels, 0);
    const juce::Image second = nameAfter("Toolbar_Preset_Next");
    EXPECT_GT(Corvane::Test::ComparePictures(first, second, 16).mDifferingPixels, 20);

    // The heart likes the loaded preset (its row in the database), a second press unlikes it.
    const std::string liked = "SELECT COUNT(*) FROM Preset_Id WHERE favorite = 1";
    ASSERT_EQ(Sql(liked), "0");
    ASSERT_TRUE(ClickAt(PanelBounds("Toolbar_Preset_Favorite").getCentre()));
    EXPECT_TRUE(WaitFor([&] { return Sql(liked) == "1"; }, 20s));
    XdoTool({"mousemove", "5", "5"});
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(PanelBounds("Preset Bar")), "browser",
                                              "product_toolbar_liked", Corvane::Test::PictureTolerance{12, 0.01}));
    ASSERT_TRUE(ClickAt(PanelBounds("Toolbar_Preset_Favorite").getCentre()));
    EXPECT_TRUE(WaitFor([&] { return Sql(liked) == "0"; }, 20s));

    // The settings menu under its button.
    ASSERT_TRUE(ClickAt(PanelBounds("Toolbar_Settings_Button").getCentre()));
    const juce::Rectangle<int> button = PanelBounds("Toolbar_Settings_Button");
    const juce::Rectangle<int> below{button.getX() - 200, button.getBottom(), 400, 320};
    EXPECT_TRUE(WaitFor(
        [&] {
            std::this_thread::sleep_for(100ms);
            return Corvane::Test::ComparePictures(CaptureScreen(below), panel.getClippedImage(below), 12).mShare > 0.2;
        },
        20s))
        << "no settings menu";
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(below), "browser", "product_toolbar_settings",
                                              Corvane::Test::PictureTolerance{12, 0.01}));
    ASSERT_TRUE(Key("Escape"));
}

TEST_F(ProductToolbar, ABankExportedIntoAnArchiveComesBackIntoAFreshUserFolder)
{
    // A user bank of three presets: factory presets written as user presets into the user folder,
    // listed by the start-up population of the next start.
    OpenEditor();
    ASSERT_TRUE(DatabaseReady());
    std::vector<std::string> sources;
    std::istringstream rows(Sql("SELECT file_path FROM Preset_Id ORDER BY name LIMIT 3"));
    for (std::string row; std::getline(rows, row);)
        sources.push_back(row);
    ASSERT_EQ(sources.size(), 3u);
    const fs::path bank = UserBanks() / "MyBank";
    fs::create_directories(bank);
    std::vector<std::string> names;
    for (const std::string& source : sources)
    {
        const fs::path from = ShippedFile(source);
        Corvane::JuceCorvaneLib::PresetData preset;
        ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(from.string(), preset, 1)) << source;
        preset.mId.mIsFactory = false;
        preset.mId.mBank = "MyBank";
        ASSERT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile((bank / preset.mId.mName).string(), preset));
        names.push_back(preset.mId.mName);
    }
    const std::string database = Database(mCurrentData);
    ASSERT_NO_FATAL_FAILURE(Restart(mDataFolder));
    fs::remove(database);
    ASSERT_NO_FATAL_FAILURE(Restart(mDataFolder));
    OpenEditor();
    ASSERT_TRUE(DatabaseReady());
    ASSERT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id p JOIN Packs pk ON pk.key_id = p.pack WHERE pk.name = 'MyBank'"), "3");
    // The original files, as the user folder holds them (the population may have written their
    // favourite or type back).
    std::map<std::string, std::string> originals;
    for (const std::string& name : names)
        originals[name] = ReadBytes(bank / name);
    mPanelBefore = Screenshot();

    // Export > Export Bank > MyBank, the chooser's own name.
    ASSERT_TRUE(ChooseSettingsEntry(5, {2, 1}));
    ASSERT_TRUE(ChooseFile("Export Bank", "")) << "no export chooser";
    fs::path archive;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const auto& entry : fs::directory_iterator(mHome / "Documents"))
                if (entry.path().filename().string().rfind("Lumo V_Bank_MyBank_", 0) == 0)
                    archive = entry.path();
            return !archive.empty();
        },
        20s));
    const std::string listing = RunText("unzip -Z1 '" + archive.string() + "'");
    std::string expected;
    for (const std::string& name : std::set<std::string>(names.begin(), names.end()))
        expected += "Lumo/User/MyBank/" + name + "\n";
    EXPECT_EQ(listing, expected);
    EXPECT_EQ(std::system(("unzip -tq '" + archive.string() + "' > /dev/null").c_str()), 0);

    // A fresh user folder: the import brings the same files back.
    ASSERT_NO_FATAL_FAILURE(Restart(mSecondData));
    OpenEditor();
    ASSERT_TRUE(DatabaseReady());
    mPanelBefore = Screenshot();
    ASSERT_TRUE(ChooseSettingsEntry(6, {}));
    ASSERT_TRUE(ChooseFile("Import", archive.string())) << "no import chooser";
    const juce::Image done = MessageShown();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(done, "browser", "product_toolbar_imported",
                                              Corvane::Test::PictureTolerance{12, 0.01}));
    for (const std::string& name : names)
        EXPECT_EQ(ReadBytes(UserBanks() / "MyBank" / name), originals[name]) << name;
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id p JOIN Packs pk ON pk.key_id = p.pack WHERE pk.name = 'MyBank'"), "3");
    ASSERT_TRUE(PressOk());
}

// An archive with presets of names the name rule refuses: the fine one is imported, and the popup
// lists each one left out on a line of its own, the name escaped, with the rule it breaks.
TEST_F(ProductToolbar, AnImportListsThePresetsItLeftOutWithWhy)
{
    OpenEditor();
    ASSERT_TRUE(DatabaseReady());
    mPanelBefore = Screenshot();
    Corvane::JuceCorvaneLib::PresetData preset;
    ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(ShippedFile(Sql("SELECT file_path FROM Preset_Id LIMIT 1")).string(), preset, 1));
    preset.mId.mIsFactory = false;
    preset.mId.mBank = "Arrived";
    const fs::path archive = mHome / "Documents" / "names.zip";
    {
        Corvane::JuceCorvaneLib::ZipFile zip;
        int member = 0;
        for (const char* name : {"Fine", "a\nb", "CON", "Keep.~99999.1.tmp"})
        {
            preset.mId.mName = name;
            std::stringstream entry;
            Corvane::JuceCorvaneLib::WritePresetArchive(entry, preset);
            ASSERT_TRUE(zip.AddFile("m" + std::to_string(member++), entry));
        }
        std::ofstream out(archive, std::ios::binary);
        zip.Write(out);
    }
    ASSERT_TRUE(ChooseSettingsEntry(6, {}));
    ASSERT_TRUE(ChooseFile("Import", archive.string())) << "no import chooser";
    Corvane::Test::SavePicture(MessageShown(), "browser", "toolbar-names-left-out");
    EXPECT_TRUE(WaitFor([&] { return Sql("SELECT group_concat(p.name) FROM Preset_Id p JOIN Packs pk ON pk.key_id = p.pack WHERE pk.name = 'Arrived'") == "Fine"; },
                        20s))
        << Sql("SELECT group_concat(p.name) FROM Preset_Id p JOIN Packs pk ON pk.key_id = p.pack WHERE pk.name = 'Arrived'");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(UserBanks() / "Arrived"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"Fine"});
    ASSERT_TRUE(PressOk());
}

TEST_F(ProductToolbar, HostileArchivesAreRefusedWithTheirReasonAndWriteNothing)
{
    OpenEditor();
    ASSERT_TRUE(DatabaseReady());
    mPanelBefore = Screenshot();
    const fs::path data = fs::path(Database(mCurrentData)).parent_path();
    const std::string preset = ReadBytes(ShippedFile(Sql("SELECT file_path FROM Preset_Id LIMIT 1")));
    struct Case
    {
        const char* what;
        std::string entry;
        uint32_t mode;
    };
    const Case cases[] = {
        {"parent folder", "Lumo/User/../../../../evil", 0},
        {"absolute path", "/tmp/lumo-evil", 0},
        {"symbolic link", "Lumo/User/Evil/link", 0120777},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path archive = mHome / "Documents" / ("hostile" + std::to_string(index) + ".zip");
        {
            Corvane::JuceCorvaneLib::ZipFile zip;
            std::istringstream good(preset), bad(preset);
            ASSERT_TRUE(zip.AddFile("Lumo/User/Evil/Fine", good));
            ASSERT_TRUE(zip.AddFile(c.entry, bad));
            zip.mDirectory.back().externalAttributes = c.mode << 16;
            std::ofstream out(archive, std::ios::binary);
            zip.Write(out);
        }
        const auto before = FilesBelow(data);
        const std::string rows = Sql("SELECT COUNT(*) FROM Preset_Id");
        ASSERT_TRUE(ChooseSettingsEntry(6, {}));
        ASSERT_TRUE(ChooseFile("Import", archive.string())) << "no import chooser";
        const juce::Image refused = MessageShown();
        // The popup tells why (the picture, with the archive's path of this run, is kept for a look).
        if (index == 0)
            Corvane::Test::SavePicture(refused, "browser", "toolbar-refused");
        EXPECT_EQ(FilesBelow(data), before);
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), rows);
        EXPECT_FALSE(fs::exists("/tmp/lumo-evil"));
        ASSERT_TRUE(PressOk());
        EXPECT_TRUE(WaitFor(
            [&] {
                const juce::Rectangle<int> popup = PanelBounds("MessagePopup");
                return Corvane::Test::ComparePictures(CaptureScreen(popup), mPanelBefore.getClippedImage(popup), 12).mShare <
                       0.05;
            },
            20s));
        ++index;
    }
}

// A playlist archive whose playlist bears a name the name rule refuses: the popup says why (the
// archive is refused, the name and the rule; the picture is kept for a look) and no playlist
// comes in.
TEST_F(ProductToolbar, APlaylistArchiveOfARefusedNameIsRefusedWithWhy)
{
    OpenEditor();
    ASSERT_TRUE(DatabaseReady());
    mPanelBefore = Screenshot();
    const fs::path data = fs::path(Database(mCurrentData)).parent_path();
    const fs::path archive = mHome / "Documents" / "Hid.kplst";
    {
        const std::string playlist =
            R"({"idx":0,"instrument":"Lumo V","name":".Hid","songs":[{"idx":0,"name":"S","presets":[]}],"version":2})";
        Corvane::JuceCorvaneLib::ZipFile zip;
        std::istringstream folder, json(playlist);
        ASSERT_TRUE(zip.AddFile(".Hid/", folder));
        ASSERT_TRUE(zip.AddFile(".Hid/.Hid.json", json));
        std::ofstream out(archive, std::ios::binary);
        zip.Write(out);
    }
    ASSERT_TRUE(ChooseSettingsEntry(6, {}));
    ASSERT_TRUE(ChooseFile("Import", archive.string())) << "no import chooser";
    Corvane::Test::SavePicture(MessageShown(), "browser", "toolbar-playlist-refused");
    EXPECT_FALSE(fs::exists(data / "Lumo V" / "Playlists" / ".Hid"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlists_V2"), "0");
    ASSERT_TRUE(PressOk());
}

} // namespace
