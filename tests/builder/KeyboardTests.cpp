// The on-screen soft keyboard as the builder creates it, over continuous test parameters (one per
// key): the keys spread over the width from the templates, the refusals, presses that write
// their velocity in one gesture each, glissandi and releases with the private X server's pointer,
// keys lit by their parameters and the start-note offset, and a picture.
#include "jucecorvanelib/src/widgets/SoftKeyboard.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <chrono>

using namespace Corvane::JuceCorvaneLib;
using Strings = std::vector<std::string>;

namespace
{

class SoftKeys : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    SoftKeys()
    {
        for (uint32_t id = 0; id < 16; ++id)
            mParams[id] = {"K" + std::to_string(id), {}, 0, 0.0f, {}};
    }
    // A keyboard "Keys" of the width and the attributes over white keys of 30 x 60 and black ones
    // of 20 x 36; no template when inTemplates is false.
    bool BuildKeys(int inWidth, const std::string& inAttributes, bool inTemplates = true,
                   const std::string& inBlackElement = "ibutton")
    {
        std::string xml = R"(<gui><components x="0" y="0" w="400" h="300"><soft-keyboard title="Keys" param="K0" x="10" y="10" w=")" +
                          std::to_string(inWidth) + R"(" h="60" )" + inAttributes + ">";
        if (inTemplates)
            xml += R"(<ibutton title="Keys White Key Template" x="0" y="0" w="30" h="60" bg-color="FFE6E9EF" active-bg-color="FF6FB7FF" border="1" border-color="FF3A4150" border-thickness="1"/>)"
                   "<" + inBlackElement + R"( title="Keys Black Key Template" x="0" y="0" w="20" h="36" bg-color="FF1E222A" active-bg-color="FF2E6AB0"/>)";
        return Build(xml + "</soft-keyboard></components></gui>");
    }
    void SetOffset(int inOffset)
    {
        SoftKeyboard& keyboard = Keyboard();
        if (keyboard.FindSlot("SetStartNoteOffset") == nullptr)
            ASSERT_TRUE(keyboard.RegisterSlotImpl("SetStartNoteOffset"));
        boost::any_cast<std::function<void(int)>>(keyboard.FindSlot("SetStartNoteOffset")->value)(inOffset);
    }
    SoftKeyboard& Keyboard() { return dynamic_cast<SoftKeyboard&>(*Find("Keys")); }
    std::string Geometry()
    {
        std::string text;
        for (int i = 0; i < Keyboard().GetKeyCount(); ++i)
        {
            const juce::Rectangle<int> b = Keyboard().GetKey(i)->getBounds();
            text += (i > 0 ? " " : "") + std::to_string(b.getX()) + "+" + std::to_string(b.getWidth());
        }
        return text;
    }
    std::string Lit()
    {
        std::string text;
        for (int i = 0; i < Keyboard().GetKeyCount(); ++i)
            text += Keyboard().GetKey(i)->GetToggleState() ? '1' : '.';
        return text;
    }
    // The screen point at (x, y) of key i.
    juce::Point<int> On(int inKey, int inX, int inY)
    {
        return Keyboard().GetKey(inKey)->localPointToGlobal(juce::Point<int>(inX, inY));
    }
    // Presses at the first point, moves through the others, releases; what the parameters heard.
    Strings Gesture(const std::vector<juce::Point<int>>& inPoints)
    {
        PointerGesture(inPoints);
        Corvane::Test::UiSession::RunUntil([&] { return Lit().find('1') == std::string::npos; }, std::chrono::seconds(5));
        Strings journal;
        for (const std::string& line : mBuilder->mJournal)
            if (line.rfind("begin", 0) != 0 && line.rfind("end", 0) != 0)
                journal.push_back(line);
        // Every write is one gesture of its own.
        EXPECT_EQ(mBuilder->mJournal.size(), journal.size() * 3);
        return journal;
    }
};

} // namespace

