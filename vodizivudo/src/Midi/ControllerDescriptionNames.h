#pragma once
// The names of the hardware controllers that the controller description files declare, in the
// order the plug-in offers them as its "MIDI Controller" choice: the default controller of the
// main file, its controllers, then those of its includes (at any depth) and of the product's own
// file in the shared folder that are not listed yet. Only names are read: the descriptions
// themselves belong to the MIDI output.
// Threads: any; reads files only.

#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

// inTopFile: the main file, whose "defaultcontroller" is required when it declares controllers,
// and which adds the product's file of the shared folder. A file that cannot be read, is empty
// or has no "rootnode" gives no names (logged); a parse error, a missing "defaultcontroller"
// or a missing required attribute throws CException.
std::vector<std::string> ParseControllerNames(const std::string& inPath, bool inTopFile);

// The product's own controller file in the shared folder ("controllers/<instrument>.xml"); empty
// when there is no shared folder.
std::string ProductControllerFile();

// The files being read along one chain of includes, so that a file that includes itself
// (directly or through others) is read once. Paths are compared in their canonical form.
class IncludeChain
{
public:
    // False, with a log line naming inOrigin, when the file is already being read; else the file
    // joins the chain until the matching Leave.
    bool Enter(const std::string& inPath, const char* inOrigin);
    void Leave() { mFiles.pop_back(); }

private:
    std::vector<std::string> mFiles;
};

} // namespace Corvane::VodizivUdo
