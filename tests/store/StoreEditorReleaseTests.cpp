// The editor's GUI release and the store: the store controller forgets the released GUI's panel,
// so that the panel of the next GUI attaches itself; Escape in the editor closes the panel's popups.

#include "tests/controller/ControllerTestUtils.h"

#include "FilterTestHost.h"
#include "StoreFixture.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/UiSession.h"
#include "jucecorvanelib/src/SoundStore/ui/SoundStore.h"
#include "vodizivudo/src/GUI/ControllerEditor.h"
#include "vodizivudo/src/GUI/VuvorBaseView.h"
#include "vodizivudo/src/GUI/VuvorUIBuilder.h"

#include <gtest/gtest.h>

using namespace Corvane::VodizivUdo;

namespace
{

class StoreBrowsingController : public BaseController
{
public:
    bool UseSoundStoreBrowser() const override { return true; }
};

class StoreEditorRelease : public Corvane::Test::UiTest
{
protected:
    static void SetUpTestSuite() { Corvane::Test::UiSession::StartWithDisplay(); }
    void TearDown() override
    {
        mView = nullptr;
        mInstance.reset();
        GetControllerServiceFactories() = {};
    }
    // A controller browsing with the store and the view of its editor.
    void OpenEditor()
    {
        Corvane::Test::UseBuiltContent();
        InstallControllerEditor();
        mInstance = std::make_unique<ControllerTest::ControllerInstance>(false, new StoreBrowsingController());
        ASSERT_EQ(mInstance->Initialize(), Steinberg::kResultOk);
        mStore = Corvane::JuceCorvaneLib::SoundStoreController::Of(Controller().GetPresetManager());
        ASSERT_NE(mStore, nullptr);
        mView = Steinberg::owned(Controller().createView("editor"));
        ASSERT_TRUE(mView);
    }
    BaseController& Controller() const { return *mInstance->mController; }

    std::unique_ptr<ControllerTest::ControllerInstance> mInstance;
    Corvane::JuceCorvaneLib::SoundStoreController* mStore = nullptr;
    Steinberg::IPtr<Steinberg::IPlugView> mView;
};

TEST_F(StoreEditorRelease, TheEditorsGuiReleaseDetachesTheStorePanel)
{
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    BaseController& controller = Controller();
    Corvane::JuceCorvaneLib::SoundStoreController* store = mStore;

    // A panel of the shown GUI, attached as the store panel attaches itself.
    Corvane::JuceCorvaneLib::Test::RecordingStorePanel panel;
    Corvane::JuceCorvaneLib::Test::RecordingPanel list("Sound Banks List");
    store->mPanelGuiLoaded = true;
    store->AttachStoreLists(&panel, {{"Sound Banks List", &list}});
    ASSERT_EQ(store->GetStorePanel(), &panel);

    controller.GetEditor()->ReleaseEditor();
    EXPECT_EQ(store->GetStorePanel(), nullptr);
    EXPECT_FALSE(store->mPanelGuiLoaded) << "the next GUI's panel attaches itself";
    EXPECT_TRUE(store->GetAllPacksList().mViews.empty());
}

// Escape in the editor: the store panel's popups close, then the root's "KeyPressedEchap".
TEST_F(StoreEditorRelease, EscapeInTheEditorClosesTheStorePanelsPopups)
{
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    BaseController& controller = Controller();
    Corvane::JuceCorvaneLib::SoundStoreController* store = mStore;
    auto& editor = dynamic_cast<ControllerEditor&>(*controller.GetEditor());

    // A store panel of the shown GUI with its pack popup open.
    Corvane::JuceCorvaneLib::SoundStore panel("Sound Store", *store);
    Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent* popup =
        new Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent("Sound Store Pack Popup");
    panel.addAndMakeVisible(popup);
    panel.AddNamedChild(popup);
    auto& shared = editor.GetUIBuilder(0).GetShared();
    shared.mSharedComponents["Sound Store"] = &panel;
    store->mPanelGuiLoaded = true;   // the lists are not this test's
    panel.InitAfterAllGUILoaded(shared);

    juce::Component* keys = dynamic_cast<VuvorBaseView&>(*mView).GetComponent();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(popup->isVisible());
    shared.mSharedComponents.erase("Sound Store");
    controller.GetEditor()->ReleaseEditor();
}

} // namespace