TEST_F(SoftKeys, TheKeysSpreadOverTheWidthFromTheTemplates)
{
    // C D E between 60 and 64 (three white keys of 30 in 101 pixels: gaps of 5.5), stretched or
    // centred; one white key alone; white keys too wide to fit overlap; an offset colours the keys
    // by their notes while the spacing counts the notes without it.
    struct Row
    {
        int mWidth;
        std::string mAttributes;
        std::string mGeometry;
    };
    for (const Row& row : std::vector<Row>{
             {101, R"(nb-keys="5" first-midi-note="60")", "0+30 23+20 35+30 58+20 70+31"},
             {101, R"(nb-keys="5" first-midi-note="60" stretch="0")", "0+30 23+20 35+30 58+20 70+30"},
             {40, R"(nb-keys="2" first-midi-note="60")", "0+30 20+20"},
             {140, R"(nb-keys="8" first-midi-note="64" stretch="0")", "-1+30 27+30 46+20 55+30 74+20 83+30 102+20 111+30"},
             {140, R"(nb-keys="8" first-midi-note="64")", "0+30 28+30 47+20 56+30 75+20 84+30 103+20 112+30"},
             {101, R"(nb-keys="3" first-midi-note="60" start-note-offset="1")", "0+20 0+30 40+20"},
         })
    {
        SCOPED_TRACE(row.mAttributes);
        ASSERT_TRUE(BuildKeys(row.mWidth, row.mAttributes)) << mBuilder->GetLastError();
        EXPECT_EQ(Geometry(), row.mGeometry);
        EXPECT_FALSE(Find("Keys White Key Template")->isVisible());
        EXPECT_FALSE(Find("Keys Black Key Template")->isVisible());
        // Black keys lie over the white ones.
        const auto& children = Keyboard().GetKeysContainer()->getChildren();
        for (int i = 0; i < Keyboard().GetKeyCount(); ++i)
            if (Keyboard().IsBlackKey(i))
                for (int j = 0; j < Keyboard().GetKeyCount(); ++j)
                    if (!Keyboard().IsBlackKey(j))
                        EXPECT_GT(children.indexOf(Keyboard().GetKey(i)), children.indexOf(Keyboard().GetKey(j)));
    }
    ASSERT_TRUE(BuildKeys(101, R"(nb-keys="0" nb-keys-handled="1" first-midi-note="60")")) << mBuilder->GetLastError();
    EXPECT_EQ(Keyboard().GetKeyCount(), 0);
    EXPECT_NE(Keyboard().GetKeysContainer(), nullptr);
}

TEST_F(SoftKeys, BadDeclarationsAreRefused)
{
    struct Row
    {
        std::string mAttributes;
        bool mTemplates;
        std::string mBlack;
        std::string mError;
    };
    for (const Row& row : std::vector<Row>{
             {R"(nb-keys="5")", true, "ibutton", "Keys: Attribute (first-midi-note) required not defined"},
             {R"(first-midi-note="60")", true, "ibutton", "Keys: Attribute (nb-keys) required not defined"},
             {R"(nb-keys="5" first-midi-note="60")", false, "ibutton", "[SmartComponent] Mandatory child Keys White Key Template not found"},
             {R"(nb-keys="5" first-midi-note="60")", true, "smartcomponent",
              "[SmartComponent] Mandatory child Keys Black Key Template was found but didn't have the expected type"},
             {R"(nb-keys="5" nb-keys-handled="0" first-midi-note="60")", true, "ibutton",
              "Init failed, no param id defined for component Keys"},
             {R"(nb-keys="5" nb-keys-handled="-2" first-midi-note="60")", true, "ibutton",
              "Keys: attribute nb-keys-handled is negative: -2"},
         })
    {
        EXPECT_FALSE(BuildKeys(101, row.mAttributes, row.mTemplates, row.mBlack)) << row.mAttributes;
        EXPECT_NE(mBuilder->GetLastError().find(row.mError), std::string::npos) << mBuilder->GetLastError();
    }
}

