// The MIDI assignment views built from a small document over a manager of their own: the list's
// rows follow the configuration and the manager's notifications, the row editors move an
// assignment with its range, the context menu and the keys act on the selection, and the toolbar
// never saves over another user configuration unasked.

#include "BuilderTestSupport.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/ui/CorvaneToolbarMidiConfig.h"
#include "jucecorvanelib/src/Midi/ui/MidiAssignmentResultList.h"
#include "jucecorvanelib/src/dialogs/PopupFrame.h"
#include "tests/midi/MidiTestUtils.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "tests/product/PanelMenus.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// Learn mode and the learn target as a plug-in controller keeps them, told to the listeners.
class LearningManager : public BasicMidiAssignmentManager
{
public:
    // Learn mode and its target are plain fields here, so a test can drive them through the
    // manager's interface and read back what the views did to them.
    bool IsMidiLearnActive() const override { return mLearn; }
    void SetMidiLearnActive(bool inOn) override { mLearn = inOn; }
    int32_t GetMidiLearnParam() const override { return mTarget; }
    void SetMidiLearnParam(int32_t inParamId, bool inFallback) override
    {
        // The target is stored before the listeners are told, so one that calls GetMidiLearnParam
        // from its callback already gets the new parameter.
        mTarget = inParamId;
        ForEachListener([&](IListener& inListener) { inListener.OnMidiLearnParamChanged(inParamId, inFallback); });
    }
    // Starts on, so that a test can see the list switch it off.
    bool mLearn = true;
    // The parameter id being learned; -1 means that there is none.
    int32_t mTarget = -1;
};

// Hidden until the toolbar has something to ask. It is kept apart from the main document because
// the test of a refused selector needs the same popup in a document of its own.
const char* const kMessagePopup =
    R"(<message-popup title="MessagePopup" x="20" y="20" w="300" h="150" hide="1">)"
    R"(<label title="MessagePopup Title" x="10" y="10" w="280" h="20"/>)"
    R"(<label title="MessagePopup Message" x="10" y="40" w="280" h="50"/>)"
    R"(<icon-button title="MessagePopup Buttons 1" x="10" y="100" w="80" h="30" monostable="true"/>)"
    R"(<icon-button title="MessagePopup Buttons 2" x="110" y="100" w="80" h="30" monostable="true"/>)"
    R"(</message-popup>)";

