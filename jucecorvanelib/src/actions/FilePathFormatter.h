#pragma once
// FilePathFormatter ("file-path-formatter"): splits a file path into the parts a view shows and
// sends each on its signal: "FilePath" (the path), "FileNameWithExt", "FileName" (without its
// extension) and "ParentFolderName". The path is the text of the data parameter "param" (at
// every change, and once the view is built) or, without a parameter, what its slot
// "FormatFilePath" receives. A path that does not exist counts as empty unless
// "check-if-path-exists" is false; "empty-path-file-name" and "empty-path-parent-folder-name" are
// sent for the parts an empty path lacks.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class FilePathFormatter : public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::IViewControlled
{
public:
    static FilePathFormatter* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared);
    // A bound parameter must be a data parameter: CException "[FilePathFormatter] Parameter
    // <name> is not a data.".
    FilePathFormatter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      const std::vector<uint32_t>& inParamIds);
    ~FilePathFormatter() override;

    void FormatFilePath(const std::string& inPath);

    void onAllGUILoaded() override;
    void ParameterValueChanged(int32_t inParamId) override;

    std::string mEmptyPathFileName;
    std::string mEmptyPathParentFolderName;
    bool mCheckIfPathExists = true;

private:
    bool IsBound() const { return !GetEntries().empty(); }
    void FormatParameterText();

    DeclarativeUI::Signal<void(const std::string&)> mFilePath;
    DeclarativeUI::Signal<void(const std::string&)> mFileNameWithExt;
    DeclarativeUI::Signal<void(const std::string&)> mFileName;
    DeclarativeUI::Signal<void(const std::string&)> mParentFolderName;
};

} // namespace Corvane::JuceCorvaneLib
