// The information panel's bank and type comboboxes on the screen, with the X server's pointer and
// keys: a bank typed moves the preset's file and row there (a bank holding a preset of that name
// refuses, and the field shows the preset's bank again); a subtype typed after " + New" of a type
// gives the preset that type and subtype (the type's own name gives no subtype); of presets in
// several banks and types an empty combobox says "Multiple Selection" and each keeps its own.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserCombobox.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace Corvane::Test
{
namespace
{

// The editing page whose information (over the types filter) has a bank and a type combobox.
std::string SelectorsDocument()
{
    std::string document = EditingDocument();
    const auto replace = [&](const std::string& inOld, const std::string& inNew) {
        document.replace(document.find(inOld), inOld.size(), inNew);
    };
    replace(R"(<preset-viewer title="Preset Info" x="0" y="0" w="100" h="28")", R"(<preset-viewer title="Preset Info" x="0" y="0" w="100" h="150")");
    replace(R"(<textbox title="Preset Comments Editor" x="0" y="0" w="90" h="20")", R"(<textbox title="Preset Comments Editor" x="0" y="120" w="100" h="20")");
    replace(R"(<label title="Preset Pack Selector" x="0" y="0" w="1" h="1"/>)",
            R"(<browsercombobox title="Preset Pack Selector" x="0" y="40" w="100" h="22" item-type="Packs">)"
            R"(<textbox title="Pack text" x="0" y="0" w="80" h="22" editable="true"/><button title="Pack button" x="80" y="0" w="20" h="22"/>)"
            R"(</browsercombobox>)");
    replace(R"(<label title="Preset Type Selector" x="0" y="0" w="1" h="1"/>)",
            R"(<browsercombobox title="Preset Type Selector" x="0" y="80" w="100" h="22" item-type="Types">)"
            R"(<textbox title="Type text" x="0" y="0" w="80" h="22" editable="true"/><button title="Type button" x="80" y="0" w="20" h="22"/>)"
            R"(</browsercombobox>)");
    document.insert(document.rfind("</components>"), kViewPopupsElements);
    return document;
}

class InfoSelectors : public BrowserPageOnScreen
{
protected:
    void SetUp() override
    {
        ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true}, {"Mine", "Bow", "Pad", "Ivo", "", true},
                             {"Stage", "Arc", "Lead", "Ivo", "", true}},
                            SelectorsDocument()),
                  nullptr);
        ASSERT_NO_FATAL_FAILURE(Show());
        mInfo = dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
        mPack = dynamic_cast<BrowserCombobox*>(Find("Preset Pack Selector"));
        mType = dynamic_cast<BrowserCombobox*>(Find("Preset Type Selector"));
        ASSERT_NE(mInfo, nullptr);
        ASSERT_NE(mPack, nullptr);
        ASSERT_NE(mType, nullptr);
        mKey = Sql("SELECT p.key_id FROM Preset_Id p JOIN Packs k ON k.key_id = p.pack WHERE p.name = 'Bow'");
    }
    void ClickOn(juce::Component& inComponent)
    {
        ASSERT_NO_FATAL_FAILURE(MoveTo(inComponent.getScreenBounds().getCentre()));
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
    // A click into the combobox's text, what it holds replaced by the typed text, Return.
    void TypeInto(BrowserCombobox& inSelector, const std::string& inText)
    {
        TextBox& box = *inSelector.GetTextBox();
        ASSERT_NO_FATAL_FAILURE(ClickOn(box));
        ASSERT_TRUE(UiSession::RunUntil([&] { return box.GetEditor().hasKeyboardFocus(true); }, 20s));
        box.GetEditor().selectAll();
        ASSERT_TRUE(XdoTool({"type", inText}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return box.GetEntryText() == inText; }, 20s)) << box.GetEntryText();
        ASSERT_TRUE(XdoTool({"key", "Return"}));
    }
    int RowOf(const std::string& inBank, const std::string& inName) const
    {
        const std::vector<PresetRow>& rows = mController->GetFilters().mPresetList;
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].id.mName == inName && rows[row].id.mBank == inBank)
                return int(row);
        ADD_FAILURE() << inBank << "/" << inName;
        return -1;
    }
    void SelectRowOf(const std::string& inBank, const std::string& inName)
    {
        const int row = RowOf(inBank, inName);
        ASSERT_GE(row, 0);
        mPage->GetPresetList()->SetSelection({row}, false);
        ASSERT_TRUE(mInfo->IsEditable());
    }
    std::string BankOf(const std::string& inKey) const
    {
        return Sql("SELECT k.name FROM Preset_Id p JOIN Packs k ON k.key_id = p.pack WHERE p.key_id = " + inKey);
    }
    std::string TypeOf(const std::string& inKey) const
    {
        return Sql("SELECT t.name FROM Preset_Id p JOIN Types_V2 t ON t.key_id = p.type_v2 WHERE p.key_id = " + inKey);
    }
    std::string PathOf(const std::string& inKey) const { return Sql("SELECT file_path FROM Preset_Id WHERE key_id = " + inKey); }
    PresetInfoViewer* mInfo = nullptr;
    BrowserCombobox* mPack = nullptr;
    BrowserCombobox* mType = nullptr;
    std::string mKey;   // Mine/Bow's
};

