// The local preset comboboxes built from a document with their local preset manager, on a private
// X server: the menu (factory presets, user presets under their folders' headers, Save, Save As,
// the custom entry) and what its entries do (load, save, ask before removing, the manager's error
// shown); the stepping and "Global" slots; the controlled form's target from its parameter; a
// press of the X server's pointer opening the menu and one on a row's delete mark; the refusals.
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/actions/LocalPresetManagerAction.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/widgets/LocalPresetComboboxBrowser.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Entry = LocalPresetComboboxBrowser::MenuEntry;

namespace Corvane::Test
{
namespace
{

const std::string kPopups = R"(
  <text-input-popup title="TextInputPopup" x="60" y="60" w="280" h="120" bg-color="FF23252B">
    <label title="TextInputPopup Title" x="10" y="8" w="200" h="22" text-color="FFFFFFFF"/>
    <label title="TextInputPopup Message" x="10" y="8" w="20" h="22"/>
    <textbox title="TextInputPopup Text Entry" x="10" y="40" w="260" h="24" editable="true"/>
    <label title="TextInputPopup Buttons 1" x="180" y="86" w="90" h="24" bg-color="FF5E81AC"/>
    <label title="TextInputPopup Buttons 2" x="10" y="86" w="90" h="24" bg-color="FF4C566A"/>
  </text-input-popup>
  )" + std::string(kMessagePopupElement);

// Two comboboxes over one manager of four targets; the second follows "Target" less 2.
std::string Document(const std::string& inComboAttributes = R"(show-preset-name="1" show-save="1" custom-item="Init All" use-global="1" browser-header="Shapes")")
{
    return R"(<rootnode><components x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
      <localpresetcombobrowser title="Combo" x="20" y="20" w="200" h="26" bg-color="FF1E222A" text-color="FFE6E9EF" text-fontsize="13" )" +
           inComboAttributes + R"(/>
      <localpresetcombobrowser_controlled title="Controlled" x="20" y="60" w="200" h="26" param="Target" target-id-offset="2" show-preset-name="1" none-text="-"/>)" +
           kPopups + R"(
    </components>
    <actions>
      <localpresetmanager title="Shapes" extension="shape" path="SHAPES" show-subfolders="1" handler="Combo,Controlled">
        <controlled-block preset-name-param="Name0"><controlled param="P1"/></controlled-block>
        <controlled-block><controlled param="P2"/></controlled-block>
        <controlled-block><controlled param="P3"/></controlled-block>
        <controlled-block preset-name-param="Name3"><controlled param="P4"/></controlled-block>
      </localpresetmanager>
    </actions></rootnode>)";
}

class LocalPresetCombobox : public BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    void SetUp() override
    {
        UseBuiltContent();
        for (uint32_t id : {1u, 2u, 3u, 4u})
            mParams[id].mName = "P" + std::to_string(id);
        mParams[10] = {"Name0", {}, 0, 0.0f, std::string(16, '\0')};
        mParams[13] = {"Name3", {}, 0, 0.0f, std::string(16, '\0')};
        mParams[20] = {"Target", {"0", "1", "2", "3", "4", "5"}};
    }
    // Builds the document with the manager's folder in the test's own; the folder then gets the
    // presets (the menus read it again).
    void BuildCombos(std::string inDocument = Document())
    {
        const size_t folder = inDocument.find("SHAPES");
        ASSERT_NE(folder, std::string::npos);
        inDocument.replace(folder, 6, mFolder + "/shapes");
        ASSERT_TRUE(Build(inDocument)) << Error();
        mCombo = dynamic_cast<LocalPresetComboboxBrowser*>(Find("Combo"));
        mControlled = dynamic_cast<LocalPresetComboboxBrowserControlled*>(Find("Controlled"));
        mPopup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
        mInput = dynamic_cast<TextInputPopup*>(Find("TextInputPopup"));
        ASSERT_NE(mCombo, nullptr);
        ASSERT_NE(mControlled, nullptr);
        ASSERT_NE(mPopup, nullptr);
        ASSERT_NE(mInput, nullptr);
        mManager = dynamic_cast<LocalPresetManagerAction*>(mCombo->mManager);
        ASSERT_NE(mManager, nullptr);
        ASSERT_EQ(mManager->GetPresetFolder(), mFolder + "/shapes/");
        for (const char* name : {"Factory/A", "Factory/B", "Factory/C", "User/Global", "User/Mine", "User/Pads/Soft"})
            WritePreset(name, "0.25");
        mManager->RefreshPresetLists();
    }
    void WritePreset(const std::string& inRelative, const std::string& inValue, const char* inFlag = nullptr)
    {
        const fs::path path = mManager->GetPresetFolder() + inRelative + ".shape";
        fs::create_directories(path.parent_path());
        const std::string flag = inFlag != nullptr ? inFlag : (inRelative.rfind("Factory", 0) == 0 ? "Factory" : "User");
        std::ofstream(path) << R"(<?xml version="1.0" encoding="utf-8"?><rootnode><protection flag=")" << flag
                            << R"("/><size nb-params="1"/><param id="0" value=")" << inValue << R"("/></rootnode>)";
    }
    void Slot(LocalPresetComboboxBrowser& ioCombo, const std::string& inName)
    {
        boost::any_cast<std::function<void()>>(ioCombo.FindSlot(inName)->value)();
    }
    std::string Shown(const LocalPresetComboboxBrowser& inCombo) const { return inCombo.GetText(); }
    std::string Message() const { return mPopup->GetMessageComponent()->GetText(); }
    void Press(int32_t inButton) { mPopup->OnButtonClicked(mPopup->GetButton(inButton)); }

    LocalPresetComboboxBrowser* mCombo = nullptr;
    LocalPresetComboboxBrowserControlled* mControlled = nullptr;
    MessagePopup* mPopup = nullptr;
    TextInputPopup* mInput = nullptr;
    LocalPresetManagerAction* mManager = nullptr;
};

