// The master section's voices on the product's panel as the bundle ships it: while a unison plays,
// the polyphony offered stays within the engine's pool (32 voices / unison voices), the larger
// choices are greyed out, and the musician's own choice comes back when the unison ends.

#include "PanelInProcess.h"
#include "PanelMenus.h"

#include "jucecorvanelib/src/widgets/Combobox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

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
    // The musician opens the combobox with the X server's pointer and clicks the entry of the
    // item: the menu closes once the click is taken.
    void Pick(const std::string& inCombobox, int32_t inItem)
    {
        auto& box = dynamic_cast<Corvane::JuceCorvaneLib::Combobox&>(*Find(inCombobox));
        const juce::String text = box.GetMenuText(inItem);
        Click(inCombobox);
        juce::Component* entry = nullptr;
        ASSERT_TRUE(UiSession::RunUntil([&] { return (entry = ProductTest::FindMenuItem(text)) != nullptr; }, 20s))
            << inCombobox << ": " << text;
        ASSERT_TRUE(UiSession::RunUntil([&] { return entry->isShowing(); }, 20s));
        const auto seen = std::chrono::steady_clock::now();
        ProductTest::PointAt(entry->getScreenBounds().getCentre());
        ProductTest::ClickMenuItem(mRoot, seen);
    }
    // The host's value of the parameter as the item of its list.
    int32_t Item(const char* inName, double inItems)
    {
        return int32_t(std::lround(HostValue(inName) * (inItems - 1)));
    }
};

constexpr int32_t kPolyphony[] = {1, 2, 3, 4, 5, 6, 7, 8, 16, 32};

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

// With the pointer in the panel's comboboxes, as a musician chooses either count: every choice
// of the unison keeps notes x unison voices within the pool, the host hears the lowered
// polyphony as one gesture, a polyphony chosen within the limit is the musician's new choice.
TEST_F(PanelVoices, ChoicesMadeWithThePointerKeepNotesTimesUnisonWithinThePool)
{
    HostSets("PolyVoices", 1.0);  // 32
    ASSERT_TRUE(PolyBecomes(9));
    mProduct.mPlugin->GetHostContext()->TakeEdits();

    const auto withinThePool = [&] {
        return kPolyphony[Item("PolyVoices", kPolyItems)] * (Item("UnisonVoices", kUnisonItems) + 1) <= 32;
    };
    struct Step
    {
        const char* mCombobox;
        int32_t mItem;
        int32_t mPolyItem;  // the polyphony that follows
        const char* mGreyed;
    };
    const Step steps[] = {
        {"Unison Voices", 3, 7, "........xx"},  // 4 voices: 8 notes
        {"Unison Voices", 7, 3, "....xxxxxx"},  // 8 voices: 4 notes
        {"Poly Voices", 1, 1, "....xxxxxx"},    // 2 notes, within the limit
        {"Unison Voices", 0, 1, ".........."},  // the unison ends: the 2 notes chosen stay
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::string(step.mCombobox) + " " + std::to_string(step.mItem));
        ASSERT_NO_FATAL_FAILURE(Pick(step.mCombobox, step.mItem));
        const char* name = std::string(step.mCombobox) == "Poly Voices" ? "PolyVoices" : "UnisonVoices";
        const double items = name == std::string("PolyVoices") ? kPolyItems : kUnisonItems;
        EXPECT_TRUE(UiSession::RunUntil([&] { return Item(name, items) == step.mItem; }, 20s));
        EXPECT_TRUE(PolyBecomes(step.mPolyItem));
        EXPECT_TRUE(withinThePool());
        EXPECT_TRUE(UiSession::RunUntil([&] { return Greyed() == step.mGreyed; }, 20s)) << Greyed();
    }

    // Each choice reached the host inside a gesture, the lowered polyphony too.
    std::map<uint32_t, std::string> kinds;
    for (const auto& edit : mProduct.mPlugin->GetHostContext()->TakeEdits())
        kinds[edit.id] += edit.kind;
    for (const char* name : {"PolyVoices", "UnisonVoices"})
    {
        const std::string& seen = kinds[Id(name)];
        ASSERT_FALSE(seen.empty()) << name;
        EXPECT_EQ(seen.front(), 'b') << name << " " << seen;
        EXPECT_EQ(seen.back(), 'e') << name << " " << seen;
    }
}
