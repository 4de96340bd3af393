// The group voice manager built from a test GUI document on the private X server: four voices,
// each a group combobox and an edit button, over a preset manager whose parameters belong to the
// parts of a voice instrument. The edit buttons and the mirrored parameter choose the edited
// group; the "Assign To" menu, opened and chosen with the X server's pointer, moves a voice into a
// new group that starts as a copy of the edited one; and the refusals.

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/actions/GroupVoiceManager.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/PartWrapper.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

namespace Corvane::Test
{
namespace
{
using namespace JuceCorvaneLib;
using namespace std::chrono_literals;

// Builds a document of four voice rows and a manager element, then drives the manager by real
// pointer clicks, by its slot and by direct calls. The groups are set in the parameters before the
// build, and what follows is read back from four places: the edited group, the lit buttons, the
// groups told by the signal and the builder's journal of parameter writes. The preset manager
// holds the values that a new group copies and records when loading is switched on and off. Groups
// count from 0 in the parameters, while the menu's item ids count from 1.
constexpr int32_t kVoices = 4;

// The edited preset is of the voice instrument, whose part n's parameters are "Voice<n>_".
class GroupPresetManager : public IPresetManager
{
public:
    GroupPresetManager() : IPresetManager(nullptr)
    {
        auto wrapper = std::make_unique<PartWrapper>(this, kVoices);
        // The raw pointer is taken before the move; it stays valid because only the ownership
        // passes to the base class, which keeps the wrapper as long as this object lives.
        mWrapper = wrapper.get();
        mPresetParamWrapper = std::move(wrapper);
        EditCurrentPreset().mId.mInstrument = 26;
    }
    // Keeps the flags in call order, so a test can see that a copy was bracketed by one switch on
    // and one switch off.
    void SetPresetLoading(bool inLoading, bool) override { mLoadings.push_back(inLoading); }
    PartWrapper* mWrapper;
    std::vector<bool> mLoadings;
};

std::string VoiceManagerDocument(const std::string& inManager)
{
    std::string rows;
    for (int i = 1; i <= kVoices; ++i)
    {
        // Rows are 34 pixels apart and 26 high: y is 10, 44, 78 and 112 for voices 1 to 4.
        const std::string n = std::to_string(i), y = std::to_string(10 + (i - 1) * 34);
        rows += R"(<combobox title="Group )" + n + R"(" param="Voice )" + n + R"( Group" x="10" y=")" + y +
                R"(" w="90" h="26" show-popup="0" bg-color="FF3B4252" text-color="FFE5E9F0"/>
                <button title="Edit )" + n + R"(" x="110" y=")" + y + R"(" w="60" h="26" text="Edit" bg-color="FF3B4252"
                 bg-active-color="FF88C0D0" text-color="FFE5E9F0"/>)";
    }
    return R"(<gui><components x="0" y="0" w="400" h="300" bg-color="FF1B1E24">)" + rows +
           R"(</components><actions>)" + inManager + "</actions></gui>";
}

const std::string kManager = R"(<groupvoicemanager title="Groups" nb-voices="4" param="Edited Group">
      <for src="k" from="1" to="4"><children group_component="Group k" edit_component="Edit k"/></for>
    </groupvoicemanager>)";