// A bank typed moves the preset's file and row; a bank that holds a preset of its name refuses,
// told under "Operation canceled", and the preset stays where it was.
TEST_F(InfoSelectors, ABankTypedMovesThePresetUnlessItHoldsOneOfItsName)
{
    ASSERT_NO_FATAL_FAILURE(SelectRowOf("Mine", "Bow"));
    EXPECT_EQ(mPack->GetEntryText(), "Mine");
    EXPECT_TRUE(mPack->isEnabled());
    const std::string before = PathOf(mKey);
    ASSERT_NO_FATAL_FAILURE(TypeInto(*mPack, "Encore"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return BankOf(mKey) == "Encore" && !mInfo->IsWriting(); }, 20s)) << BankOf(mKey);
    const std::string after = PathOf(mKey);
    EXPECT_EQ(fs::path(after).parent_path().filename(), "Encore");
    EXPECT_TRUE(fs::exists(after));
    EXPECT_FALSE(fs::exists(before));
    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(after, preset, 0));
    EXPECT_EQ(preset.mId.mBank, "Encore");

    const std::string arc = Sql("SELECT p.key_id FROM Preset_Id p JOIN Packs k ON k.key_id = p.pack WHERE p.name = 'Arc' AND k.name = 'Mine'");
    ASSERT_NO_FATAL_FAILURE(SelectRowOf("Mine", "Arc"));
    const std::string arcPath = PathOf(arc);
    auto* popup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeInto(*mPack, "Stage"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup->isVisible(); }, 20s));
    EXPECT_EQ(popup->GetTitle(), PresetInfoViewer::kEditRefusedTitle);
    EXPECT_EQ(mPack->GetEntryText(), "Mine");
    EXPECT_EQ(BankOf(arc), "Mine");
    EXPECT_EQ(PathOf(arc), arcPath);
    EXPECT_TRUE(fs::exists(arcPath));
}

