// The "Copy To Bank" submenu and its new-bank popup, the information view's edit check, the
// preset list head, the product links and the name rules, on a small real database: factory
// bank "Factory" (Delta), user banks "Mine" (Alpha, Beta) and "Other" (Beta, Gamma).

#include "BrowserViewDoubles.h"
#include "basictools/FileReplace.h"
#include <filesystem>

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ITextInputPopup.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/IImageFileCache.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryFragments.h"
#include "jucecorvanelib/src/PresetBrowser/ProductInfoUrl.h"
#include "tests/common/LogCapture.h"

#include <fstream>
#include <nlohmann/json.hpp>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = boost::filesystem;

namespace
{
// Keeps what the code under test sets on the popup, so a refusal can be checked by type, title,
// text and number of openings. Buttons and sizing are ignored and Open only counts, so no test
// waits for a click.
class RecordingMessagePopup : public IMessagePopup
{
public:
    void SetType(int32_t inType) override { type = inType; }
    void SetTitle(const std::string& inTitle) override { title = inTitle; }
    std::string GetTitle() const override { return title; }
    void SetMessage(const std::string& inText) override { message = inText; }
    void FitToMessage(const std::string&) override {}
    void SetButton(int32_t, const std::string&, std::function<bool()>, bool, bool) override {}
    void Open() override { ++opens; }
    void Close() override {}

    int32_t type = 0;
    std::string title;
    std::string message;
    int opens = 0;
};

// Stands in for the user typing a name: Setup stores the callback and a test calls it with the
// text. The callback returns true when the name was accepted and false when it was refused.
class RecordingTextInput : public ITextInputPopup
{
public:
    void Setup(Callback inCallback, const std::string& inTitle, const std::string& inIconText, const std::string& inText,
               int32_t inMaxLength) override
    {
        callback = std::move(inCallback);
        title = inTitle;
        icon = inIconText;
        text = inText;
        maxLength = inMaxLength;
    }
    void Open() override { ++opens; }

