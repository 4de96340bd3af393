// The handle search of the free velocity roll on a roll of 32 steps, 320 x 100 pixels.
#include "jucecorvanelib/src/widgets/FreeVelocityRoll/VelocityHandleSearch.h"

#include <gtest/gtest.h>

#include <vector>

using Corvane::JuceCorvaneLib::Widgets::FindVelocityHandle;
using Corvane::JuceCorvaneLib::Widgets::VelocityRollNote;

namespace
{

// One step is 320 / 32 = 10 pixels wide.
int32_t Find(const std::vector<VelocityRollNote>& inNotes, float inX, float inY)
{
    return FindVelocityHandle(320.f, 100.f, 32, inNotes.data(), uint32_t(inNotes.size()), inX, inY);
}

TEST(VelocityHandleSearch, TheHandleIsABandAtTheTopOfTheBar)
{
    // Velocity 127 puts the top at 0.95 * 100 * (1 - 126 / 127), about 0.75, and the band is 5
    // pixels high, so it ends near 5.75. The bar spans 40 to 60, with the left edge included and
    // the right one not.
    const std::vector<VelocityRollNote> loud{{4.f, 2.f, 127, 0}};
    struct Case
    {
        float mX;
        float mY;
        int32_t mFound;
    };
    const Case cases[] = {
        {40.f, 0.75f, 0}, {59.9f, 5.7f, 0}, {60.f, 3.f, -1}, {39.9f, 3.f, -1}, {50.f, 0.7f, -1}, {50.f, 5.8f, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mX << ", " << c.mY);
        EXPECT_EQ(Find(loud, c.mX, c.mY), c.mFound);
    }
    const std::vector<VelocityRollNote> soft{{4.f, 2.f, 1, 0}};
    EXPECT_EQ(Find(soft, 45.f, 95.f), 0);
    EXPECT_EQ(Find(soft, 45.f, 99.9f), 0);
    EXPECT_EQ(Find(soft, 45.f, 94.9f), -1);
    EXPECT_EQ(Find({}, 45.f, 95.f), -1);
}

TEST(VelocityHandleSearch, SelectedNotesWinThenTheClosestStart)
{
    // Both bars cover x = 35, but they start at 20 and 30, so the second is closer, by 5 against
    // 15. The flag set below outweighs that.
    std::vector<VelocityRollNote> overlapping{{2.f, 3.f, 64, 0}, {3.f, 2.f, 64, 0}};
    const float y = 0.95f * 100.f * (1.f - 63.f / 127.f) + 1.f;
    EXPECT_EQ(Find(overlapping, 35.f, y), 1);
    overlapping[0].mFlags = 1;
    EXPECT_EQ(Find(overlapping, 35.f, y), 0);
}

} // namespace
