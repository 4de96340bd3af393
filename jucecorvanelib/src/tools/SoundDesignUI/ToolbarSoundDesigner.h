#pragma once
// ToolbarSoundDesigner: the sound-design window's top band: the pack selector, which chooses the
// presets every tool works on (a pack, the browser's result list or its selection), and the
// refresh button, which validates them. ComboBoxSoundDesigner rebuilds its list of packs from
// the preset database on every click.
// Threads: the message thread; the validation runs on the controller's worker.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class ComboBoxSoundDesigner : public juce::ComboBox
{
public:
    explicit ComboBoxSoundDesigner(SoundDesignerModeController* controller);
    // Throws std::runtime_error without a preset browser controller.
    void mouseDown(const juce::MouseEvent& event) override;
    // The list of packs (sorted by bytes), a separator and the two result-list entries.
    void FillItems();

private:
    SoundDesignerModeController* mController = nullptr;
};

class ToolbarSoundDesigner : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    explicit ToolbarSoundDesigner(SoundDesignerModeController* controller);
    ~ToolbarSoundDesigner() override;

    void resized() override;
    void paint(juce::Graphics& g) override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    ComboBoxSoundDesigner& GetPackSelector() { return mPackSelector; }
    juce::TextButton& GetRefreshButton() { return mRefreshButton; }

private:
    void StartValidation();

    SDLookAndFeel mLookAndFeel;
    SoundDesignerModeController* mController = nullptr;
    ComboBoxSoundDesigner mPackSelector;
    juce::TextButton mRefreshButton;
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
