// The scales widget as the builder creates it: the note buttons follow the scale parameter (C always
// on), clicks and paint drags write the mask, a choice of named scales shows them and an edit turns
// the choice to the user scale, weight sliders give the weights, and the refusals; with the private
// X server's pointer.
#include "jucecorvanelib/src/widgets/Scales.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// P0 the scale (4096 values), P1 a choice of three (Major, Dorian, Custom), P2 .. P13 the weights
// (6 values each), P14 a weight of 5 values.
class ScalesWidget : public Corvane::Test::BuilderTest
{
protected:
    // The clicks and drags come from the private X server's pointer.
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    ScalesWidget()
    {
        mParams[0] = {"P0", std::vector<std::string>(4096, "m"), 1};
        mParams[1] = {"P1", {"Major", "Dorian", "Custom"}, 2};
        for (uint32_t id = 2; id < 14; ++id)
            mParams[id] = {"P" + std::to_string(id), std::vector<std::string>(6, "w"), 0};
        mParams[14] = {"P14", std::vector<std::string>(5, "w"), 0};
    }
    // The widget with its twelve notes in a row of 20 x 20 and, with inSliders, bars on P2 .. P<1 + n>.
    bool BuildScales(bool inPreset, int inSliders = 0, const std::string& inAttributes = {}, int inBadSlider = -1)
    {
        std::string xml = R"(<gui><components x="0" y="0" w="PW" h="PH"><scales title="S" x="0" y="0" w="240" h="60" )" +
                          inAttributes + R"(><multiple_params param="P0" title="user-scale-data"/>)";
        if (inPreset)
            xml += R"(<multiple_params param="P1" title="scale-preset"/>)";
        for (size_t k = 0; k < Scales::kNoteNames.size(); ++k)
            xml += R"(<button title="S_)" + std::string(Scales::kNoteNames[k]) + R"(" x=")" + std::to_string(20 * k) +
                   R"(" y="40" w="20" h="20" text=")" + Scales::kNoteNames[k] + R"(" bg-color="FF303030" bg-active-color="FF2E6AB0" text-color="FFFFFFFF"/>)";
        for (int k = 0; k < inSliders; ++k)
            xml += R"(<softbar title="W)" + std::to_string(k) + R"(" param="P)" +
                   std::to_string(k == inBadSlider ? 14 : 2 + k) + R"(" x=")" + std::to_string(20 * k + 4) +
                   R"(" y="0" w="12" h="36" bg-color="FF202020" fg-color="FF6FB7FF"/>)";
        return Build(xml + "</scales></components></gui>");
    }
    Scales& Widget() { return dynamic_cast<Scales&>(*Find("S")); }
    bool Lit(size_t inNote) { return dynamic_cast<ButtonBase&>(*Find(std::string("S_") + Scales::kNoteNames[inNote])).GetToggleState(); }
    std::string LitNotes()
    {
        std::string notes;
        for (size_t k = 0; k < 12; ++k)
            notes += Lit(k) ? '1' : '.';
        return notes;
    }
    void Set(uint32_t inId, float inValue) { Widget().GetParameterController(int32_t(inId))->SetValue(true, inValue); }
    void ShowOnScreen()
    {
        mView->setTopLeftPosition(40, 40);
        mView->addToDesktop(0);
        mView->setVisible(true);
        Corvane::Test::UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; },
                                           std::chrono::seconds(5));
    }
    juce::Point<float> Centre(size_t inNote) { return {20.0f * float(inNote) + 10.0f, 50.0f}; }
    // A click with the X server's pointer, until the mask it writes has arrived. The mask before is
    // read before the click: the events arrive while xdotool runs.
    void Click(size_t inNote)
    {
        juce::Component* button = Find(std::string("S_") + Scales::kNoteNames[inNote]);
        const juce::Point<int> at = button->getScreenBounds().getCentre();
        const uint32_t before = uint32_t(mBuilder->mParams[0].mIndex);
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return uint32_t(mBuilder->mParams[0].mIndex) != before; },
                                                       std::chrono::seconds(5)))
            << "the click on note " << inNote << " wrote no mask";
    }
    // A drag with the X server's pointer.
    void Drag(juce::Point<float> inFrom, juce::Point<float> inTo)
    {
        const auto move = [&](juce::Point<float> inAt) {
            const juce::Point<int> at = mView->localPointToGlobal(inAt).roundToInt();
            return Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)});
        };
        ASSERT_TRUE(move(inFrom));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
        for (int step = 1; step <= 12; ++step)
        {
            ASSERT_TRUE(move(inFrom + (inTo - inFrom) * float(step) / 12.0f));
            Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
        Corvane::Test::UiSession::RunUntil([&] { return !juce::Desktop::getInstance().getMainMouseSource().isDragging(); },
                                           std::chrono::seconds(5));
    }
};

