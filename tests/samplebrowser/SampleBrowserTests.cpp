// The sample browser ("newsamplebrowser" with "newsamplebanklist", "newsamplelist" and
// "samplefolderexplorer") built from a test GUI document over a samples folder the test writes, on
// a private X server: banks and samples chosen with the X server's pointer and keys (the path
// parameter written), stepping across banks, a real WAV file imported into the user bank, a user
// sample and a user bank deleted through the confirmation popup, hostile names refused, and the
// folder explorer listing, opening and closing folders. The first browser ("samplebrowser" with
// "samplebanklist" and "samplelist"): its slots, its additional parameters, imports in the sound
// designer's mode, a bank subfolder and the bank list's additional row.
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowser.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowser.h"
#include "jucecorvanelib/src/SampleBrowser/SampleFolderExplorer.h"
#include "jucecorvanelib/src/dialogs/ISamplesManager.h"
#include "libsndfile/include/sndfile_wrapper.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/FakePopups.h"
#include "tests/builder/SlotCalls.h"
#include "tests/common/SoundFiles.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::CallSlot;
using Corvane::Test::FakeMessagePopup;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{

class FolderSamplesManager : public ISamplesManager
{
public:
    std::vector<int32_t> GetSampleIds() const override { return {0}; }
    std::vector<std::string> GetSupportedExtensions() const override { return {".wav"}; }
    std::vector<std::string> GetSampleFolders() const override { return {mRoot}; }
    int32_t SetSamplePath(const std::string&, int32_t, bool) override { return kFound; }
    void ReportSampleStatuses() override {}
    std::string mRoot;
};

class Heard : public DeclarativeUI::Slots
{
public:
    Heard()
    {
        for (const char* name : {"FileName", "Path", "RemovedSample", "RemovedFolder"})
            RegisterSlot<void(const std::string&)>(name, DeclarativeUI::e_void_string,
                                                   [this, name](const std::string& inText) {
                                                       mHeard.push_back(std::string(name) + " " + inText);
                                                   });
        RegisterSlot<void(const std::string&, int)>("NameOnIdx", DeclarativeUI::e_void_string_int,
                                                    [this](const std::string& inText, int inIndex) {
                                                        mHeard.push_back("NameOnIdx " + inText + " " + std::to_string(inIndex));
                                                    });
        for (const char* name : {"Switched", "Additional", "AdditionalRow"})
            RegisterSlot<void(int)>(name, DeclarativeUI::e_void_int, [this, name](int inValue) {
                mHeard.push_back(std::string(name) + " " + std::to_string(inValue));
            });
    }
    std::vector<std::string> mHeard;
};

// The lists of a browser: banks on the left, samples on the right, each in its scrolling container.
std::string Document(const std::string& inSampleList, const std::string& inExtraParams)
{
    const std::string rowLook = R"(text-color="FFC8CDD6" text-color-selected="FFFFFFFF" bg-color-selected="FF3D6FD9" )"
                                R"(text-justify="l" text-x="14" hover-color="FF2A2F3A" item-height="26" item-padding-x="4" item-padding-y="2" fontsize="13" )";
    return R"(<gui><components x="0" y="0" w="400" h="300">)"
           R"(<test-message-popup title="MessagePopup" x="0" y="0" w="1" h="1"/>)"
           R"(<newsamplebrowser title="SB" x="0" y="0" w="400" h="300" bg-color="FF15171C" default-bank="Drums" )"
           R"(default-sample="Init" default-user-bank="Default"><multiple_params param="Path" title="sample-path-1"/>)" +
           inExtraParams +
           R"(<zoomablecomponent title="SB_Banks" attached_comp="SB_FactoryBankList" x="10" y="10" w="150" h="250">)"
           R"(<newsamplebanklist title="SB_FactoryBankList" x="0" y="0" w="150" h="250" )" + rowLook +
           R"(/></zoomablecomponent>)"
           R"(<zoomablecomponent title="SB_Folders" attached_comp="SB_UserBankList" x="10" y="10" w="150" h="250">)"
           R"(<newsamplebanklist title="SB_UserBankList" x="0" y="0" w="150" h="250" )" + rowLook +
           R"(/></zoomablecomponent>)"
           R"(<zoomablecomponent title="SB_Samples" attached_comp="SB_SampleList" x="170" y="10" w="220" h="250">)" +
           inSampleList.substr(0, inSampleList.size() - 2) + " " + rowLook + "/>" +
           R"(</zoomablecomponent>)"
           R"(<smartcomponent title="SB_Close" x="370" y="270" w="20" h="20" bg-color="FF444A55"/>)"
           R"(<smartcomponent title="SB_ImportFolder" x="10" y="270" w="60" h="20" bg-color="FF444A55"/>)"
           R"(<smartcomponent title="SB_ImportSample" x="80" y="270" w="60" h="20" bg-color="FF444A55"/>)"
           R"(</newsamplebrowser></components></gui>)";
}

// The first browser's window over a factory and a user bank list, its sample list and buttons.
const char* const kFirstBrowserDocument =
    R"(<gui><components x="0" y="0" w="400" h="300">)"
    R"(<test-message-popup title="MessagePopup" x="0" y="0" w="1" h="1"/>)"
    R"(<samplebrowser title="FB" x="0" y="0" w="400" h="300" bg-color="FF15171C" default-bank="Drums" )"
    R"(default-sample="Init" default-user-bank="Default" ATTRIBUTES>PARAMS)"
    R"(<zoomablecomponent title="FB_Banks" attached_comp="FB_FactoryBankList" x="10" y="10" w="150" h="250">)"
    R"(<samplebanklist title="FB_FactoryBankList" LISTATTRIBUTES x="0" y="0" w="150" h="250" text-color="FFC8CDD6" text-x="30" )"
    R"(text-justify="l" text-fontsize="13" text-color-selected="FF7FB2FF" border-color-selected="FF7FB2FF" border="1" )"
    R"(border-thickness="1" border-color="00000000"/></zoomablecomponent>)"
    R"(<zoomablecomponent title="FB_UserBanks" attached_comp="FB_UserBankList" x="10" y="10" w="150" h="250">)"
    R"(<samplebanklist title="FB_UserBankList" x="0" y="0" w="150" h="250" text-color="FFC8CDD6" text-x="30" )"
    R"(text-justify="l" text-fontsize="13" text-color-selected="FF7FB2FF" border-color-selected="FF7FB2FF" border="1" )"
    R"(border-thickness="1" border-color="00000000"/></zoomablecomponent>)"
    R"(<zoomablecomponent title="FB_Samples" attached_comp="FB_SampleList" x="170" y="10" w="220" h="250">)"
    R"(<samplelist title="FB_SampleList" x="0" y="0" w="220" h="250" item-height="26" text-color="FFC8CDD6" text-x="8" )"
    R"(text-justify="l" text-fontsize="13" text-color-selected="FFFFFFFF" border="1" border-thickness="1"/></zoomablecomponent>)"
    R"(<smartcomponent title="FB_Close" x="370" y="270" w="20" h="20" bg-color="FF444A55"/>)"
    R"(<smartcomponent title="FB_ImportFolder" x="10" y="270" w="60" h="20" bg-color="FF444A55"/>)"
    R"(<smartcomponent title="FB_ImportSample" x="80" y="270" w="60" h="20" bg-color="FF444A55"/>)"
    R"(</samplebrowser></components></gui>)";

class SampleBrowserDisplay : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    SampleBrowserDisplay()
    {
        for (const char* file : {"Samples/Factory/Drums/Kick.wav", "Samples/Factory/Drums/Snare.wav",
                                 "Samples/Factory/Drums/notes.txt", "Samples/Factory/Pads/Airy.wav",
                                 "Samples/Factory/Pads/Warm.wav", "Elsewhere/Loops/loop1.wav",
                                 "Elsewhere/Loops/readme.txt", "Elsewhere/Loops/Inner/deep.wav",
                                 "Elsewhere/Tree/top.wav", "Elsewhere/Tree/Kicks/hard.wav",
                                 "Elsewhere/Tree/Kicks/soft.wav", "Elsewhere/Tree/Snares/rim.wav"})
            Touch(file);
        Corvane::Test::WriteSoundFile(Path("Elsewhere/Import.wav"), Corvane::Sndfile::kFormatWav | Corvane::Sndfile::kFormatPcm16, 1,
                                      8000, 800);
        mManager.mRoot = Path("Samples");
        mSamplesManager = &mManager;
        mParams[0] = {"Path", {}, 0, 0.0f, std::string(512, '\0')};
        mCustomComponents = &Corvane::Test::CreateFakePopup;
        // The icon font of the installed content.
        Corvane::Resources::GetInstance()->AddNewResourcesPath(std::string(LUMO_BINARY_DIR) + "/content/resources/");
    }
    void Touch(const std::string& inRelative)
    {
        fs::create_directories(fs::path(Path(inRelative)).parent_path());
        std::ofstream(Path(inRelative)) << "RIFF";
    }
    std::string Path(const std::string& inRelative) const { return mFolder + "/" + inRelative; }
    NewSampleBrowser* BuildBrowser(const std::string& inSampleList = R"(<newsamplelist title="SB_SampleList" x="0" y="0" w="220" h="250"/>)")
    {
        std::string document = Document(inSampleList, mExtraParams);
        document.replace(document.find("<newsamplebanklist title=\"SB_FactoryBankList\" "), 46,
                         "<newsamplebanklist title=\"SB_FactoryBankList\" " + mFactoryBankAttributes);
        if (!Build(document))
            return nullptr;
        auto* browser = dynamic_cast<NewSampleBrowser*>(Find("SB"));
        if (browser == nullptr)
            return nullptr;
        for (const auto& [signal, slot] : std::vector<std::pair<const char*, const char*>>{
                 {"FileNameChanged", "FileName"}, {"SamplePathChanged", "Path"}, {"RemovedSample", "RemovedSample"},
                 {"RemovedFolder", "RemovedFolder"}, {"SwitchedToFactoryBankList", "Switched"}})
            EXPECT_TRUE(DeclarativeUI::SignalConnector(*browser, mHeard).Connect(signal, slot)) << signal;
        // The explorer folders' list waits under the banks until the user list is shown.
        Find("SB_Folders")->setVisible(false);
        ShowOnScreen();
        browser->Open();
        UiSession::RunUntil([&] { return browser->GetFactoryBankList()->GetItemCount() > 0; });
        return browser;
    }
    // The rows' texts, deeper rows after a ">" a level, the selected one marked "*" (unless not
    // asked: the folder explorer keeps its selected index as rows come and go).
    static std::string Rows(const NewSampleBrowserList& inList, bool inMarkSelected = true)
    {
        std::string text;
        for (size_t i = 0; i < inList.GetItemCount(); ++i)
        {
            const NewSampleBrowserItem& row = *inList.GetItem(i);
            text += (text.empty() ? "" : ", ") + std::string(row.mDepth, '>') + row.GetText() +
                    (inMarkSelected && int64_t(i) == inList.GetSelectedIndex(true) ? "*" : "");
        }
        return text;
    }
    // At the centre of the component, or that far left of it (a row's text, not its button).
    void Click(const juce::Component& inComponent, int inLeft = 20)
    {
        const juce::Point<int> at = inComponent.getScreenBounds().getCentre().translated(-inLeft, 0);
        const juce::MouseInputSource mouse = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Time before = mouse.getLastMouseDownTime();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"}));
        // The press and the release have both been handled.
        EXPECT_TRUE(UiSession::RunUntil([&] { return mouse.getLastMouseDownTime() != before && !mouse.isDragging(); }));
    }
    // The keys typed, then the message loop runs until what they should do has happened.
    void Keys(const std::vector<std::string>& inKeys, const std::function<bool()>& inDone)
    {
        std::vector<std::string> arguments = {"key", "--delay", "60"};
        arguments.insert(arguments.end(), inKeys.begin(), inKeys.end());
        ASSERT_TRUE(Corvane::Test::XdoTool(arguments));
        UiSession::RunUntil(inDone);
    }
    // The first browser, open, its views following the bank list in use.
    SampleBrowser* BuildFirstBrowser()
    {
        std::string document = kFirstBrowserDocument;
        document.replace(document.find("PARAMS"), 6, mFirstBrowserParams);
        document.replace(document.find("LISTATTRIBUTES"), 14, mFactoryBankAttributes);
        document.replace(document.find("ATTRIBUTES"), 10, mFirstBrowserAttributes);
        if (!Build(document))
            return nullptr;
        auto* browser = dynamic_cast<SampleBrowser*>(Find("FB"));
        if (browser == nullptr)
            return nullptr;
        for (const auto& [signal, slot] : std::vector<std::pair<const char*, const char*>>{
                 {"FileNameChanged", "FileName"}, {"RemovedSample", "RemovedSample"}, {"RemovedFolder", "RemovedFolder"},
                 {"SwitchedToFactoryBankList", "Switched"}})
            EXPECT_TRUE(DeclarativeUI::SignalConnector(*browser, mHeard).Connect(signal, slot)) << signal;
        ShowOnScreen();
        browser->Open();
        ShowCurrentBankList(*browser);
        return browser;
    }
    void ShowCurrentBankList(const SampleBrowser& inBrowser)
    {
        const bool factory = inBrowser.GetCurrentBankList() == inBrowser.GetFactoryBankList();
        Find("FB_Banks")->setVisible(factory);
        Find("FB_UserBanks")->setVisible(!factory);
    }
    std::string Text() { return mBuilder->mParams[0].mData.c_str(); }
    FakeMessagePopup& Popup() { return dynamic_cast<FakeMessagePopup&>(*Find("MessagePopup")); }
    std::vector<std::string> Said() { return std::exchange(mHeard.mHeard, {}); }
    FolderSamplesManager mManager;
    Heard mHeard;
    // More parameters of the browsers' documents.
    std::string mSampleListElement;
    std::string mExtraParams;
    std::string mFactoryBankAttributes;
    std::string mFirstBrowserParams = R"(<multiple_params param="Path"/>)";
    std::string mFirstBrowserAttributes;
};

} // namespace

