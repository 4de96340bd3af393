#pragma once

// Where the plug-in writes.
//
// An installed bundle's content (Contents/Resources, Contents/preset) is read only: it may sit in
// a system folder, and an update replaces it whole. Whatever the product writes therefore goes to
// the user's XDG folders, under the maker's and the product's names:
//   data    $XDG_DATA_HOME/Corvane/<product>   in place of the folder that holds the resources
//                                             (its "tmp" folder: default preset, temporary files)
//           $XDG_DATA_HOME/Corvane/Presets     the presets root (database, user presets, tags,
//                                             playlists, favourites); see GetPresetsFolderPath
//   config  $XDG_CONFIG_HOME/Corvane/<product> settings and preferences
// ($XDG_DATA_HOME defaults to ~/.local/share, $XDG_CONFIG_HOME to ~/.config.) The folders are
// created on first use. A plain resources folder (a working copy, a test's own folder) keeps
// everything beside it, as before.
//
// Threads: any non-real-time thread.

#include <string>

namespace Corvane
{

// Whether the folder is the resources folder of a plug-in bundle (<name>.vst3/Contents/Resources,
// reached directly or through links).
bool IsBundleResourcesFolder(const std::string& resourcesFolder);

// The product's name as its bundle spells it ("Lumo V" for .../Lumo V.vst3/Contents/Resources);
// empty for a plain folder.
std::string GetBundleProductName(const std::string& resourcesFolder);

// $XDG_CONFIG_HOME, else ~/.config (no trailing separator).
std::string GetUserConfigHome();

// The writable folder that stands for the resources folder's parent: the parent itself for a
// plain folder, the product's XDG data folder for a bundle. Not created here.
std::string GetWritableFolderBeside(const std::string& resourcesFolder);

// The folder of the settings files ("plugin.pref.xml"): "tmp" beside a plain resources folder,
// the product's XDG config folder for a bundle. Not created here.
std::string GetSettingsFolder(const std::string& resourcesFolder);

// The same for the current resources folder (Resources::GetResourcesFolder).
std::string GetWritableFolderBeside();
std::string GetSettingsFolder();

} // namespace Corvane
