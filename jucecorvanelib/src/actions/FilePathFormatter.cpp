/*
 * Splits a file path into its full text, file name with and without extension, and parent folder
 * name, and sends each part through its own signal. The path comes either from a data parameter,
 * read once the view is loaded and at each change, or, without a parameter, from the
 * "FormatFilePath" slot. Both ways end in FormatFilePath, which also applies the existence check
 * and the substitute texts.
 */
#include "jucecorvanelib/src/actions/FilePathFormatter.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <cstring>

namespace Corvane::JuceCorvaneLib
{

FilePathFormatter* FilePathFormatter::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids;
    // An id of -1 stands for no parameter; the formatter then gets an empty list and no generator,
    // and takes its paths from the slot.
    if (parameters.mParamId != -1)
        ids.push_back(uint32_t(parameters.mParamId));
    auto formatter = std::make_unique<FilePathFormatter>(inName, ids.empty() ? nullptr : ioShared.mParamControllerGenerator,
                                                         ids);
    formatter->mEmptyPathFileName =
        XMLUtils::GetResolvedStringAttribute(ioShared, "empty-path-file-name", inNode, nullptr, "");
    formatter->mEmptyPathParentFolderName =
        XMLUtils::GetResolvedStringAttribute(ioShared, "empty-path-parent-folder-name", inNode, nullptr, "");
    formatter->mCheckIfPathExists =
        XMLUtils::GetBoolAttribute("check-if-path-exists", inNode, nullptr, true, ioShared.mDoubleConstants);
    return formatter.release();
}

FilePathFormatter::FilePathFormatter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     const std::vector<uint32_t>& inParamIds)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inParamIds, nullptr)
{
    // A bound formatter has no "FormatFilePath" slot, so its path can only come from the
    // parameter.
    if (IsBound())
    {
        const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(0);
        if (controller == nullptr || controller->GetDataSize() == 0)
            throw CException("[FilePathFormatter] Parameter " + (controller != nullptr ? controller->GetName() : inName) +
                                 " is not a data.",
                             __FILE__, __LINE__);
    }
    else
        RegisterSlot<void(const std::string&)>("FormatFilePath", DeclarativeUI::e_void_string,
                                               [this](const std::string& inPath) { FormatFilePath(inPath); });
    RegisterSignal("FilePath", DeclarativeUI::e_void_string, &mFilePath);
    RegisterSignal("FileNameWithExt", DeclarativeUI::e_void_string, &mFileNameWithExt);
    RegisterSignal("FileName", DeclarativeUI::e_void_string, &mFileName);
    RegisterSignal("ParentFolderName", DeclarativeUI::e_void_string, &mParentFolderName);
}

FilePathFormatter::~FilePathFormatter()
{
    // The slot's lambda holds this, so incoming signals are cut before the members go.
    DisconnectIncoming();
}

void FilePathFormatter::FormatFilePath(const std::string& inPath)
{
    namespace fs = boost::filesystem;
    fs::path path(inPath);
    boost::system::error_code error;
    // The overload with an error code does not throw, and a path that cannot be checked is treated
    // as missing. Clearing the path makes all the outputs below those of an empty path.
    if (mCheckIfPathExists && (!fs::exists(path, error) || error))
        path.clear();
    // For "/a/b/c.wav" the four signals send "/a/b/c.wav", "c.wav", "c" and "b", in this order. An
    // empty path is sent as empty text here, as the substitutes apply only to the names.
    mFilePath(path.string());
    const fs::path fileName = path.filename();
    mFileNameWithExt(fileName.empty() ? mEmptyPathFileName : fileName.string());
    mFileName(fileName.empty() ? mEmptyPathFileName : fileName.stem().string());
    const fs::path parent = path.parent_path();
    // A bare "c.wav" has no parent path, so the substitute folder name is sent although the file
    // name is known.
    mParentFolderName(parent.empty() ? mEmptyPathParentFolderName : parent.filename().string());
}

void FilePathFormatter::FormatParameterText()
{
    const DeclarativeUI::IParameterController* controller = GetParameterControllerAtIndex(0);
    // Without a controller nothing is sent, whereas a parameter with null data sends the outputs
    // of an empty path.
    if (controller == nullptr)
        return;
    const DeclarativeUI::DataBlock data = controller->GetData();
    const auto* bytes = reinterpret_cast<const char*>(data.mData);
    // The text stops at its first zero byte.
    FormatFilePath(bytes == nullptr ? std::string() : std::string(bytes, strnlen(bytes, data.mSize)));
}

void FilePathFormatter::onAllGUILoaded()
{
    // Sends the first outputs of a bound formatter; an unbound one stays silent until its slot is
    // called.
    if (IsBound())
        FormatParameterText();
}

void FilePathFormatter::ParameterValueChanged(int32_t /*inParamId*/)
{
    // The id is not needed, since Create binds one parameter at most.
    FormatParameterText();
}

} // namespace Corvane::JuceCorvaneLib