std::vector<std::string> Texts(const std::vector<Entry>& inEntries)
{
    std::vector<std::string> texts;
    for (const Entry& entry : inEntries)
        texts.push_back(std::to_string(entry.mId) + " " + entry.mText + (entry.mTicked ? " *" : "") +
                        (entry.mDeletable ? " x" : "") + (entry.mEnabled ? "" : " (off)"));
    return texts;
}

TEST_F(LocalPresetCombobox, TheMenuListsBothListsAndItsEntriesLoadSaveAndAskBeforeRemoving)
{
    ASSERT_NO_FATAL_FAILURE(BuildCombos());
    EXPECT_EQ(Shown(*mCombo), "None");
    // Factory ids first, then the user's ("Global" without a delete mark, "Pads/Soft" under the
    // header of its folder), Save (off: no user preset selected), Save As, the custom entry.
    EXPECT_EQ(Texts(mCombo->BuildMenuEntries()),
              (std::vector<std::string>{"0 #Shapes", "1 A", "2 B", "3 C", "0 -", "4 Global", "5 Mine x", "0 #Pads",
                                        "6 Soft x", "0 -", "7 Save (off)", "8 Save As", "0 -", "9 Init All"}));

    mCombo->ApplyChoice(5, false);
    EXPECT_EQ(mCombo->GetSelectedIndex(), 4);
    EXPECT_EQ(Shown(*mCombo), "Mine");
    EXPECT_EQ(mManager->GetTargetPresetName(0), "Mine");
    const std::vector<std::string> after = Texts(mCombo->BuildMenuEntries());
    EXPECT_EQ(after[6], "5 Mine * x");
    EXPECT_EQ(after[10], "7 Save");

    // Save As: the typed name is saved, and becomes the selection.
    mCombo->ApplyChoice(8, false);
    EXPECT_TRUE(mInput->IsOpen());
    EXPECT_EQ(mInput->GetTextEntry()->GetText(), "Mine");
    mInput->GetTextEntry()->SetTextBoxText("Mine 2");
    mInput->OnButtonClicked(mInput->GetButton(0));
    EXPECT_FALSE(mInput->IsOpen());
    EXPECT_TRUE(fs::exists(mManager->GetPresetFolder() + "User/Mine 2.shape"));
    EXPECT_EQ(Shown(*mCombo), "Mine 2");
    // Save As an existing name is refused with the manager's text.
    mCombo->ApplyChoice(9, false);
    mInput->GetTextEntry()->SetTextBoxText("Mine");
    mInput->OnButtonClicked(mInput->GetButton(0));
    EXPECT_TRUE(mPopup->IsOpen());
    EXPECT_EQ(Message(), "Preset already existing. Please choose another name.");
    Press(0);

    // A press on the delete mark asks first: Cancel keeps the file, Ok removes it.
    mCombo->ApplyChoice(5, true);
    EXPECT_EQ(mPopup->GetTitle(), "Delete");
    EXPECT_EQ(Message(), "Are you sure you want to remove this preset ?");
    Press(1);
    EXPECT_TRUE(fs::exists(mManager->GetPresetFolder() + "User/Mine.shape"));
    mCombo->ApplyChoice(5, true);
    Press(0);
    EXPECT_FALSE(fs::exists(mManager->GetPresetFolder() + "User/Mine.shape"));

    // A file that cannot be read: the error, the selection as it was.
    WritePreset("Factory/C", "0.5\"/><param id=\"1\" value=\"1");
    mCombo->ApplyChoice(3, false);
    EXPECT_TRUE(mPopup->IsOpen());
    EXPECT_EQ(mPopup->GetTitle(), "Error");
    EXPECT_EQ(Message(), LocalPresetManager::ErrorText(mManager->GetLastError()));
    EXPECT_FALSE(Message().empty());
    Press(0);
    EXPECT_EQ(Shown(*mCombo), "Mine 2");
}

