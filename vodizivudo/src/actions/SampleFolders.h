#pragma once
// Where the samples of an instrument live: the result codes of every sample operation with their
// texts, the path normal forms used to compare paths, and the table of up to 16 sample folders a
// stored sample reference is relative to (its index is kept in the reference).
// Threads: the samples manager's (message thread); the path functions are stateless.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

enum class SampleResult : uint32_t
{
    Success = 0,
    InternalError = 1,
    IndexerNotFound = 2,
    PathNotFoundInIndexer = 3,
    PathDoesNotExist = 4,
    InvalidFolderPathFormat = 5,
    FileNotFound = 6,
    InvalidFilenameFormat = 7,
    InvalidNodeDependency = 8,
    EmptySample = 9,
    PathTooLong = 10,
};

// The code's text; empty for a code without one.
std::string SampleResultToString(uint32_t inCode);
inline std::string SampleResultToString(SampleResult inCode)
{
    return SampleResultToString(uint32_t(inCode));
}

// "." and empty elements dropped, ".." taken against the element before it; no file access.
std::string NormalizePathLexically(const std::string& inPath);
// The storage form of a folder text.
std::string NormalizeFolderPath(const std::string& inPath);
// The canonical form of the longest existing head joined with the rest, normalised lexically.
std::string WeaklyCanonicalPath(const std::string& inPath);
// Whether the file or folder exists; false also when it cannot be checked.
bool PathExists(const std::filesystem::path& inPath);

class FilePathIndexer
{
public:
    static constexpr int32_t kCapacity = 16;

    FilePathIndexer() : mPaths(kCapacity) {}
    virtual ~FilePathIndexer() = default;

    // False (index -1) for a path over 258 characters or a full table; a registered folder gives
    // its index again.
    bool Add(const std::string& inPath, int32_t& outIndex);
    // An empty path frees the entry; false outside the table or for a path over 260 characters.
    bool Set(int32_t inIndex, const std::string& inPath);
    SampleResult Get(int32_t inIndex, std::string& outPath) const;

    int32_t GetCount() const { return mCount; }
    int32_t GetCapacity() const { return kCapacity; }

private:
    int32_t mCount = 0;
    std::vector<std::string> mPaths;
};

} // namespace Corvane::VodizivUdo
