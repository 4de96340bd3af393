#pragma once

// CLog: the process-wide logger of each deliverable.
//
// Logging is off until a configuration file switches it on; then a statement is written when
// its level reaches its category's level (categories nobody configured sit at "warning").
// With logging off, a statement costs two relaxed flag loads and nothing else, which is what
// allows log statements on the audio thread. With logging on it locks and allocates.
//
// Threads: every entry point may be called from any thread. mMutex guards the settings, the
// category table and the writing of a line, so lines never interleave and never meet a log
// file that a configuration reading is replacing. The sink (Output) is called outside mMutex.
// Nothing that runs under mMutex logs through the logger (the mutex is not recursive).

#include "basictools/Singleton.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>

class CLog : public CSingleton<CLog>
{
public:
    enum Level : int32_t
    {
        kDebug = 0,
        kInfo = 1,
        kNotice = 2,
        kWarning = 3,
        kError = 4,
        kExcept = 5,
        kAssert = 6,
    };

    // Sink of finished lines (the UI's log view). Called on the logging thread, outside the
    // logger's locks.
    class Output
    {
    public:
        virtual void Write(const std::string& line) = 0;
        virtual ~Output() = default;
    };

    struct Settings
    {
        std::map<std::string, int32_t, std::less<>> mCategories;
        std::string mOutputFile;
        int32_t mLogRotate = 0;
        bool mExtendedFilename = true;
        std::atomic<bool> mLogInRelease{false};
        bool mLogOutputColors = true;
        std::atomic<bool> mLogToFile{false};   // true exactly while mFile is open
        bool mCsvFormat = false;
        std::ofstream mFile;

        Settings() = default;
        Settings(const Settings&) = delete;
        Settings& operator=(const Settings&) = delete;
    };

    virtual ~CLog();

    // Attached sink, not owned. Assign through SetOutput, which waits for writes in progress.
    std::atomic<Output*> mOutput{nullptr};
    uint8_t mCategoryWidth = 11;
    // Held by the configuration reading and SetCategoryLevel; callers of ReadConfigFile hold it.
    std::mutex mMutex;

    // Any thread. Whether a message of this level and category is written now; adds an
    // unknown category at level 3 while logging is on.
    bool ShouldLog(const char* category, size_t length, int32_t level);
    bool ShouldLog(std::string_view category, int32_t level)
    {
        return ShouldLog(category.data(), category.size(), level);
    }

    // Any thread. One line made of the pieces inserted into a default-formatted stream.
    template <class... Pieces>
    void Log(const char* category, size_t length, int32_t level, const Pieces&... pieces)
    {
        if (!ShouldLog(category, length, level))
            return;
        std::ostringstream stream;
        (stream << ... << pieces);
        WriteLine(category, length, level, stream);
    }

    // Any thread. Writes one line whose message is the stream's contents (no level test).
    void WriteLine(const char* category, size_t length, int32_t level, const std::ostringstream& message);

    // Assertion check: throws std::logic_error(message) when the category admits level 5,
    // else returns whether it admits level 6.
    bool LogException(const char* category, size_t length, const char* message, size_t messageLength);

    // Any non-real-time thread. Sets or adds a category's level (0..6).
    void SetCategoryLevel(const char* category, size_t length, int32_t level);

    // Index of the level word; 4 with a printed message for an unknown word.
    static int32_t ParseLevel(const char* word, size_t length);
    static const char* LevelWord(int32_t level);

    // Reads a log configuration file; the caller holds mMutex.
    void ReadConfigFile(const std::string& path, const std::string& outputFileOverride, bool verbose,
                        bool reportMissing);
    void ReadConfigFileLocked(const std::string& path, bool verbose, bool reportMissing);

    // Users of the logger. The first reads "log.conf" from the resource folders; the last
    // returns the logger to its initial state (see Release). Acquire returns whether this
    // was the first user; Release whether the count was below 2 before.
    static bool Acquire();
    static bool Release();
    // How many users hold the logger now.
    static int64_t GetUserCount();

    static void LogInfo(const std::string& category, const std::string& text);
    static void LogWarning(const std::string& category, const std::string& text);
    static void LogError(const std::string& category, const std::string& text);

    // Attaches (or with null detaches) the sink; returns once no write uses the old one.
    void SetOutput(Output* output);