TEST_F(LocalPresetCombobox, TheSlotsStepReloadUnselectAndSaveTheGlobalPreset)
{
    ASSERT_NO_FATAL_FAILURE(BuildCombos());
    fs::remove(mManager->GetPresetFolder() + "User/Global.shape");
    mManager->RefreshPresetLists();
    // A, B, C, Mine, Soft: from no selection Next takes the first, Previous from the first the last.
    Slot(*mCombo, "SetNextItem");
    EXPECT_EQ(mCombo->GetSelectedIndex(), 0);
    EXPECT_EQ(Shown(*mCombo), "A");
    Slot(*mCombo, "SetPreviousItem");
    EXPECT_EQ(mCombo->GetSelectedIndex(), 4);
    EXPECT_EQ(Shown(*mCombo), "Soft");
    Slot(*mCombo, "UnselectPreset");
    EXPECT_EQ(mCombo->GetSelectedIndex(), -1);
    EXPECT_EQ(Shown(*mCombo), "None");
    EXPECT_EQ(mManager->GetTargetPresetName(0), "");
    Slot(*mCombo, "SetPreviousItem");   // from no selection: c - 2
    EXPECT_EQ(mCombo->GetSelectedIndex(), 3);

    // "SaveGlobal" creates the preset, then overwrites it; "LoadGlobal" loads it.
    Slot(*mCombo, "SaveGlobal");
    EXPECT_FALSE(mPopup->IsOpen());
    ASSERT_TRUE(fs::exists(mManager->GetPresetFolder() + "User/Global.shape"));
    Slot(*mCombo, "SaveGlobal");
    EXPECT_FALSE(mPopup->IsOpen()) << Message();
    Slot(*mCombo, "UnselectPreset");
    Slot(*mCombo, "LoadGlobal");
    EXPECT_EQ(mManager->GetTargetPresetName(0), "Global");
}

TEST_F(LocalPresetCombobox, TheControlledFormTakesItsTargetFromItsParameterLessTheOffset)
{
    ASSERT_NO_FATAL_FAILURE(BuildCombos());
    mManager->RefreshPresetLists();
    ASSERT_TRUE(mManager->LoadPreset(1, 3));   // B into target 3
    ASSERT_TRUE(mManager->LoadPreset(0, 0));   // A into target 0
    auto* target = mControlled->GetParameterController(-1);
    for (const auto& [step, expected, shown] : {std::tuple{0, 0u, "A"}, std::tuple{2, 0u, "A"}, std::tuple{5, 3u, "B"}})
    {
        target->SetValue(true, float(step) / 5.0f);
        EXPECT_EQ(mControlled->GetTarget(), expected) << step;
        EXPECT_EQ(Shown(*mControlled), shown) << step;
    }
    // The name of another target's load does not reach it.
    ASSERT_TRUE(mManager->LoadPreset(2, 0));
    EXPECT_EQ(Shown(*mControlled), "B");
    EXPECT_EQ(Shown(*mCombo), "C");
}

TEST_F(LocalPresetCombobox, WithoutShowPresetNameTheTextStaysWhileTheSelectionFollows)
{
    ASSERT_NO_FATAL_FAILURE(BuildCombos(Document(R"(text="Shapes")")));
    const std::string before = Shown(*mCombo);
    mCombo->ApplyChoice(2, false);
    EXPECT_EQ(mCombo->GetSelectedIndex(), 1);
    EXPECT_EQ(mCombo->GetCurrentName(), "B");
    EXPECT_EQ(Shown(*mCombo), before);
    // No "show-save" nor custom entry.
    const std::vector<std::string> texts = Texts(mCombo->BuildMenuEntries());
    EXPECT_EQ(texts.back(), "6 Soft x");
}

TEST_F(LocalPresetCombobox, ADocumentWithoutItsManagerOrWithAContinuousParameterIsRefused)
{
    const std::string lone = R"(<rootnode><components x="0" y="0" w="400" h="300">
      <localpresetcombobrowser title="Combo" x="0" y="0" w="100" h="20"/>)" + kPopups + "</components></rootnode>";
    EXPECT_FALSE(Build(lone));
    EXPECT_EQ(Error(), "Local Preset Combo Browser : no manager linked.");
    const std::string continuous = R"(<rootnode><components x="0" y="0" w="400" h="300">
      <localpresetcombobrowser_controlled title="Combo" x="0" y="0" w="100" h="20" param="P1"/>)" + kPopups +
                                   "</components></rootnode>";
    EXPECT_FALSE(Build(continuous));
    EXPECT_EQ(Error(), "Local Preset Combo Browser Controlled: parameter must be discrete.");
}

