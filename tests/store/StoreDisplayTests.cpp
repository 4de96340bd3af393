// The store panel of a test GUI document on a private X server: a pack chosen by a click in the
// pack list downloads from the local service, its page shows it, and a click on its action button
// installs it.

#include "StoreFixture.h"

#include "jucecorvanelib/src/SoundStore/ui/PackInfoViewer.h"
#include "jucecorvanelib/src/SoundStore/ui/PurchasablePacksFilter.h"
#include "jucecorvanelib/src/SoundStore/ui/SoundStore.h"
#include "jucecorvanelib/src/SoundStore/ui/StoreResultList.h"
#include "jucecorvanelib/src/PresetBrowser/ui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/ui/SmartSearchBar.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/SlotCalls.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include "jucecorvanelib/src/graphics/DrawableImage.h"

#include <boost/filesystem.hpp>
#include <boost/filesystem/fstream.hpp>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using namespace std::chrono_literals;
using Corvane::Test::UiSession;

// The document of the install test. A child's position is relative to its parent, and the test's
// clicks rest on these numbers, so moving a widget here means checking the click points and the
// reference pictures too. The children titled as templates are the patterns for the controls of
// each tile, placed in the tile's own coordinates.
const char* const kStoreDocument = R"(<rootnode>
  <predefined-styles>
    <predefined-style title="List" bg-color="FF1E222A" text-color="FFE6E9EF" title-color="FFF2F4F8" header-color="FF8F98A8"
      bar-color="FF3A4150" font="Inter-Regular.ttf" fontsize-title="13" fontsize="12" scrollbar-width="6" row-height="22"
      bg-hover-color="FF2A2F3A" bg-active-color="FF2E6AB0" text-hover-color="FFFFFFFF" text-active-color="FFFFFFFF"
      text-color-grey="FFAEB6C4"/>
    <predefined-style title="Packs" bg-color="FF262B35" text-color="FFC3C9D4" text-fontsize="12" item-h="40" padding="3"
      elem-by-row="1" item-bg-color="FF323845" item-active-color="FF2E6AB0" item-hover-color="FF3A4150"
      text-color-active="FFFFFFFF" item-disable-color="FF5A6272" item-rounded-corners-size="3"/>
    <predefined-style title="Text" text-color="FFE6E9EF" text-fontsize="12" text-justify="l"/>
  </predefined-styles>
  <components x="0" y="0" w="400" h="300">
    <soundstore title="Store" x="0" y="0" w="400" h="300" bg-color="FF16191F">
      <label title="Store Title" x="8" y="6" w="120" h="18" text="BANKS" text-color="FF8F98A8" text-fontsize="11" text-justify="l"/>
      <purchasablepacksfilter title="Sound Banks List" x="6" y="26" w="120" h="268" predefined-style="Packs">
        <button title="Sound Banks List Action Template" x="6" y="26" w="70" h="12" text="Owned" text-color="FFAEB6C4"
          text-fontsize="10" text-justify="l" intercept-mouse="0" disable-color="00000000"/>
        <button title="Sound Banks List Download Template" x="90" y="11" w="20" h="18" text="GET" text-color="FFFFFFFF"
          text-fontsize="9" bg-color="FF2E6AB0" rounded-corners-size="3" disable-bg-color="FF4A5262"/>
        <label title="Sound Banks List Downloaded Template" x="90" y="11" w="20" h="18" text="OK" text-color="FF7FD08A"
          text-fontsize="10" text-justify="c"/>
        <circularstatusbar title="Sound Banks List Status Bar Template" x="74" y="11" w="18" h="18" radius="7"
          thickness="2" fg-color="FF7FD08A"/>
      </purchasablepacksfilter>
      <smartcomponent title="Store Home Page" x="0" y="0" w="1" h="1" hide="1"/>
      <pack-info-viewer title="Pack Info Viewer" x="134" y="6" w="260" h="120" bg-color="FF1E222A">
        <label title="Pack Info Name" x="10" y="8" w="240" h="22" predefined-style="Text" text-fontsize="16"/>
        <label title="Pack Info Baseline" x="10" y="32" w="240" h="16" predefined-style="Text" text-color="FFAEB6C4"/>
        <label title="Pack Info Instruments" x="10" y="50" w="160" h="16" predefined-style="Text" text-color="FF8F98A8"/>
        <label title="Pack Info Count" x="180" y="50" w="70" h="16" predefined-style="Text" text-color="FF8F98A8"/>
        <label title="Pack Info Description" x="10" y="70" w="150" h="40" predefined-style="Text" text-fontsize="11"/>
        <button title="Pack Action Button" x="170" y="80" w="80" h="28" text="Install" bg-color="FF2E6AB0"
          text-color="FFFFFFFF" text-fontsize="12"/>
      </pack-info-viewer>
      <storeresultlistheader title="Store PRL Header" x="134" y="132" w="260" h="24" predefined-style="List"/>
      <zoomablecomponent title="Store PRL Scroll" x="134" y="156" w="260" h="110" attached_comp="Store PRL Body" zooming="0"
        scroll-x-on-drag="0" use-keyboard="0" show-scrollbar="vertical">
        <storeresultlist title="Store PRL Body" x="0" y="0" w="260" h="110" predefined-style="List"/>
      </zoomablecomponent>
      <smartcomponent title="Sound Store Comments Container" x="134" y="270" w="260" h="24" bg-color="FF1E222A">
        <label title="Sound Store Preset Comments" x="6" y="3" w="248" h="18" predefined-style="Text" text-fontsize="11"/>
      </smartcomponent>
    </soundstore>
  </components>
