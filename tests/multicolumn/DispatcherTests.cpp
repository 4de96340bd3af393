// The dispatcher ("MCBDispatcher") of two file browsers built from a document on a private X
// server: the default browser, activation by index, name and parameter, what reaches the active
// browser (slots, keys) and what it relays, and closing.
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBDispatcher.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowser.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/FakePopups.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
namespace fs = std::filesystem;

namespace
{
using Corvane::Test::CallSlot;

// Records what it is told as plain text in the order of arrival, so one vector comparison checks
// content, order and count together. The slot lambdas hold this, so the object has to stay where
// it was constructed.
class Relayed : public DeclarativeUI::Slots
{
public:
    Relayed()
    {
        RegisterSlot<void(const std::string&)>("Name", DeclarativeUI::e_void_string,
                                               [this](const std::string& inText) { mHeard.push_back("name " + inText); });
        RegisterSlot<void(int)>("Active", DeclarativeUI::e_void_int,
                                [this](int inIndex) { mHeard.push_back("active " + std::to_string(inIndex)); });
    }
    std::vector<std::string> mHeard;
};

// Each test gets a folder with two separate trees, one per browser, and the files exist before any
// document is built over them.
class DispatcherDisplay : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    DispatcherDisplay()
    {
        for (const char* file : {"Presets/Bass/Deep.json", "Presets/Bass/Fat.json", "Samples/Kicks/Hard.wav",
                                 "Samples/Kicks/Soft.wav"})
        {
            // The parent folders come first because an ofstream creates the file but not its
            // directories.
            fs::create_directories(fs::path(mFolder + "/" + file).parent_path());
            std::ofstream(mFolder + "/" + file) << "x";
        }
        // The value is a fixed buffer of 512 NUL characters, and a text in it ends at its first
        // NUL. Tests overwrite its start in place, so the size stays 512.
        mParams[0] = {"Item", {}, 0, 0.0f, std::string(512, '\0')};
        mCustomComponents = &Corvane::Test::CreateFakePopup;
    }
    // Gives the markup of one file browser. The titles of its scroll view, column holder and
    // templates all start with inName, for example "Sounds Scroll", so that two browsers in one
    // document refer to their own parts.
    static std::string Browser(const std::string& inName, const std::string& inRoot, const std::string& inExtension)
    {
        return R"(<MCBFileBrowser title=")" + inName + R"(" x="0" y="0" w="300" h="200" root-folder=")" + inRoot +
               R"(" uses-factory-user-path="0" extensions=")" + inExtension +
               R"(" close-on-click="0" animation-duration-ms="0" zoomable-component=")" + inName +
               R"( Scroll" list-container=")" + inName + R"( Columns" list-template=")" + inName + R"( ColumnT" item-template=")" +
               inName + R"( ItemT"><zoomablecomponent title=")" + inName + R"( Scroll" attached_comp=")" + inName +
               R"( Columns" x="0" y="0" w="300" h="200"><smartcomponent title=")" + inName +
               R"( Columns" x="0" y="0" w="300" h="200"/></zoomablecomponent><MCBBrowserlistcontainer title=")" + inName +
               R"( ColumnT" x="0" y="0" w="130" h="200" bg-color="FF1E2129"/><MCBBrowsertextitem title=")" + inName +
               R"( ItemT" list-names="" x="0" y="0" w="130" h="26" text-color="FFC8CDD6" text-color-active="FFFFFFFF" )"
               R"(bg-active-color="FF2F9E6E" text-fontsize="13"/></MCBFileBrowser>)";
    }
    MCBDispatcher* BuildDispatcher()
    {
        // The order of the Browser calls fixes the indexes, Presets 0 and Sounds 1. The default is
        // the second one, so a dispatcher that merely took the first would be noticed.
        const std::string xml = R"(<gui><components x="0" y="0" w="400" h="300"><test-message-popup title="MessagePopup" x="0" y="0" w="1" h="1"/>)"
                                R"(<test-text-input title="TextInputPopup" x="0" y="0" w="1" h="1"/>)"
                                R"(<MCBDispatcher title="Both" x="0" y="0" w="300" h="200" default-browser="Sounds">)"
                                R"(<multiple_params param="Item" title="selected-item"/>)" +
                                Browser("Presets", "Presets", ".json") + Browser("Sounds", "Samples", ".wav") +
                                "</MCBDispatcher></components></gui>";
        if (!Build(xml))
            return nullptr;
        auto* dispatcher = dynamic_cast<MCBDispatcher*>(Find("Both"));
        // The connections are made after the build, so mRelayed holds nothing that was signalled
        // while the document was being built.
        if (dispatcher != nullptr)
            for (const auto& [signal, slot] : std::vector<std::pair<const char*, const char*>>{
                     {"ItemNameChanged", "Name"}, {"ActiveBrowserChanged", "Active"}})
                EXPECT_TRUE(DeclarativeUI::SignalConnector(*dispatcher, mRelayed).Connect(signal, slot)) << signal;
        return dispatcher;
    }
    // Hands over the record and leaves it empty, so each check sees just what arrived since the
    // previous call.
    std::vector<std::string> Heard() { return std::exchange(mRelayed.mHeard, {}); }
    Relayed mRelayed;
};

} // namespace

