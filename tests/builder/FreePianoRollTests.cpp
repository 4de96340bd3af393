// The free piano roll, its velocity lane and its range strip built from a document and played with
// the private X server's pointer: notes drawn by double clicks, moved and resized by drags (each
// gesture one edit of the "Data" parameter), velocities dragged in the lane, a MIDI file loaded
// through the slot, and the refused documents.
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRoll.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreePianoRollRangeDisplay.h"
#include "jucecorvanelib/src/widgets/FreePianoRoll/FreeVelocityRoll.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

// 16 beats of 20 pixels by 16 rows of 10 pixels (pitches 52 to 67), the strip above, the lane below.
class FreePianoRollEditing : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    FreePianoRollEditing()
    {
        mParams[0] = {"Running"};
        mParams[1] = {"Position"};
        mParams[2] = {"Notes", {}, 0, 0.0f, std::string(kFreePianoRollBlobSize, '\0')};
        mParams[3] = {"Length", std::vector<std::string>(16, "l"), 7};
        mParams[4] = {"Scale", std::vector<std::string>(18, "s"), 0};
        mParams[5] = {"Mode", std::vector<std::string>(4, "m"), 0};
    }
    static std::string Document(const std::string& inRollAttributes = R"(rows-count="16" min-midi-note="52" track-max-length="16")",
                                const std::string& inData = "Notes")
    {
        return R"(<gui><components x="0" y="0" w="PW" h="PH">
            <freepianoroll-rangedisplay title="Strip" x="0" y="0" w="320" h="20" bg-color="FF1C1F24" track-max-length="16" free-piano-roll="Roll" range-height="12" selected-notes-height="4" cursor-height="14" cursor-width="8" selected-notes-color="FFFFC040"/>
            <freepianoroll title="Roll" x="0" y="20" w="320" h="160" )" + inRollAttributes + R"( notes-color="FF3A8FD8" bg-dark="FF2C3038" bg-light="FF343842" lines-color="FF22252B" col-inactive-color="A0101214" edited-note-color="FFFFC040">
              <multiple_params param="Running" title="IsRunning"/><multiple_params param="Position" title="CurentPosition"/>
              <multiple_params param=")" + inData + R"(" title="Data"/><multiple_params param="Length" title="TrackLength"/>
              <multiple_params param="Scale" title="Scale"/><multiple_params param="Mode" title="ScaleMode"/>
            </freepianoroll>
            <freevelocityroll title="Lane" x="0" y="180" w="320" h="100" track-max-length="16" free-piano-roll="Roll" notes-color="FF3A8FD8" bg-dark="FF2C3038" bg-light="FF343842" lines-color="FF22252B" col-inactive-color="A0101214" notes-height="10" pretty-alpha="1" pretty-alpha-amount="0.3">
              <multiple_params param="Running" title="IsRunning"/><multiple_params param="Position" title="CurentPosition"/>
              <multiple_params param="Length" title="TrackLength"/>
            </freevelocityroll></components></gui>)";
    }
    FreePianoRoll& Roll() { return dynamic_cast<FreePianoRoll&>(*Find("Roll")); }
    FreeVelocityRoll& Lane() { return dynamic_cast<FreeVelocityRoll&>(*Find("Lane")); }
    void Load()
    {
        ASSERT_TRUE(Build(Document())) << mBuilder->GetLastError();
        Roll().ParameterValueChanged(3);
        Lane().ParameterValueChanged(3);
        ShowOnScreen();
    }
    // A point of the roll at a beat and in the middle of a pitch's row, in screen pixels.
    juce::Point<int> At(float inBeat, int inPitch)
    {
        return Roll().localPointToGlobal(juce::Point<float>(inBeat * 20.0f, 160.0f - (float(inPitch - 52) + 0.5f) * 10.0f))
            .roundToInt();
    }
    std::vector<std::string> Drag(juce::Point<int> inFrom, juce::Point<int> inTo)
    {
        std::vector<juce::Point<int>> points;
        for (int step = 0; step <= 8; ++step)
            points.push_back(inFrom + (inTo - inFrom) * step / 8);
        return PointerGesture(points);
    }
    void DoubleClick(juce::Point<int> inAt)
    {
        mBuilder->mJournal.clear();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)}));
        UiSession::RunFor(30ms);
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));
        UiSession::RunUntil([&] { return !mBuilder->mJournal.empty(); }, 3s);
        UiSession::RunFor(30ms);
    }
    FreePianoRollNoteList Stored() const
    {
        const std::string& data = mBuilder->mParams.at(2).mData;
        return ReadNoteBlob(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    }
    std::string Notes() const
    {
        std::string text;
        for (const FreePianoRollNote& note : Stored())
        {
            char one[48];
            std::snprintf(one, sizeof one, "%s%g+%g@%d/%d", note.IsSelected() ? "*" : "", double(note.mStart),
                          double(note.mLength), int(note.mPitch), int(note.mVelocity));
            text += (text.empty() ? "" : " ") + std::string(one);
        }
        return text;
    }
    static bool OneEdit(const std::vector<std::string>& inJournal)
    {
        return std::count(inJournal.begin(), inJournal.end(), "begin Notes") == 1 &&
               std::count(inJournal.begin(), inJournal.end(), "end Notes") == 1 && !inJournal.empty() &&
               inJournal.front() == "begin Notes" && inJournal.back() == "end Notes";
    }
};

} // namespace