</rootnode>)";

// Joins the store's database, archives and local service with a GUI document built on a real
// display. A test fills the catalogue, builds a document, shows it and then acts through the
// mouse, the controller or a slot. Results arrive through the message loop, so they are awaited
// with RunUntil before they are checked.
class StoreDisplayTest : public StoreLibrary, public Corvane::Test::BuilderTest
{
protected:
    // The display session is started once, before the first test of the suite, and not again for
    // each test.
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    StoreDisplayTest()
    {
        // The service answers on a later turn of the toolkit's message loop, as it would in the plug-in.
        service = std::make_unique<LocalPackDownloadService>(
            *store, [](std::function<void()> task) { juce::MessageManager::callAsync(std::move(task)); });
        // The manager gets a plain pointer; the fixture keeps the service itself and so must hold
        // it for as long as the manager uses it.
        manager.service = service.get();
        // The next line gives the store away to the manager, so the tests reach the controller
        // through this pointer from then on. It must not be used after the manager's controller
        // has been replaced.
        shown = controller;
        manager.SetPresetBrowserController(std::move(store));
        mPresetManager = &manager;
    }
    // Moves the real pointer of the X server to a point given in the component's coordinates. The
    // move is made by an outside tool, so the helper waits until the toolkit reports the pointer
    // at exactly that point.
    void MoveTo(const juce::Component& inComponent, juce::Point<int> inLocal)
    {
        const juce::Point<int> target = inComponent.getScreenPosition() + inLocal;
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(target.x), std::to_string(target.y)}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return juce::Desktop::getMousePosition() == target; }, 20s));
    }
    // The click goes to wherever the pointer is, which is why the move has to be complete first.
    // Button 1 is the left one.
    void Click(const juce::Component& inComponent, juce::Point<int> inLocal)
    {
        MoveTo(inComponent, inLocal);
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    }
    // Takes the pixels from the screen and not from a paint into an image, so the pictures show
    // what has really reached the display.
    juce::Image Screen() { return Corvane::Test::CaptureScreen(mView->getScreenBounds()); }
    // Once the panel has painted and its pixels stopped changing (a loaded machine can take long
    // for the first paint: the screen is one flat colour till then): the screen is saved under the
    // name and matches its reference.
    void ExpectPicture(const std::string& inName)
    {
        // Starts out invalid, so the first capture can never count as settled: at least two
        // captures, 100 ms apart or more, are needed.
        juce::Image last;
        juce::Image picture;
        // The result of the wait is not checked. If the panel never settles within 30 seconds, the
        // last capture is still saved and compared below, and the failure leaves a picture to look
        // at.
        UiSession::RunUntil(
            [&] {
                UiSession::RunFor(100ms);
                picture = Screen();
                // The order of the conditions matters: the comparison runs only once there is an
                // earlier capture to compare with. A flat picture does not count even when it is
                // stable, and the tolerance of 0 asks for identical pixels.
                const bool settled = last.isValid() && !Corvane::Test::IsFlat(picture) &&
                                     Corvane::Test::ComparePictures(picture, last, 0).mDifferingPixels == 0;
                last = picture;
                return settled;
            },
            30s);
        // Saved before the comparison so that the picture is there when the comparison fails.
        Corvane::Test::SavePicture(picture, "store", inName);
        EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "store", inName)) << inName;
    }

    // The controller the manager holds, as a pointer without ownership.
    SoundStoreController* shown = nullptr;
};

