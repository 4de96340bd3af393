// The widget editor over the product's editor: Ctrl+Shift+D opens it with the debug window, the
// template catalogue first; a knob Alt-clicked on the panel shows in its advanced panel with the
// styles it uses and a live preview, and an attribute edited there (Return) changes the knob of
// the preview while the installed file stays as it was. A control a template builds shows as its
// template writes it, with the template's variables, and previews under its title on the panel.

#include "DebugToolsFixture.h"

#include "basictools/Resources.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/debug/WidgetEditor.h"
#include "jucecorvanelib/src/debug/WidgetEditorAdvancedPanel.h"
#include "jucecorvanelib/src/debug/WidgetEditorCatalogPanel.h"
#include "jucecorvanelib/src/debug/WidgetEditorWindow.h"
#include "jucecorvanelib/src/basics/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/CodeBox.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <gtest/gtest.h>

using namespace DebugToolsTest;
using Corvane::JuceCorvaneLib::Debug::WidgetEditorWindow;

namespace
{

class WidgetEditorOverThePanel : public DebugTools
{
protected:
    WidgetEditorWindow* Editor() const { return Tool() != nullptr ? Controller().GetWidgetEditorWindow() : nullptr; }
    SmartComponent* EditorPart(const std::string& inTitle) const
    {
        const auto& components = Editor()->GetUIBuilder()->GetShared().mSharedComponents;
        const auto found = components.find(inTitle);
        return found != components.end() ? found->second : nullptr;
    }
};

std::string InstalledText(const std::string& inFile)
{
    return xml_tools::ReadFileToString(Corvane::Resources::GetInstance()->GetResourcesFolder() + "/" + inFile);
}

} // namespace

TEST_F(WidgetEditorOverThePanel, CtrlShiftDOpensItWithTheDebugWindowOnTheTemplateCatalogue)
{
    Click(*Find("Master Title"));
    Type("ctrl+shift+d");
    ASSERT_TRUE(WaitFor([&] { return Editor() != nullptr && Editor()->isShowing() && Tool()->isShowing(); }))
        << (Tool() != nullptr) << (Editor() != nullptr) << (Editor() != nullptr ? Editor()->GetUIBuilder()->GetLastError() : "");
    EXPECT_EQ(Editor()->getName(), "Widget Editor");
    Editor()->setTopLeftPosition(620, 800);
    EXPECT_TRUE(EditorPart("catalog-panel")->isVisible());
    EXPECT_FALSE(EditorPart("advanced-editor-panel")->isVisible());
    EXPECT_FALSE(EditorPart("side-panel")->isVisible());
    // One tile a category, titled by it.
    const auto* catalog = Editor()->GetWidgetEditor()->GetCatalogPanel()->GetCatalog();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->mCounts.size(), 3u);
    EXPECT_EQ(catalog->mCounts[0], 2);
    // Each category's tile shows its first template built by the plug-in's builder.
    for (const char* widget : {"Button Template", "Knob Template"})
    {
        bool shown = false;
        for (const auto& entry : catalog->mTemplates)
            if (entry.mTile != nullptr && entry.mTile->isShowing())
                shown = shown || entry.mTile->GetPreviewArea().FindChild(widget, true) != nullptr;
        EXPECT_TRUE(shown) << widget << " " << catalog->mTemplates[0].mTile->GetPreviewArea().GetText();
    }
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(Editor()->getScreenBounds()), "debugtools", "widget-editor-catalogue"));

    // Closed, the button opens a new one.
    Editor()->closeButtonPressed();
    EXPECT_EQ(Editor(), nullptr);
    Click(Controller().GetWidgetEditorButton());
    ASSERT_TRUE(WaitFor([&] { return Editor() != nullptr && Editor()->isShowing(); }));
}