// A preset row of the menu: the current preset's row filled with the hover colour a sixth of the
// way to white, none when the hover colour is transparent white (no highlight); its ideal width
// the text's plus a margin of 50 pixels at the browser's drawing scale, also for an empty name.
TEST_F(LocalPresetCombobox, APresetRowsFillFollowsTheHoverColourAndItsWidthTheScale)
{
    const struct
    {
        const char* mHover;
        juce::uint32 mTickedFill;
    } fills[] = {{"FF3060C0", 0xFF527ACAu}, {"00FFFFFF", 0x00000000u}};
    for (const auto& c : fills)
    {
        SCOPED_TRACE(c.mHover);
        ASSERT_NO_FATAL_FAILURE(BuildCombos(Document(std::string(R"(show-preset-name="1" browser-hover-color=")") + c.mHover + "\"")));
        auto settings = mCombo->MakeMenuSettings();
        for (const bool ticked : {true, false})
        {
            const auto row = LocalPresetComboboxBrowser::MakePresetRow({1, "Mine", true, ticked, true}, settings);
            row->setSize(160, 20);
            const juce::Image picture = RenderComponent(*row);
            // A corner away from the text and the delete mark.
            EXPECT_EQ(picture.getPixelAt(2, 2).getARGB(), ticked ? c.mTickedFill : 0u) << "ticked " << ticked;
        }
    }
    CorvaneContext context;   // the drawing state of an editor at that scale
    mCombo->SetDrawableContext(&context);
    for (const float scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE(scale);
        context.mScale = scale;
        auto settings = mCombo->MakeMenuSettings();
        int width = 0, height = 0;
        LocalPresetComboboxBrowser::MakePresetRow({1, "", true, false, false}, settings)->getIdealSize(width, height);
        EXPECT_EQ(width, int(50 * scale));
        EXPECT_EQ(height, settings->mRowHeight);
        const int nameWidth = int(std::ceil(settings->mFont.getStringWidthFloat("Mine")));
        LocalPresetComboboxBrowser::MakePresetRow({1, "Mine", true, false, false}, settings)->getIdealSize(width, height);
        EXPECT_EQ(width, nameWidth + int(50 * scale));
    }
    mCombo->SetDrawableContext(nullptr);
}

TEST_F(LocalPresetCombobox, APointerPressOpensTheMenuAndAPressOnADeleteMarkAsksFirst)
{
    ASSERT_NO_FATAL_FAILURE(BuildCombos());
    ShowOnScreen();
    mView->toFront(true);
    const juce::Point<int> combo = mCombo->getScreenBounds().getCentre();
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(combo.x), std::to_string(combo.y)}));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mCombo->IsMenuOpen(); }, 20s));
    juce::Component* window = nullptr;
    ASSERT_TRUE(UiSession::RunUntil([&] { return (window = ShowingWindowBesides(mView.get())) != nullptr; }, 20s));
    UiSession::RunFor(300ms);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*window), "builder", "local-preset-combobox-menu"));
    // The rows from the top (the two section headers among them); the sixth is "Mine", its delete
    // mark at the right.
    std::vector<juce::Component*> rows;
    std::function<void(juce::Component&)> collect = [&](juce::Component& inParent) {
        for (juce::Component* child : inParent.getChildren())
        {
            if (dynamic_cast<juce::PopupMenu::CustomComponent*>(child) != nullptr)
                rows.push_back(child);
            collect(*child);
        }
    };
    collect(*window);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->getScreenY() < b->getScreenY(); });
    ASSERT_EQ(rows.size(), 8u);
    juce::Component* mine = rows[5];
    ASSERT_NE(mine, nullptr);
    const juce::Rectangle<int> row = mine->getScreenBounds();
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(row.getRight() - 8), std::to_string(row.getCentreY())}));
    for (int attempt = 0; attempt < 5 && mCombo->IsMenuOpen(); ++attempt)
    {
        ASSERT_TRUE(XdoTool({"mousedown", "1"}));
        UiSession::RunFor(300ms);
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        UiSession::RunUntil([&] { return !mCombo->IsMenuOpen(); }, 1500ms);
    }
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mCombo->IsMenuOpen(); }, 20s));
    EXPECT_TRUE(mPopup->IsOpen());
    EXPECT_EQ(Message(), "Are you sure you want to remove this preset ?");
    Press(1);
    EXPECT_TRUE(fs::exists(mManager->GetPresetFolder() + "User/Mine.shape"));
    EXPECT_EQ(mCombo->GetSelectedIndex(), -1);
}

} // namespace
} // namespace Corvane::Test
