#include "basictools/Log.h"
#include "basictools/RealTimeThread.h"

#include "basictools/Resources.h"
#include "basictools/stlutils/StringUtils.h"

#include <array>
#include <iomanip>
#include <iostream>
#include <pthread.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace
{

const std::array<const char*, 7> kLevelWords = {"debug", "info", "notice", "warning", "error", "except", "assert"};

constexpr char kEscape = 27;

// Standard output's own buffer: a stream put in its place (a capture) is no terminal.
std::streambuf* const kStandardOutput = std::cout.rdbuf();

// Colours only on a terminal: standard output redirected into a file or a pipe (a host's log,
// a CI run) gets the plain lines.
bool WritesToTerminal()
{
    return std::cout.rdbuf() == kStandardOutput && ::isatty(STDOUT_FILENO) == 1;
}

std::mutex& UsersMutex()
{
    static std::mutex mutex;
    return mutex;
}

int64_t sUserCount = 0;

// The threads inside a RealTimeThreadScope; 0 marks a free slot. pthread ids need no thread-local
// storage, whose first use in a loaded library may allocate.
std::array<std::atomic<pthread_t>, Corvane::RealTimeThreadScope::kMaxThreads> sRealTimeThreads{};
// Slots at or above this were never taken. A thread reads its own marks, written before it raised
// this, so a relaxed read covers every slot it may have taken.
std::atomic<int> sSlotsUsed{0};
// Statements dropped on those threads and not reported yet.
std::atomic<uint64_t> sDroppedRealTime{0};

uint64_t CurrentThreadId()
{
    return static_cast<uint64_t>(syscall(SYS_gettid));
}

} // namespace

CLog::CLog()
{
    std::cout.clear();
    mStartTime = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

CLog::~CLog()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Settings fresh;
    ReplaceSettings(fresh);   // gives standard output its own buffer back before the file goes
}

const char* CLog::LevelWord(int32_t level)
{
    if (level < 0 || level >= static_cast<int32_t>(kLevelWords.size()))
        return "";
    return kLevelWords[static_cast<size_t>(level)];
}

int32_t CLog::ParseLevel(const char* word, size_t length)
{
    const std::string_view text(word, length);
    for (size_t i = 0; i < kLevelWords.size(); ++i)
        if (text == kLevelWords[i])
            return static_cast<int32_t>(i);
    std::cout << "Log level " << text << " not existing." << '\n';
    return kError;
}

namespace Corvane
{

RealTimeThreadScope::RealTimeThreadScope() noexcept
{
    if (IsRealTimeThread())
        return;
    const pthread_t self = pthread_self();
    for (int i = 0; i < kMaxThreads; ++i)
    {
        pthread_t expected{};
        if (sRealTimeThreads[size_t(i)].compare_exchange_strong(expected, self, std::memory_order_acquire,
                                                                std::memory_order_relaxed))
        {
            int used = sSlotsUsed.load(std::memory_order_relaxed);
            while (used <= i && !sSlotsUsed.compare_exchange_weak(used, i + 1, std::memory_order_relaxed))
            {
            }
            mSlot = i;
            return;
        }
    }
}

RealTimeThreadScope::~RealTimeThreadScope()
{
    // A release store frees the slot; a locked exchange would add nothing. Who reads the slot:
    // this thread (IsRealTimeThread after the scope), which sees its own last write whatever the
    // ordering; other threads in IsRealTimeThread, comparing it with their own id, which neither
    // this thread's id nor 0 ever equals (a thread that gets this id again starts after this one
    // ended, so after this store); and a thread claiming the slot, whose exchange reads the latest
    // value of the slot. No thread decides from this slot together with another variable, so the
    // store needs no ordering against this thread's later loads.
    if (mSlot >= 0)
        sRealTimeThreads[size_t(mSlot)].store(pthread_t{}, std::memory_order_release);
}

bool IsRealTimeThread() noexcept
{
    const pthread_t self = pthread_self();
    const int used = sSlotsUsed.load(std::memory_order_relaxed);
    for (int i = 0; i < used; ++i)
    {
        const pthread_t marked = sRealTimeThreads[size_t(i)].load(std::memory_order_relaxed);
        if (marked != pthread_t{} && pthread_equal(marked, self))
            return true;
    }
    return false;
}

uint64_t DroppedRealTimeLogCount() noexcept
{
    return sDroppedRealTime.load();
}

} // namespace Corvane

