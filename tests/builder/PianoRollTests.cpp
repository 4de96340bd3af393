// The step piano roll (data and float flavours) and the piano ruler built from documents and used
// with the private X server's pointer: notes added by clicks, moved and resized by drags, deleted
// by a right click, a note's first parameter dragged by its top strip, each gesture one edit of
// every parameter it writes; the float flavour's parameters written and read per column; the
// ruler scrolling and zooming its grid's view.
#include "jucecorvanelib/src/widgets/PianoRoll.h"
#include "jucecorvanelib/src/widgets/PianoRollWithFloatParams.h"
#include "jucecorvanelib/src/widgets/PianoRuler.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TestParam;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

class PianoRollEditing : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    PianoRoll& Roll() { return dynamic_cast<PianoRoll&>(*Find("Roll")); }
    // Every parameter a gesture wrote had one edit: its begin, its writes, its end.
    static bool OneEditEach(const std::vector<std::string>& inJournal)
    {
        std::map<std::string, int> open;
        bool ok = !inJournal.empty();
        for (const std::string& line : inJournal)
        {
            if (line.rfind("begin ", 0) == 0)
                ok &= open[line.substr(6)]++ == 0;
            else if (line.rfind("end ", 0) == 0)
                ok &= --open[line.substr(4)] == 0;
            else
            {
                const std::string name = line.rfind("data ", 0) == 0 ? line.substr(5) : line.substr(0, line.find(' '));
                ok &= open[name] == 1;
            }
        }
        return ok;
    }
    void ShowAndMove(juce::Point<int> inAt)
    {
        ShowOnScreen();
        Move(inAt);
    }
    // The pointer arrives at the point from beside it (the hover test runs on every move).
    void Move(juce::Point<int> inLocal)
    {
        for (const juce::Point<int> local : {inLocal + juce::Point<int>(2, 1), inLocal})
        {
            const juce::Point<int> at = Roll().localPointToGlobal(local);
            ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
            UiSession::RunFor(30ms);
        }
    }
    std::vector<std::string> Click(juce::Point<int> inLocal, const char* inButton = "1")
    {
        Move(inLocal);
        mBuilder->mJournal.clear();
        EXPECT_TRUE(Corvane::Test::XdoTool({"click", inButton}));
        UiSession::RunUntil([&] { return !mBuilder->mJournal.empty(); }, 3s);
        UiSession::RunFor(30ms);
        return mBuilder->mJournal;
    }
    std::vector<std::string> Drag(juce::Point<int> inFrom, juce::Point<int> inTo)
    {
        Move(inFrom);
        return PointerGesture(DragPoints(Roll(), inFrom, inTo));
    }
};

// Four rows by eight steps of 40 x 20 pixels; the grids are data parameters P3 to P5.
class DataPianoRoll : public PianoRollEditing
{
protected:
    DataPianoRoll()
    {
        mParams[0] = {"P0"};
        mParams[1] = {"P1", std::vector<std::string>(8, "s"), 0};
        mParams[2] = {"P2"};
        for (uint32_t id : {3u, 4u, 5u})
            mParams[id] = {"P" + std::to_string(id), {}, 0, 0.0f, std::string(4 * 8 * 4, '\0')};
        mParams[6] = {"P6", std::vector<std::string>(8, "l"), 7};
    }
    void Load()
    {
        ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <pianoroll title="Roll" x="0" y="0" w="320" h="80" rows-count="4" steps-count="8" param1-default-val="0.5"
                steps-color="FF3A8FD8" bg-dark="FF2C3038" bg-light="FF343842" lines-color="FF22252B"
                col-inactive-color="A0101214" edited-note-color="FFFFC040" color-key-rows="1">
              <multiple_params param="P0" title="IsRunning"/><multiple_params param="P1" title="PositionPointerCurrentStep"/>
              <multiple_params param="P2" title="PositionPointerInStep"/><multiple_params param="P3" title="SequencerState"/>
              <multiple_params param="P4" title="SequencerParam1State"/><multiple_params param="P5" title="SequencerParam2State"/>
              <multiple_params param="P6" title="TrackLength"/>
            </pianoroll></components></gui>)"))
            << mBuilder->GetLastError();
        Roll().ParameterValueChanged(6);
    }
    float Cell(uint32_t inId, int inRow, int inStep) const
    {
        float value = 0.0f;
        std::memcpy(&value, mBuilder->mParams.at(inId).mData.data() + 4 * (inRow * 8 + inStep), 4);
        return value;
    }
    // The note grid as text: a digit the length at the start cell, '.' empty.
    std::string Notes() const
    {
        std::string text;
        for (int r = 0; r < 4; ++r)
        {
            text += r > 0 ? "|" : "";
            for (int s = 0; s < 8; ++s)
                text += Cell(3, r, s) > 0.0f ? char('0' + int(Cell(3, r, s))) : '.';
        }
        return text;
    }
};

} // namespace

