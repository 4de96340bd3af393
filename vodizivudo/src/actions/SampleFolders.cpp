/*
 * Brings path texts to one comparable form and keeps folders in a fixed table where the index
 * stands for the folder. Add and Set store the normalised text, so looking up a folder is a plain
 * string comparison. PathExists and WeaklyCanonicalPath take an error code, so a file system error
 * becomes an ordinary result instead of an exception.
 */
#include "vodizivudo/src/actions/SampleFolders.h"

#include "jucecorvanelib/src/Preset/AudioSample.h"

#include <filesystem>

namespace Corvane::VodizivUdo
{

namespace fs = std::filesystem;

std::string SampleResultToString(uint32_t inCode)
{
    return JuceCorvaneLib::SampleStatusText(inCode);
}

namespace
{
// A folder's text and its form with a separator at the end compare alike: the root keeps its own.
std::string WithoutTrailingSeparator(const fs::path& inPath)
{
    std::string text = inPath.string();
    // Stopping at one character keeps "/" from becoming an empty text, which the folder table
    // reads as a free entry.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}
} // namespace

// For example, "kits/./a/../b/" becomes "kits/b".
std::string NormalizePathLexically(const std::string& inPath)
{
    return WithoutTrailingSeparator(fs::path(inPath).lexically_normal());
}

std::string NormalizeFolderPath(const std::string& inPath)
{
    return NormalizePathLexically(inPath);
}

bool PathExists(const fs::path& inPath)
{
    std::error_code error;
    return fs::exists(inPath, error);
}

std::string WeaklyCanonicalPath(const std::string& inPath)
{
    if (inPath.empty())
        return std::string();
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::path(inPath), error);
    // On an error the text alone is normalised, so links in it stay unresolved.
    return error ? NormalizePathLexically(inPath) : WithoutTrailingSeparator(canonical);
}

bool FilePathIndexer::Add(const std::string& inPath, int32_t& outIndex)
{
    if (inPath.size() > 258 || mCount >= kCapacity)
    {
        outIndex = -1;
        return false;
    }
    const std::string stored = NormalizeFolderPath(inPath);
    for (int32_t i = 0; i < kCapacity; ++i)
        if (mPaths[size_t(i)] == stored)
        {
            outIndex = i;
            return true;
        }
    // Freed entries leave a gap instead of moving the others, because stored references hold
    // indices. The lowest gap is filled first.
    for (int32_t i = 0; i < kCapacity; ++i)
        if (mPaths[size_t(i)].empty())
        {
            mPaths[size_t(i)] = stored;
            outIndex = i;
            ++mCount;
            return true;
        }
    return false;
}

bool FilePathIndexer::Set(int32_t inIndex, const std::string& inPath)
{
    if (inIndex < 0 || inPath.size() > 260 || inIndex >= kCapacity)
        return false;
    if (!inPath.empty())
        mPaths[size_t(inIndex)] = NormalizeFolderPath(inPath);
    else
    {
        mPaths[size_t(inIndex)].clear();
        mCount = mCount > 0 ? mCount - 1 : 0;
    }
    return true;
}

// outPath is left untouched unless the result is Success.
SampleResult FilePathIndexer::Get(int32_t inIndex, std::string& outPath) const
{
    if (inIndex < 0 || inIndex >= kCapacity || mPaths[size_t(inIndex)].empty())
        return SampleResult::PathNotFoundInIndexer;
    outPath = mPaths[size_t(inIndex)];
    return SampleResult::Success;
}

} // namespace Corvane::VodizivUdo
