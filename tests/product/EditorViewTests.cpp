// The editor's view over the product's controller, offscreen, for a GUI file that declares two
// resolutions: the host may resize it (and only then), a size the host proposes snaps to the
// largest resolution it holds (the smallest one when it holds none), at the host's content scale,
// and a resize the host makes selects that resolution without asking the host for another size.
// Keys no widget takes: escape reaches the root's signal, command with - or + zooms between the
// resolutions, and in a plug-in the letters stay the host's; shift with R rebuilds the product's
// panel in a new root, only in debug mode. The preset browser's keys reach the browser's
// controller (and throw without one); alt with L switches logging on with the desktop's
// configuration file.

#include "ProductEditorView.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/uitest/UiSession.h"
#include "tools/host/HostPlugFrame.h"
#include "vodizivudo/src/GUI/ControllerEditor.h"
#include "vodizivudo/src/GUI/EditorBrowserKeys.h"
#include "vodizivudo/src/GUI/VuvorBaseView.h"
#include "vodizivudo/src/GUI/VuvorUIBuilder.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

using Corvane::VodizivUdo::ControllerEditor;
using ProductTest::ProductInProcess;

namespace
{

// A receiver of signals whose slots a test registers.
class Receiver : public Corvane::JuceCorvaneLib::DeclarativeUI::Slots
{
public:
    using Corvane::JuceCorvaneLib::DeclarativeUI::Slots::RegisterSlot;
};

// A browser controller that records what the editor's keys ask of it.
class FakeBrowser : public Corvane::JuceCorvaneLib::IPresetBrowserController
{
public:
    std::string GetPresetFolder() override { return {}; }
    std::string RecordSavedPreset(const Corvane::JuceCorvaneLib::PresetDataId&, const std::string&) override { return {}; }
    void CompletePresetId(Corvane::JuceCorvaneLib::PresetDataId&) override {}
    void OnPresetLoaded(const Corvane::JuceCorvaneLib::PresetData&) override {}
    std::string GetCurrentPlaylistEntryPath() override { return {}; }
    bool IsPresetInDatabase(const Corvane::JuceCorvaneLib::PresetDataId&, bool) override { return false; }
    bool IsPresetNameUsed(const std::string&) override { return false; }
    bool IsBankNameUsed(const std::string&) override { return false; }
    std::string GetPresetFilePath(const Corvane::JuceCorvaneLib::PresetDataId&, bool) override { return {}; }
    void UpdateSmartFilledControllers(bool) override {}
    void filterPresetList(bool inKeepSelection, bool inSelect) override
    {
        mCalls += std::string("filter ") + (inKeepSelection && inSelect ? "true true;" : "other;");
    }
    void SaveFromShortcut(bool inShift) override { mCalls += std::string("save ") + (inShift ? "as;" : "plain;"); }

    std::string mCalls;
};

constexpr const char* kGui = R"(<rootnode>
  <resolutions><resolution name="50%" w="300" h="200"/><resolution name="100%" w="600" h="400"/></resolutions>
  <components x="0" y="0" w="600" h="400">
    <softknob title="Volume" param="MasterVolume" x="20" y="20" w="48" h="48"/>
  </components></rootnode>)";

class EditorView : public Corvane::Test::UiTest
{
protected:
    void SetUp() override
    {
        std::ofstream(mFile) << kGui;
        ASSERT_TRUE(mProduct.mPlugin);
        mEditor = std::make_unique<ControllerEditor>(*mProduct.mController);
        mEditor->CreateViewComponent();
        mEditor->CreateUIBuilder(0);
        ASSERT_TRUE(mEditor->GetUIBuilder(0).BuildUI(mFile.string(), "")) << mEditor->GetUIBuilder(0).GetLastError();
        mEditor->GetUIBuilder(0).SetResolution("100%");
        mView = Steinberg::owned(mEditor->CreateView());
        ASSERT_TRUE(mView);
        ASSERT_EQ(mView->setFrame(mFrame.get()), Steinberg::kResultTrue);
    }
    void TearDown() override
    {
        // This editor is not the controller's own: the end of its view reaches the controller's
        // editor, not this one, so this one goes first, as at the controller's terminate.
        mEditor.reset();
        if (mView)
            mView->setFrame(nullptr);
        mView = nullptr;
        std::filesystem::remove(mFile);
    }