TEST_F(SampleBrowserDisplay, BanksAndSamplesAreBrowsedWithThePointerAndTheKeysAndSteppedAcrossBanks)
{
    NewSampleBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    NewSampleBankList& banks = *browser->GetFactoryBankList();
    NewSampleList& samples = *browser->GetSampleList();
    // The factory banks, then the default user bank the list created; the default bank's
    // samples headed by the default sample, which is loaded (the parameter is empty).
    EXPECT_TRUE(fs::is_directory(Path("Samples/User/Default")));
    EXPECT_EQ(Rows(banks), "Drums*, Pads, Default");
    EXPECT_EQ(Rows(samples), "Init*, Kick, Snare");

    // A click on a bank shows its samples; a click on a sample writes its path.
    Click(*banks.GetItem(1));
    EXPECT_EQ(Rows(samples), "Airy, Warm");
    Said();
    Click(*samples.GetItem(0));
    EXPECT_EQ(Text(), Path("Samples/Factory/Pads/Airy.wav"));
    EXPECT_EQ(Rows(samples), "Airy*, Warm");
    EXPECT_EQ(Said(), (std::vector<std::string>{"FileName Airy", "Path " + Path("Samples/Factory/Pads/Airy.wav")}));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*browser), "samplebrowser", "browser"));

    // The keys of the focused sample list: down loads the next sample (from the first row, as no
    // key moved yet), left goes back to the banks and down there shows the next bank.
    Keys({"Down", "Down"}, [&] { return Text() == Path("Samples/Factory/Pads/Warm.wav"); });
    EXPECT_EQ(Text(), Path("Samples/Factory/Pads/Warm.wav"));
    EXPECT_EQ(Rows(samples), "Airy, Warm*");
    Keys({"Left", "Down"}, [&] { return Rows(banks) == "Drums, Pads, Default*"; });
    EXPECT_EQ(Rows(banks), "Drums, Pads, Default*");
    EXPECT_EQ(Rows(samples), "");

    // Stepping on from the last sample passes over the empty user bank and wraps to the first
    // bank, whose first row is the default sample (an empty parameter).
    Said();
    ASSERT_TRUE(CallSlot<void()>(*browser, "LoadNext"));
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Rows(banks), "Drums*, Pads, Default");
    EXPECT_EQ(Rows(samples), "Init*, Kick, Snare");
    EXPECT_EQ(Said().front(), "FileName Init");
    ASSERT_TRUE(CallSlot<void()>(*browser, "LoadPrevious"));
    EXPECT_EQ(Text(), Path("Samples/Factory/Pads/Warm.wav"));

    // The host sets the parameter: the browser follows it to its bank.
    const std::string kick = Path("Samples/Factory/Drums/Kick.wav");
    mBuilder->mParams[0].mData.replace(0, kick.size() + 1, kick.c_str(), kick.size() + 1);
    browser->ParameterValueChanged(0);
    browser->Open();
    EXPECT_EQ(Rows(banks), "Drums*, Pads, Default");
    EXPECT_EQ(Rows(samples), "Init, Kick*, Snare");
}

