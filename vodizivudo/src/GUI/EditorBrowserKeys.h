#pragma once
// The editor's preset browser and log keys, tried before its other keys:
// - ctrl (command) with F: the preset browser's search (the browser's controller is taken);
// - alt and command with L: the browser's search is reset (the controller is taken);
// - alt and command with 1..9 (also on the number pad): the browser lists its presets again
//   (the controller is taken; nothing more for an effect);
// - alt with L: logging is switched on for this session (ActivateSessionLogs);
// - alt and ctrl (command) with S: the browser's save request, "save as" with shift.
// The browser's controller is the one of the UI builder's preset manager: a browser key throws
// std::runtime_error "The preset Browser Controller hasn't been created yet" while there is none.
// Without a UI builder or preset manager the browser keys are not taken.
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{
class MessageManager;
class UIBuilder;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::VodizivUdo
{

inline constexpr int kLogsNoticeMs = 2000;

// Whether the key was one of the keys above; it then acted. The bar (may be null) shows the log
// notice.
bool HandleBrowserKey(const juce::KeyPress& inKey, JuceCorvaneLib::UIBuilder* inBuilder,
                      JuceCorvaneLib::MessageManager* inBar);

// Reads "sdk.log.conf" from the desktop folder (none there: logging with the default settings)
// with this product's "<instrument name>_Log.txt" as the log file, logs the activation and shows
// "Logs activated on this session." on the bar (may be null) for two seconds.
void ActivateSessionLogs(JuceCorvaneLib::MessageManager* inBar);

// The configuration file ActivateSessionLogs reads: "<desktop>/sdk.log.conf", empty when there is
// no such file.
std::string SessionLogConfigPath();

} // namespace Corvane::VodizivUdo