    Steinberg::ViewRect Snapped(int inWidth, int inHeight)
    {
        Steinberg::ViewRect rect(10, 20, 10 + inWidth, 20 + inHeight);
        EXPECT_EQ(mView->checkSizeConstraint(&rect), Steinberg::kResultOk);
        return rect;
    }

    const std::filesystem::path mFile =
        std::filesystem::temp_directory_path() / ("editor-view-size-" + std::to_string(::getpid()) + "_gui.xml");
    ProductInProcess mProduct{48000.0, 256};
    std::unique_ptr<ControllerEditor> mEditor;
    Steinberg::IPtr<Corvane::Host::HostPlugFrame> mFrame{new Corvane::Host::HostPlugFrame(), false};
    Steinberg::IPtr<Steinberg::IPlugView> mView;
};

} // namespace

TEST_F(EditorView, TheHostResizesWithinTheResolutionsAtItsContentScale)
{
    EXPECT_EQ(mView->canResize(), Steinberg::kResultTrue);
    Steinberg::ViewRect size;
    ASSERT_EQ(mView->getSize(&size), Steinberg::kResultOk);
    EXPECT_EQ(size.getWidth(), 600);
    EXPECT_EQ(size.getHeight(), 400);

    Steinberg::FUnknownPtr<Steinberg::IPlugViewContentScaleSupport> scaling(mView.get());
    ASSERT_TRUE(scaling);
    const struct
    {
        float mScale;
        int mWidth, mHeight;       // proposed by the host
        int mSnappedW, mSnappedH;  // the view's answer
    } cases[] = {
        {1.0f, 600, 400, 600, 400},   {1.0f, 900, 700, 600, 400},   {1.0f, 599, 700, 300, 200},
        {1.0f, 450, 300, 300, 200},   {1.0f, 100, 100, 300, 200},   {2.0f, 1300, 900, 1200, 800},
        {2.0f, 1000, 700, 600, 400},  {2.0f, 500, 300, 600, 400},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(scaling->setContentScaleFactor(c.mScale), Steinberg::kResultOk);
        const Steinberg::ViewRect snapped = Snapped(c.mWidth, c.mHeight);
        EXPECT_EQ(snapped.left, 10);
        EXPECT_EQ(snapped.top, 20);
        EXPECT_EQ(snapped.getWidth(), c.mSnappedW) << c.mScale << " " << c.mWidth << "x" << c.mHeight;
        EXPECT_EQ(snapped.getHeight(), c.mSnappedH) << c.mScale << " " << c.mWidth << "x" << c.mHeight;
    }
    ASSERT_EQ(scaling->setContentScaleFactor(1.0f), Steinberg::kResultOk);

    // The host's resize selects the resolution it holds; the view does not ask for another size.
    const size_t requests = mFrame->GetRequests().size();
    Steinberg::ViewRect smaller(0, 0, 300, 200);
    ASSERT_EQ(mView->onSize(&smaller), Steinberg::kResultOk);
    EXPECT_EQ(mEditor->GetUIBuilder(0).GetCurrentResolution(), "50%");
    ASSERT_EQ(mView->getSize(&size), Steinberg::kResultOk);
    EXPECT_EQ(size.getWidth(), 300);
    EXPECT_EQ(size.getHeight(), 200);
    Steinberg::ViewRect larger(0, 0, 600, 400);
    ASSERT_EQ(mView->onSize(&larger), Steinberg::kResultOk);
    EXPECT_EQ(mEditor->GetUIBuilder(0).GetCurrentResolution(), "100%");
    EXPECT_EQ(mFrame->GetRequests().size(), requests);
    EXPECT_EQ(mView->onSize(nullptr), Steinberg::kResultFalse);
}

