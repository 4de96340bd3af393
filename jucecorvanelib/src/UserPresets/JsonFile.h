#pragma once

// One tag or playlist file bound to its typed record: reads and parses the file into a JSON
// document and the record, and writes the record back as compact JSON (keys in ascending order,
// no white space, UTF-8 as it is, no final line break). A file object lives for one operation,
// on one thread; no lock guards the file.

#include "jucecorvanelib/src/UserPresets/JsonData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;
class PresetBrowserModel;

// Larger files are refused unread: no tag or playlist this system writes comes near it.
constexpr uintmax_t kMaxJsonFileBytes = 16u << 20;

// Reads the whole file as one JSON value (no comments, nothing but blanks after it). Throws
// std::runtime_error for a file that cannot be opened or is larger than kMaxJsonFileBytes, and
// nlohmann::json::parse_error for text that is not JSON.
nlohmann::json ReadJsonDocument(const std::string& path);
// The compact text of the value; throws nlohmann::json::type_error for text that is not UTF-8.
std::string DumpJson(const nlohmann::json& value);
// Replaces the file with the text through a temporary file (WriteFileIfChanged: a file already
// holding the text is not written again); false, logged, with the old file kept, on failure, and
// the reason (the file and the system's words) in outError when given.
bool WriteTextFile(const std::string& path, const std::string& text, std::string* outError = nullptr);

template <class T>
class JsonFile
{
public:
    virtual ~JsonFile() = default;
    // True when the file holds the record (and, when asked, the rows follow it); otherwise why
    // not is in GetWriteFailure.
    virtual bool Save(bool updateDatabase) = 0;
    virtual bool UpdateDatabase() = 0;

    const std::string& GetName() const { return mName; }
    const std::string& GetPath() const { return mPath; }
    const T& GetData() const { return mData; }
    T& GetData() { return mData; }
    // Something lay at the path but it could not be read as this record: the file is left as
    // it is (never overwritten by a save), and the record keeps its defaults.
    bool IsUnreadable() const { return mUnreadable; }
    // Why the last write did not take place: the file and the system's reason ("No space left on
    // device", "Read-only file system", "Permission denied"); empty after a write that did.
    const std::string& GetWriteFailure() const { return mWriteFailure; }

    // Reads mPath into mJson and mData; logs a file that is not valid and leaves mData as it was
    // (mJson stays null unless the text parsed). Never throws.
    void ParseJsonFile();
    // Writes the record to the path (creating the missing folders when create is set, nothing
    // at all otherwise when the path is empty). Logs and writes nothing when the record cannot
    // be turned into text, and refuses to replace a file that could not be read. True when the
    // file holds the record now (also when it held it already). Never throws.
    bool SerializeJsonFile(const std::string& path, const T& data, bool create);

protected:
    PresetBrowserController* mPresetBrowserController = nullptr;
    PresetBrowserModel* mPresetBrowserModel = nullptr;
    std::string mName;
    std::string mPath;
    nlohmann::json mJson;
    T mData;
    bool mUnreadable = false;
    std::string mWriteFailure;
};

extern template class JsonFile<JsonData::Tag>;
extern template class JsonFile<JsonData::Playlist>;

} // namespace Corvane::JuceCorvaneLib
