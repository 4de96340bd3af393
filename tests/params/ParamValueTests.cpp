/*
 * Checks how a ParamValue switches between its float form and its two data forms, inline and heap.
 * SetFloat and SetData change the form in place, so most tests run several calls on one object and
 * read kind, size, capacity and bytes after each. The later tests cover copying, comparison across
 * forms and the logged fallback of GetFloat.
 */
#include "ParamsTestUtils.h"
#include "vodizivudo/src/Params/ParamValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Corvane::VodizivUdo::ParamValue;

TEST(ParamValue, DefaultIsFloatZeroOfFourBytes)
{
    ParamValue value;
    EXPECT_TRUE(value.IsFloat());
    EXPECT_EQ(value.GetSize(), 4u);
    EXPECT_EQ(value.GetFloat(), 0.0f);
    // The data view of a float is its own four bytes.
    value.SetFloat(1.5f);
    float read = 0.0f;
    std::memcpy(&read, value.GetData(), 4);
    EXPECT_EQ(read, 1.5f);
}

TEST(ParamValue, StorageKindFollowsLength)
{
    const std::vector<uint8_t> bytes(200, 0xAB);
    ParamValue value;
    value.SetData(bytes.data(), 16);
    EXPECT_EQ(value.GetKind(), ParamValue::kInlineData);
    // Sixteen bytes still fit inline; one more moves the data to the heap, where a first buffer is
    // exactly as long as the data.
    value.SetData(bytes.data(), 17);
    EXPECT_EQ(value.GetKind(), ParamValue::kHeapData);
    EXPECT_EQ(value.GetCapacity(), 17u);
    EXPECT_EQ(0, std::memcmp(value.GetData(), bytes.data(), 17));
}

TEST(ParamValue, HeapBufferReuseRule)
{
    const std::vector<uint8_t> bytes(200, 7);
    struct Case
    {
        uint64_t mLength;
        uint64_t mCapacity;
    };
    // From a buffer of 100: 60 fits within twice its size, 40 is too small for it, 120 too big.
    for (const Case& c : {Case{60, 100}, Case{40, 40}, Case{120, 120}})
    {
        SCOPED_TRACE(c.mLength);
        ParamValue value;
        value.SetData(bytes.data(), 100);
        // Length 60 keeps the old buffer since 2 x 60 = 120 reaches 100; length 40 gives only 80,
        // so a new buffer of exactly 40 replaces it.
        value.SetData(bytes.data(), c.mLength);
        EXPECT_EQ(value.GetCapacity(), c.mCapacity);
        EXPECT_EQ(value.GetSize(), c.mLength);
    }
}

TEST(ParamValue, NullSourceGivesZeros)
{
    ParamValue value;
    value.SetData(nullptr, 8);
    EXPECT_EQ(value.GetKind(), ParamValue::kInlineData);
    EXPECT_EQ(value.GetSize(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(value.GetData()[i], 0);
    // A null source of length zero leaves empty inline data, not a float.
    value.SetData(nullptr, 0);
    EXPECT_EQ(value.GetKind(), ParamValue::kInlineData);
    EXPECT_EQ(value.GetSize(), 0u);
    value.SetData(nullptr, 40);
    EXPECT_EQ(value.GetSize(), 40u);
    EXPECT_EQ(value.GetData()[39], 0);
}

TEST(ParamValue, SetFloatReleasesHeapData)
{
    const std::vector<uint8_t> bytes(64, 1);
    ParamValue value;
    value.SetData(bytes.data(), bytes.size());
    value.SetFloat(0.25f);
    EXPECT_TRUE(value.IsFloat());
    EXPECT_EQ(value.GetSize(), 4u);
    EXPECT_EQ(value.GetCapacity(), 0u);
    EXPECT_EQ(value.GetFloat(), 0.25f);
}

TEST(ParamValue, CopiesAreDeepAndEqual)
{
    const std::vector<uint8_t> bytes(48, 3);
    ParamValue source;
    source.SetData(bytes.data(), bytes.size());
    ParamValue copy(source);
    // Different addresses show that the copy has its own buffer, so the equality below must come
    // from comparing contents.
    EXPECT_NE(copy.GetData(), source.GetData());
    EXPECT_TRUE(copy == source);
    ParamValue assigned;
    assigned = source;
    EXPECT_TRUE(assigned == source);
    source.SetFloat(2.0f);
    EXPECT_TRUE(assigned != source);
    // This assignment turns a heap value back into a float, the opposite direction of the first
    // one.
    assigned = source;
    EXPECT_TRUE(assigned.IsFloat());
    EXPECT_TRUE(assigned == 2.0f);
}

TEST(ParamValue, FloatAndDataAreNeverEqual)
{
    ParamValue number(1.0f);
    ParamValue data;
    const float one = 1.0f;
    // These are the very bytes of 1.0f, so only the differing kind can make the comparison fail.
    data.SetData(&one, 4);
    EXPECT_FALSE(number == data);
    EXPECT_FALSE(data == 1.0f);
    EXPECT_TRUE(data != 1.0f);
    EXPECT_TRUE(number == 1.0f);
    EXPECT_FALSE(number != 1.0f);
}

TEST(ParamValue, GetFloatOfDataLogsAndAnswersZero)
{
    ParamsTest::LogCapture log;
    ParamValue data;
    data.SetData(nullptr, 4);
    // Four zero bytes would read as 0.0f anyway, so the log count is what shows the refusal; the
    // null pointer logs the same message.
    EXPECT_EQ(ParamValue::GetFloat(&data), 0.0f);
    EXPECT_EQ(ParamValue::GetFloat(nullptr), 0.0f);
    EXPECT_EQ(log.Count("GetFloat called on a ParamValue containing data."), 2u);
}
