#pragma once

// What the sound-design window's pages hear from the mode's controller. Always called on the
// message thread (an in-place task calls them on its caller's thread).

#include <cstdint>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class ObserverSoundDesigner
{
public:
    virtual ~ObserverSoundDesigner() = default;
    // The presets of the selection changed (another pack or the result list was chosen).
    virtual void OnPresetListChanged() = 0;
    // A task ended; tab is the page that was visible (0 validation, 1 utilities, 2 export, 3 reco).
    virtual void OnTaskFinished(const int32_t& tab) = 0;
};

// The bottom bar that shows the controller's status line and progress. ShowProgress restarts
// its timer, whose ticks call SoundDesignerModeController::OnStatusTimer.
class ISoundDesignStatusBar
{
public:
    virtual ~ISoundDesignStatusBar() = default;
    virtual void ShowProgress() = 0;
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