TEST_F(StoreDisplayTest, AClickedPackShowsItsPageAndItsActionButtonInstallsIt)
{
    Corvane::Test::UseBuiltContent();
    nlohmann::json glass = PackRecord(12, "Glass Keys", WritePackArchive("Glass Keys", 12, {"Crystal", "Frost Bell"}));
    glass["description"] = "Bright keys and bells.";
    // The archives hold the presets that the local service hands out later. Glass Keys has the
    // higher id and with it the later date, so it takes the first tile although it is second in
    // this list.
    SyncCatalogue({PackRecord(11, "Night Drive", WritePackArchive("Night Drive", 11, {"Analog Pulse", "Dusk Pad"})), glass});
    ASSERT_TRUE(Build(kStoreDocument)) << Error();
    auto* panel = dynamic_cast<SoundStore*>(Find("Store"));
    ASSERT_NE(panel, nullptr);
    // Building the document has to make the panel known to the controller; the phases and rows
    // awaited below depend on the two working together.
    ASSERT_EQ(shown->GetStorePanel(), panel);
    ShowOnScreen();
    shown->SetStoreOpen(true);
    auto* packs = Find("Sound Banks List");
    // Opening the store does not fill the list at once, so the message loop has to run until both
    // packs are listed. A click before that would find no tile.
    ASSERT_TRUE(UiSession::RunUntil([&] { return shown->GetAllPacksList().mItems.size() == 2; }));
    packs->repaint();

    // The tile starts 3 pixels down, below the padding, and the click lands 12 pixels into it.
    // That is above the action label at 26 and left of the download button at 90, so it chooses
    // the pack and presses no control.
    Click(*packs, {40, 3 + 12});   // the first tile: the newest pack
    // The click on the tile is enough to fetch the archive: the pack is ready to install without
    // another action. The service answers through the message loop, hence the wait.
    ASSERT_TRUE(UiSession::RunUntil([&] { return shown->GetCurrentPackPhase() == ReadyToInstall; }, 20s))
        << shown->GetCurrentPackPhase();
    EXPECT_EQ(shown->GetCurrentPack().name, "Glass Keys");
    ASSERT_TRUE(UiSession::RunUntil([&] { return panel->GetPresetRows().size() == 2; }));
    EXPECT_EQ(panel->GetPresetList()->GetSelectedRows(), std::vector<int>{0}) << "the first preset is chosen for audition";
    // Choosing the pack also loads a preset for listening before anything is installed. The last
    // path loaded must be that of Crystal, the first preset of the archive.
    ASSERT_FALSE(manager.loadedPaths.empty());
    EXPECT_NE(manager.loadedPaths.back().find("Crystal"), std::string::npos);
    ExpectPicture("pack-page-before-install");

    auto* button = dynamic_cast<PackInfoViewer*>(Find("Pack Info Viewer"))->GetActionButton();
    ASSERT_NE(button, nullptr);
    // The button is 80 by 28 pixels, so (40, 14) is its centre.
    Click(*button, {40, 14});
    ASSERT_TRUE(UiSession::RunUntil([&] { return shown->GetCurrentPackPhase() == PhaseInstalled; }, 20s));
    // The installed files go under the presets folder in the order product, Factory, pack, preset,
    // and the preset file has no extension.
    EXPECT_TRUE(fs::is_regular_file(fs::path(PresetsFolder()) / "Lumo V" / "Factory" / "Glass Keys" / "Crystal"));
    // Both presets must be in the database under their pack with hide_in_browser at 0, so that
    // installed presets show up in the preset browser.
    EXPECT_EQ(Sql("SELECT pi.name, pi.hide_in_browser FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE p.name = "
                  "'Glass Keys' ORDER BY pi.name"),
              "Crystal|0\nFrost Bell|0");
    EXPECT_FALSE(button->isEnabled());
    ExpectPicture("pack-page-installed");

    // The other pack's tile: its download control fetches it and the install queue installs it.
    auto* tiles = dynamic_cast<PurchasablePacksFilter*>(packs);
    ASSERT_NE(tiles, nullptr);
    // Tiles are counted from 0 in list order: Glass Keys has tile 0, and the older Night Drive
    // tile 1.
    DeclarativeUI::SmartComponent* tile = tiles->GetItemComponent(1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetText(), "Night Drive");
    // A tile's controls are named after the tile's own title plus a suffix such as " download".
    // The control is looked up again at each call.
    const auto control = [&](const char* inSuffix) { return tile->FindChild(tile->GetTitle() + inSuffix, false); };
    ASSERT_NE(control(" download"), nullptr);
    // The download button and the downloaded marker share the same place in the tile, so one of
    // them has to be hidden whenever the other shows.
    EXPECT_TRUE(control(" download")->isVisible());
    EXPECT_FALSE(control(" downloaded")->isVisible());
    EXPECT_EQ(control(" action")->GetText(), "Owned");
    Click(*control(" download"), control(" download")->getLocalBounds().getCentre());
    // The install queue works from a timer that the test fires by hand. The attempt is repeated
    // until it succeeds, and the message loop running in between lets the download arrive.
    ASSERT_TRUE(UiSession::RunUntil([&] { return FireTimer(SoundStoreController::kInstallQueueTimer); }, 20s));
    EXPECT_TRUE(shown->IsPackInstalled("Night Drive"));
    EXPECT_FALSE(control(" download")->isVisible());
    EXPECT_TRUE(control(" downloaded")->isVisible());
    EXPECT_EQ(control(" action")->GetText(), "Installed");
    EXPECT_EQ(shown->GetCurrentPack().name, "Glass Keys") << "the pack page stays on its pack";
    tiles->repaint();
    ExpectPicture("tiles-both-installed");
}

