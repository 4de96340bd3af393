// The ribbon and the rhythmic pattern editor as the builder creates them, with the private X
// server's pointer: the ribbon bends its parameter around the press and springs back, its cursor
// showing and hiding; the pattern editor's 17-byte block written and read back, its lengths and
// step buttons, and the refused configurations.
#include "jucecorvanelib/src/widgets/RhythmicPatternEditor.h"
#include "jucecorvanelib/src/widgets/Ribbon.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

class PatternEditors : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    void WritePicture(const std::string& inName, int inSize)
    {
        juce::Image image(juce::Image::ARGB, inSize, inSize, true);
        image.clear(image.getBounds(), juce::Colours::orange);
        const juce::File file(Write(inName, ""));
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
    bool BuildElements(const std::string& inElements)
    {
        return Build(R"(<gui><components x="0" y="0" w="PW" h="PH">)" + inElements + "</components></gui>");
    }
    void ShowOnScreen()
    {
        mView->setTopLeftPosition(40, 40);
        mView->addToDesktop(0);
        mView->setVisible(true);
        UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, 5s);
    }
    bool Move(juce::Point<int> inLocal)
    {
        const juce::Point<int> at = mView->localPointToGlobal(inLocal);
        return Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)});
    }
    void Release()
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
        UiSession::RunUntil([&] { return !juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown(); }, 5s);
        UiSession::RunFor(30ms);
    }
    void Press(juce::Point<int> inLocal)
    {
        ASSERT_TRUE(Move(inLocal));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
        UiSession::RunUntil([&] { return juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown(); }, 5s);
        UiSession::RunFor(30ms);
    }
    void DragTo(juce::Point<int> inFrom, juce::Point<int> inTo)
    {
        for (int step = 1; step <= 10; ++step)
        {
            ASSERT_TRUE(Move(inFrom + (inTo - inFrom) * step / 10));
            UiSession::RunFor(10ms);
        }
    }
};

// P0 the ribbon's parameter.
class RibbonWidget : public PatternEditors
{
protected:
    RibbonWidget() { mParams[0] = {"P0", {}, 0, 0.5f}; }
    Ribbon& Widget() { return dynamic_cast<Ribbon&>(*Find("R")); }
    float Value() { return mBuilder->mParams[0].mValue; }
};

} // namespace

