// The modulable button built from its element, on the private X server: its refusals, a click in
// each mode, what it tells and paints in modulation mode, and the assignment feedback.
#include "jucecorvanelib/src/widgets/ModulableButton.h"
#include "tests/modulation/MatrixFixture.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace
{

// Adds parameters for one button to the matrix and collects in mTold what the button's
// "HasModulation" signal tells, so that a test can check the signal and the journal side by side.
class ModulableButtonElement : public Corvane::Test::MatrixTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    ModulableButtonElement()
    {
        // Ids 20 to 23 lie between the destinations at 10 and the amounts at 100, and the tests
        // set them by number.
        mMatrix.mParams[20] = {"Hold", 2, 0.0f, {"Off", "On"}};
        mMatrix.mParams[21] = {"HoldMod", 2, 0.0f, {"Off", "On"}};
        // Four items lie at the normalised values 0, 1/3, 2/3 and 1, so "Off*" is 1/3.
        mMatrix.mParams[22] = {"HoldFeedback", 4, 0.0f, {"Off", "Off*", "On*", "On"}};
        mMatrix.mParams[23] = {"Three", 3, 0.0f, {"A", "B", "C"}};
    }
    // The button "B" over the parameters, in order.
    bool BuildButton(const std::vector<std::string>& inParams)
    {
        std::string element = R"(<modbutton title="B" x="10" y="10" w="40" h="20" toggle="1" bg-color="ff30343c"
                                            mod-color="ff00ff00">)";
        // The order gives each parameter its role: the on/off value, then the modulation, then the
        // optional feedback.
        for (const std::string& param : inParams)
            element += R"(<multiple_params param=")" + param + R"("/>)";
        if (!BuildMatrix(element + "</modbutton>", {}))
            return false;
        mButton = dynamic_cast<ModulableButton*>(Find("B"));
        if (mButton == nullptr)
            return false;
        mView->setTopLeftPosition(40, 40);
        mView->addToDesktop(0);
        mView->setVisible(true);
        if (!Corvane::Test::UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }))
            return false;
        // The cast must name the signal's exact type or boost throws. The connection is made after
        // the build, so mTold holds nothing from the construction.
        boost::any_cast<Signal<void(int)>*>(mButton->FindSignal("HasModulation")->value)->connect([this](int inValue) {
            mTold.push_back(inValue);
        });
        return true;
    }
    // The X server's pointer comes over the button and clicks; done once a parameter was written.
    void Click()
    {
        using namespace std::chrono_literals;
        using Corvane::Test::XdoTool;
        const juce::Point<int> centre = mButton->getScreenBounds().getCentre();
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
        // The click goes wherever the pointer is, so it waits until JUCE has seen the move.
        ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == centre; }, 20s));
        const size_t written = mMatrix.mJournal.size();
        ASSERT_TRUE(XdoTool({"click", "1"}));
        // Waiting for the first new entry alone could return in the middle of an edit; an "end "
        // entry in last place means the whole gesture is in the journal.
        ASSERT_TRUE(Corvane::Test::UiSession::RunUntil(
            [&] { return mMatrix.mJournal.size() > written && mMatrix.mJournal.back().rfind("end ", 0) == 0; }, 20s));
    }
    // Empties the journal as it returns it, so each expectation sees only what happened since the
    // last call.
    std::vector<std::string> TakeJournal() { return std::exchange(mMatrix.mJournal, {}); }

    ModulableButton* mButton = nullptr;
    std::vector<int> mTold;
};

TEST_F(ModulableButtonElement, Refusals)
{
    // One case per rule: the modulation parameter is left out, it has three values instead of two,
    // or the feedback has two values instead of four.
    const struct
    {
        std::vector<std::string> params;
        const char* message;
    } cases[] = {
        {{"Hold"}, "ModulableButton need a param for the on/off value and a param for the modulation."},
        {{"Hold", "Three"}, "ModulableButton: Mod Amount must be a On/Off parameter."},
        {{"Hold", "HoldMod", "HoldMod"},
         "ModulableButton: Feedback param must have 4 discrete values: Off, Not Assigned Off, Note Assigned On, and On."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(BuildButton(c.params));
        EXPECT_EQ(Error(), c.message);
    }
}

TEST_F(ModulableButtonElement, AClickTogglesTheValueOrInModulationModeTheModulation)
{
    ASSERT_TRUE(BuildButton({"Hold", "HoldMod"})) << Error();
    // Drops anything written while the button was built.
    TakeJournal();
    Click();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"begin Hold", "Hold 1", "end Hold"}));
    // Set bypasses the controllers' SetValue and leaves no journal entry; HoldMod is now on for
    // the steps below.
    mMatrix.Set(21, 1.0f);   // no modulation mode: nothing told
    EXPECT_TRUE(mTold.empty());

    mButton->SetModulationEditMode(true);
    // Entering the mode tells the present state at once, here the 1 set above.
    EXPECT_EQ(mTold, (std::vector<int>{1}));
    Click();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"begin HoldMod", "HoldMod 0", "end HoldMod"}));
    // Hold still has the 1 of the first click, so the second click reached only the modulation.
    EXPECT_FLOAT_EQ(mMatrix.Get(20), 1.0f);
    EXPECT_EQ(mTold, (std::vector<int>{1, 0}));

    // On, the modulation fills the button with its colour.
    Click();
    // The third click turned HoldMod on again. The area is exactly the button's 40 x 20, so pixel
    // (20, 10) is its centre.
    const juce::Image picture = mView->createComponentSnapshot({10, 10, 40, 20});
    EXPECT_EQ(picture.getPixelAt(20, 10).getARGB(), 0xff00ff00u);
    mButton->SetModulationEditMode(false);
    // HoldMod is still 1 here: leaving the mode tells 0 whatever the parameter holds.
    EXPECT_EQ(mTold.back(), 0);
    const juce::Image normal = mView->createComponentSnapshot({10, 10, 40, 20});
    EXPECT_NE(normal.getPixelAt(20, 10).getARGB(), 0xff00ff00u);
}

TEST_F(ModulableButtonElement, TheFeedbackOfAModulatedValue)
{
    ASSERT_TRUE(BuildButton({"Hold", "HoldMod", "HoldFeedback"})) << Error();
    // 1/3 is the second of four values, so the state is 1 and the text names the assign source.
    mMatrix.Set(22, 1.0f / 3.0f);   // not assigned, off
    EXPECT_EQ(mButton->GetFeedbackState(), 1);
    EXPECT_FALSE(mButton->isEnabled());
    std::vector<ParamDisplayInfo> infos;
    mButton->GetParamsToDisplay(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].mText, "Off (Controlled by an ASSIGN source)");

    mButton->SetModulationEditMode(true);
    // The feedback is still 1; the mode alone makes the button usable, so that its modulation can
    // be edited.
    EXPECT_TRUE(mButton->isEnabled());
    mButton->GetParamsToDisplay(infos);
    // The list still held one entry, so a size of 2 also shows that the call replaces the old
    // contents instead of adding to them.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].mText, "Off");
    EXPECT_EQ(infos[1].mParamId, 21);
    EXPECT_EQ(infos[1].mText, "Off");

    mButton->SetModulationEditMode(false);
    mMatrix.Set(22, 1.0f);   // on
    // State 3 is a plain "On", so the button is enabled outside the mode too.
    EXPECT_TRUE(mButton->isEnabled());
}

} // namespace