TEST_F(SampleBrowserDisplay, AnImportedWavLandsInTheUserBankAndAUserSampleIsDeletedThroughThePopup)
{
    NewSampleBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    NewSampleList& samples = *browser->GetSampleList();
    Said();
    // A factory bank is browsed: the import goes to the default user bank, which is then shown
    // and the copy loaded; a second import of the same name gets a number.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddSample", Path("Elsewhere/Import.wav")));
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddSample", Path("Elsewhere/Import.wav")));
    EXPECT_TRUE(fs::is_regular_file(Path("Samples/User/Default/Import.wav")));
    EXPECT_EQ(fs::file_size(Path("Samples/User/Default/Import.wav")), fs::file_size(Path("Elsewhere/Import.wav")));
    EXPECT_EQ(Text(), Path("Samples/User/Default/Import(1).wav"));
    EXPECT_EQ(Rows(*browser->GetFactoryBankList()), "Drums, Pads, Default*");
    EXPECT_EQ(Rows(samples), "Import(1)*, Import");
    EXPECT_EQ(Said().front(), "Switched 0");

    // The remove button shows under the pointer; "Cancel" keeps the file, "Ok" deletes it and the
    // list follows once the browser's message arrives.
    NewSampleBrowserItem& row = *samples.GetItem(1);
    Click(row);
    ASSERT_NE(row.GetRemoveButton(), nullptr);
    UiSession::RunUntil([&] { return row.GetRemoveButton()->isVisible(); });
    UiSession::RunFor(100ms);
    EXPECT_FALSE(Corvane::Test::SavePicture(Corvane::Test::CaptureScreen(browser->getScreenBounds()), "samplebrowser",
                                            "remove-button-on-hover")
                     .empty());
    Click(*row.GetRemoveButton(), 0);
    ASSERT_EQ(Popup().mOpened, 1);
    EXPECT_EQ(Popup().mMessage, "Are you sure you want to delete sample Import? This will affect all presets using "
                                "this sample.\nIf this sample was used in the current preset, it will be removed as well.");
    EXPECT_TRUE(Popup().Press(1));
    EXPECT_TRUE(fs::exists(Path("Samples/User/Default/Import.wav")));
    Said();
    EXPECT_TRUE(Popup().Press(0));
    EXPECT_FALSE(fs::exists(Path("Samples/User/Default/Import.wav")));
    EXPECT_EQ(Said(), std::vector<std::string>{"RemovedSample " + Path("Samples/User/Default/Import.wav")});
    UiSession::RunUntil([&] { return samples.GetItemCount() == 1; });
    EXPECT_EQ(Rows(samples), "Import(1)");
    // Factory rows carry no remove button outside the sound-design mode.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "LoadInSampleRoot", "Drums/Kick.wav"));
    EXPECT_EQ(samples.GetItem(1)->GetRemoveButton(), nullptr);
}

