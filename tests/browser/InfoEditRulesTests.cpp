// The information panel's edit rules on the screen, with the X server's pointer and keys: what the
// fields were given is dropped when the presets are to be deleted in the edit mode, the name
// field's length and characters (shorter for a short-named instrument, one more and the modified
// mark "*" after the preset manager announced a preset, the mark never stored), the loaded preset
// shown and edited beside another selected row, where the keys go after Return, Escape and a field
// left for another, and of several presets what a field left as its placeholder showed keeps and
// what an emptied shared field clears.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetInfoViewer.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

#include <chrono>
#include <filesystem>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace Corvane::Test
{
namespace
{

// The editing page with a delete button under the filters and the view's popups; the comment and
// artist fields under the name field.
std::string DeletingDocument()
{
    std::string document = EditingDocument();
    const auto replace = [&](const std::string& inOld, const std::string& inNew) {
        document.replace(document.find(inOld), inOld.size(), inNew);
    };
    replace(R"(<preset-viewer title="Preset Info" x="0" y="0" w="100" h="28")",
            R"(<preset-viewer title="Preset Info" x="0" y="0" w="100" h="90")");
    replace(R"(<textbox title="Preset Comments Editor" x="0" y="0" w="90" h="20" editable="true"/>)",
            R"(<textbox title="Preset Comments Editor" x="0" y="32" w="100" h="20" editable="true"/>)"
            R"(<textbox title="Preset Artist Editor" x="0" y="60" w="100" h="20" editable="true"/>)");
    document.insert(document.find("\n    </presetbrowser>"),
                    R"(<icon-button title="Preset Info Delete Button" x="0" y="282" w="90" h="18" monostable="true" text="Delete"/>)");
    document.insert(document.find("<actions>") + std::string("<actions>").size(),
                    R"(<connect src="Preset Info Delete Button" signal="MouseUpVoid" dest="Preset Info" slot="delete-preset"/>)");
    document.insert(document.rfind("</components>"), kViewPopupsElements);
    return document;
}

class InfoEditRules : public BrowserPageOnScreen
{
protected:
    void SetUp() override
    {
        ASSERT_NE(BuildPage({{"Mine", "Arc", "Pad", "Mara", "", true}, {"Mine", "Bow", "Pad", "Ivo", "", true}},
                            DeletingDocument()),
                  nullptr);
        ASSERT_NO_FATAL_FAILURE(Show());
        mInfo = dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
        mName = dynamic_cast<TextBox*>(Find("Preset Name Editor"));
        ASSERT_NE(mInfo, nullptr);
        ASSERT_NE(mName, nullptr);
    }
    void ClickOn(const std::string& inComponent)
    {
        ASSERT_NO_FATAL_FAILURE(MoveTo(Find(inComponent)->getScreenBounds().getCentre()));
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
    // A click into the field, what it holds replaced by the typed text (nothing: emptied), Return.
    void Retype(const std::string& inField, const std::string& inText)
    {
        auto& box = dynamic_cast<TextBox&>(*Find(inField));
        ASSERT_NO_FATAL_FAILURE(ClickOn(inField));
        ASSERT_TRUE(UiSession::RunUntil([&] { return box.GetEditor().hasKeyboardFocus(true); }, 20s));
        box.GetEditor().selectAll();
        ASSERT_TRUE(inText.empty() ? XdoTool({"key", "BackSpace"}) : XdoTool({"type", inText}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return box.GetEntryText() == inText; }, 20s)) << box.GetEntryText();
        ASSERT_TRUE(XdoTool({"key", "Return"}));
    }
    // One column of Arc's and Bow's rows, "[value]" a line each in name order.
    std::string Column(const std::string& inColumn) const
    {
        return Sql("SELECT '[' || COALESCE(" + inColumn + ", '') || ']' FROM Preset_Id p LEFT JOIN Artists a ON a.key_id = "
                   "p.artist WHERE p.name IN ('Arc', 'Bow') ORDER BY p.name");
    }
    PresetDataId InFile(const std::string& inName) const
    {
        PresetData preset;
        EXPECT_TRUE(ReadPresetFile(Sql("SELECT file_path FROM Preset_Id WHERE name = '" + inName + "'"), preset, 0));
        return preset.mId;
    }
    // A click into the name field, everything in it selected: what is typed next replaces it.
    void StartTypingTheName()
    {
        ASSERT_NO_FATAL_FAILURE(ClickOn("Preset Name Editor"));
        ASSERT_TRUE(UiSession::RunUntil([&] { return mName->GetEditor().hasKeyboardFocus(true); }, 20s));
        mName->GetEditor().selectAll();
    }
    std::string NameOfKey(const std::string& inKey) const
    {
        return Sql("SELECT name FROM Preset_Id WHERE key_id = " + inKey);
    }
    void SelectRowOf(const std::string& inName)
    {
        const auto names = RowNames();
        const auto row = std::find(names.begin(), names.end(), inName);
        ASSERT_NE(row, names.end()) << inName;
        mPage->GetPresetList()->SetSelection({int(row - names.begin())}, false);
        ASSERT_EQ(mInfo->GetFieldText("Preset Name Editor"), inName);
    }
    PresetInfoViewer* mInfo = nullptr;
    TextBox* mName = nullptr;
};

// A name typed and not yet written is dropped when the preset is to be deleted in the edit mode:
// the field shows the preset's name again, the edit mode ends, and neither the question nor a save
// after it writes the typed name.
TEST_F(InfoEditRules, DeletingInTheEditModeDropsWhatTheFieldsWereGiven)
{
    ASSERT_NO_FATAL_FAILURE(SelectRowOf("Arc"));
    ASSERT_TRUE(mInfo->IsInEditMode());
    const std::string file = Sql("SELECT file_path FROM Preset_Id WHERE name = 'Arc'");
    ASSERT_NO_FATAL_FAILURE(StartTypingTheName());
    ASSERT_TRUE(XdoTool({"type", "Zed"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mName->GetEntryText() == "Zed"; }, 20s));

    auto* question = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(question, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickOn("Preset Info Delete Button"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return question->isVisible(); }, 20s));
    EXPECT_EQ(Find("MessagePopup Message")->GetText(), "Are you sure you want to delete 1 preset?");
    EXPECT_EQ(mName->GetEntryText(), "Arc");
    EXPECT_FALSE(mInfo->IsInEditMode());

    ASSERT_NO_FATAL_FAILURE(ClickOn("MessagePopup Buttons 2"));   // Cancel
    ASSERT_TRUE(UiSession::RunUntil([&] { return !question->isVisible() && !mInfo->IsWriting(); }, 20s));
    int saves = 0;
    const boost::signals2::scoped_connection connection(
        boost::any_cast<DeclarativeUI::Signal<void()>*>(mInfo->FindSignal("Save")->value)->connect([&] { ++saves; }));
    ASSERT_TRUE(CallSlot<void(int)>(*mInfo, "SavePreset", 1));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Sql("SELECT name FROM Preset_Id WHERE name IN ('Arc', 'Zed') ORDER BY name"), "Arc");
    EXPECT_TRUE(fs::exists(file));
    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(file, preset, 0));
    EXPECT_EQ(preset.mId.mName, "Arc");
}

