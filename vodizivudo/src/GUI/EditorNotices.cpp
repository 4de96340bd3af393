/*
 * Passes a pending browser text on to the message bar, once every object on the way is known to
 * exist.
 */
#include "vodizivudo/src/GUI/EditorNotices.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"

namespace Corvane::VodizivUdo
{

bool ShowBrowserNotice(JuceCorvaneLib::UIBuilder* inBuilder, JuceCorvaneLib::MessageManager* inBar)
{
    JuceCorvaneLib::IPresetManager* manager = inBuilder != nullptr ? inBuilder->GetPresetManager() : nullptr;
    // Tested before the notice is taken, so that a notice told only once is not used up without a
    // bar to show it.
    if (inBar == nullptr || manager == nullptr || !manager->HasPresetBrowserController())
        return false;
    const std::string notice = manager->GetPresetBrowserController().TakeEditorNotice();
    if (notice.empty())
        return false;
    inBar->ShowTemporaryText(notice, kBrowserNoticeMs);
    return true;
}

} // namespace Corvane::VodizivUdo
