// The GUI of an instrument part built into the product's editor: the part's GUI file fills the
// editor's "Slot <n> View", its toolbar and settings panel move into the editor's places for them,
// the editor's close button takes the part's colours and the part's GUI counts as visible; the
// builds that cannot be made answer false and those that are not needed answer true. The preset
// manager's current part refreshes the part's GUI and the root hears of it. Unloading a part's GUI
// cuts the root's signals off its components and clears the part's visible state.

#include "ProductInProcess.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "lumo/src/controller/LumoController.h"
#include "vodizivudo/src/VST3/ReservedParams.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/ControllerEditor.h"
#include "vodizivudo/src/GUI/VuvorUIBuilder.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>
#include <unistd.h>

using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;
using Corvane::VodizivUdo::ControllerEditor;
using ProductTest::ProductInProcess;

namespace
{

// The editor's places for slot 1 (slot 2 has none).
constexpr const char* kEditorGui = R"(<rootnode><components x="0" y="0" w="600" h="400">
    <smartcomponent title="Slot 1 View" x="0" y="50" w="10" h="10"/>
    <smartcomponent title="Slot 1 Toolbar_Specific" x="0" y="0" w="400" h="40"/>
    <smartcomponent title="Settings Slot 1 Content" x="300" y="50" w="200" h="10"/>
    <button title="Close Instrument View 1" x="420" y="0" w="40" h="40" text="X"/>
  </components></rootnode>)";

// A part's instrument GUI with its toolbar (two buttons reaching x = 90) and settings panel.
constexpr const char* kPartGui = R"(<rootnode>
  <constants><color name="BROWSER_SPEC_COLOR_1" value="FF123456"/><color name="BROWSER_SPEC_COLOR_2" value="FFABCDEF"/></constants>
  <components x="0" y="0" w="300" h="200">
    <smartcomponent title="toolbarfile" x="0" y="0" w="300" h="30">
      <smartcomponent title="Toolbar_Specific" x="0" y="0" w="100" h="24">
        <button title="Part Button A" x="0" y="0" w="40" h="24" text="A"/>
        <button title="Part Button B" x="50" y="0" w="40" h="24" text="B"/>
      </smartcomponent>
    </smartcomponent>
    <smartcomponent title="Settings_Content_Fixed" x="0" y="40" w="300" h="100">
      <smartcomponent title="settingsPanel" x="0" y="0" w="150" h="60"/>
    </smartcomponent>
  </components></rootnode>)";

// A view's popup layer.
constexpr const char* kPopupLayer = R"(
    <toplevel title="Popup" x="40" y="40" w="200" h="120" bg-color="FF23252B">
      <label title="Popup Text" x="10" y="8" w="180" h="20" text="Popup"/>
    </toplevel>)";

// Slots the root's signals reach from outside the editor: what they heard, in order.
struct Heard : Corvane::JuceCorvaneLib::DeclarativeUI::Slots
{
    using Corvane::JuceCorvaneLib::DeclarativeUI::Slots::RegisterSlot;
    std::vector<std::string> mWhat;
};

class SlotGui : public Corvane::Test::UiTest
{
protected:
    SlotGui()
    {
        std::filesystem::create_directories(mFolder);
        std::ofstream(mFolder / "editor_gui.xml") << kEditorGui;
        std::ofstream(mFolder / "TestPart_gui.xml") << kPartGui;
        Corvane::Resources::GetInstance()->AddNewResourcesPath(mFolder.string());
    }
    ~SlotGui() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // The root and slot 0's GUI of kEditorGui.
    void BuildEditor(ControllerEditor& ioEditor)
    {
        ioEditor.CreateViewComponent();
        ioEditor.CreateUIBuilder(0);
        ASSERT_TRUE(ioEditor.GetUIBuilder(0).BuildUI((mFolder / "editor_gui.xml").string(), ""))
            << ioEditor.GetUIBuilder(0).GetLastError();
    }

