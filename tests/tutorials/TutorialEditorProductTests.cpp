// The tutorial editor over the product's panel, as a tutorial author uses it with the X server's
// pointer and keyboard: opened from the settings menu (with the "tutoeditor" mode), a tutorial
// loaded, a step added, a zone drawn on the panel, a text with a misspelt word checked, the
// tutorial saved and then played by the tutorial player with the new step. The panel is built
// from a private copy of the bundle's resources, so that the tutorial files it writes are its own.

#include "ProductBundle.h"
#include "PanelMenus.h"
#include "ProductInProcess.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/tools/TutoEditor/SubstepComponent.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorWindow.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoStepItem.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/PointerSeen.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;
namespace Lib = Corvane::JuceCorvaneLib;
namespace Editor = Corvane::JuceCorvaneLib::TutoEditor;
namespace fs = std::filesystem;

namespace
{

constexpr const char* kTutorial = R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode>
	<category title="Authoring"/>
	<screen cond="next" title="Start" components="Line 1">
		<body style="body" text="The first line."/>
	</screen>
</rootnode>
)";

class TutorialEditorInProduct : public Corvane::Test::DisplayTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(1920, 1700); }

    void SetUp() override
    {
        ASSERT_TRUE(mProduct.mPlugin);
        char pattern[] = "/tmp/tutorial-editor-XXXXXX";
        mFolder = mkdtemp(pattern);
        fs::copy(ProductTest::ProductBundle() + "/Contents/Resources", mFolder / "Resources", fs::copy_options::recursive);
        std::ofstream(mFolder / "Resources" / "gui_xml" / "tutorials" / "06_Authoring.xml") << kTutorial;
        // The presets root beside the resources: what the editor captures stays in this folder.
        fs::create_directories(mFolder / "preset");
        Corvane::Resources::GetInstance()->SetResourcesFolder((mFolder / "Resources").string() + "/");
        const fs::path marker =
            fs::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane" / "tutoeditormode.txt";
        fs::create_directories(marker.parent_path());
        std::ofstream(marker).put('\n');
        mBuilder = std::make_unique<Corvane::Lumo::LumoUIBuilder>(*mProduct.mController, &mRoot, 0);
        ASSERT_TRUE(mBuilder->BuildUI((mFolder / "Resources" / "Lumo V_gui.xml").string(), "")) << mBuilder->GetLastError();
        mRoot.setTopLeftPosition(0, 0);
        mRoot.addToDesktop(0);
        mRoot.setVisible(true);
        ASSERT_TRUE(UiSession::RunUntil([&] { return mRoot.isShowing(); }, 10s));
    }
    void TearDown() override
    {
        if (mBuilder)
            mBuilder->CloseTutoEditorWindow();
        mBuilder.reset();
        std::error_code ignored;
        fs::remove(fs::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane" / "tutoeditormode.txt",
                   ignored);
        fs::remove_all(mFolder, ignored);
    }

    juce::Component* Find(const std::string& inTitle) { return mRoot.FindChild(inTitle, true); }
    Editor::TutoEditorWindow* Window() const { return mBuilder->GetTutoEditorWindow(); }
    Editor::TutoEditorController& Controller() { return Window()->GetController(); }
    Editor::ContentWindow& Content() { return Window()->GetContent(); }
    Editor::TutoStepEditor& StepEditor() { return Content().GetStepEditor(); }
    Lib::TutorialAction& Player() { return dynamic_cast<Lib::TutorialAction&>(*mBuilder->GetAction("Tutorial")); }

    // Each move and click is waited for until the panel has seen it.
    void MoveTo(juce::Point<int> inAt) { ASSERT_TRUE(mPointer.MoveTo(inAt)) << "the pointer's move was not seen"; }
    void Click(juce::Component& inComponent)
    {
        MoveTo(inComponent.getScreenBounds().getCentre());
        ASSERT_TRUE(mPointer.Click()) << "the click was not seen";
    }
    static juce::Component* MenuItem(const juce::String& inText) { return ProductTest::FindMenuItem(inText); }
    // Once the menu shows the item, the pointer goes on it; a sub-menu's item opens its menu.
    void PointAtMenuItem(const juce::String& inText)
    {
        juce::Component* item = nullptr;
        ASSERT_TRUE(UiSession::RunUntil([&] { return (item = MenuItem(inText)) != nullptr && item->isShowing(); }, 10s))
            << inText;
        MoveTo(item->getScreenBounds().getCentre());
    }
    // A menu takes an item once it has seen the press released: pressed until seen, released,
    // again while the item is there.
    static void ChooseMenuItem(const juce::String& inText) { ProductTest::ChooseMenuItemByText(inText); }
    void Drag(juce::Point<int> inFrom, juce::Point<int> inTo)
    {
        MoveTo(inFrom);
        ASSERT_TRUE(mPointer.Press());
        for (int step = 1; step <= 8; ++step)
            MoveTo(inFrom + (inTo - inFrom) * step / 8);
        ASSERT_TRUE(mPointer.Release()) << "the release was not seen";
    }
    // The screen's area once two captures 200 ms apart are the same.
    static juce::Image Settled(juce::Rectangle<int> inArea)
    {
        juce::Image shot, last;
        UiSession::RunUntil(
            [&] {
                UiSession::RunFor(200ms);
                shot = Corvane::Test::CaptureScreen(inArea);
                const bool settled = last.isValid() && Corvane::Test::ComparePictures(shot, last, 0).mDifferingPixels == 0;
                last = shot;
                return settled;
            },
            20s);
        return shot;
    }

    Corvane::Test::PointerSeen mPointer;
    ProductTest::ProductInProcess mProduct{48000.0, 256};
    Corvane::VodizivUdo::VuvorViewComp mRoot;
    std::unique_ptr<Corvane::Lumo::LumoUIBuilder> mBuilder;
    fs::path mFolder;
};

} // namespace

