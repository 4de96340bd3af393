// The bank panels over a real library (factory banks "Core" and "Extra", the user's "Mine"),
// shown on the private X server: the menu each bank offers, a right click that opens it and a
// deletion confirmed with the pointer, a rename typed in the naming popup and one refused, a
// picture cut square and taken away again, and the picture panel drawing it.
#include "BrowserTestSupport.h"
#include "DiskFaults.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartFilledBank.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/product/PanelMenus.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using namespace std::chrono_literals;
namespace stdfs = std::filesystem;
using Strings = std::vector<std::string>;

namespace
{
// The shared folder of this process's tests (bank pictures live under it).
const std::string kProgramData = (stdfs::temp_directory_path() / ("lumo-bank-panels-" + std::to_string(::getpid()))).string();
const bool kProgramDataSet = [] {
    ::setenv("XDG_DATA_HOME", kProgramData.c_str(), 1);
    return true;
}();
struct Cleanup
{
    ~Cleanup() { stdfs::remove_all(kProgramData); }
} kCleanup;

std::string BankDocument(const std::string& inPanel)
{
    std::string page = kBrowserPageDocument;
    const std::string plain = R"(<smartfilledcomponent title="List Packs Filter" x="0" y="160" w="100" h="120")";
    page.replace(page.find(plain), plain.size(), "<" + inPanel + R"( title="List Packs Filter" x="0" y="160" w="100" h="120")");
    const std::string popups = std::string("\n") + kViewPopupsElements + "\n  </components>";
    page.replace(page.find("\n  </components>"), std::string("\n  </components>").size(), popups);
    return page;
}

// A picture of that size whose columns are coloured by their x (red = x), rows by y (green = y).
std::string WriteGradient(const std::string& inPath, int inWidth, int inHeight)
{
    juce::Image image(juce::Image::ARGB, inWidth, inHeight, true);
    for (int y = 0; y < inHeight; ++y)
        for (int x = 0; x < inWidth; ++x)
            image.setPixelAt(x, y, juce::Colour(uint8_t(x), uint8_t(y), uint8_t(200), uint8_t(255)));
    juce::File file(inPath);
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat().writeImageToStream(image, stream);
    return inPath;
}

Strings MenuTexts(const juce::PopupMenu& inMenu)
{
    Strings texts;
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
        texts.push_back(it.getItem().text.toStdString());
    return texts;
}

class BankPanels : public BrowserPageOnScreen
{
protected:
    void SetUp() override
    {
        stdfs::create_directories(Pictures());
        for (const auto& entry : stdfs::directory_iterator(Pictures()))
            stdfs::remove(entry.path());
    }
    ~BankPanels() override { SetBankImageChooser(nullptr); }
    static std::vector<LibrarySpec> BankLibrary()
    {
        std::vector<LibrarySpec> presets = SmallLibrary();
        presets.push_back({"Mine", "My Pad", "Pad", "Me", "", true});
        presets.push_back({"Mine", "My Bass", "Bass", "Me", "", true});
        return presets;
    }
    static std::string Pictures() { return kProgramData + "/Corvane/Shared/images/norl8_images/packs"; }
    template <class Panel>
    Panel& BuildPanel(const std::string& inElement)
    {
        EXPECT_NE(BuildPage(BankLibrary(), BankDocument(inElement)), nullptr);
        auto* panel = dynamic_cast<Panel*>(Find("List Packs Filter"));
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    std::string Banks() const { return Sql("SELECT name FROM Packs ORDER BY name"); }
    void ClickAt(juce::Point<int> inScreen, const char* inButton = "1")
    {
        MoveTo(inScreen);
        ASSERT_TRUE(XdoTool({"click", inButton}));
    }
    juce::Point<int> ItemOnScreen(const SmartFilledComponent& inPanel, const std::string& inBank) const
    {
        const auto& shown = inPanel.GetShownItems();
        const int index = int(std::find(shown.begin(), shown.end(), inBank) - shown.begin());
        return inPanel.localPointToGlobal(inPanel.GetItemBounds(index).getCentre());
    }
};

} // namespace

TEST_F(BankPanels, EachBankOffersWhatMayBeDoneToIt)
{
    auto& panel = BuildPanel<SmartFilledBankList>("smartfilledbanklist");
    EXPECT_EQ(Banks(), "Core\nExtra\nMine");
    struct Row
    {
        std::string mBank;
        Strings mEntries;
    };
    for (const Row& row : std::vector<Row>{
             {"Factory", {}},
             {"Vintage Factory", {}},
             // A bank that is not the user's (an installed pack) can only go.
             {"Core", {"Delete bank Core"}},
             {"Mine", {"Delete bank Mine", "Rename bank Mine", "Export bank Mine", "Import image"}},
         })
        EXPECT_EQ(MenuTexts(panel.BuildBankMenu(row.mBank)), row.mEntries) << row.mBank;
    // With its picture the user's bank can lose it too.
    WriteGradient(Pictures() + "/Mine.png", 8, 8);
    EXPECT_EQ(MenuTexts(panel.BuildBankMenu("Mine")).back(), "Delete image");
}

TEST_F(BankPanels, ARightClickOpensTheMenuAndADeletionIsConfirmedFirst)
{
    auto& panel = BuildPanel<SmartFilledBankList>("smartfilledbanklist");
    ASSERT_NO_FATAL_FAILURE(Show());
    // A left click filters by the bank and opens no menu.
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(panel, "Mine")));
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowNames() == Strings({"My Bass", "My Pad"}); }, 20s))
        << ::testing::PrintToString(RowNames());
    EXPECT_EQ(ProductTest::FindMenuItem("Delete bank Mine"), nullptr);

    // The right button: the menu, and the deletion asks before it deletes.
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(panel, "Mine"), "3"));
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("Delete bank Mine"));
    // The banks are item buttons; the right press on Mine's left its filter (and its button) on.
    const auto& shown = panel.GetShownItems();
    auto* mine = dynamic_cast<EditableButton*>(panel.GetItemComponent(size_t(std::find(shown.begin(), shown.end(), "Mine") - shown.begin())));
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->GetToggleState());
    EXPECT_EQ(RowNames(), Strings({"My Bass", "My Pad"}));
    auto* popup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup->isVisible(); }, 20s));
    EXPECT_EQ(Find("MessagePopup Message")->GetText(),
              "Are you sure you want to delete bank Mine ? This will delete any presets it contains. This process cannot "
              "be undone.");
    EXPECT_EQ(Banks(), "Core\nExtra\nMine");
    ASSERT_NO_FATAL_FAILURE(ClickAt(Find("MessagePopup Buttons 1")->getScreenBounds().getCentre()));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Banks() == "Core\nExtra"; }, 20s)) << Banks();
    const stdfs::path bank = stdfs::path(BrowserLibrary::mFolder.Path().string()) / PresetBrowserController::kOwnInstrumentFolder / "User" / "Mine";
    EXPECT_FALSE(stdfs::exists(bank / "My Pad"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return panel.GetShownItems() == Strings({"Core", "Extra"}); }, 20s))
        << ::testing::PrintToString(panel.GetShownItems());
}

