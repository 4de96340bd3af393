// The browser's tag list built from a document over an indexed library: its tags as the database
// lists them, laid out by the document's sizes; a press on a tag showing the presets that carry it
// (and the liked button the liked ones, "ExitTagsMode" all of them); edit mode's switches, written
// to the tag file and the database; and on the private X server rows dragged with the X server's
// pointer from the result list onto a tag, which tags their presets. Pictures of the list.
#include "tests/browser/BrowserTestSupport.h"

#include "DiskFaults.h"

#include "basictools/CException.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/UserPresets/TagFile.h"
#include "jucecorvanelib/src/UserPresets/ui/TagIcon.h"
#include "jucecorvanelib/src/UserPresets/ui/TagsListComponent.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace Corvane::Test
{
namespace
{

// The page of the tests with the tag list and the liked button on the left.
const std::string kTagsPage = R"(<rootnode>
  <predefined-styles>
    <predefined-style title="List" bg-color="FF1E222A" text-color="FFE6E9EF" title-color="FFF2F4F8" header-color="FF8F98A8"
      bar-color="FF3A4150" font="Inter-Regular.ttf" fontsize-title="14" fontsize="13" scrollbar-width="6" row-height="24"
      bg-hover-color="FF2A2F3A" bg-active-color="FF2E6AB0" text-hover-color="FFFFFFFF" text-active-color="FFFFFFFF"
      text-color-grey="FFAEB6C4"/>
    <predefined-style title="Tags" bg-color="FF1B1E24" text-color="FFC3C9D4" text-fontsize="13" item-h="24" item-spacing="4"
      item-hover-color="FF2A2F3A" item-active-color="FF2E6AB0" text-color-hover="FFFFFFFF" text-color-active="FFFFFFFF"
      item-rounded-corners-size="3" tag-icon-x="8" switch-color="FF2E6AB0"/>
  </predefined-styles>
  <components x="0" y="0" w="400" h="300">
    <presetbrowser title="Browser" x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
      <button title="Liked Sounds Button" x="4" y="8" w="112" h="24" text="Liked" bg-color="FF1B1E24" text-color="FFC3C9D4"
        text-fontsize="13" bg-active-color="FF2E6AB0" text-color-active="FFFFFFFF" rounded-corners-size="3"/>
      <tagslistcomponent title="Tags List" x="4" y="40" w="112" h="250" predefined-style="Tags"/>
      <smartfilledcomponent title="List Packs Filter" x="4" y="296" w="112" h="2" item-h="20"/>
      <smartfilledcomponent title="List Types Filter" x="4" y="298" w="112" h="2" item-h="20"/>
      <zoomablecomponent title="PRL Scroll" x="120" y="0" w="280" h="300" attached_comp="PRL Body" zooming="0" scroll-x-on-drag="0" use-keyboard="0" show-scrollbar="vertical">
        <presetbrowserresultlist title="PRL Body" x="0" y="0" w="280" h="300" predefined-style="List" display-only-preset-name="1"/>
      </zoomablecomponent>
    </presetbrowser>
    )" + std::string(kViewPopupsElements) + R"(
  </components>
</rootnode>)";

class TagsListTest : public BrowserPageOnScreen
{
protected:
    void BuildTags()
    {
        ASSERT_NE(BuildPage(SmallLibrary(), kTagsPage), nullptr);
        mList = dynamic_cast<TagsListComponent*>(Find(TagsListComponent::kListName));
        ASSERT_NE(mList, nullptr);
        ASSERT_NO_FATAL_FAILURE(Show());
        // The list lays its items out once the posted rebuilds have run.
        UiSession::RunFor(50ms);
    }
    void ClickOn(const juce::Component& inComponent, const std::string& inKey = {})
    {
        MoveTo(inComponent.getScreenBounds().getCentre());
        if (!inKey.empty())
            ASSERT_TRUE(XdoTool({"keydown", inKey}));
        ASSERT_TRUE(XdoTool({"click", "1"}));
        if (!inKey.empty())
            ASSERT_TRUE(XdoTool({"keyup", inKey}));
    }
    std::vector<std::string> ItemNames() const
    {
        std::vector<std::string> names;
        for (const auto& item : mList->GetItems())
            names.push_back(dynamic_cast<TagDetailComponent&>(*item).mDisplayName);
        return names;
    }
    TagDetailComponent& Item(const std::string& inName) const
    {
        for (const auto& item : mList->GetItems())
            if (auto& tag = dynamic_cast<TagDetailComponent&>(*item); tag.mDisplayName == inName)
                return tag;
        throw std::runtime_error("no tag item " + inName);
    }
    std::string PresetPath(const std::string& inName) const
    {
        return Sql("SELECT file_path FROM Preset_Id WHERE name = '" + inName + "'");
    }
    // The presets the tag carries in the database, by name.
    std::string TaggedInDatabase(const std::string& inTag) const
    {
        return Sql("SELECT p.name FROM Preset_Tags_V2 pt JOIN Preset_Id p ON p.key_id = pt.preset_key JOIN Tags_V2 t ON "
                   "t.key_id = pt.tag_key WHERE t.name = '" + inTag + "' ORDER BY p.name");
    }
    template <class Signature>
    DeclarativeUI::Signal<Signature>& SignalOf(const std::string& inName)
    {
        return *boost::any_cast<DeclarativeUI::Signal<Signature>*>(mList->FindSignal(inName)->value);
    }
    void Slot(const std::string& inName) { boost::any_cast<std::function<void()>>(mList->FindSlot(inName)->value)(); }

    TagsListComponent* mList = nullptr;
};

TEST_F(TagsListTest, ListsTheShownTagsInTheirOrderLaidOutByTheDocument)
{
    ASSERT_NO_FATAL_FAILURE(BuildTags());
    // Red, Orange and Yellow start shown in menus; the four others only in edit mode.
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Red", "Orange", "Yellow"}));
    for (size_t i = 0; i < mList->GetItems().size(); ++i)
        EXPECT_EQ(mList->GetItems()[i]->getBounds(), juce::Rectangle<int>(0, int(i) * 28, 112, 24)) << i;
    EXPECT_EQ(mList->getHeight(), 3 * 24 + 2 * 4);
    EXPECT_EQ(Item("Red").mDotX, 8);
    EXPECT_EQ(mList->GetItems()[0]->getName(), "Tags List_Item_0");
    EXPECT_EQ(mList->GetLikedButton(), Find("Liked Sounds Button"));
}

TEST_F(TagsListTest, APressOnATagShowsThePresetsThatCarryItAndTheLikedButtonTheLikedOnes)
{
    ASSERT_NO_FATAL_FAILURE(BuildTags());
    TagsController& tags = mList->GetTagsController();
    tags.AddPresetsToTag({PresetPath("Cold Lead"), PresetPath("Echo Pad")}, "Orange");
    mController->SetFavorite(Sql("SELECT key_id FROM Preset_Id WHERE name = 'Deep Bass'"), true, false, -1, true);
    std::vector<std::string> selected;
    SignalOf<void(const std::string&)>("SelectTag").connect([&](const std::string& inName) { selected.push_back(inName); });
    int allSounds = 0;
    SignalOf<void()>("OpenAllSoundsView").connect([&] { ++allSounds; });

    ASSERT_NO_FATAL_FAILURE(ClickOn(Item("Orange")));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !selected.empty(); }));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Cold Lead", "Echo Pad"}));
    EXPECT_EQ(selected, std::vector<std::string>{"Orange"});
    EXPECT_EQ(tags.GetCurrentTag(), "Orange");
    EXPECT_TRUE(Item("Orange").GetToggleState());
    EXPECT_TRUE(Item("Orange").mCurrent);
    EXPECT_FALSE(Item("Red").GetToggleState());
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "browser", "tags_list_current"));

    // A tag without presets shows none; the liked button the liked preset.
    ASSERT_NO_FATAL_FAILURE(ClickOn(Item("Red")));
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowNames().empty() || RowNames() == std::vector<std::string>{""}; }));
    ASSERT_NO_FATAL_FAILURE(ClickOn(*mList->GetLikedButton()));
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowNames() == std::vector<std::string>{"Deep Bass"}; }));
    EXPECT_EQ(tags.GetCurrentTag(), "Liked");
    EXPECT_FALSE(Item("Red").GetToggleState());
    EXPECT_TRUE(dynamic_cast<Button&>(*mList->GetLikedButton()).GetToggleState());

    // Leaving the tag mode shows every preset again.
    Slot("ExitTagsMode");
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowNames().size() == SmallLibrary().size(); }));
    EXPECT_EQ(tags.GetCurrentTag(), "");
    EXPECT_EQ(allSounds, 0);
}

