#pragma once

// The text archive of preset files: tokens one space apart, a line feed at the end.
// Header "22 serialization::archive 10"; a class-typed object is preceded, the first time its
// class occurs in the archive, by its class information (tracking 0, class version); a text
// is its byte length, one separator, then its raw bytes. Files of archive library versions
// up to 10 are read.

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

// Malformed text, a foreign header or a failing stream.
class TextArchiveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TextOArchive
{
public:
    static constexpr uint32_t kLibraryVersion = 10;

    // Writes the header.
    explicit TextOArchive(std::ostream& out);

    void Unsigned(uint64_t value);
    void Signed(int64_t value);
    void Float(float value);
    void Bool(bool value) { Unsigned(value ? 1 : 0); }
    void Text(const std::string& value);

    // Class information of `classKey`, written only at its first occurrence.
    void ClassInfo(const std::string& classKey, uint32_t version);

    // Ends the archive with its line feed.
    void Close();

private:
    void Token(const char* data, std::size_t size);
    void Check();

    std::ostream& mOut;
    bool mFirst = true;
    std::map<std::string, uint32_t> mClasses;
};

class TextIArchive
{
public:
    // Reads and checks the header.
    explicit TextIArchive(std::istream& in);

    uint32_t LibraryVersion() const { return mLibraryVersion; }

    uint64_t Unsigned(uint64_t max = UINT64_MAX);
    int64_t Signed(int64_t min = INT64_MIN, int64_t max = INT64_MAX);
    float Float();
    bool Bool();
    std::string Text();
    // The same into text, whose room is kept: a name read into a string of its length or longer
    // allocates nothing.
    void TextInto(std::string& text);

    // Version of `classKey`: read with its tracking token at the first occurrence, then
    // remembered for every later object of that class.
    uint32_t ClassVersion(const std::string& classKey);
    // Item version of a container (present from archive library version 4 on).
    uint32_t ItemVersion();

private:
    // The next token, valid until the next call.
    std::string_view NextToken();

    static constexpr std::size_t kMaxToken = 64;

    std::istream& mIn;
    uint32_t mLibraryVersion = 0;
    std::map<std::string, uint32_t> mClasses;
    // The class asked last: objects of one class follow each other by thousands.
    std::string mLastClassKey;
    uint32_t mLastClassVersion = 0;
    char mToken[kMaxToken + 1] = {};
};

} // namespace Corvane::JuceCorvaneLib