// The name field's length by the loaded preset's instrument, and after an announced preset one more
// for the modified mark, which Return drops before the name is stored.
TEST_F(InfoEditRules, TheNameTakesItsInstrumentsLengthAndTheMarkOnlyAfterAnAnnouncement)
{
    const std::string key = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Arc'");
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop";
    struct Case
    {
        int32_t instrument;
        bool announced;
        size_t length;   // of a name without the mark
    };
    for (const Case& test : {Case{int32_t(PresetBrowserController::kOwnInstrumentId), false, 32},
                             Case{int32_t(PresetBrowserController::kOwnInstrumentId), true, 32}, Case{66, false, 13},
                             Case{66, true, 13}})
    {
        SCOPED_TRACE(std::to_string(test.instrument) + (test.announced ? " announced" : ""));
        const std::string before = NameOfKey(key);
        ASSERT_NO_FATAL_FAILURE(SelectRowOf(before));
        const std::string file = Sql("SELECT file_path FROM Preset_Id WHERE key_id = " + key);
        PresetData loaded;
        ASSERT_TRUE(ReadPresetFile(file, loaded, 0));
        loaded.mId.mInstrument = test.instrument;
        mManager.SetCurrentPreset(loaded, file, 0);
        ASSERT_TRUE(CallSlot<void()>(*mInfo, "UpdateInfo"));
        if (test.announced)
            mManager.NotifyCurrentPresetSelected(0);

        // The name's letters up to the length, the mark, a few more letters.
        const std::string name = (test.instrument == 66 ? std::string("S") : std::string("L")) +
                                 (test.announced ? "a" : "n") + letters.substr(0, test.length - 2);
        ASSERT_NO_FATAL_FAILURE(StartTypingTheName());
        for (const char character : name + "*xyz")
            PressKey(*mName, juce::KeyPress(character, {}, juce::juce_wchar(character)));
        EXPECT_EQ(mName->GetEntryText(), test.announced ? name + "*" : name);
        PressKey(*mName, juce::KeyPress(juce::KeyPress::returnKey));
        EXPECT_TRUE(UiSession::RunUntil([&] { return NameOfKey(key) == name && !mInfo->IsWriting(); }, 20s))
            << NameOfKey(key);
    }
}

