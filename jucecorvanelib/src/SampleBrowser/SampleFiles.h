#pragma once
// The file operations both sample browsers share: copying a sample into a bank folder and a
// folder's samples into a new user bank (names made free with "(n)"), and deleting a user bank
// or a listed sample. Every path built from a name stays inside its folder; failures are logged
// (category "sample").
// Threads: the message thread (synchronous file system work).

#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::SampleFiles
{

// A path as the log writes it: quoted, a quote or an ampersand inside preceded by an ampersand.
std::string Quoted(const std::string& inPath);
// The path itself when it is free, else with "(1)", "(2)" ... before a file's extension or after
// a folder's name.
std::filesystem::path FreeName(const std::filesystem::path& inPath, bool inFolder);
// Whether the path lies strictly inside the folder (both made canonical as far as they exist).
bool IsInside(const std::filesystem::path& inPath, const std::string& inFolder);
// One folder or file name, not a path: not empty, no separator, not "." or "..".
bool IsPlainName(const std::string& inName);

// Copies the file into the folder (created when missing) under a free name, never leaving
// inInsideOf; the copy's path, empty when it failed.
std::filesystem::path CopySample(const std::string& inSource, const std::filesystem::path& inFolder,
                                 const std::string& inInsideOf);
// Copies the folder's sample files (not its sub-folders) into a new folder of the user root
// named after it (made free); the new bank's name, empty when the source is not a folder.
std::string CopyFolderAsBank(const std::string& inSource, const std::string& inUserRoot,
                             const std::vector<std::string>& inExtensions);
// Deletes the user bank of that plain name with its content (not through a link); the deleted
// folder, empty when the name was refused or nothing was deleted.
std::filesystem::path DeleteUserBank(const std::string& inUserRoot, const std::string& inBank);

} // namespace Corvane::JuceCorvaneLib::SampleFiles
