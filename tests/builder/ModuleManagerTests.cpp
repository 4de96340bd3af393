// The module row as the builder creates it over two discrete slot parameters of three modules:
// the modules placed in their slots' bands and the others hidden, a module that leaves the slot
// it held, what "ModuleChanged" announces, a slot stepped by a click on a button of the same
// parameter with the private X server's pointer, the refusals, and a picture.
#include "jucecorvanelib/src/widgets/ModuleManager.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>


using namespace Corvane::JuceCorvaneLib;

namespace
{

using Announcements = std::vector<std::pair<int, int>>;

class ModuleRows : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    ModuleRows()
    {
        mParams[0] = {"Slot1", {"None", "Filter", "Delay"}, 1, 0.0f, {}};
        mParams[1] = {"Slot2", {"None", "Filter", "Delay"}, 2, 0.0f, {}};
    }
    // Two slots of 200 pixels in 400; "Next" steps the second slot.
    bool BuildRow(const std::string& inParams = R"(><multiple_params param="Slot1"/><multiple_params param="Slot2"/)")
    {
        std::string modules;
        const char* colours[] = {"FF4A5060", "FF2E6AB0", "FFB0702E"};
        int i = 0;
        for (const char* module : {"None", "Filter", "Delay"})
            modules += std::string(R"(<smartcomponent title="Module )") + module + R"(" x="0" y="10" w="190" h="150" bg-color=")" +
                       colours[i++] + R"(" text=")" + module + R"(" text-color="FFF2F4F8"/>)";
        return Build(R"(<gui><components x="0" y="0" w="400" h="300"><modulemanager title="Modules" x="0" y="0" w="400" h="200" )"
                     R"(bg-color="FF1B1E24")" +
                     inParams + ">" + modules +
                     R"(</modulemanager><circularbutton title="Next" param="Slot2" x="10" y="230" w="60" h="24" )"
                     R"(bg-color="FF3B4252" text="Next" text-color="FFF2F4F8"/></components></gui>)");
    }
    ModuleManager& Row() { return dynamic_cast<ModuleManager&>(*Find("Modules")); }
    // Every announcement from now on.
    void Listen()
    {
        const auto* info = Row().FindSignal("ModuleChanged");
        ASSERT_NE(info, nullptr);
        auto* signal = boost::any_cast<DeclarativeUI::Signal<void(int, int)>*>(info->value);
        mConnection = signal->connect([this](int inModule, int inShown) { mHeard.emplace_back(inModule, inShown); });
    }
    // The slot's parameter set as the host does: the value, then the widget told.
    void Set(uint32_t inId, int32_t inStep)
    {
        mBuilder->mParams[inId].mIndex = inStep;
        Row().ParameterValueChanged(int32_t(inId));
    }
    int32_t Step(uint32_t inId) { return mBuilder->mParams[inId].mIndex; }
    std::string Shown()
    {
        std::string shown;
        for (SmartComponent* module : Row().GetModules())
            if (module->isVisible())
                shown += (shown.empty() ? "" : ", ") + module->getName().toStdString() + " at " +
                         std::to_string(module->getX());
        return shown;
    }

    Announcements mHeard;
    boost::signals2::scoped_connection mConnection;};

} // namespace

TEST_F(ModuleRows, AModuleShowsInTheBandOfItsSlotAndLeavesTheSlotItHeld)
{
    ASSERT_TRUE(BuildRow()) << mBuilder->GetLastError();
    // Module 0 stands for "no module": no slot holds it, so it is hidden.
    EXPECT_EQ(Shown(), "Module Filter at 0, Module Delay at 200");
    Listen();
    Row().InitAfterAllGUILoaded(mBuilder->GetShared());
    EXPECT_EQ(mHeard, (Announcements{{0, 0}, {1, 1}, {2, 1}}));

    struct Case
    {
        uint32_t mSlot;
        int32_t mStep;
        int32_t mSlot1, mSlot2;
        std::string mShown;
        Announcements mHeard;
    };
    for (const Case& row : std::vector<Case>{
             // The filter put into the second slot leaves the first, which becomes empty; the
             // delay it replaces hides.
             {1, 1, 0, 1, "Module Filter at 200", {{2, 0}, {1, 1}}},
             // The step a slot already holds only re-places and re-announces.
             {1, 1, 0, 1, "Module Filter at 200", {{1, 1}}},
             // The first slot was emptied without a notification: its last module is still the
             // filter, hidden as it leaves and shown again in the second slot.
             {0, 2, 2, 1, "Module Filter at 200, Module Delay at 0", {{1, 0}, {2, 1}, {1, 1}}},
             // Emptying a slot never touches the other.
             {0, 0, 0, 1, "Module Filter at 200", {{2, 0}, {1, 1}}},
             // A step that is no module changes nothing.
             {0, 3, 3, 1, "Module Filter at 200", {}},
         })
    {
        mHeard.clear();
        Set(row.mSlot, row.mStep);
        SCOPED_TRACE(std::to_string(row.mSlot) + " to " + std::to_string(row.mStep));
        EXPECT_EQ(Step(0), row.mSlot1);
        EXPECT_EQ(Step(1), row.mSlot2);
        EXPECT_EQ(Shown(), row.mShown);
        EXPECT_EQ(mHeard, row.mHeard);
    }
    // The places survive a layout pass.
    Row().UpdateLayout();
    EXPECT_EQ(Find("Module Filter")->getX(), 200);
}

TEST_F(ModuleRows, AClickOnTheSlotsButtonStepsItsModule)
{
    ASSERT_TRUE(BuildRow()) << mBuilder->GetLastError();
    ShowOnScreen();
    PointerGesture({Find("Next")->getScreenBounds().getCentre()});
    // One gesture: the delay's slot wraps round to "None".
    EXPECT_EQ(mBuilder->mJournal, (std::vector<std::string>{"begin Slot2", "Slot2 0", "end Slot2"}));
    // The host tells every widget of the parameter; the row then empties the second slot.
    Row().ParameterValueChanged(1);
    EXPECT_EQ(Shown(), "Module Filter at 0");
}

TEST_F(ModuleRows, FewerThanTwoSlotsAreRefused)
{
    EXPECT_FALSE(BuildRow(R"( param="Slot1")"));
    EXPECT_NE(mBuilder->GetLastError().find("Module Manager - This component must contain at least two modules"),
              std::string::npos)
        << mBuilder->GetLastError();
}

TEST_F(ModuleRows, APictureOfTwoSlots)
{
    ASSERT_TRUE(BuildRow()) << mBuilder->GetLastError();
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Row()), "builder", "module-row"));
}