    Callback callback;
    std::string title, icon, text;
    int32_t maxLength = 0;
    int opens = 0;
};

// The preset manager holds the controller, as in the plug-in, so that the edit check asks the
// database and the files through it.
class BankMenusTest : public BrowserControllerTest
{
protected:
    BankMenusTest()
    {
        // The returned strings serve twice, as file paths to look for on disk and as the selection
        // handed to GetBanksSubMenu.
        delta = WriteOwnPreset(true, "Factory", "Delta");
        alpha = WriteOwnPreset(false, "Mine", "Alpha");
        beta = WriteOwnPreset(false, "Mine", "Beta");
        // A second Beta, in another bank, gives the edit checks a name to collide with.
        WriteOwnPreset(false, "Other", "Beta");
        WriteOwnPreset(false, "Other", "Gamma");
        // The manager takes ownership on the next line. browser stays behind as a plain pointer to
        // the test double, usable until the destructor hands the manager an empty pointer.
        browser = new CountingController(DatabasePath(), &manager, std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
        manager.SetPresetBrowserController(std::unique_ptr<IPresetBrowserController>(browser));
        browser->Initialize(true, false, false);
        browser->filterPresetList(true, true);
    }
    // A destructor body runs before the members and the base fixture are torn down, so the
    // controller is let go while the popups, the manager and the database are still there.
    ~BankMenusTest() override { manager.SetPresetBrowserController(nullptr); }

    // Only builds the path; the folder need not exist.
    std::string UserFolder(const std::string& bank) const
    {
        return (fs::path(Root()) / PresetBrowserController::kOwnInstrumentFolder / "User" / bank).string();
    }
    std::vector<std::string> ItemTexts(const PresetMenu& menu) const
    {
        std::vector<std::string> texts;
        for (const PresetMenuItem& item : menu.items)
            texts.push_back(item.text);
        return texts;
    }
    // The result points into the record, so the record must live as long as the menu is used. A
    // temporary record lasts to the end of the full expression, which is enough for calls that run
    // an action directly. A missing submenu makes at throw, which fails the test.
    const PresetMenu& CopyMenu(const PresetMenuRecord& record) const { return record.subMenus.at("Copy To Bank"); }
    std::string Key(const std::string& bank, const std::string& name) const
    {
        // The bank is part of the condition because a preset name can occur in several banks. Both
        // texts are pasted into the statement, so a caller with a quote in a name must double it
        // first. The tests read an empty answer as no such row.
        return Sql("SELECT pi.key_id FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE p.name = '" + bank +
                   "' AND pi.name = '" + name + "'");
    }

    CountingController* browser = nullptr;
    RecordingMessagePopup messages;
    RecordingTextInput input;
    std::string delta, alpha, beta;
};
} // namespace

TEST_F(BankMenusTest, CopyToBankListsTheUserBanksThenNewBank)
{
    // The selected preset lies in the factory bank, yet that bank is not offered as a target.
    const PresetMenuRecord record = browser->GetBanksSubMenu({delta}, messages, input);
    EXPECT_EQ(record.title, "");
    EXPECT_TRUE(record.menu.items.empty());
    ASSERT_EQ(record.subMenus.size(), 1u);
    EXPECT_EQ(ItemTexts(CopyMenu(record)), (std::vector<std::string>{"Mine", "Other", "+ New Bank"}));
    for (const PresetMenuItem& item : CopyMenu(record).items)
        EXPECT_TRUE(item.action) << item.text;

    const PresetMenuRecord extra = browser->GetExtraSubMenu();
    EXPECT_TRUE(extra.title.empty() && extra.menu.items.empty() && extra.subMenus.empty());

    // Without user banks only the new-bank entry is left.
    Sql("DELETE FROM Packs WHERE factory = 0");
    // Only the rows were deleted and the folders are still on disk, so the menu has to come from
    // the Packs table.
    EXPECT_EQ(ItemTexts(CopyMenu(browser->GetBanksSubMenu({}, messages, input))), (std::vector<std::string>{"+ New Bank"}));
}

TEST_F(BankMenusTest, ChoosingABankCopiesThePresetsIntoIt)
{
    // The selection spans a factory bank and a user bank, and one action has to copy both presets.
    const PresetMenuRecord record = browser->GetBanksSubMenu({delta, alpha}, messages, input);
    // Index 1 relies on the order that the test before this one checks.
    CopyMenu(record).items.at(1).action();   // "Other"
    for (const char* name : {"Delta", "Alpha"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::exists(fs::path(UserFolder("Other")) / name));
        EXPECT_NE(Key("Other", name), "");
    }
    EXPECT_NE(Key("Factory", "Delta"), "");   // the originals stay
    EXPECT_TRUE(fs::exists(alpha));
}

TEST_F(BankMenusTest, NewBankAsksForANameThenCreatesTheBankAndCopies)
{
    const PresetMenuRecord record = browser->GetBanksSubMenu({delta}, messages, input);
    // The last entry is the new-bank one. Its action opens the text input, and the test then plays
    // the user by running the stored callback.
    CopyMenu(record).items.back().action();
    EXPECT_EQ(input.opens, 1);
    EXPECT_EQ(input.title, "New bank");
    EXPECT_EQ(input.icon, "\xEE\xA8\x92");
    EXPECT_EQ(input.text, "New bank");
    // The field lets in far more than the 24 characters a bank name may have; the length rule is
    // applied by the callback, which can then explain the refusal.
    EXPECT_EQ(input.maxLength, 256);
    // Fatal, because the calls below would throw on an empty callback.
    ASSERT_TRUE(input.callback);

    // Typed names reach SQL only as bound values: quotes and statement text stay literal.
    // (The longest name a bank takes: 24 characters.)
    const std::string names[] = {"Fresh", "Rock's", "x'); DROP TABLE Packs;--"};
    const int refreshesBefore = browser->refreshes;
    // One callback is run for several names, each time copying the same selected preset.
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(input.callback(name));
        EXPECT_TRUE(fs::is_directory(UserFolder(name)));
        EXPECT_TRUE(fs::exists(fs::path(UserFolder(name)) / "Delta"));
        // This check pastes the name into SQL, so its quotes are doubled: Rock's becomes Rock''s.
        // A count of 1 shows that the row was made and, for the last name, that the Packs table is
        // still there.
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Packs WHERE factory = 0 AND name = '" + EscapeSqlQuotes(name) + "'"), "1");
        EXPECT_NE(Key(EscapeSqlQuotes(name), "Delta"), "");
    }
    // Asks only for more refreshes than before, so the number per new bank is left open.
    EXPECT_GT(browser->refreshes, refreshesBefore);
    EXPECT_EQ(messages.opens, 0);

