// The dispersion panel as the builder creates it: the refusals of its parameter list, the lamps of
// the feedback parameters, the voice bars showing the chosen table and writing it (a drag with the
// private X server's pointer, a double click, the reset button), the text export and import.
#include "jucecorvanelib/src/widgets/DispersionPanel.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/Led.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace
{

std::string Floats(const std::vector<float>& inValues)
{
    std::string bytes(inValues.size() * sizeof(float), '\0');
    std::memcpy(bytes.data(), inValues.data(), bytes.size());
    return bytes;
}

// A chooser that answers at once with the test's file (none: cancelled) and keeps the request.
class AnsweringChooser : public IFileChooser
{
public:
    explicit AnsweringChooser(std::vector<juce::File>& ioAnswer, std::vector<Request>& ioRequests)
        : mAnswer(ioAnswer), mRequests(ioRequests)
    {
    }
    void Choose(const Request& inRequest, Answer inAnswer) override
    {
        mRequests.push_back(inRequest);
        inAnswer(mAnswer);
    }
    std::vector<juce::File>& mAnswer;
    std::vector<Request>& mRequests;
};

// P0 the selection (three values), P1 .. P3 the tables of two voices, P4 and P5 the voices'
// feedback, P6 a continuous parameter.
class DispersionPanelTest : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    DispersionPanelTest()
    {
        mViewSize = {520, 220};
        mParams[0] = {"P0", {"Cutoff", "Pan", "Tune"}, 0};
        mParams[1] = {"P1", {}, 0, 0.0f, Floats({0.25f, -0.5f})};
        mParams[2] = {"P2", {}, 0, 0.0f, Floats({0.75f, 0.0f})};
        mParams[3] = {"P3", {}, 0, 0.0f, Floats({0.0f, 0.0f})};
        mParams[4] = {"P4", {}, 0, 0.3f};
        mParams[5] = {"P5", {}, 0, 0.8f};
        mParams[6] = {"P6", {}, 0, 0.5f};
    }
    // The panel with the parameters (id, title) in order.
    bool BuildPanel(const std::vector<std::pair<int, std::string>>& inParams, int inVoices = 2)
    {
        std::string xml = R"(<gui><components x="0" y="0" w="PW" h="PH"><dispersion_panel title="D" x="0" y="0" w="500" h="200" bg-color="FF202020" nb-voices=")" +
                          std::to_string(inVoices) + R"(">)";
        for (const auto& [id, title] : inParams)
            xml += R"(<multiple_params param="P)" + std::to_string(id) + R"(" title=")" + title + R"("/>)";
        return Build(xml + "</dispersion_panel></components></gui>");
    }
    const std::vector<std::pair<int, std::string>> mTables = {
        {0, DispersionPanel::kSelectionName}, {1, "Disp_Cutoff"}, {2, "Disp_Pan"}, {3, "Disp_Tune"}};
    std::vector<std::pair<int, std::string>> WithLeds()
    {
        auto all = mTables;
        all.insert(all.end(), {{4, "Led_0"}, {5, "Led_1"}});
        return all;
    }
    DispersionPanel& Panel() { return dynamic_cast<DispersionPanel&>(*Find("D")); }
    std::vector<float> Table(uint32_t inId)
    {
        const std::string& bytes = mBuilder->mParams[inId].mData;
        std::vector<float> values(bytes.size() / sizeof(float));
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
        return values;
    }
    std::vector<float> Shown()
    {
        std::vector<float> values;
        for (DispersionSlider* slider : Panel().GetSliders())
            values.push_back(slider->GetValue());
        return values;
    }
    void Select(int inValue)
    {
        Panel().GetParameterController(0)->SetValue(true, float(inValue) / 2.0f);
    }
    std::string TempFile(const std::string& inName, const std::string& inText = {})
    {
        const std::string path = mFolder + "/" + inName;
        if (!inText.empty())
            Write(inName, inText);
        return path;
    }
};

TEST_F(DispersionPanelTest, TheParameterListGivesTheLampsOrIsRefused)
{
    ASSERT_TRUE(BuildPanel(mTables)) << mBuilder->GetLastError();
    EXPECT_EQ(Panel().GetValueCount(), 3);
    EXPECT_EQ(Panel().GetSliders().size(), 2u);
    EXPECT_TRUE(Panel().GetLeds().empty());
    for (const char* child : {"D_ParameterSelection", "D_ResetButton", "D_ExportButton", "D_ImportButton",
                              "Dispersion_Voice_0", "Dispersion_Voice_1"})
        EXPECT_NE(Panel().FindChild(child, false), nullptr) << child;
    ASSERT_TRUE(BuildPanel(WithLeds())) << mBuilder->GetLastError();
    ASSERT_EQ(Panel().GetLeds().size(), 2u);
    EXPECT_EQ(Panel().GetLeds()[1]->GetParamIdFromIdx(0), 5u);
    EXPECT_EQ(Panel().FindChild("D_VoiceLed_1", false), static_cast<DeclarativeUI::SmartComponent*>(Panel().GetLeds()[1]));

    const std::string count = "Dispersion panel must define as many parameter as the number of discrete value of "
                              "Dispersion_ParameterSelection + 1";
    const std::string discrete = "Dispersion panel must define a discrete parameter named Dispersion_ParameterSelection";
    const struct
    {
        std::vector<std::pair<int, std::string>> mParams;
        std::string mError;
    } refusals[] = {
        {{{0, DispersionPanel::kSelectionName}, {1, "Disp_Cutoff"}, {2, "Disp_Pan"}}, count},
        {{{0, DispersionPanel::kSelectionName}, {1, "A"}, {2, "B"}, {3, "C"}, {4, "L"}}, count},
        {{{6, DispersionPanel::kSelectionName}, {1, "A"}, {2, "B"}}, discrete},
        {{{0, "Selection"}, {1, "A"}, {2, "B"}, {3, "C"}}, discrete},
    };
    for (const auto& refusal : refusals)
    {
        EXPECT_FALSE(BuildPanel(refusal.mParams));
        EXPECT_NE(Error().find(refusal.mError), std::string::npos) << Error();
    }
}

