#pragma once
// The installer leaves marker files in the folder "Install" beside the resources folder when a
// step of the installation failed. Each start of a plug-in instance reports every marker it
// finds once, as a usage-statistics event of the preset manager, and deletes it.
// Threads: message thread (the preset manager's statistics have no lock).

namespace Corvane::JuceCorvaneLib
{
class PresetManager;
}

namespace Corvane::VodizivUdo
{

// Never throws: a marker that cannot be deleted is logged and reported again at the next start.
void SendInstallCheckStatistics(JuceCorvaneLib::PresetManager& ioPresetManager);

} // namespace Corvane::VodizivUdo
