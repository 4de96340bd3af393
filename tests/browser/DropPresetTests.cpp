// The preset drop targets built from a document beside the result list, on the private X server
// with the X server's pointer: a row dragged onto a target lights it and, dropped, asks for its
// preset in the target's slot; a drag-only target only tells of the drag; a disabled one ignores
// it; a drag's start flashes a target that then fades. Which sources a target takes.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentElements.h"
#include "jucecorvanelib/src/PresetBrowser/ui/DropPresetComponent.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetDragSource.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/signals2.hpp>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace Corvane::Test
{
namespace
{

// Targets A and B sit inside a mouse group, C directly on the page. A has a slot and a drag
// colour, B is drag-only with a drag colour, and C has neither slot nor drag colour, so the three
// cover different paths. The list's drag start is connected to A alone. The two filter panels are
// 2 pixels high and lie below the targets.
const std::string kDropPage = R"(<rootnode>
  <predefined-styles>
    <predefined-style title="List" bg-color="FF1E222A" text-color="FFE6E9EF" title-color="FFF2F4F8" header-color="FF8F98A8"
      bar-color="FF3A4150" font="Inter-Regular.ttf" fontsize-title="14" fontsize="13" scrollbar-width="6" row-height="24"
      bg-hover-color="FF2A2F3A" bg-active-color="FF2E6AB0" text-hover-color="FFFFFFFF" text-active-color="FFFFFFFF"
      text-color-grey="FFAEB6C4"/>
  </predefined-styles>
  <components x="0" y="0" w="400" h="300">
    <presetbrowser title="Browser" x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
      <zoomablecomponent title="PRL Scroll" x="0" y="0" w="110" h="300" attached_comp="PRL Body" zooming="0" scroll-x-on-drag="0" use-keyboard="0" show-scrollbar="vertical">
        <presetbrowserresultlist title="PRL Body" x="0" y="0" w="110" h="300" predefined-style="List" display-only-preset-name="1"/>
      </zoomablecomponent>
      <smartfilledcomponent title="List Packs Filter" x="116" y="296" w="100" h="2" item-h="20"/>
      <smartfilledcomponent title="List Types Filter" x="116" y="298" w="100" h="2" item-h="20"/>
      <dropcomponentmousegroup title="Slots" x="140" y="20" w="240" h="120">
        <droppresetcomponent title="Drop A" x="10" y="10" w="100" h="100" slot="3" bg-color="FF262B35" fg_drag_color="FFFFB628"/>
        <droppresetcomponent title="Drop B" x="130" y="10" w="100" h="100" drag_only="1" bg-color="FF262B35" fg_drag_color="FFFFB628"/>
      </dropcomponentmousegroup>
      <droppresetcomponent title="Drop C" x="150" y="170" w="100" h="100" bg-color="FF262B35"/>
    </presetbrowser>
  </components>
  <actions>
    <connect src="PRL Body" signal="StartDraggingPreset" dest="Drop A" slot="StartDraggingPreset"/>
  </actions>
</rootnode>)";

// What a target tells.
struct Heard
{
    // A path and a slot for each load asked for, in order; a preset requested twice would show up
    // twice.
    std::vector<std::pair<std::string, int>> loads;
    // Signal names in the order they came; a signal with a number has it appended, as in
    // "DragIsOver 1".
    std::vector<std::string> events;
};

// Runs the page on the screen with a separate record for each target, so a test can also show that
// a neighbour heard nothing.
class DropTargets : public BrowserPageOnScreen
{
protected:
    void SetUp() override
    {
        ASSERT_NE(BuildPage(SmallLibrary(), kDropPage), nullptr);
        mA = dynamic_cast<DropPresetComponent*>(Find("Drop A"));
        mB = dynamic_cast<DropPresetComponent*>(Find("Drop B"));
        mC = dynamic_cast<DropPresetComponent*>(Find("Drop C"));
        mGroup = dynamic_cast<DeclarativeUI::DropComponentMouseGroup*>(Find("Slots"));
        // Checked before Listen, which takes the targets by reference. A fatal failure in SetUp
        // also keeps the test body from running.
        ASSERT_TRUE(mA != nullptr && mB != nullptr && mC != nullptr && mGroup != nullptr);
        for (DropPresetComponent* target : {mA, mB, mC})
            Listen(*target, target == mA ? mHeardA : target == mB ? mHeardB : mHeardC);
        ASSERT_NO_FATAL_FAILURE(Show());
    }
    // Signals are looked up by name and cast to their exact signature. A signal whose argument
    // types changed makes any_cast throw, so these casts also pin the signatures. The handlers
    // keep a reference to the record, which must outlive the connections.
    void Listen(DropPresetComponent& inTarget, Heard& ioHeard)
    {
        const auto signal = [&](const char* inName) { return inTarget.FindSignal(inName)->value; };
        mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(const std::string&, int)>*>(signal("SlotToLoad"))
                                      ->connect([&ioHeard](const std::string& inPath, int inSlot) {
                                          ioHeard.loads.emplace_back(inPath, inSlot);
                                      }));
        for (const char* name : {"DragEnter", "DragExit"})
            mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void()>*>(signal(name))->connect(
                [&ioHeard, name] { ioHeard.events.push_back(name); }));
        for (const char* name : {"DragIsOver", "DragEnteredOnDragOnly"})
            mConnections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(int)>*>(signal(name))->connect(
                [&ioHeard, name](int inValue) { ioHeard.events.push_back(std::string(name) + " " + std::to_string(inValue)); }));
    }
    juce::Colour OnScreen(const juce::Component& inTarget) const
    {
        // The drags end at the target's centre, so the pixel is read 30 to the right and below,
        // away from the pointer but within the 100 by 100 square. For Drop A the centre is (240,
        // 120) on the screen and the pixel (270, 150).
        const juce::Point<int> at = inTarget.getScreenBounds().getCentre() + juce::Point<int>(30, 30);
        return CaptureScreen({at.x, at.y, 1, 1}).getPixelAt(0, 0);
    }
    std::string PathOf(const std::string& inName) const
    {
        // Searches the controller's current filter result, so a preset that a filter hides is not
        // found and gives an empty path.
        for (const PresetRow& row : mController->GetFilters().mPresetList)
            if (row.id.mName == inName)
                return row.filePath;
        return {};
    }

    DropPresetComponent* mA = nullptr;
    DropPresetComponent* mB = nullptr;
    DropPresetComponent* mC = nullptr;
    DeclarativeUI::DropComponentMouseGroup* mGroup = nullptr;
    Heard mHeardA, mHeardB, mHeardC;
    // Declared after the records, so it is destroyed before them: the connections are cut while
    // the objects their handlers write to still exist.
    std::vector<boost::signals2::scoped_connection> mConnections;
};

