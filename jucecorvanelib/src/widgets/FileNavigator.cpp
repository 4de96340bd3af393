#include "jucecorvanelib/src/widgets/FileNavigator.h"

#include "basictools/PathUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;
using Node = rapidxml::xml_node<char>;

void NativeFileChooser::Choose(const Request& inRequest, Answer inAnswer)
{
    mChooser = std::make_unique<juce::FileChooser>(ToJuceString(inRequest.mTitle), inRequest.mStart,
                                                   ToJuceString(inRequest.mWildcard));
    int flags = inRequest.mMode == Mode::Save ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode;
    switch (inRequest.mMode)
    {
    case Mode::Save:
        flags |= juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::warnAboutOverwriting;
        break;
    case Mode::File: flags |= juce::FileBrowserComponent::canSelectFiles; break;
    case Mode::Files:
        flags |= juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::canSelectMultipleItems;
        break;
    case Mode::Folder: flags |= juce::FileBrowserComponent::canSelectDirectories; break;
    }
    mChooser->launchAsync(flags, [answer = std::move(inAnswer)](const juce::FileChooser& inChooser) {
        std::vector<juce::File> chosen;
        for (const juce::File& file : inChooser.getResults())
            if (file != juce::File())
                chosen.push_back(file);
        answer(chosen);
    });
}

FileNavigator* FileNavigator::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    uint32_t paramId = DeclarativeUI::IViewControlled::kNoParam;
    if (inNode->first_attribute("param") != nullptr)
        paramId = uint32_t(ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5).mParamId);
    const auto* wildcard = inNode->first_attribute("wildcard");
    auto navigator = std::make_unique<FileNavigator>(
        inName, wildcard != nullptr ? std::string(XMLUtils::AttributeText(wildcard)) : "*",
        ioShared.mParamControllerGenerator, paramId);
    std::string programData;
    ExpandSpecialFolder(SpecialFolder::SystemLibrary, programData);
    // Replaces the value an earlier navigator set.
    XMLUtils::SetStringConstant(ioShared, "__PROGRAM_DATA__", programData, true);
    ioShared.mStringConstants["__PROGRAM_DATA__"] = programData;
    for (const auto* path = inNode->first_attribute("default-path"); path != nullptr;
         path = path->next_attribute("default-path"))
    {
        const juce::File entry(ToJuceString(ioShared.ResolveText(XMLUtils::AttributeText(path))));
        if (entry.exists())
        {
            navigator->mDefaultDirectory = entry;
            break;
        }
    }
    const auto text = [&](const char* inAttribute, std::string& ioValue) {
        if (const auto* attribute = inNode->first_attribute(inAttribute))
            ioValue = ioShared.ResolveText(XMLUtils::AttributeText(attribute));
    };
    text("file-navigator-title", navigator->mFileTitle);
    text("multifile-navigator-title", navigator->mMultiFileTitle);
    text("folder-navigator-title", navigator->mFolderTitle);
    text("selector-name", navigator->mSelectorName);
    return navigator.release();
}

FileNavigator::FileNavigator(const std::string& inName, const std::string& inWildcard,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : SmartComponent(inName),
      // A navigator without "param" binds none: its folder is written nowhere.
      IViewControlled(inGenerator, inParamId == kNoParam ? std::vector<uint32_t>{} : std::vector<uint32_t>{inParamId},
                      this),
      ISmartComponentListener(inName + "_Listener"), mWildcard(inWildcard),
      mChooser(std::make_unique<NativeFileChooser>())
{
    using Text = const std::string&;
    RegisterSignal("FileChanged", SignatureIndexOf<void(Text)>, &mFileChanged);
    RegisterSignal("MultiFileChanged", SignatureIndexOf<void(Text)>, &mMultiFileChanged);
    RegisterSignal("FolderChanged", SignatureIndexOf<void(Text)>, &mFolderChanged);
    RegisterSignal("FileChangedVoid", SignatureIndexOf<void()>, &mFileChangedVoid);
    RegisterSlot<void()>("OpenFileBrowser", SignatureIndexOf<void()>, [this] { OpenFileBrowser(true); });
    RegisterSlot<void()>("OpenMultiFileBrowser", SignatureIndexOf<void()>, [this] { OpenMultiFileBrowser(true); });
    RegisterSlot<void()>("OpenFolderBrowser", SignatureIndexOf<void()>, [this] { OpenFolderBrowser(true); });
    RegisterSlot<void(int)>("UseDefaultPath", SignatureIndexOf<void(int)>, [this](int inValue) { mUseDefaultPath = inValue > 0; });
}

FileNavigator::~FileNavigator()
{
    DisconnectIncoming();
    if (mSelector != nullptr)
        mSelector->RemoveListener(this);
}

void FileNavigator::UpdateAfterChildrenLoading()
{
    if (mSelectorName.empty())
        return;
    if (SmartComponent* selector = FindChild(mSelectorName, false))
    {
        mSelector = selector;
        selector->AddListener(this);
    }
}

void FileNavigator::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent != nullptr && inComponent == mSelector)
        OpenFileBrowser(true);
}