    // Read-only view for diagnostics and tests; not to be used while another thread configures.
    const Settings& GetSettings() const { return mSettings; }

    // Line composition, exposed so that the exact forms can be checked.
    static std::string ComposeLine(int64_t elapsedMs, uint64_t threadId, std::string_view category,
                                   int32_t level, const std::string& message, int categoryWidth);
    static std::string ComposeCsvLine(int64_t elapsedMs, uint64_t threadId, std::string_view category,
                                      int32_t level, const std::string& message);
    // The line as a terminal shows it with colours: errors red, warnings yellow, each closed by a
    // reset; other levels as they are.
    static std::string ColouredLine(const std::string& line, int32_t level);
    // Log file name helpers of the configuration reading.
    static std::string MakeDateStamp(std::time_t startTime);
    static void ApplyRotation(std::string& fileName, int32_t count);

private:
    friend class CSingleton<CLog>;
    CLog();

    using Microseconds = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

    std::string FormatLine(std::string_view category, int32_t level, const std::ostringstream& message) const;
    std::string FormatCsvLine(std::string_view category, int32_t level, const std::ostringstream& message) const;
    // Replaces every setting, closing a log file that was open. Caller holds mMutex.
    void ReplaceSettings(Settings& fresh);
    void OpenOutputFile(const std::string& outputFileOverride, bool verbose);
    void ResetToInitialState();

    Settings mSettings;
    Microseconds mStartTime;
    std::atomic<int32_t> mSinkWriters{0};
};

// Source file name without its folders, for log messages.
constexpr const char* CLogFileName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/')
            name = p + 1;
    return name;
}

#define CLOG(category, level, ...)                                                                   \
    do                                                                                               \
    {                                                                                                \
        if (CLog* clogInstance_ = CLog::GetInstance())                                               \
        {                                                                                            \
            const std::string_view clogCategory_(category);                                          \
            clogInstance_->Log(clogCategory_.data(), clogCategory_.size(), (level), __VA_ARGS__);    \
        }                                                                                            \
    } while (false)

#define CLOG_DEBUG(category, ...) CLOG(category, CLog::kDebug, __VA_ARGS__)
#define CLOG_INFO(category, ...) CLOG(category, CLog::kInfo, __VA_ARGS__)
#define CLOG_NOTICE(category, ...) CLOG(category, CLog::kNotice, __VA_ARGS__)
#define CLOG_WARNING(category, ...) CLOG(category, CLog::kWarning, __VA_ARGS__)
#define CLOG_ERROR(category, ...) CLOG(category, CLog::kError, __VA_ARGS__)

// "[LOG] ## name = value" line of an internal error report.
#define CLOG_VAR(variable) "\n[LOG] ## ", #variable, " = ", (variable)

// Failed condition check: logged at the error level.
#define CLOG_CHECK(condition, category, ...)                                                          \
    do                                                                                               \
    {                                                                                                \
        if (!(condition))                                                                            \
            CLOG_ERROR(category, "Condition failed  => ", #condition, "\nin file : ",                \
                       CLogFileName(__FILE__), ":", __LINE__, "\n", __VA_ARGS__);                    \
    } while (false)

// Failed assertion: logged at the error level, then the assertion check (which may throw).
#define CLOG_ASSERT(condition, category, ...)                                                         \
    do                                                                                               \
    {                                                                                                \
        if (!(condition))                                                                            \
        {                                                                                            \
            CLOG_ERROR(category, "assert fail  => ", #condition, "\nat file : ", CLogFileName(__FILE__), \
                       ":", __LINE__, "\n", __VA_ARGS__);                                            \
            if (CLog* clogInstance_ = CLog::GetInstance())                                           \
                clogInstance_->LogException(std::string_view(category).data(),                       \
                                            std::string_view(category).size(), #condition,            \
                                            sizeof(#condition) - 1);                                 \
        }                                                                                            \
    } while (false)

// Internal error report in the category "internal": file:line [function] text, then
// CLOG_VAR pieces.
#define CLOG_INTERNAL_ERROR(...)                                                                      \
    CLOG_ERROR("internal", CLogFileName(__FILE__), ":", __LINE__, " [", __func__, "] ", __VA_ARGS__)
