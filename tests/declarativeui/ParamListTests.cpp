// The slots of a widget bound to several parameters, filled from the titles of its parameter nodes.
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/declarativeui/XMLTestSupport.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::Test::ErrorOf;

namespace
{

class ParamLists : public Corvane::Test::UiTest
{
protected:
    const std::vector<std::string> mSlots{"attack", "decay", "sustain"};
    SmartComponent mEnvelope{"adsr"};
};

TEST_F(ParamLists, TitlesFillTheirSlots)
{
    using Ids = std::vector<int32_t>;
    EXPECT_EQ(IViewControlledWithParamList::GetParamIdsFromNames(&mEnvelope, 3, mSlots, {7, 3}, {"decay", "attack"}),
              (Ids{3, 7, -1}));
    // Untitled nodes follow the titled ones and fill no slot.
    EXPECT_EQ(IViewControlledWithParamList::GetParamIdsFromNames(&mEnvelope, 3, mSlots, {7, 3, 9}, {"sustain"}),
              (Ids{-1, -1, 7}));
    EXPECT_EQ(IViewControlledWithParamList::GetParamIdsFromNames(&mEnvelope, 3, mSlots, {}, {}), (Ids{-1, -1, -1}));
    EXPECT_TRUE(IViewControlledWithParamList::GetParamIdsFromNames(nullptr, 0, {}, {}, {}).empty());
}

TEST_F(ParamLists, Errors)
{
    EXPECT_EQ(ErrorOf([&] { IViewControlledWithParamList::GetParamIdsFromNames(&mEnvelope, 3, mSlots, {1}, {"Attack"}); }),
              "adsr : unsupported parameter Attack");
    EXPECT_EQ(ErrorOf([&] { IViewControlledWithParamList::GetParamIdsFromNames(nullptr, 0, {}, {1}, {"attack"}); }),
              "IViewControlledWithParamList : unsupported parameter attack");
    EXPECT_EQ(ErrorOf([&] { IViewControlledWithParamList::GetParamIdsFromNames(&mEnvelope, 4, mSlots, {}, {}); }),
              "adsr : param count and param name incompatible");
}

// Records the controllers it is asked for.
struct Generator : IParameterControllerGenerator
{
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inParamId, SmartComponent*,
                                                                     IViewControlled*) override
    {
        mCreated.push_back(int32_t(inParamId));
        return nullptr;
    }
    void ReassignParameter(IParameterController&, uint32_t) override {}
    std::vector<int32_t> mCreated;
};

struct Envelope : SmartComponent, IViewControlledWithParamList
{
    Envelope(ParamListDescription inDescription, uint32_t inCount)
        : SmartComponent("adsr"), IViewControlledWithParamList(this, std::move(inDescription), inCount)
    {
    }
    void ParameterValueChanged(int32_t) override {}
};

TEST_F(ParamLists, AWidgetBindsTheParametersOfItsSlots)
{
    Generator generator;
    Envelope envelope({mSlots, {"sustain", "attack"}, {7, 3}, &generator}, 3);
    EXPECT_EQ(envelope.mParamIds, (std::vector<int32_t>{3, -1, 7}));
    // One entry per slot, a controller asked for every bound one.
    EXPECT_EQ(envelope.GetEntries().size(), 3u);
    EXPECT_EQ(generator.mCreated, (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(envelope.GetParamIdFromIdx(2), 7u);
    EXPECT_EQ(envelope.GetControlledComponent(), &envelope);

    // A slot table of another length refuses the widget.
    EXPECT_EQ(ErrorOf([&] { Envelope wrong({mSlots, {}, {}, &generator}, 4); }),
              "adsr : param count and param name incompatible");
}

} // namespace
