#pragma once
// SampleLoader ("sampleloader"): the button through which other widgets of the view put a user
// sample into a sample parameter. It is handed a file path by its slots, can check the file's
// length first ("max-duration", "min-duration"), then has the view's samples manager store the
// reference and the full path; it publishes the file's name, writes a short name into an optional
// second parameter, shows refusals in the view's message popup and clears its sample when the
// file or folder it points to is deleted. Its error state follows the manager's statuses.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/dialogs/ISamplesManager.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "libsndfile/include/sndfile_wrapper.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup;

class SampleLoader : public Button,
                     public ISamplesManager::IListener,
                     public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum ParamIndex
    {
        kSample = 0,
        kShortName = 1
    };

    // CException "[SAMPLE LOADER] Unable to find samples manager" without the build's samples
    // manager; the parameter list's errors for a missing sample parameter or another title.
    static SampleLoader* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    SampleLoader(const std::string& inName, bool inIsToggle, ISamplesManager& ioManager,
                 DeclarativeUI::ParamListDescription inDescription);
    ~SampleLoader() override;

    // True when the file passed the length check and the load left no error.
    bool CheckAndLoad(const std::string& inPath);
    void LoadSample(const std::string& inPath, int32_t inParamId);
    void OnLoadStatus(int32_t inStatus, const std::string& inPath);
    void SetShortName(const std::string& inPath);
    void ClearIfMatch(const std::string& inPath, bool inFolder, int32_t inParamId);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void ParameterValueChanged(int32_t /*inParamId*/) override {}
    void OnSampleStatusChanged(int32_t inSampleId, int32_t inStatus, const std::string& inPath) override;
    void OnSamplesManagerRemoved(ISamplesManager& inManager) override;
    void OnSamplesManagerChanged(ISamplesManager& inOld, ISamplesManager& inNew) override;

    const std::string& GetErrorText() const { return mErrorText; }
    ISamplesManager* GetSamplesManager() const { return mSamplesManager; }

    uint64_t mMaxDurationMs = std::numeric_limits<uint64_t>::max();
    uint64_t mMinDurationMs = 0;
    bool mShowMessagePopup = true;

private:
    void Refuse(const std::string& inText);

    Sndfile::SndfileWrapper mFile;
    IMessagePopup* mPopup = nullptr;
    ISamplesManager* mSamplesManager;
    std::string mErrorText;
    DeclarativeUI::Signal<void()> mSampleLoaded;
    DeclarativeUI::Signal<void(const std::string&)> mSampleNameLoaded;
    DeclarativeUI::Signal<void(const std::string&)> mSampleNameLoadedNoExt;
};

} // namespace Corvane::JuceCorvaneLib