TEST_F(FreePianoRollEditing, NotesAreDrawnMovedAndResizedWithThePointer)
{
    Load();
    // A double click on an empty cell draws a one-beat note there, selected, velocity 100.
    DoubleClick(At(2.5f, 60));
    EXPECT_EQ(Notes(), "*2+1@60/100");
    EXPECT_TRUE(OneEdit(mBuilder->mJournal));

    // The middle of the note moves it: two beats later, two rows up.
    std::vector<std::string> journal = Drag(At(2.5f, 60), At(4.5f, 62));
    EXPECT_EQ(Notes(), "*4+1@62/100");
    EXPECT_TRUE(OneEdit(journal));
    // The right edge lengthens it by three beats, the left edge takes it a beat earlier.
    journal = Drag(At(4.85f, 62), At(7.85f, 62));
    EXPECT_EQ(Notes(), "*4+4@62/100");
    EXPECT_TRUE(OneEdit(journal));
    journal = Drag(At(4.05f, 62), At(3.05f, 62));
    EXPECT_EQ(Notes(), "*3+5@62/100");
    EXPECT_TRUE(OneEdit(journal));

    // A second note, then a rubber band over both selects them; the strip shows their span.
    DoubleClick(At(10.5f, 56));
    EXPECT_EQ(Notes(), "3+5@62/100 *10+1@56/100");
    journal = Drag(At(1.2f, 66), At(12.2f, 54));
    EXPECT_EQ(Notes(), "*3+5@62/100 *10+1@56/100");
    EXPECT_EQ(Roll().GetModel().mSelection, (FreePianoRollRange{1, 12}));

    // In the lane, a drag of 10 pixels up on a selected note's handle raises every selected
    // velocity by 13 (127 over 95 % of the lane's 100 pixels); one edit of the notes.
    const float v = 99.0f / 127.0f;
    const juce::Point<int> handle =
        Lane().localPointToGlobal(juce::Point<float>(3.5f * 20.0f, 0.95f * 100.0f * (1.0f - v) + 2.0f)).roundToInt();
    journal = Drag(handle, handle - juce::Point<int>(0, 10));
    EXPECT_EQ(Notes(), "*3+5@62/113 *10+1@56/113");
    EXPECT_TRUE(OneEdit(journal));
    EXPECT_EQ(Lane().Shown()[0].mVelocity, 113);

    // The used length and the playback line; then the picture of the three widgets.
    mBuilder->mParams[0].mValue = 1.0f;
    Roll().ParameterValueChanged(0);
    Lane().ParameterValueChanged(0);
    mBuilder->mParams[1].mValue = 5.5f / 16.0f;
    Roll().ParameterValueChanged(1);
    Lane().ParameterValueChanged(1);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "600", "600"}));
    UiSession::RunFor(100ms);
    juce::Image picture = Corvane::Test::RenderComponent(*mView).getClippedImage({0, 0, 320, 280});
    EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "builder", "free-piano-roll", {16, 0.01}));

    // A double click on a note deletes it (the other keeps its selection).
    DoubleClick(At(10.5f, 56));
    EXPECT_EQ(Notes(), "*3+5@62/113");
}