// The background the document gives to all three targets, and below it the drag colour it gives to
// A and B.
const juce::Colour kBase(0xFF262B35u);
const juce::Colour kLit(0xFFFFB628u);

TEST_F(DropTargets, ARowDroppedOnATargetIsAskedForInItsSlotAndLightsItWhileOver)
{
    EXPECT_EQ(mA->GetSlot(), 3u);
    // Drop C has no slot attribute, so this shows the default.
    EXPECT_EQ(mC->GetSlot(), 0u);
    // Both conditions have to hold with the button still down: the group knows of the drag, and
    // the colour has really been painted on the screen.
    ASSERT_NO_FATAL_FAILURE(Drag(RowOnScreen("Cold Lead"), mA->getScreenBounds().getCentre(), [&] {
        return mGroup->IsDragOver() && OnScreen(*mA) == kLit;
    }));
    EXPECT_EQ(mHeardA.loads, (std::vector<std::pair<std::string, int>>{{PathOf("Cold Lead"), 3}}));
    // The exact list matters: a drop ends the drag without a DragExit.
    EXPECT_EQ(mHeardA.events, (std::vector<std::string>{"DragEnter", "DragIsOver 1"}));
    // Repainting follows the drop asynchronously, so the base colour is waited for instead of read
    // once.
    EXPECT_TRUE(UiSession::RunUntil([&] { return OnScreen(*mA) == kBase; }, 20s));
    EXPECT_TRUE(mHeardB.events.empty());

    // Without a drag colour the target lights nothing but still takes the drop; afterwards it is
    // painted over in its own colour.
    ASSERT_NO_FATAL_FAILURE(Drag(RowOnScreen("Echo Pad"), mC->getScreenBounds().getCentre(), [&] {
        // The recorded event proves that the drag has reached the target; without it the unchanged
        // colours would also be true before the pointer arrived.
        return !mHeardC.events.empty() && mC->GetOverlayColour() == juce::Colour(0x00FFFFFFu) && OnScreen(*mC) == kBase;
    }));
    EXPECT_EQ(mHeardC.loads, (std::vector<std::pair<std::string, int>>{{PathOf("Echo Pad"), 0}}));
    EXPECT_EQ(mC->GetOverlayColour(), kBase);
}