// Tests change mManager and read the result from the list or the toolbar, or act on a view and
// read mManager. Channels count from 0 in the manager and from 1 on the screen, so channel 15 in a
// call is "16" in a row.
class MidiAssignmentElements : public Corvane::Test::BuilderTest
{
protected:
    MidiAssignmentElements()
    {
        Corvane::Resources::GetInstance()->AddNewResourcesPath(std::string(LUMO_BINARY_DIR) + "/content/resources/");
        // Ids 1 to 6 get the names "P1" to "P6", which the rows show in their parameter column. Id
        // 7 is left for the fixture with a controller selector.
        for (uint32_t id = 1; id <= 6; ++id)
            mParams[id] = {"P" + std::to_string(id), {}, 0, 0.0f, {}};
        // Set in the constructor, ahead of any build, so that the views are built over this
        // manager.
        mMidiManager = &mManager;
    }
    void SetUp() override { BuildDocument(""); }
    // The views, with further elements of the test.
    void BuildDocument(const std::string& inMore)
    {
        // The tests find the views by these titles, so a title changed here has to change there
        // too. The list sits inside "Scroll", which the tests hide and show in its place. A failed
        // assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(Build(std::string(R"(<rootnode><components x="0" y="0" w="400" h="300">)"
                                      R"(<icon-button title="Midi Assign From List" x="0" y="0" w="40" h="20" monostable="true"/>)"
                                      R"(<toolbar_midiconfig title="Toolbar" x="50" y="0" w="200" h="20">)"
                                      R"(<icon-button title="Toolbar_MidiConfig_MidiMenu" x="0" y="0" w="40" h="20" monostable="true"/>)"
                                      R"(<label title="Toolbar_MidiConfig_ConfigName" x="50" y="0" w="150" h="20"/>)"
                                      R"(</toolbar_midiconfig>)"
                                      R"(<zoomablecomponent title="Scroll" x="0" y="30" w="300" h="150" attached_comp="List" zooming="0" scroll-x-on-drag="0">)"
                                      R"(<midiassignmentresultlist title="List" x="0" y="0" w="300" h="150" bg-color="FF1E222A" text-color="FFFFFFFF" title-color="FFF2F4F8" header-color="FF8F98A8" bar-color="FF3A4150" font="Inter-Regular.ttf" fontsize-title="14" fontsize="13" scrollbar-width="6" row-height="20" )"
                                      R"(bg-hover-color="FF2A2F3A" bg-active-color="FF2E6AB0" text-hover-color="FFFFFFFF" text-active-color="FFFFFFFF" text-color-grey="FFAEB6C4" )"
                                      R"(slider-margin="2" slider-empty-color="FF000000" slider-fill-color="FF000000" slider-border-color="FF000000" slider-border-thickness="1" slider-text-color="FFFFFFFF" slider-background-transparency="0"/>)"
                                      R"(</zoomablecomponent>)"
                                      R"(<smartcomponent title="MidiSavePopup" x="0" y="190" w="300" h="100" hide="1">)"
                                      R"(<label title="Save MidiConfig Name Label" x="0" y="0" w="300" h="20"/>)"
                                      R"(<textbox title="Save MidiConfig Name Editor" x="0" y="30" w="300" h="20" editable="true"/>)"
                                      R"(<icon-button title="MidiConfig Save Buttons Ok" x="0" y="60" w="50" h="20" monostable="true"/>)"
                                      R"(</smartcomponent>)") +
                          kMessagePopup + inMore + "</components></rootnode>"))
            << Error();
        // Taken again after each successful build, since the pointers belong to the document just
        // built.
        mList = dynamic_cast<MidiAssignmentResultList*>(Find("List"));
        mToolbar = dynamic_cast<CorvaneToolbarMidiConfig*>(Find("Toolbar"));
        ASSERT_NE(mList, nullptr);
        ASSERT_NE(mToolbar, nullptr);
    }
    // Assigns and sets the range, as a configuration would hold it.
    void Assign(int32_t inParam, int32_t inCC, int32_t inChannel, float inMin = 0.0f, float inMax = 1.0f)
    {
        // The assignment comes first because the range is addressed by controller and channel, not
        // by parameter.
        ASSERT_TRUE(mManager.SetMIDICCAssigned(inParam, inCC, inChannel, false));
        mManager.SetCCRange(inCC, inChannel, false, inMin, inMax);
    }
    // "channel cc parameter min max" of each row, once a touched row is rebuilt.
    std::vector<std::string> Rows()
    {
        // A touched row is rebuilt later by the message loop. Forcing it here lets a test compare
        // rows right after a change without running the loop.
        mList->RefreshPendingRow();
        std::vector<std::string> rows;
        for (int row = 0; row < mList->GetRowCount(); ++row)
        {
            // Editors and sliders may be absent from a row, so each pointer is checked before use.
            const MidiAssignmentRow& entry = mList->mRows[size_t(row)];
            // The controller's editor, or what it shows while empty.
            std::string cc = entry.ccEditor ? entry.ccEditor->GetText() : mList->GetCellText(row, 1);
            if (entry.ccEditor && cc.empty())
                cc = entry.ccEditor->GetEditor().getTextToShowWhenEmpty().toStdString();
            // A row without a controller has no range texts, but their separators stay: the
            // placeholder for P4 reads "- - P4  ", with two spaces at its end.
            rows.push_back(mList->GetCellText(row, 0) + " " + cc + " " +
                           mList->GetCellText(row, 2) + " " + (entry.minSlider ? entry.minSlider->GetText() : "") +
                           " " + (entry.maxSlider ? entry.maxSlider->GetText() : ""));
        }
        return rows;
    }
    // Reads the manager's current configuration, not the list, so a check through it proves that
    // an edit reached the model. An unassigned controller comes back with found false.
    MidiCCAssignmentInfo At(int32_t inCC, int32_t inChannel) { return mManager.GetCCAssignment(inCC, inChannel, false); }

    LearningManager mManager;
    MidiAssignmentResultList* mList = nullptr;
    CorvaneToolbarMidiConfig* mToolbar = nullptr;
};

} // namespace

