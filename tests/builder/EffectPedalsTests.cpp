// The pedalboard as the builder creates it with the installed cable pictures, over discrete test
// parameters: the views and cables each choice of pedal, effects and output shows, an effect that
// leaves the other slots, the views following a resize, the refusals, and a picture.
#include "jucecorvanelib/src/widgets/EffectPedals.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// The board is driven by five discrete parameters: output, pedal and three slots. Tests either set
// them through the board's controllers or write their indexes and notify the board once, then read
// the chain, the visible children and the parameters' indexes back.
class Pedalboards : public Corvane::Test::BuilderTest
{
protected:
    Pedalboards()
    {
        Corvane::Test::UseBuiltContent();
        // Output starts at step 1, Normal, and the pedal and slots at step 0, None. The ids 0 to 4
        // follow the order in which BuildBoard lists the parameters, and the slots' ids are one
        // above their numbers: Slot1 is id 2.
        mParams[0] = {"Output", {"Direct", "Normal"}, 1, 0.0f, {}};
        mParams[1] = {"Pedal", {"None", "Drive", "Fuzz"}, 0, 0.0f, {}};
        for (uint32_t id = 2; id < 5; ++id)
            mParams[id] = {"Slot" + std::to_string(id - 1), {"None", "Chorus", "Delay", "Reverb"}, 0, 0.0f, {}};
    }
    // Four positions of 100 pixels in 500: the pedal, then three slots.
    bool BuildBoard(const std::string& inAttributes = R"(nb-slots="4" slot-width="100")")
    {
        // There is one view for each value, in the order of the parameters' values. The three
        // slots share the four effect views, so one effect can't be shown in two slots at once.
        std::string views;
        for (const char* pedal : {"None", "Drive", "Fuzz"})
            views += std::string(R"(<smartcomponent title="Pedal )") + pedal +
                     R"(" x="10" y="80" w="80" h="100" bg-color="FF3A4150" text=")" + pedal + R"(" text-color="FFE6E9EF"/>)";
        for (const char* effect : {"None", "Chorus", "Delay", "Reverb"})
            views += std::string(R"(<smartcomponent title="Effect )") + effect +
                     R"(" x="0" y="80" w="80" h="100" bg-color="FF2E6AB0" text=")" + effect + R"(" text-color="FFF2F4F8"/>)";
        // The caller's attributes replace the default ones completely, which lets a test leave out
        // a required one by passing the other alone.
        return Build(R"(<gui><components x="0" y="0" w="400" h="300"><effect-pedals title="Board" x="0" y="0" w="400" h="240" )"
                     R"(bg-color="FF1B1E24" cable-in-img-path="pedals/in_" cable-out-img-path="pedals/out_" )"
                     R"(cable-direct-out-img-path="pedals/directout_" cable-link-img-path="pedals/link_" )"
                     R"(cable-nostomp-img-path="pedals/nostomp" cable-nostomp-direct-img-path="pedals/nostomp_direct" )" +
                     inAttributes +
                     R"(><multiple_params param="Output"/><multiple_params param="Pedal"/><multiple_params param="Slot1"/>)"
                     R"(<multiple_params param="Slot2"/><multiple_params param="Slot3"/>)" +
                     views + "</effect-pedals></components></gui>");
    }
    EffectPedals& Board() { return dynamic_cast<EffectPedals&>(*Find("Board")); }
    // The controller takes a normalised value, so the step is divided by the number of steps less
    // one: step 2 of a slot's four values becomes 2/3, and step 2 of the pedal's three becomes 1.
    // The parameter needs at least two values, or this divides by zero.
    void Set(uint32_t inId, int32_t inStep)
    {
        const float count = float(mBuilder->mParams[inId].mValues.size() - 1);
        Board().GetParameterController(int32_t(inId))->SetValue(true, float(inStep) / count);
    }
    // This reads the index the builder holds, so it also shows changes the board made itself to
    // parameters the test did not set.
    int32_t Step(uint32_t inId) { return mBuilder->mParams[inId].mIndex; }
    // The titles of the visible children, in child order.
    std::string Shown()
    {
        std::string shown;
        for (juce::Component* child : Board().getChildren())
            if (child->isVisible())
                shown += (shown.empty() ? "" : ", ") + child->getName().toStdString();
        return shown;
    }
};

} // namespace