TEST_F(DataPianoRoll, NotesAreAddedMovedResizedAndDeletedWithThePointer)
{
    Load();
    ShowAndMove({100, 30});
    // A click on an empty cell adds a one-step note: every grid and the track length written once.
    std::vector<std::string> journal = Click({100, 30});
    EXPECT_EQ(Notes(), "........|..1.....|........|........");
    EXPECT_TRUE(OneEditEach(journal)) << ::testing::PrintToString(journal);
    EXPECT_FLOAT_EQ(Cell(4, 1, 2), 0.5f);
    // Its middle moves it two steps right and a row down; its right edge takes its end to step 6;
    // its left edge its start to step 2.
    journal = Drag({100, 30}, {180, 50});
    EXPECT_EQ(Notes(), "........|........|....1...|........");
    EXPECT_TRUE(OneEditEach(journal));
    journal = Drag({195, 50}, {275, 50});
    EXPECT_EQ(Notes(), "........|........|....3...|........");
    EXPECT_TRUE(OneEditEach(journal));
    journal = Drag({165, 50}, {85, 50});
    EXPECT_EQ(Notes(), "........|........|..5.....|........");
    EXPECT_TRUE(OneEditEach(journal));
    // The top strip of a note drags its first parameter (0.004 a pixel) over every cell it covers.
    journal = Drag({100, 42}, {100, 62});
    EXPECT_FLOAT_EQ(Cell(4, 2, 2), 0.5f - 20 * 0.004f);
    EXPECT_FLOAT_EQ(Cell(4, 2, 6), 0.5f - 20 * 0.004f);
    EXPECT_EQ(Notes(), "........|........|..5.....|........");
    EXPECT_TRUE(OneEditEach(journal));

    // The playback line of the running sequencer, the track length at six steps; the picture.
    Click({300, 70});
    mBuilder->mParams[0].mValue = 1.0f;
    Roll().ParameterValueChanged(0);
    mBuilder->mParams[1].mIndex = 3;
    Roll().ParameterValueChanged(1);
    mBuilder->mParams[2].mValue = 0.5f;
    Roll().ParameterValueChanged(2);
    mBuilder->mParams[6].mIndex = 5;
    Roll().ParameterValueChanged(6);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "700", "700"}));
    UiSession::RunFor(60ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Roll()), "builder", "piano-roll", {16, 0.01}));

    // A right click deletes the note under it.
    Click({150, 50}, "3");
    EXPECT_EQ(Notes(), "........|........|........|.......1");
}

TEST_F(DataPianoRoll, RefusedDocuments)
{
    mParams[7] = {"Small", {}, 0, 0.0f, std::string(16, '\0')};
    const std::pair<std::string, std::string> cases[] = {
        {R"(<multiple_params param="P0" title="IsRunning"/>)",
         "Piano Roll : unable to find mandatory parameter(s) : IsRunning, PositionPointerCurrentStep, "
         "PositionPointerInStep, SequencerState"},
        {R"(<multiple_params param="P0" title="IsRunning"/><multiple_params param="P1" title="PositionPointerCurrentStep"/>
            <multiple_params param="P2" title="PositionPointerInStep"/><multiple_params param="Small" title="SequencerState"/>)",
         "Piano Roll : Parameter SequencerState expected size is 128"},
        {R"(<multiple_params param="P0" title="Playing"/>)", "Roll : unsupported parameter Playing"},
    };
    for (const auto& [params, error] : cases)
    {
        EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><pianoroll title="Roll" x="0" y="0" w="320" h="80"
            rows-count="4" steps-count="8">)" + params + "</pianoroll></components></gui>"));
        EXPECT_EQ(Error(), error);
    }
}

namespace
{
// Twelve rows (notes 0 to 11) by four steps of two voices, 40 x 10 pixels a cell.
class FloatPianoRoll : public PianoRollEditing
{
protected:
    FloatPianoRoll()
    {
        PianoRollWithFloatParams::ParamsIdx indices;
        mNames = PianoRollWithFloatParams::RoleNames(4, 2, indices);
        mIndices = indices;
        for (uint32_t k = 0; k < mNames.size(); ++k)
        {
            TestParam param{mNames[k]};
            if (k >= indices.mPitch && k < indices.mLength)
                param.mValues.assign(13, "p");
            else if (k >= indices.mLength && k < indices.mVelocity)
                param.mValues.assign(128, "l");
            else if (k == indices.mTrackLength)
                param = {mNames[k], std::vector<std::string>(4, "t"), 3};
            else if (k == indices.mOnOff)
                param.mValue = 1.0f;
            mParams[100 + k] = param;
        }
    }
    void Load()
    {
        std::string params;
        for (const std::string& name : mNames)
            params += R"(<multiple_params param=")" + name + R"(" title=")" + name + R"("/>)";
        ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
            <pianoroll title="Roll" x="0" y="0" w="160" h="120" param-type="float" rows-count="12" steps-count="4"
                max-steps-per-column="2" param2-default-val="0.75">)" + params + "</pianoroll></components></gui>"))
            << mBuilder->GetLastError();
    }
    TestParam& Param(const std::string& inName)
    {
        const size_t k = size_t(std::find(mNames.begin(), mNames.end(), inName) - mNames.begin());
        return mBuilder->mParams.at(uint32_t(100 + k));
    }
    void Changed(const std::string& inName)
    {
        const size_t k = size_t(std::find(mNames.begin(), mNames.end(), inName) - mNames.begin());
        Roll().ParameterValueChanged(int32_t(100 + k));
    }
    std::vector<std::string> mNames;
    PianoRollWithFloatParams::ParamsIdx mIndices;
};
} // namespace