TEST_F(ScalesWidget, ClicksAndDragsOverTheNotesWriteTheScale)
{
    ASSERT_TRUE(BuildScales(false)) << mBuilder->GetLastError();
    ShowOnScreen();
    EXPECT_EQ(LitNotes(), "1...........");
    // A click turning D on writes the mask 0x005.
    mBuilder->mJournal.clear();
    Click(2);
    EXPECT_EQ(mBuilder->mParams[0].mIndex, 5);
    EXPECT_EQ(LitNotes(), "1.1.........");
    // A drag from the lit E over F, F# and G lights them one by one.
    Set(0, float(0x011) / 4095.0f);
    EXPECT_EQ(LitNotes(), "1...1.......");
    Click(4);   // E off
    Click(4);   // and on again
    Drag(Centre(4), Centre(7));
    EXPECT_EQ(LitNotes(), "1...1111....");
    EXPECT_EQ(mBuilder->mParams[0].mIndex, 0x0F1);
    // C stays on whatever the mask says.
    Set(0, float(0x004) / 4095.0f);
    EXPECT_EQ(LitNotes(), "1.1.........");
}

TEST_F(ScalesWidget, NamedScalesShowAndAnEditTurnsTheChoiceToTheUserScale)
{
    ASSERT_TRUE(BuildScales(true, 12, R"(scales-to-use="Major,Dorian")")) << mBuilder->GetLastError();
    ShowOnScreen();
    ASSERT_EQ(Widget().GetPresetScales().size(), 2u);
    EXPECT_EQ(Widget().GetWeightSliders().size(), 12u);
    Set(0, float(0x091) / 4095.0f);   // the user scale: C E G
    EXPECT_EQ(LitNotes(), "1...1..1....");
    Set(1, 0.5f);   // Dorian
    EXPECT_EQ(LitNotes(), "1.11.1.1.11.");
    Set(1, 0.0f);   // Major
    EXPECT_EQ(LitNotes(), "1.1.11.1.1.1");
    Set(1, 1.0f);   // Custom: the user scale again
    EXPECT_EQ(LitNotes(), "1...1..1....");
    // A click on A while Dorian shows: the choice turns to Custom (not told back), then the mask of
    // every note as shown, A off.
    Set(1, 0.5f);
    mBuilder->mJournal.clear();
    Click(9);
    EXPECT_EQ(mBuilder->mParams[1].mIndex, 2);
    EXPECT_EQ(mBuilder->mParams[0].mIndex, 0x4AD);
    EXPECT_EQ(LitNotes(), "1.11.1.1..1.");
    // The weights are the sliders' steps, taken with the next edit.
    Widget().GetWeightSliders()[4]->GetParameterControllerAtIndex(0)->SetValue(true, 0.6f);
    Click(9);
    EXPECT_EQ(Widget().GetWeights()[4], 3);
    EXPECT_EQ(Widget().GetWeights()[0], 0);
}

TEST_F(ScalesWidget, BadDeclarationsAreRefused)
{
    EXPECT_FALSE(BuildScales(true, 0, R"(scales-to-use="Major,Lullaby")"));
    EXPECT_EQ(Error(), "[Scales] : Scale Lullaby does not exist");
    EXPECT_FALSE(BuildScales(false, 11));
    EXPECT_EQ(Error(), "[Scales] : if using weights, 12 weight sliders must be defined");
    EXPECT_FALSE(BuildScales(false, 12, {}, 3));
    EXPECT_EQ(Error(), "[Scales] : weights sliders must use a discrete parameter with 6 values");
    mParams[0].mValues.resize(128);
    EXPECT_FALSE(BuildScales(false));
    EXPECT_EQ(Error(), "[Scales] : ScaleData parameter has not a valid size.");
    // Without "scales-to-use" the choice's own names but Custom.
    mParams[0].mValues.resize(4096);
    mParams[1].mValues = {"Major", "Blues", "Custom"};
    ASSERT_TRUE(BuildScales(true)) << mBuilder->GetLastError();
    EXPECT_EQ(Widget().GetPresetScales().size(), 2u);
    EXPECT_EQ(Widget().GetPresetScales()[1].mMask, 0x4E9u);
}

} // namespace
