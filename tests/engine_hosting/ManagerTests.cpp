// Engine libraries loaded as the processor descriptors name them, and the slot guard.

#include "HostingTestUtils.h"
#include "basictools/Resources.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#ifdef LUMO_ENGINE_LIBRARY

using namespace Corvane;
using namespace Corvane::VodizivUdo;

using HostingTest::DeclareProcessors;

TEST(PlugInsManager, LoadsTheLibrariesTheDescriptorsNameAndLeavesBrokenOnesWithoutEngine)
{
    HostingTest::LogCapture log;
    DeclareProcessors();

    PlugInsManager manager;
    ASSERT_TRUE(manager.Init(nullptr, nullptr));
    EXPECT_EQ(manager.GetSlotCount(), 3u);
    EXPECT_FALSE(manager.LoadPlugInsFactories());
    EXPECT_TRUE(log.Contains("unable to find lib: libNoSuchEngine.so")) << log.All();
    EXPECT_TRUE(log.Contains("Factory Create Error : "));
    EXPECT_TRUE(log.Contains("could not load the engine \n[LOG] ## processor_name.c_str() = Missing"));
    EXPECT_EQ(manager.GetSlotProcessorId(0), 2);

    EXPECT_TRUE(manager.LoadPlugInsFactories());
    EXPECT_TRUE(log.Contains("Plugins already loaded, no need to reload"));

    // The main engine sits in slot 0, initialised and set up.
    PlugInHandler* handler = HostingTest::TryLockHandler(manager, 0);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->IsInitialized());
    EXPECT_EQ(handler->GetInfo().mBlockSize, 44u);
    HostingTest::HostBlock block(2, 128);
    block.Begin(128);
    EXPECT_TRUE(handler->Process(block.Data()));
    manager.UnlockMain(0);

    // Slots of processors without a factory stay empty: nothing to run.
    EXPECT_FALSE(manager.PutProcessorInstanceInSlot(1, 0, PlugInsManager::kProductInstrumentId));
    EXPECT_TRUE(log.Contains("invalid processorid 0 for mPlugInFactories"));
    EXPECT_FALSE(manager.PutProcessorInstanceInSlot(2, 1, PlugInsManager::kProductInstrumentId));
    EXPECT_TRUE(log.Contains("invalid handler 1 for mPlugInFactories"));
    EXPECT_EQ(HostingTest::TryLockHandler(manager, 1), nullptr);
    EXPECT_EQ(HostingTest::TryLockHandler(manager, 2), nullptr);

    // A new rate reaches the engine in the slot: 48 kHz engine blocks are 48 frames.
    EXPECT_TRUE(manager.SetUpProcessing(48000.0f, std::nullopt));
    handler = HostingTest::TryLockHandler(manager, 0);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetRebufferizer().GetBlockSize(), 48u);
    manager.UnlockMain(0);

    // The same processor again keeps the instance; -1 empties the slot.
    EXPECT_TRUE(manager.PutProcessorInstanceInSlot(0, 2, PlugInsManager::kProductInstrumentId));
    EXPECT_EQ(HostingTest::TryLockHandler(manager, 0), handler);
    manager.UnlockMain(0);
    EXPECT_TRUE(manager.PutProcessorInstanceInSlot(0, -1, PlugInsManager::kProductInstrumentId));
    EXPECT_EQ(HostingTest::TryLockHandler(manager, 0), nullptr);
}

TEST(PlugInsManager, TheAudioThreadSkipsASlotThatAnotherThreadHoldsOrWants)
{
    DeclareProcessors();
    PlugInsManager manager;
    ASSERT_TRUE(manager.Init(nullptr, nullptr));
    manager.LoadPlugInsFactories();   // false: two descriptors name no working engine
    const int32_t main = ProcessorDescriptors::GetInstance()->FindMain().mProcessorId;
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(0, main, PlugInsManager::kProductInstrumentId));
    ASSERT_NE(HostingTest::TryLockHandler(manager, 0), nullptr);
    // Held by the audio thread: a parameter write waits until it is released.
    std::atomic<bool> written{false};
    ParamDescriptor volume;
    volume.mName = "MasterVolume";
    volume.mEngineParamIndex = 10;
    std::thread writer([&] { written = manager.SetParameterValueOnSlot(0, volume, 0.3f); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(written.load());
    manager.UnlockMain(0);
    writer.join();
    EXPECT_TRUE(written.load());

    manager.AcquireMainLock(0);
    EXPECT_EQ(HostingTest::TryLockHandler(manager, 0), nullptr);
    manager.ReleaseMainLock(0);
    PlugInHandler* handler = HostingTest::TryLockHandler(manager, 0);
    ASSERT_NE(handler, nullptr);
    float value = 0.0f;
    EXPECT_TRUE(handler->GetParameterValue(10, &value));
    EXPECT_EQ(value, 0.3f);
    manager.UnlockMain(0);
}

#endif
