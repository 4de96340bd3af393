// The preset toolbar's sound-design window: made, placed and shown from the settings menu, and
// destroyed by its close button.

#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"

#include "jucecorvanelib/src/tools/SoundDesignUI/SoundDesignerWindow.h"

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<SoundDesignManager::SoundDesignerWindow> BrowserToolbarPreset::CreateSoundDesignerWindow(float inWidth,
                                                                                                         float inHeight)
{
    return std::make_unique<SoundDesignManager::SoundDesignerWindow>(&mPresetManager, false, inWidth, inHeight);
}

void BrowserToolbarPreset::OpenSoundDesignWindow()
{
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return;
    const int W = display->userArea.getWidth(), H = display->userArea.getHeight();
    mSoundDesignWindow = CreateSoundDesignerWindow(float(W), float(H));
    mSoundDesignWindow->Init();
    // The window goes after its close button returned: the button is one of its own.
    mSoundDesignWindow->mOnClose = [this, alive = std::weak_ptr<bool>(mAlive)] {
        juce::MessageManager::callAsync([this, alive] {
            if (!alive.expired())
                mSoundDesignWindow.reset();
        });
    };
    mSoundDesignWindow->setBounds(SoundDesignManager::SoundDesignerWindowBounds(W, H));
    mSoundDesignWindow->setUsingNativeTitleBar(true);
    mSoundDesignWindow->setVisible(true);
}

} // namespace Corvane::JuceCorvaneLib
