// The missing-sample popup of a built view on the private X server: rows added, updated and
// removed by the samples managers' statuses with the height they give, a located file (by a real
// click on a row's button) copied into the expected folder and handed to every sample that
// expected it, and the element's refusals.
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

// Samples 1 to 3 under <folder>/Samples; SetSamplePath tells the listeners itself for sample 1
// only (the popup applies the answer of the others).
struct FakeSamples : ISamplesManager
{
    std::vector<int32_t> GetSampleIds() const override { return {1, 2, 3}; }
    std::vector<std::string> GetSupportedExtensions() const override { return {".wav", ".aif"}; }
    std::vector<std::string> GetSampleFolders() const override { return {mFolder}; }
    int32_t SetSamplePath(const std::string& inPath, int32_t inSampleId, bool) override
    {
        mSet.push_back(std::to_string(inSampleId) + " " + inPath);
        if (inSampleId == 1)
            for (IListener* listener : std::set<IListener*>(mListeners))
                listener->OnSampleStatusChanged(inSampleId, kFound, inPath);
        return kFound;
    }
    void ReportSampleStatuses() override {}
    std::string mFolder;
    std::vector<std::string> mSet;
};

const char* const kPopupDocument = R"(<gui><components x="0" y="0" w="PW" h="PH">
    <sample-missing-popup title="SampleMissingPopup" x="0" y="0" w="380" h="100" bg-color="FF3B4252"
        sample-bg-color="FF2E3440" sample-text-color="FFECEFF4" sample-button-hover="FF5E81AC"
        sample-font="Inter-Regular.ttf" sample-textbox-fontsize="11" sample-button-fontsize="10" COPY>
      <smartcomponent title="SampleMissingPopup Top" x="0" y="0" w="380" h="40" text="Samples not found"
          text-color="FFECEFF4" font-size="14"/>
      <smartcomponent title="SampleMissingPopup Bottom" x="0" y="60" w="380" h="40">
        <ibutton title="SampleMissingPopup Ok Button" x="290" y="6" w="80" h="28" text="Ok" bg-color="FF5E81AC"
            text-color="FFFFFFFF" monostable="1"/>
      </smartcomponent>
    </sample-missing-popup></components></gui>)";

class SampleMissing : public Corvane::Test::BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    SampleMissing() { Corvane::Test::UseBuiltContent(); }
    // The popup lets go of the manager: the view goes before the manager does.
    ~SampleMissing() override
    {
        mView.reset();
        juce::Desktop::setMousePosition(mPointer);
    }

    SampleMissingPopup& BuildPopup(bool inCopy)
    {
        std::string document = kPopupDocument;
        document.replace(document.find("COPY"), 4, inCopy ? "copy-no-relocate=\"1\"" : "");
        EXPECT_TRUE(Build(document)) << mBuilder->GetLastError();
        mSamples.mFolder = mFolder + "/Samples";
        SampleMissingPopup* popup = mBuilder->GetSampleMissingPopup();
        EXPECT_EQ(popup, Find("SampleMissingPopup"));
        popup->AddSamplesManager(mSamples);
        return *popup;
    }
    // Top and bottom parts of 40 and rows of 100 at the built width of 380.
    static int Height(int inRows)
    {
        const float width = 380.0f;
        return 2 * int(width * (40.0f * (1.0f / width))) + int(width * (100.0f / width) * float(inRows));
    }

    FakeSamples mSamples;
    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(SampleMissing, StatusesAddUpdateAndRemoveRows)
{
    SampleMissingPopup& popup = BuildPopup(false);
    EXPECT_FALSE(popup.isVisible());
    // A missing sample opens the popup with its row.
    popup.OnSampleStatusChanged(1, 2, "/library/Kick.wav");
    EXPECT_TRUE(popup.isVisible());
    popup.OnSampleStatusChanged(2, 3, "/library/Snare.wav");
    ASSERT_EQ(popup.GetRowCount(), 2u);
    EXPECT_EQ(popup.getHeight(), Height(2));
    EXPECT_EQ(popup.GetRowButton(0)->GetText(), "Locate");
    // Rows of 100 at width 380: a margin of 10 above and below, the sides 380 x 70 / 2400 = 11
    // pixels in, the text box four fifths of the width, the button in what is left.
    EXPECT_EQ(popup.GetRowTextBox(1)->getBounds(), juce::Rectangle<int>(11, 40 + 10 + 100, 304, 80));
    EXPECT_EQ(popup.GetRowButton(1)->getBounds(), juce::Rectangle<int>(326, 150, 43, 80));
    UiSession::RunFor(50ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*mView), "builder", "sample-missing-popup"));
    // A repeated status shows the new path in place.
    popup.OnSampleStatusChanged(2, 3, "/library/Snare 2.wav");
    EXPECT_EQ(popup.GetRowCount(), 2u);
    EXPECT_EQ(popup.GetRowTextBox(1)->GetEntryText(), "/library/Snare 2.wav");
    EXPECT_EQ(popup.getHeight(), Height(2));
    // A wrong type and a found sample remove rows; the last one closes the popup.
    popup.OnSampleStatusChanged(1, ISamplesManager::kWrongType, "/library/Kick.wav");
    EXPECT_EQ(popup.GetRowCount(), 1u);
    EXPECT_EQ(popup.getHeight(), Height(1));
    popup.OnSampleStatusChanged(2, ISamplesManager::kFound, "/library/Snare 2.wav");
    EXPECT_EQ(popup.GetRowCount(), 0u);
    EXPECT_FALSE(popup.isVisible());
    // A removed manager takes its rows, the popup staying open, and no longer lists the popup (the
    // popup goes first at the end of the test).
    popup.OnSampleStatusChanged(3, 4, "/library/Hat.wav");
    popup.OnSamplesManagerRemoved(mSamples);
    EXPECT_EQ(popup.GetRowCount(), 0u);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(mSamples.mListeners.count(&popup), 0u);
    // A manager that goes away takes its rows and is forgotten (the popup goes after it).
    {
        FakeSamples shortLived;
        popup.AddSamplesManager(shortLived);
        popup.OnSampleStatusChanged(2, 4, "/library/Snare.wav");
        EXPECT_EQ(popup.GetRowCount(), 1u);
    }
    EXPECT_EQ(popup.GetRowCount(), 0u);
}

