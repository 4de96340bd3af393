#pragma once
// Hardware-controller names as plug-in states saved them, and their match among the items of the
// "MIDI Controller" choice. Pure functions; any thread.

#include <optional>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

// The current name of a controller that older states saved under another; other names unchanged.
std::string RenameSavedMidiController(const std::string& inSavedName);

// The normalized value of the first item that names the controller, ignoring case and a space,
// two digits 1-9 and a space inside the name (a keyboard's key count): item i of n gives
// i / (n - 1), 0 for a single item. Empty when no item matches.
std::optional<float> FindMidiControllerItemValue(const std::string& inName, const std::vector<std::string>& inItems);

} // namespace Corvane::VodizivUdo