// A deletion whose files the disk keeps (the bank's folder mounted read-only): the pop-up's
// answer says which presets stay listed and why, and they stay in the list.
TEST_F(BankPanels, ADeletionTheDiskRefusesSaysWhichPresetsStayListed)
{
    auto& panel = BuildPanel<SmartFilledBankList>("smartfilledbanklist");
    ASSERT_NO_FATAL_FAILURE(Show());
    const boost::filesystem::path bank = BrowserLibrary::mFolder.Path() / PresetBrowserController::kOwnInstrumentFolder / "User" / "Mine";
    const Corvane::JuceCorvaneLib::Test::DiskFault fault(bank, Corvane::JuceCorvaneLib::Test::DiskFaultKind::ReadOnly, BrowserLibrary::mFolder.Path());
    if (!fault.IsInPlace())
        GTEST_SKIP() << fault.Problem();
    panel.RunMenuEntry(SmartFilledBankList::kDeleteBank, "Mine");
    auto* popup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup->isVisible(); }, 20s));
    ASSERT_NO_FATAL_FAILURE(ClickAt(Find("MessagePopup Buttons 1")->getScreenBounds().getCentre()));
    const std::string opening = "The bank \"Mine\" was not wholly deleted: cannot remove " + (bank / "My Bass").string() +
                                ": Read-only file system; ";
    ASSERT_TRUE(UiSession::RunUntil([&] { return Find("MessagePopup Message")->GetText().rfind(opening, 0) == 0; }, 20s))
        << Find("MessagePopup Message")->GetText();
    const std::string message = Find("MessagePopup Message")->GetText();
    const std::string end = "; 2 presets of the bank stay listed, as their files stay (\"My Bass\", \"My Pad\").";
    EXPECT_EQ(message.size() > end.size() ? message.substr(message.size() - end.size()) : message, end) << message;
    EXPECT_EQ(Find("MessagePopup Title")->GetText(), "Bank not wholly deleted");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(Banks(), "Core\nExtra\nMine");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE p.name = 'Mine'"), "2");
    // The answer's pop-up is taller than this small page: Return presses its button.
    popup->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(UiSession::RunUntil([&] { return !popup->isVisible(); }, 20s));
}

