// The file navigator over a chooser that answers at once, and the web browser view: the folder of
// the last choice stored in the data parameter (cut to its 256 bytes) and read back with a length
// bound, the signals of each chooser, refused choices, the default path, and the browser's texts.
#include "jucecorvanelib/src/widgets/FileNavigator.h"
#include "jucecorvanelib/src/widgets/WebBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/uitest/UiSession.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <filesystem>
#include <fstream>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

namespace
{

// A data parameter of 256 bytes.
struct FolderParam : IParameterController
{
    // The bytes are bound by reference to the generator's vector, so what one controller stores is
    // what the next one reads.
    FolderParam(IViewControlled* inListener, std::vector<uint8_t>& ioBytes) : mListener(inListener), mBytes(ioBytes) {}
    uint32_t GetParamId() const override { return 5; }
    float GetValue() const override { return 0.0f; }
    bool IsDiscrete() const override { return false; }
    int32_t GetDiscreteValueCount() const override { return 0; }
    float GetDefaultValue() const override { return 0.0f; }
    int32_t GetIntAttribute() const override { return 0; }
    std::string GetName() const override { return "Folder"; }
    std::string GetDisplayName() const override { return "Folder"; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mText; }
    const std::vector<std::string>& GetValueNames() const override { return mNames; }
    uint32_t GetDataSize() const override { return uint32_t(mBytes.size()); }
    DataBlock GetData() const override { return {mBytes.data(), uint32_t(mBytes.size())}; }
    bool IsMidiAssignable() const override { return false; }
    void SelectForAssignment(bool, bool) override {}
    void SetData(const DataBlock& inData, bool inNotify) override
    {
        // Takes any length without cutting, so a result of 256 bytes shows that the caller did the
        // cut. The block must not point into mBytes itself, which assign does not allow.
        mBytes.assign(inData.mData, inData.mData + inData.mSize);
        if (inNotify)
            mListener->ParameterValueChanged(5);
    }
    void SetValue(bool, float) override {}
    void BeginGesture() override {}
    void EndGesture() override {}

    IViewControlled* mListener;
    std::vector<uint8_t>& mBytes;
    std::string mText;
    std::vector<std::string> mNames;
};

// Owns the bytes behind every controller it creates and ignores the requested id, as there is a
// single parameter. It must outlive the controllers.
struct FolderGenerator : IParameterControllerGenerator
{
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t, SmartComponent*,
                                                                     IViewControlled* inListener) override
    {
        return std::make_unique<FolderParam>(inListener, mBytes);
    }
    void ReassignParameter(IParameterController&, uint32_t) override {}
    std::vector<uint8_t> mBytes = std::vector<uint8_t>(256, 0);
};

// Answers with the paths it is given and records the requests.
struct ScriptedChooser : IFileChooser
{
    // Records the request first and answers before returning, so a test can check signals and
    // stored bytes right after the call that opened the chooser.
    void Choose(const Request& inRequest, Answer inAnswer) override
    {
        mRequests.push_back(inRequest);
        inAnswer(mAnswer);
    }
    std::vector<juce::File> mAnswer;
    std::vector<Request> mRequests;
};