TEST_F(SoftKeys, APressWritesItsHeightAsVelocityAndADragPlaysTheKeysItCrosses)
{
    // C 48 to E 64 over 300 pixels: white keys of 30 (gaps of 0), black ones of 20.
    ASSERT_TRUE(BuildKeys(300, R"(nb-keys="17" first-midi-note="48")")) << mBuilder->GetLastError();
    ShowOnScreen();
    // The press's height over the key's: near the top of C is quiet, near its bottom loud; the
    // release writes 0.
    EXPECT_EQ(Gesture({On(0, 10, 3)}), (Strings{"K0 0.0472", "K0 0"}));
    EXPECT_EQ(Gesture({On(0, 10, 57)}), (Strings{"K0 0.945", "K0 0"}));
    // On a black key its own height counts (18 of 36: half).
    EXPECT_EQ(Gesture({On(1, 10, 18)}), (Strings{"K1 0.496", "K1 0"}));
    // A drag along the lower part of the white keys, from C over D and E to F: each key the pointer
    // enters sounds (velocity from the height, the starting key's), the one it leaves ends.
    EXPECT_EQ(Gesture({On(0, 15, 50), On(2, 15, 50), On(4, 15, 50), On(5, 15, 50)}),
              (Strings{"K0 0.827", "K0 0", "K2 0.827", "K2 0", "K4 0.827", "K4 0", "K5 0.827", "K5 0"}));
    // Through the upper part, where the black keys win over the white keys beneath them.
    const Strings upper = Gesture({On(0, 5, 10), On(1, 10, 10), On(2, 15, 10)});
    EXPECT_EQ(upper, (Strings{"K0 0.165", "K0 0", "K1 0.276", "K1 0", "K2 0.165", "K2 0"}));
    // Off the keys the note ends; back on a key the next one sounds.
    const juce::Point<int> below = On(3, 10, 80);
    EXPECT_EQ(Gesture({On(2, 15, 50), below, On(4, 15, 50)}), (Strings{"K2 0.827", "K2 0", "K4 0.827", "K4 0"}));
}

TEST_F(SoftKeys, KeysLightWhileTheirParametersAreAboveZeroAndTheOffsetShiftsThem)
{
    ASSERT_TRUE(BuildKeys(210, R"(nb-keys="12" nb-keys-handled="16" first-midi-note="48")")) << mBuilder->GetLastError();
    const auto set = [&](uint32_t inId, float inValue) {
        Keyboard().GetParameterController(int32_t(inId))->SetValue(true, inValue);
    };
    set(4, 0.001f);
    set(7, 0.8f);
    EXPECT_EQ(Lit(), "....1..1....");
    set(7, 0.0f);
    EXPECT_EQ(Lit(), "....1.......");
    // Key i now addresses the parameter i + 2: K4 lights key 2; K14 (beyond the keys) nothing.
    SetOffset(2);
    set(14, 1.0f);
    EXPECT_EQ(Lit(), "..1.........");
    EXPECT_EQ(Keyboard().GetStartNoteOffset(), 2);
    // While no key is lit the offset is only stored.
    set(4, 0.0f);
    SetOffset(0);
    EXPECT_EQ(Lit(), "............");
    set(14, 0.0f);
    set(3, 0.5f);
    EXPECT_EQ(Lit(), "...1........");
}

TEST_F(SoftKeys, APictureOfAnOctaveWithAChordLit)
{
    ASSERT_TRUE(BuildKeys(212, R"(nb-keys="12" first-midi-note="48")")) << mBuilder->GetLastError();
    for (const uint32_t id : {0u, 4u, 7u, 10u})
        Keyboard().GetParameterController(int32_t(id))->SetValue(true, 0.7f);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Keyboard()), "builder", "soft-keyboard-chord"));
}
