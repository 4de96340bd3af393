#pragma once

// Helpers of the preset database tests: a temporary folder per test and Debian's sqlite3
// command-line tool, run without a shell, to read or prepare database files independently of the
// code under test.

#include <boost/filesystem.hpp>

#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    const boost::filesystem::path& Path() const { return mPath; }
    std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
    boost::filesystem::path mPath;
};

// Output of `sqlite3 -batch <database> <sql>` (standard output only); the sql may be fed on
// standard input instead when it holds several statements.
// The text without its trailing line breaks.
std::string TrimLines(std::string text);

std::string RunSqlite3(const std::string& database, const std::string& sql, bool sqlOnStdin = false);

} // namespace Corvane::JuceCorvaneLib::Test