TEST_F(Pedalboards, TheCablesJoinTheActivePositions)
{
    ASSERT_TRUE(BuildBoard()) << mBuilder->GetLastError();
    // The first five numbers are parameter steps. The chain lists the active positions, where 0 is
    // the pedal and 1 to 3 are the slots, and the cables are the titles expected to be visible.
    struct Row
    {
        int32_t mOutput, mPedal, mSlot1, mSlot2, mSlot3;
        std::vector<int32_t> mChain;
        std::vector<std::string> mCables;
    };
    // In the fourth row the pedal is on and only slot 2 holds an effect, so the chain is 0, 2 and
    // a single link passes over the empty position 1. With nothing active no in, out or link cable
    // shows, just one of the two no-stomp cables, chosen by the output.
    for (const Row& row : std::vector<Row>{
             {1, 0, 0, 0, 0, {}, {"No Stomp Cable"}},
             {0, 0, 0, 0, 0, {}, {"No Stomp Direct Cable"}},
             {1, 1, 0, 0, 0, {0}, {"In Cable 0", "Out Cable 0"}},
             {1, 2, 0, 3, 0, {0, 2}, {"In Cable 0", "Link Cable 0 to 2", "Out Cable 2"}},
             {0, 0, 1, 0, 2, {1, 3}, {"In Cable 1", "Link Cable 1 to 3", "Out Cable 3"}},
             {1, 1, 1, 2, 3, {0, 1, 2, 3}, {"In Cable 0", "Link Cable 0 to 1", "Link Cable 1 to 2", "Link Cable 2 to 3", "Out Cable 3"}},
         })
    {
        // The indexes are written directly, not through the controllers, so the board sees the
        // whole combination at the one notification after the loop and not a series of half-set
        // states.
        for (const auto& [id, step] : {std::pair{0u, row.mOutput}, {1u, row.mPedal}, {2u, row.mSlot1}, {3u, row.mSlot2}, {4u, row.mSlot3}})
            mBuilder->mParams[id].mIndex = step;
        Board().ParameterValueChanged(-1);
        SCOPED_TRACE(Shown());
        EXPECT_EQ(Board().GetChain(), row.mChain);
        std::vector<std::string> cables;
        // The pedal and effect views are children too, but none has Cable in its title, so the
        // filter keeps the cables alone.
        for (juce::Component* child : Board().getChildren())
            if (child->isVisible() && child->getName().contains("Cable"))
                cables.push_back(child->getName().toStdString());
        // Children come in the board's own order, which this test does not fix, so both lists are
        // sorted. The comparison still catches a missing, extra or doubled cable.
        std::sort(cables.begin(), cables.end());
        std::vector<std::string> expected = row.mCables;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(cables, expected);
        // The direct output's cable, when it shows, is the direct one of that position.
        if (!row.mChain.empty() && row.mOutput == 0)
            EXPECT_TRUE(Board().GetDirectOutCable(size_t(row.mChain.back()))->isVisible());
    }
}

TEST_F(Pedalboards, TheChosenViewsShowInTheirPlacesAndAnEffectLeavesTheOtherSlots)
{
    ASSERT_TRUE(BuildBoard()) << mBuilder->GetLastError();
    // This chooses Fuzz for the pedal, then Chorus, Delay and Reverb for slots 1 to 3, so each
    // slot starts with a different effect.
    Set(1, 2);
    Set(2, 1);
    Set(3, 2);
    Set(4, 3);
    EXPECT_TRUE(Find("Pedal Fuzz")->isVisible());
    EXPECT_FALSE(Find("Pedal Drive")->isVisible());
    // Slot k's view at (k + 1) x 100 / 400 x 400 + 10.
    EXPECT_EQ(Find("Effect Chorus")->getX(), 110);
    EXPECT_EQ(Find("Effect Delay")->getX(), 210);
    EXPECT_EQ(Find("Effect Reverb")->getX(), 310);
    // Delay chosen in slot 1 leaves slot 2, which becomes empty.
    Set(2, 2);
    EXPECT_EQ(Step(2), 2);
    // The test set only slot 1, so this 0 was written by the board.
    EXPECT_EQ(Step(3), 0);
    // The one Delay view has moved from slot 2's place at 210 to slot 1's at 110. Chorus is no
    // longer in any slot, so its view hides.
    EXPECT_EQ(Find("Effect Delay")->getX(), 110);
    EXPECT_FALSE(Find("Effect Chorus")->isVisible());
    // After a resize the views follow the width; the cables keep their places.
    const juce::Rectangle<int> in = Board().GetInCable(0)->getBounds();
    Board().setSize(800, 240);
    // At twice the width slot 1's place doubles while the offset does not: 100 / 400 x 800 + 10 =
    // 210.
    EXPECT_EQ(Find("Effect Delay")->getX(), 210);
    EXPECT_EQ(Board().GetInCable(0)->getBounds(), in);
}

TEST_F(Pedalboards, BadDeclarationsAreRefused)
{
    EXPECT_FALSE(BuildBoard(R"(slot-width="100")"));
    // The message is searched for the text and not compared whole, so words around it don't
    // matter.
    EXPECT_NE(mBuilder->GetLastError().find("Attribute (nb-slots) required not defined"), std::string::npos)
        << mBuilder->GetLastError();
    EXPECT_FALSE(BuildBoard(R"(nb-slots="4")"));
    EXPECT_NE(mBuilder->GetLastError().find("Attribute (slot-width) required not defined"), std::string::npos)
        << mBuilder->GetLastError();
}

TEST_F(Pedalboards, APictureOfAPedalAndTwoEffects)
{
    ASSERT_TRUE(BuildBoard()) << mBuilder->GetLastError();
    // Drive, Reverb in slot 1 and Chorus in slot 3 leave slot 2 empty, so the picture holds a link
    // between neighbours, 0 to 1, as well as one across a gap, 1 to 3.
    Set(1, 1);
    Set(2, 3);
    Set(4, 1);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Board()), "builder", "pedalboard"));
}
