// The draggable slots as the builder creates them: a processing order shows the slots in its
// order and writes the position parameters, an order that is no permutation is repaired, a drag
// with the private X server's pointer from a slot's handle moves it over the slots it enters and
// tells its new place; the refused configurations.
#include "jucecorvanelib/src/widgets/DraggableSlot.h"
#include "jucecorvanelib/src/widgets/DraggableSlotContainer.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

// P0 the processing order (4 bytes), P1 .. P4 the slots' positions (4 values each), P5 a
// position of 3 values, P6 an order of 5 bytes, P7 a plain parameter.
class DraggableSlots : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    DraggableSlots()
    {
        mParams[0] = {"P0", {}, 0, 0.0f, std::string("\0\1\2\3", 4)};
        for (uint32_t id = 1; id <= 4; ++id)
            mParams[id] = {"P" + std::to_string(id), std::vector<std::string>(4, "p"), 0};
        mParams[5] = {"P5", std::vector<std::string>(3, "p"), 0};
        mParams[6] = {"P6", {}, 0, 0.0f, std::string(5, '\0')};
        mParams[7] = {"P7", {}, 0, 0.0f};
    }
    static std::string Container(const std::string& inParams, const std::string& inAttributes = {})
    {
        std::string xml = R"(<gui><components x="0" y="0" w="PW" h="PH"><draggable_slot_container title="C" x="0" y="0" w="320" h="60" ignore-visible-state="1" )" +
                          inAttributes + ">" + inParams;
        for (int k = 0; k < 4; ++k)
        {
            const std::string slot = "S" + std::to_string(k);
            xml += R"(<draggable_slot title=")" + slot + R"(" slot-index=")" + std::to_string(k) + R"(" x="0" y="0" drag-handles=")" +
                   slot + R"( Handle" w="80" h="60" bg-color="FF30343C"><smartcomponent title=")" + slot +
                   R"( Handle" x="0" y="0" w="80" h="20" bg-color="FF6FB7FF"/></draggable_slot>)";
        }
        return xml + "</draggable_slot_container></components></gui>";
    }
    static std::string AllParams()
    {
        std::string params;
        for (int k = 0; k <= 4; ++k)
            params += R"(<multiple_params param="P)" + std::to_string(k) + R"("/>)";
        return params;
    }
    DraggableSlotContainer& Widget() { return dynamic_cast<DraggableSlotContainer&>(*Find("C")); }
    // The slot indexes from left to right, as laid out.
    std::string Shown()
    {
        std::vector<DraggableSlot*> slots(Widget().GetSlots());
        std::sort(slots.begin(), slots.end(), [](auto* a, auto* b) { return a->getX() < b->getX(); });
        std::string shown;
        for (auto* slot : slots)
            shown += char('0' + slot->GetSlotIndex());
        return shown;
    }
    void HostSetsOrder(const std::string& inOrder)
    {
        mBuilder->mParams[0].mData = inOrder;
        Widget().ParameterValueChanged(0);
    }
    std::string Positions()
    {
        std::string positions;
        for (uint32_t id = 1; id <= 4; ++id)
            positions += char('0' + mBuilder->mParams[id].mIndex);
        return positions;
    }
    bool Move(juce::Point<int> inLocal)
    {
        const juce::Point<int> at = mView->localPointToGlobal(inLocal);
        return Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)});
    }
};

} // namespace

