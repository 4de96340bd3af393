// The product's panel as the bundle ships it, built by the product's builder over the product's
// controller on a private X server: the X server's own pointer resting on a control writes the
// control's name and value into the message bar at the bottom of the panel, the bar follows the
// value while the pointer stays, a described button shows its description, and leaving clears it.

#include "ProductBundle.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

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

    // The X server's pointer to the middle of the panel's control of that title.
    void PointAt(juce::Component& inRoot, const std::string& inTitle)
    {
        auto* control = dynamic_cast<VuvorViewComp&>(inRoot).FindChild(inTitle, true);
        ASSERT_NE(control, nullptr) << inTitle;
        const juce::Point<int> centre = control->getScreenBounds().getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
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
    auto* label = root.FindChild(Corvane::JuceCorvaneLib::MessageManager::kDescriptionLabelName, true);
    ASSERT_NE(label, nullptr);
    root.setTopLeftPosition(0, 0);
    root.addToDesktop(0);
    root.setVisible(true);
    UiSession::RunFor(300ms);
    const auto shows = [&](const std::string& inText) {
        return UiSession::RunUntil([&] { return label->GetText() == inText; }, 20s);
    };
    EXPECT_EQ(label->GetText(), "");

    // A knob: its name and value; the host moves it and the bar follows while the pointer rests.
    PointAt(root, "Master Volume");
    EXPECT_TRUE(shows("Master Volume: -6.00 dB")) << label->GetText();
    auto* controller = product.mPlugin->GetController();
    const auto volume = product.mController->GetParamIdFromName("MasterVolume");
    ASSERT_TRUE(volume.has_value());
    ASSERT_EQ(controller->setParamNormalized(*volume, 1.0), Steinberg::kResultOk);
    EXPECT_TRUE(shows("Master Volume: 24.00 dB")) << label->GetText();
    // The bar as it shows, kept under the build folder to look at.
    EXPECT_FALSE(Corvane::Test::SavePicture(root.createComponentSnapshot(root.getLocalBounds().removeFromBottom(60)),
                                            "product", "panel-message-bar")
                     .empty());

    // A choice shows the name of its value; a button without a parameter its description.
    PointAt(root, "Line 1 Wave A");
    EXPECT_TRUE(shows("Line 1 Wave A: Saw")) << label->GetText();
    PointAt(root, "Preset Name Next");
    EXPECT_TRUE(shows("Next preset")) << label->GetText();

    // Off every control the bar is empty.
    PointAt(root, "Product Name");
    EXPECT_TRUE(shows("")) << label->GetText();
    root.removeFromDesktop();
}