TEST_F(TagsListTest, EditModeShowsEveryTagAndAPressHidesOneInTheFileAndTheDatabase)
{
    ASSERT_NO_FATAL_FAILURE(BuildTags());
    std::vector<std::string> editTexts;
    SignalOf<void(const std::string&)>("SetEditButtonText").connect([&](const std::string& inText) { editTexts.push_back(inText); });
    int allSounds = 0;
    SignalOf<void()>("OpenAllSoundsView").connect([&] { ++allSounds; });
    ASSERT_NO_FATAL_FAILURE(ClickOn(Item("Red")));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mList->GetTagsController().GetCurrentTag() == "Red"; }));

    Slot("ToggleEditMode");
    ASSERT_TRUE(UiSession::RunUntil([&] { return mList->GetItems().size() == 7; }));
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
    EXPECT_TRUE(Item("Gray").mEditMode);
    EXPECT_EQ(editTexts, std::vector<std::string>{"Done"});
    // Red is hidden from the menus; the current tag stays.
    ASSERT_NO_FATAL_FAILURE(ClickOn(Item("Red")));
    EXPECT_FALSE(Item("Red").mShownInMenu);
    EXPECT_EQ(mList->GetTagsController().GetCurrentTag(), "Red");
    EXPECT_EQ(Sql("SELECT show_in_menu FROM Tags_V2 WHERE name = 'Red'"), "0");
    EXPECT_FALSE(TagFile("Red", *mController).GetData().show_in_menu);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mList), "browser", "tags_list_edit"));

    // Out of edit mode Red is not listed, and no longer current.
    Slot("ToggleEditMode");
    ASSERT_TRUE(UiSession::RunUntil([&] { return mList->GetItems().size() == 2 && allSounds == 1; }));
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Orange", "Yellow"}));
    EXPECT_EQ(mList->GetTagsController().GetCurrentTag(), "");
    EXPECT_EQ(editTexts, (std::vector<std::string>{"Done", "Edit"}));
}