    // An existing bank folder keeps its row and still receives the copies.
    ASSERT_TRUE(input.callback("Mine"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Packs WHERE name = 'Mine'"), "1");
    EXPECT_NE(Key("Mine", "Delta"), "");

    // A folder left without its row becomes the user bank it looks like: the copies go into it,
    // not into a factory bank of that name.
    fs::create_directories(UserFolder("Loose"));
    ASSERT_TRUE(input.callback("Loose"));
    EXPECT_TRUE(fs::exists(fs::path(UserFolder("Loose")) / "Delta"));
    EXPECT_EQ(Sql("SELECT factory FROM Packs WHERE name = 'Loose'"), "0");
    EXPECT_FALSE(fs::exists(fs::path(Root()) / PresetBrowserController::kOwnInstrumentFolder / "Factory" / "Loose"));

    // New banks follow in the order they were created and are not sorted by name: Loose comes
    // after Rock's.
    EXPECT_EQ(ItemTexts(CopyMenu(browser->GetBanksSubMenu({}, messages, input))),
              (std::vector<std::string>{"Mine", "Other", "Fresh", "Rock's", "x'); DROP TABLE Packs;--", "Loose", "+ New Bank"}));
}

// Puts each bad name through a newly built menu, then checks that the refusals left no row and no
// folder behind.
TEST_F(BankMenusTest, NewBankRefusesBadNamesThroughTheMessagePopup)
{
    struct Case
    {
        const char* name;
        const char* message;
    };
    // Some names break two rules and so fix which one is reported: "../../Escaped" has slashes,
    // but its leading dot is named first. "Twenty-five characters..x" is exactly 25 characters and
    // ends in x, so only its length is wrong. In "Ba\xC3nk" the byte C3 opens a two-byte character
    // that n cannot complete. "Factory" has a valid shape and is refused as a bank name in
    // particular.
    const Case cases[] = {
        {"", "This bank name cannot be empty."},
        {" Lead", "This bank name cannot start or end with a space."},
        {"..", "This bank name cannot start or end with a dot."},
        {"Lpt3", "This bank name cannot be used because it's reserved by the system."},
        {"a/b", "This bank name cannot hold a slash or a backslash."},
        {"a\tb", "This bank name cannot hold a control character (a tab, a line break or another)."},
        {"Twenty-five characters..x", "This bank name cannot be longer than 24 characters."},
        {"../../Escaped", "This bank name cannot start or end with a dot."},
        {"sub/..", "This bank name cannot start or end with a dot."},
        {"Bank.~99999.1.tmp", "This bank name cannot end like the program's temporary files (\".~<number>.<number>.tmp\")."},
        {"Ba\xC3nk", "This bank name cannot hold bytes that are not UTF-8 text."},
        {"Factory", "This bank name is not allowed."},
    };
    // Joins all names into one text, so a row added, removed or renamed by any case shows up in a
    // single comparison afterwards.
    const std::string packsBefore = Sql("SELECT group_concat(name, '|') FROM Packs");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Assigned in place, because the actions write to this very object. Starting over makes
        // the opening count belong to the current case alone.
        messages = RecordingMessagePopup();
        CopyMenu(browser->GetBanksSubMenu({delta}, messages, input)).items.back().action();
        EXPECT_FALSE(input.callback(c.name));
        EXPECT_EQ(messages.type, 4);
        EXPECT_EQ(messages.title, "Cannot create bank");
        EXPECT_EQ(messages.message, c.message);
        EXPECT_EQ(messages.opens, 1);
    }
    EXPECT_EQ(Sql("SELECT group_concat(name, '|') FROM Packs"), packsBefore);
    // Unchecked, "../../Escaped" would climb from the User folder past the instrument folder and
    // land directly under the root.
    EXPECT_FALSE(fs::exists(fs::path(Root()) / "Escaped"));
    // Likewise "a/b" would have left a folder named a among the user banks.
    EXPECT_FALSE(fs::exists(fs::path(UserFolder("a"))));

    // Something that is not a folder in the bank's place.
    std::ofstream(UserFolder("Plain")) << "not a bank";
    // The callback from the last round is used again; it still reports to this popup object.
    messages = RecordingMessagePopup();
    EXPECT_FALSE(input.callback("Plain"));
    // The name itself breaks no rule, so this refusal comes from what lies on disk, and its text
    // is different from those of the name rules.
    EXPECT_EQ(messages.message, "Cannot create pack: Path already exists and is not a directory");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Packs WHERE name = 'Plain'"), "0");
}

TEST_F(BankMenusTest, EditCheckOfOnePreset)
{
    PresetData current;
    current.mId.mName = "Alpha";
    current.mId.mBank = "Mine";
    manager.SetCurrent(current, alpha);
    // An unindexed file in the way of a move to "Other".
    { std::ofstream(fs::path(UserFolder("Other")) / "Stray") << "x"; }

    struct Case
    {
        const char* what;
        const char* name;
        const char* bank;
        bool soundDesign;
        bool accepted;
        const char* message;
    };
    const char* existing = "You are trying to update to an existing preset.\nOperation not permitted.";
    // Beta in "Mine" has a row while Stray in "Other" is only a file, so a check of the database
    // alone or of the disk alone would miss one of them. Alpha can move to "Other", which holds no
    // preset of that name. The last case turns sound design on: the factory bank is then no longer
    // refused by name, and the clash with Delta gets its own message.
    const Case cases[] = {
        {"unchanged current preset", "Alpha", "Mine", false, true, ""},
        {"new name", "Alpha Two", "Mine", false, true, ""},
        {"to a free place in another bank", "Alpha", "Other", false, true, ""},
        {"bank with a leading blank", "Alpha", " Mine", false, false, "This bank name cannot start or end with a space."},
        {"into the factory bank", "Alpha", "Factory", false, false, "This bank name is not allowed."},
        {"empty name", "", "Mine", false, false, "This preset name cannot be empty."},
        {"reserved name", "nul", "Mine", false, false, "This preset name cannot be used because it's reserved by the system."},
        {"name of another indexed preset", "Beta", "Mine", false, false, existing},
        {"onto an unindexed file", "Stray", "Other", false, false, existing},
        {"user preset over a factory one", "Delta", "Factory", true, false,
         "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK name.\n"
         "Operation not permitted."},
    };
    PresetInfoRecord previous;
    previous.name = "Alpha";
    previous.bank = "Mine";
    previous.instrument = "37";
    // Identifies the preset being edited. Its own row and file must not count as a collision,
    // which the unchanged case shows.
    previous.keyIds = {Key("Mine", "Alpha")};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set in every round, so a case does not inherit the mode of the one before.
        manager.soundDesign = c.soundDesign;
        // Starts from a copy, so name and bank are the only possible differences.
        PresetInfoRecord edited = previous;
        edited.name = c.name;
        edited.bank = c.bank;
        // Starts empty, and an accepted edit has to leave it that way.
        std::string message;
        EXPECT_EQ(browser->CheckPresetEdit(edited, previous, message), c.accepted);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(BankMenusTest, EditCheckOfAMultipleSelection)
{
    RecordingView view{AllPanelNames()};
    browser->setBrowserComponent(&view);
    // Two selected rows put the check on its multiple-selection path.
    browser->GetModel().mSelectedRows = {0, 1};
    PresetInfoRecord previous;
    previous.bank = "Mine";
    previous.instrument = "37";
    // A key without a row moves nothing, and so meets nothing in the existing folder "Third".
    previous.keyIds = {Key("Mine", "Alpha"), "999999", Key("Mine", "Beta")};
    fs::create_directories(UserFolder("Third"));

    struct Case
    {
        const char* bank;
        bool accepted;
    };
    // No name rule applies to the bank of a multiple selection: only collisions refuse it.
    const Case cases[] = {{"Multiple Selection", true}, {"Mine", true}, {"Third", true}, {" Loose", true}, {"Other", false}};
    // Alpha and Beta move together. "Third" is empty and takes both; "Other" already has a Beta,
    // and that one clash refuses the whole move. " Loose" passes despite its leading space, while
    // a single preset is refused for " Mine".
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bank);
        PresetInfoRecord edited = previous;
        edited.bank = c.bank;
        std::string message;
        EXPECT_EQ(browser->CheckPresetEdit(edited, previous, message), c.accepted);
        EXPECT_EQ(message, c.accepted ? ""
                                      : "You are trying to move a multiple selection, but one of the preset is already "
                                        "existing.\nOperation not permitted.");
    }
    // The view is a local object and the controller outlives this function, so the controller must
    // not keep its address.
    browser->resetBrowserComponent();
}

