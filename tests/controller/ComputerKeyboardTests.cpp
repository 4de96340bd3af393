// The computer keyboard of the editor inside the standalone application, over the instrument's
// keyboard-note parameters: the letters play notes through those parameters (the host sees each
// as one edit), the octave keys move the notes and release the held ones, a repeating key sends
// no second note, modifiers and a plug-in's editor leave the keys alone, and notes end when their
// key goes up or all at once.

#include "ControllerTestUtils.h"

#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/ComputerKeyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace ControllerTest;
using Corvane::VodizivUdo::ComputerKeyboard;
namespace ReservedSlot = Corvane::VodizivUdo::ReservedSlot;

namespace
{

class ComputerKeys : public Corvane::Test::UiTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        const auto first = Controller().GetReservedSlotParamId(ReservedSlot::kKeyboardNote1, 0);
        ASSERT_TRUE(first);
        mFirstNote = *first;
        mInstance.mHost->TakeEdits();
    }
    void TearDown() override { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }

    Corvane::VodizivUdo::BaseController& Controller() { return *mInstance.mController; }

    // The notes the host heard since the last call, as "+48" (on) and "-48" (off), each as one
    // edit (begin, value, end).
    std::vector<std::string> Notes()
    {
        std::vector<std::string> notes;
        std::string kinds;
        for (const auto& edit : mInstance.mHost->TakeEdits())
        {
            if (edit.id < mFirstNote || edit.id >= mFirstNote + 128)
                continue;
            kinds += edit.kind;
            if (edit.kind == 'p')
                notes.push_back((edit.value > 0.0 ? "+" : "-") + std::to_string(edit.id - mFirstNote));
        }
        std::string gestures;
        for (size_t i = 0; i < notes.size(); ++i)
            gestures += "bpe";
        EXPECT_EQ(kinds, gestures);
        return notes;
    }

    ControllerInstance mInstance;
    uint32_t mFirstNote = 0;
    std::set<int> mDown;   // the keys held, as the toolkit would tell
};

using Heard = std::vector<std::string>;

} // namespace

TEST_F(ComputerKeys, LettersPlayNotesAndTheOctaveKeysMoveThem)
{
    ComputerKeyboard keyboard(Controller(), true, [this](int inCode) { return mDown.count(inCode) != 0; });
    EXPECT_TRUE(keyboard.KeyDown('a'));
    EXPECT_TRUE(keyboard.KeyDown('a'));   // repeating: nothing more
    EXPECT_TRUE(keyboard.KeyDown('L'));
    EXPECT_EQ(Notes(), (Heard{"+48", "+62"}));
    EXPECT_NEAR(Controller().FindParameter(mFirstNote + 48)->GetValue().GetFloat(), 100.0f / 127.0f, 1e-7);
    EXPECT_FALSE(keyboard.KeyDown('q'));
    EXPECT_FALSE(keyboard.KeyDown(-1));

    // One key up: only its note ends.
    mDown = {'a'};
    keyboard.KeyStateChanged(true);
    EXPECT_TRUE(Notes().empty());
    keyboard.KeyStateChanged(false);
    EXPECT_EQ(Notes(), (Heard{"-62"}));

    // An octave up releases the held note first; its key going up then sends nothing.
    EXPECT_TRUE(keyboard.KeyDown('x'));
    EXPECT_EQ(keyboard.GetOctave(), 1);
    EXPECT_EQ(Notes(), (Heard{"-48"}));
    mDown.clear();
    keyboard.KeyStateChanged(false);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(keyboard.KeyDown('w'));
    EXPECT_EQ(Notes(), (Heard{"+61"}));
    keyboard.ReleaseAllKeys();
    EXPECT_EQ(Notes(), (Heard{"-61"}));

    // The octave stays within -3 and +2; beyond, the octave keys are not the keyboard's.
    EXPECT_TRUE(keyboard.KeyDown('X'));
    EXPECT_FALSE(keyboard.KeyDown('x'));
    EXPECT_EQ(keyboard.GetOctave(), 2);
    EXPECT_TRUE(keyboard.KeyDown('k'));
    EXPECT_EQ(Notes(), (Heard{"+84"}));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(keyboard.KeyDown('z'));
    EXPECT_FALSE(keyboard.KeyDown('z'));
    EXPECT_EQ(keyboard.GetOctave(), -3);
    EXPECT_TRUE(keyboard.KeyDown('a'));
    EXPECT_EQ(Notes(), (Heard{"-84", "+12"}));

    keyboard.ReleaseAllKeys();
    EXPECT_EQ(Notes(), (Heard{"-12"}));
}

TEST_F(ComputerKeys, ModifiersAndAPlugInsEditorLeaveTheKeysAlone)
{
    ComputerKeyboard plugin(Controller(), false);
    EXPECT_FALSE(plugin.KeyDown('a'));
    EXPECT_FALSE(plugin.KeyDown('x'));
    EXPECT_EQ(plugin.GetOctave(), 0);
    ComputerKeyboard standalone(Controller(), true, [](int) { return false; });
    for (const auto modifier : {juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                juce::ModifierKeys::altModifier})
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(modifier);
        EXPECT_FALSE(standalone.KeyDown('a')) << modifier;
        EXPECT_FALSE(standalone.KeyDown('x')) << modifier;
    }
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    EXPECT_EQ(standalone.GetOctave(), 0);
    EXPECT_TRUE(Notes().empty());
}
