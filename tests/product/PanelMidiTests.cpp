// The MIDI page of the product's panel as the bundle ships it, used with the X server's pointer and
// keys while the host sends the controllers: a knob learned shows as a row of the assignment list,
// the row's range narrows what its controller does to the parameter, deleting the row stops the
// controller, and a configuration saved under a name comes back with the same rows in a fresh
// instance.

#include "PanelInProcess.h"
#include "PanelMenus.h"

#include "jucecorvanelib/src/Midi/ui/CorvaneToolbarMidiConfig.h"
#include "jucecorvanelib/src/Midi/ui/MidiAssignmentResultList.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using Corvane::JuceCorvaneLib::CorvaneToolbarMidiConfig;
using Corvane::JuceCorvaneLib::MidiAssignmentResultList;
using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;

namespace
{

// The user's MIDI configurations of this test's own, before any instance looks for its folders.
class PrivateUserFolders : public ::testing::Environment
{
public:
    PrivateUserFolders()
    {
        char folder[] = "/tmp/lumo-panel-midi-XXXXXX";
        if (::mkdtemp(folder) != nullptr)
            mFolder = folder;
        ::setenv("XDG_DATA_HOME", mFolder.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder + "/config").c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

private:
    std::string mFolder;
};
::testing::Environment* const kFolders = ::testing::AddGlobalTestEnvironment(new PrivateUserFolders);

constexpr uint8_t kFirstController = 30;
constexpr uint8_t kSecondController = 31;

class PanelMidi : public ProductTest::PanelInProcess
{
protected:
    MidiAssignmentResultList& List(juce::Component& inRoot)
    {
        auto* list = dynamic_cast<MidiAssignmentResultList*>(
            dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent&>(inRoot).FindChild("MIDI Assignments",
                                                                                                   true));
        EXPECT_NE(list, nullptr);
        return *list;
    }
    // The host sends the controller in a block.
    void SendController(ProductTest::ProductInProcess& ioProduct, uint8_t inController, uint8_t inValue)
    {
        ioProduct.Play(2, 256, {{0, {0xB0, inController, inValue}}});
        UiSession::RunFor(50ms);
    }
    // Where the controller moves the parameter from where it stands (in an offline render a
    // controller takes its parameter over at once).
    double Drive(ProductTest::ProductInProcess& ioProduct, const std::string& inParam, uint8_t inController,
                 uint8_t inValue)
    {
        SendController(ioProduct, inController, inValue);
        return ioProduct.mPlugin->GetController()->getParamNormalized(Id(inParam));
    }
    // Learn mode on, a click on the knob, the controller moved: the list shows its row.
    void Learn(const std::string& inKnob, const std::string& inParam, uint8_t inController)
    {
        auto& controller = *mProduct.mController;
        if (!controller.IsMidiLearnModeOn())
            Click("MIDI Learn Switch");
        ASSERT_TRUE(UiSession::RunUntil([&] { return controller.IsMidiLearnModeOn(); }, 20s));
        Click(inKnob);
        ASSERT_TRUE(UiSession::RunUntil([&] { return controller.MIDICCAssignmentParamChanged() == Id(inParam); }, 20s));
        SendController(mProduct, inController, 64);
        ASSERT_TRUE(UiSession::RunUntil(
            [&] { return controller.GetParamAssignedToController(inController, 0) == Id(inParam); }, 20s));
    }
    // The controller cell as it reads: its editor's text, or what the empty editor shows.
    static std::string Controller(MidiAssignmentResultList& inList, int inRow)
    {
        const auto& editor = inList.mRows[size_t(inRow)].ccEditor;
        if (editor == nullptr)
            return inList.GetCellText(inRow, 1);
        const std::string text = editor->GetText();
        return text.empty() ? editor->GetEditor().getTextToShowWhenEmpty().toStdString() : text;
    }
    // Each row as it reads: channel, controller, parameter, minimum and maximum.
    static std::vector<std::string> Rows(MidiAssignmentResultList& inList)
    {
        inList.RefreshPendingRow();
        std::vector<std::string> rows;
        for (int row = 0; row < inList.GetRowCount(); ++row)
        {
            const auto& entry = inList.mRows[size_t(row)];
            rows.push_back(inList.GetCellText(row, 0) + " | " + Controller(inList, row) + " | " +
                           inList.GetCellText(row, 2) + " | " + (entry.minSlider ? entry.minSlider->GetText() : "") +
                           " | " + (entry.maxSlider ? entry.maxSlider->GetText() : ""));
        }
        return rows;
    }
    void OpenMidiPage(juce::Component& inRoot)
    {
        ClickIn(inRoot, "MIDI Page Button");
        ASSERT_TRUE(UiSession::RunUntil([&] { return FindIn(inRoot, "MIDI Page")->isShowing(); }, 20s));
    }
    juce::Component* FindIn(juce::Component& inRoot, const std::string& inTitle)
    {
        return dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent&>(inRoot).FindChild(inTitle, true);
    }
    void ClickIn(juce::Component& inRoot, const std::string& inTitle)
    {
        juce::Component* component = FindIn(inRoot, inTitle);
        ASSERT_NE(component, nullptr) << inTitle;
        ProductTest::PointAt(component->getScreenBounds().getCentre());
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
    // "Save Current Config As... " from the menu, the name typed in the save popup.
    void SaveConfigAs(const std::string& inName)
    {
        ChooseConfigMenuEntry(mRoot, "Save Current Config As... ");
        ASSERT_TRUE(UiSession::RunUntil([&] { return Find("MidiSavePopup")->isShowing(); }, 20s));
        // The name field takes the keys once it is being edited.
        auto& nameEditor = dynamic_cast<Corvane::JuceCorvaneLib::TextBox&>(*Find("Save MidiConfig Name Editor"));
        ASSERT_TRUE(UiSession::RunUntil([&] { return nameEditor.IsEditing(); }, 20s));
        Click("Save MidiConfig Name Editor");
        ASSERT_TRUE(UiSession::RunUntil([&] { return nameEditor.GetEditor().hasKeyboardFocus(true); }, 20s));
        ASSERT_TRUE(XdoTool({"key", "ctrl+a"}));
        ASSERT_TRUE(XdoTool({"type", inName}));
        ASSERT_TRUE(XdoTool({"key", "Return"}));
        auto& configs = mProduct.mController->GetMidiConfigs();
        ASSERT_TRUE(UiSession::RunUntil([&] { return configs.GetCurrentMidiConfigName() == inName; }, 20s))
            << configs.GetCurrentMidiConfigName() << " [" << nameEditor.GetEntryText() << "]";
    }
    // The file chooser the toolbar opened (the toolkit's own: the system has no chooser of its
    // own here): the path typed into its file name field, then Return.
    static void AnswerFileChooser(const std::string& inPath)
    {
        juce::FileChooserDialogBox* dialog = nullptr;
        ASSERT_TRUE(UiSession::RunUntil(
            [&] {
                for (int i = 0; i < juce::Desktop::getInstance().getNumComponents() && dialog == nullptr; ++i)
                    dialog = dynamic_cast<juce::FileChooserDialogBox*>(juce::Desktop::getInstance().getComponent(i));
                return dialog != nullptr && dialog->isShowing();
            },
            20s));
        juce::TextEditor* field = nullptr;
        std::function<void(juce::Component&)> look = [&](juce::Component& inComponent) {
            for (juce::Component* child : inComponent.getChildren())
            {
                if (auto* editor = dynamic_cast<juce::TextEditor*>(child); editor != nullptr && editor->isShowing())
                    field = editor;
                look(*child);
            }
        };
        look(*dialog);
        ASSERT_NE(field, nullptr);
        ProductTest::PointAt(field->getScreenBounds().getCentre());
        ASSERT_TRUE(XdoTool({"click", "1"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return field->hasKeyboardFocus(false); }, 20s));
        ASSERT_TRUE(XdoTool({"key", "ctrl+a"}));
        ASSERT_TRUE(XdoTool({"type", inPath}));
        // A path takes the chooser to its folder with the file chosen; Return again confirms it.
        ASSERT_TRUE(XdoTool({"key", "Return"}));
        const juce::String name = juce::File(inPath).getFileName();
        ASSERT_TRUE(UiSession::RunUntil([&] { return field->getText() == name; }, 20s)) << field->getText();
        const juce::Component::SafePointer<juce::Component> shown(dialog);
        ASSERT_TRUE(XdoTool({"key", "Return"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return shown == nullptr || !shown->isShowing(); }, 20s));
    }
    // Opens the toolbar's menu and clicks the entry that opens a window (the click is not repeated
    // into it).
    void ChooseConfigMenuEntryOpeningAWindow(const std::string& inEntry)
    {
        Click("Toolbar_MidiConfig_MidiMenu");
        ProductTest::ChooseMenuItemByText(inEntry);
    }
    // Opens the toolbar's menu and clicks the entry.
    void ChooseConfigMenuEntry(juce::Component& inRoot, const std::string& inEntry)
    {
        auto* toolbar = dynamic_cast<CorvaneToolbarMidiConfig*>(FindIn(inRoot, "MIDI Config Toolbar"));
        ASSERT_NE(toolbar, nullptr);
        const juce::PopupMenu menu = toolbar->BuildMenu();
        ClickIn(inRoot, "Toolbar_MidiConfig_MidiMenu");
        ProductTest::ChooseMenuEntry(inRoot, menu, inEntry);
    }
};

} // namespace

TEST_F(PanelMidi, ALearnedKnobIsARowWhoseRangeAndDeletionTheControllerFollowsAndItsConfigurationComesBack)
{
    OpenMidiPage(mRoot);
    MidiAssignmentResultList& list = List(mRoot);
    // The generic layout's rows, then none with the empty configuration chosen.
    const std::vector<std::string> genericRows = Rows(list);
    EXPECT_EQ(genericRows.front(), "1 | 1 | Vibrato Depth | 0 st | 12.00 st");
    std::vector<uint8_t> genericState;
    ASSERT_TRUE(mProduct.mPlugin->GetState(genericState));
    ChooseConfigMenuEntry(mRoot, "Empty");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).empty(); }, 20s)) << Rows(list).size();

    Learn("Line 1 DCW", "Osc1_DCWBase", kFirstController);
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).size() == 1; }, 20s));
    EXPECT_EQ(list.GetCellText(0, 0), "1");
    EXPECT_EQ(list.mRows[0].cc, kFirstController);
    EXPECT_EQ(list.mRows[0].paramId, int32_t(Id("Osc1_DCWBase")));
    Click("MIDI Learn Switch");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mProduct.mController->IsMidiLearnModeOn(); }, 20s));

    // The whole range first; then the maximum dragged half-way down: the top of the controller
    // reaches half the parameter's range (in steps of 1/127).
    EXPECT_NEAR(Drive(mProduct, "Osc1_DCWBase", kFirstController, 127), 1.0, 1e-6);
    EXPECT_NEAR(Drive(mProduct, "Osc1_DCWBase", kFirstController, 0), 0.0, 1e-6);
    const juce::Point<int> max = list.mRows[0].maxSlider->getScreenBounds().getCentre();
    Drag(max, max + juce::Point<int>(0, 50));
    const auto range = [&] {
        return mProduct.mController->GetMidiConfigs().GetCCAssignment(kFirstController, 0, false);
    };
    ASSERT_TRUE(UiSession::RunUntil([&] { return std::fabs(range().max - 64.0f / 127.0f) < 1e-4f; }, 20s))
        << range().max;
    EXPECT_NEAR(Drive(mProduct, "Osc1_DCWBase", kFirstController, 127), 64.0 / 127.0, 1e-4);
    EXPECT_NEAR(Drive(mProduct, "Osc1_DCWBase", kFirstController, 64), 64.0 / 127.0 * 64.0 / 127.0, 1e-4);

    Learn("Line 1 Level", "Osc1_AMPEGLevel", kSecondController);
    Click("MIDI Learn Switch");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).size() == 2; }, 20s));
    const std::vector<std::string> saved = Rows(list);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("MIDI Page")->getScreenBounds()), "product",
                                              "panel-midi-rows", {16, 0.01}));

    // States restored while the page is closed: opened again, it shows each state's rows, the last
    // as the same restore shows them on the open page (the pointer away from the page).
    std::vector<uint8_t> learnedState;
    ASSERT_TRUE(mProduct.mPlugin->GetState(learnedState));
    ASSERT_TRUE(mProduct.mPlugin->SetState(learnedState));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list) == saved; }, 20s));
    const juce::Point<int> away = Find("MIDI Page")->getScreenBounds().getBottomRight() + juce::Point<int>(20, 20);
    ProductTest::PointAt(away);
    const juce::Image restoredOnOpenPage = SettledPicture(Find("MIDI Page")->getScreenBounds());
    for (const auto& [state, rows] : {std::pair{&genericState, &genericRows}, std::pair{&learnedState, &saved}})
    {
        Click("MIDI Page Close");
        ASSERT_TRUE(UiSession::RunUntil([&] { return !Find("MIDI Page")->isShowing(); }, 20s));
        ASSERT_TRUE(mProduct.mPlugin->SetState(*state));
        OpenMidiPage(mRoot);
        ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list) == *rows; }, 20s)) << Rows(list).size();
    }
    ProductTest::PointAt(away);
    EXPECT_TRUE(Corvane::Test::PicturesMatch(SettledPicture(Find("MIDI Page")->getScreenBounds()), restoredOnOpenPage,
                                             "product", "panel-midi-rows-restored-closed", {16, 0.01}));

    // Saved under a name of its own.
    SaveConfigAs("Live Set");
    auto& configs = mProduct.mController->GetMidiConfigs();
    EXPECT_TRUE(configs.HasMidiConfig({"Live Set", false}));
    EXPECT_FALSE(Find("MidiSavePopup")->isVisible());

    // The row deleted (selected, then the delete key): its controller no longer moves the knob.
    const juce::Rectangle<int> first = list.getScreenBounds().withHeight(list.GetRowHeight());
    ProductTest::PointAt({first.getX() + first.getWidth() / 2, first.getCentreY()});
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return list.GetSelectedRows() == std::vector<int>{0}; }, 20s));
    ASSERT_TRUE(XdoTool({"key", "Delete"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).size() == 1; }, 20s));
    EXPECT_EQ(list.mRows[0].paramId, int32_t(Id("Osc1_AMPEGLevel")));
    const double before = HostValue("Osc1_DCWBase");
    EXPECT_NEAR(Drive(mProduct, "Osc1_DCWBase", kFirstController, 127), before, 1e-6);

    // A fresh instance loads the saved configuration with the same rows, and its controller
    // drives the knob over the saved range.
    mRoot.removeFromDesktop();
    ProductTest::ProductInProcess fresh(48000.0, 256);
    ASSERT_TRUE(fresh.mPlugin);
    Corvane::VodizivUdo::VuvorViewComp root;
    Corvane::Lumo::LumoUIBuilder builder(*fresh.mController, &root, 0);
    ASSERT_TRUE(builder.BuildUI(ProductTest::ProductBundle() + "/Contents/Resources/Lumo V_gui.xml", ""))
        << builder.GetLastError();
    root.setTopLeftPosition(0, 0);
    root.addToDesktop(0);
    root.setVisible(true);
    UiSession::RunFor(300ms);
    OpenMidiPage(root);
    EXPECT_NE(fresh.mController->GetMidiConfigs().GetCurrentMidiConfigName(), "Live Set");
    ChooseConfigMenuEntry(root, "Live Set");
    ASSERT_TRUE(UiSession::RunUntil(
        [&] { return fresh.mController->GetMidiConfigs().GetCurrentMidiConfigName() == "Live Set"; }, 20s));
    EXPECT_EQ(Rows(List(root)), saved);
    SendController(fresh, kFirstController, 0);
    SendController(fresh, kFirstController, 127);
    EXPECT_NEAR(fresh.mPlugin->GetController()->getParamNormalized(Id("Osc1_DCWBase")), 64.0 / 127.0, 1e-4);
    root.removeFromDesktop();
}

