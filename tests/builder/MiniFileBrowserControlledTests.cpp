// The mini file browser bound to data parameters ("mini_file_browser" with "param" or its
// "file-path" and "file-name" entries) on the private X server: a file picked with the pointer
// and keys goes into the path parameter as one edit and the browser follows it, a change of the
// parameters from elsewhere (a preset, the host) is shown, and places that hold no data are refused.

#include "BuilderTestSupport.h"

#include "jucecorvanelib/src/UIBuilder/MiniFileBrowserControlled.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

class MiniFileBrowserControlledDisplay : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    MiniFileBrowserControlledDisplay()
    {
        for (const char* file : {"sounds/Bright Keys.json", "sounds/Default.json", "sounds/Warm Pad.json"})
        {
            std::filesystem::create_directories(std::filesystem::path(mFolder + "/" + file).parent_path());
            std::ofstream(mFolder + "/" + file) << "{}";
        }
        mParams[0] = {"SoundPath", {}, 0, 0.0f, std::string(256, '\0')};
        mParams[1] = {"SoundName", {}, 0, 0.0f, std::string(32, '\0')};
        mParams[2] = {"Plain", {}, 0, 0.0f};
    }
    MiniFileBrowserControlled* BuildBrowser(const std::string& inBinding)
    {
        if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300"><mini_file_browser title="Files" x="20" y="20" w="200" h="28" )"
                   R"(bg-color="FF323845" text-color="FFE6E9EF" text-fontsize="14" text-justify="l" extension=".json" )"
                   R"(empty-selection-text="No sound" )" +
                   inBinding + "</mini_file_browser></components></rootnode>"))
            return nullptr;
        return dynamic_cast<MiniFileBrowserControlled*>(Find("Files"));
    }
    std::string Data(uint32_t inParam) const
    {
        const std::string& data = mBuilder->mParams.at(inParam).mData;
        return data.substr(0, data.find('\0'));
    }
    std::string Path(const std::string& inRelative) const { return mFolder + "/" + inRelative; }
};

} // namespace

TEST_F(MiniFileBrowserControlledDisplay, AFilePickedWithThePointerIsOneEditOfThePathAndShownFromTheParameters)
{
    MiniFileBrowserControlled* browser = BuildBrowser(R"(><multiple_params title="file-path" param="SoundPath"/>)"
                                                      R"(<multiple_params title="file-name" param="SoundName"/><folder path="sounds"/>)");
    ASSERT_NE(browser, nullptr) << Error();
    EXPECT_EQ(browser->GetPlaceId(MiniFileBrowserControlled::FilePath), 0);
    EXPECT_EQ(browser->GetPlaceId(MiniFileBrowserControlled::FileName), 1);
    EXPECT_EQ(browser->GetText(), "No sound");
    ShowOnScreen();
    mBuilder->mJournal.clear();
    // The empty text drawn before the pick (a loaded machine may paint the window late): the
    // picture after the pick is told from this one.
    juce::Image before;
    ASSERT_TRUE(UiSession::RunUntil(
        [&] {
            before = Corvane::Test::CaptureScreen(browser->getScreenBounds());
            return !Corvane::Test::IsFlat(before);
        },
        20s));
    const juce::Point<int> at = browser->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, 20s));
    UiSession::RunFor(300ms);
    // Default, Bright Keys, Warm Pad: the third.
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Down", "Down", "Down", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !browser->GetCurrentFile().empty(); }, 20s));
    EXPECT_EQ(browser->GetCurrentFile(), Path("sounds/Warm Pad.json"));
    EXPECT_EQ(Data(0), Path("sounds/Warm Pad.json"));
    EXPECT_EQ(Data(1), "Warm Pad");
    // The name written inside the path's edit: one undo step.
    EXPECT_EQ(mBuilder->mJournal, (std::vector<std::string>{"begin SoundPath", "data SoundPath", "data SoundName", "end SoundPath"}));
    EXPECT_EQ(browser->GetText(), "Warm Pad");
    juce::Image shown;
    ASSERT_TRUE(UiSession::RunUntil(
        [&] {
            // The name drawn anew once the menu has gone.
            shown = Corvane::Test::CaptureScreen(browser->getScreenBounds());
            return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0 &&
                   Corvane::Test::ComparePictures(shown, before, 40).mDifferingPixels > 20;
        },
        20s));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(shown, "builder", "mini-file-browser-bound", {40, 0.02}));

    // A preset or the host sets the path: the browser follows; an empty name shows the empty text.
    const std::string keys = Path("sounds/Bright Keys.json");
    browser->GetParameterController(0)->SetData({reinterpret_cast<const uint8_t*>(keys.data()), uint32_t(keys.size())}, true);
    EXPECT_EQ(browser->GetCurrentFile(), keys);
    EXPECT_EQ(Data(1), "Bright Keys");
    browser->GetParameterController(1)->SetData({reinterpret_cast<const uint8_t*>(""), 0}, true);
    EXPECT_EQ(browser->GetText(), "No sound");
}

TEST_F(MiniFileBrowserControlledDisplay, ASingleParamBindsThePathAndPlacesMustHoldData)
{
    mParams[0].mData = "";
    std::string path = Path("sounds/Default.json");
    mParams[0].mData = path + std::string(256 - path.size(), '\0');
    MiniFileBrowserControlled* browser = BuildBrowser(R"(param="SoundPath"><folder path="sounds"/>)");
    ASSERT_NE(browser, nullptr) << Error();
    EXPECT_EQ(browser->GetPlaceId(MiniFileBrowserControlled::FileName), -1);
    // What the parameter held when the view was built, shown without an edit.
    EXPECT_EQ(browser->GetCurrentFile(), path);
    EXPECT_EQ(browser->GetText(), "Default");
    EXPECT_TRUE(mBuilder->mJournal.empty());
    mBuilder->mJournal.clear();
    browser->SetFileByName("Warm Pad.json");
    EXPECT_EQ(mBuilder->mJournal, (std::vector<std::string>{"begin SoundPath", "data SoundPath", "end SoundPath"}));
    EXPECT_EQ(browser->GetText(), "Warm Pad");

    EXPECT_FALSE(BuildBrowser(R"(param="Plain"><folder path="sounds"/>)"));
    EXPECT_NE(Error().find("MiniFileBrowser : file path param must be a data."), std::string::npos) << Error();
    EXPECT_FALSE(BuildBrowser(R"(><multiple_params title="file-name" param="Plain"/><folder path="sounds"/>)"));
    EXPECT_NE(Error().find("MiniFileBrowser : file name param must be a data."), std::string::npos) << Error();
}
