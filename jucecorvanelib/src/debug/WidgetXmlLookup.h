#pragma once
// Finds an element of the plug-in's GUI files by its title (compared up to its first ":"): in a
// section ("components" or "predefined-styles") of a file, then in the files its
// "xmlfile_component" elements name. The sections are walked as the view's builder walks them,
// with the view's constants: "for" loops, arrays, "if" and "with" elements and template instances
// are expanded, so a control whose title is written with a loop's or a template's variables
// ("Line ${line} Amp Envelope") is found under the title it has in the view. The files are read
// again at every lookup; the view's context is copied, never changed.
// Threads: the message thread (the view's context is read).

#include <map>
#include <string>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
}

namespace Corvane::JuceCorvaneLib::Debug
{

struct FoundElement
{
    bool mFound = false;
    // The file it was found in, relative to the folder, and the element printed as XML text (as
    // written, its variables unresolved).
    std::string mFile;
    std::string mText;
    // The element's own title as written (name or name:parent for a style).
    std::string mTitle;
    // The string constants the loops, templates and "with" elements around it define there, keyed
    // as the texts refer to them ("${line}" outside the macro syntax, "line" in it).
    std::map<std::string, std::string> mVariables;
};

// inView: the context of the view built from the file (its constants and styles); none for a
// lookup with no view behind it. The templates are those the files define, read as the view's
// builder reads them. mFile of an element of a template's body is the file of the template.
FoundElement FindElementInGuiFile(const std::string& inFolder, const std::string& inFile, const std::string& inTitle,
                                  const std::string& inSection, const SShared* inView = nullptr);

} // namespace Corvane::JuceCorvaneLib::Debug