// A test builds a navigator with Make, sets mChooser->mAnswer, opens a chooser and compares
// mSignals, Stored() and the last request.
class Navigators : public Corvane::Test::UiTest
{
protected:
    Navigators()
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder, which the destructor removes whole.
        mFolder = std::filesystem::temp_directory_path() / ("text-navigator-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder / "b");
        std::ofstream(mFolder / "b" / "song.wav") << "x";
        std::ofstream(mFolder / "b" / "two.wav") << "x";
        mShared.mParamControllerGenerator = &mGenerator;
        // "Folder" resolves to 5, the id that FolderParam reports and notifies with; other names
        // give -1.
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            return inName == "Folder" ? 5 : -1;
        };
    }
    ~Navigators() override { std::filesystem::remove_all(mFolder); }

    std::unique_ptr<FileNavigator> Make(const std::string& inXml)
    {
        // rapidxml parses in place and its nodes point into the text, so the copy is a member and
        // not a local. A second Make overwrites it and drops the nodes of the first.
        mText = inXml;
        mDocument.parse<0>(mText.data());
        std::unique_ptr<FileNavigator> navigator(FileNavigator::Create(mDocument.first_node(), "nav", mShared));
        auto chooser = std::make_unique<ScriptedChooser>();
        // The raw pointer is taken before the move hands ownership to the navigator. It is good as
        // long as the navigator keeps this chooser, and the next Make points it at a new one.
        mChooser = chooser.get();
        navigator->SetChooser(std::move(chooser));
        // any_cast needs the exact signal type and throws on another. The name is captured by
        // value, because the loop variable is gone when the signal fires.
        for (const char* name : {"FileChanged", "MultiFileChanged", "FolderChanged"})
            boost::any_cast<Signal<void(const std::string&)>*>(navigator->FindSignal(name)->value)
                ->connect([this, name](const std::string& inText) { mSignals.push_back(std::string(name) + " " + inText); });
        boost::any_cast<Signal<void()>*>(navigator->FindSignal("FileChangedVoid")->value)->connect([this] {
            mSignals.push_back("void");
        });
        return navigator;
    }
    juce::File At(const std::string& inRelative) const
    {
        return juce::File((mFolder / inRelative).string());
    }
    std::string Stored() const
    {
        const auto* bytes = reinterpret_cast<const char*>(mGenerator.mBytes.data());
        // The length is bounded by the buffer because a path that fills all its bytes has no
        // closing zero.
        return std::string(bytes, strnlen(bytes, mGenerator.mBytes.size()));
    }

    std::filesystem::path mFolder;
    SShared mShared;
    FolderGenerator mGenerator;
    std::string mText;
    rapidxml::xml_document<char> mDocument;
    ScriptedChooser* mChooser = nullptr;
    std::vector<std::string> mSignals;
};

TEST_F(Navigators, ChoicesAreSignalledAndTheirFolderIsStoredForTheNextChooser)
{
    // default-path stands here twice, the first naming a folder that should not exist. A reader
    // that simply took the first would fail the check for /tmp.
    auto navigator = Make(R"(<file_navigator param="Folder" wildcard="*.wav" default-path="/no/such/folder"
                              default-path="/tmp"/>)");
    EXPECT_EQ(navigator->GetDefaultDirectory().getFullPathName(), "/tmp");
    const std::string song = At("b/song.wav").getFullPathName().toStdString();
    const std::string two = At("b/two.wav").getFullPathName().toStdString();
    const std::string folderB = At("b").getFullPathName().toStdString();

    mChooser->mAnswer = {At("b/song.wav")};
    navigator->OpenFileBrowser(true);
    EXPECT_EQ(mChooser->mRequests.back().mWildcard, "*.wav");
    // What is stored is the parent of the chosen file: b/song.wav leaves b.
    EXPECT_EQ(Stored(), folderB);
    EXPECT_EQ(navigator->GetCurrentPath(), song);
    EXPECT_EQ(mSignals, (std::vector<std::string>{"FileChanged " + song, "void"}));
    // The next chooser opens where the last choice was.
    navigator->OpenMultiFileBrowser(false);
    EXPECT_EQ(mChooser->mRequests.back().mStart.getFullPathName().toStdString(), folderB);

    // Drops whatever the call with false may have signalled, which is not checked here.
    mSignals.clear();
    mChooser->mAnswer = {At("b/song.wav"), At("b/two.wav")};
    navigator->OpenMultiFileBrowser(true);
    // Each path is followed by a semicolon, the last one too.
    EXPECT_EQ(mSignals, (std::vector<std::string>{"MultiFileChanged " + song + ";" + two + ";", "void"}));
    mSignals.clear();
    mChooser->mAnswer = {At("b")};
    navigator->OpenFolderBrowser(true);
    EXPECT_EQ(mSignals, (std::vector<std::string>{"FolderChanged " + folderB, "void"}));
    // A chosen folder also stores its parent: choosing b leaves the folder that contains b.
    EXPECT_EQ(Stored(), mFolder.string());

    // Refused: a folder among files, a missing file, a cancelled chooser.
    mSignals.clear();
    // song.wav exists, yet the one folder in the list refuses the whole choice.
    mChooser->mAnswer = {At("b/song.wav"), At("b")};
    EXPECT_FALSE(navigator->Accept(IFileChooser::Mode::Files, mChooser->mAnswer, true));
    EXPECT_FALSE(navigator->Accept(IFileChooser::Mode::File, {At("b/gone.wav")}, true));
    EXPECT_FALSE(navigator->Accept(IFileChooser::Mode::File, {}, true));
    // The three calls asked for signals, so an empty list shows that a refusal sends none.
    EXPECT_TRUE(mSignals.empty());

    // "UseDefaultPath" sends the chooser to the default directory.
    auto useDefault = boost::any_cast<std::function<void(int)>>(navigator->FindSlot("UseDefaultPath")->value);
    useDefault(1);
    navigator->OpenFileBrowser(false);
    // The stored folder is a different one at this point, so /tmp shows that the default wins over
    // it. The request is recorded before the answer is handled, so the answer left over from above
    // does not matter.
    EXPECT_EQ(mChooser->mRequests.back().mStart.getFullPathName(), "/tmp");
    useDefault(0);
    EXPECT_FALSE(navigator->GetUseDefaultPath());
}