// A configuration edited and not saved: choosing another asks first, with "Save As", "Discard"
// and "Cancel" on the panel's message popup; only "Discard" performs the choice.
TEST_F(PanelMidi, ChoosingAnotherConfigurationOverUnsavedChangesAsksSaveAsDiscardOrCancel)
{
    OpenMidiPage(mRoot);
    MidiAssignmentResultList& list = List(mRoot);
    auto& configs = mProduct.mController->GetMidiConfigs();
    const std::string generic = configs.GetCurrentMidiConfigName();
    const std::vector<std::string> genericRows = Rows(list);
    ChooseConfigMenuEntry(mRoot, "Empty");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).empty(); }, 20s));
    Learn("Line 1 DCW", "Osc1_DCWBase", kFirstController);
    Click("MIDI Learn Switch");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).size() == 1; }, 20s));
    ASSERT_TRUE(configs.GetCurrentMidiConfig(false).modified);
    const std::string edited = configs.GetCurrentMidiConfigName();

    // The menu marks the controller's default configuration.
    auto* toolbar = dynamic_cast<CorvaneToolbarMidiConfig*>(Find("MIDI Config Toolbar"));
    ASSERT_NE(toolbar, nullptr);
    const std::string entry =
        ProductTest::MenuEntryIndex(toolbar->BuildMenu(), generic) >= 0 ? generic : generic + " (default)";
    const auto ask = [&] {
        ChooseConfigMenuEntry(mRoot, entry);
        ASSERT_TRUE(UiSession::RunUntil([&] { return Find("MessagePopup")->isShowing(); }, 20s));
    };
    ask();
    if (HasFatalFailure())
        return;
    const auto text = [&](const char* inTitle) {
        return dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent&>(*Find(inTitle)).GetText();
    };
    std::vector<std::string> answers;
    for (const char* button : {"MessagePopup Buttons 1", "MessagePopup Buttons 2", "MessagePopup Buttons 3"})
        answers.push_back(Find(button)->isVisible() ? text(button) : "(hidden)");
    EXPECT_EQ(answers, (std::vector<std::string>{"Save As", "Discard", "Cancel"}));
    EXPECT_NE(text("MessagePopup Message").find("Unsaved changes on the current MIDI config will be lost."),
              std::string::npos);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("MessagePopup")->getScreenBounds()), "product",
                                              "panel-midi-unsaved-warning", {16, 0.01}));

    // Cancel: nothing changes.
    Click("MessagePopup Buttons 3");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Find("MessagePopup")->isShowing(); }, 20s));
    UiSession::RunFor(100ms);
    EXPECT_EQ(configs.GetCurrentMidiConfigName(), edited);
    EXPECT_EQ(Rows(list).size(), 1u);

    // Save As: the save popup with the configuration's name; the choice is not made.
    ask();
    Click("MessagePopup Buttons 1");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Find("MidiSavePopup")->isShowing(); }, 20s));
    EXPECT_FALSE(Find("MessagePopup")->isShowing());
    EXPECT_EQ(dynamic_cast<Corvane::JuceCorvaneLib::TextBox&>(*Find("Save MidiConfig Name Editor")).GetEntryText(), edited);
    Click("MidiConfig Save Buttons Cancel");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Find("MidiSavePopup")->isShowing(); }, 20s));
    EXPECT_EQ(configs.GetCurrentMidiConfigName(), edited);

    // Discard: the chosen configuration with its rows.
    ask();
    Click("MessagePopup Buttons 2");
    ASSERT_TRUE(UiSession::RunUntil([&] { return configs.GetCurrentMidiConfigName() == generic; }, 20s));
    EXPECT_FALSE(Find("MessagePopup")->isShowing());
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list) == genericRows; }, 20s)) << Rows(list).size();
}