bool CLog::ShouldLog(const char* category, size_t length, int32_t level)
{
    if (!mSettings.mLogInRelease.load(std::memory_order_relaxed) &&
        !mSettings.mLogToFile.load(std::memory_order_relaxed))
        return false;
    if (Corvane::IsRealTimeThread())
    {
        sDroppedRealTime.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    const std::string_view name(category, length);
    auto found = mSettings.mCategories.find(name);
    if (found == mSettings.mCategories.end())
        found = mSettings.mCategories.emplace(std::string(name), kWarning).first;
    return level >= found->second;
}

std::string CLog::ComposeLine(int64_t elapsedMs, uint64_t threadId, std::string_view category, int32_t level,
                              const std::string& message, int categoryWidth)
{
    std::ostringstream line;
    line << std::left;
    line << "| " << std::setw(9) << elapsedMs;
    line << " | T" << std::setw(5) << threadId;
    line << " | " << std::setw(categoryWidth) << category;
    line << " | " << std::setw(7) << LevelWord(level);
    line << " | " << message << '\n';
    return line.str();
}

std::string CLog::ComposeCsvLine(int64_t elapsedMs, uint64_t threadId, std::string_view category, int32_t level,
                                 const std::string& message)
{
    std::string line = std::to_string(elapsedMs) + "," + std::to_string(threadId) + ",";
    line.append(category);
    line += ",";
    line += LevelWord(level);
    line += ",\"";
    line += Corvane::StringReplaced(message, "\"", "\"\"");
    line += "\"\n";
    return line;
}

std::string CLog::ColouredLine(const std::string& line, int32_t level)
{
    if (level != kError && level != kWarning)
        return line;
    return std::string(1, kEscape) + (level == kError ? "[1;31m" : "[1;33m") + line + kEscape + "[0m";
}

std::string CLog::FormatLine(std::string_view category, int32_t level, const std::ostringstream& message) const
{
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    const int64_t elapsed = (now - mStartTime).count() / 1000;
    return ComposeLine(elapsed, CurrentThreadId(), category, level, message.str(), mCategoryWidth);
}

std::string CLog::FormatCsvLine(std::string_view category, int32_t level, const std::ostringstream& message) const
{
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    const int64_t elapsed = (now - mStartTime).count() / 1000;
    return ComposeCsvLine(elapsed, CurrentThreadId(), category, level, message.str());
}

void CLog::WriteLine(const char* category, size_t length, int32_t level, const std::ostringstream& message)
{
    if (Corvane::IsRealTimeThread())
    {
        sDroppedRealTime.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const std::string_view name(category, length);
    std::string line;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        line = mSettings.mCsvFormat ? FormatCsvLine(name, level, message) : FormatLine(name, level, message);
        if (mSettings.mLogToFile.load())
        {
            std::cout << line << std::flush;   // standard output writes into the log file
        }
        else if (mSettings.mLogInRelease.load())
        {
            std::cout << (mSettings.mLogOutputColors && WritesToTerminal() ? ColouredLine(line, level) : line) << std::flush;
        }
    }
    // The sink may wait for the UI's message lock: call it holding none of ours.
    mSinkWriters.fetch_add(1);
    if (Output* output = mOutput.load())
        output->Write(line);
    mSinkWriters.fetch_sub(1);
    if (const uint64_t dropped = sDroppedRealTime.exchange(0))
    {
        std::ostringstream note;
        note << dropped << " log statement" << (dropped == 1 ? "" : "s") << " of the audio thread dropped";
        WriteLine("log", 3, kWarning, note);
    }
}

void CLog::SetOutput(Output* output)
{
    mOutput.store(output);
    while (mSinkWriters.load() != 0)
        std::this_thread::yield();
}

bool CLog::LogException(const char* category, size_t length, const char* message, size_t messageLength)
{
    if (ShouldLog(category, length, kExcept))
        throw std::logic_error(std::string(message, messageLength));
    return ShouldLog(category, length, kAssert);
}

void CLog::SetCategoryLevel(const char* category, size_t length, int32_t level)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const std::string_view name(category, length);
    auto found = mSettings.mCategories.find(name);
    std::cout << "[LOG] Setting category " << name << " to level " << LevelWord(level) << '\n';
    if (found != mSettings.mCategories.end())
        found->second = level;
    else
        mSettings.mCategories.emplace(std::string(name), level);
}

bool CLog::Acquire()
{
    std::lock_guard<std::mutex> lock(UsersMutex());
    const bool first = sUserCount == 0;
    if (first)
    {
        std::string path;
        if (Corvane::Resources::GetInstance()->FindFile("log.conf", path, true, false))
            GetInstance()->ReadConfigFileLocked(path, false, true);
    }
    ++sUserCount;
    return first;
}

bool CLog::Release()
{
    std::lock_guard<std::mutex> lock(UsersMutex());
    const int64_t before = sUserCount--;
    if (before <= 1 && IsCreated())
    {
        // Other threads may still be inside a log statement with the instance's address, so
        // the instance is returned to its initial state rather than freed: the next user
        // meets a logger with default settings, as after a fresh construction.
        if (CLog* instance = GetInstance())
            instance->ResetToInitialState();
    }
    return before < 2;
}

int64_t CLog::GetUserCount()
{
    std::lock_guard<std::mutex> lock(UsersMutex());
    return sUserCount;
}

void CLog::ResetToInitialState()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Settings fresh;
    ReplaceSettings(fresh);
    mCategoryWidth = 11;
    std::cout.clear();
    mStartTime = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

void CLog::LogInfo(const std::string& category, const std::string& text)
{
    GetInstance()->Log(category.c_str(), std::char_traits<char>::length(category.c_str()), kInfo, text);
}

void CLog::LogWarning(const std::string& category, const std::string& text)
{
    GetInstance()->Log(category.c_str(), std::char_traits<char>::length(category.c_str()), kWarning, text);
}

void CLog::LogError(const std::string& category, const std::string& text)
{
    GetInstance()->Log(category.c_str(), std::char_traits<char>::length(category.c_str()), kError, text);
}