TEST_F(TutorialEditorInProduct, AStepWithAZoneAndATextIsWrittenAndPlayed)
{
    // The settings menu opens the editor; its controller hears the panel.
    Click(*Find("Toolbar_Settings_Button"));
    ChooseMenuItem("Open Tuto Editor Window ");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Window() != nullptr && Window()->isShowing(); }, 10s));
    EXPECT_EQ(Window()->getName(), "Tutorial Editor");
    ASSERT_EQ(Controller().mTutorialsFolder.rfind((mFolder / "preset").string() + "/", 0), 0u) << Controller().mTutorialsFolder;
    // The author puts the window below the panel.
    Window()->setBounds(0, 830, 1500, 820);
    ASSERT_TRUE(UiSession::RunUntil([&] { return Content().GetToolbar().isShowing(); }, 10s));
    EXPECT_FALSE(StepEditor().isVisible());

    // Menu, Load, the tutorial.
    Click(Content().GetToolbar().GetMenuButton());
    PointAtMenuItem("Load");
    ChooseMenuItem("06_Authoring");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Controller().mLoaded && StepEditor().isShowing(); }, 10s));
    EXPECT_EQ(Content().GetToolbar().GetTitleLabel().getText(), "06_Authoring");
    ASSERT_EQ(Controller().GetSteps().size(), 1u);

    // A new step after the first, then its zone drawn on the panel around the master section.
    Click(Content().GetNewStepButton());
    ASSERT_EQ(Controller().GetSteps().size(), 2u);
    EXPECT_EQ(Controller().GetCurrentStepPosition(), 2);
    EXPECT_EQ(Content().GetStepList().getNumChildComponents(), 2);
    Click(StepEditor().GetZonesButton());
    Lib::TutoZoneSelection* zones = mBuilder->GetTutoZoneSelection();
    ASSERT_NE(zones, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return zones->isShowing(); }, 10s));
    EXPECT_EQ(StepEditor().GetZonesButton().getButtonText(), "Save Zones");
    const juce::Rectangle<int> knob = Find("Line 2 Level")->getScreenBounds().expanded(12);
    Drag(knob.getTopLeft(), knob.getBottomRight());
    ASSERT_EQ(zones->mZones.size(), 1u);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled({0, 0, 1200, 790}), "tutorials", "editor-zone-on-panel"));
    Click(StepEditor().GetZonesButton());
    EXPECT_FALSE(zones->isVisible());
    EXPECT_EQ(StepEditor().GetZonesButton().getButtonText(), "Zones Selection");
    ASSERT_EQ(Controller().GetCurrentStep()->mZones.size(), 1u);

    // A text with a misspelt word; the check lists it with its suggestions.
    Click(StepEditor().GetAddTextButton());
    ASSERT_EQ(StepEditor().GetSubstepList().getNumChildComponents(), 1);
    auto& row = dynamic_cast<Editor::SubstepComponent&>(*StepEditor().GetSubstepList().getChildComponent(0));
    Click(row.GetTextEditor());
    ASSERT_TRUE(XdoTool({"type", "--delay", "20", "Turn the volumme down."}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return row.GetTextEditor().getText() == "Turn the volumme down."; }, 10s))
        << row.GetTextEditor().getText();
    Click(StepEditor().GetCheckSpellButton());
    ASSERT_EQ(Controller().mSpellWarnings.size(), 1u);
    EXPECT_EQ(Controller().mSpellWarnings[0].rfind("volumme -> ", 0), 0u) << Controller().mSpellWarnings[0];
    EXPECT_NE(Controller().mSpellWarnings[0].find("volume "), std::string::npos) << Controller().mSpellWarnings[0];
    ASSERT_EQ(StepEditor().GetWarningList().getNumChildComponents(), 1);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(Window()->getScreenBounds()), "tutorials", "editor-window"));

    // The sound as it is now becomes the step's preloaded preset, in the tutorials' preset folder
    // (made on the first capture inside the instrument's folder).
    const fs::path presets(Controller().mTutorialsFolder);
    fs::create_directories(presets.parent_path());
    Click(StepEditor().GetSavePresetButton());
    const std::string reference = Controller().mTutorialsSubfolder + "/06_Authoring_Step2";
    EXPECT_EQ(StepEditor().GetPresetLabel().getText(), juce::String::fromUTF8(("Preload preset: " + reference).c_str()));
    EXPECT_TRUE(fs::is_regular_file(presets / "06_Authoring_Step2"));
    EXPECT_EQ(Controller().GetCurrentStep()->mPreset, reference);

    // Save writes the new step; the player then plays it.
    Click(Content().GetToolbar().GetSaveButton());
    const std::string saved = xml_tools::ReadFileToString(Controller().mTutoPath);
    EXPECT_NE(saved.find("<body text=\"Turn the volumme down.\" style=\"header\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<zone x=\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("preset=\"" + reference + "\""), std::string::npos) << saved;
    Click(Content().GetToolbar().GetMenuButton());
    ChooseMenuItem("Run Tuto");
    const auto counter = [&] {
        return dynamic_cast<Lib::DeclarativeUI::SmartComponent&>(*Find("tuto_TextBox_Steps")).GetText();
    };
    ASSERT_TRUE(UiSession::RunUntil([&] { return counter() == "1/2"; }, 10s)) << counter();
    Click(*Find("tuto_TextBox_Next"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return counter() == "2/2"; }, 10s)) << counter();
    auto& focus = dynamic_cast<Lib::TutoFocusComponent&>(*Find("Tutorial_Focus"));
    ASSERT_EQ(focus.GetZones().size(), 1u);
    EXPECT_EQ(focus.GetZones()[0].bounds, Controller().GetCurrentStep()->mZones[0].bounds);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled({0, 0, 1200, 790}), "tutorials", "editor-step-played"));

    // Closing the editor leaves the panel's widgets to themselves: nobody hears their clicks.
    auto& volume = dynamic_cast<Lib::DeclarativeUI::SmartComponent&>(*Find("Master Volume"));
    const size_t listeners = volume.GetListeners().size();
    Window()->closeButtonPressed();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(volume.GetListeners().size(), listeners - 1);
}
