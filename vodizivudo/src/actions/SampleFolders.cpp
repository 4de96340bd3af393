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

std::string NormalizePathLexically(const std::string& inPath)
{
    fs::path rest(inPath);
    fs::path result;
    size_t pending = 0;
    while (!rest.empty())
    {
        const fs::path element = rest.filename();
        const fs::path parent = rest.parent_path();
        // A root alone has itself as parent; take it as the last element.
        const bool last = parent == rest;
        const std::string text = last ? rest.string() : element.string();
        rest = last ? fs::path() : parent;
        if (text == ".")
        {
            if (result.empty() && rest.empty())
                result = ".";
            continue;
        }
        if (text.empty())
            continue;
        if (text == "..")
        {
            ++pending;
            continue;
        }
        if (pending > 0)
        {
            --pending;
            continue;
        }
        result = result.empty() ? fs::path(text) : fs::path(text) / result;
    }
    for (; pending > 0; --pending)
        result = result.empty() ? fs::path("..") : fs::path("..") / result;
    return result.string();
}

std::string NormalizeFolderPath(const std::string& inPath)
{
    return NormalizePathLexically(inPath);
}

std::string WeaklyCanonicalPath(const std::string& inPath)
{
    fs::path head(inPath);
    fs::path tail;
    std::error_code error;
    while (!head.empty() && !fs::exists(head, error))
    {
        const fs::path parent = head.parent_path();
        tail = tail.empty() ? head.filename() : head.filename() / tail;
        head = parent == head ? fs::path() : parent;
    }
    const std::string normalTail = NormalizePathLexically(tail.string());
    if (!head.empty())
    {
        const fs::path canonical = fs::canonical(head);
        return normalTail.empty() ? canonical.string() : (canonical / normalTail).string();
    }
    if (normalTail.empty() || fs::path(normalTail).has_root_directory())
        return normalTail;
    return (fs::canonical(".") / normalTail).string();
}

bool IsInsideFolder(const std::string& inPath, const std::string& inFolder)
{
    const fs::path folder(WeaklyCanonicalPath(inFolder));
    const fs::path path(WeaklyCanonicalPath(inPath));
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f)
            return false;
    return true;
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

SampleResult FilePathIndexer::Get(int32_t inIndex, std::string& outPath) const
{
    if (inIndex < 0 || inIndex >= kCapacity || mPaths[size_t(inIndex)].empty())
        return SampleResult::PathNotFoundInIndexer;
    outPath = mPaths[size_t(inIndex)];
    return SampleResult::Success;
}

} // namespace Corvane::VodizivUdo