TEST_F(EditorView, TakesEscapeAndTheZoomKeysAndLeavesLettersToAPlugInsHost)
{
    int escapes = 0;
    Receiver counter;
    counter.RegisterSlot<void()>("Escape", Corvane::JuceCorvaneLib::DeclarativeUI::e_void_void, [&] { ++escapes; });
    ASSERT_TRUE(Corvane::JuceCorvaneLib::DeclarativeUI::SignalConnector(*mEditor->GetRoot(), counter)
                    .Connect("KeyPressedEchap", "Escape"));
    juce::Component* keys = dynamic_cast<Corvane::VodizivUdo::VuvorBaseView&>(*mView).GetComponent();
    ASSERT_NE(keys, nullptr);
    const auto press = [&](int inCode, juce::ModifierKeys inModifiers) {
        return keys->keyPressed(juce::KeyPress(inCode, inModifiers, juce::juce_wchar(inCode)));
    };
    const juce::ModifierKeys none, command(juce::ModifierKeys::commandModifier),
        commandShift(juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);

    EXPECT_TRUE(press(juce::KeyPress::escapeKey, none));
    EXPECT_FALSE(press(juce::KeyPress::escapeKey, command));
    EXPECT_EQ(escapes, 1);
    const struct
    {
        int mCode;
        juce::ModifierKeys mModifiers;
        bool mTaken;
        const char* mResolution;   // after the key
    } cases[] = {
        {'-', command, true, "50%"},       {'-', command, true, "50%"},  {'+', command, true, "100%"},
        {juce::KeyPress::numberPadSubtract, command, true, "50%"},        {'+', commandShift, true, "100%"},
        {'-', none, false, "100%"},        {'-', commandShift, false, "100%"},
        // In a plug-in the letters play no notes: the host gets them.
        {'a', none, false, "100%"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(press(c.mCode, c.mModifiers), c.mTaken) << c.mCode << " " << c.mModifiers.getRawFlags();
        EXPECT_EQ(mEditor->GetUIBuilder(0).GetCurrentResolution(), c.mResolution) << c.mCode;
    }
}

TEST_F(EditorView, ShiftRBuildsTheProductsPanelAgainInDebugModeOnly)
{
    // The view the controller's own editor (the product's) makes for the host, on the shipped panel.
    auto view = ProductTest::CreateProductEditorView(*mProduct.mPlugin->GetController());
    ASSERT_TRUE(view);
    auto& panel = dynamic_cast<Corvane::VodizivUdo::VuvorBaseView&>(*view);
    Steinberg::ViewRect size;
    ASSERT_EQ(view->getSize(&size), Steinberg::kResultOk);
    juce::Component::SafePointer<juce::Component> before(panel.GetRoot());
    ASSERT_NE(before.getComponent(), nullptr);
    const std::filesystem::path marker =
        std::filesystem::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane" / "debugmode.txt";
    std::filesystem::remove(marker);
    const juce::KeyPress shiftR('R', juce::ModifierKeys(juce::ModifierKeys::shiftModifier), 'R');

    EXPECT_FALSE(panel.GetComponent()->keyPressed(shiftR));
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(400));
    EXPECT_EQ(before.getComponent(), panel.GetRoot());

    std::filesystem::create_directories(marker.parent_path());
    std::ofstream(marker).put('\n');
    EXPECT_TRUE(panel.GetComponent()->keyPressed(shiftR));
    EXPECT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return before.getComponent() == nullptr; }))
        << "the old panel stayed";
    std::filesystem::remove(marker);
    ASSERT_NE(panel.GetRoot(), nullptr);
    EXPECT_NE(panel.GetRoot()->FindChild("Toolbar_Preset_Preset", true), nullptr);
    Steinberg::ViewRect rebuilt;
    ASSERT_EQ(view->getSize(&rebuilt), Steinberg::kResultOk);
    EXPECT_EQ(rebuilt.getWidth(), size.getWidth());
    EXPECT_EQ(rebuilt.getHeight(), size.getHeight());
    view = nullptr;
}