TEST_F(FloatPianoRoll, AClickWritesTheStepsVoicesAndAColumnIsReadFromItsParameters)
{
    Load();
    ShowAndMove({60, 35});
    // Row 3 is note 8: voice 0 of step 1 gets pitch 8, one step (length index 1), the default
    // velocity, and the step is on; the voices without a note are reset to "no note" (index 12).
    const std::vector<std::string> journal = Click({60, 35});
    EXPECT_EQ(Param("Pitch_S1_I0").mIndex, 8);
    EXPECT_EQ(Param("Length_S1_I0").mIndex, 1);
    EXPECT_FLOAT_EQ(Param("Velocity_S1_I0").mValue, 0.75f);
    EXPECT_FLOAT_EQ(Param("StepState_S1").mValue, 1.0f);
    EXPECT_EQ(Param("Pitch_S1_I1").mIndex, 12);
    EXPECT_EQ(Param("Pitch_S0_I0").mIndex, 12);
    EXPECT_FLOAT_EQ(Param("StepState_S0").mValue, 0.0f);
    EXPECT_TRUE(OneEditEach(journal)) << ::testing::PrintToString(journal);

    // A column follows its parameters: note 4 for two steps on voice 1 of step 2; the voice of a
    // step that is off is ignored.
    Param("Pitch_S2_I1").mIndex = 4;
    Param("Length_S2_I1").mIndex = 1;
    Param("StepState_S2").mValue = 1.0f;
    Changed("StepState_S2");
    EXPECT_FLOAT_EQ(Roll().GetGrid().Length(7, 2), 2.0f);
    Param("Pitch_S3_I0").mIndex = 2;
    Changed("Pitch_S3_I0");
    EXPECT_FLOAT_EQ(Roll().GetGrid().Length(9, 3), 0.0f);
    // A second note in step 1 is voice 1 (voices count from the lowest note).
    Click({60, 15});
    EXPECT_EQ(Param("Pitch_S1_I0").mIndex, 8);
    EXPECT_EQ(Param("Pitch_S1_I1").mIndex, 10);
}

TEST_F(PianoRollEditing, TheRulerScrollsAndZoomsItsGridsView)
{
    ASSERT_TRUE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH">
        <pianoruler title="Roll" x="0" y="0" w="64" h="256" zoomable-comp="Zoom" white-keys-color="FFE8E8E8"
            black-keys-color="FF202020" text-color="FF404040" font-size="9" border-color="FF808080"/>
        <zoomablecomponent title="Zoom" x="64" y="0" w="200" h="256" attached_comp="Grid">
          <smartcomponent title="Grid" x="0" y="0" w="200" h="1024" is-resizing="0" check-bounds="0"/>
        </zoomablecomponent></components></gui>)"))
        << mBuilder->GetLastError();
    auto& zoomable = dynamic_cast<ZoomableComponent&>(*Find("Zoom"));
    auto& ruler = dynamic_cast<PianoRuler&>(*Find("Roll"));
    zoomable.UpdateLayout();
    ShowOnScreen();
    // A drag up of 40 pixels takes the view 40 pixels further down the grid.
    PointerGesture(DragPoints(ruler, {32, 200}, {32, 160}));
    EXPECT_EQ(zoomable.GetViewport().getViewPosition().y, 40);
    // A drag right zooms: 10 pixels give a grid a tenth taller, a drag left never makes it shorter
    // than the view.
    const int before = Find("Grid")->getHeight();
    PointerGesture(DragPoints(ruler, {10, 100}, {20, 100}));
    EXPECT_NEAR(Find("Grid")->getHeight(), before * 1.1, before * 0.02);
    PointerGesture(DragPoints(ruler, {40, 100}, {0, 100}));
    PointerGesture(DragPoints(ruler, {40, 100}, {0, 100}));
    EXPECT_GE(Find("Grid")->getHeight(), zoomable.getHeight());

    // Names: C3 is note 60, the hovered note's name hides the C it covers.
    EXPECT_EQ(PianoRuler::NoteLabel(60), "C3");
    EXPECT_EQ(PianoRuler::NoteLabel(0), "C-2");
    EXPECT_EQ(PianoRuler::NoteLabel(127), "G8");
    ruler.SetHoveredNote(62);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(ruler), "builder", "piano-ruler", {16, 0.01}));
}
