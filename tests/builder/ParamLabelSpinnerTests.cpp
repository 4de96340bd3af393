// The parameter label ("param-label") and the spinner ("spinner") built from small documents: the
// label's integer and unit for values of a range (also one counting down), its required bounds;
// the spinner's step for a period, its turning only while spinning and showing on the private X
// server, the slot that stops it upright, and its required period.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/widgets/ParamLabel.h"
#include "jucecorvanelib/src/widgets/Spinner.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

class ParamLabelSpinner : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    ParamLabelSpinner() { mParams[0] = {"Depth", {}, 0, 0.505f}; }
    template <class T>
    T* BuildOne(const std::string& inElement)
    {
        if (!Build(R"(<rootnode><constants><string name="PERCENT" value="%"/></constants>)"
                   R"(<components x="0" y="0" w="400" h="300" bg-color="FF1B1E24">)" +
                   inElement + "</components></rootnode>"))
            return nullptr;
        return dynamic_cast<T*>(Find("W"));
    }
};

} // namespace

TEST_F(ParamLabelSpinner, TheLabelShowsTheIntegerOfItsRangeAndItsUnit)
{
    auto* label = BuildOne<ParamLabel>(R"(<param-label title="W" x="10" y="10" w="80" h="24" param="Depth" min-val="0" max-val="100" )"
                                       R"(unit="PERCENT" text-color="FFE6E9EF" text-fontsize="14" bg-color="FF2B303B"/>)");
    ASSERT_NE(label, nullptr) << Error();
    // 0.505 of 0 .. 100: the fraction is dropped.
    EXPECT_EQ(label->GetDrawable().GetText(), "50 %");
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*label), "builder", "param-label-50"));
    label->GetParameterControllerAtIndex(0)->SetValue(true, 1.0f);
    EXPECT_EQ(label->GetDrawable().GetText(), "100 %");

    struct Row
    {
        int mMin, mMax;
        float mValue;
        const char* mText;
    };
    for (const Row& row : std::vector<Row>{{-12, 12, 0.5f, "0 "}, {-12, 12, 0.0f, "-12 "}, {10, 0, 0.25f, "7 "}, {10, 0, 1.0f, "0 "}})
    {
        const ParamLabel plain("P", {"", row.mMin, row.mMax}, mBuilder.get(), 0);
        EXPECT_EQ(plain.TextOf(row.mValue), row.mText) << row.mMin << ".." << row.mMax << " at " << row.mValue;
    }
    for (const char* missing : {"min-val", "max-val"})
    {
        std::string element = R"(<param-label title="W" x="0" y="0" w="80" h="24" param="Depth" min-val="0" max-val="1"/>)";
        element.erase(element.find(missing) - 1, std::string(missing).size() + 5);
        EXPECT_FALSE(BuildOne<ParamLabel>(element)) << missing;
        EXPECT_NE(Error().find(std::string("Attribute (") + missing + ") required not defined"), std::string::npos) << Error();
    }
}

TEST_F(ParamLabelSpinner, TheSpinnerTurnsOnlyWhileSpinningAndShowing)
{
    auto* spinner = BuildOne<Spinner>(R"(<spinner title="W" x="20" y="20" w="40" h="40" period="1" text="C" )"
                                      R"(text-color="FF88C0D0" text-fontsize="28" spinning="false"/>)");
    ASSERT_NE(spinner, nullptr) << Error();
    // One turn a second in 50 steps of 20 ms; a copy of the same speed.
    EXPECT_NEAR(spinner->GetStep(), 0.12566f, 1e-5f);
    EXPECT_NEAR(Spinner("Copy", spinner->CopyPeriod()).GetStep(), spinner->GetStep(), 1e-7f);
    EXPECT_NEAR(Spinner("Half", 2.0f).GetStep(), spinner->GetStep() / 2.0f, 1e-7f);
    ShowOnScreen();
    EXPECT_FALSE(spinner->IsTurning());
    EXPECT_EQ(spinner->GetAngle(), 0.0f);

    ASSERT_TRUE(Corvane::Test::CallSlot<void(int)>(*spinner, "SetSpinning", 1));
    EXPECT_TRUE(spinner->IsTurning());
    ASSERT_TRUE(UiSession::RunUntil([&] { return spinner->GetAngle() > 0.5f; }));
    // Hidden: no ticks, the angle kept; shown again: it goes on from there.
    spinner->setVisible(false);
    EXPECT_FALSE(spinner->IsTurning());
    const float kept = spinner->GetAngle();
    UiSession::RunFor(std::chrono::milliseconds(60));
    EXPECT_EQ(spinner->GetAngle(), kept);
    spinner->setVisible(true);
    EXPECT_TRUE(spinner->IsTurning());
    ASSERT_TRUE(UiSession::RunUntil([&] { return spinner->GetAngle() != kept; }));
    // Stopped: upright at once. Turning wraps within one turn.
    Corvane::Test::CallSlot<void(int)>(*spinner, "SetSpinning", 0);
    EXPECT_FALSE(spinner->IsTurning());
    EXPECT_EQ(spinner->GetAngle(), 0.0f);
    for (int step = 0; step < 60; ++step)
        spinner->Turn();
    EXPECT_NEAR(spinner->GetAngle(), std::fmod(60.0 * double(spinner->GetStep()), 2.0 * M_PI), 1e-4);
    // A fifth of a turn past upright.
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*spinner), "builder", "spinner-turned"));

    EXPECT_FALSE(BuildOne<Spinner>(R"(<spinner title="W" x="0" y="0" w="40" h="40"/>)"));
    EXPECT_NE(Error().find("Attribute (period) required not defined"), std::string::npos) << Error();
}
