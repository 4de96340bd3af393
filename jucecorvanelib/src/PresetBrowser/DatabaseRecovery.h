#pragma once

// Opening the preset database so that the browser always has one. The file is checked when it
// opens: one the library finds damaged (its quick check complains, or it is no database at all)
// is moved aside beside it as "<name>.corrupt-<date>" (its write-ahead log with it, so nothing of
// it is lost) and a new file takes its place, which the population then fills from the preset
// files. When the folder allows no usable database (read-only, missing, a disk that is full or
// fails, damage that cannot be moved aside), the browser runs on a temporary one outside it: the
// presets are listed, the user's saves are off.
// Threads: the thread that builds the preset-browser model.

#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct OpenedDatabase
{
    // Null when the folder's database cannot be used: savingOffReason says why.
    std::unique_ptr<Database> database;
    // Where the damaged file was kept; empty when nothing was moved.
    std::string keptAs;
    std::string savingOffReason;
};

// Throws what Database throws for the library itself.
OpenedDatabase OpenCheckedDatabase(const std::string& path, int busyTimeoutMs);

// The folders a temporary database is tried in, the system's temporary folder first.
std::vector<std::string> GetTemporaryDatabaseFolders();
// A file name for a new temporary database in the folder; it names this process, so that a later
// start tells the files of an instance that was killed.
std::string MakeTemporaryDatabasePath(const std::string& folder);
// Removes, in those folders, the temporary databases (with their logs and indexes) of processes
// that are gone; a running process's stay. Each removal is logged. Never throws.
void RemoveAbandonedTemporaryDatabases();
// Removes the database file with its write-ahead log and index.
void RemoveDatabaseFiles(const std::string& path);

// Why the database of that folder cannot be used after the library's failure code: a full disk
// is said as such (the library reports a disk without room for its index as an I/O error).
std::string UnusableDatabaseReason(const std::string& folder, int code);
// The library's failure code in words.
std::string DescribeDatabaseFailure(int code);

// A check's outcome that shows the file damaged: not "ok", or a failure with a damage code.
bool IsDamagedCheck(int code, const std::string& text);

// Renames the file (and its write-ahead log) to "<path>.corrupt-<YYYYMMDD-HHMMSS>", with "-2",
// "-3"... when that name is taken, and removes its shared-memory index. The new path, empty when
// the file could not be moved.
std::string MoveDamagedDatabaseAside(const std::string& path);

// Whether the effective user may write the file. When it may, its write-ahead log and index
// (which the library makes read-only after a read-only file, and which outlive it) are given the
// file's mode, or the database would stay read-only for good.
bool PrepareWritableDatabase(const std::string& path);

// What the rebuilt list holds, for the user's message.
struct RebuiltContents
{
    uint64_t factoryPresets = 0;
    uint64_t userPresets = 0;
    uint64_t tagsWithPresets = 0;
    uint64_t playlists = 0;
};

// The user's message after a damaged database was replaced: what came back, or, without the
// contents (the list still being rebuilt), that it is being rebuilt.
std::string DamagedDatabaseNotice(const std::string& keptAs, const RebuiltContents* contents);

} // namespace Corvane::JuceCorvaneLib