    const std::filesystem::path mFolder =
        std::filesystem::temp_directory_path() / ("lumo-slot-gui-" + std::to_string(::getpid()));
};

TEST_F(SlotGui, APartsGuiFillsItsViewAndItsToolbarAndSettingsMoveIntoTheEditor)
{
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    auto& controller = *product.mController;
    ControllerEditor editor(controller);
    ASSERT_NO_FATAL_FAILURE(BuildEditor(editor));

    ASSERT_TRUE(editor.BuildSlotGui(1, "TestPart", false, false));
    SmartComponent* view = editor.GetRoot()->FindChild("Slot 1 View", true);
    ASSERT_NE(view, nullptr);
    SmartComponent* content = view->FindChild("Slot 1 View Comp", false);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(view->getBounds(), juce::Rectangle<int>(0, 50, 300, 200));
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    EXPECT_NO_THROW(editor.GetUIBuilder(1));

    // The toolbar sits right in the editor's container, as wide as its buttons reach.
    SmartComponent* container = editor.GetUIBuilder(0).GetSharedComponent("Slot 1 Toolbar_Specific");
    SmartComponent* bar = container->FindChild("Toolbar_Specific", false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getBounds(), juce::Rectangle<int>(400 - 90 - 24 / 4, (40 - 24) / 2, 90, 24));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(editor.GetUIBuilder(1).GetSharedComponent("toolbarfile")->isVisible());
    auto* close = dynamic_cast<Corvane::JuceCorvaneLib::Button*>(
        editor.GetUIBuilder(0).GetSharedComponent("Close Instrument View 1"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetDrawable().mBackground.GetColour(), juce::Colour(0xFF123456u));

    // The settings panel takes the container's width; the container its height.
    SmartComponent* settings = editor.GetUIBuilder(0).GetSharedComponent("Settings Slot 1 Content");
    SmartComponent* panel = settings->FindChild("settingsPanel", false);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(settings->getHeight(), 60);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 200, 60));
    EXPECT_TRUE(controller.IsSlotGuiVisible(1));

    // A second build replaces the first one's content.
    ASSERT_TRUE(editor.BuildSlotGui(1, "TestPart", false, false));
    EXPECT_EQ(view->GetNamedChildren().size(), 1u);

    // No light GUI for a replaced instrument; nothing for an editor without the slot's view, a
    // part without its GUI file, or slot 0.
    EXPECT_TRUE(editor.BuildSlotGui(2, Corvane::JuceCorvaneLib::GetInstrumentName(1, true), true, false));
    EXPECT_FALSE(editor.BuildSlotGui(2, "TestPart", false, false));
    EXPECT_FALSE(controller.IsSlotGuiVisible(2));
    EXPECT_FALSE(editor.BuildSlotGui(1, "NoSuchPart", false, false));
    EXPECT_FALSE(editor.BuildSlotGui(0, "TestPart", false, false));
}

