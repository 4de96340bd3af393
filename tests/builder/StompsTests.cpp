// The stomp boxes as the builder creates them over three discrete slot parameters of six effect
// types (0: no effect) and the two loading parameters: the views grouped by slot, the swap of
// effects between slots, the on switch held back while a preset loads, the empty slots filled
// and the free effects reset when it ends, a slot stepped by a click on a button of the same
// parameter with the private X server's pointer, the stomp cable, the refusals and a picture.
#include "jucecorvanelib/src/widgets/Stomps.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>


using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace
{

const Strings kEffects = {"None", "Chorus", "Delay", "Reverb", "Phaser", "Flanger"};

// Slot<s> the slot parameters, 3 and 4 the loading brackets, Mix<e> and On<e> each effect's own.
class StompBoxes : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    StompBoxes()
    {
        const int32_t initial[] = {2, 5, 0};
        for (uint32_t s = 0; s < 3; ++s)
            mParams[s] = {"Slot" + std::to_string(s + 1), kEffects, initial[s], 0.0f, {}};
        mParams[3] = {"Start Loading Stomps", {"Off", "On"}, 0, 0.0f, {}};
        mParams[4] = {"Stop Loading Stomps", {"Off", "On"}, 0, 0.0f, {}};
        for (uint32_t e = 0; e < kEffects.size(); ++e)
        {
            mParams[10 + e] = {"Mix" + std::to_string(e), {"Dry", "Wet"}, 1, 0.0f, {}};
            mParams[20 + e] = {"On" + std::to_string(e), {"Off", "On"}, 0, 0.0f, {}};
        }
    }
    // Three slots of 130 pixels; "Next" steps the first slot.
    bool BuildBoxes(const std::string& inAttributes = R"(nb-effects="3" empty-index="0")", const std::string& inExtra = {})
    {
        const char* colours[] = {"FF4A5060", "FF2E6AB0", "FFB0702E", "FF6A3EA0", "FF2E9A6A", "FFA03E5A"};
        std::string views;
        for (int s = 1; s <= 3; ++s)
            for (size_t e = 0; e < kEffects.size(); ++e)
            {
                const std::string n = kEffects[e] + " " + std::to_string(s), p = std::to_string(e);
                views += R"(<smartcomponent title="Effect )" + n + R"(" x=")" + std::to_string((s - 1) * 130 + 5) +
                         R"(" y="10" w="120" h="140" bg-color=")" + colours[e] + R"(" text=")" + kEffects[e] +
                         R"(" text-color="FFF2F4F8"><buttoncontrolled title="Mix )" + n + R"(" param="Mix)" + p +
                         R"(" x="8" y="108" w="48" h="22" bg-color="FF22262E" text="Mix" text-color="FFE6E9EF"/>)"
                         R"(<buttoncontrolled title="On )" + n + R"(" param="On)" + p +
                         R"(" x="64" y="108" w="48" h="22" bg-color="FF22262E" bg-active-color="FF3FCF6A" text="On" text-color="FFE6E9EF"/></smartcomponent>)";
            }
        return Build(R"(<gui><components x="0" y="0" w="400" h="300"><stomps title="Stomps" x="0" y="0" w="400" h="160" )"
                     R"(bg-color="FF1B1E24" )" +
                     inAttributes +
                     R"(><multiple_params param="Slot1" title="Slot1"/><multiple_params param="Slot2" title="Slot2"/>)"
                     R"(<multiple_params param="Slot3" title="Slot3"/>)"
                     R"(<multiple_params param="Start Loading Stomps" title="Start Loading Stomps"/>)"
                     R"(<multiple_params param="Stop Loading Stomps" title="Stop Loading Stomps"/>)" +
                     views + inExtra +
                     R"(</stomps><circularbutton title="Next" param="Slot1" x="10" y="230" w="60" h="24" )"
                     R"(bg-color="FF3B4252" text="Next" text-color="FFF2F4F8"/></components></gui>)");
    }
    Stomps& Boxes() { return dynamic_cast<Stomps&>(*Find("Stomps")); }
    // The parameter set as the host does: the value, then the widget told.
    void Set(uint32_t inId, int32_t inStep)
    {
        mBuilder->mParams[inId].mIndex = inStep;
        Boxes().ParameterValueChanged(int32_t(inId));
    }
    std::vector<int32_t> Steps()
    {
        return {mBuilder->mParams[0].mIndex, mBuilder->mParams[1].mIndex, mBuilder->mParams[2].mIndex};
    }
    std::string Shown()
    {
        std::string shown;
        for (size_t s = 0; s < 3; ++s)
            for (SmartComponent* view : Boxes().GetEffectViews(s))
                if (view->isVisible())
                    shown += (shown.empty() ? "" : ", ") + view->getName().toStdString();
        return shown;
    }
    // The writes of the journal whose parameter name starts so, taken out of it.
    Strings Writes(const std::string& inPrefix)
    {
        Strings writes;
        for (const std::string& line : std::exchange(mBuilder->mJournal, {}))
            if (line.rfind(inPrefix, 0) == 0)
                writes.push_back(line);
        return writes;
    }
};

} // namespace

