// The product's builder over the product's controller, on a private X server: the product's
// elements come from its hooks (and nothing else does), the line manager's buttons turn line 2
// on as one edit the engine plays, the effect slot's names follow the host, and the waveform
// display draws the cycles the engine reports.

#include "GestureChecks.h"
#include "ProductInProcess.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "lumo/src/controller/gui/LumoWaveformDisplay.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using Corvane::JuceCorvaneLib::Button;
using Corvane::Lumo::LumoUIBuilder;
using Corvane::VodizivUdo::VuvorViewComp;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kProductBindingTestsRate = 48000.0;
constexpr int32_t kProductBindingTestsBlock = 256;

class ProductBinding : public Corvane::Test::DisplayTest
{
protected:
    // A GUI file of the components and actions, in the test's own temporary folder.
    std::string Write(const std::string& inComponents, const std::string& inActions = {})
    {
        const auto folder = std::filesystem::temp_directory_path() / ("product-binding-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        mFolder = folder;
        const auto file = folder / "view_gui.xml";
        std::ofstream(file) << R"(<rootnode><components x="0" y="0" w="400" h="200" bg-color="FF1B1E24">)"
                            << inComponents << "</components><actions>" << inActions << "</actions></rootnode>";
        return file.string();
    }
    ~ProductBinding() override
    {
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder);
    }
    std::filesystem::path mFolder;
};

std::string ErrorOf(const std::function<void()>& inBody)
{
    try
    {
        inBody();
    }
    catch (const std::exception& error)
    {
        const std::string text = error.what();
        return text.substr(0, text.rfind('('));
    }
    return "(none)";
}

// Counts the clicks its components report.
struct ClickCounter : Corvane::JuceCorvaneLib::DeclarativeUI::ISmartComponentListener
{
    void onSmartComponentClicked(Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        ++mClicks;
    }
    int mClicks = 0;
};

// A click of the X server's own mouse at the point of the view, until the component there
// (which the counter listens to) has handled it.
void Click(juce::Component& inView, juce::Point<int> inPoint, ClickCounter& ioCounter)
{
    const int before = ioCounter.mClicks;
    const auto at = inView.localPointToGlobal(inPoint);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"}));
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return ioCounter.mClicks > before; }, std::chrono::seconds(20)));
}

} // namespace

