// The master section's voices on the product's panel as the bundle ships it: while a unison plays,
// the polyphony offered stays within the engine's pool (32 voices / unison voices), the larger
// choices are greyed out, and the musician's own choice comes back when the unison ends.

#include "PanelInProcess.h"

#include "jucecorvanelib/src/widgets/Combobox.h"

#include <gtest/gtest.h>

#include <chrono>

using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

constexpr double kPolyItems = 10.0;   // 1 to 8, 16, 32
constexpr double kUnisonItems = 8.0;  // 1 to 8

class PanelVoices : public ProductTest::PanelInProcess
{
protected:
    bool PolyBecomes(int inItem)
    {
        return UiSession::RunUntil(
            [&] { return std::abs(HostValue("PolyVoices") - inItem / (kPolyItems - 1)) < 1e-6; }, 20s);
    }
    // The polyphony items greyed out, as a string of '.' (offered) and 'x' (greyed).
    std::string Greyed()
    {
        const auto& order = dynamic_cast<Corvane::JuceCorvaneLib::Combobox&>(*Find("Poly Voices")).GetItemOrder();
        std::string items;
        for (int32_t i = 0; i < int32_t(kPolyItems); ++i)
            items += order.IsDisabled(i) ? 'x' : '.';
        return items;
    }
};

} // namespace

TEST_F(PanelVoices, AUnisonKeepsThePolyphonyWithinThePoolAndItsEndGivesTheChoiceBack)
{
    HostSets("PolyVoices", 1.0);  // 32
    ASSERT_TRUE(PolyBecomes(9));
    EXPECT_EQ(Greyed(), "..........");
    mProduct.mPlugin->GetHostContext()->TakeEdits();

    // Four unison voices: 8 notes at most, the host hears the polyphony's edit, 16 and 32 greyed.
    HostSets("UnisonVoices", 3.0 / (kUnisonItems - 1));
    EXPECT_TRUE(PolyBecomes(7));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Greyed() == "........xx"; }, 20s)) << Greyed();
    std::vector<char> kinds;
    for (const auto& edit : mProduct.mPlugin->GetHostContext()->TakeEdits())
        if (edit.id == Id("PolyVoices"))
            kinds.push_back(edit.kind);
    ASSERT_FALSE(kinds.empty()) << "the host was not told of the lowered polyphony";
    EXPECT_EQ(kinds.front(), 'b');
    EXPECT_EQ(kinds.back(), 'e');

    // A polyphony above the limit chosen meanwhile is lowered at once; five voices limit to 6.
    HostSets("PolyVoices", 8.0 / (kPolyItems - 1));  // 16
    EXPECT_TRUE(PolyBecomes(7));
    HostSets("UnisonVoices", 4.0 / (kUnisonItems - 1));
    EXPECT_TRUE(PolyBecomes(5));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Greyed() == "......xxxx"; }, 20s)) << Greyed();

    // The unison ends: the last choice the musician made comes back, every item is offered.
    HostSets("UnisonVoices", 0.0);
    EXPECT_TRUE(PolyBecomes(8));
    EXPECT_TRUE(UiSession::RunUntil([&] { return Greyed() == ".........."; }, 20s)) << Greyed();
}