TEST_F(MidiAssignmentElements, TheRowsFollowTheConfigurationAndTheManagersNotifications)
{
    // Assigned in the reverse of the expected order, so the rows can only match if the
    // notification below sorts them.
    Assign(3, 129, 15, 0.0f, 0.5f);
    Assign(2, 7, 0);
    Assign(1, 1, 0, 0.25f, 1.0f);
    mManager.NotifyMidiConfigChanged();
    // By channel, then controller; the last channel shows as 16.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 1 P1 0.25 1.00", "1 7 P2 0.00 1.00", "16 129 P3 0.00 0.50"}));
    // The two indexes are treated differently: an unknown column throws, while a row past the end
    // gives empty text.
    EXPECT_THROW(mList->GetCellText(0, 5), Corvane::CException);
    EXPECT_EQ(mList->GetCellText(9, 2), "");

    // A learn target without a row gets a selected placeholder; another target takes it away and
    // selects its own row.
    mManager.SetMidiLearnParam(4, false);
    EXPECT_EQ(Rows().back(), "- - P4  ");
    // Three assigned rows take the indexes 0 to 2, so the placeholder is row 3.
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{3});
    mManager.SetMidiLearnParam(2, false);
    // Back to three: P2 already has a row at index 1, so no placeholder is needed for it.
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{1});

    // Learned: a new row at the end; a controller taken away leaves its row empty until hidden.
    Assign(5, 20, 2);
    // Channel 2 would sort ahead of channel 15, so this order shows that a single assignment is
    // appended, without the sorting a configuration change brings.
    EXPECT_EQ(Rows().back(), "3 20 P5 0.00 1.00");
    // A controller and channel of -1 take the parameter's assignment away.
    ASSERT_TRUE(mManager.SetMIDICCAssigned(2, -1, -1, false));
    EXPECT_EQ(Rows()[1], "- - P2  ");
    Find("Scroll")->setVisible(false);
    // Hiding drops the empty row of P2 but does not sort: P5 keeps its place behind channel 16.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 1 P1 0.25 1.00", "16 129 P3 0.00 0.50", "3 20 P5 0.00 1.00"}));
    EXPECT_FALSE(mManager.mLearn) << "hiding the list ends learn mode";
    EXPECT_EQ(mManager.mTarget, -1);
}

// As a host restores a state: the configuration installed whole, one notification. Behind a
// hidden list the rows are built once it shows, as the last configuration gives them, with what
// came after applied to them in order.
TEST_F(MidiAssignmentElements, AConfigurationRestoredWhileHiddenShowsItsRowsOnceShown)
{
    struct Assignment
    {
        int32_t param, cc, channel;
    };
    // Fills a configuration apart from the manager and installs it in one go, so the list hears of
    // one change and not of one for each assignment.
    const auto restore = [&](const std::vector<Assignment>& inAssignments) {
        MidiAssignmentConfig config;
        config.SetName("Restored");
        for (const Assignment& a : inAssignments)
            config.AssignCC(a.cc, a.channel, uint32_t(a.param), false, false);
        // Only controller 1 on channel 0 is narrowed, which is why P1 shows 0.25 below while the
        // other rows keep 0.00 to 1.00.
        config.SetCCRange(1, 0, 0.25f, 1.0f);
        mManager.InstallCurrentMidiConfig(config);
        mManager.NotifyMidiConfigChanged();
    };
    const std::vector<Assignment> restored = {{3, 129, 15}, {2, 7, 0}, {1, 1, 0}};
    restore(restored);
    const std::vector<std::string> rows = {"1 1 P1 0.25 1.00", "1 7 P2 0.00 1.00", "16 129 P3 0.00 1.00"};
    ASSERT_EQ(Rows(), rows);
    juce::Component& scroll = *Find("Scroll");
    // The reference picture is taken while the list has been visible throughout. The same rows
    // built after a hidden restore have to look like it.
    const juce::Image shown = Corvane::Test::RenderComponent(scroll);

    struct Case
    {
        const char* after;
        // May be empty, which a std::function reports as false; the loop tests it before the call.
        std::function<void()> whileHidden;
        std::vector<std::string> more;   // the rows after the restored ones
        // Row indexes once the list shows again. A row added behind the three restored ones is
        // number 3.
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}},
        {"a learn target", [&] { mManager.SetMidiLearnParam(4, false); }, {"- - P4  "}, {3}},
        // Learned: at the end, not where the configuration would sort it.
        {"a learned controller", [&] { ASSERT_TRUE(mManager.SetMIDICCAssigned(5, 5, 0, false)); },
         {"1 5 P5 0.00 1.00"}, {3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.after);
        // A different configuration of one row is shown first. The count then tells old rows from
        // new ones: 1 means the list has not been rebuilt, 3 that it has.
        restore({{6, 9, 1}});
        scroll.setVisible(false);
        restore(restored);
        EXPECT_EQ(mList->GetRowCount(), 1) << "rows rebuilt while hidden";
        if (c.whileHidden)
            c.whileHidden();
        scroll.setVisible(true);
        std::vector<std::string> expected = rows;
        // The learned controller 5 on channel 0 would sort between 1 and 7, at index 1. Adding it
        // behind the restored rows checks that it was applied after the rebuild.
        expected.insert(expected.end(), c.more.begin(), c.more.end());
        EXPECT_EQ(Rows(), expected);
        EXPECT_EQ(mList->GetSelectedRows(), c.selected);
        // Further rows or a selection would change the picture, so only the case without them is
        // compared with the reference.
        if (c.more.empty())
            EXPECT_TRUE(Corvane::Test::PicturesMatch(Corvane::Test::RenderComponent(scroll), shown, "builder",
                                                     "midi-list-restored-while-hidden"));
    }
}

