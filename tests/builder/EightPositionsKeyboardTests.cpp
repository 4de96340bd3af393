// The eight-position keyboard as the builder creates it from the installed pictures (C 48 to C 60,
// drawn at 200 % and scaled to its width) and from folders of its own: the refusals, the positions
// that follow the key parameters and their neighbours, the velocities of white and black keys,
// presses and glissandi with the private X server's pointer, and a picture.
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/EightPositionsKeyboard.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace
{

class EightPositionKeyboards : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    EightPositionKeyboards()
    {
        Corvane::Test::UseBuiltContent();
        CorvaneImageManager::GetInstance()->SetSizeConstant("200");
        for (uint32_t id = 0; id < 13; ++id)
            mParams[id] = {"K" + std::to_string(id), {}, 0, 0.0f, {}};
        mParams[30] = {"Mode", {"Off", "On"}, 0, 0.0f, {}};
    }
    // The installed keyboard is 8 white keys of 40 pixels: 320 x 220 at 200 %, shown at half.
    bool BuildKeyboard(const std::string& inAttributes, int inHeight = 110)
    {
        return Build(R"(<gui><components x="0" y="0" w="400" h="300">)"
                     R"(<eight-positions-keyboard title="Kb" x="0" y="0" w="160" h=")" +
                     std::to_string(inHeight) + R"(" )" + inAttributes + "/></components></gui>");
    }
    static std::string Installed() { return R"(img-path="eight-keys/__SIZE__" midi-first="48" nb-keys="13" param="K0")"; }
    EightPositionsKeyboard& Widget() { return dynamic_cast<EightPositionsKeyboard&>(*Find("Kb")); }
    EightPositionsKeyboardKey& Upper(uint32_t inNote) { return *Widget().GetKeys().at(inNote).mUpper; }
    EightPositionsKeyboardKey& Lower(uint32_t inNote) { return *Widget().GetKeys().at(inNote).mLower; }
    void SetNote(uint32_t inNote, float inValue)
    {
        Upper(inNote).GetParameterController(int32_t(inNote - 48))->SetValue(true, inValue);
    }
    // The file number (1..8) each part of the notes shows.
    Strings Positions(const std::vector<uint32_t>& inNotes)
    {
        Strings shown;
        for (const uint32_t note : inNotes)
        {
            std::string text = std::to_string(note) + ":" + std::to_string(Upper(note).GetPosition() + 1);
            if (Widget().GetKeys().at(note).mLower != nullptr)
                text += "/" + std::to_string(Lower(note).GetPosition() + 1);
            shown.push_back(text);
        }
        return shown;
    }
    // A press at points given in the keyboard's own pixels, moved, released; the writes it made
    // (each one edit gesture).
    Strings Gesture(const std::vector<juce::Point<int>>& inPoints)
    {
        mBuilder->mJournal.clear();
        std::vector<juce::Point<int>> points;
        for (const juce::Point<int>& at : inPoints)
            points.push_back(Widget().localPointToGlobal(at));
        PointerGesture(points);
        Strings writes;
        for (const std::string& line : mBuilder->mJournal)
            if (line.rfind("begin", 0) != 0 && line.rfind("end", 0) != 0)
                writes.push_back(line);
        EXPECT_EQ(mBuilder->mJournal.size(), writes.size() * 3);
        return writes;
    }
};

} // namespace

TEST_F(EightPositionKeyboards, PartsStandWhereTheirPicturesSayAndFollowTheirNeighbours)
{
    ASSERT_TRUE(BuildKeyboard(Installed())) << mBuilder->GetLastError();
    ASSERT_EQ(Widget().GetKeys().size(), 13u);
    EXPECT_EQ(Widget().GetTotalWidth(), 320);
    // White keys have two parts bound to one parameter, black keys one; parts keep image pixels,
    // the container is scaled to the keyboard's width.
    EXPECT_NE(Widget().GetKeys().at(48).mLower, nullptr);
    EXPECT_EQ(Widget().GetKeys().at(49).mLower, nullptr);
    EXPECT_EQ(Upper(50).getBounds(), juce::Rectangle<int>(40, 0, 40, 220));
    EXPECT_EQ(Upper(49).getBounds(), juce::Rectangle<int>(28, 0, 24, 220));
    EXPECT_EQ(Upper(48).GetParamIdFromIdx(0), Lower(48).GetParamIdFromIdx(0));
    EXPECT_FLOAT_EQ(Widget().GetTransformed().getTransform().mat00, 0.5f);
    // The black key lies over the white keys' upper parts; below it the lower part is hit.
    EXPECT_EQ(Widget().getComponentAt(20, 20), &Upper(49));
    EXPECT_EQ(Widget().getComponentAt(15, 100), &Lower(48));
    EXPECT_EQ(Widget().getComponentAt(5, 20), &Upper(48));

    const std::vector<uint32_t> notes{48, 49, 50, 52, 53};
    EXPECT_EQ(Positions(notes), (Strings{"48:1/1", "49:1", "50:1/1", "52:1/1", "53:1/1"}));
    struct Step
    {
        uint32_t mNote;
        float mValue;
        Strings mShown;
    };
    for (const Step& step : std::vector<Step>{
             // C on: C down, D shows the white key on its left down.
             {48, 0.5f, {"48:2/2", "49:1", "50:5/5", "52:1/1", "53:1/1"}},
             // C# as well: D has both neighbours down; the black key keeps its own two pictures.
             {49, 0.01f, {"48:2/2", "49:2", "50:7/7", "52:1/1", "53:1/1"}},
             // E on: F, its white neighbour without a black key between, shows it.
             {52, 1.0f, {"48:2/2", "49:2", "50:7/7", "52:2/2", "53:5/5"}},
             {48, 0.0f, {"48:1/1", "49:2", "50:3/3", "52:2/2", "53:5/5"}},
             {49, 0.0f, {"48:1/1", "49:1", "50:1/1", "52:2/2", "53:5/5"}},
         })
    {
        SetNote(step.mNote, step.mValue);
        EXPECT_EQ(Positions(notes), step.mShown) << step.mNote << " " << step.mValue;
    }
    SetNote(52, 0.0f);
    for (const uint32_t note : {48u, 53u, 57u})
        SetNote(note, 0.8f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder",
                                              "eight-positions-keyboard-chord"));
}

