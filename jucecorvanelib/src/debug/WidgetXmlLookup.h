#pragma once
// Finds an element of the plug-in's GUI files by its title: in a section ("components" or
// "predefined-styles") of a file, then in the files its "xmlfile_component" elements name. A
// style's title is compared up to its first ":". The files are read again at every lookup.
// Threads: any non-real-time thread.

#include <string>

namespace Corvane::JuceCorvaneLib::Debug
{

struct FoundElement
{
    bool mFound = false;
    // The file it was found in, relative to the folder, and the element printed as XML text.
    std::string mFile;
    std::string mText;
    // The element's own title (name or name:parent for a style).
    std::string mTitle;
};

FoundElement FindElementInGuiFile(const std::string& inFolder, const std::string& inFile, const std::string& inTitle,
                                  const std::string& inSection);

} // namespace Corvane::JuceCorvaneLib::Debug