TEST_F(StoreDisplayTest, TileControlsAreClonedOnceFromTheTemplatesThatHaveTheirTypeAndFollowThePacks)
{
    Corvane::Test::UseBuiltContent();
    SyncCatalogue({PackRecord(11, "Night Drive", WritePackArchive("Night Drive", 11, {"Dusk Pad"})),
                   PackRecord(12, "Glass Keys", WritePackArchive("Glass Keys", 12, {"Crystal"}))});
    // The download template is no button: the tiles get no download control, nor a marker.
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="200" h="120">
      <soundstore title="Store" x="0" y="0" w="200" h="120" bg-color="FF16191F">
        <purchasablepacksfilter title="Sound Banks List" x="6" y="6" w="150" h="100" bg-color="FF262B35"
          text-color="FFC3C9D4" text-fontsize="12" item-h="40" padding="3" item-bg-color="FF323845">
          <button title="Sound Banks List Action Template" x="3" y="26" w="70" h="12" text="Owned" text-color="FFAEB6C4"
            text-fontsize="10" text-justify="l" disable-color="00000000"/>
          <smartcomponent title="Sound Banks List Download Template" x="100" y="10" w="20" h="18"/>
          <circularstatusbar title="Sound Banks List Status Bar Template" x="120" y="11" w="18" h="18" radius="7"
            thickness="2" fg-color="FF7FD08A"/>
        </purchasablepacksfilter>
      </soundstore></components></rootnode>)"))
        << Error();
    auto* tiles = dynamic_cast<PurchasablePacksFilter*>(Find("Sound Banks List"));
    ASSERT_NE(tiles, nullptr);
    // The templates are only patterns to copy and must not show themselves; what the user sees are
    // the copies inside the tiles.
    for (const char* name : {"Action", "Download", "Status Bar"})
        EXPECT_FALSE(Find(std::string("Sound Banks List ") + name + " Template")->isVisible()) << name;
    ShowOnScreen();
    shown->SetStoreOpen(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return shown->GetAllPacksList().mItems.size() == 2; }));
    ASSERT_TRUE(UiSession::RunUntil([&] { return tiles->GetItemComponent(1) != nullptr; }));
    for (size_t i = 0; i < 2; ++i)
    {
        const DeclarativeUI::SmartComponent& tile = *tiles->GetItemComponent(i);
        std::vector<std::string> controls;
        // Cutting off the tile's title leaves the bare suffixes, so both tiles can be compared
        // with one list. A stray download control or marker would show up here as an extra entry.
        for (const auto& child : tile.GetNamedChildren())
            controls.push_back(child.name.substr(tile.GetTitle().size()));
        EXPECT_EQ(controls, (std::vector<std::string>{" action", " progress"})) << i;
        // The copy keeps the template's bounds, now counted from the tile's corner instead of the
        // panel's.
        EXPECT_EQ(tile.FindChild(tile.GetTitle() + " action", false)->getBounds(), juce::Rectangle<int>(3, 26, 70, 12));
    }
    // The newest pack comes first; pushed states and progress reach its tile by name.
    const DeclarativeUI::SmartComponent& glass = *tiles->GetItemComponent(0);
    EXPECT_EQ(glass.GetText(), "Glass Keys");
    // Both references are used until the end of the test, across a refill and a layout. That works
    // only because the tiles keep their controls and do not clone new ones each time.
    DeclarativeUI::SmartComponent& action = *glass.FindChild(glass.GetTitle() + " action", false);
    DeclarativeUI::SmartComponent& progress = *glass.FindChild(glass.GetTitle() + " progress", false);
    EXPECT_EQ(action.GetText(), "Owned");
    EXPECT_EQ(action.GetDrawable().mText.GetColour(), juce::Colour(0xFFAEB6C4u)) << "the template's look";
    EXPECT_FALSE(action.isEnabled());
    EXPECT_FALSE(progress.isVisible());
    // A pack in the Processing state keeps its label; the progress bar is driven by the separate
    // progress call below, not by the state.
    shown->SetPackState(12, Processing);
    EXPECT_EQ(action.GetText(), "Owned");
    shown->SetPackDownloadProgress(12, 0.4f);
    EXPECT_TRUE(progress.isVisible());
    ExpectPicture("tile-downloading");
    // A progress of zero hides the bar again, so it is the value itself that decides whether the
    // bar is shown.
    shown->SetPackDownloadProgress(12, 0.0f);
    EXPECT_FALSE(progress.isVisible());
    // Installed by the catalogue while its files are not there: syncing once the tile is filled.
    shown->SetPackState(12, Installed);
    EXPECT_EQ(action.GetText(), "Installed");
    // A pushed state writes its text straight into the label, whereas a refill works the text out
    // again. No files of Glass Keys were installed in this test, so "Installed" gives way to
    // "Syncing...".
    tiles->RefreshAllItems();
    EXPECT_EQ(action.GetText(), "Syncing...");
    // A later fill and layout keep the controls the tiles have.
    shown->GetAllPacksList().RefreshViews();
    tiles->UpdateLayout();
    // Two controls per tile as before; cloning again at the refill would have made it four.
    EXPECT_EQ(glass.GetNamedChildren().size(), 2u);
}

// Tiles of 40 by 144 pixels (3 of padding in a panel 150 wide), their drawables as in one tile.
const char* const kTileDrawablesDocument = R"(<rootnode><components x="0" y="0" w="200" h="140">
  <soundstore title="Store" x="0" y="0" w="200" h="140" bg-color="FF16191F">
    <purchasablepacksfilter title="Sound Banks List" x="6" y="6" w="150" h="100" bg-color="FF262B35" text-color="FFC3C9D4"
      text-fontsize="12" item-h="40" padding="3" item-bg-color="FF323845" item-active-color="FF2E6AB0"
      text-color-active="FFFFFFFF" notification-color="FFD8463A" preset-count-color-as-baseline="1">
      <graphics>
        <drawable-image title="Sound Bank Icon" x="4" y="4" w="32" h="32"/>
        <drawable title="Sound Bank Name" x="40" y="3" w="86" h="14" text-fontsize="12" text-justify="l"/>
        <drawable title="Sound Bank Baseline" x="40" y="16" w="86" h="11" text-fontsize="9" text-justify="l"
          text-color="FF8F98A8"/>
        <drawable title="Sound Bank Count" x="40" y="27" w="55" h="11" text-fontsize="9" text-justify="l"/>
        <drawable title="Sound Bank New Icon" x="130" y="2" w="12" h="12" text="&#x25CF;" text-fontsize="10"
          text-justify="c"/>
        <drawable title="Sound Bank Play" x="128" y="22" w="14" h="15" text="&#x25B6;" text-fontsize="10" text-justify="c"
          border="1" border-thickness="1"/>
      </graphics>
      <button title="Sound Banks List Action Template" x="95" y="27" w="32" h="11" text="Owned" text-color="FFAEB6C4"
        text-fontsize="8" text-justify="l" disable-color="00000000"/>
    </purchasablepacksfilter>
  </soundstore></components></rootnode>)";

