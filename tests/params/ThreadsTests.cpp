// Two plug-in instances reading their parameter files at the same time.

#include "ParamsTestUtils.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace ParamsTest;
using namespace Corvane::VodizivUdo;

TEST(ParamsThreads, InstancesLoadAtOnce)
{
    ScratchFolder folder;
    constexpr int kFiles = 4;
    constexpr int kReadersPerFile = 2;
    std::vector<std::string> paths;
    std::vector<uint32_t> instruments;
    for (int f = 0; f < kFiles; ++f)
    {
        std::string vst;
        for (int p = 0; p < 50; ++p)
            vst += "<param name=\"P" + std::to_string(p) + "\"/>";
        paths.push_back(folder.Write("File" + std::to_string(f) + ".xml", MainDocument(NextProcessorName(), vst)));
        instruments.push_back(NextInstrumentId());
    }
    // A table filled before the readings start: tables are only read once they are complete.
    const LoadResult done = LoadMain(folder, "<param name=\"Done\"/>");
    ASSERT_EQ(done.mCode, 1);
    std::atomic<int> go{0};
    std::vector<int> results(kFiles * kReadersPerFile, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kFiles * kReadersPerFile; ++i)
        threads.emplace_back([&, i] {
            const int f = i % kFiles;
            while (go.load() == 0)
                std::this_thread::yield();
            ContentLoader loader(instruments[f], true, {});
            results[i] = loader.LoadOnce(paths[f], "TestHost");
            // Readers of a finished table meanwhile.
            EXPECT_EQ(InstrumentParamDescArray::GetInstance()->FindParamIndexByName(done.mInstrument, "Done"), 0u);
        });
    go = 1;
    for (std::thread& thread : threads)
        thread.join();
    for (int result : results)
        EXPECT_EQ(result, 1);
    for (uint32_t instrument : instruments)
        EXPECT_EQ(InstrumentParamDescArray::GetInstance()->GetVstParamCount(instrument), 52u + 94u + 2080u);
}

// Instances that create the table of one instrument at the same moment all get the same table:
// without the creation lock two of them could each make one, and one would be lost.
TEST(ParamsThreads, ConcurrentCreationsOfATableGiveOneTable)
{
    constexpr int kThreads = 8;
    for (int round = 0; round < 20; ++round)
    {
        const uint32_t instrument = NextInstrumentId();
        std::atomic<int> go{0};
        std::vector<ParameterDescriptors*> tables(kThreads, nullptr);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                while (go.load() == 0)
                    std::this_thread::yield();
                tables[size_t(i)] = &InstrumentParamDescArray::GetInstance()->CreateDescriptors(instrument);
            });
        go = 1;
        for (std::thread& thread : threads)
            thread.join();
        for (ParameterDescriptors* table : tables)
            ASSERT_EQ(table, tables[0]) << "round " << round;
        EXPECT_EQ(InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(instrument), tables[0]);
    }
}