TEST_F(Navigators, TheStoredFolderIsCutToItsBytesAndReadWithinThem)
{
    auto navigator = Make(R"(<file_navigator param="Folder"/>)");
    // The parent folder has 301 characters, a slash and 300 letters. Cut to 256 it is the slash
    // and 255 letters, with no byte left for a closing zero. The file does not exist and the
    // result of Accept is not looked at; just the stored bytes count.
    const std::string deep = "/" + std::string(300, 'd') + "/file.wav";
    navigator->Accept(IFileChooser::Mode::File, {juce::File(deep)}, false);
    EXPECT_EQ(Stored(), "/" + std::string(255, 'd'));
    // A full buffer without a closing zero is read up to its end.
    std::fill(mGenerator.mBytes.begin(), mGenerator.mBytes.end(), uint8_t('e'));
    // The leading slash makes the bytes an absolute path for juce::File.
    mGenerator.mBytes[0] = '/';
    // The bytes were changed behind the controller's back, so the navigator has to be told by
    // hand.
    navigator->ParameterValueChanged(5);
    EXPECT_EQ(navigator->GetCurrentLocation().getFullPathName().length(), 256);

    // Without "param" nothing is stored.
    mGenerator.mBytes.assign(256, 0);
    // Zeroed bytes beforehand make any write visible. Accept still returns true, so taking a
    // choice does not depend on having a parameter.
    auto unbound = Make(R"(<file_navigator/>)");
    EXPECT_TRUE(unbound->Accept(IFileChooser::Mode::File, {At("b/song.wav")}, false));
    EXPECT_EQ(Stored(), "");
}

TEST_F(Navigators, TheBrowserViewShowsLoadingOrOffersToOpenItsAddress)
{
    WebBrowser browser("web", {});
    EXPECT_EQ(browser.GetText(), "Loading...");
    EXPECT_EQ(browser.GetDrawable().mText.GetColour(), juce::Colours::white);
    EXPECT_NE(browser.FindSignal("newurl"), nullptr);
    EXPECT_NE(browser.FindSignal("newurlfinished"), nullptr);
    browser.SetUrl("file:///etc/passwd");
    // A file address is not offered for opening: the text stays as it was before.
    EXPECT_EQ(browser.GetText(), "Loading...");
    browser.SetUrl("https://example.org/manual");
    EXPECT_EQ(browser.GetText(), "Open https://example.org/manual in your browser");
    std::vector<std::string> opened;
    // The opener is static and captures a local by reference, so it is reset before the test ends;
    // otherwise a later call would reach a dead vector.
    SmartComponent::sUrlOpener = [&](const std::string& inUrl) { opened.push_back(inUrl); };
    browser.OpenUrl();
    SmartComponent::sUrlOpener = {};
    // Exactly one entry: the web address set last, and not the file address before it.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/manual"});
}

} // namespace
