#include "basictools/CException.h"

#include <utility>

namespace Corvane
{

CException::CException(const std::string& message, const char* file, int line)
    : text(message + "(" + file + ":" + std::to_string(line) + ")")
{
}

CException::~CException() = default;

const char* CException::what() const noexcept
{
    return text.c_str();
}

ResourceFileError::ResourceFileError(const std::string& message, std::string inFile, std::string inWhy,
                                     const char* file, int line)
    : CException(message, file, line), mFile(std::move(inFile)), mWhy(std::move(inWhy))
{
}

ResourceFileError::~ResourceFileError() = default;

} // namespace Corvane