TEST_F(DraggableSlots, TheOrderPlacesTheSlotsAndADragMovesThem)
{
    ASSERT_TRUE(Build(Container(AllParams()))) << mBuilder->GetLastError();
    mView->setTopLeftPosition(40, 40);
    mView->addToDesktop(0);
    mView->setVisible(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, 5s));

    // 2, 0, 3, 1 from the left; slot k's position parameter holds its place.
    HostSetsOrder(std::string("\2\0\3\1", 4));
    EXPECT_EQ(Shown(), "2031");
    EXPECT_EQ(Positions(), "1302");
    // An order that is no permutation gives the identity back, written, the slots unmoved.
    for (const std::string bad : {std::string("\0\0\1\2", 4), std::string("\0\1\2\7", 4)})
    {
        mBuilder->mJournal.clear();
        HostSetsOrder(bad);
        EXPECT_EQ(mBuilder->mParams[0].mData, std::string("\0\1\2\3", 4));
        EXPECT_EQ(mBuilder->mJournal, std::vector<std::string>{"data P0"});
        EXPECT_EQ(Shown(), "2031");
    }
    HostSetsOrder(std::string("\0\1\2\3", 4));
    ASSERT_EQ(Shown(), "0123");

    std::vector<int> ends;
    boost::any_cast<DeclarativeUI::Signal<void(int)>*>(Widget().FindSignal("DraggableItemIndexChanged")->value)
        ->connect([&](int inPosition) { ends.push_back(inPosition); });
    // The body of a slot with handles starts no drag.
    ASSERT_TRUE(Move({40, 45}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    for (int x = 50; x <= 200; x += 10)
    {
        ASSERT_TRUE(Move({x, 45}));
        UiSession::RunFor(10ms);
    }
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    UiSession::RunFor(200ms);
    EXPECT_EQ(Shown(), "0123");
    EXPECT_TRUE(ends.empty());

    // The handle of the slot at position 0 dragged over the slot at position 2: 1, 2, 0, 3; the
    // drag ends with its new place, and the slot shows there again.
    ASSERT_TRUE(Move({40, 10}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    for (int x = 45; x <= 200; x += 5)
    {
        ASSERT_TRUE(Move({x, 30}));
        UiSession::RunFor(10ms);
    }
    ASSERT_TRUE(UiSession::RunUntil([&] { return Shown() == "1203"; }, 5s)) << Shown();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    // Its handle, pressed again as soon as it is released, drags it back over position 0 (the
    // toolkit kept the dropped drag, and the slot hidden, until a tick of its own: a press before
    // that started nothing).
    ASSERT_TRUE(Move({200, 10}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    for (int x = 195; x >= 20; x -= 5)
    {
        ASSERT_TRUE(Move({x, 30}));
        UiSession::RunFor(10ms);
    }
    EXPECT_TRUE(UiSession::RunUntil([&] { return Shown() == "0123"; }, 5s)) << Shown();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ends.size() == 2; }, 5s)) << ends.size();
    EXPECT_EQ(ends, (std::vector<int>{2, 0}));
    EXPECT_EQ(mBuilder->mParams[0].mData, std::string("\0\1\2\3", 4));
    EXPECT_EQ(Positions(), "0123");
    EXPECT_TRUE(Find("S0")->isVisible());
}

TEST_F(DraggableSlots, TheRefusedConfigurationsNameTheirFault)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "DraggableSlotContainer: missing mandatory parameter (processing order)."},
        {R"(<multiple_params param="P7"/>)", "DraggableSlotContainer: the first parameter must be a data (processing order)."},
        {R"(<multiple_params param="P6"/>)", "DraggableSlotContainer: data size > number of slot. Should be 4 bytes."},
        {R"(<multiple_params param="P0"/><multiple_params param="P1"/><multiple_params param="P2"/>)",
         "DraggableSlotContainer: the number of slot defined in the xml attribute (4) is different than the number of parameters( 3)."},
        {R"(<multiple_params param="P0"/><multiple_params param="P1"/><multiple_params param="P2"/><multiple_params param="P3"/><multiple_params param="P5"/>)",
         "DraggableSlotContainer: wrong discrete value nb for part size."},
        {R"(<multiple_params param="P0"/>)", ""},
    };
    for (const auto& [params, error] : cases)
    {
        SCOPED_TRACE(params);
        const bool built = Build(Container(params));
        if (error.empty())
            EXPECT_TRUE(built) << Error();
        else
        {
            EXPECT_FALSE(built);
            EXPECT_NE(Error().find(error), std::string::npos) << Error();
        }
    }
    // A slot needs its index; a handle must name a component.
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><draggable_slot title="S" x="0" y="0" w="10" h="10"/></components></gui>)"));
    EXPECT_NE(Error().find("Attribute (slot-index) required not defined"), std::string::npos) << Error();
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><draggable_slot title="S" slot-index="0" drag-handles="Nothing" x="0" y="0" w="10" h="10"/></components></gui>)"));
    EXPECT_NE(Error().find("[DraggableSlot] component Nothing not found"), std::string::npos) << Error();
}
