#pragma once

// Whether the folders a population reads have changed since it began, without reading their
// files. Every write of the user's files (a save, a tag or playlist file, an import) ends by
// renaming a finished file or folder into its folder, which dates that folder; so a write that
// ended after a population began shows here whether or not its row was written (killed before
// it, or made by another instance). Any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// Whether one of the folders, or a folder below one of them, was changed at or after the stamp
// (whole seconds since the epoch, so that a change within the stamp's second counts). A folder
// that cannot be read counts as changed; a missing one does not.
bool HasFolderChangedSince(const std::vector<std::string>& folders, uint64_t stamp);

} // namespace Corvane::JuceCorvaneLib