// One row selected beside the loaded preset (its click asked for its load, which has not come):
// the information is the loaded preset's, what is typed there is written into it and not into the
// clicked row, and Delete asks for the loaded preset and deletes it, the clicked row staying.
TEST_F(InfoEditRules, OneRowSelectedBesideTheLoadedPresetShowsEditsAndDeletesTheLoadedOne)
{
    const std::string bow = Sql("SELECT file_path FROM Preset_Id WHERE name = 'Bow'");
    const std::string arc = Sql("SELECT file_path FROM Preset_Id WHERE name = 'Arc'");
    PresetData loaded;
    ASSERT_TRUE(ReadPresetFile(bow, loaded, 0));
    mManager.SetCurrentPreset(loaded, bow, 0);
    mManager.NotifyCurrentPresetChanged();
    ASSERT_TRUE(UiSession::RunUntil([&] { return mInfo->GetFieldText("Preset Name Editor") == "Bow"; }, 20s));
    ASSERT_NO_FATAL_FAILURE(MoveTo(RowOnScreen("Arc")));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mManager.mLoadedPaths.empty(); }, 20s));
    ASSERT_EQ(mController->GetModel().mSelectedRows.size(), 1u);
    ASSERT_EQ(RowNames()[size_t(mController->GetModel().mSelectedRows.front())], "Arc");
    EXPECT_EQ(mInfo->GetFieldText("Preset Name Editor"), "Bow");

    ASSERT_NO_FATAL_FAILURE(Retype("Preset Comments Editor", "Heard"));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Column("p.comment") == "[]\n[Heard]" && !mInfo->IsWriting(); }, 20s))
        << Column("p.comment");
    EXPECT_EQ(InFile("Bow").mComment, "Heard");
    EXPECT_EQ(InFile("Arc").mComment, "");

    auto* question = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(question, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickOn("Preset Info Delete Button"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return question->isVisible(); }, 20s));
    EXPECT_EQ(Find("MessagePopup Message")->GetText(), "Are you sure you want to delete 1 preset?");
    ASSERT_NO_FATAL_FAILURE(ClickOn("MessagePopup Buttons 1"));   // Ok
    EXPECT_TRUE(UiSession::RunUntil([&] { return !fs::exists(bow) && Sql("SELECT name FROM Preset_Id") == "Arc"; }, 20s))
        << Sql("SELECT name FROM Preset_Id");
    EXPECT_TRUE(fs::exists(arc));
}

// A field left by a press on another, held as a person holds it: written at the press (the
// toolkit tells the focus loss while the button is still down).
TEST_F(InfoEditRules, AFieldLeftByAHeldPressOnAnotherIsWrittenAtThePress)
{
    ASSERT_NO_FATAL_FAILURE(SelectRowOf("Arc"));
    mManager.mSoundDesign = true;
    ASSERT_TRUE(CallSlot<void()>(*mInfo, "UpdateInfo"));
    auto& comment = dynamic_cast<TextBox&>(*Find("Preset Comments Editor"));
    auto& artist = dynamic_cast<TextBox&>(*Find("Preset Artist Editor"));
    ASSERT_NO_FATAL_FAILURE(ClickOn("Preset Comments Editor"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return comment.GetEditor().hasKeyboardFocus(true); }, 20s));
    comment.GetEditor().selectAll();
    ASSERT_TRUE(XdoTool({"type", "Held"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return comment.GetEntryText() == "Held"; }, 20s));

    ASSERT_NO_FATAL_FAILURE(MoveTo(artist.getScreenBounds().getCentre()));
    ASSERT_TRUE(XdoTool({"mousedown", "1"}));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Column("p.comment") == "[Held]\n[]" && !mInfo->IsWriting(); }, 20s))
        << Column("p.comment");
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    EXPECT_TRUE(UiSession::RunUntil([&] { return artist.GetEditor().hasKeyboardFocus(true); }, 20s));
    EXPECT_EQ(comment.GetEntryText(), "Held");
}