// A configuration exported to a file, deleted, and imported from that file again: the same rows
// under its name.
TEST_F(PanelMidi, AnExportedConfigurationDeletedAndImportedAgainHasItsRows)
{
    OpenMidiPage(mRoot);
    MidiAssignmentResultList& list = List(mRoot);
    auto& configs = mProduct.mController->GetMidiConfigs();
    ChooseConfigMenuEntry(mRoot, "Empty");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).empty(); }, 20s));
    Learn("Line 1 DCW", "Osc1_DCWBase", kFirstController);
    Click("MIDI Learn Switch");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).size() == 1; }, 20s));
    SaveConfigAs("Stage");
    const std::vector<std::string> saved = Rows(list);

    const std::filesystem::path folder = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "exports";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Stage.xml";
    ChooseConfigMenuEntryOpeningAWindow("Export Current Config");
    AnswerFileChooser(file.string());
    ASSERT_TRUE(UiSession::RunUntil([&] { return std::filesystem::is_regular_file(file); }, 20s));

    ChooseConfigMenuEntry(mRoot, "Delete Current Config");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Find("MessagePopup")->isShowing(); }, 20s));
    Click("MessagePopup Buttons 1");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !configs.HasMidiConfig({"Stage", false}); }, 20s));
    EXPECT_NE(configs.GetCurrentMidiConfigName(), "Stage");

    ChooseConfigMenuEntryOpeningAWindow("Import Config");
    AnswerFileChooser(file.string());
    ASSERT_TRUE(UiSession::RunUntil([&] { return configs.GetCurrentMidiConfigName() == "Stage"; }, 20s))
        << configs.GetCurrentMidiConfigName();
    EXPECT_TRUE(configs.HasMidiConfig({"Stage", false}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list) == saved; }, 20s)) << Rows(list).size();
}

