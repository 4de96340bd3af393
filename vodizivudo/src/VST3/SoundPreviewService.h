#pragma once
// Makes the controller's sound preview available: a controller whose IsSoundPreviewEnabled
// answers true creates its preview stream player through the installed creator. The player opens
// https addresses, and file URLs of files inside the preset browser's data folder.

namespace Corvane::VodizivUdo
{

void InstallSoundPreviewPlayer();

} // namespace Corvane::VodizivUdo
