// The entry-level keyboard's browsing states over a host that records what they ask: the
// transitions of the four screen buttons and the encoder, entry and exit actions, the labels
// and when their LEDs go out; and the screen formats the manager composes for that keyboard.

#include "vodizivudo/src/Midi/Controllers/TastraE3Browser.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Corvane::VodizivUdo;

namespace
{
struct RecordingHost : TastraE3Browser::IHost
{
    void ShowBrowserSelection() override { Note("selection"); }
    void ShowBrowserStep(int32_t inStep, bool inLoadLater) override
    {
        Note("step " + std::to_string(inStep) + (inLoadLater ? " later" : ""));
    }
    bool BrowseBack() override
    {
        Note("back");
        return true;
    }
    void SetFilterBrowsing(bool inOn) override { Note(std::string("filters ") + (inOn ? "on" : "off")); }
    void ShowFilterStep(int32_t inStep) override { Note("filter step " + std::to_string(inStep)); }
    void ShowPartRanges() override
    {
        Note("ranges " + std::to_string(mField) + (mEditing ? " editing" : ""));
    }
    void ShowPartOctave(int32_t inPart) override { Note("octave " + std::to_string(inPart)); }
    void ShowPartMidiChannel(int32_t inPart) override { Note("channel " + std::to_string(inPart)); }
    void ShowRemovePart2Prompt() override { Note("remove prompt"); }
    void ShowPresetForPartTarget() override { Note("part preset"); }
    void LoadBrowsedPreset() override { Note("load"); }
    void BrowseFilter(int32_t inSteps, float) override { Note("browse filter " + std::to_string(inSteps)); }
    void ValidateFilter(bool inPressed) override { Note(std::string("validate ") + (inPressed ? "1" : "0")); }
    void ChangePartNoteRange(int32_t inSteps) override { Note("range " + std::to_string(inSteps)); }
    void ChangePartMidiChannel(int32_t inPart, int32_t inSteps) override
    {
        Note("shift channel " + std::to_string(inPart) + " " + std::to_string(inSteps));
    }
    void ChangePartOctave(int32_t inPart, int32_t inSteps) override
    {
        Note("shift octave " + std::to_string(inPart) + " " + std::to_string(inSteps));
    }
    void SelectMappingSlot(int32_t inPart) override { Note("slot " + std::to_string(inPart)); }
    void ResetMappingSlot() override { Note("slot reset"); }
    void RemovePart2() override { Note("remove part 2"); }
    int32_t& RangeEditField() override { return mField; }
    bool& RangeEditing() override { return mEditing; }
    bool HasPresetBrowser() override { return mBrowser; }
    bool IsPlaylistActive() override { return mPlaylist; }
    float GetPartSelection() override { return mSelection; }
    bool IsCurrentPresetTwoPart() override { return mTwoPart; }
    bool IsSelectedPresetFavourite() override { return mFavourite; }
    void SetScreenButtonLed(int32_t inIndex, int32_t inState) override
    {
        mLeds.push_back(std::to_string(inIndex) + "=" + std::to_string(inState));
    }

    void Note(const std::string& inCall) { mCalls.push_back(inCall); }
    std::vector<std::string> Take()
    {
        mLeds.clear();
        return std::exchange(mCalls, {});
    }

    std::vector<std::string> mCalls;
    std::vector<std::string> mLeds;
    int32_t mField = 0;
    bool mEditing = false;
    bool mPlaylist = false;
    float mSelection = 0.0f;
    bool mTwoPart = false;
    bool mFavourite = false;
    bool mBrowser = true;
};

using Calls = std::vector<std::string>;

class EntryLevelBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mBrowser.GoTo(TastraE3Browser::kBrowsingPresets);
        mHost.Take();
    }
    Calls Press(int32_t inIndex)
    {
        mBrowser.GetCurrentState()->OnContextButton(inIndex, true);
        return mHost.Take();
    }
    TastraE3Browser::StateId Id() const { return mBrowser.GetCurrentId(); }
    // Each label as "text/icon/style/led".
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (const ScreenButtonLabel& label : mBrowser.GetLabels())
            labels.push_back(label.text + "/" + std::to_string(label.icon) + "/" + std::to_string(label.style) + "/" +
                             std::to_string(label.ledState));
        return labels;
    }

    RecordingHost mHost;
    TastraE3Browser mBrowser{mHost};
};
} // namespace