namespace
{
// Keeps each path in call order, repeats included, so comparing the whole list also catches a
// second call for the same file.
class RecordingImageCache : public IImageFileCache
{
public:
    void ForgetImageFile(const std::string& path) override { forgotten.push_back(path); }
    std::vector<std::string> forgotten;
};
} // namespace

TEST_F(BankMenusTest, DeletingABankDropsItsCachedImage)
{
    // The shared folder of an installation, in the user's data folder: a build outside the
    // checkout has no other, and the test makes it when there is none.
    const fs::path shared = fs::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane" / "Shared";
    // True only when this test created the folder; the cleanup below depends on that.
    const bool made = !fs::exists(shared) && fs::create_directories(shared);
    // Removes the folder on every way out of the test, an exception included, but leaves one that
    // was already there. It holds the path by reference, which works because shared is declared
    // earlier and so destroyed later.
    struct RemoveMade
    {
        const fs::path& mFolder;
        bool mMade;
        ~RemoveMade()
        {
            if (mMade)
                fs::remove_all(mFolder);
        }
    } removeMade{shared, made};
    // The test writes no such image, so the cache must be told about the path whether or not the
    // file exists.
    const std::string image = (fs::path(Corvane::Resources::GetSharedPacksImagesFolder()) / "Mine.png").string();
    RecordingImageCache cache;
    SetImageFileCache(&cache);
    EXPECT_TRUE(browser->DeletePack("Mine"));
    // The cache is a local object registered for general use, so it is taken out before it goes
    // away. The second half of the test also needs it gone.
    SetImageFileCache(nullptr);
    EXPECT_EQ(cache.forgotten, std::vector<std::string>{image});

    // Without an image manager there is nothing cached: the deletion goes on and says so.
    Corvane::Test::LogCapture log({"preset"}, "bank-menus-image");
    EXPECT_TRUE(browser->DeletePack("Other"));
    EXPECT_TRUE(log.Contains("no image manager")) << log.All();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Packs WHERE factory = 0"), "0");
}

