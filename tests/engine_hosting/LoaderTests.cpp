// Opening engine libraries, and a handler without an engine refusing every call.

#include "HostingTestUtils.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Corvane;
using namespace Corvane::VodizivUdo;

namespace
{

// One way in which opening an engine library fails: the label for the trace, the path to open and
// the text the log must contain.
struct FailingLibrary
{
    const char* mLabel;
    std::string mPath;
    const char* mMessage;
};

std::string NotALibrary()
{
    const std::string path = std::string(LUMO_BINARY_DIR) + "/hosting-not-a-library.so";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the path is used.
    std::ofstream(path) << "this is text, not a shared library\n";
    return path;
}

} // namespace

TEST(EngineLoader, RefusesLibrariesWithoutAWorkingFactoryAndTheHandlerStaysEmpty)
{
    const FailingLibrary cases[] = {
        {"missing", std::string(LUMO_BINARY_DIR) + "/no-such-folder/libLumoProcessor.so", "Library not found - Path = "},
        {"not a library", NotALibrary(), "Library not loaded - Path = "},
        {"no factory export", LUMO_BROKEN_ENGINE, "Factory Create Error : "},
        {"factory export answers null", LUMO_NULL_FACTORY_ENGINE, "ERROR : Factory could not be created"},
    };
    for (const FailingLibrary& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Created anew for each case, so a message logged by an earlier case cannot satisfy this
        // one's checks.
        HostingTest::LogCapture log;
        DynamicLibrary library;
        const FactoryPair pair = PlugInHandler::LoadLibrary(library, c.mPath);
        EXPECT_EQ(pair.mProcessorFactory, nullptr);
        EXPECT_EQ(pair.mPreProcessorFactory, nullptr);
        EXPECT_TRUE(log.Contains(c.mMessage)) << log.All();

        // The handler gets the null factory that the failed load returned; all calls below run
        // against a handler that has no processor.
        PlugInHandler handler("Lumo", 37, pair.mProcessorFactory, nullptr);
        EXPECT_FALSE(handler.HasProcessor());
        EXPECT_FALSE(handler.Initialize(false));
        EXPECT_TRUE(log.Contains("Processor has not been initialized"));
        EXPECT_FALSE(handler.SetUpProcessing(44100.0f));
        // Passes when either side is false: a handler without an engine may accept the block size,
        // but must not then count as initialised.
        EXPECT_FALSE(handler.SetFixedBlockSize(std::nullopt) && handler.IsInitialized());

        HostingTest::HostBlock block(2, 64);
        block.Begin(64);
        block.Output(0)[0] = 0.25f;   // an engine run would clear the buffer first
        EXPECT_FALSE(handler.Process(block.Data()));
        // The marker value is still there, so the refused call left the output buffer alone.
        EXPECT_EQ(block.Output(0)[0], 0.25f);

        // Valid pointers and a matching size of 4 bytes are passed, so that the refusals come from
        // the absent engine and not from bad arguments.
        float value = -1.0f;
        int32_t size = 4;
        ParamDescriptor descriptor;
        descriptor.mEngineParamIndex = 10;
        EXPECT_FALSE(handler.SetParameterValue(descriptor, 0.5f));
        EXPECT_FALSE(handler.GetParameterValue(10, &value));
        EXPECT_FALSE(handler.SetParameterData(10, &value, &size));
        EXPECT_FALSE(handler.GetParameterData(10, &value, &size));
        EXPECT_FALSE(handler.SetParameterValueChecked(ParameterPacket{10, 0, 0.5f}));
        ParameterPacket packet;
        EXPECT_FALSE(handler.CreateParameterPacket(descriptor, packet, 0.5f));
        EXPECT_FALSE(handler.Terminate());
        EXPECT_FALSE(handler.CheckAsyncLoading());
    }
}

#ifdef LUMO_ENGINE_LIBRARY
TEST(EngineLoader, LoadsTheEngineLibraryWithoutPreProcessorAndReloadsIntoTheSameRecord)
{
    HostingTest::LogCapture log;
    DynamicLibrary library;
    // Both passes load into the same library record, so the second one meets a handle that is
    // already set.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        const FactoryPair pair = PlugInHandler::LoadLibrary(library, LUMO_ENGINE_LIBRARY);
        ASSERT_NE(pair.mProcessorFactory, nullptr);
        EXPECT_EQ(pair.mPreProcessorFactory, nullptr);
        EXPECT_NE(library.handle, nullptr);
        EXPECT_EQ(pair.mProcessorFactory->GetInterfaceVersion(), 9u);
        // The test owns the returned factory and deletes it before the next pass loads into the
        // record again.
        delete pair.mProcessorFactory;
    }
    // The log outlives the loop, so one line per pass adds up to two.
    EXPECT_EQ(log.Count("Factory loaded"), 2u);
    EXPECT_TRUE(log.Contains(" -- Version : "));
}
#endif
