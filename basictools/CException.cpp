/*
 * Builds both texts of an exception at construction, so what() only hands out a stored pointer and
 * UserMessageOf can take the message without cutting the site off again.
 */
#include "basictools/CException.h"

#include <utility>

namespace Corvane
{

CException::CException(const std::string& message, const char* file, int line)
    : mMessage(message), text(message + "(" + file + ":" + std::to_string(line) + ")")
{
}

CException::~CException() = default;

const char* CException::what() const noexcept
{
    return text.c_str();
}

std::string UserMessageOf(const std::exception& inError)
{
    const auto* own = dynamic_cast<const CException*>(&inError);
    std::string message = own != nullptr ? own->GetMessage() : std::string(inError.what());
    // Throwers often end the message with a space or a line break before the site.
    message.erase(message.find_last_not_of(" \t\r\n") + 1);
    // For an empty or all-blank message the search gives npos, and npos + 1 wraps to 0, so the
    // erase leaves an empty string.
    return message;
}

ResourceFileError::ResourceFileError(const std::string& message, std::string inFile, std::string inWhy,
                                     const char* file, int line)
    : CException(message, file, line), mFile(std::move(inFile)), mWhy(std::move(inWhy))
{
}

ResourceFileError::~ResourceFileError() = default;

} // namespace Corvane
