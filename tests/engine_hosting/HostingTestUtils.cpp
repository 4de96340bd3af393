/*
 * Builds the host side of the hosting tests: a log sink, blocks as a host would hand them over,
 * and the descriptor list shared by the whole test program. A block owns its channel memory and
 * lets the process record point into it. Begin starts each block by emptying the lists; parameter
 * and MIDI events are then appended behind the record's own counters.
 */
#include "HostingTestUtils.h"

#include "basictools/Resources.h"
#include "vodizivudo/src/Params/ProcessorDescriptors.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <cstdio>
#include <unistd.h>
#include <string>

namespace HostingTest
{

LogCapture::LogCapture()
    : Corvane::Test::LogCapture({"process", "init", "message", "parameters", "internal", "description", "midi", "timing", "exit", "external", ""}, "hosting-test-log")
{
}

HostBlock::HostBlock(uint32_t inOutputs, uint32_t inMaxFrames)
    : mChannels(inOutputs, std::vector<float>(inMaxFrames, 0.0f))
{
    for (auto& c : mChannels)
        mPointers.push_back(c.data());
    // Taken only after the loop, because push_back may move the pointer array while it grows.
    Data().mOutputs = mPointers.data();
    Data().mNumOutputs = inOutputs;
}

void HostBlock::Begin(uint32_t inFrames)
{
    mRecord.ClearLists();
    Data().mNumSamples = inFrames;
    // Clears the full channel length, not just inFrames, so no samples survive from a longer
    // earlier block.
    for (auto& c : mChannels)
        std::fill(c.begin(), c.end(), 0.0f);
}

void HostBlock::AddParameter(int32_t inId, int32_t inOffset, float inValue)
{
    auto& d = Data();
    d.mParameterEvents[d.mNumParameterEvents++] =
        Corvane::Processor::ParameterEvent{inId, static_cast<uint32_t>(inOffset), inValue};
}

void HostBlock::AddMidi(uint8_t inStatus, uint8_t inData1, uint8_t inData2, int32_t inOffset)
{
    auto& d = Data();
    Corvane::Processor::CorvaneMIDIPacket p{};
    p.mBytes[0] = inStatus;
    p.mBytes[1] = inData1;
    p.mBytes[2] = inData2;
    p.mSampleOffset = inOffset;
    p.mByteCount = 3;
    d.mMidiEvents[d.mNumMidiEvents++] = p;
}

void DeclareProcessors()
{
#if defined(LUMO_ENGINE_LIBRARY)
    // The static makes the list fill once per process; later calls only assert the stored result
    // again.
    static const bool declared = [] {
        using namespace Corvane;
        using namespace Corvane::VodizivUdo;
        const std::filesystem::path engine(LUMO_ENGINE_LIBRARY);
        const std::filesystem::path broken(LUMO_BROKEN_ENGINE);
        Resources::GetInstance()->AddNewResourcesPath(engine.parent_path().string());
        Resources::GetInstance()->AddNewResourcesPath(broken.parent_path().string());
        ProcessorDescriptors* descriptors = ProcessorDescriptors::GetInstance();
        // The && chain stops at the first Add that fails.
        return descriptors->Add("./libNoSuchEngine.so", "Missing", false) &&
               descriptors->Add("./" + broken.filename().string(), "Broken", false) &&
               descriptors->Add("./" + engine.filename().string(), "Lumo", true);
    }();
    ASSERT_TRUE(declared);
#endif
}

} // namespace HostingTest
