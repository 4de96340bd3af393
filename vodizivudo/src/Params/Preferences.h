#pragma once
// The user-interface preferences of one instrument slot, kept in a small XML file: parameter
// values flagged for the preference file, float and text settings, and data blocks.
// Message thread only.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

class Preferences
{
public:
    virtual ~Preferences();

    // The file becomes <parent of inFolder>/tmp/plugin.pref.xml.
    void SetPath(const std::string& inFolder);
    const std::string& GetPath() const { return mPath; }

    // Replaces all content from the file; true when it was read to the end.
    bool Load();
    bool Save() const;

    void SetParamPref(const std::string& inName, float inValue);
    void SetDataPref(const std::string& inName, const void* inBytes, size_t inLength);
    bool GetGuiPref(const std::string& inName, float& outValue) const;
    bool GetGuiStrPref(const std::string& inName, std::string& outText) const;
    void SetGuiPref(const std::string& inName, float inValue) { mGui[inName] = inValue; }
    void SetGuiStrPref(const std::string& inName, const std::string& inText) { mGuiStr[inName] = inText; }

    const std::vector<std::pair<std::string, float>>& GetParamEntries() const { return mParams; }
    const std::vector<std::pair<std::string, std::string>>& GetDataEntries() const { return mData; }

private:
    std::vector<std::pair<std::string, float>> mParams;
    std::vector<std::pair<std::string, std::string>> mData;   // name -> bytes
    std::map<std::string, float> mGui;
    std::map<std::string, std::string> mGuiStr;
    std::string mPath;
};

// Standard Base64 with padding. Decoding stops at the first character that is not part of the
// alphabet (or misplaced padding) and answers false, keeping the bytes decoded so far.
std::string EncodeBase64(const std::string& inBytes);
bool DecodeBase64(std::string_view inText, std::string& outBytes);

} // namespace Corvane::VodizivUdo