class GroupVoiceManagerTest : public BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    GroupVoiceManagerTest()
    {
        mPresetManager = &mManager;
        const std::vector<std::string> groups{"1", "2", "3", "4"};
        // Parameter 0 mirrors the edited group and parameter i is the group of voice i, so the ids
        // match the voice numbers in the titles. The index is one less than the text: index 0
        // reads "1".
        mParams[0] = {"Edited Group", groups, 0};
        for (uint32_t i = 1; i <= uint32_t(kVoices); ++i)
            mParams[i] = {"Voice " + std::to_string(i) + " Group", groups, 0};
    }
    // The pointer belongs to the display and outlives the test, so it goes back to where it was
    // when the fixture was constructed; otherwise the next test could start with it over a
    // control.
    ~GroupVoiceManagerTest() override { juce::Desktop::setMousePosition(mPointer); }

    bool BuildWithGroups(const std::vector<int32_t>& inGroups)
    {
        // Entry 0 is for voice 1, hence the shift past the mirrored parameter. This has to come
        // before the build, because the manager picks its first edited group from these values.
        for (size_t i = 0; i < inGroups.size(); ++i)
            mParams[uint32_t(i + 1)].mIndex = inGroups[i];
        if (!Build(VoiceManagerDocument(kManager)))
            return false;
        // Connected only after the build, so mHeard holds just the changes a test causes. The cast
        // needs the exact signal type and throws on another one.
        boost::any_cast<DeclarativeUI::Signal<void(int)>*>(Manager().FindSignal("CurrentEditedGroupChanged")->value)
            ->connect([this](int inGroup) { mHeard.push_back(inGroup); });
        return true;
    }
    GroupVoiceManager& Manager() const { return dynamic_cast<GroupVoiceManager&>(*mBuilder->GetAction("Groups")); }
    // Which edit buttons are lit, voice by voice.
    std::vector<bool> Lit() const
    {
        std::vector<bool> lit;
        for (int i = 1; i <= kVoices; ++i)
            lit.push_back(dynamic_cast<Button&>(*Find("Edit " + std::to_string(i))).GetToggleState());
        return lit;
    }
    // Takes screen coordinates; the button is pressed only if the move succeeded.
    static bool Click(juce::Point<int> inAt)
    {
        return XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)}) && XdoTool({"click", "1"});
    }

    GroupPresetManager mManager;
    std::vector<int> mHeard;
    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(GroupVoiceManagerTest, EditButtonsAndTheMirroredParameterChooseTheEditedGroup)
{
    // Voice 1 is in group 0, voices 2 and 3 share group 1, and voice 4 is alone in group 2.
    ASSERT_TRUE(BuildWithGroups({0, 1, 1, 2})) << mBuilder->GetLastError();
    ShowOnScreen();
    // Built: the first voice's group is edited.
    EXPECT_EQ(Manager().GetEditedGroup(), 0);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false}));

    // The third voice's edit button edits its group, which the second voice shares.
    ASSERT_TRUE(Click(Find("Edit 3")->getScreenBounds().getCentre()));
    // The click travels through the X server and arrives as an event, so the message loop has to
    // run before the result can be read.
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().GetEditedGroup() == 1; }, 5s));
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, true, false}));
    // Pressed again, the same group is told again.
    ASSERT_TRUE(Click(Find("Edit 2")->getScreenBounds().getCentre()));
    // The edited group is already 1, so waiting on it would return before the click arrived; the
    // second entry in mHeard shows that it did.
    ASSERT_TRUE(UiSession::RunUntil([&] { return mHeard.size() == 2; }, 5s));
    EXPECT_EQ(mHeard, (std::vector<int>{1, 1}));
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, true, false})) << "a press does not switch a button off";

    // The host sets the mirrored parameter: the group follows; its own value again is not told.
    mBuilder->mParams[0].mIndex = 2;
    // Changing the index alone tells the manager nothing; this call stands for the host's
    // notification. Only voice 4 is in group 2, so only its button lights.
    Manager().ParameterValueChanged(0);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, true}));
    Manager().ParameterValueChanged(0);
    EXPECT_EQ(mHeard, (std::vector<int>{1, 1, 2}));

    // "EditGroup1" goes back to the first voice's group.
    boost::any_cast<std::function<void()>>(Manager().FindSlot("EditGroup1")->value)();
    // Voice 1 is still in group 0, so that is the group told, and only its button is lit again.
    EXPECT_EQ(mHeard.back(), 0);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(GroupVoiceManagerTest, ANewGroupChosenInTheMenuStartsAsACopyOfTheEditedGroup)
{
    ASSERT_TRUE(BuildWithGroups({0, 0, 0, 0})) << mBuilder->GetLastError();
    // The values lie two to a voice: 0 and 1 are group 0's, 2 and 3 group 1's, and 4 starts group
    // 2. Values unlike each other show that each one is copied to its own place.
    mManager.mWrapper->mValues[0] = 0.9f;   // Voice1_Level, the edited group's
    mManager.mWrapper->mValues[1] = 0.1f;   // Voice1_Tone
    ShowOnScreen();

    ASSERT_TRUE(Click(Find("Group 2")->getScreenBounds().getCentre()));
    juce::Component* window = nullptr;
    // The menu opens in a desktop window of its own, so it is found as the showing window that is
    // not the view.
    ASSERT_TRUE(UiSession::RunUntil([&] { return (window = ShowingWindowBesides(mView.get())) != nullptr; }, 20s));
    UiSession::RunFor(300ms);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*window), "builder", "group-voice-assign-menu"));
    // The rows from the top: "Assign To", G1, the separator, "Create New group".
    std::vector<juce::Component*> rows(window->getChildren().begin(), window->getChildren().end());
    // Hidden children and those without height are not rows; left in, they would upset the count
    // and could take the last place.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](auto* c) { return !c->isVisible() || c->getHeight() == 0; }),
               rows.end());
    // Sorted by screen position so that the last element is the bottom row, whatever order the
    // window keeps its children in.
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->getScreenY() < b->getScreenY(); });
    ASSERT_EQ(rows.size(), 4u);
    const juce::Point<int> create = rows.back()->getScreenBounds().getCentre();
    // Cleared so that the journal below holds only what choosing the entry writes.
    mBuilder->mJournal.clear();
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(create.x), std::to_string(create.y)}));
    // Press and release are sent apart, with time for the menu to handle each, and repeated while
    // it is still open. The check before each attempt keeps a further press from landing on the
    // view once the menu has closed.
    for (int attempt = 0; attempt < 5 && ShowingWindowBesides(mView.get()) != nullptr; ++attempt)
    {
        ASSERT_TRUE(XdoTool({"mousedown", "1"}));
        UiSession::RunFor(300ms);
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        UiSession::RunFor(300ms);
    }
    ASSERT_TRUE(UiSession::RunUntil([&] { return Manager().GetEditedGroup() == 1; }, 5s));

    // The second voice is in group 1 (one edit), which took group 0's settings, and is edited.
    EXPECT_EQ(mBuilder->mParams[2].mIndex, 1);
    EXPECT_EQ(std::count(mBuilder->mJournal.begin(), mBuilder->mJournal.end(), "begin Voice 2 Group"), 1)
        << ::testing::PrintToString(mBuilder->mJournal);
    EXPECT_FLOAT_EQ(mManager.mWrapper->mValues[2], 0.9f);
    EXPECT_FLOAT_EQ(mManager.mWrapper->mValues[3], 0.1f);
    EXPECT_FLOAT_EQ(mManager.mWrapper->mValues[4], PartWrapper::Default(4)) << "the other groups are left alone";
    // The copy is made with loading switched on before it and off after it, once each.
    EXPECT_EQ(mManager.mLoadings, (std::vector<bool>{true, false}));
    // Voices 1, 3 and 4 stay in group 0, so only the second button is lit.
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(mHeard.back(), 1);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "builder", "group-voice-new-group"));
}