// One chain of steps, each starting from the state the last one left. The requested index goes 0,
// 0, 5, 1, then 0 and 1 by name, then 0 through the parameter, so moving a step changes what the
// later ones expect.
TEST_F(DispatcherDisplay, OnlyTheActiveBrowserIsShownReachedAndHeard)
{
    MCBDispatcher* dispatcher = BuildDispatcher();
    ASSERT_NE(dispatcher, nullptr) << Error();
    // Stops the test here if the count is wrong, since the next lines index both entries.
    ASSERT_EQ(dispatcher->GetBrowsers().size(), 2u);
    auto* presets = dynamic_cast<MCBFileBrowser*>(dispatcher->GetBrowsers()[0]);
    auto* sounds = dynamic_cast<MCBFileBrowser*>(dispatcher->GetBrowsers()[1]);
    EXPECT_EQ(dispatcher->GetActiveBrowser(), sounds);
    EXPECT_FALSE(presets->isVisible());
    ShowOnScreen();
    CallSlot<void()>(*dispatcher, "OpenBrowser");
    // Opening may not fill the columns at once, so this waits for a first row before anything is
    // selected.
    ASSERT_TRUE(UiSession::RunUntil([&] { return !sounds->GetLists().empty() && sounds->GetLists()[0]->GetItemCount() > 0; }));

    // The slots and keys reach the active browser; its choices are the dispatcher's.
    CallSlot<void()>(*dispatcher, "Next");
    EXPECT_EQ(std::string(sounds->GetSelectedNode()->GetDisplayName()), "Soft");
    EXPECT_EQ(Heard(), std::vector<std::string>{"name Soft"});
    // The key only moves the pre-selection from Soft to Hard. It must announce nothing, because
    // the first case below expects "active 0" alone.
    EXPECT_TRUE(dispatcher->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(std::string(sounds->GetPreSelectedNode()->GetDisplayName()), "Hard");

    // By index: the other browser opens, the first hides; the same index again changes nothing.
    struct Case
    {
        int mIndex;
        std::vector<std::string> mHeard;
    };
    // The cases depend on their order. The second 0 repeats the current index and is silent, 5
    // lies past the two browsers and is still announced as given, and 1 then counts as a change
    // again.
    for (const Case& c : std::vector<Case>{{0, {"active 0"}}, {0, {}}, {5, {"active 5"}}, {1, {"active 1"}}})
    {
        CallSlot<void(int)>(*dispatcher, "ChangeActiveBrowserIndex", c.mIndex);
        EXPECT_EQ(Heard(), c.mHeard) << c.mIndex;
    }
    EXPECT_TRUE(sounds->isVisible());
    EXPECT_FALSE(presets->isVisible());
    // A name no browser has changes nothing; the parameter naming a preset activates its browser.
    CallSlot<void(const std::string&)>(*dispatcher, "ChangeActiveBrowserString", std::string("Nothing"));
    EXPECT_EQ(Heard(), std::vector<std::string>{});
    CallSlot<void(const std::string&)>(*dispatcher, "ChangeActiveBrowserString", std::string("Presets"));
    CallSlot<void(const std::string&)>(*dispatcher, "ChangeActiveBrowserString", std::string("Sounds"));
    // Drops the announcements of the two switches by name. Ending on Sounds matters, because the
    // parameter step below must find Presets inactive to cause a switch.
    Heard();
    const std::string fat = mFolder + "//Presets/Bass/Fat.json";
    // The length is one more than the path, so the terminating NUL is copied too and ends the text
    // whatever the buffer held before.
    mBuilder->mParams[0].mData.replace(0, fat.size() + 1, fat.c_str(), fat.size() + 1);
    dispatcher->ParameterValueChanged(0);
    // Writing the buffer notifies nobody, hence the explicit call with parameter index 0. Only the
    // switch is expected here, with no "name Fat" beside it.
    EXPECT_EQ(Heard(), std::vector<std::string>{"active 0"});
    EXPECT_TRUE(presets->isVisible());
    // A choice of the browser that is not active is not relayed.
    sounds->Next();
    // Next was called on the hidden browser itself, not through the dispatcher's slot, so an empty
    // record shows that the dispatcher filters by active browser.
    EXPECT_EQ(Heard(), std::vector<std::string>{});

    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*dispatcher), "multicolumn", "dispatcher"));
    // Closing the active browser closes the dispatcher.
    CallSlot<void()>(*dispatcher, "CloseBrowser");
    EXPECT_FALSE(dispatcher->isVisible());
}