TEST_F(SampleBrowserDisplay, AFolderBecomesAUserBankAndOnlyAUserBankNamedPlainlyIsDeleted)
{
    NewSampleBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    NewSampleBankList& banks = *browser->GetFactoryBankList();
    // The folder's sample files, not its other files or sub-folders, become a new user bank.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddFolder", Path("Elsewhere/Loops")));
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddFolder", Path("Elsewhere/Loops")));
    EXPECT_EQ(Rows(banks), "Drums, Pads, Default, Loops, Loops(1)*");
    EXPECT_EQ(Rows(*browser->GetSampleList()), "loop1");
    EXPECT_FALSE(fs::exists(Path("Samples/User/Loops/readme.txt")));
    EXPECT_FALSE(fs::exists(Path("Samples/User/Loops/Inner")));

    // Names that are not one user bank's name are refused: nothing leaves the user folder.
    Said();
    for (const char* hostile : {"", ".", "..", "../Factory/Drums", "../../Elsewhere", "/tmp", "Loops/../../Factory",
                                "Nowhere"})
    {
        browser->OnBankRemoved(hostile);
        EXPECT_EQ(Said(), std::vector<std::string>{}) << hostile;
    }
    browser->OnSampleRemoved(Path("Elsewhere/Tree/top.wav"));
    browser->OnSampleRemoved(Path("Samples/User/Loops/../../Factory/Drums/Kick.wav"));
    for (const char* kept : {"Samples/Factory/Drums/Kick.wav", "Samples/User/Loops/loop1.wav", "Elsewhere/Tree/top.wav",
                             "Elsewhere/Loops/loop1.wav"})
        EXPECT_TRUE(fs::exists(Path(kept))) << kept;

    // The remove button of a user bank asks, then deletes the folder with its content.
    NewSampleBrowserItem& loops = *banks.GetItem(3);
    ASSERT_EQ(banks.GetItem(0)->GetRemoveButton(), nullptr);
    Click(loops);
    UiSession::RunUntil([&] { return loops.GetRemoveButton()->isVisible(); });
    Click(*loops.GetRemoveButton(), 0);
    ASSERT_EQ(Popup().mOpened, 1);
    EXPECT_EQ(Popup().mMessage.substr(0, 40), "Are you sure you want to delete bank Loo");
    EXPECT_TRUE(Popup().Press(0));
    EXPECT_FALSE(fs::exists(Path("Samples/User/Loops")));
    // The browsed bank is gone: the default factory bank is shown.
    EXPECT_EQ(Said(), (std::vector<std::string>{"Switched 1", "RemovedFolder " + Path("Samples/User/Loops")}));
    UiSession::RunUntil([&] { return banks.GetItemCount() == 4; });
    EXPECT_EQ(Rows(banks), "Drums*, Pads, Default, Loops(1)");
}

TEST_F(SampleBrowserDisplay, TheFolderExplorerListsOpensAndClosesFolders)
{
    NewSampleBrowser* browser = BuildBrowser(
        R"(<samplefolderexplorer title="SB_SampleList" x="0" y="0" w="220" h="250" folder-item-offsetx="16"/>)");
    ASSERT_NE(browser, nullptr) << Error();
    auto& explorer = dynamic_cast<SampleFolderExplorer&>(*browser->GetSampleList());
    Find("SB_Banks")->setVisible(false);
    Find("SB_Folders")->setVisible(true);
    ASSERT_TRUE(CallSlot<void(int)>(*browser, "ViewFactoryBankList", 0));
    // A folder of the disk added to the explorer: its entry is kept in the samples folder and the
    // tree shows its folders before its files.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddFolder", Path("Elsewhere/Tree")));
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddFolder", Path("Elsewhere/Tree")));
    EXPECT_EQ(ReadExplorerFolders(Path("Samples/folder_explorer_path.xml")), std::vector<std::string>{Path("Elsewhere/Tree")});
    EXPECT_EQ(Rows(*browser->GetUserBankList()), "Tree*");
    EXPECT_EQ(Rows(explorer), "Kicks, Snares, top");

    // A click opens a folder in place, one level deeper; a click on a file loads it.
    Click(*explorer.GetItem(0));
    EXPECT_EQ(Rows(explorer), "Kicks, >hard, >soft, Snares, top");
    EXPECT_EQ(explorer.GetOpenPath(), std::vector<std::string>{"Kicks"});
    Click(*explorer.GetItem(2));
    EXPECT_EQ(Text(), Path("Elsewhere/Tree/Kicks/soft.wav"));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*browser), "samplebrowser", "explorer"));
    // Keys: up moves the row, return on a folder closes it, right opens it again.
    Keys({"Up", "Up", "Return"}, [&] { return Rows(explorer, false) == "Kicks, Snares, top"; });
    EXPECT_EQ(Rows(explorer, false), "Kicks, Snares, top");
    Keys({"Right"}, [&] { return explorer.GetItemCount() == 5; });
    EXPECT_EQ(Rows(explorer, false), "Kicks, >hard, >soft, Snares, top");
    // Left on an open folder of the top level goes back to the banks: the folder stays open.
    NewSampleBankList& folders = *browser->GetUserBankList();
    Keys({"Left"}, [&] { return folders.hasKeyboardFocus(true); });
    EXPECT_TRUE(folders.hasKeyboardFocus(true));
    EXPECT_EQ(Rows(explorer, false), "Kicks, >hard, >soft, Snares, top");
    // The explorer entry's removal forgets it and leaves the folder on disk.
    browser->OnBankRemoved(Path("Elsewhere/Tree"));
    EXPECT_EQ(ReadExplorerFolders(Path("Samples/folder_explorer_path.xml")), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_directory(Path("Elsewhere/Tree/Kicks")));
}

