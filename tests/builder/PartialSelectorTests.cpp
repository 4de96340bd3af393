// The partial selector as the builder creates it: the status and colour of each item from the
// active, selected, mute and solo parameters; a click with the private X server's pointer makes
// its partial active and writes the selection; the blinking; the refusal of an image look
// without its default suffix.
#include "jucecorvanelib/src/widgets/PartialSelector.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace
{

// Opaque ARGB values that must match the four colour attributes BuildSelector passes by default;
// change both together.
constexpr uint32_t kDefault = 0xff303030, kSelected = 0xff2e6ab0, kActive = 0xffe0a030, kHover = 0xff505a6a;

// Three partials: P0 the active one (none, 1, 2, 3), P1 .. P3 selected, P4 .. P6 muted, P7 .. P9
// soloed.
class PartialSelectorTest : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    PartialSelectorTest()
    {
        // Index 1 is the text "1", so partial 1 is active from the start while P1, its selection,
        // is still 0.
        mParams[0] = {"P0", {"None", "1", "2", "3"}, 1};
        for (uint32_t id = 1; id < 10; ++id)
            mParams[id] = {"P" + std::to_string(id), {}, 0, 0.0f};
    }
    // Passing attributes replaces the four colours as a whole, so a test then gets only what it
    // names. The ten parameters are listed in id order, and the items are titled S_Item_1 to
    // S_Item_3 and placed 80 pixels apart.
    bool BuildSelector(const std::string& inAttributes = R"(partial-default-color="FF303030" partial-selected-color="FF2E6AB0" partial-active-color="FFE0A030" partial-hover-color="FF505A6A")")
    {
        std::string xml = R"(<gui><components x="0" y="0" w="PW" h="PH"><partialselector title="S" x="0" y="0" w="240" h="40" nb-partial="3" )" +
                          inAttributes + ">";
        for (int id = 0; id < 10; ++id)
            xml += R"(<multiple_params param="P)" + std::to_string(id) + R"("/>)";
        for (int k = 1; k <= 3; ++k)
            xml += R"(<smartcomponent title="S_Item_)" + std::to_string(k) + R"(" x=")" + std::to_string(80 * (k - 1)) +
                   R"(" y="0" w="76" h="40" text=")" + std::to_string(k) + R"(" text-color="FFFFFFFF"/>)";
        // Connects the selector's own signal back to its own slot.
        return Build(xml + R"(</partialselector></components><actions>
            <connect signal="SCList_LastActive" src="S" slot="PartialSelect_LastActive" dest="S"/></actions></gui>)");
    }
    // Call only after a build that succeeded: the found component is dereferenced, and the cast
    // throws if it is of another type.
    PartialSelector& Selector() { return dynamic_cast<PartialSelector&>(*Find("S")); }
    // Takes the value on the 0 to 1 scale, also for the discrete P0, where 1.0 picks the last of
    // the four texts, partial 3.
    void Set(uint32_t inId, float inValue) { Selector().GetParameterController(int32_t(inId))->SetValue(true, inValue); }
    // The statuses the selector last told, and the items' colours, as text.
    std::string Statuses()
    {
        // An item that has told nothing since mStatus was last cleared reads '-', which keeps
        // silence apart from status 0. One digit per item holds only for statuses up to 9.
        std::string text;
        for (int i = 0; i < 3; ++i)
            text += mStatus.count(i) != 0 ? char('0' + mStatus[i]) : '-';
        return text;
    }
    // Reads the background colour set on each item's drawable, not painted pixels, so no repaint
    // is needed first.
    std::vector<uint32_t> Colours()
    {
        std::vector<uint32_t> colours;
        for (const auto& item : Selector().GetItems())
            colours.push_back(item.mComponent->GetDrawable().mBackground.GetColour().getARGB());
        return colours;
    }
    // Connects to the selector that exists at the time of the call, so it must follow the build;
    // statuses told earlier are not recorded.
    void Listen()
    {
        boost::any_cast<DeclarativeUI::Signal<void(int, int)>*>(Selector().FindSignal("PartialSelect_ItemStatus")->value)
            ->connect([this](int inItem, int inStatus) { mStatus[inItem] = inStatus; });
    }
    // The last status told, by zero-based item.
    std::map<int, int> mStatus;
};