// Every button of every state: the state reached and what was asked on the way, in order.
TEST_F(EntryLevelBrowser, ScreenButtonsMoveBetweenTheStates)
{
    struct Step
    {
        int32_t button;
        TastraE3Browser::StateId reached;
        Calls calls;
    };
    using S = TastraE3Browser;
    const std::vector<Step> walk = {
        {2, S::kBrowsingPresets, {"step -1 later"}},
        {3, S::kBrowsingPresets, {"step 1 later"}},
        {1, S::kBrowsingPresets, {"load"}},
        {0, S::kBrowsingFilters, {"filters on"}},
        {2, S::kBrowsingFilters, {"filter step -1"}},
        {3, S::kBrowsingFilters, {"filter step 1"}},
        // Leaving the filters by button 1 takes the filter choice first.
        {1, S::kBrowsingPresets, {"validate 0", "filters off", "selection"}},
        {0, S::kBrowsingFilters, {"filters on"}},
        // Back asks the manager, which leaves the filters itself at the top level.
        {0, S::kBrowsingFilters, {"back"}},
    };
    for (const Step& step : walk)
    {
        SCOPED_TRACE(std::to_string(step.button) + " to " + std::to_string(step.reached));
        EXPECT_EQ(Press(step.button), step.calls);
        EXPECT_EQ(Id(), step.reached);
    }
    // After Back the filters end without taking their choice.
    mBrowser.GoTo(TastraE3Browser::kBrowsingPresets);
    EXPECT_EQ(mHost.Take(), (Calls{"filters off", "selection"}));

    // The parts: the editor, each part, the removal prompt and its two answers.
    mBrowser.GoTo(TastraE3Browser::kEditingParts);
    EXPECT_EQ(mHost.Take(), Calls{"ranges 0"});
    const std::vector<Step> parts = {
        {1, S::kEditingPart1, {"octave 1"}},
        {0, S::kEditingParts, {"ranges 0"}},
        {2, S::kEditingPart2, {"octave 2"}},
        {1, S::kAddingOrReplacingPart, {"slot 2", "slot 0", "part preset"}},
        {3, S::kAddingOrReplacingPart, {"step 1 later"}},
        // To the filters the part keeps its mapping slot...
        {0, S::kBrowsingFilters, {"filters on"}},
    };
    for (const Step& step : parts)
    {
        SCOPED_TRACE(std::to_string(step.button) + " to " + std::to_string(step.reached));
        EXPECT_EQ(Press(step.button), step.calls);
        EXPECT_EQ(Id(), step.reached);
    }
    // ... and anywhere else the slot goes back to the whole instrument; coming from the part the
    // browser keeps the preset it shows.
    mBrowser.GoTo(TastraE3Browser::kAddingOrReplacingPart);
    mHost.Take();
    EXPECT_EQ(Press(1), Calls{"slot reset"});
    EXPECT_EQ(Id(), S::kBrowsingPresets);

    mBrowser.GoTo(TastraE3Browser::kEditingParts);
    mHost.Take();
    EXPECT_EQ(Press(3), Calls{"remove prompt"});
    EXPECT_EQ(Press(0), Calls{"ranges 0"});
    EXPECT_EQ(Press(3), Calls{"remove prompt"});
    EXPECT_EQ(Press(2), Calls{});
    EXPECT_EQ(Press(1), (Calls{"remove part 2", "selection"}));
    EXPECT_EQ(Id(), S::kBrowsingPresets);

    // The controlled part browses like the presets and adds a part with button 1.
    mBrowser.GoTo(TastraE3Browser::kControllingPart);
    mHost.Take();
    EXPECT_EQ(Press(2), Calls{"step -1 later"});
    EXPECT_EQ(Press(1), (Calls{"slot 0", "part preset"}));
    EXPECT_EQ(Id(), S::kAddingOrReplacingPart);

    // Without a preset browser there are no filters to walk: their button does nothing.
    mBrowser.GoTo(TastraE3Browser::kBrowsingPresets);
    mHost.Take();
    mHost.mBrowser = false;
    EXPECT_EQ(Press(0), Calls{});
    EXPECT_EQ(Id(), S::kBrowsingPresets);
}

// Releases, indices above 3 and a change to the current state do nothing; part 1 to part 2 is a
// real change.
TEST_F(EntryLevelBrowser, ReleasesOtherIndicesAndTheCurrentStateChangeNothing)
{
    for (int32_t index : {0, 1, 2, 3})
        mBrowser.GetCurrentState()->OnContextButton(index, false);
    Press(4);
    Press(7);
    EXPECT_EQ(mHost.Take(), Calls{});
    EXPECT_EQ(Id(), TastraE3Browser::kBrowsingPresets);

    const TastraE3Browser::State* before = mBrowser.GetCurrentState();
    mBrowser.GoTo(TastraE3Browser::kBrowsingPresets);
    EXPECT_EQ(mBrowser.GetCurrentState(), before);
    EXPECT_TRUE(mHost.mLeds.empty());

    mBrowser.GoTo(TastraE3Browser::kEditingPart1);
    mBrowser.GoTo(TastraE3Browser::kEditingPart2);
    EXPECT_EQ(mHost.Take(), (Calls{"octave 1", "octave 2"}));
}