TEST_F(SampleBrowserDisplay, TheFirstBrowserChoosesStepsImportsAndDeletesUserSamples)
{
    SampleBrowser* browser = BuildFirstBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    SampleBankList& factory = *browser->GetFactoryBankList();
    SampleList& samples = *browser->GetSampleList();
    // The empty parameter is the default sample of the default bank, the root row.
    EXPECT_EQ(Rows(factory), "Drums*, Pads");
    EXPECT_EQ(Rows(samples), "Init*, Kick, Snare");

    // The pointer chooses a bank and a sample; the arrow keys move through the samples (the list
    // that shows the chosen one takes the keys) and "LoadNext" steps on into the next bank.
    Click(*factory.GetItem(1));
    EXPECT_EQ(Rows(samples), "Airy, Warm");
    Click(*samples.GetItem(1));
    EXPECT_EQ(Text(), Path("Samples/Factory/Pads/Warm.wav"));
    EXPECT_EQ(Rows(samples), "Airy, Warm*");
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*browser), "samplebrowser", "first-browser"));
    Keys({"Up"}, [&] { return Text() == Path("Samples/Factory/Pads/Airy.wav"); });
    EXPECT_EQ(Text(), Path("Samples/Factory/Pads/Airy.wav"));
    browser->setWantsKeyboardFocus(true);
    browser->grabKeyboardFocus();
    Keys({"Down"}, [&] { return Text() == Path("Samples/Factory/Pads/Warm.wav"); });
    EXPECT_EQ(Text(), Path("Samples/Factory/Pads/Warm.wav"));
    ASSERT_TRUE(CallSlot<void()>(*browser, "LoadNext"));
    EXPECT_EQ(Rows(factory), "Drums*, Pads");
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Rows(samples), "Init*, Kick, Snare");

    // A WAV file imported while a factory bank is shown goes to the default user bank, which the
    // user bank list then shows, and is chosen.
    Said();
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddSample", Path("Elsewhere/Import.wav")));
    EXPECT_EQ(Text(), Path("Samples/User/Default/Import.wav"));
    EXPECT_EQ(Said().front(), "Switched 0");
    ShowCurrentBankList(*browser);
    SampleBankList& user = *browser->GetUserBankList();
    EXPECT_EQ(Rows(user), "Default*");
    EXPECT_EQ(Rows(samples), "Import*");

    // Its remove button asks first; "Ok" deletes the file and the list follows.
    NewSampleBrowserItem& row = *samples.GetItem(0);
    Click(row);
    ASSERT_NE(row.GetRemoveButton(), nullptr);
    UiSession::RunUntil([&] { return row.GetRemoveButton()->isVisible(); });
    Click(*row.GetRemoveButton(), 0);
    ASSERT_EQ(Popup().mOpened, 1);
    EXPECT_EQ(Popup().mMessage, "Are you sure you want to delete sample Import ? This will affect all presets using "
                                "this sample.\nIf this sample was used in the current preset, it will be removed as well.");
    EXPECT_TRUE(Popup().Press(0));
    EXPECT_FALSE(fs::exists(Path("Samples/User/Default/Import.wav")));
    UiSession::RunUntil([&] { return samples.GetItemCount() == 0; });

    // A folder becomes a user bank; deleting it takes a plain user bank name only.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddFolder", Path("Elsewhere/Loops")));
    EXPECT_EQ(Rows(user), "Default, Loops*");
    EXPECT_EQ(Rows(samples), "loop1");
    Said();
    for (const char* hostile : {"", "..", "../Factory/Drums", "/tmp", "Loops/../../Factory"})
        browser->OnBankRemoved(hostile);
    EXPECT_EQ(Said(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(Path("Samples/Factory/Drums/Kick.wav")));
    browser->OnBankRemoved("Loops");
    EXPECT_FALSE(fs::exists(Path("Samples/User/Loops")));
    EXPECT_EQ(Said().back(), "RemovedFolder " + Path("Samples/User/Loops"));
    UiSession::RunUntil([&] { return user.GetItemCount() == 1; });
    EXPECT_EQ(Rows(user), "Default*");
}

TEST_F(SampleBrowserDisplay, ACueListPreviewsWithAClickLoadsWithADoubleClickAndRefusesPathsTooLong)
{
    mParams[1] = {"Cue", {}, 0, 0.0f, std::string(512, '\0')};
    mSampleListElement = R"(<newsamplelist title="SB_SampleList" x="0" y="0" w="220" h="250" use-cue-item="1"/>)";
    mExtraParams = R"(<multiple_params param="Cue" title="cue-sample-path"/>)";
    NewSampleBrowser* browser = BuildBrowser(mSampleListElement);
    ASSERT_NE(browser, nullptr) << Error();
    NewSampleList& samples = *browser->GetSampleList();
    // A click previews: the cue parameter names the file, the loaded sample stays.
    Click(*samples.GetItem(1));
    EXPECT_EQ(std::string(mBuilder->mParams[1].mData.c_str()), Path("Samples/Factory/Drums/Kick.wav"));
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(samples.GetCueName(), Path("Samples/Factory/Drums/Kick.wav"));
    // A double click loads it.
    const juce::Point<int> at = samples.GetItem(2)->getScreenBounds().getCentre().translated(-20, 0);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "--repeat",
                                        "2", "--delay", "80", "1"}));
    UiSession::RunUntil([&] { return Text() == Path("Samples/Factory/Drums/Snare.wav"); });
    EXPECT_EQ(Text(), Path("Samples/Factory/Drums/Snare.wav"));

    // A chosen path longer than a parameter takes is not written; the popup says why.
    const std::string longName = std::string(240, 'x') + ".wav";
    browser->OnSampleSelected(Path("Samples/Factory/Drums/") + longName, false, 0);
    EXPECT_EQ(Text(), Path("Samples/Factory/Drums/Snare.wav"));
    EXPECT_EQ(Popup().mTitle, "Loading failed");
    EXPECT_EQ(Popup().mMessage, "Failed to load sample: Sample path is too long.");
}