TEST(PresetListHead, SelectSearchColumnAndFromWithTheSearchBound)
{
    const SqlText plain = BuildPresetListSelect("");
    EXPECT_EQ(plain.sql, PresetListSelect + PresetListFrom);
    EXPECT_TRUE(plain.params.empty());
    // A backwards search from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(plain.sql.rfind("SELECT DISTINCT(pi.key_id), pi.name AS pName", 0), 0u);
    EXPECT_EQ(PresetListFrom, " FROM Preset_Id pi ");

    const SqlText searched = BuildPresetListSelect("O'Neil 50%");
    // Neither the typed text nor its lower-case form may appear in the statement; the search
    // travels as a parameter.
    EXPECT_EQ(searched.sql.find("O'Neil"), std::string::npos);
    EXPECT_EQ(searched.sql.find("o'neil"), std::string::npos);
    EXPECT_EQ(searched.sql.rfind(PresetListSelect + ", CASE WHEN LOWER(pi.name) LIKE ?", 0), 0u);
    EXPECT_NE(searched.sql.find(" search_found  FROM Preset_Id pi "), std::string::npos);
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(searched.params.size(), 2u);
    // The text is lowered to match LOWER(pi.name) and wrapped in percent signs to match anywhere.
    // Its own percent sign gets a backslash so that it stands for itself: O'Neil 50% becomes
    // %o'neil 50\%%.
    EXPECT_EQ(searched.params[0], SqlValue(std::string("%o'neil 50\\%%")));
    EXPECT_EQ(searched.params[1], searched.params[0]);
}