// Return writes the field and gives the keys back to the list; leaving a field for another writes
// it and the keys stay in the other; Escape drops what was typed and gives the keys back, and the
// next edit does not write it either.
TEST_F(InfoEditRules, ReturnAndEscapeGiveTheKeysBackToTheListAndLeavingAFieldKeepsThemInTheNext)
{
    ASSERT_NO_FATAL_FAILURE(SelectRowOf("Arc"));
    PresetsResultList& list = *mPage->GetPresetList();
    auto& artist = dynamic_cast<TextBox&>(*Find("Preset Artist Editor"));
    mManager.mSoundDesign = true;
    ASSERT_TRUE(CallSlot<void()>(*mInfo, "UpdateInfo"));

    ASSERT_NO_FATAL_FAILURE(Retype("Preset Comments Editor", "Kept"));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Column("p.comment") == "[Kept]\n[]" && !mInfo->IsWriting(); }, 20s))
        << Column("p.comment");
    EXPECT_TRUE(UiSession::RunUntil([&] { return list.hasKeyboardFocus(true); }, 20s));

    ASSERT_NO_FATAL_FAILURE(ClickOn("Preset Comments Editor"));
    auto& comment = dynamic_cast<TextBox&>(*Find("Preset Comments Editor"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return comment.GetEditor().hasKeyboardFocus(true); }, 20s));
    comment.GetEditor().selectAll();
    ASSERT_TRUE(XdoTool({"type", "Left"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return comment.GetEntryText() == "Left"; }, 20s));
    ASSERT_NO_FATAL_FAILURE(ClickOn("Preset Artist Editor"));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Column("p.comment") == "[Left]\n[]" && !mInfo->IsWriting(); }, 20s))
        << Column("p.comment");
    EXPECT_TRUE(artist.GetEditor().hasKeyboardFocus(true));

    ASSERT_TRUE(XdoTool({"type", "Nova"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return artist.GetEntryText() == "Nova"; }, 20s));
    ASSERT_TRUE(XdoTool({"key", "Escape"}));
    EXPECT_TRUE(UiSession::RunUntil([&] { return list.hasKeyboardFocus(true); }, 20s));
    EXPECT_EQ(artist.GetEntryText(), "");
    ASSERT_NO_FATAL_FAILURE(Retype("Preset Comments Editor", "Last"));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Column("p.comment") == "[Last]\n[]" && !mInfo->IsWriting(); }, 20s))
        << Column("p.comment");
    EXPECT_EQ(Column("a.name"), "[]\n[]");
    EXPECT_EQ(InFile("Arc").mArtist, "");
}

// Of two presets whose artists differ: leaving the empty artist field for another keeps each one's,
// a comment typed is written to both with their own artists kept, and the shared comment emptied
// is taken from both.
TEST_F(InfoEditRules, OfSeveralPresetsAFieldLeftAsItsPlaceholderKeepsAndAnEmptiedSharedOneClears)
{
    mManager.mSoundDesign = true;
    for (const std::pair<std::string, std::string>& own : {std::pair{"Arc", "Nova"}, std::pair{"Bow", "Lumen"}})
    {
        ASSERT_NO_FATAL_FAILURE(SelectRowOf(own.first));
        ASSERT_NO_FATAL_FAILURE(Retype("Preset Artist Editor", own.second));
        ASSERT_TRUE(UiSession::RunUntil([&] { return InFile(own.first).mArtist == own.second && !mInfo->IsWriting(); }, 20s));
    }
    mPage->GetPresetList()->SetSelection({0, 1}, false);
    ASSERT_EQ(mInfo->GetFieldText("Preset Artist Editor"), PresetInfoViewer::kMultipleSelection);
    auto& comment = dynamic_cast<TextBox&>(*Find("Preset Comments Editor"));

    // Into the artist field and out to the comment's.
    ASSERT_NO_FATAL_FAILURE(ClickOn("Preset Artist Editor"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return dynamic_cast<TextBox&>(*Find("Preset Artist Editor")).GetEditor().hasKeyboardFocus(true); }, 20s));
    ASSERT_NO_FATAL_FAILURE(ClickOn("Preset Comments Editor"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return comment.GetEditor().hasKeyboardFocus(true); }, 20s));
    EXPECT_FALSE(mInfo->IsWriting());
    EXPECT_EQ(Column("a.name"), "[Nova]\n[Lumen]");

    ASSERT_NO_FATAL_FAILURE(Retype("Preset Comments Editor", "Pair"));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Column("p.comment") == "[Pair]\n[Pair]" && !mInfo->IsWriting(); }, 20s))
        << Column("p.comment");
    EXPECT_EQ(Column("a.name"), "[Nova]\n[Lumen]");
    EXPECT_EQ(InFile("Arc").mArtist, "Nova");
    EXPECT_EQ(InFile("Bow").mArtist, "Lumen");

    ASSERT_EQ(mInfo->GetFieldText("Preset Comments Editor"), "Pair");
    ASSERT_NO_FATAL_FAILURE(Retype("Preset Comments Editor", ""));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Column("p.comment") == "[]\n[]" && !mInfo->IsWriting(); }, 20s))
        << Column("p.comment");
    EXPECT_EQ(InFile("Arc").mComment, "");
    EXPECT_EQ(InFile("Bow").mComment, "");
    EXPECT_EQ(Column("a.name"), "[Nova]\n[Lumen]");
}

} // namespace
} // namespace Corvane::Test
