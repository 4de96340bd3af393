#pragma once
// "Reimport" of a missing sample: the file the user chose is copied into the folder where the
// sample was expected, under the chosen file's name.
// Threads: the message thread.

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// The path the sample uses afterwards: the copy, or the chosen file itself when the expected
// folder lies outside every sample folder or the copy failed. The expected folder is created when
// missing; the copy goes through a temporary file beside the destination and is moved in place,
// so a failed copy leaves what was there; the chosen file is never removed, also when it already
// is the destination.
std::string ReimportSampleFile(const std::string& inChosen, const std::string& inExpectedPath,
                               const std::vector<std::string>& inSampleFolders);

} // namespace Corvane::JuceCorvaneLib
