/*
 * Moves tag and playlist records between memory and disk, and for the bound file object turns
 * errors into a flag and a text instead of exceptions. ParseJsonFile goes through ReadJsonDocument
 * and remembers a failure in mUnreadable. SerializeJsonFile consults that flag, converts the
 * record with DumpJson and hands the text to WriteTextFile. A parse therefore has to come before a
 * save if a damaged file is to be kept from being replaced.
 */
#include "jucecorvanelib/src/UserPresets/JsonFile.h"

#include "basictools/CException.h"
#include "basictools/FileReplace.h"
#include "basictools/Log.h"

#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kJsonFileCategory = "preset";
} // namespace

nlohmann::json ReadJsonDocument(const std::string& path)
{
    boost::system::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (error)
        throw std::runtime_error("cannot read the file: " + error.message());
    // Checked before the file is opened, so a huge file costs no memory. The limit is 16 x 1048576
    // = 16777216 bytes, and a file of exactly that size still passes.
    if (size > kMaxJsonFileBytes)
        throw std::runtime_error("the file holds " + std::to_string(size) + " bytes, more than the " +
                                 std::to_string(kMaxJsonFileBytes) + " a tag or playlist file may hold");
    std::ifstream input(path, std::ios::binary);
    if (!input)
        throw std::runtime_error("cannot open the file");
    return nlohmann::json::parse(input, nullptr, true, false);
}

std::string DumpJson(const nlohmann::json& value)
{
    return value.dump();
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string* outError)
{
    std::string failure;
    if (WriteFileIfChanged(path, text, &failure))
        return true;
    CLOG_ERROR(kJsonFileCategory, failure, "; the previous file is kept");
    if (outError != nullptr)
        *outError = std::move(failure);
    return false;
}

template <class T>
void JsonFile<T>::ParseJsonFile()
{
    try
    {
        mJson = ReadJsonDocument(mPath);
        // Converted into a local first: a conversion that throws halfway leaves mData untouched,
        // although mJson already holds the parsed document.
        T data = mJson.template get<T>();
        mData = std::move(data);
    }
    catch (const std::exception& failure)
    {
        mUnreadable = true;
        CLOG_ERROR(kJsonFileCategory, "[INVALID JSON] The json file is not valid ", mPath);
        CLOG_ERROR(kJsonFileCategory, "[INVALID JSON] ", failure.what());
    }
    catch (...)
    {
        mUnreadable = true;
        CLOG_ERROR(kJsonFileCategory, "[INVALID JSON] The json file is not valid ", mPath);
    }
}

template <class T>
bool JsonFile<T>::SerializeJsonFile(const std::string& path, const T& data, bool create)
{
    mWriteFailure.clear();
    // Only the path that failed to parse is refused; the same record may still be written to
    // another path.
    if (mUnreadable && path == mPath)
    {
        mWriteFailure = "the file " + path + " could not be read: it is kept as it is and not written";
        CLOG_ERROR(kJsonFileCategory, "[INVALID JSON] ", mWriteFailure);
        return false;
    }
    try
    {
        const nlohmann::json json = data;
        boost::system::error_code error;
        if (!fs::exists(path, error))
        {
            if (!create)
            {
                mWriteFailure = "there is no file " + path;
                return false;
            }
            const fs::path parent = fs::path(path).parent_path();
            // create_directories also returns false when the folder is already there, so only the
            // error code tells that case from a failure.
            if (!parent.empty() && !fs::create_directories(parent, error) && error)
            {
                mWriteFailure = "cannot make the folder " + parent.string() + ": " + error.message();
                CLOG_ERROR(kJsonFileCategory, mWriteFailure);
                return false;
            }
        }
        // The whole text exists before the file is touched; a failed write is logged there.
        return WriteTextFile(path, DumpJson(json), &mWriteFailure);
    }
    catch (const std::exception& failure)
    {
        mWriteFailure = "the record of " + path + " cannot be written as JSON: " + UserMessageOf(failure);
        CLOG_ERROR(kJsonFileCategory, "[INVALID JSON] The json data is not valid ", path, failure.what());
    }
    return false;
}

// The member functions are defined in this file, so a further record type needs its instantiation
// here and the matching extern line in the header.
template class JsonFile<JsonData::Tag>;
template class JsonFile<JsonData::Playlist>;

} // namespace Corvane::JuceCorvaneLib
