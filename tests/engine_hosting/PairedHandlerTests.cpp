// A library with a pre-processor: the engine itself stands in for both factories.

#include "vodizivudo/src/CorvaneProcessor/MultiPlugInHandler.h"

#include <gtest/gtest.h>

#ifdef LUMO_ENGINE_LIBRARY

using namespace Corvane;
using namespace Corvane::VodizivUdo;

namespace
{
// Loads the engine library and pairs two of its factories, so that one engine acts as the
// processor and another as the pre-processor behind a single id range. Ids below 6857 address the
// processor, higher ones the pre-processor at the id minus 6857. The first handler creates the
// shared pre-processor and drives it, while a second handler gets the same instance but starts
// inactive, so its writes wait until it is activated. The handlers must be gone before the
// factories are deleted.
constexpr uint32_t kProcessorCount = 6857;
constexpr uint32_t kVolume = 10;
constexpr uint32_t kPreVolume = kProcessorCount + kVolume;

float PreValue(PlugInHandler& inHandler, uint32_t inId)
{
    // The start value -1.0 matches none of the values the test writes, so a failed read is
    // recognisable in the caller's comparison too.
    float value = -1.0f;
    EXPECT_TRUE(inHandler.GetParameterValue(inId, &value));
    return value;
}
} // namespace

TEST(PairedHandlers, FirstSlotActivatesTheSharedPreProcessorAndLaterSlotsHoldItsValuesUntilActivated)
{
    DynamicLibrary library;
    const FactoryPair loaded = PlugInHandler::LoadLibrary(library, LUMO_ENGINE_LIBRARY);
    ASSERT_NE(loaded.mProcessorFactory, nullptr);
    auto create = reinterpret_cast<Processor::GetProcessorFactoryFunction>(
        library.GetSymbol(Processor::kGetProcessorFactoryName));
    // create() supplies a second factory for the pre-processor side, so the two sides have
    // separate ones and each is deleted once at the end.
    const FactoryPair both{create(), loaded.mProcessorFactory};
    {
        std::unique_ptr<PrePlugInHandler> shared;
        auto first = PlugInHandler::CreatePlugInHandler("Lumo", 37, both, shared, nullptr);
        ASSERT_NE(shared, nullptr);
        EXPECT_TRUE(first->IsPreProcessorActive());
        ASSERT_TRUE(first->Initialize(false));
        EXPECT_EQ(shared->GetParamIdOffset(), kProcessorCount);
        EXPECT_EQ(shared->GetPresetLoadingId(), std::optional<uint32_t>(kProcessorCount + 8));
        EXPECT_EQ(first->FindPreProcessorParameter("MasterVolume"), std::optional<uint32_t>(kPreVolume));

        // Ids past the processor's reach the pre-processor at their own index.
        first->SetParameterValueChecked(ParameterPacket{static_cast<int32_t>(kPreVolume), 0, 0.4f});
        EXPECT_EQ(PreValue(*first, kPreVolume), 0.4f);
        EXPECT_NE(PreValue(*first, kVolume), 0.4f);

        auto second = PlugInHandler::CreatePlugInHandler("Lumo", 37, both, shared, nullptr);
        EXPECT_FALSE(second->IsPreProcessorActive());
        ASSERT_TRUE(second->Initialize(false));
        auto& paired = static_cast<MultiPlugInHandler&>(*second);
        // Two writes to one id while inactive keep a single pending entry, and reads still give
        // the 0.4 set through the first handler.
        second->SetParameterValueChecked(ParameterPacket{static_cast<int32_t>(kPreVolume), 0, 0.1f});
        second->SetParameterValueChecked(ParameterPacket{static_cast<int32_t>(kPreVolume), 0, 0.2f});
        EXPECT_EQ(paired.GetPendingValueCount(), 1u);
        EXPECT_EQ(PreValue(*second, kPreVolume), 0.4f);

        // A shared parameter writes the processor at once and the inactive pre-processor later.
        ParamDescriptor both;
        both.mName = "MasterVolume";
        both.mTransmission = kToBoth;
        both.mEngineParamIndex = kVolume;
        both.mSecondEngineParamIndex = kPreVolume;
        EXPECT_TRUE(second->SetParameterValue(both, 0.3f));
        EXPECT_EQ(PreValue(*second, kVolume), 0.3f);
        EXPECT_EQ(PreValue(*second, kPreVolume), 0.4f);

        // Activation writes the pending values out. The shared parameter's 0.3 had replaced the
        // waiting 0.2, so 0.3 arrives.
        second->SetPreProcessorActive(true);
        EXPECT_EQ(paired.GetPendingValueCount(), 0u);
        EXPECT_EQ(PreValue(*second, kPreVolume), 0.3f);   // the last write wins
        EXPECT_EQ(PreValue(*second, kProcessorCount + 8), 0.0f);   // preset loading closed again

        second->SetPreProcessorActive(false);
        // A transition parameter skips the waiting list, so 0.7 reaches the pre-processor although
        // this handler is inactive again.
        second->AddTransitionParameter(kPreVolume);
        second->SetParameterValueChecked(ParameterPacket{static_cast<int32_t>(kPreVolume), 0, 0.7f});
        EXPECT_EQ(paired.GetPendingValueCount(), 0u);
        EXPECT_EQ(PreValue(*second, kPreVolume), 0.7f);

        second.reset();
        first.reset();
    }
    delete both.mPreProcessorFactory;
    delete loaded.mProcessorFactory;
}

#endif