// A knob chosen for learning shows as a row with no controller ("-"); a number typed into its CC
// cell and Return give the knob that controller on the first channel, as moving it would.
TEST_F(PanelMidi, AControllerTypedIntoALearnTargetsRowIsTakenOnReturn)
{
    OpenMidiPage(mRoot);
    MidiAssignmentResultList& list = List(mRoot);
    ChooseConfigMenuEntry(mRoot, "Empty");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).empty(); }, 20s));
    auto& controller = *mProduct.mController;
    Click("MIDI Learn Switch");
    ASSERT_TRUE(UiSession::RunUntil([&] { return controller.IsMidiLearnModeOn(); }, 20s));
    Click("Line 1 DCW");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).size() == 1 && Rows(list).front().rfind("- | - | Line 1 DCW", 0) == 0; }, 20s))
        << (Rows(list).empty() ? "" : Rows(list).front());
    ASSERT_NE(list.mRows[0].ccEditor, nullptr);

    // Clicked, typed, Return.
    ProductTest::PointAt(list.mRows[0].ccEditor->getScreenBounds().getCentre());
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return list.mRows[0].ccEditor->GetEditor().hasKeyboardFocus(true); }, 20s));
    ASSERT_TRUE(XdoTool({"type", "74"}));
    ASSERT_TRUE(XdoTool({"key", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return controller.GetParamAssignedToController(74, 0) == Id("Osc1_DCWBase"); }, 20s));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Rows(list).size() == 1 && Rows(list).front().rfind("1 | 74 | Line 1 DCW", 0) == 0; }, 20s))
        << (Rows(list).empty() ? "" : Rows(list).front());
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{0});
    // (The rebuilt cell may keep the faint hover tint of the pointer that typed into it.)
    ProductTest::PointAt(Find("MIDI Page")->getScreenBounds().getBottomRight() + juce::Point<int>(20, 20));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(SettledPicture(Find("MIDI Page")->getScreenBounds()), "product",
                                              "panel-midi-typed-controller", {24, 0.01}));

    // The controller drives the knob over its whole range, once it has met the knob's value.
    Click("MIDI Learn Switch");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !controller.IsMidiLearnModeOn(); }, 20s));
    SendController(mProduct, 74, 64);
    EXPECT_NEAR(Drive(mProduct, "Osc1_DCWBase", 74, 127), 1.0, 1e-6);
    EXPECT_NEAR(Drive(mProduct, "Osc1_DCWBase", 74, 0), 0.0, 1e-6);
}

