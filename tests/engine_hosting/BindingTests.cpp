// Binding a slot's parameters to the real engine, and the engine cache of the manager.

#include "HostingTestUtils.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include "tests/common/ModuleEndGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#ifdef LUMO_ENGINE_LIBRARY

using namespace Corvane;
using namespace Corvane::VodizivUdo;

namespace
{

constexpr int32_t kBindingTestsLumo = 2;
constexpr uint32_t kInstrument = 90;   // a parameter table of this test program's own
constexpr uint32_t kBindingTestsVolumeIndex = 10;  // "MasterVolume" in the engine

// The controller as binding sees it: fixed current values per parameter id.
class BindingController : public IParametersModifier
{
public:
    std::optional<float> GetParamFloatValue(uint32_t, uint32_t inParamId) const override
    {
        const auto found = mFloats.find(inParamId);
        return found != mFloats.end() ? std::optional<float>(found->second) : std::nullopt;
    }
    bool GetParamData(uint32_t, const void*&, std::size_t&) const override { return false; }
    bool IsSecondOutputListWanted(uint32_t) const override { return true; }
    int32_t GetPresetLoadingParamId(uint32_t) const override { return mPresetLoadingId; }
    void GetExtraParamIdsToPush(uint32_t, std::vector<uint32_t>&) const override {}
    bool IsParamInSlotIdSets(uint32_t) const override { return false; }

    std::map<uint32_t, float> mFloats;
    int32_t mPresetLoadingId = -1;
};

std::string EngineName(const PlugInHandler& inHandler, uint32_t inIndex)
{
    for (const auto& [name, index] : inHandler.GetParameterIds())
        if (index == inIndex)
            return name;
    return {};
}

ParamDescriptor MakeDescriptor(const std::string& inName, const std::string& inEngineName, int32_t inProcessor)
{
    ParamDescriptor d;
    d.mName = inName;
    d.mProcessorParamName = inEngineName;
    d.mProcessorIndex = inProcessor;
    d.mDefaultValue.SetFloat(0.5f);
    return d;
}

// The table of kInstrument, built once: host 0 drives the engine's volume (and is an output),
// host 1 names nothing the engine has, host 2 is not transmitted, host 3 belongs to another
// processor, internal 0 is the preset-loading marker.
ParameterDescriptors& Model(const PlugInHandler& inHandler)
{
    static ParameterDescriptors& model = [&]() -> ParameterDescriptors& {
        ParameterDescriptors& m = InstrumentParamDescArray::GetInstance()->CreateDescriptors(kInstrument);
        ParamDescriptor volume = MakeDescriptor("Volume", EngineName(inHandler, kBindingTestsVolumeIndex), kBindingTestsLumo);
        volume.mIsStream = true;
        m.AddDescriptor(ParameterDescriptors::List::kVst, volume, 0);
        m.AddDescriptor(ParameterDescriptors::List::kVst, MakeDescriptor("Ghost", "NoSuchEngineParameter", kBindingTestsLumo), 1);
        ParamDescriptor local = MakeDescriptor("Local", "NoSuchEngineParameter", kBindingTestsLumo);
        local.mTransmission = kNotTransmitted;
        m.AddDescriptor(ParameterDescriptors::List::kVst, local, 2);
        m.AddDescriptor(ParameterDescriptors::List::kVst, MakeDescriptor("Elsewhere", "NoSuchEngineParameter", 7), 3);
        m.AddDescriptor(ParameterDescriptors::List::kInternal, MakeDescriptor("Loading", "PresetLoading", kBindingTestsLumo),
                        kInternalParamBit);
        return m;
    }();
    return model;
}

struct BindingRig
{
    BindingRig()
    {
        HostingTest::DeclareProcessors();
        EXPECT_TRUE(mManager.Init(&mController, nullptr));
        mManager.LoadPlugInsFactories();
    }
    BindingController mController;
    PlugInsManager mManager;
};

} // namespace

