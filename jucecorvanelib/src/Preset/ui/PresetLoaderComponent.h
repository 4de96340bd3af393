#pragma once
// PresetLoaderComponent, element "presetloader": shows the name of a preset and opens the preset
// menu (packs) when clicked. Choosing a preset makes it the selected preset, shows its name and
// fires "ComponentChanged" with the component's name; whatever listens to that signal or owns
// the component loads it. Signals: "PresetLoader_OpenPopup" (the component's name, at each
// click), "CurrentPresetNameHovered" (the name, and the part's caption for a part of a multi
// preset, as the mouse enters; empty as it leaves).
// Attributes: "mode" ("single", "multi", "all"; any other text: "all"), "display-multi-child"
// and "display-preset-name" (booleans, true by default).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetManager/PresetPopupMenu.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class PresetLoaderComponent : public DeclarativeUI::SmartComponent
{
public:
    // The element's creator; the caller owns the result. Invalid booleans throw CException.
    static PresetLoaderComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared, IPresetManager& inManager);

    PresetLoaderComponent(const std::string& inName, IPresetManager& inManager, int32_t inMode,
                          bool inDisplayMultiChild);
    ~PresetLoaderComponent() override;

    // Shows the entry's preset (the menu's part index is kept); with inNotify fires
    // "ComponentChanged".
    void SetPreset(const PresetPopupMenu::Entry& inEntry, bool inNotify);
    // Appends "*" to the shown name while the manager's preset is modified (once); the mark
    // goes with the next SetPreset.
    void RefreshModifiedMark();
    PresetPopupMenu& GetPopupMenu() { return mPopupMenu; }
    bool GetDisplayPresetName() const { return mDisplayPresetName; }
    void SetDisplayPresetName(bool inDisplay) { mDisplayPresetName = inDisplay; }

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void enablementChanged() override;

private:
    std::string HoverText() const;

    IPresetManager& mPresetManager;
    bool mDisplayPresetName = true;
    PresetPopupMenu mPopupMenu;
    DeclarativeUI::Signal<void(const std::string&)> mOpenPopupSignal;
    DeclarativeUI::Signal<void(const std::string&)> mHoveredNameSignal;
    // Answers of a menu shown after this component went are dropped.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