namespace
{
// Answers with a JSON value chosen by the test and notes the id it was asked for. When set to
// unavailable it returns false and leaves the caller's value alone.
class InfoManager : public IPresetManager
{
public:
    InfoManager() : IPresetManager(nullptr) {}
    bool GetProductInfo(nlohmann::json& value, uint32_t infoId) override
    {
        asked = infoId;
        if (!available)
            return false;
        value = info;
        return true;
    }
    nlohmann::json info;
    bool available = true;
    uint32_t asked = 0;
};
} // namespace

TEST(ProductInfoUrl, OnlyANonEmptyTextMemberGivesALink)
{
    struct Case
    {
        const char* what;
        bool available;
        nlohmann::json info;
        std::optional<std::string> url;
    };
    // The first case holds a usable link but reports no information, so the return value has to
    // decide and not the content.
    const Case cases[] = {
        {"no information", false, nlohmann::json::object({{"FAQUrl", "https://x/faq"}}), std::nullopt},
        {"not an object", true, nlohmann::json::array({"https://x/faq"}), std::nullopt},
        {"member missing", true, nlohmann::json::object({{"ResourcesUrl", "https://x/res"}}), std::nullopt},
        {"empty text", true, nlohmann::json::object({{"FAQUrl", ""}}), std::nullopt},
        {"text", true, nlohmann::json::object({{"FAQUrl", "https://x/f\xC3\xA4q"}}), std::string("https://x/f\xC3\xA4q")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        InfoManager manager;
        manager.available = c.available;
        manager.info = c.info;
        EXPECT_EQ(GetProductInfoUrl(manager, 37, "FAQUrl"), c.url);
        EXPECT_EQ(manager.asked, 37u);
    }
    InfoManager manager;
    manager.info = nlohmann::json::object({{"FAQUrl", 12}});
    // A member of the wrong type is not treated like a missing one: the JSON library's exception
    // reaches the caller.
    EXPECT_THROW(GetProductInfoUrl(manager, 37, "FAQUrl"), nlohmann::json::type_error);
}

// Fixes the result codes and the texts made from them: 0 accepts, 1 is empty, 2 a space at an end,
// 3 a dot at an end, 4 reserved, 7 a control character, 8 too long, 9 a slash or backslash, and 10
// the temporary-file shape.
TEST(NameRules, CodesAndMessages)
{
    struct Case
    {
        const char* name;
        int code;
    };
    // Reserved names match in any letter case but only as a whole: Lpt3 is refused, LPT10 and COM0
    // pass. The space in "COM1 " is noticed first, giving 2 and not 4. "Factory" gives 0 because
    // this rule judges only the form of a name.
    const Case cases[] = {{"", 1},     {"aux", 4},   {"con", 4},     {"Lpt3", 4},  {"LPT10", 0}, {"CON ", 2},
                          {" a", 2},   {"a ", 2},    {"a.", 3},      {".a", 3},    {"COM0", 0},  {"COM1 ", 2},
                          {" ", 2},    {".", 3},     {"Factory", 0}, {"Rock's", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckNameValidity(c.name), c.code);
    }
    // The file name rule, one for every caller, with the editor's fields' limits.
    std::string accents;
    for (int i = 0; i < 32; ++i)
        accents += "\xC3\xA9";   // 32 characters in 64 bytes
    // Literals such as "a\x01" "b" are split because a hex escape would otherwise take the b as
    // another digit. The accented name sits at the 32-character limit with 64 bytes, so counting
    // bytes would refuse it. Among the temporary shapes, "Keep.~0.1.tmp" passes because its first
    // number is zero, and "Keep.~9.tmp" because it has one number instead of two.
    const Case fileCases[] = {{"Pad 2", 0},  {"a\x01" "b", 7}, {"a\tb", 7}, {"a\nb", 7}, {"a\x7f" "b", 7}, {"a\xC2\x85" "b", 7},
                              {"a\\b", 9}, {"a/b", 9},        {"..", 3},   {"", 1},     {accents.c_str(), 0},
                              // The start removes files of the shape of its own temporary files.
                              {"Keep.~99999.1.tmp", 10}, {"K.~1.2.tmp", 10}, {"Keep.~0.1.tmp", 0}, {"Keep.~9.tmp", 0}};
    for (const Case& c : fileCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckFileNameValidity(c.name, kMaxPresetNameLength), c.code);
    }
    // Whatever name a write goes through, no caller can give it.
    const std::string temporary = std::filesystem::path(Corvane::TemporaryPathOf("/bank/Keep")).filename().string();
    // The name comes from the function that makes temporary paths, so a change of that pattern
    // without a matching change of the rule fails here.
    EXPECT_EQ(CheckFileNameValidity(temporary, kMaxPresetNameLength), 10) << temporary;
    EXPECT_EQ(GetNameValidityMessage(10, "preset"),
              "This preset name cannot end like the program's temporary files (\".~<number>.<number>.tmp\").");
    // The name holds control characters and also ends with a dot, and the dot is the reason given.
    // The shown name escapes what would upset a line of text: the line break becomes \x0A.
    EXPECT_EQ(DescribeNameRefusal("a\x01" "b\n\x7f\xC2\x85.", "song", kNoNameLengthLimit),
              "\"a\\x01b\\x0A\\x7F\\u0085.\": This song name cannot start or end with a dot.");
    // An empty description means accepted. Without a limit, 300 characters are fine.
    EXPECT_EQ(DescribeNameRefusal(std::string(300, 'x'), "preset", kNoNameLengthLimit), "");
    // One character past the limit, first with single-byte characters and then with two-byte ones.
    EXPECT_EQ(CheckFileNameValidity(std::string(32, 'x') + "y", kMaxPresetNameLength), 8);
    EXPECT_EQ(CheckFileNameValidity(accents + "\xC3\xA9", kMaxPresetNameLength), 8);
    EXPECT_EQ(GetNameValidityMessage(8, "song", 32), "This song name cannot be longer than 32 characters.");
    EXPECT_EQ(GetNameValidityMessage(0, "bank"), "");
    EXPECT_EQ(GetNameValidityMessage(5, "playlist"), "This playlist already exists.");
    EXPECT_EQ(GetNameValidityMessage(6, "tag"), "This tag name is not allowed.");
    // A code without a text of its own falls back to the general refusal.
    EXPECT_EQ(GetNameValidityMessage(-1, "tag"), "This tag name is not allowed.");
    // The sizes are pinned so that an entry added to or lost from either table is noticed.
    EXPECT_EQ(AllowedNameCharacters.size(), 74u);
    EXPECT_EQ(ExtraTextCharacters, "+,;:!?=<>#/\\\"");
    EXPECT_EQ(ReservedSystemNames.size(), 22u);
}

