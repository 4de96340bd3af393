#pragma once

#include <exception>
#include <string>

namespace Corvane
{

// The one exception type of our own code. The text carries the throw site:
// message + "(" + file + ":" + line + ")". Throwers pass __FILE__ and __LINE__.
class CException : public std::exception
{
public:
    CException(const std::string& message, const char* file, int line);
    ~CException() override;

    const char* what() const noexcept override;

private:
    std::string text;
};

} // namespace Corvane