TEST_F(DropTargets, ADragOnlyTargetTellsOfTheDragAndTakesNoDrop)
{
    // Waits for the third event because the target has no visible change to wait for: it keeps its
    // base colour although the document gives it a drag colour.
    ASSERT_NO_FATAL_FAILURE(Drag(RowOnScreen("Cold Lead"), mB->getScreenBounds().getCentre(),
                                 [&] { return mHeardB.events.size() == 3; }));
    EXPECT_EQ(mHeardB.events, (std::vector<std::string>{"DragEnter", "DragIsOver 1", "DragEnteredOnDragOnly 1"}));
    EXPECT_TRUE(mHeardB.loads.empty());
    EXPECT_EQ(OnScreen(*mB), kBase);
}

TEST_F(DropTargets, ADisabledTargetIgnoresTheDragUntilEnabledAgain)
{
    ASSERT_TRUE(CallSlot<void(int)>(*mA, "DisableDropPreset", 1));
    EXPECT_FALSE(mA->IsDropEnabled());
    // A disabled target gives no sign of the drag, so the condition is merely that the pointer is
    // over it. The drop then happens there, and the checks below show that it had no effect.
    ASSERT_NO_FATAL_FAILURE(Drag(RowOnScreen("Cold Lead"), mA->getScreenBounds().getCentre(), [&] {
        return mA->getScreenBounds().contains(juce::Desktop::getMousePosition());
    }));
    EXPECT_TRUE(mHeardA.events.empty());
    EXPECT_TRUE(mHeardA.loads.empty());
    EXPECT_EQ(OnScreen(*mA), kBase);
    ASSERT_TRUE(CallSlot<void()>(*mA, "StartDraggingPreset"));
    // A disabled target does not flash either: the overlay stays fully transparent.
    EXPECT_EQ(mA->GetOverlayColour(), juce::Colour(0x00FFFFFFu));
    ASSERT_TRUE(CallSlot<void(int)>(*mA, "DisableDropPreset", 0));
    EXPECT_TRUE(mA->IsDropEnabled());
}