TEST_F(MidiAssignmentElements, TheRowEditorsMoveTheAssignmentWithItsRange)
{
    Assign(1, 10, 0, 0.25f, 0.75f);
    Assign(2, 11, 0);
    mManager.NotifyMidiConfigChanged();
    struct Case
    {
        // The cases form a chain, each starting where the one before left P1: 10 to 127, no
        // change, then 0, then 11. Only the last lands on the controller of P2, which loses it.
        // Reordering them changes the expected values.
        const char* typed;
        int32_t cc;         // where P1 is then
        int32_t otherCC;    // where P2 is then (-1: none)
    };
    // Held to 0..127; a controller another parameter holds is taken from it; the same does nothing.
    for (const Case& c : {Case{"200", 127, 11}, Case{"127", 127, 11}, Case{"", 0, 11}, Case{"11", 11, -1}})
    {
        SCOPED_TRACE(c.typed);
        // Fetched again for each case, because the row and its editor are rebuilt after an edit
        // and an earlier reference would not outlive that.
        MidiAssignementCC& editor = *mList->mRows[0].ccEditor;
        // The false keeps the text change silent, so it is the return key that commits the value.
        editor.GetEditor().setText(c.typed, false);
        Corvane::Test::PressKey(editor.GetEditor(), juce::KeyPress(juce::KeyPress::returnKey));
        EXPECT_EQ(At(c.cc, 0).paramId, 1);
        // The tolerance leaves room for a range held in steps of 1/127: the step nearest to 0.25
        // is 32/127, about 0.252.
        EXPECT_NEAR(At(c.cc, 0).min, 0.25f, 1e-2f);
        EXPECT_NEAR(At(c.cc, 0).max, 0.75f, 1e-2f);
        // Each entry's first member is the controller number. An empty result means that P2 lost
        // its controller, written as -1 in the cases.
        const auto others = mManager.GetCurrentMidiConfig(false).GetParamCCs(2, false);
        EXPECT_EQ(others.empty() ? -1 : others.front().first, c.otherCC);
        // The edited row is rebuilt by the list on a later turn of the message loop.
        ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return !mList->HasPendingRow(); }, std::chrono::seconds(5)));
    }

    // Another channel: the assignment moves there with its range.
    mList->mRows[0].channelSelector->ChooseChannel(4);
    // The selector takes the channel as shown, so choosing 4 puts the assignment on channel 3.
    // Controller 11 on channel 0 has to be free afterwards, or this would have been a copy and not
    // a move.
    EXPECT_EQ(At(11, 3).paramId, 1);
    EXPECT_NEAR(At(11, 3).max, 0.75f, 1e-2f);
    EXPECT_FALSE(At(11, 0).found);

    // A drag up on the minimum, in steps of 1/127 (0.01 a pixel).
    mList->RefreshPendingRow();
    // Taken only after the refresh above, since the channel change leaves the row to be rebuilt
    // with new sliders.
    MidiMinMaxSlider& min = *mList->mRows[0].minSlider;
    // The drag is played on the whole view, so the slider's centre is converted to the view's
    // coordinates.
    const juce::Point<float> centre = mView->getLocalPoint(&min, min.getLocalBounds().getCentre()).toFloat();
    Corvane::Test::MouseDrag(*mView, centre, centre - juce::Point<float>(0.0f, 20.0f));
    // Twenty pixels at 0.01 each raise the minimum from 0.25 to 0.45. In steps that is 0.45 * 127
    // = 57.15, rounded to 57, and 57/127 is about 0.4488, shown as "0.45".
    EXPECT_NEAR(At(11, 3).min, std::round(0.45f * 127.0f) / 127.0f, 1e-4f);
    EXPECT_NEAR(At(11, 3).max, 0.75f, 1e-2f);
    EXPECT_EQ(min.GetText(), "0.45");
}

