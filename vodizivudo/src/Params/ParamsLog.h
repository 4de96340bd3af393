#pragma once
// Log statements of the parameter code: the origin (source file name without folder and
// extension, ":", line, " [", function, "] ") before the message, named values appended as
// "\n[LOG] ## name = value". Nothing is composed when the category is off.

#include "basictools/Log.h"

#include <sstream>
#include <string>
#include <string_view>

namespace Corvane::VodizivUdo::ParamsLog
{

template <class T>
struct NamedValue
{
    const char* mName;
    const T& mValue;
};

template <class T>
NamedValue<T> Value(const char* inName, const T& inValue)
{
    return {inName, inValue};
}

template <class T>
std::ostream& operator<<(std::ostream& ioStream, const NamedValue<T>& inValue)
{
    return ioStream << "\n[LOG] ## " << inValue.mName << " = " << inValue.mValue;
}

inline bool ShouldLog(std::string_view inCategory, int inLevel)
{
    CLog* log = CLog::GetInstance();
    return log != nullptr && log->ShouldLog(inCategory, inLevel);
}

std::string Origin(const char* inFile, int inLine, const char* inFunction);

template <class... Pieces>
void Write(std::string_view inCategory, int inLevel, const char* inFile, int inLine, const char* inFunction,
           const Pieces&... inPieces)
{
    std::ostringstream stream;
    stream << Origin(inFile, inLine, inFunction);
    (stream << ... << inPieces);
    CLog::GetInstance()->WriteLine(inCategory.data(), inCategory.size(), inLevel, stream);
}

} // namespace Corvane::VodizivUdo::ParamsLog

#define PARAMS_LOG(category, level, ...)                                                                     \
    do                                                                                                       \
    {                                                                                                        \
        if (::Corvane::VodizivUdo::ParamsLog::ShouldLog(category, level))                                    \
            ::Corvane::VodizivUdo::ParamsLog::Write(category, level, __FILE__, __LINE__, __func__, __VA_ARGS__); \
    } while (false)
