#pragma once
// MiniFileBrowserControlled: the mini file browser bound to data parameters, so that presets, the
// host's project and the undo history carry its choice. The place "file-path" holds the current
// file's full path: a choice in the menu, a step or Open... writes it (as one edit) and the
// browser follows the parameter, whoever changed it. The place "file-name" holds the name shown
// (zero-padded to the parameter's size); the box shows what it holds. An element with a single
// "param" binds "file-path"; its "multiple_params" entries bind either place by title.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/UIBuilder/MiniFileBrowser.h"

namespace Corvane::JuceCorvaneLib
{

class MiniFileBrowserControlled : public MiniFileBrowser, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Place : size_t
    {
        FilePath = 0,
        FileName = 1,
    };
    // The places' names, in order.
    static std::vector<std::string> PlaceNames() { return {"file-path", "file-name"}; }

    // CException "MiniFileBrowser : file path param must be a data." (or "file name") for a bound
    // place whose parameter holds no data.
    MiniFileBrowserControlled(const std::string& inName, std::vector<Entry> inEntries, std::vector<std::string> inExtensions,
                              SShared& ioShared, DeclarativeUI::ParamListDescription inDescription);

    void SelectFile(const std::string& inPath) override;
    void ShowFileName(const std::string& inName) override;
    void ParameterValueChanged(int32_t inParamId) override;
    // Also shows what the bound parameters hold when the view is built.
    void InitAfterAllGUILoaded(SShared& ioShared) override;

    int32_t GetPlaceId(Place inPlace) const { return mParamIds[inPlace]; }

private:
    std::string DataText(Place inPlace) const;

    bool mShowingStoredChoice = false;
};

} // namespace Corvane::JuceCorvaneLib