TEST_F(SampleBrowserDisplay, SeveralFilesAndFoldersAreImportedAtOnce)
{
    NewSampleBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    // The folder becomes the browsed user bank, the two samples follow it there, the text file is
    // passed over and, the last item being no sample, nothing is loaded.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(
        *browser, "AddMultipleSamples",
        Path("Elsewhere/Loops") + ";" + Path("Elsewhere/Import.wav") + ";" + Path("Elsewhere/Tree/top.wav") + ";" +
            Path("Elsewhere/Loops/readme.txt")));
    EXPECT_EQ(Rows(*browser->GetFactoryBankList()), "Drums, Pads, Default, Loops*");
    EXPECT_EQ(Rows(*browser->GetSampleList()), "Import, loop1, top");
    EXPECT_EQ(Text(), "");
    // Two files at once are copied without loading either.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddSamples",
                                                   Path("Elsewhere/Import.wav") + ";" + Path("Elsewhere/Tree/top.wav")));
    EXPECT_EQ(Rows(*browser->GetSampleList()), "Import(1), Import, loop1, top(1), top");
    EXPECT_EQ(Text(), "");
}

TEST_F(SampleBrowserDisplay, TheFirstBrowserWritesTheCurrentSlotAndTellsEachSlotsName)
{
    mParams[0] = {"Slot", {"A", "B"}, 0};
    mParams[1] = {"PathA", {}, 0, 0.0f, std::string(512, '\0')};
    mParams[2] = {"PathB", {}, 0, 0.0f, std::string(512, '\0')};
    mFirstBrowserParams = R"(<multiple_params param="Slot"/><multiple_params param="PathA"/><multiple_params param="PathB"/>)";
    SampleBrowser* browser = BuildFirstBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    ASSERT_TRUE(DeclarativeUI::SignalConnector(*browser, mHeard).Connect("FileNameChangedOnIdx", "NameOnIdx"));
    // The chosen sample goes to the current slot, A.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "LoadInSampleRoot", "Pads/Warm.wav"));
    EXPECT_EQ(std::string(mBuilder->mParams[1].mData.c_str()), "Warm.wav");
    // Slot B becomes current: its (empty) sample is the default one of the default bank.
    Said();
    mBuilder->mParams[0].mIndex = 1;
    browser->ParameterValueChanged(0);
    EXPECT_EQ(Said(), (std::vector<std::string>{"FileName Init", "NameOnIdx Init 1"}));
    const std::string airy = Path("Samples/Factory/Pads/Airy.wav");
    browser->OnSampleSelected(airy, false, 0);
    EXPECT_EQ(std::string(mBuilder->mParams[2].mData.c_str()), airy);
    EXPECT_EQ(std::string(mBuilder->mParams[1].mData.c_str()), "Warm.wav");
    EXPECT_EQ(browser->GetLoadedBank(), "Pads");
    // A change of the other slot only tells its name with its index.
    Said();
    browser->ParameterValueChanged(1);
    EXPECT_EQ(Said(), std::vector<std::string>{"NameOnIdx Warm 0"});
}

TEST_F(SampleBrowserDisplay, IgnoredBanksAreHiddenAndTheCurrentSampleParameterPicksTheSlotWritten)
{
    mParams[1] = {"Path2", {}, 0, 0.0f, std::string(512, '\0')};
    mParams[2] = {"Slot", {"One", "Two"}, 0};
    mExtraParams = R"(<multiple_params param="Path2" title="sample-path-2"/><multiple_params param="Slot" title="current-sample"/>)";
    mFactoryBankAttributes = R"(ignore-banks="Pads,,Nothing," )";
    NewSampleBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    EXPECT_EQ(Rows(*browser->GetFactoryBankList()), "Drums*, Default");
    // The first slot is written while the selector says one, the second once it says two.
    const std::string kick = Path("Samples/Factory/Drums/Kick.wav");
    browser->OnSampleSelected(kick, false, 0);
    EXPECT_EQ(Text(), kick);
    Said();
    mBuilder->mParams[2].mIndex = 1;
    browser->ParameterValueChanged(2);
    // The empty second slot holds the default sample, told by its name.
    EXPECT_EQ(Said(), (std::vector<std::string>{"FileName Init", "Path Init"}));
    EXPECT_EQ(Rows(*browser->GetSampleList()), "Init*, Kick, Snare");
    const std::string snare = Path("Samples/Factory/Drums/Snare.wav");
    browser->OnSampleSelected(snare, false, 0);
    EXPECT_EQ(std::string(mBuilder->mParams[1].mData.c_str()), snare);
    EXPECT_EQ(Text(), kick);
    EXPECT_EQ(Rows(*browser->GetSampleList()), "Init, Kick, Snare*");
}

