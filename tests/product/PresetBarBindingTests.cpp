// The panel's preset bar over the product's controller and its factory bank, offscreen: the
// previous and next buttons step through the presets of the menu's "All Presets" from the one the
// bar shows, without wrapping; after a load the bar shows the loaded preset, also when the manager
// told its listeners of a change while the load was still on its way (the bar then showed the
// preset before for a while), so that the next step starts from the preset just loaded. A step the
// browser refuses to load leaves the bar on the loaded preset.

#include "ProductInProcess.h"

#include "jucecorvanelib/src/Preset/ui/PresetLoaderComponent.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/PresetBarBinding.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using Corvane::VodizivUdo::PresetBarBinding;
using Corvane::Lumo::LumoUIBuilder;
using Corvane::VodizivUdo::VuvorViewComp;
using ProductTest::ProductInProcess;

namespace
{

class PresetBarInProduct : public Corvane::Test::UiTest
{
protected:
    void SetUp() override
    {
        mProduct = std::make_unique<ProductInProcess>(48000.0, 256);
        ASSERT_TRUE(mProduct->mPlugin);
        mManager = mProduct->mController->GetPresetManager();
        ASSERT_NE(mManager, nullptr);
        auto* browser = dynamic_cast<PresetBrowserController*>(&mManager->GetPresetBrowserController());
        ASSERT_NE(browser, nullptr);
        // The factory bank is indexed in the background at start-up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (browser->IsDatabaseBusy() && std::chrono::steady_clock::now() < deadline)
        {
            mProduct->RunMessageTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(browser->IsDatabaseBusy());
        // The shipped panel, built by the product's builder: its bar is the loader "Preset Name" and the buttons named after it.
        mBuilder = std::make_unique<LumoUIBuilder>(*mProduct->mController, &mRoot, 0);
        ASSERT_TRUE(mBuilder->BuildUI(mProduct->mController->GetGUIXMLPath(), "")) << mBuilder->GetLastError();
        mLoader = dynamic_cast<PresetLoaderComponent*>(mBuilder->GetSharedComponent("Preset Name"));
        ASSERT_NE(mLoader, nullptr);
        mBar = std::make_unique<PresetBarBinding>(
            *mManager, *mLoader, mBuilder->GetSharedComponent(std::string("Preset Name") + PresetBarBinding::kPreviousSuffix),
            mBuilder->GetSharedComponent(std::string("Preset Name") + PresetBarBinding::kNextSuffix));
        // The names of "All Presets", in the menu's order.
        PresetPopupMenu& menu = mLoader->GetPopupMenu();
        menu.mShowFilterMenu = false;
        menu.ShowPopupMenu(PresetPopupMenu::kTypesMenu, false);
        for (int32_t i = 0; i < menu.mAllPresetsEntryCount; ++i)
            if (!menu.mEntries[size_t(i)].id.mName.empty())
                mListed.push_back(menu.mEntries[size_t(i)].id.mName);
        ASSERT_GE(mListed.size(), 3u);
    }

    std::string Current() const { return mManager->GetCurrentPreset().mId.mName; }

    // Runs the message thread's work until the manager's current preset is the named one.
    bool LoadedAs(const std::string& inName)
    {
        return Corvane::Test::UiSession::RunUntil(
            [&] {
                mProduct->RunMessageTimers();
                return Current() == inName;
            },
            std::chrono::seconds(20));
    }

    std::unique_ptr<ProductInProcess> mProduct;
    PresetManager* mManager = nullptr;
    VuvorViewComp mRoot;
    std::unique_ptr<LumoUIBuilder> mBuilder;
    PresetLoaderComponent* mLoader = nullptr;
    std::unique_ptr<PresetBarBinding> mBar;
    std::vector<std::string> mListed;
};

} // namespace

TEST_F(PresetBarInProduct, StepsFromTheLoadedPresetAlsoWhenTheManagerToldOfAChangeBeforeTheLoadArrived)
{
    // The initial sound is not listed: Next goes to the first preset.
    ASSERT_TRUE(mBar->Step(+1));
    ASSERT_TRUE(LoadedAs(mListed[0]));
    EXPECT_EQ(mLoader->GetText(), mListed[0]);

    // A change the manager reports while the next load is on its way shows the preset before.
    ASSERT_TRUE(mBar->Step(+1));
    mManager->NotifyCurrentPresetChanged();
    EXPECT_EQ(mLoader->GetText(), mListed[0]);
    ASSERT_TRUE(LoadedAs(mListed[1]));
    EXPECT_EQ(mLoader->GetText(), mListed[1]);
    // The step after it starts from the loaded preset, at once.
    ASSERT_TRUE(mBar->Step(+1));
    ASSERT_TRUE(LoadedAs(mListed[2]));
    EXPECT_EQ(mLoader->GetText(), mListed[2]);

    // Back to the first; nothing before it.
    ASSERT_TRUE(mBar->Step(-1));
    mManager->NotifyCurrentPresetChanged();
    ASSERT_TRUE(LoadedAs(mListed[1]));
    ASSERT_TRUE(mBar->Step(-1));
    ASSERT_TRUE(LoadedAs(mListed[0]));
    EXPECT_FALSE(mBar->Step(-1));
    EXPECT_EQ(mLoader->GetText(), mListed[0]);
}

TEST_F(PresetBarInProduct, AStepThatLoadsNothingLeavesTheBarOnTheLoadedPreset)
{
    ASSERT_TRUE(mBar->Step(+1));
    ASSERT_TRUE(LoadedAs(mListed[0]));
    // The browser loads nothing while the preset's information is being edited.
    mManager->SetPresetInfoEdited(true);
    EXPECT_FALSE(mBar->Step(+1));
    EXPECT_EQ(mLoader->GetText(), mListed[0]);
    mManager->SetPresetInfoEdited(false);
    ASSERT_TRUE(mBar->Step(+1));
    ASSERT_TRUE(LoadedAs(mListed[1]));
    EXPECT_EQ(mLoader->GetText(), mListed[1]);
}
