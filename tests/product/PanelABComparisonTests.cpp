// The A/B comparison on the product's panel as the bundle ships it, with the X server's pointer:
// the switch plays the other version of the sound (the host hears the edits, the engine renders
// it), its caption tells which version shows, Copy makes both the same, and each is one undo step.

#include "BoundElements.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

constexpr int32_t kPanelABComparisonTestsBlock = 256;

class PanelABComparison : public ProductTest::PanelInProcess
{
protected:
    bool Shows(const char* inVersion)
    {
        auto& button = dynamic_cast<Corvane::JuceCorvaneLib::ButtonBase&>(*Find("AB Switch"));
        return UiSession::RunUntil([&] { return button.GetToggleState() == (std::string(inVersion) == "B"); }, 20s);
    }
    bool VolumeBecomes(double inValue)
    {
        return UiSession::RunUntil([&] { return std::abs(HostValue("MasterVolume") - inValue) < 1e-6; }, 20s);
    }
};

} // namespace

TEST_F(PanelABComparison, TheSwitchPlaysTheOtherVersionAndCopyMakesThemOne)
{
    const auto historyOpens = ProductTest::UndoHistoryOpens();
    const double initVolume = HostValue("MasterVolume"), initLevel = HostValue("Osc1_AMPEGLevel");
    ASSERT_TRUE(Shows("A"));
    const double loud = mProduct.NoteLevel(kPanelABComparisonTestsBlock);
    ASSERT_GT(loud, 1e-3);

    // Version A is made quieter by the host after the panel opened; B is still the sound the panel
    // opened with.
    HostSets("MasterVolume", initVolume * 0.3);
    HostSets("Osc1_AMPEGLevel", initLevel * 0.5);
    UiSession::RunFor(200ms);
    const double quiet = mProduct.NoteLevel(kPanelABComparisonTestsBlock);
    ASSERT_LT(quiet, loud * 0.1);

    std::this_thread::sleep_until(historyOpens);
    auto& undo = mProduct.mController->GetUndoSystem();
    const int stepsBefore = undo.GetTransactionCount();
    mProduct.mPlugin->GetHostContext()->TakeEdits();

    // The switch: B plays (the host hears an edit of each value that differs), the caption says B.
    Click("AB Switch");
    ASSERT_TRUE(VolumeBecomes(initVolume));
    EXPECT_NEAR(HostValue("Osc1_AMPEGLevel"), initLevel, 1e-6);
    EXPECT_TRUE(Shows("B"));
    std::vector<Corvane::Host::HostContext::Edit> volumeEdits;
    for (const auto& edit : mProduct.mPlugin->GetHostContext()->TakeEdits())
        if (edit.id == Id("MasterVolume"))
            volumeEdits.push_back(edit);
    ASSERT_GE(volumeEdits.size(), 3u);
    EXPECT_EQ(volumeEdits.front().kind, 'b');
    EXPECT_EQ(volumeEdits.back().kind, 'e');
    // A held note's level varies from one note to the next; the versions differ a hundredfold.
    EXPECT_GT(mProduct.NoteLevel(kPanelABComparisonTestsBlock), loud * 0.5) << "the engine does not play B";
    ASSERT_TRUE(UiSession::RunUntil([&] { return undo.GetTransactionCount() > stepsBefore; }, 20s));
    UiSession::RunFor(200ms);
    EXPECT_EQ(undo.GetTransactionCount(), stepsBefore + 1);
    EXPECT_EQ(undo.GetTransactionName(undo.GetCurrentTransactionNumber()), "Switch A / B");

    // The panel as a musician sees it with B shown, the pointer off the bar.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "600", "400"}));
    UiSession::RunFor(500ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::CaptureScreen(Find("Preset Bar")->getScreenBounds()),
                                              "product", "preset-bar-ab-shown-b", {16, 0.01}));

    // Undo switches back and shows A; redo plays B again.
    ASSERT_TRUE(undo.Undo());
    EXPECT_TRUE(VolumeBecomes(initVolume * 0.3));
    EXPECT_TRUE(Shows("A"));
    ASSERT_TRUE(undo.Redo());
    EXPECT_TRUE(VolumeBecomes(initVolume));
    EXPECT_TRUE(Shows("B"));

    // Back to A, then Copy: both versions are A, and the switch changes nothing that plays.
    Click("AB Switch");
    ASSERT_TRUE(VolumeBecomes(initVolume * 0.3));
    EXPECT_TRUE(Shows("A"));
    UiSession::RunFor(300ms);
    const int beforeCopy = undo.GetTransactionCount();
    Click("AB Copy");
    ASSERT_TRUE(UiSession::RunUntil([&] { return undo.GetTransactionCount() > beforeCopy; }, 20s));
    EXPECT_EQ(undo.GetTransactionName(undo.GetCurrentTransactionNumber()), "Duplicate A / B");
    UiSession::RunFor(300ms);
    Click("AB Switch");
    EXPECT_TRUE(Shows("B"));
    UiSession::RunFor(300ms);
    EXPECT_NEAR(HostValue("MasterVolume"), initVolume * 0.3, 1e-6);
    EXPECT_NEAR(HostValue("Osc1_AMPEGLevel"), initLevel * 0.5, 1e-6);
    EXPECT_LT(mProduct.NoteLevel(kPanelABComparisonTestsBlock), loud * 0.1);
}

// The panel's markers name the last parameter of each list of the parameter file, so that a
// parameter added at the end of a list takes part in the comparison.
TEST(PanelABComparisonContent, TheMarkersNameTheLastParameterOfEachList)
{
    const std::string resources = ProductTest::ProductBundle() + "/Contents/Resources/";
    const auto parameters = juce::parseXML(juce::File(resources + "Lumo V.xml"));
    const auto bar = juce::parseXML(juce::File(resources + "panel/preset-bar.xml"));
    ASSERT_TRUE(parameters && bar);
    const auto lastOf = [&](const char* inList) {
        juce::XmlElement* list = parameters->getChildByName(inList);
        juce::XmlElement* last = nullptr;
        for (auto* param : list->getChildWithTagNameIterator("param"))
            last = param;
        return last != nullptr ? last->getStringAttribute("name").toStdString() : std::string();
    };
    std::map<std::string, std::string> markers;
    juce::XmlElement* action = bar->getChildByName("actions")->getChildByName("abcomparison");
    ASSERT_NE(action, nullptr);
    for (auto* entry : action->getChildWithTagNameIterator("multiple_params"))
        markers[entry->getStringAttribute("title").toStdString()] = entry->getStringAttribute("param").toStdString();
    EXPECT_EQ(markers["LastVSTParam"], lastOf("vst")) << "name the host list's new last parameter in panel/preset-bar.xml";
    EXPECT_EQ(markers["LastInternalParam"], lastOf("internal"))
        << "name the internal list's new last parameter in panel/preset-bar.xml";
    EXPECT_EQ(markers["ABView"], "ABView");
}