// The default configuration's rows and the host call the knobs as the panel captions them.
TEST_F(PanelMidi, TheDefaultRowsAndTheHostNameTheKnobsAsThePanelDoes)
{
    const std::pair<const char*, const char*> names[] = {{"Portamento", "Glide"},
                                                         {"Osc1_DCWBase", "Line 1 DCW"},
                                                         {"Osc2_DCWBase", "Line 2 DCW"},
                                                         {"Osc1_AMPEGLevel", "Line 1 Level"},
                                                         {"Osc2_AMPEGLevel", "Line 2 Level"}};
    Steinberg::Vst::IEditController& host = *mProduct.mPlugin->GetController();
    for (const auto& [param, name] : names)
    {
        Steinberg::Vst::ParameterInfo info{};
        bool found = false;
        for (int32_t i = 0; i < host.getParameterCount() && !found; ++i)
            found = host.getParameterInfo(i, info) == Steinberg::kResultOk && info.id == Id(param);
        ASSERT_TRUE(found) << param;
        std::string title;
        for (const Steinberg::char16* c = info.title; *c != 0; ++c)
            title.push_back(char(*c));
        EXPECT_EQ(title, name) << param;
    }
    OpenMidiPage(mRoot);
    std::vector<std::string> rows;
    const auto glide = [&] {
        rows = Rows(List(mRoot));
        return std::any_of(rows.begin(), rows.end(), [](const std::string& inRow) { return inRow.rfind("1 | 5 | Glide |", 0) == 0; });
    };
    EXPECT_TRUE(UiSession::RunUntil(glide, 20s)) << ::testing::PrintToString(rows);
}
