// Incoming MIDI controllers before they reach a parameter: the RPN/NRPN decoder. (The takeover
// step and the configurations are tested with the MIDI assignment library.)

#include "vodizivudo/src/Midi/MidiRPN.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Corvane::VodizivUdo;

namespace
{
struct CC
{
    int32_t mController;
    uint8_t mValue;
    int32_t mChannel;
};

// Feeds the sequence to a fresh decoder; the results of every step, in order.
std::vector<std::optional<RpnMessage>> Decode(const std::vector<CC>& inSequence)
{
    MidiRPN decoder;
    std::vector<std::optional<RpnMessage>> results;
    for (const CC& cc : inSequence)
        results.push_back(decoder.ProcessCC(cc.mController, cc.mValue, cc.mChannel));
    return results;
}
} // namespace

TEST(MidiRpnDecoder, CompletesOnBothDataBytesAfterTheNumber)
{
    struct Case
    {
        const char* mName;
        std::vector<CC> mSequence;
        std::optional<RpnMessage> mLast;   // what the last step gives; the earlier steps give nothing
    };
    const Case cases[] = {
        {"RPN 0 = 256", {{101, 0, 3}, {100, 0, 3}, {6, 2, 3}, {38, 0, 3}}, RpnMessage{0, 256, false, 3}},
        {"NRPN, data LSB first", {{99, 1, 0}, {98, 2, 0}, {38, 5, 0}, {6, 4, 0}}, RpnMessage{130, 517, true, 0}},
        {"channel change before the last data byte", {{99, 1, 0}, {98, 2, 0}, {38, 5, 0}, {6, 4, 1}}, std::nullopt},
        {"number sent again resets the data", {{101, 0, 2}, {100, 7, 2}, {6, 1, 2}, {100, 8, 2}, {38, 1, 2}},
         std::nullopt},
        // All four bytes start at 0: a data pair alone completes RPN 0.
        {"right after construction", {{6, 127, 9}, {38, 127, 9}}, RpnMessage{0, 16383, false, 9}},
        {"other controllers change nothing", {{101, 0, 1}, {100, 6, 1}, {7, 64, 1}, {6, 64, 1}, {38, 0, 1}},
         RpnMessage{6, 8192, false, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const auto results = Decode(c.mSequence);
        for (size_t i = 0; i + 1 < results.size(); ++i)
            EXPECT_FALSE(results[i].has_value()) << "step " << i;
        const auto& last = results.back();
        ASSERT_EQ(last.has_value(), c.mLast.has_value());
        if (!last)
            continue;
        EXPECT_EQ(last->mNumber, c.mLast->mNumber);
        EXPECT_EQ(last->mValue, c.mLast->mValue);
        EXPECT_EQ(last->mIsNrpn, c.mLast->mIsNrpn);
        EXPECT_EQ(last->mChannel, c.mLast->mChannel);
    }
}

TEST(MidiRpnDecoder, TheNumberMustBeSentAgainBeforeTheNextValue)
{
    MidiRPN decoder;
    for (const CC& cc : {CC{101, 0, 0}, CC{100, 0, 0}, CC{6, 2, 0}})
        decoder.ProcessCC(cc.mController, cc.mValue, cc.mChannel);
    ASSERT_TRUE(decoder.ProcessCC(38, 0, 0).has_value());
    EXPECT_FALSE(decoder.ProcessCC(6, 3, 0).has_value());
    EXPECT_FALSE(decoder.ProcessCC(38, 3, 0).has_value());
}
