// The image keyboard as the builder creates it from the installed key pictures (two octaves from
// C 48, drawn at 200 % and laid out at a quarter) and from folders of its own: the refusals of bad
// picture names and counts, presses that write their velocity, the black keys' doubled height,
// glissandi with the private X server's pointer, the pressed geometry of keys lit by their
// parameters, and a picture.
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/Keyboard.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace
{

class ImageKeyboards : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    ImageKeyboards()
    {
        Corvane::Test::UseBuiltContent();
        CorvaneImageManager::GetInstance()->SetSizeConstant("200");
        for (uint32_t id = 0; id < 25; ++id)
            mParams[id] = {"K" + std::to_string(id), {}, 0, 0.0f, {}};
        mParams[30] = {"Mode", {"Off", "On"}, 0, 0.0f, {}};
    }
    bool BuildKeyboard(const std::string& inAttributes)
    {
        return Build(R"(<gui><components x="0" y="0" w="400" h="300">)"
                     R"(<keyboard title="Kb" x="0" y="0" w="180" h="60" )" +
                     inAttributes + "/></components></gui>");
    }
    static std::string Installed() { return R"(img-path="keyboard/__SIZE__" midi-first="48" nb-keys="25" param="K0" scale-keys-pos-x="0.25")"; }
    Keyboard& Widget() { return dynamic_cast<Keyboard&>(*Find("Kb")); }
    KeyboardKey& Key(uint32_t inNote) { return *Widget().GetKeys().at(inNote).mKey; }
    // A press at a point of the key, moved through the others, released; the writes it made
    // (each one edit gesture).
    Strings Gesture(const std::vector<std::pair<uint32_t, juce::Point<int>>>& inPoints)
    {
        std::vector<juce::Point<int>> points;
        for (const auto& [note, at] : inPoints)
            points.push_back(Key(note).localPointToGlobal(at));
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

TEST_F(ImageKeyboards, TheKeysStandWhereTheirPicturesSay)
{
    ASSERT_TRUE(BuildKeyboard(Installed())) << mBuilder->GetLastError();
    ASSERT_EQ(Widget().GetKeys().size(), 25u);
    EXPECT_FALSE(Widget().HasSplitKeys());
    // Pictures of 48 x 240 for the white keys, 48 apart, and of 28 x 240 for the black keys over
    // the gaps (their lower part transparent), all at a quarter.
    EXPECT_EQ(Key(48).getBounds(), juce::Rectangle<int>(0, 0, 12, 60));
    EXPECT_EQ(Key(50).getBounds(), juce::Rectangle<int>(12, 0, 12, 60));
    EXPECT_EQ(Key(49).getBounds(), juce::Rectangle<int>(8, 0, 7, 60));
    EXPECT_EQ(Key(72).getX(), 14 * 12);
    // Where a black key lies over a white key's picture, the white key's is transparent: the hit
    // test finds the black key there and the white key below it.
    EXPECT_EQ(Widget().getComponentAt(10, 10), &Key(49));
    EXPECT_EQ(Widget().getComponentAt(10, 50), &Key(48));
}

TEST_F(ImageKeyboards, BadPicturesAndCountsAreRefused)
{
    const auto folder = [&](const std::string& inName, const Strings& inFiles) {
        for (const std::string& file : inFiles)
            Write("bad/" + inName + "/" + file, "");
        return R"(img-path="bad/)" + inName + R"(" param="K0" )";
    };
    struct Row
    {
        std::string mAttributes;
        std::string mError;
    };
    for (const Row& row : std::vector<Row>{
             {folder("short", {"readme.txt", "img_up_60_bounds_0.png"}) + R"(midi-first="60" nb-keys="1")",
              "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
             {folder("long", {"key_up_60_bounds_0_40_side.png"}) + R"(midi-first="60" nb-keys="1")",
              "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND_top "},
             {folder("state", {"key_left_60_bounds_0_40.png"}) + R"(midi-first="60" nb-keys="1")",
              "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
             {folder("count", {"key_up_61_bounds_0_40.png", "key_up_72_bounds_0_40.png"}) + R"(midi-first="60" nb-keys="12")",
              "Nb keys in xml (12) is different of nb resources files (1)"},
             {R"(img-path="bad/none" param="K0" midi-first="60" nb-keys="1")", "key pictures not found: bad/none"},
             {R"(param="K0" midi-first="60" nb-keys="1")", "Attribute (img-path) required not defined"},
             {R"(img-path="keyboard/__SIZE__" midi-first="48" nb-keys="25" param="Mode")",
              "Do not use a discrete parameter for Keyboard keys"},
         })
    {
        EXPECT_FALSE(BuildKeyboard(row.mAttributes)) << row.mAttributes;
        EXPECT_NE(mBuilder->GetLastError().find(row.mError), std::string::npos) << mBuilder->GetLastError();
    }
}

TEST_F(ImageKeyboards, PressesWriteTheirVelocityAndADragPlaysTheKeysItCrosses)
{
    ASSERT_TRUE(BuildKeyboard(Installed())) << mBuilder->GetLastError();
    ShowOnScreen();
    // The height of the press over the key's: 30 of 60 on C is half; on C# doubled, 15 of 60 is
    // half too.
    EXPECT_EQ(Gesture({{48, {6, 30}}}), (Strings{"K0 0.496", "K0 0"}));
    EXPECT_EQ(Gesture({{49, {3, 15}}}), (Strings{"K1 0.496", "K1 0"}));
    // A drag along the bottom of the white keys from C over D to E: each one in turn, with the
    // height of the pointer over the key it enters.
    EXPECT_EQ(Gesture({{48, {6, 50}}, {50, {6, 50}}, {52, {6, 50}}}),
              (Strings{"K0 0.827", "K0 0", "K2 0.827", "K2 0", "K4 0.827", "K4 0"}));
}

TEST_F(ImageKeyboards, KeysLitByTheirParametersShowTheirPressedPictures)
{
    ASSERT_TRUE(BuildKeyboard(Installed())) << mBuilder->GetLastError();
    for (const uint32_t id : {0u, 4u, 7u, 10u})
        Key(48 + id).GetParameterController(int32_t(id))->SetValue(true, 0.6f);
    EXPECT_TRUE(Key(48).GetToggleState());
    EXPECT_FALSE(Key(50).GetToggleState());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder", "image-keyboard-chord"));
    Key(48).GetParameterController(0)->SetValue(true, 0.0f);
    EXPECT_FALSE(Key(48).GetToggleState());
}