TEST_F(GroupVoiceManagerTest, TheMenuOffersTheGroupsInUseAndANewOneWhileOneIsFree)
{
    struct Case
    {
        std::vector<int32_t> groups;
        std::string prefix;
        std::vector<std::string> items;
    };
    // An entry's id is its group's index plus one, and 5, one past the last voice, asks for a new
    // group. Groups 2, 0, 2, 3 give ids 1, 3 and 4: sorted, with the shared group listed once.
    // When all four groups are taken, the separator and the last entry are left out.
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, {}, {"Assign To", "1 G1", "-", "5 Create New group"}},
        {{2, 0, 2, 3}, {}, {"Assign To", "1 G1", "3 G3", "4 G4", "-", "5 Create New group"}},
        {{3, 2, 1, 0}, {}, {"Assign To", "1 G1", "2 G2", "3 G3", "4 G4"}},
        {{1, 0, 0, 0}, R"( group-prefix="")", {"Assign To", "1 1", "2 2", "-", "5 Create New group"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.groups) + c.prefix);
        for (size_t i = 0; i < c.groups.size(); ++i)
            mParams[uint32_t(i + 1)].mIndex = c.groups[i];
        std::string manager = kManager;
        // The first " param=" is in the manager's own opening tag, so the prefix becomes one more
        // attribute of that element.
        manager.insert(manager.find(" param="), c.prefix);
        ASSERT_TRUE(Build(VoiceManagerDocument(manager))) << mBuilder->GetLastError();
        std::vector<std::string> items;
        // Built without being shown, so no pointer is needed. It is kept in a variable because the
        // iterator refers to it.
        const juce::PopupMenu menu = Manager().BuildAssignMenu();
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            const auto& item = it.getItem();
            items.push_back(item.isSectionHeader ? item.text.toStdString()
                            : item.isSeparator   ? std::string("-")
                                                 : std::to_string(item.itemID) + " " + item.text.toStdString());
        }
        EXPECT_EQ(items, c.items);
    }

    // A new group fills the lowest free one; a dismissed menu changes nothing.
    ASSERT_TRUE(BuildWithGroups({0, 2, 2, 3}));
    mBuilder->mJournal.clear();
    // The voice counts from 0, so 2 is the third voice, parameter 3. A popup menu gives 0 when it
    // is dismissed.
    Manager().AssignVoice(2, 0);
    EXPECT_TRUE(mBuilder->mJournal.empty());
    // Groups 0, 2 and 3 are in use, so the free one is 1: the third voice moves there from group
    // 2, and it becomes the edited group.
    Manager().AssignVoice(2, kVoices + 1);
    EXPECT_EQ(mBuilder->mParams[3].mIndex, 1);
    EXPECT_EQ(Manager().GetEditedGroup(), 1);
}

