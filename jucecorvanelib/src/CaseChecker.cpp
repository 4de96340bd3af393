/*
 * Compares the parts of a path with the names listed on disk and throws when the letter case
 * differs, since such a path opens on a case-insensitive disk but fails on a case-sensitive one.
 * CheckCaseOnce puts a switch and a cache of passed paths in front of CheckCase. The check of
 * config names shares no state with this and reports through a message instead of an exception.
 */
#include "jucecorvanelib/src/CaseChecker.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/SortedFolderEntries.h"
#include "basictools/stlutils/StringUtils.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cctype>

namespace Corvane::JuceCorvaneLib {
namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, hence the casts for bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void CaseChecker::CheckCase(const std::string& inPath)
{
    namespace fs = boost::filesystem;
    // Resolves links and dots, and throws by itself when the path does not exist.
    const fs::path canonical = fs::canonical(fs::path(inPath));
    fs::path prefix = canonical.root_path();
    for (auto element = std::next(canonical.begin()); element != canonical.end(); ++element)
    {
        const std::string name = element->string();
        std::string onDisk;
        bool matched = false;
        boost::system::error_code error;
        // The entry of that very name when there is one, else the first by name that differs in case.
        for (const fs::directory_entry& it : SortedFolderEntries<fs::directory_iterator>(prefix, error))
        {
            const std::string entry = it.path().filename().string();
            // With "Data" and "data" on disk, looking for "data" first takes "Data", then replaces
            // it.
            if (EqualsIgnoringCase(entry, name) && (!matched || entry == name))
            {
                onDisk = entry;
                matched = true;
            }
        }
        prefix /= *element;
        if (!matched)
            throw CException("Internal error: path doesn't exist: " + prefix.string(), __FILE__, __LINE__);
        if (onDisk != name)
        {
            const std::string message = "Path " + prefix.string() + " doesn't have the right case: expected " + onDisk;
            CLOG_ERROR("gui", message);
            throw CException(message, __FILE__, __LINE__);
        }
    }
}

void CaseChecker::CheckCaseOnce(const std::string& inPath)
{
    if (!mCheckEnabled || mCheckedPaths.count(inPath) != 0)
        return;
    CheckCase(inPath);
    // Reached only when CheckCase did not throw, so a wrong path fails again on the next call.
    mCheckedPaths.insert(inPath);
}

void CaseChecker::ClearCache()
{
    mCheckedPaths.clear();
}

void CaseChecker::SetCheckEnabled(bool inEnabled)
{
    mCheckEnabled = inEnabled;
    // Paths are checked afresh after the check is enabled again.
    if (!inEnabled)
        mCheckedPaths.clear();
}

bool ValidateConfigName(const std::string& inName, int32_t inMaxLength, std::string& outMessage)
{
    // Counts bytes, so a non-ASCII character may count more than once.
    if (static_cast<int32_t>(inName.size()) > inMaxLength)
    {
        outMessage = "The name's length cannot exceed " + std::to_string(inMaxLength) + " characters";
        return false;
    }
    if (inName.empty())
    {
        outMessage = "Please enter a name for this config";
        return false;
    }
    if (inName.find_first_not_of(kAllowedNameCharacters) != std::string::npos)
    {
        outMessage = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
        return false;
    }
    // Refuses "." and "..", which name folders. An empty name would match too, but was answered
    // above.
    if (inName.find_first_not_of('.') == std::string::npos)
    {
        outMessage = "A name cannot be made only of dots";
        return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
