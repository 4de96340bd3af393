#pragma once
// What a screen reader would be told while a test runs: announcements are switched on and every
// text posted is kept, in order; both are put back when the recorder goes.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <string>
#include <vector>

namespace HardwareTest
{

class AnnouncementRecorder
{
public:
    AnnouncementRecorder()
    {
        using Corvane::JuceCorvaneLib::PresetBrowserController;
        PresetBrowserController::SetAnnouncementsEnabled(true);
        PresetBrowserController::SetAnnouncementPoster([this](const std::string& inText) { mTold.push_back(inText); });
    }
    ~AnnouncementRecorder()
    {
        using Corvane::JuceCorvaneLib::PresetBrowserController;
        PresetBrowserController::SetAnnouncementPoster({});
        PresetBrowserController::SetAnnouncementsEnabled(false);
    }
    AnnouncementRecorder(const AnnouncementRecorder&) = delete;
    AnnouncementRecorder& operator=(const AnnouncementRecorder&) = delete;

    std::vector<std::string>& Told() { return mTold; }

private:
    std::vector<std::string> mTold;
};

} // namespace HardwareTest
