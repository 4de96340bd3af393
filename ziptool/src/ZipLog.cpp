/*
 * Forwards the archive code's warnings and errors to the shared logger if its header is available
 * at build time; without the header or a logger instance, the text is dropped.
 */
#include "ziptool/src/ZipLog.h"

#if __has_include("basictools/Log.h")
#include "basictools/Log.h"
#define ZIPTOOL_HAS_CLOG 1
#endif

namespace Corvane::JuceCorvaneLib
{

namespace
{
void Write(int level, const std::string& text)
{
#ifdef ZIPTOOL_HAS_CLOG
    if (auto* log = CSingleton<CLog>::GetInstance())
        log->Log("common", 6, level, "[ZipFile] ", text);
#else
    (void)level;
    (void)text;
#endif
}
} // namespace

void ZipLogWarning(const std::string& text) { Write(3, text); }
void ZipLogError(const std::string& text) { Write(4, text); }

} // namespace Corvane::JuceCorvaneLib