TEST_F(EightPositionKeyboards, BadFoldersAndAttributesAreRefused)
{
    const auto folder = [&](const std::string& inName, const Strings& inFiles) {
        Write("bad8/" + inName + "/info.txt", "");
        for (const std::string& file : inFiles)
            Write("bad8/" + inName + "/" + file, "");
        return R"(img-path="bad8/)" + inName + R"(" param="K0" )";
    };
    struct Row
    {
        std::string mAttributes;
        std::string mError;   // empty: built
    };
    for (const Row& row : std::vector<Row>{
             {folder("one", {"key_60/upper_pos_1_x_0.png", "key_60/lower_pos_1_x_0.png", "key_60/pos_2_x_0.png"}) +
                  R"(midi-first="60" nb-keys="1")",
              ""},
             // A key folder outside the range is not read, even with bad names.
             {folder("range", {"key_60/pos_1_x_0.png", "key_65/nonsense.png"}) + R"(midi-first="60" nb-keys="1")", ""},
             {folder("name", {"key_60/upper_1_x_0.png"}) + R"(midi-first="60" nb-keys="1")",
              "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
             {folder("number", {"key_60/pos_1_x_left.png"}) + R"(midi-first="60" nb-keys="1")", "is not a number"},
             {folder("position", {"key_60/pos_9_x_0.png"}) + R"(midi-first="60" nb-keys="1")", "outside 1..8"},
             {folder("count", {"key_60/pos_1_x_0.png", "key_61/pos_1_x_0.png"}) + R"(midi-first="60" nb-keys="3")",
              "Nb keys in xml (3) is different of nb resources files (2)"},
             {R"(img-path="bad8/none" param="K0" midi-first="60" nb-keys="1")", "key pictures not found: bad8/none"},
             {R"(param="K0" midi-first="60" nb-keys="1")", "Attribute (img-path) required not defined"},
             {R"(img-path="eight-keys/__SIZE__" param="K0" midi-first="48")", "Attribute (nb-keys) required not defined"},
             {R"(img-path="eight-keys/__SIZE__" midi-first="48" nb-keys="13" param="Mode")",
              "Do not use a discrete parameter for EightPositionsKeyboard keys"},
         })
    {
        EXPECT_EQ(BuildKeyboard(row.mAttributes), row.mError.empty()) << row.mAttributes;
        if (!row.mError.empty())
        {
            EXPECT_NE(mBuilder->GetLastError().find(row.mError), std::string::npos) << mBuilder->GetLastError();
        }
    }
}

TEST_F(EightPositionKeyboards, PressesWriteTheirVelocityAndADragPlaysTheKeysItCrosses)
{
    ASSERT_TRUE(BuildKeyboard(Installed())) << mBuilder->GetLastError();
    ShowOnScreen();
    // A white key: the press's height over the part's (110 pixels shown): 55 is half.
    EXPECT_EQ(Gesture({{10, 55}}), (Strings{"K0 0.496", "K0 0"}));
    EXPECT_EQ(Gesture({{10, 0}}), (Strings{"K0 0.00787", "K0 0"}));
    // A black key over the part its body covers, measured from its picture at the first press
    // (130 of 220 rows): 33 of 65 shown is just over half.
    EXPECT_EQ(Gesture({{20, 33}}), (Strings{"K1 0.504", "K1 0"}));
    EXPECT_NEAR(Widget().GetBlackKeyRatio(), 130.0f / 220.0f, 1e-6f);
    // A drag along the front of the white keys from C over D to E, each in turn at the height of
    // the pointer on the key it enters; the release switches off the last one.
    EXPECT_EQ(Gesture({{10, 100}, {30, 100}, {50, 100}}),
              (Strings{"K0 0.906", "K0 0", "K2 0.906", "K2 0", "K4 0.906", "K4 0"}));
    // Back and forth inside C: no note again; out of the keyboard: the note sounding is released.
    EXPECT_EQ(Gesture({{10, 100}, {12, 100}, {8, 100}, {200, 100}}), (Strings{"K0 0.906", "K0 0"}));
    EXPECT_FALSE(Upper(48).GetToggleState());
}

TEST_F(EightPositionKeyboards, AGivenBlackKeyHeightSetsTheRatioWithoutMeasuring)
{
    ASSERT_TRUE(BuildKeyboard(Installed() + R"( black-key-height="66")", 110)) << mBuilder->GetLastError();
    EXPECT_FLOAT_EQ(Widget().GetBlackKeyRatio(), 0.6f);
    int y = 33, h = 110;
    EXPECT_EQ(Widget().ComputeVelocity(1, false, y, h), 63u);
    EXPECT_EQ(Widget().ComputeVelocity(1, true, y, h), 38u);
    EXPECT_EQ(Widget().ComputeVelocity(0, false, y, h), 38u);
}