// A tag's switch pressed while its file lies on a disk mounted read-only: the popup says the tag
// could not be saved and why, and the switch, the row and the menus keep the tag hidden.
TEST_F(TagsListTest, ASwitchTheDiskRefusesSaysWhyAndStaysAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(BuildTags());
    Slot("ToggleEditMode");
    ASSERT_TRUE(UiSession::RunUntil([&] { return mList->GetItems().size() == 7; }));
    const boost::filesystem::path tags = boost::filesystem::path(mController->GetModel().GetDatabaseFolder()) / "Shared" / "Tags";
    const JuceCorvaneLib::Test::DiskFault fault(tags, JuceCorvaneLib::Test::DiskFaultKind::ReadOnly, BrowserLibrary::mFolder.Path());
    if (!fault.IsInPlace())
        GTEST_SKIP() << fault.Problem();
    ASSERT_NO_FATAL_FAILURE(ClickOn(Item("Gray")));
    auto* popup = Find("MessagePopup");
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup->isVisible(); }));
    const std::string message = Find("MessagePopup Message")->GetDrawable().GetText();
    EXPECT_EQ(message.rfind("The tag Gray could not be saved: cannot write " + (tags / "Gray.json").string(), 0), 0u) << message;
    EXPECT_NE(message.find("Read-only file system"), std::string::npos) << message;
    EXPECT_FALSE(Item("Gray").mShownInMenu);
    EXPECT_EQ(Sql("SELECT show_in_menu FROM Tags_V2 WHERE name = 'Gray'"), "0");
}

TEST_F(TagsListTest, TheArrowKeysMoveThroughTheLikedButtonAndTheTags)
{
    ASSERT_NO_FATAL_FAILURE(BuildTags());
    const auto focused = [] { return juce::Component::getCurrentlyFocusedComponent(); };
    // A click on the last tag gives the focus to the result list; the keys start from that tag.
    ASSERT_NO_FATAL_FAILURE(ClickOn(Item("Yellow")));
    ASSERT_TRUE(UiSession::RunUntil([&] { return focused() == mPage->GetPresetList(); }));
    // From the last tag down to the liked button, then down to the first tag and up again.
    mList->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_EQ(focused(), mList->GetLikedButton());
    EXPECT_TRUE(mList->onSmartComponentArrowKey(mList->GetLikedButton(), false));
    EXPECT_EQ(focused(), &Item("Red"));
    mList->keyPressed(juce::KeyPress(juce::KeyPress::upKey));
    EXPECT_EQ(focused(), mList->GetLikedButton());
    EXPECT_TRUE(mList->onSmartComponentArrowKey(mList->GetLikedButton(), true));
    EXPECT_EQ(focused(), &Item("Yellow"));
}