TEST(PlugInsManagerBinding, BindsEveryParameterOnceSendsCurrentValuesAndReportsTheUnknownOnes)
{
    HostingTest::LogCapture log;
    BindingRig rig;
    ProcessorInstance& slot0 = rig.mManager.GetMainInstance(0);
    ASSERT_NE(slot0.mHandler, nullptr);
    ParameterDescriptors& model = Model(*slot0.mHandler);
    rig.mController.mFloats[0] = 0.25f;   // Volume, slot 0

    const SlotBindingContext context{static_cast<int32_t>(kInstrument), 0};
    EXPECT_FALSE(rig.mManager.BindParameters(slot0, true, context));
    EXPECT_TRUE(log.Contains("param `NoSuchEngineParameter` not found in the engine `")) << log.All();
    EXPECT_TRUE(log.Contains("[XML] Binding between vst3 and engine parameters FAILED for slot 0"));
    EXPECT_EQ(log.Count("NoSuchEngineParameter"), 1u) << "only Ghost is looked up";
    EXPECT_FALSE(slot0.mBindingPending);

    // The volume is bound and carries the controller's value, as the handler converts it.
    EXPECT_EQ(model.GetDescriptor(0).mEngineParamIndex, kBindingTestsVolumeIndex);
    ParameterPacket packet;
    ASSERT_TRUE(slot0.mHandler->CreateParameterPacket(model.GetDescriptor(0), packet, 0.25f));
    float engineValue = -1.0f;
    ASSERT_TRUE(slot0.mHandler->GetParameterValue(kBindingTestsVolumeIndex, &engineValue));
    EXPECT_EQ(engineValue, packet.mValue);
    // The preset-loading marker is never sent on its own.
    EXPECT_EQ(model.GetDescriptor(kInternalParamBit).mEngineParamIndex, ~0u);

    // The output table of slot 0 holds the volume (saved in state: read at every read-back).
    const auto& tables = rig.mManager.SwapOutputTables();
    ASSERT_EQ(tables[0].mProcessorId, kBindingTestsLumo);
    ASSERT_EQ(tables[0].mFirst.size(), 1u);
    EXPECT_EQ(tables[0].mFirst[0].mEngineIndex, kBindingTestsVolumeIndex);

    // A second pass over the same instance binds nothing again.
    log.Clear();
    EXPECT_TRUE(rig.mManager.InitBindingParamIds(slot0, context));
    EXPECT_FALSE(log.Contains("NoSuchEngineParameter"));
}

TEST(PlugInsManagerBinding, WaitsForTheAudioThreadToLeaveTheSlotBeforeWritingToItsEngine)
{
    BindingRig rig;
    ProcessorInstance& slot0 = rig.mManager.GetMainInstance(0);
    Model(*slot0.mHandler);
    ASSERT_TRUE(rig.mManager.TryLockMain(0));   // the audio thread is running the engine

    std::atomic<bool> finished{false};
    std::thread binder([&] {
        rig.mManager.BindParameters(slot0, false, SlotBindingContext{static_cast<int32_t>(kInstrument), 0});
        finished = true;
    });
    // The binder announces that it wants the slot, then waits for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!rig.mManager.IsMainLockWanted(0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(rig.mManager.IsMainLockWanted(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(finished.load());
    rig.mManager.UnlockMain(0);
    binder.join();
    EXPECT_TRUE(finished.load());
    EXPECT_EQ(rig.mManager.MainLockWord(0).load(), 0u);

    // A caller that already owns the slot binds under its own lock.
    rig.mManager.AcquireMainLock(0);
    rig.mManager.BindParameters(slot0, false, SlotBindingContext{static_cast<int32_t>(kInstrument), 0});
    EXPECT_EQ(rig.mManager.MainLockWord(0).load(), 2u);
    rig.mManager.ReleaseMainLock(0);
}