TEST_F(GroupVoiceManagerTest, ARowItCannotServeIsRefused)
{
    struct Case
    {
        std::string manager;
        const char* message;
    };
    // The rows go from a missing attribute, through a name not found and a component of the wrong
    // kind, to too many children: the last one's loop makes four for three voices.
    const std::vector<Case> cases = {
        {R"(<groupvoicemanager title="Groups"/>)", "Attribute (nb-voices) required not defined"},
        {R"(<groupvoicemanager title="Groups" nb-voices="4"><children edit_component="Edit 1"/></groupvoicemanager>)",
         "Attribute (group_component) required not defined"},
        {R"(<groupvoicemanager title="Groups" nb-voices="4"><children group_component="Group 1"/></groupvoicemanager>)",
         "Attribute (edit_component) required not defined"},
        {R"(<groupvoicemanager title="Groups" nb-voices="4"><children group_component="Group 9" edit_component="Edit 1"/></groupvoicemanager>)",
         "Child component Group 9 not found for GroupVoiceManager Groups"},
        {R"(<groupvoicemanager title="Groups" nb-voices="4"><children group_component="Edit 1" edit_component="Edit 1"/></groupvoicemanager>)",
         "Child component Edit 1 should be a combobox for GroupVoiceManager Groups"},
        {R"(<groupvoicemanager title="Groups" nb-voices="4"><children group_component="Group 1" edit_component="Group 2"/></groupvoicemanager>)",
         "Child component Group 2 should be a button for GroupVoiceManager Groups"},
        {R"(<groupvoicemanager title="Groups" nb-voices="3"><for src="k" from="1" to="4"><children group_component="Group k" edit_component="Edit k"/></for></groupvoicemanager>)",
         "Too many children [4] for component Groups_Listener[Max=3]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(Build(VoiceManagerDocument(c.manager)));
        // Looked for as a part of the error, so text around the message does not matter.
        EXPECT_NE(mBuilder->GetLastError().find(c.message), std::string::npos) << mBuilder->GetLastError();
    }
}

} // namespace
} // namespace Corvane::Test
