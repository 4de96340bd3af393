#pragma once
// The information of the preset selected in the browser's result list, element "preset-viewer":
// its name ("Preset Name Editor"), designer ("Preset Sound Designer Editor"), comment ("Preset
// Comments Editor"), type and subtype ("Preset Type Selector"), bank ("Preset Pack Selector") and
// characteristics ("preset_viewer_characteristics"), read from the preset's file. For several
// selected presets a field they do not share shows "Multiple Selection". The slot
// "ShowSelectedPreset" (the browser page's "ResultListSelectionChanged") shows the selection anew.
// The fields are shown, not edited here.
// The slot "delete-preset" asks in the view's "MessagePopup" before the selected presets go (their
// files and database rows); a selection holding a factory preset is refused there (in the sound
// designer's mode too they may go).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class PresetBrowserController;
class SmartFilledComponent;

class PresetInfoViewer : public DeclarativeUI::SmartComponent, public PopupsHelper
{
public:
    static constexpr const char* kMultipleSelection = "Multiple Selection";
    static constexpr const char* kDeleteRefused = "You are not allowed to delete the selected presets";

    PresetInfoViewer(const std::string& inName, PresetBrowserController& ioController);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    bool GetShouldSaveBounds() const override { return false; }
    // The fields of the rows selected in the result list (none selected: the fields are emptied).
    void ShowSelectedPreset();
    // What a field shows now ("" for a field the viewer has not).
    std::string GetFieldText(const std::string& inChild) const;
    // The question before the selected presets are deleted, or the refusal; nothing while the
    // browser is closed, nothing selected or no message popup.
    void DeletePreset();

private:
    void SetField(const std::string& inChild, const std::string& inText);

    PresetBrowserController& mController;
    SmartFilledComponent* mCharacteristics = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