TEST_F(PartialSelectorTest, EachItemShowsItsPartialsState)
{
    ASSERT_TRUE(BuildSelector()) << mBuilder->GetLastError();
    EXPECT_EQ(Selector().GetPartialCount(), 3u);
    // Built with partial 1 active, and so selected (the list's selection is written).
    EXPECT_EQ(Colours(), (std::vector<uint32_t>{kActive, kDefault, kDefault}));
    // The fixture starts P1 at 0, so this 1 can only have been written during the build.
    EXPECT_EQ(mBuilder->mParams[1].mValue, 1.0f);
    Listen();
    // The cases build on each other and their order matters: parameters set in one row keep their
    // values in the next. That is why partial 3 is still selected in the mute and solo rows, and
    // why the solo of P8 still counts in the last one.
    const struct
    {
        const char* mWhat;
        std::vector<std::pair<uint32_t, float>> mSet;
        std::string mStatuses;
        std::vector<uint32_t> mColours;
        bool mAnySolo;
    } cases[] = {
        {"partial 3 selected", {{3, 1.0f}}, "301", {kActive, kDefault, kSelected}, false},
        {"partial 2 muted", {{5, 1.0f}}, "301", {kActive, kDefault, kSelected}, false},
        {"a half solo is no solo", {{9, 0.5f}}, "301", {kActive, kDefault, kSelected}, false},
        {"a full solo", {{8, 1.0f}}, "301", {kActive, kDefault, kSelected}, true},
        {"partial 3 active instead: partial 1 stays selected", {{0, 1.0f}}, "103", {kSelected, kDefault, kActive}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // Forgets the previous row's statuses, so an item that is not told again shows as '-' and
        // fails the comparison.
        mStatus.clear();
        for (const auto& [id, value] : c.mSet)
            Set(id, value);
        Selector().UpdateItemStatus(0);
        Selector().UpdateItemStatus(1);
        Selector().UpdateItemStatus(2);
        EXPECT_EQ(Statuses(), c.mStatuses);
        EXPECT_EQ(Colours(), c.mColours);
        EXPECT_EQ(Selector().IsAnySolo(), c.mAnySolo);
    }
}

TEST_F(PartialSelectorTest, AClickMakesItsPartialActiveAndWritesTheSelection)
{
    ASSERT_TRUE(BuildSelector()) << mBuilder->GetLastError();
    ShowOnScreen();
    // A start value no partial has, so a signal that never comes cannot pass for an answer.
    int told = -2;
    boost::any_cast<DeclarativeUI::Signal<void(int)>*>(Selector().FindSignal("PartialSelect_LastActiveSignal")->value)
        ->connect([&](int inPartial) { told = inPartial; });
    Listen();
    // Hovering partial 2 shows it hovered.
    const juce::Point<int> second = Selector().GetItems()[1].mComponent->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(second.x), std::to_string(second.y)}));
    // Input from the X server arrives through the message loop, so each effect is waited for, at
    // most five seconds, before it is checked.
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return mStatus[1] == PartialSelector::kHovered; }, 5s));
    EXPECT_EQ(Colours()[1], kHover);
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    // P0 counts "None" as index 0, so partial 2 is index 2, while the signal tells the zero-based
    // item, 1.
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return mBuilder->mParams[0].mIndex == 2; }, 5s));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(mBuilder->mParams[2].mValue, 1.0f);
    // The build had set P1 to 1; the click clears it, leaving the clicked partial as the sole
    // selection.
    EXPECT_EQ(mBuilder->mParams[1].mValue, 0.0f);
    EXPECT_EQ(mBuilder->mParams[3].mValue, 0.0f);
    EXPECT_EQ(mStatus[1], PartialSelector::kActive);
    Selector().UpdateItemStatus(0);
    EXPECT_EQ(Colours(), (std::vector<uint32_t>{kDefault, kActive, kDefault}));

    // Takes the pointer off the items, so that no hover look gets into the captured picture, and
    // leaves time for the repaint.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "600", "500"}));
    Corvane::Test::UiSession::RunFor(300ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::CaptureScreen(Selector().getScreenBounds()), "builder",
                                              "partial-selector", {16, 0.01}));
}

TEST_F(PartialSelectorTest, ABlinkAlternatesThenShowsTheNormalLook)
{
    ASSERT_TRUE(BuildSelector(R"(partial-default-color="FF303030" flash-partial="1")")) << mBuilder->GetLastError();
    EXPECT_NE(Selector().GetFlasher(), nullptr);
    Listen();
    // Each tick of a blink shows the item's look again at its end only; the timer then stops.
    Selector().Blink(2);
    EXPECT_TRUE(Selector().isTimerRunning());
    EXPECT_EQ(Selector().getTimerInterval(), 200);
    // Cleared once the blink is running, so a status found for item 2 afterwards was told during
    // the blink. Being a map, the count shows that it was told, not how often.
    mStatus.clear();
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return !Selector().isTimerRunning(); }, 5s));
    EXPECT_EQ(mStatus.count(2), 1u);
    // The active partial blinks at 300 ms; a blink asked meanwhile keeps that interval.
    Selector().BlinkActive();
    Selector().Blink(1);
    EXPECT_EQ(Selector().getTimerInterval(), 300);
    // The timer has to be idle before the next call, or the check that index 12 starts nothing
    // would see the earlier blink still running.
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return !Selector().isTimerRunning(); }, 5s));
    // Blink indexes beyond the twelve slots are ignored.
    Selector().Blink(12);
    EXPECT_FALSE(Selector().isTimerRunning());
}

// The first build names an image path but no suffix. The second has the default colour that is
// enough in the blink test, which leaves the unreadable uses-alphas value as the reason for the
// refusal.
TEST_F(PartialSelectorTest, AnImageLookNeedsItsDefaultSuffix)
{
    EXPECT_FALSE(BuildSelector(R"(partial-img-path="partials")"));
    EXPECT_NE(Error().find("Partial Editor - Missing default image suffix"), std::string::npos) << Error();
    EXPECT_FALSE(BuildSelector(R"(partial-default-color="FF303030" uses-alphas="maybe")"));
}

} // namespace