// The encoder in each state: taken (or not) and what it asks.
TEST_F(EntryLevelBrowser, TheEncoderInEachState)
{
    struct Case
    {
        TastraE3Browser::StateId state;
        bool turnTaken;
        bool pressTaken;
        Calls calls;   // turn +1, then press and release
    };
    using S = TastraE3Browser;
    const std::vector<Case> cases = {
        {S::kBrowsingPresets, false, false, {}},
        {S::kControllingPart, false, false, {}},
        {S::kBrowsingFilters, true, true, {"browse filter 1", "validate 1", "validate 0"}},
        {S::kRemovePart2, true, true, {}},
        {S::kEditingPart1, true, false, {"shift octave 1 1", "octave 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        mBrowser.GoTo(c.state);
        mHost.Take();
        EXPECT_EQ(mBrowser.GetCurrentState()->OnBrowseTurn(1, 1.0f), c.turnTaken);
        EXPECT_EQ(mBrowser.GetCurrentState()->OnBrowsePress(true), c.pressTaken);
        EXPECT_EQ(mBrowser.GetCurrentState()->OnBrowsePress(false), c.pressTaken);
        EXPECT_EQ(mHost.Take(), c.calls);
    }

    // Editing one part: button 2 shows the octave only from the channel page, button 3 the
    // channel once; on the channel page the encoder moves the channel.
    mBrowser.GoTo(S::kEditingPart2);
    mHost.Take();
    EXPECT_EQ(Press(2), Calls{});
    EXPECT_EQ(Press(3), Calls{"channel 2"});
    EXPECT_EQ(Press(3), Calls{});
    mBrowser.GetCurrentState()->OnBrowseTurn(-1, 0.0f);
    EXPECT_EQ(mHost.Take(), Calls{"shift channel 2 -1"});
    EXPECT_EQ(Press(2), Calls{"octave 2"});

    // The range editor: the field turns in a ring of four; a press switches to editing the
    // field's note (also on release the press is taken), where the encoder moves the note.
    mBrowser.GoTo(S::kEditingParts);
    mHost.Take();
    S::State& parts = *mBrowser.GetCurrentState();
    mHost.mField = 3;
    parts.OnBrowseTurn(1, 0.0f);
    parts.OnBrowseTurn(-1, 0.0f);
    parts.OnBrowseTurn(2, 0.0f);
    EXPECT_EQ(mHost.Take(), (Calls{"ranges 0", "ranges 3", "ranges 5"}));
    mHost.mField = 1;
    parts.OnBrowsePress(true);
    parts.OnBrowsePress(false);
    parts.OnBrowseTurn(-2, 0.0f);
    parts.OnBrowsePress(true);
    EXPECT_EQ(mHost.Take(), (Calls{"ranges 1 editing", "range -2", "ranges 1"}));
}

// The labels of each state, and when their LEDs go out: not for the first state, all four on
// every later change, and on an update only those of the preset steps and the ones that changed.
TEST_F(EntryLevelBrowser, LabelsAndTheirLeds)
{
    RecordingHost host;
    TastraE3Browser browser(host);
    browser.GoTo(TastraE3Browser::kBrowsingPresets);
    EXPECT_TRUE(host.mLeds.empty());
    EXPECT_TRUE(browser.IsStarted());

    struct Case
    {
        const char* name;
        bool playlist;
        bool favourite;
        bool twoPart;
        float selection;
        std::vector<std::string> labels;
        bool browser = true;
    };
    const std::vector<Case> cases = {
        {"not favourite", false, false, false, 0.0f, {"Types/0/0/1", "/29/0/1", "/58/0/1", "/57/0/1"}},
        {"favourite", false, true, false, 0.0f, {"Types/0/0/1", "/28/0/2", "/58/0/1", "/57/0/1"}},
        {"playlist", true, true, false, 0.0f, {"/0/0/0", "/0/0/0", "/58/0/1", "/57/0/1"}},
        {"two parts, part 2", true, false, true, 0.6666667f, {"/0/0/0", "P2/42/0/1", "/58/0/1", "/57/0/1"}},
        {"two parts, both", false, true, true, 0.0f, {"Types/0/0/1", "/28/0/2", "/58/0/1", "/57/0/1"}},
        // No filters to walk.
        {"no browser", false, false, false, 0.0f, {"/0/0/0", "/29/0/1", "/58/0/1", "/57/0/1"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mHost.mBrowser = c.browser;
        mHost.mPlaylist = c.playlist;
        mHost.mFavourite = c.favourite;
        mHost.mTwoPart = c.twoPart;
        mHost.mSelection = c.selection;
        mBrowser.GetCurrentState()->Refresh();
        EXPECT_EQ(Labels(), c.labels);
        EXPECT_EQ(mHost.mLeds.size(), 4u);
        mHost.mLeds.clear();
        mBrowser.GetCurrentState()->Update();
        EXPECT_EQ(mHost.mLeds, (std::vector<std::string>{"2=1", "3=1"}));
        mHost.mLeds.clear();
    }

    struct StateCase
    {
        TastraE3Browser::StateId state;
        std::vector<std::string> labels;
    };
    const std::vector<StateCase> states = {
        {TastraE3Browser::kBrowsingFilters, {"/2/0/1", "/61/0/1", "/59/0/1", "/60/0/1"}},
        {TastraE3Browser::kEditingParts, {"/2/0/1", "P1/39/0/1", "P2/39/0/1", "P2/10/0/1"}},
        {TastraE3Browser::kEditingPart2, {"/2/0/1", "P2/42/0/1", "Oct/0/2/2", "Chan/0/1/1"}},
        {TastraE3Browser::kRemovePart2, {"No/0/0/1", "Yes/0/0/1", "/0/0/0", "/0/0/0"}},
    };
    for (const StateCase& c : states)
    {
        SCOPED_TRACE(c.state);
        mHost.mLeds.clear();
        mBrowser.GoTo(c.state);
        EXPECT_EQ(Labels(), c.labels);
        EXPECT_EQ(mHost.mLeds.size(), 4u);
    }
    // A part's page is highlighted; its update sends only the LEDs that changed.
    mBrowser.GoTo(TastraE3Browser::kEditingPart1);
    Press(3);
    EXPECT_EQ(Labels()[2], "Oct/0/2/2");   // set by the change, before the page moved
    mHost.mLeds.clear();
    mBrowser.GetCurrentState()->Update();
    EXPECT_EQ(Labels()[2], "Oct/0/1/1");
    EXPECT_EQ(Labels()[3], "Chan/0/2/2");
    EXPECT_EQ(mHost.mLeds, (std::vector<std::string>{"2=1", "3=2"}));
    mHost.mLeds.clear();
    mBrowser.GetCurrentState()->Update();
    EXPECT_TRUE(mHost.mLeds.empty());
}

// The entry-level screen formats, byte by byte.
TEST(EntryLevelScreenFormats, ScreensPopupsButtonBarAndCentredText)
{
    using M = OutputHWManager;
    EXPECT_EQ(M::EncodeScreen(23, {{2, "B"}, {1, "A"}, {3, std::string(1, '\0')}}, false),
              std::string("\x17\x01" "A\0\x02" "B\0\x03\0\0", 10));
    EXPECT_EQ(M::EncodeScreen(20, {{1, "Cutoff"}}, true), std::string("\x14\x01" "Cutoff\0\x01", 10));
    // Entry-level texts are not cut.
    EXPECT_EQ(M::EncodeScreen(28, {{1, std::string(20, 'x')}}, false).size(), 23u);
    EXPECT_EQ(M::EncodePopupLine(42, "Adding Part 1"), std::string("\x01\x01*\0\x02" "Adding Part 1\0", 19));
    EXPECT_EQ(M::EncodePopupLine(0, ""), std::string("\x01\x01\0\0\x02\0", 6));

    std::array<ScreenButtonLabel, 4> labels{};
    labels[0] = {"Types", 0, 0, 1};
    labels[1] = {"", 29, 0, 1};
    labels[2] = {"Oct", 0, 2, 2};
    labels[3] = {"", 57, 0, 1};
    const std::string bar = M::EncodeButtonBar(labels);
    const std::string expected("\x03"
                               "\x10\x00\x00\x11Types\x00\x12\x00\x00"
                               "\x20\x00\x00\x21\x00\x22\x1D\x00"
                               "\x30\x02\x00\x31Oct\x00\x32\x00\x00"
                               "\x40\x00\x00\x41\x00\x42\x39\x00",
                               1 + 13 + 8 + 11 + 8);
    EXPECT_EQ(bar, expected);

    struct Centre
    {
        const char* text;
        size_t width;
        const char* centred;
    };
    for (const Centre& c : std::vector<Centre>{{"Bass", 8, "  Bass"},
                                               {"Bass", 7, " Bass "},
                                               {"Bass", 6, " Bass"},
                                               {"Bass", 5, "Bass "},
                                               {"Bass", 4, "Bass"},
                                               {"Electric Piano Keys", 14, "Electric Piano"}})
        EXPECT_EQ(M::CentreText(c.text, c.width), c.centred) << c.text << " " << c.width;
}
