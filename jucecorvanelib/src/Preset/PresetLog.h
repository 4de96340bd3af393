#pragma once

// Log lines of the preset code. Levels: 0 debug, 1 information, 2 notice, 3 warning, 4 error.

#include <sstream>
#include <string>

namespace Corvane::JuceCorvaneLib
{

bool PresetShouldLog(const char* category, int level);
void PresetWriteLog(const char* category, int level, const std::string& text);

template <class... Pieces>
void PresetLog(const char* category, int level, const Pieces&... pieces)
{
    if (!PresetShouldLog(category, level))
        return;
    std::ostringstream text;
    (text << ... << pieces);
    PresetWriteLog(category, level, text.str());
}

// An error line names its origin: "[file:line function] ".
#define PRESET_LOG_ERROR(category, function, ...)                                                          \
    ::Corvane::JuceCorvaneLib::PresetLog(category, 4, "[", ::Corvane::JuceCorvaneLib::PresetSourceName(__FILE__), \
                                         ":", __LINE__, " ", function, "] ", __VA_ARGS__)

std::string PresetSourceName(const char* file);

// A path inside a message: in double quotes, with "&" before a quote or ampersand inside it.
std::string QuotePath(const std::string& path);

} // namespace Corvane::JuceCorvaneLib
