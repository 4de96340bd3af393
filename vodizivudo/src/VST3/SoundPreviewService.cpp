/*
 * Installs a creator that builds a stream player for one controller and hands it a URL check. The
 * check goes from the controller to its preset manager, then to the browser and its data folder.
 * It holds the controller by reference, so the controller must outlive the player.
 */
#include "vodizivudo/src/VST3/SoundPreviewService.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/SoundStore/CatalogueFeed.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"
#include "vodizivudo/src/VST3/PreviewStreamPlayer.h"

namespace Corvane::VodizivUdo
{

void InstallSoundPreviewPlayer()
{
    GetControllerServiceFactories().mSoundPreviewPlayer =
        [](BaseController& ioController) -> std::unique_ptr<ISoundPreviewPlayer> {
        // The data folder is asked at every opening: the browser may come after the player.
        auto allowed = [&ioController](const std::string& inUrl) {
            JuceCorvaneLib::PresetManager* manager = ioController.GetPresetManager();
            JuceCorvaneLib::PresetBrowserController* browser = manager != nullptr ? BrowserOf(*manager) : nullptr;
            // A missing manager or browser gives an empty folder string; the URL rule still
            // decides.
            const std::string folder = browser != nullptr ? browser->GetModel().GetDatabaseFolder() : std::string();
            return JuceCorvaneLib::IsAllowedPreviewUrl(inUrl, folder);
        };
        return std::make_unique<PreviewStreamPlayer>(allowed);
    };
}

} // namespace Corvane::VodizivUdo
