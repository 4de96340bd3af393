/*
 * Assembles the sound-design window from a controller, a toolbar, a status bar and a set of tabbed
 * pages. Init must follow construction, since the constructor creates none of them. It builds the
 * controller first because the others keep raw pointers into it, and the toolbar before the tabs,
 * which switch its refresh button. A content component then stacks the three bands without owning
 * them.
 */
#include "jucecorvanelib/src/tools/SoundDesignUI/SoundDesignerWindow.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/BottomInfoBar.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TabExport.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TabPresetValidator.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TabUtils.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/ToolbarSoundDesigner.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

ContentWindow::ContentWindow(juce::Component* top, juce::Component* bottom, juce::Component* middle)
    : mTop(top), mBottom(bottom), mMiddle(middle)
{
    for (juce::Component* band : {mTop, mMiddle, mBottom})
        if (band != nullptr)
            addAndMakeVisible(band);
}

void ContentWindow::paint(juce::Graphics& g) { g.fillAll(mBackgroundColour); }

void ContentWindow::resized()
{
    // The bands scale with the height: 960 gives 30 for the top, 40 for the bottom and 890 for the
    // middle. Each is capped by what is left, so the middle never gets a negative height.
    const int w = getWidth(), h = getHeight();
    const int t = std::min(h, h / 32);
    const int b = std::min(h - t, h / 24);
    if (mTop != nullptr)
        mTop->setBounds(0, 0, w, t);
    if (mBottom != nullptr)
        mBottom->setBounds(0, h - b, w, b);
    if (mMiddle != nullptr)
        mMiddle->setBounds(0, t, w, h - t - b);
}

Tab::Tab(SoundDesignerModeController* controller, ToolbarSoundDesigner* toolbar)
    : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtLeft), mController(controller), mToolbar(toolbar)
{
}

void Tab::currentTabChanged(int, const juce::String& name)
{
    static const std::pair<const char*, int32_t> pages[] = {{"Validation", 0}, {"Utilities", 1}, {"Export", 2}, {"Reco", 3}};
    // Pages are matched by name and not by tab position, since CreateTabs may leave some out. An
    // unknown name changes nothing.
    for (const auto& [page, index] : pages)
        if (name == page)
        {
            if (mController != nullptr)
                mController->mCurrentTab = index;
            if (mToolbar != nullptr)
            {
                mToolbar->GetRefreshButton().setVisible(index == 0);
                if (index == 0)
                    mToolbar->GetRefreshButton().setButtonText("Validate/Refresh");
            }
            return;
        }
}

SoundDesignerWindow::SoundDesignerWindow(IPresetManager* presetManager, bool notAlwaysOnTop, float width, float height)
    : juce::DocumentWindow("Sound Design Manager", juce::Colour(0xFFF0F0F0), juce::DocumentWindow::allButtons, true),
      mPresetManager(presetManager), mNotAlwaysOnTop(notAlwaysOnTop), mWidth(width), mHeight(height)
{
}

SoundDesignerWindow::~SoundDesignerWindow()
{
    // The content holds the bands without owning them; the controller goes last.
    clearContentComponent();
    mContent.reset();
    mBottomBar.reset();
    mToolbar.reset();
    mTab.reset();
    mController.reset();
}

void SoundDesignerWindow::Init()
{
    mController = CreateController();
    mToolbar = CreateToolbar();
    mBottomBar = CreateBottomBar();
    mTab = CreateTabs();
    mContent = std::make_unique<ContentWindow>(mToolbar.get(), mBottomBar.get(), mTab.get());
    // The false keeps the window from resizing itself to fit its content.
    setContentNonOwned(mContent.get(), false);
    setAlwaysOnTop(!mNotAlwaysOnTop);
    setResizable(true, true);
}

void SoundDesignerWindow::closeButtonPressed()
{
    // The window neither hides nor deletes itself; without a handler the press has no effect.
    if (mOnClose)
        mOnClose();
}

std::unique_ptr<SoundDesignerModeController> SoundDesignerWindow::CreateController()
{
    return std::make_unique<SoundDesignerModeController>(mPresetManager, 37);
}

std::unique_ptr<ToolbarSoundDesigner> SoundDesignerWindow::CreateToolbar()
{
    return std::make_unique<ToolbarSoundDesigner>(mController.get());
}

std::unique_ptr<BottomInfoBar> SoundDesignerWindow::CreateBottomBar()
{
    // The bar gets the addresses of the controller's progress and task state, so the controller
    // must outlive it.
    return std::make_unique<BottomInfoBar>(mController.get(), &mController->mProgress, &mController->mTaskState);
}

std::unique_ptr<Tab> SoundDesignerWindow::CreateTabs()
{
    auto tab = std::make_unique<Tab>(mController.get(), mToolbar.get());
    // The final true makes the tab component delete the page, so the pages go with mTab and before
    // the controller they point to.
    tab->addTab("Validation", tab->mTabColour, new TabPresetValidator(mController.get(), mWidth - 40.0f, mHeight), true);
    // Validator mode keeps just the validation page; without a preset manager all three pages are
    // added.
    if (mPresetManager == nullptr || !mPresetManager->IsValidatorMode())
    {
        tab->addTab("Utilities", tab->mTabColour, new TabUtils(mController.get()), true);
        tab->addTab("Export", tab->mTabColour, new TabExport(mController.get()), true);
    }
    tab->setTabBarDepth(int(tab->mTabBarDepth));
    return tab;
}

// Centres a window of 3/8 of the width and 7/8 of the height, in integer arithmetic. 1920 by 1080
// gives x 600, y 68, width 720 and height 945.
juce::Rectangle<int> SoundDesignerWindowBounds(int W, int H)
{
    return {W / 2 - (3 * W) / 16, H / 2 - (7 * H) / 16, (3 * W) / 8, (7 * H) / 8};
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
