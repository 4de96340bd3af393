#pragma once
// FileNavigator, element "file_navigator": picks a file, several files or a folder with a file
// chooser, reports the choice ("FileChanged", "MultiFileChanged" with each path followed by ";",
// "FolderChanged", then "FileChangedVoid") and keeps the folder of the last choice in its bound
// data parameter, so that the next chooser opens there (also after a preset or state reload).
// The chooser sits behind IFileChooser: the native one by default, another one in tests.
// Threads: the message thread; the native chooser answers asynchronously on it.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IFileChooser
{
public:
    enum class Mode
    {
        File,
        Files,
        Folder,
        // A file to write, asking before an existing one is replaced.
        Save,
    };
    struct Request
    {
        Mode mMode = Mode::File;
        std::string mTitle;
        juce::File mStart;
        std::string mWildcard;
    };
    using Answer = std::function<void(const std::vector<juce::File>&)>;

    virtual ~IFileChooser() = default;
    // Shows the chooser; the answer gets the chosen entries (none when cancelled).
    virtual void Choose(const Request& inRequest, Answer inAnswer) = 0;
};

// The toolkit's native chooser.
class NativeFileChooser : public IFileChooser
{
public:
    void Choose(const Request& inRequest, Answer inAnswer) override;

private:
    std::unique_ptr<juce::FileChooser> mChooser;
};

class FileNavigator : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    // The size of the folder text the parameter stores.
    static constexpr size_t kFolderBytes = 256;

    static FileNavigator* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    FileNavigator(const std::string& inName, const std::string& inWildcard,
                  DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);
    ~FileNavigator() override;

    // Opens the chooser; with inNotify the accepted choice is signalled.
    void OpenFileBrowser(bool inNotify);
    void OpenMultiFileBrowser(bool inNotify);
    void OpenFolderBrowser(bool inNotify);
    // What a chooser's answer does; whether the choice was accepted.
    bool Accept(IFileChooser::Mode inMode, const std::vector<juce::File>& inChosen, bool inNotify);

    void SetChooser(std::unique_ptr<IFileChooser> inChooser) { mChooser = std::move(inChooser); }
    void ParameterValueChanged(int32_t inParamId) override;
    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;

    const juce::File& GetCurrentLocation() const { return mCurrentLocation; }
    const juce::File& GetDefaultDirectory() const { return mDefaultDirectory; }
    const std::string& GetCurrentPath() const { return mCurrentPath; }
    bool GetUseDefaultPath() const { return mUseDefaultPath; }

    std::string mSelectorName;
    std::string mFileTitle = "Please select a file to load...";
    std::string mMultiFileTitle = "Please select one or multiple files to load...";
    std::string mFolderTitle = "Please select a folder to load...";
    juce::File mDefaultDirectory = juce::File::getSpecialLocation(juce::File::userHomeDirectory);

private:
    void Open(IFileChooser::Mode inMode, const std::string& inTitle, bool inNotify);
    void StoreFolder(const juce::File& inChosen);

    DeclarativeUI::SmartComponent* mSelector = nullptr;
    juce::File mCurrentLocation = mDefaultDirectory;
    std::string mWildcard;
    std::string mCurrentPath;
    bool mUseDefaultPath = false;
    std::unique_ptr<IFileChooser> mChooser;
    DeclarativeUI::Signal<void(const std::string&)> mFileChanged;
    DeclarativeUI::Signal<void(const std::string&)> mMultiFileChanged;
    DeclarativeUI::Signal<void(const std::string&)> mFolderChanged;
    DeclarativeUI::Signal<void()> mFileChangedVoid;
};

} // namespace Corvane::JuceCorvaneLib