TEST_F(BankPanels, ARenameIsTypedAndAClashingNameIsRefused)
{
    auto& panel = BuildPanel<SmartFilledBankList>("smartfilledbanklist");
    ASSERT_NO_FATAL_FAILURE(Show());
    auto* naming = dynamic_cast<TextInputPopup*>(Find("TextInputPopup"));
    auto* message = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_TRUE(naming != nullptr && message != nullptr);
    const auto rename = [&](const std::string& inName) {
        panel.RunMenuEntry(SmartFilledBankList::kRenameBank, "Mine");
        ASSERT_TRUE(UiSession::RunUntil([&] { return naming->isVisible(); }, 20s));
        EXPECT_EQ(naming->GetTextEntry()->GetText(), "Mine");
        ASSERT_NO_FATAL_FAILURE(ClickAt(Find("TextInputPopup Text Entry")->getScreenBounds().getCentre()));
        ASSERT_TRUE(XdoTool({"key", "ctrl+a", "BackSpace"}));
        ASSERT_TRUE(XdoTool({"type", inName}));
        ASSERT_TRUE(XdoTool({"key", "Return"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !naming->isVisible(); }, 20s));
    };
    // Onto a bank that exists: told, nothing moves.
    ASSERT_NO_FATAL_FAILURE(rename("Core"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return message->isVisible(); }, 20s));
    EXPECT_EQ(Find("MessagePopup Title")->GetText(), "Operation canceled");
    EXPECT_EQ(Find("MessagePopup Message")->GetText(), "A bank named \"Core\" already exists.");
    EXPECT_EQ(Banks(), "Core\nExtra\nMine");
    ASSERT_NO_FATAL_FAILURE(ClickAt(Find("MessagePopup Buttons 1")->getScreenBounds().getCentre()));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !message->isVisible(); }, 20s));

    // A free name: the bank, its folder and its presets' rows follow.
    ASSERT_NO_FATAL_FAILURE(rename("Live Set"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Banks() == "Core\nExtra\nLive Set"; }, 20s)) << Banks();
    const stdfs::path user = stdfs::path(BrowserLibrary::mFolder.Path().string()) / PresetBrowserController::kOwnInstrumentFolder / "User";
    EXPECT_TRUE(stdfs::exists(user / "Live Set" / "My Pad"));
    EXPECT_FALSE(stdfs::exists(user / "Mine"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE file_path LIKE '%/Live Set/%'"), "2");
    EXPECT_FALSE(message->isVisible());
}

TEST_F(BankPanels, APictureIsCutSquareShownAndTakenAway)
{
    auto& panel = BuildPanel<SmartFilledBankImage>(
        R"(smartfilledbankimage item-h="80" image-horizontal-padding="20" image-top-padding="4" image-path=")" +
        Pictures() + R"(/")");
    ASSERT_NO_FATAL_FAILURE(Show());
    const std::string source = WriteGradient(kProgramData + "/wide.png", 300, 200);
    std::string asked;
    SetBankImageChooser([&](std::function<void(const std::string&)> inChosen) {
        asked = "asked";
        inChosen(source);
    });
    panel.RunMenuEntry(SmartFilledBankImage::kImportImage, "Mine");
    EXPECT_EQ(asked, "asked");
    // The middle square of 300 x 200: 200 x 200 from x 50.
    const juce::Image picture = juce::ImageFileFormat::loadFrom(juce::File(Pictures() + "/Mine.png"));
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.getBounds(), juce::Rectangle<int>(0, 0, 200, 200));
    EXPECT_EQ(picture.getPixelAt(0, 0).getRed(), 50);
    EXPECT_EQ(picture.getPixelAt(199, 199).getGreen(), 199);
    EXPECT_EQ(panel.GetPicturePath("Mine"), Pictures() + "/Mine.png");
    EXPECT_EQ(MenuTexts(panel.BuildBankMenu("Mine")).back(), "Delete image");
    EXPECT_TRUE(MatchesPicture(RenderComponent(panel), "browser", "bank-panel-picture"));

    // A cancelled choice changes nothing; "Delete image" takes it away.
    SetBankImageChooser([](std::function<void(const std::string&)> inChosen) { inChosen({}); });
    panel.RunMenuEntry(SmartFilledBankImage::kImportImage, "Mine");
    EXPECT_TRUE(stdfs::exists(Pictures() + "/Mine.png"));
    panel.RunMenuEntry(SmartFilledBankImage::kDeleteImage, "Mine");
    EXPECT_FALSE(stdfs::exists(Pictures() + "/Mine.png"));
    EXPECT_EQ(MenuTexts(panel.BuildBankMenu("Mine")).back(), "Import image");
}

