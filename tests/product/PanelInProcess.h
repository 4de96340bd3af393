#pragma once
// The product's panel as the bundle ships it, built by the product's builder over the in-process
// product's controller and shown on the private X server: finding its components by title, waiting
// for what shows, and clicks and drags with the X server's pointer.

#include "ProductBundle.h"
#include "ProductInProcess.h"

#include "lumo/src/controller/LumoUIBuilder.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace ProductTest
{

class PanelInProcess : public Corvane::Test::DisplayTest
{
protected:
    // The pixels of a drag over a knob's whole range, whatever its size.
    static constexpr int kKnobSweep = 250;

    // inRealtime: the product runs as in a live host (where the engine draws the pictures of an
    // open editor).
    explicit PanelInProcess(bool inRealtime = false) : mProduct(48000.0, 256, inRealtime) {}
    ~PanelInProcess() override { juce::Desktop::setMousePosition(mPointer); }

    void SetUp() override
    {
        using namespace std::chrono_literals;
        ASSERT_TRUE(mProduct.mPlugin);
        ASSERT_TRUE(mBuilder.BuildUI(ProductBundle() + "/Contents/Resources/Lumo V_gui.xml", ""))
            << mBuilder.GetLastError();
        mRoot.setTopLeftPosition(0, 0);
        mRoot.addToDesktop(0);
        mRoot.setVisible(true);
        Corvane::Test::UiSession::RunFor(300ms);
    }

    uint32_t Id(const std::string& inName)
    {
        const auto id = mProduct.mController->GetParamIdFromName(inName);
        EXPECT_TRUE(id.has_value()) << inName;
        return id.value_or(0);
    }
    juce::Component* Find(const std::string& inTitle) { return mRoot.FindChild(inTitle, true); }
    // The value the host reads.
    double HostValue(const std::string& inName)
    {
        return mProduct.mPlugin->GetController()->getParamNormalized(Id(inName));
    }
    // The host automates the parameter: the controller, the panel and the engine (one block) take it.
    void HostSets(const std::string& inName, double inValue)
    {
        ASSERT_EQ(mProduct.mPlugin->GetController()->setParamNormalized(Id(inName), inValue), Steinberg::kResultOk);
        std::vector<float> left(256), right(256);
        float* outputs[] = {left.data(), right.data()};
        ASSERT_TRUE(mProduct.mPlugin->Process({}, {{Id(inName), 0, inValue}}, outputs, 256));
    }
    // The titles of the components among these that are visible, once the panel has taken in the
    // change.
    std::vector<std::string> Shown(const std::vector<std::string>& inTitles, const std::vector<std::string>& inExpected)
    {
        using namespace std::chrono_literals;
        std::vector<std::string> shown;
        Corvane::Test::UiSession::RunUntil(
            [&] {
                shown.clear();
                for (const std::string& title : inTitles)
                    if (juce::Component* component = Find(title); component != nullptr && component->isVisible())
                        shown.push_back(title);
                return shown == inExpected;
            },
            20s);
        return shown;
    }
    // The screen's area once two captures 200 ms apart are the same.
    static juce::Image SettledPicture(juce::Rectangle<int> inArea)
    {
        juce::Image shot, last;
        Corvane::Test::UiSession::RunUntil(
            [&] {
                Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(200));
                shot = Corvane::Test::CaptureScreen(inArea);
                const bool settled = last.isValid() && Corvane::Test::ComparePictures(shot, last, 0).mDifferingPixels == 0;
                last = shot;
                return settled;
            },
            std::chrono::seconds(20));
        return shot;
    }
    // A click with the X server's pointer in the middle of the component.
    void Click(const std::string& inTitle)
    {
        juce::Component* component = Find(inTitle);
        ASSERT_NE(component, nullptr) << inTitle;
        const juce::Point<int> at = component->getScreenBounds().getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    }
    // A drag with the X server's pointer between two screen points, in eight steps.
    void Drag(juce::Point<int> inFrom, juce::Point<int> inTo)
    {
        const auto move = [](juce::Point<int> inAt) {
            return Corvane::Test::XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)});
        };
        ASSERT_TRUE(move(inFrom));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
        for (int step = 1; step <= 8; ++step)
            ASSERT_TRUE(move(inFrom + (inTo - inFrom) * step / 8));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    }

    ProductInProcess mProduct;
    Corvane::VodizivUdo::VuvorViewComp mRoot;
    Corvane::Lumo::LumoUIBuilder mBuilder{*mProduct.mController, &mRoot, 0};
    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

} // namespace ProductTest