// Names are text: bytes that make no UTF-8 character are refused (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, past U+10FFFF), whatever the length; the
// length counts characters; a line shows such bytes escaped and every character as it is.
TEST(NameRules, ANameIsUtf8TextCountedAndShownByCharacter)
{
    const std::string e = "\xC3\xA9";            // two bytes
    const std::string keys = "\xF0\x9F\x8E\xB9";  // four bytes
    auto times = [](const std::string& text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += text;
        return out;
    };
    // Fixes the order of the checks as well as the codes: a space at the end wins over a broken
    // byte (2), and a broken byte wins over a control character (11). The limit here is 24
    // characters: 24 four-byte ones pass with 96 bytes, and one more letter gives 8. In the last
    // case U+0085 is proper UTF-8 but a control character, so it gives 7 and is shown escaped
    // while the accent stays as it is.
    const struct
    {
        std::string name;
        int code;
        std::string shown;
    } cases[] = {
        {"Pad \x80", 11, "\"Pad \\x80\""},
        {"a\xC3", 11, "\"a\\xC3\""},
        {"\xC3" "b", 11, "\"\\xC3b\""},
        {"o\xC0\xAFver", 11, "\"o\\xC0\\xAFver\""},
        {"s\xED\xA0\x80", 11, "\"s\\xED\\xA0\\x80\""},
        {"b\xF4\x90\x80\x80", 11, "\"b\\xF4\\x90\\x80\\x80\""},
        {"\xFFok", 11, "\"\\xFFok\""},
        // The rule's shapes come first: a name of both is refused for its shape.
        {"a\xC3 ", 2, "\"a\\xC3 \""},
        {"\t\xC3", 11, "\"\\x09\\xC3\""},
        {times(e, 24), 0, "\"" + times(e, 24) + "\""},
        {times(e, 25), 8, "\"" + times(e, 25) + "\""},
        {times(keys, 24), 0, "\"" + times(keys, 24) + "\""},
        {"a" + times(keys, 24), 8, "\"a" + times(keys, 24) + "\""},
        {"x\xC2\x85" + e, 7, "\"x\\u0085" + e + "\""},
    };
    for (const auto& c : cases)
    {
        // Uses the escaped form, so a failure report does not carry broken bytes.
        SCOPED_TRACE(ShownName(c.name));
        EXPECT_EQ(CheckFileNameValidity(c.name, kMaxBankNameLength), c.code);
        EXPECT_EQ(ShownName(c.name), c.shown);
        // Dropping the first and last character removes the quotes, the only difference between
        // the two functions.
        EXPECT_EQ(EscapedName(c.name), c.shown.substr(1, c.shown.size() - 2));
    }
    EXPECT_EQ(GetNameValidityMessage(11, "preset"), "This preset name cannot hold bytes that are not UTF-8 text.");
    EXPECT_EQ(DescribeNameRefusal("Ba\xC3nk", "bank", kMaxBankNameLength),
              "\"Ba\\xC3nk\": This bank name cannot hold bytes that are not UTF-8 text.");
}

