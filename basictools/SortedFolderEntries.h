#pragma once

// The entries of a folder in the byte order of their names, so that a listing and whatever is made
// from it (a menu, the rows a scan adds, "the first file" of a folder) never depends on the order
// in which the file system lists a folder (hashed on ext4, by creation on tmpfs). For
// std::filesystem and boost::filesystem alike: Iterator is the library's directory_iterator.
// Any thread.

#include <algorithm>
#include <vector>

namespace Corvane
{

namespace SortedFolderDetail
{
struct ByFileName
{
    template <class Entry>
    bool operator()(const Entry& a, const Entry& b) const
    {
        return a.path().filename().native() < b.path().filename().native();
    }
};
} // namespace SortedFolderDetail

// Throws what the iterator throws (a folder that cannot be opened or read on).
template <class Iterator, class Path>
std::vector<typename Iterator::value_type> SortedFolderEntries(const Path& inFolder)
{
    std::vector<typename Iterator::value_type> entries{Iterator(inFolder), Iterator()};
    std::sort(entries.begin(), entries.end(), SortedFolderDetail::ByFileName());
    return entries;
}

// The entries read before an error, which outError then holds.
template <class Iterator, class Path, class Error>
std::vector<typename Iterator::value_type> SortedFolderEntries(const Path& inFolder, Error& outError)
{
    std::vector<typename Iterator::value_type> entries;
    for (Iterator it(inFolder, outError), end; !outError && it != end; it.increment(outError))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(), SortedFolderDetail::ByFileName());
    return entries;
}

} // namespace Corvane
