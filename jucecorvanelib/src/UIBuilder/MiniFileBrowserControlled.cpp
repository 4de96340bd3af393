/*
 * Routes a file choice through data parameters rather than straight into the browser. SelectFile
 * writes the path to its parameter, and ParameterValueChanged brings it back to SetCurrentFile, so
 * a choice made here and a change from elsewhere take the same way in. The shown name takes a
 * similar round trip through its own parameter. An id of -1 in mParamIds marks an unbound place,
 * which falls back to the plain browser's behaviour.
 */
#include "jucecorvanelib/src/UIBuilder/MiniFileBrowserControlled.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParamDataText.h"

namespace Corvane::JuceCorvaneLib
{

MiniFileBrowserControlled::MiniFileBrowserControlled(const std::string& inName, std::vector<Entry> inEntries,
                                                     std::vector<std::string> inExtensions, SShared& ioShared,
                                                     DeclarativeUI::ParamListDescription inDescription)
    : MiniFileBrowser(inName, std::move(inEntries), std::move(inExtensions), ioShared),
      IViewControlledWithParamList(this, std::move(inDescription), 2)
{
    // Runs after the base has filled mParamIds; an unbound place is skipped, since it has no
    // controller to ask.
    for (const auto& [place, what] : {std::pair{FilePath, "file path"}, std::pair{FileName, "file name"}})
        if (const int32_t id = mParamIds[place]; id != -1 && !GetParameterController(id)->IsDataParameter())
            throw CException(std::string("MiniFileBrowser : ") + what + " param must be a data.", __FILE__, __LINE__);
}

std::string MiniFileBrowserControlled::DataText(Place inPlace) const
{
    return DeclarativeUI::ParamDataText(*GetParameterController(mParamIds[inPlace]));
}

void MiniFileBrowserControlled::SelectFile(const std::string& inPath)
{
    const int32_t id = mParamIds[FilePath];
    if (id == -1)
    {
        SetCurrentFile(inPath);
        return;
    }
    // One edit; the browser follows through the parameter's change.
    DeclarativeUI::IParameterController* controller = GetParameterController(id);
    controller->BeginGesture();
    // The length goes with the bytes, so no terminating zero is counted.
    SetParamData(id, {reinterpret_cast<const uint8_t*>(inPath.data()), uint32_t(inPath.size())}, true);
    controller->EndGesture();
}

void MiniFileBrowserControlled::ShowFileName(const std::string& inName)
{
    // While the stored choice is being shown the name goes to the box directly; otherwise showing
    // a restored path could overwrite the restored name.
    if (const int32_t id = mParamIds[FileName]; id != -1 && !mShowingStoredChoice)
        SetParamDataFromString(id, inName, true);
    else
        MiniFileBrowser::ShowFileName(inName);
}

void MiniFileBrowserControlled::ParameterValueChanged(int32_t inParamId)
{
    // Without this exit, -1 would match an unbound place and DataText would look up a controller
    // for it.
    if (inParamId == -1)
        return;
    if (inParamId == mParamIds[FilePath])
        SetCurrentFile(DataText(FilePath));
    else if (inParamId == mParamIds[FileName])
    {
        const std::string name = DataText(FileName);
        SetDisplayedText(name.empty() ? mEmptySelectionText : name);
    }
}

void MiniFileBrowserControlled::InitAfterAllGUILoaded(SShared& ioShared)
{
    MiniFileBrowser::InitAfterAllGUILoaded(ioShared);
    // What the parameters hold (a restored project, a preset), shown without writing them again.
    mShowingStoredChoice = true;
    if (const std::string path = mParamIds[FilePath] != -1 ? DataText(FilePath) : std::string(); !path.empty())
        SetCurrentFile(path);
    mShowingStoredChoice = false;
    // Comes after the path, so that a stored name replaces the one derived from the file.
    if (mParamIds[FileName] != -1)
        ParameterValueChanged(mParamIds[FileName]);
}

} // namespace Corvane::JuceCorvaneLib