TEST_F(DispersionPanelTest, TheBarsShowTheChosenTableAndWriteIt)
{
    ASSERT_TRUE(BuildPanel(WithLeds())) << mBuilder->GetLastError();
    ShowOnScreen();
    EXPECT_EQ(Shown(), (std::vector<float>{0.25f, -0.5f}));
    EXPECT_EQ(Panel().GetSliders()[0]->GetText(), "0.250000");
    // Another selection shows its table, and showing it writes nothing.
    mBuilder->mJournal.clear();
    Select(1);
    EXPECT_EQ(Shown(), (std::vector<float>{0.75f, 0.0f}));
    for (const std::string& entry : mBuilder->mJournal)
        EXPECT_NE(entry.rfind("data", 0), 0u) << entry;

    // Voice 1 dragged up by 30 pixels: +0.3 in the shown table only.
    juce::Component& bar = *Panel().GetSliders()[1];
    const juce::Point<int> at = bar.getScreenBounds().getCentre();
    PointerGesture({at, at - juce::Point<int>(0, 10), at - juce::Point<int>(0, 20), at - juce::Point<int>(0, 30)});
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return Table(2)[1] > 0.25f; }, 5s));
    EXPECT_NEAR(Table(2)[1], 0.3f, 0.011f);
    EXPECT_EQ(Table(2)[0], 0.75f);
    EXPECT_EQ(Table(1), (std::vector<float>{0.25f, -0.5f}));

    // The pointer off the bars: the panel as it shows.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "700", "500"}));
    Corvane::Test::UiSession::RunFor(300ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::CaptureScreen(mView->getScreenBounds()), "builder",
                                              "dispersion-panel", {16, 0.01}));

    // A double click sets a voice to 0, the reset button every voice.
    const juce::Point<int> first = Panel().GetSliders()[0]->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(first.x), std::to_string(first.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "--repeat", "2", "--delay", "80", "1"}));
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return Table(2)[0] == 0.0f; }, 5s));
    EXPECT_GT(Table(2)[1], 0.25f);
    const juce::Point<int> reset = Panel().FindChild("D_ResetButton", false)->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(reset.x), std::to_string(reset.y)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return Table(2)[1] == 0.0f; }, 5s));
    EXPECT_EQ(Shown(), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(Table(1), (std::vector<float>{0.25f, -0.5f}));
}

TEST_F(DispersionPanelTest, TheTablesGoToATextFileAndComeBack)
{
    ASSERT_TRUE(BuildPanel(WithLeds())) << mBuilder->GetLastError();
    std::vector<juce::File> answer;
    std::vector<IFileChooser::Request> requests;
    Panel().SetFileChooser(std::make_unique<AnsweringChooser>(answer, requests));
    ShowOnScreen();
    // A click with the X server's pointer, answered by the chooser at once.
    const auto click = [&](const std::string& inButton) {
        const size_t before = requests.size();
        const juce::Point<int> at = Panel().FindChild(inButton, false)->getScreenBounds().getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return requests.size() > before; }, 5s)) << inButton;
    };
    // Export: one line per table, never the selection or the lamps.
    const juce::File file(TempFile("tables.txt"));
    answer = {file};
    click("D_ExportButton");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mMode, IFileChooser::Mode::Save);
    EXPECT_EQ(requests[0].mTitle, "Export");
    EXPECT_EQ(file.loadFileAsString().toStdString(), "Disp_Cutoff : 0.250000, -0.500000\n"
                                                     "Disp_Pan : 0.750000, 0.000000\n"
                                                     "Disp_Tune : 0.000000, 0.000000\n");
    // Cancelled: nothing.
    answer.clear();
    click("D_ExportButton");

    // Import: known names are written (as many values as the line holds), the shown table follows;
    // unknown names and values that are not numbers leave everything as it was.
    const juce::File in(TempFile("in.txt", "Disp_Pan : 0.5, -0.25\nOther : 1.0, 1.0\nDisp_Cutoff : x, 0.5\n"
                                           "Disp_Tune : 0.125\n"));
    answer = {in};
    Select(1);
    click("D_ImportButton");
    EXPECT_EQ(requests.back().mTitle, "Import");
    EXPECT_EQ(Table(2), (std::vector<float>{0.5f, -0.25f}));
    EXPECT_EQ(Table(1), (std::vector<float>{0.25f, -0.5f}));
    EXPECT_EQ(Table(3), (std::vector<float>{0.125f}));
    EXPECT_EQ(Shown(), (std::vector<float>{0.5f, -0.25f}));
}

} // namespace
