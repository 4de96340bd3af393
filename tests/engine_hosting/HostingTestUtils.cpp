#include "HostingTestUtils.h"

#include <algorithm>
#include <fstream>
#include <cstdio>
#include <unistd.h>
#include <string>

namespace HostingTest
{

namespace
{
const char* const kCategories[] = {"process", "init", "message", "parameters", "internal", "description",
                                   "midi", "timing", "exit", "external", ""};
}

LogCapture::LogCapture()
{
    const std::string conf = std::string(LUMO_BINARY_DIR) + "/hosting-test-log-" + std::to_string(::getpid()) + ".conf"; // per process: tests run in parallel
    {
        std::ofstream file(conf);
        file << "LogInRelease 1\nLogOutputColors 0\n";
    }
    CLog* log = CLog::GetInstance();
    log->ReadConfigFileLocked(conf, false, false);
    std::remove(conf.c_str());
    for (const char* category : kCategories)
        log->SetCategoryLevel(category, std::char_traits<char>::length(category), 0);
    log->SetOutput(this);
}

LogCapture::~LogCapture()
{
    CLog::GetInstance()->SetOutput(nullptr);
}

void LogCapture::Write(const std::string& inLine)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(inLine);
}

bool LogCapture::Contains(const std::string& inText) const
{
    return Count(inText) > 0;
}

size_t LogCapture::Count(const std::string& inText) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<size_t>(std::count_if(mLines.begin(), mLines.end(), [&](const std::string& line) {
        return line.find(inText) != std::string::npos;
    }));
}

std::string LogCapture::All() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::string all;
    for (const std::string& line : mLines)
        all += line + "\n";
    return all;
}

HostBlock::HostBlock(uint32_t inOutputs, uint32_t inMaxFrames)
    : mChannels(inOutputs, std::vector<float>(inMaxFrames, 0.0f))
{
    for (auto& c : mChannels)
        mPointers.push_back(c.data());
    Data().mOutputs = mPointers.data();
    Data().mNumOutputs = inOutputs;
}

void HostBlock::Begin(uint32_t inFrames)
{
    mRecord.ClearLists();
    Data().mNumSamples = inFrames;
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

} // namespace HostingTest
