// The files a folder scan does not list for their names, told to the user once each: a Status row
// of each file's path holds why until the editor has said it, then stays (empty) so that the next
// scans do not tell it again, and goes with the file.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/SqlText.h"

#include <boost/filesystem.hpp>

#include <exception>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Status rows "NotListed:<path>"; ';' follows ':', so the rows are the names between the two.
constexpr const char* kUnlistedPrefix = "NotListed:";
constexpr const char* kUnlistedRange = "name >= 'NotListed:' AND name < 'NotListed;'";

int ReadNameAndValue(void* out, int count, char** values, char**)
{
    if (count == 2 && values[0] != nullptr && values[1] != nullptr)
        static_cast<std::vector<std::pair<std::string, std::string>>*>(out)->emplace_back(values[0], values[1]);
    return 0;
}
} // namespace

void PresetBrowserModel::NoteUnlistedFiles(const std::vector<std::pair<std::string, std::string>>& pathsAndRefusals)
{
    if (pathsAndRefusals.empty())
        return;
    try
    {
        ScopedTransaction transaction(*mDatabase);
        for (const auto& [path, refusal] : pathsAndRefusals)
            mDatabase->execute("INSERT OR IGNORE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                               {kUnlistedPrefix + path, ShownName(path) + ": " + refusal, std::to_string(NowSeconds())});
        transaction.Commit();
    }
    catch (const std::exception& failure)
    {
        CLOG_ERROR("database", "[NoteUnlistedFiles] the files the scan does not list are not noted: ", failure.what());
    }
}

std::string PresetBrowserModel::TakeUnlistedFilesNotice()
{
    const std::string untold = std::string("SELECT name, value FROM Status WHERE ") + kUnlistedRange + " AND value != '' ORDER BY name";
    std::vector<std::pair<std::string, std::string>> rows;
    try
    {
        // Nearly always nothing: read without waiting for another writer.
        mDatabase->execute(untold, &ReadNameAndValue, &rows);
        if (rows.empty())
            return {};
        // Under the write lock: of two editors opening together, one tells each file.
        ScopedTransaction transaction(*mDatabase, true);
        rows.clear();
        mDatabase->execute(untold, &ReadNameAndValue, &rows);
        if (rows.empty())
            return {};
        mDatabase->execute(std::string("UPDATE Status SET value = '' WHERE ") + kUnlistedRange);
        if (!transaction.Commit())
            return {};
    }
    catch (const std::exception& failure)
    {
        CLOG_ERROR("database", "[TakeUnlistedFilesNotice] ", failure.what());
        return {};
    }
    std::string text = rows.size() == 1 ? "1 file of your presets folder is not listed, for a name no preset can take (rename it "
                                          "to list it):"
                                        : std::to_string(rows.size()) + " files of your presets folder are not listed, for names no "
                                                                        "preset can take (rename them to list them):";
    for (const auto& row : rows)
        text += " " + row.second;
    return text;
}

void PresetBrowserModel::ForgetGoneUnlistedFiles()
{
    std::vector<std::pair<std::string, std::string>> rows;
    mDatabase->execute(std::string("SELECT name, value FROM Status WHERE ") + kUnlistedRange, &ReadNameAndValue, &rows);
    const size_t prefix = std::char_traits<char>::length(kUnlistedPrefix);
    for (const auto& row : rows)
    {
        boost::system::error_code error;
        if (boost::filesystem::status(row.first.substr(prefix), error).type() == boost::filesystem::file_not_found)
            mDatabase->execute("DELETE FROM Status WHERE name = ?", {row.first});
    }
}

} // namespace Corvane::JuceCorvaneLib