void FileNavigator::ParameterValueChanged(int32_t inParamId)
{
    if (inParamId == -1 || GetEntries().empty())
        return;
    const auto* controller = GetParameterControllerAtIndex(0);
    if (controller == nullptr || controller->GetDataSize() == 0)
        return;
    const DeclarativeUI::DataBlock block = controller->GetData();
    if (block.mData == nullptr)
        return;
    // Read within the parameter's bytes: a text that fills them has no closing zero.
    const auto* bytes = reinterpret_cast<const char*>(block.mData);
    const std::string path(bytes, strnlen(bytes, block.mSize));
    if (!path.empty())
        mCurrentLocation = juce::File(ToJuceString(path));
}

void FileNavigator::OpenFileBrowser(bool inNotify)
{
    Open(IFileChooser::Mode::File, mFileTitle, inNotify);
}

void FileNavigator::OpenMultiFileBrowser(bool inNotify)
{
    Open(IFileChooser::Mode::Files, mMultiFileTitle, inNotify);
}

void FileNavigator::OpenFolderBrowser(bool inNotify)
{
    Open(IFileChooser::Mode::Folder, mFolderTitle, inNotify);
}

void FileNavigator::Open(IFileChooser::Mode inMode, const std::string& inTitle, bool inNotify)
{
    IFileChooser::Request request{inMode, inTitle, mUseDefaultPath ? mDefaultDirectory : mCurrentLocation, mWildcard};
    if (inMode == IFileChooser::Mode::Folder)
        request.mWildcard.clear();
    mChooser->Choose(request,
                     [safe = juce::Component::SafePointer<FileNavigator>(this), inMode,
                      inNotify](const std::vector<juce::File>& inChosen) {
                         if (safe != nullptr)
                             safe->Accept(inMode, inChosen, inNotify);
                     });
}

void FileNavigator::StoreFolder(const juce::File& inChosen)
{
    if (GetEntries().empty())
        return;
    const std::string folder = GetParentFolder(inChosen.getFullPathName().toStdString());
    std::vector<uint8_t> buffer(kFolderBytes, 0);
    std::memcpy(buffer.data(), folder.data(), std::min(folder.size(), kFolderBytes));
    SetParamData(-1, {buffer.data(), uint32_t(buffer.size())}, true);
}

bool FileNavigator::Accept(IFileChooser::Mode inMode, const std::vector<juce::File>& inChosen, bool inNotify)
{
    if (inChosen.empty())
        return false;
    StoreFolder(inChosen.front());
    switch (inMode)
    {
    case IFileChooser::Mode::File:
        if (inChosen.front().isDirectory() || !inChosen.front().exists())
            return false;
        mCurrentPath = inChosen.front().getFullPathName().toStdString();
        if (inNotify)
        {
            mFileChanged(mCurrentPath);
            mFileChangedVoid();
        }
        return true;
    case IFileChooser::Mode::Files:
    {
        std::string list;
        for (const juce::File& file : inChosen)
        {
            if (file.isDirectory())
                return false;
            list += file.getFullPathName().toStdString() + ";";
        }
        if (inNotify)
        {
            mMultiFileChanged(list);
            mFileChangedVoid();
        }
        return true;
    }
    case IFileChooser::Mode::Folder:
        if (!inChosen.front().isDirectory())
            return false;
        mCurrentPath = inChosen.front().getFullPathName().toStdString();
        if (inNotify)
        {
            mFolderChanged(mCurrentPath);
            mFileChangedVoid();
        }
        return true;
    case IFileChooser::Mode::Save: return false;   // the navigator only opens
    }
    return false;
}

} // namespace Corvane::JuceCorvaneLib