TEST_F(FreePianoRollEditing, AMidiFileLoadsThroughTheSlotAndKeysEditTheSelection)
{
    Load();
    // Two quarter notes at 96 ticks a quarter: C4 (60) and E4 (64), the second twice as long.
    const std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 21,
                                       0x00, 0x90, 60, 80, 0x60, 0x80, 60, 0, 0x00, 0x90, 64, 90, 0x81, 0x40, 0x80, 64, 0,
                                       0x00, 0xFF, 0x2F, 0x00};
    const std::string path = mFolder + "/phrase.mid";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    mBuilder->mJournal.clear();
    Roll().LoadFile(path);
    EXPECT_EQ(Notes(), "0+1@60/80 1+2@64/90");
    EXPECT_TRUE(OneEdit(mBuilder->mJournal));
    // A missing file leaves the notes as they are.
    Roll().LoadFile(mFolder + "/none.mid");
    EXPECT_EQ(Notes(), "0+1@60/80 1+2@64/90");

    // Ctrl+A selects all, the right arrow moves the selection a beat, Delete removes it.
    Roll().grabKeyboardFocus();
    UiSession::RunUntil([&] { return Roll().hasKeyboardFocus(false); }, 2s);
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "ctrl+a"}));
    UiSession::RunUntil([&] { return Roll().GetModel().mCommitted.AnySelected(); }, 2s);
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Right"}));
    UiSession::RunUntil([&] { return Stored().mCount == 2 && Stored()[0].mStart == 1.0f; }, 2s);
    EXPECT_EQ(Notes(), "*1+1@60/80 *2+2@64/90");
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Delete"}));
    UiSession::RunUntil([&] { return Stored().mCount == 0; }, 2s);
    EXPECT_EQ(Stored().mCount, 0u);
}

TEST_F(FreePianoRollEditing, RefusedDocuments)
{
    struct Case
    {
        std::string mAttributes;
        std::string mData;
        std::string mError;
    };
    mParams[6] = {"Short", {}, 0, 0.0f, std::string(12288, '\0')};
    const Case cases[] = {
        {R"(rows-count="0")", "Notes", "Number of rows should be between 1 and 128 to be a valid piano roll"},
        {R"(rows-count="129")", "Notes", "Number of rows should be between 1 and 128 to be a valid piano roll"},
        {R"(rows-count="9" min-midi-note="120")", "Notes", "Minimum midi note should be smaller than 128 - 9"},
        {R"(min-midi-note="-1" rows-count="8")", "Notes", "Minimum midi note should positive or null"},
        {R"(track-max-length="-1")", "Notes", "Track length note should positive or null"},
        {R"(rows-count="8" min-midi-note="120")", "Short",
         "data param must be size of 12292 because you have specified 1024 notes, you can change it with the attribute 'nb-notes'."},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Build(Document(c.mAttributes, c.mData))) << c.mAttributes;
        EXPECT_EQ(Error(), c.mError) << c.mAttributes;
    }
    EXPECT_TRUE(Build(Document(R"(rows-count="8" min-midi-note="120")"))) << mBuilder->GetLastError();
}