// Writes an 8 by 8 PNG of one colour. The image is encoded in memory first and the bytes then
// replace the file's content as a whole. The function returns nothing because the ASSERT macros
// can only be used in such functions.
void WriteIcon(const fs::path& inPath, juce::Colour inColour)
{
    juce::Image icon(juce::Image::ARGB, 8, 8, true);
    icon.clear(icon.getBounds(), inColour);
    juce::MemoryOutputStream bytes;
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(icon, bytes));
    ASSERT_TRUE(juce::File(inPath.string()).replaceWithData(bytes.getData(), bytes.getDataSize()));
}

TEST_F(StoreDisplayTest, TilesShowTheirPackThroughTheirDrawablesAndLightPlayUnderThePointer)
{
    Corvane::Test::UseBuiltContent();
    const fs::path icons = fs::path(PresetsFolder()).parent_path() / "icons";
    fs::create_directories(icons);
    // Only product 12 has an icon of its own, so the tile of product 11 has to fall back to
    // default.png in the same folder.
    WriteIcon(icons / "12.png", juce::Colour(0xFFE0A030u));
    WriteIcon(icons / "default.png", juce::Colour(0xFF4A90C0u));
    nlohmann::json glass = PackRecord(12, "Glass Keys", WritePackArchive("Glass Keys", 12, {"Crystal"}));
    nlohmann::json night = PackRecord(11, "Night Drive", WritePackArchive("Night Drive", 11, {"Dusk Pad"}));
    glass["icons_folder"] = night["icons_folder"] = icons.string();
    // The record says 14 presets while the archive holds one, and Night Drive shows "2 presets"
    // with an archive of one as well. The tile's count is thus taken from the catalogue record and
    // not from the archive.
    glass["preset_count"] = 14;
    SyncCatalogue({night, glass});
    // Clears the new flag of Night Drive only, after the sync and before the tiles are filled, so
    // that just one of the two tiles shows the badge.
    Sql("UPDATE Purchasable_Packs SET is_new = 0 WHERE product_id = 11");
    ASSERT_TRUE(Build(kTileDrawablesDocument)) << Error();
    auto* tiles = dynamic_cast<PurchasablePacksFilter*>(Find("Sound Banks List"));
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(tiles->GetDrawables().empty()) << "the drawables are the tiles', not the panel's";
    EXPECT_EQ(tiles->mNotificationColour, juce::Colour(0xFFD8463Au));
    EXPECT_TRUE(tiles->mPresetCountColourAsBaseline);
    ShowOnScreen();
    shown->SetStoreOpen(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return tiles->GetItemComponent(1) != nullptr; }));

    // Gives null when the tile has no drawable of that name or it is of another type. It looks the
    // drawable up at each call, so the colours read through it are the current ones.
    const auto drawable = [&](size_t inTile, const char* inName) {
        return dynamic_cast<ADrawable*>(tiles->GetItemComponent(inTile)->FindDrawable(inName));
    };
    // The colours as the document sets them: the name takes the panel's text colour and the
    // baseline its own. The badge of a pack that is not new is fully transparent, so its letter is
    // there but cannot be seen.
    const juce::Colour name(0xFFC3C9D4u), baseline(0xFF8F98A8u), none(0x00000000u);
    const struct
    {
        size_t tile;
        const char* pack;
        const char* count;
        const char* icon;
        juce::Colour badge;
    } cases[] = {{0, "Glass Keys", "14 presets", "12.png", juce::Colour(0xFFD8463Au)},
                 {1, "Night Drive", "2 presets", "default.png", none}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pack);
        ASSERT_NE(drawable(c.tile, "Sound Bank Name"), nullptr);
        EXPECT_EQ(drawable(c.tile, "Sound Bank Name")->GetText(), c.pack);
        EXPECT_EQ(drawable(c.tile, "Sound Bank Name")->mText.GetColour(), name);
        EXPECT_EQ(drawable(c.tile, "Sound Bank Baseline")->GetText(), std::string("Baseline of ") + c.pack);
        EXPECT_EQ(drawable(c.tile, "Sound Bank Baseline")->mText.GetColour(), baseline);
        EXPECT_EQ(drawable(c.tile, "Sound Bank Count")->GetText(), c.count);
        // The count drawable sets no colour of its own; the panel's attribute makes it take the
        // baseline's colour instead of the name's.
        EXPECT_EQ(drawable(c.tile, "Sound Bank Count")->mText.GetColour(), baseline) << "preset-count-color-as-baseline";
        EXPECT_EQ(drawable(c.tile, "Sound Bank New Icon")->mText.GetColour(), c.badge);
        auto* icon = dynamic_cast<DrawableImage*>(tiles->GetItemComponent(c.tile)->FindDrawable("Sound Bank Icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetImageName(), (icons / c.icon).string());
        // The area is counted from the tile's corner and equals the document's numbers.
        EXPECT_EQ(drawable(c.tile, "Sound Bank Name")->GetArea().toNearestInt(), juce::Rectangle<int>(40, 3, 86, 14)) << "placed in the tile";
    }

    // The pointer over a tile lights its play mark; over another, that one's instead; outside, none.
    const juce::Colour lit(0xFFFFFFFFu), unlit(0x00FFFFFFu);
    // The mark is always drawn in white and only its opacity changes: full when lit, zero when
    // not.
    const auto play = [&](size_t inTile) { return drawable(inTile, "Sound Bank Play")->mText.GetColour(); };
    // Takes the vertical middle of the tile but x = 20, over the icon. The play mark starts at x =
    // 128 in the tile, so it lights because the tile is under the pointer and not because the mark
    // is.
    MoveTo(*tiles, tiles->GetItemBounds(0).getCentre().withX(20));
    ASSERT_TRUE(UiSession::RunUntil([&] { return play(0) == lit; }));
    EXPECT_EQ(drawable(0, "Sound Bank Play")->mBorder.GetColour(), lit);
    EXPECT_NE(play(1), lit);
    ExpectPicture("tiles-drawables");
    // Moves straight from one tile to the next without leaving the panel, so the first tile has to
    // lose its light through the second one gaining it.
    MoveTo(*tiles, tiles->GetItemBounds(1).getCentre().withX(20));
    ASSERT_TRUE(UiSession::RunUntil([&] { return play(1) == lit; }));
    EXPECT_EQ(play(0), unlit);
    // The list covers x from 6 to 156 and y from 6 to 106. The point (190, 130) is still inside
    // the store panel but outside the list.
    MoveTo(*Find("Store"), {190, 130});
    ASSERT_TRUE(UiSession::RunUntil([&] { return play(1) == unlit; }));

    // The action label takes no click beside its letters: a click there chooses the tile's pack
    // (the tile is its item button, on once chosen), which then writes its name in the chosen
    // colour.
    DeclarativeUI::SmartComponent* tile = tiles->GetItemComponent(1);
    ASSERT_NE(dynamic_cast<EditableButton*>(tile), nullptr);
    DeclarativeUI::SmartComponent* action = tile->FindChild(tile->GetTitle() + " action", false);
    ASSERT_NE(action, nullptr);
    // The label is 32 by 11 pixels, so the tested point is (16, 5). A false hitTest makes the
    // toolkit pass the mouse to the component behind, here the tile, and the click below is aimed
    // at the same spot.
    EXPECT_FALSE(action->hitTest(action->getWidth() / 2, action->getHeight() / 2));
    Click(*action, action->getLocalBounds().getCentre());
    ASSERT_TRUE(UiSession::RunUntil([&] { return shown->GetCurrentPack().name == "Night Drive"; }, 20s));
    // The chosen text colour in the document is opaque white, the same value as a lit play mark,
    // so the one constant serves for both. The colour follows the change of pack after a while,
    // hence a second wait.
    ASSERT_TRUE(UiSession::RunUntil([&] { return drawable(1, "Sound Bank Name")->mText.GetColour() == lit; }));
    EXPECT_EQ(drawable(1, "Sound Bank Baseline")->mText.GetColour(), lit);
    EXPECT_TRUE(dynamic_cast<EditableButton*>(tile)->GetToggleState());
    // The choice recolours its own tile only; the other name keeps the normal colour.
    EXPECT_EQ(drawable(0, "Sound Bank Name")->mText.GetColour(), name);
}

