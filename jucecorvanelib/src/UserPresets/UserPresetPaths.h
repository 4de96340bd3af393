#pragma once

// Where tag and playlist files keep their presets: paths stored relative to the data folder (the
// folder of the preset database), starting with "/". Pure functions; any thread.

#include <string>

namespace Corvane::JuceCorvaneLib
{

// The stored form of a full path below the data folder (made weakly canonical first): the part
// after the data folder, starting with "/". A preset shipped in the bundle counts at the place
// it stands for under the presets root. Empty for a path outside the data folder.
std::string MakeStoredPresetPath(const std::string& dataFolder, const std::string& fullPath);

// DATA/INSTRUMENT/"Playlists"/NAME.
std::string GetPlaylistFolder(const std::string& dataFolder, const std::string& instrument, const std::string& name);

} // namespace Corvane::JuceCorvaneLib