TEST_F(TagsListTest, WithoutABrowserControllerTheListIsRefused)
{
    UseBuiltContent();
    EXPECT_FALSE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
      <tagslistcomponent title="Tags List" x="0" y="0" w="100" h="200"/></components></rootnode>)"));
    EXPECT_NE(Error().find("The preset Browser Controller hasn't been created yet"), std::string::npos) << Error();
}

TEST(TagIcon, IsADiscOfTheTagsColourForACarriedTagAndARingOtherwise)
{
    const juce::Colour red(0xFFE41D1Du);
    const juce::Image disc = MakeTagIcon("E41D1D", true);
    ASSERT_EQ(disc.getBounds(), juce::Rectangle<int>(0, 0, 100, 100));
    const juce::Image ring = MakeTagIcon("E41D1D", false);
    // Where each is the colour (c), clear (-), or partly covered at its edge (blank).
    const struct
    {
        int x, y;
        char disc, ring;
    } points[] = {
        {50, 50, 'c', '-'}, {50, 1, 'c', '-'}, {1, 50, 'c', '-'}, {98, 50, 'c', '-'},   // centre, the disc's edges
        {50, 15, 'c', 'c'}, {85, 50, 'c', 'c'},                                         // on the ring's stroke
        {50, 8, 'c', '-'},  {50, 22, 'c', '-'}, {3, 3, '-', '-'},                       // beside it, a corner
    };
    for (const auto& p : points)
    {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        for (const auto& [image, expected] : {std::pair{&disc, p.disc}, std::pair{&ring, p.ring}})
            EXPECT_EQ(image->getPixelAt(p.x, p.y) == red ? 'c' : image->getPixelAt(p.x, p.y).isTransparent() ? '-' : '?',
                      expected);
    }
    EXPECT_THROW(MakeTagIcon("red-ish", true), CException);
}

class TagsListOnScreen : public TagsListTest
{
protected:
    juce::Point<int> RowOnScreen(int inRow) const { return BrowserPageOnScreen::RowOnScreen(RowNames().at(size_t(inRow))); }
    using BrowserPageOnScreen::RowOnScreen;
    // Onto a tag: released once the tag is lit.
    void Drag(juce::Point<int> inFrom, juce::Point<int> inTo)
    {
        BrowserPageOnScreen::Drag(inFrom, inTo, [&] { return mList->GetDragHover().has_value(); });
    }
};

TEST_F(TagsListOnScreen, RowsDraggedOntoATagAreTaggedInTheFileAndTheDatabase)
{
    ASSERT_NO_FATAL_FAILURE(BuildTags());
    const juce::Point<int> yellow = Item("Yellow").getScreenBounds().getCentre();

    // One row that is not selected: only its preset.
    ASSERT_NO_FATAL_FAILURE(Drag(RowOnScreen("Brass Stab"), yellow));
    EXPECT_EQ(TaggedInDatabase("Yellow"), "Brass Stab");
    const JsonData::Tag file = TagFile("Yellow", *mController).GetData();
    ASSERT_EQ(file.presets.size(), 1u);
    EXPECT_EQ(mController->GetModel().GetDatabaseFolder() + file.presets[0].path, PresetPath("Brass Stab"));
    // The release that ended the drag loaded nothing.
    EXPECT_TRUE(mManager.mLoadedPaths.empty());
    EXPECT_FALSE(mList->GetDragHover().has_value());
    EXPECT_FALSE(Item("Yellow").GetToggleState());

    // Two selected rows (a click, then Shift and a click), dragged from one of them: both presets.
    MoveTo(RowOnScreen("Cold Lead"));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    MoveTo(RowOnScreen("Deep Bass"));
    ASSERT_TRUE(XdoTool({"keydown", "shift"}));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(XdoTool({"keyup", "shift"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mPage->GetPresetList()->GetSelectedRows().size() == 2; }, 20s));
    ASSERT_NO_FATAL_FAILURE(Drag(RowOnScreen("Deep Bass"), yellow));
    EXPECT_EQ(TaggedInDatabase("Yellow"), "Brass Stab\nCold Lead\nDeep Bass");
    EXPECT_EQ(TagFile("Yellow", *mController).GetData().presets.size(), 3u);

    // While the tag is shown, a drop on it lists the new preset at once.
    ASSERT_NO_FATAL_FAILURE(ClickOn(Item("Yellow")));
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowNames().size() == 3; }));
    ASSERT_NO_FATAL_FAILURE(Drag(RowOnScreen(0), Item("Red").getScreenBounds().getCentre()));
    EXPECT_EQ(TaggedInDatabase("Red"), "Brass Stab");
}

} // namespace
} // namespace Corvane::Test
