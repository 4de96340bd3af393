// The product's panel as the bundle ships it, built by the product's builder over the product's
// controller on a private X server: the X server's own pointer resting on a control writes the
// control's name and value into the message bar at the bottom of the panel, the bar follows the
// value while the pointer stays, a described button shows its description (an effect's caption
// what it is), and leaving clears it.

#include "ProductBundle.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <utility>

using Corvane::Lumo::LumoUIBuilder;
using Corvane::Test::UiSession;
using Corvane::VodizivUdo::VuvorViewComp;
using ProductTest::ProductInProcess;
using namespace std::chrono_literals;

namespace
{

class PanelMessageBar : public Corvane::Test::DisplayTest
{
protected:
    ~PanelMessageBar() override { juce::Desktop::setMousePosition(mPointer); }

    // The X server's pointer rests on the middle of the panel's control of that title until the
    // label shows the text (moved again now and then: a window that a loaded machine maps late
    // gets no entry from the first move).
    bool RestOn(VuvorViewComp& inRoot, const std::string& inTitle, const std::string& inText)
    {
        auto* control = inRoot.FindChild(inTitle, true);
        auto* label = inRoot.FindChild(Corvane::JuceCorvaneLib::MessageManager::kDescriptionLabelName, true);
        if (control == nullptr || label == nullptr)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        for (int move = 0; std::chrono::steady_clock::now() < deadline; ++move)
        {
            const juce::Point<int> at = control->getScreenBounds().getCentre() + juce::Point<int>(move % 2, 0);
            if (!Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}))
                return false;
            if (UiSession::RunUntil([&] { return label->GetText() == inText; }, 2s))
                return true;
        }
        std::printf("the label shows \"%s\"\n", label->GetText().c_str());
        return false;
    }

    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

} // namespace

TEST_F(PanelMessageBar, ThePointerRestingOnAControlShowsItsNameAndValueOnTheBar)
{
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    VuvorViewComp root;
    LumoUIBuilder builder(*product.mController, &root, 0);
    ASSERT_TRUE(builder.BuildUI(ProductTest::ProductBundle() + "/Contents/Resources/Lumo V_gui.xml", ""))
        << builder.GetLastError();
    ASSERT_NE(root.FindChild(Corvane::JuceCorvaneLib::MessageManager::kDescriptionLabelName, true), nullptr);
    root.setTopLeftPosition(0, 0);
    root.addToDesktop(0);
    root.setVisible(true);
    UiSession::RunFor(300ms);

    // A knob: its name and value; the host moves it and the bar follows while the pointer rests.
    EXPECT_TRUE(RestOn(root, "Master Volume", "Master Volume: -6.00 dB"));
    auto* controller = product.mPlugin->GetController();
    const auto volume = product.mController->GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(volume.has_value());
    ASSERT_EQ(controller->setParamNormalized(*volume, 1.0), Steinberg::kResultOk);
    EXPECT_TRUE(RestOn(root, "Master Volume", "Master Volume: 24.00 dB"));
    // The bar as it shows, kept under the build folder to look at.
    EXPECT_FALSE(Corvane::Test::SavePicture(root.createComponentSnapshot(root.getLocalBounds().removeFromBottom(60)),
                                            "product", "panel-message-bar")
                     .empty());

    // A knob captioned otherwise than its parameter's title is named as captioned (with its line).
    for (const auto& [title, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Portamento", "Glide: 0 ms"},
             {"Line 1 DCW", "Line 1 DCW: 35.00 %"},
             {"Line 2 DCW Env", "Line 2 DCW Env: 0"},
             {"Line 1 Pitch Env", "Line 1 Pitch Env: 0"},
             {"Line 2 Level", "Line 2 Level: 70.00 %"},
             {"Arp Gate", "Arp Gate: 50.00 %"},
             {"LFO Amount", "LFO 1 Amp: 100.00 %"},
         })
        EXPECT_TRUE(RestOn(root, title, text)) << title;

    // A choice shows the name of its value; a button without a parameter its description.
    EXPECT_TRUE(RestOn(root, "Line 1 Wave A", "Line 1 Wave A: Saw"));
    EXPECT_TRUE(RestOn(root, "Toolbar_Preset_Next", "Next preset"));

    // The caption over an effect's screen says what it is: the effect's parameter that the
    // matrix's row of the slot modulates.
    const auto fxType = product.mController->GetParamIdFromName("FX1_ModuleType");
    ASSERT_TRUE(fxType.has_value());
    ASSERT_EQ(controller->setParamNormalized(*fxType, 1.0), Steinberg::kResultOk);
    auto* target = root.FindChild("FX 1 Target", true);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return target->isShowing() && !target->GetText().empty(); }, 20s));
    EXPECT_TRUE(RestOn(root, "FX 1 Target", "What the modulation matrix reaches in this effect through its FX 1 row"))
        << target->GetText();

    // Off every control the bar is empty.
    EXPECT_TRUE(RestOn(root, "Product Name", ""));
    root.removeFromDesktop();
}