TEST_F(MidiAssignmentElements, TheContextMenuAndTheKeysActOnTheSelection)
{
    Assign(1, 1, 0);
    Assign(2, 2, 0);
    Assign(3, 3, 0);
    mManager.NotifyMidiConfigChanged();
    // Turns the menu of a row into comparable texts: "+" marks a ticked item and "-" a disabled
    // one.
    const auto items = [&](int inRow) {
        std::vector<std::string> texts;
        const juce::PopupMenu menu = mList->BuildContextMenu(inRow);
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            texts.push_back(it.getItem().text.toStdString() + (it.getItem().isTicked ? "+" : "") +
                            (it.getItem().isEnabled ? "" : "-"));
        return texts;
    };
    mList->SetSelection({0}, false);
    // "Change Parameter" is offered for a single selected row; with three selected it is gone from
    // the menu below.
    EXPECT_EQ(items(0), (std::vector<std::string>{"Absolute+", "Relative", "Delete", "Change Parameter"}));
    // Command+A: all rows, then none; "Relative" goes to every selected row.
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ(mList->GetSelectedRows().size(), 3u);
    EXPECT_EQ(items(0), (std::vector<std::string>{"Absolute+", "Relative", "Delete"}));
    // Choice 2 is "Relative". It is run on row 0, yet all three assignments change because all
    // three rows are selected.
    mList->RunContextChoice(2, 0);
    for (int32_t cc : {1, 2, 3})
        EXPECT_TRUE(At(cc, 0).isRelative) << cc;
    EXPECT_EQ(items(1), (std::vector<std::string>{"Absolute", "Relative+", "Delete"}));
    // The same key clears the selection when every row is already selected.
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE(mList->GetSelectedRows().empty());

    // The delete key removes the selected rows and their parameters' controllers.
    mList->SetSelection({0, 2}, false);
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1 2 P2 0.00 1.00"}));
    EXPECT_FALSE(At(1, 0).found);
    EXPECT_FALSE(At(3, 0).found);
    // P2 has moved up to index 0 after the deletion.
    mList->SetSelection({0}, false);
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey)));
    // Returning false tells JUCE that the key was not used, so it can go on to other components.
    EXPECT_FALSE(mList->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey))) << "an empty list leaves the key";
}