TEST_F(SlotGui, TheCurrentPartRefreshesItsGuiAndTellsTheRoot)
{
    namespace UI = Corvane::JuceCorvaneLib::DeclarativeUI;
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    auto& controller = *product.mController;
    // Before the editor, whose root signals reach it.
    Heard heard;
    heard.RegisterSlot<void(int)>("Edited", UI::e_void_int, [&](int inPart) { heard.mWhat.push_back("edited " + std::to_string(inPart)); });
    heard.RegisterSlot<void(const std::string&)>("Splash", UI::e_void_string, [&](const std::string& inImage) { heard.mWhat.push_back("splash " + inImage); });
    heard.RegisterSlot<void()>("Loaded", UI::e_void_void, [&] { heard.mWhat.push_back("loaded"); });
    heard.RegisterSlot<void()>("Invalid", UI::e_void_void, [&] { heard.mWhat.push_back("invalid"); });
    ControllerEditor editor(controller);
    ASSERT_NO_FATAL_FAILURE(BuildEditor(editor));
    Corvane::JuceCorvaneLib::PresetManager* presets = controller.GetPresetManager();
    ASSERT_NE(presets, nullptr);
    ASSERT_TRUE(presets->HasPresetBrowserController());

    for (const auto& [signal, slot] : {std::pair<const char*, const char*>{"CurrentSlotEdited", "Edited"},
                                       {"CurrentGuiVariation", "Splash"}, {"SlotLoaded", "Loaded"},
                                       {"CurrentGuiBuildInvalid", "Invalid"}})
        ASSERT_TRUE(UI::SignalConnector(*editor.GetRoot(), heard).Connect(signal, slot)) << signal;

    // Not a part, or a part without instrument: nothing.
    presets->EditCurrentPreset().mId.mInstrumentPart1 = 2;
    presets->EditCurrentPreset().mId.mInstrumentPart2 = 0;
    for (const uint32_t part : {0u, 2u, 3u})
        editor.RefreshSlotGui(part);
    EXPECT_TRUE(heard.mWhat.empty());

    // Another instrument in part 1: the GUI the slot showed goes, the splash shows meanwhile;
    // the product's slot 1 holds no instrument, so nothing is built and no build failed.
    ASSERT_TRUE(editor.BuildSlotGui(1, "TestPart", false, false));
    editor.ShowPartEditor(1);
    const std::string splash = "splash images/instrument_splash/" + Corvane::JuceCorvaneLib::GetInstrumentName(2, false) + ".jpg";
    EXPECT_EQ(heard.mWhat, std::vector<std::string>({"edited 1", splash, "loaded", "splash "}));
    EXPECT_TRUE(editor.GetRoot()->FindChild("Slot 1 View", true)->GetNamedChildren().empty());
    EXPECT_THROW(editor.GetUIBuilder(1), std::runtime_error);

    // Without the preset browser's controller the root hears the part, then the refresh throws.
    heard.mWhat.clear();
    presets->SetPresetBrowserController(nullptr);
    EXPECT_THROW(editor.RefreshSlotGui(1), std::runtime_error);
    EXPECT_EQ(heard.mWhat, std::vector<std::string>({"edited 1"}));
}

TEST_F(SlotGui, UnloadingAPartsGuiCutsTheRootOffItAndClearsItsVisibleState)
{
    namespace UI = Corvane::JuceCorvaneLib::DeclarativeUI;
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    auto& controller = *product.mController;
    Heard editorSide;
    editorSide.RegisterSlot<void()>("Loaded", UI::e_void_void, [&] { editorSide.mWhat.push_back("loaded"); });
    ControllerEditor editor(controller);
    ASSERT_NO_FATAL_FAILURE(BuildEditor(editor));
    auto& root = *editor.GetRoot();
    ASSERT_TRUE(UI::SignalConnector(root, editorSide).Connect("SlotLoaded", "Loaded"));
    // Part 1 plays the product's instrument, so it has its reserved parameters.
    controller.ChangeSlotInstrument(1, controller.GetInstrumentId());
    const auto guiVisible =
        controller.GetReservedInternalParamId(Corvane::VodizivUdo::ReservedInternal::kGuiVisible, 1);
    ASSERT_TRUE(guiVisible && controller.FindParameter(*guiVisible) != nullptr);

    // With notify the part's "GUI Visible" goes back to 0; without, only its visible flag does.
    for (const bool notify : {false, true})
    {
        ASSERT_TRUE(editor.BuildSlotGui(1, "TestPart", false, false));
        ASSERT_EQ(controller.GetParamValue(*guiVisible), 1.0f);
        int partHeard = 0;
        SmartComponent* button = editor.GetUIBuilder(1).GetSharedComponent("Part Button A");
        ASSERT_NE(button, nullptr);
        button->RegisterSlot<void()>("Heard", UI::e_void_void, [&] { ++partHeard; });
        ASSERT_TRUE(UI::SignalConnector(root, *button).Connect("SlotLoaded", "Heard"));
        const size_t before = editorSide.mWhat.size();
        root.EmitSlotLoaded();
        ASSERT_EQ(partHeard, 1);

        editor.UnloadSlotGui(1, notify);
        EXPECT_TRUE(std::none_of(root.GetConnections().begin(), root.GetConnections().end(),
                                 [](const auto& inRecord) { return inRecord.first.mSlot == "Heard"; }))
            << notify;
        root.EmitSlotLoaded();
        EXPECT_EQ(partHeard, 1) << notify;
        // The editor's own connection stays.
        EXPECT_EQ(editorSide.mWhat.size(), before + 2) << notify;
        EXPECT_FALSE(controller.IsSlotGuiVisible(1)) << notify;
        EXPECT_EQ(controller.GetParamValue(*guiVisible), notify ? 0.0f : 1.0f) << notify;
        controller.ForceParamValue(Corvane::VodizivUdo::SourceKind::kFramework, *guiVisible,
                                   Corvane::VodizivUdo::ParamValue(1.0f));
    }

    // A terminating controller takes the part's GUI down (its parameters are gone by then).
    ASSERT_TRUE(editor.BuildSlotGui(1, "TestPart", false, false));
    controller.SetEditorView(&editor);
    controller.terminate();
    EXPECT_FALSE(controller.IsSlotGuiVisible(1));
    EXPECT_THROW(editor.GetUIBuilder(1), std::runtime_error);
}

