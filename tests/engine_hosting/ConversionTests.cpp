// Normalised values to engine values and back for discrete parameters.

#include "HostingTestUtils.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/Params/ItemList.h"

#include <gtest/gtest.h>

using namespace Corvane::VodizivUdo;

namespace
{

// One discrete parameter with its item list, as the tests below use it. mDescriptor points at this
// object's own mItems, so a copy would still point at the list of the object it was copied from;
// each one is built in place.
struct Discrete
{
    ItemList mItems;
    ParamDescriptor mDescriptor;

    Discrete(size_t inCount, std::vector<int32_t> inValues)
    {
        mItems.mTexts.assign(inCount, "item");
        // Read before the move on the next line, which may leave inValues empty and make a listed
        // case look automatic.
        mItems.mAutomaticValues = inValues.empty();
        mItems.mProcessorValues = std::move(inValues);
        mDescriptor.mName = "Discrete";
        mDescriptor.mHasItems = true;
        mDescriptor.mItemList = &mItems;
    }
};

} // namespace

TEST(ParameterConversion, NormalisedToEngineFollowsItemPositionsAndProcessorValues)
{
    struct Case
    {
        size_t mItems;
        std::vector<int32_t> mValues;
        uint32_t mEngineCount;
        float mNormalized;
        float mEngine;
    };
    // The engine value is the item's position, or its listed value, over the engine count less
    // one, or over the items less one when that count is 0. Four items at 0.5 give position 1.5,
    // rounded to 2, so 2/3; with an engine count of 8 the last item gives 3/7. A single item
    // leaves nothing to divide by and expects 0.
    const Case cases[] = {
        {4, {}, 0, 1.0f, 1.0f},
        {4, {}, 0, 0.5f, 2.0f / 3.0f},
        {4, {}, 8, 1.0f, 3.0f / 7.0f},
        {3, {0, 5, 9}, 10, 0.5f, 5.0f / 9.0f},
        {1, {}, 0, 0.7f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.mItems << " items, engine count " << c.mEngineCount << ", x " << c.mNormalized);
        Discrete d(c.mItems, c.mValues);
        // Outside the expected range, so a call that leaves engine unwritten fails, even where 0
        // is expected.
        float engine = -1.0f;
        EXPECT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(d.mDescriptor, c.mEngineCount, engine, c.mNormalized));
        EXPECT_FLOAT_EQ(engine, c.mEngine);
    }
}

TEST(ParameterConversion, EngineToNormalisedFindsTheItemBackAlsoForAutomaticValues)
{
    HostingTest::LogCapture log;
    Discrete listed(3, {0, 5, 9});
    EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(listed.mDescriptor, 10, 5.0f / 9.0f), 0.5f);
    // 0.35 of 9 is 3.15, which matches no listed value: the answer falls back to 0 and the log
    // says so.
    EXPECT_EQ(PlugInHandler::ScaleIProcessorValueToParam(listed.mDescriptor, 10, 0.35f), 0.0f);
    EXPECT_TRUE(log.Contains("wrong value to map"));

    // Every item of an automatic list survives the round trip.
    for (uint32_t engineCount : {0u, 8u})
        for (size_t items : {2u, 4u, 7u})
        {
            Discrete automatic(items, {});
            for (size_t i = 0; i < items; ++i)
            {
                SCOPED_TRACE(::testing::Message() << items << " items, engine count " << engineCount << ", item " << i);
                const float normalized = static_cast<float>(i) / static_cast<float>(items - 1);
                float engine = 0.0f;
                ASSERT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(automatic.mDescriptor, engineCount, engine,
                                                                       normalized));
                EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(automatic.mDescriptor, engineCount, engine),
                                normalized);
            }
        }
}

TEST(ParameterConversion, ContinuousValuesPassUnchangedAndOutOfRangePositionsAreRefused)
{
    HostingTest::LogCapture log;
    ParamDescriptor continuous;
    float engine = 0.0f;
    EXPECT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(continuous, 0, engine, 0.37f));
    EXPECT_EQ(engine, 0.37f);
    EXPECT_EQ(PlugInHandler::ScaleIProcessorValueToParam(continuous, 0, 0.61f), 0.61f);

    Discrete beyond(3, {0, 5, 12});
    // Item 2 holds 12, above the 9 that an engine count of 10 allows. The call returns false yet
    // still writes: engine goes from 0.37 to 1.
    EXPECT_FALSE(PlugInHandler::ScaleParamValueToIProcessor(beyond.mDescriptor, 10, engine, 1.0f));
    EXPECT_EQ(engine, 1.0f);
    Discrete missing(3, {0, 5});
    // Three items but two values: the last position has no value to send.
    EXPECT_FALSE(PlugInHandler::ScaleParamValueToIProcessor(missing.mDescriptor, 10, engine, 1.0f));
    EXPECT_TRUE(log.Contains("processor_values_size = 2"));
}