// A drag of one row flashes the target it is connected to: the drag colour, then fading to
// nothing in ten steps; each step as the colour's alpha says.
TEST_F(DropTargets, ADragsStartFlashesTheTargetWhichFadesAway)
{
    std::vector<int> alphas;
    // Eleven rounds, one for full strength and ten for the fade. FadeStep is called directly, so
    // the values do not depend on timing.
    for (int step = 10; step >= 0; --step)
    {
        if (step == 10)
            ASSERT_TRUE(CallSlot<void()>(*mA, "StartDraggingPreset"));
        mA->FadeStep();
        alphas.push_back(mA->GetOverlayColour().getAlpha());
        // Only the alpha may change. The cast selects the overload that takes 0 to 255, as a plain
        // int would be ambiguous with the one taking a float.
        EXPECT_EQ(mA->GetOverlayColour().withAlpha(uint8_t(255)), kLit);
    }
    // Tenths of 255 with halves rounded up: nine tenths are 229.5 and give 230, seven tenths are
    // 178.5 and give 179, and one tenth is 25.5 and gives 26.
    EXPECT_EQ(alphas, (std::vector<int>{255, 230, 204, 179, 153, 128, 102, 77, 51, 26, 0}));
    // Past the last step nothing changes.
    mA->FadeStep();
    EXPECT_EQ(mA->GetOverlayColour().getAlpha(), 0);
    // A new start in the middle of a fade begins it again at the full colour.
    ASSERT_TRUE(CallSlot<void()>(*mA, "StartDraggingPreset"));
    for (int step = 0; step < 4; ++step)
        mA->FadeStep();
    // The first step after a start shows full strength, so four steps pass through 255, 230, 204
    // and 179.
    ASSERT_EQ(mA->GetOverlayColour().getAlpha(), 179);
    ASSERT_TRUE(CallSlot<void()>(*mA, "StartDraggingPreset"));
    mA->FadeStep();
    EXPECT_EQ(mA->GetOverlayColour(), kLit);

    // The list's drag start reaches it through the document's connection: lit on the screen.
    MoveTo(RowOnScreen("Deep Bass"));
    // The press is made by hand instead of through Drag, because the flash has to be watched at
    // the start of the drag and the pointer never goes to a target.
    ASSERT_TRUE(XdoTool({"mousedown", "1"}));
    MoveTo(RowOnScreen("Deep Bass") + juce::Point<int>(0, 9));
    // Catching the exact full colour would be a matter of luck, so a range is accepted. The red
    // part is 0x26 at rest and 0xFF fully lit; blended over the base, it stays above 0x80 down to
    // an alpha of 128, about half of the fade.
    EXPECT_TRUE(UiSession::RunUntil([&] { return OnScreen(*mA).getRed() > 0x80; }, 20s));
    // Here no one calls FadeStep: the target has to fade by itself while the messages run, with
    // the button still held.
    EXPECT_TRUE(UiSession::RunUntil([&] { return OnScreen(*mA) == kBase; }, 20s));
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mHost.isDragAndDropActive(); }, 20s));
}

// A stand-in source of a given number of presets.
class CountedSource : public juce::Component, public IPresetDragSource
{
public:
    explicit CountedSource(int inCount) : mCount(inCount) {}
    // The entries are default constructed; just their number is meant to matter, and it agrees
    // with GetDraggedPresetCount.
    std::vector<DraggedPreset> GetDraggedPresets() override { return std::vector<DraggedPreset>(size_t(mCount)); }
    int GetDraggedPresetCount() override { return mCount; }
    int mCount;
};

TEST_F(DropTargets, ATargetTakesOnePresetUnlessDragOnlyAndNothingButPresets)
{
    CountedSource one(1), two(2);
    juce::Component other;
    // Columns a and b are the answers expected from Drop A and the drag-only Drop B. Two presets
    // separate them: A refuses, B accepts.
    const struct
    {
        juce::Component* source;
        bool a, b;
    } cases[] = {{&one, true, true}, {&two, false, true}, {&other, false, false}};
    for (const auto& c : cases)
    {
        // The description is the same in all three cases, also for the plain component. Its
        // refusal therefore comes from the source not being a preset source.
        const juce::DragAndDropTarget::SourceDetails details("ROW_PRESET_DRAG", c.source, {});
        EXPECT_EQ(mA->isInterestedInDragSource(details), c.a);
        EXPECT_EQ(mB->isInterestedInDragSource(details), c.b);
    }
}

// The slot number of the element: a number up to the largest int (the slot is sent as one); any
// other text stops the build.
class DropTargetElement : public BrowserPageTest
{
};

