#pragma once
// The plug-in's preset bar: a preset loader of the GUI ("presetloader") and, when the GUI has
// them, the buttons named after it with " Previous" and " Next". The preset chosen in the
// loader's menu is loaded through the preset browser; the buttons load the preset before or
// after the shown one among all presets of the instrument (the order of the menu's "All
// Presets", without wrapping); the loader shows the manager's current preset whenever it changes,
// with "*" while it is modified.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{
class PresetLoaderComponent;
}

namespace Corvane::VodizivUdo
{

class PresetBarBinding : public JuceCorvaneLib::IPresetManager::IListener,
                         public JuceCorvaneLib::DeclarativeUI::ISmartComponentListener,
                         public JuceCorvaneLib::DeclarativeUI::Slots
{
public:
    static constexpr const char* kPreviousSuffix = " Previous";
    static constexpr const char* kNextSuffix = " Next";

    // The buttons may be null. The manager, the loader and the buttons outlive the binding.
    PresetBarBinding(JuceCorvaneLib::IPresetManager& inManager, JuceCorvaneLib::PresetLoaderComponent& inLoader,
                     JuceCorvaneLib::DeclarativeUI::SmartComponent* inPrevious,
                     JuceCorvaneLib::DeclarativeUI::SmartComponent* inNext);
    ~PresetBarBinding() override;
    PresetBarBinding(const PresetBarBinding&) = delete;
    PresetBarBinding& operator=(const PresetBarBinding&) = delete;

    // Loads the preset before (-1) or after (+1) the shown one; false when there is none.
    bool Step(int32_t inDirection);

    void OnCurrentPresetChanged() override;
    void OnPresetSelected(const JuceCorvaneLib::PresetDataId& inId, int32_t inSlot, int32_t inChild) override;
    void onSmartComponentClicked(JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent,
                                 const juce::MouseEvent& inEvent) override;

private:
    // Loads the loader's selected preset; false when the browser does not know its file or refuses
    // to load it, and the loader then shows the manager's current preset again.
    bool LoadSelected();

    JuceCorvaneLib::IPresetManager& mManager;
    JuceCorvaneLib::PresetLoaderComponent& mLoader;
    JuceCorvaneLib::DeclarativeUI::SmartComponent* mPrevious;
    JuceCorvaneLib::DeclarativeUI::SmartComponent* mNext;
};

} // namespace Corvane::VodizivUdo
