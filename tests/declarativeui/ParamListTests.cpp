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

} // namespace