TEST_F(RibbonWidget, ADragBendsTheParameterAroundThePressAndTheReleaseSpringsItBack)
{
    WritePicture("cursor.png", 8);
    ASSERT_TRUE(BuildElements(R"(<ribbon title="R" param="P0" image="cursor.png" x="0" y="0" w="101" h="20" bg-color="FF202428"/>
        <ribbon title="Edge" param="P0" image="cursor.png" x="0" y="40" w="100" h="20"/>)"))
        << mBuilder->GetLastError();
    ShowOnScreen();
    EXPECT_FALSE(Widget().IsCursorShown());

    // Pressed in the middle of 101 pixels and dragged to the end, and past it: 0.75 both times,
    // within one gesture.
    mBuilder->mJournal.clear();
    Press({50, 10});
    EXPECT_TRUE(Widget().IsCursorShown());
    DragTo({50, 10}, {100, 10});
    EXPECT_NEAR(Value(), 0.75f, 1e-4f);
    DragTo({100, 10}, {140, 10});
    EXPECT_NEAR(Value(), 0.75f, 1e-4f);
    EXPECT_EQ(mBuilder->mJournal.front(), "begin P0");
    Release();
    // Back to the centre at once, the gesture closed; the cursor goes a second later.
    EXPECT_FLOAT_EQ(Value(), 0.5f);
    EXPECT_EQ(mBuilder->mJournal.back(), "end P0");
    EXPECT_TRUE(Widget().IsCursorShown());
    EXPECT_TRUE(UiSession::RunUntil([&] { return !Widget().IsCursorShown(); }, 5s));

    // Presses within 2 % of an end count from that end.
    auto& edge = dynamic_cast<Ribbon&>(*Find("Edge"));
    for (const auto& [x, touch] : {std::pair{1, 0}, std::pair{99, 100}, std::pair{30, 30}})
    {
        Press({x, 50});
        EXPECT_EQ(edge.GetTouchX(), touch) << x;
        Release();
    }

    // Automation to 0.8 shows the cursor at 0.8 of the travel; back to 0.5 it goes after a second.
    ASSERT_TRUE(UiSession::RunUntil([&] { return !edge.IsCursorShown(); }, 5s));
    Widget().GetParameterController(-1)->SetValue(true, 0.8f);
    EXPECT_TRUE(Widget().IsCursorShown());
    EXPECT_EQ(Widget().CursorLeft(), int((100 - 8) * 0.8f));
    Widget().GetParameterController(-1)->SetValue(true, 0.5f);
    EXPECT_TRUE(Widget().IsHideTimerRunning());
    EXPECT_TRUE(UiSession::RunUntil([&] { return !Widget().IsCursorShown(); }, 5s));
}

TEST_F(RibbonWidget, WithoutItsImageTheRibbonIsRefused)
{
    EXPECT_FALSE(BuildElements(R"(<ribbon title="R" param="P0" x="0" y="0" w="100" h="20"/>)"));
    EXPECT_NE(Error().find("Attribute (image) required not defined"), std::string::npos) << Error();
    EXPECT_FALSE(BuildElements(R"(<ribbon title="R" param="P0" image="none.png" x="0" y="0" w="100" h="20"/>)"));
    EXPECT_NE(Error().find("Can't find image none.png for ribbon R"), std::string::npos) << Error();
}

namespace
{

// P0 the pattern (17 bytes), P1 the length (value texts 4, 8, 12, 16), P2 a plain parameter.
class RhythmicPattern : public PatternEditors
{
protected:
    RhythmicPattern()
    {
        mParams[0] = {"P0", {}, 0, 0.0f, std::string(17, '\0')};
        mParams[1] = {"P1", {"4", "8", "12", "16"}, 0};
        mParams[2] = {"P2", {}, 0, 0.0f};
    }
    // 16 step buttons of 16 x 16 in a row, the last four in a group of their own.
    static std::string Editor(const std::string& inParams, int inButtons = 16)
    {
        std::string xml = R"(<rhythmic-pattern-editor title="E" x="0" y="0" w="340" h="20">)" + inParams;
        const auto button = [](int k) {
            return R"(<button title="B)" + std::to_string(k) + R"(" toggle="1" x=")" + std::to_string(20 * (k % 12)) +
                   R"(" y="0" w="16" h="16" bg-color="FF303030" bg-active-color="FF2E6AB0"/>)";
        };
        for (int k = 0; k < std::min(inButtons, 12); ++k)
            xml += button(k);
        if (inButtons > 12)
        {
            xml += R"(<smartcomponent title="Group" x="240" y="0" w="100" h="20">)";
            for (int k = 12; k < inButtons; ++k)
                xml += button(k);
            xml += "</smartcomponent>";
        }
        return xml + "</rhythmic-pattern-editor>";
    }
    static std::string Params()
    {
        return R"(<multiple_params param="P0" title="pattern"/><multiple_params param="P1" title="length"/>)";
    }
    RhythmicPatternEditor& Widget() { return dynamic_cast<RhythmicPatternEditor&>(*Find("E")); }
    Button& StepButton(int inStep) { return dynamic_cast<Button&>(*Find("B" + std::to_string(inStep))); }
    juce::Point<int> StepCentre(int inStep)
    {
        return mView->getLocalPoint(&StepButton(inStep), StepButton(inStep).getLocalBounds().getCentre());
    }
    std::string& Stored() { return mBuilder->mParams[0].mData; }
    void HostSetsPattern(const std::string& inBytes)
    {
        Stored() = inBytes;
        Widget().ParameterValueChanged(0);
    }
    void HostSetsLength(int inIndex)
    {
        mBuilder->mParams[1].mIndex = inIndex;
        Widget().ParameterValueChanged(1);
    }
    std::string EnabledSteps()
    {
        std::string steps;
        for (int k = 0; k < 16; ++k)
            steps += StepButton(k).isEnabled() ? '1' : '.';
        return steps;
    }
};

} // namespace