TEST_F(SampleBrowserDisplay, TheFirstBrowsersAdditionalParameterFollowsTheBankListAndDecidesWhatASlotChangeShows)
{
    mParams[0] = {"Slot", {"A", "B"}, 0};
    mParams[1] = {"PathA", {}, 0, 0.0f, std::string(512, '\0')};
    mParams[2] = {"PathB", {}, 0, 0.0f, std::string(512, '\0')};
    mParams[3] = {"ExtraA", {}, 0, 0.7f};
    mParams[4] = {"ExtraB", {}, 0, 0.2f};
    mFirstBrowserParams = R"(<multiple_params param="Slot"/><multiple_params param="PathA"/><multiple_params param="PathB"/>)"
                          R"(<multiple_params param="ExtraA"/><multiple_params param="ExtraB"/>)";
    mFirstBrowserAttributes = R"(additional-parameters="1")";
    SampleBrowser* browser = BuildFirstBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    ASSERT_TRUE(DeclarativeUI::SignalConnector(*browser, mHeard).Connect("AdditionalDisplaySelected", "Additional"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(*browser, mHeard).Connect("FileNameChangedOnIdx", "NameOnIdx"));
    const auto extra = [&](uint32_t inId) { return mBuilder->mParams[inId].mValue; };

    // Slot A's extra parameter: the trigger sets it off while the factory banks show, on otherwise;
    // the factory button sets it off for the default bank only. A refresh tells its state.
    ASSERT_TRUE(CallSlot<void(int)>(*browser, "AdditionalParamTrigger", 1));
    EXPECT_EQ(extra(3), 0.0f);
    ASSERT_TRUE(CallSlot<void(int)>(*browser, "AdditionalParamTrigger", 0));
    EXPECT_EQ(extra(3), 1.0f);
    ASSERT_TRUE(CallSlot<void()>(*browser, "FactoryButtonClicked"));
    EXPECT_EQ(extra(3), 0.0f) << "the default bank Drums is chosen";
    Click(*browser->GetFactoryBankList()->GetItem(1));
    ASSERT_TRUE(CallSlot<void()>(*browser, "FactoryButtonClicked"));
    EXPECT_EQ(extra(3), 1.0f) << "Pads is chosen";
    Said();
    Click(*browser->GetFactoryBankList()->GetItem(0));
    EXPECT_NE(std::find(mHeard.mHeard.begin(), mHeard.mHeard.end(), "Additional 1"), mHeard.mHeard.end());
    ASSERT_TRUE(CallSlot<void(int)>(*browser, "ViewFactoryBankList", 0));
    ASSERT_TRUE(CallSlot<void(int)>(*browser, "AdditionalParamTrigger", 1));
    EXPECT_EQ(extra(3), 1.0f) << "the user banks show";
    EXPECT_EQ(extra(4), 0.2f) << "slot B's parameter is left alone";

    // Slot B, its extra parameter below a half: the factory's default bank shows and no name is
    // told; above a half, its sample's bank and name.
    mBuilder->mParams[2].mData = Path("Samples/Factory/Pads/Warm.wav");
    Said();
    mBuilder->mParams[0].mIndex = 1;
    browser->ParameterValueChanged(0);
    EXPECT_EQ(browser->GetCurrentBankList(), browser->GetFactoryBankList());
    EXPECT_EQ(Rows(*browser->GetFactoryBankList()), "Drums*, Pads");
    for (const std::string& heard : Said())
        EXPECT_NE(heard.rfind("FileName ", 0), 0u) << heard;
    mBuilder->mParams[4].mValue = 0.8f;
    mBuilder->mParams[0].mIndex = 0;
    browser->ParameterValueChanged(0);
    Said();
    mBuilder->mParams[0].mIndex = 1;
    browser->ParameterValueChanged(0);
    const std::vector<std::string> told = Said();
    EXPECT_NE(std::find(told.begin(), told.end(), "FileName Warm"), told.end());
    EXPECT_NE(std::find(told.begin(), told.end(), "NameOnIdx Warm 1"), told.end());
    EXPECT_EQ(browser->GetLoadedBank(), "Pads");
}

TEST_F(SampleBrowserDisplay, WithoutTheAttributeTheAdditionalSlotsLeaveTheSecondParameterAlone)
{
    mParams[1] = {"Extra", {}, 0, 0.7f};
    mFirstBrowserParams = R"(<multiple_params param="Path"/><multiple_params param="Extra"/>)";
    SampleBrowser* browser = BuildFirstBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    ASSERT_TRUE(CallSlot<void(int)>(*browser, "AdditionalParamTrigger", 1));
    ASSERT_TRUE(CallSlot<void()>(*browser, "FactoryButtonClicked"));
    EXPECT_EQ(mBuilder->mParams[1].mValue, 0.7f);
}

TEST_F(SampleBrowserDisplay, InTheSoundDesignModeAnImportedSampleGoesIntoTheFactoryBankShown)
{
    mSoundDesignMode = true;
    SampleBrowser* browser = BuildFirstBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    Click(*browser->GetFactoryBankList()->GetItem(1));
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddSample", Path("Elsewhere/Import.wav")));
    EXPECT_EQ(Text(), Path("Samples/Factory/Pads/Import.wav"));
    EXPECT_TRUE(fs::is_regular_file(Path("Samples/Factory/Pads/Import.wav")));
    EXPECT_FALSE(fs::exists(Path("Samples/User/Default/Import.wav")));
    EXPECT_EQ(browser->GetCurrentBankList(), browser->GetFactoryBankList());
    EXPECT_EQ(Rows(*browser->GetSampleList()), "Airy, Import*, Warm");
}

TEST_F(SampleBrowserDisplay, InTheSoundDesignModeTheNewerBrowserImportsIntoTheFactoryBankAndOffersItsRemoval)
{
    mSoundDesignMode = true;
    NewSampleBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    NewSampleBankList& banks = *browser->GetFactoryBankList();
    EXPECT_NE(banks.GetItem(1)->GetRemoveButton(), nullptr) << "a factory bank can be removed in this mode";
    Click(*banks.GetItem(1));
    Said();
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddSample", Path("Elsewhere/Import.wav")));
    EXPECT_EQ(Text(), Path("Samples/Factory/Pads/Import.wav"));
    EXPECT_FALSE(fs::exists(Path("Samples/User/Default/Import.wav")));
    EXPECT_EQ(Rows(*browser->GetSampleList()), "Airy, Import*, Warm");
    for (const std::string& heard : Said())
        EXPECT_NE(heard, "Switched 0") << "the factory banks stay shown";
    EXPECT_NE(browser->GetSampleList()->GetItem(1)->GetRemoveButton(), nullptr);
}

TEST_F(SampleBrowserDisplay, ABankSubfolderPutsTheBanksOneLevelDeeperForBrowsingImportingAndFollowing)
{
    for (const char* file : {"Samples/Factory/Keys/Drums/Kick.wav", "Samples/Factory/Keys/Rhodes/Soft.wav",
                             "Samples/User/Keys/Mine/Take.wav"})
        Touch(file);
    mFirstBrowserAttributes = R"(bank-subfolder="Keys")";
    SampleBrowser* browser = BuildFirstBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    SampleBankList& factory = *browser->GetFactoryBankList();
    EXPECT_EQ(Rows(factory), "Drums*, Rhodes");
    EXPECT_EQ(Rows(*browser->GetSampleList()), "Init*, Kick");
    Click(*factory.GetItem(1));
    Click(*browser->GetSampleList()->GetItem(0));
    EXPECT_EQ(Text(), Path("Samples/Factory/Keys/Rhodes/Soft.wav"));
    EXPECT_EQ(browser->GetLoadedBank(), "Rhodes");
    // An import lands in the default user bank below the subfolder.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddSample", Path("Elsewhere/Import.wav")));
    EXPECT_EQ(Text(), Path("Samples/User/Keys/Default/Import.wav"));
    EXPECT_EQ(Rows(*browser->GetUserBankList()), "Default*, Mine");
    // A user sample set from outside is followed to its bank.
    mBuilder->mParams[0].mData = Path("Samples/User/Keys/Mine/Take.wav");
    browser->ParameterValueChanged(0);
    EXPECT_EQ(browser->GetLoadedBank(), "Mine");
    EXPECT_EQ(Rows(*browser->GetSampleList()), "Take*");
}

TEST_F(SampleBrowserDisplay, TheBankListsAdditionalRowComesFirstAndTellsAClickOnIt)
{
    mFactoryBankAttributes = R"(additional-element-name="All Banks")";
    SampleBrowser* browser = BuildFirstBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    SampleBankList& factory = *browser->GetFactoryBankList();
    ASSERT_TRUE(DeclarativeUI::SignalConnector(factory, mHeard).Connect("IsAdditionalElementClick", "AdditionalRow"));
    EXPECT_EQ(Rows(factory), "All Banks, Drums*, Pads");
    Said();
    Click(*factory.GetItem(0));
    EXPECT_EQ(Said().front(), "AdditionalRow 1");
    Click(*factory.GetItem(2));
    EXPECT_EQ(Said().front(), "AdditionalRow 0");
    EXPECT_EQ(Rows(*browser->GetSampleList()), "Airy, Warm");
    // A click on the row already chosen tells nothing.
    Click(*factory.GetItem(2));
    EXPECT_EQ(Said(), std::vector<std::string>{});
}

TEST_F(SampleBrowserDisplay, TheFirstBrowserTakesTheUserListWithBothImportButtonsOrNoneOfThem)
{
    const std::string userList =
        R"(<zoomablecomponent title="FB_UserBanks" attached_comp="FB_UserBankList" x="10" y="10" w="150" h="250">)";
    const auto without = [](std::string inDocument, const std::string& inStart, const std::string& inEnd) {
        const size_t at = inDocument.find(inStart);
        inDocument.erase(at, inDocument.find(inEnd, at) + inEnd.size() - at);
        return inDocument;
    };
    // The user list with one import button only.
    for (std::string document : {without(kFirstBrowserDocument, R"(<smartcomponent title="FB_ImportSample")", "/>"),
                                 without(kFirstBrowserDocument, R"(<smartcomponent title="FB_ImportFolder")", "/>")})
    {
        document.replace(document.find("PARAMS"), 6, mFirstBrowserParams);
        document.replace(document.find("LISTATTRIBUTES"), 14, "");
        document.replace(document.find("ATTRIBUTES"), 10, "");
        EXPECT_FALSE(Build(document));
        EXPECT_NE(Error().find("SampleBrowser : To support user sample, define all children FB_UserBankList, "
                               "FB_ImportFolder, FB_ImportSample. Define none of them to support only Factory samples"),
                  std::string::npos)
            << Error();
    }
    // None of the three: a browser of the factory banks only.
    std::string factoryOnly = without(without(without(kFirstBrowserDocument, userList, "</zoomablecomponent>"),
                                              R"(<smartcomponent title="FB_ImportSample")", "/>"),
                                      R"(<smartcomponent title="FB_ImportFolder")", "/>");
    factoryOnly.replace(factoryOnly.find("PARAMS"), 6, mFirstBrowserParams);
    factoryOnly.replace(factoryOnly.find("LISTATTRIBUTES"), 14, "");
    factoryOnly.replace(factoryOnly.find("ATTRIBUTES"), 10, "");
    ASSERT_TRUE(Build(factoryOnly)) << Error();
    auto* browser = dynamic_cast<SampleBrowser*>(Find("FB"));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetUserBankList(), nullptr);
    browser->Open();
    ASSERT_TRUE(CallSlot<void(int)>(*browser, "ViewFactoryBankList", 0));
    EXPECT_EQ(browser->GetCurrentBankList(), browser->GetFactoryBankList());
}