TEST_F(ProductBinding, TheProductsElementsComeFromItsHooksOnly)
{
    ProductInProcess product(kProductBindingTestsRate, kProductBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    VuvorViewComp root;
    LumoUIBuilder builder(*product.mController, &root, 0);
    std::string documentText = R"(<e><sparkles title="S"/><sparkles/><linemanager_x title="L"/></e>)";
    rapidxml::xml_document<char> document;
    document.parse<0>(documentText.data());
    const auto* sparkles = document.first_node()->first_node();
    const auto* untitled = sparkles->next_sibling();
    // A tag of no product element: null from both hooks; without a title: refused.
    EXPECT_EQ(builder.CreateCustomComponent(*sparkles, "S"), nullptr);
    EXPECT_EQ(builder.CreateCustomAction(*sparkles, "S"), nullptr);
    EXPECT_EQ(ErrorOf([&] { builder.CreateCustomComponent(*untitled, ""); }), "Attribute (title) required not defined");
    EXPECT_EQ(ErrorOf([&] { builder.CreateCustomAction(*untitled, ""); }), "Attribute (title) required not defined");

    // An action whose name only begins with a product's tag is none of them.
    EXPECT_FALSE(builder.BuildUI(Write("", R"(<linemanager_x title="L" param="LineMode"/>)"), ""));
    EXPECT_NE(builder.GetLastError().find("Actions - Node not existing linemanager_x title = L"), std::string::npos)
        << builder.GetLastError();
    // A product element that cannot be built ends the build with its own message.
    VuvorViewComp otherRoot;
    LumoUIBuilder other(*product.mController, &otherRoot, 0);
    EXPECT_FALSE(other.BuildUI(Write(R"(<lumowaveformdisplay title="W" param="Osc1_WaveADisplay" x="0" y="0" w="10" h="10"/>)"), ""));
    EXPECT_NE(other.GetLastError().find("Lumo Waveform display W takes at least 2 parameters "), std::string::npos)
        << other.GetLastError();
}

TEST_F(ProductBinding, LineButtonsSwitchTheLinesAsOneEditTheEngineHears)
{
    ProductInProcess product(kProductBindingTestsRate, kProductBindingTestsBlock);
    ASSERT_TRUE(product.mPlugin);
    product.Play(2, kProductBindingTestsBlock);
    const auto mode = product.mController->GetParamIdFromName("LineMode");
    const auto effect = product.mController->GetParamIdFromName("FX2_ModuleType");
    ASSERT_TRUE(mode.has_value() && effect.has_value());
    auto* host = product.mPlugin->GetHostContext();
    auto* editController = product.mPlugin->GetController();

    VuvorViewComp root;
    LumoUIBuilder builder(*product.mController, &root, 0);
    ASSERT_TRUE(builder.BuildUI(
        Write(R"(<button title="Line 1 On" x="10" y="10" w="60" h="24" text="Line 1" bg-color="FF303030"/>
                 <button title="Line 2 On" x="80" y="10" w="60" h="24" text="Line 2" bg-color="FF303030"/>
                 <button title="Line 1 Twice" x="150" y="10" w="60" h="24" text="Dup" bg-color="FF303030"/>
                 <button title="FX 2 Mix Name" x="10" y="50" w="160" h="24" text="Dry/Wet"/>
                 <button title="FX 2 Mod Name" x="180" y="50" w="160" h="24" text="Mod"/>)",
              R"(<linemanager title="Lines" param="LineMode">
                   <component name="Line 1 On" title="Line1OnOff"/><component name="Line 2 On" title="Line2OnOff"/>
                   <component name="Line 1 Twice" title="Line1Duplicate"/></linemanager>
                 <modparamdisplay title="FX 2 Names" param="FX2_ModuleType" mod-row="3" dry-wet-row="4" index="2">
                   <component name="FX 2 Mix Name" title="DryWet"/><component name="FX 2 Mod Name" title="ModParam"/>
                 </modparamdisplay>)"),
        ""))
        << builder.GetLastError();
    root.setBounds(100, 100, 400, 200);
    root.addToDesktop(0);
    root.setVisible(true);
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(300));
    auto* line1 = dynamic_cast<Button*>(root.FindChild("Line 1 On", true));
    auto* line2 = dynamic_cast<Button*>(root.FindChild("Line 2 On", true));
    ASSERT_TRUE(line1 != nullptr && line2 != nullptr);
    // The view opens on the mode the instrument plays: line 1 alone.
    EXPECT_TRUE(line1->GetToggleState());
    EXPECT_FALSE(line2->GetToggleState());
    const double oneLine = product.NoteLevel(kProductBindingTestsBlock);
    ClickCounter clicks;
    line1->AddListener(&clicks);
    line2->AddListener(&clicks);

    host->TakeEdits();
    Click(root, {110, 22}, clicks);
    ProductTest::ExpectOneGesture(host->TakeEdits(), *mode, 2.0 / 3.0, 1);
    EXPECT_NEAR(editController->getParamNormalized(*mode), 2.0 / 3.0, 1e-6);
    EXPECT_TRUE(line1->GetToggleState() && line2->GetToggleState());
    const double twoLines = product.NoteLevel(kProductBindingTestsBlock);
    EXPECT_GT(std::abs(twoLines - oneLine), 0.1 * oneLine) << "one line " << oneLine << ", two " << twoLines;

    // Line 1 off leaves line 2 alone; line 2 off then is refused: one line always sounds.
    Click(root, {40, 22}, clicks);
    ProductTest::ExpectOneGesture(host->TakeEdits(), *mode, 1.0 / 3.0, 1);
    Click(root, {110, 22}, clicks);
    EXPECT_TRUE(host->TakeEdits().empty());
    EXPECT_TRUE(line2->GetToggleState());
    EXPECT_FALSE(line1->GetToggleState());

    // The host moves the mode: the buttons follow. The effect slot's names follow its type.
    ASSERT_EQ(editController->setParamNormalized(*mode, 1.0), Steinberg::kResultOk);
    EXPECT_TRUE(dynamic_cast<Button*>(root.FindChild("Line 1 Twice", true))->GetToggleState());
    ASSERT_EQ(editController->setParamNormalized(*effect, 2.0 / 9.0), Steinberg::kResultOk);
    EXPECT_EQ(root.FindChild("FX 2 Mix Name", true)->GetText(), "FX2 Delay Dry/Wet");
    EXPECT_EQ(root.FindChild("FX 2 Mod Name", true)->GetText(), "FX2 Delay Time");
    root.removeFromDesktop();
}

TEST_F(ProductBinding, TheWaveformDisplayDrawsTheCyclesTheEngineReports)
{
    ProductInProcess product(kProductBindingTestsRate, kProductBindingTestsBlock, true);
    ASSERT_TRUE(product.mPlugin);
    VuvorViewComp root;
    LumoUIBuilder builder(*product.mController, &root, 0);
    ASSERT_TRUE(builder.BuildUI(
        Write(R"(<lumowaveformdisplay title="Wave" param="Osc1_WaveADisplay" x="0" y="0" w="130" h="70"
                   waveform-color="FF6FB7FF"><multiple_params param="Osc1_WaveBDisplay"/></lumowaveformdisplay>)"),
        ""))
        << builder.GetLastError();
    auto* display = dynamic_cast<Corvane::Lumo::LumoWaveformDisplay*>(root.FindChild("Wave", true));
    ASSERT_NE(display, nullptr);
    // The engine draws its pictures while the editor shows.
    product.mController->SetGuiVisible(true);
    product.NoteLevel(kProductBindingTestsBlock);
    EXPECT_TRUE(Corvane::Test::UiSession::RunUntil([&] {
        product.RunMessageTimers();
        return display->GetPath().getBounds().getHeight() > 10.0f;
    }, std::chrono::seconds(20)))
        << "the path spans " << display->GetPath().getBounds().toString();
}