TEST(PlugInsManagerCache, KeepsMainInstancesAndReleasesOthersByBudgetAndLimits)
{
    BindingRig rig;
    PlugInsManager& manager = rig.mManager;
    ASSERT_EQ(manager.CountInstances(kBindingTestsLumo), 1u);

    // The main processor's instances are cached even without a budget.
    EXPECT_TRUE(manager.PutProcessorInstanceInSlot(0, -1, PlugInsManager::kProductInstrumentId));
    EXPECT_EQ(manager.GetCache().Count(kBindingTestsLumo), 1u);
    PlugInHandler* cached = manager.GetCache().GetOrder().front()->second.mHandler.get();

    // Taking it back reuses the cached engine: nothing is created.
    EXPECT_TRUE(manager.PutProcessorInstanceInSlot(0, kBindingTestsLumo, PlugInsManager::kProductInstrumentId));
    EXPECT_EQ(manager.GetMainInstance(0).mHandler.get(), cached);
    EXPECT_EQ(manager.GetCache().Size(), 0u);

    // Default limits: preload 0, maximum 4, inserted on first lookup.
    EXPECT_EQ(manager.GetEngineCacheLimits(99).mPreloadCount, 0u);
    EXPECT_EQ(manager.GetEngineCacheLimits(99).mMaximumCount, 4u);

    // Preloading fills the cache up to the preload count, within the budget.
    manager.SetEngineCacheBudget(3);
    manager.SetEngineCacheLimits({{kBindingTestsLumo, EngineCacheLimits{5, 2}}});
    manager.InitializeEngineCache();
    EXPECT_EQ(manager.GetEngineCacheLimits(kBindingTestsLumo).mPreloadCount, 2u) << "lowered to the maximum";
    EXPECT_EQ(manager.CountInstances(kBindingTestsLumo), 2u);
    EXPECT_EQ(manager.GetCache().Count(kBindingTestsLumo), 1u);

    // A budget of 0 empties the cache at once.
    manager.SetEngineCacheBudget(0);
    manager.InitializeEngineCache();
    EXPECT_EQ(manager.GetCache().Size(), 0u);
}

TEST(PlugInsManagerCache, EvictsTheOldestInstanceAboveItsPreloadCountAndDestroysItOnTheCollector)
{
    BindingRig rig;
    PlugInsManager& manager = rig.mManager;
    manager.SetEngineCacheBudget(2);
    manager.SetEngineCacheLimits({{kBindingTestsLumo, EngineCacheLimits{0, 4}}});
    ProcessorInstance first;
    ProcessorInstance second;
    ASSERT_TRUE(manager.CreateInstanceInSlot(first, kBindingTestsLumo, PlugInsManager::kProductInstrumentId, false));
    ASSERT_TRUE(manager.CreateInstanceInSlot(second, kBindingTestsLumo, PlugInsManager::kProductInstrumentId, false));
    PlugInHandler* secondHandler = second.mHandler.get();
    EXPECT_TRUE(manager.AddToCacheOrDestroy(std::move(first)));
    // Slot 0 and one cached instance fill the budget: the oldest cached one makes room.
    EXPECT_TRUE(manager.AddToCacheOrDestroy(std::move(second)));
    EXPECT_EQ(manager.GetCache().Size(), 1u);
    EXPECT_EQ(manager.GetCache().GetOrder().front()->second.mHandler.get(), secondHandler);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (manager.GetCache().GetCollector().GetPendingCount() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(manager.GetCache().GetCollector().GetPendingCount(), 0u);

    // With every processor at its preload count nothing is evicted; the main processor's
    // instance is cached all the same.
    manager.SetEngineCacheLimits({{kBindingTestsLumo, EngineCacheLimits{4, 4}}});
    ProcessorInstance third;
    ASSERT_TRUE(manager.CreateInstanceInSlot(third, kBindingTestsLumo, PlugInsManager::kProductInstrumentId, false));
    EXPECT_FALSE(manager.EvictFromCache());
    EXPECT_TRUE(manager.AddToCacheOrDestroy(std::move(third)));
    EXPECT_EQ(manager.GetCache().Size(), 2u);
}

#endif

// Once the module's end has begun (a host ending its process with the instance alive) the
// collector destroys nothing more: the engines' code and the module's objects may be gone. Its
// owner still ends its thread and destroys what is left.
TEST(PlugInsManagerCache, TheCollectorDestroysNothingOnceTheModulesEndHasBegun)
{
    const Corvane::Test::ModuleEndGate gate;
    Corvane::VodizivUdo::PluginGC collector;
    collector.StartThread("PluginGC");
    gate.BeginEnd();
    collector.Release(Corvane::VodizivUdo::ProcessorInstance{});
    // The stop wakes the thread once more: the job it would have run then is refused too.
    collector.StopThread();
    EXPECT_EQ(collector.GetPendingCount(), 1u);
    collector.Shutdown();
    EXPECT_EQ(collector.GetPendingCount(), 0u);
}
