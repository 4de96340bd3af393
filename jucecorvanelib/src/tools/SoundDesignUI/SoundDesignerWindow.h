#pragma once
// SoundDesignerWindow: the sound-design mode's desktop window. It owns the mode's controller and
// the three bands of its content: the toolbar, the tabbed pages ("Validation", "Utilities",
// "Export"; the first alone in validator mode) and the bottom information bar. The bands and
// pages go before the controller, which joins its worker last.
// Threads: the message thread.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class BottomInfoBar;
class ToolbarSoundDesigner;

class ContentWindow : public juce::Component
{
public:
    ContentWindow(juce::Component* top, juce::Component* bottom, juce::Component* middle);
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Colour mBackgroundColour{0xFF1b1b20};
    juce::Component* mTop = nullptr;
    juce::Component* mBottom = nullptr;
    juce::Component* mMiddle = nullptr;
};

class Tab : public juce::TabbedComponent
{
public:
    Tab(SoundDesignerModeController* controller, ToolbarSoundDesigner* toolbar);
    void currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

    float mTabBarDepth = 40.0f;
    juce::Colour mTabColour{0xFF27272d};

private:
    SoundDesignerModeController* mController = nullptr;
    ToolbarSoundDesigner* mToolbar = nullptr;
};

class SoundDesignerWindow : public juce::DocumentWindow
{
public:
    SoundDesignerWindow(IPresetManager* presetManager, bool notAlwaysOnTop, float width, float height);
    ~SoundDesignerWindow() override;

    void Init();
    void closeButtonPressed() override;

    SoundDesignerModeController& GetController() { return *mController; }
    Tab& GetTabs() { return *mTab; }
    ToolbarSoundDesigner& GetToolbar() { return *mToolbar; }
    BottomInfoBar& GetBottomBar() { return *mBottomBar; }
    ContentWindow& GetContent() { return *mContent; }

    std::function<void()> mOnClose;

protected:
    virtual std::unique_ptr<SoundDesignerModeController> CreateController();
    virtual std::unique_ptr<Tab> CreateTabs();
    virtual std::unique_ptr<ToolbarSoundDesigner> CreateToolbar();
    virtual std::unique_ptr<BottomInfoBar> CreateBottomBar();

private:
    IPresetManager* mPresetManager = nullptr;
    std::unique_ptr<SoundDesignerModeController> mController;
    std::unique_ptr<Tab> mTab;
    std::unique_ptr<ToolbarSoundDesigner> mToolbar;
    std::unique_ptr<BottomInfoBar> mBottomBar;
    std::unique_ptr<ContentWindow> mContent;
    bool mNotAlwaysOnTop = false;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
};

// Where the opener puts the window on a display's user area: three eighths of its width and
// seven eighths of its height, centred on an area that starts at 0, 0.
juce::Rectangle<int> SoundDesignerWindowBounds(int width, int height);

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
