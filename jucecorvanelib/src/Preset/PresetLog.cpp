/*
 * Hands the preset code's log lines to the CLog singleton when basictools/Log.h can be found at
 * build time, and drops them when it cannot. The two string helpers shorten or quote the names
 * that go into such lines.
 */
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <cstring>

#if __has_include("basictools/Log.h")
#include "basictools/Log.h"
#define PRESET_HAS_CLOG 1
#endif

namespace Corvane::JuceCorvaneLib
{

bool PresetShouldLog(const char* category, int level)
{
#ifdef PRESET_HAS_CLOG
    auto* log = CSingleton<CLog>::GetInstance();
    return log != nullptr && log->ShouldLog(category, std::strlen(category), level);
#else
    (void)category;
    (void)level;
    // Without the logger header, PresetLog returns on this answer before it formats its pieces.
    return false;
#endif
}

void PresetWriteLog(const char* category, int level, const std::string& text)
{
#ifdef PRESET_HAS_CLOG
    if (auto* log = CSingleton<CLog>::GetInstance())
    {
        std::ostringstream stream;
        stream << text;
        log->WriteLine(category, std::strlen(category), level, stream);
    }
#else
    (void)category;
    (void)level;
    (void)text;
#endif
}

std::string PresetSourceName(const char* file)
{
    const char* slash = std::strrchr(file, '/');
    return slash != nullptr ? slash + 1 : file;
}

std::string QuotePath(const std::string& path)
{
    std::string out = "\"";
    for (char c : path)
    {
        // For example, the path a"b&c comes out as "a&"b&&c".
        if (c == '"' || c == '&')
            out.push_back('&');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace Corvane::JuceCorvaneLib