TEST_F(StoreDisplayTest, FilterBanksKeepsThePacksWhoseNameHoldsTheTextNewestFirst)
{
    Corvane::Test::UseBuiltContent();
    SyncCatalogue({PackRecord(11, "Night Drive", WritePackArchive("Night Drive", 11, {"Dusk Pad"})),
                   PackRecord(12, "Rock's Edge", WritePackArchive("Rock's Edge", 12, {"Riff"})),
                   PackRecord(13, "Drive Time", WritePackArchive("Drive Time", 13, {"Cruise"}))});
    ASSERT_TRUE(Build(kTileDrawablesDocument)) << Error();
    auto* tiles = dynamic_cast<PurchasablePacksFilter*>(Find("Sound Banks List"));
    ASSERT_NE(tiles, nullptr);
    shown->SetStoreOpen(true);
    // The slot filters packs that have been listed already, so all three have to be there before
    // the first case.
    ASSERT_TRUE(UiSession::RunUntil([&] { return tiles->GetShownItems().size() == 3; }));
    // The dates rise with the ids, so newest first means 13, 12, 11. The apostrophe is matched
    // like any other character, alone or in the middle of a longer text, and the empty text brings
    // back all three packs.
    const struct
    {
        const char* text;
        std::vector<std::string> shown;
    } cases[] = {{"Drive", {"Drive Time", "Night Drive"}},
                 {"'", {"Rock's Edge"}},
                 {"k's E", {"Rock's Edge"}},
                 {"", {"Drive Time", "Rock's Edge", "Night Drive"}}};
    for (const auto& c : cases)
    {
        // Calls the slot by its name and signature, the way a document's connection reaches it.
        // The assertion separates a slot that was not found from a wrong filter result.
        ASSERT_TRUE(Corvane::Test::CallSlot<void(const std::string&)>(*tiles, "FilterBanks", std::string(c.text)));
        EXPECT_EQ(tiles->GetShownItems(), c.shown) << c.text;
    }
}