TEST_F(DropTargetElement, TheSlotIsANumberThatFitsTheSignal)
{
    // The cases sit on the edges: 2147483647 is the largest int, the next number still fits an
    // unsigned 32-bit value but not an int, and 4294967295 is the largest unsigned one. An empty
    // error means that the build must succeed.
    const struct
    {
        std::string slot;
        uint32_t expected;
        std::string error;
    } cases[] = {
        {"7", 7u, {}},
        {"2147483647", 2147483647u, {}},
        {"2147483648", 0u, "too big"},
        {"4294967295", 0u, "too big"},
        {"seven", 0u, "seven"},
    };
    UseBuiltContent();
    // No library is indexed here, so the manager has no controller; the element is built on its
    // own, without a browser page.
    mPresetManager = &mManager;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slot);
        // The first raw string ends right after the opening quote of the slot attribute and the
        // second begins with the closing one, so the case's text becomes the attribute's value.
        const bool built = Build(R"(<rootnode><components x="0" y="0" w="400" h="300"><droppresetcomponent title="Drop" x="0" y="0" w="50" h="50" slot=")" +
                                 c.slot + R"("/></components></rootnode>)");
        if (!c.error.empty())
        {
            EXPECT_FALSE(built);
            // Looks for a fragment and not the whole message, so the wording may change as long as
            // it says "too big" or names the text that is not a number.
            EXPECT_NE(Error().find(c.error), std::string::npos) << Error();
            continue;
        }
        ASSERT_TRUE(built) << Error();
        auto* target = dynamic_cast<DropPresetComponent*>(Find("Drop"));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->GetSlot(), c.expected);
    }
}

// Without a background of its own a target goes back, when a drag leaves, to the one of the
// enclosing element that has one; a drag-only target keeps no colour.
TEST_F(DropTargetElement, ALeavingDragRestoresTheNearestBackground)
{
    UseBuiltContent();
    mPresetManager = &mManager;
    // Inner has no background, so the search from Plain has to go past its direct parent to Outer.
    // Own and Only sit in the same place and differ from Plain in one attribute each, apart from
    // title and position.
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
      <smartcomponent title="Outer" x="0" y="0" w="300" h="200" bg-color="FF30343C">
        <smartcomponent title="Inner" x="10" y="10" w="200" h="100">
          <droppresetcomponent title="Plain" x="0" y="0" w="50" h="50" fg_drag_color="FFFFB628"/>
          <droppresetcomponent title="Own" x="60" y="0" w="50" h="50" bg-color="FF262B35" fg_drag_color="FFFFB628"/>
          <droppresetcomponent title="Only" x="120" y="0" w="50" h="50" drag_only="1" fg_drag_color="FFFFB628"/>
        </smartcomponent>
      </smartcomponent></components></rootnode>)")) << Error();
    CountedSource one(1);
    const juce::DragAndDropTarget::SourceDetails details("ROW_PRESET_DRAG", &one, {});
    // The colour expected while the drag is over the target, then the one after it has left. Only
    // has a drag colour in the document, yet stays transparent in both.
    const struct
    {
        const char* target;
        juce::Colour over, left;
    } cases[] = {{"Plain", kLit, juce::Colour(0xFF30343Cu)},
                 {"Own", kLit, kBase},
                 {"Only", juce::Colour(0x00FFFFFFu), juce::Colour(0x00FFFFFFu)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        auto* target = dynamic_cast<DropPresetComponent*>(Find(c.target));
        ASSERT_NE(target, nullptr);
        // The drag callbacks are called directly with a source of one preset, so this needs
        // neither a window nor a pointer, and the overlay is read right after each call.
        target->itemDragEnter(details);
        EXPECT_EQ(target->GetOverlayColour(), c.over);
        target->itemDragExit(details);
        EXPECT_EQ(target->GetOverlayColour(), c.left);
    }
}

} // namespace
} // namespace Corvane::Test
