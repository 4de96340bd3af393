#include "basictools/CException.h"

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

} // namespace Corvane