TEST(PackTileIcons, TheIconIsTheProductsElseTheFoldersDefaultElseNone)
{
    TempFolder folder;
    // One folder holds both the product's icon and the default, one only the default and one
    // neither, so each step of the search for an icon decides one case.
    const fs::path both = folder.Path() / "both", fallback = folder.Path() / "fallback", empty = folder.Path() / "empty";
    for (const fs::path& made : {both, fallback, empty})
        fs::create_directories(made);
    for (const fs::path& file : {both / "12.png", both / "default.png", fallback / "default.png"})
        fs::ofstream(file) << "png";
    const struct
    {
        fs::path folder;
        std::string icon;
    } cases[] = {{both, (both / "12.png").string()}, {fallback, (fallback / "default.png").string()}, {empty, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(PurchasablePacksFilter::GetPackIconPath(c.folder.string(), 12), c.icon) << c.folder;
    // Without a folder the names are relative ones.
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process. It is put back at the end, before the
    // temporary folder goes out of scope and other tests run.
    fs::current_path(fallback);
    EXPECT_EQ(PurchasablePacksFilter::GetPackIconPath("", 12), "default.png");
    fs::current_path(both);
    EXPECT_EQ(PurchasablePacksFilter::GetPackIconPath("", 12), "12.png");
    fs::current_path(before);
}

TEST(PackTileControls, BoundsGoOutwardsToWholePixelsAtTheDisplayScale)
{
    // The left and top edges are rounded down, the right and bottom edges up, and the size follows
    // from the edges. At scale 1.5, x runs from 4.5 to 15 and becomes 4 to 15, a width of 11; y
    // runs from 3 to 10.5 and becomes 3 to 11, a height of 8. Rounding the size by itself could
    // cut off the last pixel.
    const struct
    {
        juce::Rectangle<float> model;
        float scale;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {{3.0f, 2.0f, 7.0f, 5.0f}, 1.5f, {4, 3, 11, 8}},
        {{3.0f, 2.0f, 7.0f, 5.0f}, 1.0f, {3, 2, 7, 5}},
        {{0.5f, 0.5f, 1.0f, 1.0f}, 2.0f, {1, 1, 2, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PurchasablePacksFilter::ScaledControlBounds(c.model, c.scale), c.bounds) << c.scale;
}

TEST_F(StoreDisplayTest, TheNewPackBadgesCountUpTo99AndShowMoreAs99Plus)
{
    Corvane::Test::UseBuiltContent();
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="220" h="60">
      <soundstore title="Store" x="0" y="0" w="220" h="60" bg-color="FF16191F">
        <label title="Store Label" x="8" y="20" w="60" h="20" text="STORE" text-color="FFE6E9EF" text-fontsize="12"
          text-justify="l"/>
        <smartcomponent title="Left_Panel_SoundStore_New_Packs" x="70" y="18" w="40" h="24" bg-color="FFD8463A">
          <label title="Left_Panel_SoundStore_New_Packs_Count" x="0" y="0" w="40" h="24" text-color="FFFFFFFF"
            text-fontsize="12" text-justify="c"/>
        </smartcomponent>
        <smartcomponent title="Toolbar_New_Packs" x="150" y="18" w="40" h="24" bg-color="FFD8463A">
          <label title="Toolbar_New_Packs_Count" x="0" y="0" w="40" h="24" text-color="FFFFFFFF" text-fontsize="12"
            text-justify="c"/>
        </smartcomponent>
      </soundstore></components></rootnode>)"))
        << Error();
    auto* panel = dynamic_cast<SoundStore*>(Find("Store"));
    ASSERT_NE(panel, nullptr);
    ShowOnScreen();
    // A null text means that the badges must be hidden. 99 and 100 lie on the two sides of the
    // limit, and 0 comes last so that badges already shown have to disappear.
    const struct
    {
        int packs;
        const char* text;
    } cases[] = {{99, "99"}, {100, "99+"}, {150, "99+"}, {0, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.packs);
        Sql("DELETE FROM Purchasable_Packs");
        // The query counts from 1 up to the number of packs and inserts a row for each. Its
        // starting row exists whatever the limit is, so for 0 it would still insert one pack and
        // must be skipped. The rows leave is_new out and count as new all the same.
        if (c.packs > 0)
            Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(c.packs) +
                ") INSERT INTO Purchasable_Packs (product_id, name, baseline, description) SELECT i, 'Pack ' || i, '', '' "
                "FROM n");
        // The rows were written directly into the database, past the catalogue sync, so the badges
        // are told to count again.
        panel->UpdateNewPackBadges();
        for (const char* badge : {"Left_Panel_SoundStore_New_Packs", "Toolbar_New_Packs"})
        {
            EXPECT_EQ(Find(badge)->isVisible(), c.text != nullptr) << badge;
            if (c.text != nullptr)
                EXPECT_EQ(Find(std::string(badge) + "_Count")->GetText(), c.text) << badge;
        }
        if (c.packs == 150)
        {
            ExpectPicture("badges-99-plus");
        }
    }
}

TEST_F(StoreDisplayTest, ClosingTheStoreEmptiesItsSearchBarAndTellsThatItIsEmpty)
{
    Corvane::Test::UseBuiltContent();
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="220" h="40">
      <soundstore title="Store" x="0" y="0" w="220" h="40">
        <smartsearchbarpresetbrowser title="SearchBar SoundStore" x="4" y="4" w="200" h="24" text-color="FFE6E9EF"
          text-fontsize="12"/>
      </soundstore></components></rootnode>)"))
        << Error();
    auto* bar = dynamic_cast<SmartSearchBar*>(Find("SearchBar SoundStore"));
    ASSERT_NE(bar, nullptr);
    std::vector<int> told;
    // The signal is found by name and comes wrapped in a boost::any that holds a pointer to it.
    // The cast has to name the exact signal type, void(int), or it throws.
    const DeclarativeUI::SignalInfo* info = bar->FindSignal("IsEmpty");
    ASSERT_NE(info, nullptr);
    // The scoped connection ends when the test does. It is declared after the vector it writes to,
    // so it is cut before the vector is destroyed.
    boost::signals2::scoped_connection connection =
        boost::any_cast<DeclarativeUI::Signal<void(int)>*>(info->value)->connect([&told](int inEmpty) { told.push_back(inEmpty); });
    shown->SetStoreOpen(true);
    bar->SetTextBoxText("keys");
    // Setting the text schedules a search. It has to be over before the store closes, or the later
    // check that no refresh is pending could fail because of this one.
    ASSERT_TRUE(UiSession::RunUntil([bar] { return !bar->IsRefreshPending(); })) << "the typed search runs";
    // Set by hand so that there is surely a text for the closing to clear.
    shown->mSearchText = "keys";
    // Drops what the bar announced while the text was being set, so that only the closing is
    // counted.
    told.clear();
    shown->SetStoreOpen(false);
    // Closing is finished by a timer, which the test fires itself instead of waiting; the bar and
    // the search text are checked only after it has run.
    ASSERT_TRUE(FireTimer(SoundStoreController::kClosingTimer));
    EXPECT_EQ(bar->GetText(), "");
    EXPECT_FALSE(bar->IsRefreshPending()) << "no search follows";
    EXPECT_TRUE(shown->mSearchText.empty());
    // Exactly one announcement with the value 1 is expected; a second signal for the same change
    // would fail here too.
    EXPECT_EQ(told, std::vector<int>{1});
}

TEST_F(StoreDisplayTest, TheStoreWidgetsRefuseToBeBuiltWithoutTheStoreController)
{
    Corvane::Test::UseBuiltContent();
    // Takes the controller from the manager after the fixture has set it. The fixture's pointer is
    // cleared at once, because the controller must not be reached through it any more.
    manager.SetPresetBrowserController(nullptr);
    shown = nullptr;
    // The refusal comes back as a false result with the reason in Error(), and not as an exception
    // that reaches the caller.
    EXPECT_FALSE(Build(R"(<rootnode><components x="0" y="0" w="400" h="300">
      <soundstore title="Store" x="0" y="0" w="400" h="300"/></components></rootnode>)"));
    EXPECT_NE(Error().find("Can't use the SoundStore if there's no SoundStoreController !"), std::string::npos) << Error();
}

// Escape's builder service: the pack popup closes, then the panel announces that it closes (the
// document hides the store view and the pack page), then the shown popups close.
TEST_F(StoreDisplayTest, EscapeClosesThePopupsAndAnnouncesThatTheStoreCloses)
{
    Corvane::Test::UseBuiltContent();
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="200" h="120">
      <smartcomponent title="Store View" x="0" y="0" w="200" h="120">
        <soundstore title="Sound Store" x="0" y="0" w="200" h="120" bg-color="FF16191F">
          <smartcomponent title="Store Pack Page" x="0" y="0" w="200" h="120"/>
          <smartcomponent title="Sound Store Pack Popup" x="10" y="10" w="80" h="40"/>
          <smartcomponent title="Sound Store Message Popup" x="10" y="60" w="80" h="40"/>
          <smartcomponent title="Sound Store Confirm Popup" x="100" y="60" w="80" h="40" hide="1"/>
        </soundstore></smartcomponent></components>
      <actions>
        <connect signal="CloseStore" src="Sound Store" slot="CloseComponentVoid" dest="Store View"/>
        <connect signal="ClosePackPage" src="Sound Store" slot="CloseComponentVoid" dest="Store Pack Page"/>
      </actions></rootnode>)"))
        << Error();
    std::vector<std::string> seen;   // the popups shown when each signal arrives
    // The using-declaration makes RegisterSlot callable from the test on this small receiver.
    struct Receiver : DeclarativeUI::Slots
    {
        using Slots::RegisterSlot;
    } receiver;
    // Lists the popups visible at the moment of the call. Within this test the name stands for
    // this function and hides the fixture's controller pointer.
    const auto shown = [&] {
        std::string text;
        for (const char* name : {"Pack", "Message", "Confirm"})
            if (Find(std::string("Sound Store ") + name + " Popup")->isVisible())
                text += name;
        return text;
    };
    // Each slot notes its signal together with the popups still shown at that moment, so one list
    // proves the order of the signals and of the closing popups.
    receiver.RegisterSlot<void()>("A", DeclarativeUI::e_void_void, [&] { seen.push_back("CloseStore " + shown()); });
    receiver.RegisterSlot<void()>("B", DeclarativeUI::e_void_void, [&] { seen.push_back("ClosePackPage " + shown()); });
    // Connects the receiver in addition to the document's own connections, which go on closing the
    // view and the page.
    DeclarativeUI::SignalConnector connector(*Find("Sound Store"), receiver);
    ASSERT_TRUE(connector.Connect("CloseStore", "A"));
    ASSERT_TRUE(connector.Connect("ClosePackPage", "B"));

    mBuilder->CloseSoundStore();
    // Pack is missing from both entries because that popup closes first, Message is still shown
    // while the signals are sent, and Confirm was hidden from the start.
    EXPECT_EQ(seen, (std::vector<std::string>{"CloseStore Message", "ClosePackPage Message"}));
    EXPECT_EQ(shown(), "");
    // The view and the page are hidden by the document's connections in answer to the two signals.
    EXPECT_FALSE(Find("Store View")->isVisible());
    EXPECT_FALSE(Find("Store Pack Page")->isVisible());

    // Without a panel of that name, nothing happens.
    ASSERT_TRUE(Build(R"(<rootnode><components x="0" y="0" w="200" h="120">
      <smartcomponent title="Sound Store" x="0" y="0" w="200" h="120">
        <smartcomponent title="Sound Store Pack Popup" x="10" y="10" w="80" h="40"/></smartcomponent>
      </components></rootnode>)"))
        << Error();
    // The document does have a component titled "Sound Store", but it is a plain one and not a
    // store panel, so even the pack popup inside it stays open.
    mBuilder->CloseSoundStore();
    EXPECT_TRUE(Find("Sound Store Pack Popup")->isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
