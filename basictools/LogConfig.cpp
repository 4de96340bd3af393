// Reading of the log configuration file and completion of the log file name.

#include "basictools/Log.h"

#include "basictools/PathUtils.h"
#include "basictools/stlutils/StringUtils.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <unordered_map>
#include <vector>

namespace
{

// Standard output's own buffer while it is redirected into a log file, else null.
std::streambuf* sSavedCoutBuffer = nullptr;

// Counted in bytes and applied before carriage returns are removed, so a "\r" among the first 255
// bytes uses up one of them.
constexpr size_t kMaxLineLength = 255;

// Gives std::cout its own buffer back. It has to run while the log file is still open: the flush
// sends pending text through the file's buffer, and std::cout must not keep pointing at a file
// that is closed next. Without an active redirection it does nothing.
void RestoreStandardOutput()
{
    if (sSavedCoutBuffer != nullptr)
    {
        std::cout.flush();
        std::cout.rdbuf(sSavedCoutBuffer);
        sSavedCoutBuffer = nullptr;
    }
}

// Carries what the handlers may change during one read. The settings are held by reference, so the
// object behind them must outlive this one.
struct ParseState
{
    CLog::Settings& settings;
    // Acts only on category lines below the DebugAllFlag line, because a level is fixed when its
    // line is read.
    int32_t debugAll = 0;
};

using SettingHandler = void (*)(ParseState&, const std::string&);

// atoi reads text without a leading number as 0, so "1" and "2" give true while "0", "-1" and
// "true" give false.
bool Positive(const std::string& value)
{
    return std::atoi(value.c_str()) > 0;
}

// stoi throws for text without a leading number and for a number outside int's range; both count
// as 0, which leaves the flag off.
int32_t ParseDebugAll(const std::string& value)
{
    try
    {
        return std::stoi(value);
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

// The table is built on the first call and shared afterwards. Lambdas without captures convert to
// plain function pointers, so whatever they change has to reach them through ParseState.
const std::unordered_map<std::string, SettingHandler>& SettingHandlers()
{
    static const std::unordered_map<std::string, SettingHandler> handlers = {
        {"OutputFile", [](ParseState& s, const std::string& v) { s.settings.mOutputFile = v; }},
        {"ExtendedFilename",
         [](ParseState& s, const std::string& v) {
             // Rotation beats the date stamp in either order: after "LogRotate 3" this test
             // ignores ExtendedFilename, and a "LogRotate 3" that comes later clears the flag.
             if (s.settings.mLogRotate == 0)
                 s.settings.mExtendedFilename = Positive(v);
         }},
        {"LogRotate",
         [](ParseState& s, const std::string& v) {
             s.settings.mLogRotate = std::atoi(v.c_str());
             if (s.settings.mLogRotate > 0)
                 s.settings.mExtendedFilename = false;
         }},
        {"LogInRelease", [](ParseState& s, const std::string& v) { s.settings.mLogInRelease = Positive(v); }},
        {"LogOutputColors", [](ParseState& s, const std::string& v) { s.settings.mLogOutputColors = Positive(v); }},
        {"DebugAllFlag", [](ParseState& s, const std::string& v) { s.debugAll = ParseDebugAll(v); }},
        {"CsvFormat", [](ParseState& s, const std::string& v) { s.settings.mCsvFormat = Positive(v); }},
    };
    return handlers;
}

} // namespace

void CLog::ReplaceSettings(Settings& fresh)
{
    if (mSettings.mFile.is_open())
    {
        RestoreStandardOutput();
        mSettings.mFile.close();
    }
    mSettings.mCategories = std::move(fresh.mCategories);
    mSettings.mOutputFile = std::move(fresh.mOutputFile);
    mSettings.mLogRotate = fresh.mLogRotate;
    mSettings.mExtendedFilename = fresh.mExtendedFilename;
    mSettings.mLogInRelease.store(fresh.mLogInRelease.load());
    mSettings.mLogOutputColors = fresh.mLogOutputColors;
    mSettings.mCsvFormat = fresh.mCsvFormat;
    mSettings.mFile = std::move(fresh.mFile);
    // Has to follow the move, so that the flag describes the file just taken over. ReadConfigFile
    // hands over an unopened one, hence false until OpenOutputFile succeeds.
    mSettings.mLogToFile.store(mSettings.mFile.is_open());
}

// Holds mMutex for the whole read, since ReadConfigFile takes no lock itself.
void CLog::ReadConfigFileLocked(const std::string& path, bool verbose, bool reportMissing)
{
    std::lock_guard<std::mutex> lock(mMutex);
    ReadConfigFile(path, std::string(), verbose, reportMissing);
}

// With an empty path or a file that cannot be opened, the settings in place are kept and
// OpenOutputFile still runs, so the override takes effect.
void CLog::ReadConfigFile(const std::string& path, const std::string& outputFileOverride, bool verbose,
                          bool reportMissing)
{
    if (path.empty())
    {
        std::cout << "#### Log conf file empty." << std::endl;
        OpenOutputFile(outputFileOverride, verbose);
        return;
    }
    // The alignment stays set on std::cout; the category listing below needs it to pad names on
    // their right.
    std::cout << std::left;
    if (verbose)
        std::cout << "## Config File : " << path << std::endl;
    {
        std::ifstream probe(path);
        if (!probe.is_open())
        {
            if (reportMissing)
                std::cout << "Conf file " << path << " not found." << std::endl;
            OpenOutputFile(outputFileOverride, verbose);
            return;
        }
    }
    if (verbose)
        std::cout << "###################### " << std::endl
                  << "## Log Conf parsing ## " << std::endl
                  << "###################### " << std::endl;

    // Values gather in a separate object, so the live settings stay unchanged until the whole file
    // has been read.
    Settings fresh;
    ParseState state{fresh};
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
    {
        if (line.size() > kMaxLineLength)
            line.resize(kMaxLineLength);   // the rest of an over-long line is dropped
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        // Comment marks count only in the first column. The blank-line test above guarantees that
        // line[0] exists.
        if (line[0] == '#' || line.compare(0, 2, "//") == 0)
            continue;
        std::vector<std::string> words;
        Corvane::SplitString(line, words, "\t ");
        // Skipped ahead of the word count, so these lines give no warning whatever their form.
        if (words[0].compare(0, 5, "PERF_") == 0)
            continue;
        if (words.size() != 2)
        {
            std::cout << "## WARNING : this line is ignored as not well-formed " << line << std::endl;
            continue;
        }
        const std::string& key = words[0];
        const std::string& value = words[1];
        // Setting names are looked up first, so a category with the same name as a setting cannot
        // be configured.
        const auto handler = SettingHandlers().find(key);
        if (handler != SettingHandlers().end())
        {
            std::cout << "## " << key << " : " << value << std::endl;
            handler->second(state, value);
            continue;
        }
        if (verbose)
            std::cout << "## Category : " << std::setw(12) << key << " level : " << value << std::endl;
        const int32_t level = state.debugAll > 0 ? kDebug : ParseLevel(value.data(), value.size());
        fresh.mCategories.emplace(key, level);   // the first line of a category wins
    }
    ReplaceSettings(fresh);
    if (verbose)
        std::cout << "###################### " << std::endl;
    OpenOutputFile(outputFileOverride, verbose);
}

void CLog::OpenOutputFile(const std::string& outputFileOverride, bool verbose)
{
    if (!outputFileOverride.empty())
        mSettings.mOutputFile = outputFileOverride;
    std::string& name = mSettings.mOutputFile;
    if (!name.empty())
    {
        // A bare name goes to the desktop folder: with HOME=/home/u, "log.txt" becomes
        // "/home/u/Desktop//log.txt", where the system reads the double slash as one.
        if (name.find_first_of("/\\") == std::string::npos)
        {
            std::string desktop;
            Corvane::ExpandSpecialFolder(Corvane::SpecialFolder::Desktop, desktop);
            name = desktop + "/" + name;
        }
        // Rotation puts its number before the extension, while the date stamp goes at the very
        // end, as in "log.txt_2024_Mar__5_09-04-03".
        if (mSettings.mLogRotate > 0)
            ApplyRotation(name, mSettings.mLogRotate);
        else if (mSettings.mExtendedFilename)
            name += "_" + MakeDateStamp(std::chrono::system_clock::to_time_t(mStartTime));
        if (verbose)
            std::cout << "## Final Output File : " << name << std::endl;
        mSettings.mFile.open(name, std::ios::out | std::ios::trunc);
    }
    else if (verbose)
    {
        std::cout << "## Final Output File : " << name << std::endl;
    }
    if (mSettings.mFile.is_open())
    {
        mSettings.mLogToFile.store(true);
        std::cout << "#### Redirect stdout to file " << name << std::endl;
        // Saved only once: on a repeated redirection rdbuf() would return a log file's buffer, and
        // the real one would be lost.
        if (sSavedCoutBuffer == nullptr)
            sSavedCoutBuffer = std::cout.rdbuf();
        std::cout.rdbuf(mSettings.mFile.rdbuf());
        std::cout.clear();
        std::cout << "#### Stdout redirected to file " << name << std::endl;
    }
    else if (verbose)
    {
        std::cout << "#### Output file not open (" << name << ")" << std::endl;
    }
}

// Moves the year to the front and drops the weekday. The layout shown below becomes
// "Tue_Mar__5_09-04-03_2024", then "2024" plus "_Mar__5_09-04-03". Colons turn into dashes, and
// the day's padding space gives the double underscore.
std::string CLog::MakeDateStamp(std::time_t startTime)
{
    std::tm local{};
    localtime_r(&startTime, &local);
    char buffer[64];
    asctime_r(&local, buffer);   // the ctime layout: "Tue Mar  5 09:04:03 2024\n"
    std::string text(buffer);
    Corvane::StringReplaceAll(text, " ", "_");
    Corvane::StringReplaceAll(text, ":", "-");
    Corvane::StringReplaceAll(text, "\n", "");
    const auto lastUnderscore = text.rfind('_');
    const std::string year = lastUnderscore == std::string::npos ? text : text.substr(lastUnderscore + 1);
    // Cuts the underscore and a four-digit year, five characters in all.
    text = text.size() >= 5 ? text.substr(0, text.size() - 5) : std::string();
    const auto firstUnderscore = text.find('_');
    text = firstUnderscore == std::string::npos ? std::string() : text.substr(firstUnderscore);
    return year + text;
}

// Picks the next of count numbered names and remembers it in an index file beside the log. For
// "/tmp/log.txt" and count 3 the index file is "/tmp/log_N.txt"; if it holds 1, the slot is 2 and
// the name becomes "/tmp/log_2.txt", and the run after that returns to 0. A missing or unreadable
// index starts at 0. The count must be above zero because it is a divisor; the caller checks that.
void CLog::ApplyRotation(std::string& fileName, int32_t count)
{
    auto insertAt = fileName.rfind('.');
    // A dot followed by a separator belongs to a folder: in "/a.b/log" the number goes at the end.
    if (insertAt == std::string::npos || fileName.find_first_of("/\\", insertAt) != std::string::npos)
        insertAt = fileName.size();
    std::string indexFile = fileName;
    indexFile.insert(insertAt, "_N");

    int64_t slot = 0;
    {
        std::ifstream in(indexFile);
        int64_t last = 0;
        // An index file edited by hand may hold any number: the next slot stays in 0..count-1.
        if (in.is_open() && (in >> last) && last >= 0)
            slot = (last % count + 1) % count;
    }
    {
        std::ofstream out(indexFile, std::ios::out | std::ios::trunc);
        if (out.is_open())
            out << slot;
    }
    fileName.insert(insertAt, "_" + std::to_string(slot));
}