TEST_F(EditorView, BrowserKeysReachTheBrowsersControllerAndAreLoggedWithoutOne)
{
    juce::Component* keys = dynamic_cast<Corvane::VodizivUdo::VuvorBaseView&>(*mView).GetComponent();
    auto& manager = *mProduct.mController->GetPresetManager();
    const auto press = [&](int inCode, int inModifiers) {
        return keys->keyPressed(juce::KeyPress(inCode, juce::ModifierKeys(inModifiers), juce::juce_wchar(inCode)));
    };
    constexpr int kCommand = juce::ModifierKeys::commandModifier, kAlt = juce::ModifierKeys::altModifier,
                  kShift = juce::ModifierKeys::shiftModifier;

    // Without a browser controller the lookup throws; the view logs it and takes the key, as an
    // error must not leave the key handler into the host's message loop.
    manager.SetPresetBrowserController(nullptr);
    EXPECT_THROW(
        try {
            manager.GetPresetBrowserController();
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
            throw;
        },
        std::runtime_error);
    for (const int code : {'f', 'L', '5'})
        EXPECT_TRUE(press(code, code == 'f' ? kCommand : kAlt | kCommand)) << code;

    auto* browser = new FakeBrowser;
    manager.SetPresetBrowserController(std::unique_ptr<FakeBrowser>(browser));
    const struct
    {
        int mCode;
        int mModifiers;
        bool mTaken;
        const char* mCalls;   // what the browser heard
    } cases[] = {
        {'F', kCommand, true, ""},
        {'f', kCommand | kShift, false, ""},
        {'l', kAlt | kCommand, true, ""},
        {'1', kAlt | kCommand, true, "filter true true;"},
        {juce::KeyPress::numberPad9, kAlt | kCommand, true, "filter true true;"},
        {'0', kAlt | kCommand, false, ""},
        {'7', kCommand, false, ""},
        {'s', kAlt | kCommand, true, "save plain;"},
        {'S', kAlt | kCommand | kShift, true, "save as;"},
        {'s', kAlt, false, ""},
        // No debug overlay to toggle.
        {'D', kShift, false, ""},
    };
    for (const auto& c : cases)
    {
        browser->mCalls.clear();
        EXPECT_EQ(press(c.mCode, c.mModifiers), c.mTaken) << c.mCode << " " << c.mModifiers;
        EXPECT_EQ(browser->mCalls, c.mCalls) << c.mCode << " " << c.mModifiers;
    }
}

TEST_F(EditorView, AltLSwitchesLoggingOnWithTheDesktopsConfiguration)
{
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("editor-view-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "Desktop");
    const std::string previousHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(Corvane::VodizivUdo::SessionLogConfigPath(), "");
    std::ofstream(home / "Desktop" / "sdk.log.conf") << "gui notice\nExtendedFilename 0\nLogInRelease 1\n";
    EXPECT_EQ(Corvane::VodizivUdo::SessionLogConfigPath(), (home / "Desktop" / "sdk.log.conf").string());

    juce::Component* keys = dynamic_cast<Corvane::VodizivUdo::VuvorBaseView&>(*mView).GetComponent();
    EXPECT_TRUE(keys->keyPressed(juce::KeyPress('l', juce::ModifierKeys(juce::ModifierKeys::altModifier), 'l')));

    // Back to logging off (no file, standard output restored) before looking at the file.
    std::ofstream(home / "off.conf") << "ExtendedFilename 0\n";
    CLog::GetInstance()->ReadConfigFileLocked((home / "off.conf").string(), false, false);
    ::setenv("HOME", previousHome.c_str(), 1);
    const std::filesystem::path logFile =
        home / "Desktop" /
        (Corvane::JuceCorvaneLib::GetInstrumentName(Corvane::JuceCorvaneLib::kOwnInstrumentId, true) + "_Log.txt");
    std::ifstream log(logFile);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("Activate Logs for this session"), std::string::npos) << logFile << ": " << text.str();
    std::filesystem::remove_all(home);
}