TEST_F(MidiAssignmentElements, SavingUnderTheNameOfAnotherUserConfigurationAsksFirst)
{
    // Declared before anything is stored. The file read at the end of the test lies under its
    // temporary folder.
    Corvane::Test::MidiFolders folders("toolbar_save");
    // Exactly 127 bytes, the length up to which the second typed name below agrees with a stored
    // one.
    const std::string held(127, 'h');
    for (const std::string& name : {std::string("Mine"), held})
    {
        MidiAssignmentConfig config;
        config.SetName(name);
        // Both are stored without assignments, so a later overwrite by the current configuration
        // would show as an entry for controller 5.
        mManager.StoreMidiConfig({name, false}, config, false);
    }
    mManager.SetCurrentMidiConfigName({"Mine", false});
    // Changing the current configuration after it was made current marks it as modified, which the
    // toolbar shows as "Mine*".
    Assign(1, 5, 0);
    mToolbar->RefreshConfigName();
    EXPECT_EQ(dynamic_cast<DeclarativeUI::SmartComponent*>(Find("Toolbar_MidiConfig_ConfigName"))->GetText(), "Mine*");

    auto& popup = dynamic_cast<PopupFrame&>(*Find("MessagePopup"));
    auto& editor = dynamic_cast<TextBox&>(*Find("Save MidiConfig Name Editor"));
    // The name typed, and one whose first 127 bytes are another configuration's name.
    for (const std::string& typed : {std::string("Mine"), held + "tail"})
    {
        // Shortened so that a failure does not print the long name in full.
        SCOPED_TRACE(typed.substr(0, 8));
        // Follows the user's path: open the popup, type the name, press Ok. "hhh...tail" has 131
        // bytes and equals the stored name once cut to 127, so it has to raise the question too.
        mToolbar->OpenSavePopup();
        editor.GetEditor().setText(typed, false);
        mToolbar->SaveCurrentConfig_Ok();
        EXPECT_TRUE(popup.IsOpen()) << "no question asked";
        EXPECT_EQ(popup.GetMessageComponent()->GetText(), "This config name is already in use. Overwrite ?");
        // Closed without confirming, so neither stored configuration may change, which the checks
        // after the loop confirm by their still being empty.
        popup.Close();
    }
    EXPECT_TRUE(mManager.GetMidiConfig({held, false}).ccAssignments.empty());
    EXPECT_TRUE(mManager.GetMidiConfig({"Mine", false}).ccAssignments.empty());

    // A free name is saved and becomes current; asked and confirmed, a held name is replaced.
    mToolbar->SaveCurrentConfigAs("Live Set", false);
    // The second argument says whether overwriting has been agreed to. With false, a name not yet
    // in use is saved at once.
    EXPECT_EQ(mManager.GetCurrentMidiConfigName(), "Live Set");
    EXPECT_EQ(mManager.GetMidiConfig({"Live Set", false}).GetCCAssignmentInfo(5, 0).paramId, 1);
    EXPECT_EQ(mToolbar->GetConfigNameText(), "Live Set");
    // With true the existing configuration is replaced without another question.
    mToolbar->SaveCurrentConfigAs("Mine", true);
    EXPECT_EQ(mManager.GetMidiConfig({"Mine", false}).GetCCAssignmentInfo(5, 0).paramId, 1);
    // Reads the file itself, so the save is known to have reached the disk and not only the
    // manager's memory.
    EXPECT_NE(Corvane::Test::ReadTextFile(folders.Tmp() + "/plugin.prefmidi.xml").find("name=\"Live Set\""),
              std::string::npos);
}

namespace
{
// The hardware controllers a selector offers, the listed ones not first.
const std::vector<std::string> kControllerNames = {"Generic MIDI Controller", "Kibo", "Tastra mk3", "Tastra mkII",
                                                   "Tastra", "Tastra Essential mk3", "Tastra Essential", "Kibo 3",
                                                   "Kibo mkII", "Pipit", "Other Keyboard"};
// The param attribute names the parameter that BuildWith registers under id 7, so the two names
// have to match.
const char* const kControllerSelector =
    R"(<combobox title="Midi_Settings_Select_MidiController" x="260" y="0" w="130" h="20" param="Controller"/>)";

// Unlike the tests above, these press with the real pointer, so they need a display and a window
// on the screen.
class MidiControllerSelector : public MidiAssignmentElements
{
protected:
    // GoogleTest runs this once, before the first test of the suite.
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    // Left empty because the document can only be built after the test has chosen the controller
    // names; each test calls BuildWith instead.
    void SetUp() override {}
    void BuildWith(const std::vector<std::string>& inNames)
    {
        // Registered before the build, since the combobox is bound to this parameter while the
        // document is built.
        mParams[7] = {"Controller", inNames, 0};
        BuildDocument(kControllerSelector);
    }
    Combobox& Selector() { return dynamic_cast<Combobox&>(*Find("Midi_Settings_Select_MidiController")); }
    void Press(juce::Component& inComponent)
    {
        // The window has to be on the screen first, or the screen bounds below would not be where
        // the pointer can reach the component.
        ShowOnScreen();
        const juce::Point<int> at = inComponent.getScreenBounds().getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        // The pointer moves through another process, so its arrival is awaited. A click sent
        // earlier could land at the old position.
        ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == at; }));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    }
};
} // namespace