// A picture that cannot be written or taken away (a folder stands at its path) is told, not
// passed over: the bank keeps what it had.
TEST_F(BankPanels, APictureThatCannotBeReplacedOrRemovedIsTold)
{
    auto& panel = BuildPanel<SmartFilledBankImage>(
        R"(smartfilledbankimage item-h="80" image-path=")" + Pictures() + R"(/")");
    ASSERT_NO_FATAL_FAILURE(Show());
    auto* message = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(message, nullptr);
    stdfs::create_directories(Pictures() + "/Mine.png/inside");
    const std::string source = WriteGradient(kProgramData + "/wide.png", 30, 20);
    SetBankImageChooser([&](std::function<void(const std::string&)> inChosen) { inChosen(source); });
    for (const int entry : {int(SmartFilledBankImage::kImportImage), int(SmartFilledBankImage::kDeleteImage)})
    {
        SCOPED_TRACE(entry);
        panel.RunMenuEntry(entry, "Mine");
        ASSERT_TRUE(UiSession::RunUntil([&] { return message->isVisible(); }, 20s));
        EXPECT_EQ(Find("MessagePopup Title")->GetText(), "Operation canceled");
        EXPECT_EQ(Find("MessagePopup Message")->GetText(), "The picture of the bank \"Mine\" could not be changed.");
        EXPECT_TRUE(stdfs::is_directory(Pictures() + "/Mine.png/inside"));
        ASSERT_NO_FATAL_FAILURE(ClickAt(Find("MessagePopup Buttons 1")->getScreenBounds().getCentre()));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !message->isVisible(); }, 20s));
    }
    stdfs::remove_all(Pictures() + "/Mine.png");
}

// A bank without presets (just created, or emptied) keeps its picture under its new name.
TEST_F(BankPanels, ARenamedEmptyBankTakesItsPictureAlong)
{
    BuildPanel<SmartFilledBankList>("smartfilledbanklist");
    ASSERT_NE(mController, nullptr);
    mController->GetModel().GetOrAddPack("Empty", false);
    WriteGradient(Pictures() + "/Empty.png", 8, 8);
    EXPECT_TRUE(mController->RenamePack("Empty", "Renamed"));
    EXPECT_EQ(Banks(), "Core\nExtra\nMine\nRenamed");
    EXPECT_TRUE(stdfs::exists(Pictures() + "/Renamed.png"));
    EXPECT_FALSE(stdfs::exists(Pictures() + "/Empty.png"));
}

