/*
 * Points the process's logger at a test's own sink. The constructor loads a short configuration,
 * sets the wanted categories to level 0 and only then installs itself as the output; from then on
 * the logger's lines arrive through Write. Writer and readers share the list under one mutex, as
 * lines may come from other threads than the test's.
 */
#include "tests/common/LogCapture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace Corvane::Test {

LogCapture::LogCapture(const std::vector<std::string>& inCategories, const std::string& inConfigStem,
                       bool inHoldLogger)
    : mHoldsLogger(inHoldLogger)
{
    if (mHoldsLogger)
        CLog::Acquire();
    const std::string conf =
        std::string(LUMO_TEST_LOG_DIR) + "/" + inConfigStem + "-" + std::to_string(::getpid()) + ".conf";
    {
        // The inner scope closes the file, so its text is flushed before the logger reads it.
        std::ofstream file(conf);
        file << "LogInRelease 1\nLogOutputColors 0\n";
    }
    CLog* log = CLog::GetInstance();
    log->ReadConfigFileLocked(conf, false, false);
    std::remove(conf.c_str());
    for (const std::string& category : inCategories)
        log->SetCategoryLevel(category.c_str(), category.size(), 0);
    log->SetOutput(this);
}

LogCapture::~LogCapture()
{
    // Detached before the members go, so that the logger keeps no pointer to a dead sink.
    CLog::GetInstance()->SetOutput(nullptr);
    if (mHoldsLogger)
        CLog::Release();
}

void LogCapture::Write(const std::string& inLine)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(inLine);
}

// Takes no lock itself: Count locks mMutex, which is not recursive.
bool LogCapture::Contains(const std::string& inText) const { return Count(inText) > 0; }

size_t LogCapture::Count(const std::string& inText) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<size_t>(std::count_if(mLines.begin(), mLines.end(), [&](const std::string& line) {
        return line.find(inText) != std::string::npos;
    }));
}

int LogCapture::Find(const std::string& inText) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (size_t i = 0; i < mLines.size(); ++i)
        if (mLines[i].find(inText) != std::string::npos)
            return int(i);
    return -1;
}

std::string LogCapture::All() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::string all;
    for (const std::string& line : mLines)
        all += line + "\n";
    return all;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
}

} // namespace Corvane::Test
