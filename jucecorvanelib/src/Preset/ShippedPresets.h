#pragma once

// Where presets are written and where the shipped ones are read. The presets root
// (GetPresetsFolderPath) holds the database, user presets, tags and playlists: beside a plain
// resources folder its "preset" folder, for a bundle the user's XDG data folder (Corvane/Presets).
// A bundle's own presets (Contents/preset: the factory bank) stay where they were installed and
// are only read. Any non-real-time thread.

#include <string>

namespace Corvane::JuceCorvaneLib
{

// The bundle's shipped presets (Contents/preset, resolved); empty when the resources are a plain
// folder, whose presets root holds everything.
std::string GetShippedPresetsFolderPath();

// A path under the presets root that does not exist there but does in the shipped presets (the
// factory bank of a bundle) becomes the shipped file's path, as does a shipped preset of another
// copy of the bundle that no longer exists; any other path is returned as is.
std::string FindShippedPresetFile(const std::string& path);

// The place under the presets root that a shipped preset (a resolved path in the shipped presets
// of the running bundle or of any other copy of a bundle) stands for: what the database, tags and
// playlists know it by, whichever copy runs. Any other path is returned as is.
std::string GetShippedPresetPlace(const std::string& path);

} // namespace Corvane::JuceCorvaneLib