// The bank the list is filtered by: renamed, the filter follows it; deleted, the filter goes.
TEST_F(BankPanels, TheBankFilteringTheListFollowsItsRenameAndGoesWithIt)
{
    BuildPanel<SmartFilledBankList>("smartfilledbanklist");
    ASSERT_NE(mController, nullptr);
    SmartFilledController& packs = mController->GetFilters().mPacks;
    packs.SelectItem("Mine", false, true, true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowNames() == Strings({"My Bass", "My Pad"}); }, 20s))
        << ::testing::PrintToString(RowNames());

    EXPECT_TRUE(mController->RenamePack("Mine", "Live Set"));
    EXPECT_EQ(packs.mSelection, std::set<std::string>{"Live Set"});
    EXPECT_TRUE(UiSession::RunUntil([&] { return RowNames() == Strings({"My Bass", "My Pad"}); }, 20s))
        << ::testing::PrintToString(RowNames());

    EXPECT_TRUE(mController->DeletePack("Live Set"));
    EXPECT_TRUE(packs.mSelection.empty());
    EXPECT_TRUE(UiSession::RunUntil([&] { return RowNames().size() == SmallLibrary().size(); }, 20s))
        << ::testing::PrintToString(RowNames());
}

// The preset in use stays the current one when its bank is renamed: found in the list again under
// the new bank, at its new path.
TEST_F(BankPanels, TheCurrentPresetStaysCurrentThroughItsBanksRename)
{
    BuildPanel<SmartFilledBankList>("smartfilledbanklist");
    ASSERT_NE(mController, nullptr);
    ASSERT_TRUE(mController->SelectPresetInList(Sql("SELECT file_path FROM Preset_Id WHERE name = 'My Pad'")));
    const std::vector<int32_t> selected = mController->GetModel().mSelectedRows;

    EXPECT_TRUE(mController->RenamePack("Mine", "Live Set"));
    EXPECT_EQ(mController->GetCurrentPresetId().mBank, "Live Set");
    EXPECT_EQ(mController->GetModel().mCurrentPath, Sql("SELECT file_path FROM Preset_Id WHERE name = 'My Pad'"));
    EXPECT_TRUE(UiSession::RunUntil([&] { return mController->GetModel().mSelectedRows == selected; }, 20s))
        << ::testing::PrintToString(mController->GetModel().mSelectedRows);
}

// The preset manager's loaded preset moves with its bank too: its bank and file are the renamed
// ones, so the list marks it again and a save of it goes into the renamed bank, not a new folder
// of the old name.
TEST_F(BankPanels, TheLoadedPresetFollowsItsBanksRenameInThePresetManager)
{
    BuildPanel<SmartFilledBankList>("smartfilledbanklist");
    ASSERT_NE(mController, nullptr);
    const std::string before = Sql("SELECT file_path FROM Preset_Id WHERE name = 'My Pad'");
    PresetData loaded;
    loaded.mId.mName = "My Pad";
    loaded.mId.mBank = "Mine";
    mManager.SetCurrentPreset(loaded, before, 0);

    EXPECT_TRUE(mController->RenamePack("Mine", "Live Set"));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mBank, "Live Set");
    EXPECT_EQ(mManager.GetCurrentPresetPath(), Sql("SELECT file_path FROM Preset_Id WHERE name = 'My Pad'"));
    EXPECT_NE(mManager.GetCurrentPresetPath(), before);
    EXPECT_TRUE(stdfs::exists(mManager.GetCurrentPresetPath()));

    // A preset of another bank stays where it is.
    const std::string other = Sql("SELECT file_path FROM Preset_Id WHERE name = 'My Bass'");
    loaded.mId.mName = "My Bass";
    loaded.mId.mBank = "Live Set";
    mManager.SetCurrentPreset(loaded, other, 0);
    mController->GetModel().GetOrAddPack("Empty", false);
    EXPECT_TRUE(mController->RenamePack("Empty", "Renamed"));
    EXPECT_EQ(mManager.GetCurrentPresetPath(), other);
}
