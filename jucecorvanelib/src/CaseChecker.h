#pragma once
// Reports resource references whose case differs from the files on disk: every path a registry
// opens is compared element by element with the directory listings, once per path, while
// checking is on. Also the check of names typed into configuration dialogs.
// Threads: message thread only.

#include <cstdint>
#include <string>
#include <unordered_set>

namespace Corvane::JuceCorvaneLib {

class CaseChecker
{
public:
    virtual ~CaseChecker() = default;

    // Throws CException when an element of the path differs in case from the disk or is missing;
    // a path that does not exist at all throws the file system's error.
    static void CheckCase(const std::string& inPath);
    // CheckCase once per path while checking is on; a failed path is checked again next time.
    void CheckCaseOnce(const std::string& inPath);
    virtual void ClearCache();

    // Switching off also forgets the checked paths.
    void SetCheckEnabled(bool inEnabled);
    bool IsCheckEnabled() const { return mCheckEnabled; }

protected:
    bool mCheckEnabled = false;
    std::unordered_set<std::string> mCheckedPaths;
};

// Whether a name typed by the user may name a configuration (it becomes a file name); when not,
// outMessage tells why. Names made only of dots are refused too: they would name a folder.
bool ValidateConfigName(const std::string& inName, int32_t inMaxLength, std::string& outMessage);

} // namespace Corvane::JuceCorvaneLib