// " + New" under a type, then a subtype typed: the preset takes both; the type's own name typed
// there gives it no subtype.
TEST_F(InfoSelectors, ASubtypeTypedUnderATypeGivesThePresetBoth)
{
    struct Case
    {
        const char* type;
        const char* typed;
        const char* subtype;   // stored
    };
    for (const Case& test : {Case{"Lead", "Glassy", "Glassy"}, Case{"Pad", "Pad", ""}})
    {
        SCOPED_TRACE(test.typed);
        ASSERT_NO_FATAL_FAILURE(SelectRowOf(BankOf(mKey), "Bow"));
        // " + New" of the type, as the combobox's menu chooses it.
        const juce::PopupMenu menu = mType->BuildMenu();
        int newEntry = 0;
        for (juce::PopupMenu::MenuItemIterator types(menu); types.next();)
            if (types.getItem().text == test.type && types.getItem().subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator entries(*types.getItem().subMenu); entries.next();)
                    if (entries.getItem().text == BrowserCombobox::kNewSubtypeEntry)
                        newEntry = entries.getItem().itemID;
        ASSERT_NE(newEntry, 0);
        mType->ApplyMenuChoice(newEntry);
        ASSERT_NO_FATAL_FAILURE(TypeInto(*mType, test.typed));
        ASSERT_TRUE(UiSession::RunUntil(
            [&] {
                PresetData preset;
                return !mInfo->IsWriting() && ReadPresetFile(PathOf(mKey), preset, 0) && preset.mId.mType == test.type &&
                       preset.mId.mSubtype == test.subtype;
            },
            20s));
        EXPECT_EQ(Sql("SELECT t.name FROM Preset_Id p JOIN Types_V2 t ON t.key_id = p.type_v2 WHERE p.key_id = " + mKey), test.type);
        EXPECT_EQ(Sql("SELECT coalesce((SELECT s.name FROM Preset_Id p JOIN Subtypes_V2 s ON s.key_id = p.subtype_v2 WHERE p.key_id = " +
                      mKey + "), '')"),
                  test.subtype);
        EXPECT_EQ(mType->GetEntryText(), std::string(*test.subtype != 0 ? test.subtype : test.type));
    }
}

// Of presets in two banks and of two types the comboboxes are empty and say "Multiple Selection"
// (as every empty field of several presets does); a comment typed is written to both, each keeping
// its own bank and type.
TEST_F(InfoSelectors, OfPresetsOfTwoBanksTheEmptyComboboxesSaySoAndEachKeepsItsBankAndType)
{
    const std::string arc = Sql("SELECT p.key_id FROM Preset_Id p JOIN Packs k ON k.key_id = p.pack WHERE p.name = 'Arc' AND k.name = 'Stage'");
    mPage->GetPresetList()->SetSelection({RowOf("Mine", "Bow"), RowOf("Stage", "Arc")}, false);
    ASSERT_TRUE(mInfo->IsEditable());
    for (const auto& [selector, name] : {std::pair{mPack, "Preset Pack Selector"}, std::pair{mType, "Preset Type Selector"}})
    {
        EXPECT_EQ(selector->GetEntryText(), "") << name;
        EXPECT_EQ(mInfo->GetFieldText(name), PresetInfoViewer::kMultipleSelection);
    }
    // Their comments are the same, empty: an empty field of several presets says so too.
    EXPECT_EQ(mInfo->GetFieldText("Preset Comments Editor"), PresetInfoViewer::kMultipleSelection);
    const std::string bowPath = PathOf(mKey);
    const std::string arcPath = PathOf(arc);

    auto& comment = dynamic_cast<TextBox&>(*Find("Preset Comments Editor"));
    ASSERT_NO_FATAL_FAILURE(ClickOn(comment));
    ASSERT_TRUE(UiSession::RunUntil([&] { return comment.GetEditor().hasKeyboardFocus(true); }, 20s));
    ASSERT_TRUE(XdoTool({"type", "Both"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return comment.GetEntryText() == "Both"; }, 20s));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil(
        [&] { return Sql("SELECT comment FROM Preset_Id WHERE key_id IN (" + mKey + ", " + arc + ")") == "Both\nBoth" && !mInfo->IsWriting(); },
        20s));
    EXPECT_EQ(BankOf(mKey), "Mine");
    EXPECT_EQ(BankOf(arc), "Stage");
    EXPECT_EQ(TypeOf(mKey), "Pad");
    EXPECT_EQ(TypeOf(arc), "Lead");
    EXPECT_EQ(PathOf(mKey), bowPath);
    EXPECT_EQ(PathOf(arc), arcPath);
    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(arcPath, preset, 0));
    EXPECT_EQ(preset.mId.mBank, "Stage");
    EXPECT_EQ(preset.mId.mComment, "Both");
}

} // namespace
} // namespace Corvane::Test