TEST_F(StompBoxes, AnEffectChosenInOneSlotSwapsWithTheSlotThatHeldIt)
{
    ASSERT_TRUE(BuildBoxes(R"(nb-effects="3" empty-index="0")",
                           R"(<smartcomponent title="Effect" x="0" y="0" w="4" h="4"/><smartcomponent title="Effect 7" x="0" y="0" w="4" h="4"/>)"))
        << mBuilder->GetLastError();
    // Each slot groups its six views; a name without a slot's digit is left as it is.
    for (size_t s = 0; s < 3; ++s)
        EXPECT_EQ(Boxes().GetEffectViews(s).size(), kEffects.size());
    EXPECT_TRUE(Find("Effect")->isVisible());
    EXPECT_TRUE(Find("Effect 7")->isVisible());
    mBuilder->mJournal.clear();

    struct Case
    {
        uint32_t mSlot;
        int32_t mStep;
        std::vector<int32_t> mSteps;
        std::string mShown;
        Strings mSwitchedOn;
    };
    for (const Case& row : std::vector<Case>{
             // The second slot takes the delay: the first takes the flanger the second held.
             {1, 2, {5, 2, 0}, "Effect Flanger 1, Effect Delay 2, Effect None 3", {"On2 1"}},
             // No effect in a slot never changes another (its view, too, has a switch).
             {0, 0, {0, 2, 0}, "Effect None 1, Effect Delay 2, Effect None 3", {"On0 1"}},
             {2, 4, {0, 2, 4}, "Effect None 1, Effect Delay 2, Effect Phaser 3", {"On4 1"}},
             // The third slot takes the delay back from the second, which gets the phaser.
             {2, 2, {0, 4, 2}, "Effect None 1, Effect Phaser 2, Effect Delay 3", {}},
         })
    {
        Set(row.mSlot, row.mStep);
        SCOPED_TRACE(std::to_string(row.mSlot) + " to " + std::to_string(row.mStep));
        EXPECT_EQ(Steps(), row.mSteps);
        EXPECT_EQ(Shown(), row.mShown);
        // An effect already on stays so: its switch writes nothing.
        EXPECT_EQ(Writes("On"), row.mSwitchedOn);
    }
}

TEST_F(StompBoxes, APresetLoadHoldsTheSwitchesBackThenFillsTheEmptySlotsAndResetsTheFreeEffects)
{
    ASSERT_TRUE(BuildBoxes()) << mBuilder->GetLastError();
    mBuilder->mJournal.clear();
    Set(3, 1);
    EXPECT_TRUE(Boxes().IsLoading());
    Set(0, 0);
    Set(1, 3);
    EXPECT_EQ(Writes("On"), Strings{});
    // The end: the first slot takes the smallest free effect, the third the next one; those two
    // and every effect no slot uses take their defaults, the reverb in use keeps its own.
    Set(4, 1);
    EXPECT_FALSE(Boxes().IsLoading());
    EXPECT_EQ(Steps(), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(Shown(), "Effect Chorus 1, Effect Reverb 2, Effect Delay 3");
    EXPECT_EQ(Writes("Mix"), (Strings{"Mix1 0", "Mix2 0", "Mix4 0", "Mix5 0"}));
    // Afterwards a chosen effect is switched on again.
    Set(1, 4);
    EXPECT_EQ(Writes("On"), Strings{"On4 1"});
}

TEST_F(StompBoxes, AClickOnTheSlotsButtonSwapsTheEffectsAndSwitchesTheNewOneOn)
{
    mParams[1].mIndex = 3;
    ASSERT_TRUE(BuildBoxes()) << mBuilder->GetLastError();
    ShowOnScreen();
    PointerGesture({Find("Next")->getScreenBounds().getCentre()});
    EXPECT_EQ(Writes("Slot1"), (Strings{"Slot1 3"}));
    // The host tells every widget of the parameter; the reverb moves to the first slot.
    Boxes().ParameterValueChanged(0);
    EXPECT_EQ(Steps(), (std::vector<int32_t>{3, 2, 0}));
    EXPECT_EQ(Shown(), "Effect Reverb 1, Effect Delay 2, Effect None 3");
    // The reverb's switch, one gesture.
    Strings switched;
    for (const std::string& line : mBuilder->mJournal)
        if (line.find("On") != std::string::npos)
            switched.push_back(line);
    EXPECT_EQ(switched, (Strings{"begin On3", "On3 1", "end On3"}));
}

TEST_F(StompBoxes, TheStompCableAndTheRefusals)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="400" h="300"><stomp-cable title="Cable" from-slot="1" to-slot="3" )"
                      R"(x="0" y="0" w="40" h="10" bg-color="FF808080"/></components></gui>)"))
        << mBuilder->GetLastError();
    auto& cable = dynamic_cast<StompCable&>(*Find("Cable"));
    EXPECT_EQ(cable.GetFromSlot(), 1);
    EXPECT_EQ(cable.GetToSlot(), 3);

    for (const auto& [document, error] : std::vector<std::pair<std::string, std::string>>{
             {R"(<stomp-cable title="Cable" to-slot="3"/>)", "Attribute (from-slot) required not defined"},
             {R"(<stomp-cable title="Cable" from-slot="1"/>)", "Attribute (to-slot) required not defined"},
         })
    {
        EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="400" h="300">)" + document + "</components></gui>"));
        EXPECT_NE(mBuilder->GetLastError().find(error), std::string::npos) << mBuilder->GetLastError();
    }
    for (const auto& [attributes, error] : std::vector<std::pair<std::string, std::string>>{
             {R"(empty-index="0")", "Attribute (nb-effects) required not defined"},
             {R"(nb-effects="0")", "nb-effects must be at least 1"},
             {R"(nb-effects="6")", "nb-effects must be at least 1"},
         })
    {
        EXPECT_FALSE(BuildBoxes(attributes));
        EXPECT_NE(mBuilder->GetLastError().find(error), std::string::npos) << mBuilder->GetLastError();
    }
}

TEST_F(StompBoxes, APictureOfThreeSlots)
{
    ASSERT_TRUE(BuildBoxes()) << mBuilder->GetLastError();
    Set(2, 3);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Boxes()), "builder", "stomp-boxes"));
}