// A name shortened to a length keeps whole characters, and loses the spaces and dots the cut
// left at its end (a shape the rule would refuse) rather than the whole name; a name that fits,
// or that is no UTF-8 text, is not touched.
TEST(NameRules, ACutKeepsWholeCharactersAndTrimsTheShapeItLeft)
{
    const std::string e = "\xC3\xA9";
    const std::string keys = "\xF0\x9F\x8E\xB9";
    auto times = [](const std::string& text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += text;
        return out;
    };
    const std::string twentyThree = "Twenty Three Characters";
    // The limit is 24 characters. Fourteen accents take 28 bytes and still fit. "ab" with 30 keys
    // keeps 22 of them. The 23-character text with " xyz" is cut just after the space, which then
    // goes too. Twenty-two x with ". yy" is cut to end in a dot and a space, and both go. Thirty
    // dots are cut to 24 and then trimmed to nothing, so a caller must expect an empty result.
    const struct
    {
        std::string name;
        std::string cut;
    } cases[] = {
        {"Short", "Short"},
        {times(e, 14), times(e, 14)},
        {"a" + times(e, 14), "a" + times(e, 14)},
        {times(e, 30), times(e, 24)},
        {"ab" + times(keys, 30), "ab" + times(keys, 22)},
        {twentyThree + " xyz", twentyThree},
        {std::string(22, 'x') + ". yy", std::string(22, 'x')},
        {"x" + std::string(30, ' ') + "y", "x"},
        {std::string(30, '.'), ""},
        // Fits: the rule judges it as it is.
        {twentyThree + " ", twentyThree + " "},
        // No text to count: the rule refuses it as it is.
        {std::string(30, 'z') + "\xC3", std::string(30, 'z') + "\xC3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ShownName(c.name));
        EXPECT_EQ(CutNameToLength(c.name, kMaxBankNameLength), c.cut);
    }
    // A limit of zero is taken literally and leaves nothing.
    EXPECT_EQ(CutNameToLength(times(e, 3), 0), "");
}