TEST_F(SampleBrowserDisplay, ABankListAskedForWhileTheFirstBrowserTellsItsSwitchIsLeftAsTheSwitchMadeIt)
{
    SampleBrowser* browser = BuildFirstBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    // A view's action that asks for the factory banks whenever the browser says it switched.
    struct Reentry : DeclarativeUI::Slots
    {
        explicit Reentry(SampleBrowser& inBrowser)
        {
            RegisterSlot<void(int)>("Switched", DeclarativeUI::e_void_int, [this, &inBrowser](int) {
                ++mCalls;
                CallSlot<void(int)>(inBrowser, "ViewFactoryBankList", 1);
            });
        }
        int mCalls = 0;
    } reentry(*browser);
    ASSERT_TRUE(DeclarativeUI::SignalConnector(*browser, reentry).Connect("SwitchedToFactoryBankList", "Switched"));
    // The import switches to the user banks; the request made during the switch's signal is not
    // followed.
    ASSERT_TRUE(CallSlot<void(const std::string&)>(*browser, "AddSample", Path("Elsewhere/Import.wav")));
    EXPECT_GE(reentry.mCalls, 1);
    EXPECT_EQ(browser->GetCurrentBankList(), browser->GetUserBankList());
    EXPECT_EQ(Text(), Path("Samples/User/Default/Import.wav"));
    // Outside a switch the same request is followed.
    ASSERT_TRUE(CallSlot<void(int)>(*browser, "ViewFactoryBankList", 1));
    EXPECT_EQ(browser->GetCurrentBankList(), browser->GetFactoryBankList());
}