TEST_F(WidgetEditorOverThePanel, AnAttributeEditedInTheAdvancedPanelChangesThePickedKnobsPreview)
{
    Builder().OpenDebugWindow(true);
    ASSERT_NE(Editor(), nullptr);
    ASSERT_NE(EditorPart("open-advanced-editor-panel-button"), nullptr) << Editor()->GetUIBuilder()->GetLastError();
    // It opened under the debug window: moved below the panel, as a drag of its title bar would.
    Editor()->setTopLeftPosition(620, 800);
    Click(*EditorPart("open-advanced-editor-panel-button"));
    ASSERT_TRUE(WaitFor([&] { return EditorPart("advanced-editor-panel")->isShowing(); }));
    auto& advanced = *Editor()->GetWidgetEditor()->GetAdvancedPanel();
    EXPECT_EQ(advanced.GetPreviewer().GetText(), "No widget to show");

    Click(*Find("Master Volume"), "alt");
    ASSERT_TRUE(WaitFor([&] { return !advanced.GetWidgetXml().empty(); }));
    EXPECT_NE(advanced.GetWidgetXml().find("<softknob title=\"Master Volume\""), std::string::npos) << advanced.GetWidgetXml();
    EXPECT_EQ(advanced.GetSourceFile(), "panel/master.xml");
    ASSERT_EQ(advanced.GetStyleTexts().size(), 2u);
    EXPECT_NE(advanced.GetStyleTexts()[0].find("title=\"Large Knob:Knob\""), std::string::npos);
    EXPECT_NE(advanced.GetStyleTexts()[1].find("title=\"Knob\""), std::string::npos);
    EXPECT_EQ(EditorPart("style-editor-button-notifications")->GetText(), "2");
    EXPECT_EQ(EditorPart("component-editor-filename")->GetText(), "panel/master.xml");
    ASSERT_TRUE(WaitFor([&] { return advanced.GetPreviewer().FindChild("Master Volume", true) != nullptr; }))
        << advanced.GetPreviewer().GetText();
    SmartComponent& preview = advanced.GetPreviewer();
    EXPECT_EQ(preview.FindChild("Master Volume", true)->getWidth(), 64);
    EXPECT_EQ(preview.getBounds(), juce::Rectangle<int>(16, 16, 360, 360)) << "the build keeps the previewer in place";
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(preview.getScreenBounds()), "debugtools", "widget-preview-knob"));

    // The knob drawn larger and orange.
    const std::string installed = InstalledText("panel/master.xml");
    // The panel had the keyboard for the Alt-click: the widget editor's window takes it back.
    Editor()->toFront(true);
    Click(advanced.GetComponentEditor());
    ASSERT_TRUE(WaitFor([&] { return advanced.GetComponentEditor().GetEditor().hasKeyboardFocus(false); }))
        << advanced.GetComponentEditor().GetEditor().isVisible() << advanced.GetComponentEditor().IsEditable()
        << (juce::Component::getCurrentlyFocusedComponent() != nullptr ? juce::Component::getCurrentlyFocusedComponent()->getName() : "none");
    Type("ctrl+a");
    ASSERT_TRUE(Corvane::Test::XdoTool(
        {"type", "<softknob title=\"Master Volume\" param=\"MasterVolume\" x=\"13\" y=\"0\" w=\"160\" h=\"160\" "
                 "predefined-style=\"Large Knob\" fg-color=\"FFFF8A00\"/>"}));
    Type("Return");
    ASSERT_TRUE(WaitFor([&] {
        const juce::Component* knob = preview.FindChild("Master Volume", true);
        return knob != nullptr && knob->getWidth() == 160;
    })) << advanced.GetComponentEditor().GetEntryText() << "\n" << advanced.GetWidgetXml() << "\n" << preview.GetText();
    const juce::Image edited = Settled(preview.getScreenBounds());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(edited, "debugtools", "widget-preview-knob-edited"));
    int orange = 0;
    for (int y = 0; y < edited.getHeight(); ++y)
        for (int x = 0; x < edited.getWidth(); ++x)
        {
            const juce::Colour c = edited.getPixelAt(x, y);
            orange += c.getRed() > 200 && c.getGreen() > 100 && c.getGreen() < 170 && c.getBlue() < 60;
        }
    EXPECT_GT(orange, 200) << "no orange ring";
    EXPECT_EQ(InstalledText("panel/master.xml"), installed);
}

namespace
{

class WidgetEditorOnItsAdvancedPanel : public WidgetEditorOverThePanel
{
protected:
    // The widget editor on its advanced panel, below the panel, as a drag of its title bar puts it.
    Corvane::JuceCorvaneLib::Debug::WidgetEditorAdvancedPanel& OpenAdvancedPanel()
    {
        Builder().OpenDebugWindow(true);
        Editor()->setTopLeftPosition(620, 800);
        Click(*EditorPart("open-advanced-editor-panel-button"));
        EXPECT_TRUE(WaitFor([&] { return EditorPart("advanced-editor-panel")->isShowing(); }));
        return *Editor()->GetWidgetEditor()->GetAdvancedPanel();
    }
};

} // namespace

TEST_F(WidgetEditorOnItsAdvancedPanel, AControlATemplateBuiltShowsAsItsTemplateWritesItWithItsVariablesResolved)
{
    auto& advanced = OpenAdvancedPanel();
    // Built by the envelopes' template of panel/envelopes.xml for the second line.
    Click(*Find("Line 2 Amp Env ADSR"), "alt");
    ASSERT_TRUE(WaitFor([&] { return !advanced.GetWidgetXml().empty(); })) << advanced.GetPreviewer().GetText();
    EXPECT_EQ(advanced.GetWidgetXml().find("<button title=\"Line ${line} ${envelope} Env ADSR\""), 0u)
        << advanced.GetWidgetXml();
    EXPECT_EQ(advanced.GetSourceFile(), "panel/envelopes.xml");
    EXPECT_EQ(advanced.GetVariables(), (std::map<std::string, std::string>{{"${envelope}", "Amp"}, {"${line}", "2"}, {"${other}", "1"}}));
    ASSERT_EQ(advanced.GetStyleTexts().size(), 2u);
    EXPECT_NE(advanced.GetStyleTexts()[0].find("title=\"Mode Tab:Line Switch\""), std::string::npos);
    // The preview's button carries the title the panel's has.
    ASSERT_TRUE(WaitFor([&] { return advanced.GetPreviewer().FindChild("Line 2 Amp Env ADSR", true) != nullptr; }))
        << advanced.GetPreviewer().GetText();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(advanced.GetPreviewer().getScreenBounds()), "debugtools",
                                              "widget-preview-template-button"));
}