// A part's popup layer opens over the editor's; unloading the part's GUI with its popup open
// leaves neither the popup nor a pointer to the editor's layer behind.
TEST_F(SlotGui, UnloadingAPartsGuiTakesItsOpenPopupAlong)
{
    namespace JCL = Corvane::JuceCorvaneLib;
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    std::string editorGui = kEditorGui, partGui = kPartGui;
    editorGui.insert(editorGui.rfind("</components>"), kPopupLayer);
    partGui.insert(partGui.rfind("</components>"), kPopupLayer);
    std::ofstream(mFolder / "popup_editor_gui.xml") << editorGui;
    std::ofstream(mFolder / "PopupPart_gui.xml") << partGui;
    ControllerEditor editor(*product.mController);
    editor.CreateViewComponent();
    editor.CreateUIBuilder(0);
    ASSERT_TRUE(editor.GetUIBuilder(0).BuildUI((mFolder / "popup_editor_gui.xml").string(), ""))
        << editor.GetUIBuilder(0).GetLastError();
    ASSERT_TRUE(editor.BuildSlotGui(1, "PopupPart", false, false));

    JCL::ATopLevelComponent* editorLayer = editor.GetUIBuilder(0).GetTopLevelPopupLayer();
    JCL::ATopLevelComponent* partLayer = editor.GetUIBuilder(1).GetTopLevelPopupLayer();
    ASSERT_NE(editorLayer, nullptr);
    ASSERT_NE(partLayer, nullptr);
    EXPECT_EQ(partLayer->GetOuterLayer(), editorLayer);
    EXPECT_EQ(editorLayer->GetOuterLayer(), nullptr);
    partLayer->Open();
    ASSERT_TRUE(partLayer->isVisible());
    juce::Component::SafePointer<juce::Component> popup(partLayer), panel(&partLayer->GetPanel());

    editor.UnloadSlotGui(1, false);
    EXPECT_EQ(popup.getComponent(), nullptr);
    EXPECT_EQ(panel.getComponent(), nullptr);
    SmartComponent* view = editor.GetRoot()->FindChild("Slot 1 View", true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getNumChildComponents(), 0);
    EXPECT_THROW(editor.GetUIBuilder(1), std::runtime_error);
    EXPECT_EQ(editorLayer->GetOuterLayer(), nullptr);
    // The editor's own popup still opens.
    editorLayer->Open();
    EXPECT_TRUE(editorLayer->isVisible());
}

} // namespace