TEST_F(MidiControllerSelector, ListsTheKnownControllersFirstAndRefusesASelectorWithoutOne)
{
    BuildWith(kControllerNames);
    // A failed assertion in BuildWith returns only from that helper, so the test checks here that
    // the document was built.
    ASSERT_NE(mToolbar, nullptr);
    // For each displayed position, the index of its name in the parameter's list. Index 1 moves
    // behind index 8, and the others keep their order. The parameter's own values stay as they
    // were; only the display differs.
    EXPECT_EQ(Selector().GetItemOrder().GetDisplayToParam(), (std::vector<uint32_t>{0, 2, 3, 4, 5, 6, 7, 8, 1, 9, 10}));

    std::vector<std::string> withoutPipit = kControllerNames;
    // The erase relies on the name being in the list, since erasing at end() is undefined.
    withoutPipit.erase(std::find(withoutPipit.begin(), withoutPipit.end(), "Pipit"));
    mParams[7] = {"Controller", withoutPipit, 0};
    // The toolbar and both popups are kept, so the build should fail over the missing controller
    // name; the error text below confirms that this was the cause.
    EXPECT_FALSE(Build(std::string(R"(<rootnode><components x="0" y="0" w="400" h="300">)"
                                   R"(<toolbar_midiconfig title="Toolbar" x="50" y="0" w="200" h="20"/>)"
                                   R"(<smartcomponent title="MidiSavePopup" x="0" y="190" w="300" h="100" hide="1"/>)") +
                       kMessagePopup + kControllerSelector + "</components></rootnode>"));
    EXPECT_NE(Error().find("The MIDI Controller expected name Pipit defined in MidiAssignmentManager has not been found "
                           "on controllers.pref.xml"),
              std::string::npos)
        << Error();
}

TEST_F(MidiControllerSelector, APressAsksBeforeUnsavedChangesAreLostThenTheChosenControllersConfigurationIsCurrent)
{
    BuildWith(kControllerNames);
    ASSERT_NE(mToolbar, nullptr);
    auto& popup = dynamic_cast<PopupFrame&>(*Find("MessagePopup"));
    // Unsaved changes: the warning, and no menu of the selector's own.
    Assign(1, 5, 0);
    // A precondition: without unsaved changes the press would open the menu and no warning.
    ASSERT_TRUE(mManager.GetCurrentMidiConfig(false).modified);
    Press(Selector());
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return popup.IsOpen(); }));
    EXPECT_FALSE(Selector().IsMenuOpen());
    popup.Close();

    // Nothing to lose: the toolbar opens the selector's menu; the controller picked gives its
    // configuration.
    MidiAssignmentConfig clean;
    clean.SetName("Clean");
    mManager.StoreMidiConfig({"Clean", false}, clean, false);
    // Switching to a stored configuration leaves the unsaved assignment behind, so the next press
    // has nothing to warn about.
    mManager.SetCurrentMidiConfigName({"Clean", false});
    ASSERT_FALSE(mManager.GetCurrentMidiConfig(false).modified);
    Press(Selector());
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return Selector().IsMenuOpen(); }));
    EXPECT_FALSE(popup.IsOpen());
    // Picked by text and not by position, because the menu's order differs from that of the
    // parameter's names.
    ProductTest::ChooseMenuItemByText("Kibo 3");
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return !Selector().IsMenuOpen(); }));
    EXPECT_EQ(Selector().GetText(), "Kibo 3");
    // The configuration made current carries the name of the controller picked, so the selector
    // and the manager agree.
    EXPECT_EQ(mManager.GetCurrentMidiConfigName(), "Kibo 3") << "the controller's factory layout";
}