TEST_F(SampleMissing, AReimportedFileServesEverySampleThatExpectedIt)
{
    SampleMissingPopup& popup = BuildPopup(true);
    mView->setTopLeftPosition(30, 30);
    mView->addToDesktop(0);
    mView->setVisible(true);
    const std::string expected = mFolder + "/Samples/Drums/Kick.wav";
    popup.OnSampleStatusChanged(1, 2, expected);
    popup.OnSampleStatusChanged(2, 2, expected);
    popup.OnSampleStatusChanged(3, 2, mFolder + "/Samples/Drums/Hat.wav");
    ASSERT_EQ(popup.GetRowCount(), 3u);
    EXPECT_EQ(popup.GetRowButton(0)->GetText(), "Reimport");

    const std::string chosen = mFolder + "/Downloads/Kick.wav";
    std::filesystem::create_directories(mFolder + "/Downloads");
    std::ofstream(chosen) << "RIFF";
    std::vector<std::string> asked;
    popup.SetFileChooser([&](const std::string& inTitle, const std::string& inStart, const std::string& inPatterns,
                             std::function<void(std::optional<std::string>)> inAnswer) {
        asked = {inTitle, inStart, inPatterns};
        inAnswer(chosen);
    });
    IButton& reimport = *popup.GetRowButton(1);
    const auto centre = mView->getLocalPoint(&reimport, reimport.getLocalBounds().getCentre()).toFloat();
    juce::Desktop::setMousePosition(mView->localPointToGlobal(centre).roundToInt());
    UiSession::RunFor(20ms);
    Corvane::Test::MouseClick(*mView, centre);
    ASSERT_TRUE(UiSession::RunUntil([&] { return !asked.empty(); }, 20000ms));
    EXPECT_EQ(asked, (std::vector<std::string>{"Locate Sample Kick.wav", expected, "*.wav;*.aif"}));
    // The copy in the expected folder, for both samples; the chosen file stays.
    EXPECT_TRUE(std::filesystem::exists(expected));
    EXPECT_TRUE(std::filesystem::exists(chosen));
    EXPECT_EQ(mSamples.mSet, (std::vector<std::string>{"1 " + expected, "2 " + expected}));
    ASSERT_EQ(popup.GetRowCount(), 1u);
    EXPECT_EQ(popup.GetRowTextBox(0)->GetEntryText(), mFolder + "/Samples/Drums/Hat.wav");
    // A cancelled dialog changes nothing; Ok closes with the row kept.
    popup.SetFileChooser([](const std::string&, const std::string&, const std::string&,
                            std::function<void(std::optional<std::string>)> inAnswer) { inAnswer(std::nullopt); });
    popup.LocateSample(3, mFolder + "/Samples/Drums/Hat.wav");
    EXPECT_EQ(mSamples.mSet.size(), 2u);
    auto* ok = popup.FindChild("SampleMissingPopup Ok Button", true);
    const auto okCentre = mView->getLocalPoint(ok, ok->getLocalBounds().getCentre()).toFloat();
    juce::Desktop::setMousePosition(mView->localPointToGlobal(okCentre).roundToInt());
    UiSession::RunFor(20ms);
    Corvane::Test::MouseClick(*mView, okCentre);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.GetRowCount(), 1u);
}

TEST_F(SampleMissing, TheElementNeedsItsTitleAndParts)
{
    const struct
    {
        std::string mFrom, mTo;
        const char* mError;
    } rows[] = {
        {R"(title="SampleMissingPopup" x=)", R"(title="Samples" x=)",
         "sample-missing-popup must have title=\"SampleMissingPopup\"."},
        {"SampleMissingPopup Top", "Header", "Missing mandatory Top and/or Bottom part in SampleMissingPopup"},
        {"SampleMissingPopup Ok Button", "Done", "Missing mandatory Ok Button in SampleMissingPopup"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mError);
        std::string document = kPopupDocument;
        document.replace(document.find("COPY"), 4, "");
        document.replace(document.find(row.mFrom), row.mFrom.size(), row.mTo);
        EXPECT_FALSE(Build(document));
        EXPECT_EQ(Error(), row.mError);
    }
}

} // namespace