TEST_F(RhythmicPattern, TheBlockIsWrittenAndReadBackWithItsLengthAndSteps)
{
    ASSERT_TRUE(BuildElements(Editor(Params()))) << mBuilder->GetLastError();
    ShowOnScreen();
    EXPECT_EQ(Widget().GetAllowedLengths(), (std::vector<uint8_t>{4, 8, 12, 16}));
    EXPECT_EQ(Widget().GetStepButtons().size(), 16u);
    EXPECT_EQ(Widget().GetStepButtons()[13], &StepButton(13));   // found inside the group too

    // The third length: byte 0 becomes 12, written once; steps 0 .. 11 enabled.
    mBuilder->mJournal.clear();
    HostSetsLength(2);
    EXPECT_EQ(mBuilder->mJournal, std::vector<std::string>{"data P0"});
    EXPECT_EQ(uint8_t(Stored()[0]), 12);
    EXPECT_EQ(EnabledSteps(), "111111111111....");
    // The same length again writes nothing.
    mBuilder->mJournal.clear();
    HostSetsLength(2);
    EXPECT_TRUE(mBuilder->mJournal.empty());

    // A click on step 3 (the X server's pointer) writes the 17 bytes with that step on at offset 4.
    Press(StepCentre(3));
    Release();
    ASSERT_TRUE(UiSession::RunUntil([&] { return Stored()[4] == 1; }, 5s));
    EXPECT_EQ(Stored().size(), 17u);
    EXPECT_EQ(std::string(Stored().begin() + 1, Stored().end()), std::string("\0\0\0\1", 4) + std::string(12, '\0'));
    // A pattern of length 4 from the host leaves the 16 steps of the last length choice enabled: a
    // click on step 13 is kept in the widget only, and written with the next write.
    HostSetsLength(3);
    std::string four(17, '\0');
    four[0] = 4;
    HostSetsPattern(four);
    EXPECT_EQ(mBuilder->mParams[1].mIndex, 0);
    mBuilder->mJournal.clear();
    Press(StepCentre(13));
    Release();
    ASSERT_TRUE(UiSession::RunUntil([&] { return Widget().GetBlock()[14] == 1; }, 5s));
    EXPECT_TRUE(mBuilder->mJournal.empty());
    HostSetsLength(2);
    EXPECT_EQ(Stored()[14], 1);
    EXPECT_EQ(EnabledSteps(), "111111111111....");

    // A pattern from the host: its steps shown (a byte of 2 reads off), its length found among the
    // texts, a length no text gives moves the length to its last value.
    std::string pattern(17, '\0');
    pattern[0] = 12;
    pattern[1] = 1;
    pattern[2] = 2;
    pattern[6] = 1;
    HostSetsPattern(pattern);
    EXPECT_TRUE(StepButton(0).GetToggleState());
    EXPECT_FALSE(StepButton(1).GetToggleState());
    EXPECT_TRUE(StepButton(5).GetToggleState());
    EXPECT_EQ(mBuilder->mParams[1].mIndex, 2);
    EXPECT_EQ(EnabledSteps(), "111111111111....");   // a pattern does not change what is enabled
    pattern[0] = 7;
    HostSetsPattern(pattern);
    EXPECT_EQ(mBuilder->mParams[1].mIndex, 3);
}

TEST_F(RhythmicPattern, TheRefusedConfigurationsNameTheirFault)
{
    mParams[3] = {"P3", {"16 steps", "260"}, 0};
    mParams[4] = {"P4", {"4", "sixteen"}, 0};
    const struct
    {
        std::string mParams;
        const char* mError;   // empty: built
    } cases[] = {
        {R"(<multiple_params param="P1" title="length"/>)", "E: Missing required parameter pattern."},
        {R"(<multiple_params param="P2" title="pattern"/><multiple_params param="P1" title="length"/>)",
         "[RhythmicPatternEditor] E: needs to have a data parameter"},
        {R"(<multiple_params param="P0" title="pattern"/>)",
         "[RhythmicPatternEditor] E: needs to have a discrete parameter for the pattern length"},
        {R"(<multiple_params param="P0" title="pattern"/><multiple_params param="P4" title="length"/>)",
         "[RhythmicPatternEditor] E: the length parameter must have integer discrete values"},
        {R"(<multiple_params param="P0" title="pattern"/><multiple_params param="P1" title="steps"/>)",
         "E : unsupported parameter steps"},
        {R"(<multiple_params param="P0" title="pattern"/><multiple_params param="P3" title="length"/>)", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mParams);
        const bool built = BuildElements(Editor(c.mParams, 4));
        if (*c.mError == '\0')
        {
            ASSERT_TRUE(built) << Error();
            EXPECT_EQ(Widget().GetAllowedLengths(), (std::vector<uint8_t>{16, 4}));
        }
        else
        {
            EXPECT_FALSE(built);
            EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
        }
    }
}
