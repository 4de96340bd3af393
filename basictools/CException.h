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

    // The text with the throw site, for the log.
    const char* what() const noexcept override;
    // The message alone, as thrown.
    const std::string& GetMessage() const { return mMessage; }

private:
    std::string mMessage;
    std::string text;
};

// What a person is told of a failure (a console answer, a pop-up, a message bar, a tool's
// message): a CException's message without its throw site, which stays the log's, and the text
// of any other exception as it is.
std::string UserMessageOf(const std::exception& inError);

// A file of the installed resources that is missing or cannot be read for what it is: what the
// user is told names that file, never the throw site (what() keeps it for the log).
class ResourceFileError : public CException
{
public:
    // inFile: the path found, or the name looked for when missing. inWhy: why a file that is there
    // cannot be used (empty when missing).
    ResourceFileError(const std::string& message, std::string inFile, std::string inWhy, const char* file, int line);
    ~ResourceFileError() override;

    const std::string& GetFile() const { return mFile; }
    const std::string& GetWhy() const { return mWhy; }

private:
    std::string mFile;
    std::string mWhy;
};

} // namespace Corvane
